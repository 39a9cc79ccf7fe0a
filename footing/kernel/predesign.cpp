/*
 * Runs the pre-design of a footing for its load cases: it sizes the geometry, then checks it and
 * enlarges it until the checks hold or a limit is reached. Geotechnik enters GeotechnikLauf, which
 * builds the work record, installs the DIN operations and hands over to LastfallIteration. There a
 * design pass merges the geometry found per load case, unless only checking is wanted, and a check
 * pass repeats LastfallPruefen over the cases until a whole sweep leaves the footing unchanged.
 * Resultierende has to run before the checks, because they read the weights, resultant and
 * effective area it leaves in the work record. Return codes are shared: 0 done, 1 geometry changed
 * so repeat, -1 failed with the error in the result record, -2 no memory.
 */
#include "footing/kernel/predesign.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "footing/kernel/alloc.h"
#include "footing/kernel/operations.h"
#include "footing/kernel/soil_pressure.h"

namespace orv::kernel {

namespace {

// Serves both as the smallest vertical sum that counts as a load and as the tolerance for calling
// two check measures equal.
constexpr double kNull = 0.00001;
constexpr double kPi = 3.14159265358979323846;
// Upper limit of sizing passes per load case; reaching it is no error, since the check pass still
// judges the result.
constexpr int kGeometrieDurchgaenge = 10;
// How often a check measure may come back unchanged after an enlargement before the case counts as
// not converging.
constexpr int kWiederholungen = 10;
// Restarts of the check pass; each one follows an enlargement, so a footing
// that keeps changing between its load cases does not settle.
constexpr int kNeustarts = 100;

// One value for the whole process, overwritten at the start of each run.
int16_t gReserviert = 0;

// The change record is optional. Without it the mark reads as 0, so the check pass takes each load
// case once and does not restart.
void Markieren(FundamentKontext& k, int wert) {
    if (k.aenderung) k.aenderung->geaendert = wert;
}

int Markiert(const FundamentKontext& k) { return k.aenderung ? k.aenderung->geaendert : 0; }

// Modes other than 0 and 1 leave the module number as it was, so callers must not count on it
// being set for them.
void ModulSetzen(const FundamentKontext& k, KernErgebnis& e) {
    if (k.modus == 0)
        e.modul = KERN_MODUL_GEOTECHNIK;
    else if (k.modus == 1)
        e.modul = KERN_MODUL_GEOTECHNIK_MODUS1;
}

// Downward is positive. Buoyancy is added, not subtracted, so it has to carry its own negative
// sign. The sum runs in double because large terms of opposite sign may nearly cancel.
double Vertikal(const GeoArbeit& w) {
    return static_cast<double>(w.auftrieb) + w.eigengewicht + w.auflast + w.summeV;
}

double Horizontal(const GeoArbeit& w) {
    return std::sqrt(static_cast<double>(w.summeHx) * w.summeHx + static_cast<double>(w.summeHy) * w.summeHy);
}

// Stores the acting value first and the allowed one second. The block belongs to the result record
// and is not freed here; -2 means it could not be made.
int DetailwerteSetzen(KernErgebnis& e, float wirkend, float zulaessig) {
    // Made once per result record: a later failure reuses the block.
    if (!e.detailwerte) {
        e.detailwerte = KernNeu<float>(2);
        if (!e.detailwerte) return -2;
    }
    e.anzahlDetailwerte = 2;
    e.detailwerte[0] = wirkend;
    e.detailwerte[1] = zulaessig;
    return 0;
}

// Error 10 of the resultant: no net downward load. The punching check's
// error 10 (no memory) has the same number, so the sums decide.
bool OhneLastNachUnten(int r, const KernErgebnis& e, const GeoArbeit& w) {
    // The sums in the work record must still be those of the failed Resultierende call. Written as
    // a negated comparison, the test also holds for a sum that is not a number.
    return r == -1 && e.fehler == kGeoKeineLast && !(Vertikal(w) > kNull);
}

// The sub-records every pass reads; the others are optional.
bool SaetzeDa(const FundamentKontext& k) {
    // Zero load cases pass here; LastfallIteration rejects them later with its own error. The
    // arrays must hold as many entries as their counts say, which cannot be tested.
    if (!k.optionen || !k.boden || !k.geometrie) return false;
    if (k.anzahlStuetzen < 1 || !k.stuetzen) return false;
    if (k.anzahlLastfaelle2 > 0 && !k.lastfaelle2) return false;
    for (int c = 0; c < k.anzahlLastfaelle2; ++c)
        if (!k.lastfaelle2[c].lasten) return false;
    return true;
}

// The repeat loop of one load case in the check pass.
int LastfallPruefen(FundamentKontext& k, GeoArbeit& w, const Sicherheitszeilen& zeilen, KernErgebnis& e) {
    // Every enlargement jumps back to the top of the loop, because a changed footing has new
    // weights, a new resultant and a new effective area. The checks therefore count as passed only
    // when all five hold for one and the same geometry.
    const BodenDaten& boden = *k.boden;
    // One variable carries two quantities: an angle in degrees if the angle is given, otherwise a
    // friction value per area. Nachweis tests the same flag to tell them apart.
    const float winkel = boden.reibungswinkelGegeben != 0 ? boden.reibungswinkel : boden.reibungswert;
    float kernKleinst = FLT_MAX, druckGroesst = 0.0f;
    float kernVorher = 0.0f, druckVorher = 0.0f;
    bool kernVergroessert = false, druckVergroessert = false;
    int kernZahl = 0, druckZahl = 0, gleitZahl = 0, abhebZahl = 0;
    for (;;) {
        int r = Resultierende(k, w, e);
        if (OhneLastNachUnten(r, e, w)) {
            // The case pulls the footing up: nothing presses on the soil until
            // the footing's weight wins, so only the uplift check applies.
            e.fehler = 0;
            e.detail = 0;
            float m = 0.0f;
            r = Nachweis(k, w, 4, winkel, zeilen, m, e);
            if (r == 1) {
                // This counter is shared with the regular uplift check below, so both paths
                // together use up one limit.
                if (++abhebZahl > kGrenzeVergroesserungen) return GeoFehler(k, e, kGeoAbheben, 0);
                continue;
            }
            if (r != 0) return r;
            // The uplift check asks for no enlargement, yet there is still no net downward load;
            // the case ends with the error that was cleared above.
            return GeoFehler(k, e, kGeoKeineLast, 0);
        }
        if (r != 0) return r;

        float m = 0.0f;
        r = Nachweis(k, w, 1, winkel, zeilen, m, e);
        if (r == 1) {
            if (kernVergroessert) {
                // The kern measure should fall as the footing grows. A rise is tolerated up to 10
                // % above the smallest value so far: after 0.30 and 0.32, a value of 0.34 exceeds
                // both 0.32 and 0.33 and ends the case.
                if (m > kernVorher && m > 1.1f * kernKleinst) return GeoFehler(k, e, kGeoKonvergenz, 0);
                // Counts repeats of the same measure over the whole case, not only consecutive
                // ones; the eleventh gives up.
                if (std::fabs(m - kernVorher) < kNull && ++kernZahl > kWiederholungen)
                    return GeoFehler(k, e, kGeoKonvergenz, 0);
            }
            kernKleinst = std::min(kernKleinst, m);
            kernVorher = m;
            kernVergroessert = true;
            continue;
        }
        // A passed check also lowers the reference value, so a kern failure after a later
        // enlargement is compared with the best state reached.
        kernKleinst = std::min(kernKleinst, m);
        if (r != 0) return r;

        // Depends on the effective widths and the depth of the current geometry, so it is worked
        // out anew on each turn, before the pressure check compares against it.
        r = ZulaessigePressung(k, w, e);
        if (r != 0) return r;
        r = Nachweis(k, w, 2, winkel, zeilen, m, e);
        if (r == 1) {
            if (druckVergroessert) {
                // Here the measure is allowed over acting pressure and should rise. It may drop to
                // half of the best value: after 0.60 and 0.40, a value of 0.28 lies below both
                // 0.40 and 0.30 and ends the case.
                if (m < druckVorher && m < 0.5f * druckGroesst) return GeoFehler(k, e, kGeoKonvergenz, 0);
                if (std::fabs(m - druckVorher) < kNull && ++druckZahl > kWiederholungen)
                    return GeoFehler(k, e, kGeoKonvergenz, 0);
            }
            druckGroesst = std::max(druckGroesst, m);
            druckVorher = m;
            druckVergroessert = true;
            continue;
        }
        druckGroesst = std::max(druckGroesst, m);
        if (r != 0) return r;

        r = Nachweis(k, w, 3, winkel, zeilen, m, e);
        if (r == 1) {
            if (++gleitZahl > kGrenzeVergroesserungen) return GeoFehler(k, e, kGeoGleiten, 0);
            continue;
        }
        if (r != 0) return r;

        r = Nachweis(k, w, 4, winkel, zeilen, m, e);
        if (r == 1) {
            if (++abhebZahl > kGrenzeVergroesserungen) return GeoFehler(k, e, kGeoAbheben, 0);
            continue;
        }
        if (r != 0) return r;

        // The height comes last, since it is only worth checking once the plan dimensions hold. A
        // new height changes self-weight and lever arm, hence another full turn.
        r = Nachweis(k, w, 5, winkel, zeilen, m, e);
        if (r == 1) continue;
        return r;
    }
}

// Copies what the last Resultierende and ZulaessigePressung left in the work record. The sliding
// and uplift values are not copied here, because Nachweis writes them into the same result
// directly.
void ErgebnisSpeichern(const FundamentKontext& k, const GeoArbeit& w, const Sicherheitszeilen& zeilen,
                       LastfallErgebnis& r) {
    r.pressungsfaktor = zeilen.pressung[Sicherheitsindex(k, w)];
    r.bodenpressung = w.bodenpressung;
    r.zulBodenpressung = w.zulBodenpressung;
    r.resultierendeX = w.resultierendeX;
    r.resultierendeY = w.resultierendeY;
    r.breiteWirksamX = w.breiteWirksamX;
    r.breiteWirksamY = w.breiteWirksamY;
    r.arbeitswort = w.wort6;
}

}  // namespace

// Each row is indexed by Sicherheitsindex: entry 0 is 1.0 throughout and applies no extra safety,
// entries 1 to 3 belong to the safety classes and do not increase from 1 to 3. The table is built
// on the first call and shared afterwards.
const Sicherheitszeilen& DinSicherheit() {
    static const Sicherheitszeilen zeilen = [] {
        Sicherheitszeilen z;
        z.grundbruch.v = {1.0f, 2.0f, 1.5f, 1.3f};
        z.gleiten.v = {1.0f, 1.5f, 1.35f, 1.2f};
        z.abheben.v = {1.0f, 1.1f, 1.1f, 1.05f};
        z.pressung.v = {1.0f, 1.0f, 1.0f, 1.0f};
        return z;
    }();
    return zeilen;
}

int16_t GeotechnikReserviert() { return gReserviert; }

// Returns -1 so that a caller can report and leave in one statement. Passing the error's own
// number and detail back in changes only the module it is reported under.
int GeoFehler(const FundamentKontext& k, KernErgebnis& e, int fehler, int detail) {
    ModulSetzen(k, e);
    e.fehler = fehler;
    e.detail = detail;
    return -1;
}

// A safety mode other than 0 switches the class factors off. GeotechnikLauf turns mode 1 into 0,
// so modes 0 and 1 both use the class of the current load case.
int Sicherheitsindex(const FundamentKontext&, const GeoArbeit& w) {
    if (w.sicherheitsModus != 0 || !w.lastfaelle) return 0;
    const int klasse = w.lastfaelle[w.lastfall].sicherheitsklasse;
    // A class outside the rows gets the strictest factors rather than none.
    return klasse >= 0 && klasse <= 3 ? klasse : 1;
}

float AufRaster(float a, int g) {
    const double c = std::ceil(100.0 * static_cast<double>(a) - 0.001);
    return static_cast<float>(g * std::floor((c + g - 0.00001) / g) * 0.01);
}

// Bounding box of the column group, in coordinates relative to the origin of the column positions.
// The limits start at 0, so the origin lies in the box even if no column covers it: a single
// column at x = 2 with half width 0.2 gives a width of 2.2 and a distance of 0.
void StuetzenUmriss(FundamentKontext& k, GeoArbeit& w) {
    double loX = 0.0, hiX = 0.0, loY = 0.0, hiY = 0.0;
    const bool koecher = k.optionen->koecherArt != 0 && k.koecher;
    for (int i = 0; i < k.anzahlStuetzen; ++i) {
        const StuetzenDaten& s = k.stuetzen[i];
        double hx = s.breiteX / 2.0;
        // Form 2 has one width only, which then counts in both directions.
        double hy = (s.form == 2 ? s.breiteX : s.breiteY) / 2.0;
        if (koecher) {
            // With a socket the outline is its top opening plus the wall on each side, unless the
            // column itself is wider.
            hx = std::max(hx, k.koecher->obenX / 2.0 + k.koecher->wandX);
            hy = std::max(hy, k.koecher->obenY / 2.0 + k.koecher->wandY);
        }
        if (s.x - hx < loX) {
            loX = s.x - hx;
            // Remembers the governing column, counted from 1. The strict comparison keeps the
            // first one on a tie.
            w.stuetzeXUnten = i + 1;
        }
        if (s.x + hx > hiX) {
            hiX = s.x + hx;
            w.stuetzeXOben = i + 1;
        }
        if (s.y - hy < loY) {
            loY = s.y - hy;
            w.stuetzeYUnten = i + 1;
        }
        if (s.y + hy > hiY) {
            hiY = s.y + hy;
            w.stuetzeYOben = i + 1;
        }
    }
    w.gruppeX = static_cast<float>(hiX - loX);
    w.gruppeY = static_cast<float>(hiY - loY);
    w.gruppeAbstandX = static_cast<float>(-loX);
    w.gruppeAbstandY = static_cast<float>(-loY);
}

int LastSummen(FundamentKontext& k, GeoArbeit& w) {
    w.eigengewicht = w.eigengewichtX = w.eigengewichtY = 0.0f;
    w.auftrieb = w.auftriebX = w.auftriebY = 0.0f;
    w.auflast = w.auflastX = w.auflastY = 0.0f;
    double v = 0.0, mxV = 0.0, myV = 0.0, mx = 0.0, my = 0.0, hx = 0.0, hy = 0.0;
    const LastDaten* lasten = w.lastfaelle[w.lastfall].lasten;
    for (int i = 0; i < k.anzahlStuetzen; ++i) {
        const LastDaten& l = lasten[i];
        const StuetzenDaten& s = k.stuetzen[i];
        v += l.v;
        mxV += static_cast<double>(s.x) * l.v;
        myV += static_cast<double>(s.y) * l.v;
        mx += static_cast<double>(l.mx1) + l.mx2;
        my += static_cast<double>(l.my1) + l.my2;
        hx += l.hx;
        hy += l.hy;
    }
    // Vertical loads may cancel while their moment does not. The sum is then set to 0.00001 and
    // the centroid scaled by its inverse, so their product keeps the moment: +100 at x = 1 and
    // -100 at x = -1 give 200, stored as 20000000 times 0.00001.
    if (std::fabs(v) < kNull) {
        w.schwerpunktX = static_cast<float>(mxV * 100000.0);
        w.schwerpunktY = static_cast<float>(myV * 100000.0);
        v = kNull;
    } else {
        w.schwerpunktX = static_cast<float>(mxV / v);
        w.schwerpunktY = static_cast<float>(myV / v);
    }
    w.summeV = static_cast<float>(v);
    w.summeMx = static_cast<float>(mx);
    w.summeMy = static_cast<float>(my);
    w.summeHx = static_cast<float>(hx);
    w.summeHy = static_cast<float>(hy);
    GruendungstiefeSetzen(k, w);
    return 0;
}

// Moment sum over vertical sum; the caller must have made sure that sum is positive. Horizontal
// load acts with the lever down to the base, and a positive My moves the resultant towards
// negative x. With 600 in total centred, Hx = 20, lever 1.0 and My = -40, the result is (20 + 40)
// / 600 = 0.1.
float ResultierendeX(const GeoArbeit& w, float hebel) {
    const double n = static_cast<double>(w.summeV) + w.auflast + w.auftrieb + w.eigengewicht;
    return static_cast<float>((static_cast<double>(w.summeV) * w.schwerpunktX +
                               static_cast<double>(w.auftrieb) * w.auftriebX +
                               static_cast<double>(w.eigengewicht) * w.eigengewichtX +
                               static_cast<double>(w.auflast) * w.auflastX +
                               static_cast<double>(w.summeHx) * hebel - w.summeMy) /
                              n);
}

// Same as for x, but Mx enters with a plus sign, as the right-hand rule asks.
float ResultierendeY(const GeoArbeit& w, float hebel) {
    const double n = static_cast<double>(w.summeV) + w.auflast + w.auftrieb + w.eigengewicht;
    return static_cast<float>((static_cast<double>(w.auftrieb) * w.auftriebY +
                               static_cast<double>(w.auflast) * w.auflastY +
                               static_cast<double>(w.summeV) * w.schwerpunktY +
                               static_cast<double>(w.eigengewicht) * w.eigengewichtY +
                               static_cast<double>(w.summeHy) * hebel + w.summeMx) /
                              n);
}

// Recomputes everything that depends on the current geometry, in a set order: weights, soil cover,
// surface loads, resultant, effective area, pressure. It must be called again after any change of
// the footing. On the no-load error the resultant and pressure keep their earlier values.
int Resultierende(FundamentKontext& k, GeoArbeit& w, KernErgebnis& e) {
    w.op.grundflaeche(k, w);
    w.op.eigengewichtAuftrieb(k, w);
    if (VorbemErgebnis* v = k.vorbemessung) {
        v->mitteX = w.mitteX;
        v->mitteY = w.mitteY;
        v->eigengewicht = w.eigengewicht;
        v->eigengewichtX = w.eigengewichtX;
        v->eigengewichtY = w.eigengewichtY;
        v->auftrieb = w.auftrieb;
        v->auftriebX = w.auftriebX;
        v->auftriebY = w.auftriebY;
    }

    w.op.bodenAuflast(k, w);
    // Surface loads are folded into the soil cover as one force with a common centroid: 60 at x =
    // 0 and 20 at x = 0.8 give 80 at 16 / 80 = 0.2.
    double last = w.auflast;
    double mx = last * w.auflastX, my = last * w.auflastY;
    for (int i = 0; i < k.anzahlFlaechenlasten && k.flaechenlasten; ++i) {
        float wert, x, y;
        // The three outputs are read only if the operation reports a share on the footing.
        if (w.op.flaechenLastAnteil(k, w, k.flaechenlasten[i], wert, x, y) == 0) continue;
        last += wert;
        mx += static_cast<double>(wert) * x;
        my += static_cast<double>(wert) * y;
    }
    w.auflast = static_cast<float>(last);
    w.auflastX = static_cast<float>(last != 0.0 ? mx / last : 0.0);
    w.auflastY = static_cast<float>(last != 0.0 ? my / last : 0.0);

    const double summe = Vertikal(w);
    if (!(summe > kNull)) return GeoFehler(k, e, kGeoKeineLast, 0);

    const float hebel = w.op.gesamthoehe(k, w, 1);
    w.resultierendeX = ResultierendeX(w, hebel);
    w.resultierendeY = ResultierendeY(w, hebel);
    w.op.wirksameFlaeche(k, w);
    // Without an effective area there is nothing to divide by, so a fixed value stands in for the
    // pressure.
    w.bodenpressung = w.flaecheWirksam > 0.0f ? static_cast<float>(summe / w.flaecheWirksam) : 20000.0f;
    return 0;
}

// Allowed soil pressure for the load position Resultierende has just found. On success the stored
// value is positive, which FlaecheBemessen needs for its division.
int ZulaessigePressung(FundamentKontext& k, GeoArbeit& w, KernErgebnis& e) {
    BodenpressungLage lage;
    lage.breiteWirksamX = w.breiteWirksamX;
    lage.breiteWirksamY = w.breiteWirksamY;
    lage.gruendungstiefe = w.gruendungstiefe;
    lage.vertikal = static_cast<float>(Vertikal(w));
    lage.horizontal = static_cast<float>(Horizontal(w));

    const BodenDaten& boden = *k.boden;
    float zul = 0.0f;
    if (boden.dinTabelle == 1 && boden.konsistenz == 2) {
        // Soil code 1.2: both non-cohesive tables apply, the smaller value governs.
        float zul1 = 0.0f, zul2 = 0.0f;
        BodenDaten b1 = boden, b2 = boden;
        b1.konsistenz = 0;
        b2.dinTabelle = 2;
        b2.konsistenz = 0;
        // Shallow copies of the context that differ only in their soil record, so the caller's
        // data stays as it is. They point to locals and must not outlive this block.
        FundamentKontext k1 = k, k2 = k;
        k1.boden = &b1;
        k2.boden = &b2;
        if (ZulBodenpressungDIN1054(k1, lage, zul1, e) != 0 || ZulBodenpressungDIN1054(k2, lage, zul2, e) != 0)
            return GeoFehler(k, e, e.fehler, e.detail);
        zul = std::min(zul1, zul2);
    } else if (ZulBodenpressungDIN1054(k, lage, zul, e) != 0) {
        return GeoFehler(k, e, e.fehler, e.detail);
    }
    w.zulBodenpressung = zul;
    // Nothing may press on a soil that carries nothing: no enlargement can help.
    if (!(zul > 0.0f)) {
        GeoFehler(k, e, kGeoPressungModell1, 0);
        if (DetailwerteSetzen(e, w.bodenpressung, zul) != 0) return -2;
        return -1;
    }
    return 0;
}

// Runs one check by number: 0 passed, 1 footing changed and everything before it is out of date,
// negative failed. The meaning of mass differs per check, so values of different checks must not
// be compared.
int Nachweis(FundamentKontext& k, GeoArbeit& w, int nummer, float winkel, const Sicherheitszeilen& zeilen,
             float& mass, KernErgebnis& e) {
    mass = 1000.0f;
    const BemessungsOptionen& o = *k.optionen;
    // A check-only run may still enlarge the footing if that option is set; otherwise a missed
    // check is an error straight away.
    const bool erlaubt = o.vergroessern != 0 || o.nurPruefen == 0;
    const int index = Sicherheitsindex(k, w);
    LastfallErgebnis* res = w.aktuellesErgebnis;
    auto vergroessern = [&](int eigenerFehler) -> int {
        if (!erlaubt) return GeoFehler(k, e, eigenerFehler, 0);
        const int r = w.op.vergroessern(k, w, 0, e);
        // If nothing could be changed, a repeat would give the same result for ever, so this ends
        // the case.
        if (r == 0) return GeoFehler(k, e, kGeoEnde, 0);
        return r;
    };

    switch (nummer) {
        case 1: {
            // The operation's codes are the reverse of this method's: it returns non-zero when the
            // kern check is passed.
            if (w.op.kernNachweis(k, w, mass) != 0) return 0;
            if (!erlaubt) return GeoFehler(k, e, kGeoKern, 0);
            const int r = w.op.vergroessern(k, w, 1, e);
            if (r != 0) return r;
            return GeoFehler(k, e, kGeoKernEnde, 0);
        }
        case 2: {
            // Allowed over acting pressure: 250 against 200 gives 1.25 and passes a factor of 1.0,
            // against 300 it gives 0.83 and asks for a larger footing.
            mass = w.bodenpressung > 0.0f ? w.zulBodenpressung / w.bodenpressung : 0.0f;
            const float faktor = zeilen.pressung[index];
            if (!(faktor > mass)) return 0;
            if (erlaubt) return vergroessern(kGeoPressung);
            const bool modell1 = k.boden->modell == 1;
            GeoFehler(k, e, modell1 ? kGeoPressungModell1 : kGeoPressung, 0);
            const float wirkend = modell1 ? w.bodenpressung : w.bodenpressung * faktor;
            if (DetailwerteSetzen(e, wirkend, w.zulBodenpressung) != 0) return -2;
            return -1;
        }
        case 3: {
            const double h = Horizontal(w);
            const float erforderlich = zeilen.gleiten[index];
            double widerstand = 0.0;
            // Without horizontal load nothing can slide. The measure is 0 although the check
            // passes, so it must not be read as a failure.
            if (h == 0.0) {
                mass = 0.0f;
            } else {
                if (k.boden->reibungswinkelGegeben != 0) {
                    // The option reduces the angle, not its tangent: 30 degrees become 20, and a
                    // vertical load of 600 then resists with about 0.364 * 600 = 218.
                    const double anteil = o.reibungGemindert != 0 ? 2.0 / 3.0 : 1.0;
                    widerstand = std::tan(winkel * anteil * kPi / 180.0) * Vertikal(w);
                } else {
                    widerstand = static_cast<double>(winkel) * w.flaecheWirksam;
                }
                mass = static_cast<float>(widerstand / h);
            }
            // Written before the verdict, so the values are on record for a failed case too.
            if (res) {
                res->horizontal = static_cast<float>(h);
                res->gleitwiderstand = static_cast<float>(widerstand);
                res->gleitsicherheit = erforderlich;
            }
            if (h == 0.0 || !(mass < erforderlich)) return 0;
            return vergroessern(kGeoGleiten);
        }
        case 4: {
            // Own weight is left out here, as it is what resists. Column load -100 and buoyancy
            // -20 give -120; a self-weight of 126 reaches 1.05, which misses a factor of 1.1. Soil
            // cover does not count towards the resistance.
            const double netto = static_cast<double>(w.auftrieb) + w.summeV;
            if (!(netto < 0.0)) {
                mass = 0.0f;
                return 0;
            }
            const float faktor = zeilen.abheben[index];
            mass = static_cast<float>(-(w.eigengewicht / netto));
            if (res) {
                res->abheben = static_cast<float>(std::fabs(netto));
                res->abhebesicherheit = faktor;
            }
            if (!(mass < faktor)) return 0;
            return vergroessern(kGeoAbheben);
        }
        case 5: {
            const int r = w.op.hoeheNachweis(k, w, 1, e);
            // A reinforced footing's height limits are the engineer's; only a
            // failed punching proposal fails the check.
            if (r < 0 && o.bewehrt != 0 && e.modul != KERN_MODUL_DURCHSTANZEN) {
                // The failure is turned into a pass, so its error has to go as well. The module is
                // tested before this line because ModulSetzen may overwrite it.
                ModulSetzen(k, e);
                e.fehler = 0;
                e.detail = 0;
                return 0;
            }
            return r;
        }
        default:
            return 0;
    }
}

// Required area is vertical load times factor over allowed pressure, for example 600 * 1.0 / 250 =
// 2.4. It is taken from the sums of the previous geometry before the dimensions go back to their
// start values, so a pass can also make the footing smaller.
int FlaecheBemessen(FundamentKontext& k, GeoArbeit& w, KernErgebnis& e) {
    const float faktor = DinSicherheit().pressung[Sicherheitsindex(k, w)];
    const double flaeche = Vertikal(w) * faktor / w.zulBodenpressung;
    const int r = w.op.startGeometrie(k, w, e);
    if (r != 0) return r;
    return w.op.flaecheAufteilen(k, w, static_cast<float>(flaeche), e);
}

// The footing's weight depends on its size and the size on its weight, so sizing repeats until the
// dimensions stand still. LastSummen must have run for the case.
int GeometrieIteration(FundamentKontext& k, GeoArbeit& w, KernErgebnis& e) {
    int r = w.op.startGeometrie(k, w, e);
    if (r != 0) return r;
    Momentaufnahme alt;
    w.op.momentaufnahme(k, w, alt);
    for (int durchgang = 1;; ++durchgang) {
        r = Resultierende(k, w, e);
        if (r == 0) r = ZulaessigePressung(k, w, e);
        if (r == 0) r = FlaecheBemessen(k, w, e);
        // Error 16 does not stop the loop; a later pass may clear it. If it remains, it is
        // returned and LastfallIteration accepts it as a usable design.
        if (r != 0 && !(r == -1 && e.fehler == 16)) return r;

        Momentaufnahme neu;
        w.op.momentaufnahme(k, w, neu);
        bool bewegt = false;
        // A 5-cm step taken in float may come out a few ulps short of 0.05.
        for (long i = 1; i <= 5; ++i)
            if (std::fabs(static_cast<double>(neu[i]) - alt[i]) >= 0.05 - 1e-6) bewegt = true;
        if (!bewegt) break;
        // With table 0 two passes are enough to stop, whether or not the dimensions still move.
        if (k.boden->dinTabelle == 0 && durchgang == 2) break;
        if (durchgang >= kGeometrieDurchgaenge) break;
        alt = neu;
    }
    return r;
}

int LastfallIteration(FundamentKontext& k, GeoArbeit& w, KernErgebnis& e) {
    const int n = w.anzahlLastfaelle;
    if (n < 1 || !w.lastfaelle) return GeoFehler(k, e, kGeoKeineLast, 0);
    for (int c = 0; c < n; ++c)
        if (!w.lastfaelle[c].lasten) return GeoFehler(k, e, kGeoKeineLast, 0);

    // The cell keeps the result array between calls, so whatever it points to must come from the
    // kernel allocator.
    LastfallErgebnisZelle* zelle = k.lastfallErgebnisse;
    // Results left from an earlier call are given back before new ones are made.
    if (zelle && zelle->ergebnisse) {
        KernFree(zelle->ergebnisse);
        zelle->ergebnisse = nullptr;
    }
    LastfallErgebnis* erg = KernNeu<LastfallErgebnis>(static_cast<std::size_t>(n));
    if (!erg) return -2;
    if (zelle) zelle->ergebnisse = erg;
    // Common way out once the array exists: it is freed unless the caller wants to keep it and has
    // a cell to hold it. Kept results stay available after a failure too, and then belong to the
    // caller.
    auto ende = [&](int r) {
        if (w.ergebnisseBehalten == 0 || !zelle) {
            KernFree(erg);
            if (zelle) zelle->ergebnisse = nullptr;
        }
        return r;
    };
    const Sicherheitszeilen& zeilen = DinSicherheit();

    if (k.optionen->nurPruefen == 0) {
        FundamentGeometrie* puffer = nullptr;
        if (w.op.sicherungAnlegen(k, w, puffer, e) != 0) return ende(-2);
        int r = 0;
        bool entworfen = false;
        for (int c = 0; c < n && r == 0; ++c) {
            w.lastfall = c;
            w.aktuellesErgebnis = &erg[c];
            // Saves the union of the cases so far and resets the geometry, so each case is sized
            // on its own and merged in afterwards.
            w.op.geometrieSichern(k, w, *puffer);
            LastSummen(k, w);
            r = GeometrieIteration(k, w, e);
            if (OhneLastNachUnten(r, e, w)) {
                // A case without net downward load needs no area; the check
                // pass takes it to the uplift check. The footing stays as the
                // cases before made it, or at its start dimensions.
                if (entworfen) *k.geometrie = *puffer;
                e.fehler = 0;
                e.detail = 0;
                r = 0;
                continue;
            }
            if (r == 0 || (r == -1 && e.fehler == 16)) {
                // Before the first designed case the buffer holds only the start
                // values, whose axis distances need not match their widths:
                // merged in, a given minimum width would count as a far side.
                if (entworfen) w.op.geometrieVereinigen(k, w, *puffer);
                entworfen = true;
                r = 0;
            }
        }
        // The buffer is released before the error is looked at, so a failed design gives it back
        // as well.
        w.op.sicherungFreigeben(k, w, puffer);
        Markieren(k, 1);
        if (r != 0) return ende(r);
    }

    // The loop below clears the mark for each case to see which one changes the footing. The
    // earlier state is kept here and combined with the outcome at the end.
    const int anfang = Markiert(k);
    bool neuGestartet = false;
    int r = 0;
    int neustarts = 0;
    for (int c = 0; c < n; ++c) {
        w.lastfall = c;
        w.aktuellesErgebnis = &erg[c];
        Markieren(k, 0);
        LastSummen(k, w);
        r = LastfallPruefen(k, w, zeilen, e);
        const bool geaendert = Markiert(k) != 0;
        // A case that changed the footing is not stored, because the restart computes it again.
        if (!geaendert || r != 0) ErgebnisSpeichern(k, w, zeilen, erg[c]);
        if (r != 0) break;
        if (geaendert) {
            neuGestartet = true;
            if (++neustarts > kNeustarts) {
                r = GeoFehler(k, e, kGeoKonvergenz, 0);
                break;
            }
            // The loop increment turns this into case 0. Cases already passed were checked on
            // another geometry, so all of them have to hold again: if the third of three enlarges
            // the footing, the first two are repeated.
            c = -1;
        }
    }
    Markieren(k, anfang != 0 || neuGestartet ? 1 : 0);
    return ende(r);
}

// Sets up one run, picks the path and tidies the result record. The work record lives only for
// this call, whereas the load case results hang on the context and may outlast it.
int GeotechnikLauf(FundamentKontext& k, KernErgebnis& e, int32_t flag, int16_t reserviert, bool tiefeFest) {
    gReserviert = reserviert;
    e.fehler = 0;
    e.detail = 0;
    ModulSetzen(k, e);
    if (!SaetzeDa(k)) return GeoFehler(k, e, kGeoAngaben, kGeoDetailAngaben);
    // Only the DIN set exists; another norm would leave every slot empty.
    if (k.norm != 1) return GeoFehler(k, e, kGeoNorm, 0);

    GeoArbeit* w = KernNeu<GeoArbeit>();
    if (!w) return -2;
    w->sicherheitsModus = k.modus == 1 ? 0 : k.modus;
    // The flag is inverted: 0 keeps the load case results for the caller.
    w->ergebnisseBehalten = flag == 0 ? 1 : 0;
    w->tiefeFest = tiefeFest ? 1 : 0;
    w->festeTiefe = k.boden->ueberdeckung;
    w->anzahlLastfaelle = k.anzahlLastfaelle2;
    w->lastfaelle = k.lastfaelle2;
    w->op = DinOperationen();
    {
        // Only the reset done by this operation is wanted; the saved copy is thrown away. The
        // operation table must be installed before.
        FundamentGeometrie verworfen{};
        w->op.geometrieSichern(k, *w, verworfen);
    }
    StuetzenUmriss(k, *w);

    int r;
    if (k.boden->modell == 1)
        r = LastfallIteration(k, *w, e);
    else
        r = GeoFehler(k, e, kGeoBodenmodell, 0);
    KernFree(w);

    // Passes may leave an error number behind that they accepted, such as 16 from sizing, so
    // success clears the record explicitly.
    if (r == 0) {
        e.modul = 0;
        e.fehler = 0;
        e.detail = 0;
        return 0;
    }
    // Lack of memory is told by the return value alone; error and detail are 0.
    if (r == -2) {
        ModulSetzen(k, e);
        e.fehler = 0;
        e.detail = 0;
        return -2;
    }
    return r;
}

}  // namespace orv::kernel

// Entry with C linkage. Without a result record only the return value can tell of the failure;
// without a context the error is filled in by hand, since the module number is otherwise derived
// from the context's mode.
extern "C" int32_t Geotechnik(FundamentKontext* kontext, KernErgebnis* ergebnis, int32_t flag,
                              int16_t reserviert) {
    if (!ergebnis) return -1;
    if (!kontext) {
        ergebnis->modul = KERN_MODUL_GEOTECHNIK;
        ergebnis->fehler = orv::kernel::kGeoAngaben;
        ergebnis->detail = orv::kernel::kGeoDetailAngaben;
        return -1;
    }
    return orv::kernel::GeotechnikLauf(*kontext, *ergebnis, flag, reserviert, false);
}
