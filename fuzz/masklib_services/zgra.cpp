// The stroke font ZGRA.DAT in the program folder, loaded by the metafile viewer and by
// the direct-screen drawing, and every character of it drawn.
#include "common/fuzz_screen.h"

#include "masklib/screen/stroke.h"
#include "masklib/screen/viewer.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orv;
    // Three records of 255, 255 and 1250 words, framed: under 4 KiB.
    if (size > 16 * 1024) return -1;
    fuzz::Drive& d = fuzz::fresh_screen_drive();
    d.put("ORVALIS/M4K/ZGRA.DAT", fuzz::bytes_of(data, size));
    fuzz::run_in_window([] {
        mask::StrokeFont font;
        mask::read_zgra(12, "ZGRA.DAT", font);
        if (!mask::viewer::LoadStrokeFont()) return;
        std::string all;
        for (int c = 1; c <= 255; ++c) all.push_back(static_cast<char>(c));
        mask::viewer::ViewState& v = mask::viewer::view_state();
        v = mask::viewer::ViewState{};
        v.char_width = v.char_height = 12.0;
        v.clip_right = v.clip_bottom = 400;
        mask::viewer::DrawStrokeText(all);
    });
    return 0;
}
