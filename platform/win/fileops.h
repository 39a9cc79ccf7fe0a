// File attributes, copy and delete on Windows-form names, as the Windows file
// interfaces gave them to the programs. Every name goes through map_name, so it can
// never leave its drive folder; every routine answers an I/O status of
// platform/win/iostat.h (0 success).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

struct stat;

namespace orv::win {

struct FileInfo {
    int status = 0;          // 0, or why the name could not be looked at (21, IOS_BAD_NAME ...)
    bool exists = false;     // a file or a folder of that name is there
    bool folder = false;
    bool read_only = false;  // the owner write bit is off
    bool hidden = false;     // the name begins with "."
    std::uint64_t size = 0;
    std::time_t modified = 0;  // seconds since 1970, UTC
    std::string host;        // the mapped host path
};

// Read-only is the mode's owner write bit, never access(2) or a trial write: root may
// write anything, and the programs must still respect a write-protected file.
bool mode_read_only(const struct stat& st);
bool host_read_only(const std::string& host_path);

FileInfo file_info(const std::string& name);
bool file_exists(const std::string& name);   // false also when the name cannot be mapped
bool is_read_only(const std::string& name);  // false when missing
int file_size(const std::string& name, std::uint64_t& size);
int modification_time(const std::string& name, std::time_t& modified);

// Copies a file over an existing or new target: the bytes go to a hidden temporary
// beside the target, which is then renamed onto it, so a failed copy leaves the old
// target whole. Like the Windows copy, the target takes the source's permission bits
// and modification time. A read-only target or a target folder is refused with 6414.
int copy_file(const std::string& source, const std::string& target);

// Deletes one file; a read-only file or a folder is refused with 6414.
int delete_file(const std::string& name);

// The last component of `pattern` is matched the Windows way against every entry of
// its folder; folders, read-only and hidden files are left alone. `deleted` counts the
// files removed. Answers 0 also when nothing matched.
int delete_matching(const std::string& pattern, int* deleted = nullptr);

// Windows matching of one name component: case-insensitive, "*" any run (also
// empty, with full backtracking), "?" exactly one character.
bool wildcard_match(const std::string& pattern, const std::string& name);

// IOS_EXISTS when something of that name is there, IOS_NOT_FOUND when the parent
// folder is missing.
int make_folder(const std::string& name);

struct FolderEntry {
    std::string name;  // spelling on disk
    bool folder = false;
    bool read_only = false;
    bool hidden = false;
    std::uint64_t size = 0;
};

// Entries of a folder in byte order of their names, without "." and "..".
int list_folder(const std::string& name, std::vector<FolderEntry>& entries);

}  // namespace orv::win
