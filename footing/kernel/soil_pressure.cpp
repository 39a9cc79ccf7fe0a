/*
 * Works out the pressure a footing may put on the soil, either taken straight from the soil record
 * or read from a table by effective width and depth. The table path runs in a fixed order: input
 * checks, table limits, choice of table, interpolation, refusals that depend on the soil, then the
 * factors for shape and depth and the reductions for groundwater and inclined load. Every refusal
 * leaves with -1 before the result is written, so the caller's value changes only on success.
 */
#include "footing/kernel/soil_pressure.h"

#include <algorithm>

#include "footing/kernel/din1054_tables.h"
#include "footing/kernel/pruefen.h"

namespace orv::kernel {

namespace {

using namespace din1054;

// One table: widths across, depths down, values row by row.
struct Din1054Tafel {
    const float* breiten = nullptr;
    int anzahlBreiten = 0;
    const float* tiefen = nullptr;
    int anzahlTiefen = 0;
    const float* werte = nullptr;
};

// Returns -1 so that a refusal fits in one return statement; clearing the detail keeps one from an
// earlier error from being combined with this number.
int Fehler(KernErgebnis& ergebnis, int fehler) {
    ergebnis.fehler = fehler;
    ergebnis.detail = 0;
    return -1;
}

// False when m names no table or c no block of table m.
bool Din1054TafelFuer(int m, int c, Din1054Tafel& tafel) {
    // The depths are the same for every table, so they are set before the choice; the widths and
    // values follow from m.
    tafel.tiefen = kTiefen;
    tafel.anzahlTiefen = 4;
    int block = -1;
    switch (m) {
        case 1:
            tafel.breiten = kBreiten1;
            tafel.anzahlBreiten = 7;
            tafel.werte = kTafel1;
            return true;
        case 2:
            tafel.breiten = kBreiten2;
            tafel.anzahlBreiten = 5;
            tafel.werte = kTafel2;
            return true;
        case 3: block = 0; break;
        // Mixed-grained soil without a consistency reads the silt block; the
        // other two soils have no block of their own for it.
        case 4: if (c >= 0 && c <= 3) block = c; break;
        // Soils 5 and 6 continue the block numbering after soil 4: c = 1 to 3 gives blocks 4 to 6
        // here and 7 to 9 below.
        case 5: if (c >= 1 && c <= 3) block = 3 + c; break;
        case 6: if (c >= 1 && c <= 3) block = 6 + c; break;
        default: break;
    }
    if (block < 0) return false;
    tafel.breiten = kBreitenBindig;
    tafel.anzahlBreiten = 3;
    tafel.werte = kBloeckeBindig[block];
    return true;
}

}  // namespace

float Interpoliere(float x0, float x1, float y0, float y1, float x) {
    // x0 and x1 must differ, or the slope divides by zero. With (1, 200) and (2, 300), x = 1.5
    // gives 250 and x = 0.5 extrapolates to 150.
    return y0 + (y1 - y0) / (x1 - x0) * (x - x0);
}

float Interpoliere2D(const float* tabelle, int anzahlBreiten, int j, int i, const float* breiten,
                     const float* tiefen, float b, float t) {
    auto wert = [&](int zeile, int spalte) { return tabelle[zeile * anzahlBreiten + spalte]; };
    // Both depth interpolations use rows i-1 and i, once in column j-1 and once in column j; i and
    // j must therefore be at least 1.
    const float links = Interpoliere(tiefen[i - 1], tiefen[i], wert(i - 1, j - 1), wert(i, j - 1), t);
    const float rechts = Interpoliere(tiefen[i - 1], tiefen[i], wert(i - 1, j), wert(i, j), t);
    return Interpoliere(breiten[j - 1], breiten[j], links, rechts, b);
}

int ZulBodenpressungDIN1054(const FundamentKontext& kontext, const BodenpressungLage& lage,
                            float& zulaessig, KernErgebnis& ergebnis) {
    auto ungueltig = [&]() {
        ergebnis.fehler = kFehlerAngaben;
        ergebnis.detail = kDetailAngaben;
        return -1;
    };
    if (!kontext.boden) return ungueltig();
    const BodenDaten& boden = *kontext.boden;
    const int m = boden.dinTabelle;
    // A directly given pressure needs neither geometry nor loads, so this exit comes before their
    // checks.
    if (m == 0) {
        if (!Endlich({boden.zulBodenpressung})) return ungueltig();
        zulaessig = boden.zulBodenpressung;
        return 0;
    }
    // Widths, depth and loads reach every comparison of the tables below; a
    // NaN would pass them all and become the allowable pressure.
    if (!kontext.geometrie || !NichtNegativ({lage.breiteWirksamX, lage.breiteWirksamY, lage.horizontal}) ||
        !Endlich({lage.gruendungstiefe, boden.formbeiwert, boden.tiefenbeiwert, boden.erhoehungJeMeter,
                  boden.grundwasserTiefe, boden.grundwasserVersatz}) ||
        !Positiv({lage.vertikal, kontext.geometrie->breiteX.wert, kontext.geometrie->breiteY.wert}))
        return ungueltig();

    // The smaller effective width governs the table lookup and all later comparisons with b.
    const float b = std::min(lage.breiteWirksamX, lage.breiteWirksamY);
    const float t = lage.gruendungstiefe;
    const float V = lage.vertikal;
    const float H = lage.horizontal;

    if (b > kGroessteBreite) return Fehler(ergebnis, kFehlerBreiteUeberTabelle);
    if (t < kTiefen[0]) return Fehler(ergebnis, kFehlerTiefeUnterTabelle);

    Din1054Tafel tafel;
    if (!Din1054TafelFuer(m, boden.konsistenz, tafel)) return Fehler(ergebnis, kFehlerTabelleUnbekannt);

    // Finds the first table width not below b. The loop has no end test: it relies on the limit
    // check above, so the last width of every table must be at least kGroessteBreite.
    int j = 0;
    while (b > tafel.breiten[j]) ++j;
    // Keeps the index before it is raised to 1, because the shape rule below asks where b really
    // lies in the table.
    const int jTabelle = j;
    j = std::max(j, 1);  // below the first width: extrapolate along the first interval

    const int letzte = tafel.anzahlTiefen - 1;
    float wert;
    if (t > tafel.tiefen[letzte]) {
        // Below the deepest row, that row is interpolated over the width only, and each further
        // metre adds erhoehungJeMeter.
        const float* zeile = tafel.werte + letzte * tafel.anzahlBreiten;
        wert = Interpoliere(tafel.breiten[j - 1], tafel.breiten[j], zeile[j - 1], zeile[j], b) +
               (t - tafel.tiefen[letzte]) * boden.erhoehungJeMeter;
    } else {
        // The branch condition guarantees that t does not exceed the last depth, which ends this
        // search. A t equal to the first depth gives 0 and is raised to 1.
        int i = 0;
        while (t > tafel.tiefen[i]) ++i;
        i = std::max(i, 1);
        wert = Interpoliere2D(tafel.werte, tafel.anzahlBreiten, j, i, tafel.breiten, tafel.tiefen, b, t);
    }

    const bool nichtbindig = m == 1 || m == 2;
    if (nichtbindig) {
        // With b = 2 and H / V = 0.25 the depth must reach 0.7.
        if (t < 1.4f * b * H / V) return Fehler(ergebnis, kFehlerTiefeZuGering);
        const bool unterGrundwasser = boden.grundwasserVersatz + t > boden.grundwasserTiefe;
        if (unterGrundwasser && (t < 0.8f || t < b)) return Fehler(ergebnis, kFehlerGrundwasser);
    } else if (H / V > 0.25f) {
        return Fehler(ergebnis, kFehlerNeigungBindig);
    }

    if (b >= 0.5f && t >= 0.5f) {
        const FundamentGeometrie& g = *kontext.geometrie;
        const float bx = g.breiteX.wert;
        const float by = g.breiteY.wert;
        // Norm 2 grants the shape factor without looking at the side ratio. Norm 1 wants a ratio
        // of the full widths from 0.5 to 2: 2 by 4 still qualifies, 2 by 5 does not.
        bool form = kontext.norm == 2;
        if (kontext.norm == 1 && by > 0.0f) {
            const float verhaeltnis = bx / by;
            form = verhaeltnis >= 0.5f && verhaeltnis <= 2.0f;
        }
        // A shallow footing loses the shape factor but keeps the depth factor. Table 1 applies
        // this only up to its second width, table 2 at every width.
        if ((m == 2 || (m == 1 && jTabelle <= 1)) && t < 0.6f * b) form = false;
        if (form) wert *= boden.formbeiwert;
        if (nichtbindig) wert *= boden.tiefenbeiwert;
    }

    if (m == 2) {
        // Distance from the base down to the groundwater, zero when the base is under water. At g
        // = 0 the value drops to 0.6 times, at g = b / 2 to 0.8 times, and from g = b on it stays
        // whole.
        const float g = std::max(0.0f, boden.grundwasserTiefe - boden.grundwasserVersatz - t);
        if (g < b) wert *= 0.6f + 0.4f * g / b;
        if (H > 0.0f) {
            // (1 - H/V)^2 stops reducing once H reaches V: the table method no
            // longer covers such an inclination.
            if (H >= V) return Fehler(ergebnis, kFehlerNeigungAusserhalb);
            // H / V = 0.2 leaves 0.8 x 0.8 = 0.64 of the value.
            const float f = (1.0f - H / V) * (1.0f - H / V);
            if (f < 1.0f) wert *= f;
        }
    }

    zulaessig = wert;
    return 0;
}

}  // namespace orv::kernel
