// The combination loop of the frame calculation (Fgdat and Niltra per combination) on
// the 4-bay, 11-storey frame of the solver benchmark, built in the frame areas, for 100
// and 1024 combinations; with no progress call, with the progress lines formatted and
// handed to a call that drops them, or drawn by the batch progress window into an
// offscreen main window (progress 2).
#include <benchmark/benchmark.h>

#include "frame/calc/fgdat.h"
#include "frame/calc/nilthp.h"
#include "frame/calc/portm.h"
#include "frame/calc/portm2.h"
#include "frame/calc/stop.h"
#include "masklib/screen/progress.h"
#include "masklib/screen/screen.h"
#include "masklib/services/areas.h"
#include "masklib/services/chain.h"
#include "outside/kernutil.h"
#include "platform/io/units.h"
#include "platform/ui/runtime.h"
#include "platform/win/filenames.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace orv::frame;
namespace io = orv::io;

constexpr int kFelder = 4, kGeschosse = 11, kSpalten = kFelder + 1;

// Nodes count from 1, storey by storey: storey 0 holds nodes 1 to 5, storey 11 ends with node 60.
int knoten(int geschoss, int spalte) { return kSpalten * geschoss + spalte + 1; }

// A fresh current folder for the files of the run.
struct Ordner {
    std::filesystem::path alt, neu;
    Ordner() {
        alt = std::filesystem::current_path();
        std::string t = (std::filesystem::temp_directory_path() / "orvbench.XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside t, so t names the new folder afterwards.
        if (!::mkdtemp(t.data())) std::abort();
        neu = t;
        std::filesystem::current_path(neu);
        orv::win::clear_drives();
        orv::win::set_drive('C', neu.string());
        // The sink and the two hooks keep a run going unattended: a message is answered with 1,
        // program end and stop do nothing.
        orv::kernutil::set_message_sink([](orv::kernutil::MessageKind, orv::kernutil::WindowHandle,
                                           const std::string&) { return 1; });
        orv::mask::set_program_end_hook([](int) {});
        set_stop_hook([](std::string_view) {});
    }
    ~Ordner() {
        // Units are closed and the old folder is made current first, because neu is then deleted
        // with its contents.
        io::close_all();
        std::filesystem::current_path(alt);
        std::filesystem::remove_all(neu);
    }
};

// HEB 300 columns, IPE 400 beams; beam load on every beam, a storey load at the left
// column; the combinations take both or the beam load alone.
void rahmen(int kombinationen) {
    // The areas keep their values from one benchmark run to the next, so they are reset before
    // being filled.
    reset_portm();
    PORTM& g = portm();
    PORTM1& t = portm1();
    PORTM2& l = portm2();
    int r = 0;
    for (int s = 0; s < kSpalten; ++s) {
        ++r;
        // One row describes a whole column line: first node, step, last node, the same x at both
        // ends and y down to -38.5. For s = 2 this is 3, 5, 58 at x = 10.
        t.kn(r, 1) = static_cast<std::int16_t>(knoten(0, s));
        t.kn(r, 2) = kSpalten;
        t.kn(r, 3) = static_cast<std::int16_t>(knoten(kGeschosse, s));
        t.kw(r, 1) = t.kw(r, 4) = 5.0f * static_cast<float>(s);
        t.kw(r, 5) = -3.5f * kGeschosse;
    }
    g.gv[34] = r;
    int m = 0, zeile = 0;
    for (int gs = 1; gs <= kGeschosse; ++gs) {
        for (int s = 0; s < kSpalten; ++s) {
            ++zeile;
            // An initializer list is evaluated from left to right, so the fifth value reads m
            // after ++m. m and zeile rise together: storey 1 has columns 1 to 5 and beams 6 to 9,
            // and storey 2 starts with column 10.
            const int w[7] = {++m, knoten(gs - 1, s), knoten(gs, s), 1, m, 0, knoten(gs - 1, s)};
            for (int j = 1; j <= 7; ++j) t.st(zeile, j) = static_cast<std::int16_t>(w[j - 1]);
        }
        for (int s = 0; s < kFelder; ++s) {
            ++zeile;
            const int w[7] = {++m, knoten(gs, s), knoten(gs, s + 1), 2, m, 0, knoten(gs, s)};
            for (int j = 1; j <= 7; ++j) t.st(zeile, j) = static_cast<std::int16_t>(w[j - 1]);
            l.gel(1, m) = static_cast<std::int16_t>(m);
        }
    }
    t.la(1, 1) = 1;
    t.la(1, 2) = 1;
    t.la(1, 3) = 1;
    t.la(1, 4) = kSpalten;
    // The rows are the column section, then the beam section; the copy turns the indices, since
    // l.qw takes the value first and the section second.
    const float qw[2][5] = {{25170.0f, 149.0f, 3934.0f, 1023.0f, 411.0f}, {23130.0f, 84.5f, 2231.0f, 774.0f, 343.0f}};
    for (int k = 1; k <= 2; ++k) {
        g.qnr[k] = static_cast<std::int16_t>(k);
        l.qmat[k] = 1;
        l.qtyp[k] = "A";
        for (int j = 1; j <= 5; ++j) l.qw(j, k) = qw[k - 1][j - 1];
    }
    // The beams of every storey: rows of kFelder members, one member apart per bay.
    for (int gs = 1; gs <= kGeschosse; ++gs) {
        // This repeats the member numbering above, nine per storey with the columns first: storey
        // 1 gives beams 6 to 9, storey 2 gives 15 to 18.
        const int erster = (gs - 1) * (kSpalten + kFelder) + kSpalten + 1;
        l.sl(1, gs) = static_cast<std::int16_t>(erster);
        l.sl(2, gs) = 1;
        l.sl(3, gs) = static_cast<std::int16_t>(erster + kFelder - 1);
        l.slwert(1, gs) = l.slwert(2, gs) = 30.0f;
        l.slart[gs] = "GZ ";
        l.sllf[gs] = 1;
    }
    l.kl(1, 1) = static_cast<std::int16_t>(knoten(1, 0));
    l.kl(2, 1) = kSpalten;
    l.kl(3, 1) = static_cast<std::int16_t>(knoten(kGeschosse, 0));
    l.klwert[1] = 5.0f;
    l.klrich[1] = "XK";
    l.kllf[1] = 2;
    l.mname[1] = " Stahl    ";
    l.mguete[1] = "   St 37   ";
    l.me[1] = 21000.0f;
    l.mfy[1] = 24.0f;
    l.m3[1] = 0.95f;
    l.lfnr[1] = 1;
    l.lftyp[1] = "G ";
    l.lff1[1] = l.lff2[1] = 1.0f;
    l.lfnr[2] = 2;
    l.lftyp[2] = "Q ";
    l.lff1[2] = l.lff2[2] = 1.0f;
    for (int c = 1; c <= kombinationen; ++c) {
        l.kocode[c] = "K1";
        // The mask has one bit per load case: 3 takes cases 1 and 2, 1 takes the beam load of case
        // 1 alone.
        l.komaske[c] = c % 2 == 1 ? 3 : 1;
    }
    g.gv[1] = 1;
    g.gv[10] = 2;
    g.gv[25] = 1;
    // These counts must follow the tables: 60 is the highest node number, 99 the rows of st and 11
    // the beam load rows.
    g.gv[33] = knoten(kGeschosse, kFelder);
    g.gv[36] = zeile;
    g.gv[37] = 1;
    g.gv[38] = kAktuelleVersion;
    g.gv[39] = m;
    g.gv[40] = kGeschosse;
    g.gv[42] = 1;
    g.gv[55] = 2;
    g.gv[56] = kombinationen;
    // gr[1], gr[17] and gr[18] repeat me[1], mfy[1] and m3[1], so a change of material has to be
    // made in both places.
    g.gr[1] = 21000.0f;
    g.gr[3] = g.gr[5] = 1.0f;
    g.gr[4] = 0.1f;
    g.gr[8] = 1.1f;
    g.gr[17] = 24.0f;
    g.gr[18] = 0.95f;
}

// The combinations of the run, timed.
void schleife(benchmark::State& state, int anzahl) {
    int saetze = 0;
    for (auto _ : state) {
        // Replace empties the file and arb_ne() is set afresh, so every pass starts from the same
        // state; opening and closing are part of the measured time.
        io::open(kArb8Kanal, "ARB8", {io::Status::Replace, io::Form::Unformatted, io::Access::Direct, kArbSatz});
        arb_ne() = ArbNe{};
        arb_ne().kombinationen = anzahl;
        arb_ne().arb8.satz = 3 + Indexsaetze(anzahl);
        double mw = -1.0e10;
        int mk = 0, ms = 0, mn = 0;
        for (int c = 1; c <= anzahl; ++c) {
            // Fgdat runs first, and if it returns nonzero Niltra is not called for that
            // combination. The break leaves just the combination loop, so ARB8 is still closed
            // below.
            if (Fgdat(c) != 0 || Niltra(c, mw, mk, ms, mn) != 0) {
                state.SkipWithError("the combination stopped");
                break;
            }
        }
        saetze = arb_ne().arb8.satz;
        io::close(kArb8Kanal);
    }
    state.counters["ARB8 records"] = saetze;
}

// The main window of the program, offscreen, with the configuration of the suite's data.
void fenster() {
    const std::filesystem::path daten = std::filesystem::path(ORV_SOURCE_DIR) / "data";
    // The targets are relative, so an Ordner must already have made its folder current; copy_file
    // would throw on an existing target, which a fresh folder rules out.
    std::filesystem::create_directories("WINDOWS");
    std::filesystem::copy_file(daten / "orvalis.ini", "WINDOWS/orvalis.ini");
    std::filesystem::copy_file(daten / "BCONF", "BCONF");
    orv::win::set_windows_folder((std::filesystem::current_path() / "WINDOWS").string());
    orv::mask::iniqwwin("TRAGLASTRAHMEN DIN 18800 11/90", "R.418");
    orv::mask::Inimsk(0, 0, 0, 0, 0);
}

void BM_Combination_loop(benchmark::State& state) {
    const int anzahl = static_cast<int>(state.range(0));
    const int fortschritt = static_cast<int>(state.range(1));
    Ordner o;
    rahmen(anzahl);
    long zeilen = 0;
    if (fortschritt == 1)
        set_berwi0([&zeilen](const std::string& a, const std::string& b) {
            benchmark::DoNotOptimize(a.data());
            benchmark::DoNotOptimize(b.data());
            ++zeilen;
        });
    // The platform is put into the environment before orv::ui::run starts, and both the window and
    // the timed loop live inside its callback.
    if (fortschritt == 2) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        set_berwi0([&zeilen](const std::string& a, const std::string& b) {
            orv::mask::Berwi0(a, b);
            ++zeilen;
        });
        std::string name = "PORTM2";
        char* argv[] = {name.data(), nullptr};
        orv::ui::RunOptions r;
        r.program_name = name;
        orv::ui::run(1, argv, [&](int, char**) {
            fenster();
            schleife(state, anzahl);
            return 0;
        }, r);
    } else {
        schleife(state, anzahl);
    }
    // The callbacks refer to the local zeilen, so they are removed before it goes out of scope.
    set_berwi0({});
    state.counters["progress lines"] = static_cast<double>(zeilen);
}
BENCHMARK(BM_Combination_loop)
    ->ArgsProduct({{100, 1024}, {0, 1, 2}})
    ->ArgNames({"combinations", "progress"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
