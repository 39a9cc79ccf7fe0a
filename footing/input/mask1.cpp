/*
 * Runs input mask 1, a set of button groups that each write one word of IFDM1. The loop reads a
 * group's mask, then lets the group draw in the first pass and take a pending hit in later ones;
 * Endc decides whether another pass follows or the mask is left with its answer in key. The two
 * unit groups ask a rule before a new unit is stored, and a rule may zero values too large for it.
 * On leaving, dependent words and R(18) and R(47) are matched to the type.
 */
#include "footing/input/fundih.h"
#include "footing/input/input.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/screen.h"
#include "masklib/services/loadxfer.h"

#include <functional>
#include <string>

namespace orv::footing {

using namespace orv::mask;

namespace {

constexpr std::string_view kDatei = "FDMT_EIN.MSK";

std::int32_t& Wort(int k) { return fundih().IFDM1[k]; }

void Bereich(int zeile1, int zeile2) { Lmfill(zeile1, 55, zeile2 - zeile1 + 1, 20, 2); }

// One group of buttons (its mask read last): exactly one is pressed, the one the
// control word names. Concrete and steel show the value text of the pressed button
// beside it. The change rule decides whether a hit changes the word.
class Knopfgruppe {
public:
    Knopfgruppe(int maske, int wort, bool werttexte, std::function<bool(int)> regel = {})
        : maske_(maske), wort_(wort), werttexte_(werttexte), regel_(std::move(regel)) {}

    // With value texts the parameter counts labels and values together: 10 means 5 buttons, and
    // the value of button 2 is text 7.
    int anzahl() const { return werttexte_ ? mskpar(3) / 2 : mskpar(3); }

    void knopf(int k, bool gedrueckt) const {
        Lmknop(mskpar(2), mskpar(1) + k - 1, mskpar(4), text(k), mskpar(4 + k), gedrueckt ? 1 : 0);
        if (werttexte_ && gedrueckt)
            Lmprin(1, 2, mskpar(2) + mskpar(4) + 1, mskpar(1) + k - 1, mskpar(4), msktxt(anzahl() + k), 3);
    }

    // Every button anew, the current one pressed.
    void zeichnen() const {
        for (int k = 1; k <= anzahl(); ++k) knopf(k, k == Wort(wort_));
    }

    // mode 1 draws, 2 acts on a pending hit.
    void lauf(int mode) {
        const int n = anzahl();
        for (int k = 1; k <= n; ++k) {
            std::int32_t result = 0, hit = 0;
            Lmtein(mskpar(2), mskpar(1) + k - 1, mskpar(4), text(k), mskpar(4 + k), result, mode, 1, hit);
            if (mode == 1) {
                if (k == Wort(wort_)) knopf(k, true);
                continue;
            }
            if (hit == 0) continue;
            // The hit is taken: the forward button waits again instead of finding it.
            std::int32_t eins = 1;
            Lmgpma(1, 1, eins);
            const int v = Wort(wort_);
            if (k != v) {
                // The old button is released before the rule is asked. If the rule refuses, the
                // word is unchanged and the knopf call below presses the old button again, with
                // its value text.
                knopf(v, false);
                if (werttexte_) Lmfill(mskpar(1) + v - 1, mskpar(2) + mskpar(4) + 1, 1, mskpar(4), 2);
                if (!regel_ || regel_(k)) Wort(wort_) = k;
            }
            knopf(Wort(wort_), true);
            return;
        }
    }

    // Must precede the other calls of the group: positions, texts and the button count come from
    // the mask read last.
    void lesen() const { rdmsk(kDatei, maske_); }

private:
    std::string text(int k) const { return msktxt(k).substr(0, static_cast<std::size_t>(std::max(0, mskpar(4)))); }

    int maske_;
    int wort_;
    bool werttexte_;
    std::function<bool(int)> regel_;
};

// Length unit u: values that the narrower fields of cm and m cannot show.
bool Laengenregel(int u) {
    Array1<float, 59>& R = grfgeo().RFDM;
    float& tiefe = fdmlst().BV[114];
    // R(1), R(2), R(4) and R(6) may reach just under 100, the other lengths just under 10: 12.5
    // passes in R(1) but not in R(5).
    auto zuGross = [&](int k) { return R[k] >= (k <= 2 || k == 4 || k == 6 ? 100.0f : 10.0f); };
    if (u != 1) {
        bool fragen = tiefe >= 10.0f;
        for (int k = 1; k <= 59; ++k) fragen = fragen || zuGross(k);
        if (fragen) {
            const int ok = Abbr_ok(0, 4);
            // Mask 15 is read again on both answers, because lauf goes on to draw its buttons from
            // it.
            rdmsk(kDatei, 15);
            if (ok != 1) return false;
            for (int k = 1; k <= 59; ++k)
                if (zuGross(k)) R[k] = 0.0f;
            if (tiefe >= 10.0f) tiefe = 0.0f;
        }
    }
    return true;
}

bool Kraftregel(int u) {
    if (u == 1 && Test_f(1) == 2) {
        const int ok = Abbr_ok(0, 3);
        rdmsk(kDatei, 16);
        if (ok != 1) return false;
        Test_f(2);
    }
    return true;
}

bool Klasse1(int typ) { return typ == 1 || typ == 5; }

}  // namespace

// Returns 2 when a load lies outside its open range, else 1; mode 2 also zeroes what lies outside.
// The load-case line may be ten times larger than a detail row: 100000 in table 1 fails in a
// detail row but passes in row 11. Both modes refresh the detail switch and the row count, so mode
// 1 is not a pure query.
int Test_f(int mode) {
    FDMLST& l = fdmlst();
    int ergebnis = 1;
    auto innen = [](float v, float lo, float hi) { return v > lo && v < hi; };
    for (int j = 1; j <= 5; ++j) {
        std::int32_t& detail = Wort(24 + j);
        std::int32_t& zeilen = Wort(5 + j);
        const int n = std::clamp(static_cast<int>(zeilen), 0, 10);
        if (detail != 0) {
            for (int t = 1; t <= kLastTabellen; ++t) {
                Lasttabelle& T = l.tabelle(t);
                const float lo = t == 1 ? -1.0e4f : -1.0e3f;
                const float hi = t == 1 ? 1.0e5f : 1.0e4f;
                bool aussen = false;
                for (int i = 1; i <= n; ++i) aussen = aussen || !innen(T(i, j), lo, hi);
                if (!aussen) continue;
                ergebnis = 2;
                if (mode == 2) {
                    // One value outside clears this table for all counted rows and for the
                    // load-case line.
                    for (int i = 1; i <= n; ++i) T(i, j) = 0.0f;
                    T(11, j) = 0.0f;
                }
            }
            // A detail row counts while it holds a value or a bound cell: its
            // transferred load is a value too.
            detail = 0;
            for (int i = 1; i <= n && detail == 0; ++i)
                for (int t = 1; t <= kLastTabellen; ++t)
                    if (l.tabelle(t)(i, j) != 0.0f || Lwkind(j, i, t) != 0) {
                        detail = 1;
                        break;
                    }
            if (detail == 0) zeilen = 0;
        }
        for (int t = 1; t <= kLastTabellen; ++t) {
            float& v = l.tabelle(t)(11, j);
            if (innen(v, t == 1 ? -1.0e5f : -1.0e4f, t == 1 ? 1.0e6f : 1.0e5f)) continue;
            ergebnis = 2;
            if (mode == 2) v = 0.0f;
        }
    }
    return ergebnis;
}

void Fdm_m1(int& key) {
    int mode = 1;
    Eas();
    rdmsk(kDatei, 5);

    Knopfgruppe typ(11, 1, false);
    Knopfgruppe beton(12, 2, true);
    Knopfgruppe stahl(13, 3, true);
    Knopfgruppe form(8, 37, false);
    Knopfgruppe fuge(14, 4, false);
    Knopfgruppe laenge(15, 5, false, Laengenregel);
    Knopfgruppe kraft(16, 41, false, Kraftregel);

    for (;;) {
        const int typVorher = Wort(1);
        typ.lesen();
        typ.lauf(mode);
        beton.lesen();
        beton.lauf(mode);
        stahl.lesen();
        stahl.lauf(mode);

        const bool wechsel = Klasse1(typVorher) != Klasse1(Wort(1));
        // Shape and joint buttons share this area, so a change of class erases it before the other
        // group appears.
        if (wechsel) Bereich(5, 9);
        if (Klasse1(Wort(1))) {
            if (wechsel || mode == 1) rdmsk(kDatei, 7);
            form.lesen();
            // In mode 2 lauf presses no button without a hit, so a group that has just appeared is
            // drawn in full instead.
            if (wechsel) form.zeichnen();
            else form.lauf(mode);
        } else {
            if (wechsel || mode == 1) rdmsk(kDatei, 17);
            fuge.lesen();
            if (Wort(1) == 4) {
                Bereich(7, 9);
                Wort(4) = 1;
                fuge.knopf(1, true);
            } else {
                if (Wort(4) == 1) fuge.knopf(2, false);
                if (wechsel) fuge.zeichnen();
                else fuge.lauf(mode);
            }
        }
        laenge.lesen();
        laenge.lauf(mode);
        kraft.lesen();
        kraft.lauf(mode);

        Lmclbf();
        mpull_area().help[1] = -101;
        mpull_area().help[2] = 102;
        if (mode == 1) mode = 2;
        std::int32_t endeModus = 2, antwort = 0;
        // Answers 2 and 4 are asked again, 5 starts another pass over the groups, and the rest end
        // the mask.
        do {
            Endc(endeModus, antwort);
        } while (antwort == 2 || antwort == 4);
        if (antwort != 5) {
            key = antwort;
            break;
        }
    }

    Fdmfmt();
    // Types 1 and 5 leave with load case 5 switched off; the other types leave with IFDM1(37) at
    // 1, whatever was chosen before the type changed.
    if (Klasse1(Wort(1))) Wort(24) = 0;
    else Wort(37) = 1;
    Array1<float, 59>& R = grfgeo().RFDM;
    R[18] = static_cast<float>(Wort(1));
    R[47] = Klasse1(Wort(1)) && Wort(37) == 2 ? 1.0f : 0.0f;
}

}  // namespace orv::footing
