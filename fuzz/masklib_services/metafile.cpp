// Metafiles through both viewers: the picture window of the text screen (with the
// installed BCONF and stroke font) and the help dialog's picture on an offscreen canvas.
#include "common/fuzz_screen.h"

#include "masklib/screen/stroke.h"
#include "masklib/screen/viewer.h"
#include "platform/ui/canvas.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace {

// The installed stroke font, made once from the Hershey font as the tree generator
// makes it.
const std::string& installed_font() {
    static const std::string bytes = [] {
        orv::fuzz::Drive& d = orv::fuzz::Drive::get();
        d.fresh();
        orv::mask::write_zgra("ZGRA.DAT");
        std::ifstream in(d.m4k() / "ZGRA.DAT", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    // The drawings of the programs stay below some hundred KiB.
    if (size > 256 * 1024) return -1;
    const std::string& font = installed_font();
    fuzz::Drive& d = fuzz::fresh_screen_drive();
    d.put("ORVALIS/M4K/ZGRA.DAT", font);
    d.put("ORVALIS/M4K/FUZZ.MTA", fuzz::bytes_of(data, size));
    fuzz::run_in_window([] {
        fuzz::picture_window_on_whole_screen();
        mask::viewer::ShowMetafile("FUZZ.MTA");
        ui::Canvas canvas(640, 480);
        mask::viewer::RenderMetafileDlg(canvas, 2, 2, 40, 2, 38, 20, "FUZZ.MTA");
    });
    return 0;
}
