// Host-side helpers shared by the file services of this folder: finding a name in a
// host folder the Windows way (any case, the exact spelling first).
#pragma once

#include <string>

namespace orv::win {

// ASCII letters only: file names are OEM bytes, and the programs form their names
// from ASCII; a byte above 127 must match exactly.
bool name_iequal(const std::string& a, const std::string& b);

// The entry of a host folder that `name` denotes: the exact spelling when it exists,
// else the first (in byte order) entry equal to it ignoring case, else `name` itself.
// Returns the entry's spelling, not a full path.
std::string find_entry(const std::string& host_folder, const std::string& name);

// The folder a host path lies in ("." for a bare name, "/" at the root).
std::string parent_of(const std::string& host);

// "a" + "/" + "b" without doubling the slash.
std::string join_path(const std::string& folder, const std::string& name);

// The process's current folder with symbolic links resolved; empty when unknown.
std::string current_folder();

// An absolute, normalised form of a host folder: symbolic links resolved when it
// exists, else made absolute against the current folder.
std::string canonical_folder(const std::string& host_folder);

// The I/O status for an errno of a failed host call.
int status_from_errno(int err);

// Writes `bytes` as the whole new content of `host_target`: into a hidden temporary
// beside it, then renamed onto it, so that a failure leaves the old file whole. The
// new file takes `mode` (permission bits); a negative mode keeps the old file's bits,
// or the default of a new file.
int replace_host_file(const std::string& host_target, const std::string& bytes, int mode = -1);

}  // namespace orv::win
