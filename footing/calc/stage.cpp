/*
 * Checks punching in the construction stage, with the column area as the loaded area. FU212 picks
 * the values out of BV for FU213, which computes the stress, its two limits and a result of 0, 1
 * or 2; fun214 prints the outcome. Nothing is kept between calls, so fun214 depends on being given
 * the figures that FU212 returned.
 */
#include "footing/calc/blocks.h"

#include "platform/io/units.h"

#include <cmath>

namespace orv::footing {

void FU213(float bv48, float tau1, float tau2, float alpha, float sigmaS, float bv1, float AsY, float AsZ, float A1,
           float A2, float w1, float A3, float A4, float w2, float bv39, float bv9, float bv35, float bv34,
           float bv56, float /*unused*/, float& tauR, float& tauLow, float& tauUp, float& result, float& dr,
           float& u) {
    // The larger side counts up to 1.5 times the smaller, whichever direction it lies in.
    const float cy = bv39 > 1.5f * bv9 ? 1.5f * bv9 : bv39;
    // Sides of 0.6 and 0.3 count as 0.45 and 0.3.
    const float cz = bv9 > 1.5f * bv39 ? 1.5f * bv39 : bv9;
    const float hy = bv35 - bv56;
    const float hz = bv34 - bv56;
    const float hm = (hy + hz) / 2.0f;
    const float dst = 1.13f * std::sqrt(cz * cy);
    dr = dst + hm;
    u = 3.14159f * dr;
    // Must come before tauR, which divides by hm. dr and u are already set, so they can still be
    // printed.
    if (hm <= 0.0f) {
        // Nothing is left under the socket to carry the column.
        tauR = tauLow = tauUp = 0.0f;
        result = 2.0f;
        return;
    }
    tauR = bv48 / u / hm / 1000.0f;
    const float muY = w1 > 0.0f ? ((A1 + A2) / w1 + AsY) / (hy * 100.0f) : 0.0f;
    const float muZ = w2 > 0.0f ? ((A4 + A3) / w2 + AsZ) / (hz * 100.0f) : 0.0f;
    float mu = (muY + muZ) / 2.0f;
    if (mu < 0.2f) mu = 0.2f;
    float muMax = 25.0f * bv1 / (sigmaS * 17.5f);
    if (muMax > 1.5f) muMax = 1.5f;
    // The cap comes after the floor, so a muMax below 0.2 wins.
    if (mu > muMax) mu = muMax;
    tauLow = 1.3f * std::sqrt(mu) * alpha * tau1;
    tauUp = 0.45f * std::sqrt(mu) * alpha * tau2;
    result = 0.0f;
    if (tauR > tauLow) result = 1.0f;
    // Tested last, so that 2 replaces 1 when both limits are exceeded.
    if (tauR > tauUp) result = 2.0f;
}

// result stands before the steel values here but after tauUp in FU213.
void FU212(const Rechenwerte& BV, float tau1, float tau2, float alpha, float sigmaS, float& result, float AsY,
           float AsZ, float A1, float A2, float w1, float A3, float A4, float w2, float& tauR, float& tauLow,
           float& tauUp, float& dr, float& u) {
    FU213(BV[48], tau1, tau2, alpha, sigmaS, BV[1], AsY, AsZ, A1, A2, w1, A3, A4, w2, BV[39], BV[9], BV[35], BV[34],
          BV[56], 0.0f, tauR, tauLow, tauUp, result, dr, u);
}

void fun214(int unit, float tauR, float tauLow, float /*unused*/, float dr, float u, float flag) {
    io::write(unit, "('         ')");
    io::write(unit, "('    DURCHSTANZNACHWEIS F. LF.',                  ' BAUZUSTAND  (F. LASTFLAECHE = STUETZENFLAECHE)')");
    io::write(unit, "('         ' )");
    io::write(unit, "(4X,'MASSGEB.-DURCHM.',1X,'DR',1X,'M',F11.2,5X,'MASSGEB.-UMFANG',3X,'  M',F11.2)", {dr, u});
    io::write(unit, "(4X,'SCHUBSPAN',1X,'TAU',1X,'R',1X,'MN/M2',F11.2,5X,'UNT. GRENZE TAU',1X,'MN/M2',F11.2)",
              {tauR, tauLow});
    // A result of 1 fails like 2, since this stage does without shear reinforcement.
    if (flag >= 1.0f) {
        io::write(unit, "('    DIE BAUTEILABMESSUNGEN REICHEN FUER',         ' DURCHSTANZEN IM BAUZUSTAND NICHT AUS')");
        io::write(unit, "('    ES WIRD NICHT MIT SCHUBBEWEHRUNG',           ' GEARBEITET')");
    }
}

}  // namespace orv::footing
