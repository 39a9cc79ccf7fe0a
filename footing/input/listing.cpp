/*
 * Prints the input listing from the record that Fundi reads out of ARB1: the header first, then
 * loads, geometry with soil, and drawings, stopping at the first part with a non-zero status.
 * Texts and format lines come from whichever mask was read last, so a Maske call has to come
 * before the Text and Drucke calls that rely on it. Gelesen notes that mask and is set to 0 where
 * the note may no longer hold. The helpers throw Abbruch on a failed read or write, and Teil turns
 * it back into a status.
 */
#include "footing/input/listing.h"

#include "footing/input/drawing.h"
#include "footing/input/fundih.h"
#include "masklib/screen/masks.h"
#include "masklib/services/listing.h"
#include "masklib/services/loadxfer.h"
#include "masklib/services/openan.h"
#include "outside/kernutil.h"
#include "platform/io/format.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::footing {

using namespace orv::mask;
using namespace listenzeilen;

namespace {

// ARB1 is read on a unit of its own: the input program's work-file unit is its
// listing unit too, on which the listing file lies open.
constexpr int kArbEinheit = 12;
constexpr int kArbPfad = 4;

std::int32_t W(int k) { return fundih().IFDM1[k]; }
// Stored values are divided by the factor of the display unit, which must not be zero: with
// IFDM2(5) = 0.01 a stored 1.25 is listed as 125.
float L(float v) { return v / fundih().IFDM2[5]; }
float K(float v) { return v / fundih().IFDM2[6]; }
float Rl(int k) { return L(grfgeo().RFDM[k]); }
bool Kilonewton() { return W(41) == 1; }

// The name has exactly the 12 characters of the field; a longer one would be copied past its end.
void Dateiname() {
    std::array<char, 12>& n = fundih().listenmaske;
    n.fill(' ');
    std::copy(kListenmasken.begin(), kListenmasken.end(), n.begin());
}

void Drucke(int n, std::initializer_list<io::OutItem> items) { Wprint(Schreibe(n, items)); }

std::string Text(int n) { return msktxt(n); }

// ---- Load lines ----

struct Feld {
    int spalte, breite;
};
// Columns count from 1 and entry 0 is a filler, so the field numbers start at 1 too. Field 1
// covers columns 23 to 30, field 4 columns 56 to 62.
constexpr Feld kFelder[5] = {{0, 0}, {23, 8}, {33, 7}, {42, 7}, {56, 7}};

std::span<char> Feldtext(std::string& z, int f) {
    return std::span<char>(z).subspan(static_cast<std::size_t>(kFelder[f].spalte - 1),
                                      static_cast<std::size_t>(kFelder[f].breite));
}

// tabellen and felder run in parallel: the value of table tabellen[t] is printed in field
// felder[t]. The second line of a two-axis pair starts at field 2, as it repeats no vertical load.
struct Lastzeile {
    int kn_maske, kn_format, mn_maske, mn_format;
    std::vector<int> tabellen;  // in the order of the fields
    std::vector<int> felder;
};

// Load cases 1-4 and 5: detail line, load-case line; centric, one-axis, two-axis
// first and second line.
const Lastzeile kZeilen14[2][4] = {
    {{3, 17, 11, 1, {1}, {1}},
     {3, 18, 11, 2, {1, 2, 4, 6}, {1, 2, 3, 4}},
     {3, 19, 11, 3, {1, 2, 4, 6}, {1, 2, 3, 4}},
     {3, 20, 11, 4, {3, 5, 7}, {2, 3, 4}}},
    {{3, 21, 3, 3, {1}, {1}},
     {3, 22, 3, 23, {1, 2, 4, 6}, {1, 2, 3, 4}},
     {3, 9, 3, 24, {1, 2, 4, 6}, {1, 2, 3, 4}},
     {3, 20, 11, 4, {3, 5, 7}, {2, 3, 4}}},
};
// Load case 5 has no second moments, so tables 6 and 7 are missing here and its one-axis and
// two-axis lines carry one value less.
const Lastzeile kZeilen5[2][4] = {
    {{3, 17, 11, 1, {1}, {1}},
     {7, 7, 11, 8, {1, 2, 4}, {1, 2, 3}},
     {7, 8, 11, 9, {1, 2, 4}, {1, 2, 3}},
     {7, 9, 11, 10, {3, 5}, {2, 3}}},
    {{4, 12, 4, 15, {1}, {1}},
     {4, 13, 4, 16, {1, 2, 4}, {1, 2, 3}},
     {4, 14, 4, 17, {1, 2, 4}, {1, 2, 3}},
     {7, 9, 7, 15, {3, 5}, {2, 3}}},
};

// The line kinds of the eccentricity: one line, or the two-axis pair.
std::vector<int> Arten() {
    // The results are second indexes into kZeilen14 and kZeilen5; 3 also tells the callers to pass
    // no text.
    switch (W(30)) {
        case 2: return {1};
        case 3: return {2, 3};
        default: return {0};
    }
}

// One load line of row i of load case j; text: the row's name or the label (none for
// the second line of a pair). lastfall: a load-case line, whose fields show the markers
// of row 11 or, with detail rows, the totals.
void Lastzeile_schreiben(const Lastzeile& z, int j, int i, const std::string* text, bool lastfall) {
    FDMLST& l = fdmlst();
    Maske(Kilonewton() ? z.kn_maske : z.mn_maske);
    const int format = Kilonewton() ? z.kn_format : z.mn_format;
    float v[4] = {};
    for (std::size_t t = 0; t < z.tabellen.size(); ++t) v[t] = K(l.tabelle(z.tabellen[t])(i, j));
    std::string zeile;
    const std::size_t n = z.tabellen.size();
    // An item list has its length fixed in the source, so there is one call for each count of
    // values in the line tables: 1, 3 or 4 with a text, 2 or 3 without.
    if (text) {
        switch (n) {
            case 1: zeile = Schreibe(format, {*text, v[0]}); break;
            case 3: zeile = Schreibe(format, {*text, v[0], v[1], v[2]}); break;
            default: zeile = Schreibe(format, {*text, v[0], v[1], v[2], v[3]}); break;
        }
    } else {
        switch (n) {
            case 2: zeile = Schreibe(format, {v[0], v[1]}); break;
            default: zeile = Schreibe(format, {v[0], v[1], v[2]}); break;
        }
    }
    // Markers and totals are written over columns of the finished line, so this has to follow
    // Schreibe and precede Wprint. Lwsumf gets the stored value, not v[t], because it converts the
    // whole sum itself.
    for (std::size_t t = 0; t < n; ++t) {
        const int f = z.felder[t];
        const int tab = z.tabellen[t];
        const int breite = kFelder[f].breite;
        if (lastfall && W(24 + j) != 0) Lwsumf(Feldtext(zeile, f), breite, j, tab, l.tabelle(tab)(11, j));
        else Lwmark(Feldtext(zeile, f), breite, breite, j, i, tab);
    }
    Wprint(zeile);
}

std::string Name(int i, int j) {
    const std::array<char, 25>& n = fdmlst().namen(i, j);
    return std::string(n.data(), n.size());
}

// Frees the load-transfer table however the load part ends.
struct Tabelle {
    // The bounds cover the cells (load case 1-5, row 1-11, table 1-7); row 11 is the load-case
    // line.
    Tabelle() { Lwinit(1, 5, 11, 7); }
    ~Tabelle() { Lwfree(); }
};

void Lastfall14(int j) {
    Satz(13, 1);
    Maske(29);
    const int b = W(15 + j) == 1 ? 1 : 2;
    const std::string name = Name(11, j);
    Drucke(b, {Text(4), Text(j + 4), Text(b + 8), Text(3), name});
    Satz(14, 1);
    Maske(3);
    if (W(44) == 1) {
        for (int i = 1; i <= std::clamp<int>(W(5 + j), 0, 10); ++i) {
            const std::string n = Name(i, j);
            for (int a : Arten()) Lastzeile_schreiben(kZeilen14[0][a], j, i, a == 3 ? nullptr : &n, false);
        }
    }
    // The detail lines may have left mask 11 loaded, and text 10 is wanted from mask 3. The label
    // is copied before the load-case lines switch masks again.
    Maske(3);
    const std::string label = Text(10);
    for (int a : Arten()) Lastzeile_schreiben(kZeilen14[1][a], j, 11, a == 3 ? nullptr : &label, true);
    Leer();
    Maske(3, true);
    Satz(15, 1);
    int anzahl = 0;
    lw_ausg(anzahl, j);
    // Whatever mask lw_ausg leaves behind, the next Maske call now reads its own again.
    Gelesen() = 0;
    Leer();
}

void Lastfall5() {
    Maske(4, true);
    Leer();
    Satz(9, 6);
    Drucke(11, {Text(1), Text(10), Name(11, 5)});
    Satz(13, 0);
    Txtsch(2);
    if (Kilonewton()) {
        Txtsch(3);
        Txtsch(4);
    } else {
        Txtsch(5);
        Txtsch(6);
    }
    Leer();
    Satz(14, 0);
    if (W(44) == 1) {
        for (int i = 1; i <= std::clamp<int>(W(10), 0, 10); ++i) {
            const std::string n = Name(i, 5);
            const std::vector<int> arten = Arten();
            const Lastzeile& erste = kZeilen5[0][arten.front()];
            Maske(Kilonewton() ? erste.kn_maske : erste.mn_maske, true);
            for (int a : arten) Lastzeile_schreiben(kZeilen5[0][a], 5, i, a == 3 ? nullptr : &n, false);
            if (arten.size() == 1) Leer();
        }
    }
    Maske(4, true);
    if (W(10) > 0) Leer();
    const std::string label = Text(9);
    for (int a : Arten()) Lastzeile_schreiben(kZeilen5[1][a], 5, 11, a == 3 ? nullptr : &label, true);
    Satz(15, 0);
    Leer();
    int anzahl = 0;
    lw_ausg(anzahl, 5);
    Gelesen() = 0;
}

void Lastteil() {
    Tabelle tabelle;
    Maske(3, true);
    Leer();
    Satz(9, 9);
    int st = 0;
    Ausmzl(2, st);
    if (st != 0) throw Abbruch{st};
    Maske(3, true);
    Satz(13, 0);
    Txtsch(4);
    if (Kilonewton()) {
        Txtsch(5);
        if (W(30) == 3) Txtsch(6);
    } else {
        Txtsch(7);
        if (W(30) == 3) Txtsch(8);
    }
    Leer();
    Satz(14, 0);
    for (int j = 1; j <= 4; ++j)
        if (W(19 + j) == 1) Lastfall14(j);
    Satz(15, 0);
    if (W(24) == 1) Lastfall5();
}

// ---- Geometry and soil ----

// A length unit's choice among three lines: mm, cm, m.
int Einheit(int mm, int cm, int m) {
    switch (W(5)) {
        case 1: return mm;
        case 2: return cm;
        default: return m;
    }
}

// a exceeds b by 0.001 display units or more; 0.001 typed in the mask is a little less
// once stored as a 4-byte real.
bool Groesser(float a, float b) {
    const double f = fundih().IFDM2[5];
    return (static_cast<double>(a) - static_cast<double>(b)) / f >= 0.001 - 1.0e-7;
}
// The bottom walls of a socket differ from its top walls, thinner or (as mask 4 allows
// only) thicker.
bool Sichtbar(float a, float b) { return Groesser(a, b) || Groesser(b, a); }

void Geometrieteil() {
    const Array1<float, 59>& R = grfgeo().RFDM;
    FDMLST& l = fdmlst();
    const int typ = W(1);
    Maske(10, true);
    Leer();
    Satz(9, 6);
    int st = 0;
    Ausmzl(3, st);
    if (st != 0) throw Abbruch{st};

    Maske(2, true);
    // Types 1 and 5 are described by IFDM1(37), the others by IFDM1(4), whose value 1 selects text
    // 4, 2 text 5 and so on; the numbers are those of mask 2.
    if (typ == 1 || typ == 5) Drucke(19, {Text(W(37) == 1 ? 15 : 16)});
    else Drucke(20, {Text(W(4) + 3)});
    Leer();

    Maske(10, true);
    Satz(13, 0);
    Txtsch(2);
    Maske(5, true);
    Txtsch(W(5) + 1);
    Leer();
    Satz(14, 0);

    const int zwei = Einheit(1, 23, 24);
    // Only types 1 and 5 with IFDM1(37) other than 1 list a single length here; the rest list R(5)
    // and R(7).
    if (W(37) == 1 || (typ != 1 && typ != 5)) Drucke(W(5) + 16, {Text(5), Rl(5), Rl(7)});
    else Drucke(W(5) + 19, {Text(6), Rl(5)});
    Drucke(zwei, {Text(7), Rl(1), Rl(2)});
    Drucke(zwei, {Text(8), Rl(4), Rl(6)});
    Drucke(zwei, {Text(10), Rl(48), Rl(50)});
    // Text numbers repeat from mask to mask: text 12 is taken from mask 6 here and from mask 5 in
    // the socket lines below, so the Maske calls cannot be moved.
    Maske(6, true);
    Drucke(W(5) + 7, {Text(12), Rl(49), Rl(51)});

    Maske(5, true);
    const int sockel = Einheit(17, 18, 19);
    const int eins = Einheit(5, 6, 7);
    if (typ == 2) {
        Drucke(sockel, {Text(11), Rl(24), Rl(23)});
        // The second wall line is left out when both wall pairs agree to within 0.001 display
        // units.
        if (Sichtbar(R[24], R[28]) || Sichtbar(R[23], R[27])) Drucke(sockel, {Text(12), Rl(28), Rl(27)});
        Drucke(sockel, {Text(13), Rl(22), Rl(21)});
        Maske(6, true);
        Drucke(eins, {Text(1), Rl(20)});
        Drucke(eins, {Text(2), Rl(19)});
        Drucke(eins, {Text(3), Rl(35)});
    } else if (typ == 3 || typ == 4) {
        Drucke(sockel, {Text(14), Rl(38), Rl(37)});
        if (Groesser(R[38], R[16]) || Groesser(R[37], R[39])) Drucke(sockel, {Text(15), Rl(16), Rl(39)});
        if (typ == 3) Drucke(sockel, {Text(16), Rl(52), Rl(53)});
        else Drucke(sockel, {Text(16), Rl(54), Rl(55)});
        Maske(6, true);
        Drucke(eins, {Text(1), Rl(20)});
        Drucke(eins, {Text(3), Rl(35)});
    }

    Maske(6, true);
    Drucke(W(5) + 4, {Text(4), Rl(3)});
    if (W(30) == 3) {
        if (typ == 2) Txtsch(W(100) == 1 ? 15 : 17);
        else Txtsch(W(99) == 1 ? 14 : 16);
    } else if (W(30) == 2) {
        Drucke(W(5) + 4, {Text(13), Rl(56)});
    }

    if (W(38) == 1) {
        Leer();
        Maske(7, true);
        Txtsch(1);
        Drucke(Einheit(4, 5, 6), {Text(2), Rl(12), Rl(13)});
        Drucke(Einheit(10, 11, 12), {Text(3), Rl(10)});
    }
    Satz(15, 0);

    const Array1<float, 120>& BV = l.BV;
    if (W(32) == 1) {
        Satz(9, 3);
        Maske(8, true);
        Leer();
        Txtsch(10);
        Leer();
        const int f = Einheit(18, 19, 20);
        Drucke(f, {Text(1), BV[116], Text(13)});
        Drucke(f, {Text(2), BV[115], Text(13)});
        Drucke(f, {Text(3), L(BV[114]), Text(Einheit(11, 12, 13))});
        Maske(9, true);
        Drucke(11, {Text(1), BV[113], Text(10)});
        Drucke(12, {Text(2), BV[112]});
        Drucke(12, {Text(3), BV[111]});
        const std::int32_t tabelle = W(33);
        Drucke(13, {Text(4), tabelle});
        if (W(33) == 1 && W(34) == 1) Txtsch(5);
        if (W(33) > 3) Txtsch(std::clamp<int>(W(35), 1, 3) + 6);
    } else {
        Leer();
        Satz(9, 2);
        Maske(8, true);
        Drucke(21, {Text(14), BV[37], Text(15)});
    }

    Leer();
    Satz(9, 3);
    Maske(8, true);
    const int kraft = Kilonewton() ? 7 : 17;
    Drucke(22, {Text(16), K(BV[63]), Text(kraft)});
    if ((typ == 3 || typ == 4) && BV[48] != 0.0f) Drucke(22, {Text(8), K(BV[48]), Text(kraft)});
    Leer();
    Drucke(23, {Text(5), BV[38]});
}

void Zeichnungsteil() {
    Maske(16, true);
    constexpr int kBits[4] = {0, 2, 1028, 1032};
    for (int d = 1; d <= 3; ++d) {
        if (W(64 + d) != 1) continue;
        Leer();
        Satz(9, 25);
        int st = 0;
        Ausmzl(6 + d, st);
        if (st != 0) throw Abbruch{st};
        Maske(16, true);
        std::string name;
        int status = 0;
        // The drawing's bits and the two switches do not overlap while IFDM1(68) and IFDM1(69) are
        // 0 or 1: drawing 2 with only the first switch set gives 1028 + 16 = 1044.
        Gfnzf(0.0f, 0.0f, 240.0f, 165.6f, 1, kBits[d] + 16 * W(68) + 128 * W(69), name, status);
        Mw_zeilz(23, name);
    }
}

// Runs a part; a mask or line it could not write ends it with that status.
template <typename F>
void Teil(int& status, F&& teil) {
    // Only Abbruch is caught here; other exceptions pass through. By then the locals of the part
    // are destroyed, so the load-transfer table is already freed when the status is set.
    status = 0;
    Dateiname();
    try {
        teil();
    } catch (const Abbruch& a) {
        status = a.status;
    }
    Gelesen() = 0;
}

}  // namespace

namespace listenzeilen {

int& Gelesen() {
    static int n = 0;
    return n;
}

void Maske(int n, bool immer) {
    if (!immer && Gelesen() == n) return;
    // Cleared before the read, so a failed one leaves no note of a mask that can no longer be
    // relied on.
    Gelesen() = 0;
    const int st = rdmsk(kListenmasken, n);
    if (st != 0) throw Abbruch{st};
    Gelesen() = n;
}

void Satz(int typ, int subtyp) {
    int r = 0;
    Zeilzn(typ, subtyp, r, 1, " ");
}
void Leer() { Txtsch(0); }

std::string Schreibe(int n, std::initializer_list<io::OutItem> items) {
    std::string z;
    const int st = Maskenzeile(Gelesen(), n, io::OutItems(items.begin(), items.size()), z);
    if (st != io::IOS_OK) throw Abbruch{st};
    return z;
}

}  // namespace listenzeilen

int Maskenzeile(int maske, int n, io::OutItems items, std::string& z) {
    std::string f = msktxt(n);
    // For an all-blank text find_last_not_of gives npos, and npos + 1 is 0, so the whole text is
    // erased.
    f.erase(f.find_last_not_of(' ') + 1);
    const int st = io::write_internal(z, f, items);
    if (st != io::IOS_OK) {
        kernutil::Error_Message(std::string(kListenmasken) + ", Maske " + std::to_string(maske) + ", Zeile " +
                                std::to_string(n) + ": die Formatzeile \"" + f +
                                "\" passt nicht zu ihren Werten (E/A-Status " + std::to_string(st) + ").");
        return st;
    }
    // Padding to 80 lets the load fields, which end at column 62, be overwritten inside the
    // string; longer results are cut.
    z.resize(80, ' ');
    return st;
}

void Ausmzl(int k, int& status) {
    status = 0;
    Dateiname();
    status = rdmsk(kListenmasken, 50);
    // Mask 50 replaces the caller's mask, so the caller has to read its own again before it takes
    // texts from it.
    Gelesen() = status == 0 ? 50 : 0;
    if (status != 0) return;
    const int n = std::clamp<int>(mskpar(k + 4), 0, 80);
    int r = 0;
    Zeilzn(30, 0, r, n, msktxt(k).substr(0, static_cast<std::size_t>(n)));
}

void Fundib(int& status) { Teil(status, Lastteil); }
void Fundif(int& status) { Teil(status, Geometrieteil); }
void Fundig(int& status) { Teil(status, Zeichnungsteil); }

void Fundi(int /*spare*/, int& status) {
    status = 0;
    Dateiname();
    Fdmtini();
    // Set again so that the listing's mask name stands, whatever Fdmtini put there.
    Dateiname();
    int istat = 0;
    Openan(kArbEinheit, istat, 4, "arb1", kUnknown, kUnformatted, kSequential, 0, kArbPfad);
    status = Fund_l(kArbEinheit);
    // Closed before the status is looked at, so a rejected record takes the same path through the
    // close as a good one.
    Closan(kArbEinheit, istat);
    if (status != 0) return;

    Teil(status, [] {
        Maske(1, true);
        int st = 0;
        const int n = std::clamp<int>(mskpar(4), 0, 40);
        Potxa(st, 0, 1, n, msktxt(std::clamp<int>(W(1), 1, 5)).substr(0, static_cast<std::size_t>(n)));
        Satz(26, 0);
        if (W(42) == 1 || W(42) == 3) {
            Maske(2, true);
            Satz(9, 2);
            Ausmzl(1, st);
            if (st != 0) throw Abbruch{st};
            Maske(2, true);
            Drucke(2, {Text(std::clamp<int>(W(2), 1, 5) + 5)});
            Drucke(3, {Text(std::clamp<int>(W(3), 1, 3) + 10)});
        }
    });
    if (status == 0) Fundib(status);
    if (status == 0) Fundif(status);
    if (status == 0) Fundig(status);
}

void Lwsumf(std::span<char> feld, int breite, int j, int k, double v) {
    double s = 0.0;
    bool fehlt = false;
    for (int r = 1; r <= 10; ++r) {
        if (Lwkind(j, r, k) == 0) continue;
        double wert = 0.0;
        Lwvalue(wert, j, r, k);
        // One missing value leaves no usable total, so the sum stops and the field keeps its
        // printed text except for the last column.
        if (wert >= kNotAvailable) {
            fehlt = true;
            break;
        }
        s += wert;
    }
    const std::size_t w = std::min(feld.size(), static_cast<std::size_t>(std::max(breite, 0)));
    if (w == 0) return;
    if (fehlt) {
        feld[w - 1] = '*';
        return;
    }
    const double summe = (v + s) / static_cast<double>(fundih().IFDM2[6]);
    const char* f = Kilonewton() ? (breite == 8 ? "(f8.1)" : "(f7.1)") : (breite == 8 ? "(f8.2)" : "(f7.2)");
    io::write_internal(feld.first(w), f, {summe});
}

// For 1 to 99 the number is two characters wide, so it replaces the 16 in both templates without
// shifting the rest: 23 gives "80 6 8 23 0", and 5 gets a leading blank. The lengths 11 and 15
// passed on depend on this.
void Mw_zeilz(int n, std::string_view name) {
    std::string zahl;
    io::write_internal(zahl, "(I2)", {static_cast<std::int32_t>(n)});
    int r = 0;
    std::string a = "80 6 8 16 0    ";
    a.replace(7, 2, zahl);
    Zeilzn(27, 15, r, 11, a.substr(0, 11));
    std::string b = "1 16 79 1 25 80";
    b.replace(2, 2, zahl);
    Zeilzn(27, 5, r, 15, b);
    Zeilzn(27, 99, r, 1, " ");
    Zeilzn(24, n, r, 1, " ");
    std::string datei(name.substr(0, std::min<std::size_t>(11, name.size())));
    datei.resize(11, ' ');
    Zeilzn(25, 0, r, 11, datei);
}

}  // namespace orv::footing
