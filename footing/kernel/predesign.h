// Pre-design of a single footing: the iteration over the load cases that finds
// plan dimensions, column position and height. The export Geotechnik is in
// kernel.h; the operations it works through are in operations.h.
#pragma once

#include <cstdint>

#include "footing/kernel/kernel.h"
#include "platform/base/array1.h"

namespace orv::kernel {

struct GeoArbeit;

// The five dimensions of a snapshot: bx, by, ax, ay, d.
using Momentaufnahme = orv::Array1<float, 5>;

// The 22 operation slots, in their fixed order. The iteration calls the
// operations only through this table, so that another code of practice could
// install its own set; slots the iteration never calls stay empty.
struct Operationen {
    void (*eigengewichtAuftrieb)(FundamentKontext&, GeoArbeit&);                              // 1
    void (*bodenAuflast)(FundamentKontext&, GeoArbeit&);                                      // 2
    int (*vergroessern)(FundamentKontext&, GeoArbeit&, int richtung, KernErgebnis&);          // 3
    int (*flaecheAufteilen)(FundamentKontext&, GeoArbeit&, float flaeche, KernErgebnis&);     // 4
    int (*hoeheNachweis)(FundamentKontext&, GeoArbeit&, int modus, KernErgebnis&);            // 5
    void (*wirksameFlaeche)(FundamentKontext&, GeoArbeit&);                                   // 6
    int (*kernNachweis)(FundamentKontext&, GeoArbeit&, float& mass);                          // 7
    int (*startGeometrie)(FundamentKontext&, GeoArbeit&, KernErgebnis&);                      // 8
    void (*momentaufnahme)(FundamentKontext&, GeoArbeit&, Momentaufnahme&);                   // 9
    float (*gesamthoehe)(FundamentKontext&, GeoArbeit&, int mitKoecher);                      // 10
    void (*umrisspolygon)();                                                                  // 11
    int (*grundflaeche)(FundamentKontext&, GeoArbeit&);                                       // 12
    int (*sicherungAnlegen)(FundamentKontext&, GeoArbeit&, FundamentGeometrie*& puffer,
                            KernErgebnis&);                                                   // 13
    void (*geometrieSichern)(FundamentKontext&, GeoArbeit&, FundamentGeometrie& puffer);      // 14
    void (*geometrieVereinigen)(FundamentKontext&, GeoArbeit&, const FundamentGeometrie& puffer); // 15
    int (*sicherungFreigeben)(FundamentKontext&, GeoArbeit&, FundamentGeometrie* puffer);     // 16
    void (*exzentrizitaetsMarke)();                                                           // 17
    int (*flaechenLastAnteil)(FundamentKontext&, GeoArbeit&, const FlaechenLast& last, float& wert,
                              float& x, float& y);                                            // 18
    void (*hoeheVeraenderlich)();                                                             // 19
    void (*formbeiwerte)();                                                                   // 20
    void (*konstante4)();                                                                     // 21
    void (*kennPunkt)();                                                                      // 22
};

// Work record of one Geotechnik call (100 words in the stored order; the
// unnamed work words are kept so that the numbering stays).
struct GeoArbeit {
    float flaecheWirksam;       // 1 A'
    float breiteWirksamX;       // 2 b'x
    float breiteWirksamY;       // 3 b'y
    float resultierendeX;       // 4 relative to the column axis
    float resultierendeY;       // 5
    float wort6;                // 6 always 0
    float eigengewicht;         // 7 G
    float eigengewichtX;        // 8
    float eigengewichtY;        // 9
    float auftrieb;             // 10 negative
    float auftriebX;            // 11
    float auftriebY;            // 12
    float auflast;              // 13 soil and surface loads on the footing
    float auflastX;             // 14
    float auflastY;             // 15
    float mitteX;               // 16 footing centre relative to the column axis
    float mitteY;               // 17
    float gruendungstiefe;      // 18 depth of the base below ground level
    int32_t tiefeFest;          // 19 1: word 20 is the founding depth for every height
    float festeTiefe;           // 20
    float wort21;               // 21
    float bodenpressung;        // 22 acting
    float zulBodenpressung;     // 23 allowable
    float wort24[2];            // 24-25
    float grundflaeche;         // 26 bx x by
    float wort27[28];           // 27-54
    int32_t lastfall;           // 55 current load case, from 0
    float summeV;               // 56 the columns' vertical forces
    float schwerpunktX;         // 57 their centroid
    float schwerpunktY;         // 58
    float summeMx;              // 59 moments about x, parts 1 and 2
    float summeMy;              // 60
    float summeHx;              // 61
    float summeHy;              // 62
    int32_t sicherheitsModus;   // 63 0: the load case's safety class, else index 0
    int32_t ergebnisseBehalten; // 64 the caller frees the load-case results
    float gruppeX;              // 65 extent of the column group
    float gruppeY;              // 66
    float gruppeAbstandX;       // 67 group's low edge to the reference point
    float gruppeAbstandY;       // 68
    int32_t stuetzeXUnten;      // 69 columns that set the four extents, from 1
    int32_t stuetzeXOben;       // 70
    int32_t stuetzeYUnten;      // 71
    int32_t stuetzeYOben;       // 72
    float wort73[2];            // 73-74
    int32_t anzahlLastfaelle;   // 75
    LastfallEintrag* lastfaelle;        // 76 the context's second list
    LastfallErgebnis* aktuellesErgebnis; // 77
    Operationen op;             // 78-99
    float wort100;              // 100
};

// Safety and pressure-factor rows, indexed by the safety index 0-3.
struct Sicherheitszeilen {
    orv::Array1<float, 3, 0> grundbruch;
    orv::Array1<float, 3, 0> gleiten;
    orv::Array1<float, 3, 0> abheben;
    orv::Array1<float, 3, 0> pressung;
};
const Sicherheitszeilen& DinSicherheit();

// Errors of the pre-design (module 1 in mode 0, 2 in mode 1).
inline constexpr int kGeoKern = 1;              // kern check failed, enlarging not allowed
// Error 1 with detail 1 (the kern failure has detail 0): a sub-record is
// missing, or a value the allowable pressure reads is no number.
inline constexpr int kGeoAngaben = 1;
inline constexpr int kGeoDetailAngaben = 1;
inline constexpr int kGeoPressung = 2;          // soil pressure exceeded (soil model other than 1)
inline constexpr int kGeoGleiten = 3;           // sliding safety not met
inline constexpr int kGeoKeineLast = 10;        // no downward vertical load
inline constexpr int kGeoSockelBreite = 11;     // a given maximum width below the start width
inline constexpr int kGeoKonvergenz = 12;       // the load-case iteration does not converge
inline constexpr int kGeoNichtErhoehbar = 18;
inline constexpr int kGeoNichtVerschiebbar = 19;
inline constexpr int kGeoNichtVerringerbar = 20;
inline constexpr int kGeoVergroessern = 21;
inline constexpr int kGeoFest = 22;
inline constexpr int kGeoHoeheFest = 24;
inline constexpr int kGeoHoeheMax = 25;
inline constexpr int kGeoBreiteGruppe = 26;
inline constexpr int kGeoAbheben = 28;          // uplift safety not met
inline constexpr int kGeoPressungModell1 = 29;  // soil pressure exceeded, with the two detail values
inline constexpr int kGeoNorm = 31;             // no operation set for the context's norm
inline constexpr int kGeoBodenmodell = 32;      // no iteration for the soil record's model
inline constexpr int kGeoKernEnde = -19;        // kern check failed, no further enlargement
inline constexpr int kGeoEnde = -22;            // a check failed, no further enlargement

// Sliding and uplift enlargements of one load case before the check gives up.
inline constexpr int kGrenzeVergroesserungen = 100;

// Geotechnik with the choice the bridge needs: with `tiefeFest` the soil
// record's cover-depth word is taken as the depth of the base below ground
// level for every height tried, and the depth of the footing's top follows
// from the height; without it the base lies the total height below the cover
// depth, as for every other caller.
int GeotechnikLauf(FundamentKontext& k, KernErgebnis& e, int32_t flag, int16_t reserviert,
                   bool tiefeFest);

// The reserved value of the last Geotechnik call.
int16_t GeotechnikReserviert();

// Sets the error under the pre-design's module (1 in mode 0, 2 in mode 1;
// other modes leave the module); returns -1.
int GeoFehler(const FundamentKontext& k, KernErgebnis& e, int fehler, int detail);

// Extent of the column group and its distance to the reference point.
void StuetzenUmriss(FundamentKontext& k, GeoArbeit& w);

// Sums of the current load case; sets the founding depth. 0.
int LastSummen(FundamentKontext& k, GeoArbeit& w);

// Loads of the footing body, resultant, effective area and acting pressure of
// the current load case. 0, or -1 with error 10 when nothing presses down.
int Resultierende(FundamentKontext& k, GeoArbeit& w, KernErgebnis& e);
float ResultierendeX(const GeoArbeit& w, float hebel);
float ResultierendeY(const GeoArbeit& w, float hebel);

// Allowable pressure of the current load case into the work record (DIN 1054
// or the given value). Table 1 with consistency selector 2 (soil code 1.2)
// takes the smaller of tables 1 and 2, and an error of either fails.
// 0, or -1 with the error under the pre-design's module.
int ZulaessigePressung(FundamentKontext& k, GeoArbeit& w, KernErgebnis& e);

// Safety index of the current load case (0-3).
int Sicherheitsindex(const FundamentKontext& k, const GeoArbeit& w);

// Check 1 kern, 2 soil pressure, 3 sliding, 4 uplift, 5 height for the current
// load case. 0 passed, 1 the footing was enlarged, -1 failed (error set),
// -2 no memory. `mass` receives the check's measure.
int Nachweis(FundamentKontext& k, GeoArbeit& w, int nummer, float winkel,
             const Sicherheitszeilen& zeilen, float& mass, KernErgebnis& e);

// Sizes the footing for the current load case from the required area.
int FlaecheBemessen(FundamentKontext& k, GeoArbeit& w, KernErgebnis& e);

// Plan and height iteration of one load case (design pass).
int GeometrieIteration(FundamentKontext& k, GeoArbeit& w, KernErgebnis& e);

// Design pass and check pass over all load cases.
int LastfallIteration(FundamentKontext& k, GeoArbeit& w, KernErgebnis& e);

// a rounded up to the next multiple of g cm. Values within 0.01 mm above a
// grid line stay on it: the lengths come from float records, whose last bit
// would otherwise push a whole grid step.
float AufRaster(float a, int g);

}  // namespace orv::kernel
