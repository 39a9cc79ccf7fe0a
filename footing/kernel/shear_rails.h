// Shear rails of the Deha kind around a punching column: the internal steps of the
// exports DehaDIN and DehaAlleDIN (declared in kernel.h). Module code 400.
#pragma once

#include <cstdint>

#include "footing/kernel/kernel.h"
#include "footing/kernel/punching.h"

namespace orv::kernel {

// Error numbers of module 400.
enum DehaFehler : int32_t {
    kDehaZuLang = 1,        // the required rail length exceeds 2.5 d
    kDehaTypUnbekannt = 2,  // rail type not in the table
    kDehaSchubZuHoch = 3,   // the nominal shear stress exceeds tau02
    kDehaAussenZuKlein = 4, // the outer perimeter is smaller than the critical one
    kDehaSeiten = 5,        // the column's side ratio exceeds 2
    kDehaWinkel = 6,        // the sector angle leaves nothing of the outer section
    kDehaSpeicher = 7,      // no memory in DehaAlleDIN
    kDehaSatz = 8,          // record, material block or dimensions unusable
};

// One row of the rail-type table. The three dimensions are passed through.
struct DehaTyp {
    int16_t typ;
    int32_t mass1;
    int32_t mass2;
    int16_t mass3;
    float tragfaehigkeit;  // kN per element
};

inline constexpr DehaTyp kDehaTypen[6] = {
    {10, 20, 8, 25, 11.5f}, {12, 28, 8, 30, 16.5f}, {14, 28, 10, 35, 22.5f},
    {18, 40, 12, 45, 37.5f}, {20, 40, 15, 50, 46.5f}, {24, 50, 16, 60, 67.0f},
};

// The table row of a rail type; null for a type the table does not have.
const DehaTyp* DehaTypSuchen(int typ);

// Column position of the record: the class (kStuetzeInnen, kStuetzeEcke,
// kStuetzeRand, kStuetzeSonst) and the distances A and B of the
// column faces from the near plate edges in x and y. A round column reaches as far
// in x as in y: its faces lie half the diameter from the axis both ways.
struct DehaPosition {
    int klasse;
    double A;
    double B;
};
DehaPosition DehaLage(const DehaDaten& r);

// The first shear limit (MN/m2): tau011 or tau012 x sqrt(mu) x alpha x 1.3, mu in %
// from the mean flexural reinforcement, at most 25 betaWN / betaS and 1.5.
double DehaGrenze(const DehaDaten& r);

// Critical perimeter u into the record (less the deduction of word 5); the fraction
// f of a full circle that the outer section keeps and the straight length s it runs
// along the plate edges. 0, or -1 with error 5.
int DehaUmfang(DehaDaten& r, double& f, double& s, KernErgebnis& e);

}  // namespace orv::kernel
