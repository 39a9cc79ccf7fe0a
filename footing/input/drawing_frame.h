// The frames of the footing views, shared by the views and their dimension chains.
#pragma once

#include "footing/input/fundih.h"

#include <algorithm>

namespace orv::footing {

inline constexpr float kPi = 3.1415927f;

inline float R(int k) { return grfgeo().RFDM[k]; }

struct Punkt {
    float x = 0, y = 0;
};

// The views of one centre and scale: plan and side view share Y0, plan and front view X0.
struct Rahmen {
    Rahmen(float cx, float cy, float S);
    float S, X0, Y0, XL, YB;

    float E() const;  // drawn height, with the column piece of 0.6 m
    float ca() const { return R(4); }
    float cb() const { return R(2) - R(6); }
    float hx() const { return R(5) / 2.0f; }
    float hy() const { return R(7) / 2.0f; }
    float Hm() const { return std::max(R(10), R(11)); }
    bool rund() const;
    bool geneigt() const;

    Punkt plan(float a, float b) const { return {X0 + S * a, Y0 + S * b}; }
    Punkt seite(float d, float b) const { return {XL + S * d, Y0 + S * b}; }
    Punkt vorder(float a, float z) const { return {X0 + S * a, YB + S * z}; }
};

// The colour and the pen and line type every view and chain starts with.
void Ansage(int mode);

}  // namespace orv::footing
