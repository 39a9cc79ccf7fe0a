/*
 * Runs the input mask for up to five load cases: on/off switches, names, seven values each, detail
 * rows and the eccentricity kind. A list of fields is walked from the top, with mode_ 1 to draw
 * and mode_ 2 to take input; each field answers with a Schritt that moves the walk, restarts it,
 * redraws the mask or leaves. Values live in fdmlst() and switches in fundih().IFDM1, both shared
 * with the other masks. vorwaerts() waits at the end of a walk and tests the loads before letting
 * go; Lfleave() then derives the overall kind.
 */
#include "footing/input/fundih.h"
#include "footing/input/input.h"
#include "footing/input/loads.h"
#include "masklib/screen/bindfield.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/help.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/table.h"
#include "masklib/screen/winmod.h"
#include "masklib/services/loadxfer.h"
#include "outside/kernutil.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace orv::footing {

using namespace orv::mask;

namespace {

constexpr std::string_view kDatei = "FDMT_EIN.MSK";
constexpr int kMaske = 2;
// Columns of values 1-7 on the value row.
constexpr std::array<int, 8> kSpalte{0, 19, 28, 36, 44, 52, 60, 68};
// Index 0 is a filler here and in the tables beside it, so that load case, value or kind numbers
// counted from 1 can index directly.
constexpr std::array<int, 5> kGruppenHeiss{0, 2, 3, 5, 7};
constexpr std::array<int, 4> kAusmitteHeiss{0, 2, 5, 6};

// Returns a reference, so the same call reads and writes the shared word. Per-case words lie in
// neighbouring blocks: 5+k the number of detail rows, 10+k the kind, 15+k the group button, 19+k
// on/off, 24+k detail rows in use. A k outside 1 to 5 lands in the next block: k = 6 in the first
// one is Wort(11), the kind of case 1.
std::int32_t& Wort(int k) { return fundih().IFDM1[k]; }
float Wert(int j, int i, int k) { return fdmlst().tabelle(j)(i, k); }
// Stored value divided by Faktor() is what the field shows, and the entry is multiplied by it
// before it is stored. Comparisons have to keep to one side of this conversion.
float Faktor() { return fundih().IFDM2[6]; }
std::string Format(int f) { return std::string(fundih().F[f].data(), 4); }
bool Ein(int k) { return Wort(19 + k) == 1; }
bool Gebunden(int k, int i, int j) { return Lwkind(k, i, j) != 0; }

// Setze and Hole write and read one item of the library's position state. Items 6 and 7 are the
// row and column of the field being sought; item 1 is set to 1 where that search must not go on to
// its old target.
void Setze(int item, std::int32_t v) { Lmgpma(1, item, v); }
std::int32_t Hole(int item) {
    std::int32_t v = 0;
    Lmgpma(2, item, v);
    return v;
}


// Has to follow each fill of load case 5's rows, as in Lfline(), schalter() and ausmitte(),
// because those fills reach the frame line at row 22.
void Rahmenlinie() {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    kernutil::TAB_N4(x1, y1, x2, y2, orv_mqw().resolution);
    Lmumra(22, 1, 22, 80, x1, y1, x2 - 2, y2, 10, 1);
}

// Drops the bindings of one value in all its rows; the numbers in the table stay as they are.
void Zelleleeren(int k, int j) {
    for (int i = 1; i <= kLastZeilen; ++i) Lwclr(k, i, j);
}

}  // namespace

// Value 1 shows for every kind, the even values from kind 2 on, and the odd ones from 3 up with
// kind 3. The test for load case 5 must come before the even/odd test, or its values 6 and 7 would
// appear. With kind 2, case 1 shows 1, 2, 4, 6 and case 5 shows 1, 2, 4.
bool value_shown(int k, int j) {
    const int e = Wort(30);
    if (j == 1) return true;
    if (k == 5 && j >= 6) return false;
    if (j % 2 == 0) return e >= 2;
    return e == 3;
}

std::int16_t transfer_unit(int j) { return j <= 3 ? 1 : j <= 5 ? 4 : 5; }

// Empties detail rows 1 to 10 and leaves row 11, the total with its name, untouched. The row count
// comes from shared data, so it is clamped to 0..10 before it is used as an index.
void Lfclear(int k) {
    FDMLST& l = fdmlst();
    const int n = std::clamp(static_cast<int>(Wort(5 + k)), 0, 10);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= kLastTabellen; ++j) l.tabelle(j)(i, k) = 0.0f;
        l.namen(i, k).fill(' ');
    }
    // Bindings are cleared in all ten rows, not just the counted ones, so that none is left behind
    // in a row beyond the count.
    for (int i = 1; i <= 10; ++i)
        for (int j = 1; j <= kLastTabellen; ++j) Lwclr(k, i, j);
    Wort(5 + k) = 0;
}

// Derives kind 1 to 5 of a load case from what is filled: x for the even values, y for the odd
// ones above 1. Both give 3, one gives 2, none gives 1; without a vertical load it becomes 4
// (nothing else filled) or 5. A binding in any row counts as filled, since its number may still
// read zero.
void Lfkind(int k) {
    std::array<bool, 8> gebunden{};
    for (int j = 1; j <= kLastTabellen; ++j)
        for (int i = 1; i <= kLastZeilen; ++i) gebunden[static_cast<std::size_t>(j)] |= Gebunden(k, i, j);
    auto gefuellt = [&](int j) { return Wert(j, 11, k) != 0.0f || gebunden[static_cast<std::size_t>(j)]; };
    const bool x = gefuellt(2) || gefuellt(4) || gefuellt(6);
    const bool y = gefuellt(3) || gefuellt(5) || gefuellt(7);
    int art = x && y ? 3 : (x || y ? 2 : 1);
    if (Wert(1, 11, k) < 1.0e-8f && !gebunden[1]) art = art == 1 ? 4 : 5;
    // The result is then cut to the chosen eccentricity kind, because values hidden by it keep
    // their numbers. With kind 2 chosen, values 2 and 3 filled give 3, cut to 2; value 3 alone
    // gives 2, but x is false, so it ends as 1.
    const int e = Wort(30);
    if (e < art && art < 4) art = e;
    if (e == 1 && art == 5) art = 4;
    if (e == 2 && !x) {
        if (art == 2) art = 1;
        else if (art == 5) art = 4;
    }
    Wort(10 + k) = art;
}

// Block 25 supplies the text and its column, then block 45 is loaded again. Without that last step
// the next R(k) would read its row from the wrong block.
void Lfshow(int k) {
    Lfkind(k);
    rdmsk(kDatei, 25);
    const int t = Wort(10 + k);
    Lmtext(3 * k + 5, 44, 35, mskpar(t + 4), msktxt(t));
    rdmsk(kDatei, 45);
}

void Lfline(int k) {
    Lmfill(mskpar(k + 7) + 2, 20, 1, 55, 2);
    if (k == 5) Rahmenlinie();
}

// Steps back over a bound value when the position search is looking for exactly this field. Item 1
// is set so the search ends, and result 2 is the key for "back"; wert() acts on the return value
// 1.
int Lfbound(int row, int column, int k, int i, int j, int& result) {
    const std::int32_t zustand = Hole(1);
    if (zustand == 1 || Hole(6) != row || Hole(7) != column || !Gebunden(k, i, j)) return 0;
    Setze(1, 1);
    result = 2;
    return 1;
}

// Takes the highest kind among the switched-on cases as the overall one, for example kinds 1 and 3
// give 3. Wort(31) counts cases 1 to 4 only, although case 5 can take part in the kind.
void Lfleave(int entry) {
    int ein = 0;
    for (int k = 1; k <= 4; ++k) ein += Ein(k) ? 1 : 0;
    Wort(31) = ein;
    const int typ = Wort(1);
    const int n = typ != 1 && typ != 5 && Ein(5) ? 5 : 4;
    int art = 0;
    for (int k = 1; k <= n; ++k)
        if (Ein(k)) art = std::max<int>(art, Wort(10 + k));
    // Kind 2 may come from odd values alone. If no even value of a switched-on case is filled or
    // bound, the overall kind becomes 4. Value 6 is skipped as soon as case 5 takes part.
    if (art == 2) {
        bool x = false;
        for (int k = 1; k <= n; ++k) {
            if (!Ein(k)) continue;
            for (int j : {2, 4, 6}) {
                if (j == 6 && n != 4) continue;
                x = x || Wert(j, 11, k) != 0.0f;
                for (int i = 1; i <= kLastZeilen; ++i) x = x || Gebunden(k, i, j);
            }
        }
        if (!x) art = 4;
    }
    Wort(40) = art;
    // BV[38] is preset only when the kind has changed since the mask was drawn. The user can edit
    // it in the next mask, and an unconditional preset would overwrite that entry each time this
    // mask is left.
    if (art != entry) fdmlst().BV[38] = art == 1 ? 1.0f : 1.4f;
}

namespace {

// One step of the walk over the mask's fields.
struct Feld {
    enum Art { Name, Wert, Detail, Gruppe, Schalter, Ausmitte } art;
    int k = 0;  // load case, or the eccentricity kind of an Ausmitte button
    int j = 0;  // value
};

// What a field asks the walk to do next.
enum class Schritt { Weiter, Zurueck, Nochmal, Oben, Vorwaerts, Neu, Verlassen };

class Maske2 {
public:
    // The outer loop draws the mask, the inner one repeats walks over it. Neu breaks out to a full
    // redraw, Verlassen ends the mask, and any other step starts a new walk at the first field.
    int lauf() {
        // Entry.
        if (Wort(1) != 2 && Wort(1) != 3 && Wort(1) != 4)
            for (int j = 1; j <= kLastTabellen; ++j) Zelleleeren(5, j);
        fehler_ = 0;
        bildauf_ = 0;
        for (;;) {
            zeichnen();
            for (;;) {
                const Schritt s = gang();
                if (s == Schritt::Verlassen) {
                    Lfleave(wort40_);
                    return ergebnis_;
                }
                if (s == Schritt::Neu) break;
            }
        }
    }

private:
    // Step 3: the whole mask drawn anew.
    void zeichnen() {
        mode_ = 1;
        // Footing types 1 and 5 have no load case 5, so its switch and fields are not offered.
        n_ = Wort(1) == 1 || Wort(1) == 5 ? 4 : 5;
        wort40_ = Wort(40);
        neuLastfall_ = 0;
        neuAusmitte_ = 0;
        Eas();
        rdmsk(kDatei, Wort(41) == 2 ? 41 : 40);
        std::int32_t a = 0, b = 0, c = 0, d = 0;
        tabelle(0, a, b, c, d);
        rdmsk(kDatei, 24);
        Lmtueb(-3, 46, 30, msktxt(1));
    }

    // Row of load case k, read from the block loaded last. Block 45 must be current, which is why
    // each method that loads another block or calls another mask loads 45 again.
    int R(int k) const { return mskpar(k + 7); }

    // Builds the walk order from the present switches and kind. With type 2, kind 2 and only case
    // 1 on, case 1 gives name, values 1, 2, 4, 6, detail, group and switch, that is 8 fields; the
    // 4 other switches and 3 kind buttons make 15.
    std::vector<Feld> felder() const {
        std::vector<Feld> f;
        for (int k = 1; k <= n_; ++k) {
            if (Ein(k)) {
                f.push_back({Feld::Name, k, 0});
                for (int j = 1; j <= kLastTabellen; ++j)
                    if (value_shown(k, j)) f.push_back({Feld::Wert, k, j});
                f.push_back({Feld::Detail, k, 0});
                if (k <= 4) f.push_back({Feld::Gruppe, k, 0});
            }
            f.push_back({Feld::Schalter, k, 0});
        }
        for (int e = 1; e <= 3; ++e)
            if (e != 1 || (Wort(1) != 4 && Wort(1) != 5)) f.push_back({Feld::Ausmitte, e, 0});
        return f;
    }

    // A jump to a field position through the library's walk, kept in slot 1.
    void springen(int row, int column) {
        Setze(6, row);
        Setze(7, column);
        Savepos(1, kMaske);
        Savepos(2, kMaske);
    }

    // A hit on a button is taken; a pending jump goes on to the field position.
    static void treffer() {
        Setze(3, 0);
        Setze(4, 0);
    }

    // One walk from the top (step 4) up to a step that leaves it.
    Schritt gang() {
        rdmsk(kDatei, 45);
        if (mode_ == 1 && neuLastfall_ == 0 && neuAusmitte_ == 0) {
            // Clears the stretch between the load-case switches and the kind buttons in row 23.
            // With switches 6 wide, kind buttons 8 wide and n_ = 5, it starts at column 33 and is
            // 79 - 24 - 33 = 22 long.
            const int spalte = mskpar(5) * n_ + 3;
            Lmtief(23, spalte, 79 - 3 * mskpar(13) - spalte, "");
        }
        neuAusmitte_ = 0;
        // Types 4 and 5 have no button for kind 1, so a stored 1 is raised before felder() reads
        // it.
        if ((Wort(1) == 4 || Wort(1) == 5) && Wort(30) == 1) Wort(30) = 2;

        std::vector<Feld> f = felder();
        std::size_t p = 0;
        int zuletzt = 0;  // the load case whose fields were begun last
        while (p < f.size()) {
            const Feld& feld = f[p];
            if (feld.art != Feld::Ausmitte && feld.k != zuletzt) {
                zuletzt = feld.k;
                // After a case was switched on only its own fields are drawn; the first field of a
                // later case ends the pass.
                if (neuLastfall_ != 0 && feld.k > neuLastfall_) return vorwaerts();
                // The saved position is restored once, and not before input mode, since a drawing
                // pass takes no input.
                if (fehler_ == 1 && mode_ == 2) {
                    fehler_ = 0;
                    Savepos(2, kMaske);
                }
                if (Ein(feld.k)) {
                    if (mode_ == 1) marken(feld.k);
                    alternativen(feld.k);
                }
            }
            if (feld.art == Feld::Ausmitte && neuLastfall_ != 0) return vorwaerts();
            Schritt s = Schritt::Weiter;
            switch (feld.art) {
                case Feld::Name: s = name(feld.k); break;
                case Feld::Wert: s = wert(feld.k, feld.j); break;
                case Feld::Detail: s = detail(feld.k); break;
                case Feld::Gruppe: gruppe(feld.k); break;
                case Feld::Schalter: {
                    const int eingeschaltet = schalter(feld.k);
                    if (eingeschaltet != 0) {
                        // Its fields are drawn; the next load case ends the drawing.
                        f = felder();
                        p = 0;
                        while (f[p].k != eingeschaltet || f[p].art != Feld::Name) ++p;
                        // Forces the start-of-case work (markers and proposals) to run again for
                        // the new case. feld refers into the list just replaced, so the loop must
                        // continue here without touching it.
                        zuletzt = 0;
                        continue;
                    }
                    break;
                }
                case Feld::Ausmitte: s = ausmitte(feld.k); break;
            }
            switch (s) {
                case Schritt::Weiter: ++p; break;
                case Schritt::Zurueck:
                    if (p > 0) --p;
                    break;
                case Schritt::Nochmal: break;
                case Schritt::Oben: return Schritt::Oben;
                case Schritt::Vorwaerts: return vorwaerts();
                case Schritt::Neu: return Schritt::Neu;
                case Schritt::Verlassen: return Schritt::Verlassen;
            }
            // A changed eccentricity kind or switch changes the fields.
            if (s == Schritt::Weiter || s == Schritt::Zurueck) {
                std::vector<Feld> jetzt = felder();
                if (jetzt.size() != f.size()) {
                    // Keep the place: the field now at index p is the one after.
                    const Feld naechstes = p < f.size() ? f[p] : Feld{Feld::Ausmitte, 4, 0};
                    f = std::move(jetzt);
                    p = 0;
                    while (p < f.size() && !(f[p].art == naechstes.art && f[p].k == naechstes.k &&
                                             f[p].j == naechstes.j))
                        ++p;
                }
            }
        }
        return vorwaerts();
    }

    // Markers "(*)" under the values whose detail rows are bound.
    void marken(int k) const {
        // Column 8 * j + 16 runs from 24 for value 1 to 72 for value 7. Blanks are printed where
        // nothing is bound, which wipes a marker left from before.
        for (int j = 1; j <= kLastTabellen; ++j) {
            bool b = false;
            for (int i = 1; i <= 10; ++i) b = b || Gebunden(k, i, j);
            Lmprin(1, 2, 8 * j + 16, R(k) + 2, 3, b ? "(*)" : "   ", 3);
        }
    }

    // Proposals come from the nearest switched-on case before k, or from k itself if there is
    // none. With cases 1 and 3 on, case 4 is offered the name and values of case 3.
    void alternativen(int k) {
        int von = k;
        for (int q = k - 1; q >= 1; --q)
            if (Ein(q)) {
                von = q;
                break;
            }
        const auto& name = fdmlst().namen(11, von);
        altName_.assign(name.data(), name.size());
        for (int j = 1; j <= kLastTabellen; ++j) alt_[static_cast<std::size_t>(j)] = Wert(j, 11, von) / Faktor();
    }

    // The name is stored only for a key outside 1 to 5. "Back" jumps to the last value of the
    // previous switched-on case, and key 5 to the first such case, or out of the mask if none lies
    // before k.
    Schritt name(int k) {
        auto& name = fdmlst().namen(11, k);
        const std::string alt(name.data(), name.size());
        float v = 0.0f, a = 0.0f, out = 0.0f;
        int key = 0;
        std::string text;
        mpull_area().help[1] = -130;
        mpull_area().help[2] = 131;
        Fne(19, R(k), 24, alt, v, "S", a, altName_, key, mode_, out, text);
        if (mode_ == 2 && key == 1) {
            int k2 = 0;
            Fne(19, R(k), 24, alt, v, "S", a, altName_, k2, 1, out, text);
        }
        int erster = 0;
        for (int q = 1; q < k && erster == 0; ++q)
            if (Ein(q)) erster = q;
        switch (key) {
            case 5:
                if (k == 1 || erster == 0) {
                    ergebnis_ = 5;
                    return Schritt::Verlassen;
                }
                springen(R(erster), 19);
                return Schritt::Oben;
            case 2: {
                int vor = 0;
                for (int q = k - 1; q >= 1 && vor == 0; --q)
                    if (Ein(q)) vor = q;
                if (k == 1 || vor == 0) return Schritt::Oben;
                // The target column must belong to a value that the current kind shows: 68 is
                // value 7, 60 is value 6 and 19 is value 1.
                springen(R(vor) + 1, Wort(30) == 3 ? 68 : Wort(30) == 2 ? 60 : 19);
                return Schritt::Oben;
            }
            case 1: return Schritt::Vorwaerts;
            case 3: ergebnis_ = 3; return Schritt::Verlassen;
            case 4: return Schritt::Weiter;
            default:
                // The stored name has a fixed length, so shorter text is padded with blanks and
                // longer text is cut before copying.
                text.resize(name.size(), ' ');
                std::copy_n(text.begin(), name.size(), name.begin());
                return Schritt::Weiter;
        }
    }

    // The field of value j shown once (after a binding was copied into it).
    void zeigen(int k, int j) {
        float v = Wert(j, 11, k) / Faktor(), a = 0.0f, out = 0.0f;
        int key = 0;
        std::string text;
        set_field_binding_number(Lwkind(k, 11, j));
        Fne(kSpalte[static_cast<std::size_t>(j)], R(k) + 1, 0, Format(j == 1 ? 1 : 2), v, "N", a, "", key, 1, out,
            text);
    }

    // Handles one total in row 11: prepare the binding menu, let the field run, close the menu,
    // then check and store. Keys 1 to 5 return before the store, so the table keeps its old value
    // for them.
    Schritt wert(int k, int j) {
        const int row = R(k) + 1;
        const int column = kSpalte[static_cast<std::size_t>(j)];
        float v = Wert(j, 11, k) / Faktor();
        mpull_area().help[1] = -130;
        mpull_area().help[2] = 131;
        field_binding().unit = transfer_unit(j);
        Loadmenu(1, k, 11, j, 0, 0, 0);
        // Loadmenu leaves the field unbound as the window module sees it.
        set_field_binding_number(Lwkind(k, 11, j));
        int key = 0;
        if (Lfbound(row, column, k, 11, j, key) == 1) return Schritt::Zurueck;
        float out = v;
        std::string text;
        Fne(column, row, 0, Format(j == 1 ? 1 : 2), v, "N", alt_[static_cast<std::size_t>(j)], "", key, mode_, out,
            text);
        if (Loadmenu(0, k, 11, j, 0, 0, 0) == 1) zeigen(k, j);
        switch (key) {
            case 1: return Schritt::Vorwaerts;
            case 2: return Schritt::Zurueck;
            case 3: ergebnis_ = 3; return Schritt::Verlassen;
            case 4: return Schritt::Weiter;
            case 5: return Schritt::Oben;
            default: break;
        }
        const bool gebunden = Gebunden(k, 11, j);
        if (j == 1) {
            // Only an unbound vertical load is tested by its typed number. A bound one is judged
            // by the value it transfers, and if that is too small the binding dialog opens before
            // the field is asked again.
            if (!gebunden && out * Faktor() < 1.0e-5f) {
                Hlpnum(-106);
                return Schritt::Nochmal;
            }
            double transferiert = 0.0;
            if (gebunden) Lwvalue(transferiert, k, 11, j);
            if (gebunden && transferiert < 1.0e-5) {
                Hlpnum(-106);
                field_binding().unit = transfer_unit(1);
                Loadmenu(1, k, 11, j, 0, 0, 0);
                std::int32_t auswahl = Lwkind(k, 11, j);
                ShowLoadBindDialog(auswahl);
                Loadmenu(0, k, 11, j, 0, 0, 0);
                return Schritt::Nochmal;
            }
        }
        // A new or bound total no longer matches existing detail rows, so the user is asked first.
        // The 0.01 margin is in shown units and ignores rounding by the display format. The
        // position is saved and restored around the question, which takes input of its own.
        if (Wort(24 + k) == 1 && (std::fabs(out - v) > 0.01f || (mode_ == 2 && gebunden))) {
            Savepos(1, kMaske);
            const int ok = Abbr_ok(k, 1);
            Savepos(2, kMaske);
            if (ok != 1) {
                Lwclr(k, 11, j);
                return Schritt::Nochmal;
            }
            // On to the next value the kind shows; after the last one the walk goes on
            // by itself (a jump to a hidden column would never end).
            int naechster = 0;
            // With kind 2, case 1 goes from value 2 to value 4 in column 44, skipping hidden value
            // 3. Case 5 finds nothing after value 4, so item 1 is set instead.
            for (int q = j + 1; q <= kLastTabellen && naechster == 0; ++q)
                if (value_shown(k, q)) naechster = q;
            if (naechster == 0) Setze(1, 1);
            else Setze(7, kSpalte[static_cast<std::size_t>(naechster)]);
            detailknopf(k);
            Lfline(k);
        }
        fdmlst().tabelle(j)(11, k) = out * Faktor();
        if (mode_ == 2) Lfshow(k);
        return Schritt::Weiter;
    }

    void detailknopf(int k) const { Lmknop(76, R(k) + 1, 3, " D ", 2, Wort(24 + k) == 1 ? 1 : 0); }

    // Kind 4 skips the question. Rows are cleared only when detail input was not in use before, so
    // reopening existing rows keeps them. Returning Neu redraws the whole mask after Fdm_md().
    Schritt detail(int k) {
        if (mode_ == 1) {
            detailknopf(k);
            return Schritt::Weiter;
        }
        std::int32_t r = 0, hit = 0;
        Lmtein(76, R(k) + 1, 3, " D ", 2, r, 2, 1, hit);
        if (hit == 0) return Schritt::Weiter;
        treffer();
        // The question and the detail mask wait for their own input; the walk comes
        // back to the field position through slot 1.
        Setze(1, 1);
        Savepos(1, kMaske);
        fehler_ = 1;
        if (Wort(10 + k) != 4 && Wort(24 + k) != 1 && Abbr_ok(k, 2) != 1) return Schritt::Oben;
        if (Wort(24 + k) != 1) Lfclear(k);
        Fdm_md(k);
        rdmsk(kDatei, 45);
        detailknopf(k);
        return Schritt::Neu;
    }

    void gruppe(int k) {
        const std::string t = msktxt(6).substr(0, 15);
        const int heiss = kGruppenHeiss[static_cast<std::size_t>(k)];
        if (mode_ == 1) return;  // drawn with the load-case switch
        std::int32_t r = 0, hit = 0;
        Lmtein(3, R(k) + 1, 15, t, heiss, r, 2, 1, hit);
        if (hit == 0) return;
        treffer();
        // The toggle relies on the word holding 0 or 1, as do the other switches flipped this way.
        Wort(15 + k) = 1 - Wort(15 + k);
        Lmknop(3, R(k) + 1, 15, t, heiss, Wort(15 + k));
    }

    // The load-case switch; the load case when it was switched on, else 0.
    int schalter(int k) {
        const int breite = mskpar(5);
        const int spalte = (k - 1) * breite + 2;
        const int heiss = k == 5 ? 2 : mskpar(6);
        const std::string t = msktxt(k).substr(0, static_cast<std::size_t>(std::max(0, breite)));
        bool getroffen = false;
        if (mode_ == 2) {
            std::int32_t r = 0, hit = 0;
            Lmtein(spalte, 23, breite, t, heiss, r, 2, 1, hit);
            getroffen = hit != 0;
        }
        if (getroffen) {
            treffer();
            Wort(19 + k) = 1 - Wort(19 + k);
            // Switching off removes bindings and detail rows, but the name and totals in row 11
            // remain and appear again when the case is switched back on.
            if (!Ein(k)) {
                Lmfill(R(k), 2, 3, 77, 2);
                for (int j = 1; j <= kLastTabellen; ++j) Zelleleeren(k, j);
                // Detail rows of a switched-off load case would reach the listing
                // under a line they no longer sum to.
                Lfclear(k);
                Wort(24 + k) = 0;
                if (k == 5) Rahmenlinie();
                // A position on the vanished rows could not be reached any more, so the search for
                // it is ended.
                const int zeile = Hole(6);
                if (zeile == R(k) || zeile == R(k) + 1) Setze(1, 1);
            }
        }
        if (getroffen || mode_ == 1) {
            Lmknop(spalte, 23, breite, t, heiss, Ein(k) ? 1 : 0);
            if (mode_ == 1 && Ein(k)) {
                Lfshow(k);
                std::string label = msktxt(k + 10);
                // For an all-blank text the search gives npos, and npos + 1 wraps to 0, so the
                // label becomes empty.
                label.erase(label.find_last_not_of(' ') + 1);
                Lmprin(1, 2, 2, R(k), static_cast<int>(label.size()), label, 3);
                if (k <= 4)
                    Lmknop(3, R(k) + 1, 15, msktxt(6).substr(0, 15), kGruppenHeiss[static_cast<std::size_t>(k)],
                           Wort(15 + k));
            }
        }
        if (getroffen && Ein(k)) {
            Savepos(1, kMaske);
            neuLastfall_ = k;
            // Drawing mode lasts for the fields of this case; the walk rebuilds its list and
            // starts at the name.
            mode_ = 1;
            fehler_ = 1;
            return k;
        }
        return 0;
    }

    Schritt ausmitte(int e) {
        const int breite = mskpar(13);
        const int spalte = 80 - breite * (4 - e);
        const std::string t = msktxt(e + 7).substr(0, static_cast<std::size_t>(std::max(0, breite)));
        const int heiss = kAusmitteHeiss[static_cast<std::size_t>(e)];
        if (mode_ == 1) {
            Lmknop(spalte, 23, breite, t, heiss, Wort(30) == e ? 1 : 0);
            return Schritt::Weiter;
        }
        std::int32_t r = 0, hit = 0;
        Lmtein(spalte, 23, breite, t, heiss, r, 2, 1, hit);
        if (hit == 0) return Schritt::Weiter;
        treffer();
        const int alt = Wort(30);
        if (e == alt) return Schritt::Vorwaerts;
        // A higher kind adds fields, so a drawing pass follows. Wort(30) must be set before
        // Lfshow(), because Lfkind() cuts its result to it.
        if (e > alt) {
            mode_ = 1;
            Wort(30) = e;
            neuAusmitte_ = 1;
            for (int k = 1; k <= n_; ++k)
                if (Ein(k)) Lfshow(k);
            return Schritt::Oben;
        }
        Savepos(1, kMaske);
        fehler_ = 1;
        // Has to run before the columns are cleared and while the old position is still known, so
        // that the next walk does not look for a hidden field.
        verschieben(e);
        for (int k = 1; k <= n_; ++k) {
            if (!Ein(k)) continue;
            auto leeren = [&](std::initializer_list<int> tabellen) {
                for (int j : tabellen) {
                    Lmfill(R(k) + 1, kSpalte[static_cast<std::size_t>(j)], 2, 7, 2);
                    Zelleleeren(k, j);
                }
            };
            // From 3 to 1 both lists are cleared, from 3 to 2 only the odd values, from 2 to 1 the
            // even ones. Screen and bindings are cleared, while the numbers stay in the tables and
            // show again if the kind is raised.
            if (e == 1) leeren({2, 4, 6});
            if (alt == 3) leeren({3, 5, 7});
            if (k == 5) Rahmenlinie();
        }
        Lmknop(80 - breite * (4 - alt), 23, breite, msktxt(alt + 7).substr(0, static_cast<std::size_t>(breite)),
               kAusmitteHeiss[static_cast<std::size_t>(alt)], 0);
        Lmknop(spalte, 23, breite, t, heiss, 1);
        Wort(30) = e;
        for (int k = 1; k <= n_; ++k)
            if (Ein(k)) Lfshow(k);
        return Schritt::Oben;
    }

    // The saved field position off a value field that the lower kind e hides.
    void verschieben(int e) {
        const int zeile = Hole(6), spalte = Hole(7);
        int k = 0;
        for (int q = 1; q <= n_ && k == 0; ++q)
            if (R(q) + 1 >= zeile) k = q;
        if (k == 0 || zeile != R(k) + 1 || !Ein(k)) return;
        // Gives the name field of the next switched-on case, or row 25, column 76 if there is
        // none.
        auto zumNaechsten = [&] {
            for (int q = k + 1; q <= n_; ++q)
                if (Ein(q)) return std::pair{R(q), 19};
            return std::pair{25, 76};
        };
        std::pair<int, int> neu{zeile, spalte};
        // Going down to kind 2, column 68 moves to the next case, 36 (value 3) to 44 (value 4),
        // and 52 to 60, except in case 5, where value 6 is hidden. Column 19 stays for each kind.
        if ((e == 1 && spalte > 19) || (e == 2 && spalte > 60)) neu = zumNaechsten();
        else if (e == 2 && spalte == 36) neu = {zeile, 44};
        else if (e == 2 && spalte == 52) neu = k == 5 ? std::pair{25, 76} : std::pair{zeile, 60};
        else return;
        Setze(6, neu.first);
        Setze(7, neu.second);
        Savepos(1, kMaske);
    }

    // Called when a walk ends or a field sends the user forward. It returns only Oben or
    // Verlassen; answer 4 and the messages without a target field loop back to the wait.
    Schritt vorwaerts() {
        for (;;) {
            Lmclbf();
            std::int32_t antwort = 0;
            Endc(mode_, antwort);
            switch (antwort) {
                case 2: {
                    int letzter = 0;
                    for (int k = 1; k <= n_; ++k)
                        if (Ein(k)) letzter = k;
                    if (letzter == 0) return Schritt::Oben;
                    const int e = Wort(30);
                    int spalte = e == 3 ? 68 : e == 2 ? 60 : 19;
                    // Case 5 ends at value 5 or 4, so its last column is 52 for kind 3 and 44 for
                    // kind 2.
                    if (letzter == 5 && e >= 2) spalte = e == 3 ? 52 : 44;
                    springen(R(letzter) + 1, spalte);
                    return Schritt::Oben;
                }
                case 5: {
                    bool keiner = true;
                    for (int k = 1; k <= 5; ++k) keiner = keiner && !Ein(k);
                    // With no case on from the start, the first two answers of 5 raise the counter
                    // to 1 and 2 and restart the walk; the third leaves the mask.
                    if (keiner && bildauf_ == 2) {
                        ergebnis_ = 5;
                        return Schritt::Verlassen;
                    }
                    ++bildauf_;
                    neuLastfall_ = 0;
                    return Schritt::Oben;
                }
                case 3: ergebnis_ = 3; return Schritt::Verlassen;
                case 4: continue;
                default: break;
            }
            if (const int k = ohneVertikallast(); k != 0) {
                Hlpnum(-106);
                springen(R(k) + 1, 19);
                fehler_ = 1;
                return Schritt::Oben;
            }
            bool eins = false;
            for (int k = 1; k <= 4; ++k) eins = eins || Ein(k);
            if (!eins && !Ein(5)) {
                Hlpnum(-107);
                continue;
            }
            // Load case 5 alone is not enough: at least one of cases 1 to 4 must be on.
            if (!eins) {
                Hlpnum(-281);
                continue;
            }
            ergebnis_ = antwort;
            return Schritt::Verlassen;
        }
    }

    // The first switched-on load case whose vertical load is missing or not positive.
    // A switched-off one is not tested: mask 1 switches load case 5 off for types 1 and
    // 5 and its bindings are cleared on entry, so it could never be mended here.
    static int ohneVertikallast() {
        // Three tests per case: a bound total that transfers nothing positive, detail rows whose
        // sum is not positive, and an empty total without any binding. Rows of 30 and -30 sum to 0
        // and are refused by the second test even if the total reads otherwise.
        for (int k = 1; k <= 5; ++k) {
            if (!Ein(k)) continue;
            bool zeileGebunden = false;
            for (int i = 1; i <= kLastZeilen; ++i) zeileGebunden = zeileGebunden || Gebunden(k, i, 1);
            double v = 0.0;
            if (Gebunden(k, 11, 1)) Lwvalue(v, k, 11, 1);
            const bool a = Gebunden(k, 11, 1) && v < 1.0e-5;
            bool b = false;
            if (Wort(24 + k) == 1) {
                double summe = 0.0;
                for (int i = 1; i <= 10; ++i) {
                    double w = Wert(1, i, k);
                    if (Gebunden(k, i, 1)) Lwvalue(w, k, i, 1);
                    summe += w;
                }
                b = summe < 1.0e-5;
            }
            // Written as a negated comparison so that a NaN is refused as well.
            const bool c = !(Wert(1, 11, k) > 0.0f) && !zeileGebunden;
            if (a || b || c) return k;
        }
        return 0;
    }

    int mode_ = 1;
    int n_ = 5;
    int wort40_ = 0;
    int neuLastfall_ = 0;  // the load case drawn after it was switched on
    int neuAusmitte_ = 0;  // a higher eccentricity kind is being drawn
    int fehler_ = 0;       // the field position of slot 1 is restored at the next walk
    int bildauf_ = 0;      // PgUp results of the forward button
    int ergebnis_ = 0;
    std::string altName_;
    std::array<float, 8> alt_{};
};

}  // namespace

void Fdm_m2(int& key) {
    Maske2 m;
    key = m.lauf();
}

}  // namespace orv::footing
