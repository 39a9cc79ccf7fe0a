/*
 * Carries out file operations on Windows-form names: map_name yields the host path, system calls
 * do the work, and errno values are turned into I/O statuses, with 0 for success. New contents are
 * written to a temporary file in the target's folder and renamed over the target as the last step,
 * so a failure before that leaves the old file intact. The read-only attribute is modelled by the
 * owner's write bit and tested explicitly, because rename and unlink depend on the rights of the
 * folder, not of the file.
 */
#include "platform/win/fileops.h"

#include "platform/base/text.h"
#include "platform/win/iostat.h"
#include "platform/win/filenames.h"
#include "platform/win/hostpath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace orv::win {

namespace {

// A path without a slash is its own base; one that ends in a slash gives an empty string.
std::string base_of(const std::string& host) {
    const std::size_t slash = host.rfind('/');
    return slash == std::string::npos ? host : host.substr(slash + 1);
}

// A new file gets what creat(2) would give it.
mode_t default_file_mode() {
    // Used when the status file cannot be read or has no such line. The mask is read from there
    // because umask(2) can report it only by changing it, which would affect other threads for a
    // moment.
    mode_t mask = 022;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            // The value is octal, and strtoul skips the blank after the label. A mask of 022
            // leaves 0666 & ~022 = 0644.
            mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
            break;
        }
    }
    return 0666 & ~mask;
}

// The temporary begins with "." so that a wildcard delete running meanwhile passes it by.
int open_temp_beside(const std::string& host_target, std::string& temp) {
    // Placed in the target's own folder because rename cannot cross file systems.
    temp = join_path(parent_of(host_target), "." + base_of(host_target) + ".XXXXXX");
    // mkstemp replaces the X characters in place, so it needs a writable, zero-terminated buffer.
    // It creates the file for its owner alone, which is why callers set the mode afterwards.
    std::vector<char> buf(temp.begin(), temp.end());
    buf.push_back('\0');
    const int fd = ::mkstemp(buf.data());
    if (fd >= 0) temp = buf.data();
    return fd;
}

// write may accept fewer bytes than asked, so the loop continues with the rest; a call interrupted
// by a signal is repeated. On failure errno is left for the caller.
bool write_all(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Refusals of a target that the Windows call would give whatever the process's rights.
int check_target(const std::string& host) {
    struct stat st;
    // A target that does not exist yet is no obstacle.
    if (::stat(host.c_str(), &st) != 0) return errno == ENOENT ? 0 : status_from_errno(errno);
    if (S_ISDIR(st.st_mode) || mode_read_only(st)) return io::IOS_ACCESS_DENIED;
    return 0;
}

}  // namespace

// "/a/b" gives "/a", "/a" gives "/", and a bare name gives ".", so the result can be opened or
// joined directly.
std::string parent_of(const std::string& host) {
    const std::size_t slash = host.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return host.substr(0, slash);
}

// Several errors share one status. ENOTDIR counts as not found because it means that a component
// above the file is not a folder. Call it before anything else can change errno.
int status_from_errno(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            return io::IOS_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS:
        case EBUSY:
        case ETXTBSY:
        case EISDIR:
            return io::IOS_ACCESS_DENIED;
        case EEXIST:
            return io::IOS_EXISTS;
        case ENAMETOOLONG:
            return io::IOS_NAME_TOO_LONG;
        default:
            return io::IOS_SYSTEM;
    }
}

// A `mode` of 0 or more sets the permission bits; a negative one keeps those of the existing file,
// or takes the default for a new file.
int replace_host_file(const std::string& host_target, const std::string& bytes, int mode) {
    if (const int st = check_target(host_target)) return st;
    mode_t bits = default_file_mode();
    struct stat old;
    if (mode >= 0)
        bits = static_cast<mode_t>(mode) & 07777;
    else if (::stat(host_target.c_str(), &old) == 0)
        bits = old.st_mode & 07777;

    std::string temp;
    const int fd = open_temp_beside(host_target, temp);
    if (fd < 0) return status_from_errno(errno);
    // The chain stops at the first failure, so errno belongs to that step. fsync comes before the
    // rename so that the new name does not point to contents that have not reached the disk.
    bool ok = write_all(fd, bytes.data(), bytes.size()) && ::fchmod(fd, bits) == 0 &&
              ::fsync(fd) == 0;
    // Saved now, because close and unlink may overwrite errno.
    int err = ok ? 0 : errno;
    // close can report a late write error, which counts as a failure unless an earlier one is
    // already recorded.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), host_target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return status_from_errno(err);
    }
    return 0;
}

// Looks at the bit alone, so the answer is the same for a process that may write regardless of it.
bool mode_read_only(const struct stat& st) { return (st.st_mode & S_IWUSR) == 0; }

bool host_read_only(const std::string& host_path) {
    struct stat st;
    return ::stat(host_path.c_str(), &st) == 0 && mode_read_only(st);
}

// A missing file is not an error: the status stays 0 and `exists` stays false. Callers therefore
// have to look at both.
FileInfo file_info(const std::string& name) {
    FileInfo info;
    const MappedName m = map_name(name);
    info.status = m.status;
    info.host = m.host;
    if (m.status != 0) return info;
    if (m.null_device) {
        info.exists = true;
        return info;
    }
    struct stat st;
    if (::stat(m.host.c_str(), &st) != 0) {
        // Neither of these two errors says more than that the file is absent; others, such as a
        // refused folder, are reported.
        if (errno != ENOENT && errno != ENOTDIR) info.status = status_from_errno(errno);
        return info;
    }
    info.exists = true;
    info.folder = S_ISDIR(st.st_mode);
    info.read_only = mode_read_only(st);
    // Tests whether the base name starts with a dot, the host's convention for hidden files.
    info.hidden = base_of(m.host).rfind('.', 0) == 0;
    info.size = info.folder ? 0 : static_cast<std::uint64_t>(st.st_size);
    info.modified = st.st_mtime;
    return info;
}

// A bad name or an absent drive also gives false, so the caller cannot tell these from a missing
// file.
bool file_exists(const std::string& name) {
    const FileInfo i = file_info(name);
    return i.status == 0 && i.exists;
}

bool is_read_only(const std::string& name) {
    const FileInfo i = file_info(name);
    return i.status == 0 && i.exists && i.read_only;
}

// `size` is written on success alone. A folder succeeds with size 0.
int file_size(const std::string& name, std::uint64_t& size) {
    const FileInfo i = file_info(name);
    if (i.status != 0) return i.status;
    if (!i.exists) return io::IOS_NOT_FOUND;
    size = i.size;
    return 0;
}

int modification_time(const std::string& name, std::time_t& modified) {
    const FileInfo i = file_info(name);
    if (i.status != 0) return i.status;
    if (!i.exists) return io::IOS_NOT_FOUND;
    modified = i.modified;
    return 0;
}

// The source is read completely before the rename, so copying a file onto itself works. Permission
// bits and times are carried over.
int copy_file(const std::string& source, const std::string& target) {
    const MappedName src = map_name(source);
    if (src.status != 0) return src.status;
    const MappedName dst = map_name(target);
    if (dst.status != 0) return dst.status;

    // Stays -1 for the null device as source, which yields an empty target with default
    // permissions.
    int in = -1;
    struct stat sst {};
    if (!src.null_device) {
        in = ::open(src.host.c_str(), O_RDONLY);
        if (in < 0) return status_from_errno(errno);
        // Opening a folder for reading succeeds on the host, so folders are refused here. `sst`
        // starts zeroed, so after a failed fstat the folder test is false and errno decides.
        if (::fstat(in, &sst) != 0 || S_ISDIR(sst.st_mode)) {
            const int st = S_ISDIR(sst.st_mode) ? io::IOS_ACCESS_DENIED : status_from_errno(errno);
            ::close(in);
            return st;
        }
    }
    // Reached after the source was opened, so a missing source is reported even when the output is
    // discarded.
    if (dst.null_device) {
        if (in >= 0) ::close(in);
        return 0;
    }
    if (const int st = check_target(dst.host)) {
        if (in >= 0) ::close(in);
        return st;
    }

    std::string temp;
    const int out = open_temp_beside(dst.host, temp);
    if (out < 0) {
        const int st = status_from_errno(errno);
        if (in >= 0) ::close(in);
        return st;
    }
    int err = 0;
    // Records the first error and ignores later ones; returns true once any step has failed. EIO
    // stands in when a step fails without setting errno.
    const auto failed = [&err](bool step_ok) {
        if (!step_ok && err == 0) err = errno ? errno : EIO;
        return err != 0;
    };
    if (in >= 0) {
        char buf[65536];
        for (;;) {
            const ssize_t r = ::read(in, buf, sizeof buf);
            if (r < 0 && errno == EINTR) continue;
            // A failed read returns -1 and must not reach write_all as a length; && prevents that.
            // At end of file r is 0, write_all has nothing to do and the loop ends.
            if (failed(r >= 0 && write_all(out, buf, static_cast<std::size_t>(r))) || r == 0) break;
        }
        ::close(in);
    }
    const mode_t bits = src.null_device ? default_file_mode() : (sst.st_mode & 07777);
    if (!err) failed(::fchmod(out, bits) == 0);
    if (!err && !src.null_device) {
        // Set after the data is written, since writing would move the modification time again.
        const struct timespec times[2] = {sst.st_atim, sst.st_mtim};
        failed(::futimens(out, times) == 0);
    }
    if (!err) failed(::fsync(out) == 0);
    // Runs even after an error, so the descriptor is not leaked.
    failed(::close(out) == 0);
    if (!err) failed(::rename(temp.c_str(), dst.host.c_str()) == 0);
    if (err) {
        ::unlink(temp.c_str());
        return status_from_errno(err);
    }
    return 0;
}

int delete_file(const std::string& name) {
    const MappedName m = map_name(name);
    if (m.status != 0) return m.status;
    if (m.null_device) return io::IOS_ACCESS_DENIED;
    struct stat st;
    // Examines a link itself, not its target, in line with unlink, which removes the link.
    if (::lstat(m.host.c_str(), &st) != 0) return status_from_errno(errno);
    if (S_ISDIR(st.st_mode) || mode_read_only(st)) return io::IOS_ACCESS_DENIED;
    if (::unlink(m.host.c_str()) != 0) return status_from_errno(errno);
    return 0;
}

// Matches the whole name, ignoring case, with "*" for any run and "?" for one character; a dot is
// an ordinary character. With "A*1" and "arb11", the star first takes "rb", the first 1 matches,
// but one character is left; the star then takes "rb1" and the last 1 completes the match.
bool wildcard_match(const std::string& pattern, const std::string& name) {
    std::size_t p = 0, n = 0;
    std::size_t star = std::string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // Remembering the latest star is enough: whatever an earlier one could still take,
            // this one can take as well.
            star = p++;
            resume = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || ascii_upper(pattern[p]) == ascii_upper(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string::npos) {
            // Let the last "*" take one more character and try the rest again.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Trailing stars match nothing; any other pattern character left over means the name was too
    // short.
    return p == pattern.size();
}

// Splits off the last component as the pattern and maps the rest as a folder, so wildcards work in
// the last component alone. No match is a success with a count of 0.
int delete_matching(const std::string& pattern, int* deleted) {
    if (deleted) *deleted = 0;
    std::string pat = pattern;
    while (!pat.empty() && pat.back() == ' ') pat.pop_back();
    const std::size_t sep = pat.find_last_of("\\/");
    std::string folder, last;
    if (sep != std::string::npos) {
        // The separator is kept, because "C:\" is the root of the drive while "C:" is relative to
        // its current folder.
        folder = pat.substr(0, sep + 1);
        last = pat.substr(sep + 1);
    } else if (pat.size() >= 2 && pat[1] == ':') {
        folder = pat.substr(0, 2);
        last = pat.substr(2);
    } else {
        folder = ".";
        last = pat;
    }
    if (last.empty() || last == "." || last == "..") return 0;
    const MappedName m = map_name(folder);
    if (m.status != 0) return m.status;
    if (m.null_device) return 0;

    DIR* dir = ::opendir(m.host.c_str());
    if (!dir) return status_from_errno(errno);
    // Names are gathered first and deleted after the folder is closed, so the deletions cannot
    // disturb the listing.
    std::vector<std::string> victims;
    while (dirent* e = ::readdir(dir)) {
        const std::string n = e->d_name;
        if (n.empty() || n[0] == '.') continue;
        if (!wildcard_match(last, n)) continue;
        struct stat st;
        const std::string host = join_path(m.host, n);
        if (::lstat(host.c_str(), &st) != 0) continue;
        // Folders, links and read-only files are passed over silently and do not affect the
        // status.
        if (!S_ISREG(st.st_mode) || mode_read_only(st)) continue;
        victims.push_back(host);
    }
    ::closedir(dir);
    int status = 0;
    for (const std::string& v : victims) {
        if (::unlink(v.c_str()) == 0) {
            if (deleted) ++*deleted;
        } else if (status == 0 && errno != ENOENT) {
            status = status_from_errno(errno);
        }
    }
    return status;
}

// Creates one level: a missing parent gives not found, an existing name gives exists. The
// process's umask reduces the 0777.
int make_folder(const std::string& name) {
    const MappedName m = map_name(name);
    if (m.status != 0) return m.status;
    if (m.null_device) return io::IOS_BAD_NAME;
    if (::mkdir(m.host.c_str(), 0777) != 0) return status_from_errno(errno);
    return 0;
}

int list_folder(const std::string& name, std::vector<FolderEntry>& entries) {
    // Cleared before the checks, so a failed call leaves no old entries behind.
    entries.clear();
    const MappedName m = map_name(name);
    if (m.status != 0) return m.status;
    if (m.null_device) return io::IOS_NOT_FOUND;
    DIR* dir = ::opendir(m.host.c_str());
    if (!dir) return status_from_errno(errno);
    while (dirent* e = ::readdir(dir)) {
        FolderEntry fe;
        fe.name = e->d_name;
        if (fe.name == "." || fe.name == "..") continue;
        const std::string host = join_path(m.host, fe.name);
        struct stat st;
        // stat describes the target of a link; when that is gone, lstat still lets the link itself
        // be listed. An entry that has disappeared fails both and is left out.
        if (::stat(host.c_str(), &st) != 0 && ::lstat(host.c_str(), &st) != 0) continue;
        fe.folder = S_ISDIR(st.st_mode);
        fe.read_only = mode_read_only(st);
        fe.hidden = fe.name[0] == '.';
        fe.size = fe.folder ? 0 : static_cast<std::uint64_t>(st.st_size);
        entries.push_back(std::move(fe));
    }
    ::closedir(dir);
    // readdir gives no particular order; sorting by bytes makes the listing repeatable, with
    // upper-case ASCII names before lower-case ones.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return 0;
}

}  // namespace orv::win
