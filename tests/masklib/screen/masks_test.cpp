// Mask files read from the fixture masks and drawn offscreen: the dumped text rows, the
// mask values left for the mask code, the pull-down store, the picture window in BCONF,
// and the error box with its status for damaged and missing masks.
#include "screen_fixture.h"

#include "masklib/screen/bconf.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/winmod.h"
#include "masklib/services/listing.h"
#include "platform/io/units.h"
#include "platform/win/charset.h"

#include <cstdlib>

namespace orv::mask::testing {
namespace {

std::string trim_right(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

class Masks : public ScreenFolder {
protected:
    void SetUp() override {
        ScreenFolder::SetUp();
        for (const char* f : {"mskall.msk", "msklist.msk", "mskerr.msk"})
            fs::copy_file(fs::path(ORV_SOURCE_DIR) / "tests" / "masklib" / "screen" / "data" / f, prg() / f);
        rdmsk_area() = RDMSK{};
        rdpull_area() = RDPULL{};
        ms0_limit() = Ms0Limit{};
        shown_.clear();
        set_show_metafile_hook([this](std::string_view name) { shown_.emplace_back(name); });
        setenv("ORV_SCREEN", root_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("ORV_SCREEN");
        set_show_metafile_hook({});
        ScreenFolder::TearDown();
    }

    // Runs body in a set-up main window fed by the script; the exit code.
    int run_masks(const std::string& script, const std::function<void()>& body) {
        return run_screen(
            [&] {
                iniqwwin("Maskentest", "R.409");
                Inimsk(0, 0, 0, 0, 0);
                body();
            },
            script.empty() ? std::string() : write_script(script));
    }

    std::vector<std::string> dumped(const std::string& name) const { return lines_of(read(root_ / (name + ".txt"))); }

    // An 80-column row (UTF-8, as dumped) with OEM texts at their columns.
    static std::string row(std::initializer_list<std::pair<int, std::string>> parts) {
        std::string r(80, ' ');
        for (const auto& [column, text] : parts) r.replace(static_cast<std::size_t>(column - 1), text.size(), text);
        return win::oem_to_utf8(r);
    }
    static std::string blank_row() { return std::string(80, ' '); }

    std::vector<std::string> shown_;  // metafiles handed to the viewer
};

TEST_F(Masks, EveryBlockKindIsDrawnStoredOrSetAsTheFileSays) {
    int status = -99;
    RDMSK kept;
    RDPULL pulls;
    const int code = run_masks("dump all\nkey Enter\n", [&] {
        status = rdmsk("mskall.msk", 10);
        kept = rdmsk_area();
        pulls = rdpull_area();
        Lmtama();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(status, 0);

    const std::vector<std::string> rows = dumped("all");
    ASSERT_EQ(rows.size(), 25u);
    // Texts (kind 1, p4 = 30 characters from column 5), box lines (kind 2, 20 from column
    // 40); frames (kind 4) and the pull-down block (kind 5) leave no text.
    const std::string expected[25] = {
        blank_row(),
        row({{5, "Erste Zeile der Maske"}}),
        row({{5, "\xda\xc4\xc4\xc4\xc4 Gr\x94\xe1" "e \xc4\xc4\xc4\xc4\xbf"}}),
        row({{5, "Dritte Zeile"}}),
        blank_row(),
        row({{40, " Feld A"}}),
        row({{40, " Feld B"}}),
        blank_row(), blank_row(), blank_row(), blank_row(), blank_row(),
    };
    for (int r = 1; r <= 12; ++r) EXPECT_EQ(rows[static_cast<std::size_t>(r - 1)], expected[r - 1]) << "row " << r;
    EXPECT_EQ(rows[2].find("┌──── Größe ────┐"), 4u);
    // The table frame (kind 6 at row 13, column 2, two header lines): header line 2 at
    // row p1 + 2 from column p2 + 1; left of the scroll bar (column 60) nothing else.
    EXPECT_EQ(rows[14].substr(0, 59), row({{3, " Nr   Wert      Einheit"}}).substr(0, 59));
    for (int r : {16, 17, 18, 19, 20}) EXPECT_EQ(rows[static_cast<std::size_t>(r - 1)].substr(0, 59), std::string(59, ' ')) << r;
    EXPECT_EQ(rows[21], row({{5, "Nach der Tabelle"}}));
    for (int r : {21, 23, 24, 25}) EXPECT_EQ(rows[static_cast<std::size_t>(r - 1)], blank_row()) << r;

    // RDMSK holds the flagged table block; its lines after its own two keep the buffer's
    // earlier lines (the pull-down block's third entry), and the blocks after it do not
    // overwrite it.
    const std::int32_t p[15] = {13, 2, 2, 60, 3, 3, 15, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int k = 1; k <= 15; ++k) EXPECT_EQ(kept.p[k], p[k - 1]) << "p" << k;
    EXPECT_EQ(trim_right(kept.line[1].str()), " Titel der Tabelle");
    EXPECT_EQ(trim_right(kept.line[2].str()), " Nr   Wert      Einheit");
    EXPECT_EQ(trim_right(kept.line[3].str()), " Auswahl  3");

    // The pull-down block went into slot 1.
    EXPECT_EQ(pulls.filled, 1);
    const PullSlot& s = pulls.slot[1];
    EXPECT_EQ((std::vector<int>{s.row, s.column, s.entries, s.width, s.type, s.code_position, s.shown}),
              (std::vector<int>{10, 50, 3, 20, 1, 103, 2}));
    EXPECT_EQ(trim_right(s.line[2].str()), " Auswahl  2");

    // The picture block: values 6 := p7 + 1, 7 := p8 + 1, 8 := p9, 9 := p6 + 1 written
    // into BCONF line 5, and the first p4 = 10 characters of its line to the viewer.
    EXPECT_EQ(lines_of(read(bconf_file())).at(4), "3 40 12 2 25 80");
    EXPECT_EQ(shown_, std::vector<std::string>{"BILD01.MTA"});
}

TEST_F(Masks, TheSecondMaskIsFoundAndABlockReadsAtMost24Lines) {
    int status = -99;
    std::vector<std::int32_t> par;
    std::vector<std::string> txt;
    const int code = run_masks("dump second\nkey Enter\n", [&] {
        status = rdmsk("mskall.msk", 20);
        for (int n : {0, 1, 3, 4, 5, 15, 16}) par.push_back(mskpar(n));
        for (int n : {0, 1, 24, 25}) txt.push_back(msktxt(n));
        Lmtama();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(status, 0);
    // p3 = 30 is taken as 24; missing parameters and those outside 1-15 are 0.
    EXPECT_EQ(par, (std::vector<std::int32_t>{0, 1, 24, 4, 0, 0, 0}));
    const std::string blank(80, ' ');
    EXPECT_EQ(txt[0], blank);
    EXPECT_EQ(trim_right(txt[1]), "Zeile  1");
    EXPECT_EQ(trim_right(txt[2]), "Zeile 24");
    EXPECT_EQ(txt[3], blank);

    // Line 25 was the separator, so the kind-1 block after it was drawn (its p4 = 12
    // characters); nothing of mask 10 before it was.
    const std::vector<std::string> rows = dumped("second");
    ASSERT_EQ(rows.size(), 25u);
    for (int r = 1; r <= 25; ++r)
        EXPECT_EQ(rows[static_cast<std::size_t>(r - 1)], r == 3 ? row({{7, "Zweiter Bloc"}}) : blank_row()) << r;
    EXPECT_TRUE(shown_.empty());
}

TEST_F(Masks, DamagedAndMissingMasksShowTheErrorBoxAndAnswerAStatus) {
    struct Case {
        int number;
        int status;
        const char* text;  // the 56 characters at row 15, column 13
        const char* row2;  // what the mask drew before the fault
    };
    const Case cases[] = {
        // Not in the file: the number right-aligned in columns 17-20, the name in 25-36.
        {7, kMaskNotFound, "    Maskennummer   7 in mskerr.msk   nicht gefunden!    ", ""},
        // The 11th pull-down block: 10 blocks of 4 lines, then its header, parameters and line.
        {31, kMaskBadBlock, " Lesefehler in mskerr.msk   Nr.:  31/ 43 - ERROR=  6490 ", ""},
        // A code position past the 80-character line (start 79, length 5).
        {32, kMaskBadBlock, " Lesefehler in mskerr.msk   Nr.:  32/  7 - ERROR=  6490 ", "Vor dem Fehler"},
        // A picture name of 81 characters.
        {33, kMaskBadBlock, " Lesefehler in mskerr.msk   Nr.:  33/  3 - ERROR=  6490 ", ""},
        // A table of one shown row without header lines: no room for its scroll bar.
        {34, kMaskBadBlock, " Lesefehler in mskerr.msk   Nr.:  34/  2 - ERROR=  6490 ", ""},
        // A letter among the parameters.
        {35, io::IOS_BAD_DATA, " Lesefehler in mskerr.msk   Nr.:  35/  2 - ERROR=  6422 ", ""},
        // A frame line with a width that is no number.
        {37, io::IOS_BAD_DATA, " Lesefehler in mskerr.msk   Nr.:  37/  3 - ERROR=  6422 ", ""},
        // The last mask ends at the end of the file without "#": drawn, yet not found.
        {36, kMaskNotFound, "    Maskennummer  36 in mskerr.msk   nicht gefunden!    ", "Ohne Ende"},
    };
    std::string script;
    for (const Case& c : cases) script += "dump e" + std::to_string(c.number) + "\nkey Enter\n";
    std::vector<int> statuses;
    std::vector<int> pulls;
    std::vector<std::string> after;  // row 15 once the box is gone
    const int code = run_masks(script, [&] {
        for (const Case& c : cases) {
            ui::screen().shadow().clear();
            statuses.push_back(rdmsk("mskerr.msk", c.number));
            pulls.push_back(rdpull_area().filled);
            after.push_back(ui::screen().shadow().row_utf8(15));
        }
    });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(statuses.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.number);
        EXPECT_EQ(statuses[i], c.status);
        const std::vector<std::string> rows = dumped("e" + std::to_string(c.number));
        ASSERT_EQ(rows.size(), 25u);
        EXPECT_EQ(std::string(c.text).size(), 56u);
        EXPECT_EQ(rows[14], row({{13, c.text}}));
        EXPECT_EQ(rows[1], std::string(c.row2).empty() ? blank_row() : row({{5, c.row2}}));
        EXPECT_EQ(after[i], blank_row());
    }
    EXPECT_EQ(pulls[1], 10);  // the ten pull-down blocks before the fault stay stored
    EXPECT_TRUE(shown_.empty());
}

TEST_F(Masks, ANegativeNumberShowsTheColouredBoxAsAMessageBox) {
    int status = -99;
    std::string row6;
    ::testing::internal::CaptureStderr();
    const int code = run_masks("", [&] {
        status = rdmsk("mskall.msk", -10);
        row6 = ui::screen().shadow().row_utf8(6);
    });
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(row6, blank_row());
    EXPECT_NE(err.find("message box \"Fehler\" (\" Feld A\")"), std::string::npos) << err;
}

TEST_F(Masks, AMissingMaskFileEndsTheProgramThroughTheOpenRoutine) {
    int status = 0;
    const int code = run_masks("", [&] { status = rdmsk("fehlt.msk", 1); });
    EXPECT_EQ(code, 0);
    EXPECT_NE(status, 0);
    EXPECT_FALSE(ends_.empty());
    EXPECT_FALSE(messages_.empty());
    EXPECT_FALSE(io::is_open(kMaskUnit));
}

TEST_F(Masks, BsKresSetsThePictureWindowAndShowsThePicture) {
    const int code = run_masks("", [&] { bs_kres("mskall.msk", 21); });
    EXPECT_EQ(code, 0);
    // p6-p9 = 4 9 19 70: values 6 := 10, 7 := 20, 8 := 70, 9 := 5.
    EXPECT_EQ(lines_of(read(bconf_file())).at(4), "10 20 70 5 25 80");
    EXPECT_EQ(shown_, std::vector<std::string>{"HAUS.MTA"});
}

TEST_F(Masks, Mask0DrawsItsTitleOverTheDashedLine) {
    std::string r1, r2;
    const int code = run_masks("", [&] {
        Mask0(10, 5, "Zweiter Text", "Titel", "Erster");
        r1 = ui::screen().shadow().row_utf8(5);
        r2 = ui::screen().shadow().row_utf8(6);
    });
    EXPECT_EQ(code, 0);
    // "Titel " from box column 17 - 5 / 2 = 15, that is screen column 24.
    EXPECT_EQ(r1, row({{10, " " + std::string(13, '-') + "Titel " + std::string(13, '-') + " "}}));
    EXPECT_EQ(r2, row({{10, "Erster     Zweiter Text"}}));
}

TEST_F(Masks, Ms0ChoosesFromItsFirstListWithinTheEntryLimit) {
    struct Case {
        const char* name;
        int active, limit, selection;
        const char* script;
        int key, chosen;
    };
    // A choice-by-number list of codes 1-4: a digit of an enabled entry ends the field.
    const Case cases[] = {
        {"no limit", 0, 0, 1, "type 4\n", 0, 4},
        {"entries after the limit are disabled", 1, 2, 1, "type 4\ntype 3\ntype 2\n", 0, 2},
        {"the selection widens the limit", 1, 2, 3, "type 4\ntype 3\n", 0, 3},
        {"Esc keeps the selection", 0, 0, 2, "key Esc\n", 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int key = -1, selection = c.selection;
        ms0_limit() = Ms0Limit{c.active, c.limit};
        const int code = run_masks(c.script, [&] { Ms0(key, selection, "msklist.msk", 50); });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(selection, c.chosen);
    }
}

TEST_F(Masks, TheListingTakesTheMaskLinesOfTheMaskReadLast) {
    std::string listed;
    const int code = run_masks("", [&] {
        rdmsk("mskall.msk", 20);
        ASSERT_TRUE(io::open(12, "LISTE", {io::Status::Unknown}).ok());
        set_current_listing_unit(12);
        Txtsch(24);
        io::close(12);
    });
    EXPECT_EQ(code, 0);
    listed = read(prg() / "LISTE");
    EXPECT_NE(listed.find("Zeile 24"), std::string::npos) << listed;
}

}  // namespace
}  // namespace orv::mask::testing
