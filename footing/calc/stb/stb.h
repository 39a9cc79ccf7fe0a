// Polygon-section solver: the cracked elastic state of a plane section (concrete
// without tension, linear-elastic reinforcement of single bars, lines and a spread
// share) under a normal force and two moments. Tension is positive; N = int s dA,
// My = -int s z dA, Mz = +int s y dA.
//
// The caller fills the section record, calls Rsbsps3r and reads alpha, d and k. All
// values are REAL as the stored layouts are; the record is static for the run.
//
// Program thread only.
#pragma once

#include "platform/base/array1.h"

namespace orv::footing::stb {

using Pts = Array1<float, 100>;
using Bars = Array1<float, 50>;
using Lines = Array1<float, 20>;
using LineEnds = Array2<float, 20, 2>;

// The section record comm1.
struct Comm1 {
    float kept_d1 = 0, kept_d2 = 0;
    float tol_a = 0, tol_b = 0;
    float s0 = 0, step0 = 0;
    int inner_steps = 0;
    float alpha = 0, d = 0, k = 0;
    float delta1 = 0, delta2 = 0;
    int nbars = 0, nlines = 0;
    float eps0 = 0, grad = 0;  // per mille at p = 0, per mille per length unit
    float alpha0 = 0, d0 = 0, sig_min = 0;
    float ang_load = 0, ang_int = 0, ang_load2 = 0, ang_int2 = 0;
    float sig_max = 0;
    float Ec = 0;
    Bars Es{};
    Lines El{};
    int KIND = 0;
    Bars As{};
    Lines Al{};
    float rho = 0;
    float Ai = 0, ys = 0, zs = 0, Iyy = 0, Izz = 0, Iyz = 0;  // about the origin
    int NP = 0, NPC = 0, NPT = 0, NS1 = 0, NS2 = 0;
    Pts Y{}, Z{}, YC{}, ZC{}, YT{}, ZT{};
    Bars yb{}, zb{};
    LineEnds yl{}, zl{};
    float N = 0, My = 0, Mz = 0;
    float R1 = 0, R2 = 0;
    Array1<float, 3> res{}, conc{}, steel{};  // N, My, Mz
};
Comm1& comm1();

// -1 below zero, else +1.
float Isig(float x);

// Polygon values of a closed list of n points (edges + 1).
void Rsqap(int n, const Pts& y, const Pts& z, float& A);
void Rsqsyz(int n, const Pts& y, const Pts& z, float& Sz, float& Sy);
void Rsqiyz(int n, const Pts& y, const Pts& z, float& Izz2, float& Iyy2, float& Iyz);

// Ideal section about the origin; flag 1 counts the polygon and weights the
// reinforcement with E/Ec - 1, any other flag only the reinforcement with E/Ec.
void Rsqide(int NP, float Ec, const Pts& Y, const Pts& Z, int nbars, const Bars& As,
            const Bars& Es, const Bars& yb, const Bars& zb, int nlines, const Lines& Al,
            const Lines& El, const LineEnds& yl, const LineEnds& zl, int KIND, float rho,
            int flag, float& A, float& Sz, float& Sy, float& Sz2, float& Sy2, float& Syz);

// Elastic plane of the plain polygon of n closed points.
void Rsbvsp(float N, float My, float Mz, int n, const Pts& Y, const Pts& Z, float& d0,
            float& alpha0, float& smin, float& smax);
// Elastic plane from given section values (about the origin).
void Rsbvvv(float N, float My, float Mz, int NP, const Pts& Y, const Pts& Z, float ys, float zs,
            float A, float Sz2, float Sy2, float Syz, float& d0, float& alpha0, float& smin,
            float& smax, float& grad, float& s0);

void Rsbmax(int NP, const Pts& Y, const Pts& Z, float& yext, float& zext);
void Rsbanf(float alpha, int NP, const Pts& Y, const Pts& Z, float& pmin, float& pmax,
            float& step);

// Crossing of the segment (y1,z1)-(y2,z2) with a y + b z + c = 0: code 0 crossed,
// 1 parallel, 2 outside the segment.
void Rszspk(float y1, float z1, float y2, float z2, float a, float b, float c, float& y,
            float& z, int& code);
// Clips the record's polygon at p = d into the compressed and the remaining part.
void Rszpon(Comm1& r);

// Internal forces of one share for the record's strain state (added into f).
void Rsbfce1(Comm1& r);
void Rsbfse(Comm1& r, Array1<float, 3>& f);
void Rsbffl(Comm1& r, Array1<float, 3>& f);
void Rsbfes(Comm1& r, Array1<float, 3>& f);

void Rsbsgr();
void Rsbnul();
void Rsbwkl(int unused);
void Rsbsps3r(int unused);

}  // namespace orv::footing::stb
