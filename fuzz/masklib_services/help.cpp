// The F1 help files: the input is "<text number> <picture number>\n", the help index
// (.num), a form feed, and the help texts (.hlp). The help is shown on the text screen
// and in both help dialogs.
#include "common/fuzz_screen.h"

#include "masklib/screen/help.h"
#include "masklib/screen/helpname.h"
#include "masklib/screen/screen.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    // The installed help files hold a few hundred texts of up to 24 lines.
    if (size > 256 * 1024) return -1;
    std::string_view rest = fuzz::bytes_of(data, size);
    const std::string numbers(fuzz::split(rest, "\n"));
    const std::string_view index = fuzz::split(rest, "\f");
    char* end = nullptr;
    const long text = std::strtol(numbers.c_str(), &end, 10);
    const long picture = std::strtol(end, nullptr, 10);
    if (text < -9999 || text > 9999 || picture < -9999 || picture > 9999) return -1;
    fuzz::Drive& d = fuzz::fresh_screen_drive();
    d.put("ORVALIS/M4K/FUZZ.num", index);
    d.put("ORVALIS/M4K/FUZZ.hlp", rest);
    fuzz::run_in_window([&] {
        mask::set_help_file_name("FUZZ");
        for (int mode : {1, 0, -1}) {
            mask::mpull_area().help[1] = static_cast<std::int32_t>(text);
            mask::mpull_area().help[2] = static_cast<std::int32_t>(picture);
            mask::show_field_help(mode);
        }
    });
    return 0;
}
