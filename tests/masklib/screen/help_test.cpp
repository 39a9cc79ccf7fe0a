// The F1 help offscreen: help files made by a small generator in the test's folder, the
// help dialog watched through its procedure (what the stored parameters and the
// drawn view lines are when it opens), the text-screen help read from the text shadow.
#include "screen_fixture.h"

#include "masklib/screen/fields.h"
#include "masklib/screen/help.h"
#include "masklib/screen/helpname.h"
#include "masklib/screen/later.h"
#include "masklib/screen/masks.h"
#include "platform/win/messages.h"

#include <sys/stat.h>

#include <cstdio>
#include <map>

namespace orv::mask::testing {
namespace {

// One dialog as its procedure saw it on opening.
struct Shown {
    // A copy, because the stored parameters are shared and the next dialog fills them again.
    HelpDialogParams params;
    std::vector<std::string> view;    // the 24 slots, 80 characters each
    std::vector<std::string> canvas;  // rows 1-25 of the dialog's drawn lines
};
// The dialog procedure is a plain function with no access to the fixture, so its records go into
// this shared list. SetUp empties it, since it outlives a test.
std::vector<Shown>& shown() {
    static std::vector<Shown> s;
    return s;
}

ui::LResult spy(ui::Hwnd dialog, std::uint32_t message, ui::WParam wp, ui::LParam lp) {
    // The real procedure runs first, so the parameters, the view lines and the canvas are recorded
    // as it left them on opening. Its result is passed on unchanged, and the dialog behaves as it
    // would without the spy.
    const ui::LResult r = help_dialog_procedure(dialog, message, wp, lp);
    if (message == win::WM_INITDIALOG) {
        Shown s;
        s.params = help_dialog_params();
        // The length 80 is given explicitly, so trailing blanks are kept and the closing NUL of
        // the slot is left out.
        for (const auto& slot : view_buffer()) s.view.emplace_back(slot.data(), 80);
        // Canvas rows count from 1 but the vector from 0, so canvas[0] is row 1. A dialog without
        // a canvas leaves the vector empty.
        if (ui::Canvas* c = ui::dialog_canvas(dialog, IDC_HELP_VIEW))
            for (int row = 1; row <= 25; ++row) s.canvas.push_back(c->shadow().row_utf8(row));
        shown().push_back(std::move(s));
    }
    return r;
}

// Also cuts: a string longer than n loses its end.
std::string padded(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

std::string line_text(int k) { return "Zeile " + std::to_string(k) + " der Hilfe"; }

// Index records: first and last line "(2I4)", picture name (12), window "(4I2)".
std::string index_record(int first, int last, const std::string& picture = "", int c = 0, int r = 0, int w = 0,
                         int h = 0) {
    char buf[64];
    // The fields stand side by side without separators, 4 + 4 + 12 + 4 * 2 = 28 characters. Record
    // 12 becomes "  40  45", twelve blanks and " 5 330 6". A number wider than its field would
    // push the ones behind it out of place.
    std::snprintf(buf, sizeof buf, "%4d%4d%-12s%2d%2d%2d%2d", first, last, picture.c_str(), c, r, w, h);
    return buf;
}

// Connects the help to the test: F1 in a field reaches the real help routine through the hook,
// dialogs pass through the spy, and pictures for the screen viewer are noted by name. TearDown
// removes the picture hook before the fixture it points to is gone.
class Help : public ScreenFolder {
protected:
    void SetUp() override {
        ScreenFolder::SetUp();
        set_help_file_name("TESTHLP");
        later_hooks().lmhelp = show_field_help;
        set_help_dialog_procedure(spy);
        shown().clear();
        reset_beep_count();
        set_show_metafile_hook([this](std::string_view name) { metafiles_.emplace_back(name); });
    }
    void TearDown() override {
        set_show_metafile_hook({});
        set_help_dialog_procedure(nullptr);
        set_help_file_name("");
        ScreenFolder::TearDown();
    }

    // The shipped fixture: lines 1-60 of help text; records 12 (lines 40-45, window
    // 5/3 30 x 6), 13 (last before first), 14 (a picture), 15 (30 lines), 16 (a line
    // number that is no number).
    void write_help(int text_lines = 60) {
        std::map<int, std::string> rec{
            {12, index_record(40, 45, "", 5, 3, 30, 6)},
            {13, index_record(50, 49)},
            {14, index_record(0, 0, "PIC1.WMF", 10, 4, 20, 8)},
            {15, index_record(1, 30)},
            {16, "  4X  45" + std::string(20, ' ')},
        };
        std::string num;
        // Numbers missing from the map get a record of zeros. The gaps must be filled, because a
        // record is found by its position: number 12 starts after 11 * 28 = 308 characters.
        for (int n = 1; n <= 16; ++n) num += rec.count(n) ? rec[n] : index_record(0, 0);
        // Guards the hand-written record 16 as well: one character too many or too few there would
        // change the total.
        ASSERT_EQ(num.size(), 16u * kHelpIndexRecord);
        write(prg() / "TESTHLP.num", num);
        std::string hlp;
        for (int k = 1; k <= text_lines; ++k) hlp += padded(line_text(k), kHelpTextRecord);
        write(prg() / "TESTHLP.hlp", hlp);
    }

    void run_help(const std::function<void()>& body, const std::string& script = "") {
        run_screen(
            [&] {
                iniqwwin("Hilfetest", "R.409");
                Inimsk(0, 0, 0, 0, 0);
                // Put to its defaults after the mask set-up, so every body starts from the same
                // state.
                mskcom_area() = mskcom{};
                body();
            },
            write_script(script));
    }

    // Slot 1 of the help array holds the text number and slot 2 the picture number, with 0 for
    // none. The argument n chooses the way it is shown: -1 and 0 open dialogs with different
    // templates, 1 writes to the text screen.
    void help(int text, int picture, int n) {
        run_help([&] {
            mpull_area().help[1] = text;
            mpull_area().help[2] = picture;
            Lmhelp(n);
        });
    }

    // A message is shown as a help text of its own: three lines with the words in the middle one,
    // in a window at column 10, row 18 that is 44 wide. The empty picture name shows that a fault
    // also drops the picture.
    static void expect_message(const Shown& s, const std::string& text) {
        EXPECT_EQ(s.view[0], std::string(80, ' '));
        EXPECT_EQ(s.view[1], padded(text, 80));
        EXPECT_EQ(s.view[2], std::string(80, ' '));
        EXPECT_EQ(s.params.text_column, 9);
        EXPECT_EQ(s.params.text_row, 17);
        EXPECT_EQ(s.params.text_width, 44);
        EXPECT_EQ(s.params.text_height, 3);
        EXPECT_EQ(s.params.picture[0], '\0');
    }

    std::vector<std::string> metafiles_;
};

TEST_F(Help, F1InAFieldShowsHelp12AsSixLinesFromRow18) {
    write_help();
    int key = -1;
    float out = 0.0f;
    run_help(
        [&] {
            mpull_area().help[1] = 12;
            float value = 1.0f, alt = 0.0f;
            Numein(20, 10, 4, "F6.1", value, alt, key, 2, out, -1e6f, 1e6f);
        },
        "key F1\nanswer 1008\ntype 4\nkey Enter\n");
    ASSERT_EQ(shown().size(), 1u);
    const Shown& s = shown()[0];
    EXPECT_EQ(s.params.template_id, DLG_HELP_FIELD);
    // Column 2, row 24 - 6, width 78, six rows; 0-based in the dialog's parameters.
    EXPECT_EQ(s.params.text_column, 1);
    EXPECT_EQ(s.params.text_row, 17);
    EXPECT_EQ(s.params.text_width, 78);
    EXPECT_EQ(s.params.text_height, 6);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(s.view[static_cast<std::size_t>(k)], padded(line_text(40 + k), 80)) << k;
        EXPECT_EQ(s.canvas[static_cast<std::size_t>(k)], padded(line_text(40 + k), 80)) << k;
    }
    EXPECT_EQ(s.view[6], std::string(80, ' '));
    EXPECT_EQ(s.canvas[6], std::string(80, ' '));  // only as many lines as the window is high
    EXPECT_EQ(key, 0);  // the field edit goes on after the help
    EXPECT_FLOAT_EQ(out, 4.0f);
    EXPECT_TRUE(exit_codes_.empty());
}

// The same record as number 12, but the minus sign makes its window count: column 5, row 3 is 4
// and 2 in the 0-based parameters, with 30 x 6 as written.
TEST_F(Help, ANegativeNumberTakesItsWindowFromTheIndex) {
    write_help();
    help(-12, 0, -1);
    ASSERT_EQ(shown().size(), 1u);
    const Shown& s = shown()[0];
    EXPECT_EQ(s.params.text_column, 4);
    EXPECT_EQ(s.params.text_row, 2);
    EXPECT_EQ(s.params.text_width, 30);
    EXPECT_EQ(s.params.text_height, 6);
    EXPECT_EQ(s.view[0], padded(line_text(40), 80));
    // Lines are cut at the window width.
    const std::string long_line = "Zeile 40 der Hilfe";
    EXPECT_EQ(s.canvas[0].substr(0, 30), padded(long_line, 30));
}

// Whatever is wrong with a number or a file, the user gets one dialog with a message and the
// program goes on. The number appears with its sign in four columns, so 12 gives two blanks before
// it and -16 gives one.
TEST_F(Help, FaultyHelpNumbersAndFilesShowAMessageAndReturn) {
    struct Case {
        const char* name;
        int text_lines;
        bool files;
        int number;
        const char* message;
    };
    const Case cases[] = {
        {"the text file lacks line 45", 44, true, 12, "HILFENR.  12 FALSCH BZW. NICHT BESCHRIEBEN"},
        {"last line before the first", 60, true, 13, "HILFENR.  13 FALSCH BZW. NICHT BESCHRIEBEN"},
        {"a line number that is no number", 60, true, -16, "HILFENR. -16 FALSCH BZW. NICHT BESCHRIEBEN"},
        {"a number beyond the index", 60, true, 99, "HILFENR.  99 FALSCH BZW. NICHT BESCHRIEBEN"},
        {"no help files", 60, false, 12, "HILFEFILE TESTHLP.num    NICHT VORHANDEN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Each case starts without files, so that one with files set to false does not find those
        // of the case before. The error code form does not throw when there is nothing to remove,
        // as in the first pass.
        fs::remove(prg() / "TESTHLP.num", ec);
        fs::remove(prg() / "TESTHLP.hlp", ec);
        if (c.files) write_help(c.text_lines);
        shown().clear();
        help(c.number, 0, -1);
        ASSERT_EQ(shown().size(), 1u);
        expect_message(shown()[0], c.message);
        EXPECT_TRUE(exit_codes_.empty());
    }
}

// The index is present and good, so the message must name the text file. Without either file the
// index is the one named.
TEST_F(Help, AMissingTextFileNamesIt) {
    write_help();
    fs::remove(prg() / "TESTHLP.hlp");
    help(12, 0, 0);
    ASSERT_EQ(shown().size(), 1u);
    expect_message(shown()[0], "HILFEFILE TESTHLP.hlp    NICHT VORHANDEN");
    EXPECT_EQ(shown()[0].params.template_id, DLG_HELP_TEXT);
}

TEST_F(Help, ALongTextShows24LinesFromTheTopRow) {
    write_help();
    help(15, 0, 0);
    ASSERT_EQ(shown().size(), 1u);
    const Shown& s = shown()[0];
    EXPECT_EQ(s.params.text_row, 0);  // row max(1, 24 - 24)
    EXPECT_EQ(s.params.text_height, 24);
    EXPECT_EQ(s.view[23], padded(line_text(24), 80));
    EXPECT_EQ(s.canvas[23], padded(line_text(24), 80));
    EXPECT_EQ(s.canvas[24], std::string(80, ' '));
}

TEST_F(Help, OnlyAPictureShowsItWithAnEmptyTextWindowOfItsSizeAndNotesItInBconf) {
    write_help();
    std::string before;
    run_help([&] {
        // Read inside the body, because the window set-up has written to the file by then. Read
        // earlier, the comparison below would include those changes.
        before = read(bconf_file());  // as the window set-up left it
        mpull_area().help[2] = 14;
        Lmhelp(-1);
    });
    ASSERT_EQ(shown().size(), 1u);
    const Shown& s = shown()[0];
    EXPECT_EQ(s.params.text_column, 9);
    EXPECT_EQ(s.params.text_row, 3);
    EXPECT_EQ(s.params.text_width, 20);
    EXPECT_EQ(s.params.text_height, 8);
    EXPECT_EQ(s.params.picture_column, 9);
    EXPECT_EQ(s.params.picture_row, 3);
    EXPECT_EQ(s.params.picture_width, 20);
    EXPECT_EQ(s.params.picture_height, 8);
    EXPECT_STREQ(s.params.picture.data(), "PIC1.WMF");
    for (const std::string& v : s.view) EXPECT_EQ(v, std::string(80, ' '));
    // Left column 10, bottom row 4 + 8 - 1, right column 10 + 20 - 1, top row 4; the
    // row and column counts stay.
    std::vector<std::string> lines = lines_of(read(bconf_file()));
    std::vector<std::string> old_lines = lines_of(before);
    ASSERT_EQ(lines.size(), old_lines.size());
    ASSERT_GE(lines.size(), 35u);
    EXPECT_EQ(old_lines[4], "0 0 24 79 25 80 ");
    EXPECT_EQ(lines[4], "10 11 29 4 25 80");
    // The changed line is blanked on both sides, so the comparison at the end proves that the
    // others kept their content. In the loop a line of blanks becomes empty, since npos + 1 wraps
    // to 0.
    lines[4] = old_lines[4] = "";
    // Lines are cut after their last non-blank.
    for (auto* all : {&lines, &old_lines})
        for (auto& l : *all) l.erase(l.find_last_not_of(' ') + 1);
    EXPECT_EQ(lines, old_lines);
    EXPECT_TRUE(metafiles_.empty());  // the dialog draws it, not the screen viewer
}

// The picture's position has to be written to the file. When that fails, the message replaces both
// text and picture and the content stays as it was. The test needs a user bound by the mode bits,
// since root may write to a read-only file.
TEST_F(Help, AReadOnlyBconfShowsTheMessageAndNeverEndsTheProgram) {
    write_help();
    const std::string before = read(bconf_file());
    ASSERT_EQ(::chmod(bconf_file().c_str(), 0444), 0);
    help(12, 14, -1);
    ::chmod(bconf_file().c_str(), 0644);
    // The file is writable again at this point, so a stop here does not leave it read-only behind.
    ASSERT_EQ(shown().size(), 1u);
    expect_message(shown()[0], "HILFEFILE BCONF          NICHT VORHANDEN");
    EXPECT_EQ(read(bconf_file()), before);
    EXPECT_TRUE(exit_codes_.empty());
    EXPECT_TRUE(ends_.empty());
}

TEST_F(Help, NoHelpNumbersDoNothing) {
    write_help();
    help(0, 0, -1);
    EXPECT_TRUE(shown().empty());
}

// With argument 1 no dialog opens. The six lines go to rows 18 to 23, columns 2 to 79, and the
// viewer gets the picture name with the blanks of its 12-character field. List type 3 would block
// the writing, so the help has to set it aside and put it back.
TEST_F(Help, OnTheTextScreenTheLinesGoInAFrameWindowAndThePictureToTheViewer) {
    write_help();
    std::vector<std::string> rows;
    std::int32_t type_after = 0;
    run_help([&] {
        mpull_area().type = 3;  // a list that would keep Lmseti from writing
        mpull_area().help[1] = 12;
        mpull_area().help[2] = 14;
        Lmhelp(1);
        type_after = mpull_area().type;
        for (int r = 1; r <= 25; ++r) rows.push_back(ui::screen().shadow().row_utf8(r));
    });
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(type_after, 3);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(rows[static_cast<std::size_t>(17 + k)].substr(1, 78), padded(line_text(40 + k), 78)) << k;
    EXPECT_EQ(metafiles_, std::vector<std::string>{"PIC1.WMF    "});
    EXPECT_EQ(lines_of(read(bconf_file()))[4], "10 11 29 4 25 80");
}

// A request beeps once and sets the text number back to 0 when it is done, while the picture
// number stays.
TEST_F(Help, RequestRoutinesBeepAndClearTheTextNumber) {
    write_help();
    std::int32_t text_after = -1, picture_after = -1;
    run_help([&] {
        Hlpbld(12, 14);
        text_after = mpull_area().help[1];
        picture_after = mpull_area().help[2];
        // Cleared by hand, because the first request leaves 14 in it and the second would show the
        // picture again.
        mpull_area().help[2] = 0;
        Hlpnum(-12);
    });
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(beep_count(), 2);
    EXPECT_EQ(text_after, 0);
    EXPECT_EQ(picture_after, 14);
    EXPECT_EQ(shown()[0].params.template_id, DLG_HELP_TEXT);
    EXPECT_STREQ(shown()[0].params.picture.data(), "PIC1.WMF");
    EXPECT_EQ(shown()[0].params.text_row, 17);  // the text keeps its own window
    EXPECT_EQ(shown()[1].params.text_width, 30);
}

// The dump is taken while the box waits for its key, so the file holds the screen with box and
// help on it. The text of 50 characters is cut to the box width of 10, from column 5 of row 2.
// After Enter these cells are blank again.
TEST_F(Help, HlpboxShowsTheHelpAndItsTextUntilAKeyThenRestoresTheScreen) {
    write_help();
    std::string after;
    std::int32_t text_after = -1;
    run_help(
        [&] {
            Hlpbox(12, 5, 2, 10, padded("Achtung!", 50));
            after = ui::screen().shadow().row_utf8(2);
            text_after = mpull_area().help[1];
        },
        "dump during\nkey Enter\n");
    const std::vector<std::string> during = lines_of(read(prg() / "during.txt"));
    ASSERT_EQ(during.size(), 25u);
    EXPECT_EQ(during[1].substr(4, 10), padded("Achtung!", 10));
    EXPECT_EQ(during[17].substr(1, 78), padded(line_text(40), 78));
    EXPECT_EQ(after.substr(4, 10), std::string(10, ' '));
    EXPECT_EQ(text_after, 0);
    EXPECT_EQ(beep_count(), 1);
}

TEST(HelpSmall, SetViewLineBlanksTheSlotAndStopsAtNul) {
    SetViewLine(std::string(100, 'x'), 3);
    EXPECT_EQ(std::string(view_buffer()[3].data(), 80), std::string(80, 'x'));
    EXPECT_EQ(view_buffer()[3][80], '\0');
    // The length is given because a view made from the bare literal would end at the NUL by
    // itself. The slot still holds the x characters from above, so the blanks behind abc prove
    // that it is cleared first.
    SetViewLine(std::string_view("abc\0def", 7), 3);
    EXPECT_EQ(std::string(view_buffer()[3].data(), 80), padded("abc", 80));
    SetViewLine("zz", 24);  // beyond the buffer: nothing
    SetViewLine("zz", -1);
}

// A request from 1 to 3 is used up: 2 comes back as the result, the request becomes 0 and the mode
// 2. Anything else, such as 4, gives 0 and leaves both arguments as they were.
TEST(HelpSmall, IpendTakesRequestsOneToThree) {
    for (int request : {-1, 0, 1, 2, 3, 4}) {
        std::int32_t r = request, mode = 1;
        const int got = Ipend(r, mode);
        const bool taken = request >= 1 && request <= 3;
        EXPECT_EQ(got, taken ? request : 0) << request;
        EXPECT_EQ(r, taken ? 0 : request) << request;
        EXPECT_EQ(mode, taken ? 2 : 1) << request;
    }
}

// Values near zero count as zero. For Isgnr the border lies between 0.000009 and 0.00002, for
// Isgnd between 0.0000009 and 0.000002, so 0.000009 is 0 for the first and 1 for the second.
TEST(HelpSmall, SignFunctionsHaveTheirTolerances) {
    EXPECT_EQ(Isgnr(0.000009f), 0);
    EXPECT_EQ(Isgnr(-0.00002f), -1);
    EXPECT_EQ(Isgnr(0.00002f), 1);
    EXPECT_EQ(Isgnr(0.0f), 0);
    EXPECT_EQ(Isgnd(0.0000009), 0);
    EXPECT_EQ(Isgnd(0.000002), 1);
    EXPECT_EQ(Isgnd(-0.000002), -1);
    EXPECT_EQ(Isgnd(0.000009), 1);  // within Isgnr's tolerance, beyond Isgnd's
}

// The title starts (10 - 4) / 2 = 3 columns in, at column 14, and the box colour runs to its last
// column, 20. A width must lie between 3 and 80 and be no smaller than the title's length,
// otherwise the row stays untouched.
TEST_F(Help, LmtextCentresTheTitleAndRefusesNarrowOrWideBoxes) {
    std::vector<std::string> rows;
    ui::Cell letter, edge;
    int box_colour = -1, title_colour = -1;
    run_help([&] {
        Lmtext(5, 11, 10, 4, "ABCD");   // starts 3 columns in
        letter = ui::screen().shadow().cell(5, 14);
        edge = ui::screen().shadow().cell(5, 20);
        // The colour slots are reduced to 0 to 15 before they are compared with the cells.
        box_colour = maske_area().w[8] % 16;
        title_colour = maske_area().w[6] % 16;
        Lmtext(6, 11, 2, 1, "X");       // below 3: nothing
        Lmtext(7, 11, 81, 4, "WIDE");   // above 80
        Lmtext(8, 11, 3, 4, "LONG");    // width below the length
        for (int r = 5; r <= 8; ++r) rows.push_back(ui::screen().shadow().row_utf8(r));
    });
    EXPECT_EQ(rows[0].substr(10, 10), "   ABCD   ");
    EXPECT_EQ(letter.fg, title_colour);
    EXPECT_EQ(letter.bg, box_colour);
    EXPECT_EQ(edge.bg, box_colour);
    // The refused boxes must leave their whole rows blank, not just the columns where the box
    // would have been.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(rows[static_cast<std::size_t>(k)].find_first_not_of(' '), std::string::npos) << k;
}

}  // namespace
}  // namespace orv::mask::testing
