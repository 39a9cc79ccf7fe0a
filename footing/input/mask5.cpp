/*
 * Runs an input page of buttons from mask 146 and keeps its choices in the shared control words
 * IFDM1. The main loop passes over the buttons again and again: mode 1 draws them, mode 2 tests
 * them for a hit. Two three-way choices, words 42 and 43, preset the switches below them or, at
 * choice 3, leave them to the user. A change is held in `wechsel`, which makes the same pass
 * redraw the switches that depend on it and then return to testing. One more button writes the
 * words to the default options file.
 */
#include "footing/input/fundih.h"
#include "footing/input/input.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/screen.h"
#include "outside/kernutil.h"
#include "platform/io/units.h"

#include <array>
#include <span>
#include <string>

namespace orv::footing {

using namespace orv::mask;

namespace {

constexpr std::string_view kDatei = "FDMT_EIN.MSK";
constexpr int kBreite = 33;
constexpr int kHeiss = 32;

// A reference into the shared record: a hit changes the input at once, and there is no local copy
// to discard when the page is left.
std::int32_t& Wort(int k) { return fundih().IFDM1[k]; }

std::string Text(int zeile) { return msktxt(zeile).substr(0, kBreite); }

// A button of mask 146: drawn in mode 1 (pressed while `gedrueckt`), tested in mode 2.
// true for a hit, which is then taken.
bool Knopf(int zeile, int row, int column, int heiss, int mode, bool gedrueckt) {
    const std::string t = Text(zeile);
    if (mode == 1) {
        Lmknop(column, row, kBreite, t, heiss, gedrueckt ? 1 : 0);
        return false;
    }
    std::int32_t result = 0, hit = 0;
    Lmtein(column, row, kBreite, t, heiss, result, mode, 1, hit);
    if (hit == 0) return false;
    std::int32_t eins = 1;
    // Parameter 1 goes back to 1, the value with which the wait loop in Fdm_m5 can return a key;
    // any other value sends it round the buttons again.
    Lmgpma(1, 1, eins);
    return true;
}

// A group's choice k (1-3); a hit on another choice raises the old one.
bool Wahl(int zeile0, int column, int wort, int mode) {
    bool geaendert = false;
    for (int k = 1; k <= 3; ++k) {
        if (Knopf(zeile0 + k, k + 8, column, kHeiss, mode, Wort(wort) == k) && Wort(wort) != k) {
            // The old choice is raised before the word changes, since its text line and row are
            // worked out from the word.
            Knopf(zeile0 + Wort(wort), Wort(wort) + 8, column, kHeiss, 1, false);
            Wort(wort) = k;
            geaendert = true;
        }
        if (mode != 1 && Wort(wort) == k) Knopf(zeile0 + k, k + 8, column, kHeiss, 1, true);
    }
    return geaendert;
}

// A switch: a hit flips its word and redraws it.
bool Schalter(int zeile, int row, int column, int wort, int heiss, int mode) {
    if (!Knopf(zeile, row, column, heiss, mode, Wort(wort) == 1)) return false;
    Wort(wort) = 1 - Wort(wort);
    Knopf(zeile, row, column, heiss, 1, Wort(wort) == 1);
    return true;
}

}  // namespace

int save_default_options() {
    const std::string_view datei(fundih().optionsdatei.data(), fundih().optionsdatei.size());
    std::string name(datei);
    // The name field is padded with blanks. If it holds nothing else, find_last_not_of gives npos,
    // npos + 1 is 0, and the name becomes empty.
    name.erase(name.find_last_not_of(' ') + 1);
    std::array<std::int32_t, 13> werte{};
    for (int i = 0; i < 8; ++i) werte[static_cast<std::size_t>(i)] = Wort(42 + i);
    for (int i = 0; i < 5; ++i) werte[static_cast<std::size_t>(8 + i)] = Wort(65 + i);

    // Through the file layer: the OPEN routine would end the program on a
    // write-protected file, and the options chosen would be lost with it.
    io::IoResult r = io::open(kOptionsEinheit, name, {io::Status::Unknown, io::Form::Formatted, io::Access::Sequential});
    if (r.ok()) {
        r = io::write(kOptionsEinheit, "(9I3,5I3)", {io::OutItem(std::span<const std::int32_t>(werte))});
        // Closed after a failed write too. An error of the close counts only when the write went
        // well, so the first error is the one reported.
        const io::IoResult c = io::close(kOptionsEinheit);
        if (r.ok()) r = c;
    }
    if (r.ok()) return 0;
    kernutil::Error_Message_Openan(name, r.status);
    return r.status;
}

void Fdm_m5(int& key) {
    int mode = 1;
    Eas();
    rdmsk(kDatei, 140);
    rdmsk(kDatei, 146);
    // 0 no change, 1 the left choice, 2 the right choice, 3 one of the switches 65-67. It is
    // cleared once the dependent switches are redrawn.
    int wechsel = 0;

    for (;;) {
        // The pass over the buttons.
        {
            if (Wahl(0, 6, 42, mode)) wechsel = 1;
            if (Wahl(3, 42, 43, mode)) wechsel = 2;
            // At choice 3 the words keep their state, so going from 1 to 3 starts with 44 on and
            // 45 off.
            if (Wort(42) == 1) {
                Wort(44) = 1;
                Wort(45) = 0;
            } else if (Wort(42) == 2) {
                Wort(44) = 0;
                Wort(45) = 0;
            }
            if (Wort(43) == 1 || Wort(43) == 2) {
                const int v = Wort(43) == 1 ? 1 : 0;
                for (int w = 65; w <= 69; ++w) Wort(w) = v;
                Wort(49) = v;
            }

            if (wechsel != 2) {
                if (wechsel == 1) mode = 1;
                if (mode == 1 || Wort(42) == 3) {
                    const int heiss = Wort(42) == 3 ? kHeiss : 1;
                    // k = 1 is text 7, row 13, word 44. In mode 2 this is reached only at choice
                    // 3, so a preset switch cannot be flipped.
                    for (int k = 1; k <= 2; ++k) Schalter(k + 6, k + 12, 6, 43 + k, heiss, mode);
                }
                if (wechsel == 1) {
                    wechsel = 0;
                    mode = 2;
                }
            }
            if (wechsel == 2) mode = 1;
            if (mode == 1 || Wort(43) == 3) {
                const int heiss = Wort(43) == 3 ? kHeiss : 1;
                for (int k = 1; k <= 3; ++k)
                    if (Schalter(k + 8, k + 12, 42, 64 + k, heiss, mode)) wechsel = 3;
                if (wechsel == 3) {
                    // Words 68 and 69 depend on 65-67: when the last of those goes off, both are
                    // cleared, and mode 1 redraws them below.
                    if (Wort(65) == 0 && Wort(66) == 0 && Wort(67) == 0) {
                        Wort(68) = 0;
                        Wort(69) = 0;
                    }
                    mode = 1;
                }
                const bool einer = Wort(65) == 1 || Wort(66) == 1 || Wort(67) == 1;
                // With 65-67 all off, the two lower switches are drawn but not tested. After a
                // flip, mode returns to 2 here, so word 49 is tested as usual.
                if (einer || mode == 1) {
                    const int heissUnter = einer && Wort(43) == 3 ? kHeiss : 1;
                    for (int k = 4; k <= 5; ++k) Schalter(k + 8, k + 12, 42, 64 + k, heissUnter, mode);
                    if (wechsel == 3) {
                        wechsel = 0;
                        mode = 2;
                    }
                }
                Schalter(14, 18, 42, 49, heiss, mode);
                if (wechsel == 2) {
                    wechsel = 0;
                    mode = 2;
                }
            }
            if (Knopf(15, 18, 6, kHeiss, mode, false)) {
                // The status can be dropped, because save_default_options reports a failure
                // itself.
                if (Abbr_ok(0, 5) == 1) save_default_options();
            }
            rdmsk(kDatei, 146);
        }

        // The forward button.
        Lmclbf();
        if (mode == 1) mode = 2;
        // A pending click or hot key, and Up, go back to the pass; Down waits again.
        std::int32_t antwort = 0;
        std::int32_t endeModus = 2;
        for (;;) {
            Endc(endeModus, antwort);
            std::int32_t zustand = 0;
            Lmgpma(2, 1, zustand);
            if (zustand != 1 || antwort == 2) break;
            if (antwort == 4) continue;
            // Funde goes back one mask on 5, leaves the input on 3 and moves on with any other
            // key.
            key = antwort;
            return;
        }
    }
}

}  // namespace orv::footing
