// The DIN operation set of the pre-design: loads of the footing body,
// effective area and kern, sizing of the plan dimensions and of the column
// position, height rules, start geometry and the geometry save buffer. The
// operations act on the context's geometry in place.
#pragma once

#include "footing/kernel/kernel.h"
#include "footing/kernel/predesign.h"

namespace orv::kernel {

// The table that Geotechnik installs for norm 1.
Operationen DinOperationen();

// Slot 1: self-weight and buoyancy of slab, pedestal and socket block.
void EigengewichtAuftrieb(FundamentKontext& k, GeoArbeit& w);
// Slot 2: soil over the footing (none when the soil unit weight is not positive).
void BodenAuflast(FundamentKontext& k, GeoArbeit& w);
// Slot 3: enlarge after a failed check; richtung 1 after the kern check.
// 0 nothing changed, 1 changed, -1 failed.
int Vergroessern(FundamentKontext& k, GeoArbeit& w, int richtung, KernErgebnis& e);
// Slot 4: plan dimensions and column position from the required area. 0 or -1.
int FlaecheAufteilen(FundamentKontext& k, GeoArbeit& w, float flaeche, KernErgebnis& e);
// Slot 5: height check (modus 1) or proposal (modus 0). 0 unchanged, 1 changed,
// -1 failed; a failed punching proposal keeps its module-500 error.
int HoeheNachweis(FundamentKontext& k, GeoArbeit& w, int modus, KernErgebnis& e);
// Slot 6: effective widths and area.
void WirksameFlaeche(FundamentKontext& k, GeoArbeit& w);
// Slot 7: kern check; 1 passed, 0 failed.
int KernNachweis(FundamentKontext& k, GeoArbeit& w, float& mass);
// Slot 8: start dimensions and limits. 0 or -1.
int StartGeometrie(FundamentKontext& k, GeoArbeit& w, KernErgebnis& e);
// Slot 9: bx, by, ax, ay, d.
void MomentaufnahmeMachen(FundamentKontext& k, GeoArbeit& w, Momentaufnahme& werte);
// Slot 10: height plus pedestal, plus the socket above the footing when mitKoecher is 1.
float Gesamthoehe(FundamentKontext& k, GeoArbeit& w, int mitKoecher);
// Slot 12: bx x by into the work record. 0.
int Grundflaeche(FundamentKontext& k, GeoArbeit& w);
// Slot 13: makes the save buffer and resets the geometry. 0 or -2.
int SicherungAnlegen(FundamentKontext& k, GeoArbeit& w, FundamentGeometrie*& puffer, KernErgebnis& e);
// Slot 14: copies the geometry into the buffer and resets it.
void GeometrieSichern(FundamentKontext& k, GeoArbeit& w, FundamentGeometrie& puffer);
// Slot 15: merges the saved geometry into the current one.
void GeometrieVereinigen(FundamentKontext& k, GeoArbeit& w, const FundamentGeometrie& puffer);
// Slot 16: frees the buffer. 0.
int SicherungFreigeben(FundamentKontext& k, GeoArbeit& w, FundamentGeometrie* puffer);
// Slot 18: the part of a surface load on the footing; 1 on the footing, 0 not.
int FlaechenLastAnteil(FundamentKontext& k, GeoArbeit& w, const FlaechenLast& last, float& wert,
                       float& x, float& y);

// Depth of the base below ground level for the current height, into the work record.
void GruendungstiefeSetzen(FundamentKontext& k, GeoArbeit& w);
// Depth of the top of footing and pedestal below ground level.
float Ueberdeckung(FundamentKontext& k, GeoArbeit& w);

// Start values: adjustable dimensions to their given minimum or 0, then raised
// to what the socket needs.
void GeometrieZuruecksetzen(FundamentKontext& k, GeoArbeit& w);
// fix 1: square; fix not 0: the column group centred.
void Zentrieren(FundamentKontext& k, GeoArbeit& w);

// Volume of the lower part of height x of the pedestal and its centroid
// relative to the column axis.
double SockelVolumen(const FundamentGeometrie& g, double x, double& cx, double& cy);

// Smallest allowed column axis distance and far-side distance for width
// `breite` in x (achse 1) or y (achse 2).
float KleinsterAchsabstand(const FundamentKontext& k, const GeoArbeit& w, int achse, float breite);
float KleinsterGegenabstand(const FundamentKontext& k, const GeoArbeit& w, int achse, float breite);

// The column-shift rule in x (achse 1) or y (achse 2). 0, 1 or -1.
int StuetzeVerschieben(FundamentKontext& k, GeoArbeit& w, int achse, KernErgebnis& e);

}  // namespace orv::kernel
