// The stroke font ZGRA.DAT in the program folder, read as the direct-screen drawing
// reads it, and loaded by the metafile viewer to draw a picture with every character.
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
    // Texts of every character a line can hold, three lines of 75.
    std::string picture = "ANFANG METAFILE\n0 0\n 1\n240. 180.\n 9\n3. 4. 0\n";
    for (int first = 32; first < 256; first += 75) {
        std::string text;
        for (int c = first; c < first + 75 && c < 256; ++c) text.push_back(static_cast<char>(c));
        picture += " 4\n10. " + std::to_string(150 - first / 2) + ".\n 8\n" + std::to_string(text.size()) + "\n" + text + "\n";
    }
    d.put("ORVALIS/M4K/FUZZ.MTA", picture);
    fuzz::run_in_window([] {
        fuzz::picture_window_on_whole_screen();
        mask::StrokeFont font;
        mask::read_zgra(12, "ZGRA.DAT", font);
        mask::viewer::ShowMetafile("FUZZ.MTA");
    });
    return 0;
}
