// The frame solver on a realistic frame: four bays of 5 m, eleven storeys of 3.5 m,
// 60 nodes and 99 members numbered storey by storey (band width 17 of 180 equations).
// Redure + Bsubre on its system and on the widest band the 18000 reals allow, each
// against LAPACK's dpbsv on the same free equations; one assembly; the whole load-step
// analysis of eight combinations to their collapse or final factor.
#include <benchmark/benchmark.h>

#include "frame/calc/nilthp.h"
#include "frame/calc/stop.h"
#include "masklib/services/chain.h"
#include "outside/kernutil.h"
#include "platform/io/units.h"
#include "platform/win/filenames.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

// The Fortran routine takes every argument by pointer. It overwrites ab with the factor and b with
// the solution, and info is 0 on success.
extern "C" void dpbsv_(const char* uplo, const int* n, const int* kd, const int* nrhs, double* ab, const int* ldab,
                       double* b, const int* ldb, int* info);

namespace {

using namespace orv::frame;

constexpr int kFelder = 4, kGeschosse = 11;
constexpr int kSpalten = kFelder + 1;

int knoten(int geschoss, int spalte) { return kSpalten * geschoss + spalte + 1; }

// The analysis file of combination c: beam load q, storey load h at the left column.
std::string analysedatei(double q, double h, double start, double schritt) {
    std::string t;
    char z[200];
    const int n = kSpalten * (kGeschosse + 1), m = (kSpalten + kFelder) * kGeschosse;
    // The six counts stand in the order in which zusammengebaut reads N, M, S, P, T and L: 60, 99,
    // 5, 2, 1, 1.
    std::snprintf(z, sizeof z, "%5d%5d%5d%5d%5d%5d\n   21000.000\n       1.100\n", n, m, kSpalten, 2, 1, 1);
    t += z;
    // HEB 300 columns, IPE 400 beams (Npl, Vpl, Mpl times 1.1).
    t += "    1     25170.0      149.00  3934.00     1023.00      411.00\n"
         "    24.00000     0.95000     0.30000     0.01900     0.01100\n";
    t += "    2     23130.0       84.50  2231.00      774.00      343.00\n"
         "    24.00000     0.95000     0.40000     0.01350     0.00860\n";
    int nr = 0;
    for (int g = 1; g <= kGeschosse; ++g) {
        for (int s = 0; s < kSpalten; ++s) {
            std::snprintf(z, sizeof z, "%6d%6d%6d%6d\n", ++nr, knoten(g - 1, s), knoten(g, s), 1);
            t += z;
        }
        for (int s = 0; s < kFelder; ++s) {
            std::snprintf(z, sizeof z, "%6d%6d%6d%6d\n", ++nr, knoten(g, s), knoten(g, s + 1), 2);
            t += z;
        }
    }
    for (int g = 0; g <= kGeschosse; ++g)
        for (int s = 0; s < kSpalten; ++s) {
            std::snprintf(z, sizeof z, "%6d%12.3f%12.3f\n", knoten(g, s), 5.0 * s, -3.5 * g);
            t += z;
        }
    t += "KOMBINATION NR.   1\n";
    for (int s = 0; s < kSpalten; ++s) {
        std::snprintf(z, sizeof z, "%5d   1  0.000   1  0.000   1  0.000\n", knoten(0, s));
        t += z;
    }
    for (int g = 1; g <= kGeschosse; ++g) {
        std::snprintf(z, sizeof z, "%5d%10.4f  %10.4f  %10.4f  \n", knoten(g, 0), h, 0.0, 0.0);
        t += z;
    }
    // No count precedes the node loads, unlike the member loads below. The list is closed by a row
    // for the last node, a zero load here because the loaded nodes end at 56 and n is 60.
    if (knoten(kGeschosse, 0) != n) {
        std::snprintf(z, sizeof z, "%5d%10.4f  %10.4f  %10.4f  \n", n, 0.0, 0.0, 0.0);
        t += z;
    }
    std::snprintf(z, sizeof z, "%5d\n", kFelder * kGeschosse);
    t += z;
    for (int g = 1; g <= kGeschosse; ++g)
        for (int s = 0; s < kFelder; ++s) {
            // The member number must match the numbering above: storey 1 gives 6 to 9, storey 11
            // gives 96 to 99.
            std::snprintf(z, sizeof z, "%5d%5d%10.3f%10.3f%10.3f%10.3f\n%8d\n", 1, 0, q, q, 0.0, 0.0,
                          kSpalten * g + kFelder * (g - 1) + s + 1);
            t += z;
        }
    std::snprintf(z, sizeof z, "%10.4f  %10.4f  %10.4f  %10.4f  %10.4f  \n", start, 10.0, schritt, 0.01, 50.0);
    t += z;
    return t;
}

struct Ordner {
    Ordner() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bench_frame.XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr || ::chdir(tmpl.c_str()) != 0) std::abort();
        dir = std::filesystem::canonical(tmpl).string();
        orv::win::clear_drives();
        orv::win::set_drive('C', dir);
        orv::kernutil::set_message_sink(
            [](orv::kernutil::MessageKind, orv::kernutil::WindowHandle, const std::string&) { return 1; });
        orv::mask::set_program_end_hook([](int) {});
        // A string_view need not end with a zero, so the length is passed to the format.
        set_stop_hook([](std::string_view t) { std::fprintf(stderr, "stop: %.*s\n", int(t.size()), t.data()); });
    }
    ~Ordner() {
        orv::io::close_all();
        std::error_code ec;
        // With the error code a failed removal is ignored instead of thrown out of the destructor.
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
};

// The temporary stream is closed at the end of the statement, so the text is complete on disk when
// the next call opens the file.
void schreibe(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

void arb8() {
    // Unit 55 can still be open from the pass before, since the eight-combination benchmark calls
    // this in each iteration.
    orv::io::close(55);
    orv::io::open(55, "ARB8", {orv::io::Status::Replace, orv::io::Form::Unformatted, orv::io::Access::Direct, 80});
    arb_ne() = ArbNe{};
    arb_ne().arb8.satz = 4;
    arb_ne().kombinationen = 8;
}

// The frame read and assembled for lambda = 1, as the first iteration does it.
Nil zusammengebaut() {
    schreibe("ARB1", analysedatei(30.0, 20.0, 1.0, 0.1));
    arb8();
    orv::io::open(kNilArb1, "ARB1", {orv::io::Status::Old});
    Nil z;
    orv::io::read_list(kNilArb1, {z.N, z.M, z.S, z.P, z.T, z.L});
    z.gelenkflag = 0;
    // Reals taken by the fixed areas, 10 + 1500 + 6732 + 8 = 8250 for this frame; the matrix gets
    // the rest. BM_Solve_WidestBand repeats the formula with these numbers, so the two must change
    // together.
    const long start = 5L * z.P + 25L * z.N + 68L * z.M + 8;
    z.anlegen(kRealArbeit - start + 1);
    Dateil(z);
    // The empty list skips one record, the KOMBINATION title between the frame data and the
    // supports and loads for Inlast.
    orv::io::read_list(kNilArb1, {});
    z.lf = 1;
    Inlast(z);
    orv::io::close(kNilArb1);
    z.lambda = 1.0;
    Steifm(z);
    return z;
}

// dpbsv on the free equations of the band; answers the solution of all equations.
std::vector<double> lapack(const std::vector<double>& s, const Feld<double>& last, const Feld<int>& rc, int n,
                           int band) {
    // Fixed equations are left out altogether, and no prescribed values come in, so the result
    // matches Bsubre only where those are zero, as at the feet of this frame.
    std::vector<int> frei;
    for (int i = 1; i <= n; ++i)
        if (rc(i) == 0) frei.push_back(i);
    const int nf = static_cast<int>(frei.size());
    // kd is the band width in the numbering of the free equations, which can be smaller than band.
    // With equations 1, 2 and 5 free and band 4, equations 1 and 5 are coupled but only two places
    // apart, so kd is 2.
    int kd = 0;
    for (int a = 0; a < nf; ++a)
        for (int b = a + 1; b < nf && frei[b] - frei[a] <= band; ++b) kd = std::max(kd, b - a);
    const int ldab = kd + 1, eins = 1;
    std::vector<double> ab(static_cast<std::size_t>(ldab * nf), 0.0), x(static_cast<std::size_t>(nf));
    for (int j = 0; j < nf; ++j) {
        x[static_cast<std::size_t>(j)] = last(frei[j]);
        // LAPACK's upper band form keeps the diagonal in row kd of each column: for kd = 2 the
        // entry i = 0, j = 1 goes to index 4. Two equations within kd can still lie further apart
        // than band; they have no place in s and stay zero.
        for (int i = std::max(0, j - kd); i <= j; ++i)
            if (frei[j] - frei[i] <= band)
                ab[static_cast<std::size_t>(kd + i - j + j * ldab)] =
                    s[static_cast<std::size_t>(Bandpos(frei[i], frei[j], n) - 1)];
    }
    int info = 0;
    dpbsv_("U", &nf, &kd, &eins, ab.data(), &ldab, x.data(), &nf, &info);
    std::vector<double> u(static_cast<std::size_t>(n) + 1, 0.0);
    // An empty vector reports failure to loese. Otherwise u is indexed from 1 like the equations,
    // with zeros at the fixed ones.
    if (info != 0) return {};
    for (int j = 0; j < nf; ++j) u[static_cast<std::size_t>(frei[j])] = x[static_cast<std::size_t>(j)];
    return u;
}

// Runs Redure + Bsubre (or dpbsv) on a band and checks both solutions agree.
void loese(benchmark::State& state, const std::vector<double>& s0, const Feld<double>& last0, const Feld<int>& rc,
           const Feld<double>& vorv, int n, int band, bool mit_lapack) {
    const std::vector<double> ref = lapack(s0, last0, rc, n, band);
    std::vector<double> s;
    Feld<double> last, loes(n), rea(n);
    {
        // Redure and Bsubre work on copies, because the reduction changes s and last; the timed
        // loop therefore copies them again in each pass.
        s = s0;
        last = last0;
        if (Redure(s, last, vorv, rc, band, n, static_cast<int>(s.size())) != 0 || ref.empty()) {
            state.SkipWithError("the system is not positive definite");
            return;
        }
        Bsubre(rc, vorv, loes, rea, last, s, n, band, static_cast<int>(s.size()));
        double gross = 0, diff = 0;
        for (int i = 1; i <= n; ++i) {
            gross = std::max(gross, std::fabs(ref[static_cast<std::size_t>(i)]));
            diff = std::max(diff, std::fabs(ref[static_cast<std::size_t>(i)] - loes(i)));
        }
        // The limit is relative to the largest component: at 0.05 a difference above 5e-11 stops
        // the benchmark before anything is timed.
        if (diff > 1e-9 * gross) {
            state.SkipWithError("Redure/Bsubre and dpbsv differ by more than 1e-9 relative");
            return;
        }
    }
    for (auto _ : state) {
        if (mit_lapack) {
            // This time includes picking the free equations and packing the band, while the other
            // branch includes copying s0 and last0.
            benchmark::DoNotOptimize(lapack(s0, last0, rc, n, band));
        } else {
            s = s0;
            last = last0;
            Redure(s, last, vorv, rc, band, n, static_cast<int>(s.size()));
            Bsubre(rc, vorv, loes, rea, last, s, n, band, static_cast<int>(s.size()));
            benchmark::DoNotOptimize(loes.data());
        }
    }
    state.counters["band"] = band;
    state.counters["equations"] = n;
}

void BM_Solve_Frame(benchmark::State& state) {
    Ordner o;
    Nil z = zusammengebaut();
    // Only the first laenge values belong to the band; the matrix area may be larger.
    std::vector<double> s(z.matrix.begin(), z.matrix.begin() + z.laenge);
    loese(state, s, z.rl, z.rc, z.vorv, 3 * z.N, z.band, state.range(0) != 0);
    orv::io::close_all();
}
BENCHMARK(BM_Solve_Frame)->Arg(0)->Arg(1)->ArgName("lapack");

// A positive definite band of the frame's 180 equations as wide as the matrix area
// behind the fixed areas of this frame allows.
void BM_Solve_WidestBand(benchmark::State& state) {
    const int n = 180;
    const long platz = kRealArbeit - (5L * 2 + 25L * 60 + 68L * 99 + 8) + 1;
    // b + 1 is tested before b is raised, so the search ends at the widest band that still fits.
    int b = 0;
    while (Bandlaenge(n, b + 1) <= platz) ++b;
    std::vector<double> s(static_cast<std::size_t>(Bandlaenge(n, b)));
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    // A row has at most 2b neighbours of size up to 1, so the diagonal 2b + 2 outweighs their sum
    // and the matrix is positive definite: for b = 17, 36 against 34.
    for (int i = 1; i <= n; ++i)
        for (int j = i; j <= std::min(n, i + b); ++j)
            s[static_cast<std::size_t>(Bandpos(i, j, n) - 1)] = i == j ? 2.0 * b + 2.0 : d(rng);
    Feld<double> last(n), vorv(n);
    Feld<int> rc(n);
    for (int i = 1; i <= n; ++i) last(i) = d(rng);
    for (int i = 1; i <= 15; ++i) rc(i) = 1;  // the five fixed feet
    loese(state, s, last, rc, vorv, n, b, state.range(0) != 0);
}
BENCHMARK(BM_Solve_WidestBand)->Arg(0)->Arg(1)->ArgName("lapack");

void BM_Assembly(benchmark::State& state) {
    Ordner o;
    Nil z = zusammengebaut();
    // The input is read once, outside the timing; each pass assembles the same z for the same
    // lambda.
    for (auto _ : state) benchmark::DoNotOptimize(Steifm(z));
    orv::io::close_all();
}
BENCHMARK(BM_Assembly);

void BM_Nilthp_EightCombinations(benchmark::State& state) {
    Ordner o;
    std::vector<std::string> dateien;
    // The loads rise from q = 32.5, h = 5 to q = 50, h = 40. The texts are made beforehand, but
    // writing them to ARB1 before each Nilthp call is timed.
    for (int c = 1; c <= 8; ++c) dateien.push_back(analysedatei(30.0 + 2.5 * c, 5.0 * c, 1.0, 0.1));
    int schritte = 0;
    for (auto _ : state) {
        arb8();
        double mw = -1.0e10;
        int mk = 0, ms = 0, mn = 0;
        for (int c = 1; c <= 8; ++c) {
            schreibe("ARB1", dateien[static_cast<std::size_t>(c - 1)]);
            Nilthp(c, mw, mk, ms, mn);
        }
        schritte = arb_ne().arb8.satz;
    }
    state.counters["ARB8 records"] = schritte;
    orv::io::close_all();
}
BENCHMARK(BM_Nilthp_EightCombinations)->Unit(benchmark::kMillisecond);

}  // namespace
