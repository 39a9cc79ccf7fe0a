/*
 * Damages valid files at random and checks that two readers, the one behind load_frame and
 * Fqlesen, either accept a copy or refuse it in an orderly way. The generators have fixed seeds
 * and are used without library distributions, so the same copies come up on every run and the
 * index in a failure message identifies one.
 */
#include "frame/calc/frame_fixture.h"
#include "frame/calc/profile.h"

#include <gtest/gtest.h>

#include <random>

namespace orv::frame::testing {
namespace {

using DamagedFiles = FrameTest;

// Copies of a sound file with bytes changed, cut or doubled: each is read or refused,
// and a refusal leaves the areas as they were.
TEST_F(DamagedFiles, PortmlReadsOrRefusesEveryCopy) {
    portal_frame();
    portm().gv[38] = 229;  // the upgrades run too
    const std::string sound = save_frame("SOUND");
    std::mt19937 rng(1234);
    for (int i = 0; i < 1000; ++i) {
        std::string f = sound;
        const int changes = 1 + static_cast<int>(rng() % 4);
        for (int c = 0; c < changes; ++c) {
            const std::size_t at = rng() % f.size();
            switch (rng() % 3) {
                case 0: f[at] = static_cast<char>(rng()); break;
                case 1: f.resize(at); break;
                default: f.insert(at, f.substr(at, rng() % 64)); break;
            }
            // A cut at position 0 leaves nothing, and the next change would then take a remainder
            // by zero.
            if (f.empty()) f = "K";
        }
        write_file(dir_ / "BAD", f);
        portal_frame();
        // The frame is rebuilt first, since an accepted copy may have altered it; the snapshot is
        // what a refusal has to preserve.
        const PORTM g = portm();
        const int st = load_frame("BAD");
        if (st != kPortmGelesen) EXPECT_TRUE(portm() == g) << i;
    }
}

TEST_F(DamagedFiles, FqlesenReadsOrStopsOnEveryCopyOfTheLibrary) {
    Profilwerte p;
    p.fill(0.01f);
    write_small_library(5, p);
    const std::string sound = read_file(dir_ / kBibName);
    std::mt19937 rng(99);
    for (int i = 0; i < 1000; ++i) {
        std::string f = sound;
        for (int c = 0; c < 1 + static_cast<int>(rng() % 3); ++c) {
            const std::size_t at = rng() % f.size();
            // Keeping the byte at the cut means the copy never becomes empty. Changed bytes are
            // mostly 0 to 5, so that small but wrong numbers turn up often.
            if (rng() % 4 == 0) f.resize(at + 1);
            else f[at] = static_cast<char>(rng() % 8 == 0 ? rng() : rng() % 6);
        }
        write_file(dir_ / kBibName, f);
        reset_portm();
        portm().gv[10] = 2;
        portm().gr[8] = 1.1f;
        portm().gr[17] = 24.0f;
        portm2().qtyp[1] = "P";
        portm2().qname[1] = "HEB200";
        portm2().qtyp[2] = "P";
        portm2().qname[2] = "HEA 200";
        portm2().qlage[2] = 90;
        messages_.clear();
        const int st = Fqlesen();
        // A nonzero status and a message must come together: neither a silent stop nor a message
        // on success is accepted.
        EXPECT_EQ(st != 0, !messages_.empty()) << i;
        // The same file name is written again in the next round, so no unit may still be open on
        // it.
        io::close_all();
    }
}

}  // namespace
}  // namespace orv::frame::testing
