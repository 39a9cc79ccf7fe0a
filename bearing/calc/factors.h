// The closed formulas of DIN 4017 that the DIN method applies and that the coefficient
// tables installed with the program are computed from, so that each exists once.
// Angles in radians.
#pragma once

namespace orv::bearing {

struct Terms3 {
    float c = 1, d = 1, b = 1;  // cohesion, depth and width term
};

// DIN 4017 part 1 (08.79), eq. (2)-(4): Nd = tan²(π/4 + φ/2) e^(π tan φ),
// Nb = (Nd - 1) tan φ, Nc = (Nd - 1) / tan φ; at φ = 0: 5, 1, 0.
Terms3 din_factors(float phi);
// DIN 4017 part 2 (08.79), eq. (4)-(6), φ > 0: κd = (1 - 0.7 tan δ)³, κb = (1 - tan δ)³,
// κc = (κd Nd - 1) / (Nd - 1).
Terms3 din_inclination(float tan_delta, float nd);
// DIN 4017 part 2 (08.79), eq. (7)-(9), φ > 0: λb = (1 - 0.5 tan β)⁶, λd = (1 - tan β)^1.9,
// λc = (Nd e^(-0.0349 β° tan φ) - 1) / (Nd - 1); for φ = 0 with cohesion λc = 1 - 0.4 tan β.
Terms3 din_slope(float beta, float phi, float nd, bool frictionless);
// DIN 4017 part 2 (08.79), eq. (10): ξ = e^(-0.045 α° tan φ), the same for all three.
float din_base(float alpha, float phi);

}  // namespace orv::bearing
