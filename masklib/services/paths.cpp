/*
 * Loads the folder table from the binary path file, finds the plan folder and reads or changes the
 * project that the path file names. Pfadx and PfadxPlanDat share read_path_table, then look for
 * their plan file in slot 2 and after that drive by drive, ending the program when nothing turns
 * up. The single-record routines open the path file, handle one record and close it again. Slot k
 * lives in record k + 4, so record 6 is the plan folder of slot 2. The path file's name, the plan
 * folder and the code table are file-level state that later calls rely on.
 */
#include "masklib/services/paths.h"

#include "masklib/services/chain.h"
#include "masklib/services/openan.h"
#include "outside/kernutil.h"
#include "platform/base/array1.h"
#include "platform/base/text.h"
#include "platform/io/iostat.h"
#include "platform/io/pathtable.h"
#include "platform/io/units.h"
#include "platform/ui/dialogs.h"
#include "platform/win/charset.h"
#include "platform/win/filenames.h"
#include "platform/win/messages.h"

#include <cstdio>
#include <vector>

namespace orv::mask {

namespace {

// Sharing number 99 with kProjectUnit does no harm: an existence query returns from Openan before
// any unit is opened.
constexpr int kQueryUnit = 99;    // existence queries of the plan search
constexpr int kProjectUnit = 99;  // the short reads and writes of the project routines
constexpr int kNamprUnit = 98;
constexpr int kPathChars = 50;    // characters of a path the path file holds
constexpr int kCodes = 14;
const char* const kNamprName = "\\orvalis\\m4k\\nampr.txt";
const char* const kProductFolder = "\\orvalis\\m4k\\";

// This default serves PrjAktuell, PrjSetzen and reload_path_table until a search stores the name
// it was given.
std::string g_path_file = "rechnen";
// Empty until a search succeeds or PrjSetzen stores a project; current_plan_path falls back on
// slot 2 until then.
std::string g_plan_path;
Array1<std::string, kCodes> g_codes;
Array1<int, kCodes> g_code_values;

std::string up_to_nul(std::string_view s) {
    const auto nul = s.find('\0');
    return trim_right(nul == std::string_view::npos ? s : s.substr(0, nul));
}

std::string padded(std::string_view s, std::size_t n) {
    std::string out(s.substr(0, std::min(s.size(), n)));
    out.resize(n, ' ');
    return out;
}

std::string first_chars(std::string_view s, int n) {
    return std::string(s.substr(0, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(s.size())))));
}

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Low byte first, with sign: bytes 0D 00 give 13, and FF FF give -1, which callers can reject as a
// length. The string must reach at least to at + 1.
int get16(const std::string& b, std::size_t at) {
    const auto lo = static_cast<unsigned char>(b[at]);
    const auto hi = static_cast<unsigned char>(b[at + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

void put16(std::string& b, std::size_t at, int v) {
    const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    b[at] = static_cast<char>(u & 0xFF);
    b[at + 1] = static_cast<char>(u >> 8);
}

// A path record: the 16-bit length, then 50 characters.
std::string path_record(int length, std::string_view path) {
    // Bytes after the length and the 50 path characters are written as zero, so storing such a
    // record clears whatever stood there.
    std::string b(kPathFileRecord, '\0');
    put16(b, 0, length);
    b.replace(2, kPathChars, padded(path, kPathChars));
    return b;
}

using io::slot_path;

std::string project_plan_path(char drive, int n) {
    return std::string(1, drive) + ":\\ORVALIS\\W" + std::to_string(n) + "\\D1\\";
}

void report_path_file(const std::string& file, int rec, int iostat) {
    // The literal is split after \x84 because the following "d" is a hex digit and would otherwise
    // be read as part of the escape.
    kernutil::Error_Message("Die Pfaddatei " + file + " ist nicht lesbar oder besch\x84""digt (Satz " +
                            std::to_string(rec) + ", E/A-Status " + std::to_string(iostat) + ").");
}

void report_write(const std::string& file, int rec, int iostat) {
    kernutil::Error_Message("In die Datei " + file + " kann nicht geschrieben werden (Satz " + std::to_string(rec) +
                            ", E/A-Status " + std::to_string(iostat) + ").");
}

// Opens the path file as every path-file routine does; false when it is not open.
bool open_path_file(int unit, int& istat, int n, std::string_view name) {
    const std::string file = first_chars(name, n);
    Openan(unit, istat, static_cast<int>(file.size()), file, kOld, kUnformatted, kDirect, kPathFileRecord, 0);
    // istat alone is not enough: with a replaced end routine Openan can return 0 after a reported
    // failure, so the unit is checked too.
    return istat == 0 && io::is_open(unit);
}

// Every line of nampr.txt, the first replaced by line1; the following lines stay
// (trimmed when `trim`), three lines at least. The file is made when it is missing.
bool rewrite_nampr(const std::string& line1, bool trim) {
    io::IoResult r = io::open(kNamprUnit, kNamprName, {io::Status::Unknown, io::Form::Formatted,
                                                       io::Access::Sequential, 0});
    std::vector<std::string> lines;
    if (r.ok()) {
        // The old lines are collected up to the end of the file before anything is written. Any
        // other read error skips the writing, so a half-read file is not overwritten.
        for (;;) {
            std::string line;
            r = io::read(kNamprUnit, "(A)", {line});
            if (!r.ok()) break;
            lines.push_back(trim ? trim_right(line) : line);
        }
        if (r.eof()) r = io::rewind(kNamprUnit);
    }
    if (r.ok()) {
        lines.resize(std::max<std::size_t>(lines.size(), 3));
        lines[0] = line1;
        for (std::string& line : lines) {
            r = io::write(kNamprUnit, "(A)", {line});
            if (!r.ok()) break;
        }
    }
    const io::IoResult c = io::close(kNamprUnit);
    // The first error is kept; the close counts only when everything before it went well, as
    // buffered lines may fail only there.
    if (r.ok()) r = c;
    if (r.ok()) return true;
    kernutil::Error_Message("Die Datei " + std::string(kNamprName) + " kann nicht geschrieben werden (E/A-Status " +
                            std::to_string(r.status) + ").");
    return false;
}

// The first line of a project's "$.NAM" (OEM), 38 characters; false when it cannot be
// opened or read.
bool read_project_name(const std::string& file, std::string& name) {
    // Set to blanks first, so that a failed open or read also leaves the caller a name of 38
    // characters.
    name.assign(38, ' ');
    io::IoResult r = io::open(kProjectUnit, file, {io::Status::Old, io::Form::Formatted, io::Access::Sequential, 0});
    if (!r.ok()) return false;
    std::string line;
    r = io::read(kProjectUnit, "(A)", {line});
    io::close(kProjectUnit);
    if (r.eof()) return true;  // an empty file names nothing
    if (!r.ok()) return false;
    name = padded(line, 38);
    return true;
}

// Steps common to both searches: the path table from the path file, path 6 the product
// folder. True with the path file still open on `unit`.
bool read_path_table(int unit, int& istat, int n, std::string_view name) {
    const std::string file = first_chars(name, n);
    // The name is stored even if the open fails, so later calls refer to the file that was asked
    // for last.
    g_path_file = trim_right(file);
    // Asks Openan for the quiet case: a missing path file comes back as 1 and leads to a console
    // line instead of the end of the program.
    istat = -1;
    if (!open_path_file(unit, istat, n, name)) {
        if (istat == 1)
            std::fprintf(stderr, "orv: path file %s not found; the path table stays as it was\n",
                         win::oem_to_utf8(g_path_file).c_str());
        return false;
    }
    // The whole table is read before any of it is taken, so a damaged file changes
    // nothing.
    std::string rec;
    int failed = 1;
    io::IoResult r = io::read_record(unit, 1, rec);
    Array1<int, io::kPathSlots> lengths;
    Array1<std::string, io::kPathSlots> paths;
    for (int k = 1; r.ok() && k <= io::kPathSlots; ++k) {
        // Slot k is in record k + 4, so slot 1 is read from record 5. The number is kept for the
        // error message.
        failed = k + 4;
        r = io::read_record(unit, failed, rec);
        if (!r.ok()) break;
        lengths(k) = get16(rec, 0);
        paths(k) = rec.substr(2, kPathChars);
        // A length outside the table's range is treated like a read error, which stops the loop
        // and rejects the whole file.
        if (lengths(k) < 0 || lengths(k) > io::kPathChars) r.status = io::IOS_BAD_DATA;
    }
    if (!r.ok()) {
        io::close(unit);
        report_path_file(g_path_file, failed, r.status);
        istat = r.status;
        Chaiet("ENDE ");
        return false;
    }
    for (int k = 1; k <= io::kPathSlots; ++k) {
        int old_length = 0;
        std::string path;
        io::Getpfd(k, old_length, path);
        // The file holds only 50 characters of a path. For slots 1 to 6 the old text is blanked
        // first, while higher slots keep what they had beyond character 50.
        if (k <= 6) path.assign(io::kPathChars, ' ');
        path.replace(0, kPathChars, paths(k));
        io::Setpfd(k, lengths(k), path);
    }
    // Overrides whatever the file said for slot 6; 13 is the length of the product folder's text.
    io::Setpfd(6, 13, kProductFolder);
    return true;
}

bool plan_file_in_slot2(std::string_view plan_file) {
    int q = 0;
    // The zeros for form, access and record length are never looked at, since an existence query
    // returns before they are used.
    Openan(kQueryUnit, q, static_cast<int>(plan_file.size()), plan_file, kExists, 0, 0, 0, 2);
    return q == 1;
}

bool exists(const std::string& name) {
    int q = 0;
    Openan(kQueryUnit, q, static_cast<int>(name.size()), name, kExists, 0, 0, 0, 0);
    return q == 1;
}

// The drives a plan search walks: the drive of path 2 first, then every mapped drive
// from C to Z.
std::vector<char> search_drives() {
    std::vector<char> drives;
    const std::string path2 = slot_path(2);
    // The letter in slot 2 goes in without asking whether the drive is present. The loop compares
    // in upper case, so a "d" there keeps "D" from being searched twice.
    const char first = !path2.empty() && is_letter(path2[0]) ? path2[0] : 0;
    if (first) drives.push_back(first);
    for (char d = 'C'; d <= 'Z'; ++d)
        if (d != upper(first) && win::drive_present(d)) drives.push_back(d);
    return drives;
}

void no_project(int unit) {
    io::close(unit);
    ui::message_box(0, "Kein Projekt vorhanden - Programmstop", "Bemerkung", win::MB_OK | win::MB_ICONERROR);
    end_program(1);
}

}  // namespace

// The path file stays open during the search so that a folder found elsewhere can be written back
// to record 6. The next start then finds it in slot 2 without searching. A failed write is only
// reported, because the table in memory already holds the folder.
void Pfadx(int unit, int& istat, int n, std::string_view name) {
    if (!read_path_table(unit, istat, n, name)) return;
    if (plan_file_in_slot2("PLANN")) {
        g_plan_path = slot_path(2);
        io::close(unit);
        return;
    }
    for (char d : search_drives()) {
        for (int p = 1; p <= 80; ++p) {
            // Numbers are tried upwards on one drive before the next drive, so the lowest project
            // on the earliest drive wins.
            const std::string folder = project_plan_path(d, p);
            if (!exists(folder + "PLANN")) continue;
            const int length = static_cast<int>(folder.size());
            io::Setpfd(2, length, folder);
            g_plan_path = folder;
            io::IoResult r = io::write_record(unit, 6, path_record(length, folder));
            const io::IoResult c = io::close(unit);
            if (r.ok()) r = c;
            if (!r.ok()) report_write(g_path_file, 6, r.status);
            rewrite_nampr(folder, true);
            return;
        }
    }
    no_project(unit);
}

// Differs from Pfadx in having one fixed folder per drive and in writing nothing back: slots 2 and
// 6 change only in memory, so the next start searches again if slot 2 still lacks the file.
void PfadxPlanDat(int unit, int& istat, int n, std::string_view name) {
    if (!read_path_table(unit, istat, n, name)) return;
    if (plan_file_in_slot2("PLAN.DAT")) {
        g_plan_path = slot_path(2);
        io::close(unit);
        return;
    }
    for (char d : search_drives()) {
        const std::string folder = std::string(1, d) + ":\\ORVALIS\\WW\\D1\\";
        if (!exists(folder + "PLAN.DAT")) continue;
        // The lengths 17 and 15 fit the two texts with a one-letter drive and must change along
        // with them.
        io::Setpfd(2, 17, folder);
        io::Setpfd(6, 15, std::string(1, d) + ":\\ORVALIS\\m5k\\");
        g_plan_path = folder;
        io::close(unit);
        return;
    }
    no_project(unit);
}

std::string path_file_name() { return g_path_file; }

void reload_path_table() {
    int istat = 0;
    // The copy is needed: read_path_table assigns g_path_file while it still uses the name passed
    // in, and a view of the global would then be invalid.
    const std::string file = g_path_file;
    Pfadx(1, istat, static_cast<int>(file.size()), file);
}

void Pfwsl(int slot, int length, std::string_view path, int unit, int& istat, int set, int n,
           std::string_view name) {
    if (slot < 0 || slot > io::kPathSlots) {
        wrong_call("*F*PFWSL: slot " + std::to_string(slot));
        return;
    }
    // The table in memory changes before the file is opened, so the new path holds for this run
    // even when the file cannot be written.
    if (set == 1) io::Setpfd(slot, length, std::string(path));
    if (!open_path_file(unit, istat, n, name)) return;
    // Slot 3 goes to record 7. Slot 0 has no record of its own and lands in record 5, the one that
    // slot 1 uses.
    const int rec = std::max(slot + 4, 5);
    io::IoResult r = io::write_record(unit, rec, path_record(length, path));
    const io::IoResult c = io::close(unit);
    if (r.ok()) r = c;
    if (!r.ok()) {
        report_write(trim_right(first_chars(name, n)), rec, r.status);
        istat = r.status;
    }
}

// Takes a record number instead of a slot and leaves the table in memory alone. The stored length
// is capped at 50, the characters a record holds.
void Pfwsr(int rec, int length, std::string_view text, int unit, int& istat, int n, std::string_view name) {
    if (!open_path_file(unit, istat, n, name)) return;
    io::IoResult r = io::write_record(unit, rec, path_record(std::min(length, kPathChars), text));
    const io::IoResult c = io::close(unit);
    if (r.ok()) r = c;
    if (!r.ok()) {
        report_write(trim_right(first_chars(name, n)), rec, r.status);
        istat = r.status;
    }
}

// length and text are set only after a good read; on failure they keep the caller's values and
// istat holds the status.
void Pfrsr(int rec, int& length, std::string& text, int unit, int& istat, int n, std::string_view name) {
    if (!open_path_file(unit, istat, n, name)) return;
    std::string b;
    const io::IoResult r = io::read_record(unit, rec, b);
    io::close(unit);
    if (!r.ok()) {
        report_path_file(trim_right(first_chars(name, n)), rec, r.status);
        istat = r.status;
        return;
    }
    length = std::min(get16(b, 0), kPathChars);
    // The text comes back at full record width; length tells how much of it belongs to the path.
    text = b.substr(2, kPathChars);
}

void Pfcodt(int unit, int& istat, int n, std::string_view name) {
    if (!open_path_file(unit, istat, n, name)) return;
    std::string b;
    io::IoResult r = io::read_record(unit, 1, b);
    // Read into local tables first, so a failure in record 3 does not leave the shared tables half
    // replaced.
    Array1<std::string, kCodes> codes;
    Array1<int, kCodes> values;
    for (int rec = 2; r.ok() && rec <= 3; ++rec) {
        r = io::read_record(unit, rec, b);
        for (int e = 0; r.ok() && e < 7; ++e) {
            // Each of the two records holds seven entries of 7 bytes, a 16-bit value and then 5
            // characters. Record 3 with e=2 gives k=10, its value at byte 14 and its code at byte
            // 16.
            const int k = (rec - 2) * 7 + e + 1;
            values(k) = get16(b, static_cast<std::size_t>(7 * e));
            codes(k) = b.substr(static_cast<std::size_t>(7 * e + 2), 5);
        }
        if (!r.ok()) report_path_file(trim_right(first_chars(name, n)), rec, r.status);
    }
    io::close(unit);
    if (!r.ok()) {
        istat = r.status;
        return;
    }
    g_codes = codes;
    g_code_values = values;
}

void Pfcode(int k, std::string& code, int& value) {
    if (k < 1 || k > kCodes) {
        wrong_call("*F*PFCODE: entry " + std::to_string(k));
        return;
    }
    // Padding yields five characters even before Pfcodt has filled the table.
    code = padded(g_codes(k), 5);
    value = g_code_values(k);
}

// The result tells only whether the name file could be read; number may be set although 0 is
// returned. For "C:\ORVALIS\W12\D1\" the folder becomes "C:\ORVALIS\W12\", the component "W12\"
// and the number 12.
int PrjName(std::string_view plan_path, std::string& drive, std::string& name, int& number) {
    const std::string plan = up_to_nul(plan_path);
    drive = padded(plan, 2);
    name.assign(38, ' ');
    number = 0;
    // The project folder is the plan folder without its last folder.
    std::string folder = plan;
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    const auto cut = folder.rfind('\\');
    if (cut == std::string::npos) return 0;
    folder.resize(cut + 1);
    // The search starts one place before the closing backslash, otherwise it would find that one
    // and leave the component empty.
    const auto start = folder.rfind('\\', folder.size() >= 2 ? folder.size() - 2 : 0);
    const std::string component = folder.substr(start == std::string::npos ? 0 : start + 1);
    // Three characters are the minimum: the W, one digit and the closing backslash, which the
    // digit loop leaves out.
    if (component.size() >= 3 && upper(component[0]) == 'W') {
        int value = 0;
        bool digits = true;
        for (std::size_t i = 1; i + 1 < component.size(); ++i) {
            const char c = component[i];
            // The limit is tested before the next digit is added, so value stays at 999999 or
            // below and cannot overflow. A folder such as "WW" fails the digit test, and number
            // stays 0.
            if (c < '0' || c > '9' || value > 99999) {
                digits = false;
                break;
            }
            value = value * 10 + (c - '0');
        }
        if (digits) number = value;
    }
    return read_project_name(folder + "$.NAM", name) ? 1 : 0;
}

int PrjAktuell(std::string& drive, std::string& name, int& number) {
    drive = "  ";
    name.assign(38, ' ');
    number = 0;
    // Reads record 6 from the file and not slot 2 from memory, so it reports the stored project
    // even if the table was loaded earlier. It opens directly through io::open, so a missing file
    // gives a quiet 0 instead of the end of the program.
    io::IoResult r = io::open(kProjectUnit, g_path_file,
                              {io::Status::Old, io::Form::Unformatted, io::Access::Direct, kPathFileRecord});
    if (!r.ok()) return 0;
    std::string b;
    r = io::read_record(kProjectUnit, 6, b);
    io::close(kProjectUnit);
    if (!r.ok()) return 0;
    const int length = get16(b, 0);
    if (length < 0) return 0;
    // Cutting at the stored length keeps leftover characters of an earlier, longer path out of the
    // folder name.
    return PrjName(b.substr(2, static_cast<std::size_t>(std::min(length, kPathChars))), drive, name, number);
}

int PrjNameNr(char drive, int n, std::string& name) {
    name.assign(38, ' ');
    std::string oem;
    if (!read_project_name(std::string(1, drive) + ":\\ORVALIS\\W" + std::to_string(n) + "\\$.NAM", oem)) return 0;
    // The name file is in the OEM character set; this routine converts it to Windows, whereas
    // PrjName hands it on as read.
    name = padded(win::oem_to_windows(oem), 38);
    return 1;
}

// Stores the project in the path file first, then in g_plan_path, then in nampr.txt. Slot 2 of the
// table in memory is not changed here; reload_path_table takes it over from the file. A failure at
// nampr.txt returns 0 although the first two steps already hold.
int PrjSetzen(char drive, int n) {
    if (!is_letter(drive) || n < 1 || n > 99) {
        kernutil::Error_Message("Kein g\x81ltiges Projekt: Laufwerk " + std::string(1, drive) + ", Projekt " +
                                std::to_string(n) + ".");
        return 0;
    }
    const std::string plan = project_plan_path(drive, n);
    io::IoResult r = io::open(kProjectUnit, g_path_file,
                              {io::Status::Old, io::Form::Unformatted, io::Access::Direct, kPathFileRecord});
    if (!r.ok()) {
        kernutil::Error_Message_Openan(g_path_file, r.status);
        return 0;
    }
    std::string b;
    r = io::read_record(kProjectUnit, 6, b);
    // A path file that ends before record 6 is extended with a zeroed record instead of being
    // treated as damaged.
    if (r.status == io::IOS_PAST_END) {
        b.assign(kPathFileRecord, '\0');
        r.status = io::IOS_OK;
    }
    if (r.ok()) {
        // Only the length and the path are written; the record's later bytes stay.
        put16(b, 0, static_cast<int>(plan.size()));
        b.replace(2, plan.size(), plan);
        r = io::write_record(kProjectUnit, 6, b);
    }
    const io::IoResult c = io::close(kProjectUnit);
    if (r.ok()) r = c;
    if (!r.ok()) {
        report_write(g_path_file, 6, r.status);
        return 0;
    }
    g_plan_path = plan;
    return rewrite_nampr(plan, false) ? 1 : 0;
}

std::string current_plan_path() { return g_plan_path.empty() ? slot_path(2) : g_plan_path; }

int DrvTest(char drive) {
    const io::Inquiry q = io::inquire(std::string(1, drive) + ":\\testicek.tst");
    // The test file need not exist; only the status for a drive that is not ready gives 0, and
    // other errors still count as a drive that is there.
    return q.status == io::IOS_DRIVE_NOT_READY ? 0 : 1;
}

}  // namespace orv::mask
