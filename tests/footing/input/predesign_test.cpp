// Input mask 3 (pre-design) and the pre-design message, run in a main window on a fresh
// installed tree with its FDMT_EIN.MSK and vorb_err.hlp, fed by scripts.
#include "footing/input/fundih.h"
#include "footing/input/input.h"

#include "footing/input/footing_screen.h"

#include "footing/input/values.h"
#include "footing/kernel/bridge.h"
#include "footing/kernel/vorbcode.h"
#include "masklib/screen/later.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/screen.h"
#include "masklib/services/loadxfer.h"
#include "outside/xferbank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::footing {
namespace {

using namespace orv::mask;
namespace fs = std::filesystem;

// Scripts that leave the mask end with this key; the code then expected back is 1, against 5 for
// PgUp in field 1 and 3 for Esc.
constexpr const char* kForward = "key PgDn\n";
constexpr const char* kVorbemessung = "click 66 6\n";

// The value is typed as text and closed with Enter, so the next piece of a script lands in
// whatever field the mask moves to. The order of calls in a script is therefore the order of the
// field walk.
std::string eingabe(const std::string& wert) { return "type " + wert + "\nkey Enter\n"; }
// Passes n fields without typing, so their values stay as preset: enter(3) followed by
// eingabe("1.3") types into field 4. With n = 0 the string is empty.
std::string enter(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "key Enter\n";
    return s;
}

// Fixture for the mask tests. It works directly on the global position areas, so a test presets
// values, runs the mask through maske3 and reads the outcome from the same areas.
class Vorbemessung : public testing::FootingMaskScreen {
protected:
    void SetUp() override {
        FootingMaskScreen::SetUp();
        // A fatal assertion in the base SetUp returns only from that function; without this check
        // the lines below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        // The sizes match the load tables: 5 load cases, 11 rows, 7 tables.
        // UnreadableTransferStopsBeforeAnyComputation needs the record of cell (1, 11, 1) to
        // exist.
        Lwinit(0, 5, 11, 7);
    }
    // Hands out a reference into the shared area, so R(5) = 0.4f writes the value the mask will
    // read. Indices count from 1, up to 59 here and up to 120 for B.
    static float& R(int k) { return grfgeo().RFDM[k]; }
    static float& B(int k) { return fdmlst().BV[k]; }

    // The centric footing of the bridge's own tests: type 1, a 0.40 x 0.40 m column,
    // 500 kN, 250 kN/m2 given directly, the base 0.8 m below ground.
    static void grundwerte() {
        // Type 1 with the tables off is the starting point; tests that want another type or the
        // tables must set them after this call, or it overwrites them.
        w()[1] = 1;
        w()[32] = 0;
        R(5) = 0.4f;
        R(7) = 0.4f;
        B(37) = 250.0f;
        B(38) = 1.4f;
        B(114) = 0.8f;
        // Row 11 is the load-case line, column 1 the first load case, table 1 the vertical force.
        fdmlst().tabelle(1)(11, 1) = 500.0f;
        // As mask 2 leaves one centric load case.
        w()[11] = 1;
        // Must not be 0 for a pre-design to succeed:
        // FailedPreDesignShowsItsLineAndKeepsTheGeometry clears just this word and gets a refusal.
        w()[31] = 1;
        w()[40] = 1;
    }
    // The DIN 1054 tables on, with values every leave check accepts.
    static void tabellen() {
        // Call this after grundwerte, which switches the tables off again. The depth in B(114) is
        // left as grundwerte set it.
        w()[32] = 1;
        B(113) = 0.0f;
        B(112) = 1.0f;
        B(111) = 1.0f;
        B(116) = 5.0f;
        B(115) = 0.0f;
    }

    // Runs the mask under the script and returns the key code it was left with; the messages
    // raised on the way are compared through meldungen_.
    int maske3(const std::string& script) {
        return run_mask(script, [](int& key) { Fdm_m3(key); });
    }

};

TEST(VorbErrLayout, OneOrTwoLinesAlwaysOnTheScreen) {
    struct Fall {
        const char* name;
        std::string text;
        int row, column, rows, columns;
        std::vector<std::string> zeilen;
        std::vector<int> spalten;
    };
    const std::string a40(40, 'a');
    const std::string siebzig = std::string(54, 'x') + " " + std::string(15, 'y');  // blank at 55
    // The frame is four columns wider than its longest line and the text starts two columns inside
    // it: 40 characters give 44 columns from 19, text at 21. A second line has its own centring,
    // so 40 characters there start at 22. In the last case 76 + 4 would reach column 81 from
    // column 2, hence 79 columns.
    const Fall faelle[] = {
        {"40 characters: one line centred", a40, 21, 19, 3, 44, {a40}, {21}},
        {"60 characters: still one line", std::string(60, 'b'), 21, 9, 3, 64, {std::string(60, 'b')}, {11}},
        {"70 characters split at the last blank before 61", siebzig, 20, 12, 4, 59,
         {std::string(54, 'x') + " ", std::string(15, 'y')}, {14, 34}},
        {"no blank among the first 60: line 1 ends at 60", std::string(100, 'c'), 20, 9, 4, 64,
         {std::string(60, 'c'), std::string(40, 'c')}, {11, 22}},
        {"a second line beyond 76 is cut", "d " + std::string(118, 'e'), 20, 2, 4, 79,
         {"d ", std::string(76, 'e')}, {40, 4}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const VorbErrLayout l = vorb_err_layout(f.text);
        EXPECT_EQ(l.row, f.row);
        EXPECT_EQ(l.column, f.column);
        EXPECT_EQ(l.rows, f.rows);
        EXPECT_EQ(l.columns, f.columns);
        EXPECT_GE(l.column, 1);
        // Last column used by the frame: column 2 with 79 columns ends exactly at 80.
        EXPECT_LE(l.column + l.columns - 1, 80);
        // Fatal on purpose, because the loop below indexes f.zeilen and f.spalten by the position
        // in l.lines.
        ASSERT_EQ(l.lines.size(), f.zeilen.size());
        for (std::size_t i = 0; i < l.lines.size(); ++i) {
            EXPECT_EQ(l.lines[i].text, f.zeilen[i]);
            EXPECT_EQ(l.lines[i].column, f.spalten[i]);
            // The frame takes one row above and one below the text: a single line in a frame at
            // row 21 stands in row 22, two lines in a frame at row 20 stand in 21 and 22.
            EXPECT_EQ(l.lines[i].row, l.row + 1 + static_cast<int>(i));
            EXPECT_LE(l.lines[i].column + static_cast<int>(l.lines[i].text.size()) - 1, 80);
        }
    }
}

TEST_F(Vorbemessung, MessageFileHoldsEveryCodeWithinTheWindow) {
    for (const kernel::VorbcodeEintrag& e : kernel::kVorbcodes) {
        SCOPED_TRACE(e.code);
        const std::string t = vorb_err_text(e.code);
        // Compares without the trailing blanks of the stored line. For an empty or all-blank text
        // find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an empty string
        // instead of an exception.
        EXPECT_EQ(t.substr(0, t.find_last_not_of(' ') + 1), e.text);
        const VorbErrLayout l = vorb_err_layout(t);
        EXPECT_GE(l.column, 1);
        EXPECT_LE(l.column + l.columns - 1, 80);
        // Nothing of the text is cut.
        std::string gezeigt;
        // Joining the pieces without a separator restores the text, because the blank at which a
        // line is split stays at the end of the first piece.
        for (const VorbErrLayout::Line& z : l.lines) gezeigt += z.text;
        EXPECT_EQ(gezeigt, e.text);
    }
    // A code that the file does not hold gives an empty text.
    EXPECT_EQ(vorb_err_text(4711), "");
    // Without the file nothing shows, and no empty file is left behind.
    fs::remove(m4k() / "vorb_err.hlp");
    EXPECT_EQ(vorb_err_text(11200), "");
    EXPECT_FALSE(fs::exists(m4k() / "vorb_err.hlp"));
}

TEST_F(Vorbemessung, FieldWalkAndLeaveChecks) {
    struct Fall {
        const char* name;
        int typ, form;
        bool tabellen;
        // Runs after grundwerte and tabellen, so a case can override a single preset of either.
        std::function<void()> vorher;
        std::string script;
        // Expected messages in order of appearance; the whole list is compared, so an extra
        // message fails the case too.
        std::vector<int> meldungen;
        int key;
    };
    // The two cases with 1.5 belong together: typed into field 4 the value raises -118, but preset
    // in B(112) it lets the mask be left without a message. The depth 0.4 is refused in both
    // places, hence -278 twice.
    const Fall faelle[] = {
        {"circular column: field 2 skipped, Up goes to field 1", 1, 2, false, [] { B(37) = 0.0f; },
         eingabe("0.5") + "key Up\n" + eingabe("0.6") + eingabe("300") + kForward + kForward, {}, 1},
        {"tables off: from field 4 straight to field 15", 1, 1, false, [] {},
         enter(3) + eingabe("1.3") + kForward + kForward, {}, 1},
        {"depth 0.4 refused in the field and on leaving", 1, 1, true, [] { B(114) = 0.4f; },
         enter(6) + "key Enter\n" + kForward + kForward + eingabe("0.8") + kForward + kForward, {-278, -278}, 1},
        {"increase 1.5 refused in its field", 1, 1, true, [] {}, enter(3) + eingabe("1.5") + kForward + kForward,
         {-118}, 1},
        {"increase 1.5 passes the leave check", 1, 1, true, [] { B(112) = 1.5f; }, std::string(kForward) + kForward,
         {}, 1},
        {"punching factor -1.4 stops the leave", 1, 1, false, [] { B(38) = -1.4f; },
         std::string(kForward) + kForward + eingabe("1.2") + kForward + kForward, {-121}, 1},
        {"PgUp in field 1 goes back", 2, 1, false, [] {}, "key PgUp\n", {}, 5},
        {"Esc", 3, 1, false, [] {}, "key Esc\n", {}, 3},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // Starts each case from initialised areas, so that values typed in the case before do not
        // leak into the next.
        Fdmtini();
        grundwerte();
        // Has to follow grundwerte, which sets type 1.
        w()[1] = f.typ;
        w()[37] = f.form;
        R(35) = 0.05f;
        if (f.tabellen) tabellen();
        f.vorher();
        EXPECT_EQ(maske3(f.script), f.key);
        EXPECT_EQ(meldungen_, f.meldungen);
    }
}

TEST_F(Vorbemessung, CircularColumnTakesItsDiameterForBothWidths) {
    grundwerte();
    w()[37] = 2;
    // The first diameter is replaced after going back with Up, so 0.6 is the value that must
    // survive. R(7) was preset to 0.4 and can only reach 0.6 by being set along with R(5).
    EXPECT_EQ(maske3(eingabe("0.5") + "key Up\n" + eingabe("0.6") + kForward + kForward), 1);
    EXPECT_EQ(R(5), 0.6f);
    EXPECT_EQ(R(7), 0.6f);
}

TEST_F(Vorbemessung, PreDesignWritesTheProposalBack) {
    // The bridge's footing with its punching factor as new positions hold it; leaving
    // then asks for the factor.
    grundwerte();
    B(38) = -1.4f;
    // The pre-design itself gives -104 and -105. The PgDn after it runs into the negative factor,
    // gives -121, and 1.2 is typed as the answer before leaving succeeds.
    EXPECT_EQ(maske3(std::string(kVorbemessung) + kForward + eingabe("1.2") + kForward + kForward), 1);
    EXPECT_EQ(meldungen_, (std::vector<int>{-104, -105, -121}));
    // 500 kN on 250 kN/m2 need 2.0 m2, a side of 1.41 m, before any weight of footing and soil.
    // The proposal of 1.5 m gives 2.25 m2. R(4) and R(6) are half of it, because the column stands
    // in the centre.
    EXPECT_NEAR(R(1), 1.5f, 1e-4f);
    EXPECT_NEAR(R(2), 1.5f, 1e-4f);
    EXPECT_NEAR(R(4), 0.75f, 1e-4f);
    EXPECT_NEAR(R(6), 0.75f, 1e-4f);
    EXPECT_NEAR(R(3), 0.45f, 1e-4f);
    // Mask 4 shows it: the widths, the axis distances and the height.
    dump_screens();
    int key = -1;
    EXPECT_EQ(run_in_window("sokl1", "Fundament", "dump m4\nkey Esc\n", [&] { Fdm_m4(1, key); }), 0);
    // The cut includes the leading blank, so a value shifted by one column fails as well as a
    // wrong one.
    EXPECT_EQ(dump_row("m4", 4).substr(25, 6), " 1.500");
    EXPECT_EQ(dump_row("m4", 10).substr(6, 6), " 1.500");
    EXPECT_EQ(dump_row("m4", 3).substr(17, 6), " 0.750");
    EXPECT_EQ(dump_row("m4", 20).substr(7, 5), "0.450");
}

TEST_F(Vorbemessung, DepthTypedInCentimetresReachesTheBridgeInMetres) {
    // Tables on, silt: the depth of 80 cm is the bridge's 0.8 m.
    grundwerte();
    tabellen();
    w()[5] = 2;
    // Must follow the change of unit: it derives the length factor, 0.01 for centimetres, by which
    // the typed 80 becomes 0.8.
    Fdmfmt();
    w()[33] = 2;
    // Clears the 0.8 from grundwerte; otherwise the check below would pass even if the typed depth
    // were lost.
    B(114) = 0.0f;
    EXPECT_EQ(maske3(enter(6) + eingabe("80") + kVorbemessung + kForward + kForward), 1);
    EXPECT_NEAR(B(114), 0.8f, 1e-6f);
    EXPECT_EQ(meldungen_, (std::vector<int>{-104, -105}));
    EXPECT_GT(R(1), 0.4f);
}

TEST_F(Vorbemessung, FailedPreDesignShowsItsLineAndKeepsTheGeometry) {
    // No load case counted: the bridge refuses, the message waits for a key.
    grundwerte();
    w()[31] = 0;
    // A marker the refused pre-design must leave alone.
    R(1) = 2.0f;
    dump_screens();
    // The message is still on the screen when the dump is taken; the Enter then dismisses it and
    // the two PgDn leave the mask.
    EXPECT_EQ(maske3(std::string(kVorbemessung) + "dump meldung\nkey Enter\n" + kForward + kForward), 1);
    // A successful run gives -104 and then -105; here the second one must be missing.
    EXPECT_EQ(meldungen_, std::vector<int>{-104});
    EXPECT_EQ(R(1), 2.0f);
    EXPECT_NE(dump("meldung").find("Vertikallast"), std::string::npos);
}

TEST_F(Vorbemessung, UnreadableTransferStopsBeforeAnyComputation) {
    // N bound to a position whose transfer data do not exist: the library's message,
    // then -280, and nothing computed.
    grundwerte();
    // The cell in which grundwerte puts the 500 kN: load case 1, row 11, table 1.
    xferbank::BindRecord* r = lw_record(1, 11, 1);
    ASSERT_NE(r, nullptr);
    r->set_kind(1);
    r->set_factor(1.0);
    // A copy of the whole array, so a change to any one of its 120 values during the refused run
    // shows.
    const Array1<float, 120> vorher = fdmlst().BV;
    EXPECT_EQ(maske3(std::string(kVorbemessung) + kForward + kForward), 1);
    EXPECT_EQ(meldungen_, std::vector<int>{-280});
    EXPECT_TRUE(fdmlst().BV == vorher);
    EXPECT_EQ(R(1), 0.0f);
}

}  // namespace
}  // namespace orv::footing

namespace orv::footing {
namespace {

TEST_F(Vorbemessung, ScreensMatchTheirReferences) {
    dump_screens();
    // Fixes the time for the comparison with stored screens; it is removed at the end because the
    // environment is shared by the whole test process.
    setenv("ORV_TIME", "21.12.2026 10:30:00", 1);
    struct Fall {
        const char* name;
        int typ;
        bool tabellen;
        int form = 1;
    };
    for (const Fall f : {Fall{"mask3_tables_off", 1, false}, Fall{"mask3_tables_on", 3, true},
                         Fall{"mask3_type2", 2, false}, Fall{"mask3_round", 5, true, 2}}) {
        Fdmtini();
        grundwerte();
        w()[1] = f.typ;
        w()[37] = f.form;
        R(35) = 0.05f;
        if (f.tabellen) tabellen();
        expect_first_screen(f.name, [this](const std::string& script) { maske3(script); });
    }
    unsetenv("ORV_TIME");
}

}  // namespace
}  // namespace orv::footing

namespace orv::footing {
namespace {

TEST(Lshow, ShownLengthsKeepTheirDigitBeforeThePoint) {
    struct Fall {
        int breite, einheit;
        float wert;
        int offset;
        const char* text;
    };
    // The digit before the point depends on the rounded value, not on the raw one: 0.9996 is below
    // 1 but shows as 1.000 with three decimals. In millimetres at width 5 the text has four
    // characters and offset 1 keeps it right-aligned.
    const Fall faelle[] = {
        {5, 1, 1234.0f, 1, "1234"},   // mm: the point dropped, one column to the right
        {5, 1, 0.4f, 1, "   0"},
        {6, 1, 1234.0f, 0, " 1234."},
        {5, 2, 0.5f, 0, "  0.5"},     // below 1: the "0" before the point
        {6, 2, 0.5f, 0, "   0.5"},
        {5, 3, 0.5f, 0, "0.500"},
        {6, 3, 0.25f, 0, " 0.250"},
        {5, 3, 0.9996f, 0, "1.000"},  // rounds up: stays 1
        {6, 3, 0.9996f, 0, " 1.000"},
        {5, 2, 12.3f, 0, " 12.3"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::to_string(f.breite) + " " + std::to_string(f.einheit) + " " + std::to_string(f.wert));
        fundih().IFDM1[5] = f.einheit;
        // Has to run after the unit is set, since the formats follow from it.
        Fdmfmt();
        const LshowZellen z = lshow_cells(f.breite, f.einheit, f.wert);
        EXPECT_EQ(z.offset, f.offset);
        EXPECT_EQ(z.text, f.text);
    }
}

}  // namespace
}  // namespace orv::footing

namespace orv::footing {
namespace {

TEST_F(Vorbemessung, InstalledMasksAndHelpTextsOfMask3) {
    for (int n : {50, 54, 55, 56, 57, 61, 62, 63, 64, 65, 66, 67}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(read_mask_blocks("FDMT_EIN.MSK", n, [](const MaskFileBlock&) {}), 0);
    }
    // Index record n: the first and the last of its text lines, then the window;
    // every text fits its window's rows.
    const std::string index = read(m4k() / "FDMT_HLP.num");
    // Help texts are looked up by the message number without its sign: -278 has record 278.
    for (int n : {104, 105, 115, 116, 117, 118, 119, 121, 122, 123, 125, 151, 152, 153, 154, 278, 280}) {
        SCOPED_TRACE(n);
        ASSERT_GE(index.size(), static_cast<std::size_t>(n) * 28u);
        // Records have 28 bytes without a gap and count from 1, so record 104 starts at byte 2884.
        // The size check before it keeps the cut from coming out short or throwing.
        const std::string r = index.substr(static_cast<std::size_t>(n - 1) * 28u, 28);
        const int zeilen = std::atoi(r.substr(4, 4).c_str()) - std::atoi(r.substr(0, 4).c_str()) + 1;
        const int hoehe = std::atoi(r.substr(26, 2).c_str());
        EXPECT_GT(zeilen, 0);
        EXPECT_LE(zeilen, hoehe);
    }
}

}  // namespace
}  // namespace orv::footing
