// The allowable soil pressure by DIN 1054 from the table file FDATA2 of a fresh
// installed tree: the table look-up against the pre-design kernel, the factors and
// checks worked by hand, and the refusals.
#include "footing/calc/blocks.h"

#include "footing/kernel/fundament_fixture.h"
#include "footing/kernel/soil_pressure.h"
#include "masklib/common/installed_tree.h"
#include "masklib/services/paths.h"
#include "protocol_fixture.h"
#include "platform/io/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace orv::footing {
namespace {

// Fixture for calling fun272 against the installed table file. The set-up values are neutral, so a
// test changes only the inputs it is about. BV lives for a whole test, so values set for one case
// stay in place for the next unless they are overwritten.
class Din1054 : public mask::testing::InstalledTree {
protected:
    void SetUp() override {
        InstalledTree::SetUp();
        // An ASSERT that fails in the base SetUp only leaves that function, so without this check
        // the set-up would go on with an incomplete tree.
        if (HasFatalFailure()) return;
        int istat = 0;
        mask::Pfadx(1, istat, 7, "rechnen");  // the installed path file names slot 3
        ASSERT_EQ(istat, 0);
        // The hook records the stop text as an owned string, since the view need not outlive the
        // call. It then returns, so the tests can look at the state after a refusal.
        set_stop_hook([this](std::string_view text) { stops_.emplace_back(text); });
        // Load case 1: 1000 kN, no horizontal load; soil 18 kN/m3; no increase; ground
        // water far below.
        BV[10] = 1000;
        BV[50] = 1;
        // Both are factors with 1 for no increase. Their excesses over 1 are added: 1.1 and 1.2
        // give 1.3, not 1.32.
        BV[111] = 1;
        BV[112] = 1;
        BV[113] = 18;
        // The base lies at BV(116) - t and is compared with the water level BV(115). With 0 and
        // 100 the water stays over 97 m below the base for the depths used here.
        BV[115] = 0;
        BV[116] = 100;
    }
    void TearDown() override {
        // The stop hook holds this fixture and a page flush hook may hold a test's locals. Both
        // are removed here so that neither outlives what it refers to, even when an ASSERT ends a
        // test early.
        set_stop_hook({});
        set_page_flush_hook({});
        InstalledTree::TearDown();
    }
    // fun272 for load case 1 with widths b1, b1r (BZ) and b2, b2r (BY); the status.
    int Zul(float code, float t, float b1, float b1r, float b2, float b2r) {
        BV[110] = code;
        BV[114] = t;
        // -7 is none of the expected statuses, so getting it back shows that fun272 left the
        // status untouched, which is how the tests recognise a refusal.
        int status = -7;
        fun272(b1, b1r, b2, b2r, BV[50], 1.0f, BV, 0.0f, status);
        return status;
    }
    Rechenwerte BV;
    std::vector<std::string> stops_;
};

// The kernel serves as the reference. With a vertical load, factors of 1 and distant ground water,
// both sides come down to the interpolated table value.
TEST_F(Din1054, TablesGiveThePreDesignPressures) {
    struct Tafel {
        // The whole part of the code picks the table and the tenth the consistency: 4.2 is table 4
        // with consistency 2.
        float code;
        int m, konsistenz;
    };
    const Tafel tafeln[] = {{1.0f, 1, 0}, {2.0f, 2, 0}, {3.0f, 3, 0}, {4.1f, 4, 1}, {4.2f, 4, 2}, {4.3f, 4, 3},
                            {5.1f, 5, 1}, {5.2f, 5, 2}, {5.3f, 5, 3}, {6.1f, 6, 1}, {6.2f, 6, 2}, {6.3f, 6, 3}};
    int verglichen = 0;
    for (const Tafel& tafel : tafeln) {
        for (int ib = 0; ib <= 15; ++ib) {
            // Widths run from 0.4 to 4.9 m and depths from 0.5 to 2.0 m, so points on table rows
            // and points between them are both compared.
            const float b = std::min(0.4f + 0.3f * static_cast<float>(ib), 5.0f);
            for (int it = 0; it <= 6; ++it) {
                const float t = 0.5f + 0.25f * static_cast<float>(it);
                kernel::test::Fundament f(b, b, 1000.0f);
                BodenDaten boden{};
                boden.dinTabelle = tafel.m;
                boden.konsistenz = tafel.konsistenz;
                boden.formbeiwert = 1.0f;
                boden.tiefenbeiwert = 1.0f;
                boden.grundwasserTiefe = 10000.0f;
                // The kernel gets a pointer, so boden has to live until the call below is done.
                f.k.boden = &boden;
                kernel::BodenpressungLage lage{b, b, t, 1000.0f, 0.0f};
                float kern = -1;
                ASSERT_EQ(kernel::ZulBodenpressungDIN1054(f.k, lage, kern, f.e), 0) << tafel.code << " " << b << " " << t;
                EXPECT_EQ(Zul(tafel.code, t, b, b, b, b), 0);
                EXPECT_NEAR(BV[37], kern, 0.01) << "code " << tafel.code << ", b " << b << ", t " << t;
                ++verglichen;
            }
        }
    }
    // Guards against a loop that compares fewer points than intended: 12 codes, 16 widths, 7
    // depths.
    EXPECT_EQ(verglichen, 12 * 16 * 7);
    EXPECT_TRUE(stops_.empty());
}

// The expected values are products of a table value and its factors, so a miss points to one rule.
// Horizontal load and ground water reduce table 2 but not table 1. Code 1.2 takes the smaller of
// the two results: 1.3 * 310 = 403 against 1.1 * 570 = 627. For H above V the result must be held
// at 0, as (1 - 2)^2 would otherwise give back the full pressure.
TEST_F(Din1054, FactorsAndConditionsOfTheNonCohesiveTables) {
    struct Fall {
        const char* name;
        float code, t, b1, b1r, b2, b2r;
        float HB, HA;  // BV(14), BV(40)
        // Water at or above BV(116) - t takes 0.4 off the sum of the factors: 6 - 1 = 5 equals the
        // water level 5, so 1.1 becomes 0.7.
        float gw, ok;  // BV(115), BV(116)
        float dicht, seiten;  // BV(111), BV(112)
        // The status reports an unmet condition and does not withhold the pressure. Status 1 wins
        // over 2: with t = 0.8 below 1.4 * 2 * 0.3 = 0.84, the ground water case reports 1 but
        // still keeps its 0.6 factor.
        int status;
        double zul;
    };
    const Fall faelle[] = {
        // Table 1, b 2.0, t 1.0: 310; both increases (0.2 + 0.1).
        {"table 1 alone", 1.0f, 1.0f, 2, 2, 3, 3, 0, 0, 0, 100, 1.1f, 1.2f, 0, 1.3 * 310},
        {"table 1 sets no status", 1.0f, 0.8f, 3, 3, 2, 2, 300, 0, 5.001f, 5.8f, 1, 1, 0, 280 + 0.3 * 30 / 0.5},
        // Table 2: 570; 0.6 b > t drops the side-ratio increase.
        {"table 2 alone", 2.0f, 1.0f, 2, 2, 3, 3, 0, 0, 0, 100, 1.1f, 1.2f, 0, 1.1 * 570},
        {"comparison: table 1 smaller", 1.2f, 1.0f, 2, 2, 3, 3, 0, 0, 0, 100, 1.1f, 1.2f, 0, 1.3 * 310},
        // H/V = 0.3: (1 - 0.3)^2 on table 2.
        {"comparison: table 2 smaller", 1.2f, 1.0f, 2, 2, 3, 3, 300, 0, 0, 100, 1.1f, 1.2f, 0, 1.1 * 0.49 * 570},
        {"ground water at the base: 40 % off", 2.0f, 1.0f, 2, 2, 3, 3, 0, 0, 5, 6, 1.1f, 1, 0, 0.7 * 570},
        // t 0.8: 500 + 0.3 * 70 / 0.5 = 542.
        {"ground water 1 mm above the base", 2.0f, 0.8f, 2, 2, 3, 3, 0, 0, 5.001f, 5.8f, 1.1f, 1, 2, 0.7 * 542},
        // b = b1r = 1.0, 2 b1r < b2r: 1 - H/V.
        {"long footing, load along it", 2.0f, 1.0f, 2, 1, 3, 3, 300, 0, 0, 100, 1.1f, 1.2f, 0, 1.3 * 0.7 * 370},
        {"long footing, both components", 2.0f, 1.0f, 2, 1, 3, 3, 300, 5, 0, 100, 1.1f, 1.2f, 0,
         1.3 * std::pow(1 - std::sqrt(300.0 * 300 + 25) / 1000, 2) * 370},
        {"long the other way", 2.0f, 1.0f, 3, 3, 2, 1, 0, 300, 0, 100, 1.1f, 1.2f, 0, 1.3 * 0.7 * 370},
        // Smallest width b2r (index 4): t < 1.4 * 2 * 300 / 1000.
        {"depth check on the BY load", 2.0f, 0.8f, 3, 3, 2, 2, 300, 0, 0, 100, 1, 1, 1, 0.49 * 542},
        {"depth check replaces ground water", 2.0f, 0.8f, 3, 3, 2, 2, 300, 0, 5.001f, 5.8f, 1, 1, 1, 0.49 * 0.6 * 542},
        // The smallest is index 2 here: the BZ load (0) enters the check.
        {"equal widths: the last one counts", 2.0f, 0.8f, 2, 2, 3, 3, 300, 0, 0, 100, 1, 1, 0, 0.49 * 542},
        {"H = V leaves nothing", 2.0f, 1.0f, 2, 2, 3, 3, 1000, 0, 0, 100, 1, 1, 0, 0},
        {"H = 2 V leaves nothing", 2.0f, 1.0f, 2, 2, 3, 3, 2000, 0, 0, 100, 1, 1, 0, 0},
        {"H = 2 V along a long footing", 2.0f, 1.0f, 2, 1, 3, 3, 2000, 0, 0, 100, 1, 1, 0, 0},
        // Depth 2.0 m adds nothing, 2.5 m adds 0.5 * 18.
        {"t = 2.0", 1.0f, 2.0f, 2, 2, 3, 3, 0, 0, 0, 100, 1, 1, 0, 360},
        {"t = 2.5", 1.0f, 2.5f, 2, 2, 3, 3, 0, 0, 0, 100, 1, 1, 0, 360 + 9},
        // 5.25 m lies between the last two rows: (176 + 165) / 2.
        {"width from the last row", 1.0f, 0.5f, 5.25f, 5.25f, 5.3f, 5.3f, 0, 0, 0, 100, 1, 1, 0, 170.5},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // All six inputs are rewritten for each case, because BV still holds those of the case
        // before.
        BV[14] = f.HB;
        BV[40] = f.HA;
        BV[115] = f.gw;
        BV[116] = f.ok;
        BV[111] = f.dicht;
        BV[112] = f.seiten;
        EXPECT_EQ(Zul(f.code, f.t, f.b1, f.b1r, f.b2, f.b2r), f.status);
        EXPECT_NEAR(BV[37], f.zul, 0.01);
    }
    EXPECT_TRUE(stops_.empty());
}

// Above 2.0 m width the value falls by 10 % per metre: at 3.25 m, 210 * 0.875 = 183.75. The depth
// supplement is added after the factors and is not scaled by them: 1.2 * 0.9 * 280 + 0.5 * 18 =
// 311.4. H/V = 260 / 1000 exceeds 1/4 and sets status 3, yet the 280 stays unreduced.
TEST_F(Din1054, CohesiveRows) {
    struct Fall {
        const char* name;
        float code, t, b, H, seiten;
        int status;
        double zul;
    };
    const Fall faelle[] = {
        {"3.0: silt", 3.0f, 1.5f, 1.0f, 0, 1, 0, 220},
        {"4.1: row 2", 4.1f, 0.5f, 0.4f, 0, 1, 0, 150},
        {"5.2: row 6 up to 2.0 m", 5.2f, 1.0f, 2.0f, 0, 1, 0, 210},
        {"5.2 at 3.0 m: 90 %", 5.2f, 1.0f, 3.0f, 0, 1, 0, 189},
        {"5.2 at 3.25 m: 87.5 %", 5.2f, 1.0f, 3.25f, 0, 1, 0, 183.75},
        {"side-ratio factor and depth", 5.2f, 2.5f, 3.0f, 0, 1.2f, 0, 1.2 * 0.9 * 280 + 9},
        {"6.3: row 10", 6.3f, 2.0f, 1.0f, 0, 1, 0, 300},
        {"H : V above 1 : 4", 4.2f, 1.0f, 1.0f, 260, 1, 3, 280},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        BV[14] = f.H;
        BV[112] = f.seiten;
        BV[111] = 1.5f;  // dense bedding does not apply to cohesive soil
        BV[115] = 5;
        BV[116] = 5 + f.t;  // nor does ground water at the base
        EXPECT_EQ(Zul(f.code, f.t, f.b, f.b, f.b, f.b), f.status);
        EXPECT_NEAR(BV[37], f.zul, 0.01);
    }
}

// Code, depth and widths are all out of range and the table file is gone, so any reading or
// checking in mode 0 would show up as a stop, a message or a changed value.
TEST_F(Din1054, OnlyModeOneReadsAndRefuses) {
    std::filesystem::remove(m4k() / "FDATA2");
    BV[50] = 0;
    BV[37] = 250;
    EXPECT_EQ(Zul(9.9f, 0.0f, 9, 9, 9, 9), -7);
    EXPECT_EQ(BV[37], 250);
    EXPECT_TRUE(stops_.empty());
    EXPECT_TRUE(messages_.empty());
}

// The limits differ in kind: a width of exactly 5.5 m is refused, while a depth of exactly 0.5 m
// is accepted. Code 4.0 fails because tables 4 to 6 need a consistency digit.
TEST_F(Din1054, RefusedOutsideTheTables) {
    struct Fall {
        const char* name;
        float code, t, b;
        const char* text;
    };
    const Fall faelle[] = {
        {"width 5.5 m", 1.0f, 1.0f, 5.5f,
         "DIN 1054: kleinste Fundamentbreite b = 5.500 m liegt ausserhalb der Tafeln (zulaessig: unter 5.5 m)"},
        {"depth 0.45 m", 1.0f, 0.45f, 2.0f,
         "DIN 1054: Einbindetiefe t = 0.450 m liegt ausserhalb der Tafeln (zulaessig: ab 0.5 m)"},
        {"code 2.3", 2.3f, 1.0f, 2.0f,
         "DIN 1054: Tabelle 2.3 unbekannt (zulaessig: 1.0, 1.2, 2.0, 3.0, 4.1 bis 4.3, 5.1 bis 5.3, 6.1 bis 6.3)"},
        {"code 4.0", 4.0f, 1.0f, 2.0f,
         "DIN 1054: Tabelle 4.0 unbekannt (zulaessig: 1.0, 1.2, 2.0, 3.0, 4.1 bis 4.3, 5.1 bis 5.3, 6.1 bis 6.3)"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        stops_.clear();
        // A marker for the old result: a refusal must leave the earlier pressure in place as well
        // as the status.
        BV[37] = 250;
        EXPECT_EQ(Zul(f.code, f.t, f.b, f.b, f.b, f.b), -7);
        EXPECT_EQ(BV[37], 250);
        ASSERT_EQ(stops_.size(), 1u);
        EXPECT_EQ(stops_[0], f.text);
    }
}

// The file holds one number per line, so cutting it after 100 lines makes value 101 the first one
// missing.
TEST_F(Din1054, ShortOrDamagedTableFileIsRefused) {
    const std::string voll = read(m4k() / "FDATA2");
    std::string kurz;
    for (std::size_t at = 0, n = 0; n < 100; ++n) {
        const std::size_t e = voll.find('\n', at);
        // Includes the line break, so that the shortened file keeps its one-number-per-line form.
        kurz += voll.substr(at, e + 1 - at);
        at = e + 1;
    }
    write(m4k() / "FDATA2", kurz);
    BV[37] = 250;
    EXPECT_EQ(Zul(3.0f, 1.0f, 2, 2, 2, 2), -7);
    EXPECT_EQ(BV[37], 250);
    ASSERT_EQ(stops_.size(), 1u);
    EXPECT_EQ(stops_[0], "FDATA2: Wert 101 fehlt (die Datei muss 132 Zahlen enthalten, eine je Zeile)");

    // The cohesive block is read only for the cohesive codes.
    stops_.clear();
    EXPECT_EQ(Zul(1.0f, 1.0f, 2, 2, 2, 2), 0);
    EXPECT_TRUE(stops_.empty());

    // Here the second value is already unreadable, and it falls in the part that code 1.0 needs.
    write(m4k() / "FDATA2", "   200.0000    \n   zweihundert \n");
    stops_.clear();
    Zul(1.0f, 1.0f, 2, 2, 2, 2);
    ASSERT_EQ(stops_.size(), 1u);
    EXPECT_EQ(stops_[0], "FDATA2: Wert 2 ist keine Zahl (die Datei muss 132 Zahlen enthalten, eine je Zeile)");
    // The refusal path must close the unit too, or the next opening would meet a unit still in
    // use.
    EXPECT_FALSE(io::is_open(kFdata2Unit));
}

// Checks the order on the store unit: write the page back while the unit is open, then close it,
// then go on to the table.
TEST_F(Din1054, StorePageWrittenBackAndItsUnitClosedFirst) {
    ASSERT_TRUE(io::open(kStoreUnit, "C:\\ORVALIS\\M4K\\ARB10", {io::Status::Replace, io::Form::Unformatted, io::Access::Direct, 80}).ok());
    int zurueck = 0;
    set_page_flush_hook([&] {
        // Checked inside the hook, since after the call one could no longer tell whether the unit
        // was closed before or after the write-back.
        EXPECT_TRUE(io::is_open(kStoreUnit));
        ++zurueck;
    });
    Zul(1.0f, 1.0f, 2, 2, 2, 2);
    EXPECT_EQ(zurueck, 1);
    EXPECT_FALSE(io::is_open(kStoreUnit));
    // The lambda refers to the local counter and expects an open store unit, which no longer holds
    // for the next call.
    set_page_flush_hook({});
    // A caller holding FDATA2 open on unit 9 already: read from its start all the same.
    int istat = 0;
    mask::Openan(kFdata2Unit, istat, 6, "FDATA2", mask::kOld, mask::kFormatted, mask::kSequential, 0, 3);
    std::string zeile;
    // Moves the unit past the first value. Reading on from there would shift the table by one, and
    // the 310 for b = 2.0 and t = 1.0 would not come out.
    io::read_record(kFdata2Unit, zeile);
    EXPECT_EQ(Zul(1.0f, 1.0f, 2, 2, 2, 2), 0);
    EXPECT_NEAR(BV[37], 310, 0.01);
    // The unit ends up closed even though the caller had opened it, so a caller cannot go on
    // reading from it afterwards.
    EXPECT_FALSE(io::is_open(kFdata2Unit));
}

class Din1054Zeile : public testing::Protocol {};

TEST_F(Din1054Zeile, OneLinePerCode) {
    // Codes 1 to 3 are the statuses fun272 sets. The 7 shows that an unlisted code gets the line
    // of code 1 and is not skipped.
    for (int code : {1, 2, 3, 7}) Din1054m(kUnit, code);
    const std::vector<std::string> erwartet = {
        "    DIN 1054 ABS. 4.2.1c (t <1.4*b*H/V) NICHT EINGEHALTEN",
        "    DIN 1054 ABS. 4.2.1d (t < 0.8  BZW. t < b) NICHT EINGEHALTEN",
        "    DIN 1054 ABS. 4.2.2  (H : V > 1 : 4) NICHT EINGEHALTEN",
        "    DIN 1054 ABS. 4.2.1c (t <1.4*b*H/V) NICHT EINGEHALTEN",
    };
    EXPECT_EQ(lines(), erwartet);
}

}  // namespace
}  // namespace orv::footing
