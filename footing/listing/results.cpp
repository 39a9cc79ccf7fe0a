// The result listing: the frame of the pages, the result check and its warnings.
#include "footing/calc/calc.h"
#include "footing/calc/wordstore.h"
#include "footing/input/fundih.h"
#include "footing/input/listing.h"
#include "footing/listing/listing.h"
#include "footing/listing/pages.h"
#include "masklib/screen/masks.h"
#include "masklib/services/listing.h"
#include "masklib/services/openan.h"
#include "outside/kernutil.h"
#include "platform/io/format.h"
#include "platform/io/units.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orv::footing {

using namespace orv::mask;
using namespace seite;

namespace seite {

std::int32_t W(int k) { return fundih().IFDM1[k]; }
// k runs from 1 to 4, so load case 1 is switched by IFDM1(20) and load case 4 by IFDM1(23).
bool aktiv(int k) { return W(19 + k) == 1; }

// T, Txtsch and Schreibe work on the mask read last. A helper that reads another mask therefore
// changes what later line numbers mean, which is why the pages read their mask again after such a
// call.
void Maske(int n) { listenzeilen::Maske(n, true); }

// Adds a little over one half away from zero and cuts off: 1.234 gives 123.4 + 0.501 = 123.901,
// cut to 123, so 1.23; -1.236 gives -124.101, so -1.24. The excess over 0.5 also lifts values that
// lie a hair under the half. Double precision keeps the product from disturbing that margin.
double gerundet(float v, double faktor, double zuschlag) {
    const double x = static_cast<double>(v) * faktor;
    return (v < 0.0f ? std::trunc(x - zuschlag) : std::trunc(x + zuschlag)) / faktor;
}

// The warning of a result-check code: codes 1 and 2 from fixed texts, 3 to 6 from
// mask 37.
void Warnung(int code) {
    // Reads what the last Dobre call left behind, so a warning has to follow its check before
    // another check runs.
    const DobreBefund& b = dobre_befund();
    // Columns are counted from 1, and each piece overwrites blanks, so the line keeps its 80
    // characters. The pieces join up: the eight characters of f8.3 from column 26 end right before
    // the text at column 34.
    const auto setze = [](std::string& z, int spalte, const std::string& teil) { z.replace(spalte - 1, teil.size(), teil); };
    const auto f83 = [](float v) {
        std::string s;
        io::write_internal(s, "(f8.3)", {v});
        return s;
    };
    const std::string lf = std::to_string(b.lastfall).substr(0, 1);
    std::string z(80, ' ');
    if (code == 1) {
        setze(z, 1, "!!!  LF ");
        setze(z, 9, lf);
        setze(z, 10, " vorh. Ausmitte ");
        setze(z, 26, f83(b.vorhanden));
        setze(z, 34, " m > zul. Ausmitte ");
        setze(z, 53, f83(b.zulaessig));
        setze(z, 61, " m !!!");
        Fnwz7(66, z);
    } else if (code == 2) {
        setze(z, 19, "!!!  LF ");
        setze(z, 27, lf);
        setze(z, 28, "  TH.II. Ordnung  !!!");
        Fnwz7(66, z);
        z.assign(80, ' ');
        setze(z, 1, "   !!! vorh. Ausmitte ");
        setze(z, 23, f83(b.vorhanden));
        setze(z, 31, " m > zul. Ausmitte ");
        setze(z, 50, f83(b.zulaessig));
        setze(z, 58, " m !!!");
        Fnwz7(66, z);
    } else {
        Maske(37);
        Fnwz7(66, Schreibe(1, {std::string_view(msktxt(code + 3))}));
    }
}

// A design mark that failed in an active load case. Slot p holds the p-th active case,
// so the walk goes over all four cases, not only the first IFDM1(31).
bool Bemessung_versagt(const Ergebnisse& E) {
    int p = 0;
    for (int k = 1; k <= 4; ++k) {
        if (!aktiv(k)) continue;
        ++p;
        // A mark of exactly 0 means failed. Results that are missing read as zeros and thus count
        // as failed as soon as a load case is active.
        if (E(p, 42) == 0.0f || E(p, 41) == 0.0f) return true;
    }
    return false;
}

// One record for the whole program, overwritten by every run of Dobre.
DobreBefund& befund() {
    static DobreBefund b;
    return b;
}

float Fl(int k) { return fundih().IFDM2[k]; }

bool Kopf(int m) {
    Maske(m);
    Leer();
    Leer();
    Satz(9, 5);
    int st = 0;
    Ausmzl(4, st);
    if (st != 0) throw Abbruch{st};
    // The heading call before this takes its text from mask 50, so mask m is read again for the
    // caller's lines.
    Maske(m);
    return W(42) == 1 || W(42) == 3;
}

void Bemessung_nicht_moeglich() {
    Maske(37);
    Leer();
    Txtsch(11);
    Txtsch(12);
    Txtsch(13);
}

bool Stuetze_mittig() {
    const Array1<float, 59>& R = grfgeo().RFDM;
    // The column position is compared as a share of the side, so the tolerance grows with it: 0.02
    // mm on a side of 2 m. A side of zero gives infinity or NaN and hence false.
    return W(40) == 1 && std::fabs(R[4] / R[1] - 0.5f) < 0.00001f && std::fabs(R[6] / R[2] - 0.5f) < 0.00001f;
}

// The text of a line of the mask read last, 80 characters.
std::string T(int n) { return msktxt(n); }
// Fills the unit field of format lines that expect a unit where the value, such as a ratio, has
// none.
const std::string kOhne = "   ";

// A value line: format line fmt with the caption, the unit text and the four slots of
// the values; written with the given width.
void Tabelle(int breite, int fmt, int cap, const std::string& einheit, const std::array<float, 4>& v) {
    const std::string c = T(cap);
    Fnwz7(breite, Schreibe(fmt, {std::string_view(c), std::string_view(einheit), v[0], v[1],
                                 v[2], v[3]}));
}
// A value line without unit text.
void Tabelle(int breite, int fmt, int cap, const std::array<float, 4>& v) {
    const std::string c = T(cap);
    Fnwz7(breite, Schreibe(fmt, {std::string_view(c), v[0], v[1], v[2], v[3]}));
}
// Divides in a copy and leaves E as it is, unlike Runde; for values that are listed without
// rounding them first.
std::array<float, 4> Spalte(const Ergebnisse& E, int j, float teiler = 1.0f) {
    return {E(1, j) / teiler, E(2, j) / teiler, E(3, j) / teiler, E(4, j) / teiler};
}
// The slots of value j scaled and rounded in the page's array, as they are listed.
void Runde(Ergebnisse& E, int j, float teiler, float (*r)(float)) {
    // Changes the page's array for good, so a column may pass through here only once; a second
    // call would divide by the unit factor again. Code that needs the stored values reads its own
    // copy.
    for (int k = 1; k <= 4; ++k) E(k, j) = r(E(k, j) / teiler);
}
bool Irgendein(const Ergebnisse& E, int j, float wert) {
    for (int k = 1; k <= 4; ++k)
        if (E(k, j) == wert) return true;
    return false;
}
std::string Laenge(int c) { return T(W(5) + c); }
std::string Kraft(int c) { return T(W(41) + c); }

// Soil pressures, the loads and the pressure check.
void Bodenpressungen(Ergebnisse& E, int breite, int aktive) {
    Maske(15);
    // Divided and rounded in place, so E(1, 1) holds the listed figure from here on.
    E(1, 1) = R2(E(1, 1) / Fl(6));
    {
        const std::string c = T(15), u = Kraft(12);
        Fnwz7(66, Schreibe(9, {std::string_view(c), std::string_view(u), E(1, 1)}));
    }
    if (W(1) == 2) {
        E(2, 1) = R2(E(2, 1) / Fl(6));
        const std::string c = T(16), u = Kraft(12);
        Fnwz7(66, Schreibe(9, {std::string_view(c), std::string_view(u), E(2, 1)}));
    }
    Leer();
    Satz(13, 0);

    Maske(17);
    std::string k1 = T(6), k2(80, ' ');
    for (int k = 1, i = 0; k <= 4; ++k) {
        if (!aktiv(k)) continue;
        // Columns follow the count of active cases, not the case number: with cases 1 and 3
        // active, case 1 starts at offset 26 and case 3 at 36, where the table lines have slots 1
        // and 2.
        const std::size_t at = static_cast<std::size_t>(26 + 10 * i++);
        k1.replace(at, 10, T(1 + k).substr(0, 10));
        k2.replace(at, 10, T(W(15 + k) == 1 ? 7 : 8).substr(0, 10));
    }
    Fnwz7(27 + 10 * aktive, k1);
    Fnwz7(27 + 10 * aktive, k2);

    Maske(12);
    Leer();
    Satz(14, 0);
    Runde(E, 2, Fl(6), R2);
    Tabelle(breite, 3, 9, Kraft(3), Spalte(E, 2));
    Leer();
    std::array<std::string, 4> mark;
    bool ueber = false;
    for (int k = 1; k <= 4; ++k) {
        // The star stands behind the allowed value 18 when value 17 exceeds it. One such slot is
        // enough for the text from mask 37 further down.
        mark[k - 1] = E(k, 17) > E(k, 18) ? "*" : " ";
        ueber = ueber || E(k, 17) > E(k, 18);
    }
    Tabelle(breite, 14, 12, Spalte(E, 17));
    // Value 85 holds a code per slot. Allowed values are listed only if no slot has one; otherwise
    // the texts of mask 40 take their place.
    const bool tabelle = E(1, 85) == 0.0f && E(2, 85) == 0.0f && E(3, 85) == 0.0f && E(4, 85) == 0.0f;
    if (tabelle) {
        Maske(46);
        const std::string c = T(2);
        Fnwz7(breite, Schreibe(1, {std::string_view(c), E(1, 18), std::string_view(mark[0]),
                                   E(2, 18), std::string_view(mark[1]), E(3, 18),
                                   std::string_view(mark[2]), E(4, 18),
                                   std::string_view(mark[3])}));
    }
    if (ueber) {
        Maske(37);
        Txtsch(10);
    }
    Maske(40);
    if (!tabelle) Txtscm(4, 6);
    // Loops over the codes, not the load cases, so a text shared by several cases appears once.
    for (int c = 1; c <= 3; ++c)
        if (Irgendein(E, 85, static_cast<float>(c))) Txtsch(c);
    Leer();
}

// The block of one axis: eccentricity, ratio, allowed value (one-axis), remaining width,
// moment; then the second-order block when a load case carries additional moments.
void Ausmitten(Ergebnisse& E, int breite) {
    const bool zweiachsig = W(30) == 3;
    const float fl = Fl(5), fk = Fl(6);
    const Array1<float, 120>& BV = fdmlst().BV;
    if (zweiachsig) {
        Maske(13);
        Satz(9, 4);
        Txtsch(14);
        Leer();
    }
    Maske(42);
    Runde(E, 6, fl, R3);
    Tabelle(breite, 15, 1, Laenge(15), Spalte(E, 6));
    Runde(E, 8, 1.0f, R3);
    Tabelle(breite, 15, 3, kOhne, Spalte(E, 8));
    // The limit that Dobre sets against value 6; only the one-axis case has it.
    if (W(30) == 2) Tabelle(breite, 15, 2, Laenge(15), Spalte(E, 91, fl));
    Maske(42);
    Runde(E, 16, fl, R3);
    Tabelle(breite, 15, 6, Laenge(15), Spalte(E, 16));
    Tabelle(breite, 15, 11, Kraft(18), Spalte(E, 4, fk));
    Leer();

    // The additional moments are those of load case k, its results lie in slot p.
    const auto zweite_ordnung = [&](int bv, std::initializer_list<int> werte) {
        bool eine = false;
        for (int k = 1, p = 0; k <= 4; ++k) {
            if (!aktiv(k)) continue;
            ++p;
            if (std::fabs(BV[bv + k]) <= 0.0001f)
                for (int j : werte) E(p, j) = 0.0f;
            else eine = true;
        }
        return eine;
    };
    // The call has to stand on the left: it clears the slots first, and Zerofa then judges what is
    // left.
    if (zweite_ordnung(50, {12, 14, 9, 92}) && !Zerofa(E)) {
        Runde(E, 12, fl, R3);
        Tabelle(breite, 15, 4, Laenge(15), Spalte(E, 12));
        Runde(E, 14, 1.0f, R3);
        Tabelle(breite, 15, 10, kOhne, Spalte(E, 14));
        if (W(30) == 2) Tabelle(breite, 15, 5, Laenge(15), Spalte(E, 92, fl));
        Tabelle(breite, 15, 12, Kraft(18), Spalte(E, 9, fk));
        Leer();
    }
    // The centric and one-axis cases end here; what follows is the other axis with the same
    // captions but its own value columns.
    if (!zweiachsig) return;

    Maske(13);
    Satz(9, 7);
    Txtsch(15);
    Leer();
    Maske(42);
    Runde(E, 5, fl, R3);
    Tabelle(breite, 15, 1, Laenge(15), Spalte(E, 5));
    Runde(E, 7, 1.0f, R3);
    Tabelle(breite, 15, 3, kOhne, Spalte(E, 7));
    Maske(42);
    Runde(E, 15, fl, R3);
    Tabelle(breite, 15, 7, Laenge(15), Spalte(E, 15));
    Maske(42);
    Tabelle(breite, 15, 13, Kraft(18), Spalte(E, 3, fk));
    Leer();
    if (zweite_ordnung(116, {11, 13, 10}) && !Zerofb(E)) {
        Runde(E, 11, fl, R3);
        Tabelle(breite, 15, 4, Laenge(15), Spalte(E, 11));
        Runde(E, 13, 1.0f, R3);
        Tabelle(breite, 15, 10, kOhne, Spalte(E, 13));
        Maske(42);
        Tabelle(breite, 15, 14, Kraft(18), Spalte(E, 10, fk));
        Leer();
    }
}

// The net edge pressures and the zero point of a one-axis footing.
void Randpressungen(const Ergebnisse& E, int breite) {
    Satz(9, 5);
    Maske(12);
    // The heading belongs to values 93 and 94 alone; value 96 is listed with or without it.
    if (!(Zerocol(E, 93) && Zerocol(E, 94))) {
        Txtsch(15);
        Leer();
    }
    if (!Zerocol(E, 96)) {
        Tabelle(breite, 3, 24, Laenge(5), Spalte(E, 96, Fl(5)));
        Leer();
    }
    if (!Zerocol(E, 93)) Tabelle(breite, 14, 16, Spalte(E, 93));
    if (!Zerocol(E, 94)) {
        Tabelle(breite, 14, 17, Spalte(E, 94));
        Leer();
    }
}

// Moments and reinforcement of the two-axis footing.
void Momente_zweiachsig(const Ergebnisse& E, int breite) {
    const float fk = Fl(6);
    Satz(9, 12);
    if (W(45) == 0) {
        Maske(46);
        Txtsch(3);
        Leer();
        Tabelle(breite, 6, 4, Kraft(6), Spalte(E, 31, fk));
        Tabelle(breite, 6, 5, Kraft(6), Spalte(E, 32, fk));
        Leer();
    }
    int st = 0;
    Ausmzl(5, st);
    if (st != 0) throw Abbruch{st};
    // One direction: the reinforcement as, then the additional value where a slot has one. From
    // type 4 on, mask 44 and the column anteil come in between.
    const auto richtung = [&](int kopf, int as, int anteil, int zusatz) {
        Maske(13);
        Txtsch(kopf);
        Leer();
        Tabelle(breite, 1, 11, T(9), Spalte(E, as));
        if (W(1) < 4) {
            if (!Zerocol(E, zusatz)) Tabelle(breite, 1, 20, T(9), Spalte(E, zusatz));
            Leer();
        } else {
            Maske(44);
            Tabelle(breite, 1, 11, T(7), Spalte(E, anteil));
            if (!Zerocol(E, zusatz)) Tabelle(breite, 1, 10, T(7), Spalte(E, zusatz));
            Leer();
        }
    };
    richtung(12, 36, 38, 40);
    richtung(13, 35, 37, 39);
}

// Moments and reinforcement of the centric and one-axis footing.
void Momente(const Ergebnisse& E, int breite) {
    const float fk = Fl(6);
    const bool einachsig = W(30) == 2 && W(31) > 1;
    // Writes the heading of a direction and ends with mask 13 loaded, whose captions and formats
    // the lines after it use. With titel it also writes the common title, which only the first
    // direction needs.
    const auto kopf = [&](int zeile15, int zeile13, bool titel) {
        Satz(9, 7);
        if (titel) {
            int st = 0;
            Ausmzl(5, st);
            if (st != 0) throw Abbruch{st};
        }
        if (einachsig) {
            Maske(15);
            Txtsch(zeile15);
        } else {
            Maske(13);
            Txtsch(zeile13);
        }
        Maske(13);
    };
    kopf(23, 12, true);
    if (W(1) < 4) {
        Leer();
        if (W(45) == 0) Tabelle(breite, 1, 10, Kraft(6), Spalte(E, 31, fk));
        Tabelle(breite, 1, 11, T(9), Spalte(E, 36));
        if (!Zerocol(E, 40)) Tabelle(breite, 1, 20, T(9), Spalte(E, 40));
        Leer();
    } else {
        Maske(44);
        Leer();
        Tabelle(breite, 1, 9, Kraft(4), Spalte(E, 31, fk));
        if (W(45) == 0) Tabelle(breite, 1, 8, Kraft(4), Spalte(E, 33, fk));
        Tabelle(breite, 1, 11, T(7), Spalte(E, 38));
        Leer();
        // An additional value of zero in all slots gets no line and no blank line after it.
        if (!Zerocol(E, 40)) {
            Tabelle(breite, 1, 10, T(7), Spalte(E, 40));
            Leer();
        }
        Maske(13);
    }
    kopf(24, 13, false);
    if (W(1) < 4) {
        Leer();
        Tabelle(breite, 1, 10, Kraft(6), Spalte(E, 32, fk));
        Tabelle(breite, 1, 11, T(9), Spalte(E, 35));
        if (!Zerocol(E, 39)) {
            Tabelle(breite, 1, 20, T(9), Spalte(E, 39));
            Leer();
        }
    } else {
        Maske(44);
        Leer();
        Tabelle(breite, 1, 8, Kraft(4), Spalte(E, 32, fk));
        Tabelle(breite, 1, 12, T(7), Spalte(E, 35));
        Tabelle(breite, 1, 11, T(7), Spalte(E, 37));
        if (!Zerocol(E, 39)) {
            Tabelle(breite, 1, 10, T(7), Spalte(E, 39));
            Leer();
        }
        Maske(13);
    }
}


// The reinforcement tables of the socket and of the moment shares.
void Bewehrungstabellen(int breite) {
    // A fresh copy, because the page's array has been rounded and partly cleared by now.
    const Ergebnisse E = Ergebnisse_lesen();
    if (Stuetze_mittig()) return;
    const bool zweiachsig = W(30) == 3;
    const auto kopf = [&](int zeile, bool richtung, int subtyp = 8) {
        Leer();
        Satz(9, subtyp);
        Txtsch(zeile);
        Leer();
        if (richtung && zweiachsig) {
            Txtsch(11);
            Leer();
        }
    };
    struct Reihe {
        int cap, unit;
    };
    // Rows of a block: HO, its area, (HU, its area,) ZV, its area.
    const auto reihen = [&](std::initializer_list<std::pair<Reihe, int>> r, const auto& schreibe) {
        // i counts places in the list, also those left out, so that places 3 and 4 stay the HU
        // pair. Without IFDM1(4) = 2 the first block lists values 75, 78, 77 and 80.
        int i = 0;
        for (const auto& [reihe, j] : r) {
            ++i;
            if ((i == 3 || i == 4) && W(4) != 2) continue;
            schreibe(reihe, j);
        }
    };
    if (W(1) > 1 && W(1) < 4) {
        Maske(15);
        const auto tabelle = [&](Reihe r, int j) { Tabelle(breite, 1, r.cap, T(r.unit), Spalte(E, j)); };
        kopf(8, true);
        reihen({{{4, 3}, 75}, {{7, 2}, 78}, {{5, 3}, 76}, {{7, 2}, 79}, {{6, 3}, 77}, {{7, 2}, 80}}, tabelle);
        if (zweiachsig) {
            kopf(12, false);
            reihen({{{4, 3}, 69}, {{7, 2}, 72}, {{5, 3}, 70}, {{7, 2}, 73}, {{6, 3}, 71}, {{7, 2}, 74}}, tabelle);
        }
        if (W(24) == 1) {
            // The impact load case: single values in fixed slots, (k, j) coded as 10 j + k.
            const auto einzeln = [&](Reihe r, int kj) {
                const std::string c = T(r.cap), u = T(r.unit);
                // 834 splits into slot 4 of value 83, 841 into slot 1 of value 84. These slots are
                // fixed and do not depend on which load cases are active.
                Fnwz7(66, Schreibe(9, {std::string_view(c), std::string_view(u), E(kj % 10, kj / 10)}));
            };
            kopf(10, true);
            reihen({{{4, 3}, 831}, {{7, 2}, 834}, {{5, 3}, 832}, {{7, 2}, 841}, {{6, 3}, 833}, {{7, 2}, 842}}, einzeln);
            if (zweiachsig) {
                kopf(12, false);
                reihen({{{4, 3}, 811}, {{7, 2}, 814}, {{5, 3}, 812}, {{7, 2}, 821}, {{6, 3}, 813}, {{7, 2}, 822}},
                       einzeln);
            }
        }
    } else if (W(1) >= 4) {
        Maske(24);
        kopf(10, false, 9);
        const auto zeile = [&](int cap, int j) { Tabelle(breite, 11, cap, T(2), Spalte(E, j)); };
        zeile(5, 46);
        zeile(6, 47);
        if (zweiachsig) {
            zeile(3, 44);
            zeile(4, 45);
        }
        if (W(1) == 4) {
            // Values 65 and 49 exist as rows for type 4 alone, and 49 only with two axes.
            zeile(7, 65);
            if (zweiachsig) zeile(8, 49);
        }
    }
}

// A line of two groups: the right one into columns 35 to 80.
void Zwei(const std::string& links, const std::string* rechts) {
    std::string z = links;
    // The left group must fill at least 34 characters, or replace throws. What it holds from
    // column 35 on is overwritten, and a longer right group is cut to 46.
    if (rechts) z.replace(34, 46, rechts->substr(0, 46));
    Fnwz7(66, z);
}
std::string Gruppe(int fmt, int cap, const std::string& einheit, float v) {
    const std::string c = T(cap);
    return Schreibe(fmt, {std::string_view(c), std::string_view(einheit), v});
}
std::string Gruppe(int fmt, int cap, float v) {
    const std::string c = T(cap);
    return Schreibe(fmt, {std::string_view(c), v});
}
void Zeile2(const std::string& links, const std::string& rechts) { Zwei(links, &rechts); }
void Zeile1(const std::string& links) { Zwei(links, nullptr); }

// Mask 37 lines 2 and 3: the punching check is not admissible.
void Nicht_zulaessig() {
    Maske(37);
    for (int n : {2, 3}) Zeile1(Schreibe(1, {std::string_view(T(n))}));
}

// The footing checks from the punching block on; the one-load-case page writes the
// blank lines around mask 28 line 17 differently.
void Nachweise(const Ergebnisse& E, bool einzeln) {
    const float fl = Fl(5), fk = Fl(6);
    const Array1<float, 120>& BV = fdmlst().BV;
    Maske(35);
    // Stays true when IFDM1(45) is not 0: the first block is then skipped, but the following one
    // is still written.
    bool stanzen = true;
    if (W(45) == 0) {
        Leer();
        Satz(9, 6);
        Maske(14);
        Txtsch(10);
        Leer();
        if (std::fabs(E(2, 63) - 1.0f) < 0.0001f) {
            Maske(28);
            Txtsch(17);
            if (einzeln) Leer();
        }
        // Mask 28 may have been read for the note above; the captions below belong to mask 35.
        Maske(35);
        if (!einzeln) Leer();
        // Without a value here the table gives way to a text, and the next block is skipped as
        // well. The construction-stage block at the end is still considered.
        if (std::fabs(E(3, 52)) < 0.00001f) {
            Maske(37);
            Txtsch(14);
            stanzen = false;
        } else {
            Zeile2(Gruppe(1, 11, Laenge(3), E(1, 52) / fl), Gruppe(1, 12, Laenge(3), E(2, 52) / fl));
            Zeile1(Gruppe(1, 13, Kraft(6), E(3, 52) / fk));
            Zeile2(Gruppe(9, 17, E(4, 52)), Gruppe(9, 18, E(4, 52) * BV[38]));
            Zeile2(Gruppe(9, 19, E(1, 58)), Gruppe(9, 20, E(2, 58)));
        }
    }
    if (stanzen) {
        // Ends the whole page, the construction-stage block included. Funda tests the same value
        // and then leaves out the plan page.
        if (E(1, 63) == 2.0f) {
            Nicht_zulaessig();
            return;
        }
        Leer();
        Satz(9, 5);
        Maske(36);
        Txtsch(20);
        Maske(35);
        Leer();
        Zeile2(Gruppe(1, 14, T(2), E(2, 54)), Gruppe(1, 15, T(2), E(1, 54)));
        Zeile2(Gruppe(1, 14, T(3), E(1, 62)), Gruppe(1, 15, T(3), E(2, 55)));
        if (E(2, 62) != 0.0f && E(2, 60) != 0.0f) {
            Maske(43);
            Txtsch(1);
            Zeile2(Gruppe(2, 3, E(2, 62)), Gruppe(2, 4, E(2, 60)));
        }
        // The same limit of 0.001 decides in Bereichstabelle which heading the regions get, so
        // both places must change together.
        if (std::fabs(E(3, 58)) < 0.001f) {
            Maske(38);
            Leer();
            Txtsch(1);
        } else {
            Maske(35);
            Leer();
            Zeile1(Gruppe(1, 24, T(3), E(3, 58)));
        }
    }
    if ((W(1) == 3 && W(30) > 1 && W(4) == 1) || (W(1) == 4 && BV[48] != 0.0f)) {
        Maske(39);
        Leer();
        Satz(9, 8);
        Txtsch(10);
        Leer();
        Zeile2(Gruppe(1, 11, Laenge(3), E(1, 66) / fl), Gruppe(1, 12, Laenge(3), E(2, 66) / fl));
        Zeile2(Gruppe(1, 13, Kraft(6), E(3, 66) / fk), Gruppe(9, 14, E(4, 67)));
        Zeile2(Gruppe(9, 15, E(1, 68)), Gruppe(9, 16, E(2, 68)));
        Leer();
        if (E(4, 66) != 0.0f) {
            Txtsch(17);
            Txtsch(18);
        }
        if (E(4, 66) == 2.0f) Nicht_zulaessig();
    }
}

// The page of the footing checks.
void Fundac() {
    const Ergebnisse E = Ergebnisse_lesen();
    if (W(1) == 4 && W(24) == 1) {
        Maske(24);
        Leer();
        Satz(9, 6);
        Txtsch(9);
        Leer();
        const bool zweiachsig = W(30) == 3;
        // Each entry is the caption line with slot and value number: {5, {3, 50}} lists E(3, 50)
        // under caption 5. Captions 3, 4 and 8 belong to the two-axis case.
        const std::pair<int, std::pair<int, int>> zeilen[] = {{5, {3, 50}}, {6, {4, 50}}, {3, {1, 50}},
                                                              {4, {2, 50}}, {7, {2, 51}}, {8, {1, 51}}};
        for (const auto& [cap, kj] : zeilen) {
            if ((cap == 3 || cap == 4 || cap == 8) && !zweiachsig) continue;
            Zeile1(Gruppe(1, cap, T(2), E(kj.first, kj.second)));
        }
    }
    Nachweise(E, false);
}

// The pages after the general results; false when the listing ends without the plan
// page.
bool Ergebnisseiten(Ergebnisse& E, int breite) {
    // The stages run in listing order, and a false from here keeps Funda from writing the plan
    // page. An extent without tables returns true, so the plan page can still follow.
    Satz(23, 2);
    if (W(31) == 1) return Fundl1();
    if (!Kopf(12)) return true;
    if (W(45) == 0) {
        Bodenpressungen(E, breite, aktive_lastfaelle());
        Maske(12);
        if (W(30) == 2 || W(30) == 3) Ausmitten(E, breite);
        // Dobre reads the results anew. The eccentricities in E have been rounded by Ausmitten,
        // and a value just over its limit could pass unnoticed if E were checked.
        const int code = Dobre();
        if (code != 0) {
            Warnung(code);
            return false;
        }
        if (W(30) == 2) Randpressungen(E, breite);
    }
    if (W(30) == 3) Momente_zweiachsig(E, breite);
    else Momente(E, breite);
    Bewehrungstabellen(breite);
    // Tested after the tables, so the listing shows the values of the failed design before the
    // message.
    if (Bemessung_versagt(E)) {
        Bemessung_nicht_moeglich();
        return false;
    }
    Maske(16);
    Leer();
    Txtsch(16);
    Leer();
    Tabelle(breite, 14, 15, Spalte(E, 53));
    Satz(15, 0);
    Fundac();
    return true;
}

}  // namespace seite

// The larger surplus rounds up from a fraction of 0.499: 2.344995 gives 234.4995 + 0.501 =
// 235.0005, so 2.35, where R2s stops at 234.9996 and gives 2.34. Swapping the two changes listed
// figures.
float R2(float v) { return static_cast<float>(gerundet(v, 100.0, 0.501)); }
float R3(float v) { return static_cast<float>(gerundet(v, 1000.0, 0.5001)); }
float R2s(float v) { return static_cast<float>(gerundet(v, 100.0, 0.5001)); }

int aktive_lastfaelle() {
    int n = 0;
    for (int k = 1; k <= 4; ++k) n += aktiv(k) ? 1 : 0;
    return n;
}
int zeilenbreite(int aktive) { return aktive > 0 ? 26 + 10 * aktive : 0; }

bool Zerocol(const Ergebnisse& E, int j) {
    for (int k = 1; k <= 4; ++k)
        if (std::fabs(E(k, j)) >= 0.001f) return false;
    return true;
}
bool Zerofa(const Ergebnisse& E) { return Zerocol(E, 12) && Zerocol(E, 14) && Zerocol(E, 25) && Zerocol(E, 10); }
bool Zerofb(const Ergebnisse& E) { return Zerocol(E, 11) && Zerocol(E, 13) && Zerocol(E, 24) && Zerocol(E, 9); }

void Posten_lesen(int item, std::span<float> werte) {
    // Cleared first, because the search result is not passed on: the zeros are how a caller sees a
    // missing item. The file is opened on every call, so callers need no preparation.
    std::fill(werte.begin(), werte.end(), 0.0f);
    int istat = 0;
    Openan(kResultUnit, istat, 5, "ARB10", kUnknown, kUnformatted, kDirect, kPageBytes, kWorkSlot);
    int found = 0, byte6 = 0, next = 0, r = 0, u = 0, p = 0, l = 0;
    std::string caption;
    Ergsuc(kResultUnit, found, byte6, next, item, r, u, werte, p, l, caption);
}

Ergebnisse Ergebnisse_lesen() {
    Ergebnisse E{};
    // Reads all 4 x 100 values in one run straight into the array's storage, so the item's order
    // must match the layout of Array2.
    Posten_lesen(110, std::span<float>(E.data(), E.size()));
    return E;
}

const DobreBefund& dobre_befund() { return befund(); }

int Dobre() { return Dobre(Ergebnisse_lesen()); }

// All cases are checked to first order before any to second order, so code 1 outranks code 2
// whatever the load case. Codes 1 and 2 return at once; 3 to 6 are only noted, so a later case
// overwrites an earlier one and second order overwrites first.
int Dobre(const Ergebnisse& E) {
    DobreBefund& b = befund();
    // Forgets the previous finding; after codes 0 and 3 to 6 the record holds zeros.
    b = DobreBefund{};
    const FDMLST& l = fdmlst();
    const int exz = W(30);
    int code = 0;
    int p = 0;
    for (int k = 1; k <= 4; ++k) {
        if (!aktiv(k)) continue;
        ++p;
        if (E(p, 89) == 0.0f && exz == 3) {
            if (E(p, 87) == 3.0f) code = 3;
            else if (E(p, 87) == 2.0f) code = 4;
        }
        // Magnitudes are compared, so the sign of the eccentricity does not matter: -0.45 against
        // 0.40 fails, while a value equal to its limit passes.
        if (exz == 2 && std::fabs(E(p, 6)) > std::fabs(E(p, 91))) {
            // Stores the load case k, not the slot p, since the warning names the load case.
            b = {k, E(p, 6), E(p, 91)};
            return 1;
        }
    }
    p = 0;
    for (int k = 1; k <= 4; ++k) {
        if (!aktiv(k)) continue;
        ++p;
        // The load tables go by load case k, the results by slot p. Second order is looked at only
        // if one of the two table entries of this case is not zero.
        if (exz == 3 && E(p, 90) == 0.0f && (l.tabelle(6)(11, k) != 0.0f || l.tabelle(7)(11, k) != 0.0f)) {
            if (E(p, 88) == 3.0f) code = 5;
            else if (E(p, 88) == 2.0f) code = 6;
        }
        if (exz == 2 && std::fabs(E(p, 12)) > std::fabs(E(p, 92))) {
            b = {k, E(p, 12), E(p, 92)};
            return 2;
        }
    }
    return code;
}

void Funda(int unit, int& status) {
    status = 0;
    // This copy passes through the pages and gets rounded there, but slots (1, 63) and (4, 66) are
    // not touched, so the tests before the plan page see them as stored.
    Ergebnisse E = Ergebnisse_lesen();
    try {
        // Only a footing that passed its checks gets the plan page.
        if (Ergebnisseiten(E, zeilenbreite(aktive_lastfaelle())) && E(1, 63) != 2.0f && E(4, 66) != 2.0f &&
            Dobre() == 0)
            Fundav();
        // Not reached when a page is broken off by Abbruch.
        Satz(2, 0);
    } catch (const Abbruch& a) {
        status = a.status;
    }
    // From here on both ways run together, so the unit is closed after a broken-off listing too.
    Gelesen() = 0;
    int st = 0;
    Closan(unit, st);
    // The first error wins; the status of closing counts only if the pages went through.
    if (status == 0) status = st;
}

}  // namespace orv::footing
