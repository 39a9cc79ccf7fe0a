// Drive letters and Windows-form names on a host file system.
//
// A letter is resolved at its first use: a folder set by set_drive, else the
// environment variable ORV_DRIVE_<LETTER>, else, for C: only, the installed tree that
// holds the current folder (the nearest folder at or above it with an ORVALIS folder in
// it: the programs run in C:\ORVALIS\M4K\), else the current folder itself; any other
// letter is then not present. clear_drives() leaves every letter unmapped and no longer
// consults the environment or the default.
// The Windows folder is the one set, else ORV_WINDIR, else C:\WINDOWS on drive C:,
// else (no drive C:) the current folder.

#include "platform/win/filenames.h"

#include "platform/base/text.h"
#include "platform/win/hostpath.h"
#include "platform/win/iostat.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace orv::win {

namespace {

// A drive starts unresolved and leaves that state at its first lookup or by an explicit setting.
// Nothing returns it there, so later changes of the environment have no effect on it.
enum class DriveState { unresolved, mapped, unmapped };

// The folder has meaning in the mapped state alone. It is then a non-empty absolute path without a
// trailing slash, except for "/" itself, and the prefix comparison in components_below relies on
// that.
struct Drive {
    DriveState state = DriveState::unresolved;
    std::string folder;
};

// The mutex guards the other members. `drives` is indexed by upper-case letter minus 'A', and
// `windows_set` tells whether `windows` holds a folder, be it given or worked out.
struct Settings {
    std::mutex lock;
    std::array<Drive, 26> drives;
    bool windows_set = false;
    std::string windows;
};

Settings& settings() {
    static Settings s;
    return s;
}

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Empty parts are dropped, so leading, doubled and trailing separators vanish: "\A\\B\" gives A
// and B. A backslash separates in Windows-form names but is an ordinary character in host paths.
std::vector<std::string> split(const std::string& s, bool windows_separators) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == '/' || (windows_separators && c == '\\')) {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

bool is_folder(const std::string& host) {
    struct stat st;
    return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The nearest folder from `cwd` upwards that holds ORVALIS (any case); else cwd.
std::string installed_root(const std::string& cwd) {
    // An unknown current folder stays empty, which resolve turns into an unmapped drive.
    if (cwd.empty()) return cwd;
    std::string folder = cwd;
    for (;;) {
        // find_entry hands back the name it was given when nothing matches, so the folder test
        // decides whether the entry is really there.
        if (is_folder(join_path(folder, find_entry(folder, "ORVALIS")))) return folder;
        if (folder == "/") return cwd;
        const std::size_t slash = folder.rfind('/');
        // Steps up one level: "/a/b" becomes "/a", then "/". The slash at position 0 needs its own
        // case, or the result would be empty.
        folder = slash == 0 ? "/" : folder.substr(0, slash);
    }
}

// Caller holds the lock.
Drive& resolve(Settings& s, char letter) {
    // The letter must already be upper case, or the index leaves the array.
    Drive& d = s.drives[static_cast<std::size_t>(letter - 'A')];
    if (d.state != DriveState::unresolved) return d;
    std::string var = "ORV_DRIVE_";
    var += letter;
    const char* env = std::getenv(var.c_str());
    // A variable that is set but empty counts as not set.
    if (env && *env) {
        d.folder = canonical_folder(env);
        d.state = DriveState::mapped;
    } else if (letter == 'C') {
        d.folder = installed_root(current_folder());
        d.state = d.folder.empty() ? DriveState::unmapped : DriveState::mapped;
    } else {
        d.state = DriveState::unmapped;
    }
    return d;
}

// Components of `path` below `folder`, or false when `path` does not lie inside it.
bool components_below(const std::string& folder, const std::string& path,
                      std::vector<std::string>& out) {
    out.clear();
    // The root already ends in the separator that the general test below looks for after the
    // folder, so it is handled apart.
    if (folder == "/") {
        out = split(path, false);
        return true;
    }
    if (path == folder) return true;
    // The character after the prefix must be a slash; otherwise "/srv/cat" would pass as lying
    // inside "/srv/c".
    if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
        path[folder.size()] == '/') {
        out = split(path.substr(folder.size()), false);
        return true;
    }
    return false;
}

// The drive whose folder holds the current folder; the deepest one when drive
// folders nest. 0 when none does.
char current_drive(Settings& s, const std::string& cwd, std::vector<std::string>& rel) {
    // With C: at /srv/c, D: at /srv/c/data and the current folder /srv/c/data/x, both drives
    // match, D: wins by length and `rel` becomes {x}. Caller holds the lock, as resolve may change
    // the drives.
    char best = 0;
    std::size_t best_len = 0;
    std::vector<std::string> tmp;
    for (char l = 'A'; l <= 'Z'; ++l) {
        Drive& d = resolve(s, l);
        if (d.state != DriveState::mapped) continue;
        // The comparison is strict, so of two letters mapped to the same folder the earlier one is
        // taken.
        if (components_below(d.folder, cwd, tmp) && (best == 0 || d.folder.size() > best_len)) {
            best = l;
            best_len = d.folder.size();
            rel = tmp;
        }
    }
    return best;
}

// The extension and one trailing colon are ignored, so "nul.txt" and "NUL:" both name the device.
bool is_null_device(const std::string& component) {
    std::string base = component.substr(0, component.find('.'));
    if (!base.empty() && base.back() == ':') base.pop_back();
    return name_iequal(base, "NUL");
}

}  // namespace

// Compares byte by byte after ascii_upper, so the lengths have to agree first.
bool name_iequal(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
    return true;
}

// Looks for the exact spelling before it scans the folder. lstat also finds a link whose target is
// gone, so such a name still counts as taken.
std::string find_entry(const std::string& host_folder, const std::string& name) {
    struct stat st;
    if (::lstat(join_path(host_folder, name).c_str(), &st) == 0) return name;
    DIR* dir = ::opendir(host_folder.c_str());
    if (!dir) return name;
    std::string best;
    bool found = false;
    while (dirent* e = ::readdir(dir)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        // Among several matches the lowest in byte order wins, which keeps the result independent
        // of the order readdir gives: "arb1" finds "ARB1" before "Arb1".
        if (name_iequal(n, name) && (!found || n < best)) {
            best = n;
            found = true;
        }
    }
    ::closedir(dir);
    return found ? best : name;
}

std::string join_path(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// Links are resolved so that the path can be compared with drive folders, which canonical_folder
// treats alike. Empty when the folder cannot be determined.
std::string current_folder() {
    char buf[PATH_MAX];
    if (!::getcwd(buf, sizeof buf)) return {};
    char real[PATH_MAX];
    if (::realpath(buf, real)) return real;
    return buf;
}

// realpath fails for a folder that does not exist yet; the path is then made absolute and cleaned
// as text, so "/srv/./a/../b" becomes "/srv/b" and ".." at the root is dropped.
std::string canonical_folder(const std::string& host_folder) {
    if (host_folder.empty()) return {};
    char real[PATH_MAX];
    if (::realpath(host_folder.c_str(), real)) return real;
    std::string abs = host_folder;
    if (abs.front() != '/') abs = join_path(current_folder(), abs);
    std::vector<std::string> parts;
    for (const std::string& p : split(abs, false)) {
        if (p == ".") continue;
        if (p == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(p);
    }
    std::string out;
    for (const std::string& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

// Checks the form of the name, picks the drive and starting components, applies the given
// components as text, and then looks up the spelling on disk. On failure `status` is set and
// `host` stays empty. The target itself need not exist.
MappedName map_name(const std::string& windows_name) {
    MappedName r;
    std::string name = windows_name;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // An embedded zero would cut the path short once it is passed to the host calls as a C string.
    if (name.empty() || name.find('\0') != std::string::npos) {
        r.status = io::IOS_BAD_NAME;
        return r;
    }

    char letter = 0;
    std::string rest = name;
    if (name.size() >= 2 && name[1] == ':') {
        if (!is_letter(name[0])) {
            r.status = io::IOS_BAD_NAME;
            return r;
        }
        letter = ascii_upper(name[0]);
        rest = name.substr(2);
    }
    // A colon past the drive is accepted when the last component is the null device, as in "NUL:".
    // `rest` holds a colon here, so split returns at least one part and back() is valid.
    if (rest.find(':') != std::string::npos && !is_null_device(split(rest, true).back())) {
        r.status = io::IOS_BAD_NAME;
        return r;
    }
    const bool rooted = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
    // "\\server\share": there are no network drives here.
    if (letter == 0 && rest.size() >= 2 && (rest[1] == '\\' || rest[1] == '/') && rooted) {
        r.status = io::IOS_BAD_NAME;
        return r;
    }
    const std::vector<std::string> given = split(rest, true);
    // Comes before the drive lookup, so the device works under a drive letter that is not present.
    if (!given.empty() && is_null_device(given.back())) {
        r.null_device = true;
        r.host = "/dev/null";
        return r;
    }

    // Held to the end of the function, because `root` below refers into the shared settings. The
    // mutex is not recursive, so callers must not hold it.
    Settings& s = settings();
    std::lock_guard<std::mutex> guard(s.lock);
    const std::string cwd = current_folder();
    std::vector<std::string> cwd_rel;
    const char cur = current_drive(s, cwd, cwd_rel);

    std::vector<std::string> comps;
    if (letter == 0) {
        if (cur == 0) {
            r.status = io::IOS_DRIVE_NOT_READY;
            return r;
        }
        letter = cur;
        if (!rooted) comps = cwd_rel;
    } else {
        if (resolve(s, letter).state != DriveState::mapped) {
            r.status = io::IOS_DRIVE_NOT_READY;
            return r;
        }
        // "C:NAME" is relative to the current folder when that lies on C:, as the
        // drive's own current folder; else to C:'s root.
        if (!rooted && letter == cur) comps = cwd_rel;
    }
    const std::string& root = s.drives[static_cast<std::size_t>(letter - 'A')].folder;

    for (const std::string& c : given) {
        if (c == ".") continue;
        // Going above the drive's root is an error, not clamped: "C:\..\X" is refused. From
        // \ORVALIS\W1, "..\D1\ARB1" leaves ORVALIS, D1, ARB1.
        if (c == "..") {
            if (comps.empty()) {
                r.status = io::IOS_BAD_NAME;
                return r;
            }
            comps.pop_back();
            continue;
        }
        comps.push_back(c);
    }

    // Works from the root down, since each lookup needs the actual spelling of the folder above
    // it.
    std::string host = root;
    for (const std::string& c : comps) host = join_path(host, find_entry(host, c));
    r.host = host;
    return r;
}

void set_drive(char letter, const std::string& host_folder) {
    if (!is_letter(letter)) return;
    Settings& s = settings();
    std::lock_guard<std::mutex> guard(s.lock);
    Drive& d = s.drives[static_cast<std::size_t>(ascii_upper(letter) - 'A')];
    // An empty folder means the drive is absent, not undecided, so the environment and the default
    // for C: are not asked again.
    if (host_folder.empty()) {
        d.state = DriveState::unmapped;
        d.folder.clear();
    } else {
        d.state = DriveState::mapped;
        d.folder = canonical_folder(host_folder);
    }
}

// Leaves the Windows folder as it is, including one already worked out from drive C:.
void clear_drives() {
    Settings& s = settings();
    std::lock_guard<std::mutex> guard(s.lock);
    for (Drive& d : s.drives) {
        d.state = DriveState::unmapped;
        d.folder.clear();
    }
}

// May settle the drive as a side effect. The folder is returned by value, copied while the lock is
// held.
std::string drive_folder(char letter) {
    if (!is_letter(letter)) return {};
    Settings& s = settings();
    std::lock_guard<std::mutex> guard(s.lock);
    const Drive& d = resolve(s, ascii_upper(letter));
    return d.state == DriveState::mapped ? d.folder : std::string();
}

bool drive_present(char letter) { return !drive_folder(letter).empty(); }

// An empty argument forgets the folder, including a remembered one, and the next windows_folder
// call works it out afresh.
void set_windows_folder(const std::string& host_folder) {
    Settings& s = settings();
    std::lock_guard<std::mutex> guard(s.lock);
    s.windows_set = !host_folder.empty();
    s.windows = s.windows_set ? canonical_folder(host_folder) : std::string();
}

std::string windows_folder() {
    Settings& s = settings();
    {
        // This lock ends with the block because map_name takes the same mutex and would deadlock.
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.windows_set) return s.windows;
    }
    std::string folder;
    if (const char* env = std::getenv("ORV_WINDIR"); env && *env) {
        folder = canonical_folder(env);
    } else {
        const MappedName m = map_name("C:\\WINDOWS");
        // map_name succeeds even when the folder does not exist, so the current folder is used
        // when the mapping fails, not when WINDOWS is missing.
        folder = m.status == 0 ? m.host : current_folder();
    }
    std::lock_guard<std::mutex> guard(s.lock);
    // Another thread may have set the folder while the lock was free; its value is kept. The
    // result is remembered, so mapping C: elsewhere later does not change it.
    if (!s.windows_set) {
        s.windows = folder;
        s.windows_set = true;
    }
    return s.windows;
}

}  // namespace orv::win
