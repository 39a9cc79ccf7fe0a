/*
 * Carries a run's state to the next program in two text files, stapcom and arbi, and gives access
 * to the run-parameter words. The lines bear no labels, so the order of calls in a writer and its
 * reader is the format and must change on both sides together. The stapcom routines work on the
 * unit they are given, while Plsir and Pllir open arbi themselves. In a later step of a chain
 * Pllir also takes the position lock, and Plsir gives it back unless told to keep it.
 */
#include "masklib/services/handover.h"

#include "masklib/screen/screen.h"
#include "masklib/services/chain.h"
#include "masklib/services/early_end.h"
#include "masklib/services/openan.h"
#include "masklib/services/startup.h"
#include "outside/kernutil.h"
#include "platform/io/iostat.h"
#include "platform/io/pathtable.h"
#include "platform/io/units.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace orv::mask {

namespace {

void report(const std::string& text) { kernutil::Error_Message(text); }

std::string status_text(int st) {
    if (st == io::IOS_EOF) return "fehlt";
    return "ist nicht lesbar (E/A-Status " + std::to_string(st) + ")";
}

// F7.3 fills 7 of the 14 characters and keeps three decimals, so 0.1234 comes back as 0.123; the
// field has room for -99.999 to 999.999.
Chars<14> real_text(float v) {
    Chars<14> t;
    io::write_internal(std::span<char>(t.data(), 14), "(F7.3)", {v});
    return t;
}

// The text of path slot `slot`, as many characters as its length.
using io::slot_path;

// Characters from the first one below the blank on become blanks.
template <std::size_t N>
void cut_at_control(Chars<N>& t) {
    const int n = control_length(static_cast<int>(N), t.view());
    for (int i = n + 1; i <= static_cast<int>(N); ++i) t(i) = ' ';
}

// Reads one line of a hand-over file into a fixed text, counting lines for messages.
class LineReader {
public:
    LineReader(int unit, const char* file) : unit_(unit), file_(file) {}

    template <std::size_t N>
    bool text(Chars<N>& t) {
        // The first failure sticks: later calls read nothing, so a caller can read a whole file in
        // a row and ask once at the end, with line_ still at the line that failed.
        if (failed()) return false;
        ++line_;
        // Read into a local first, so that t keeps its old value when the read fails; integer and
        // real do the same.
        Chars<N> got;
        return check(io::read(unit_, "(a)", {got.item()}).status) && (t = got, true);
    }
    bool integer(std::int32_t& v) {
        Chars<14> t;
        if (!text(t)) return false;
        std::int32_t got = 0;
        return check(read_integer_text(t.view(), got)) && (v = got, true);
    }
    bool real(float& v) {
        Chars<14> t;
        if (!text(t)) return false;
        float got = 0.0f;
        return check(io::read_internal(t.view(), "(F7.3)", {got})) && (v = got, true);
    }
    bool formatted(std::string_view fmt, std::initializer_list<io::InItem> items) {
        if (failed()) return false;
        ++line_;
        return check(io::read(unit_, fmt, items).status);
    }
    bool failed() const { return status_ != 0; }
    int status() const { return status_; }
    int line() const { return line_; }
    void report_damage() const {
        report(std::string(file_) + ": Zeile " + std::to_string(line_) + " " + status_text(status_) + ".");
    }

private:
    bool check(int st) {
        if (st != 0) status_ = st;
        return st == 0;
    }
    int unit_;
    const char* file_;
    int line_ = 0;
    int status_ = 0;
};

class LineWriter {
public:
    LineWriter(int unit, const char* file) : unit_(unit), file_(file) {}
    bool put(std::string_view fmt, std::initializer_list<io::OutItem> items) {
        if (status_ != 0) return false;
        ++line_;
        status_ = io::write(unit_, fmt, items).status;
        return status_ == 0;
    }
    template <std::size_t N>
    bool text(const Chars<N>& t) { return put("(a)", {t.item()}); }
    bool integer(std::int32_t v) { return text(integer_text(v)); }
    bool real(float v) { return text(real_text(v)); }
    int finish() {
        const io::IoResult c = io::close(unit_);
        // The unit is closed even after a failed write, but the close's status counts only when
        // all lines went well; the message then names the last line, 43 for stapcom.
        if (status_ == 0) status_ = c.status;
        if (status_ != 0)
            report(std::string(file_) + " kann nicht geschrieben werden (Zeile " + std::to_string(line_) +
                   ", E/A-Status " + std::to_string(status_) + ").");
        return status_;
    }

private:
    int unit_;
    const char* file_;
    int line_ = 0;
    int status_ = 0;
};

}  // namespace

// ---------------------------------------------------------------------------------

Chars<14> integer_text(std::int32_t value) {
    int width;
    if (value >= 0) {
        // From six digits on the width goes straight to 10, enough for 2147483647: 12345 takes i5,
        // 123456 takes i10 with four leading blanks.
        width = value <= 9 ? 1 : value <= 99 ? 2 : value <= 999 ? 3 : value <= 9999 ? 4 : value <= 99999 ? 5 : 10;
    } else {
        // The sign takes a column of its own, so that the value reads back.
        const int n = static_cast<int>(std::to_string(value).size());
        // n counts the sign: -1234 has n = 5 and takes i5, -12345 has n = 6 and takes i10,
        // -2147483648 needs 11.
        width = n <= 5 ? n : n <= 10 ? 10 : 11;
    }
    Chars<14> t;
    io::write_internal(std::span<char>(t.data(), 14), "(i" + std::to_string(width) + ")", {value});
    return t;
}

int read_integer_text(std::string_view text14, std::int32_t& value) {
    const std::string_view t = text14.substr(0, std::min<std::size_t>(text14.size(), 14));
    const int L = trimmed_length(14, t);
    std::int32_t v = 0;
    const int st = io::read_internal(t, "(i" + std::to_string(L) + ")", {v});
    if (st == 0) value = v;
    return st;
}

// Layout by line: 1 first, 2-21 words, 22-29 run_state to i, 30 digit, 31-33 reals, 34 name, 35
// program, 36-37 texts, 38-39 blank, 40-43 s3_s6. The numbers in the parameter names are these
// lines. The unit is closed on return.
int Sstapcom(std::int32_t first, std::span<std::int32_t, 20> words, std::int32_t run_state,
             std::int32_t a, std::int32_t b, std::int32_t number, std::int32_t first_listing,
             std::int32_t g, std::int32_t h, std::int32_t i, const Chars<16>& name,
             const Chars<50>& text_37, const Chars<50>& text_36, const Chars<14>& /*datafile*/,
             const Chars<12>& program, float real_31, float real_32, float real_33,
             std::span<const std::int32_t, 4> s3_s6, const Chars<80>& /*text_38*/,
             const Chars<80>& /*text_39*/, std::int32_t digit, int unit) {
    // words is a view of the caller's storage, so the zero in the eighth word stays there after
    // the write.
    words[7] = 0;
    LineWriter w(unit, "Die \x9a""bergabedatei stapcom");
    w.integer(first);
    for (std::int32_t v : words) w.integer(v);
    for (std::int32_t v : {run_state, a, b, number, first_listing, g, h, i, digit}) w.integer(v);
    w.real(real_31);
    w.real(real_32);
    w.real(real_33);
    w.text(name);
    w.text(program);
    w.text(text_36);
    w.text(text_37);
    w.text(Chars<80>());
    w.text(Chars<80>());
    for (std::int32_t v : s3_s6) w.integer(v);
    return w.finish();
}

int Lstapcom(std::int32_t& first, std::span<std::int32_t, 20> words, std::int32_t& run_state,
             std::int32_t& a, std::int32_t& b, std::int32_t& number, std::int32_t& first_listing,
             std::int32_t& g, std::int32_t& h, std::int32_t& i, Chars<16>& name,
             Chars<50>& text_37, Chars<50>& text_36, Chars<14>& /*datafile*/, Chars<12>& program,
             float& real_31, float& real_32, float& real_33, std::span<std::int32_t, 4> s3_s6,
             Chars<80>& text_38, Chars<80>& text_39, std::int32_t& digit, int unit) {
    LineReader r(unit, "\x9a""bergabedatei stapcom");
    r.integer(first);
    for (std::int32_t& v : words) r.integer(v);
    for (std::int32_t* v : {&run_state, &a, &b, &number, &first_listing, &g, &h, &i}) r.integer(*v);
    {
        Chars<14> t;
        std::int32_t d = 0;
        if (r.text(t) && io::read_internal(t.view().substr(0, 1), "(i1)", {d}) == 0) digit = d;
    }
    r.real(real_31);
    r.real(real_32);
    r.real(real_33);
    r.text(name);
    r.text(program);
    r.text(text_36);
    r.text(text_37);
    r.text(text_38);
    r.text(text_39);
    for (std::int32_t& v : s3_s6) r.integer(v);
    io::close(unit);
    if (r.failed()) r.report_damage();
    return r.status();
}

int Plsir(int unit, const Chars<16>& name, std::int32_t number, std::int32_t run_kind,
          const Chars<20>& flags, const Array1<std::int16_t, 15>& header,
          const Array1<float, 15>& reals, const Chars<50>& text1, const Chars<50>& text2,
          const Chars<34>& text34, const Chars<14>& datafile, const Chars<5>& code,
          const Chars<5>& version, const Chars<50>& title, const Chars<14>& name_code3,
          const Chars<14>& name_code2, const Chars<14>& base_name, std::int32_t index,
          int slot, int len18, std::string_view text18, int len19, std::string_view text19,
          const Chars<14>& text20, bool keep_locks) {
    int istat = 0;
    Openan(unit, istat, 4, "arbi", kOld, kFormatted, kSequential, 0, 4);
    if (istat != 0) return istat;

    const std::string line18 =
        slot >= 1 && slot <= 10
            ? slot_path(slot)
            : std::string(text18.substr(0, static_cast<std::size_t>(std::clamp(len18, 0, 80))));
    const std::string line19(text19.substr(0, static_cast<std::size_t>(std::clamp(len19, 0, 80))));

    LineWriter w(unit, "Die Laufparameter arbi");
    w.put("(20A1)", {io::texts(flags.data(), 20, 1)});
    w.put("(15I5)", {header});
    w.put("(15F10.3)", {reals});
    w.put("(I5)", {number});
    w.put("(I5)", {run_kind});
    w.text(text1);
    w.text(text2);
    w.text(text34);
    w.text(name);
    w.text(datafile);
    w.text(code);
    w.put("(I5)", {index});
    w.text(version);
    w.text(title);
    w.text(name_code3);
    w.text(name_code2);
    w.text(base_name);
    w.put("(80A)", {io::chars(std::string_view(line18))});
    w.put("(80A)", {io::chars(std::string_view(line19))});
    w.text(text20);
    const int st = w.finish();

    // Runs after arbi is closed, and also when the write failed. The record goes with the lock, or
    // a later end with a non-zero code would unlock the position again while another program may
    // hold it.
    if (orv_pos().called_step == 1 && !keep_locks) {
        kernutil::UnLockPosition(number, slot_path(2) + '\0');
        forget_position_lock();
    }
    return st;
}

int Pllir(int unit, Chars<16>& name, std::int32_t& number, std::int32_t& run_kind,
          Chars<20>& flags, Array1<std::int16_t, 15>& header, Array1<float, 15>& /*reals*/,
          Chars<50>& text1, Chars<50>& text2, Chars<34>& text34, Chars<14>& datafile,
          Chars<5>& code, std::int32_t& index, Chars<5>& version, Chars<50>& title,
          Chars<14>& name_code3, Chars<14>& name_code2, Chars<14>& base_name, int& len18,
          Chars<80>& text18, int& len19, Chars<80>& text19, int& len20, Chars<80>& text20) {
    int istat = 0;
    Openan(unit, istat, 4, "arbi", kOld, kFormatted, kSequential, 0, 4);
    if (istat != 0) return istat;

    LineReader r(unit, "Laufparameter arbi");
    r.formatted("(20A1)", {io::texts(flags.data(), 20, 1)});
    {
        // The thirteenth header value is read over as five characters, so that its content cannot
        // fail the line, and is then set to 4; the last two fields go to header 14 and 15.
        Chars<5> version_place;
        if (r.formatted("(12I5,A5,2I5)", {std::span<std::int16_t>(&header[1], 12), version_place.item(),
                                          std::span<std::int16_t>(&header[14], 2)}))
            header[13] = 4;
    }
    {
        std::string skipped;
        r.formatted("(a)", {skipped});
    }
    r.formatted("(I5)", {number});
    r.formatted("(I5)", {run_kind});
    {
        Chars<50> got;
        if (r.text(got)) {
            const int n = control_length(50, got.view());
            const int len = n > 0 ? trimmed_length(n, got.view()) : 0;
            text1.blank();
            // The period goes in before the copy, so that a text of full length overwrites it: a
            // 5-character text becomes those 5, 44 blanks and the period.
            text1(50) = '.';
            std::copy_n(got.data(), len, text1.data());
        }
    }
    if (r.text(text2)) cut_at_control(text2);
    r.text(text34);
    if (r.text(name)) cut_at_control(name);
    r.text(datafile);
    r.text(code);
    r.formatted("(I5)", {index});
    r.text(version);
    r.text(title);
    r.text(name_code3);
    r.text(name_code2);
    r.text(base_name);
    if (r.text(text18)) len18 = Ilnblk(80, text18);
    if (r.text(text19)) len19 = Ilnblk(80, text19);
    if (r.failed()) {
        io::close(unit);
        r.report_damage();
        Chaiet("ENDE ");
        return r.status();
    }
    {
        // Line 20 is written by the later programs only.
        Chars<80> next;
        // Read without the LineReader, so that a file of 19 lines is no error; text20 and len20
        // then keep the caller's values.
        if (io::read(unit, "(a)", {next.item()}).ok()) {
            text20 = next;
            len20 = Ilnblk(80, text20);
        }
    }
    io::close(unit);

    if (orv_pos().called_step == 1) {
        io::Setpfd(2, len18, text18.str());
        const std::string plan = slot_path(2);
        const kernutil::TakeAnswer take = kernutil::TakePosition(number, kernutil::get_name(), plan + '\0');
        // A position already held and a lock that failed otherwise get different messages but the
        // same end: BATCHR is chained to, no lock is recorded, and kPositionHeld is returned if
        // control comes back.
        if (take.result != kernutil::TakeResult::Taken) {
            if (take.result == kernutil::TakeResult::Held)
                kernutil::Message_LockPosition(frame_window());
            else
                report("Die Position " + std::to_string(number) + " kann nicht gesperrt werden: " + take.error);
            run_exit_routine();
            Chaist(Chars<30>("BATCHR").view());
            return kPositionHeld;
        }
        record_position_lock(number, plan);
    }
    if (header[2] == 1) {
        comdru().word[27] = 1;
        comdru().word[30] = 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------

namespace {

// Codes from 101 are the reading forms; 3, 4 and 7 have none, so 103 gives nullptr. k matters only
// for codes 1 and 101, where the limit of 40 keeps the listing words out of reach.
std::int32_t* word_place(int code, int k) {
    COMDRU& d = comdru();
    switch (code) {
        case 1:
        case 101: return k >= 1 && k <= 40 ? &d.word[k] : nullptr;
        case 3: return &d.word[kS1];
        case 4: return &d.word[kS2];
        case 5:
        case 105: return &d.word[kS3];
        case 6:
        case 106: return &d.word[kS4];
        case 7: return &d.word[kS5];
        case 8:
        case 108: return &d.word[kS6];
        default: return nullptr;
    }
}

float* real_place(int code, int k) {
    if ((code == 2 || code == 102) && k >= 1 && k <= 50) return &comdru().real[k];
    return nullptr;
}

// Codes below 100 store value, the others fetch it; an unknown code or a k out of range returns 1
// and changes nothing. The bytes move unconverted: the float 1.0 stored under code 1 becomes the
// integer 1065353216 in the word, and reads back as 1.0 through the float form of code 101.
template <typename Own, typename Other>
int access(int code, int k, Own& value) {
    const bool set = code < 100;
    void* place = nullptr;
    if (std::int32_t* w = word_place(code, k)) place = w;
    else if (float* f = real_place(code, k)) place = f;
    if (!place) return 1;
    static_assert(sizeof(Own) == sizeof(Other));
    if (set) std::memcpy(place, &value, sizeof value);
    else std::memcpy(&value, place, sizeof value);
    return 0;
}

}  // namespace

int run_parameter(int code, int k, std::int32_t& value, std::string_view, int) {
    return access<std::int32_t, float>(code, k, value);
}

int run_parameter(int code, int k, float& value, std::string_view, int) {
    return access<float, std::int32_t>(code, k, value);
}

// A k outside 1 to 40 or a mode other than 1 and 2 does nothing, and the caller gets no sign of
// it.
void run_word(int mode, int k, std::int32_t& value) {
    if (k < 1 || k > 40) return;
    if (mode == 1) value = comdru().word[k];
    else if (mode == 2) comdru().word[k] = value;
}

// Flushes every open unit, not just a hand-over file. The message says that the next program is
// not started, but only the caller can make that true, by not chaining on a non-zero result.
int hand_over_reached_disk() {
    std::string file;
    const int st = io::flush_all(&file);
    if (st != 0)
        kernutil::Error_Message("Die Datei " + file + " kann nicht geschrieben werden (E/A-Status " + std::to_string(st) +
                                "); das n\x84""chste Programm wird nicht gestartet.");
    return st;
}

int read_run_parameters(RunParameters& r) {
    COMPOS& p = compos();
    const int unit = commal().units.run_params;
    const int st = Pllir(unit, p.name, p.number, r.run_kind, p.flags, p.header, p.reals, p.text1, p.text2,
                         p.text34, p.datafile, p.code, r.index, r.version, r.title, r.name3, r.name2, r.base,
                         r.len18, r.text18, r.len19, r.text19, r.len20, r.text20);
    if (st == 0) io::close(unit);
    return st;
}

void hand_on_listing(const RunParameters& r, std::int32_t mode) {
    const COMPOS& p = compos();
    if (Plsir(commal().units.run_params, p.name, p.number, 1, p.flags, p.header, p.reals, p.text1, p.text2,
              p.text34, p.datafile, p.code, r.version, r.title, r.name3, r.name2, r.base, r.index, 2, r.len18,
              r.text18.view(), 10, "BATCHR.EXE", Chars<14>(r.text20.view().substr(0, 14))) != 0) {
        // The text is empty because Plsir's writer has already shown a failed write. The return is
        // needed where the program end is replaced, or the chaining below would still run.
        early_end("", true);
        return;
    }
    Endwin();
    Chaist(Chars<30>(mode == 2 ? "BATCHR" : "AUSG").view());
}

}  // namespace orv::mask
