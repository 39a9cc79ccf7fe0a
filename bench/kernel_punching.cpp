// Punching check of one column and the height proposal of a typical single
// footing: 2.6 x 2.6 m, column 0.45 x 0.45 m, B25, BSt 500, V = 1800 kN.
#include <benchmark/benchmark.h>

#include "footing/kernel/kernel.h"
#include "footing/kernel/materials.h"

namespace {

void BM_DurchDIN(benchmark::State& state) {
    DurchArbeit* w = nullptr;
    KernErgebnis e{};
    // A non-zero answer marks the benchmark as skipped and leaves before w is dereferenced.
    if (DurchAllocDIN(&w, 0, 0, &e) != 0) {
        state.SkipWithError("no memory");
        return;
    }
    DurchBeton beton{3, 0.025f, 0.030f, 0.0175f, 0.35f, 0.50f, 1.8f, 0.75f, 3.0f};
    DurchStahl stahl{11, 0.50f, 0.55f};
    w->art = 1;
    // w holds the addresses of these two locals, so both must stay in scope as long as w is used.
    w->beton = &beton;
    w->stahl = &stahl;
    *w->geometrie = {0.45f, 0.45f, 0.6f, 0.6f, 1.3f, 1.3f, 1.3f, 1.3f, 0, 0.0f, 0.0f, 0.0f};
    w->lasten->stuetzenlast = 1800.0f;
    // Uniform soil pressure as load over footing area: 1800 / (2.6 * 2.6) = 1800 / 6.76, about
    // 266.3 kN/m2. It has to be changed together with the load above and the 1.3 m half widths in
    // the geometry.
    w->lasten->pressung = 1800.0f / (2.6f * 2.6f);
    w->schnitt1Stufe1->bewehrungX = 12.0f;
    w->schnitt1Stufe1->bewehrungY = 12.0f;
    for (auto _ : state) {
        // Both factors go back to zero before each call, so that every pass starts from the same
        // values whatever the previous call left there.
        w->lagefaktor = 0.0f;
        w->lastfaktor = 0.0f;
        benchmark::DoNotOptimize(DurchDIN(w, &e));
    }
    DurchFreeDIN(w);
}
BENCHMARK(BM_DurchDIN);

void BM_FundamentVorschlagHoeheDIN(benchmark::State& state) {
    BemessungsOptionen opt{};
    opt.bewehrt = 1;
    opt.vergroessern = 1;
    BetonWerte beton{};
    StahlWerte stahl{};
    // Codes 3 and 11 match the first fields of the beton and stahl records in BM_DurchDIN.
    orv::kernel::BetonTabelle(3, beton);
    orv::kernel::StahlTabelle(11, stahl);
    FundamentGeometrie geo{};
    geo.breiteX = {1, 0, 0, 2.6f, 0.0f, 0.0f};
    geo.breiteY = {1, 0, 0, 2.6f, 0.0f, 0.0f};
    // 1.3 m is half of the 2.6 m width, which centres the column in both directions.
    geo.achseX = {1, 0, 0, 1.3f, 0.0f, 0.0f};
    geo.achseY = {1, 0, 0, 1.3f, 0.0f, 0.0f};
    geo.hoehe = {1, 0, 0, 0.3f, 0.0f, 0.0f};
    StuetzenDaten stuetze{1, 0.0f, 0.0f, 0.45f, 0.45f};
    LastDaten lasten[3] = {{10, 5, 1800, 60, -40, 0, 0}, {0, 0, 1500, 0, 0, 0, 0},
                           {20, 0, 1200, 150, 0, 0, 0}};
    LastfallEintrag faelle[3]{};
    for (int i = 0; i < 3; ++i) {
        faelle[i].sicherheitsklasse = 1;
        faelle[i].lastgruppe = 2;
        // Each entry points into the local array lasten, which therefore has to outlive the timed
        // loop.
        faelle[i].lasten = &lasten[i];
    }
    DurchstanzWerte durch{};
    FundamentKontext k{};
    k.norm = 1;
    k.optionen = &opt;
    k.beton = &beton;
    k.stahl = &stahl;
    k.geometrie = &geo;
    k.anzahlStuetzen = 1;
    k.stuetzen = &stuetze;
    k.durchstanz = &durch;
    k.anzahlLastfaelle1 = 3;
    k.lastfaelle1 = faelle;
    KernErgebnis e{};
    float h = 0.0f;
    for (auto _ : state) {
        h = FundamentVorschlagHoeheDIN(&k, &e);
        benchmark::DoNotOptimize(h);
    }
    // Reports the height of the last pass beside the timing, so that a changed result shows up as
    // well as a changed speed.
    state.counters["hoehe"] = h;
}
BENCHMARK(BM_FundamentVorschlagHoeheDIN);

}  // namespace
