// The main moments of the two-axis footing (Sokl29) for four load cases, one of each
// case family, read from FU1 and written to FU2 with the trace "FF", on the program
// thread of an offscreen window (its progress window draws).
#include <benchmark/benchmark.h>

#include "footing/calc/fu1.h"
#include "footing/calc/sokl29.h"
#include "footing/calc/wordstore.h"
#include "masklib/screen/screen.h"
#include "masklib/services/chain.h"
#include "outside/kernutil.h"
#include "platform/io/pathtable.h"
#include "platform/io/units.h"
#include "platform/ui/runtime.h"
#include "platform/win/filenames.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace orv::footing;

// Edges (W, Q, P, L), slope E3, family and the zero line's two points.
struct Case {
    float W, Q, P, L, E3, K3, x1, y1, x2, y2;
};
// The zero line's points lie on footing edges: family 1 cuts P and L, family 2 cuts W and Q,
// family 3 cuts P and W. Family 4 carries no points; its zeros are not read by record().
constexpr Case kCases[] = {
    {1.3f, -1.7f, 1.1f, -1.3f, 0.3f, 4, 0, 0, 0, 0},
    {1.3f, -0.6f, 1.1f, -0.5f, 2.0f, 1, 0.26f, 1.1f, 1.248f, -0.5f},
    {1.3f, -1.7f, 1.1f, -1.3f, 2.0f, 2, 1.3f, 0.88f, -1.7f, 0.902f},
    {1.3f, -1.7f, 1.1f, -1.3f, 0.3f, 3, 0.675f, 1.1f, 1.3f, 0.1025f},
};

// Builds a load-case record whose derived words agree with each other, so a new case needs just
// its row in kCases.
LoadCaseRecord record(const Case& c) {
    LoadCaseRecord r;
    r.W = c.W; r.Q = c.Q; r.P = c.P; r.L = c.L; r.E3 = c.E3; r.K3 = c.K3;
    r.U1 = -c.E3 * c.P; r.U2 = -c.E3 * c.L; r.U3 = c.E3 * c.W; r.U4 = c.E3 * c.Q;
    if (c.K3 == 4) {
        // These intercepts put the zero line y = 7 - 7x/9 outside the footing: at the corner x =
        // 1.3 it is still at y = 5.99, far above the edge 1.1.
        r.A = 9; r.Y = 7; r.E4 = -r.Y / r.A; r.E5 = r.Y;
    } else {
        r.U5 = c.x1; r.U6 = c.y1; r.U7 = c.x2; r.U8 = c.y2;
        // Line through the two points. For the second case the slope is 1.6 / -0.988 = -1.619, E5
        // = 1.521 and the crossing with y = 0 is A = 0.939. The points need different x and
        // different y, or one of the divisions fails.
        r.E4 = (c.y1 - c.y2) / (c.x1 - c.x2);
        r.E5 = c.y1 - r.E4 * c.x1;
        r.Y = r.E5; r.A = -r.E5 / r.E4;
    }
    r.Z0 = 150; r.M0 = 600;
    return r;
}

// A fresh drive C: with the work folder and the two word files of the four load cases.
struct Folder {
    fs::path old, root;
    Folder() {
        old = fs::current_path();
        std::string t = (fs::temp_directory_path() / "orvbench.XXXXXX").string();
        // mkdtemp replaces the X characters inside t itself, so root may be taken from t after
        // this call and not before.
        if (!::mkdtemp(t.data())) std::abort();
        root = t;
        fs::create_directories(root / "ORVALIS" / "M4K");
        fs::current_path(root / "ORVALIS" / "M4K");
        orv::win::clear_drives();
        orv::win::set_drive('C', root.string());
        const std::string m4k = "C:\\ORVALIS\\M4K\\";
        orv::io::Setpfd(4, static_cast<int>(m4k.size()), m4k);
        // Messages are answered with 1 at once, and the program-end hook below does nothing, so
        // neither waits for a user or ends the benchmark process.
        orv::kernutil::set_message_sink([](orv::kernutil::MessageKind, orv::kernutil::WindowHandle,
                                           const std::string&) { return 1; });
        orv::mask::set_program_end_hook([](int) {});
        // Zero-filled files of full length, 140 and 40 words of 4 bytes, must exist before the
        // open with status Old. The fourth load case ends at word 127 of FU1 and word 36 of FU2,
        // so both fit.
        std::ofstream(root / "ORVALIS" / "M4K" / "FU1", std::ios::binary) << std::string(4 * 140, '\0');
        std::ofstream(root / "ORVALIS" / "M4K" / "FU2", std::ios::binary) << std::string(4 * 40, '\0');
        if (!orv::io::open(13, m4k + "FU1", {orv::io::Status::Old, orv::io::Form::Unformatted,
                                             orv::io::Access::Direct, kPageBytes}).ok())
            std::abort();
        PositionRecord p;
        p.N3 = 4; p.D = 0.6f; p.U = 0.4f; p.V = 0.3f;
        set_word_pointer(13, kFu1PositionWord);
        Fusch19(p, 13);
        for (int J = 1; J <= 4; ++J) {
            set_word_pointer(13, fu1_load_case_word(J));
            Fusch21(record(kCases[J - 1]), 13);
        }
        // Written words may still sit in the store's cached page; they have to be flushed before
        // the unit is closed.
        L44fls();
        orv::io::close(13);
    }
    ~Folder() {
        orv::io::close_all();
        reset_word_store();
        // Leaves the temporary folder before deleting it, so the process is not left in a
        // directory that no longer exists.
        fs::current_path(old);
        fs::remove_all(root);
    }
};

void BM_Sokl29FourLoadCases(benchmark::State& state) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Declared outside the run call, so the files stay in place until the window run has returned.
    Folder f;
    orv::Array2<float, 4, 4> SU{}, LU{};
    for (int J = 1; J <= 4; ++J)
        for (int k = 1; k <= 4; ++k) {
            SU(J, k) = 75;
            LU(J, k) = 1.0f + 0.1f * k;
        }
    std::string name = "SOKL2";
    char* argv[] = {name.data(), nullptr};
    orv::ui::RunOptions o;
    o.program_name = "SOKL2";
    orv::ui::run(1, argv, [&](int, char**) {
        orv::mask::iniqwwin("SOKL2", "R.409");
        orv::mask::Inimsk(0, 0, 0, 0, 0);
        // The loop sits inside the callback, after window and mask are set up, so their start-up
        // is not part of the measured time.
        for (auto _ : state) Sokl29(SU, LU, 1, 5.0f);
        return 0;
    }, o);
}
BENCHMARK(BM_Sokl29FourLoadCases)->Unit(benchmark::kMicrosecond);

}  // namespace
