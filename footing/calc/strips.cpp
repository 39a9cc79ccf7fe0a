/*
 * Finds the moments that the soil pressure under a strip causes at the column faces, the steel a
 * moment needs and the share of a load within a band. The strip moments rest on face_moments:
 * fu221 gives it the eccentricity of the column, Strmom1 shifts that by an added moment. Asbieg
 * gets its material values from the kernel tables through beta_r_of and sigma_s_of.
 */
#include "footing/calc/blocks.h"

#include "footing/kernel/materials.h"

#include <cmath>
#include <utility>

namespace orv::footing {

namespace {

// Face moments of the strip for the eccentricity e of its resultant from the strip
// centre (positive towards edge 1): the trapezoid inside the kern, else the triangle
// from the edge the resultant lies nearer.
void face_moments(float P, float A1, float A2, float s, float e, float& M1, float& M2) {
    const float L = A1 + A2;
    if (e < -L / 6.0f) {
        // The mirror of the case nearer edge 1; a trapezoid here would put tension
        // into the soil at edge 1.
        face_moments(P, A2, A1, s, -e, M2, M1);
        return;
    }
    const float a1 = A1 - s;
    const float a2 = A2 - s;
    if (e <= L / 6.0f) {
        const float q = P / L;
        const float p1 = q * (1.0f + 6.0f * e / L);
        const float p2 = q * (1.0f - 6.0f * e / L);
        const float t = (p1 - p2) / L;
        M1 = p1 * a1 * a1 / 2.0f - t * a1 * a1 * a1 / 6.0f;
        M2 = p2 * a2 * a2 / 2.0f + t * a2 * a2 * a2 / 6.0f;
        return;
    }
    // The contact length is three times the resultant's distance from the edge. P = 100, A1 = A2 =
    // 1, s = 0, e = 0.5 give c = 1.5, p1 = 133.3, M1 = 51.9 and, with rest = 0.5, M2 = 1.9.
    const float c = 3.0f * (L / 2.0f - std::fabs(e));
    const float p1 = 2.0f * P / c;
    const float t = p1 / c;
    const float rest = c - A1 - s;
    M1 = p1 * a1 * a1 / 2.0f - t * a1 * a1 * a1 / 6.0f;
    M2 = t * rest * rest * rest / 6.0f;
}

float larger(float M1, float M2) { return M2 > M1 ? M2 : M1; }

}  // namespace

float beta_r_of(float bv1) {
    const int k = static_cast<int>(bv1 / 10.0f);
    // Tens from 2 to 5 select 25 to 55, so 37 gives 35; other values, such as 60, fall back to 15.
    const float klasse = k >= 2 && k <= 5 ? static_cast<float>(10 * k + 5) : 15.0f;
    BetonWerte b{};
    for (int i = kernel::kBetonIndexMin; i <= kernel::kBetonIndexMax; ++i)
        if (kernel::BetonTabelle(i, b) == 0 && b.klasse == klasse) return b.betaR;
    return 10.5f;  // not reached: the table holds every class above
}

float sigma_s_of(float code) {
    const long n = std::lround(code);
    const int index = n == 3 ? 10 : (n >= 4 && n <= 7 ? 11 : 9);
    StahlWerte s{};
    kernel::StahlTabelle(index, s);
    return s.betaS / 17.5f;
}

// The load acts at A1 from edge 1, hence e = L/2 - A1. Mind the parameter order: M2 stands before
// M1.
void fu221(float P, float A1, float A2, float s, float& M, float& M2, float& M1) {
    const float L = A1 + A2;
    face_moments(P, A1, A2, s, L / 2.0f - A1, M1, M2);
    M = larger(M1, M2);
}

void Strmom2(float P, float A1, float A2, float s, float& M) {
    float M1 = 0.0f, M2 = 0.0f;
    fu221(P, A1, A2, s, M, M2, M1);
}

// Gives the change of the larger face moment due to Madd. P = 100, A1 = A2 = 1, s = 0, Madd = -50
// lead to e = 0.5 and M = 51.9 - 25 = 26.9.
void Strmom1(float P, float A1, float A2, float s, float Madd, float& M) {
    if (P <= 0.0f) {
        M = Madd;
        return;
    }
    const float L = A1 + A2;
    const float e = L / 2.0f - A1 - Madd / P;
    if (std::fabs(e) > L / 6.0f) {
        const float c = 3.0f * (L / 2.0f - std::fabs(e));
        // With positive A1 and A2 this also catches c <= 0, a resultant on or past the edge,
        // before face_moments divides by c.
        if ((e >= 0.0f && c < A1) || (e < 0.0f && c < A2)) {
            M = Madd;
            return;
        }
    }
    float M1 = 0.0f, M2 = 0.0f;
    face_moments(P, A1, A2, s, e, M1, M2);
    float M0 = 0.0f, N1 = 0.0f, N2 = 0.0f;
    fu221(P, A1, A2, s, M0, N2, N1);
    M = larger(M1, M2) - M0;
}

void fu273(const Rechenwerte& BV, float& My, float& Mz, float P) {
    Strmom2(P, BV[30], BV[32], BV[39] / 2.0f, My);
    Strmom2(P, BV[29], BV[31], BV[9] / 2.0f, Mz);
}

float relative_moment(float M, float h, float b, const Rechenwerte& BV) {
    return 1.5f * M / (b * h * h * beta_r_of(BV[1]) * 1000.0f);
}

void Asbieg(float M, float h, float b, float steel, const Rechenwerte& BV, float& As, int& flag) {
    const float sigma = sigma_s_of(steel);
    const float ms = relative_moment(M, h, b, BV);
    // As keeps its old value on this path, so flag has to be read first.
    if (ms > 0.192f) {
        flag = 1;
        return;
    }
    As = M / ((0.96f - 0.48f * ms / 2.0f - 2.41f * ms * ms / 4.0f) * h * sigma);
    flag = 0;
}

void Zuw4(float& a1, float& a2, float& a3, float& a4, float& a5, float& a6, float& a7, float& a8,
          const float& a9, const float& a10, const float& a11, const float& a12) {
    a1 = a5 = a9;
    a2 = a4 = a10;
    a3 = a7 = a11;
    a6 = a8 = a12;
}

void Bewacht(const Array1<float, 8>& X, float P, const Array1<float, 8>& W, float L, float band, int mode,
             float& result) {
    const float h = band / 2.0f;
    result = 0.0f;
    if (mode == 1) {
        const float w = L / 8.0f;
        float lage = 0.0f, summe = 0.0f;
        for (int k = 1; k <= 4; ++k) {
            const float x = static_cast<float>(k) - 0.5f;
            // The factors 1.405, 1.135, 0.865 and 0.595 add up to 4, so a band as wide as L
            // returns P. P = 100, L = 8, band = 3 give 2 * (17.56 + 0.5 * 14.19) = 49.3.
            const float f = (1.54f - 0.27f * x) * P / L;
            if (lage + w > h) {
                summe += f * (w - (lage + w - h));
                break;
            }
            summe += f * w;
            lage += w;
        }
        result = 2.0f * summe;
        return;
    }
    // Walks outwards from the middle; the strip that crosses h counts only with h - r0, and the
    // return ends this side alone.
    auto seite = [&](int erste, int schritt) {
        float r0 = 0.0f;
        for (int n = 0, i = erste; n < 4; ++n, i += schritt) {
            const float r1 = r0 + W[i];
            if (r1 > h) {
                result += X[i] * (h - r0);
                return;
            }
            result += X[i] * W[i];
            r0 = r1;
        }
    };
    seite(5, 1);
    seite(4, -1);
}

}  // namespace orv::footing
