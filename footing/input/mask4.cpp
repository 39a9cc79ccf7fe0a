/*
 * Runs one input screen for footing dimensions held in the shared data behind fundih() and
 * grfgeo(). Fdm_m4 builds a Maske4, whose lauf() prepares dependent values, draws picture, labels
 * and buttons, then loops over a step number: each step function returns the next step, be it a
 * field, the buttons, the forward prompt or the exit. The same walk serves two purposes: in mode 1
 * it only displays the fields, otherwise it edits them. Flags in the shared words decide which
 * fields take part, so a button that flips one sends the walk round again in mode 1.
 */
#include "footing/input/drawing.h"
#include "footing/input/fundih.h"
#include "footing/input/gruppen.h"
#include "footing/input/input.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/help.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/screen.h"

#include <algorithm>
#include <string>

namespace orv::footing {

using namespace orv::mask;

using namespace gruppe;

namespace {

constexpr std::string_view kDatei = "FDMT_EIN.MSK";
constexpr int kMaske = 4;
constexpr int kFelder = 30;
// Walk steps beside the field numbers.
constexpr int kKnoepfe = kFelder + 1;
// The step values share one int with field numbers 1 to 30, so they must stay outside that range
// and differ from kKnoepfe, which is 31.
constexpr int kOben = 100;
constexpr int kWarten = 0;
constexpr int kVerlassen = -1;

// Returns a reference into the shared block, so an assignment through Wort() or R() changes the
// stored data at once. The index is not checked.
std::int32_t& Wort(int k) { return fundih().IFDM1[k]; }
float& R(int k) { return grfgeo().RFDM[k]; }
// Divisor between stored and displayed lengths: with 0.01 here, a stored 2.5 is shown as 250, and
// an entry of 250 is multiplied back to 2.5.
float Laenge() { return fundih().IFDM2[5]; }
// Copies exactly four characters, so the format entry needs no terminating zero.
std::string Format(int f) { return std::string(fundih().F[f].data(), 4); }

void Setze(int item, std::int32_t v) { Lmgpma(1, item, v); }
std::int32_t Hole(int item) {
    std::int32_t v = 0;
    Lmgpma(2, item, v);
    return v;
}

bool Typ2() { return Wort(1) == 2; }
bool Hoehe() { return Wort(38) == 1; }

// The label lines of mask n at their own places; erased (colour 2) instead when
// `loeschen`.
void Beschriften(int n, bool loeschen = false) {
    // mskpar() and msktxt() take no mask number, so the mask has to be loaded before they are
    // asked.
    rdmsk(kDatei, n);
    // Clamped at zero because a negative width cast to size_t below would become huge and let the
    // whole text through.
    const int breite = std::max(0, mskpar(4));
    for (int i = 1; i <= std::min(5, mskpar(3)); ++i) {
        const int reihe = mskpar(2 * i + 3), spalte = mskpar(2 * i + 4);
        if (loeschen) {
            Lmfill(reihe, spalte, 1, breite, 2);
            continue;
        }
        const std::string t = msktxt(i).substr(0, static_cast<std::size_t>(breite));
        // A blank line is not printed, so it cannot wipe what already stands there. Erasing
        // branches off earlier and therefore clears the place of blank lines too.
        if (t.find_first_not_of(' ') == std::string::npos) continue;
        Lmprin(1, 2, spalte, reihe, breite, t, 3);
    }
}

// Label mask for the second-height fields. Drawing and erasing both take the number from here, so
// they hit the same places.
int Hoehenmaske() { return Klasse1() ? 100 : Typ2() ? 103 : 101; }

// A button of mask 102 as read: row, column, width, text and hot key.
struct Knopf {
    int reihe = 0, spalte = 0, breite = 0;
    std::string text;
    int heiss = 0;
};

class Maske4 {
public:
    int lauf() {
        wiederanlauf_ = 0;
        mode_ = 1;
        ergebnis_ = 4;
        Eas();
        // With Wort(30) at 1 both positions are forced to the middle, with 2 only R(6). For R(1) =
        // 2.0 and R(2) = 3.0 that gives R(4) = 1.0 and R(6) = 1.5.
        if (Wort(30) == 1) {
            R(4) = R(1) / 2.0f;
            R(6) = R(2) / 2.0f;
        } else if (Wort(30) == 2) {
            R(6) = R(2) / 2.0f;
        }
        if (!Hoehe()) {
            R(10) = R(11) = R(3);
            R(12) = R(13) = 0.0f;
        }
        // Taken after the defaults above, so the height button has values to put back even if the
        // second height was off on entry.
        hoehe_ = R(11);
        kragX_ = R(12);
        kragY_ = R(13);
        R(59) = static_cast<float>(Wort(4));
        if (Rund()) R(7) = R(5);

        rdmsk(kDatei, 80);
        // The number picks a text line of mask 80, so a value outside 1 to 3 is pulled to the
        // nearest end.
        const int unit = std::clamp(static_cast<int>(Wort(5)), 1, 3);
        Lmprin(1, 2, mskpar(2), mskpar(1), mskpar(4), msktxt(unit).substr(0, static_cast<std::size_t>(std::max(0, mskpar(4)))), 3);
        Geopic();
        beschriftung();
        // Has to precede the walk, because def() places field 30 from the geometry of
        // ausmitteKnopf_.
        knopfmaske();
        knoepfeZeichnen();

        int f = kOben;
        // Ends only through verlassen(), which stores the result code and returns kVerlassen.
        for (;;) {
            if (f == kOben) f = oben();
            else if (f == kWarten) f = vorwaerts();
            else if (f == kKnoepfe) f = knoepfe();
            else if (f == kVerlassen) break;
            else f = feld(f);
        }
        Wort(57) = 1;
        return ergebnis_;
    }

private:
    static void beschriftung() {
        Beschriften(82);
        Beschriften(Rund() ? 86 : 85);
        if (Koecher()) Beschriften(88);
        if (Im()) {
            Beschriften(Wort(1) == 3 ? 91 : 90);
            Beschriften(Wort(1) == 3 ? 93 : 92);
        }
        if (Typ2()) {
            Beschriften(94);
            Beschriften(96);
        }
        Beschriften(Im() ? 99 : 98);
        if (Hoehe()) Beschriften(Hoehenmaske());
    }

    // Mask 102: the three buttons.
    void knopfmaske() {
        rdmsk(kDatei, 102);
        // The row, column and width arguments are parameter indices of the loaded mask, not screen
        // positions. Values and text are copied into the Knopf, so loading another mask later does
        // not disturb it.
        auto knopf = [](int zeile, int reihe, int spalte, int breite, int heiss) {
            const int n = std::max(0, mskpar(breite));
            return Knopf{mskpar(reihe), mskpar(spalte), n, msktxt(zeile).substr(0, static_cast<std::size_t>(n)), heiss};
        };
        hoeheKnopf_ = knopf(1, 5, 6, 7, 3);
        bildKnopf_ = knopf(2, 8, 9, 10, 5);
        // All three variants share row and column parameters 11 and 12, but each has its own text
        // line and width parameter.
        if (Wort(30) == 2) ausmitteKnopf_ = knopf(3, 11, 12, 13, 2);
        else if (Typ2()) ausmitteKnopf_ = knopf(5, 11, 12, 15, 2);
        else ausmitteKnopf_ = knopf(4, 11, 12, 14, 2);
    }

    static void zeichnen(const Knopf& k, bool gedrueckt) {
        Lmknop(k.spalte, k.reihe, k.breite, k.text, k.heiss, gedrueckt ? 1 : 0);
    }
    static bool getroffen(const Knopf& k) {
        std::int32_t r = 0, hit = 0;
        Lmtein(k.spalte, k.reihe, k.breite, k.text, k.heiss, r, 2, 1, hit);
        return hit != 0;
    }

    bool mitAusmitteKnopf() const { return Wort(30) == 2 || Wort(30) == 3; }
    // The flag behind the first button, by reference so that knoepfe() can toggle it in place.
    // Which word it is depends on Wort(30) and then on Typ2().
    std::int32_t& ausmitteWort() const { return Wort(30) == 2 ? Wort(39) : Typ2() ? Wort(100) : Wort(99); }

    void knoepfeZeichnen() const {
        if (mitAusmitteKnopf()) zeichnen(ausmitteKnopf_, ausmitteWort() == 1);
        zeichnen(hoeheKnopf_, Hoehe());
        zeichnen(bildKnopf_, false);
    }

    // Decides from the current flags whether a field takes part. Flipping Wort(38) or Wort(39)
    // therefore adds or removes fields 27 to 29 or field 30 immediately, for the walk and for
    // standAuf() alike.
    bool imGang(int f) const {
        switch (f) {
            case 2: return !Rund();
            case 8: return Typ2();
            case 9: case 10: return Koecher();
            case 11: case 12: case 13: case 14: case 15: case 16: return Typ2();
            case 17: case 18: case 19: case 20: case 25: case 26: return Im();
            case 27: case 28: case 29: return Hoehe();
            case 30: return Wort(30) == 2 && Wort(39) == 1;
            default: return true;
        }
    }
    // Fields that are displayed but never prompted for. Field 6 can be entered only when Wort(30)
    // is 3; with 1 or 2 it is derived from R(2).
    bool nurGezeigt(int f) const { return f == 1 || f == 2 || f == 10 || (f == 6 && Wort(30) != 3); }
    bool editiert(int f) const { return imGang(f) && !nurGezeigt(f); }

    int naechster(int f) const {
        for (int g = f + 1; g <= kFelder; ++g)
            if (imGang(g)) return g;
        return kKnoepfe;
    }
    // Starts at f itself, unlike naechster(), so an editable field named by an error check is
    // returned unchanged. If nothing editable follows, the walk goes to the buttons.
    int naechsterEditiert(int f) const {
        for (int g = f; g <= kFelder; ++g)
            if (editiert(g)) return g;
        return kKnoepfe;
    }
    // Returns f itself when nothing editable lies before it, so stepping back from field 3 stays
    // there.
    int voriger(int f) const {
        for (int g = f - 1; g >= 1; --g)
            if (editiert(g)) return g;
        return f;
    }

    struct Def {
        float* ziel;
        int reihe, spalte;
        bool sechs;        // F7 in 6 characters, else F4 in 5
        float alternative;  // stored value
        int meldung;
        bool null;         // 0 allowed (the refusal only for a negative value)
    };

    // Built afresh on each call, since columns, target values and message numbers depend on the
    // current flags. Rows and columns must agree with the areas knoepfe() erases.
    Def def(int f) const {
        const bool t4 = Wort(1) == 4;
        switch (f) {
            case 1: return {&R(5), 14, 22, false, R(5), 0, false};
            case 2: return {&R(7), 9, 36, false, R(7), 0, false};
            case 3: return {&R(1), 4, 26, true, R(1), -155, false};
            // The alternative is often a related value instead of the field's own: here the second
            // dimension is offered the first, R(1).
            case 4: return {&R(2), 10, 7, true, R(1), -156, false};
            case 5: return {&R(4), 3, 18, true, R(4), -157, false};
            case 6: return {&R(6), 8, 6, true, R(4), -158, false};
            case 7: return {&R(3), 20, 8, false, R(3), -159, false};
            case 8: return {&R(19), 18, 8, false, R(19), -160, false};
            case 9: return {&R(20), 19, 37, false, R(20), -161, false};
            case 10: return {&R(35), 20, 39, false, R(35), 0, false};
            case 11: return {&R(22), 23, 22, false, R(22), -162, false};
            case 12: return {&R(21), 9, 68, false, R(22), -163, false};
            case 13: return {&R(24), 16, 19, false, R(24), -164, false};
            case 14: return {&R(30), 16, 25, false, R(24), -165, false};
            case 15: return {&R(25), 8, 48, false, R(24), -166, false};
            case 16: return {&R(27), 10, 48, false, R(30), -167, false};
            case 17: return {&R(38), 15, 22, false, R(38), -168, false};
            case 18: return {&R(16), 23, 22, false, R(38), -169, false};
            case 19: return {&R(37), 8, t4 ? 48 : 47, false, R(38), -170, false};
            case 20: return {&R(39), 9, 68, false, R(16), -171, false};
            case 21: return {&R(48), 4, Im() ? 55 : 57, false, R(48), -172, false};
            case 22: return {&R(49), 4, 63, false, R(48), -173, false};
            case 23: return {&R(50), 14, Im() ? 55 : 57, false, R(50), -174, false};
            case 24: return {&R(51), 14, 63, false, R(50), -175, false};
            // Fields 25 and 26 work on R(54) and R(55) when Wort(1) is 4, otherwise on R(52) and
            // R(53), with message numbers to match.
            case 25: return {&R(t4 ? 54 : 52), 16, 17, false, R(t4 ? 54 : 52), t4 ? -178 : -176, false};
            case 26: return {&R(t4 ? 55 : 53), 10, 47, false, R(t4 ? 54 : 52), t4 ? -179 : -177, false};
            case 27: return {&R(11), 21, Im() ? 36 : 37, false, R(11), -184, false};
            case 28: return {&R(12), 23, Klasse1() ? 26 : 28, false, R(12), -185, true};
            case 29: return {&R(13), 7, 68, false, R(12), -186, true};
            default:
                // Sits one column clear of the button: a button at column 10 with width 12 puts
                // the field at column 23.
                return {&R(56), ausmitteKnopf_.reihe, ausmitteKnopf_.spalte + ausmitteKnopf_.breite + 1, false, R(56),
                        -187, true};
        }
    }

    static void zeige(const Def& d, float v) {
        if (d.sechs) Lshow6(d.spalte, d.reihe, v);
        else Lshow5(d.spalte, d.reihe, v);
    }

    // Step 6. The redraw of mode 1 comes first: a resume state acts once the walk edits.
    int oben() {
        const int w = wiederanlauf_;
        // Outside mode 2 the resume state stays pending, so it survives the display pass that a
        // button has asked for.
        if (mode_ != 2) return 1;
        if (w == 1 || w == 3 || w == 5) {
            wiederanlauf_ = 0;
            Savepos(2, kMaske);
        } else if (w == 2 || w == 4) {
            // States 2 and 4 mean that the field holding the cursor has left the walk, so there is
            // no place to return to and control goes to the forward prompt.
            wiederanlauf_ = 0;
            Setze(1, 1);
            return kWarten;
        }
        return 1;
    }

    // Step 7 for field f: the step that follows.
    int feld(int f) {
        if (f == kKnoepfe) return kKnoepfe;
        if (!imGang(f)) return naechster(f);
        const Def d = def(f);
        const float l = Laenge();
        float v = *d.ziel / l;
        if (mode_ == 1 || nurGezeigt(f)) {
            zeige(d, v);
            return naechster(f);
        }
        float a = d.alternative / l, out = v;
        int key = 0;
        std::string text;
        Fne(d.spalte, d.reihe, 0, Format(d.sechs ? 7 : 4), v, "N", a, "", key, mode_, out, text);
        // Every case here leaves before the store below, so the text just typed is dropped. Key 5
        // goes back to the top, but on field 3, the first editable one, it leaves the screen with
        // code 5.
        switch (key) {
            case 1: return kWarten;
            case 2: return voriger(f);
            case 3: return verlassen(3);
            case 4: return naechster(f);
            case 5: return f == 3 ? verlassen(5) : kOben;
            default: break;
        }
        const float neu = out * l;
        // The comparison is negated so that a NaN is refused along with zero and negative values.
        // On refusal the stored value is untouched and the same field is asked again.
        if (d.null ? neu < 0.0f : !(neu >= 1.0e-5f)) {
            Hlpnum(d.meldung);
            return f;
        }
        // R(4) may not exceed half of R(1): with R(1) = 2.0 the limit is 1.0. The small allowance
        // absorbs float rounding from the unit conversion.
        if (f == 5 && neu > R(1) / 2.0f + 1.0e-6f) {
            Hlpnum(-279);
            return f;
        }
        *d.ziel = neu;
        // Must follow the store, because the dependent values are computed from the new one.
        folgen(f);
        return naechster(f);
    }

    // The last column of the field table.
    void folgen(int f) {
        const float l = Laenge();
        // Half of what remains of R(22) after R(5) and two times R(24): 1.2, 0.4 and 0.2 give (1.2
        // - 0.4 - 0.4) / 2 = 0.2. koecherY does the same for the other direction.
        auto koecherX = [] { R(34) = R(32) = (R(22) - R(5) - 2.0f * R(24)) / 2.0f; };
        auto koecherY = [] { R(33) = R(31) = (R(21) - R(7) - 2.0f * R(23)) / 2.0f; };
        switch (f) {
            case 3:
                if (Wort(30) == 1) {
                    // Field 5 comes later in the walk, but the new half is shown right away at
                    // that field's place, row 3, column 18.
                    R(4) = R(1) / 2.0f;
                    Lshow6(18, 3, R(4) / l);
                }
                break;
            case 4:
                if (Wort(30) == 1 || Wort(30) == 2) {
                    R(6) = R(2) / 2.0f;
                    Lshow6(6, 8, R(6) / l);
                }
                break;
            case 7:
                if (!Hoehe()) R(10) = R(11) = R(3);
                break;
            case 11:
                koecherX();
                if (Wort(30) == 2 && Wort(39) == 0 && Wort(4) == 1) R(56) = R(22) / 4.0f;
                break;
            case 12: koecherY(); break;
            case 13:
                R(26) = R(24);
                koecherX();
                break;
            case 14: R(28) = R(30); break;
            case 15:
                // R(23) goes first, since koecherY() reads it.
                R(23) = R(25);
                koecherY();
                break;
            case 16: R(29) = R(27); break;
            case 27:
                // Remembered together with kragX_ and kragY_ below, so that switching the second
                // height off and on again brings back the last entries.
                R(10) = R(11);
                hoehe_ = R(11);
                break;
            case 28: kragX_ = R(12); break;
            case 29: kragY_ = R(13); break;
            default: break;
        }
    }

    // Whether the cursor stood on field f when the field position was saved.
    bool standAuf(int f) const {
        // A field outside the walk never counts, so callers must ask before they flip the flag
        // that governs it. Otherwise the row must match and the column must lie within the field:
        // field 29 covers columns 68 to 72.
        if (!imGang(f)) return false;
        const Def d = def(f);
        return zeile_ == d.reihe && spalte_ >= d.spalte && spalte_ < d.spalte + (d.sechs ? 6 : 5);
    }

    void positionMerken() {
        Savepos(1, kMaske);
        zeile_ = Hole(6);
        spalte_ = Hole(7);
    }

    static void genommen() {
        Setze(1, 1);
        Setze(3, 0);
        Setze(4, 0);
    }

    // Step 8-10: the buttons after the last field.
    int knoepfe() {
        // The display pass ends here: buttons are drawn but not queried.
        if (mode_ == 1) {
            knoepfeZeichnen();
            return kWarten;
        }
        if (mitAusmitteKnopf() && getroffen(ausmitteKnopf_)) {
            genommen();
            std::int32_t& w = ausmitteWort();
            if (Wort(30) == 2) {
                positionMerken();
                // Asked before the toggle, because field 30 is in the walk only while Wort(39) is
                // 1.
                const bool aufWert = standAuf(30);
                w = 1 - w;
                wiederanlauf_ = 3;
                zeichnen(ausmitteKnopf_, w == 1);
                if (w == 0) {
                    // Six columns cover the gap after the button and the five characters of field
                    // 30.
                    Lmfill(ausmitteKnopf_.reihe, ausmitteKnopf_.spalte + ausmitteKnopf_.breite, 1, 6, 2);
                    if (aufWert) wiederanlauf_ = 4;
                }
                // Redraws all fields through the walk; the resume state set above is acted on once
                // oben() runs in mode 2.
                mode_ = 1;
                return kOben;
            }
            // With Wort(30) at 3 no field appears or vanishes, so there is no redraw and the
            // remaining buttons are still queried.
            w = 1 - w;
            zeichnen(ausmitteKnopf_, w == 1);
        }
        if (getroffen(hoeheKnopf_)) {
            genommen();
            positionMerken();
            // A field that vanishes cannot take the cursor back.
            const bool aufFeld = standAuf(27) || standAuf(28) || standAuf(29);
            Wort(38) = 1 - Wort(38);
            zeichnen(hoeheKnopf_, Hoehe());
            if (Hoehe()) {
                // Puts back the values last held while the second height was on, or those set on
                // entry.
                R(10) = R(11) = hoehe_;
                R(12) = kragX_;
                R(13) = kragY_;
            } else {
                Lmfill(21, Im() ? 36 : 37, 1, 9, 2);
                Lmfill(23, Klasse1() ? 26 : 28, 1, 9, 2);
                Lmfill(7, 68, 1, 9, 2);
                // Without a second height the dependent heights follow R(3) and both offsets are
                // zero, the same state that lauf() establishes.
                R(10) = R(11) = R(3);
                R(12) = R(13) = 0.0f;
                // The labels of the second height go with their fields.
                Beschriften(Hoehenmaske(), true);
            }
            Lmfill(5, 14, 9, 21, 2);
            Lmfill(18, 14, 5, 23, 2);
            Lmfill(5, 56, 9, 12, 2);
            // Needs the flipped flag, as geopic_mask() chooses the picture by Hoehe().
            Geopic();
            // The picture areas held labels too.
            beschriftung();
            wiederanlauf_ = !Hoehe() && aufFeld ? 2 : 1;
            mode_ = 1;
            knopfmaske();
            return kOben;
        }
        if (getroffen(bildKnopf_)) {
            genommen();
            if (const int n = Fdmfeh(2); n != 0) {
                // Error n becomes message -(150 + n): n = 5 gives -155, the same message def()
                // assigns to field 3.
                Hlpnum(-(150 + n));
                return naechsterEditiert(fdmfeh_field(n));
            }
            positionMerken();
            wiederanlauf_ = 5;
            // savwin() and reswin() bracket the picture with the same arguments; keep the two
            // calls paired so that the input screen comes back.
            savwin(1, 0, 1, 0, 24);
            Lmfens(2, 2, 21, 76);
            Gfn4z(1);
            reswin(1, 0, 1, 0, 24);
            knopfmaske();
            return kWarten;
        }
        return kWarten;
    }

    // Step 11: the forward button.
    int vorwaerts() {
        for (;;) {
            Lmclbf();
            std::int32_t antwort = 0;
            Endc(mode_, antwort);
            switch (antwort) {
                // Going back enters field 30 if it is in the walk, otherwise the buttons. Answers
                // 2 to 5 skip the checks below, so leaving with 3 is possible with inconsistent
                // data.
                case 2: return imGang(30) ? 30 : kKnoepfe;
                case 3: return verlassen(3);
                case 4: continue;
                case 5: return kOben;
                default: break;
            }
            if (const int n = Fdmfeh(1); n != 0) {
                Hlpnum(-(150 + n));
                Setze(1, 1);
                return naechsterEditiert(fdmfeh_field(n));
            }
            // Checked again because field 3 may have reduced R(1) after field 5 was accepted. The
            // return value 5 is that field's number.
            if (R(4) > R(1) / 2.0f + 1.0e-6f) {
                Hlpnum(-279);
                Setze(1, 1);
                return 5;
            }
            // While the flag is off, R(56) is derived on leaving: a quarter of R(22) or of R(5),
            // so R(5) = 0.4 gives 0.1. This replaces any value entered earlier.
            if (Wort(30) == 2 && Wort(39) == 0)
                R(56) = Typ2() && Wort(4) == 1 ? R(22) / 4.0f : R(5) / 4.0f;
            return verlassen(antwort);
        }
    }

    int verlassen(int code) {
        ergebnis_ = code;
        return kVerlassen;
    }

    int mode_ = 1;
    // 0 means nothing pending; 1, 3 and 5 return to the saved cursor position, 2 and 4 go to the
    // forward prompt because the field is gone.
    int wiederanlauf_ = 0;
    int ergebnis_ = 4;
    float hoehe_ = 0, kragX_ = 0, kragY_ = 0;
    // Cursor position from positionMerken(), compared by standAuf().
    std::int32_t zeile_ = 0, spalte_ = 0;
    Knopf hoeheKnopf_, bildKnopf_, ausmitteKnopf_;
};

}  // namespace

// Picks an odd base number from the type and Wort(4); the following even number is the variant
// with a second height. Wort(1) = 3 with Wort(4) = 2 gives 115, or 116 when Hoehe() holds.
int geopic_mask() {
    int n = 111;
    if (Klasse1()) n = Rund() ? 113 : 111;
    else if (Wort(1) == 3) n = Wort(4) == 2 ? 115 : 119;
    else if (Wort(1) == 4) n = Wort(4) == 2 ? 117 : 121;
    else n = Wort(4) == 2 ? 123 : 125;
    return Hoehe() ? n + 1 : n;
}

void Geopic() { bs_kres(kDatei, geopic_mask()); }

// The mode passed in is ignored: each call starts with a display pass. key receives the code given
// to verlassen().
void Fdm_m4(int /*mode*/, int& key) {
    Maske4 m;
    key = m.lauf();
}

}  // namespace orv::footing
