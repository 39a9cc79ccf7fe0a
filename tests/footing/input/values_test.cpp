// The calculation values from the input and back, the plausibility test of the load
// tables, the options file as the default, the answer buttons of the confirmation box,
// and the interface file through the reinforcement-interface stand-in.
#include "footing/input/fundih.h"
#include "footing/input/input.h"
#include "footing/input/values.h"

#include "footing/input/footing_screen.h"
#include "masklib/common/mask_fixture.h"
#include "masklib/services/loadxfer.h"
#include "outside/rnfxchg.h"
#include "outside/xferbank.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>

namespace orv::footing {
namespace {

namespace fs = std::filesystem;

class Werte : public mask::testing::MaskFolder {
protected:
    void SetUp() override {
        MaskFolder::SetUp();
        testing::new_position_areas();
    }
    void TearDown() override {
        mask::Lwfree();
        rnfxchg::set_failing_call(0);
        MaskFolder::TearDown();
    }
    static Array1<std::int32_t, 100>& w() { return fundih().IFDM1; }
    static Array1<float, 120>& BV() { return fdmlst().BV; }
    static Array1<float, 59>& R() { return grfgeo().RFDM; }
    static Lasttabelle& T(int k) { return fdmlst().tabelle(k); }
    // A load-transfer table with cell (i, j, k) holding an entered value.
    static void Binden(int i, int j, int k, double wert) {
        if (!mask::lw_allocated()) mask::Lwinit(0, 5, 11, 7);
        xferbank::BindRecord* r = mask::lw_record(i, j, k);
        ASSERT_NE(r, nullptr);
        r->set_load_case(i);
        r->set_row(j);
        r->set_column(k);
        r->set_kind(-(j * 10 + k));
        r->set_factor(1.0);
        r->set_value(wert);
    }
};

TEST_F(Werte, IhtobvFillsTheLoadCasesInOrderOfTheSwitchedOnOnes) {
    // Load cases 1 and 3 on, two-axis eccentricity, a value in every table.
    w()[20] = 1;
    w()[22] = 1;
    w()[30] = 3;
    w()[16] = 1;
    w()[18] = 7;
    for (int k = 1; k <= 7; ++k) {
        T(k)(11, 1) = 10.0f * k;
        T(k)(11, 3) = 100.0f * k;
    }
    Ihtobv(0);
    struct Fall {
        int bv;
        float wert;
    };
    const Fall faelle[] = {
        {10, 10.0f}, {11, 100.0f}, {12, 0.0f}, {13, 0.0f},  // N; load cases 2, 4 off
        {14, 20.0f}, {15, 200.0f},                         // Hx
        {18, -40.0f}, {19, -400.0f},                       // minus My
        {22, 50.0f}, {23, 500.0f},                         // Mx
        {40, 30.0f}, {41, 300.0f},                         // Hy
        {51, -60.0f}, {52, -600.0f},                       // minus second My
        {117, 70.0f}, {118, 700.0f},                       // second Mx
        {44, 1.0f}, {45, 7.0f},                            // load groups
        {7, 1.0f}, {6, 0.0f}, {1, 25.0f}, {3, 17.5f}, {2, 4.0f}, {4, 500.0f},
    };
    for (const Fall& f : faelle) EXPECT_EQ(BV()[f.bv], f.wert) << "BV(" << f.bv << ")";

    // Centric: only the vertical forces and the load groups.
    w()[30] = 1;
    Ihtobv(0);
    EXPECT_EQ(BV()[10], 10.0f);
    for (int bv : {14, 18, 22, 40, 51, 117}) EXPECT_EQ(BV()[bv], 0.0f) << bv;
    EXPECT_EQ(BV()[44], 1.0f);
}

TEST_F(Werte, IhtobvTakesTheTransferredLoadsOnlyInMode1) {
    w()[30] = 2;
    T(4)(11, 1) = 5.0f;
    T(1)(11, 1) = 100.0f;
    // Mode 0 and mode 1 agree while nothing is bound.
    Ihtobv(1);
    const float ohne = BV()[18];
    Ihtobv(0);
    EXPECT_EQ(BV()[18], ohne);
    // Detail rows: minus (row 11 + the transferred sum of column 4).
    w()[25] = 1;
    Binden(1, 2, 4, 1.5);
    Binden(1, 3, 4, 2.0);
    Ihtobv(1);
    EXPECT_FLOAT_EQ(BV()[18], -(5.0f + 3.5f));
    Ihtobv(0);
    EXPECT_EQ(BV()[18], -5.0f);
    // Without detail rows a bound load-case line gives its own value.
    w()[25] = 0;
    Binden(1, 11, 1, 250.0);
    Ihtobv(1);
    EXPECT_EQ(BV()[10], 250.0f);
    double summe = -1.0;
    Lwsum(1, 4, summe);
    EXPECT_DOUBLE_EQ(summe, 3.5);
}

TEST_F(Werte, IhtobvTypesSocketsAndSoilClasses) {
    R()[5] = 0.3f;
    R()[7] = 0.4f;
    R()[12] = 0.1f;
    R()[13] = 0.2f;
    R()[21] = 1.1f;
    R()[22] = 1.2f;
    struct Fall {
        const char* name;
        int typ, klasse, variante, unterklasse;
        float bv110, bv72, bv73;
    };
    const Fall faelle[] = {
        {"type 1, class 1", 1, 1, 0, 1, 1.0f, 0.8f, 0.5f},
        {"class 1 with the variant", 1, 1, 1, 1, 1.2f, 0.8f, 0.5f},
        {"class 3", 5, 3, 0, 1, 3.0f, 0.8f, 0.5f},
        {"class 5, sub-class 2; type 2 with the socket's widths", 2, 5, 0, 2, 5.2f, 1.5f, 1.4f},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        w()[1] = f.typ;
        w()[33] = f.klasse;
        w()[34] = f.variante;
        w()[35] = f.unterklasse;
        w()[24] = 1;
        T(1)(11, 5) = 9.0f;
        R()[35] = 0.05f;
        Ihtobv(0);
        EXPECT_EQ(BV()[110], f.bv110);
        EXPECT_FLOAT_EQ(BV()[72], f.bv72);
        EXPECT_FLOAT_EQ(BV()[73], f.bv73);
        const bool sockel = f.typ == 2;
        EXPECT_EQ(BV()[26], sockel ? 1.0f : 0.0f);
        EXPECT_EQ(BV()[36], sockel ? 9.0f : 0.0f);
        EXPECT_EQ(BV()[100], sockel ? 0.05f : 0.0f);
        EXPECT_EQ(BV()[61], sockel ? 1.0f : 0.0f);
    }
    // The tables off: BV(110) keeps its value.
    w()[32] = 0;
    BV()[110] = 4.4f;
    Ihtobv(0);
    EXPECT_EQ(BV()[110], 4.4f);
}

TEST_F(Werte, BvtoihGivesType2ItsJointWidths) {
    w()[1] = 2;
    R()[5] = 0.4f;
    R()[7] = 0.3f;
    BV()[57] = 1.2f;  // outer widths y, x
    BV()[58] = 1.0f;
    BV()[59] = 0.2f;  // wall thicknesses x, y
    BV()[60] = 0.25f;
    BV()[27] = 2.5f;
    BV()[28] = 3.0f;
    Bvtoih();
    EXPECT_EQ(R()[1], 3.0f);
    EXPECT_EQ(R()[2], 2.5f);
    EXPECT_FLOAT_EQ(R()[34], (1.0f - 0.4f - 0.4f) / 2.0f);
    EXPECT_FLOAT_EQ(R()[32], R()[34]);
    EXPECT_FLOAT_EQ(R()[33], (1.2f - 0.3f - 0.5f) / 2.0f);
    EXPECT_FLOAT_EQ(R()[31], R()[33]);
    EXPECT_EQ(R()[5], 0.4f) << "the column stays";
}

TEST_F(Werte, TestFBoundsAndTheDetailSwitch) {
    // Detail table 1: 1.0e5 lies outside (open bounds).
    w()[25] = 1;
    w()[6] = 2;
    T(1)(1, 1) = 1.0e5f;
    T(2)(2, 1) = 5.0f;
    EXPECT_EQ(Test_f(1), 2);
    EXPECT_EQ(T(1)(1, 1), 1.0e5f) << "mode 1 clears nothing";
    EXPECT_EQ(Test_f(2), 2) << "mode 2 reports as well";
    EXPECT_EQ(T(1)(1, 1), 0.0f);
    EXPECT_EQ(w()[25], 1) << "row 2 still holds a value";
    EXPECT_EQ(Test_f(1), 1);

    // A load-case line of 1.0e6 and a NaN are outside.
    T(1)(11, 2) = 1.0e6f;
    EXPECT_EQ(Test_f(1), 2);
    T(1)(11, 2) = 999999.0f;
    EXPECT_EQ(Test_f(1), 1);
    T(3)(11, 2) = std::nanf("");
    EXPECT_EQ(Test_f(2), 2);
    EXPECT_EQ(T(3)(11, 2), 0.0f);

    // The only non-zero detail row cleared: no detail rows left.
    T(2)(2, 1) = 2.0e4f;
    EXPECT_EQ(Test_f(2), 2);
    EXPECT_EQ(w()[25], 0);
    EXPECT_EQ(w()[6], 0);
}

TEST_F(Werte, TestFKeepsDetailRowsThatAreOnlyBound) {
    // Load case 1 has two detail rows whose values come from load transfer alone.
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        w()[25] = 1;
        w()[6] = 2;
        Binden(1, 1, 1, 40.0);
        Binden(1, 2, 1, 60.0);
        EXPECT_EQ(Test_f(mode), 1);
        EXPECT_EQ(w()[25], 1);
        EXPECT_EQ(w()[6], 2);
    }
}

TEST_F(Werte, AbbrOkButtonsLieUnderTheBoxCentre) {
    // Box at row 9, column 15, 7 rows, 51 columns.
    const AbbrButtons b = abbr_buttons(9, 15, 7, 51);
    EXPECT_EQ(b.row, 7 + 9 - 2);
    EXPECT_EQ(b.right, 51 / 2 + 15 + 1);
    EXPECT_EQ(b.left, 51 / 2 + 15 - 10);
}

TEST_F(Werte, DefaultOptionsAreWrittenAndSeedTheNextPosition) {
    EXPECT_EQ(save_default_options(), 0);
    EXPECT_EQ(read(prg() / "FDM_SPEI.OPT"), "  1  1  1  0  0  0  0  1  1  1  1  1  1\n");
    w()[43] = 2;
    w()[65] = 0;
    EXPECT_EQ(save_default_options(), 0);
    Fdmtini();
    EXPECT_EQ(w()[43], 2);
    EXPECT_EQ(w()[65], 0);
    EXPECT_EQ(w()[66], 1);
}

TEST_F(Werte, DefaultOptionsOnAWriteProtectedFileAreReportedAndKept) {
    // The read-only attribute is the owner write bit the file layer honours; a folder
    // of the name stands for a file that cannot be replaced.
    for (const char* wie : {"read-only", "folder"}) {
        SCOPED_TRACE(wie);
        const fs::path f = prg() / "FDM_SPEI.OPT";
        fs::remove_all(f);
        if (std::string(wie) == "folder") {
            fs::create_directory(f);
        } else {
            write(f, "  1  1  1  0  0  0  0  1  1  1  1  1  1\n");
            ::chmod(f.c_str(), 0444);
        }
        messages_.clear();
        w()[42] = 3;
        EXPECT_NE(save_default_options(), 0);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find("FDM_SPEI.OPT"), std::string::npos) << messages_[0];
        EXPECT_EQ(w()[42], 3);
        if (std::string(wie) == "read-only") {
            EXPECT_EQ(read(f), "  1  1  1  0  0  0  0  1  1  1  1  1  1\n");
        }
        ::chmod(f.c_str(), 0755);
    }
}

TEST_F(Werte, InterfaceFileRecordsAndItsFailures) {
    Ihtobv(0);
    BV()[1] = 24.5f;  // the nearest integer, halves away from zero
    ASSERT_EQ(Schcreat(1), 0);
    std::vector<rnfxchg::Record> r;
    std::string error;
    ASSERT_EQ(rnfxchg::read_interface_file("arb19", r, error), 0) << error;
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[1].integer(2), 25);
    EXPECT_EQ(r[2].integer(2), 4);
    EXPECT_EQ(r[2].real(3), 500.0f);
    const std::string erst = read(prg() / "arb19");
    ASSERT_EQ(Schcreat(2), 0) << "mode 2 writes the same file here";
    EXPECT_EQ(read(prg() / "arb19"), erst);

    // A failing call: no interface file is left; a folder of the name fails the close.
    for (int call : {1, 3, 0}) {
        SCOPED_TRACE(call);
        rnfxchg::set_failing_call(call);
        if (call == 0) {
            fs::remove(prg() / "arb19");
            fs::create_directory(prg() / "arb19");
        }
        EXPECT_NE(Schcreat(1), 0);
        EXPECT_FALSE(fs::is_regular_file(prg() / "arb19"));
    }
    rnfxchg::set_failing_call(0);
    fs::remove(prg() / "arb19");
    EXPECT_EQ(Schcreat(1), 0) << "the library is not left open";
}

TEST_F(Werte, InterfaceFileReaderRefusesDamage) {
    ASSERT_EQ(Schcreat(1), 0);
    const std::string gut = read(prg() / "arb19");
    std::vector<rnfxchg::Record> r;
    std::string error;
    struct Fall {
        const char* name;
        std::string bytes;
        int status;
    };
    std::string kippe = gut;
    kippe[40] = static_cast<char>(kippe[40] ^ 1);
    const Fall faelle[] = {
        {"empty", "", rnfxchg::kRnfFormat},
        {"cut short", gut.substr(0, gut.size() - 3), rnfxchg::kRnfDamaged},
        {"a flipped bit", kippe, rnfxchg::kRnfDamaged},
        {"another file", std::string("ORVXB016") + std::string(40, '\0'), rnfxchg::kRnfFormat},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(rnfxchg::parse_interface_file("arb19", f.bytes, r, error), f.status);
        EXPECT_TRUE(r.empty());
        EXPECT_NE(error.find("arb19"), std::string::npos);
    }
}

}  // namespace
}  // namespace orv::footing
