// Socket design for a precast column: joint gaps, wall thicknesses, openings and
// embedment depth of a socket on the footing or a pocket inside it.
#pragma once

#include "footing/kernel/kernel.h"
#include "footing/kernel/materials.h"

namespace orv::kernel {

// Errors of the socket design (module 8).
inline constexpr int kKoecherFehlerStuetzen = 1;          // columns, shape, pocket with norm 2
// Error 1 with this detail: a record is missing, or a size, load or limit is no
// number, or there is no load case to design for.
inline constexpr int kKoecherDetailSatz = 1;
inline constexpr int kKoecherFehlerTiefe = 2;             // given socket too shallow
inline constexpr int kKoecherFehlerTascheX = 3;           // given pocket does not fit in x
inline constexpr int kKoecherFehlerTascheY = 4;           // ... in y
inline constexpr int kKoecherFehlerKeineLast = 5;         // |V| <= 0.01
inline constexpr int kKoecherFehlerGegebenX = 6;          // given socket does not fit in x
inline constexpr int kKoecherFehlerGegebenY = 7;          // ... in y
inline constexpr int kKoecherFehlerEntwurfX = 8;          // designed socket does not fit in x
inline constexpr int kKoecherFehlerEntwurfY = 9;          // ... in y
// The materials give no usable design strength: detail 0 a concrete class
// without shear limits (index 0 or 1), 1 the concrete word and 2 the steel
// word that the material index of a load case names.
inline constexpr int kKoecherFehlerMaterial = 10;

// Work values of one load case in one axis (axis 1 = x, 2 = y).
struct KoecherLastWerte {
    float kleinereBreite = 0.0f;
    float groessereBreite = 0.0f;
    float spalt = 0.0f;           // top gap, set by Wanddicke
    float fuge = 0.0f;            // joint width, set by Wanddicke
    float moment = 0.0f;
    float vertikal = 0.0f;
    float horizontal = 0.0f;
    float betonBemessung = 0.0f;  // design concrete strength
    float stahlBemessung = 0.0f;  // design steel strength
    float deckung = 0.03f;        // wall cover
    float stab = 0.014f;          // bar diameter
    int achse = 0;
};

// Socket design of the context's single column for every load case of its
// first list: 0 done, 1 nothing to do (no socket), -1 failed with the error set.
// Module 8.
int KoecherBemessung(FundamentKontext& kontext, KernErgebnis& ergebnis);

// Loads and design strengths of one load case for an axis: 0, or -1 with
// error 10 when the materials give no design strength.
int KoecherLasten(const FundamentKontext& kontext, const LastfallEintrag& lastfall, int achse,
                  KoecherLastWerte& werte, KernErgebnis& ergebnis);

// Wall thickness estimate on the 5-cm grid. Sets a joint width below 1 mm to
// 0.05 m and, for a socket that is not given, the grout bed to the joint width;
// the top gap goes into `werte.spalt`, the joint width into `werte.fuge`.
double Wanddicke(KoecherDaten& koecher, bool gegeben, int fugenArt, KoecherLastWerte& werte);

// Embedment length of the column for the larger column width d.
float Einbindetiefe(float d, float moment, float vertikal, int fugenArt);

}  // namespace orv::kernel
