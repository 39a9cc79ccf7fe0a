// The figures of the bearing-capacity samples (rows 61-80 of rows.h), as the input
// program would hold them before it saves: the generator writes them into the data
// files, and the tests calculate them in the program's own process.
#pragma once

#include "bearing/input/record.h"
#include "samples/generator/rows.h"

#include <initializer_list>
#include <utility>

namespace orv::tree {

namespace bearing_figures {

using bearing::bcapcm;

inline void polyline(bcapcm& b, int i, std::initializer_list<std::pair<float, float>> points) {
    b.points[i] = static_cast<std::int32_t>(points.size());
    int j = 0;
    for (const auto& [x, y] : points) {
        ++j;
        b.x[i][j] = x;
        b.y[i][j] = y;
    }
}

// Level ground at 10 over one layer (γ 19, γ' 11, c 0, φ 30) down to 0; a strip 2 wide
// with its base at 8 under a centric V = 1000; the DIN method, the safety task; every
// section listed, with both pictures.
inline void level_strip(bcapcm& b) {
    b = bcapcm{};
    b.title[1] = "Grundbruch Streifenfundament";
    b.layers = 1;
    b.layer_name[1] = mask::Chars<80>(std::string_view("Sand\0", 5));
    polyline(b, 0, {{-20, 10}, {10, 10}});
    polyline(b, 1, {{-20, 0}, {10, 0}});
    b.soil[1] = {19, 11, 0, 30};
    b.switches.fill(2);
    b.switches[4] = 1;
    b.switches[5] = 1;
    b.switches[6] = 2;
    b.fu = {0, 8, 2, 8, 1, 0, 1000};
    b.options.fill(0);
    for (int k = 1; k <= 9; ++k) b.options[k] = 1;
    b.pause = 2;
}

inline void design_strip(bcapcm& b) {
    level_strip(b);
    b.switches[5] = 2;
    b.safety = 2;
    b.pause = 1;
}

// A rectangle 2 by 6 under V = 1000 and H = 100 at 0.3 off its middle; a loose layer
// (φ 25) over a dense one (φ 38) that the slip surface crosses, so that the mean lies
// more than 5° from both; ground water at 7, a strip load left of the footing; the
// table method.
inline void rectangle_two_layers(bcapcm& b) {
    level_strip(b);
    b.layers = 2;
    b.layer_name[2] = mask::Chars<80>(std::string_view("Kies\0", 5));
    polyline(b, 1, {{-20, 7}, {10, 7}});
    polyline(b, 2, {{-20, 0}, {10, 0}});
    b.soil[1] = {18, 10, 0, 25};
    b.soil[2] = {21, 12, 5, 38};
    b.switches[4] = 2;
    b.length = 6;
    b.switches[6] = 1;
    b.switches[1] = 1;
    b.water_points = 2;
    b.wx[1] = -20, b.wy[1] = 7, b.wx[2] = 10, b.wy[2] = 7;
    b.switches[3] = 1;
    b.load_rows = 1;
    b.load[1] = {-6, -2, 10, 10};
    b.fu = {0, 8, 2, 8, 1.3f, 100, 1000};
}

// A circle 2 across whose base falls by 0.2 to the right, under V = 800 and H = 100; the
// coefficient-table method.
inline void inclined_circle(bcapcm& b) {
    level_strip(b);
    b.switches[4] = 3;
    b.switches[6] = 3;
    b.fu = {0, 8.2f, 2, 8, 1, 100, 800};
}

// The ground falls at 0.15 below the base level in front of the footing, inside the
// failure body (φ 35): the slope case and the comparison on level ground.
inline void slope_in_front(bcapcm& b) {
    level_strip(b);
    b.soil[1][4] = 35;
    polyline(b, 0, {{-40, 4.45f}, {-3, 10}, {10, 10}});
}

// Ground falling at 40° over φ 30 left of the footing, whose base lies at the ground:
// a replacement line; the coefficient-table method.
inline void steep_ground(bcapcm& b) {
    level_strip(b);
    b.switches[6] = 3;
    const float h = 10 - 0.83909963f;  // tan 40°
    polyline(b, 0, {{-30, h}, {-9, h}, {-8, 10}, {10, 10}});
    polyline(b, 1, {{-30, -10}, {10, -10}});
    b.fu[2] = b.fu[4] = 10;
}

// Level ground, then a rise to the footing, both inside the failure body: the DIN
// method gives way to the coefficient tables.
inline void broken_slope(bcapcm& b) {
    level_strip(b);
    b.soil[1][4] = 35;
    polyline(b, 0, {{-30, 7}, {-8, 7}, {-3, 10}, {10, 10}});
    polyline(b, 1, {{-30, 0}, {10, 0}});
}

// A rectangle shorter than it is wide: the calculation stops.
inline void short_rectangle(bcapcm& b) {
    level_strip(b);
    b.switches[4] = 2;
    b.length = 1;
}

// The figures are drawn round x = 0; the samples stand 5 further right, so that no
// footing corner lies at 0, which the foundation picture takes for an unset corner.
inline void shift(bcapcm& b, float dx) {
    for (int i = 0; i <= b.layers; ++i)
        for (int j = 1; j <= b.points[i]; ++j) b.x[i][j] += dx;
    for (int k = 1; k <= b.water_points; ++k) b.wx[k] += dx;
    for (int k = 1; k <= b.load_rows; ++k) b.load[k][1] += dx, b.load[k][2] += dx;
    b.fu[1] += dx, b.fu[3] += dx, b.fu[5] += dx;
}
template <void (*Figures)(bcapcm&)>
void placed(bcapcm& b) {
    Figures(b);
    shift(b, 5);
}

}  // namespace bearing_figures

struct BearingFigures {
    int row;
    void (*set)(bearing::bcapcm&);
};
inline constexpr BearingFigures kBearingFigures[] = {
    {61, bearing_figures::placed<bearing_figures::level_strip>},
    {62, bearing_figures::placed<bearing_figures::design_strip>},
    {63, bearing_figures::placed<bearing_figures::rectangle_two_layers>},
    {64, bearing_figures::placed<bearing_figures::inclined_circle>},
    {65, bearing_figures::placed<bearing_figures::slope_in_front>},
    {66, bearing_figures::placed<bearing_figures::steep_ground>},
    {67, bearing_figures::placed<bearing_figures::broken_slope>},
    {68, bearing_figures::placed<bearing_figures::short_rectangle>},
};

}  // namespace orv::tree
