// The list window and the number pictures of the frame window.
#include "frame/listing/portl3.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/screen.h"
#include "masklib/services/areas.h"
#include "platform/io/format.h"

#include <algorithm>
#include <cmath>

namespace orv::frame {

namespace {
// A leading blank, at most n characters of the text, then blanks up to 27, so a shorter text fully
// covers the one shown before it.
std::string Zeile27(std::string_view text, std::size_t n) {
    std::string z = " " + std::string(text.substr(0, std::min(text.size(), n)));
    z.resize(27, ' ');
    return z;
}
}  // namespace

void Listwin(std::string_view datei, int maske, std::string_view text, int& modus) {
    using namespace orv::mask;
    // Screen row 11 is where mode 2 writes, as modus + 9 shows below. The caller's mode stays at
    // 3.
    if (modus == 3) {
        Lmfill(11, 31, 1, 28, 2);
        return;
    }
    if (modus != 1 && modus != 2) {
        std::int32_t uhr = 1;
        Lmgpma(1, 5, uhr);
        Lmfens(5, 19, 8, 42);
        rdmsk(datei, maske);  // a mask that cannot be read is shown by the reader
        Lmtief(8, 32, 18, Zeile27(compos().name.view(), 16));
        // With the mode now 1, the text of this same call goes into row 10.
        modus = 1;
    }
    Lmtief(modus + 9, 32, 27, Zeile27(text, 25));
}

void Using(int n, std::string& bild, float wert) {
    // The field is searched within the first n characters and within the picture's own length;
    // text before the first number sign is kept.
    const std::size_t laenge = std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), bild.size());
    const std::size_t anfang = bild.find('#');
    if (anfang == std::string::npos || anfang >= laenge) return;
    int w = 0, d = 0;
    bool punkt = false;
    for (std::size_t i = anfang; i < laenge && (bild[i] == '#' || bild[i] == '.'); ++i) {
        ++w;
        if (bild[i] == '.') {
            punkt = true;
        } else if (punkt) {
            ++d;
        }
    }
    w = std::min(w, 99);
    d = std::min(d, 99);
    std::string text;
    if (punkt) {
        io::write_internal(text, "(F" + std::to_string(w) + "." + std::to_string(d) + ")", {wert});
        text.resize(20, ' ');
        // Makes sure a digit stands before the point. In "##.##" w is 5 and d is 2, so k is 2: a
        // minus sign there moves to place 1 and a 0 takes its place, giving "-0.50".
        const int k = w - d - 1;  // 1-based place before the point
        if (k >= 1) {
            char& c = text[static_cast<std::size_t>(k - 1)];
            if (c == '-' && k > 1) {
                text[static_cast<std::size_t>(k - 2)] = '-';
                c = '0';
            }
            if (c == ' ') c = '0';
        }
    } else {
        // A picture without a point cuts the decimals off and does not round: 2.9 shows 2, and
        // -2.9 shows -2.
        const std::int32_t ganz = static_cast<std::int32_t>(std::trunc(wert));
        io::write_internal(text, "(I" + std::to_string(w) + ")", {ganz});
    }
    text.resize(static_cast<std::size_t>(w), ' ');
    for (int i = 0; i < w && anfang + static_cast<std::size_t>(i) < laenge; ++i) bild[anfang + static_cast<std::size_t>(i)] = text[static_cast<std::size_t>(i)];
}

}  // namespace orv::frame
