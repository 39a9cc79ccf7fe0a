/*
 * Copies concrete and steel properties from fixed tables into a record the caller owns. A fill
 * stores the requested index before it tests the range, so a refused index still shows in the
 * record while the other words keep their earlier contents. The word readers look only at the
 * record, not at the tables, so it must be filled before its words mean anything.
 */
#include "footing/kernel/materials.h"

#include <array>

namespace orv::kernel {

namespace {

// A row's position in kBeton is its table index, so inserting or reordering rows changes what a
// stored index means.
struct BetonZeile {
    float klasse, serie, betaR;
    float tau[5];  // words 5-9, already in kN/m2
    float eModul;
};

// DIN 1045 classes B5 .. B55; the two lowest classes carry no shear limits.
constexpr std::array<BetonZeile, 7> kBeton{{
    {5.0f, 8.0f, 3.5f, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 0.0f},
    {10.0f, 15.0f, 7.0f, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 22000.0f},
    {15.0f, 20.0f, 10.5f, {250.0f, 350.0f, 1200.0f, 500.0f, 2000.0f}, 26000.0f},
    {25.0f, 30.0f, 17.5f, {350.0f, 500.0f, 1800.0f, 750.0f, 3000.0f}, 30000.0f},
    {35.0f, 40.0f, 23.0f, {400.0f, 600.0f, 2400.0f, 1000.0f, 4000.0f}, 34000.0f},
    {45.0f, 50.0f, 27.0f, {500.0f, 700.0f, 2700.0f, 1100.0f, 4500.0f}, 37000.0f},
    {55.0f, 60.0f, 30.0f, {550.0f, 800.0f, 3000.0f, 1250.0f, 5000.0f}, 39000.0f},
}};

constexpr float kBetonStauchung = 0.0035f;
constexpr float kStahlDehnung = 0.005f;
constexpr float kStahlEModul = 210000.0f;

constexpr std::array<float, 9> kStabDurchmesser{6, 8, 10, 12, 14, 16, 20, 25, 28};

}  // namespace

int BetonTabelle(int k, BetonWerte& werte) {
    werte.index = k;
    // Must come before the lookup: the cast there would turn a negative k into a huge subscript.
    if (k < kBetonIndexMin || k > kBetonIndexMax) return 1;
    const BetonZeile& z = kBeton[static_cast<std::size_t>(k)];
    werte.klasse = z.klasse;
    werte.serie = z.serie;
    werte.betaR = z.betaR;
    werte.tau011 = z.tau[0];
    werte.tau012 = z.tau[1];
    werte.tau02 = z.tau[2];
    werte.tau8 = z.tau[3];
    werte.tau03 = z.tau[4];
    werte.epsilonU = kBetonStauchung;
    werte.eModul = z.eModul;
    return 0;
}

int StahlTabelle(int s, StahlWerte& werte) {
    werte.index = s;
    if (s < kStahlIndexMin || s > kStahlIndexMax) return 1;
    switch (s) {
        case 9: werte.betaS = 220.0f; werte.betaZ = 340.0f; break;
        case 10: werte.betaS = 420.0f; werte.betaZ = 500.0f; break;
        default: werte.betaS = 500.0f; werte.betaZ = 550.0f; break;
    }
    werte.epsilon = kStahlDehnung;
    werte.eModul = kStahlEModul;
    // All 17 slots are cleared because bars fill only nine; a record reused after a mesh index
    // would otherwise keep wire diameters in the last eight.
    for (float& d : werte.durchmesser) d = 0.0f;
    if (s <= 11) {
        for (std::size_t i = 0; i < kStabDurchmesser.size(); ++i)
            werte.durchmesser[i] = kStabDurchmesser[i];
    } else {
        // Welded mesh: wires 4.0 to 12.0 mm in half-millimetre steps.
        for (int i = 0; i < 17; ++i) werte.durchmesser[i] = 4.0f + 0.5f * static_cast<float>(i);
    }
    return 0;
}

float BetonWort(const BetonWerte& w, int k) {
    switch (k) {
        case 1: return static_cast<float>(w.index);
        case 2: return w.klasse;
        case 3: return w.serie;
        case 4: return w.betaR;
        case 5: return w.tau011;
        case 6: return w.tau012;
        case 7: return w.tau02;
        case 8: return w.tau8;
        case 9: return w.tau03;
        case 10: return w.epsilonU;
        case 11: return w.eModul;
        default: return 0.0f;
    }
}

float StahlWort(const StahlWerte& w, int k) {
    switch (k) {
        case 1: return static_cast<float>(w.index);
        case 2: return w.betaS;
        case 3: return w.betaZ;
        case 4: return w.epsilon;
        case 5: return w.eModul;
        default:
            // Word 6 is durchmesser[0] and word 22 is durchmesser[16]; word 9 of a bar steel, for
            // example, gives 12 mm.
            if (k >= 6 && k <= 22) return w.durchmesser[k - 6];
            return 0.0f;
    }
}

}  // namespace orv::kernel
