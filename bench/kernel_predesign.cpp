// Pre-design of a footing with four eccentric load cases, from the calculation
// values through the bridge: what input mask 3 waits for on "Vorbemessung".
#include <benchmark/benchmark.h>

#include "footing/kernel/bridge.h"

namespace {

using orv::kernel::Berechnungswerte;

// Type 1, 0.40 x 0.40 m column, B 25, BSt 500, two-axis eccentricity, one
// permanent and three total load cases.
Berechnungswerte VierLastfaelle(bool tabellen) {
    Berechnungswerte BV{};
    BV[1] = 25.0f;
    BV[2] = 4.0f;
    BV[5] = 1.0f;
    BV[7] = 1.0f;
    BV[8] = 4.0f;
    BV[9] = 0.4f;
    BV[39] = 0.4f;
    const float v[4] = {500.0f, 350.0f, 650.0f, 200.0f};
    const float hx[4] = {20.0f, -30.0f, 10.0f, 40.0f};
    const float my[4] = {120.0f, -80.0f, 60.0f, -150.0f};
    const float mx[4] = {40.0f, -60.0f, 90.0f, 30.0f};
    const float hy[4] = {10.0f, 15.0f, -20.0f, 5.0f};
    for (int i = 0; i < 4; ++i) {
        BV[10 + i] = v[i];
        BV[14 + i] = hx[i];
        BV[18 + i] = my[i];
        BV[22 + i] = mx[i];
        BV[40 + i] = hy[i];
        BV[44 + i] = i == 0 ? 1.0f : 2.0f;
    }
    BV[37] = 250.0f;
    BV[38] = -1.4f;
    BV[114] = 1.0f;
    if (tabellen) {
        BV[50] = 1.0f;
        BV[110] = 1.2f;
        BV[111] = 1.0f;
        BV[112] = 1.0f;
        BV[115] = 0.0f;
        BV[116] = 3.0f;
    }
    return BV;
}

void Vorbemessung(benchmark::State& state) {
    const Berechnungswerte eingabe = VierLastfaelle(state.range(0) != 0);
    int32_t code = 0;
    for (auto _ : state) {
        Berechnungswerte BV = eingabe;
        orv::kernel::VorbemessungDIN(BV, code);
        benchmark::DoNotOptimize(BV);
    }
    if (code != 0) state.SkipWithError("the pre-design failed");
}

}  // namespace

// 0: allowable pressure given directly; 1: DIN 1054, soil code 1.2.
BENCHMARK(Vorbemessung)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
