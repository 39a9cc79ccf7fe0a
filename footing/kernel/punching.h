// Punching shear of a plate around one column by DIN 1045: the work record's
// internal steps. The exports DurchAllocDIN, DurchDIN and DurchFreeDIN are in
// kernel.h.
#pragma once

#include "footing/kernel/kernel.h"

namespace orv::kernel {

// Distances below this count as zero when a column face is compared with an edge.
inline constexpr double kKantenToleranz = 0.000003;

// Error numbers of module 500 (punching and height proposal).
enum DurchFehler : int32_t {
    kDurchOhneSatz = 1,          // work record, step or material record missing or unusable
    kDurchKeineOeffnungen = 2,   // openings announced but none given
    kDurchZuVieleOeffnungen = 3,
    kDurchOeffnungInStuetze = 4,
    kDurchOeffnungZuGross = 5,
    kDurchOeffnungLage = 6,
    kDurchOeffnungenZuNah = 7,
    kDurchOeffnungsflaeche = 8,
    kDurchKeinSchnitt = 9,       // the critical section has no length inside the plate
    kDurchSpeicher = 10,
    kDurchMuSchnitt1 = 11,
    kDurchMuSchnitt2 = 12,
    kDurchMuBeide = 13,
    kDurchUnbewehrt = 14,
    kDurchModus = 15,
    kDurchNorm = 16,
    kDurchBiegebewehrung = 17,   // not even the largest admissible flexural reinforcement
    kDurchKeineHoehe = 20,       // no height up to the limit passes
};

// Column position classes.
enum StuetzenKlasse : int {
    kStuetzeInnen = 0,
    kStuetzeEcke = 1,
    kStuetzeRand = 2,
    kStuetzeSonst = 3,
};

// Extent of the column in x for the position rules: a round column (a = 0)
// reaches as far in x as in y.
inline double BreiteInX(double a, double b) { return a == 0.0 ? b : a; }

// Position class from the column widths and the four axis-to-edge distances;
// sets the perimeter factor (1.0, 0.3, 0.6) when it is 0.
int StuetzenLage(float a, float b, float untenX, float untenY, float obenX, float obenY,
                 float& faktor);

double Hypotenuse(double x, double y);

// DIN 1045 alpha_s of the steel block's index (BSt 220/340, 420/500, 500/550).
double StahlAlpha(int32_t stahlIndex);

// Builds the critical sections, their perimeters and reduced loads; 0, or -1
// with error 9 when a footing's section has no length inside the plate.
int RundschnittBilden(DurchArbeit& w, KernErgebnis& e);

// One step: ratio, limits and nominal stress into the step record.
// 0 tau_r within the first limit, 1 below the second, 2 not below the second,
// 3 the ratio exceeds 1.5 % or 25 betaWN / betaS (no limits computed).
int SchnittNachweis(const DurchArbeit& w, float last, float umfang, float dicke,
                    float oeffnungsfaktor, DurchStufe& stufe);

// Step 2 of section 1 or 2: shear reinforcement and the flexural reinforcement
// that brings tau_r down to kappa2 tau02.
void SchubbewehrungStufe(DurchArbeit& w, int schnitt);

// Step 3 of section 1 or 2: the flexural reinforcement that makes shear
// reinforcement unnecessary.
void BiegebewehrungStufe(DurchArbeit& w, int schnitt);

}  // namespace orv::kernel
