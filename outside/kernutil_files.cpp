// File copy, modification date and project write protection of the general library's
// stand-in.
#include "outside/kernutil.h"

#include "outside/kernutil_detail.h"
#include "platform/win/fileops.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace orv::kernutil {

void copyf(std::string_view source, std::string_view target, int& status) {
    status = win::copy_file(detail::cut_text(source), detail::cut_text(target));
}

bool modify_date(std::string_view file_name, char* date25) {
    // Blanking comes first because each failure return below must still leave the caller a full
    // field of 25 blanks. No NUL is written.
    std::memset(date25, ' ', 25);
    std::time_t when = 0;
    if (win::modification_time(detail::cut_text(file_name), when) != 0) return false;
    std::tm t{};
    if (!::localtime_r(&when, &t)) return false;
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.tm_mday, t.tm_mon + 1,
                                t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    // Ten date characters, one blank and eight time characters make 19. A year of five digits
    // would give 20 and is refused, so the field's layout never shifts.
    if (n != 19) return false;
    std::memcpy(date25, text, 19);
    return true;
}

std::string modify_date(std::string_view file_name) {
    std::string date(25, ' ');
    // The result can be dropped here: on failure the string simply stays 25 blanks.
    modify_date(file_name, date.data());
    return date;
}

int Is_Projekt_Schreibgeschuzt(std::string_view plan_file_path) {
    const std::string path = detail::cut_text(plan_file_path);
    const auto sep = path.find_last_of("\\/:");
    // The separator stays with the folder, so "C:\W1\plann1" gives "C:\W1\" and "C:plann" gives
    // "C:". A bare name gives an empty folder, and the checks then use relative names.
    const std::string folder = sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
    const win::FileInfo plann = win::file_info(folder + "PLANN");
    if (plann.status != 0) {
        detail::report("Der Planordner " + folder + " ist nicht erreichbar (E/A-Status " +
                       std::to_string(plann.status) + ").");
        return 1;
    }
    // A missing or writable PLANN does not settle the matter; the folder's own state then decides.
    if (plann.exists && plann.read_only) return 1;
    // The folder itself: without it nothing of the project can be written either.
    const win::FileInfo dir = win::file_info(folder.empty() ? std::string(".") : folder + ".");
    if (dir.status != 0 || !dir.exists || !dir.folder) {
        detail::report("Der Planordner " + folder + " ist nicht vorhanden.");
        return 1;
    }
    return dir.read_only ? 1 : 0;
}

}  // namespace orv::kernutil
