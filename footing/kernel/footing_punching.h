// Punching check of a whole footing and the height proposal built on it. The
// exports FundamentDurchDIN and FundamentVorschlagHoeheDIN are in kernel.h.
#pragma once

#include "footing/kernel/kernel.h"

namespace orv::kernel {

// Working values of one column.
struct StuetzenWerte {
    float last;        // governing column load V (0: the column is not checked)
    float faktor;      // load factor beta
    float bewehrungX;  // flexural reinforcement, cm2/m
    float bewehrungY;
    float versatz;     // effective-depth offset, m
    float randXUnten;  // |ax|: column axis to the low x edge
    float randXOben;   // |bx - ax|
    float randYUnten;  // |ay|
    float randYOben;   // |by - ay|
    float sockelX;     // column axis to the pedestal's foot (nearer side)
    float sockelY;
};

// Stage 1: the proposal's assumed reinforcement; stage 0: the context's
// reinforcement records, and the punching results are written. 0 or 1 passed
// (largest result of the columns), -1, -3, -4 failed (error set), -2 no memory.
int FundamentPruefung(FundamentKontext& k, KernErgebnis& e, int stufe);

// Governing load and load factor of each column over the first load-case list.
void StuetzenlastFaktor(const FundamentKontext& k, StuetzenWerte* werte);

// Each column's axis distances to the footing edges, from its own position.
void RandAbstaende(const FundamentKontext& k, StuetzenWerte* werte);

// Each column's axis distances to the pedestal's foot.
void SockelAbstaende(const FundamentKontext& k, StuetzenWerte* werte);

// Flexural reinforcement and effective-depth offset per column for the stage.
void BewehrungJeStuetze(const FundamentKontext& k, int stufe, StuetzenWerte* werte);

}  // namespace orv::kernel
