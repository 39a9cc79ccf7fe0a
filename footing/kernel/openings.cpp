/*
 * Judges the openings near a column for the punching check and yields two numbers: the length they
 * take from the critical perimeter and a load factor. The openings are first thinned to those in
 * reach, in the caller's own arrays, then expanded into a local list with edges, nearest distances
 * and shadow angles. Near openings must pass size and position rules that differ for round and
 * rectangular columns; their area sets the factor, while the shadows of a wider group set the
 * length. The first broken rule ends the run with -1 and its code in the result record.
 */
#include "footing/kernel/openings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "footing/kernel/punching.h"

namespace orv::kernel {

namespace {

constexpr double kPi = std::numbers::pi;

// Nearest extent of [lo, hi] from the column axis; 0 when it straddles the axis.
double NaechsteAusdehnung(double lo, double hi) {
    if (lo <= 0.0 && 0.0 <= hi) return 0.0;
    return std::min(std::fabs(lo), std::fabs(hi));
}

struct Oeffnung {
    double x, y, sx, sy;
    double x1, x2, y1, y2;
    double nahX, nahY;
    double beginn;     // start of the shadow, counter-clockwise, 0 .. 2 pi
    double schatten;   // shadow angle
};

double Winkel(double y, double x) {
    double t = std::atan2(y, x);
    if (t < 0.0) t += 2.0 * kPi;
    return t;
}

// Shadow of the opening seen from the column axis.
void Schatten(Oeffnung& o) {
    const double t1 = Winkel(o.y1, o.x1);
    const double t2 = Winkel(o.y2, o.x1);
    const double t3 = Winkel(o.y2, o.x2);
    const double t4 = Winkel(o.y1, o.x2);
    double oben, unten;
    // An opening across the positive x axis has its lower corners above 1.5 pi and its upper
    // corners below 0.5 pi, where plain extremes would pick the wrong pair; the else branch takes
    // the two corners that bound the shadow.
    if ((t1 <= 1.5 * kPi && t4 <= 1.5 * kPi) || (t3 >= 0.5 * kPi && t2 >= 0.5 * kPi)) {
        oben = std::max({t1, t2, t3, t4});
        unten = std::min({t1, t2, t3, t4});
    } else {
        oben = std::min(t1, t4);
        unten = std::max(t2, t3);
    }
    // Example: x from 1 to 2 and y from -1 to 1 give oben = 315 and unten = 45 degrees. The
    // difference of 270 exceeds 180, so the shadow is 45 - 315 + 360 = 90 degrees, starting at
    // 315.
    if (oben - unten <= kPi) {
        o.schatten = oben - unten;
        o.beginn = unten;
    } else {
        // The shadow runs through angle 0.
        o.schatten = unten - oben + 2.0 * kPi;
        o.beginn = oben;
    }
}

// Width of the opening across the line of sight from the column axis.
double BreiteVonAchse(const Oeffnung& o) {
    const double abstand = Hypotenuse(o.x, o.y);
    if (abstand == 0.0) return std::max(o.sx, o.sy);
    // (nx, ny) is the unit normal to the line of sight, and the spread of the corners along it is
    // the width. An opening 0.3 by 0.2 centred at (1, 0) gives 0.2.
    const double nx = -o.y / abstand;
    const double ny = o.x / abstand;
    const double ecken[4][2] = {{o.x1, o.y1}, {o.x1, o.y2}, {o.x2, o.y1}, {o.x2, o.y2}};
    double lo = 0.0, hi = 0.0;
    for (int i = 0; i < 4; ++i) {
        const double t = ecken[i][0] * nx + ecken[i][1] * ny;
        if (i == 0 || t < lo) lo = t;
        if (i == 0 || t > hi) hi = t;
    }
    return hi - lo;
}

int Fehler(KernErgebnis& e, int32_t fehler) {
    e.modul = KERN_MODUL_DURCHSTANZEN;
    e.fehler = fehler;
    e.detail = 0;
    return -1;
}

// kX marks an opening above or below the column, inside a middle strip of x; kY one beside it,
// inside a middle strip of y.
enum class Streifen { kKeiner, kX, kY };

}  // namespace

int OeffnungenBeruecksichtigen(DurchArbeit& w, float h, float d, float& anteil, float& faktor,
                               KernErgebnis& e) {
    // Set before any test and changed only after the last one has passed, so a failure leaves no
    // share and a neutral factor.
    anteil = 0.0f;
    faktor = 1.0f;
    DurchOeffnungen* satz = w.oeffnungsDaten;
    if (!satz || satz->anzahl <= 0 || !satz->x || !satz->y || !satz->breiteX || !satz->breiteY)
        return Fehler(e, kDurchKeineOeffnungen);
    if (!w.geometrie) return Fehler(e, kDurchOhneSatz);
    const DurchGeometrie& g = *w.geometrie;

    const double a = g.stuetzeX;
    const double b = g.stuetzeY;
    const bool rund = g.stuetzeX == 0.0f;
    float lagefaktor = w.lagefaktor;
    const int klasse = StuetzenLage(g.stuetzeX, g.stuetzeY, g.randX1, g.randY1, g.randX2,
                                    g.randY2, lagefaktor);
    const double A = std::min(g.randX1, g.randX2) - BreiteInX(a, b) / 2.0;
    const double B = std::min(g.randY1, g.randY2) - b / 2.0;

    // Openings beyond a + 6h (b + 6h) from the axis do not matter: compact them
    // away. A round column reaches its diameter in x as in y.
    const double weitX = BreiteInX(a, b) + 6.0 * h;
    const double weitY = b + 6.0 * h;
    int n = 0;
    for (int i = 0; i < satz->anzahl; ++i) {
        const double x = satz->x[i], y = satz->y[i];
        const double sx = satz->breiteX[i], sy = satz->breiteY[i];
        const double nahX = NaechsteAusdehnung(x - sx / 2.0, x + sx / 2.0);
        const double nahY = NaechsteAusdehnung(y - sy / 2.0, y + sy / 2.0);
        // Out of reach in one direction is enough to drop an opening. n never runs ahead of i, so
        // the copy cannot overwrite an entry still to be read.
        if (nahX >= weitX || nahY >= weitY) continue;
        satz->x[n] = satz->x[i];
        satz->y[n] = satz->y[i];
        satz->breiteX[n] = satz->breiteX[i];
        satz->breiteY[n] = satz->breiteY[i];
        ++n;
    }
    satz->anzahl = n;
    // These limits also keep n within the three places of liste.
    if ((rund && n > 3) || (!rund && n > 2)) return Fehler(e, kDurchZuVieleOeffnungen);

    Oeffnung liste[3];
    for (int i = 0; i < n; ++i) {
        Oeffnung& o = liste[i];
        o.x = satz->x[i];
        o.y = satz->y[i];
        o.sx = satz->breiteX[i];
        o.sy = satz->breiteY[i];
        o.x1 = o.x - o.sx / 2.0;
        o.x2 = o.x + o.sx / 2.0;
        o.y1 = o.y - o.sy / 2.0;
        o.y2 = o.y + o.sy / 2.0;
        o.nahX = NaechsteAusdehnung(o.x1, o.x2);
        o.nahY = NaechsteAusdehnung(o.y1, o.y2);
        Schatten(o);
    }

    const double nah = 1.5 * h + d;
    const double q = rund ? 0.0 : 1.13 * std::sqrt(a * b) / 3.0;
    double flaeche = 0.0;
    Streifen ersterStreifen = Streifen::kKeiner;
    const Oeffnung* erste = nullptr;
    for (int i = 0; i < n; ++i) {
        const Oeffnung& o = liste[i];
        // Near in one direction is enough. The others skip the size and position rules and add no
        // area, but can still count in the shadow sum at the end.
        if (!(o.nahX < nah || o.nahY < nah)) continue;
        flaeche += o.sx * o.sy;
        const double ecken[4][2] = {{o.x1, o.y1}, {o.x1, o.y2}, {o.x2, o.y2}, {o.x2, o.y1}};
        if (rund) {
            const double r = b / 2.0 - kKantenToleranz;
            for (const auto& c : ecken)
                if (Hypotenuse(c[0], c[1]) < r) return Fehler(e, kDurchOeffnungInStuetze);
            if (BreiteVonAchse(o) > b / 3.0) return Fehler(e, kDurchOeffnungZuGross);
            continue;
        }
        for (const auto& c : ecken)
            if (std::fabs(c[0]) < a / 2.0 - kKantenToleranz &&
                std::fabs(c[1]) < b / 2.0 - kKantenToleranz)
                return Fehler(e, kDurchOeffnungInStuetze);
        // q matters for elongated columns: with a = 0.3 and b = 0.6 it is 0.160, below b / 3 =
        // 0.2, so it limits sy, while a / 3 = 0.1 limits sx.
        if (o.sx > a / 3.0 || o.sy > b / 3.0 || o.sx > q || o.sy > q)
            return Fehler(e, kDurchOeffnungZuGross);

        if (klasse == kStuetzeRand) {
            if (std::fabs(A) <= kKantenToleranz) {
                if ((o.y < 0.0 && (o.y1 < B || o.y2 < B)) || (o.y > 0.0 && (o.y1 > B || o.y2 > B)))
                    return Fehler(e, kDurchOeffnungLage);
            } else if (std::fabs(B) <= kKantenToleranz) {
                if ((o.x < 0.0 && (o.x1 < A || o.x2 < A)) || (o.x > 0.0 && (o.x1 > A || o.x2 > A)))
                    return Fehler(e, kDurchOeffnungLage);
            }
        }

        // Half widths of the middle strips. For a 0.4 square column q is 0.151 and kx 0.075, so an
        // opening 0.12 wide may sit at most 0.015 off the axis.
        const double kx = q < a ? q / 2.0 : a / 6.0;
        const double ky = q < b ? q / 2.0 : b / 6.0;
        Streifen streifen;
        if (o.x1 >= -kx && o.x1 <= kx && o.x2 >= -kx && o.x2 <= kx)
            streifen = Streifen::kX;
        else if (o.y1 >= -ky && o.y1 <= ky && o.y2 >= -ky && o.y2 <= ky)
            streifen = Streifen::kY;
        else
            return Fehler(e, kDurchOeffnungLage);
        if (!erste) {
            erste = &o;
            ersterStreifen = streifen;
        } else {
            // The second opening must face the first across the column.
            if (streifen != ersterStreifen) return Fehler(e, kDurchOeffnungLage);
            const bool gegenueber =
                streifen == Streifen::kY ? o.x * erste->x < 0.0 : o.y * erste->y < 0.0;
            if (!gegenueber) return Fehler(e, kDurchOeffnungLage);
        }
    }

    if (rund && n >= 2) {
        // The arc of the critical section left between neighbouring shadows.
        const Oeffnung* sortiert[3];
        for (int i = 0; i < n; ++i) sortiert[i] = &liste[i];
        std::sort(sortiert, sortiert + n,
                  [](const Oeffnung* l, const Oeffnung* r) { return l->beginn < r->beginn; });
        for (int i = 0; i < n; ++i) {
            const Oeffnung& jetzt = *sortiert[i];
            const Oeffnung& naechste = *sortiert[(i + 1) % n];
            // Shadows starting at 0.2 and 3.3 rad, each 0.4 wide, leave gaps of 2.7 and, after the
            // full turn added for the last one, 2.78. Overlapping shadows give a negative gap and
            // fail too.
            double luecke = naechste.beginn - (jetzt.beginn + jetzt.schatten);
            if (i + 1 == n) luecke += 2.0 * kPi;
            if (luecke * (d + h) / 2.0 < d) return Fehler(e, kDurchOeffnungenZuNah);
        }
    }

    // Reference area: a quarter of the column section (round: b^2 pi / 16).
    const double bezug = rund ? b * b * kPi / 16.0 : a * b * 0.25;
    if (flaeche > bezug) return Fehler(e, kDurchOeffnungsflaeche);
    // The area test above caps the factor at 1.5. One opening of 0.1 by 0.1 at a 0.4 square column
    // gives 1 + 0.5 * 0.01 / 0.04 = 1.125.
    if (flaeche > 0.0) faktor = static_cast<float>(1.0 + 0.5 * flaeche / bezug);

    double summe = 0.0;
    // Wider than nah, so an opening can shorten the perimeter without raising the factor. Each
    // shadow removes its arc at radius (d + h) / 2: 0.5 rad with d + h = 0.8 takes 0.2 m.
    const double weit = 6.0 * h + d;
    for (int i = 0; i < n; ++i)
        if (liste[i].nahX < weit || liste[i].nahY < weit)
            summe += (d + h) * liste[i].schatten / 2.0;
    anteil = static_cast<float>(summe);
    return 0;
}

}  // namespace orv::kernel
