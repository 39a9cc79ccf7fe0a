/*
 * Sizes a footing in plan and height and works out the loads and checks that depend on those
 * sizes. Dimensions are changed in place in k.geometrie, while derived values go to the shared
 * work record w. Lengths are measured from the column reference point, so a footing reaches from
 * -achse to breite - achse and its centre lies at breite / 2 - achse. A design run takes the
 * functions from the table of DinOperationen, starts from reset minimum sizes and enlarges or
 * shifts them stepwise. The foundation depth in w must match the current height before self weight
 * and buoyancy are computed; the two plan-sizing steps renew it themselves.
 */
#include "footing/kernel/operations.h"

#include <algorithm>
#include <cmath>

#include "footing/kernel/alloc.h"

namespace orv::kernel {

namespace {

// Threshold below which an offset or a plan area counts as nothing. It is ten times wider than
// kGleich, which compares two stored lengths.
constexpr double kNull = 0.00001;
// Two lengths this close are the same value: float records carry the decimal
// metre values only to a few tenths of a micrometre.
constexpr double kGleich = 0.000001;
constexpr double kPi = 3.14159265358979323846;

// Enlargement steps land on 0.1 mm: added in float, 0.6 + 0.1 would become
// 0.70000005, and a later 10-cm rounding would count the excess as a step.
float Runden(double x) { return static_cast<float>(std::round(x * 10000.0) / 10000.0); }

// The change record is optional, and the flag is just set here; clearing it is up to the owner of
// the record.
void Markieren(FundamentKontext& k) {
    if (k.aenderung) k.aenderung->geaendert = 1;
}

// The flag and the pointer must both be set. Code that reads g.sockel goes through this test
// first, so a set flag with a null pointer counts as no plinth.
bool SockelDa(const FundamentGeometrie& g) { return g.sockelVorhanden != 0 && g.sockel != nullptr; }

float SockelHoehe(const FundamentGeometrie& g) { return SockelDa(g) ? g.sockel->hoehe : 0.0f; }

// Kind 0 stands for no socket and is also the answer without options. Kind 1 has a part above the
// footing that adds height and weight; kind 2 needs its whole depth inside the footing.
int KoecherArt(const FundamentKontext& k) { return k.optionen ? k.optionen->koecherArt : 0; }

// Width, axis distance and the work values of one axis.
struct AchsSicht {
    // References into the footing geometry: a step on b or a changes the footing itself, while the
    // doubles below are copies taken beforehand.
    FundamentMass& b;
    FundamentMass& a;
    double r;       // resultant relative to the column axis
    double mitte;   // footing centre relative to the column axis
    double gruppe;  // extent of the column group
    double abstand; // group's low edge to the reference point
    // Bits for the error detail: 1 is the x axis distance, 2 the x width, 4 and 8 the same for y.
    // detailC is the sum of both bits of an axis, 3 or 12.
    int detailB, detailA, detailC;
};

// Any achse other than 1 is taken as y. mitte is computed once, so after a step on b or a the view
// must be built again to see the new centre.
AchsSicht Sicht(FundamentKontext& k, GeoArbeit& w, int achse) {
    FundamentGeometrie& g = *k.geometrie;
    if (achse == 1) {
        return {g.breiteX, g.achseX, w.resultierendeX, g.breiteX.wert * 0.5 - g.achseX.wert,
                w.gruppeX, w.gruppeAbstandX, 2, 1, 3};
    }
    return {g.breiteY, g.achseY, w.resultierendeY, g.breiteY.wert * 0.5 - g.achseY.wert,
            w.gruppeY, w.gruppeAbstandY, 8, 4, 12};
}

// Without a given maximum this is false, so such a dimension can grow without limit.
bool AmMaximum(const FundamentMass& m) { return m.maxGegeben != 0 && m.wert >= m.max - kGleich; }

// The maximum is returned as given, without rounding, so that later comparisons with it match. A
// given minimum is not looked at here.
float Begrenzt(double wert, const FundamentMass& m) {
    if (m.maxGegeben != 0 && wert > m.max) return m.max;
    return Runden(wert);
}

// Step up by 0.05 against a given maximum; a value already at it fails.
int SchrittAuf(const FundamentKontext& k, FundamentMass& m, KernErgebnis& e, int fehler, int detail) {
    // Whether the dimension is adjustable is not tested here; callers check verstellbar before
    // they step.
    const double neu = static_cast<double>(m.wert) + 0.05;
    if (m.maxGegeben != 0) {
        if (m.wert >= m.max - kGleich) return GeoFehler(k, e, fehler, detail);
        // The last step may be shorter: 2.47 with a maximum of 2.50 becomes 2.50 and counts as a
        // success, and the next call fails.
        if (neu > m.max) {
            m.wert = m.max;
            return 1;
        }
    }
    m.wert = Runden(neu);
    return 1;
}

// Step down by 0.05 against a given minimum; a value already at it fails.
int SchrittAb(const FundamentKontext& k, FundamentMass& m, KernErgebnis& e, int fehler, int detail) {
    const double neu = static_cast<double>(m.wert) - 0.05;
    if (m.minGegeben != 0) {
        if (m.wert <= m.min + kGleich) return GeoFehler(k, e, fehler, detail);
        // Mirror of the upward step: 0.52 with a minimum of 0.50 lands on 0.50 and succeeds once
        // more before the next call reports the error.
        if (neu < m.min) {
            m.wert = m.min;
            return 1;
        }
    }
    m.wert = Runden(neu);
    return 1;
}

// Raises an adjustable width by 0.1 within its maximum; false when it is there already.
bool UmZehnErhoehen(FundamentMass& m) {
    if (AmMaximum(m)) return false;
    // A partial step still returns true: 2.95 with a maximum of 3.00 goes to 3.00, and the
    // following call returns false.
    m.wert = Begrenzt(static_cast<double>(m.wert) + 0.1, m);
    return true;
}

// One piece of the plinth: its mean plan area over the height considered, and the position of its
// centroid from the column axis. Multiplying by that height gives the volume.
struct Stueck {
    double gewicht, x, y;
};

}  // namespace

// Vergroessern and FlaecheAufteilen call the height check through this table in w.op, so replacing
// that entry changes their behaviour too. Helpers such as Zentrieren are called directly and
// cannot be swapped here.
Operationen DinOperationen() {
    Operationen op{};
    op.eigengewichtAuftrieb = &EigengewichtAuftrieb;
    op.bodenAuflast = &BodenAuflast;
    op.vergroessern = &Vergroessern;
    op.flaecheAufteilen = &FlaecheAufteilen;
    op.hoeheNachweis = &HoeheNachweis;
    op.wirksameFlaeche = &WirksameFlaeche;
    op.kernNachweis = &KernNachweis;
    op.startGeometrie = &StartGeometrie;
    op.momentaufnahme = &MomentaufnahmeMachen;
    op.gesamthoehe = &Gesamthoehe;
    op.grundflaeche = &Grundflaeche;
    op.sicherungAnlegen = &SicherungAnlegen;
    op.geometrieSichern = &GeometrieSichern;
    op.geometrieVereinigen = &GeometrieVereinigen;
    op.sicherungFreigeben = &SicherungFreigeben;
    op.flaechenLastAnteil = &FlaechenLastAnteil;
    return op;
}

// The socket part above the footing is added just for mitKoecher 1 and socket kind 1. The
// foundation depth and the cover use 0, so for them the socket stands within the cover.
float Gesamthoehe(FundamentKontext& k, GeoArbeit&, int mitKoecher) {
    const FundamentGeometrie& g = *k.geometrie;
    double h = static_cast<double>(g.hoehe.wert) + SockelHoehe(g);
    if (mitKoecher == 1 && KoecherArt(k) == 1 && k.koecher) h += k.koecher->hoeheUeberFundament;
    return static_cast<float>(h);
}

// With a fixed depth the cover gives way when the height changes; otherwise the cover is fixed and
// the depth follows. Has to run again after each change of height, since w.gruendungstiefe is a
// stored value.
void GruendungstiefeSetzen(FundamentKontext& k, GeoArbeit& w) {
    if (w.tiefeFest != 0) {
        w.gruendungstiefe = w.festeTiefe;
        return;
    }
    w.gruendungstiefe = static_cast<float>(static_cast<double>(Gesamthoehe(k, w, 0)) + k.boden->ueberdeckung);
}

// Counterpart of the depth rule: a fixed depth of 1.50 with a total height of 0.80 leaves a cover
// of 0.70. The result is negative when the footing is higher than the fixed depth, so callers test
// or limit it.
float Ueberdeckung(FundamentKontext& k, GeoArbeit& w) {
    if (w.tiefeFest != 0) return static_cast<float>(static_cast<double>(w.festeTiefe) - Gesamthoehe(k, w, 0));
    return k.boden->ueberdeckung;
}

// Volume of the plinth from its base up to height x, with the centroid in cx and cy. The body is
// cut into a central block, four side wedges and four corner pieces. x must not exceed the plinth
// height; callers pass the full height or limit the immersed height to it. Without a plinth, or
// with no height, volume and centroid are 0.
double SockelVolumen(const FundamentGeometrie& g, double x, double& cx, double& cy) {
    cx = 0.0;
    cy = 0.0;
    if (!SockelDa(g)) return 0.0;
    const SockelDaten& p = *g.sockel;
    const double a = p.hoehe;
    if (!(a > 0.0) || !(x > 0.0)) return 0.0;
    const double bx = g.breiteX.wert, by = g.breiteY.wert;
    const double ax = g.achseX.wert, ay = g.achseY.wert;
    // b is the share of the slope still above height x, and f the share already passed. At x = a,
    // b is 0 and the section there is the plinth head; near x = 0 it is the foot.
    const double b = (a - x) / a;
    const double f = 1.0 - b;
    // e, l, r and v are the horizontal runs of the four slopes: what is left of each side of the
    // footing after the ledge at the foot and the half head are taken off.
    const double e = ax - p.fussXUnten - p.kopfXUnten;
    const double l = bx - p.fussXOben - p.kopfXOben - ax;
    const double r = ay - p.fussYUnten - p.kopfYUnten;
    const double v = by - p.fussYOben - p.kopfYOben - ay;
    const double gg = f * e, c = f * l, t = f * r, s = f * v;
    // Distances from the column axis to the four sides of the section at height x. K and O are the
    // full sides of that section and form the central block.
    const double H = e * b + p.kopfXUnten, D = l * b + p.kopfXOben;
    const double B = r * b + p.kopfYUnten, F = v * b + p.kopfYOben;
    const double K = D + H, O = F + B;
    // The block counts in full, a wedge by half and a corner by a third. With runs of 0.3, half
    // heads of 0.2 and x = a = 0.4 this gives 0.16 + 4 * 0.06 + 4 * 0.03 = 0.52, hence a volume of
    // 0.208.
    const Stueck stuecke[9] = {
        {t * gg / 3.0, -gg / 3.0 - H, -t / 3.0 - B},
        {K * t / 2.0, (D - H) / 2.0, -t / 3.0 - B},
        {c * t / 3.0, c / 3.0 + D, -t / 3.0 - B},
        {O * gg / 2.0, -gg / 3.0 - H, (F - B) / 2.0},
        {K * O, (D - H) / 2.0, (F - B) / 2.0},
        {c * O / 2.0, c / 3.0 + D, (F - B) / 2.0},
        {s * gg / 3.0, -gg / 3.0 - H, s / 3.0 + F},
        {s * K / 2.0, (D - H) / 2.0, s / 3.0 + F},
        {s * c / 3.0, c / 3.0 + D, s / 3.0 + F},
    };
    double summe = 0.0, mx = 0.0, my = 0.0;
    for (const Stueck& st : stuecke) {
        // Pieces without a slope have no area and drop out, as do negative ones, which would
        // otherwise pull the centroid to the wrong side.
        if (!(st.gewicht > kNull)) continue;
        summe += st.gewicht;
        mx += st.gewicht * st.x;
        my += st.gewicht * st.y;
    }
    if (summe > 0.0) {
        cx = mx / summe;
        cy = my / summe;
    }
    return x * summe;
}

// Adds up weights and their moments about the column axis, part by part from the slab over the
// plinth to the sockets, and divides at the end to get the points of action. Needs
// w.gruendungstiefe to match the current height.
void EigengewichtAuftrieb(FundamentKontext& k, GeoArbeit& w) {
    const FundamentGeometrie& g = *k.geometrie;
    const BodenDaten& boden = *k.boden;
    const double bx = g.breiteX.wert, by = g.breiteY.wert, d = g.hoehe.wert;
    const double ex = bx * 0.5 - g.achseX.wert;
    const double ey = by * 0.5 - g.achseY.wert;
    w.mitteX = static_cast<float>(ex);
    w.mitteY = static_cast<float>(ey);
    // Unit weight of concrete, with or without reinforcement.
    const double wichte = k.optionen->bewehrt != 0 ? 25.0 : 24.0;

    double G = 1.0 * wichte * by * d * bx;
    double gMx = G * ex, gMy = G * ey;
    double A = 0.0, aMx = 0.0, aMy = 0.0;

    const double t = w.gruendungstiefe;
    // Buoyancy arises when the base lies below the water level; at exactly the same level there is
    // none.
    const bool unterWasser = static_cast<double>(boden.grundwasserVersatz) + t > boden.grundwasserTiefe;
    double kopf = 0.0;
    if (unterWasser) {
        const double oben = KoecherArt(k) == 1 && k.koecher ? k.koecher->hoeheUeberFundament : 0.0;
        // Depth of the water level, but no higher than the top of the concrete. Water above that
        // point displaces nothing more, so the immersed height must end there.
        double spiegel = std::max(static_cast<double>(Ueberdeckung(k, w)) - oben,
                                  static_cast<double>(boden.grundwasserTiefe) - boden.grundwasserVersatz);
        if (!(spiegel > 0.0)) spiegel = 0.0;
        const double eingetaucht = t - spiegel;
        // Upward forces are negative. Depth 1.5, slab 0.4, plinth 0.6, cover 0.5 and water at 0.9
        // give an immersed height of 0.6: the slab counts with its full 0.4, and 0.2 is left for
        // the plinth.
        A = -10.0 * std::max(0.0, std::min(d, eingetaucht)) * by * bx;
        aMx = A * ex;
        aMy = A * ey;
        // Immersed height left above the slab. It is negative when the water ends within the slab,
        // and then the parts above get no buoyancy.
        kopf = eingetaucht - d;
    }

    if (SockelDa(g)) {
        const double hp = g.sockel->hoehe;
        double cx, cy;
        const double gs = SockelVolumen(g, hp, cx, cy) * wichte * 1.0;
        G += gs;
        gMx += gs * cx;
        gMy += gs * cy;
        if (unterWasser) {
            if (kopf > 0.0) {
                // The plinth narrows upwards, so the immersed part has its own centroid; cx and cy
                // are overwritten for it after the weight has used the old ones.
                const double as = -10.0 * SockelVolumen(g, std::min(hp, kopf), cx, cy);
                A += as;
                aMx += as * cx;
                aMy += as * cy;
            }
            // Hands the remaining immersed height on to the sockets, which stand on the plinth.
            kopf -= hp;
        }
    }

    if (KoecherArt(k) == 1 && k.koecher) {
        const KoecherDaten& ko = *k.koecher;
        // Outer plan of one socket including the opening, so the opening weighs as much as
        // concrete. Every column gets its own socket of this size.
        const double grundriss = (2.0 * ko.wandY + ko.obenY) * (2.0 * ko.wandX + ko.obenX);
        for (int i = 0; i < k.anzahlStuetzen; ++i) {
            const StuetzenDaten& s = k.stuetzen[i];
            const double gk = grundriss * ko.hoeheUeberFundament * wichte * 1.0;
            G += gk;
            gMx += gk * s.x;
            gMy += gk * s.y;
            if (unterWasser && kopf > 0.0) {
                // kopf needs no upper limit here: the water level was held at the top of the
                // sockets, so what remains is at most their height above the footing.
                const double ak = -grundriss * kopf * 10.0;
                A += ak;
                aMx += ak * s.x;
                aMy += ak * s.y;
            }
        }
    }

    w.eigengewicht = static_cast<float>(G);
    // Without any weight the footing centre serves as the point of action, which avoids a division
    // by zero; for buoyancy the fallback is 0.
    w.eigengewichtX = static_cast<float>(G != 0.0 ? gMx / G : ex);
    w.eigengewichtY = static_cast<float>(G != 0.0 ? gMy / G : ey);
    w.auftrieb = static_cast<float>(A);
    w.auftriebX = static_cast<float>(A != 0.0 ? aMx / A : 0.0);
    w.auftriebY = static_cast<float>(A != 0.0 ? aMy / A : 0.0);
}

// Takes the soil as a block over the whole plan and deducts plinth, sockets and columns from the
// bottom up. Moments are reduced along with the volume, so the remaining soil gets its own
// centroid.
void BodenAuflast(FundamentKontext& k, GeoArbeit& w) {
    const FundamentGeometrie& g = *k.geometrie;
    const BodenDaten& boden = *k.boden;
    double last = 0.0, lx = 0.0, ly = 0.0;
    if (boden.wichteUeberFundament > 0.0f) {
        const double bx = g.breiteX.wert, by = g.breiteY.wert;
        const double ex = bx * 0.5 - g.achseX.wert;
        const double ey = by * 0.5 - g.achseY.wert;
        const double hp = SockelHoehe(g);
        // Soil height above the slab. The plinth is included at first because soil lies beside it,
        // and c is then lowered layer by layer to what is left above each part.
        double c = static_cast<double>(Ueberdeckung(k, w)) + hp;
        double vol = 0.0, mx = 0.0, my = 0.0;
        if (c > 0.0) {
            vol = by * bx * c;
            mx = vol * ex;
            my = vol * ey;
            if (SockelDa(g)) {
                double cx, cy;
                const double vs = SockelVolumen(g, hp, cx, cy);
                vol -= vs;
                mx -= vs * cx;
                my -= vs * cy;
                c -= hp;
            }
            if (KoecherArt(k) == 1 && k.koecher && c > 0.0) {
                const KoecherDaten& ko = *k.koecher;
                const double grundriss = (2.0 * ko.wandX + ko.obenX) * (2.0 * ko.wandY + ko.obenY);
                for (int i = 0; i < k.anzahlStuetzen; ++i) {
                    // A socket may rise out of the ground; just the part within the soil is
                    // deducted.
                    const double vk = grundriss * std::min(c, static_cast<double>(ko.hoeheUeberFundament));
                    vol -= vk;
                    mx -= vk * k.stuetzen[i].x;
                    my -= vk * k.stuetzen[i].y;
                }
                // Zero or less when the sockets reach the surface, in which case the columns
                // displace no soil.
                c -= ko.hoeheUeberFundament;
            }
            if (c > 0.0) {
                for (int i = 0; i < k.anzahlStuetzen; ++i) {
                    const StuetzenDaten& s = k.stuetzen[i];
                    // Form 2 is round with breiteX as its diameter, forms 1 and 3 are rectangular.
                    // Another form deducts nothing.
                    double flaeche = 0.0;
                    if (s.form == 2)
                        flaeche = kPi / 4.0 * static_cast<double>(s.breiteX) * s.breiteX;
                    else if (s.form == 1 || s.form == 3)
                        flaeche = static_cast<double>(s.breiteX) * s.breiteY;
                    const double vs = c * flaeche;
                    vol -= vs;
                    mx -= vs * s.x;
                    my -= vs * s.y;
                }
            }
        }
        // Results are written even without soil weight, as zeros, so no values of an earlier size
        // remain in the work record.
        last = boden.wichteUeberFundament * vol * 1.0;
        if (vol != 0.0) {
            lx = mx / vol;
            ly = my / vol;
        }
    }
    w.auflast = static_cast<float>(last);
    w.auflastX = static_cast<float>(lx);
    w.auflastY = static_cast<float>(ly);
    if (VorbemErgebnis* v = k.vorbemessung) {
        v->bodenlast = w.auflast;
        v->bodenlastX = w.auflastX;
        v->bodenlastY = w.auflastY;
    }
}

// The effective width is the width less twice the offset of the resultant from the footing centre:
// 2.0 with an offset of 0.3 leaves 1.4. A resultant on or beyond the edge gives 0, not a negative
// width. Needs current resultants in w.
void WirksameFlaeche(FundamentKontext& k, GeoArbeit& w) {
    const FundamentGeometrie& g = *k.geometrie;
    const double bx = g.breiteX.wert, by = g.breiteY.wert;
    const double ex = bx * 0.5 - g.achseX.wert;
    const double ey = by * 0.5 - g.achseY.wert;
    const double bwx = std::max(0.0, bx - 2.0 * std::fabs(w.resultierendeX - ex));
    const double bwy = std::max(0.0, by - 2.0 * std::fabs(w.resultierendeY - ey));
    w.breiteWirksamX = static_cast<float>(bwx);
    w.breiteWirksamY = static_cast<float>(bwy);
    w.flaecheWirksam = static_cast<float>(bwx * bwy);
}

// Checks how far the resultant lies from the footing centre, relative to the widths, which must be
// above zero. Returns 1 when it lies within the limit and stores measure and limit in the result
// of the current load case, if there is one.
int KernNachweis(FundamentKontext& k, GeoArbeit& w, float& mass) {
    const FundamentGeometrie& g = *k.geometrie;
    const double bx = g.breiteX.wert, by = g.breiteY.wert;
    const double dx = w.resultierendeX - (bx * 0.5 - g.achseX.wert);
    const double dy = w.resultierendeY - (by * 0.5 - g.achseY.wert);
    const bool staendig = w.lastfaelle && w.lastfaelle[w.lastfall].lastgruppe == 1;
    double m, grenze;
    // Load group 1 must stay in the inner kern, where the whole base is in compression: 0.3 on a
    // width of 2.0 gives 0.15, below 1/6.
    if (staendig) {
        m = std::fabs(dy) / by + std::fabs(dx) / bx;
        grenze = 1.0 / 6.0;
    } else {
        // Other groups use squared ratios: 0.5 on a width of 2.0 gives 0.0625, below 1/9. The two
        // measures have different scales, so a stored kernmass is comparable just with its own
        // kerngrenze.
        m = (dx / bx) * (dx / bx) + (dy / by) * (dy / by);
        grenze = (1.0 / 3.0) * (1.0 / 3.0);
    }
    mass = static_cast<float>(m);
    if (LastfallErgebnis* r = w.aktuellesErgebnis) {
        r->kernmass = mass;
        r->kerngrenze = static_cast<float>(grenze);
    }
    // Compared in double: a resultant exactly on the kern line passes.
    return m <= grenze + 1e-12 ? 1 : 0;
}

// Restores the rules of g.fix after a width has changed: 1 means square and centred, 2 centred, 0
// free. The smaller side of a square is raised to the larger one.
void Zentrieren(FundamentKontext& k, GeoArbeit& w) {
    FundamentGeometrie& g = *k.geometrie;
    if (g.fix == 1) {
        const float b = std::max(g.breiteX.wert, g.breiteY.wert);
        g.breiteX.wert = b;
        g.breiteY.wert = b;
    }
    if (g.fix != 0) {
        // Centres the column group, not the reference point: width 2.0, group 0.4 and distance 0.2
        // give 0.8 + 0.2 = 1.0.
        g.achseX.wert = Runden((static_cast<double>(g.breiteX.wert) - w.gruppeX) / 2.0 + w.gruppeAbstandX);
        g.achseY.wert = Runden((static_cast<double>(g.breiteY.wert) - w.gruppeY) / 2.0 + w.gruppeAbstandY);
    }
}

// Sets adjustable dimensions back to their minimum, or to 0 without one, then raises them to what
// the socket needs. Heights and widths found earlier are lost unless they were saved first.
void GeometrieZuruecksetzen(FundamentKontext& k, GeoArbeit&) {
    FundamentGeometrie& g = *k.geometrie;
    // A dimension the kernel may not change is the caller's given value.
    for (FundamentMass* m : {&g.breiteX, &g.breiteY, &g.achseX, &g.achseY, &g.hoehe})
        if (m->verstellbar != 0) m->wert = m->minGegeben != 0 ? m->min : 0.0f;
    const int art = KoecherArt(k);
    if (art == 0 || !k.koecher) return;
    const KoecherDaten& ko = *k.koecher;
    for (int i = 0; i < k.anzahlStuetzen; ++i) {
        // Raises but does not lower, so a larger minimum given by the caller stays.
        auto heben = [](FundamentMass& m, double wert) {
            if (m.verstellbar != 0 && m.wert < wert) m.wert = static_cast<float>(wert);
        };
        // The socket must fit on the plan with its outer size, and the axis must lie at least half
        // of that from the low edge.
        heben(g.breiteX, 2.0 * ko.wandX + ko.obenX);
        heben(g.breiteY, 2.0 * ko.wandY + ko.obenY);
        heben(g.achseX, ko.obenX / 2.0 + ko.wandX);
        heben(g.achseY, ko.obenY / 2.0 + ko.wandY);
        if (art == 1)
            heben(g.hoehe, static_cast<double>(ko.tiefe) - ko.hoeheUeberFundament);
        else if (art == 2)
            heben(g.hoehe, ko.tiefe);
    }
}

// Builds the smallest footing that holds plinth and column group. Each direction sets the width
// before the axis, since the axis is centred on the new width. Returns -1 if a maximum width is
// smaller than the plinth foot.
int StartGeometrie(FundamentKontext& k, GeoArbeit& w, KernErgebnis& e) {
    FundamentGeometrie& g = *k.geometrie;
    GeometrieZuruecksetzen(k, w);
    Zentrieren(k, w);
    const SockelDaten* p = SockelDa(g) ? g.sockel : nullptr;

    auto breite = [&](FundamentMass& b, const FundamentMass& a, double gruppe, double abstand,
                      double sockelFuss) -> int {
        if (b.verstellbar == 0) return 0;
        double wert = b.wert;
        if (p) wert = std::max(wert, sockelFuss);
        if (b.maxGegeben != 0 && b.max < wert - kGleich) return GeoFehler(k, e, kGeoSockelBreite, 0);
        // The group needs 0.1 beyond each side. A given axis distance may ask for more: axis 1.0,
        // group 0.4 and distance 0.2 put the far side of the group at 1.2, so the width becomes
        // 1.3 and not 0.6.
        wert = std::max({wert, gruppe + 0.2, static_cast<double>(a.wert) - abstand + gruppe + 0.1});
        b.wert = Begrenzt(wert, b);
        return 0;
    };
    auto achse = [&](FundamentMass& a, const FundamentMass& b, double gruppe, double abstand) {
        if (a.verstellbar == 0) return;
        // Moves the axis up to the centred position but leaves a larger given distance alone. For
        // the width of 1.3 above, centring would give 0.65, so 1.0 stays.
        a.wert = Begrenzt(std::max(static_cast<double>(a.wert), (b.wert - gruppe) / 2.0 + abstand), a);
    };

    const double fussX = p ? static_cast<double>(p->fussXUnten) + p->kopfXUnten + p->kopfXOben + p->fussXOben : 0.0;
    const double fussY = p ? static_cast<double>(p->fussYUnten) + p->kopfYUnten + p->kopfYOben + p->fussYOben : 0.0;
    if (breite(g.breiteX, g.achseX, w.gruppeX, w.gruppeAbstandX, fussX) != 0) return -1;
    achse(g.achseX, g.breiteX, w.gruppeX, w.gruppeAbstandX);
    if (breite(g.breiteY, g.achseY, w.gruppeY, w.gruppeAbstandY, fussY) != 0) return -1;
    achse(g.achseY, g.breiteY, w.gruppeY, w.gruppeAbstandY);

    // The two widths may have grown by different amounts, so the square and the centring are
    // restored.
    if (g.fix == 1) {
        g.breiteX.wert = std::max(g.breiteX.wert, g.breiteY.wert);
        Zentrieren(k, w);
    }
    if (g.hoehe.verstellbar != 0) g.hoehe.wert = Begrenzt(std::max(g.hoehe.wert, 0.1f), g.hoehe);
    return 0;
}

// Fills slots 1 to 5 and leaves slot 0 untouched; readers must keep to this numbering.
void MomentaufnahmeMachen(FundamentKontext& k, GeoArbeit&, Momentaufnahme& werte) {
    const FundamentGeometrie& g = *k.geometrie;
    werte[1] = g.breiteX.wert;
    werte[2] = g.breiteY.wert;
    werte[3] = g.achseX.wert;
    werte[4] = g.achseY.wert;
    werte[5] = g.hoehe.wert;
}

int Grundflaeche(FundamentKontext& k, GeoArbeit& w) {
    const FundamentGeometrie& g = *k.geometrie;
    w.grundflaeche = static_cast<float>(static_cast<double>(g.breiteX.wert) * g.breiteY.wert);
    return 0;
}

// Allocates the buffer without saving anything in it and resets the geometry for the first pass.
// On -2 the geometry is unchanged. The caller owns the buffer and gives it back through
// SicherungFreigeben.
int SicherungAnlegen(FundamentKontext& k, GeoArbeit& w, FundamentGeometrie*& puffer, KernErgebnis&) {
    puffer = KernNeu<FundamentGeometrie>();
    if (!puffer) return -2;
    GeometrieZuruecksetzen(k, w);
    return 0;
}

// The copy must come before the reset, which overwrites the dimensions to be kept.
void GeometrieSichern(FundamentKontext& k, GeoArbeit& w, FundamentGeometrie& puffer) {
    puffer = *k.geometrie;
    GeometrieZuruecksetzen(k, w);
}

// Forms the smallest footing that covers the current and the saved one, both laid over the same
// column axis. Each side is compared by itself, because the larger width alone might fall short on
// one side.
void GeometrieVereinigen(FundamentKontext& k, GeoArbeit& w, const FundamentGeometrie& alt) {
    FundamentGeometrie& g = *k.geometrie;
    auto vereinigen = [](FundamentMass& b, FundamentMass& a, const FundamentMass& altB, const FundamentMass& altA) {
        // Must be taken before the axis changes. Width 2.0 with axis 0.8 leaves 1.2 on the far
        // side; merged with width 2.0 and axis 1.1 this gives axis 1.1 and width 1.1 + 1.2 = 2.3.
        const double ferneSeite = static_cast<double>(b.wert) - a.wert;
        if (a.verstellbar != 0) a.wert = std::max(a.wert, altA.wert);
        if (b.verstellbar != 0)
            b.wert = Begrenzt(a.wert + std::max(ferneSeite, static_cast<double>(altB.wert) - altA.wert), b);
    };
    vereinigen(g.breiteX, g.achseX, alt.breiteX, alt.achseX);
    vereinigen(g.breiteY, g.achseY, alt.breiteY, alt.achseY);
    Zentrieren(k, w);
    if (g.hoehe.verstellbar != 0) g.hoehe.wert = std::max(g.hoehe.wert, alt.hoehe.wert);
}

int SicherungFreigeben(FundamentKontext&, GeoArbeit&, FundamentGeometrie* puffer) {
    KernFree(puffer);
    return 0;
}

// Returns the part of a surface load that acts on the footing, with its centroid, or 0 and zeroed
// outputs when it misses the plan. For art 0 the load is a single force at x1, y1 and counts in
// full or not at all.
int FlaechenLastAnteil(FundamentKontext& k, GeoArbeit&, const FlaechenLast& last, float& wert, float& x,
                       float& y) {
    const FundamentGeometrie& g = *k.geometrie;
    const double xLo = -static_cast<double>(g.achseX.wert);
    const double xHi = static_cast<double>(g.breiteX.wert) - g.achseX.wert;
    const double yLo = -static_cast<double>(g.achseY.wert);
    const double yHi = static_cast<double>(g.breiteY.wert) - g.achseY.wert;
    wert = 0.0f;
    x = 0.0f;
    y = 0.0f;
    if (last.art == 0) {
        // A load on the edge is on the footing.
        if (last.x1 < xLo - kGleich || last.x1 > xHi + kGleich || last.y1 < yLo - kGleich ||
            last.y1 > yHi + kGleich)
            return 0;
        wert = last.wert;
        x = last.x1;
        y = last.y1;
        return 1;
    }
    // The corners may come in any order. The factor 1.0 turns the float into a double, as std::max
    // needs both arguments of one type.
    const double x1 = std::max(std::min(last.x1, last.x2) * 1.0, xLo);
    const double x2 = std::min(std::max(last.x1, last.x2) * 1.0, xHi);
    const double y1 = std::max(std::min(last.y1, last.y2) * 1.0, yLo);
    const double y2 = std::min(std::max(last.y1, last.y2) * 1.0, yHi);
    // An area that merely touches the edge has no overlap and gives 0, whereas a single force on
    // the edge counts.
    if (!(x2 > x1) || !(y2 > y1)) return 0;
    // Here wert is a load per area: 10 over x 0 to 3 and y -1 to 1, on a footing from -1 to 1 both
    // ways, leaves 1 * 2 * 10 = 20 at (0.5, 0).
    wert = static_cast<float>((x2 - x1) * (y2 - y1) * last.wert);
    x = static_cast<float>((x1 + x2) / 2.0);
    y = static_cast<float>((y1 + y2) / 2.0);
    return 1;
}

// Shortest permitted distance from the low edge to the column axis for a given width, counting
// group, plinth and a given minimum.
float KleinsterAchsabstand(const FundamentKontext& k, const GeoArbeit& w, int achse, float breite) {
    const FundamentGeometrie& g = *k.geometrie;
    const double gr = achse == 1 ? w.gruppeX : w.gruppeY;
    const double l = achse == 1 ? w.gruppeAbstandX : w.gruppeAbstandY;
    const FundamentMass& a = achse == 1 ? g.achseX : g.achseY;
    // Normally the group keeps 0.1 from the low edge: group 0.4 and distance 0.2 give 0.3. On a
    // width of 0.45 that margin no longer fits, and 0.25 puts the far side of the group exactly on
    // the far edge.
    double s = breite < gr + 0.1 ? breite + l - gr : l + 0.1;
    if (SockelDa(g)) {
        const SockelDaten& p = *g.sockel;
        s = std::max(s, achse == 1 ? static_cast<double>(p.fussXUnten) + p.kopfXUnten
                                   : static_cast<double>(p.fussYUnten) + p.kopfYUnten);
    }
    if (a.minGegeben != 0) s = std::max(s, static_cast<double>(a.min));
    return static_cast<float>(s);
}

// The same limit seen from the other side, from the column axis to the far edge. On a narrow
// footing the group lies flush with the low edge instead.
float KleinsterGegenabstand(const FundamentKontext& k, const GeoArbeit& w, int achse, float breite) {
    const FundamentGeometrie& g = *k.geometrie;
    const double gr = achse == 1 ? w.gruppeX : w.gruppeY;
    const double l = achse == 1 ? w.gruppeAbstandX : w.gruppeAbstandY;
    const FundamentMass& a = achse == 1 ? g.achseX : g.achseY;
    double s = breite < gr + 0.1 ? breite - l : gr - l + 0.1;
    if (SockelDa(g)) {
        const SockelDaten& p = *g.sockel;
        s = std::max(s, achse == 1 ? static_cast<double>(p.kopfXOben) + p.fussXOben
                                   : static_cast<double>(p.kopfYOben) + p.fussYOben);
    }
    // The far side can be no shorter than what the largest axis distance leaves.
    if (a.maxGegeben != 0) s = std::max(s, static_cast<double>(breite) - a.max);
    return static_cast<float>(s);
}

// Moves the footing centre one step towards the resultant along one axis. Returns 0 when they
// already coincide, 1 after a step and a negative value with an error when no permitted step is
// left. Repeated calls approach the resultant.
int StuetzeVerschieben(FundamentKontext& k, GeoArbeit& w, int achse, KernErgebnis& e) {
    AchsSicht s = Sicht(k, w, achse);
    const double versatz = s.r - s.mitte;
    if (std::fabs(versatz) <= kNull) return 0;

    // A centred footing cannot shift its axis, so the width grows instead, which makes the same
    // offset weigh less. The caller has to centre it again afterwards.
    if (k.geometrie->fix != 0) {
        if (s.b.verstellbar == 0) return GeoFehler(k, e, kGeoNichtVerschiebbar, s.detailB);
        if (s.b.maxGegeben == 0 || static_cast<double>(s.b.wert) + 0.1 <= s.b.max) {
            s.b.wert = Runden(static_cast<double>(s.b.wert) + 0.1);
            return 1;
        }
        // Less than a full step is left, so the width goes to its maximum once before the next
        // call fails.
        if (s.b.wert < s.b.max - kGleich) {
            s.b.wert = s.b.max;
            return 1;
        }
        return GeoFehler(k, e, kGeoNichtErhoehbar, s.detailB);
    }

    // Width up by 0.05 and the axis with it: the centre moves 0.025 towards the low edge.
    auto breiteUndAchse = [&]() {
        if (SchrittAuf(k, s.b, e, kGeoNichtErhoehbar, s.detailB) < 0) return -1;
        return SchrittAuf(k, s.a, e, kGeoNichtErhoehbar, s.detailA);
    };

    if (versatz >= 0.0) {
        if (s.mitte < 0.0) {
            // An axis step moves the centre by 0.05, a width step by half of that. For an offset
            // of 0.02 the axis step would end at -0.03, further off than before, while the width
            // step ends at -0.005.
            if (versatz > 0.025 && s.a.verstellbar != 0)
                return SchrittAb(k, s.a, e, kGeoNichtVerringerbar, s.detailA);
            if (s.b.verstellbar == 0) return GeoFehler(k, e, kGeoNichtVerschiebbar, s.detailB);
            return SchrittAuf(k, s.b, e, kGeoNichtErhoehbar, s.detailB);
        }
        if (s.b.verstellbar == 0) {
            const float kleinst = KleinsterAchsabstand(k, w, achse, s.b.wert);
            // With a fixed width the axis is all that can move, and it must not bring the group or
            // the plinth closer to the low edge than permitted.
            if (versatz > 0.025 && s.a.verstellbar != 0 && s.a.wert > kleinst + kGleich) {
                const int r = SchrittAb(k, s.a, e, kGeoNichtVerringerbar, s.detailA);
                // The step of 0.05 may pass the limit, so the axis is set back onto it.
                if (r > 0 && s.a.wert < kleinst) s.a.wert = kleinst;
                return r;
            }
            return GeoFehler(k, e, kGeoNichtVerschiebbar, s.detailB);
        }
        return SchrittAuf(k, s.b, e, kGeoNichtErhoehbar, s.detailB);
    }

    if (s.mitte <= 0.0) {
        if (s.b.verstellbar == 0 || s.a.verstellbar == 0) {
            // Raising the axis shortens the far side, so here the limit on that side decides
            // whether a step is possible.
            const float kleinst = KleinsterGegenabstand(k, w, achse, s.b.wert);
            if (versatz < -0.025 && s.a.verstellbar != 0 &&
                static_cast<double>(s.b.wert) - s.a.wert > kleinst + kGleich) {
                const int r = SchrittAuf(k, s.a, e, kGeoNichtErhoehbar, s.detailA);
                if (r > 0 && static_cast<double>(s.b.wert) - s.a.wert < kleinst)
                    s.a.wert = Runden(static_cast<double>(s.b.wert) - kleinst);
                return r;
            }
            return GeoFehler(k, e, kGeoNichtVerschiebbar, s.detailC);
        }
        // Moving the axis alone would push it further from the middle of the footing, so the width
        // grows along with it.
        return breiteUndAchse();
    }

    // The centre lies on the high side, so a longer axis distance brings it back without extra
    // area. This needs some play between the width and the group.
    if (std::fabs(versatz) > 0.025 && s.a.verstellbar != 0 && static_cast<double>(s.b.wert) - s.gruppe > kNull) {
        const int r = SchrittAuf(k, s.a, e, kGeoNichtErhoehbar, s.detailA);
        // The column group must stay on the footing: its high edge at most at the far edge.
        if (r > 0 && static_cast<double>(s.a.wert) - s.abstand + s.gruppe > s.b.wert)
            s.a.wert = Runden(static_cast<double>(s.b.wert) - s.gruppe + s.abstand);
        return r;
    }
    if (s.b.verstellbar == 0 || s.a.verstellbar == 0) return GeoFehler(k, e, kGeoNichtVerschiebbar, s.detailC);
    return breiteUndAchse();
}

// Direction 1 moves the footing towards the resultant; any other value enlarges the plan. Returns
// 1 after a change, 0 if none was needed and a negative value on error.
int Vergroessern(FundamentKontext& k, GeoArbeit& w, int richtung, KernErgebnis& e) {
    FundamentGeometrie& g = *k.geometrie;
    int r = 0;
    if (richtung == 1) {
        r = StuetzeVerschieben(k, w, 1, e);
        if (r >= 0) {
            // The y result replaces that of x unless it is 0, so an error in y is not hidden by a
            // step in x, and a step in x survives an aligned y.
            const int ry = StuetzeVerschieben(k, w, 2, e);
            if (ry != 0) r = ry;
        }
    } else if (g.breiteX.verstellbar != 0 && g.breiteY.verstellbar != 0) {
        if (AmMaximum(g.breiteX) && AmMaximum(g.breiteY)) return GeoFehler(k, e, kGeoVergroessern, 10);
        // Width plus 0.1 and axis plus 0.05 leave the centre where it was: 2.0 and 1.0 become 2.1
        // and 1.05. The axis is left alone when the width was already at its maximum.
        if (UmZehnErhoehen(g.breiteX) && g.achseX.verstellbar != 0 &&
            SchrittAuf(k, g.achseX, e, kGeoVergroessern, 1) < 0)
            return -1;
        if (UmZehnErhoehen(g.breiteY) && g.achseY.verstellbar != 0 &&
            SchrittAuf(k, g.achseY, e, kGeoVergroessern, 4) < 0)
            return -1;
        r = 1;
    } else if (g.breiteX.verstellbar != 0) {
        if (!UmZehnErhoehen(g.breiteX)) return GeoFehler(k, e, kGeoVergroessern, 2);
        if (g.achseX.verstellbar != 0 && SchrittAuf(k, g.achseX, e, kGeoVergroessern, 1) < 0) return -1;
        r = 1;
    } else if (g.breiteY.verstellbar != 0) {
        if (!UmZehnErhoehen(g.breiteY)) return GeoFehler(k, e, kGeoVergroessern, 8);
        if (g.achseY.verstellbar != 0 && SchrittAuf(k, g.achseY, e, kGeoVergroessern, 4) < 0) return -1;
        r = 1;
    } else {
        const int rx = StuetzeVerschieben(k, w, 1, e);
        const int ry = StuetzeVerschieben(k, w, 2, e);
        if (rx != 0 && ry != 0)
            r = ry;
        else if (rx == 1 || ry == 1)
            r = 1;
        else
            r = 0;
        // A failed shift of a footing that cannot grow is reported three numbers on.
        if (r == -1) e.fehler += 3;
        // With both widths fixed and no shift made, there is no way left to enlarge, so this ends
        // as an error and not as 0.
        if (r == 0) return GeoFehler(k, e, kGeoFest, 10);
    }

    if (g.fix != 0) Zentrieren(k, w);
    if (r < 0) return r;
    if (r == 0) return 0;
    Markieren(k);
    // The height follows the new plan; the footing changed either way.
    if (w.op.hoeheNachweis(k, w, 0, e) < 0) return -1;
    // The height may just have changed, and buoyancy reads the stored depth.
    GruendungstiefeSetzen(k, w);
    return 1;
}

// Finds widths for a required area, then widens and places the footing so that the area remains
// effective under the offset resultant. Maximum widths go first, so the area may fall short.
// Returns 0 or the negative result of the height check.
int FlaecheAufteilen(FundamentKontext& k, GeoArbeit& w, float flaeche, KernErgebnis& e) {
    FundamentGeometrie& g = *k.geometrie;
    FundamentMass& bx = g.breiteX;
    FundamentMass& by = g.breiteY;
    const double A = flaeche;
    double W = bx.wert, V = by.wert;
    auto grenze = [](double wert, const FundamentMass& m) {
        return m.maxGegeben != 0 && wert > m.max ? static_cast<double>(m.max) : wert;
    };

    if ((bx.verstellbar != 0 || by.verstellbar != 0) && W * V < A) {
        if (bx.verstellbar == 0) {
            if (W > 0.0) V = grenze(A / W, by);
        } else if (by.verstellbar == 0) {
            if (V > 0.0) W = grenze(A / V, bx);
        } else if (W > 0.0 && V > 0.0) {
            // Keeps the ratio of the sides: 1.0 by 2.0 for an area of 8 gives factor 2, so 2.0 by
            // 4.0. With a maximum of 1.6 in x, the other side takes over and becomes 5.0.
            const double f = std::sqrt(A / (W * V));
            W *= f;
            V *= f;
            if (bx.maxGegeben != 0 && W > bx.max) {
                W = bx.max;
                V = grenze(A / W, by);
            } else if (by.maxGegeben != 0 && V > by.max) {
                V = by.max;
                W = grenze(A / V, bx);
            }
        }
    }

    // Centre of the column group relative to the reference point. This is also where the footing
    // centre lies once Zentrieren has run.
    const double ux = w.gruppeX / 2.0 - w.gruppeAbstandX;
    const double uy = w.gruppeY / 2.0 - w.gruppeAbstandY;
    const double xR = w.resultierendeX, yR = w.resultierendeY;

    if (g.fix == 1) {
        if (bx.verstellbar != 0) {
            // Twice the offset is added because the effective width loses that much: 2.0 with an
            // offset of 0.15 needs 2.3. A square takes the larger offset of the two axes.
            W += 2.0 * std::max(std::fabs(xR - ux), std::fabs(yR - uy));
            const float neu = static_cast<float>(grenze(AufRaster(static_cast<float>(W), 10), bx));
            if (neu != bx.wert) {
                bx.wert = neu;
                Zentrieren(k, w);
            }
        }
    } else if (g.fix == 2) {
        if (bx.verstellbar != 0) {
            W += 2.0 * std::fabs(xR - ux);
            const float neu = static_cast<float>(grenze(AufRaster(static_cast<float>(W), 10), bx));
            if (neu != bx.wert) {
                bx.wert = neu;
                Zentrieren(k, w);
            }
        }
        if (by.verstellbar != 0) {
            V += 2.0 * std::fabs(yR - uy);
            const float neu = static_cast<float>(grenze(AufRaster(static_cast<float>(V), 10), by));
            if (neu != by.wert) {
                by.wert = neu;
                Zentrieren(k, w);
            }
        }
    } else if (g.fix == 0) {
        const bool staendig = w.lastfaelle && w.lastfaelle[w.lastfall].lastgruppe == 1;
        // Largest permitted offset along one axis as a share of the width, matching the limits of
        // KernNachweis.
        const double kk = staendig ? 1.0 / 6.0 : 1.0 / 3.0;
        auto achse = [&](int nr, double Wb, FundamentMass& b, FundamentMass& a, double xr, double u) {
            if (b.verstellbar == 0 && a.verstellbar == 0) return;
            const double r = xr - u;
            // True when the resultant lies on the outer side of the group centre, seen from the
            // reference point, or when that centre is practically at the reference point.
            const bool gleich = std::fabs(u) < kNull || (r >= 0.0 && u >= 0.0) || (r < 0.0 && u < 0.0);
            const double s1 = KleinsterAchsabstand(k, w, nr, static_cast<float>(Wb));
            const double s2 = KleinsterGegenabstand(k, w, nr, static_cast<float>(Wb));
            // n is the smallest distance on the side away from the resultant, f the one on the
            // side towards it. The footing can be kept short on the n side.
            const double n = r >= 0.0 ? s1 : s2;
            const double f = r >= 0.0 ? s2 : s1;
            double Aa = n;
            const bool av = a.verstellbar != 0, bv = b.verstellbar != 0;
            enum { E, F, G } weiter;
            if (gleich) {
                if (std::fabs(xr) <= Wb / 2.0 - n && av) {
                    // Puts the footing centre exactly under the resultant, so the width needs no
                    // addition: width 2.0 and resultant 0.4 give an axis distance of 0.6.
                    Aa = Wb / 2.0 - xr;
                    weiter = G;
                } else {
                    weiter = E;
                }
            } else if ((xr * u < 0.0 || std::fabs(xr) < n - Wb / 2.0 || std::fabs(xr) > Wb / 2.0 - f) &&
                       (xr * u >= 0.0 || std::fabs(xr) > Wb / 2.0 - n)) {
                // Centring on the resultant would leave less than n on one side, or less than f on
                // the other when resultant and group centre lie on the same side.
                weiter = F;
            } else if (av) {
                Aa = Wb / 2.0 - xr;
                weiter = G;
            } else {
                weiter = F;
            }
            if (weiter == E) {
                // One side stays at n and the other ends half the needed width beyond the
                // resultant. Needed width 1.0, resultant 0.4 and n 0.3 give 1.2; the far edge is
                // at 0.9, which is 0.5 from the resultant.
                if (bv) Wb = std::fabs(xr) + Wb / 2.0 + n;
                if (!av)
                    Aa = a.wert;
                else if (xr <= 0.0)
                    Aa = Wb - n;
            } else if (weiter == F) {
                // The same construction for a resultant on the inner side of the group centre; the
                // sign of u tells on which side the footing extends.
                if (bv) Wb = u >= 0.0 ? Wb / 2.0 - xr + n : Wb / 2.0 + xr + n;
                if (!av)
                    Aa = a.wert;
                else if (u >= 0.0)
                    Aa = Wb - n;
            }
            if (weiter != G && bv) {
                const double ecc = std::fabs(xr) - std::fabs(Wb / 2.0 - Aa);
                if (ecc > kk * Wb) {
                    // Raises the width to ecc / kk, where the offset just meets the limit: an
                    // offset of 0.5 with kk 1/3 turns 1.2 into 1.5.
                    Wb += (ecc - kk * Wb) / kk;
                    // The added width belongs on the low side here, so the axis moves with it and
                    // the far side stays at n.
                    if (av && ((gleich && xr < 0.0) || (!gleich && xr > 0.0))) Aa = Wb - n;
                }
                if (r < 0.0 && Wb < f + n) Wb = f + n;
            }
            if (bv) b.wert = static_cast<float>(grenze(AufRaster(static_cast<float>(Wb), 10), b));
            if (av) {
                // The axis uses a finer grid than the width. The minimum is applied last and so
                // wins over the grid and the maximum.
                double neu = grenze(AufRaster(static_cast<float>(Aa), 5), a);
                if (a.minGegeben != 0) neu = std::max(neu, static_cast<double>(a.min));
                a.wert = static_cast<float>(neu);
            }
        };
        achse(1, W, bx, g.achseX, xR, ux);
        achse(2, V, by, g.achseY, yR, uy);
    }

    const int r = w.op.hoeheNachweis(k, w, 0, e);
    // Runs even after a failed height check, so the stored depth fits whatever height is now set.
    GruendungstiefeSetzen(k, w);
    return r < 0 ? r : 0;
}

// modus 1 checks the height and raises it if needed; any other value sets it to the proposal,
// which may also lower it. Returns 1 when it sets a height, 0 when nothing is to be done and a
// negative value on error.
int HoeheNachweis(FundamentKontext& k, GeoArbeit& w, int modus, KernErgebnis& e) {
    FundamentGeometrie& g = *k.geometrie;
    FundamentMass& h = g.hoehe;
    const bool bewehrt = k.optionen->bewehrt != 0;
    // A fixed height leaves nothing to adjust. Unreinforced footings in modus 1 still go on,
    // because their minimum height has to be checked and reported.
    if (h.verstellbar == 0 && (bewehrt || modus != 1)) return 0;
    // The detail here is the number of the axis, 1 or 2, not one of the bits used when shifting.
    if (g.breiteX.verstellbar == 0 && w.gruppeX - g.breiteX.wert > kNull)
        return GeoFehler(k, e, kGeoBreiteGruppe, 1);
    if (g.breiteY.verstellbar == 0 && w.gruppeY - g.breiteY.wert > kNull)
        return GeoFehler(k, e, kGeoBreiteGruppe, 2);

    double vorschlag = 0.0;
    if (bewehrt && k.modus == 0) {
        const float p = FundamentVorschlagHoeheDIN(&k, &e);
        // No height passes the punching check: the module-500 error stands.
        if (p < 0.0f) return -1;
        vorschlag = p;
    }
    if (!bewehrt) {
        const int art = KoecherArt(k);
        // The socket needs 0.1 of concrete below it. Kind 1 with depth 0.8, of which 0.5 stands
        // above the footing, gives 0.4; kind 2 with the same depth gives 0.9.
        double mindest = 0.1;
        if (art == 1 && k.koecher)
            mindest = std::fabs(static_cast<double>(k.koecher->tiefe) - k.koecher->hoeheUeberFundament) + 0.1;
        else if (art == 2 && k.koecher)
            mindest = static_cast<double>(k.koecher->tiefe) + 0.1;
        vorschlag = std::max(vorschlag, mindest);
        // The plinth supplies part of the required height, but the slab keeps at least 0.1: 0.9
        // with a plinth of 0.5 leaves 0.4.
        if (SockelDa(g)) vorschlag = std::max(vorschlag - g.sockel->hoehe, 0.1);
    }
    const float p = AufRaster(static_cast<float>(vorschlag), 5);

    if (modus == 1) {
        if (h.wert >= p - kGleich) return 0;
        if (h.verstellbar == 0) return GeoFehler(k, e, kGeoHoeheFest, 0);
        Markieren(k);
        if (h.maxGegeben != 0 && h.max < p) {
            // The height is still raised to its maximum before the error is returned, so the
            // geometry has changed although the check failed.
            h.wert = h.max;
            return GeoFehler(k, e, kGeoHoeheMax, 0);
        }
        h.wert = p;
        return 1;
    }
    if (std::fabs(static_cast<double>(h.wert) - p) < kGleich) return 0;
    Markieren(k);
    float neu = p;
    // The limits cut the proposal without an error, unlike modus 1. The maximum is applied last
    // and wins if the two contradict each other.
    if (h.minGegeben != 0) neu = std::max(neu, h.min);
    if (h.maxGegeben != 0) neu = std::min(neu, h.max);
    h.wert = neu;
    return 1;
}

}  // namespace orv::kernel
