// The result listing of a position with a single load case: slot 1 in two groups per
// line, the first axis left and the second axis of a two-axis footing right.
#include "footing/input/fundih.h"
#include "footing/input/listing.h"
#include "footing/listing/listing.h"
#include "footing/listing/pages.h"
#include "masklib/services/listing.h"
#include "masklib/services/openan.h"

#include <cmath>

namespace orv::footing {

using namespace orv::mask;
using namespace seite;

namespace {

bool zweiachsig() { return W(30) == 3; }
bool Zusatz(float bv) { return std::fabs(bv) >= 0.0001f; }

// A line of two groups whose right group belongs to the second axis only.
void Achsen(const std::string& links, const std::string& rechts) {
    if (zweiachsig()) Zeile2(links, rechts);
    else Zeile1(links);
}

// Line kinds 1 and 2: a length rounded to three decimals, or a force, per axis.
void Laengen(Ergebnisse& E, int capL, int capR, const std::string& einheit, int jL, int jR) {
    E(1, jL) = R3(E(1, jL) / Fl(5));
    E(1, jR) = R3(E(1, jR) / Fl(5));
    Achsen(Gruppe(4, capL, einheit, E(1, jL)), Gruppe(4, capR, einheit, E(1, jR)));
}
void Kraefte(const Ergebnisse& E, int capL, int capR, const std::string& einheit, int jL, int jR) {
    Achsen(Gruppe(4, capL, einheit, E(1, jL) / Fl(6)), Gruppe(4, capR, einheit, E(1, jR) / Fl(6)));
}

// Line kinds 4 and 5 of mask 41: a second-order value of an axis with additional
// moments, else the text of line 17; the second axis's text stands also beside a
// one-axis footing.
void Zweite_Ordnung(Ergebnisse& E, int capL, int capR, const std::string& einheit, int jL, int jR, float teiler) {
    const Array1<float, 120>& BV = fdmlst().BV;
    const std::string ohne = Schreibe(16, {std::string_view(T(17))});
    std::string links = ohne;
    if (Zusatz(BV[51])) {
        E(1, jL) = R2s(E(1, jL) / teiler);
        links = Gruppe(1, capL, einheit, E(1, jL));
    }
    if (!Zusatz(BV[117])) {
        Zeile2(links, ohne);
    } else {
        E(1, jR) = R2s(E(1, jR) / teiler);
        Achsen(links, Gruppe(1, capR, einheit, E(1, jR)));
    }
}

// Soil pressures and eccentricities; false when the result check ends the listing.
bool Pressungen(Ergebnisse& E) {
    const Array1<float, 120>& BV = fdmlst().BV;
    const float fk = Fl(6);
    E(1, 1) = R2(E(1, 1) / fk);
    if (W(1) == 2) {
        E(2, 1) = R2(E(2, 1) / fk);
        Zeile2(Gruppe(4, 2, Kraft(4), E(1, 1)), Gruppe(4, 3, Kraft(4), E(2, 1)));
    } else {
        Zeile1(Gruppe(4, 2, Kraft(4), E(1, 1)));
    }
    E(1, 2) = R2(E(1, 2) / fk);
    Zeile1(Gruppe(4, 7, Kraft(4), E(1, 2)));
    const bool tabelle = Zerocol(E, 85);
    if (tabelle) Zeile2(Gruppe(10, 8, E(1, 17)), Gruppe(10, 9, E(1, 18)));
    else Zeile1(Gruppe(10, 8, E(1, 17)));
    if (E(1, 17) > E(1, 18)) {
        Maske(37);
        Txtsch(10);
    }
    Maske(31);
    Leer();
    if (!tabelle) {
        Maske(40);
        Txtscm(4, 6);
    }
    Maske(40);
    bool bedingung = false;
    for (int c = 1; c <= 3; ++c) {
        if (!Irgendein(E, 85, static_cast<float>(c))) continue;
        Txtsch(c);
        bedingung = true;
    }
    if (bedingung) Leer();
    Maske(31);
    if (W(30) != 2 && W(30) != 3) return true;

    Satz(9, Zerofa(E) && Zerofb(E) ? 7 : 13);
    Txtsch(zweiachsig() ? 12 : 11);
    Leer();
    Laengen(E, 18, 18, Laenge(12), 6, 5);
    E(1, 8) = R3(E(1, 8));
    E(1, 7) = R3(E(1, 7));
    Achsen(Gruppe(4, 19, kOhne, E(1, 8)), Gruppe(4, 19, kOhne, E(1, 7)));
    if (W(30) == 2) Zeile1(Gruppe(4, 20, Laenge(12), E(1, 91) / Fl(5)));
    Laengen(E, 21, 22, Laenge(12), 16, 15);
    Kraefte(E, 23, 24, Kraft(15), 4, 3);
    Leer();
    Maske(41);
    if (std::fabs(BV[51]) > 0.0001f || std::fabs(BV[117]) > 0.0001f) {
        Zweite_Ordnung(E, 9, 9, Laenge(3), 12, 11, Fl(5));
        Zweite_Ordnung(E, 10, 10, kOhne, 14, 13, 1.0f);  // the ratio: no unit, no divisor
        if (Zusatz(BV[51]) && W(30) == 2) {
            E(1, 92) = R2s(E(1, 92) / Fl(5));
            Zeile1(Gruppe(1, 11, Laenge(3), E(1, 92)));
        }
        Zweite_Ordnung(E, 14, 15, Kraft(6), 9, 10, Fl(6));
        Leer();
    }
    Maske(32);
    const int code = Dobre();
    if (code != 0) {
        Warnung(code);
        return false;
    }
    if (!(Zerocol(E, 93) && Zerocol(E, 94))) {
        Satz(9, 5);
        Txtsch(16);
        Leer();
        if (std::fabs(E(1, 96)) > 0.005f) {
            // Line 17 holds the zero point's caption from its column 30 on.
            const std::string cap = T(17).substr(29, 51);
            Zeile1(Schreibe(1, {std::string_view(cap), std::string_view(Laenge(3)), E(1, 96) / Fl(5)}));
        }
        Zeile1(Gruppe(19, 17, E(1, 93)));
        Zeile1(Gruppe(19, 18, E(1, 94)));
        Leer();
    }
    return true;
}

// The additional reinforcement of both directions.
void Zusatzbewehrung(const Ergebnisse& E) {
    if (!(Zerocol(E, 40) && Zerocol(E, 39))) Achsen(Gruppe(19, 23, E(1, 40)), Gruppe(19, 23, E(1, 39)));
}

void Momente_zweiachsig(const Ergebnisse& E) {
    const float fk = Fl(6);
    Satz(9, 8);
    if (W(45) == 0) {
        Maske(46);
        Txtsch(3);
        Leer();
        Zeile1(Gruppe(9, 10, Kraft(11), E(1, 31) / fk));
        Zeile1(Gruppe(9, 11, Kraft(11), E(1, 32) / fk));
        Leer();
    }
    int st = 0;
    Ausmzl(5, st);
    if (st != 0) throw Abbruch{st};
    Maske(32);
    Txtsch(20);
    Leer();
    Zeile2(Gruppe(19, 22, E(1, 36)), Gruppe(19, 22, E(1, 35)));
    if (W(1) > 3) Zeile2(Gruppe(19, 24, E(1, 38)), Gruppe(19, 24, E(1, 37)));
    Zusatzbewehrung(E);
}

void Momente(const Ergebnisse& E) {
    const float fk = Fl(6);
    Maske(32);
    Satz(9, 4);
    Txtsch(20);
    Leer();
    if (W(1) <= 3) {
        if (W(45) == 0) Zeile2(Gruppe(1, 21, Kraft(6), E(1, 31) / fk), Gruppe(1, 21, Kraft(6), E(1, 32) / fk));
        Zeile2(Gruppe(19, 22, E(1, 36)), Gruppe(19, 22, E(1, 35)));
    } else {
        Maske(33);
        Zeile1(Gruppe(1, 22, Kraft(22), E(1, 31) / fk));
        Maske(32);
        if (W(45) == 0) Zeile2(Gruppe(1, 21, Kraft(6), E(1, 33) / fk), Gruppe(1, 21, Kraft(6), E(1, 32) / fk));
        Zeile2(Gruppe(19, 24, E(1, 38)), Gruppe(19, 22, E(1, 36)));
    }
    Zusatzbewehrung(E);
}

// The socket forces and their reinforcement, and those of the impact load case.
void Koecher(const Ergebnisse& E) {
    if (Stuetze_mittig() || (W(1) != 2 && W(1) != 3)) return;
    Leer();
    Satz(9, W(24) == 1 ? 15 : 5);
    Maske(33);
    Txtsch(8);
    Txtsch(zweiachsig() ? 12 : 11);
    Leer();
    struct Reihe {
        int cap, kL, jL, kR, jR;
        bool mitte;  // only with IFDM1(4) = 2
    };
    const auto reihen = [&](std::initializer_list<Reihe> rr) {
        for (const Reihe& r : rr)
            if (!r.mitte || W(4) == 2) Achsen(Gruppe(9, r.cap, E(r.kL, r.jL)), Gruppe(9, r.cap, E(r.kR, r.jR)));
    };
    reihen({{4, 1, 75, 1, 69, false},
            {7, 1, 78, 1, 72, false},
            {5, 1, 76, 1, 70, true},
            {7, 1, 79, 1, 73, true},
            {6, 1, 77, 1, 71, false},
            {7, 1, 80, 1, 74, false}});
    if (W(24) != 1) return;
    Leer();
    Txtsch(10);
    reihen({{4, 1, 83, 1, 81, false},
            {7, 4, 83, 4, 81, false},
            {5, 2, 83, 2, 81, true},
            {7, 1, 84, 1, 82, true},
            {6, 3, 83, 3, 81, false},
            {7, 2, 84, 2, 82, false}});
}

}  // namespace

bool Fundl1() {
    Satz(23, 2);
    Ergebnisse E = Ergebnisse_lesen();
    if (!Kopf(31)) return true;
    if (W(45) == 0 && !Pressungen(E)) return false;
    if (zweiachsig()) Momente_zweiachsig(E);
    else Momente(E);
    Koecher(E);
    if (Bemessung_versagt(E)) {
        Bemessung_nicht_moeglich();
        // As in the listing of several load cases: no plan of a design that failed.
        return false;
    }
    Fundl2();
    return true;
}

void Fundl2() {
    const Ergebnisse E = Ergebnisse_lesen();
    if (W(1) == 4 && W(24) == 1) {
        Maske(34);
        Leer();
        Txtsch(9);
        Leer();
        if (zweiachsig()) {
            Zeile2(Gruppe(11, 5, E(3, 50)), Gruppe(11, 3, E(1, 50)));
            Zeile2(Gruppe(11, 6, E(4, 50)), Gruppe(11, 4, E(2, 50)));
            Zeile2(Gruppe(11, 7, E(2, 51)), Gruppe(11, 8, E(1, 51)));
        } else {
            Zeile2(Gruppe(11, 5, E(3, 50)), Gruppe(11, 6, E(4, 50)));
            Zeile1(Gruppe(11, 7, E(2, 51)));
        }
    }
    Satz(15, 0);
    Nachweise(E, true);
}

}  // namespace orv::footing
