// The window table, the error and display boxes and the message line, read back as the
// cell text of scripted offscreen screens on a fresh installed tree.
#include "masklib/screen/tree_screen_fixture.h"
#include "old_areas.h"

#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/texts.h"
#include "bearing/oldlib/window.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/stroke.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv::bearing {
namespace {

using mask::testing::dump_line;
using mask::testing::screen_cells;
using mask::testing::TreeScreen;

// Texts of the installed table, as the screen dumps show them.
const std::string kText142 = "Es müssen mindestens 1 und höchstens";
const std::string kText153 = "Schicht Nr. $(I2)";

class Boxes : public TreeScreen {
protected:
    void SetUp() override {
        TreeScreen::SetUp();
        if (HasFatalFailure()) return;
        testing::reset_old_library();
        dump_screens();
    }
    void TearDown() override {
        testing::reset_old_library();
        TreeScreen::TearDown();
    }
    // The body in a window of the tree with the tree's texts (or those given) open.
    void run(const std::string& script, const std::function<void()>& body,
             const std::vector<std::string>& texts = {}) {
        if (!texts.empty()) {
            write(m4k() / "bcap.sqn", "    " + std::to_string(texts.size()) + "\n");
            std::string all;
            for (std::string t : texts) {
                t += '\0';
                t.resize(80, '\0');
                all += t;
            }
            write(m4k() / "bcap.rnn", all);
        }
        const int code = run_in_window("bcap1", "bcap1", script, [&] {
            testing::open_input_texts();
            body();
        });
        EXPECT_EQ(code, 0);
    }
    std::string row(const std::string& dump_name, int r) const { return dump_row(dump_name, r); }
};

TEST_F(Boxes, AnErrorBoxWithoutTexts) {
    run("dump box\nkey Enter\n", [] { Winerr(0, 0); });
    EXPECT_EQ(row("box", 24).substr(28, 22), "Weiter mit einer Taste");
}

TEST_F(Boxes, TwelveLinesStartAtRowEight) {
    const std::string& first = kText142;
    const std::string& last = kText153;
    run("dump box\nkey Enter\n", [] { Winerr(142, 153); });
    // Box rows 8-23: the texts in rows 9-20, "Weiter mit einer Taste" in row 22.
    EXPECT_NE(row("box", 9).find(first), std::string::npos) << row("box", 9);
    EXPECT_NE(row("box", 20).find(last), std::string::npos) << row("box", 20);
    EXPECT_EQ(row("box", 8).find(first), std::string::npos);
    EXPECT_EQ(row("box", 22).substr(28, 22), "Weiter mit einer Taste");
}

TEST_F(Boxes, CheckMode) {
    const struct {
        std::string script;
        int word;
    } cases[] = {
        {"dump box\nkey Enter\n", 1},
        {"key Esc\n", 3},
        {"click 40 22\ndump chosen\nkey Enter\n", 2},
    };
    for (const auto& c : cases) {
        run(c.script, [] {
            wincom_area().check_mode = 1;
            Winerr(142, 153);
            gracom_area().number = wincom_area().check_mode;  // carried out of the window thread
        });
        EXPECT_EQ(gracom_area().number, c.word) << c.script;
    }
    // One row higher: texts from row 8; at least 52 wide from column 16 or further left.
    EXPECT_NE(row("box", 8).find(kText142), std::string::npos) << row("box", 8);
    for (int r = 7; r <= 23; ++r) {
        const std::string line = row("box", r);
        if (line.find(kText142) != std::string::npos) EXPECT_LE(line.find(kText142), 16u) << line;
    }
    const std::string buttons = row("box", 22);
    EXPECT_EQ(buttons.substr(16, 6), "FEHLER");
    EXPECT_EQ(buttons.find(" korrigieren "), 23u) << buttons;
    EXPECT_EQ(buttons.find(" übergehen "), 37u) << buttons;
    EXPECT_EQ(buttons.find(" alle übergehen "), 50u) << buttons;  // after one two-byte letter
}

TEST_F(Boxes, PlaceholdersTakeTheValueInTheirColumn) {
    run("dump whole\nkey Enter\ndump real\nkey Enter\n",
        [] {
            Winern(1, 1, 42);
            Winerz(2, 2, 12.5f);
        },
        {"Wert $(I5) zu gross", "R =$(F8.2) m"});
    // Whole numbers from the column after the "$", reals at the "$".
    EXPECT_NE(row("whole", 20).find(" Wert  42   zu gross "), std::string::npos) << row("whole", 20);
    EXPECT_NE(row("real", 20).find(" R =12.50   m "), std::string::npos) << row("real", 20);
}

// With a progress title set (the calculation program), the message line is the batch
// progress window's: clearing it shows the window, a text goes to its second line.
TEST_F(Boxes, TheMessageLineGoesToTheBatchWindowWhileAProgressTitleIsSet) {
    std::string screen;
    run("", [&] {
        txtkorv_area().progress_title = "Berechnung l\x84uft ...";
        Winclr(8, 0);
        Wrtext(8, std::string("Iteration Nr.    3 und noch mehr Text") + '\0');
        for (int r = 1; r <= 25; ++r) screen += screen_cells(1, r, 80) + "\n";
    });
    EXPECT_NE(screen.find("Berechnung l"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Iteration Nr.    3 und no"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Iteration Nr.    3 und noc"), std::string::npos) << "cut to 25 characters";
}

TEST_F(Boxes, ClearingRowsAndTheStatusLine) {
    std::string before9, after10, after24, edge10, status;
    run("", [&] {
        for (int r : {9, 10, 24}) mask::Lmprin(1, 2, 1, r, 80, std::string(80, 'X'), 3);
        Winclr(0, 4);  // only the status line
        status = screen_cells(1, 10, 80);
        Winclr(0, 10);
        before9 = screen_cells(1, 9, 80);
        after10 = screen_cells(1, 10, 79);
        after24 = screen_cells(1, 24, 79);
        edge10 = screen_cells(80, 10, 1);
        Winclr(3, 0);  // an entry no caller sets: nothing
    });
    EXPECT_EQ(status, std::string(80, 'X'));
    EXPECT_EQ(before9, std::string(80, 'X'));
    EXPECT_EQ(after10, std::string(79, ' '));
    EXPECT_EQ(after24, std::string(79, ' '));
    EXPECT_EQ(edge10, "X");
}

TEST_F(Boxes, DisplayBoxes) {
    std::string one11, one12, value12, two20, two22, right20, value21, line23, message, nothing;
    run("", [&] {
        Anzeig(2, 1, 0, 280, 281, 0, 0.0f);
        one11 = screen_cells(23, 11, 20);
        one12 = screen_cells(23, 12, 17);
        Anzeig(3, 1, 0, 2, 2, 17, 0.0f);
        value12 = screen_cells(52, 12, 5);
        Anzeig(2, 2, 0, 282, 287, 0, 0.0f);
        two20 = screen_cells(5, 20, 9);
        two22 = screen_cells(5, 22, 10);
        right20 = screen_cells(41, 20, 16);
        Anzeig(4, 2, 0, 6, 5, 0, 1.5f);
        value21 = screen_cells(1, 21, 80);
        Anzeig(6, 2, 284, 0, 0, 33, 0.0f);
        line23 = screen_cells(31, 23, 16);  // L = 10: from column 31
        Anzeig(1, 1, 280, 0, 0, 0, 0.0f);
        message = screen_cells(26, 12, 20);  // L = 20: cursor column 20 + 10 - 4
        Winclr(8, 0);
        Wrtext(8, std::string(80, 'Q'));  // no end mark within 80: nothing
        nothing = screen_cells(1, 12, 80);
    });
    EXPECT_EQ(one11, "Ausdruck der Eingabe");
    EXPECT_EQ(one12, "Abschnitt / Seite");
    EXPECT_EQ(value12, "   17");
    EXPECT_EQ(two20, "Iteration");
    EXPECT_EQ(two22, "Sicherheit");
    EXPECT_EQ(right20, "Eingabeabschnitt");
    EXPECT_EQ(value21.find(" 1.50"), 71u) << value21;  // column 72
    EXPECT_EQ(line23, "Sicherheit    33");
    EXPECT_EQ(message, "Ausdruck der Eingabe");
    EXPECT_EQ(nothing.find('Q'), std::string::npos);
}

TEST_F(Boxes, TheGraphicsWindowOnTheScreen) {
    int before = 0, after = 0, covered = 0;
    std::string zoom;
    float dot_x = 0, dot_y = 0;
    run("", [&] {
        gracom& g = gracom_area();
        wincom& w = wincom_area();
        g.screen_width = ui::screen().width();
        g.screen_height = ui::screen().height();
        w.pixel_width = g.screen_width;
        w.pixel_height = g.screen_height;
        w.graphics_row = 23;
        Grawin(23, 40);
        EXPECT_EQ(w.first_row[5], 2);
        EXPECT_EQ(w.first_column[5], 40);
        EXPECT_EQ(w.last_row[5], 21);
        EXPECT_EQ(w.last_column[5], 80);
        Winclr(5, 0);
        zoom = screen_cells(77, 2, 3);
        Grascl(0, 10, 0, 10);
        // A pen whose colour neither the lines (slot 15) nor the window's ground use.
        const auto& slots = mask::maske_area().w;
        int pen = 1;
        while (pen < 19 && (mask::colour_rgb(slots[pen]) == mask::colour_rgb(slots[15]) ||
                            mask::colour_rgb(slots[pen]) == mask::colour_rgb(slots[9])))
            ++pen;
        const ui::Rgb ink = mask::colour_rgb(slots[pen]);
        auto count = [&] {
            int n = 0;
            for (int y = g.y0; y < g.y0 + g.h; ++y)
                for (int x = g.x0; x < g.x0 + g.w; ++x) n += ui::screen().pixel(x, y) == ink;
            return n;
        };
        before = count();
        Grapst(5, 5, pen);  // a dot in the colour of the pen's slot
        after = count();
        dot_x = mask::stroke_state().x;
        dot_y = mask::stroke_state().y;
        Gramov(4.5f, 5);  // a line through the dot covers it: both map the page alike
        Graplt(5.5f, 5, 1);
        covered = count();
        EXPECT_NEAR(dot_x, Grafbx(5), 1e-4);
        EXPECT_NEAR(dot_y, Grafby(5), 1e-4);
        Graclo(0, 0);
        EXPECT_EQ(w.first_row[5], 0);
        EXPECT_EQ(w.last_column[5], 0);
    });
    EXPECT_EQ(zoom, " < ");
    EXPECT_EQ(after, before + 1);
    EXPECT_EQ(covered, before);
}

}  // namespace
}  // namespace orv::bearing
