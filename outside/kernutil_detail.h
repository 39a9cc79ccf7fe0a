// Helpers shared by the parts of the general library's stand-in.
#pragma once

#include <string>
#include <string_view>

namespace orv::kernutil::detail {

// A text as the callers pass it: up to its first NUL, trailing blanks dropped.
std::string cut_text(std::string_view text);

// Maps a Windows-form name; status 0 and the host path, or an I/O status.
struct Host {
    int status = 0;
    std::string path;
};
Host map_windows_name(const std::string& windows_name);

// Writes text to path whole: a new file beside it, then a rename. Empty on success,
// else what failed.
std::string write_file_whole(const std::string& path, const std::string& text);

// One line of German text through the message sink (MessageKind::Error).
void report(const std::string& text);

}  // namespace orv::kernutil::detail
