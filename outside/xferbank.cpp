// The transfer-data library's stand-in: binding lists, transfer data, names along the
// project tree, the chain check and the manager signal.
#include "outside/checksum.h"
#include "outside/xferbank.h"

#include "platform/io/iostat.h"
#include "platform/io/pathtable.h"
#include "platform/win/charset.h"
#include "platform/win/fileops.h"
#include "platform/win/filenames.h"
#include "platform/win/hostpath.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <new>
#include <sstream>

namespace orv::xferbank {

namespace {

// The plan file has no header: position n is the 400 bytes from offset (n - 1) * 400.
constexpr int kPlanRowBytes = 400;
// Eight magic bytes and six 32-bit words, 8 + 6 * 4 = 32. Bind files and transfer-data files share
// this frame.
constexpr int kHeaderBytes = 32;
// The record is followed directly by its reference field, with no gap between them.
constexpr int kBindEntryBytes = kRecordBytes + kReferenceChars;
constexpr int kNameBytes = 16;
// A name of 16 bytes and an int32 unit, 20 bytes for each component.
constexpr int kComponentBytes = kNameBytes + 4;
constexpr int kMaxEntries = 9999;
constexpr std::int32_t kVersion = 1;
constexpr std::string_view kBindMagic = "ORVXB016";
constexpr std::string_view kDataMagic = "ORVXD017";

// ---------------------------------------------------------------------------------
// Small helpers

std::mutex error_lock;
std::string error_text;

// Gives the status back so that a caller can return it in one expression. Success does not clear
// the text, so it means something only after a call that failed.
int fail(int status, const std::string& what) {
    std::lock_guard<std::mutex> guard(error_lock);
    error_text = what;
    return status;
}

// For texts from a caller's buffer: it ends at the first NUL, then trailing blanks go. "AB  "
// followed by a NUL and leftovers gives "AB". Leading blanks stay.
std::string cut(std::string_view text) {
    const auto nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

// For fixed-width fields in a file: blanks and NULs are taken off the end only, so a NUL inside
// the text stays, unlike in cut.
std::string trim_blank(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
    return std::string(text);
}

// Changes the letters a to z only. Umlauts stay as they are, so comparisons do not depend on the
// locale or the character set.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

// An empty text is not a number, so it answers false.
bool digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A component ".." between either kind of separator.
bool has_parent_step(std::string_view text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = text.size();
        if (text.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

// The text, blank-padded to size - 1, then a NUL.
void put_padded(char* out, int size, std::string_view text) {
    if (!out || size <= 0) return;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memset(out, ' ', static_cast<std::size_t>(size - 1));
    if (n > 0) std::memcpy(out, text.data(), n);
    out[size - 1] = '\0';
}

// The text, then NULs up to size.
void put_nul(char* out, int size, std::string_view text) {
    if (!out || size <= 0) return;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memset(out, 0, static_cast<std::size_t>(size));
    if (n > 0) std::memcpy(out, text.data(), n);
}

using outside::crc32;

// The caller must have checked that four bytes lie at `at`. The cast to unsigned char keeps bytes
// above 127 from spreading their sign into the upper bits.
std::uint32_t get_u32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}
std::int32_t get_i32(const std::string& b, std::size_t at) { return static_cast<std::int32_t>(get_u32(b, at)); }
double get_f64(const std::string& b, std::size_t at) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    double d;
    // Copies the bit pattern unchanged, so a value written by add_f64 comes back exactly. The
    // chain check compares such values for equality and relies on this.
    std::memcpy(&d, &v, sizeof d);
    return d;
}
void add_u32(std::string& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void add_i32(std::string& b, std::int32_t v) { add_u32(b, static_cast<std::uint32_t>(v)); }
void add_f64(std::string& b, double d) {
    std::uint64_t v;
    std::memcpy(&v, &d, sizeof v);
    for (int i = 0; i < 8; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put_u32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The three words belong to the caller: a bind file puts its count, record size and reference size
// there, a data file its numbers of supports, loads and components. With the magic and the version
// they fill bytes 0 to 23, so the checksum lies at 24.
std::string header(std::string_view magic, std::int32_t w12, std::int32_t w16, std::int32_t w20) {
    std::string b(magic);
    add_i32(b, kVersion);
    add_i32(b, w12);
    add_i32(b, w16);
    add_i32(b, w20);
    add_u32(b, 0);  // CRC, filled in last
    add_i32(b, 0);
    return b;
}

// Must be the last step before writing, since any later change to the bytes makes the checksum
// wrong. The offset 24 is that of the checksum field and must match check_crc.
void seal(std::string& bytes) { put_u32(bytes, 24, crc32(bytes, 24)); }

// The header's common checks; 0 or the status with its text set.
int check_header(const std::string& name, const std::string& b, std::string_view magic) {
    if (b.size() < kHeaderBytes) {
        // A short file is compared as far as it goes: one that begins like the magic is reported
        // as truncated, anything else as another format. An empty file agrees over zero characters
        // and so counts as truncated.
        const std::size_t n = std::min(b.size(), magic.size());
        if (b.compare(0, n, magic.substr(0, n)) == 0)
            return fail(kOutOfRange, name + ": truncated, " + std::to_string(b.size()) + " bytes");
        return fail(kOldVersion, name + ": not a file of this format");
    }
    if (b.compare(0, magic.size(), magic) != 0) return fail(kOldVersion, name + ": not a file of this format");
    const std::int32_t version = get_i32(b, 8);
    if (version != kVersion)
        return fail(kOldVersion, name + ": version " + std::to_string(version) + ", " +
                                     std::to_string(kVersion) + " expected");
    return kOk;
}

// Kept apart from check_header so that callers can first compare the length with the counts. A cut
// file then gets a message with its sizes instead of a bare checksum error.
int check_crc(const std::string& name, const std::string& b) {
    if (get_u32(b, 24) != crc32(b, 24)) return fail(kOutOfRange, name + ": check sum does not match, the file is damaged");
    return kOk;
}

// ---------------------------------------------------------------------------------
// Files

struct ReadAnswer {
    int status = kOk;
    bool missing = false;
};

ReadAnswer read_file(const std::string& name, std::string& bytes) {
    bytes.clear();
    if (name.empty()) return {fail(kCannotOpen, "no file name"), false};
    const win::MappedName m = win::map_name(name);
    if (m.status != 0 || m.null_device || m.host.empty())
        return {fail(kCannotOpen, name + ": the name cannot be used (" + io::iostat_text(m.status) + ")"), false};
    struct stat st;
    if (::stat(m.host.c_str(), &st) != 0) return {fail(kCannotOpen, name + ": the file is not there"), true};
    if (!S_ISREG(st.st_mode)) return {fail(kCannotOpen, name + ": not a file"), false};
    try {
        std::ifstream in(m.host, std::ios::binary);
        if (!in) return {fail(kCannotOpen, name + ": the file cannot be read"), false};
        std::ostringstream all;
        all << in.rdbuf();
        if (in.bad()) return {fail(kCannotOpen, name + ": the file cannot be read"), false};
        // An empty file is no failure here: it gives empty bytes and kOk. parse_bind takes that as
        // an empty list, while parse_data refuses it.
        bytes = all.str();
    } catch (const std::bad_alloc&) {
        return {fail(kNoMemory, name + ": not enough memory to read it"), false};
    }
    return {};
}

int write_file(const std::string& name, const std::string& bytes) {
    const win::MappedName m = win::map_name(name);
    if (m.status != 0 || m.null_device || m.host.empty())
        return fail(kCannotOpen, name + ": the name cannot be used (" + io::iostat_text(m.status) + ")");
    struct stat st;
    if (::stat(m.host.c_str(), &st) != 0) {
        // A file to be made needs a folder that may be written, whoever runs the program.
        const auto slash = m.host.find_last_of('/');
        // The slash stays on the folder, so a file directly in the root gives "/" and not an empty
        // name.
        const std::string folder = slash == std::string::npos ? std::string(".") : m.host.substr(0, slash + 1);
        struct stat fs;
        if (::stat(folder.c_str(), &fs) != 0 || !S_ISDIR(fs.st_mode))
            return fail(kCannotOpen, name + ": the folder is not there");
        if (win::mode_read_only(fs)) return fail(kCannotOpen, name + ": the folder is write-protected");
    }
    const int status = win::replace_host_file(m.host, bytes);
    if (status == 0) return kOk;
    // A system failure while writing is answered as kNoMemory, the status whose text also speaks
    // of disk space. Other failures count as a file that cannot be opened.
    if (status == io::IOS_SYSTEM)
        return fail(kNoMemory, name + ": the file cannot be written (" + io::iostat_text(status) + ")");
    return fail(kCannotOpen, name + ": the file cannot be written (" + io::iostat_text(status) + ")");
}

// A folder of this name does not count as the file, and neither does a name that file_info answers
// with a status.
bool file_exists(const std::string& name) {
    const win::FileInfo info = win::file_info(name);
    return info.status == 0 && info.exists && !info.folder;
}

// ---------------------------------------------------------------------------------
// Plan folders and the plan file

std::string with_backslash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

// The current plan folder (path slot 2), ending with a backslash; empty when unset.
std::string current_plan_folder() {
    int length = 0;
    std::string path;
    io::Getpfd(2, length, path);
    return with_backslash(trim_blank(std::string_view(path).substr(0, static_cast<std::size_t>(std::max(0, length)))));
}

// The folder must end with its backslash, as current_plan_folder gives it: "C:\W1\" then does not
// match "C:\W10\x". An unset folder matches nothing.
bool starts_with_folder(std::string_view text, std::string_view folder) {
    return !folder.empty() && text.size() >= folder.size() && iequal(text.substr(0, folder.size()), folder);
}

bool holds_plan_file(const std::string& folder) { return file_exists(folder + "PLANN"); }

struct PlanRow {
    bool used = false;
    std::string name;  // trimmed, Windows set
    std::string code;  // trimmed
    std::string text1, text2;
};

// The status starts as kCannotOpen, so a plan counts as usable only after load has reached its
// end. row answers null for a number outside the file and for an unused row, so callers need one
// test for both.
struct Plan {
    int status = kCannotOpen;
    std::vector<PlanRow> rows;  // rows[n - 1] is position n
    const PlanRow* row(int n) const {
        return (n >= 1 && n <= static_cast<int>(rows.size()) && rows[static_cast<std::size_t>(n - 1)].used)
                   ? &rows[static_cast<std::size_t>(n - 1)]
                   : nullptr;
    }
};

// Plan files read during one call, by folder.
class Plans {
public:
    // The key is in capitals, so a folder written in another case is not read twice. A failed read
    // is kept as well. References stay valid when further folders are added, because a std::map
    // does not move its elements.
    const Plan& of(const std::string& folder) {
        std::string key;
        for (char c : folder) key += upper(c);
        auto it = plans_.find(key);
        if (it != plans_.end()) return it->second;
        return plans_.emplace(key, load(folder)).first->second;
    }

private:
    static Plan load(const std::string& folder) {
        Plan p;
        std::string bytes;
        const std::string name = folder + "PLANN";
        const ReadAnswer r = read_file(name, bytes);
        if (r.status != kOk) {
            p.status = r.status;
            return p;
        }
        // Whole rows only: 850 bytes give two rows, and the last 50 bytes are ignored.
        const std::size_t n = bytes.size() / kPlanRowBytes;
        p.rows.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::string_view row(bytes.data() + i * kPlanRowBytes, kPlanRowBytes);
            PlanRow& pr = p.rows[i];
            const std::string name16 = trim_blank(row.substr(345, 16));
            pr.code = trim_blank(row.substr(361, 5));
            // A row with neither name nor code is a gap. It keeps its place in the list, so the
            // numbers of later positions do not shift.
            pr.used = !name16.empty() || !pr.code.empty();
            pr.name = win::oem_to_windows(name16);
            pr.text1 = win::oem_to_windows(trim_blank(row.substr(245, 50)));
            pr.text2 = win::oem_to_windows(trim_blank(row.substr(295, 50)));
        }
        p.status = kOk;
        return p;
    }
    // The object lives for one call of the interface, so a plan file changed between two calls is
    // read afresh.
    std::map<std::string, Plan> plans_;
};

// Four digits with leading zeros: 7 gives "dat0007". The buffer also holds the longest int, 3 + 11
// characters and the NUL.
std::string data_base(int number) {
    char b[16];
    std::snprintf(b, sizeof b, "dat%04d", number);
    return b;
}

// "datNNNN" or "datNNNN.NNN" (with `extension` when one is given): true and the number.
bool data_file_form(std::string_view last, int& number, std::string_view extension = {}) {
    number = 0;
    if (last.size() != 7 && last.size() != 11) return false;
    if (!iequal(last.substr(0, 3), "dat") || !digits(last.substr(3, 4))) return false;
    if (last.size() == 11 && (last[7] != '.' || !digits(last.substr(8, 3)))) return false;
    if (!extension.empty() && (last.size() != 11 || last.substr(8, 3) != extension)) return false;
    // Four checked digits, so stoi can neither throw nor overflow.
    number = std::stoi(std::string(last.substr(3, 4)));
    return true;
}

// base() gives the path without an extension. Callers append ".016" for bindings or ".017" for
// transfer data.
struct Resolved {
    int status = kCannotOpen;
    std::string folder;  // Windows form, ending with a backslash
    int number = 0;
    std::string base() const { return folder + data_base(number); }
};

// Carries a status from fail in a Resolved, whose number stays 0 and whose folder stays empty.
Resolved refused(int status) {
    Resolved r;
    r.status = status;
    return r;
}

// The position a text names (see the header for the forms and the refusals).
Resolved resolve(std::string_view given, Plans& plans) {
    const std::string text = cut(given);
    if (text.empty()) return refused(fail(kCannotOpen, "no source reference"));
    if (has_parent_step(text)) return refused(fail(kCannotOpen, text + ": \"..\" is not allowed in a reference"));
    std::string folder;
    std::string last;
    const std::string plan = current_plan_folder();
    const bool drive_given = text.size() >= 2 && text[1] == ':' &&
                             ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
    // Tested before the general path form, so a reference into the current plan folder needs no
    // PLANN file for its folder to be accepted. Deeper folders below it are refused here.
    if (starts_with_folder(text, plan)) {
        folder = plan;
        last = text.substr(plan.size());
        if (last.find('\\') != std::string::npos)
            return refused(fail(kCannotOpen, text + ": the reference leaves the plan folder"));
    } else if (text.find('\\') != std::string::npos || drive_given) {
        // The path must be absolute with a drive. "C:dat0001" has no backslash after the colon and
        // "W1\dat0001" has no drive, so both are refused.
        if (!drive_given || text.size() < 3 || text[2] != '\\')
            return refused(fail(kCannotOpen, text + ": not a path of a plan folder"));
        const auto pos = text.rfind('\\');
        folder = text.substr(0, pos + 1);
        last = text.substr(pos + 1);
        // A folder other than the current one is accepted only if it holds a plan file.
        if (!holds_plan_file(folder))
            return refused(fail(kCannotOpen, text + ": " + folder + " is not a plan folder"));
    } else {
        if (plan.empty()) return refused(fail(kCannotOpen, text + ": no plan folder is current"));
        folder = plan;
        last = text;
    }
    if (last.empty()) return refused(fail(kCannotOpen, text + ": no position named"));
    // Eleven characters are kept for "datNNNN.NNN" and one for the NUL. With a field of 260, a
    // folder of 248 characters still fits and one of 249 does not.
    if (folder.size() + 11 >= static_cast<std::size_t>(kReferenceChars))
        return refused(fail(kCannotOpen, text + ": the path is too long"));

    Resolved r;
    r.folder = folder;
    const Plan& p = plans.of(folder);
    // The file-number form works without a readable plan file, which serves here only to find a
    // clash of names.
    if (int n = 0; data_file_form(last, n)) {
        if (n < 1) return refused(fail(kCannotOpen, text + ": there is no position 0"));
        if (p.status == kOk) {
            // A position may itself be named like a data file. If row 3 bears the name "dat0005",
            // that text could mean 3 or 5 and is refused; the same name on row 5 is no clash.
            for (std::size_t i = 0; i < p.rows.size(); ++i)
                if (p.rows[i].used && p.rows[i].name == last && static_cast<int>(i + 1) != n)
                    return refused(fail(kCannotOpen, text + ": position " + std::to_string(i + 1) +
                                                         " bears this name; the reference is ambiguous"));
        }
        r.number = n;
        r.status = kOk;
        return r;
    }
    if (p.status != kOk) return refused(fail(kCannotOpen, text + ": the plan file " + folder + "PLANN cannot be read"));
    std::vector<int> found;
    for (std::size_t i = 0; i < p.rows.size(); ++i)
        if (p.rows[i].used && p.rows[i].name == last) found.push_back(static_cast<int>(i + 1));
    // Of several positions with one name, the one that has a transfer-data file is meant. With the
    // name on 2 and 5 and only dat0005.017 present, the answer is 5; if both or neither publish,
    // the reference is refused.
    if (found.size() > 1) {
        std::vector<int> publishing;
        for (int n : found)
            if (file_exists(folder + data_base(n) + ".017")) publishing.push_back(n);
        found = publishing;
        if (found.size() != 1)
            return refused(fail(kCannotOpen, text + ": several positions bear this name"));
    }
    if (found.empty()) return refused(fail(kCannotOpen, text + ": no position of this name in " + folder + "PLANN"));
    r.number = found.front();
    r.status = kOk;
    return r;
}

// ---------------------------------------------------------------------------------
// Bind files

struct Entry {
    BindRecord record;
    std::string reference;
};

// The order of checks matters: magic and version, entry sizes, count, exact length, and only then
// the checksum. No entry is read before all of them hold, so the loop needs no bounds checks of
// its own.
int parse_bind(const std::string& name, const std::string& b, std::vector<Entry>& out) {
    out.clear();
    // An empty file is a valid list without bindings.
    if (b.empty()) return kOk;
    if (const int st = check_header(name, b, kBindMagic)) return st;
    if (get_i32(b, 16) != kRecordBytes || get_i32(b, 20) != kReferenceChars)
        return fail(kOldVersion, name + ": records of another size");
    const std::int32_t count = get_i32(b, 12);
    if (count < 0 || count > 1000000)
        return fail(kOutOfRange, name + ": count " + std::to_string(count) + " out of range");
    const std::size_t expected = kHeaderBytes + static_cast<std::size_t>(count) * kBindEntryBytes;
    // The length must match exactly, so both missing and surplus bytes are refused.
    if (b.size() != expected)
        return fail(kOutOfRange, name + ": " + std::to_string(b.size()) + " bytes, " + std::to_string(expected) +
                                     " expected for " + std::to_string(count) + " bindings");
    if (const int st = check_crc(name, b)) return st;
    try {
        out.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        return fail(kNoMemory, name + ": not enough memory for the bindings");
    }
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t at = kHeaderBytes + static_cast<std::size_t>(i) * kBindEntryBytes;
        std::memcpy(out[static_cast<std::size_t>(i)].record.bytes, b.data() + at, kRecordBytes);
        const std::string_view ref(b.data() + at + kRecordBytes, kReferenceChars);
        const auto nul = ref.find('\0');
        // The NUL must lie within the field, because the reference is handed out later as a C
        // string. One open field rejects the whole file and clears the list, so no caller sees
        // half of it.
        if (nul == std::string_view::npos) {
            out.clear();
            return fail(kOutOfRange, name + ": reference of binding " + std::to_string(i) + " is not closed");
        }
        out[static_cast<std::size_t>(i)].reference.assign(ref.substr(0, nul));
    }
    return kOk;
}

std::string serialize_bind(const std::vector<Entry>& entries) {
    std::string b = header(kBindMagic, static_cast<std::int32_t>(entries.size()), kRecordBytes, kReferenceChars);
    b.reserve(kHeaderBytes + entries.size() * kBindEntryBytes);
    for (const Entry& e : entries) {
        b.append(reinterpret_cast<const char*>(e.record.bytes), kRecordBytes);
        std::string ref = e.reference;
        // Fills the field with NULs. SetIPathName keeps a reference at least one character shorter
        // than the field, so this only lengthens the text and parse_bind finds its NUL.
        ref.resize(kReferenceChars, '\0');
        b += ref;
    }
    seal(b);
    return b;
}

// Reads a position's bind file; a missing one is a list without bindings.
int read_bind_file(const std::string& name, std::vector<Entry>& out, bool missing_is_empty) {
    out.clear();
    std::string bytes;
    const ReadAnswer r = read_file(name, bytes);
    // Only an absent file can stand for an empty list. A folder or an unreadable file under this
    // name stays a failure in either case.
    if (r.status != kOk) return (r.missing && missing_is_empty) ? kOk : r.status;
    return parse_bind(name, bytes, out);
}

struct BindList {
    int mode = -1;  // -1 none, 0 write, 1 read
    // Opens access to the entries. A list to be written has it at once from InitBindData, a list
    // to be read only after LoadBindSerializeData(1).
    bool available = false;
    std::string file;
    std::vector<Entry> entries;
};

// Guards the binding list below, and also the loaded transfer data and the handle counter further
// down.
std::mutex state_lock;
BindList bind_list;

// ---------------------------------------------------------------------------------
// Transfer data

bool transfer_name(const std::string& name) {
    if (name.empty() || has_parent_step(name)) return false;
    const auto pos = name.find_last_of("\\:");
    const std::string last = pos == std::string::npos ? name : name.substr(pos + 1);
    int n = 0;
    return data_file_form(last, n, "017") && n > 0;
}

// A longer name is refused rather than cut, since two names could become the same after a cut.
int check_name16(const std::string& what, const std::string& s) {
    if (s.size() > kNameBytes) return fail(kOutOfRange, what + " \"" + s + "\" is longer than 16 characters");
    return kOk;
}

std::size_t cells(const TransferData& d) { return d.supports.size() * d.loads.size() * d.components.size(); }

// Expects supports, loads, components, all values and then all flags, the layout that
// write_transfer_data produces. d is emptied first and again on a failure during filling, so a
// caller never holds partial data.
int parse_data(const std::string& name, const std::string& b, TransferData& d) {
    d = TransferData{};
    if (const int st = check_header(name, b, kDataMagic)) return st;
    const std::int32_t s = get_i32(b, 12), l = get_i32(b, 16), c = get_i32(b, 20);
    if (s < 0 || l < 0 || c < 0 || s > kMaxEntries || l > kMaxEntries || c > kMaxEntries)
        return fail(kOutOfRange, name + ": counts " + std::to_string(s) + ", " + std::to_string(l) + ", " +
                                     std::to_string(c) + " out of range");
    // Three counts of up to 9999 give almost 10^12 cells, more than 32 bits hold, so the product
    // is formed in 64 bits.
    const std::uint64_t n = static_cast<std::uint64_t>(s) * static_cast<std::uint64_t>(l) * static_cast<std::uint64_t>(c);
    // Each cell takes 8 bytes of value and 1 of flag. Two supports, one load and three components
    // need 32 + 3 * 16 + 3 * 20 + 6 * 9 = 194 bytes.
    const std::uint64_t expected = kHeaderBytes + static_cast<std::uint64_t>(s + l) * kNameBytes +
                                   static_cast<std::uint64_t>(c) * kComponentBytes + n * 9;
    if (b.size() != expected)
        return fail(kOutOfRange, name + ": " + std::to_string(b.size()) + " bytes, " + std::to_string(expected) +
                                     " expected for " + std::to_string(s) + " supports, " + std::to_string(l) +
                                     " loads and " + std::to_string(c) + " components");
    if (const int st = check_crc(name, b)) return st;
    try {
        std::size_t at = kHeaderBytes;
        for (int i = 0; i < s; ++i, at += kNameBytes) d.supports.push_back(trim_blank(b.substr(at, kNameBytes)));
        for (int i = 0; i < l; ++i, at += kNameBytes) d.loads.push_back(trim_blank(b.substr(at, kNameBytes)));
        for (int i = 0; i < c; ++i, at += kComponentBytes)
            d.components.push_back({trim_blank(b.substr(at, kNameBytes)), get_i32(b, at + kNameBytes)});
        const std::size_t values = at;
        // The flags lie together behind all values, so value k is at values + 8 * k and its flag
        // at flags + k.
        const std::size_t flags = at + static_cast<std::size_t>(n) * 8;
        // Runs with the component fastest and the support slowest, the order of writing. With one
        // load and three components, cell 2/1/3 has k = 5. The keys stored in the map count from
        // 1.
        std::size_t k = 0;
        for (int is = 1; is <= s; ++is)
            for (int il = 1; il <= l; ++il)
                for (int ic = 1; ic <= c; ++ic, ++k) {
                    const unsigned char flag = static_cast<unsigned char>(b[flags + k]);
                    if (flag > 1) {
                        d = TransferData{};
                        return fail(kOutOfRange, name + ": damaged reaction flag");
                    }
                    // Only flagged cells enter the map. A cell that is not provided is therefore
                    // absent and cannot be confused with a reaction of 0.0.
                    if (flag == 1) d.reactions.emplace(std::make_tuple(is, il, ic), get_f64(b, values + k * 8));
                }
    } catch (const std::bad_alloc&) {
        d = TransferData{};
        return fail(kNoMemory, name + ": not enough memory for the transfer data");
    }
    return kOk;
}

// `missing` is answered apart from the status because callers differ: LoadSerializeData accepts an
// absent file, read_transfer_data does not.
int read_data_file(const std::string& name, TransferData& d, bool& missing) {
    std::string bytes;
    const ReadAnswer r = read_file(name, bytes);
    missing = r.missing;
    if (r.status != kOk) return r.status;
    return parse_data(name, bytes, d);
}

std::map<Handle, TransferData> loaded;
// Starts at 1 because LoadSerializeData uses 0 to say that there is nothing to load.
Handle next_handle = 1;

// The pointer leads into the shared map, so the caller must hold state_lock as long as it uses it:
// LoadFreeData could otherwise erase the data in between.
const TransferData* data_of(Handle h) {
    auto it = loaded.find(h);
    return it == loaded.end() ? nullptr : &it->second;
}

// Atomic because the signal is counted and read without taking state_lock.
std::atomic<int> qxman_count{0};

}  // namespace

// ---------------------------------------------------------------------------------
// Texts and the record

const char* status_text(int status) {
    switch (status) {
        case kNoMemory: return "No enough available memory or disk space!";
        case kOutOfRange: return "Index is out of range!";
        case kOldVersion: return "Old version of file!";
        case kCannotOpen: return "File cannot be open!";
        // Success and unlisted statuses give an empty text, never a null pointer.
        default: return "";
    }
}

std::string last_error() {
    std::lock_guard<std::mutex> guard(error_lock);
    // Returns a copy made under the lock, so a failure in another thread cannot change the text
    // while the caller reads it.
    return error_text;
}

// The offset is not compared with the record's size, so offset + 4 must lie within it; for
// double_at the same holds with 8 bytes. The bytes are little-endian as in the file, which lets a
// record be copied there unchanged.
std::int32_t BindRecord::int32_at(int offset) const {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | bytes[offset + i];
    return static_cast<std::int32_t>(v);
}

double BindRecord::double_at(int offset) const {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | bytes[offset + i];
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
}

void BindRecord::set_int32(int offset, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

void BindRecord::set_double(int offset, double value) {
    std::uint64_t v;
    std::memcpy(&v, &value, sizeof v);
    for (int i = 0; i < 8; ++i) bytes[offset + i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

namespace {
// The offsets do not rise with n: the second value lies at 60, behind the third at 56. Any other n
// gives -1, on which further answers 0 and set_further does nothing.
int further_offset(int n) { return n == 1 ? 52 : n == 2 ? 60 : n == 3 ? 56 : -1; }
}  // namespace

std::int32_t BindRecord::further(int n) const {
    const int at = further_offset(n);
    return at < 0 ? 0 : int32_at(at);
}

void BindRecord::set_further(int n, std::int32_t v) {
    if (const int at = further_offset(n); at >= 0) set_int32(at, v);
}

// ---------------------------------------------------------------------------------
// The binding list

int InitBindData(std::string_view bind_file, int mode, int& count) {
    std::lock_guard<std::mutex> guard(state_lock);
    // The former list goes before the arguments are looked at, so a failed call leaves no list
    // open.
    bind_list = BindList{};
    const std::string name = cut(bind_file);
    if (mode == 1) {
        // In this mode count is an output and is 0 unless the file was read. When opening for
        // writing it is an input, the number of entries to provide.
        count = 0;
        std::vector<Entry> entries;
        // An absent file is a failure here, unlike in the chain check, where it means a position
        // without bindings.
        const int st = read_bind_file(name, entries, false);
        if (st != kOk) return st;
        bind_list.mode = 1;
        bind_list.file = name;
        bind_list.entries = std::move(entries);
        count = static_cast<int>(bind_list.entries.size());
        return kOk;
    }
    if (mode != 0) return fail(kOutOfRange, "InitBindData: mode " + std::to_string(mode));
    if (name.empty()) return fail(kCannotOpen, "InitBindData: no file name");
    if (count < 0 || count > 1000000) return fail(kOutOfRange, "InitBindData: count " + std::to_string(count));
    try {
        // The entries exist from now on, but nothing is written before LoadBindSerializeData(0).
        // The file name is kept for that call.
        bind_list.entries.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        bind_list = BindList{};
        return fail(kNoMemory, name + ": not enough memory for " + std::to_string(count) + " bindings");
    }
    bind_list.mode = 0;
    bind_list.available = true;
    bind_list.file = name;
    return kOk;
}

int LoadBindSerializeData(int mode) {
    std::lock_guard<std::mutex> guard(state_lock);
    // The second test is needed because without an open list the stored mode is -1, and a caller
    // passing -1 would pass the first.
    if (mode != bind_list.mode || (mode != 0 && mode != 1))
        return fail(kCannotOpen, "LoadBindSerializeData: no binding list opened for this mode");
    if (mode == 1) {
        // The file was read and checked in InitBindData, so only the access to the entries is
        // opened.
        bind_list.available = true;
        return kOk;
    }
    std::string bytes;
    try {
        bytes = serialize_bind(bind_list.entries);
    } catch (const std::bad_alloc&) {
        return fail(kNoMemory, bind_list.file + ": not enough memory to write it");
    }
    // The list stays open after writing, so entries can be changed and written again until
    // LoadBindFree or the next InitBindData.
    return write_file(bind_list.file, bytes);
}

namespace {
// Index counts from 0, unlike the numbers of supports, loads and components. The caller must hold
// state_lock while it uses the pointer, since a new InitBindData replaces the list. On null the
// error text is already set.
Entry* entry_at(int index) {
    if (!bind_list.available || index < 0 || index >= static_cast<int>(bind_list.entries.size())) {
        fail(kOutOfRange, "binding " + std::to_string(index) + " outside the list of " +
                              std::to_string(bind_list.available ? bind_list.entries.size() : 0));
        return nullptr;
    }
    return &bind_list.entries[static_cast<std::size_t>(index)];
}
}  // namespace

int GetIBindStructData(int index, void* record64) {
    std::lock_guard<std::mutex> guard(state_lock);
    Entry* e = entry_at(index);
    if (!e) return kOutOfRange;
    if (!record64) return fail(kOutOfRange, "GetIBindStructData: no record");
    std::memcpy(record64, e->record.bytes, kRecordBytes);
    return kOk;
}

int SetIBindStructData(int index, const void* record64) {
    std::lock_guard<std::mutex> guard(state_lock);
    Entry* e = entry_at(index);
    if (!e) return kOutOfRange;
    if (!record64) return fail(kOutOfRange, "SetIBindStructData: no record");
    std::memcpy(e->record.bytes, record64, kRecordBytes);
    return kOk;
}

int GetIPathName(int index, char* reference260) {
    std::lock_guard<std::mutex> guard(state_lock);
    Entry* e = entry_at(index);
    if (!e) return kOutOfRange;
    if (!reference260) return fail(kOutOfRange, "GetIPathName: no buffer");
    put_nul(reference260, kReferenceChars, e->reference);
    return kOk;
}

int SetIPathName(int index, std::string_view reference) {
    std::lock_guard<std::mutex> guard(state_lock);
    Entry* e = entry_at(index);
    if (!e) return kOutOfRange;
    // Looks at no more than one field's width, then cuts at the NUL and the trailing blanks. A
    // blank-padded field of 260 characters passes if its text has at most 259; 260 characters
    // without blank or NUL at the end are refused.
    std::string ref = cut(reference.substr(0, std::min<std::size_t>(reference.size(), kReferenceChars)));
    if (ref.size() > kReferenceChars - 1)
        return fail(kOutOfRange, "SetIPathName: a reference of more than 259 characters");
    e->reference = std::move(ref);
    return kOk;
}

void LoadBindFree() {
    std::lock_guard<std::mutex> guard(state_lock);
    bind_list = BindList{};
}

// ---------------------------------------------------------------------------------
// Names

int Get_Position_File(std::string_view path, char* name260) {
    Plans plans;
    const Resolved r = resolve(path, plans);
    // The buffer is written on failure too and then holds an empty string.
    put_nul(name260, kReferenceChars, r.status == kOk ? r.base() : std::string());
    if (r.status != kOk) return r.status;
    // Success answers the length of the path without extension: "C:\W1\dat0007" gives 13.
    return static_cast<int>(r.base().size());
}

int Get_Position_Name(std::string_view path, char* name17, char* kind8, char* text1_50, char* text2_50) {
    // All four outputs are blanked before anything can fail, so a caller that ignores the status
    // reads blanks and not old content.
    put_padded(name17, kPositionNameChars, {});
    put_padded(kind8, kKindChars, {});
    put_padded(text1_50, kPositionTextChars, {});
    put_padded(text2_50, kPositionTextChars, {});
    Plans plans;
    const Resolved r = resolve(path, plans);
    if (r.status != kOk) return r.status;
    // resolve has already loaded this folder into plans, so the file is not read a second time.
    const Plan& p = plans.of(r.folder);
    const PlanRow* row = p.row(r.number);
    // The datNNNN form is resolved without a look at its row, so the position may be absent from
    // the plan. Such a number has files perhaps, but no name to give.
    if (!row || row->name.empty())
        return fail(kCannotOpen, cut(path) + ": position " + std::to_string(r.number) + " is not in the plan");
    put_padded(name17, kPositionNameChars, row->name);
    put_padded(kind8, kKindChars, row->code);
    put_padded(text1_50, kPositionTextChars, row->text1);
    put_padded(text2_50, kPositionTextChars, row->text2);
    return static_cast<int>(row->name.size());
}

namespace {

// The plan folder of a position or of a folder path; "" and a status on a failure.
int tree_folder(std::string_view given, std::string& folder) {
    folder.clear();
    const std::string text = cut(given);
    if (text.empty()) return fail(kCannotOpen, "no path");
    if (has_parent_step(text)) return fail(kCannotOpen, text + ": \"..\" is not allowed in a path");
    std::string candidate;
    if (text.back() == '\\') {
        candidate = text;
    } else {
        const win::FileInfo info = win::file_info(text);
        if (info.status == 0 && info.exists && info.folder) candidate = text + '\\';
    }
    if (!candidate.empty()) {
        // The current plan folder is accepted even without a PLANN file. Any other folder must
        // hold one.
        if (!holds_plan_file(candidate) && !iequal(candidate, current_plan_folder()))
            return fail(kCannotOpen, candidate + " is not a plan folder");
        folder = candidate;
        return kOk;
    }
    Plans plans;
    const Resolved r = resolve(text, plans);
    if (r.status != kOk) return r.status;
    folder = r.folder;
    return kOk;
}

// The components of a folder in Windows form: "C:\ORVALIS\W1\D1\" -> C:, ORVALIS, W1, D1.
std::vector<std::string> components(const std::string& folder) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : folder) {
        if (c == '\\') {
            // Empty parts are skipped, so the final backslash of a folder adds no empty component
            // and the last element is the plan folder itself.
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Answers the length of what was stored, after the cut to the field and without trailing blanks,
// so the result can be smaller than name.size().
int put_tree_name(char* out, int size, const std::string& name) {
    const std::string cut_name = name.substr(0, std::min(name.size(), static_cast<std::size_t>(size - 1)));
    put_padded(out, size, cut_name);
    return static_cast<int>(trim_blank(cut_name).size());
}

}  // namespace

int Get_Volume_Name(std::string_view path, char* name64) {
    put_padded(name64, kTreeNameChars, {});
    std::string folder;
    if (const int st = tree_folder(path, folder)) return st;
    if (folder.size() < 2 || folder[1] != ':') return fail(kCannotOpen, folder + ": no drive");
    // The letter is given in capitals, so "c:\ORVALIS\W1\" and "C:\ORVALIS\W1\" answer the same
    // "C:".
    return put_tree_name(name64, kTreeNameChars, std::string(1, upper(folder[0])) + ":");
}

int Get_Gruppe_Name(std::string_view path, char* name64) {
    put_padded(name64, kTreeNameChars, {});
    std::string folder;
    if (const int st = tree_folder(path, folder)) return st;
    const std::vector<std::string> parts = components(folder);
    // Drive, project folder and plan folder are the least that is needed. For "C:\ORVALIS\W1\D1\"
    // the part before the last is W1, while "C:\D1\" has nothing between the drive and the plan
    // folder.
    if (parts.size() < 3) return fail(kCannotOpen, folder + ": no project folder above the plan folder");
    return put_tree_name(name64, kTreeNameChars, win::oem_to_windows(parts[parts.size() - 2]));
}

int Get_Project_Name(std::string_view path, char* name38) {
    put_padded(name38, kProjectNameChars, {});
    std::string folder;
    if (const int st = tree_folder(path, folder)) return st;
    const std::vector<std::string> parts = components(folder);
    if (parts.size() < 3) return fail(kCannotOpen, folder + ": no project folder above the plan folder");
    std::string project;
    // Joins all parts but the last, so "C:\ORVALIS\W1\D1\" leads to "C:\ORVALIS\W1\$.NAM".
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) project += parts[i] + '\\';
    std::string bytes;
    const std::string nam = project + "$.NAM";
    if (const ReadAnswer r = read_file(nam, bytes); r.status != kOk) return r.status;
    // Only the first line counts. Without a line feed find gives npos and the whole text is taken;
    // a carriage return before the line feed is removed next.
    std::string line = bytes.substr(0, bytes.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The cut to 38 bytes comes before the trimming, so blanks that the cut leaves at the end go
    // as well.
    line = trim_blank(line.substr(0, std::min<std::size_t>(line.size(), 38)));
    return put_tree_name(name38, kProjectNameChars, win::oem_to_windows(line));
}

int Get_Program_Name(std::string_view code, char* description50, char* program31, char* /*work*/) {
    struct Program {
        const char* code;
        const char* description;
        const char* file;
    };
    static constexpr Program programs[] = {
        {"R.409", "Einzelfundament DIN 1045", "SOKL2.EXE"},
        {"R.418", "Traglastrahmen DIN 18800", "PORTM2.EXE"},
        {"R.427", "Grundbruch", "bcap2.EXE"},
        // Another product of the family: its calculation kernel, started by
        // Run_Zentrixa_Rechenkern. The code is ours; the other product's own is not known.
        {"C.100", "Stabwerk (Fremdprodukt)", "ZRECHEN.EXE"},
    };
    put_padded(description50, kProgramDescriptionChars, {});
    put_padded(program31, kProgramFileChars, {});
    std::string key = cut(code);
    // Only the first five characters are compared, so "R.409/2" finds R.409. Case does not matter.
    key = trim_blank(key.substr(0, std::min<std::size_t>(key.size(), 5)));
    for (const Program& p : programs) {
        if (!iequal(key, p.code)) continue;
        put_padded(description50, kProgramDescriptionChars, win::oem_to_windows(p.description));
        put_padded(program31, kProgramFileChars, p.file);
        return static_cast<int>(std::strlen(p.file));
    }
    // An unknown code answers 0 with both buffers blank. It is not treated as a failure, so the
    // error text is not set.
    return 0;
}

// ---------------------------------------------------------------------------------
// Transfer data

int LoadSerializeData(int mode, std::string_view data_file, Handle& handle) {
    handle = 0;
    const std::string name = cut(data_file);
    if (mode != 1) return fail(kOutOfRange, "LoadSerializeData: mode " + std::to_string(mode));
    if (!transfer_name(name)) return fail(kCannotOpen, name + ": not the transfer-data file of a position");
    TransferData d;
    bool missing = false;
    const int st = read_data_file(name, d, missing);
    // The position has not been calculated or provides nothing, which is a normal state. A file
    // whose cells are all unflagged is answered the same way two lines below.
    if (missing) return kOk;
    if (st != kOk) return st;
    if (d.reactions.empty()) return kOk;
    // Taken only now, so reading and checking the file does not hold up calls on other data.
    std::lock_guard<std::mutex> guard(state_lock);
    handle = next_handle++;
    loaded.emplace(handle, std::move(d));
    return kOk;
}

int LoadGetReactionValue(int support, int load, int component, double& value, Handle handle) {
    std::lock_guard<std::mutex> guard(state_lock);
    const TransferData* d = data_of(handle);
    if (!d) return fail(kCannotOpen, "LoadGetReactionValue: no data loaded for this handle");
    auto it = d->reactions.find(std::make_tuple(support, load, component));
    // The cell may be outside the lists or merely not provided; both answer kOutOfRange and leave
    // value untouched.
    if (it == d->reactions.end())
        return fail(kOutOfRange, "reaction " + std::to_string(support) + "/" + std::to_string(load) + "/" +
                                     std::to_string(component) + " is not provided");
    value = it->second;
    return kOk;
}

namespace {
// n counts from 1. The buffer is blanked before the range check, and the answer is the length of
// the name without padding.
int put_data_name(char* name17, const std::vector<std::string>& names, int n, const char* what) {
    put_padded(name17, kDataNameChars, {});
    if (n < 1 || n > static_cast<int>(names.size()))
        return fail(kOutOfRange, std::string("no ") + what + " " + std::to_string(n));
    put_padded(name17, kDataNameChars, names[static_cast<std::size_t>(n - 1)]);
    return static_cast<int>(names[static_cast<std::size_t>(n - 1)].size());
}
}  // namespace

int LoadGetSupportName(int support, char* name17, Handle handle) {
    std::lock_guard<std::mutex> guard(state_lock);
    const TransferData* d = data_of(handle);
    // The blanking in put_data_name is not reached without data, so it is done here.
    if (!d) {
        put_padded(name17, kDataNameChars, {});
        return fail(kCannotOpen, "LoadGetSupportName: no data loaded for this handle");
    }
    return put_data_name(name17, d->supports, support, "support");
}

int LoadGetLoadName(int load, char* name17, Handle handle) {
    std::lock_guard<std::mutex> guard(state_lock);
    const TransferData* d = data_of(handle);
    if (!d) {
        put_padded(name17, kDataNameChars, {});
        return fail(kCannotOpen, "LoadGetLoadName: no data loaded for this handle");
    }
    return put_data_name(name17, d->loads, load, "load");
}

int LoadGetReactionName(int support, int load, int component, std::int32_t& unit, char* name17,
                        Handle handle) {
    std::lock_guard<std::mutex> guard(state_lock);
    put_padded(name17, kDataNameChars, {});
    const TransferData* d = data_of(handle);
    if (!d) return fail(kCannotOpen, "LoadGetReactionName: no data loaded for this handle");
    // Checks the three numbers against the lists only. A name and unit are therefore given even
    // for a cell that has no value, and LoadGetReactionValue has to tell whether there is one.
    if (support < 1 || support > static_cast<int>(d->supports.size()) || load < 1 ||
        load > static_cast<int>(d->loads.size()) || component < 1 ||
        component > static_cast<int>(d->components.size()))
        return fail(kOutOfRange, "no reaction " + std::to_string(support) + "/" + std::to_string(load) + "/" +
                                     std::to_string(component));
    const TransferData::Component& c = d->components[static_cast<std::size_t>(component - 1)];
    unit = c.unit;
    put_padded(name17, kDataNameChars, c.name);
    return static_cast<int>(c.name.size());
}

void LoadFreeData(Handle handle) {
    std::lock_guard<std::mutex> guard(state_lock);
    // Erasing 0, an unknown handle or one already freed does nothing.
    loaded.erase(handle);
}

// All names, counts and keys are checked before the first byte is built, and the file is handed
// over whole at the end, so refused data leaves an existing file as it was.
int write_transfer_data(std::string_view data_file, const TransferData& d) {
    const std::string name = cut(data_file);
    if (!transfer_name(name)) return fail(kCannotOpen, name + ": not the transfer-data file of a position");
    if (d.supports.size() > kMaxEntries || d.loads.size() > kMaxEntries || d.components.size() > kMaxEntries)
        return fail(kOutOfRange, name + ": more than 9999 supports, loads or components");
    for (const std::string& s : d.supports)
        if (const int st = check_name16("support name", s)) return st;
    for (const std::string& s : d.loads)
        if (const int st = check_name16("load name", s)) return st;
    for (const TransferData::Component& c : d.components)
        if (const int st = check_name16("component name", c.name)) return st;
    const int S = static_cast<int>(d.supports.size()), L = static_cast<int>(d.loads.size()),
              C = static_cast<int>(d.components.size());
    // The loops below visit only cells within the lists. A key outside them would be dropped
    // without a word, so it is refused here.
    for (const auto& [key, v] : d.reactions) {
        const auto [s, l, c] = key;
        if (s < 1 || s > S || l < 1 || l > L || c < 1 || c > C)
            return fail(kOutOfRange, name + ": reaction " + std::to_string(s) + "/" + std::to_string(l) + "/" +
                                         std::to_string(c) + " outside the lists");
    }
    std::string b;
    try {
        b = header(kDataMagic, S, L, C);
        auto add_name = [&b](const std::string& s) {
            std::string padded = s;
            // Pads with blanks to 16. parse_data takes them off again, so blanks at the end of a
            // given name do not survive writing and reading.
            padded.resize(kNameBytes, ' ');
            b += padded;
        };
        for (const std::string& s : d.supports) add_name(s);
        for (const std::string& s : d.loads) add_name(s);
        for (const TransferData::Component& c : d.components) {
            add_name(c.name);
            add_i32(b, c.unit);
        }
        // Collected apart because the file holds all values first and the flags after them.
        std::string flags;
        flags.reserve(cells(d));
        for (int s = 1; s <= S; ++s)
            for (int l = 1; l <= L; ++l)
                for (int c = 1; c <= C; ++c) {
                    auto it = d.reactions.find(std::make_tuple(s, l, c));
                    // A cell without a reaction still takes its 8 bytes, so that offsets can be
                    // computed. The flag distinguishes this filler from a true 0.0.
                    add_f64(b, it == d.reactions.end() ? 0.0 : it->second);
                    flags += it == d.reactions.end() ? '\0' : '\1';
                }
        b += flags;
        seal(b);
    } catch (const std::bad_alloc&) {
        return fail(kNoMemory, name + ": not enough memory to write it");
    }
    return write_file(name, b);
}

int read_transfer_data(std::string_view data_file, TransferData& d) {
    d = TransferData{};
    const std::string name = cut(data_file);
    if (!transfer_name(name)) return fail(kCannotOpen, name + ": not the transfer-data file of a position");
    bool missing = false;
    // The status of an absent file is returned as it is, so here it is a failure;
    // LoadSerializeData answers kOk for the same file.
    return read_data_file(name, d, missing);
}

// ---------------------------------------------------------------------------------
// The chain check

std::int16_t CheckTree(std::string_view own, char* p1_260, char* p2_260) {
    put_nul(p1_260, kReferenceChars, {});
    put_nul(p2_260, kReferenceChars, {});
    auto answer = [&](int code, const std::string& p1, const std::string& p2) {
        put_nul(p1_260, kReferenceChars, p1);
        put_nul(p2_260, kReferenceChars, p2);
        return static_cast<std::int16_t>(code);
    };

    Plans plans;
    const Resolved me = resolve(own, plans);
    if (me.status != kOk) return answer(kCannotOpen, cut(own), cut(own));
    const std::string& folder = me.folder;
    auto taker = [&](int n) { return folder + data_base(n) + ".016"; };
    auto source = [&](int n) { return folder + data_base(n) + ".017"; };

    struct Source {
        int status = kOk;
        bool missing = false;
        TransferData data;
    };
    // A source used by several positions is read once, and its failure is kept too. The returned
    // references stay valid while further sources are added, as map elements do not move.
    std::map<int, Source> sources;
    auto source_data = [&](int n) -> const Source& {
        auto it = sources.find(n);
        if (it != sources.end()) return it->second;
        Source s;
        s.status = read_data_file(source(n), s.data, s.missing);
        return sources.emplace(n, std::move(s)).first->second;
    };
    // Another product's position republishes when its kernel runs: nothing published,
    // or an input record saved after the data, sends it to be calculated first.
    auto to_recalculate = [&](int n, const Source& s) {
        const PlanRow* row = plans.of(folder).row(n);
        // Only positions whose code begins with C, in either case, can be sent to recalculation.
        // For others a missing file falls through to kCannotOpen.
        if (!row || row->code.empty() || upper(row->code[0]) != 'C') return false;
        if (s.missing || (s.status == kOk && s.data.reactions.empty())) return true;
        const win::FileInfo input = win::file_info(folder + data_base(n) + ".001");
        const win::FileInfo data = win::file_info(source(n));
        // Both files must exist and the input must be strictly newer. Equal times count as up to
        // date.
        return input.status == 0 && input.exists && data.status == 0 && data.exists &&
               input.modified > data.modified;
    };

    // One position on the current path. `next` remembers where to go on after a source has been
    // walked, which replaces recursion, so a long chain does not use up the call stack.
    struct Frame {
        int number;
        std::vector<Entry> bindings;
        std::vector<int> resolved;  // the source of each binding, 0 for none
        std::size_t next = 0;
    };
    // kOnPath marks a position whose sources are still being walked, so meeting it again closes a
    // loop. kDone marks one already found in order.
    enum { kNew, kOnPath, kDone };
    std::map<int, int> state;
    std::vector<Frame> path;

    auto enter = [&](int n) -> int {
        Frame f;
        f.number = n;
        // A position without a bind file takes nothing from others, so it is entered with an empty
        // list and ends its branch.
        if (const int st = read_bind_file(taker(n), f.bindings, true)) return st;
        f.resolved.assign(f.bindings.size(), 0);
        state[n] = kOnPath;
        path.push_back(std::move(f));
        return kOk;
    };

    if (enter(me.number) != kOk) return answer(kCannotOpen, taker(me.number), taker(me.number));
    while (!path.empty()) {
        // This reference points into the vector, and the push_back in enter may move its elements.
        // After a call of enter it must not be used again.
        Frame& top = path.back();
        if (top.next < top.bindings.size()) {
            // Advanced before going down, so that on return the walk continues with the following
            // binding.
            const std::size_t b = top.next++;
            const Entry& e = top.bindings[b];
            // A binding whose kind is not positive has no source to check; the comparison below
            // skips it by the same test.
            if (e.record.kind() <= 0) continue;
            const Resolved r = resolve(folder + e.reference, plans);
            if (r.status != kOk) return answer(kCannotOpen, folder + e.reference, taker(top.number));
            top.resolved[b] = r.number;
            const int st = state.count(r.number) ? state[r.number] : kNew;
            if (st == kOnPath) {
                // With 1 taking from 2 and 2 from 1, the loop reaches the own position: -10 with
                // dat0002.016 and dat0001.016. If instead 2 takes from 3 and 3 from 2, the answer
                // is -12 with dat0003.016 and dat0002.017.
                if (r.number == me.number) return answer(-10, taker(top.number), taker(me.number));
                return answer(-12, taker(top.number), source(r.number));
            }
            // A source shared by several positions is walked once. Its values are still compared
            // for this taker when the bindings are done.
            if (st == kDone) continue;
            // Copied because top may be invalid once enter has run, and the number is needed for
            // the answer after a failure.
            const int taken = top.number;
            if (enter(r.number) != kOk) return answer(kCannotOpen, taker(r.number), taker(taken));
            continue;
        }
        // Every source of this position is in order: now the values it took from them.
        for (std::size_t b = 0; b < top.bindings.size(); ++b) {
            const BindRecord& rec = top.bindings[b].record;
            if (rec.kind() <= 0) continue;
            // Never 0 here: the walk above has resolved each binding of positive kind or left the
            // function.
            const int n = top.resolved[b];
            const Source& s = source_data(n);
            // Must come before the status test, or a C position without published data would
            // answer kCannotOpen instead of -11.
            if (to_recalculate(n, s)) return answer(-11, source(n), taker(top.number));
            if (s.status != kOk) return answer(kCannotOpen, source(n), taker(top.number));
            auto it = s.data.reactions.find(std::make_tuple(rec.support(), rec.load(), rec.component()));
            if (it == s.data.reactions.end()) {
                // Sets the text because the code and the two file names alone do not say which
                // reaction is lacking.
                fail(kCannotOpen, source(n) + ": reaction " + std::to_string(rec.support()) + "/" +
                                      std::to_string(rec.load()) + "/" + std::to_string(rec.component()) +
                                      " is not provided");
                return answer(kCannotOpen, source(n), taker(top.number));
            }
            // Exact comparison without a tolerance: 12.5 taken and 12.5000001 published is a
            // change. In this form a NaN on either side also counts as changed, since it equals
            // nothing.
            if (!(it->second == rec.value())) return answer(-13, source(n), taker(top.number));
        }
        // Set only after all values agree. Sources are finished before the positions that take
        // from them, so a fault far down a branch is reported before one nearer to the own
        // position.
        state[top.number] = kDone;
        path.pop_back();
    }
    return answer(kOk, {}, {});
}

// ---------------------------------------------------------------------------------

void Set_QXMan_Event() {
    // Only counts and writes a line; the function returns to its caller and does not end the
    // program itself.
    ++qxman_count;
    std::fputs("Xferbank: the program stops on an error (product manager signalled)\n", stderr);
}

int qxman_events() { return qxman_count.load(); }

}  // namespace orv::xferbank
