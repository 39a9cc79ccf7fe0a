// Position locks of the general library's stand-in: one lock file per position in the
// plan folder. Takers on this host are serialised by an advisory lock on the plan
// folder itself, so that judging a lock and replacing it is one step; the lock file is
// created exclusively, so a taker on another host that ignores the folder lock still
// cannot take a position that was taken meanwhile.
#include "outside/kernutil.h"

#include "outside/kernutil_detail.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

namespace orv::kernutil {

namespace {

std::string clean_user(std::string_view user) {
    std::string u = detail::cut_text(user);
    for (char& c : u)
        if (static_cast<unsigned char>(c) < 32) c = '?';
    return u;
}

std::string this_host() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "localhost";
    return name;
}

// Start time of a process in clock ticks since boot (0 when unknown), so that a pid
// reused by another process does not keep a dead lock alive.
std::uint64_t process_start(long pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE* f = std::fopen(path, "re");
    if (!f) return 0;
    char buffer[1024];
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[n] = '\0';
    const char* p = std::strrchr(buffer, ')');
    if (!p) return 0;
    // Field 22 of the line; the field after the command's closing parenthesis is 3.
    int field = 2;
    for (; *p; ++p) {
        if (*p == ' ') {
            ++field;
            if (field == 22) return std::strtoull(p + 1, nullptr, 10);
        }
    }
    return 0;
}

bool process_gone(const LockHolder& h) {
    if (h.host != this_host() || h.pid <= 0) return false;
    if (::kill(static_cast<pid_t>(h.pid), 0) != 0 && errno == ESRCH) return true;
    if (h.start != 0) {
        const std::uint64_t now = process_start(h.pid);
        if (now != 0 && now != h.start) return true;
    }
    return false;
}

std::string lock_text(const std::string& user) {
    const long pid = static_cast<long>(getpid());
    return "user=" + user + "\nhost=" + this_host() + "\npid=" + std::to_string(pid) +
           "\nstart=" + std::to_string(process_start(pid)) + "\n";
}

enum class Found { None, Lock, Damaged, Unreadable };

struct Existing {
    Found found = Found::None;
    LockHolder holder;
    std::string error;
};

Existing read_lock_once(const std::string& path) {
    Existing e;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return e;
        e.found = Found::Unreadable;
        e.error = path + ": " + std::strerror(errno);
        return e;
    }
    std::string text;
    char buffer[1024];
    for (;;) {
        const ssize_t r = ::read(fd, buffer, sizeof buffer);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0 || text.size() > 8192) break;
        text.append(buffer, static_cast<std::size_t>(r));
    }
    ::close(fd);
    bool have_user = false;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (key == "user") {
            e.holder.user = value;
            have_user = true;
        } else if (key == "host") {
            e.holder.host = value;
        } else if (key == "pid") {
            e.holder.pid = std::strtol(value.c_str(), nullptr, 10);
        } else if (key == "start") {
            e.holder.start = std::strtoull(value.c_str(), nullptr, 10);
        }
    }
    if (!have_user || e.holder.host.empty() || e.holder.pid <= 0) {
        e.found = Found::Damaged;
        e.error = "Die Sperrdatei " + path + " ist besch\x84""digt.";
        return e;
    }
    e.found = Found::Lock;
    return e;
}

// A taker on another host, which the folder lock does not hold back, may have created
// the file and not yet written it: look again a few times before calling it damaged.
Existing read_lock(const std::string& path) {
    Existing e = read_lock_once(path);
    for (int retry = 0; retry < 5 && e.found == Found::Damaged; ++retry) {
        ::usleep(20000);
        e = read_lock_once(path);
    }
    return e;
}

// 0 created, EEXIST when a lock is there, another errno on failure.
int create_lock(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    std::size_t done = 0;
    int failure = 0;
    while (done < text.size()) {
        const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            failure = errno;
            break;
        }
        done += static_cast<std::size_t>(w);
    }
    if (failure == 0 && ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure != 0) {
        ::unlink(path.c_str());
        return failure == EEXIST ? EIO : failure;
    }
    return 0;
}

struct Target {
    std::string lock;    // host path of the lock file
    std::string folder;  // host path of the plan folder
    std::string error;
};

Target resolve(int position, std::string_view plan_folder) {
    Target t;
    const std::string name = lock_file_name(position);
    if (name.empty()) {
        t.error = "Positionsnummer " + std::to_string(position) + " au\xe1""erhalb 0 bis 9999";
        return t;
    }
    std::string folder = detail::cut_text(plan_folder);
    if (folder.empty()) {
        t.error = "kein Planordner angegeben";
        return t;
    }
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    const detail::Host host = detail::map_windows_name(folder + name);
    if (host.status != 0) {
        t.error = "Planordner " + folder + " nicht erreichbar (E/A-Status " + std::to_string(host.status) + ")";
        return t;
    }
    t.lock = host.path;
    const auto slash = t.lock.find_last_of('/');
    t.folder = slash == std::string::npos ? "." : t.lock.substr(0, slash + 1);
    return t;
}

// The plan folder's advisory lock, held while a lock is judged and changed.
class FolderGuard {
public:
    FolderGuard(const std::string& folder, int how) {
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) {
            error_ = "Planordner " + folder + ": " + std::strerror(errno);
            return;
        }
        while (::flock(fd_, how) != 0) {
            if (errno == EINTR) continue;
            error_ = "Planordner " + folder + " kann nicht gesperrt werden: " + std::strerror(errno);
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
    FolderGuard(const FolderGuard&) = delete;
    FolderGuard& operator=(const FolderGuard&) = delete;
    ~FolderGuard() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the advisory lock
    }
    bool ok() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

TakeAnswer failed(std::string why) {
    TakeAnswer a;
    a.result = TakeResult::Failed;
    a.error = std::move(why);
    return a;
}

}  // namespace

std::string lock_file_name(int position) {
    if (position < 0 || position > 9999) return {};
    char name[16];
    std::snprintf(name, sizeof name, "pos%04d.lck", position);
    return name;
}

TakeAnswer TakePosition(int position, std::string_view user_in, std::string_view plan_folder) {
    std::string user = clean_user(user_in);
    if (user.empty()) user = clean_user(get_name());
    const Target t = resolve(position, plan_folder);
    if (!t.error.empty()) return failed(t.error);
    FolderGuard guard(t.folder, LOCK_EX);
    if (!guard.ok()) return failed(guard.error());

    // A taker on another host may create the file between our look and our create;
    // then we look again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Existing e = read_lock(t.lock);
        if (e.found == Found::Damaged || e.found == Found::Unreadable) return failed(e.error);
        if (e.found == Found::Lock) {
            if (e.holder.user == user) {
                // Taken again by the same user: the lock now names this process, so that
                // it stays valid while this process works on the position.
                const std::string why = detail::write_file_whole(t.lock, lock_text(user));
                if (!why.empty()) return failed("Sperrdatei " + why);
                return {TakeResult::Taken, {}, {}};
            }
            if (!process_gone(e.holder)) return {TakeResult::Held, e.holder, {}};
            if (::unlink(t.lock.c_str()) != 0 && errno != ENOENT)
                return failed("Die verwaiste Sperrdatei " + t.lock + " kann nicht entfernt werden: " +
                              std::strerror(errno));
        }
        const int r = create_lock(t.lock, lock_text(user));
        if (r == 0) return {TakeResult::Taken, {}, {}};
        if (r != EEXIST) return failed("Sperrdatei " + t.lock + ": " + std::strerror(r));
    }
    return failed("Die Sperrdatei " + t.lock + " wechselt fortw\x84hrend.");
}

void IsPositionLocked(int position, int& flag, std::string_view plan_folder) {
    flag = 0;
    const Target t = resolve(position, plan_folder);
    if (!t.error.empty()) return;  // nothing can hold a position there; taking it reports why
    FolderGuard guard(t.folder, LOCK_SH);
    const Existing e = read_lock(t.lock);
    if (e.found == Found::Damaged || e.found == Found::Unreadable) {
        detail::report(e.error);
        flag = 1;
        return;
    }
    if (e.found == Found::None) return;
    if (e.holder.user == clean_user(get_name())) return;
    flag = process_gone(e.holder) ? 0 : 1;
}

void LockPosition(int position, std::string_view user, std::string_view plan_folder) {
    const TakeAnswer a = TakePosition(position, user, plan_folder);
    if (a.result == TakeResult::Held) {
        detail::report("Die Position " + std::to_string(position) + " wird bereits von " + a.holder.user +
                       " (Rechner " + a.holder.host + ") bearbeitet und wurde nicht gesperrt.");
    } else if (a.result == TakeResult::Failed) {
        detail::report("Die Position " + std::to_string(position) + " kann nicht gesperrt werden: " + a.error);
    }
}

void UnLockPosition(int position, std::string_view plan_folder) {
    const Target t = resolve(position, plan_folder);
    if (!t.error.empty()) {
        detail::report("Die Sperre der Position " + std::to_string(position) +
                       " kann nicht aufgehoben werden: " + t.error);
        return;
    }
    FolderGuard guard(t.folder, LOCK_EX);
    if (!guard.ok()) {
        detail::report("Die Sperre der Position " + std::to_string(position) +
                       " kann nicht aufgehoben werden: " + guard.error());
        return;
    }
    const Existing e = read_lock(t.lock);
    if (e.found == Found::Damaged || e.found == Found::Unreadable) {
        detail::report(e.error);
        return;
    }
    if (e.found != Found::Lock || e.holder.user != clean_user(get_name())) return;
    if (::unlink(t.lock.c_str()) != 0 && errno != ENOENT)
        detail::report("Die Sperrdatei " + t.lock + " kann nicht entfernt werden: " + std::strerror(errno));
}

}  // namespace orv::kernutil
