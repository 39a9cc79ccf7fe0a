/*
 * Puts a two-button question on the screen and answers 0 or 1. The mask chosen by kind supplies
 * the window position, the text lines and both captions; the loop then alternates between testing
 * the buttons and waiting for a key. The right button or key answer 3 gives 0, the left button or
 * a key answer outside 1 to 5 gives 1.
 */
#include "footing/input/fundih.h"
#include "footing/input/input.h"
#include "footing/input/loads.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/screen.h"

#include <string>

namespace orv::footing {

using namespace orv::mask;

// With p5 = 8, p6 = 20, p7 = 7, p8 = 40 the middle c is 40: row 13, right button from column 41,
// left one from column 30 to 38, as both are 9 wide.
AbbrButtons abbr_buttons(int p5, int p6, int p7, int p8) {
    const int c = p8 / 2 + p6;
    return {p7 + p5 - 2, c + 1, c - 10};
}

int Abbr_ok(int value, int kind) {
    static constexpr int kMasken[] = {46, 47, 18, 19, 147};
    if (kind < 1 || kind > 5) return 0;
    const int heissRechts = kind == 5 ? 4 : 2;
    const int heissLinks = kind == 5 ? 4 : 5;

    Lmpaco(0);
    rdmsk("FDMT_EIN.MSK", kMasken[kind - 1]);
    const int p3 = mskpar(3), p4 = mskpar(4), p5 = mskpar(5), p6 = mskpar(6), p7 = mskpar(7), p8 = mskpar(8);
    Lmfens(p5, p6, p7, p8);
    // The last two of the p3 texts are the captions, so with p3 = 6 texts 1 to 4 are printed.
    for (int l = 1; l <= p3 - 2; ++l) Lmprin(1, 2, p6 + 1, p5 + l, p4, msktxt(l), 3);
    const std::string rechts = msktxt(p3 - 1).substr(0, 9);
    const std::string links = msktxt(p3).substr(0, 9);
    const AbbrButtons k = abbr_buttons(p5, p6, p7, p8);

    int ergebnis = 0;
    bool erster = true;
    for (;;) {
        if (erster) {
            Lmknop(k.right, k.row, 9, rechts, heissRechts, 0);
            Lmknop(k.left, k.row, 9, links, heissLinks, 0);
            erster = false;
        }
        std::int32_t r = 0, hit = 0;
        Lmtein(k.right, k.row, 9, rechts, heissRechts, r, 2, 1, hit);
        if (hit != 0) {
            ergebnis = 0;
            break;
        }
        Lmtein(k.left, k.row, 9, links, heissLinks, r, 2, 1, hit);
        if (hit != 0) {
            ergebnis = 1;
            break;
        }
        std::int32_t mode = 2, answer = 0;
        Endc(mode, answer);
        if (answer == 1 || answer == 2 || answer == 4 || answer == 5) continue;
        ergebnis = answer == 3 ? 0 : 1;
        break;
    }
    // The range check keeps the index inside the load cases; word 24 + value is the detail mark
    // that Lfsum sets.
    if (ergebnis == 1 && kind == 1 && value >= 1 && value <= kLastfaelle) {
        Lfclear(value);
        fundih().IFDM1[24 + value] = 0;
    }
    Lmpaco(1);
    if (kind == 1 || kind == 2) rdmsk("FDMT_EIN.MSK", 45);
    std::int32_t eins = 1;
    Lmgpma(1, 1, eins);
    return ergebnis;
}

}  // namespace orv::footing
