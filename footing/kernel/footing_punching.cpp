/*
 * Checks the columns of a footing for punching and, building on that check, searches for a footing
 * height that passes it. For each column the check gathers a governing load with its factor, the
 * reinforcement, the edge distances and, where there is one, the pedestal distances; it turns
 * these into one shared work record and has DurchDIN judge them column after column. The sum of
 * all governing loads gives the soil pressure, so the loads must be complete before the first
 * column is judged. The height search writes trial heights into the caller's context, repeats the
 * check with an assumed reinforcement and puts the old height back on every way out.
 */
#include "footing/kernel/footing_punching.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "footing/kernel/alloc.h"
#include "footing/kernel/materials.h"
#include "footing/kernel/pruefen.h"
#include "footing/kernel/punching.h"

namespace orv::kernel {

namespace {

// With 50 tries of 0.05 the last height tried is start + 2.45; a search from 0.20 therefore ends
// at 2.65 unless a limit stops it earlier.
constexpr double kHoehenSchritt = 0.05;
constexpr int kHoehenVersuche = 50;

// Eccentricity over the column width; a width of 0 leaves no room for any.
double Bezogen(double exzentrizitaet, double breite) {
    if (breite > 0.0) return exzentrizitaet / breite;
    return exzentrizitaet > 0.0 ? std::numeric_limits<double>::infinity() : 0.0;
}

// The load factor for a related eccentricity r: 1 below 0.4, then rising in a straight line to
// betaMax at r = 1 and constant beyond. With betaMax = 1.4, r = 0.7 gives 0.4 x 0.3 / 0.6 + 1 =
// 1.2. The infinity that Bezogen returns for a width of 0 ends at betaMax.
double FaktorAus(double r, double betaMax) {
    if (r > 1.0) return betaMax;
    if (r >= 0.4) return (betaMax - 1.0) * (r - 0.4) / 0.6 + 1.0;
    return 1.0;
}

// Flag and pointer must both be set; code that reads the pedestal record asks here first, so a set
// flag with a null pointer counts as no pedestal.
bool SockelDa(const FundamentKontext& k) {
    return k.geometrie->sockelVorhanden != 0 && k.geometrie->sockel != nullptr;
}

// Column positions are stored relative to the footing's axis point; adding it gives the distance
// from the footing edge at x = 0, which the edge distances need.
float AchseX(const FundamentKontext& k, int i) {
    return k.geometrie->achseX.wert + k.stuetzen[i].x;
}

float AchseY(const FundamentKontext& k, int i) {
    return k.geometrie->achseY.wert + k.stuetzen[i].y;
}

// Everything the check reads must be there and describe a footing; the bridge
// always provides it.
bool KontextVollstaendig(const FundamentKontext& k, int stufe) {
    if (!k.geometrie || !k.beton || !k.stahl) return false;
    if (k.anzahlStuetzen < 1 || !k.stuetzen) return false;
    if (k.anzahlLastfaelle1 < 0 || (k.anzahlLastfaelle1 > 0 && !k.lastfaelle1)) return false;
    for (int c = 0; c < k.anzahlLastfaelle1; ++c) {
        const LastDaten* l = k.lastfaelle1[c].lasten;
        if (!l) return false;
        for (int i = 0; i < k.anzahlStuetzen; ++i)
            if (!LastEndlich(l[i])) return false;
    }
    // The options are dereferenced without a test here: Pruefung has already turned away a context
    // without them, and that order must stay.
    const BemessungsOptionen& o = *k.optionen;
    if (!Endlich({o.bewehrungsVersatz, o.minDurchstanzFaktor})) return false;
    if (o.koecherArt != 0) {
        if (!k.koecher) return false;
        const KoecherDaten& ko = *k.koecher;
        if (!NichtNegativ({ko.hoeheUeberFundament, ko.tiefe, ko.wandX, ko.wandY, ko.obenX, ko.obenY}))
            return false;
    }
    const FundamentGeometrie& g = *k.geometrie;
    if (!Positiv({g.breiteX.wert, g.breiteY.wert, g.hoehe.wert})) return false;
    if (!Endlich({g.achseX.wert, g.achseY.wert})) return false;
    if (SockelDa(k)) {
        const SockelDaten& p = *g.sockel;
        if (!Endlich({p.hoehe, p.fussXUnten, p.kopfXUnten, p.kopfXOben, p.fussXOben, p.fussYUnten,
                      p.kopfYUnten, p.kopfYOben, p.fussYOben}))
            return false;
    }
    for (int i = 0; i < k.anzahlStuetzen; ++i) {
        const StuetzenDaten& s = k.stuetzen[i];
        // A round column's width in x may be 0: its diameter is the width in y.
        if (!Endlich({s.x, s.y}) || !Positiv({s.breiteY})) return false;
        if (s.form == 2 ? !NichtNegativ({s.breiteX}) : !Positiv({s.breiteX})) return false;
    }
    // Reinforcement entries are read at stage 0 only; the height search assumes its reinforcement,
    // so unusable entries do not stop it. A null list is accepted and counts as no reinforcement.
    if (stufe == 0 && k.bewehrung) {
        for (int j = 0; j < k.anzahlBewehrung; ++j) {
            const BewehrungsEintrag& r = k.bewehrung[j];
            if (!Endlich({r.x, r.y, r.richtung, r.flaeche, r.achsabstand})) return false;
        }
    }
    return true;
}

// Sets error and detail and hands `wert` back, so that a caller can report and return in one
// statement. The module is left alone and has to be set by the caller beforehand.
int Melden(KernErgebnis& e, int32_t fehler, int wert) {
    e.fehler = fehler;
    e.detail = 0;
    return wert;
}

// Copies the numbers out of the work record, which is freed at the end of the check; nothing in
// `d` may point into it.
void WerteSchreiben(const DurchArbeit& w, DurchstanzWerte& d) {
    const DurchSchnitt& s = *w.schnitt;
    d.uWirksam1 = s.uWirksam1;
    d.uWirksam2 = s.uWirksam2;
    d.lastReduziert1 = w.lasten->lastReduziert1;
    d.lastReduziert2 = w.lasten->lastReduziert2;
    const DurchStufe& a = *w.schnitt1Stufe1;
    d.bewehrungX1 = a.bewehrungX;
    d.bewehrungY1 = a.bewehrungY;
    d.schub1 = a.schubbewehrung;
    d.mu1 = a.mu;
    d.grenze1_1 = a.grenze1;
    d.grenze2_1 = a.grenze2;
    d.tauR1 = a.tauR;
    if (const DurchStufe* b = w.schnitt2Stufe1) {
        d.bewehrungX2 = b->bewehrungX;
        d.bewehrungY2 = b->bewehrungY;
        d.schub2 = b->schubbewehrung;
        d.mu2 = b->mu;
        d.grenze1_2 = b->grenze1;
        d.grenze2_2 = b->grenze2;
        d.tauR2 = b->tauR;
    }
}

}  // namespace

// Finds for each column the load case with the largest product of factor and load, and keeps load
// and factor apart because DurchDIN takes them separately. Example without a given factor: V =
// 1000 with r = 0.7 gives 1.2 x 1000 = 1200 and wins over V = 1100 with r = 0.2, which gives 1100;
// the column gets load 1000 and factor 1.2.
void StuetzenlastFaktor(const FundamentKontext& k, StuetzenWerte* werte) {
    const double betaMax = k.modus == 0 ? 1.4 : 1.5;
    // An option value below 1 counts as not given, and the factor then follows from the
    // eccentricity; from 1 on, the option's value is used in its place.
    const double m = k.optionen->minDurchstanzFaktor;
    const double grund = m >= 1.0 ? std::max(1.0, m) : 1.0;
    const int n = k.anzahlStuetzen;

    // These values stay for a column that no case puts under compression: its load of 0 makes
    // Pruefung pass over it.
    for (int i = 0; i < n; ++i) {
        werte[i].last = 0.0f;
        werte[i].faktor = static_cast<float>(grund);
    }

    // Each moment is related to the column width along the eccentricity it
    // causes: the moment about x moves the resultant in y (as in the
    // pre-design's resultant), the moment about y moves it in x.
    if (n == 2 && k.norm != 3) {
        // A double column: one eccentricity over the pair, each column its own load.
        const StuetzenDaten& s1 = k.stuetzen[0];
        const StuetzenDaten& s2 = k.stuetzen[1];
        const double c1 = s1.form == 2 ? 0.0 : s1.breiteX;
        const double c2 = s2.form == 2 ? 0.0 : s2.breiteX;
        const double x2 = s2.x;
        const double wy = std::max(s1.breiteY, s2.breiteY);
        double behaltenV = 0.0, behaltenF = grund;
        for (int c = 0; c < k.anzahlLastfaelle1; ++c) {
            const LastDaten& l1 = k.lastfaelle1[c].lasten[0];
            const LastDaten& l2 = k.lastfaelle1[c].lasten[1];
            const double V = static_cast<double>(l1.v) + l2.v;
            // A case without compression loads no column; it cannot govern.
            if (!(V > 0.0)) continue;
            // Moments of both columns are added and divided by the common load. The reference
            // length in x is half of each width plus x2, the distance from outer face to outer
            // face if the first column stands at x = 0: widths of 0.4 and 0.4 with x2 = 2.0 give
            // 2.4.
            const double r = std::max(
                Bezogen(std::fabs(static_cast<double>(l1.mx1) + l2.mx1) / V, wy),
                Bezogen(std::fabs(static_cast<double>(l1.my1) + l2.my1) / V, c2 / 2.0 + c1 / 2.0 + x2));
            const double f = FaktorAus(r, betaMax);
            // The first case with compression is taken in any event, as the kept product starts at
            // 0; on a tie the earlier case stays.
            if (f * V > behaltenF * behaltenV) {
                behaltenV = V;
                behaltenF = m >= 1.0 ? m : f;
                // Both loads come from the same case, so they belong together. A column in tension
                // within a compressed pair gets 0 instead of a negative load and is then not
                // checked.
                werte[0].last = std::max(0.0f, l1.v);
                werte[1].last = std::max(0.0f, l2.v);
            }
        }
        werte[0].faktor = werte[1].faktor = static_cast<float>(behaltenF);
        return;
    }

    for (int i = 0; i < n; ++i) {
        const StuetzenDaten& s = k.stuetzen[i];
        // A round column has its diameter in the y width and may have 0 in x, so the diameter
        // serves both directions.
        const double breiteX = s.form == 2 ? s.breiteY : s.breiteX;
        double behaltenV = 0.0, behaltenF = grund;
        for (int c = 0; c < k.anzahlLastfaelle1; ++c) {
            const LastDaten& l = k.lastfaelle1[c].lasten[i];
            const double V = l.v;
            if (!(V > 0.0)) continue;
            const double r = std::max(Bezogen(std::fabs(l.mx1) / V, s.breiteY),
                                      Bezogen(std::fabs(l.my1) / V, breiteX));
            const double f = FaktorAus(r, betaMax);
            if (f * V > behaltenF * behaltenV) {
                behaltenV = V;
                behaltenF = m >= 1.0 ? m : f;
            }
        }
        werte[i].last = static_cast<float>(behaltenV);
        werte[i].faktor = static_cast<float>(behaltenF);
    }
}

// Distances from the column axis, not its face, to the four footing edges. With bx = 3.0 and an
// axis at 1.2 the lower edge is 1.2 away and the upper one 1.8. For a norm other than 1 the fields
// are not touched.
void RandAbstaende(const FundamentKontext& k, StuetzenWerte* werte) {
    if (k.norm != 1) return;
    const float bx = k.geometrie->breiteX.wert;
    const float by = k.geometrie->breiteY.wert;
    for (int i = 0; i < k.anzahlStuetzen; ++i) {
        const float ax = AchseX(k, i);
        const float ay = AchseY(k, i);
        werte[i].randXUnten = std::fabs(ax);
        werte[i].randXOben = std::fabs(bx - ax);
        werte[i].randYUnten = std::fabs(ay);
        werte[i].randYOben = std::fabs(by - ay);
    }
}

void SockelAbstaende(const FundamentKontext& k, StuetzenWerte* werte) {
    if (k.norm != 1 || !SockelDa(k)) return;
    const SockelDaten& p = *k.geometrie->sockel;
    const float bx = k.geometrie->breiteX.wert;
    const float by = k.geometrie->breiteY.wert;
    for (int i = 0; i < k.anzahlStuetzen; ++i) {
        const float ax = AchseX(k, i);
        const float ay = AchseY(k, i);
        werte[i].sockelX = std::min(std::fabs(bx - p.fussXOben - ax), std::fabs(ax - p.fussXUnten));
        werte[i].sockelY = std::min(std::fabs(by - p.fussYOben - ay), std::fabs(ay - p.fussYUnten));
    }
}

// Provides reinforcement per metre of width and the offset that Pruefung later takes off the
// height to get the thickness. Stage 1 assumes the reinforcement from the height, otherwise it is
// picked from the context's entries.
void BewehrungJeStuetze(const FundamentKontext& k, int stufe, StuetzenWerte* werte) {
    const float hoehe = k.geometrie->hoehe.wert;
    if (stufe == 1) {
        const float t = k.optionen->bewehrungsVersatz + 0.02f;
        for (int i = 0; i < k.anzahlStuetzen; ++i) {
            // The assumed reinforcement grows with the trial height, so it has to be worked out
            // anew for each one: h = 0.60 with t = 0.05 gives 15 x 0.55 = 8.25 in both directions.
            const float b = k.norm == 1 ? 15.0f * (hoehe - t) : 0.0f;
            werte[i].bewehrungX = b;
            werte[i].bewehrungY = b;
            werte[i].versatz = t;
        }
        return;
    }
    const float bx = k.geometrie->breiteX.wert;
    const float by = k.geometrie->breiteY.wert;
    for (int i = 0; i < k.anzahlStuetzen; ++i) {
        const StuetzenDaten& s = k.stuetzen[i];
        const double c = s.form == 2 ? s.breiteY : s.breiteX;
        const double xLo = s.x - c / 2.0, xHi = s.x + c / 2.0;
        const double yLo = s.y - s.breiteY / 2.0, yHi = s.y + s.breiteY / 2.0;
        float ax = 0.0f, ay = 0.0f, dx = 0.0f, dy = 0.0f;
        for (int j = 0; j < k.anzahlBewehrung && k.bewehrung; ++j) {
            const BewehrungsEintrag& r = k.bewehrung[j];
            // An entry counts for a column if it lies within 0.3 of either column face. The
            // direction is compared exactly: entries at angles other than 0 and 90 are passed
            // over. Of several matching entries the largest area and the largest axis distance are
            // kept, not their sum.
            if (r.richtung == 0.0f &&
                (std::fabs(r.x - xLo) <= 0.3 || std::fabs(r.x - xHi) <= 0.3)) {
                ax = std::max(ax, r.flaeche);
                dx = std::max(dx, r.achsabstand);
            } else if (r.richtung == 90.0f &&
                       (std::fabs(r.y - yLo) <= 0.3 || std::fabs(r.y - yHi) <= 0.3)) {
                ay = std::max(ay, r.flaeche);
                dy = std::max(dy, r.achsabstand);
            }
        }
        // Bars running in x are spread over the footing's width in y, and the reverse, hence the
        // crossed divisors. An area of 0.004 over by = 2.0 gives 20.
        werte[i].bewehrungX = k.norm == 1 ? ax * 10000.0f / by : 0.0f;
        werte[i].bewehrungY = k.norm == 1 ? ay * 10000.0f / bx : 0.0f;
        werte[i].versatz = (dx + dy) / 2.0f;
    }
}

namespace {

// `angabenPruefen` false: the caller has had this context checked already and
// changed only the height, to a positive value.
int Pruefung(FundamentKontext& k, KernErgebnis& e, int stufe, bool angabenPruefen) {
    // Returns before the result record is touched, so for norm 3 the caller's earlier content
    // stays in it.
    if (k.norm == 3) return 0;
    e.modul = KERN_MODUL_DURCHSTANZEN;
    e.fehler = 0;
    e.detail = 0;
    if (!k.optionen) return Melden(e, kDurchOhneSatz, -1);
    if (k.modus != 0) return Melden(e, kDurchModus, -1);
    if (k.optionen->bewehrt == 0) return Melden(e, kDurchUnbewehrt, -1);
    if (angabenPruefen && !KontextVollstaendig(k, stufe)) return Melden(e, kDurchOhneSatz, -1);

    // All four start as null because `freigeben` also runs when only some of them have been made.
    DurchArbeit* w = nullptr;
    DurchBeton* beton = nullptr;
    DurchStahl* stahl = nullptr;
    StuetzenWerte* werte = nullptr;
    auto freigeben = [&]() {
        DurchFreeDIN(w);
        KernFree(beton);
        KernFree(stahl);
        KernFree(werte);
    };
    // The chain stops at the first allocation that fails. Module and error are set again
    // afterwards, so that the caller sees this check's memory error whichever step failed.
    if (DurchAllocDIN(&w, 1, 0, &e) != 0 || !(beton = KernNeu<DurchBeton>()) ||
        !(stahl = KernNeu<DurchStahl>()) ||
        !(werte = KernNeu<StuetzenWerte>(static_cast<std::size_t>(k.anzahlStuetzen)))) {
        freigeben();
        e.modul = KERN_MODUL_DURCHSTANZEN;
        return Melden(e, kDurchSpeicher, -2);
    }
    // The material values enter the check at one thousandth, so 17500 becomes 17.5, whereas the
    // loads and the pressure below are passed on unscaled. Note the pairing of the last two
    // limits: tau8 feeds `grenze8` and tau03 feeds `grenze9`.
    beton->index = k.beton->index;
    beton->klasse = k.beton->klasse * 0.001f;
    beton->serie = k.beton->serie * 0.001f;
    beton->betaR = k.beton->betaR * 0.001f;
    beton->tau011 = k.beton->tau011 * 0.001f;
    beton->tau012 = k.beton->tau012 * 0.001f;
    beton->tau02 = k.beton->tau02 * 0.001f;
    beton->grenze8 = k.beton->tau8 * 0.001f;
    beton->grenze9 = k.beton->tau03 * 0.001f;
    stahl->index = k.stahl->index;
    stahl->betaS = k.stahl->betaS * 0.001f;
    stahl->betaZ = k.stahl->betaZ * 0.001f;

    if (k.norm != 1) {
        freigeben();
        return Melden(e, kDurchNorm, -1);
    }

    // The sum needs the loads of all columns, including those after the one being checked, so it
    // is formed before the column loop. For columns treated singly the loads may stem from
    // different load cases.
    StuetzenlastFaktor(k, werte);
    double summe = 0.0;
    for (int i = 0; i < k.anzahlStuetzen; ++i) summe += werte[i].last;
    BewehrungJeStuetze(k, stufe, werte);
    RandAbstaende(k, werte);

    w->art = 1;
    w->oeffnungen = 0;
    // The work record only borrows these two; `freigeben` releases them separately.
    w->beton = beton;
    w->stahl = stahl;

    const FundamentGeometrie& geo = *k.geometrie;
    // Mean pressure over the whole base: a sum of 1200 on 2.0 x 3.0 gives 200.
    const float pressung =
        static_cast<float>(summe / (static_cast<double>(geo.breiteX.wert) * geo.breiteY.wert));
    const bool sockel = SockelDa(k);
    if (sockel) SockelAbstaende(k, werte);

    const BemessungsOptionen& o = *k.optionen;
    const float h = geo.hoehe.wert;
    int ergebnis = 0;
    for (int i = 0; i < k.anzahlStuetzen; ++i) {
        const StuetzenWerte& sw = werte[i];
        // A column without compression is skipped, and its entry in `k.durchstanz` keeps its old
        // content.
        if (!(sw.last > 0.0f)) continue;
        const StuetzenDaten& s = k.stuetzen[i];
        DurchGeometrie& g = *w->geometrie;
        // One geometry record serves all columns in turn, so it is cleared first; otherwise values
        // of the previous column would remain in fields not set below.
        g = DurchGeometrie{};
        w->zweiterSchnitt = sockel ? 1 : 0;

        const float t = sw.versatz;
        const bool glatteFuge = o.fugenArt == 1;
        if (o.koecherArt == 1 && glatteFuge) {
            g.dicke = h - t;
            // The whole socket acts as the column here, with a wall on either side of the opening:
            // walls of 0.2 and an opening of 0.5 give 0.9.
            g.stuetzeX = 2.0f * k.koecher->wandX + k.koecher->obenX;
            g.stuetzeY = 2.0f * k.koecher->wandY + k.koecher->obenY;
        } else if ((o.koecherArt == 1 || o.koecherArt == 2) && !glatteFuge) {
            // What is left between the socket's bottom and the underside of the footing, less the
            // offset: h = 0.80, a socket 0.70 deep standing 0.50 above the footing and t = 0.05
            // give 0.80 - 0.20 - 0.05 = 0.55.
            g.dicke = h + (k.koecher->hoeheUeberFundament - k.koecher->tiefe) - t;
            g.stuetzeX = s.breiteX;
            g.stuetzeY = s.breiteY;
        } else if (o.koecherArt == 2) {
            g.dicke = h - t;
            g.stuetzeX = k.koecher->obenX;
            g.stuetzeY = k.koecher->obenY;
        } else {
            g.dicke = h - t;
            g.stuetzeX = s.form == 2 ? 0.0f : s.breiteX;
            g.stuetzeY = s.breiteY;
        }
        g.dickeWirksam = g.dicke;
        // Index 1 is the far edge and index 2 the edge at 0, in both directions.
        g.randX1 = sw.randXOben;
        g.randX2 = sw.randXUnten;
        g.randY1 = sw.randYOben;
        g.randY2 = sw.randYUnten;

        w->lasten->pressung = pressung;
        w->lasten->stuetzenlast = sw.last;
        w->lastfaktor = sw.faktor;
        // The position factor belongs to this column's position, not the last one's.
        w->lagefaktor = 0.0f;

        if (sockel) {
            // The pedestal distances run from the column axis; the thickening is
            // measured from the column face.
            g.verstaerkungsArt = 0;
            // With 0.6 from the axis and a column width of 0.4 the thickening reaches 0.4 beyond
            // the face; a pedestal ending inside the column width gives 0, not a negative length.
            g.verstaerkungX = std::max(0.0f, sw.sockelX - g.stuetzeX / 2.0f);
            g.verstaerkungY = std::max(0.0f, sw.sockelY - g.stuetzeY / 2.0f);
            g.verstaerkungHoehe = geo.sockel->hoehe;
        }

        // Both stages start afresh with the same reinforcement, so no result of the previous
        // column is carried into this one.
        for (DurchStufe* st : {w->schnitt1Stufe1, w->schnitt2Stufe1}) {
            *st = DurchStufe{};
            st->bewehrungX = sw.bewehrungX;
            st->bewehrungY = sw.bewehrungY;
        }

        const int r = DurchDIN(w, &e);
        // A negative result ends the check at once: later columns are not judged and their output
        // entries stay as they were. Results from 0 up are collected, and the largest is returned.
        if (r < 0) {
            ergebnis = r;
            break;
        }
        ergebnis = std::max(ergebnis, r);
        // The caller's array needs an entry for every column, as it is indexed by column number.
        // Trial heights of the search never write into it.
        if (stufe == 0 && k.durchstanz) WerteSchreiben(*w, k.durchstanz[i]);
    }
    freigeben();
    return ergebnis;
}

}  // namespace

int FundamentPruefung(FundamentKontext& k, KernErgebnis& e, int stufe) { return Pruefung(k, e, stufe, true); }

}  // namespace orv::kernel

using namespace orv::kernel;

// Runs the check at stage 0, with the entered reinforcement. Without a result record there is
// nowhere to report, so only -1 comes back; -2 for lack of memory and positive results pass
// through unchanged.
extern "C" int32_t FundamentDurchDIN(FundamentKontext* kontext, KernErgebnis* ergebnis) {
    if (!ergebnis) return -1;
    if (!kontext) {
        ergebnis->modul = KERN_MODUL_DURCHSTANZEN;
        return Melden(*ergebnis, kDurchOhneSatz, -1);
    }
    const int r = FundamentPruefung(*kontext, *ergebnis, 0);
    // The ratio and reinforcement failures keep their error numbers.
    if (r == -3 || r == -4) return -1;
    return r;
}

// Returns the first trial height that passes, or a negative value with the error in the result
// record. The context's height is only borrowed for the trials: the proposal is the return value,
// and the caller has to enter it.
extern "C" float FundamentVorschlagHoeheDIN(FundamentKontext* kontext, KernErgebnis* ergebnis) {
    if (!ergebnis) return -1.0f;
    // Failed trials leave their errors in the record; on success this copy is put back so that
    // none of them reaches the caller.
    const KernErgebnis gemerkt = *ergebnis;
    ergebnis->modul = KERN_MODUL_DURCHSTANZEN;
    ergebnis->fehler = 0;
    ergebnis->detail = 0;
    if (!kontext || !kontext->geometrie || !kontext->optionen)
        return static_cast<float>(Melden(*ergebnis, kDurchOhneSatz, -1));
    FundamentKontext& k = *kontext;
    if (k.norm != 1) return static_cast<float>(Melden(*ergebnis, kDurchNorm, -1));

    FundamentMass& hoehe = k.geometrie->hoehe;
    // No height that is not a positive number is ever proposed.
    if (hoehe.verstellbar == 0) {
        // A height that may not be changed is returned as it is, without any punching check.
        if (!Positiv({hoehe.wert})) return static_cast<float>(Melden(*ergebnis, kDurchOhneSatz, -1));
        *ergebnis = gemerkt;
        return hoehe.wert;
    }
    if ((hoehe.minGegeben != 0 && !Positiv({hoehe.min})) || (hoehe.maxGegeben != 0 && !Positiv({hoehe.max})))
        return static_cast<float>(Melden(*ergebnis, kDurchOhneSatz, -1));
    // The socket depths are tested here already because the start height uses them before the
    // first full check runs.
    if (k.optionen->koecherArt != 0 &&
        (!k.koecher || !NichtNegativ({k.koecher->tiefe, k.koecher->hoeheUeberFundament})))
        return static_cast<float>(Melden(*ergebnis, kDurchOhneSatz, -1));

    double start;
    if (hoehe.minGegeben != 0) {
        start = hoehe.min;
    } else if (k.optionen->koecherArt == 1 || k.optionen->koecherArt == 2) {
        // The part of the socket that reaches into the footing plus a bottom below it: 0.70 deep,
        // 0.50 of it above the footing and 0.20 of bottom start the search at 0.40. A socket that
        // does not reach into the footing counts as 0.
        start = std::max(0.0, static_cast<double>(k.koecher->tiefe) - k.koecher->hoeheUeberFundament) +
                (k.optionen->fugenArt == 1 ? 0.15 : 0.2);
    } else {
        start = 0.2;
    }
    const float grenze = hoehe.maxGegeben != 0 ? hoehe.max : 10.0f;
    // A start above the limit is pulled down to it, so the limit itself is still tried, once.
    start = std::min(start, static_cast<double>(grenze));

    const float vorher = hoehe.wert;
    // Each height is start + k x 0.05 in double: summing 0.05 in float drifts
    // off the 5-cm grid.
    for (int schritt = 0; schritt < kHoehenVersuche; ++schritt) {
        float h = static_cast<float>(start + schritt * kHoehenSchritt);
        // The last try is made at the limit itself, even off the grid: a start of 0.20 and a limit
        // of 0.43 give 0.20, 0.25 and so on to 0.40, then 0.43.
        const bool letzter = h >= grenze;
        if (letzter) h = grenze;
        hoehe.wert = h;
        // Between the tries only the height changes.
        const int r = Pruefung(k, *ergebnis, 1, schritt == 0);
        // Error 9 means that the whole footing lies inside the critical circle:
        // the punching check refuses, before forming any section, every size,
        // load or thickness that would leave none.
        const bool passt = r == 0 || (r < 0 && ergebnis->fehler == kDurchKeinSchnitt);
        if (passt) {
            hoehe.wert = vorher;
            *ergebnis = gemerkt;
            return h;
        }
        // -3 and -4: this height cannot be reinforced enough; a higher one may do.
        if (r < 0 && r != -3 && r != -4) {
            hoehe.wert = vorher;
            return -1.0f;
        }
        if (letzter) break;
    }
    hoehe.wert = vorher;
    // Replaces the error of the last trial, which would describe one height only, with the
    // statement that no height was found.
    ergebnis->modul = KERN_MODUL_DURCHSTANZEN;
    return static_cast<float>(Melden(*ergebnis, kDurchKeineHoehe, -1));
}
