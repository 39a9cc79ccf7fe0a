/*
 * Produces the calculation listing and keeps its state in COMDRU. Zeilzn sorts calls by type and
 * subtype: some only read or change that state, the others go through write_record to the current
 * listing unit. A page reset (12/1) makes the listing unit of COMDRU the current one, so it has to
 * come before records meant for a new unit. Text lines go through Fnwz7 instead, and Potxa mixes
 * both to build the position header.
 */
#include "masklib/services/listing.h"

#include "masklib/services/openan.h"
#include "masklib/services/startup.h"
#include "outside/kernutil.h"
#include "platform/io/pathtable.h"
#include "platform/io/units.h"

#include <algorithm>
#include <array>
#include <string>

namespace orv::mask {

namespace {

MaskTextReader& mask_text_reader() {
    static MaskTextReader r;
    return r;
}

std::string mask_text(int n) {
    if (mask_text_reader()) return mask_text_reader()(n);
    return std::string(80, ' ');
}

// The first n characters of text, blank-padded when text is shorter.
std::string first(std::string_view text, int n) {
    std::string s(text.substr(0, std::min(text.size(), static_cast<std::size_t>(std::max(n, 0)))));
    s.resize(static_cast<std::size_t>(std::max(n, 0)), ' ');
    return s;
}

void write_record(int type, int subtype, int n, std::string_view text) {
    // Each number has four columns: a wider one would come out as "****", which the
    // editor would read as another record.
    auto fits = [](int v) { return v >= -999 && v <= 9999; };
    if (!fits(type) || !fits(subtype) || !fits(n)) {
        wrong_call("*F*ZEILZN: TYP/NCH>9999");
        return;
    }
    const int unit = current_listing_unit();
    if (n > 0) {
        // Padding makes the text match the length field, and the local string keeps it alive while
        // the write holds a view.
        const std::string t = first(text, n);
        io::write(unit, "('\\',I4,I4,I4,A)", {type, subtype, n, std::string_view(t)});
    } else {
        io::write(unit, "('\\',I4,I4,I4)", {type, subtype, n});
    }
}

constexpr int kDescriptionLines = 25;
constexpr int kDescriptionWidth = 66;

// The position description from its data file (code 0, path slot 2), 25 lines of 66
// characters: missing lines blank, NULs blank, a line starting with the end-of-file
// mark blank.
int read_description(int unit, const std::string& name, std::array<std::string, kDescriptionLines>& lines) {
    // All lines start blank, so a failed open, an early end of file or a read error leaves blanks
    // behind the lines already read.
    for (auto& l : lines) l.assign(kDescriptionWidth, ' ');
    int istat = 0;
    Openan(unit, istat, 14, name, kUnknown, kFormatted, kSequential, 0, 2);
    if (istat != 0) return istat;
    if (!io::is_open(unit)) return io::IOS_NOT_FOUND;
    int status = 0;
    for (auto& l : lines) {
        std::string rec;
        const io::IoResult r = io::read(unit, "(A)", {rec});
        if (r.eof()) break;
        if (!r.ok()) {
            status = r.status;
            break;
        }
        rec.resize(kDescriptionWidth, ' ');
        std::replace(rec.begin(), rec.end(), '\0', ' ');
        if (rec[0] == '\x1a') rec.assign(kDescriptionWidth, ' ');
        l = rec;
    }
    io::close(unit);
    return status;
}

// Trimmed length that may be 0 (blank and NUL count as empty).
int used_length(std::string_view s) {
    int n = static_cast<int>(s.size());
    while (n > 0 && (s[static_cast<std::size_t>(n - 1)] == ' ' || s[static_cast<std::size_t>(n - 1)] == '\0')) --n;
    return n;
}

constexpr int kFirstListingCode = 101;
constexpr int kLastListingCode = 999;

// A listing code inside the three-digit range of the data-file name.
int wrapped_code(int code) {
    if (code >= kFirstListingCode && code <= kLastListingCode) return code;
    constexpr int span = kLastListingCode - kFirstListingCode + 1;
    // The remainder of a negative number is negative in C++, so it is lifted into 0-898. Code 1000
    // gives 899 mod 899 = 0, hence 101; code 100 gives -1, then 898, hence 999.
    int m = (code - kFirstListingCode) % span;
    if (m < 0) m += span;
    return kFirstListingCode + m;
}

}  // namespace

void set_mask_text_reader(MaskTextReader reader) { mask_text_reader() = std::move(reader); }

// result is written only by the queries 5/-1, 6/-1 and 12/-1; other calls leave the caller's value
// as it was.
void Zeilzn(int type, int subtype, int& result, int n, std::string_view text) {
    COMDRU& d = comdru();
    switch (type) {
        case 5:
            if (subtype == -1) result = d.word[kListingUnit];
            return;
        case 6:
            if (subtype == -1) {
                result = d.word[kOutputMode];
            } else if (subtype == -2) {
                d.word[kSecondOutput] = 0;
            } else if (subtype == -3) {
                d.word[kSecondOutput] = 1;
            } else {
                d.word[kOutputMode] = subtype;
                if (subtype == 2) d.word[kActiveListing] = d.word[kListingUnit];
            }
            return;
        case 12:
            // The reset itself writes no record; it moves the output to the listing unit, which
            // write_record picks up through current_listing_unit.
            if (subtype == 1) {
                d.word[kFirstListing] = 0;
                d.word[kListingStarted] = 1;
                d.word[kCurrentListingUnit] = d.word[kListingUnit];
                d.word[kActiveListing] = d.word[kListingUnit];
                set_current_listing_unit(d.word[kListingUnit]);
            } else if (subtype == -1) {
                result = d.word[kFirstListing];
            } else if (subtype >= 2 && subtype <= 6) {
                write_record(type, subtype, n, text);
            }
            return;
        default:
            write_record(type, subtype, n, text);
            return;
    }
}

void Wprint(std::string_view text) { Fnwz7(66, first(text, 66)); }

void Txtsch(int n) {
    if (n == 0) {
        Fnwz7(1, " ");
        return;
    }
    Fnwz7(66, first(mask_text(n), 66));
}

void Txtscm(int n, int m) {
    for (int k = n; k <= m; ++k) Wprint(first(mask_text(k), 80));
}

// A failed description read does not stop the header: status carries the error, and the lines read
// up to then can still be listed.
void Potxa(int& status, int /*spare*/, int mode, int length, std::string_view text) {
    COMMAL& m = commal();
    COMPOS& p = compos();

    std::string name;
    Posnsr(p.number, 0, name);
    std::array<std::string, kDescriptionLines> lines;
    status = read_description(m.units.listing, name, lines);

    std::string program;
    if (mode == 1) {
        program = first(text, std::clamp(length, 0, 40));
    } else {
        Chars<30> named;
        int istat = 0;
        Prbezl(m.units.names, p.code, named, istat);
        program = std::string(named.view());
    }
    program.resize(static_cast<std::size_t>(used_length(program)));

    int result = 0;
    Zeilzn(kHeaderStart, result, 1, " ");
    Zeilzn(kHeading, result, 21, "POSITIONSBESCHREIBUNG");

    std::string header = orv_pos().plan_mode ? "PLAN: " : "POS.: ";
    header += p.name.view().substr(0, static_cast<std::size_t>(used_length(p.name.view())));
    header += "   ";
    header += program;
    header = first(header, 66);

    Fnwz7(1, " ");
    Fnwz7(1, " ");
    Fnwz7(65, header);
    Fnwz7(1, " ");
    Fnwz7(1, " ");
    Zeilzn(kHeaderEnd, result, 1, " ");

    // The description has been read by now, so status is set for these two codes as well.
    if (p.code.view() == "R.391" || p.code.view() == "R.392") return;

    int last = 0;
    for (int k = 1; k <= kDescriptionLines; ++k)
        if (used_length(lines[static_cast<std::size_t>(k - 1)]) > 0) last = k;
    if (last == 0) return;
    for (int k = 1; k <= last; ++k) {
        const std::string& l = lines[static_cast<std::size_t>(k - 1)];
        Fnwz7(used_length(l), l);
    }
    Fnwz7(1, " ");
}

// Run state 5 counts in COMMAL, other states in header integer 1 of the position. With n = 0 the
// counter moves on even when the file is not opened or its open fails.
void Pofnz(int n, std::string& name, int open_flag, int& unit, int& status, std::string& path,
           int& path_length) {
    COMMAL& m = commal();
    COMPOS& p = compos();
    const bool run_state_5 = m.run_state == 5;

    int code = 0;
    if (n != 0) {
        code = wrapped_code(n + 100);
        if (run_state_5) {
            if (m.listing_counter < n) m.listing_counter = code;
        } else if (p.header[1] < n) {
            p.header[1] = static_cast<std::int16_t>(code);
        }
    } else if (run_state_5) {
        // The reset to 1 is followed by the increment, so a counter of 0 gives code 102 and is
        // stored as 2.
        if (m.listing_counter < 1 || m.listing_counter > 999) m.listing_counter = 1;
        ++m.listing_counter;
        code = wrapped_code(m.listing_counter + 100);
        m.listing_counter = code - 100;
    } else {
        // Here a counter of 0 gives code 101. A counter of 899 gives 1000, which wraps to 101, and
        // 1 is stored.
        code = wrapped_code(p.header[1] + 1 + 100);
        p.header[1] = static_cast<std::int16_t>(code - 100);
    }

    Posnsr(p.number, code, name);
    unit = m.units.listing;
    status = 0;
    if (open_flag == 1) {
        int istat = 0;
        Openan(unit, istat, 11, name, kUnknown, kFormatted, kSequential, 0, 2);
        status = istat;
    }

    int length = 0;
    std::string slot_path;
    io::Getpfd(2, length, slot_path);
    path = slot_path.substr(0, static_cast<std::size_t>(length)) + name.substr(0, 11);
    path.resize(80, ' ');
    path_length = length + 11;
}

void Drucom(int code, int n, std::string_view text) {
    std::string work(80, ' ');
    // Index 49 is column 50, which only the title (code 4) is wide enough to take in. A title of
    // 20 characters with n = 20 ends in that full stop; 50 or more copied characters overwrite it.
    work[49] = '.';
    const std::size_t k = std::min({text.size(), static_cast<std::size_t>(std::clamp(n, 0, 80))});
    work.replace(0, k, text.substr(0, k));
    COMDRU& d = comdru();
    switch (code) {
        case 1: d.head_name = work.substr(0, 16); break;
        case 2: d.head_a = work.substr(0, 37); break;
        case 3: d.head_b = work.substr(0, 37); break;
        case 4: d.head_title = work.substr(0, 50); break;
        case 5: d.head_version = work.substr(0, 5); break;
        default: break;
    }
}

void empty_listing_file(int unit, const std::string& file) {
    // The unit is let go first because it may still hold the file that is to be replaced.
    io::close(unit);
    // A missing file is left missing; replacing it would create an empty one.
    if (file.empty() || !io::inquire(file).exists) return;
    io::IoResult r = io::open(unit, file, {io::Status::Replace, io::Form::Formatted, io::Access::Sequential});
    if (r.ok()) r = io::close(unit);
    if (!r.ok()) kernutil::Error_Message("Die Ergebnisliste " + file + " kann nicht geleert werden: " + r.message());
}

}  // namespace orv::mask
