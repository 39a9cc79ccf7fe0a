#include "masklib/screen/describe.h"

#include "masklib/screen/bconf.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/table.h"
#include "masklib/services/startup.h"

#include <algorithm>
#include <string>

namespace orv::mask {

namespace {

constexpr int kFrameMask = 300;
constexpr int kTextMask = 301;

// The texts of mask 301: pairs of lines, the first giving row, column and colour slot
// of the text in the second. The mask's first parameter counts the pairs.
void draw_texts() {
    const int pairs = std::clamp(mskpar(1), 0, kMaskLines / 2);
    for (int i = 1; i <= pairs; ++i) {
        std::string place = msktxt(2 * i - 1);
        std::string text = msktxt(2 * i);
        std::int32_t row = 0, column = 0, colour = 0;
        Idpint(row, 1, kMaskLineWidth, place);
        Idpint(column, 2, kMaskLineWidth, place);
        Idpint(colour, 3, kMaskLineWidth, place);
        if (row < 1 || row > 25 || column < 1 || column > 80) continue;
        const int n = std::min(Ilnblk(kMaskLineWidth, text), 81 - column);
        if (n > 0) Lmprin(colour, 2, column, row, n, text, 0);
    }
}

}  // namespace

void Descedit(Description& lines) {
    COMMAL& m = commal();
    // The screen of the calling mask would show through around the table.
    Eas();
    // Row 25 takes only the status-line routines; the name goes into its sunken box
    // with a blank before it, as the position masks show it.
    Lmtief(25, 27, 43, " " + compos().name.str() + std::string(43 - 17, ' '));

    if (rdmsk(kPositionMaskFile, kTextMask) != 0) {
        m.key_code = 3;
        return;
    }
    draw_texts();
    if (rdmsk(kPositionMaskFile, kFrameMask) != 0) {
        m.key_code = 3;
        return;
    }
    // The frame block of the mask has drawn the frame already.
    const int column = mskpar(2) + 3;
    std::int32_t row = kDescriptionLines, screen_row = 0, pass = 0, key = 0;
    tabelle(TAB_START_QUIET, row, screen_row, pass, key);

    int result = 4;
    for (;;) {
        tabelle(TAB_BEFORE_ROW, row, screen_row, pass, key);
        const Chars<kDescriptionWidth>& alternative = lines(row > 1 ? row - 1 : 1);
        std::string edited;
        int field = 0;
        Alfein(column, screen_row, kDescriptionWidth, lines(row).view(), alternative.view(), field, pass, edited);
        if (pass != 1) {
            result = field;
            if (result == 3) break;
            if (result != 1 && result != 2 && result != 4 && result != 5) {
                lines(row).assign(edited);
                field = 4;
            }
        } else {
            field = 4;
        }
        tabelle(field, row, screen_row, pass, key);
        if (key != 2 && key != 4) {
            result = key;
            break;
        }
    }
    m.key_code = result;
}

void connect_description_editor() { position_hooks().description_editor = Descedit; }

}  // namespace orv::mask
