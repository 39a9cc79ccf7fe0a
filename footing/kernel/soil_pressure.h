// Allowable soil pressure of a footing by the DIN 1054 tables.
#pragma once

#include "footing/kernel/kernel.h"

namespace orv::kernel {

// Errors of the allowable pressure, reported with detail 0 under the module of
// the pre-design that asked.
// Error 1 with detail 1: a record is missing, or a width, depth, load or soil
// value is no number (or a width or the horizontal force negative, the vertical
// force not positive).
inline constexpr int kFehlerAngaben = 1;
inline constexpr int kDetailAngaben = 1;
inline constexpr int kFehlerBreiteUeberTabelle = 4;
inline constexpr int kFehlerTiefeUnterTabelle = 5;
inline constexpr int kFehlerTabelleUnbekannt = 6;
inline constexpr int kFehlerTiefeZuGering = 7;
inline constexpr int kFehlerGrundwasser = 8;
inline constexpr int kFehlerNeigungBindig = 9;
inline constexpr int kFehlerNeigungAusserhalb = 30;

// The values of the current load case that the pre-design's work record holds
// and the allowable pressure reads.
struct BodenpressungLage {
    float breiteWirksamX = 0.0f;  // b'x
    float breiteWirksamY = 0.0f;  // b'y
    float gruendungstiefe = 0.0f; // t, below ground level
    float vertikal = 0.0f;        // V: buoyancy, self-weight, soil and surface loads, columns
    float horizontal = 0.0f;      // H = sqrt(sum Hx^2 + sum Hy^2)
};

// Allowable pressure from the soil record of the context: the directly given
// value, or the DIN 1054 table value with its checks, increases and
// reductions. 0 with `zulaessig` set, or -1 with error and detail set in the
// result (its module is left to the caller) and `zulaessig` untouched.
int ZulBodenpressungDIN1054(const FundamentKontext& kontext, const BodenpressungLage& lage,
                            float& zulaessig, KernErgebnis& ergebnis);

// Bilinear value of a row-major table over width interval [j-1, j] and depth
// interval [i-1, i] (0-based), first along the depth, then along the width;
// b and t outside the intervals extrapolate.
float Interpoliere2D(const float* tabelle, int anzahlBreiten, int j, int i, const float* breiten,
                     const float* tiefen, float b, float t);

// Straight line through (x0, y0) and (x1, y1) at x.
float Interpoliere(float x0, float x1, float y0, float y1, float x);

}  // namespace orv::kernel
