// The corner pressures of an open base joint: one Funul call runs the whole
// polygon-section iteration on the rectangle.
#include "footing/calc/twoaxis.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FunulOpenJoint(benchmark::State& state) {
    float alpha, b, rz, ry, P1, P2, P3, P4, pc;
    int status;
    for (auto _ : state) {
        // 3 x 2 m, N = -500 kN, resultant at (0.7, 0.3): between kern and ellipse.
        orv::footing::Funul(-500.0f, -350.0f, 150.0f, 3.0f, 2.0f, 1.5f, 1.0f, alpha, b, rz, ry, P1, P2,
                            P3, P4, pc, status, 0);
        benchmark::DoNotOptimize(P1);
    }
}
BENCHMARK(BM_FunulOpenJoint);

}  // namespace
