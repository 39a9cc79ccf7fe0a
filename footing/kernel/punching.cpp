/*
 * Checks a plate or footing under a column for punching shear, on one or two circular sections
 * around the column. DurchDIN rejects unusable records, clears old results, has RundschnittBilden
 * form perimeters and reduced loads, deducts openings, and runs SchnittPruefen on each section
 * that applies. That check goes through up to three stages: the given reinforcement, then shear
 * reinforcement, then more flexural reinforcement instead. Every step reads and writes the one
 * DurchArbeit record, so their order matters: each stage is sized from the stress the stage before
 * it stored. DurchAllocDIN and DurchFreeDIN make and release that record.
 */
#include "footing/kernel/punching.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "footing/kernel/alloc.h"
#include "footing/kernel/openings.h"
#include "footing/kernel/pruefen.h"

namespace orv::kernel {

namespace {

constexpr double kPi = std::numbers::pi;

// Any section other than 1 means section 2, and any stage other than 1 or 2 means stage 3. The
// pointer may be null for section 2 when the record was made without one, so callers ask for it
// only when zweiterSchnitt is 1.
DurchStufe* Stufe(const DurchArbeit& w, int schnitt, int stufe) {
    if (schnitt == 1) {
        switch (stufe) {
            case 1: return w.schnitt1Stufe1;
            case 2: return w.schnitt1Stufe2;
            default: return w.schnitt1Stufe3;
        }
    }
    switch (stufe) {
        case 1: return w.schnitt2Stufe1;
        case 2: return w.schnitt2Stufe2;
        default: return w.schnitt2Stufe3;
    }
}

// Section 1 is checked with the effective thickness h_m, section 2 with the plate's own.
float SchnittDicke(const DurchArbeit& w, int schnitt) {
    // Has to match the thickness DurchDIN passes to SchnittNachweis for the same section;
    // otherwise the added reinforcement would be sized for another depth than it is checked with.
    return schnitt == 1 ? w.geometrie->dickeWirksam : w.geometrie->dicke;
}

float GrenzeTau01(const DurchArbeit& w) {
    return w.schubgrenze == 1 ? w.beton->tau011 : w.beton->tau012;
}

// Has to run before EingabenBrauchbar and everything else that dereferences the record. The stages
// of section 2 are demanded only when the record announces that section.
bool SatzVollstaendig(const DurchArbeit* w) {
    if (!w || !w->geometrie || !w->schnitt || !w->lasten || !w->beton || !w->stahl) return false;
    if (!w->schnitt1Stufe1 || !w->schnitt1Stufe2 || !w->schnitt1Stufe3) return false;
    if (w->zweiterSchnitt == 1 &&
        (!w->schnitt2Stufe1 || !w->schnitt2Stufe2 || !w->schnitt2Stufe3))
        return false;
    // Concrete classes without shear limits (B5, B10) and an empty steel block would
    // only divide by zero further on.
    if (!(w->beton->klasse > 0.0f) || !(w->beton->tau02 > 0.0f) || !(GrenzeTau01(*w) > 0.0f))
        return false;
    // betaS divides in the upper ratio limit and in the shear reinforcement.
    if (!(w->stahl->betaS > 0.0f)) return false;
    return true;
}

// The sizes, distances, loads and reinforcement describe a plate and a column.
// A NaN passes no comparison of the section cases, and a negative size forms a
// circle of negative radius: neither may reach the check as "no section".
bool EingabenBrauchbar(const DurchArbeit& w) {
    const DurchGeometrie& g = *w.geometrie;
    const DurchLasten& l = *w.lasten;
    // A width in x of 0 is a round column.
    if (!Positiv({g.stuetzeY}) || !NichtNegativ({g.stuetzeX})) return false;
    // These three may be negative here: DurchDIN answers a thickness of 0 or less with its own
    // error, and the loads are later taken by their absolute value. 0 is also allowed for
    // lagefaktor and lastfaktor below, where it asks for the factor to be chosen.
    if (!Endlich({g.dicke, l.pressung, l.stuetzenlast})) return false;
    if (!NichtNegativ({g.randX1, g.randX2, g.randY1, g.randY2, w.lagefaktor, w.lastfaktor}))
        return false;
    if (w.zweiterSchnitt == 1 &&
        !NichtNegativ({g.verstaerkungX, g.verstaerkungY, g.verstaerkungHoehe}))
        return false;
    // Only stage 1 holds reinforcement given by the caller; stages 2 and 3 are cleared and
    // computed. The null test covers a record without section 2.
    for (const DurchStufe* st : {w.schnitt1Stufe1, w.schnitt2Stufe1})
        if (st && !NichtNegativ({st->bewehrungX, st->bewehrungY})) return false;
    return true;
}

void StufeLeeren(DurchStufe* s) {
    if (s) *s = DurchStufe{};
}

// Keeps bewehrungX and bewehrungY, which are the caller's input. Clearing the whole stage, as
// StufeLeeren does, would check the plate without reinforcement.
void ErsteStufeLeeren(DurchStufe* s) {
    if (!s) return;
    s->mu = 0.0f;
    s->grenze1 = 0.0f;
    s->grenze2 = 0.0f;
    s->tauR = 0.0f;
}

// mu is in percent. A ratio of exactly 0 does not count as falling short.
bool MuUnterMindestwert(const DurchStufe& s) { return s.mu > 0.0f && s.mu < 0.5f; }

// Arc length and area of the circle of radius R around the column axis that
// lie inside the plate whose edges are c[0..3] from the axis, in turn around it.
// An edge nearer than R cuts off the arc 2 R acos(c / R) and the cap
// R^2 acos(c / R) - c sqrt(R^2 - c^2). Two neighbouring edges whose corner lies
// inside the circle cut off the corner's piece twice; opposite edges never
// share a piece, the axis being between them.
void KreisInPlatte(double R, const double (&c)[4], double& bogen, double& flaeche) {
    // Example with R = 1 and one edge at 0.5: the angle is 1.047, so the arc falls from 6.283 to
    // 4.189 and the area from 3.142 to 2.527. Angle and half chord are set only for edges that
    // cut, so they may be read only where schneidet is true.
    double winkel[4], halb[4];
    bool schneidet[4];
    double aussen = 0.0;
    flaeche = kPi * R * R;
    for (int i = 0; i < 4; ++i) {
        schneidet[i] = c[i] < R;
        if (!schneidet[i]) continue;
        winkel[i] = std::acos(c[i] / R);
        halb[i] = std::sqrt(R * R - c[i] * c[i]);
        aussen += 2.0 * winkel[i];
        flaeche -= R * R * winkel[i] - c[i] * halb[i];
    }
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        if (!schneidet[i] || !schneidet[j] || !(c[i] * c[i] + c[j] * c[j] < R * R)) continue;
        // Two neighbouring edges at distance 0 show the correction: each removes a half circle,
        // and the quarter they share is given back. With R = 1 an arc of 1.571 and an area of
        // 0.785 remain, a quarter circle.
        const double doppelt = winkel[i] + winkel[j] - 0.5 * kPi;
        aussen -= doppelt;
        flaeche += 0.5 * R * R * doppelt - 0.5 * c[i] * halb[i] - 0.5 * c[j] * halb[j] + c[i] * c[j];
    }
    bogen = R * (2.0 * kPi - aussen);
}

// Footing: the circle of radius R around the axis, cut where it leaves the plate.
// A, B near face distances, R1, R2 far axis distances; xl .. yh the axis's
// distances to the four plate edges. False: no length left.
bool FundamentSchnitt(double R, double A, double B, double R1, double R2, double xl, double xh,
                      double yl, double yh, double faktor, double last, double pressung, float& u,
                      float& uWirksam, float& lastReduziert) {
    double umfang = 0.0;
    double flaeche = 0.0;
    bool ganzerKreis = false;
    // The circle passes both plate edges in y but stays inside in x, so the section becomes two
    // straight cuts across the plate, at R on either side of the axis. The next case is the same
    // with x and y exchanged.
    if (B < R && R2 < R && R < A && R < R1) {
        umfang = 2.0 * (R2 + B);
        flaeche = 2.0 * R * (R2 + B);
    } else if (A < R && R1 < R && R < B && R < R2) {
        umfang = 2.0 * (R1 + A);
        flaeche = 2.0 * R * (R1 + A);
    } else if (A < R && R < R1 && B < R && R2 < R) {
        umfang = R1 + A;
        flaeche = (R + A) * (R2 + B);
    } else if (B < R && R < R2 && A < R && R1 < R) {
        umfang = R2 + B;
        flaeche = (R1 + A) * (R + B);
    } else if (A < R && B < R && R1 < R && R2 < R) {
        const double xs[2] = {A, R1};
        const double ys[2] = {B, R2};
        for (double X : xs) {
            for (double Y : ys) {
                const double sX = std::sqrt(std::max(0.0, R * R - X * X));
                const double sY = std::sqrt(std::max(0.0, R * R - Y * Y));
                // The circle meets the edges of this corner at sX and sY. A chord exists only if
                // both points lie before the corner, that is if the corner is outside the circle.
                // With R = 1 and X = Y = 0.8 both are 0.6, and the chord is 0.283 long.
                if (sY < X && sX < Y) {
                    umfang += std::sqrt((Y - sX) * (Y - sX) + (X - sY) * (X - sY));
                    flaeche += (Y - sX) * (X - sY) / 2.0;
                }
            }
        }
        // No chord at any corner: the whole footing lies inside the circle.
        if (umfang == 0.0) return false;
    } else if (R <= std::min({xl, xh, yl, yh})) {
        // A circle that just touches an edge still counts as whole. The position factor then
        // shortens only the effective length; u keeps the full circumference.
        ganzerKreis = true;
        umfang = kPi * 2.0 * R;
        flaeche = kPi * R * R;
    } else {
        // The circle leaves the footing over one edge or two: only the arc over
        // concrete counts, and only the pressure on the footing inside it.
        double bogen = 0.0;
        // The edges must go in turn around the plate, because KreisInPlatte treats entries next to
        // each other as meeting in a corner.
        const double kanten[4] = {xh, yh, xl, yl};
        KreisInPlatte(R, kanten, bogen, flaeche);
        // The factor caps the length here and is not applied again to uWirksam. With R = 1, a
        // factor of 0.6 and one edge at 0.5, the cap of 3.77 is below the arc of 4.19 and decides.
        umfang = std::min(faktor * 2.0 * kPi * R, bogen);
    }
    u = static_cast<float>(umfang);
    uWirksam = static_cast<float>(ganzerKreis ? umfang * faktor : umfang);
    lastReduziert = static_cast<float>(last - pressung * flaeche);
    return true;
}

// Sloped thickening: effective thickness of section 1 for one run length w;
// negative (unusable) when the run is 0.
double GeneigteDicke(double th, double w, double T) {
    // For th = 0.2, w = 0.5 and T = 0.6 this gives 0.48. It also turns negative when th exceeds
    // twice the run, so callers test the sign and fall back to the plate's own thickness.
    if (w <= 0.0) return -1.0;
    return (1.0 - 0.5 * th / w) * T;
}

// Result of one section: 0, 1, or -3 (ratio limit) / -4 (flexural reinforcement).
struct SchnittErgebnis {
    int wert;
    bool muUnterMindest;
};

// Runs the stages in order. Needs a positive perimeter and thickness, since SchnittNachweis
// divides by both, and stages 2 and 3 already cleared, since an early return leaves them as they
// are.
SchnittErgebnis SchnittPruefen(DurchArbeit& w, int schnitt, float last, float umfang,
                               float dicke, float faktor) {
    SchnittErgebnis erg{0, false};
    DurchStufe& st1 = *Stufe(w, schnitt, 1);
    DurchStufe& st2 = *Stufe(w, schnitt, 2);
    DurchStufe& st3 = *Stufe(w, schnitt, 3);

    const int r1 = SchnittNachweis(w, last, umfang, dicke, faktor, st1);
    if (r1 == 3) {
        erg.wert = -3;
        return erg;
    }
    erg.muUnterMindest = MuUnterMindestwert(st1);
    if (r1 == 0) return erg;

    erg.wert = 1;
    // Needs the stress and mean reinforcement that the stage 1 check has just stored.
    SchubbewehrungStufe(w, schnitt);
    const int r2 = SchnittNachweis(w, last, umfang, dicke, faktor, st2);
    if (r2 == 3) {
        StufeLeeren(&st2);
        // Stage 2 would need more than the permitted ratio. That is fatal only if stage 1 had
        // already reached the upper limit; below it the section needs no more flexural
        // reinforcement and the result stays 1.
        if (r1 == 2) erg.wert = -4;
        return erg;
    }
    erg.muUnterMindest = erg.muUnterMindest || MuUnterMindestwert(st2);
    BiegebewehrungStufe(w, schnitt);
    // Stage 3 is an alternative to stage 2, so exceeding the ratio limit here only clears it and
    // leaves the result at 1.
    const int r3 = SchnittNachweis(w, last, umfang, dicke, faktor, st3);
    if (r3 == 3)
        StufeLeeren(&st3);
    else
        erg.muUnterMindest = erg.muUnterMindest || MuUnterMindestwert(st3);
    return erg;
}

}  // namespace

double Hypotenuse(double x, double y) { return std::sqrt(x * x + y * y); }

// Scales both stress limits. The stage functions invert those limits, so check and sizing must
// take the factor from here.
double StahlAlpha(int32_t stahlIndex) {
    if (stahlIndex == 9) return 1.0;
    if (stahlIndex == 10) return 1.3;
    return 1.4;
}

// A factor other than 0 is the caller's and is kept. The inner test comes first, so a plate hardly
// wider than its column counts as inner even with the column face on the edge. For kStuetzeSonst a
// factor of 0 stays 0, and RundschnittBilden interpolates it.
int StuetzenLage(float a, float b, float untenX, float untenY, float obenX, float obenY,
                 float& faktor) {
    const double p = std::min(untenX, obenX);
    const double q = std::min(untenY, obenY);
    const double r = std::max(untenX, obenX);
    const double s = std::max(untenY, obenY);
    if (p > 0.5 * r && q > 0.5 * s) {
        if (faktor == 0.0f) faktor = 1.0f;
        return kStuetzeInnen;
    }
    const bool xAmRand = std::fabs(p - BreiteInX(a, b) / 2.0) <= kKantenToleranz;
    const bool yAmRand = std::fabs(q - b / 2.0) <= kKantenToleranz;
    if (xAmRand && yAmRand) {
        if (faktor == 0.0f) faktor = 0.3f;
        return kStuetzeEcke;
    }
    if (xAmRand || yAmRand) {
        if (faktor == 0.0f) faktor = 0.6f;
        return kStuetzeRand;
    }
    return kStuetzeSonst;
}

// Sets diameters, perimeters, reduced loads and the effective thickness. Factors it chooses are
// stored in the record and count as given on the next call, so they must be set back to 0 after a
// change of geometry. Returns -1 with kDurchKeinSchnitt when a footing has no section left.
int RundschnittBilden(DurchArbeit& w, KernErgebnis& e) {
    DurchGeometrie& g = *w.geometrie;
    DurchSchnitt& s = *w.schnitt;
    DurchLasten& l = *w.lasten;
    const double a = g.stuetzeX;
    const double b = g.stuetzeY;
    const bool rund = g.stuetzeX == 0.0f;

    const int klasse = StuetzenLage(g.stuetzeX, g.stuetzeY, g.randX1, g.randY1, g.randX2,
                                    g.randY2, w.lagefaktor);
    if (w.lastfaktor == 0.0f) w.lastfaktor = klasse == kStuetzeInnen ? 1.0f : 1.4f;
    const double p = std::min(g.randX1, g.randX2);
    const double q = std::min(g.randY1, g.randY2);
    const double R1 = std::max(g.randX1, g.randX2);
    const double R2 = std::max(g.randY1, g.randY2);
    const double A = p - BreiteInX(a, b) / 2.0;
    const double B = q - b / 2.0;

    const bool zweiter = w.zweiterSchnitt == 1;
    const double h = g.dicke;
    double hm = zweiter ? g.dickeWirksam : h;

    double dSt;
    if (rund) {
        dSt = b;
    } else {
        // Diameter of the circle with the column's area, 1.13 being about 2 / sqrt(pi). A long
        // side counts with at most 1.5 times the short one: 0.3 by 0.9 is taken as 0.3 by 0.45 and
        // gives 0.415.
        const double a1 = std::min(a, 1.5 * b);
        const double b1 = std::min(b, 1.5 * a1);
        dSt = 1.13 * std::sqrt(a1 * b1);
    }
    double dR1 = hm + dSt;
    double dR2 = 0.0;
    double radius = 0.0;

    if (zweiter) {
        const double th = g.verstaerkungHoehe;
        const double wx = g.verstaerkungX;
        const double wy = g.verstaerkungY;
        if (g.verstaerkungsArt == 0) {
            hm = h + th;
        } else {
            const double T = h + th;
            if (wx == 0.0) {
                hm = GeneigteDicke(th, wy, T);
                if (hm < 0.0) hm = h;
            } else {
                // The diagonal is the longest run, so v1 decides only when a side's own run is
                // unusable and v2 has fallen back to h. With h = 0.4, th = 0.2 and runs of 0.5, v1
                // is 0.515 and v2, at 0.48, is taken.
                double v1 = GeneigteDicke(th, Hypotenuse(wx, wy), T);
                if (v1 < 0.0) v1 = h;
                double v2 = std::min(GeneigteDicke(th, wy, T), GeneigteDicke(th, wx, T));
                if (v2 < 0.0) v2 = h;
                hm = std::min(v1, v2);
            }
        }

        if (wx == 0.0) {
            radius = wy;
        } else {
            const double a2 = 2.0 * wx + (rund ? b : a);
            const double b2 = 2.0 * wy + b;
            const double a2s = std::min(a2, 1.5 * b2);
            const double b2s = std::min(b2, 1.5 * a2);
            // Overhang of the thickening beyond the column, with both turned into equivalent
            // circles. A 0.4 square column with runs of 0.5 gives (1.582 - 0.452) / 2 = 0.565.
            radius = (1.13 * std::sqrt(a2s * b2s) - dSt) / 2.0;
        }

        dR1 = h + th + dSt;
        if (radius <= 1.5 * (th + h)) {
            // A short thickening: the only section runs outside it.
            dR1 = 0.0;
            const bool kreisfoermig = rund || wx == 0.0;
            // The thickening counts with an overhang of at most its own height. With h = 0.4, th =
            // 0.2, a 0.4 square column and runs of 0.5, the diameter is 1.13 x 0.8 + 0.4 = 1.304.
            // The dR1 of 0 set above also tells DurchDIN to leave out section 1.
            if (th <= radius)
                dR2 = kreisfoermig ? 2.0 * th + h + dSt
                                   : 1.13 * std::sqrt((b + 2.0 * th) * (a + 2.0 * th)) + h;
            else
                dR2 = kreisfoermig ? 2.0 * radius + h + dSt
                                   : 1.13 * std::sqrt((2.0 * wx + a) * (2.0 * wy + b)) + h;
        } else {
            dR2 = 2.0 * radius + h + dSt;
        }
    }
    g.dickeWirksam = static_cast<float>(hm);
    s.dSt = static_cast<float>(dSt);
    s.dR1 = static_cast<float>(dR1);
    s.verstaerkungsRadius = static_cast<float>(radius);
    s.dR2 = static_cast<float>(dR2);

    // Still 0 only if the column is neither inner nor flush with an edge. The factor then rises
    // with the clear distance to the near edge and reaches 1.0 when that is half the far axis
    // distance.
    if (w.lagefaktor == 0.0f && (A != 0.0 || B != 0.0)) {
        double f;
        if (A != 0.0 && B == 0.0) {
            f = A <= R1 / 2.0 ? 0.6 + 0.8 * A / R1 : 0.6;
        } else if (A == 0.0 && B != 0.0) {
            f = B <= R2 / 2.0 ? 0.6 + 0.8 * B / R2 : 0.6;
        } else if (B >= R2 / 2.0 && A > R1 / 2.0) {
            f = 1.0;
        } else if (B < R2 / 2.0 && A <= R1 / 2.0) {
            // Near two edges the factor starts from 0.3: clear distances of a quarter of the far
            // ones give 0.3 + 0.7 x 0.5 = 0.65. Near one edge it starts from 0.6, and the same
            // quarter gives 0.8.
            f = 0.3 + 0.7 * (A / R1 + B / R2);
        } else if (B >= R2 / 2.0 && A <= R1 / 2.0) {
            f = 0.6 + 0.8 * A / R1;
        } else {
            f = 0.6 + 0.8 * B / R2;
        }
        w.lagefaktor = static_cast<float>(f);
    }
    const double faktor = w.lagefaktor;
    const double last = std::fabs(l.stuetzenlast);
    const double pressung = std::fabs(l.pressung);

    // Any other kind of plate is not cut at its edges; the position factor alone reduces both the
    // perimeter and the area whose pressure is deducted. A dR1 of 0 leaves section 1 with no
    // length and the full load.
    if (w.art != 1) {
        s.u1 = static_cast<float>(kPi * dR1);
        s.uWirksam1 = static_cast<float>(kPi * dR1 * faktor);
        l.lastReduziert1 = static_cast<float>(last - pressung * faktor * dR1 * dR1 * kPi / 4.0);
        if (zweiter) {
            s.u2 = static_cast<float>(kPi * dR2);
            s.uWirksam2 = static_cast<float>(kPi * dR2 * faktor);
            l.lastReduziert2 =
                static_cast<float>(last - pressung * faktor * dR2 * dR2 * kPi / 4.0);
        }
        return 0;
    }

    bool schnitt1 = true;
    if (dR1 > 0.0)
        schnitt1 = FundamentSchnitt(dR1 / 2.0, A, B, R1, R2, g.randX2, g.randX1, g.randY2,
                                    g.randY1, faktor, last, pressung, s.u1, s.uWirksam1,
                                    l.lastReduziert1);
    else
        l.lastReduziert1 = static_cast<float>(last);
    if (!schnitt1 ||
        (zweiter && !FundamentSchnitt(dR2 / 2.0, A, B, R1, R2, g.randX2, g.randX1, g.randY2,
                                      g.randY1, faktor, last, pressung, s.u2, s.uWirksam2,
                                      l.lastReduziert2))) {
        e.fehler = kDurchKeinSchnitt;
        e.detail = 0;
        return -1;
    }
    return 0;
}

// Returns 0 up to the first limit, 1 between the limits, 2 from the second limit on, and 3 when
// the reinforcement ratio is too high. On 3 the limits and the stress are not written.
int SchnittNachweis(const DurchArbeit& w, float last, float umfang, float dicke,
                    float oeffnungsfaktor, DurchStufe& stufe) {
    const float mittel = (stufe.bewehrungX + stufe.bewehrungY) / 2.0f;
    // Percent, from cm2 per metre and a thickness in metres: 10 on 0.25 gives 0.4.
    const float mu = static_cast<float>(static_cast<double>(mittel) / dicke * 0.01);
    stufe.bewehrungMittel = mittel;
    stufe.mu = mu;
    if (mu > 1.5f) return 3;
    const float muMax = static_cast<float>(25.0 * w.beton->klasse / w.stahl->betaS);
    if (mu > muMax) return 3;
    const double muGrenz = std::min(mu, muMax);

    const double alpha = StahlAlpha(w.stahl->index);
    // Both limits grow with the root of the ratio, so four times the reinforcement doubles them.
    // Without reinforcement both are 0 and any positive stress returns 2.
    const float grenze1 =
        static_cast<float>(1.3 * alpha * std::sqrt(muGrenz) * GrenzeTau01(w));
    const float grenze2 = static_cast<float>(0.45 * alpha * std::sqrt(muGrenz) * w.beton->tau02);
    // A load of 500 on a perimeter of 2.5 and a thickness of 0.4, with both factors 1, gives 0.5.
    const float tauR = static_cast<float>(static_cast<double>(w.lastfaktor) * last *
                                          oeffnungsfaktor / (static_cast<double>(umfang) * dicke) *
                                          0.001);
    stufe.mu = static_cast<float>(muGrenz);
    stufe.grenze1 = grenze1;
    stufe.grenze2 = grenze2;
    stufe.tauR = tauR;
    if (tauR <= grenze1) return 0;
    if (tauR < grenze2) return 1;
    return 2;
}

void SchubbewehrungStufe(DurchArbeit& w, int schnitt) {
    const DurchStufe& st1 = *Stufe(w, schnitt, 1);
    DurchStufe& st2 = *Stufe(w, schnitt, 2);
    const double querkraft = schnitt == 1 ? w.lasten->lastReduziert1 : w.lasten->lastReduziert2;
    // 0.75 Q_r / (beta_S / 1.75) with beta_S in kN/cm2 gives cm2.
    const double betaS = w.stahl->betaS * 100.0;
    // For 500 kN and a betaS of 0.5, which is 50 kN/cm2, this is 375 / 28.57 = 13.1 cm2.
    st2.schubbewehrung = static_cast<float>(0.75 * querkraft / (betaS / 1.75));

    const double alpha = StahlAlpha(w.stahl->index);
    const double quote = st1.tauR / (0.45 * alpha * w.beton->tau02);
    // Solves the second limit for the reinforcement at which it equals the stress. A ratio of 0.6
    // and a thickness of 0.4 need 14.4; with a mean of 10 present, 4.4 is added in both
    // directions, which lifts the mean by the same amount. Rounding may leave the new stress on
    // the limit, so SchnittPruefen looks only for the ratio limit afterwards.
    const double erforderlich = SchnittDicke(w, schnitt) * quote * quote * 100.0;
    double zusatz = erforderlich - st1.bewehrungMittel;
    if (!(zusatz > 0.0)) zusatz = 0.0;
    st2.bewehrungX = static_cast<float>(st1.bewehrungX + zusatz);
    st2.bewehrungY = static_cast<float>(st1.bewehrungY + zusatz);
}

void BiegebewehrungStufe(DurchArbeit& w, int schnitt) {
    const DurchStufe& st2 = *Stufe(w, schnitt, 2);
    DurchStufe& st3 = *Stufe(w, schnitt, 3);
    const double alpha = StahlAlpha(w.stahl->index);
    // The same inversion for the first limit: the flexural reinforcement with which the section
    // needs no shear reinforcement. It starts from stage 2, whose check must have run before.
    const double quote = st2.tauR / (1.3 * alpha * GrenzeTau01(w));
    const double zusatz =
        SchnittDicke(w, schnitt) * quote * quote * 100.0 - st2.bewehrungMittel;
    if (zusatz >= 0.0) {
        st3.bewehrungX = static_cast<float>(st2.bewehrungX + zusatz);
        st3.bewehrungY = static_cast<float>(st2.bewehrungY + zusatz);
    } else {
        // Stage 2 already stays below the first limit, so stage 3 has nothing to add and is set to
        // 0.
        st3.bewehrungX = 0.0f;
        st3.bewehrungY = 0.0f;
    }
}

}  // namespace orv::kernel

using namespace orv::kernel;

// Writes the cell only on success; the caller then owns the record and returns it through
// DurchFreeDIN. Concrete and steel are not made here and have to be attached before DurchDIN,
// which rejects a record without them. Returns -1 without a cell and -2 without memory; the result
// record may be null.
extern "C" int32_t DurchAllocDIN(DurchArbeit** zelle, int32_t zweiterSchnitt,
                                 int32_t oeffnungen, KernErgebnis* ergebnis) {
    if (ergebnis) {
        ergebnis->modul = KERN_MODUL_DURCHSTANZEN;
        ergebnis->fehler = 0;
        ergebnis->detail = 0;
    }
    auto fehlt = [&]() {
        if (ergebnis) ergebnis->fehler = kDurchSpeicher;
        return -2;
    };
    if (!zelle) {
        if (ergebnis) ergebnis->fehler = kDurchOhneSatz;
        return -1;
    }
    DurchArbeit* w = KernNeu<DurchArbeit>();
    if (!w) return fehlt();
    // The record says what it carries, so that the check looks for what was made.
    w->zweiterSchnitt = zweiterSchnitt == 1 ? 1 : 0;
    w->oeffnungen = oeffnungen == 1 ? 1 : 0;
    // The chain stops at the first failed allocation. Releasing the half-built record then relies
    // on the remaining pointers being null.
    bool ok = (w->geometrie = KernNeu<DurchGeometrie>()) && (w->schnitt = KernNeu<DurchSchnitt>()) &&
              (w->lasten = KernNeu<DurchLasten>()) && (w->schnitt1Stufe1 = KernNeu<DurchStufe>()) &&
              (w->schnitt1Stufe2 = KernNeu<DurchStufe>()) &&
              (w->schnitt1Stufe3 = KernNeu<DurchStufe>());
    if (ok && zweiterSchnitt == 1)
        ok = (w->schnitt2Stufe1 = KernNeu<DurchStufe>()) &&
             (w->schnitt2Stufe2 = KernNeu<DurchStufe>()) &&
             (w->schnitt2Stufe3 = KernNeu<DurchStufe>());
    if (ok && oeffnungen == 1) ok = (w->oeffnungsDaten = KernNeu<DurchOeffnungen>()) != nullptr;
    if (!ok) {
        DurchFreeDIN(w);
        return fehlt();
    }
    *zelle = w;
    return 0;
}

// Leaves beton and stahl alone, as they belong to the caller. The record itself goes last because
// its pointers are read up to then.
extern "C" int32_t DurchFreeDIN(DurchArbeit* w) {
    if (!w) return 0;
    KernFree(w->geometrie);
    KernFree(w->schnitt);
    KernFree(w->lasten);
    KernFree(w->schnitt1Stufe1);
    KernFree(w->schnitt1Stufe2);
    KernFree(w->schnitt1Stufe3);
    KernFree(w->oeffnungsDaten);
    KernFree(w->schnitt2Stufe1);
    KernFree(w->schnitt2Stufe2);
    KernFree(w->schnitt2Stufe3);
    KernFree(w);
    return 0;
}

// Returns 0 if the given reinforcement suffices, 1 if more is needed as written in stages 2 and 3,
// -1 for an unusable record or no section, -3 for a ratio above the limit, and -4 if reinforcement
// cannot help.
extern "C" int32_t DurchDIN(DurchArbeit* w, KernErgebnis* e) {
    if (!e) return -1;
    e->modul = KERN_MODUL_DURCHSTANZEN;
    e->fehler = 0;
    e->detail = 0;
    if (!SatzVollstaendig(w) || !EingabenBrauchbar(*w)) {
        e->fehler = kDurchOhneSatz;
        return -1;
    }
    // Without thickness no reinforcement can carry the shear; no section is formed.
    if (!(w->geometrie->dicke > 0.0f)) {
        e->fehler = kDurchBiegebewehrung;
        e->detail = 1;
        return -4;
    }
    const bool zweiter = w->zweiterSchnitt == 1;

    ErsteStufeLeeren(w->schnitt1Stufe1);
    StufeLeeren(w->schnitt1Stufe2);
    StufeLeeren(w->schnitt1Stufe3);
    if (zweiter) {
        ErsteStufeLeeren(w->schnitt2Stufe1);
        StufeLeeren(w->schnitt2Stufe2);
        StufeLeeren(w->schnitt2Stufe3);
    }
    DurchSchnitt& s = *w->schnitt;
    // Has to come before the sections are formed: a section left out keeps these zeros, and
    // without openings the factors stay 1.
    s = DurchSchnitt{};
    s.oeffnungsfaktor1 = 1.0f;
    s.oeffnungsfaktor2 = 1.0f;

    if (RundschnittBilden(*w, *e) < 0) return -1;

    if (w->oeffnungen == 1) {
        const float h1 = w->geometrie->dicke + (zweiter ? w->geometrie->verstaerkungHoehe : 0.0f);
        if (OeffnungenBeruecksichtigen(*w, h1, s.dSt, s.oeffnungsanteil1, s.oeffnungsfaktor1, *e) < 0)
            return -1;
        // Only the effective length loses the openings' share; u1 stays the length before
        // deduction.
        s.uWirksam1 -= s.oeffnungsanteil1;
        // Openings dropped as too far away for section 1 are farther still for section 2.
        if (zweiter && w->oeffnungsDaten->anzahl > 0) {
            if (OeffnungenBeruecksichtigen(*w, w->geometrie->dicke, s.verstaerkungsRadius + s.dSt,
                                           s.oeffnungsanteil2, s.oeffnungsfaktor2, *e) < 0)
                return -1;
            s.uWirksam2 -= s.oeffnungsanteil2;
        }
    }

    struct Schnitt {
        int nummer;
        float last, umfang, dicke, faktor;
    };
    Schnitt folge[2];
    int anzahl = 0;
    const DurchLasten& l = *w->lasten;
    // Copies the values, so it must follow the deduction of the openings.
    const Schnitt zwei{2, l.lastReduziert2, s.uWirksam2, w->geometrie->dicke, s.oeffnungsfaktor2};
    if (s.dR1 == 0.0f && zweiter) {
        folge[anzahl++] = zwei;
    } else {
        folge[anzahl++] = {1, l.lastReduziert1, s.uWirksam1, w->geometrie->dickeWirksam,
                           s.oeffnungsfaktor1};
        if (zweiter) folge[anzahl++] = zwei;
    }

    int ergebnis = 0;
    bool muUnterMindest = false;
    for (int i = 0; i < anzahl; ++i) {
        const Schnitt& sn = folge[i];
        if (!(sn.umfang > 0.0f)) {
            // The openings leave nothing of the perimeter.
            e->fehler = kDurchKeinSchnitt;
            e->detail = 0;
            return -1;
        }
        SchnittErgebnis r{-4, false};
        // Without effective depth no reinforcement can carry the shear.
        if (sn.dicke > 0.0f) r = SchnittPruefen(*w, sn.nummer, sn.last, sn.umfang, sn.dicke, sn.faktor);
        muUnterMindest = muUnterMindest || r.muUnterMindest;
        // A ratio error does not end the loop, so that the error can name section 1, section 2 or
        // both.
        if (r.wert == -3) {
            if (sn.nummer == 1)
                e->fehler = kDurchMuSchnitt1;
            else
                e->fehler = e->fehler == kDurchMuSchnitt1 ? kDurchMuBeide : kDurchMuSchnitt2;
        } else if (r.wert == -4) {
            // Ends the check at once, unless section 1 already has a ratio error; that error then
            // stands and -3 is returned.
            if (e->fehler == 0) {
                e->fehler = kDurchBiegebewehrung;
                e->detail = sn.nummer;
                return -4;
            }
        } else {
            ergebnis = std::max(ergebnis, r.wert);
        }
    }
    // A ratio below the minimum is only a remark: it sets the detail, also beside a ratio error,
    // and leaves the return value unchanged.
    if (muUnterMindest) e->detail = 1;
    if (e->fehler != 0) return -3;
    return ergebnis;
}
