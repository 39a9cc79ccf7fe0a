// The description mask on a fresh installed tree: scripted offscreen sessions typing
// into the table of description lines, moving through it and leaving it.
#include "masklib/screen/describe.h"

#include "tree_screen_fixture.h"

#include "masklib/screen/elements.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/table.h"
#include "masklib/services/paths.h"
#include "masklib/services/position.h"
#include "outside/resources.h"
#include "platform/ui/runtime.h"
#include "platform/ui/window.h"
#include "platform/win/charset.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace orv::mask::testing {
namespace {

// Mask 300 as installed: first row 2, column 5, two header lines, 18 rows shown. So
// data row k of the window lies on screen row 5 + k, its field from column 8.
constexpr int kFirstRow = 6;
constexpr int kLastRow = 23;
constexpr int kColumn = 8;

std::string pad(const std::string& s) { return s + std::string(66 - s.size(), ' '); }

class DescriptionMask : public TreeScreen {
protected:
    void SetUp() override {
        TreeScreen::SetUp();
        if (HasFatalFailure()) return;
        tabelle_area() = TABELLE{};
        set_screen_element_hooks({draw_status_line, draw_clock});
        set_position_hooks({});
        compos().name = "POS 17";
    }
    void TearDown() override {
        set_position_hooks({});
        TreeScreen::TearDown();
    }

    // Runs the body in a set-up main window fed by the script; the exit code.
    int run_in_window(const std::string& script, const std::function<void()>& body) {
        return TreeScreen::run_in_window("desctest", "Beschreibung", script, body);
    }

    // Runs the editor on lines under the script; the key code it left.
    int edit(Description& lines, const std::string& script) {
        commal().key_code = -1;
        EXPECT_EQ(run_in_window(script, [&] { Descedit(lines); }), 0);
        return commal().key_code;
    }

    static std::string cells(int column, int row, int width) { return screen_cells(column, row, width); }
};

TEST_F(DescriptionMask, TypedLinesAreStoredAndForwardLeavesKeyCodeOne) {
    Description lines;
    lines[3] = "bleibt";
    connect_description_editor();
    commal().key_code = -1;
    std::string status, title, texts, row3;
    const int rc = run_in_window(
        "type Erste Zeile\nkey Enter\ntype Zweite Zeile\nkey Enter\nkey PgDn\nkey PgDn\n", [&] {
            edit_description(lines);
            status = cells(27, 25, 43);
            title = cells(8, 3, 21);
            texts = cells(3, 1, 26) + "|" + cells(44, 1, 33);
            row3 = cells(kColumn, kFirstRow + 2, 8);
        });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(commal().key_code, 1);
    EXPECT_EQ(lines[1].str(), pad("Erste Zeile"));
    EXPECT_EQ(lines[2].str(), pad("Zweite Zeile"));
    EXPECT_EQ(lines[3].str(), pad("bleibt"));
    for (int k = 4; k <= 25; ++k) EXPECT_EQ(lines[k].str(), pad("")) << k;
    EXPECT_EQ(status, " POS 17" + std::string(36, ' '));
    EXPECT_EQ(title, "POSITIONSBESCHREIBUNG");
    EXPECT_EQ(texts, " Beschreibung der Position| Bild ab = fertig   Esc = Abbruch");
    EXPECT_EQ(row3, "bleibt  ");
}

TEST_F(DescriptionMask, EscAndMovementLeaveTheEditedLineUnstored) {
    Description lines;
    lines[1] = "eins";
    lines[2] = "zwei";
    lines[3] = "drei";
    // Enter on line 1 stores it; the text typed into lines 2 and 3 is dropped by Down
    // and by Esc.
    EXPECT_EQ(edit(lines, "type EINS\nkey Enter\ntype ZWEI\nkey Down\ntype DREI\nkey Esc\n"), 3);
    EXPECT_EQ(lines[1].str(), pad("EINS"));
    EXPECT_EQ(lines[2].str(), pad("zwei"));
    EXPECT_EQ(lines[3].str(), pad("drei"));
}

TEST_F(DescriptionMask, KeyCodeTellsHowTheTableWasLeft) {
    const struct {
        const char* script;
        int key;
    } cases[] = {
        {"key PgDn\nkey PgDn\n", 1},
        {"key PgDn\nkey Enter\n", 1},  // Enter at the forward button counts as PgDn
        {"key PgDn\nkey Esc\n", 3},
        {"key Esc\n", 3},
        {"key PgUp\n", 5},
        {"key Down\nkey Down\nkey PgUp\nkey PgUp\n", 5},  // to line 1, then back
    };
    for (const auto& c : cases) {
        Description lines;
        lines[1] = "Text";
        tabelle_area() = TABELLE{};
        EXPECT_EQ(edit(lines, c.script), c.key) << c.script;
        EXPECT_EQ(lines[1].str(), pad("Text")) << c.script;
    }
}

TEST_F(DescriptionMask, DownPastTheShownRowsScrollsTheTable) {
    Description lines;
    for (int k = 1; k <= 25; ++k) lines[k] = "Zeile " + std::to_string(k);
    std::string script;
    for (int k = 1; k <= 18; ++k) script += "key Down\n";
    script += "type neu\nkey Enter\nkey Esc\n";
    std::string top, bottom, before_bottom, header;
    const int rc = run_in_window(script, [&] {
        Descedit(lines);
        top = cells(kColumn, kFirstRow, 8);
        before_bottom = cells(kColumn, kLastRow - 1, 8);
        bottom = cells(kColumn, kLastRow, 8);
        header = cells(6, 4, 10);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(commal().key_code, 3);
    // Line 19 was edited on the last shown row and stored; Enter moved on to line 20,
    // which scrolled once more: lines 3 to 20 are shown.
    EXPECT_EQ(lines[19].str(), pad("neu"));
    EXPECT_EQ(lines[18].str(), pad("Zeile 18"));
    EXPECT_EQ(lines[20].str(), pad("Zeile 20"));
    EXPECT_EQ(tabelle_area().offset, 2);
    EXPECT_EQ(top, "Zeile 3 ");
    EXPECT_EQ(before_bottom, "neu     ");
    EXPECT_EQ(bottom, "Zeile 20");
    EXPECT_EQ(header, " Text der ");
}

TEST_F(DescriptionMask, TabTakesTheLineAboveAndLineOneForTheFirst) {
    Description lines;
    lines[1] = "oben";
    // Tab on line 1 gives line 1 again, not the typed text; on line 2 the line above.
    EXPECT_EQ(edit(lines, "type xyz\nkey Tab\nkey Tab\nkey Esc\n"), 3);
    EXPECT_EQ(lines[1].str(), pad("oben"));
    EXPECT_EQ(lines[2].str(), pad("oben"));
    EXPECT_EQ(lines[3].str(), pad(""));
}

TEST_F(DescriptionMask, EditedLinesSurviveTheWorkFile) {
    ASSERT_EQ(load_installed_paths(), 0);
    Description lines;
    lines[25] = "letzte";
    EXPECT_EQ(edit(lines, "type Maß 1:50\nkey Enter\nkey PgDn\nkey PgDn\n"), 1);
    // The typed text is held in the code page of the files.
    EXPECT_EQ(lines[1].str(), pad("Ma\xe1 1:50"));

    int status = -1;
    write_description_work(8, lines, status);
    ASSERT_EQ(status, 0);
    Description back;
    read_description_work(8, back, status);
    ASSERT_EQ(status, 0);
    for (int k = 1; k <= 25; ++k) EXPECT_EQ(back[k], lines[k]) << k;
    EXPECT_EQ(read(m4k() / "arb0").substr(0, 67), pad("Ma\xe1 1:50") + "\n");
}

// The screen while line 2 is edited, against its reference: the texts of mask 301 on
// row 1, title and header line of the table, the lines in the field column, the name
// in the status box.
TEST_F(DescriptionMask, ScreenMatchesItsReference) {
    setenv("ORV_SCREEN", root_.c_str(), 1);
    setenv("ORV_TIME", "03.04.1996 10:20:30", 1);
    Description lines;
    lines[2] = "Achse 7, Stütze B 3";
    lines[2] = win::utf8_to_oem(lines[2].str());
    lines[18] = "Zeile 18";
    lines[19] = "Zeile 19";
    const int code = edit(lines, "type Fundament F 1\nkey Enter\ndump describe\nkey Esc\n");
    unsetenv("ORV_SCREEN");
    unsetenv("ORV_TIME");
    EXPECT_EQ(code, 3);
    const std::string expected = reference("describe_screen.txt");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(dump("describe"), expected);
}

TEST_F(DescriptionMask, MissingTableMaskKeepsTheLinesAndEndsWithEsc) {
    const std::string installed = read(product() / "hoqx.msk");
    const std::size_t at = installed.find("#\n  300");
    ASSERT_NE(at, std::string::npos);
    std::string without = installed;
    without.replace(at + 2, 5, "  399");
    write(product() / "hoqx.msk", without);
    Description lines;
    lines[1] = "Text";
    // The error box of the mask reader waits for a key.
    EXPECT_EQ(edit(lines, "key Enter\n"), 3);
    EXPECT_EQ(lines[1].str(), pad("Text"));
}

}  // namespace
}  // namespace orv::mask::testing
