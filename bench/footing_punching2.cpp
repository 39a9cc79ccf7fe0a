// The soil reaction in the cone base of the two-axis footing: one load case's
// integration over the disc, the outline and the compressed side.
#include <benchmark/benchmark.h>

#include "footing/calc/punching2.h"

namespace {

using orv::footing::LinearPressure;
using orv::footing::Outline;

void ConeBaseReaction(benchmark::State& state) {
    const Outline o{0.9, -1.6, 0.7, -1.4};
    const LinearPressure p{60.0, -150.0, -90.0};
    double r = 0.8;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orv::footing::pressure_in_disc(r, o, p, state.range(0) != 0));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(ConeBaseReaction)->Arg(0)->Arg(1);

}  // namespace
