/*
 * Designs shear rails around a punching column from one record. It finds the critical perimeter
 * and its stress, then the ring on which the stress has dropped to the first limit, and from these
 * the rail length and element counts. DehaDIN runs these steps in a fixed order and writes each
 * figure into the record once known, so a failed run leaves the earlier figures behind. The record
 * check has to come first because later steps divide by its fields unguarded. DehaAlleDIN repeats
 * the design on one copy per table row and returns a full set or nothing.
 */
#include "footing/kernel/shear_rails.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "footing/kernel/alloc.h"
#include "footing/kernel/punching.h"

namespace orv::kernel {

namespace {

constexpr double kPi = std::numbers::pi;

bool Null(double x) { return std::fabs(x) <= kKantenToleranz; }

double Tau01(const DehaDaten& r) {
    return r.schubgrenze == 1 ? r.beton->tau011 : r.beton->tau012;
}

// Everything the rules divide by or take a root of must be there and positive, and
// the column must stand on the plate; otherwise the figures would be inf or NaN.
bool SatzBrauchbar(const DehaDaten* r) {
    // The negated comparisons below also reject NaN, which a plain "<= 0" would let through.
    if (!r || !r->beton || !r->stahl) return false;
    if (!(r->d > 0.0f) || !(r->stuetzeY > 0.0f) || !(r->stuetzeX >= 0.0f)) return false;
    if (!(r->beton->klasse > 0.0f) || !(r->beton->tau02 > 0.0f) || !(Tau01(*r) > 0.0f))
        return false;
    if (!(r->stahl->betaS > 0.0f)) return false;
    if (!(r->bewehrungX >= 0.0f) || !(r->bewehrungY >= 0.0f)) return false;
    if (!(r->randX1 > 0.0f) || !(r->randX2 > 0.0f) || !(r->randY1 > 0.0f) || !(r->randY2 > 0.0f))
        return false;
    if (!std::isfinite(r->last) || !std::isfinite(r->abzug)) return false;
    // A negative distance means the column overhangs the plate; the tolerance admits a flush
    // column whose distance is slightly below zero from float rounding.
    const DehaPosition pos = DehaLage(*r);
    return pos.A >= -kKantenToleranz && pos.B >= -kKantenToleranz;
}

// A count as the record holds it; the rules never give more than a few hundred.
uint32_t Anzahl(double n) {
    // NaN and negative values end here as 0. The cap below is needed because converting an
    // out-of-range double to uint32_t is undefined.
    if (!(n > 0.0)) return 0;
    if (n >= 4294967295.0) return UINT32_MAX;
    return static_cast<uint32_t>(n);
}

double Verhaeltnis(float r1, float r2) {
    return std::min<double>(r1, r2) / std::max<double>(r1, r2);
}

int Fehler(KernErgebnis& e, int32_t fehler) {
    e.fehler = fehler;
    e.detail = 0;
    return -1;
}

// Also called on a partly filled array, so unfilled slots go to KernFree too.
void FeldFreigeben(DehaDaten** feld) {
    for (int i = 0; i < 6; ++i) KernFree(feld[i]);
    KernFree(feld);
}

}  // namespace

const DehaTyp* DehaTypSuchen(int typ) {
    for (const DehaTyp& t : kDehaTypen)
        if (t.typ == typ) return &t;
    return nullptr;
}

DehaPosition DehaLage(const DehaDaten& r) {
    const double p = std::min(r.randX1, r.randX2);
    const double q = std::min(r.randY1, r.randY2);
    const double rx = std::max(r.randX1, r.randX2);
    const double sy = std::max(r.randY1, r.randY2);
    // Word 2 is 0 for a round column; its x extent is then the diameter.
    const double breiteX = r.stuetzeX > 0.0f ? r.stuetzeX : r.stuetzeY;
    DehaPosition pos{kStuetzeSonst, p - breiteX / 2.0, q - r.stuetzeY / 2.0};
    // Interior means the nearer edge is more than half as far away as the opposite one, in both
    // directions: 1.0 against 1.8 passes, since 1.0 > 0.9. The first match wins, and an off-centre
    // column flush with no edge stays kStuetzeSonst.
    if (p > 0.5 * rx && q > 0.5 * sy) {
        pos.klasse = kStuetzeInnen;
    } else if (Null(pos.A) && Null(pos.B)) {
        pos.klasse = kStuetzeEcke;
    } else if (Null(pos.A) || Null(pos.B)) {
        pos.klasse = kStuetzeRand;
    }
    return pos;
}

double DehaGrenze(const DehaDaten& r) {
    const double mittel = (static_cast<double>(r.bewehrungX) + r.bewehrungY) / 2.0;
    const double muMax = 25.0 * r.beton->klasse / r.stahl->betaS;
    // Reinforcement in cm2/m over d in m, times 0.01, gives percent: 10 / 0.5 * 0.01 = 0.2.
    const double mu = std::min({mittel / r.d * 0.01, muMax, 1.5});
    return Tau01(r) * std::sqrt(mu) * StahlAlpha(r.stahl->index) * 1.3;
}

int DehaUmfang(DehaDaten& r, double& f, double& s, KernErgebnis& e) {
    const double a = r.stuetzeX;
    const double b = r.stuetzeY;
    const double d = r.d;
    f = 1.0;
    s = 0.0;
    // A ratio of exactly 2 still passes. The test for a = 0 keeps round columns out of the
    // division b / a.
    if (a != 0.0 && (a / b > 2.0 || b / a > 2.0)) return Fehler(e, kDehaSeiten);

    const bool rund = a == 0.0;
    // The section runs d/2 outside the column, so its four quarter arcs add up to a circle of
    // diameter d; around a round column it is a circle of diameter d + b.
    const double c = kPi * d;
    const double U = kPi * (d + b);
    // Two thresholds for the face-to-edge distance: beyond 5 d an edge has no influence, and up to
    // K the section runs straight out to it. For d = 0.3 they are 1.5 and about 0.106.
    const double L5 = 5.0 * d;
    const double K = d / (2.0 * std::sqrt(2.0));
    const DehaPosition pos = DehaLage(r);
    const double A = pos.A;
    const double B = pos.B;
    double u = 0.0;

    switch (pos.klasse) {
        case kStuetzeInnen:
            u = rund ? U : 2.0 * (a + b) + c;
            break;
        case kStuetzeRand:
            f = 0.5;
            if (rund) {
                // Half the circle plus two legs of b/2 from the column axis to the edge.
                u = U / 2.0 + b;
                s = b;
            } else if (Null(A)) {
                // At an edge in x the column's side b runs along the edge and the
                // section's legs of width a run off it, as in the near-edge rules below.
                s = a;
                u = 2.0 * a + c / 2.0 + b;
            } else {
                s = b;
                u = 2.0 * b + c / 2.0 + a;
            }
            break;
        case kStuetzeEcke:
            f = 0.25;
            if (rund) {
                u = U / 4.0 + b;
                s = b;
            } else {
                s = (a + b) / 2.0;
                u = c / 4.0 + b + a;
            }
            break;
        default:
            // The outer section is a circle about the column axis, so s counts its legs from the
            // axis to the edge: 2 A + a is twice A + a/2.
            if (L5 < B) {
                if (L5 < A) {
                    f = 1.0;
                } else {
                    // Near one edge the outer section is a half circle, in x as in y.
                    f = 0.5;
                    s = 2.0 * A + (rund ? b : a);
                }
            } else if (L5 < A) {
                f = 0.5;
                s = 2.0 * B + b;
            } else {
                f = 0.25;
                s = rund ? B + A + b : (a + b) / 2.0 + B + A;
            }
            // An edge within K adds its distance as a straight leg; one between K and 5 d
            // lengthens the arc by an eighth turn instead. With a = b = 0.4, d = 0.3, A = 0.05 and
            // B = 0.5, u = 0.375 c + A + b + a, about 1.203.
            if (!rund) {
                if (Null(A) && Null(B))
                    u = c / 4.0 + b + a;
                else if (Null(A))
                    u = B > K ? (B > L5 ? 2.0 * a + c / 2.0 + b : 0.375 * c + b + a)
                              : c / 4.0 + B + b + a;
                else if (Null(B))
                    u = A > K ? (A > L5 ? 2.0 * b + c / 2.0 + a : 0.375 * c + b + a)
                              : c / 4.0 + A + b + a;
                else if (A > K && A > L5)
                    u = B > K ? (B > L5 ? 2.0 * (b + a) + c : 2.0 * b + 0.75 * c + a)
                              : c / 2.0 + 2.0 * (B + b) + a;
                else if (A > K)
                    u = B > K ? (B > L5 ? 2.0 * a + 0.75 * c + b : c / 2.0 + b + a)
                              : 0.375 * c + B + b + a;
                else
                    u = B > K ? (B > L5 ? c / 2.0 + 2.0 * (A + a) + b : 0.375 * c + A + b + a)
                              : c / 4.0 + B + A + b + a;
            } else {
                if (Null(A) && Null(B))
                    u = U / 4.0 + b;
                else if (Null(A))
                    u = B > K ? (B > L5 ? U / 2.0 + b : 0.375 * U + b / 2.0) : U / 4.0 + B + b;
                else if (Null(B))
                    u = A > K ? (A > L5 ? U / 2.0 + b : 0.375 * U + b / 2.0) : U / 4.0 + A + b;
                else if (A <= K)
                    u = B > K ? (B > L5 ? 2.0 * A + U / 2.0 + b : 0.375 * U + A + b / 2.0)
                              : U / 4.0 + B + A + b;
                else if (A <= L5)
                    u = B > K ? (B > L5 ? 0.75 * U : U / 2.0) : 0.375 * U + B + b / 2.0;
                else
                    u = B <= K ? 2.0 * B + U / 2.0 + b : (B <= L5 ? 0.75 * U : U);
            }
            break;
    }
    // The deduction can bring u to zero or below; DehaDIN tests for that before dividing.
    r.u = static_cast<float>(u - r.abzug);
    return 0;
}

}  // namespace orv::kernel

using namespace orv::kernel;

extern "C" int32_t DehaDIN(DehaDaten* r, KernErgebnis* e) {
    if (!e) return -1;
    e->modul = KERN_MODUL_DEHA;
    e->fehler = 0;
    e->detail = 0;
    if (!SatzBrauchbar(r)) return Fehler(*e, kDehaSatz);

    double f = 0.0;
    double s = 0.0;
    if (DehaUmfang(*r, f, s, *e) < 0) return -1;

    const double a = r->stuetzeX;
    const double b = r->stuetzeY;
    const double d = r->d;
    const double V = std::fabs(r->last);
    const double u = r->u;
    const double beta =
        Verhaeltnis(r->randX1, r->randX2) > 0.5 && Verhaeltnis(r->randY1, r->randY2) > 0.5 ? 1.0
                                                                                          : 1.4;
    // A deduction that leaves no perimeter leaves nothing to carry the load.
    if (!(u > 0.0)) return Fehler(*e, kDehaSchubZuHoch);
    // The factor 0.001 turns kN into MN: 500 kN on u = 2.5 and d = 0.25 with beta = 1 gives 0.8
    // MN/m2.
    const double tau = beta / (u * d) * V * 0.001;
    r->tau = static_cast<float>(tau);
    if (tau > r->beton->tau02) return Fehler(*e, kDehaSchubZuHoch);

    const double grenze = DehaGrenze(*r);
    // Without flexural reinforcement there is no first limit to design the rails for.
    if (!(grenze > 0.0)) return Fehler(*e, kDehaSatz);
    // Share of the full circle left after the sector is removed: f = 0.5 and 90 degrees leave
    // 0.25.
    const double teiler = f - r->sektorwinkel / 360.0;
    if (!(teiler > 0.0)) return Fehler(*e, kDehaWinkel);

    // Length of the section along which the stress has fallen to the first limit.
    const double erforderlich = V / (grenze * d) * 0.001;
    // Solves teiler * pi * (D + d) + s = erforderlich for the ring diameter D. With 6.0 required,
    // s = 0, teiler = 1 and d = 0.3, D is about 1.61.
    double D = ((erforderlich - s) / teiler) / kPi - d;
    const double c0 = a > 0.0 ? std::min(a, b) : b;
    // Taken before D is raised to its minimum, so that minimum does not lengthen the rail. L can
    // be negative here and is lifted to d further down.
    double L = (D - c0) / 2.0;
    // 1.13 * sqrt(a * b) is close to the diameter of a circle with the column's area.
    const double dSt = a > 0.0 ? 1.13 * std::sqrt(a * b) : b;
    D = std::max(D, d + dSt);
    r->dAussen = static_cast<float>(D);
    r->laenge = static_cast<float>(L);
    // Checked after the first store, so the record keeps the excessive length for the caller to
    // see.
    if (L > 2.5 * d) return Fehler(*e, kDehaZuLang);
    L = std::max(L, d);
    r->laenge = static_cast<float>(L);

    const DehaTyp* typ = DehaTypSuchen(r->typ);
    if (!typ) return Fehler(*e, kDehaTypUnbekannt);
    r->mass1 = typ->mass1;
    r->mass2 = typ->mass2;
    r->mass3 = typ->mass3;
    r->tragfaehigkeit = typ->tragfaehigkeit;

    const double n = V / typ->tragfaehigkeit;
    uint32_t elemente = Anzahl(n);
    // Makes the total even and larger than n: n = 7.4 gives haelfte = 4 and raises 7 elements to
    // 8, n = 8.2 gives 5 and 10.
    const uint32_t haelfte = Anzahl(std::trunc(n) / 2.0 + 1.0);
    double anteil = n;
    if (2.0 * d < L && L < 2.5 * d)
        anteil *= 0.75;
    else if (d < L && L < 2.0 * d)
        anteil *= 0.5;
    // Adding 1 before truncation puts the count above the share: n = 7.4 with L = 1.5 d gives 3.7,
    // then 4.
    uint32_t aussen = Anzahl(anteil + 1.0);
    if (elemente < 2u * haelfte) elemente = 2u * haelfte;
    elemente = std::max(elemente, 2u);
    aussen = std::max(aussen, 2u);
    // Must follow the minimum of 2, which would otherwise bring outer elements back for the
    // shortest rails.
    if (L <= d) aussen = 0;
    r->elemente = elemente;
    r->elementeAussen = aussen;
    r->haelfte = haelfte;
    r->abstandErster = static_cast<float>(0.6 * (d + 0.04));
    r->abstand = static_cast<float>(1.5 * (d + 0.04));

    // D may have been raised to its minimum, so the ring's own perimeter can exceed the required
    // length; the larger one counts.
    const double uAussen = kPi * std::max(erforderlich / kPi, D + d);
    r->uAussen = static_cast<float>(uAussen);
    if (uAussen < u) return Fehler(*e, kDehaAussenZuKlein);
    return 0;
}

extern "C" DehaDaten** DehaAlleDIN(DehaDaten* r, KernErgebnis* e) {
    if (!e) return nullptr;
    e->modul = KERN_MODUL_DEHA;
    e->fehler = 0;
    e->detail = 0;
    if (!r) {
        Fehler(*e, kDehaSatz);
        return nullptr;
    }
    DehaDaten** feld = KernNeu<DehaDaten*>(6);
    if (!feld) {
        Fehler(*e, kDehaSpeicher);
        return nullptr;
    }
    for (int slot = 5; slot >= 0; --slot) {
        DehaDaten* kopie = KernNeu<DehaDaten>();
        if (!kopie) {
            FeldFreigeben(feld);
            e->modul = KERN_MODUL_DEHA;
            Fehler(*e, kDehaSpeicher);
            return nullptr;
        }
        *kopie = *r;
        // The copy shares the caller's beton and stahl blocks, and the caller's own record stays
        // unchanged.
        kopie->typ = kDehaTypen[slot].typ;
        // Stored before the design runs, so that FeldFreigeben also releases this copy if it
        // fails.
        feld[slot] = kopie;
        // One failing type discards the whole set, and the error number is the one DehaDIN
        // reported. Rows run from the last to the first.
        if (DehaDIN(kopie, e) != 0) {
            FeldFreigeben(feld);
            return nullptr;
        }
    }
    return feld;
}
