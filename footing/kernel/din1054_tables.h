// The allowable soil pressures of the DIN 1054 tables, read by the kernel's allowable
// pressure and written by the tree generator into the table file FDATA2 of the
// calculation program, so that both give the same pressure for the same footing.
#pragma once

#include <array>

namespace orv::kernel::din1054 {

inline constexpr float kTiefen[4] = {0.5f, 1.0f, 1.5f, 2.0f};

// Tables 1 and 2 (non-cohesive soil): widths across, depths down, row by row.
inline constexpr float kBreiten1[7] = {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 5.0f};
inline constexpr float kTafel1[4 * 7] = {
    200, 300, 330, 280, 250, 220, 176,
    270, 370, 360, 310, 270, 240, 192,
    340, 440, 390, 340, 290, 260, 208,
    400, 500, 420, 360, 310, 280, 224,
};

inline constexpr float kBreiten2[5] = {0.5f, 1.0f, 1.5f, 2.0f, 5.0f};
inline constexpr float kTafel2[4 * 5] = {
    200, 300, 400, 500, 500,
    270, 370, 470, 570, 570,
    340, 440, 540, 640, 640,
    400, 500, 600, 700, 700,
};

// Cohesive soils: ten blocks of 4 depths by 3 widths; the b = 5.0 column is
// 0.7 times the b = 2.0 column.
inline constexpr float kBreitenBindig[3] = {0.5f, 2.0f, 5.0f};
inline constexpr float kBloeckeBindig[10][4 * 3] = {
    {130, 130, 91, 180, 180, 126, 220, 220, 154, 250, 250, 175},  // silt
    {150, 150, 105, 180, 180, 126, 220, 220, 154, 250, 250, 175}, // mixed-grained, stiff
    {220, 220, 154, 280, 280, 196, 330, 330, 231, 370, 370, 259}, // semi-solid
    {330, 330, 231, 380, 380, 266, 440, 440, 308, 500, 500, 350}, // solid
    {120, 120, 84, 140, 140, 98, 160, 160, 112, 180, 180, 126},   // clayey silt, stiff
    {170, 170, 119, 210, 210, 147, 250, 250, 175, 280, 280, 196}, // semi-solid
    {280, 280, 196, 320, 320, 224, 360, 360, 252, 400, 400, 280}, // solid
    {90, 90, 63, 110, 110, 77, 130, 130, 91, 150, 150, 105},      // clay, stiff
    {140, 140, 98, 180, 180, 126, 210, 210, 147, 230, 230, 161},  // semi-solid
    {200, 200, 140, 240, 240, 168, 270, 270, 189, 300, 300, 210}, // solid
};

// Every table ends at the same width.
inline constexpr float kGroessteBreite = 5.0f;

// The table file of the calculation program: three blocks of 4 depth columns by 11
// rows, column by column. Blocks 1 and 2 hold tables 1 and 2 on the widths 0.5 to
// 5.5 m in steps of 0.5 m (the last row continues the last interval of the table);
// block 3 the cohesive blocks for widths up to 2.0 m, one row per block, row 11 unused.
inline constexpr int kFdata2Zeilen = 11;
inline constexpr int kFdata2Werte = 3 * 4 * kFdata2Zeilen;

namespace detail {
constexpr float auf_breite(const float* breiten, int n, const float* zeile, float b) {
    int j = 1;
    while (j < n - 1 && b > breiten[j]) ++j;
    return zeile[j - 1] + (zeile[j] - zeile[j - 1]) / (breiten[j] - breiten[j - 1]) * (b - breiten[j - 1]);
}
}  // namespace detail

constexpr std::array<float, kFdata2Werte> fdata2_werte() {
    std::array<float, kFdata2Werte> w{};
    int k = 0;
    for (int tafel = 1; tafel <= 2; ++tafel) {
        const float* breiten = tafel == 1 ? kBreiten1 : kBreiten2;
        const int n = tafel == 1 ? 7 : 5;
        const float* werte = tafel == 1 ? kTafel1 : kTafel2;
        for (int spalte = 0; spalte < 4; ++spalte)
            for (int zeile = 1; zeile <= kFdata2Zeilen; ++zeile)
                w[static_cast<std::size_t>(k++)] =
                    detail::auf_breite(breiten, n, werte + spalte * n, 0.5f * static_cast<float>(zeile));
    }
    for (int spalte = 0; spalte < 4; ++spalte)
        for (int zeile = 1; zeile <= kFdata2Zeilen; ++zeile)
            w[static_cast<std::size_t>(k++)] = zeile <= 10 ? kBloeckeBindig[zeile - 1][spalte * 3] : 0.0f;
    return w;
}

}  // namespace orv::kernel::din1054
