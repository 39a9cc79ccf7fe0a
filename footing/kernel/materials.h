/* Concrete and reinforcing-steel records of the footing kernel and the two tables
 * that fill them. The records cross the kernel's exported boundary (the context
 * points at them), so they are plain C structs of 4-byte words in stored order. */
#ifndef ORV_FOOTING_KERNEL_MATERIALS_H
#define ORV_FOOTING_KERNEL_MATERIALS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 11 words, filled from the concrete table for index 0..6. */
typedef struct BetonWerte {
    int32_t index;    /* 1: table index k */
    float klasse;     /* 2: nominal strength class (5 .. 55) */
    float serie;      /* 3: series strength */
    float betaR;      /* 4: design strength, MN/m2 */
    float tau011;     /* 5: shear-stress limit, kN/m2 */
    float tau012;     /* 6: shear-stress limit, kN/m2 */
    float tau02;      /* 7: shear-stress limit, kN/m2 */
    float tau8;       /* 8: shear-stress limit, kN/m2 */
    float tau03;      /* 9: shear-stress limit, kN/m2 */
    float epsilonU;   /* 10: ultimate concrete strain */
    float eModul;     /* 11: modulus of elasticity, MN/m2 */
} BetonWerte;

/* 22 words, filled from the steel table for index 9..16. */
typedef struct StahlWerte {
    int32_t index;          /* 1: table index s */
    float betaS;            /* 2: yield strength, MN/m2 */
    float betaZ;            /* 3: tensile strength, MN/m2 */
    float epsilon;          /* 4: steel strain */
    float eModul;           /* 5: modulus of elasticity, MN/m2 */
    float durchmesser[17];  /* 6-22: available diameters in mm, unused ones 0 */
} StahlWerte;

#ifdef __cplusplus
}  /* extern "C" */

static_assert(sizeof(BetonWerte) == 11 * 4, "BetonWerte is 11 words");
static_assert(sizeof(StahlWerte) == 22 * 4, "StahlWerte is 22 words");

namespace orv::kernel {

inline constexpr int kBetonIndexMin = 0;
inline constexpr int kBetonIndexMax = 6;
inline constexpr int kStahlIndexMin = 9;
inline constexpr int kStahlIndexMax = 16;

// Fills the record from the concrete table. 0, or 1 when k is outside 0..6;
// then only the index word is written.
int BetonTabelle(int k, BetonWerte& werte);

// Fills the record from the steel table. 0, or 1 when s is outside 9..16;
// then only the index word is written.
int StahlTabelle(int s, StahlWerte& werte);

// Word k (1-based) of a record as a real, for the rules that address the
// records by word number rather than by field; 0 for a word outside the record.
float BetonWort(const BetonWerte& werte, int k);
float StahlWort(const StahlWerte& werte, int k);

}  // namespace orv::kernel
#endif

#endif /* ORV_FOOTING_KERNEL_MATERIALS_H */
