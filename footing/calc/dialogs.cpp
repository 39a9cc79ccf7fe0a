/*
 * Runs the dimension and soil-pressure dialogs on the SOKL2 masks and handles the way back to the
 * main menu. fun205 is a loop over a field number k: feld gives the word and place, alternative
 * the proposed value, Fne takes the entry, zulaessig checks it, and the key moves k. Field mode
 * and key code live in the shared commal() area, where dimension_dialog reads how fun205 ended in
 * order to undo an Esc. Bodmsk runs the same entry and closing prompt for a single number.
 */
#include "footing/calc/blocks.h"

#include "masklib/screen/elements.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/pulldown.h"
#include "masklib/screen/screen.h"
#include "masklib/services/areas.h"
#include "masklib/services/chain.h"
#include "outside/kernutil.h"
#include "platform/io/format.h"
#include "platform/io/pathtable.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "platform/win/messages.h"

#include <string>

namespace orv::footing {

using namespace orv::mask;

namespace {

// Field k of the dimension dialog: its word, screen place and alternative value.
struct Feld {
    // Index into BV, counted from 1.
    int wort = 0;
    int column = 0;
    int row = 0;
};

Feld feld(int k, int R) {
    switch (k) {
        case 1: return {39, 30, R + 2};
        case 2: return {9, 70, R + 2};
        case 3: return {28, 30, R + 3};
        case 4: return {27, 70, R + 3};
        case 5: return {30, 30, R + 4};
        case 6: return {29, 70, R + 4};
        case 7: return {33, 30, R + 5};
        default: return {62, 30, R + 7};
    }
}

// Fields 5 and 6 propose the middle of their side, for example 1.3 for a side of 2.6; field 3
// proposes the other side, which gives a square.
float alternative(int k, const Rechenwerte& BV) {
    switch (k) {
        case 1: return BV[9];
        case 2: return BV[9];
        case 3: return BV[27];
        case 4: return BV[27];
        case 5: return BV[28] / 2.0f;
        case 6: return BV[27] / 2.0f;
        case 7: return BV[33];
        default:
            // BV(58) is the base just when BV(61) is 1, BV(5) is at most 2.5 and the bracketed
            // case does not apply; otherwise it is a quarter of BV(39), such as 0.1125 for 0.45.
            if (BV[61] != 1.0f || BV[5] > 2.5f || (BV[5] < 1.5f && BV[7] < 0.5f && BV[6] > 0.5f)) return BV[39] / 4.0f;
            return BV[58] / 4.0f;
    }
}

// Sizes (fields 1-4) and the height (7) must be positive and the column positions (5,
// 6) not negative: later steps divide by them and take the positions as lengths.
bool zulaessig(int k, float wert) {
    if (k == 5 || k == 6) return wert >= 0.0f;
    // Field 8 takes whatever was entered, zero and negative values included.
    if (k == 8) return true;
    return wert > 0.0f;
}

}  // namespace

void fun205(int R, int mode, Rechenwerte& BV) {
    std::int32_t& modus = commal().field_mode;
    std::int32_t& antwort = commal().key_code;
    // Height up to which BV(34) and BV(35) have already been adjusted; field 7 moves it along.
    float D0 = BV[33];
    const bool einachsig = BV[7] < 0.5f && BV[6] == 1.0f;
    rdmsk(kSokl2Maske, einachsig ? 1 : 2);
    const bool rund = BV[68] > 0.5f;
    if (rund) rdmsk(kSokl2Maske, 15);
    const bool mit5 = BV[6] + BV[7] != 0.0f;
    const bool mit6 = BV[7] == 1.0f;
    const bool mit8 = BV[6] == 1.0f;
    // A number beyond the last field 8, meaning that the closing prompt is due.
    constexpr int kWeiter = 12;
    const int anfang = mode == 2 ? 7 : 1;
    // The last field shown before the height.
    const int vor7 = mit6 ? 6 : (mit5 ? 5 : 4);

    // Recentres the positions that have no input field of their own. With BV(27) = 2.6 both BV(29)
    // and BV(31) become 1.3. It has to run on the ways into field 7, or a changed side would leave
    // the old halves behind.
    auto vor_hoehe = [&] {
        if (BV[7] != 1.0f) {
            BV[31] = BV[29] = BV[27] / 2.0f;
            if (BV[6] + BV[7] < 0.001f) BV[32] = BV[30] = BV[28] / 2.0f;
        }
    };

    int k = anfang;
    if (k == 7) vor_hoehe();
    for (;;) {
        if (k == 2 && rund) {
            BV[9] = BV[39];
            k = 3;
        }
        // The order of these tests matters: with neither position field in use, k runs from 5
        // through 6 to 7 in a single pass.
        if (k == 5 && !mit5) k = 6;
        if (k == 6 && !mit6) {
            vor_hoehe();
            k = 7;
        }
        if (k == 8 && !mit8) k = kWeiter;

        if (k == kWeiter) {
            Endc(modus, antwort);
            if (antwort == 5) {
                k = anfang;
                if (k == 7) vor_hoehe();
                continue;
            }
            if (modus == 2 && antwort == 2) {
                k = mit8 ? 8 : 7;
                continue;
            }
            return;
        }

        const Feld f = feld(k, R);
        float wert = BV[f.wort];
        float alt = alternative(k, BV);
        float neu = wert;
        std::string text;
        int key = 0;
        Fne(f.column, f.row, 4, "F9.3", wert, "N", alt, "", key, modus, neu, text);
        // Stored before any return below, because dimension_dialog tests this shared word for Esc.
        antwort = key;
        switch (key) {
            case 1: k = kWeiter; continue;
            case 3: return;
            // Steps on without taking over neu; the word in BV keeps its value.
            case 4:
                if (k == 6) vor_hoehe();
                k = k + 1;
                continue;
            case 5:
                if (k == 1) return;
                k = anfang;
                if (k == 7) vor_hoehe();
                continue;
            case 2:
                switch (k) {
                    case 1: return;
                    case 2: k = anfang; break;
                    // For a round column, going back to field 2 would be sent forward to 3 again,
                    // so the step leads straight to 1.
                    case 3: k = rund ? 1 : 2; break;
                    case 4: k = 3; break;
                    case 5: k = 4; break;
                    case 6: k = 5; break;
                    case 7: k = vor7; break;
                    default: k = 7; break;
                }
                if (k == 7) vor_hoehe();
                continue;
            default: break;
        }
        if (!zulaessig(k, neu)) {
            Belmsk(1);
            continue;
        }
        // Stored before the comparisons below, so a value that fails them stays in BV and is shown
        // when the field is asked again.
        BV[f.wort] = neu;
        switch (k) {
            case 4:
                // Two-axis footings need BV(27) no larger than BV(28) here; otherwise entry
                // resumes at field 3, which holds BV(28).
                if (modus == 2 && BV[7] > 0.5f && BV[27] > BV[28]) {
                    k = 3;
                    continue;
                }
                break;
            case 5:
                // The rest of the side: 3.0 with BV(30) = 1.2 gives 1.8. BV(30) must be the
                // smaller part, so 1.6 would be asked again.
                BV[32] = BV[28] - BV[30];
                if (BV[30] > BV[28] / 2.0f) continue;
                break;
            case 6:
                if (BV[29] > BV[27] / 2.0f) continue;
                BV[31] = BV[27] - BV[29];
                vor_hoehe();
                break;
            case 7:
                // Adds just the change since the last visit: 0.6 to 0.8 adds 0.2, a later 0.7
                // takes 0.1 off again. Without moving D0 along, the first change would count
                // twice.
                BV[34] = BV[34] + BV[33] - D0;
                BV[35] = BV[35] + BV[33] - D0;
                D0 = BV[33];
                break;
            default: break;
        }
        k = k + 1;
    }
}

void Bodmsk(int& row, int& column, int& modeWord, int& result, float& /*spare*/, float& choice, float present,
            float allowable) {
    std::string zeile;
    io::write_internal(zeile, "('Vorh. Bodenpressung ',F7.2,' kN/m2   zul. Bodenpressung ',F7.2,' kN/m2')",
                       {present, allowable});
    zeile.resize(80, ' ');
    modeWord = 1;
    float wert = 0.0f;
    for (bool zeigen = true;;) {
        // The mask is redrawn on the first pass and after answer 5 at the closing prompt; other
        // repeats ask again on the standing mask.
        if (zeigen) {
            rdmsk(kSokl2Maske, 3);
            rdpull(1);
            row = mskpar(1);
            column = mskpar(2);
            Fnw(7, row - 4, 68, zeile);
            zeigen = false;
        }
        float eins = 1.0f;
        float neu = wert;
        Numein(column, row, 2, "I2", wert, eins, result, modeWord, neu, 0.0f, 1.0f);
        if (result == 2 || result == 5) continue;
        if (result == 3) return;
        // Keys 1 and 4 go on to the closing prompt without changing choice.
        if (result != 1 && result != 4) {
            choice = neu;
            wert = neu;
        }
        std::int32_t m = modeWord, a = 0;
        Endc(m, a);
        modeWord = m;
        result = a;
        if (result == 2) continue;
        if (result == 5) {
            zeigen = true;
            continue;
        }
        return;
    }
}

int dimension_dialog(int R, int mode, Rechenwerte& BV) {
    const Rechenwerte vorher = BV;
    fun205(R, mode, BV);
    // Left with Esc, the dialog changes nothing: the words it took, and BV(32), which
    // follows the footing side, go back.
    if (commal().key_code == 3) {
        // These twelve are all the words fun205 writes, derived ones included. A further word
        // written there has to be added here, or Esc would no longer undo it.
        for (int k : {9, 27, 28, 29, 30, 31, 32, 33, 34, 35, 39, 62}) BV[k] = vorher[k];
    }
    return commal().key_code;
}

bool back_to_main_menu() {
    const int a = ui::message_box(ui::frame_window(), "    Rücksprung zum Hauptmenue?", "                 ACHTUNG",
                                  win::MB_OKCANCEL);
    if (a != win::IDOK) return false;
    // The position is unlocked before the window closes and the run chains on, since Chaist
    // normally does not return. The path gets an explicit zero byte because a std::string does not
    // count its terminator.
    kernutil::UnLockPosition(compos().number, io::slot_path(2) + '\0');
    Endwin();
    Chaist("batchr.exe");
    return true;
}

}  // namespace orv::footing
