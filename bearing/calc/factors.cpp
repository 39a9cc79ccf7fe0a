/*
 * Turns angles into the terms of the bearing equation without shared state; the Nd of din_factors
 * has to be passed on to the inclination and slope terms, whose cohesion parts are built on it.
 */
#include "bearing/calc/factors.h"

#include <cmath>

namespace orv::bearing {

namespace {
constexpr float kE = 2.7182817f;
constexpr float kPi = 3.1415927f;
float degrees(float rad) { return rad * 180.0f / kPi; }
}  // namespace

Terms3 din_factors(float phi) {
    // NaN is caught here too. For φ = 30° the lines below give Nd = 3 · 6.13 = 18.4, Nb = 10.0 and
    // Nc = 30.1.
    if (!(phi > 0.00001f)) return {5, 1, 0};
    const float t = std::tan(kPi / 4 + phi / 2);
    Terms3 n;
    n.d = t * t * std::pow(kE, kPi * std::tan(phi));
    n.b = (n.d - 1) * std::tan(phi);
    n.c = (n.d - 1) / std::tan(phi);
    return n;
}

Terms3 din_inclination(float tan_delta, float nd) {
    Terms3 k;
    k.d = std::pow(1 - 0.7f * tan_delta, 3.0f);
    k.b = std::pow(1 - tan_delta, 3.0f);
    // Nd is 1 at φ = 0, which would make the divisor 0.
    k.c = (k.d * nd - 1) / (nd - 1);
    return k;
}

Terms3 din_slope(float beta, float phi, float nd, bool frictionless) {
    const float tb = std::tan(beta);
    Terms3 l;
    if (frictionless) {
        l.c = 1 - 0.4f * tb;
        return l;
    }
    l.b = std::pow(1 - 0.5f * tb, 6.0f);
    l.d = std::pow(1 - tb, 1.9f);
    l.c = (nd * std::pow(kE, -0.0349f * degrees(beta) * std::tan(phi)) - 1) / (nd - 1);
    return l;
}

float din_base(float alpha, float phi) { return std::pow(kE, -0.045f * degrees(alpha) * std::tan(phi)); }

}  // namespace orv::bearing
