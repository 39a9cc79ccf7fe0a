/*
 * Runs the mask for footing dimensions, soil data and safety values, with a button that starts the
 * pre-design. Fields are numbered 1 to 16 and 17 stands for the two buttons; handlers return the
 * next number, 0 for the wait, or the negative key code to leave, and lauf() keeps going on that
 * number. Entries go straight into the shared areas grfgeo(), fdmlst() and fundih(). The same walk
 * draws with mode_ 1 and takes input with mode_ 2. The helpers at the top look up and frame the
 * message for a pre-design error code.
 */
#include "footing/input/fundih.h"
#include "footing/input/gruppen.h"
#include "footing/input/input.h"
#include "footing/input/values.h"
#include "footing/kernel/bridge.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/help.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/later.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/pulldown.h"
#include "masklib/screen/screen.h"
#include "masklib/services/loadxfer.h"
#include "masklib/services/openan.h"
#include "platform/io/format.h"
#include "platform/io/units.h"

#include <algorithm>
#include <string>

namespace orv::footing {

using namespace orv::mask;

using namespace gruppe;

namespace {

constexpr std::string_view kDatei = "FDMT_EIN.MSK";
constexpr std::string_view kMeldungen = "vorb_err.hlp";
constexpr int kMeldungsEinheit = 25;

std::int32_t& Wort(int k) { return fundih().IFDM1[k]; }
float& R(int k) { return grfgeo().RFDM[k]; }
float& B(int k) { return fdmlst().BV[k]; }
// Laenge() and Kraft() convert lengths and forces: stored value = shown value times factor. Limits
// in the checks below apply to stored values.
float Laenge() { return fundih().IFDM2[5]; }
float Kraft() { return fundih().IFDM2[6]; }
std::string Format(int f) { return std::string(fundih().F[f].data(), 4); }

void Setze(int item, std::int32_t v) { Lmgpma(1, item, v); }

bool Tabellen() { return Wort(32) == 1; }
// Decides both the label and field 14, so the two appear together: type 4, or type 3 with Wort(4)
// = 1 and eccentricity kind 2 or 3.
bool MitBV48() { return Wort(1) == 4 || (Wort(1) == 3 && Wort(4) == 1 && (Wort(30) == 2 || Wort(30) == 3)); }

}  // namespace

// Works out frame and text positions for one or two lines centred on column 41; trailing blanks do
// not count. A text of 20 characters gets a frame 24 wide from column 29, with the text at column
// 31 in row 22.
VorbErrLayout vorb_err_layout(std::string_view text) {
    VorbErrLayout l;
    const std::size_t ende = text.find_last_not_of(' ');
    const int L = ende == std::string_view::npos ? 0 : static_cast<int>(ende) + 1;
    if (L <= 60) {
        l.row = 21;
        l.rows = 3;
        l.columns = L + 4;
        l.column = std::max(1, 41 - (L + 4) / 2);
        l.lines = {{std::string(text.substr(0, static_cast<std::size_t>(L))), l.column + 2, 22}};
        return l;
    }
    // Two lines. A text without a blank among its first 60 characters breaks at the 60th,
    // and a second line beyond 76 characters is cut, so that the frame stays on the screen.
    const std::size_t blank = text.substr(0, 60).find_last_of(' ');
    const int b = blank == std::string_view::npos ? 60 : static_cast<int>(blank) + 1;
    const int zweite = std::min(L - b, 76);
    // Take 100 characters whose last blank within the first 60 is the 55th: b = 55, zweite = 45, w
    // = 55, so the frame is 59 wide from column 12 and the lines start at columns 14 and 19. The
    // largest second line, 76, gives a frame of 79 from column 2 to 80.
    const int w = std::max(b, zweite - 1);
    l.row = 20;
    l.rows = 4;
    l.columns = w + 4;
    l.column = std::max(1, 41 - (w + 4) / 2);
    l.lines = {{std::string(text.substr(0, static_cast<std::size_t>(b))), 41 - b / 2, 21},
               {std::string(text.substr(static_cast<std::size_t>(b), static_cast<std::size_t>(zweite))),
                41 - (zweite - 1) / 2, 22}};
    return l;
}

// Returns the text of the first record with this code, or an empty string if the file is absent,
// cannot be opened or has no such record.
std::string vorb_err_text(int code) {
    // The existence query first: the default open would leave an empty file behind.
    int istat = 0;
    Openan(kMeldungsEinheit, istat, static_cast<int>(kMeldungen.size()), kMeldungen, kExists, kFormatted,
           kSequential, 0, 0);
    if (istat != 1) return {};
    istat = 0;
    Openan(kMeldungsEinheit, istat, static_cast<int>(kMeldungen.size()), kMeldungen, kOld, kFormatted, kSequential,
           0, 0);
    if (!io::is_open(kMeldungsEinheit)) return {};
    std::string gefunden;
    for (;;) {
        std::string zeile;
        if (!io::read_record(kMeldungsEinheit, zeile).ok()) break;
        // Padding to 126 makes the fixed columns valid for short records: 5 for the code, one
        // skipped, 120 for the text. Without it substr(6) would throw on a line shorter than six
        // characters.
        zeile.resize(126, ' ');
        std::int32_t c = 0;
        // A record whose first five columns are not a number ends the search, so records after it
        // are not reached.
        if (io::read_internal(zeile.substr(0, 5), "(I5)", {io::InItem(c)}) != io::IOS_OK) break;
        if (c != code) continue;
        gefunden = zeile.substr(6, 120);
        break;
    }
    Closan(kMeldungsEinheit, istat);
    return gefunden;
}

// Shows the message in a frame. Code 0 and a code without text return before anything is drawn.
void Vorb_err(int code) {
    if (code == 0) return;
    const std::string text = vorb_err_text(code);
    if (text.find_first_not_of(' ') == std::string::npos) return;
    const VorbErrLayout l = vorb_err_layout(text);
    mpull& p = mpull_area();
    // The pull area's type and yes/no setting are zero while the frame is drawn and are put back
    // afterwards. The test below uses the saved type, since the field itself is already cleared.
    const std::int32_t typ = p.type, janein = p.yes_no;
    p.type = 0;
    p.yes_no = 0;
    if (typ == 0 || typ == 5) Lmpaco(0);
    Lmphel(l.row, l.column, l.rows, l.columns, 0);
    for (const VorbErrLayout::Line& z : l.lines)
        Lmprin(17, 18, z.column, z.row, static_cast<int>(z.text.size()), z.text, 1);
    Lmphel(l.row, l.column, l.rows, l.columns, 1);
    p.type = typ;
    p.yes_no = janein;
    Lmtama();
    Lmpaco(1);
    Lmpula(2);
}

namespace {

class Maske3 {
public:
    // Draws the static parts, then starts at field 1 in drawing mode. A round footing has its
    // second dimension set equal to the first before anything is shown.
    int lauf() {
        wiederanlauf_ = 0;
        mode_ = 1;
        Eas();
        if (Rund()) R(7) = R(5);
        bild();
        beschriftung();
        boden();
        int feld = 1;
        for (;;) {
            // A positive number goes to gang(), 0 to warten(), a negative one leaves with the sign
            // removed, for example -3 returns 3.
            if (feld == 0) feld = warten();
            if (feld < 0) return -feld;
            feld = gang(feld);
        }
    }

private:
    // Step 2: the picture for the footing and the unit and label texts of mask 50.
    void bild() {
        int n = 61;
        if (Klasse1()) n = Rund() ? 67 : 61;
        else if (Wort(1) == 2) n = Wort(4) == 1 ? 65 : 64;
        else n = Wort(4) == 1 ? 63 : 62;
        bs_kres(kDatei, n);
    }

    void beschriftung() {
        rdmsk(kDatei, 50);
        auto text = [](int zeile, int spalte, int reihe, int n) {
            Lmprin(1, 2, spalte, reihe, n, msktxt(zeile).substr(0, static_cast<std::size_t>(n)), 3);
        };
        // The unit numbers come from shared data and are clamped, so that they pick an existing
        // text: 1 to 3 for lengths, and 4 or 5 for forces after 3 is added.
        text(std::clamp(static_cast<int>(Wort(5)), 1, 3), mskpar(6), mskpar(5), 4);
        const int kraft = std::clamp(static_cast<int>(Wort(41)), 1, 2) + 3;
        text(kraft, mskpar(8), mskpar(7) + 2, 4);
        if (MitBV48()) {
            text(kraft, mskpar(8), mskpar(7), 4);
            text(10, 46, 21, 21);
        }
        if (Rund()) {
            text(8, mskpar(10), mskpar(9), 4);
        } else {
            text(6, mskpar(10), mskpar(9), 4);
            text(7, mskpar(12), mskpar(11), 4);
        }
        if (Koecher()) text(9, mskpar(14), mskpar(13), 4);
    }

    // Step 3: the soil part.
    void boden() {
        if (!Tabellen()) {
            rdmsk(kDatei, 54);
            return;
        }
        bs_kres(kDatei, 66);
        rdmsk(kDatei, 55);
        // Row and column of text k are stored in pairs: k = 1 uses parameters 5 and 6, k = 5 uses
        // 13 and 14. Blank texts are skipped.
        for (int k = 1; k <= 5; ++k) {
            const std::string t = msktxt(k).substr(0, static_cast<std::size_t>(std::max(0, mskpar(4))));
            if (t.find_first_not_of(' ') == std::string::npos) continue;
            Lmprin(1, 2, mskpar(2 * k + 4), mskpar(2 * k + 3), mskpar(4), t, 3);
        }
        klassenteil();
    }

    // Loads the block that belongs to the soil class: 56 for class 1, 55 for 2 and 3, 57 for 4 to
    // 6. Only the last group draws its sub-class buttons right here.
    void klassenteil() {
        const int klasse = Wort(33);
        if (klasse < 2) {
            rdmsk(kDatei, 56);
        } else if (klasse > 3) {
            rdmsk(kDatei, 57);
            for (int k = 1; k <= 3; ++k) unterknopf(k, 1, k == Wort(35));
        } else {
            rdmsk(kDatei, 55);
        }
    }

    int unterAnzahl() const { return Wort(33) == 3 ? 2 : 3; }

    // Sub-class button k; mode 1 draws it, 2 tests it (true for a hit).
    bool unterknopf(int k, int mode, bool gedrueckt) const {
        // Position, width and hot letters come from the block loaded last, so 55 or 57 must be
        // current. Each button sits one row lower and one column further right than the one
        // before.
        const std::string t = msktxt(k).substr(0, static_cast<std::size_t>(std::max(0, mskpar(4))));
        const int heiss = mskpar(4 + k);
        if (mode == 1) {
            Lmknop(mskpar(2) + k - 1, mskpar(1) + k - 1, mskpar(4), t, heiss, gedrueckt ? 1 : 0);
            return false;
        }
        std::int32_t r = 0, hit = 0;
        Lmtein(mskpar(2) + k - 1, mskpar(1) + k - 1, mskpar(4), t, heiss, r, 2, 1, hit);
        return hit != 0;
    }

    static std::string klassentext(int k) { return " " + std::to_string(k) + " "; }

    // The single place that decides which fields exist. Fields 4 and 5 share one screen position
    // and are kept apart by Tabellen(); field 15 is left out while a partial redraw is pending.
    bool gezeigt(int f) const {
        switch (f) {
            case 2: return !Rund();
            case 3: return Koecher();
            case 4: return !Tabellen();
            case 5: case 6: case 7: case 8: case 11: case 12: case 13: return Tabellen();
            case 9: return Tabellen() && Wort(33) == 1;
            case 10: return Tabellen() && Wort(33) >= 3;
            case 14: return MitBV48();
            case 15: return wiederanlauf_ == 0;
            default: return true;
        }
    }

    // Skips hidden fields. For a round footing without Koecher() and without tables, field 1 is
    // followed by 4. Past field 16 the result is 17, the buttons.
    int naechster(int f) const {
        for (int g = f + 1; g <= 16; ++g)
            if (gezeigt(g)) return g;
        return 17;
    }
    int voriger(int f) const {
        for (int g = f - 1; g >= 1; --g)
            if (gezeigt(g)) return g;
        return 1;
    }

    // Describes one number field; ziel points into the shared data, so writing through it changes
    // the footing at once.
    struct Wert {
        float* ziel;
        int spalte, reihe;
        std::string format;
        float faktor;
    };

    Wert wert(int f) const {
        const float l = Laenge(), k = Kraft();
        switch (f) {
            case 1: return {&R(5), 18, 3, Format(4), l};
            case 2: return {&R(7), 31, 8, Format(4), l};
            case 3: return {&R(35), 31, 20, Format(4), l};
            case 4: return {&B(37), 71, 10, Format(3), 1.0f};
            case 5: return {&B(113), 71, 10, "F7.3", 1.0f};
            case 6: return {&B(112), 71, 11, "F7.3", 1.0f};
            case 7: return {&B(111), 71, 12, "F7.3", 1.0f};
            case 11: return {&B(116), 38, 15, "F7.2", 1.0f};
            case 12: return {&B(114), 42, 19, Format(4), l};
            case 13: return {&B(115), 38, 23, "F7.2", 1.0f};
            case 14: return {&B(48), 71, 21, Format(3), k};
            case 15: return {&B(38), 71, 22, "F7.3", 1.0f};
            default: return {&B(63), 71, 23, Format(3), k};
        }
    }

    // The help number that refuses the stored value v of field f, else 0.
    static int abgelehnt(int f, float v) {
        // The limits carry a small margin, so that a value rounded by the display or the unit
        // factor is not refused at the boundary. For field 7, 1.5 passes, 1.6 gives -125 and 0.9
        // gives -119.
        switch (f) {
            case 1: return v < 1.0e-5f ? (Klasse1() && Rund() ? -151 : -152) : 0;
            case 2: return v < 1.0e-5f ? -153 : 0;
            case 3: return v < 1.0e-5f ? -154 : 0;
            case 4: return v < 1.0e-5f ? -115 : 0;
            case 5: return v < -1.0e-5f ? -116 : 0;
            case 6: return v < 0.99999f ? -117 : v > 1.20001f ? -118 : 0;
            case 7: return v < 0.99999f ? -119 : v > 1.50001f ? -125 : 0;
            case 12: return v < 0.5f ? -278 : 0;
            case 15: return v <= 0.99999f ? -121 : v > 1.40001f ? -122 : 0;
            default: return 0;
        }
    }

    // Key code k of a field: the next field, or 0 for the wait, or -(code) to leave.
    int weiter(int f, int k) const {
        // Key 5 goes to field 1, and from field 1 itself it leaves the mask with -5.
        switch (k) {
            case 1: return 0;
            case 2: return voriger(f);
            case 3: return -3;
            case 5: return f == 1 ? -5 : 1;
            default: return naechster(f);
        }
    }

    int zahl(int f) {
        Wert w = wert(f);
        float v = *w.ziel / w.faktor, a = v, out = v;
        // The second side is offered the first side as its proposal, already in shown units.
        if (f == 2) a = R(5) / w.faktor;
        int key = 0;
        std::string text;
        Fne(w.spalte, w.reihe, 0, w.format, v, "N", a, "", key, mode_, out, text);
        // Drawing and keys 1 to 5 move on without storing or checking the entry. That is why
        // pruefen() has to test the stored values again before the mask is left.
        if (mode_ == 1 || (key >= 1 && key <= 5)) {
            // A hidden BV(48) is passed with a storing key only.
            return weiter(f, key);
        }
        const float neu = out * w.faktor;
        if (f == 3 && neu > 0.99999f) return f;
        if (const int h = abgelehnt(f, neu); h != 0) {
            Hlpnum(h);
            return f;
        }
        *w.ziel = neu;
        // Keeps both dimensions equal for a round footing, as on entry, since field 2 is hidden
        // and could not correct it.
        if (f == 1 && Rund()) R(7) = R(5);
        return naechster(f);
    }

    // The class buttons (field 8).
    int klassen(int f) {
        // Draws or tests the six class buttons, three columns wide from column 60 to 75. In
        // drawing mode the loop marks the current class; in input mode a hit on another class
        // changes Wort(33).
        for (int k = 1; k <= 6; ++k) {
            const int spalte = 57 + 3 * k;
            if (mode_ == 1) {
                Lmknop(spalte, 14, 3, klassentext(k), 2, k == Wort(33) ? 1 : 0);
                continue;
            }
            std::int32_t r = 0, hit = 0;
            Lmtein(spalte, 14, 3, klassentext(k), 2, r, 2, 1, hit);
            if (hit == 0 || k == Wort(33)) continue;
            Setze(1, 1);
            const int alt = Wort(33);
            Lmknop(57 + 3 * alt, 14, 3, klassentext(alt), 2, 0);
            Lmknop(spalte, 14, 3, klassentext(k), 2, 1);
            // Classes 2 and 3 share one block, so the area is wiped only when coming from a class
            // outside this pair.
            if ((k == 2 || k == 3) && alt != 2 && alt != 3) Lmfill(15, 46, 4, 34, 2);
            Wort(33) = k;
            // Changes that bring in other fields start a partial redraw: 2 to 5 sets 4 and goes to
            // the wait, 5 to 1 sets 3 and draws from field 9. A change such as 1 to 3 or 4 to 5
            // just continues with the next field.
            if ((alt < 4 && k >= 4) || (alt >= 2 && k == 1)) {
                wiederanlauf_ = k == 1 ? 3 : 4;
                mode_ = 1;
                // The sub-class buttons of classes 4-6 would stay on the screen.
                if (alt >= 4) Lmfill(15, 46, 4, 34, 2);
                klassenteil();
                return wiederanlauf_ == 3 ? 9 : 0;
            }
            klassenteil();
            return naechster(f);
        }
        return naechster(f);
    }

    int variante(int f) {
        // The button's place and text are read from block 56, which may have been replaced since
        // the last pass.
        rdmsk(kDatei, 56);
        const std::string t = msktxt(1).substr(0, static_cast<std::size_t>(std::max(0, mskpar(4))));
        if (mode_ == 1) {
            Lmknop(mskpar(2), mskpar(1), mskpar(4), t, mskpar(5), Wort(34) == 1 ? 1 : 0);
            return naechster(f);
        }
        std::int32_t r = 0, hit = 0;
        Lmtein(mskpar(2), mskpar(1), mskpar(4), t, mskpar(5), r, 2, 1, hit);
        if (hit != 0) {
            Setze(1, 1);
            Wort(34) = 1 - Wort(34);
            Lmknop(mskpar(2), mskpar(1), mskpar(4), t, mskpar(5), Wort(34));
        }
        return naechster(f);
    }

    int unterklassen(int f) {
        rdmsk(kDatei, Wort(33) == 3 ? 55 : 57);
        for (int k = 1; k <= unterAnzahl(); ++k) {
            if (mode_ == 1) {
                unterknopf(k, 1, k == Wort(35));
                continue;
            }
            if (!unterknopf(k, 2, false) || k == Wort(35)) continue;
            Setze(1, 1);
            // The stored number may come from a class with more buttons. Sub-class 3 kept from
            // class 4 has no button in class 3, where there are two, so nothing is released for
            // it.
            if (Wort(35) >= 1 && Wort(35) <= unterAnzahl()) unterknopf(Wort(35), 1, false);
            unterknopf(k, 1, true);
            Wort(35) = k;
        }
        return naechster(f);
    }

    int gang(int feld) {
        for (int f = feld; f >= 1 && f <= 17;) {
            // Field 17 must be caught before the test for hidden fields, because from there
            // naechster() would give 17 again and the loop would not end.
            if (f == 17) return knoepfe();
            if (!gezeigt(f)) {
                f = naechster(f);
                continue;
            }
            int n = 0;
            switch (f) {
                case 8: n = klassen(f); break;
                case 9: n = variante(f); break;
                case 10: n = unterklassen(f); break;
                default: n = zahl(f); break;
            }
            if (f == 14 && !gezeigt(14)) B(48) = 0.0f;
            if (n <= 0) return n;
            f = n;
        }
        return 0;
    }

    // Step 6: the two buttons after field 16.
    int knoepfe() {
        const std::string vorb = " Vorbemessung ";
        const std::string sigma = " Sigma nach DIN 1054 ";
        if (mode_ == 1) {
            Lmknop(64, 6, 14, vorb, 2, 0);
            Lmknop(57, 8, 21, sigma, 13, Tabellen() ? 1 : 0);
            return 0;
        }
        std::int32_t r = 0, hit = 0;
        Lmtein(64, 6, 14, vorb, 2, r, 2, 1, hit);
        if (hit != 0) {
            Setze(1, 1);
            // A failed check sends the user to its field at once. After a finished run the result
            // is 0 and the second button is still tested.
            if (const int f = vorbemessung(); f != 0) return f;
        }
        hit = 0;
        Lmtein(57, 8, 21, sigma, 13, r, 2, 1, hit);
        if (hit == 0) return 0;
        Setze(1, 1);
        // Flipped first, because gezeigt(), boden() and the button state below all read it. The
        // fills then remove what the other variant left on the screen.
        Wort(32) = 1 - Wort(32);
        if (!Tabellen()) {
            wiederanlauf_ = 1;
            Lmfill(15, 4, 2, 41, 2);
            Lmfill(23, 4, 2, 41, 2);
            Lmfill(19, 42, 1, 8, 2);
            Lmfill(16, 40, 7, 2, 2);
        } else {
            wiederanlauf_ = 2;
        }
        Lmfill(10, 46, 9, 34, 2);
        mode_ = 1;
        Lmknop(57, 8, 21, sigma, 13, Tabellen() ? 1 : 0);
        boden();
        // With tables on, field 4 is hidden and gang() moves on to 5, so the same start serves
        // both variants.
        return 4;
    }

    // The pre-design; the field to go on at, or 0 for the wait.
    int vorbemessung() {
        // Checks that each bound load can be read and that the needed dimensions are positive,
        // then runs the pre-design on fdmlst().BV and shows its message or success.
        for (int k = 1; k <= kLastfaelle; ++k)
            for (int i = 1; i <= kLastZeilen; ++i)
                for (int j = 1; j <= kLastTabellen; ++j) {
                    if (Lwkind(k, i, j) == 0) continue;
                    // A source that cannot be read at all leaves the value as it was, with
                    // only the library's message: the pre-design would run without that load.
                    double v = 0.0;
                    if (Lwvalue(v, k, i, j) != 0 || v >= kNotAvailable) return fehler(-280, 1);
                }
        // The negated comparisons refuse NaN along with zero and negative values. The second
        // argument is the number of the field to go to.
        if (!(R(5) > 0.0f)) return fehler(Rund() ? -151 : -152, 1);
        if (!Rund() && !(R(7) > 0.0f)) return fehler(-153, 2);
        if (Koecher() && !(R(35) > 0.0f)) return fehler(-154, 3);
        if (!Tabellen() && !(B(37) > 0.0f)) return fehler(-115, 4);

        mpull& p = mpull_area();
        // The waiting notice borrows the help slots; slot 2 is put back afterwards and slot 1 is
        // cleared.
        const std::int32_t h2 = p.help[2];
        p.help[1] = -104;
        p.help[2] = 0;
        Lmpaco(0);
        Lmhelp(1);
        p.help[1] = 0;
        p.help[2] = h2;
        const std::string vorb = " Vorbemessung ";
        Lmknop(64, 6, 14, vorb, 2, 1);
        // Must stay in this order: Ihtobv() before the kernel call, which works on BV, and
        // Bvtoih() after it.
        Ihtobv(1);
        std::int32_t code = 0;
        kernel::VorbemessungDIN(fdmlst().BV, code);
        Lmpaco(1);
        Vorb_err(code);
        Bvtoih();
        Lmknop(64, 6, 14, vorb, 2, 0);
        if (code == 0) {
            Setze(1, 1);
            Hlpnum(-105);
        }
        return 0;
    }

    // Ends a pending position search, shows the help text and hands the field number through, so a
    // check can report and return in one statement.
    static int fehler(int hilfe, int feld) {
        Setze(1, 1);
        Hlpnum(hilfe);
        return feld;
    }

    // Step 7 and the leave checks: the field to go on at, or -(key) to leave.
    int warten() {
        for (;;) {
            Lmclbf();
            std::int32_t antwort = 0;
            Endc(mode_, antwort);
            switch (antwort) {
                case 2: return gezeigt(16) ? 16 : voriger(16);
                case 3: return -3;
                case 4: continue;
                case 5: {
                    const int w = wiederanlauf_;
                    wiederanlauf_ = 0;
                    // After a partial redraw input resumes where that redraw began: at 4 after the
                    // table switch, at 9 or 11 after a class change, otherwise at field 1. The
                    // marker is cleared first, which brings field 15 back.
                    return w == 1 || w == 2 ? 4 : w == 3 ? 9 : w == 4 ? 11 : 1;
                }
                default: break;
            }
            if (const int f = pruefen(); f != 0) return f;
            // For kind 2 with Wort(39) = 0, R(56) is derived on leaving as a quarter of the
            // governing dimension: R(5) = 2.0 gives 0.5. Doing it here picks up the latest entry.
            if (Wort(30) == 2 && Wort(39) == 0) R(56) = Wort(1) == 2 && Wort(4) == 1 ? R(22) / 4.0f : R(5) / 4.0f;
            return -antwort;
        }
    }

    // Returns the first field whose stored value is refused, or 0 if none is. Hidden variants are
    // left out, since the user could not reach their fields.
    int pruefen() {
        if (R(5) < 1.0e-5f) return fehler(Rund() ? -151 : -152, 1);
        if (!Rund() && R(7) < 1.0e-5f) return fehler(-153, 2);
        if (Koecher() && R(35) < 1.0e-5f) return fehler(-154, 3);
        if (!Tabellen() && B(37) < 1.0e-5f) return fehler(-115, 4);
        if (Tabellen()) {
            if (B(113) < -1.0e-5f) return fehler(-116, 5);
            if (B(112) < 1.0e-5f) return fehler(-117, 6);
            if (B(112) > 1.99999f) return fehler(-118, 6);
            if (B(111) < 1.0e-5f) return fehler(-119, 7);
            if (B(114) < 0.5f) return fehler(-278, 12);
            // Needs B(115) strictly below B(116): equal values, such as 5.0 and 5.0, are refused,
            // and so is NaN.
            if (!(B(115) < B(116))) return fehler(-123, 11);
        }
        // Field 15 can be hidden by a pending redraw. The result is then 0 after the message, and
        // warten() goes on as if the check had found nothing, so the order of these last tests
        // matters.
        if (B(38) <= 0.99999f) return fehler(-121, gezeigt(15) ? 15 : 0);
        if (B(38) > 1.40001f) return fehler(-122, gezeigt(15) ? 15 : 0);
        return 0;
    }

    int mode_ = 1;
    int wiederanlauf_ = 0;
};

}  // namespace

void Fdm_m3(int& key) {
    Maske3 m;
    key = m.lauf();
}

}  // namespace orv::footing
