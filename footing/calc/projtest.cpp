// The consistency check of the load-transfer chain (Projtest and its helpers).
#include "footing/calc/projtest.h"

#include "masklib/screen/screen.h"
#include "masklib/services/areas.h"
#include "masklib/services/chain.h"
#include "masklib/services/early_end.h"
#include "masklib/services/handover.h"
#include "masklib/services/openan.h"
#include "masklib/services/paths.h"
#include "masklib/services/plan.h"
#include "outside/kernutil.h"
#include "outside/resources.h"
#include "outside/xferbank.h"
#include "platform/io/pathtable.h"
#include "platform/io/units.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "platform/win/charset.h"
#include "platform/win/messages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <new>
#include <optional>
#include <vector>

namespace orv::footing {

namespace {

using namespace orv::mask;
namespace xb = orv::xferbank;

constexpr int kMarkerUnit = 53;
constexpr int kHandBackUnit = 46;
constexpr int kVersionUnit = 1;
constexpr int kPathChars = xb::kReferenceChars;
// While this work file exists, a chain of recalculations is under way. It holds the name of the
// position that began it, and Projrec does not ask the user again.
constexpr std::string_view kMarker = "Arb_LW";
constexpr std::string_view kLibrary = res::kMessageLibraryName;
constexpr const char* kErrorCaption = "Error by Test of Loadtransfer";

CheckBox& check_box() {
    static CheckBox box;
    return box;
}

// Converts only the text from the Windows character set; the caption goes on as it is and has to
// be UTF-8 already. The return value is the button pressed, which Projask relies on.
int show(const std::string& text_windows, const std::string& caption, std::uint32_t type) {
    const std::string text = win::windows_to_utf8(text_windows);
    if (check_box()) return check_box()(text, caption, type);
    return ui::message_box(ui::frame_window(), text, caption, type);
}

// Reads a fixed-length field: the text ends at the first NUL, and blanks before it are dropped.
// "AB  " becomes "AB", a blank field becomes empty.
std::string cut(std::string_view text) {
    std::string_view t = text.substr(0, text.find('\0'));
    const std::size_t end = t.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view() : t.substr(0, end + 1));
}

std::string slot_path(int slot) {
    int length = 0;
    std::string path;
    io::Getpfd(slot, length, path);
    return cut(std::string_view(path).substr(0, static_cast<std::size_t>(std::max(0, length))));
}

std::string work_file(std::string_view name) { return slot_path(4) + std::string(name); }

// The position's bind file in the plan folder.
std::string own_path() {
    // Eleven characters are kept, the same length that Projcmp compares behind the last backslash.
    std::string name;
    Posnsr(compos().number, 16, name);
    return slot_path(2) + name.substr(0, 11);
}

struct Named {
    std::string name;  // 16 characters, blank-padded (Windows set)
    char kind = ' ';   // first character of the program code
    std::string code;  // the program code of the plan entry
};

Named position_name(std::string_view path) {
    std::array<char, xb::kPositionNameChars> name{};
    std::array<char, xb::kKindChars> kind{};
    xb::Get_Position_Name(cut(path), name.data(), kind.data());
    Named n;
    // The name keeps its blanks to the full 16 characters because the marker record is built from
    // it; callers that put it into a message or command cut it first.
    n.name.assign(name.data(), 16);
    n.kind = kind[0];
    n.code = cut(kind.data());
    return n;
}

// The text as the marker's 17-character record holds it.
std::string marker_text(const std::string& name16) {
    std::string t = name16;
    t.resize(17, ' ');
    return t;
}

// Every stop of the check; with the program end replaced it returns.
void stop(bool signal = true) { early_end("", signal); }

// Returns to the caller when the program end is replaced, so each call needs its own return after
// it.
void error_stop(std::string_view label, int code, bool signal = true) {
    Projmsg(1, label, code, {}, {});
    stop(signal);
}

bool marker_exists() {
    const io::Inquiry q = io::inquire(work_file(kMarker));
    return q.exists;
}

// A chain that this position started is complete when the check asks for no
// recalculation: its marker goes, another position's stays.
void settle_marker() {
    if (!marker_exists()) return;
    if (!io::open(kMarkerUnit, work_file(kMarker), {io::Status::Old, io::Form::Formatted, io::Access::Sequential, 0})
             .ok())
        return;
    std::string record;
    const bool read = io::read_record(kMarkerUnit, record).ok();
    // Padding to the record length makes the comparison independent of trailing blanks lost in
    // reading. A record that cannot be read counts as foreign, and the marker is kept.
    record.resize(17, ' ');
    const bool own = read && record == marker_text(position_name(own_path()).name);
    io::close(kMarkerUnit, own ? io::Disposition::Delete : io::Disposition::Keep);
}

// The values the binding list p2 holds from p1, taken afresh; false after a stop.
bool refresh(const std::string& p1, const std::string& p2) {
    // Works in three passes: read the whole list into memory, renew the matching values, write the
    // whole list back. The binding calls take no handle and so share one open list, which is why
    // each way out of the first and last pass frees it. An error in the middle pass comes before
    // anything is written to p2.
    int count = 0;
    int st = xb::InitBindData(p2, 1, count);
    if (st == 0) st = xb::LoadBindSerializeData(1);
    if (st != 0) {
        xb::LoadBindFree();
        error_stop("Error \"2\"", st);
        return false;
    }
    std::vector<xb::BindRecord> records;
    std::vector<std::array<char, kPathChars>> paths;
    try {
        records.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        xb::LoadBindFree();
        error_stop("Error \"1-1\"", -1);
        return false;
    }
    try {
        paths.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        xb::LoadBindFree();
        error_stop("Error \"1-2\"", -1);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if ((st = xb::GetIBindStructData(i, records[static_cast<std::size_t>(i)].bytes)) != 0) {
            xb::LoadBindFree();
            error_stop("Error \"3\"", st);
            return false;
        }
        if ((st = xb::GetIPathName(i, paths[static_cast<std::size_t>(i)].data())) != 0) {
            xb::LoadBindFree();
            error_stop("Error \"4\"", st);
            return false;
        }
    }
    xb::LoadBindFree();

    // Only records whose position file is p1 get a new value. The rest, including those whose
    // position file is not found, keep the old one but stay in the list, since the last pass
    // writes all count records in their old order.
    const std::string plan = slot_path(2);
    for (int i = 0; i < count; ++i) {
        xb::BindRecord& r = records[static_cast<std::size_t>(i)];
        std::array<char, kPathChars> file{};
        const std::string reference(paths[static_cast<std::size_t>(i)].data());
        if (xb::Get_Position_File(plan + reference, file.data()) <= 0) continue;
        const std::string data = std::string(file.data()) + ".017";
        if (Projcmp(data, p1) != 0) continue;
        xb::Handle handle = 0;
        if ((st = xb::LoadSerializeData(1, data, handle)) != 0) {
            error_stop("Error \"5\"", st);
            return false;
        }
        double value = r.value();
        st = xb::LoadGetReactionValue(r.support(), r.load(), r.component(), value, handle);
        // Freed before the status is looked at, so that the error path does not leave the data
        // loaded.
        xb::LoadFreeData(handle);
        if (st != 0) {
            error_stop("Error \"6\"", st);
            return false;
        }
        r.set_value(value);
    }

    // The flag 0 opens the list for storing, where 1 above stood for loading. A failure here skips
    // the loop and the storing call and is reported below as "8-1".
    st = xb::InitBindData(p2, 0, count);
    for (int i = 0; st == 0 && i < count; ++i) {
        if ((st = xb::SetIPathName(i, paths[static_cast<std::size_t>(i)].data())) != 0) {
            xb::LoadBindFree();
            error_stop("Error \"7\"", st);
            return false;
        }
        if ((st = xb::SetIBindStructData(i, records[static_cast<std::size_t>(i)].bytes)) != 0) {
            xb::LoadBindFree();
            error_stop("Error \"8\"", st);
            return false;
        }
    }
    if (st == 0) st = xb::LoadBindSerializeData(0);
    xb::LoadBindFree();
    if (st != 0) {
        error_stop("Error \"8-1\"", st);
        return false;
    }
    return true;
}

// The four digits after "dat" behind the last backslash; 0 when they are no number.
int position_number(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    // Skips the backslash and three characters: "D1\dat0012.017" gives "0012" and so 12. At least
    // three characters have to follow the backslash. As 0 stands for failure, hand_over refuses a
    // position numbered 0000.
    const std::string digits = slash == std::string::npos ? std::string() : path.substr(slash + 4, 4);
    if (digits.size() != 4 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(digits);
}

// The backslash stays, so a file name can be added directly. Without a backslash npos + 1 wraps to
// 0 and the folder is empty.
std::string folder_of(const std::string& path) { return path.substr(0, path.find_last_of('\\') + 1); }

// Drive letter and project number of a plan path "C:\ORVALIS\W1\D1\..."; false when
// the path has no such form.
bool project_of(const std::string& path, char& drive, int& number) {
    // Goes by fixed places and does not look at the folder names: in the path above, index 12 is
    // the first digit after the "W". Thirteen characters are needed to reach it, and one to four
    // digits are accepted.
    if (path.size() < 13) return false;
    drive = path[0];
    const std::size_t end = path.find('\\', 12);
    const std::string digits = path.substr(12, end == std::string::npos ? std::string::npos : end - 12);
    if (digits.empty() || digits.size() > 4 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    number = std::stoi(digits);
    return true;
}

bool write_lines(int unit, const std::string& file, std::initializer_list<std::string> lines) {
    if (!io::open(unit, file, {io::Status::Replace, io::Form::Formatted, io::Access::Sequential, 0}).ok())
        return false;
    // The first failed write ends the writing, but the unit is closed all the same so that it can
    // be used again. Success needs the close to succeed too, as buffered data may only be written
    // then.
    bool ok = true;
    for (const std::string& l : lines) ok = ok && io::write_record(unit, l).ok();
    return io::close(unit).ok() && ok;
}

std::string padded(std::string text, std::size_t n) {
    text.resize(n, ' ');
    return text;
}

// The hand-over to a position of this family; always ends the program.
void hand_over(const std::string& a, std::string_view program) {
    const int number = position_number(a);
    const std::string folder = folder_of(a);
    std::string name30, name31;
    Posnsr(number, 30, name30);
    Posnsr(number, 31, name31);
    int st = 0;
    // The work file ARBI is put beside the target position under its own name, so that the later
    // return in Projtest can restore it.
    kernutil::copyf(work_file("ARBI"), folder + name30.substr(0, 11), st);
    if (number == 0 || st != 0) return error_stop("Error \"12\"", -4);

    // Has to come before compos() is filled with the target position, or the record would name the
    // target as its own caller. Projtest reads the two lines back in mode 1 in this order: path of
    // the caller, then its program.
    std::string caller;
    Posnsr(compos().number, 1, caller);
    if (!write_lines(kHandBackUnit, folder + name31.substr(0, 11),
                     {padded(slot_path(2) + caller.substr(0, 11), kPathChars), padded(cut(program), 31)}))
        return error_stop("Error \"13\"", -4);

    char drive = ' ';
    int project = 0;
    if (!project_of(a, drive, project) || PrjSetzen(drive, project) == 0) return error_stop("Error \"14\"", -15);

    COMPOS& p = compos();
    const int plan = commal().units.plan_write;
    if (!io::open(plan, folder + "plann", {io::Status::Old, io::Form::Unformatted, io::Access::Direct, kRowLength})
             .ok())
        return error_stop("Error \"15\"", -4);
    // From here on compos() describes the target position, read from its row of the plan file; the
    // names and the run parameters below depend on that.
    p.number = number;
    st = Plrr(number, plan, p.flags, p.header, p.reals, p.text1, p.text2, p.text34, p.name, p.code);
    io::close(plan);
    if (st != 0) return error_stop("Error \"15\"", -4);
    std::string n1, n2, n3;
    Posnsr(number, 1, n1);
    Posnsr(number, 2, n2);
    Posnsr(number, 3, n3);
    p.datafile = Chars<14>(n1);
    const Chars<14> base(n1.substr(0, 8));

    int istat = 0;
    Openan(kVersionUnit, istat, 5, "versv", kOld, kUnformatted, kDirect, 15, 1);
    if (istat != 0) return error_stop("Error \"16\"", -4, false);
    Chars<5> version;
    Chars<10> date;
    // The program number is the three digits behind the first two characters of the code, so
    // "XX070" gives 70. Version records exist here only for numbers above 64: 70 reads record 6,
    // while 27 reads none and the version stays as constructed.
    const std::string code_digits = p.code.str().substr(2, 3);
    const bool digits =
        std::all_of(code_digits.begin(), code_digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int code = digits ? std::stoi(code_digits) : 0;
    if (code > 64) io::read_unf(kVersionUnit, code - 64, {version.item(), date.item()});
    io::close(kVersionUnit);

    std::array<char, xb::kProgramDescriptionChars> description{};
    std::array<char, xb::kProgramFileChars> file{};
    const std::string code_text = p.code.str().substr(0, 2) + code_digits;
    if (!digits || xb::Get_Program_Name(code_text, description.data(), file.data()) == 0)
        return error_stop("Error \"17\"", -4);

    // A was never locked by this run, and may be held by the same user elsewhere: its
    // run parameters are written without touching locks; the own lock goes by the
    // number and folder noted when it was taken.
    // The folder with its backslash: the next program puts the position's file names
    // right after it.
    const std::string& project_path = folder;
    if (Plsir(commal().units.run_params, p.name, number, 0, p.flags, p.header, p.reals, p.text1, p.text2, p.text34,
              p.datafile, p.code, version, Chars<50>(), Chars<14>(n3), Chars<14>(n2), base, 0, 0,
              static_cast<int>(project_path.size()), project_path, 0, "", Chars<14>(), true) != 0)
        return stop();
    // The lock is given up only after the run parameters are written, and both the lock and the
    // window have to go before the next program is started.
    release_position_lock();
    Endwin();
    Chaist(cut(std::string_view(file.data(), file.size())));
}

// The library's string, or the notice that it is missing and an empty text.
std::string library_string(res::Library library, int id) {
    std::optional<std::string> s = library ? res::load_string(library, id, 500) : std::nullopt;
    if (s) return *s;
    show("String was not found !", "Warning", win::MB_OK | win::MB_ICONWARNING);
    return {};
}

res::Library open_library() {
    const res::Library library = res::load_library(kLibrary);
    if (!library)
        show("Dynamic link library \"Xfermsg.deu\" was not found !", "Warning", win::MB_OK | win::MB_ICONWARNING);
    return library;
}

}  // namespace

void set_check_box(CheckBox box) { check_box() = std::move(box); }

// Returns 0 for the same position and -1 otherwise. The last backslash has to be at the same
// place, then folder and the next 11 characters are compared without regard to case. "dat0012.017"
// is just 11 long, so anything behind it is ignored, and a shorter path is filled with NUL and
// fails against a longer one.
std::int16_t Projcmp(std::string_view path1, std::string_view path2) {
    const std::string a(path1.substr(0, path1.find('\0'))), b(path2.substr(0, path2.find('\0')));
    const std::size_t sa = a.find_last_of('\\'), sb = b.find_last_of('\\');
    if (sa != sb) return -1;
    const std::size_t n = (sa == std::string::npos ? 0 : sa + 1) + 11;
    for (std::size_t i = 0; i < n; ++i) {
        const char ca = i < a.size() ? a[i] : '\0', cb = i < b.size() ? b[i] : '\0';
        if (std::toupper(static_cast<unsigned char>(ca)) != std::toupper(static_cast<unsigned char>(cb))) return -1;
    }
    return 0;
}

// Mode 1 reports an error code under a label, mode 2 warns about a load chain with two position
// names. name2 stands before name1 in the parameters, although the text shows name 1 first. Other
// modes, code 0 in mode 1 and other codes in mode 2 show no message of their own.
void Projmsg(int mode, std::string_view label, int code, std::string_view name2, std::string_view name1) {
    static std::string previous;  // an unknown code keeps the text of the message before
    const res::Library library = open_library();
    if (mode == 1 && code != 0) {
        switch (code) {
            case -15: previous = "Project or disk cannot be open!"; break;
            case -4: previous = "File cannot be open!"; break;
            case -3: previous = "Old version of file!"; break;
            case -2: previous = "Index is out of range!"; break;
            case -1: previous = "No enough available memory or disk space!"; break;
            default: break;
        }
        show(std::string(label) + "\n\r" + previous, kErrorCaption, win::MB_OK | win::MB_ICONERROR);
    } else if (mode == 2 && (code == -4 || code == -10 || code == -12)) {
        const int id = code == -4 ? res::STR_XFER_UNUSABLE : code == -10 ? res::STR_XFER_OWN_CIRCLE : res::STR_XFER_CIRCLE;
        std::string text = library_string(library, id);
        // Each placeholder is two characters: the first takes name 1, the next name 2.
        const std::string names[2] = {cut(name1), cut(name2)};
        std::size_t at = 0;
        for (const std::string& n : names) {
            at = text.find('%', at);
            if (at == std::string::npos) break;
            text.replace(at, std::min<std::size_t>(2, text.size() - at), n);
            // Goes on behind the inserted name, so that a percent sign within the name is not
            // taken for the second placeholder. "%1 and %2" with A and B becomes "A and B".
            at += n.size();
        }
        show(" \n\r" + text, "Warnung", win::MB_OK | win::MB_ICONWARNING);
    }
    if (library) res::free_library(library);
}

bool Projask() {
    const res::Library library = open_library();
    const std::string text = library_string(library, res::STR_XFER_QUESTION);
    const std::string caption = library_string(library, res::STR_XFER_CAPTION);
    // The caption is converted here because show converts the text alone. Without the library the
    // question still appears, but empty, after the warnings; anything except Yes counts as a
    // refusal.
    const int answer = show(text, win::windows_to_utf8(caption), win::MB_YESNO | win::MB_ICONQUESTION);
    if (library) res::free_library(library);
    return answer == win::IDYES;
}

// Has position a calculated again. True means the calculation ran from here and the caller should
// check the chain once more; false means that the run was stopped or handed over and the caller
// has to leave.
bool Projrec(std::string_view a_path, std::string_view b_path, std::string_view program) {
    const std::string a = cut(a_path), b = cut(b_path);
    const Named na = position_name(a);
    // The user is asked once per chain: the marker written after a Yes is found by later calls,
    // also by those of other positions. It carries this position's name, so that settle_marker
    // removes it only where the chain began.
    if (!marker_exists()) {
        if (!Projask()) {
            stop();
            return false;
        }
        if (!write_lines(kMarkerUnit, work_file(kMarker), {marker_text(position_name(own_path()).name)})) {
            error_stop("Error \"11b\"", -4);
            return false;
        }
    }
    if (std::toupper(static_cast<unsigned char>(na.kind)) == 'C') {
        std::array<char, xb::kProgramDescriptionChars> description{};
        std::array<char, xb::kProgramFileChars> file{};
        xb::Get_Program_Name(na.code, description.data(), file.data());
        std::string command(file.data(), file.size());
        // Cuts the blank or NUL filling behind the program file by looking for the last E or X:
        // "PROG.EXE   " becomes "PROG.EXE". A name without either letter leaves the command empty.
        const std::size_t end = command.find_last_of("EXex");
        command = end == std::string::npos ? std::string() : command.substr(0, end + 1);
        std::array<char, xb::kProjectNameChars> project{};
        xb::Get_Project_Name(a, project.data());
        // Drive, project and position form one argument parted by bars. The closing NUL is part of
        // the string and goes through the conversion with it.
        command += " /n /c " + a.substr(0, 2) + "|" + cut(project.data()) + "|" + cut(na.name) + '\0';
        kernutil::Run_Zentrixa_Rechenkern(win::windows_to_oem(command));
        return true;
    }
    // The program normally ends in here; the false serves the case where its end is replaced.
    hand_over(a, program);
    return false;
}

// Checks the load chain of the current position, or in mode 1 returns from a hand-over. True comes
// only from a check that asks for nothing more, so the caller may go on; after false it has to
// leave.
bool Projtest(std::string_view program, int mode) {
    if (mode == 1) {
        // mode 1 below
    } else {
        struct Round {
            int code;
            std::string p1, p2;
            bool operator==(const Round&) const = default;
        };
        std::optional<Round> cleared;  // the round a recalculation or refresh should have settled
        for (int round = 1;; ++round) {
            std::array<char, kPathChars> p1{}, p2{};
            const int code = xb::CheckTree(own_path(), p1.data(), p2.data());
            const Round now{code, cut(p1.data()), cut(p2.data())};
            const Named n1 = position_name(now.p1), n2 = position_name(now.p2);
            // These codes ask for no recalculation, so the marker is settled before a message or
            // stop can end the run.
            if (code == 0 || code == -4 || code == -10 || code == -12) settle_marker();
            // Keeps the loop finite. The same code with the same two paths twice running shows
            // that the last step changed nothing; the round limit catches chains that keep moving
            // between different positions.
            if ((code == -13 || code == -11) && ((cleared && *cleared == now) || round > kMaxCheckRounds)) {
                show("Die Lastkette kommt nicht in Ordnung: " + cut(n1.name) + " / " + cut(n2.name) + " (" +
                         now.p1 + ", " + now.p2 + ", Code " + std::to_string(code) + ").",
                     kErrorCaption, win::MB_OK | win::MB_ICONERROR);
                stop();
                    return false;
            }
            cleared = now;
            switch (code) {
                case -13:
                    // Position p2 holds outdated values from p1, so they are renewed first. If p2
                    // is this position, that is enough and the chain is checked again; any other
                    // position also has to be calculated with the new values.
                    if (!refresh(now.p1, now.p2)) return false;
                    if (Projcmp(own_path(), now.p2) == 0) continue;
                    if (!Projrec(now.p2, now.p1, program)) return false;
                    continue;
                case -11:
                    // Here p1 itself is calculated again, without renewing values first. The
                    // continue belongs to the outer loop and starts the next check.
                    if (!Projrec(now.p1, now.p2, program)) return false;
                    continue;
                case -12:
                    Projmsg(2, {}, code, n2.name, n1.name);
                    stop();
                    return false;
                case -10:
                    // The second name is this position's own, not the one behind p2 as in the two
                    // neighbouring cases.
                    Projmsg(2, {}, code, position_name(own_path()).name, n1.name);
                    stop();
                    return false;
                case -4:
                    Projmsg(2, {}, code, n2.name, n1.name);
                    stop();
                    return false;
                default:
                    return true;
            }
        }
    }

    // Hand the run back to the position whose hand-over started this run.
    std::string n31, n30;
    Posnsr(compos().number, 31, n31);
    Posnsr(compos().number, 30, n30);
    // The same file name that hand_over built from number 31, now seen from the position that
    // received the run.
    const std::string back = slot_path(2) + n31.substr(0, 11);
    std::string caller, caller_program;
    bool read = io::open(kHandBackUnit, back, {io::Status::Old, io::Form::Formatted, io::Access::Sequential, 0}).ok();
    read = read && io::read_record(kHandBackUnit, caller).ok() && io::read_record(kHandBackUnit, caller_program).ok();
    // The file is used up once both lines are read; if reading fails it stays where it is.
    io::close(kHandBackUnit, read ? io::Disposition::Delete : io::Disposition::Keep);
    caller = cut(caller);
    caller_program = cut(caller_program);
    if (!read || caller.empty() || caller_program.empty()) {
        // The literal is split because a hexadecimal escape takes in as many hex digits as follow,
        // and the "c" would become part of it.
        early_end("Die R\x81" "ckgabedatei " + back + " ist nicht lesbar.", true);
        return false;
    }
    char drive = ' ';
    int project = 0;
    if (!project_of(caller, drive, project) || PrjSetzen(drive, project) == 0) {
        error_stop("Error \"10\"", -15);
        return false;
    }
    const std::string copy = slot_path(2) + n30.substr(0, 11);
    int st = 0;
    // Brings back the work file that hand_over had put aside. The copy is deleted only after this
    // has succeeded, by opening it and closing it with Delete.
    kernutil::copyf(copy, work_file("ARBI"), st);
    if (st != 0) {
        error_stop("Error \"11\"", -4);
        return false;
    }
    io::open(kHandBackUnit, copy, {io::Status::Old, io::Form::Formatted, io::Access::Sequential, 0});
    io::close(kHandBackUnit, io::Disposition::Delete);
    Endwin();
    // Only the program name from the second line is passed on; the path from the first line served
    // to set the project.
    Chaist(caller_program);
    return false;
}

}  // namespace orv::footing
