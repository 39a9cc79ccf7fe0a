/*
 * Keeps one shared base name that is exactly 10 characters long before and after each set.
 */
#include "masklib/screen/helpname.h"

namespace orv::mask {

namespace {

std::string& stored() {
    static std::string name(kHelpNameChars, ' ');
    return name;
}

}  // namespace

void set_help_file_name(std::string_view name) {
    std::string& s = stored();
    s.assign(name.substr(0, kHelpNameChars));
    // "MASK" gains six blanks here; an empty name becomes ten blanks, as before the first set.
    s.resize(kHelpNameChars, ' ');
}

const std::string& help_file_name() { return stored(); }

}  // namespace orv::mask
