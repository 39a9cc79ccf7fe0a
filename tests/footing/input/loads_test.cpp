// Input mask 2 (load cases) and the load detail mask, run in a main window on a fresh
// installed tree with its FDMT_EIN.MSK, fed by scripts; their helpers by tables.
#include "footing/input/fundih.h"
#include "footing/input/input.h"
#include "footing/input/loads.h"
#include "footing/input/values.h"

#include "footing/input/footing_screen.h"

#include "masklib/screen/bindfield.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/later.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/winmod.h"
#include "masklib/services/areas.h"
#include "masklib/services/loadxfer.h"
#include "outside/xferbank.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace orv::footing {
namespace {

using namespace orv::mask;
namespace fs = std::filesystem;
namespace xb = orv::xferbank;

// Scripts that stand in a field send this twice, once to get to the forward button and once to
// leave. After Enter in the last field, or with no load case on, once is enough.
constexpr const char* kForward = "key PgDn\n";

// Cells of mask 2: the load-case switch k and the eccentricity button e on row 23, the
// name and value fields of load case k.
std::string schalter(int k) { return "click " + std::to_string((k - 1) * 9 + 3) + " 23\n"; }
// The eccentricity buttons stand ten columns apart, so e = 1 is clicked at 82 - 30 = 52 and e = 3
// at 72. The load-case switches above are nine apart from column 3, which puts load case 5 at 39.
std::string ausmitte(int e) { return "click " + std::to_string(82 - 10 * (4 - e)) + " 23\n"; }
// A load case takes three screen rows: load case 1 begins at row 8, its values stand on row 9 and
// the mark for bound detail rows on row 10.
int zeile(int k) { return 3 * k + 5; }

// n cells from column c (1-based) of row r of a dump (UTF-8: a character per cell),
// as UTF-8.
std::string zellen(const std::string& dump, int r, int c, int n) {
    const std::string line = mask::testing::dump_line(dump, r);
    std::string out;
    int cell = 0;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t len = 1;
        // Plain char may be signed, and bytes from 0x80 up would then be negative and fail the
        // comparisons that find the length of the character.
        const auto b = static_cast<unsigned char>(line[i]);
        if (b >= 0xF0) len = 4;
        else if (b >= 0xE0) len = 3;
        else if (b >= 0xC0) len = 2;
        // Counted before the test because c starts at 1: c = 19 and n = 8 take cells 19 to 26. A
        // row that ends earlier gives fewer cells.
        ++cell;
        if (cell >= c && cell < c + n) out += line.substr(i, len);
        i += len;
    }
    return out;
}
std::string detailknopf(int k) { return "click 77 " + std::to_string(zeile(k) + 1) + "\n"; }

// Runs mask 2 on the global areas. The tests set the words and tables directly, run a script and
// then read the same areas, the messages and the screen dumps.
class Lasten : public testing::FootingMaskScreen {
protected:
    void SetUp() override {
        FootingMaskScreen::SetUp();
        if (HasFatalFailure()) return;
        Lwinit(0, 5, 11, 7);
    }
    // Takes table, row, load case, while lw_record takes load case, row, table. The cell T(4, 2,
    // 5) is therefore bound by lw_record(5, 2, 4).
    static float& T(int j, int i, int k) { return fdmlst().tabelle(j)(i, k); }

    // Mask 2 under the script; the key code it left with (-1: it did not return).
    int maske2(const std::string& script) {
        return run_mask(script, [](int& key) { Fdm_m2(key); });
    }

};


// Script pieces: a name and the values in the order the walk asks for them.
std::string lastfall(const std::string& name, std::initializer_list<const char*> werte) {
    std::string s = "type " + name + "\nkey Enter\n";
    // The values carry no column of their own; where they land depends on the fields the mask
    // offers for the eccentricity kind, so their number must match it.
    for (const char* v : werte) s += std::string("type ") + v + "\nkey Enter\n";
    return s;
}

TEST_F(Lasten, LoadCasesAreStoredAsTheEccentricityKindAsksForThem) {
    struct Fall {
        const char* name;
        int typ, ausmitte, faelle, kraft;
        std::string script;
        std::vector<std::vector<float>> werte;  // tables 1-7 of load cases 1.., row 11
        // Word 31 counts the switched-on load cases among 1 to 4, so the row with load case 5
        // still expects 4. Word 40 comes out as 1, 2 and 3 for centric, one-axis and two-axis
        // loads.
        int wort31, wort40;
    };
    // One axis asks for tables 1, 2, 4 and 6, so the typed 500, 10, 20, 30 become {500, 10, 0, 20,
    // 0, 30, 0}. Two axes ask for all seven, but load case 5 stops after table 5.
    const Fall faelle[] = {
        {"centric load case 1", 1, 1, 1, 1, lastfall("G", {"850"}), {{850, 0, 0, 0, 0, 0, 0}}, 1, 1},
        {"MN shows 0.85 and stores 850", 1, 1, 1, 2, lastfall("G", {"0.85"}), {{850, 0, 0, 0, 0, 0, 0}}, 1, 1},
        {"one-axis, four load cases", 2, 2, 4, 1,
         lastfall("G", {"500", "10", "20", "30"}) + lastfall("Q", {"400", "0", "15", "0"}) +
             lastfall("W", {"300", "5", "0", "0"}) + lastfall("S", {"200", "0", "0", "7"}),
         {{500, 10, 0, 20, 0, 30, 0}, {400, 0, 0, 15, 0, 0, 0}, {300, 5, 0, 0, 0, 0, 0}, {200, 0, 0, 0, 0, 7, 0}},
         4, 2},
        {"two-axis, load case 5 of type 2", 2, 3, 5, 1,
         lastfall("G", {"500", "1", "2", "3", "4", "5", "6"}) + lastfall("Q", {"100", "0", "0", "0", "0", "0", "0"}) +
             lastfall("W", {"100", "0", "0", "0", "0", "0", "0"}) +
             lastfall("S", {"100", "0", "0", "0", "0", "0", "0"}) + lastfall("A", {"900", "11", "12", "13", "14"}),
         {{500, 1, 2, 3, 4, 5, 6}, {100, 0, 0, 0, 0, 0, 0}, {100, 0, 0, 0, 0, 0, 0}, {100, 0, 0, 0, 0, 0, 0},
          {900, 11, 12, 13, 14, 0, 0}},
         4, 3},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Fdmtini();
        w()[1] = f.typ;
        w()[30] = f.ausmitte;
        w()[41] = f.kraft;
        // Comes after the unit word, since the mask reads and shows its numbers by these formats.
        Fdmfmt();
        // Words 20 to 24 are the switches of load cases 1 to 5.
        for (int k = 1; k <= 5; ++k) w()[19 + k] = k <= f.faelle ? 1 : 0;
        dump_screens();
        EXPECT_EQ(maske2(f.script + "dump nachher\n" + kForward), 1);
        EXPECT_TRUE(meldungen_.empty());
        for (int k = 1; k <= f.faelle; ++k)
            for (int j = 1; j <= 7; ++j) EXPECT_EQ(T(j, 11, k), f.werte[k - 1][j - 1]) << k << " " << j;
        EXPECT_EQ(w()[31], f.wort31);
        EXPECT_EQ(w()[40], f.wort40);
        if (f.kraft == 2) {
            EXPECT_EQ(zellen(dump("nachher"), 9, 19, 8), "    0.85");
        }
        if (f.faelle == 1) {
            // The value handed on is 850 in both units, because the table holds kN even when 0.85
            // was typed and shown in MN.
            Ihtobv(0);
            EXPECT_EQ(fdmlst().BV[10], 850.0f);
        }
    }
}

TEST_F(Lasten, VerticalLoadAndSwitchedOnLoadCasesAreCheckedAtTheFieldAndTheForwardButton) {
    struct Fall {
        const char* name;
        int typ, fall1, fall5;
        float n1, n5;
        std::string script;
        int key;
        std::vector<int> meldungen;
        float n1danach;
    };
    // The mask returns 1 for forward, 3 for Esc and 5 for PgUp. Message -106 refuses N = 0, -107
    // stands for no load case and -281 for load case 5 alone. After a refusal the cursor is back
    // in the field, so the script can type the new value at once.
    const Fall faelle[] = {
        {"N = 0 is refused at the field", 1, 1, 0, 10, 0, "key Enter\ntype 0\nkey Enter\ntype 5\nkey Enter\n" + std::string(kForward), 1, {-106}, 5},
        {"and again at the forward button", 1, 1, 0, 0, 0, std::string(kForward) + kForward + "type 7\nkey Enter\n" + kForward, 1, {-106}, 7},
        {"no load case", 1, 0, 0, 0, 0, std::string(kForward) + "key Esc\n", 3, {-107}, 0},
        {"load case 5 alone", 2, 0, 1, 0, 10, std::string(kForward) + kForward + "key Esc\n", 3, {-281}, 0},
        {"PgUp in the first name field", 1, 1, 0, 10, 0, "key PgUp\n", 5, {}, 10},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Fdmtini();
        w()[1] = f.typ;
        w()[20] = f.fall1;
        w()[24] = f.fall5;
        T(1, 11, 1) = f.n1;
        T(1, 11, 5) = f.n5;
        EXPECT_EQ(maske2(f.script), f.key);
        EXPECT_EQ(meldungen_, f.meldungen);
        EXPECT_EQ(T(1, 11, 1), f.n1danach);
    }
}

TEST_F(Lasten, Kind3To1ErasesTheColumnsAndBindingsOfTables2To7AndKeepsTheirValues) {
    w()[30] = 3;
    for (int j = 1; j <= 7; ++j) T(j, 11, 1) = 10.0f * j;
    // Kinds -1 to -7 differ per column, so the check for -1 afterwards shows that column 1 kept
    // its own record.
    for (int j = 1; j <= 7; ++j) lw_record(1, 3, j)->set_kind(-j);
    dump_screens();
    // The switch to centric drops the bindings of columns 2 to 7 but not their numbers. The mask
    // no longer shows those columns, which is why cells 28 to 75 must be blank.
    EXPECT_EQ(maske2(ausmitte(1) + "dump zentrisch\n" + kForward + kForward), 1);
    EXPECT_EQ(w()[30], 1);
    for (int j = 1; j <= 7; ++j) EXPECT_EQ(T(j, 11, 1), 10.0f * j) << j;
    EXPECT_EQ(Lwkind(1, 3, 1), -1);
    for (int j = 2; j <= 7; ++j) EXPECT_EQ(Lwkind(1, 3, j), 0) << j;
    EXPECT_EQ(zellen(dump("zentrisch"), 9, 19, 8), "    10.0");
    EXPECT_EQ(zellen(dump("zentrisch"), 9, 28, 48), std::string(48, ' '));
}

TEST_F(Lasten, FootingTypesFixLoadCase5AndTheEccentricityKind) {
    struct Fall {
        int typ, ausmitte;
        int ausmitteDanach;
        bool fall5;
    };
    // The second number is the kind on entry and the third the kind afterwards: types 4 and 5
    // raise 1 to 2, types 1 and 2 leave it. Types 2 and 4 have load case 5.
    for (const Fall f : {Fall{1, 1, 1, false}, Fall{5, 1, 2, false}, Fall{4, 1, 2, true}, Fall{2, 1, 1, true}}) {
        SCOPED_TRACE(f.typ);
        Fdmtini();
        w()[1] = f.typ;
        w()[30] = f.ausmitte;
        T(1, 11, 1) = 100.0f;
        // One binding on the load-case line and one in a detail row, so that both are seen to go
        // when the type has no load case 5 and to stay when it has.
        lw_record(5, 11, 1)->set_kind(-1);
        lw_record(5, 2, 4)->set_kind(1);
        dump_screens();
        EXPECT_EQ(maske2("dump typ\n" + std::string(kForward) + kForward), 1);
        EXPECT_EQ(w()[30], f.ausmitteDanach);
        EXPECT_EQ(Lwkind(5, 11, 1) != 0, f.fall5);
        EXPECT_EQ(Lwkind(5, 2, 4) != 0, f.fall5);
        EXPECT_EQ(mask::testing::dump_line(dump("typ"), 23).find("5.Lastf.") != std::string::npos, f.fall5);
    }
}

TEST_F(Lasten, LoadCaseSwitchedOffAndOnAgainHasNoDetailRowsLeft) {
    w()[21] = 1;
    // The words of load case 2 are 5 + 2 for its rows and 24 + 2 for its detail switch. The rows
    // hold 20 and 40, which is the 60 on the line below.
    w()[7] = 2;
    w()[26] = 1;
    T(1, 11, 1) = 100.0f;
    for (int i = 1; i <= 2; ++i) {
        T(1, i, 2) = 20.0f * i;
        fdmlst().namen(i, 2).fill('E');
    }
    T(1, 11, 2) = 60.0f;
    lw_record(2, 1, 4)->set_kind(-1);
    // The first click switches the load case off, the second on again. The switch must come back
    // as 1 while rows, names and bindings stay erased.
    EXPECT_EQ(maske2(schalter(2) + schalter(2) + kForward + kForward), 1);
    EXPECT_EQ(w()[21], 1);
    EXPECT_EQ(w()[7], 0);
    EXPECT_EQ(w()[26], 0);
    EXPECT_EQ(T(1, 1, 2), 0.0f);
    EXPECT_EQ(T(1, 2, 2), 0.0f);
    EXPECT_EQ(fdmlst().namen(1, 2)[0], ' ');
    EXPECT_EQ(Lwkind(2, 1, 4), 0);
    EXPECT_TRUE(meldungen_.empty());
}

TEST_F(Lasten, LoadCase5SwitchedOffByMask1DoesNotHoldTheMaskBack) {
    // Type 2 with load case 5's detail N bound; mask 1 makes it type 1, which switches
    // load case 5 off but leaves its detail switch.
    w()[1] = 2;
    T(1, 11, 1) = 100.0f;
    w()[24] = 1;
    w()[29] = 1;
    w()[10] = 1;
    lw_record(5, 1, 1)->set_kind(1);
    int key = -1;
    EXPECT_EQ(run_in_window("sokl1", "Fundament", "click 6 5\n" + std::string(kForward), [&] { Fdm_m1(key); }), 0);
    // These are preconditions and not the result: mask 1 must leave load case 5 off with its
    // detail switch still on, or the run of mask 2 below would prove nothing.
    ASSERT_EQ(w()[1], 1);
    ASSERT_EQ(w()[24], 0);
    ASSERT_EQ(w()[29], 1);
    EXPECT_EQ(maske2(std::string(kForward) + kForward), 1);
    EXPECT_TRUE(meldungen_.empty());
    // The binding goes although the load case was already off when mask 2 was entered.
    EXPECT_EQ(Lwkind(5, 1, 1), 0);
}

TEST_F(Lasten, LfkindFollowsTheFilledGroupsAndTheEccentricityKind) {
    struct Fall {
        const char* name;
        float n, hy, my;
        int ausmitte, art;
    };
    // Kind 1 is a vertical load alone, 2 adds a moment about one axis, 4 means no loads and 5 a
    // horizontal load without N. My counts for nothing while the footing is centric, and Hy is not
    // among the columns asked for with one axis.
    const Fall faelle[] = {
        {"N with My, one axis", 500, 0, 20, 2, 2},
        {"N with My, centric", 500, 0, 20, 1, 1},
        {"N with only Hy, one axis", 500, 30, 0, 2, 1},
        {"Hy without N, two axes", 0, 30, 0, 3, 5},
        {"nothing, centric", 0, 0, 0, 1, 4},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        fdmlst() = FDMLST{};
        T(1, 11, 2) = f.n;
        T(3, 11, 2) = f.hy;
        T(4, 11, 2) = f.my;
        w()[30] = f.ausmitte;
        Lfkind(2);
        // Word 10 + k holds the kind of load case k, here 12 for load case 2.
        EXPECT_EQ(w()[12], f.art);
    }
    // A bound N counts as a vertical load.
    fdmlst() = FDMLST{};
    w()[30] = 1;
    // The tables hold no value at all here; the binding in detail row 4 alone makes the kind 1 and
    // not 4.
    lw_record(2, 4, 1)->set_kind(1);
    Lfkind(2);
    EXPECT_EQ(w()[12], 1);
}

TEST_F(Lasten, LeavingWordsFollowTheKindsOfTheSwitchedOnLoadCases) {
    struct Fall {
        const char* name;
        int eintritt, art;
        float hx;
        int wort40;
        float bv38;
    };
    // The first number is the kind on entry. BV[38] is written only when word 40 comes out
    // different: 1.4 for a kind above 1 and 1.0 on the way back to 1. A kind 2 without a value in
    // the x group turns into 4.
    const Fall faelle[] = {
        {"1 to 2", 1, 2, 5, 2, 1.4f},
        {"1 to 4", 1, 4, 0, 4, 1.4f},
        {"back to 1", 2, 1, 0, 1, 1.0f},
        {"unchanged", 1, 1, 0, 1, -3.0f},
        {"kind 2 without x-group values", 1, 2, 0, 4, 1.4f},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        fdmlst() = FDMLST{};
        // A value that no case expects as a result of the call, so -3 afterwards shows that BV[38]
        // was not touched.
        fdmlst().BV[38] = -3.0f;
        w()[1] = 2;
        w()[20] = 1;
        w()[21] = 1;
        w()[11] = f.art;
        // Load case 2 stays at kind 1 in these rows, so the differences come from load case 1
        // alone. Both are on, hence 2 in word 31.
        w()[12] = 1;
        T(2, 11, 1) = f.hx;
        Lfleave(f.eintritt);
        EXPECT_EQ(w()[31], 2);
        EXPECT_EQ(w()[40], f.wort40);
        EXPECT_EQ(fdmlst().BV[38], f.bv38);
    }
}

TEST_F(Lasten, LfboundStepsBackOnlyWhenAPendingJumpEndsOnABoundField) {
    struct Fall {
        const char* name;
        std::int32_t zustand, zeile, spalte;
        int art;
        int antwort, result, zustandDanach;
    };
    // A step back needs three things at once: state 2, a target equal to the field at 9/19, and a
    // binding on that field. Only then are the answer 1 and the result 2, and the state falls back
    // to 1.
    const Fall faelle[] = {
        {"jump ends on the bound field", 2, 9, 19, 1, 1, 2, 1},
        {"no jump pending", 1, 9, 19, 1, 0, -7, 1},
        {"jump to another field", 2, 9, 28, 1, 0, -7, 2},
        {"field not bound", 2, 9, 19, 0, 0, -7, 2},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        std::int32_t v = f.zustand;
        // With 1 as first argument Lmgpma stores and with 2 it reads back. The value goes through
        // a variable in both directions; items 1, 6 and 7 are the state, row and column of the
        // jump.
        Lmgpma(1, 1, v);
        v = f.zeile;
        Lmgpma(1, 6, v);
        v = f.spalte;
        Lmgpma(1, 7, v);
        lw_record(1, 11, 1)->set_kind(f.art);
        // Neither answer produces -7, so finding it afterwards shows that Lfbound left the result
        // alone.
        int result = -7;
        EXPECT_EQ(Lfbound(9, 19, 1, 11, 1, result), f.antwort);
        EXPECT_EQ(result, f.result);
        Lmgpma(2, 1, v);
        EXPECT_EQ(v, f.zustandDanach);
    }
}

TEST_F(Lasten, NaplnWritesTheEditFormatIntoTenCharacters) {
    struct Fall {
        const char* format;
        float wert;
        const char* text;
    };
    // The number is right-aligned in the width of its format and blanks fill up to ten: F8.1 gives
    // eight characters and two blanks. 123456.0 needs eight characters, so F6.1 writes six stars.
    for (const Fall f : {Fall{"F8.1", 450.0f, "   450.0  "}, Fall{"F7.2", 0.45f, "   0.45   "},
                         Fall{"F6.1", 123456.0f, "******    "}, Fall{"F7.2", -0.5f, "  -0.50   "}}) {
        SCOPED_TRACE(f.format);
        std::array<char, 10> text{};
        // Filled with x so that a position Napln leaves unwritten shows in the comparison.
        text.fill('x');
        Napln(text, f.format, f.wert);
        EXPECT_EQ(std::string(text.data(), 10), f.text);
    }
}


// The detail mask's buttons (row 13) and its detail rows.
constexpr const char* kLoeschen = "click 5 13\n";
constexpr const char* kEinfuegen = "click 21 13\n";

// Runs the detail mask of one load case directly, without mask 2 around it. Rows 1 to 10 are the
// detail rows and row 11 receives their sum when the mask is left.
class Einzellasten : public Lasten {
protected:
    void detailmaske(int k, const std::string& script) {
        // The detail mask is run through run_in_window and not maske2. Clearing here lets a test
        // that runs it twice judge the messages of each run by themselves.
        meldungen_.clear();
        EXPECT_EQ(run_in_window("sokl1", "Fundament", script, [&] { Fdm_md(k); }), 0);
    }
    // Detail rows 1-n of load case k named "R1".. with N = 10 i.
    static void zeilen(int k, int n) {
        w()[5 + k] = n;
        w()[24 + k] = n > 0 ? 1 : 0;
        for (int i = 1; i <= n; ++i) {
            // The sum in row 11 is not set here; a test that needs it before the mask has run must
            // set it itself.
            T(1, i, k) = 10.0f * i;
            name(i, k, "R" + std::to_string(i));
        }
    }
    static void name(int i, int k, const std::string& text) {
        // The copy below takes 25 characters whatever the length of the text, so the text is
        // padded first.
        const std::string t = mask::testing::pad(text, 25);
        std::copy_n(t.begin(), 25, fdmlst().namen(i, k).begin());
    }
    static std::string name(int i, int k) {
        std::string t(fdmlst().namen(i, k).data(), 25);
        // A name of blanks gives npos + 1 = 0 and so an empty string, which is what the tests
        // compare an unused row with.
        return t.substr(0, t.find_last_not_of(' ') + 1);
    }
};

TEST_F(Einzellasten, TypingANameInTheEmptyRowCreatesADetailRow) {
    detailmaske(1, "type Eigen\nkey Enter\ntype 100\nkey Enter\nkey Esc\n");
    EXPECT_EQ(w()[6], 1);
    EXPECT_EQ(name(1, 1), "Eigen");
    EXPECT_EQ(T(1, 1, 1), 100.0f);
    // The load-case line takes the sum of its rows, here the single 100, and the words for detail
    // rows and kind follow: 25 becomes 1 and the kind is 1 for N alone.
    EXPECT_EQ(T(1, 11, 1), 100.0f);
    EXPECT_EQ(w()[25], 1);
    EXPECT_EQ(w()[11], 1);
}

TEST_F(Einzellasten, TenRowsRefuseAnInsertAndADeleteBringsTheEmptyRowBack) {
    zeilen(1, 10);
    // A binding in the last row shows whether the delete moves the bindings along with names and
    // values: it must turn up in row 9. It also takes row 10 out of the sum.
    lw_record(1, 10, 1)->set_kind(-1);
    detailmaske(1, std::string(kEinfuegen) + kLoeschen + "key Esc\n");
    EXPECT_EQ(meldungen_, std::vector<int>{-110});
    EXPECT_EQ(w()[6], 9);
    EXPECT_EQ(name(1, 1), "R2");
    EXPECT_EQ(name(9, 1), "R10");
    EXPECT_EQ(Lwkind(1, 9, 1), -1) << "the cells move with their row";
    EXPECT_EQ(name(10, 1), "");
    EXPECT_EQ(T(1, 10, 1), 0.0f);
    EXPECT_EQ(Lwkind(1, 10, 1), 0);
    // 20 + 30 + ... + 90 = 440. The former row 10, now row 9, would add 100 but is bound, and
    // bound values are left out.
    EXPECT_EQ(T(1, 11, 1), 440.0f) << "rows 2 to 9; row 10 is bound";
}

TEST_F(Einzellasten, DeletingTheOnlyRowLeavesAZeroLine) {
    zeilen(1, 1);
    T(1, 11, 1) = 10.0f;
    // Set to 1 so that the 4 expected after the delete, the kind without loads, must come from the
    // mask.
    w()[11] = 1;
    detailmaske(1, std::string(kLoeschen) + "key Esc\n");
    EXPECT_EQ(w()[6], 0);
    EXPECT_EQ(T(1, 11, 1), 0.0f);
    EXPECT_EQ(w()[25], 0);
    EXPECT_EQ(w()[11], 4);
    // With no rows both buttons refuse.
    detailmaske(1, std::string(kLoeschen) + kEinfuegen + "key Esc\n");
    EXPECT_EQ(meldungen_, (std::vector<int>{-108, -109}));
}

TEST_F(Einzellasten, InsertingBeforeRow1OfNineLeavesTheLoadCaseLine) {
    zeilen(1, 9);
    // Row 11 follows directly on the last detail row. Shifting nine rows down must stop at row 10,
    // or R9 or a blank would land on the line of the load case.
    name(11, 1, "Lastfall G");
    detailmaske(1, std::string(kEinfuegen) + "key Esc\n");
    EXPECT_EQ(w()[6], 10);
    EXPECT_EQ(name(1, 1), "");
    EXPECT_EQ(T(1, 1, 1), 0.0f);
    EXPECT_EQ(name(2, 1), "R1");
    EXPECT_EQ(name(10, 1), "R9");
    EXPECT_EQ(T(1, 10, 1), 90.0f);
    EXPECT_EQ(name(11, 1), "Lastfall G");
    // The inserted row is 0, so the sum remains 10 + 20 + ... + 90 = 450.
    EXPECT_EQ(T(1, 11, 1), 450.0f);
}

TEST_F(Einzellasten, LoadCase5ShowsNoSecondMoments) {
    w()[30] = 3;
    w()[24] = 1;
    zeilen(5, 1);
    // Tables 6 and 7 are filled with 60 and 70 on purpose: the mask must leave them out even
    // though values are there, both in the row and in the sum line.
    for (int j = 2; j <= 7; ++j) T(j, 1, 5) = 10.0f * j;
    dump_screens();
    detailmaske(5, "dump fall5\nkey Esc\n");
    const std::string d = dump("fall5");
    EXPECT_EQ(zellen(d, 7, 55, 6), "  50.0");
    EXPECT_EQ(zellen(d, 7, 62, 13), std::string(13, ' '));
    EXPECT_EQ(zellen(d, 22, 52, 7), "   50.0");
    EXPECT_EQ(zellen(d, 22, 60, 15), std::string(15, ' '));
}


// The answer buttons of boxes 46 and 47 (row 14).
constexpr const char* kJa = "click 31 14\n";
constexpr const char* kNein = "click 42 14\n";
// Ctrl+L in a load field, then in the load-transfer dialog support A2, component Hx,
// OK: transferred load 1, the reaction 212 of position 3.
constexpr const char* kBinden = "key Ctrl+L\nanswer 1122\nanswer 1124\nanswer 1\n";

// Position 1 is the footing; position 3, "Stuetze 3", publishes its support reactions.
class Lastbindung : public Einzellasten {
protected:
    void SetUp() override {
        Einzellasten::SetUp();
        if (HasFatalFailure()) return;
        load_installed_paths();
        // PLANN holds 400 bytes per position, so position 3 starts at 800 and 1200 bytes are
        // needed. Each replacement is as long as what it replaces, which keeps the later records
        // in place.
        std::string rows = read(plan() / "PLANN");
        ASSERT_GE(rows.size(), 1200u);
        for (auto [n, name] : {std::pair{1, "Fundament 1"}, std::pair{3, "Stuetze 3"}}) {
            const std::size_t at = static_cast<std::size_t>(n - 1) * 400;
            rows.replace(at + 345, std::string(name).size(), name);
            rows.replace(at + 361, 5, "R.409");
        }
        write(plan() / "PLANN", rows);
        compos().number = 1;
        compos().name.assign("Fundament 1");
        xb::TransferData d;
        d.supports = {"A1", "A2"};
        d.loads = {"G", "Q"};
        d.components = {{"N", 1}, {"Hx", 1}};
        for (int s = 1; s <= 2; ++s)
            for (int l = 1; l <= 2; ++l)
                for (int c = 1; c <= 2; ++c) d.reactions[{s, l, c}] = 100.0 * s + 10.0 * l + c;
        ASSERT_EQ(xb::write_transfer_data("C:\\ORVALIS\\W1\\D1\\dat0003.017", d), 0);
        // Lasten::SetUp has already set up a table, so that one is freed before Lwinit runs again
        // with the position data in place.
        Lwfree();
        Lwinit(0, 5, 11, 7);
        selection_area() = SelectionArea{};
        set_field_binding_number(0);
        connect_field_binding();
        // Ctrl+L in a field reaches the load-transfer dialog through this hook. Hooks are global,
        // so TearDown takes them out again.
        set_load_transfer_hook([] { return load_transfer_command(); });
    }
    void TearDown() override {
        set_window_command_hooks({});
        Einzellasten::TearDown();
    }
};

TEST_F(Lastbindung, BoundValueShowsItsMarkerAlsoAfterTheMaskIsEnteredAgain) {
    T(1, 11, 1) = 100.0f;
    dump_screens();
    // The first Enter passes the name field, so the binding applies to N of load case 1.
    EXPECT_EQ(maske2("key Enter\n" + std::string(kBinden) + "dump gebunden\n" + kForward), 1);
    ASSERT_EQ(Lwkind(1, 11, 1), 1);
    EXPECT_EQ(zellen(dump("gebunden"), 9, 19, 8), " V1     ");
    EXPECT_EQ(maske2("dump wieder\n" + std::string(kForward) + kForward), 1);
    EXPECT_EQ(zellen(dump("wieder"), 9, 19, 8), " V1     ");
    EXPECT_EQ(Lwkind(1, 11, 1), 1);
    // The binding does not overwrite the stored value. The 100 stays in the table, although the
    // field shows the marker in its place.
    EXPECT_EQ(T(1, 11, 1), 100.0f);
    EXPECT_TRUE(meldungen_.empty());
}

TEST_F(Lastbindung, BoundDetailValueShowsItsMarkerAndStaysOutOfTheSum) {
    zeilen(1, 2);
    dump_screens();
    // Row 1 taken as it is, row 2's N bound.
    detailmaske(1, "key Enter\nkey Enter\nkey Enter\n" + std::string(kBinden) + "dump detail\nkey Esc\n");
    ASSERT_EQ(Lwkind(1, 2, 1), 1);
    // Row 2 holds 20 but is bound, so the sum is the 10 of row 1. The (*) beside the sum, here and
    // in mask 2, tells the user that a bound value is not in it.
    EXPECT_EQ(T(1, 11, 1), 10.0f);
    const std::string d = dump("detail");
    EXPECT_EQ(zellen(d, 20, 28, 3), "(*)");
    EXPECT_EQ(zellen(d, 22, 19, 8), "    10.0");
    // Entered again, the bound field shows its label.
    detailmaske(1, "dump wieder\nkey Esc\n");
    EXPECT_EQ(zellen(dump("wieder"), 8, 26, 7), " V1    ");
    EXPECT_EQ(maske2("dump maske\n" + std::string(kForward) + kForward), 1);
    EXPECT_EQ(zellen(dump("maske"), 10, 24, 3), "(*)");
    EXPECT_EQ(zellen(dump("maske"), 9, 19, 8), "    10.0");
    EXPECT_TRUE(meldungen_.empty());
}

TEST_F(Lastbindung, BoundVerticalLoadOfZeroOpensTheBindingDialog) {
    // An entered value of 0 as N; the dialog releases it, and 12 is typed.
    xb::BindRecord* r = lw_record(1, 11, 1);
    // The message comes once: after Enter in the name field N = 0 is refused, and as the field is
    // bound its dialog opens. Answer 1021 releases the binding, after which a number can be typed.
    r->set_kind(-1);
    r->set_factor(1.0);
    r->set_value(0.0);
    EXPECT_EQ(maske2("key Enter\nanswer 1021\ntype 12\nkey Enter\n" + std::string(kForward)), 1);
    EXPECT_EQ(meldungen_, std::vector<int>{-106});
    EXPECT_EQ(Lwkind(1, 11, 1), 0);
    EXPECT_EQ(T(1, 11, 1), 12.0f);
}

TEST_F(Lastbindung, ChangingALoadCaseWithDetailRowsAsksFirst) {
    struct Fall {
        const char* name;
        int ausmitte;
        bool gebunden;
        std::string script;
        float n;
        int zeilen;
    };
    // The question comes when a new N is entered over a sum of detail rows. No brings back the old
    // 10 and keeps the row, yes keeps 150 and erases the rows. On a bound line it comes on arrival
    // in the field.
    const Fall faelle[] = {
        {"declined keeps the value", 1, false, "key Enter\ntype 150\nkey Enter\n" + std::string(kNein) + "key Esc\n", 10, 1},
        {"confirmed drops the rows", 1, false, "key Enter\ntype 150\nkey Enter\n" + std::string(kJa) + kForward, 150, 0},
        {"confirmed, then on to Hx", 2, false,
         "key Enter\ntype 150\nkey Enter\n" + std::string(kJa) + "type 5\nkey Enter\n" + kForward + kForward, 150, 0},
        {"a bound line asks; declined drops the binding", 1, true, "key Enter\n" + std::string(kNein) + "key Esc\n", 10, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // The cases share the areas and the table, so words, loads and bindings start afresh each
        // time.
        Fdmtini();
        Lwfree();
        Lwinit(0, 5, 11, 7);
        w()[30] = f.ausmitte;
        zeilen(1, 1);
        T(1, 11, 1) = 10.0f;
        if (f.gebunden) {
            xb::BindRecord* r = lw_record(1, 11, 1);
            r->set_kind(-1);
            r->set_factor(1.0);
            r->set_value(10.0);
        }
        maske2(f.script);
        EXPECT_EQ(T(1, 11, 1), f.n);
        EXPECT_EQ(w()[6], f.zeilen);
        // Word 6 is the number of rows and word 25 their switch. With at most one row in these
        // cases both have the same value.
        EXPECT_EQ(w()[25], f.zeilen);
        EXPECT_EQ(T(1, 1, 1), f.zeilen == 1 ? 10.0f : 0.0f);
        // The binding is gone after both answers, so the line is left with a plain value.
        EXPECT_EQ(Lwkind(1, 11, 1), 0);
        if (f.ausmitte == 2) {
            EXPECT_EQ(T(2, 11, 1), 5.0f);
        }
    }
}


TEST_F(Einzellasten, DetailButtonAsksBeforeTheLineIsBuiltFromDetailRows) {
    // Declined: mask 2 stays as it was. Confirmed: the detail mask opens, and its sum of
    // no rows replaces N, which the forward button then asks for.
    T(1, 11, 1) = 100.0f;
    dump_screens();
    // No leaves N at 100, so the mask can be left with two forward keys and no message.
    EXPECT_EQ(maske2(detailknopf(1) + "dump frage\n" + kNein + kForward + kForward), 1);
    EXPECT_EQ(T(1, 11, 1), 100.0f);
    EXPECT_NE(zellen(dump("frage"), 12, 16, 45).find("Einzellasten eingeben?"), std::string::npos);
    // Two forward keys after Esc lead to the refusal of N = 0; the 5 then typed is accepted and a
    // last one leaves the mask.
    EXPECT_EQ(maske2(detailknopf(1) + kJa + "dump detail\nkey Esc\n" + kForward + kForward + "type 5\nkey Enter\n" +
                     kForward),
              1);
    EXPECT_NE(zellen(dump("detail"), 4, 4, 40).find("Einzellasten Lastfall 1"), std::string::npos);
    EXPECT_EQ(meldungen_, std::vector<int>{-106});
    EXPECT_EQ(T(1, 11, 1), 5.0f);
}

TEST_F(Einzellasten, ScreensMatchTheirReferences) {
    dump_screens();
    // Fixes the time the screens are given, so that the dumps can be compared with stored
    // references.
    setenv("ORV_TIME", "21.12.2026 10:30:00", 1);
    // Two-axis with five load cases (type 2), one of them with bound detail rows.
    w()[1] = 2;
    w()[30] = 3;
    for (int k = 1; k <= 5; ++k) {
        w()[19 + k] = 1;
        name(11, k, "Lastfall " + std::to_string(k));
        // Each value names its cell: load case 3, table 4 is 304. A field shown in the wrong place
        // would be seen at once.
        for (int j = 1; j <= 7; ++j) T(j, 11, k) = 100.0f * k + j;
    }
    zeilen(2, 2);
    lw_record(2, 2, 4)->set_kind(-1);
    // The line is set to what its rows give, 10 + 20 = 30 for N and 0 elsewhere. The bound cell in
    // row 2 counts for nothing in the sum.
    for (int j = 1; j <= 7; ++j) T(j, 11, 2) = j == 1 ? 30.0f : 0.0f;
    maske2("dump mask2_zweiachsig\nkey Esc\n");
    EXPECT_EQ(dump("mask2_zweiachsig"), expected("mask2_zweiachsig.txt"));
    // Centric with four (type 1).
    w()[1] = 1;
    w()[30] = 1;
    maske2("dump mask2_zentrisch\nkey Esc\n");
    EXPECT_EQ(dump("mask2_zentrisch"), expected("mask2_zentrisch.txt"));
    // The detail mask of load case 2: rows, the marker of the bound My and the sum.
    w()[30] = 3;
    detailmaske(2, "dump detail\nkey Esc\n");
    EXPECT_EQ(dump("detail"), expected("detail.txt"));
    // The variable belongs to the whole process, so it is removed before other tests run.
    unsetenv("ORV_TIME");
}

}  // namespace
}  // namespace orv::footing
