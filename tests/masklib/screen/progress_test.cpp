// The progress window: its cells for a single run, a batch and an empty batch list,
// the bar's pixels, the stub of a bar of no cells, and the list read only once.
#include "masklib/screen/progress.h"

#include "screen_fixture.h"

#include "masklib/screen/screen.h"
#include "platform/io/pathtable.h"

#include <gtest/gtest.h>

namespace orv::mask::testing {
namespace {

class Progress : public ScreenFolder {
protected:
    void SetUp() override {
        ScreenFolder::SetUp();
        io::Setpfd(4, 15, "C:\\ORVALIS\\PRG\\");
        progress_state() = ProgressState{};
        compos().name = "FUNDAMENT 21";
    }
    void TearDown() override {
        progress_state() = ProgressState{};
        ScreenFolder::TearDown();
    }
    // A batch list of `used` positions of which the first `started` are under way.
    void batch(int used, int started) {
        std::string s;
        for (int r = 1; r <= 60; ++r) {
            if (r <= used)
                s += pad("POS " + std::to_string(r), 16) + "R.409" + "   " + std::to_string(r) +
                     (r <= started ? "   0" : "    ") + std::string(7, ' ');
            else
                s += std::string(25, 'x') + std::string(11, ' ');
        }
        write(prg() / "stap", s);
    }
    static std::string pad(const std::string& t, std::size_t n) {
        std::string s = t.substr(0, std::min(t.size(), n));
        s.resize(n, ' ');
        return s;
    }
    // The bar's pixel rows: the colour of its first pixel over the span it must cover,
    // and nothing of it one pixel beyond.
    static void expect_bar(int cells, int last_x) {
        int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        Lmxypi(14, cells, x1, x2, 18, y1, y2);
        const ui::Rgb bar = ui::screen().pixel(x1 + 1, y2 - 10);
        EXPECT_EQ(count_colour(x1 + 1, y2 - 10, last_x, y2 - 3, bar), (last_x - x1) * 8);
        EXPECT_EQ(count_colour(last_x + 1, y2 - 10, last_x + 1, y2 - 3, bar), 0) << "bar ends at " << last_x;
        EXPECT_NE(ui::screen().pixel(x1 + 1, y2 - 2), bar);
    }
};

TEST_F(Progress, SingleRunShowsNameAndLinesWithoutBar) {
    batch(1, 1);
    run_in_window("SOKL2", "", [&] {
        Berwin("Berechnung l\x84uft", "Zentrisches Fundament");
        EXPECT_EQ(cells_text(34, 6, 12), " BERECHNUNG ");
        EXPECT_EQ(cells_text(21, 8, 8), "Position");
        EXPECT_EQ(cells_text(21, 10, 8), "Aktion  ");
        EXPECT_EQ(cells_text(32, 8, 18), " FUNDAMENT 21     ");
        EXPECT_EQ(cells_text(32, 10, 27), " Berechnung läuft         ");
        EXPECT_EQ(cells_text(32, 11, 27), " Zentrisches Fundament     ");
        EXPECT_EQ(cells_text(29, 16, 23), std::string(23, ' '));
        EXPECT_EQ(cells_text(11, 18, 2), "  ");
    });
    EXPECT_EQ(progress_state().count, 1);
    EXPECT_EQ(progress_state().percent, 0);
}

TEST_F(Progress, BatchOfFourWithTwoStartedIsAQuarterDone) {
    batch(4, 2);
    run_in_window("SOKL2", "", [&] {
        Berwin("Berechnung l\x84uft", "Exzentrisches Fundament");
        EXPECT_EQ(cells_text(29, 16, 23), " Berechnete Positionen ");
        EXPECT_EQ(cells_text(11, 18, 58), "0%                                                    100%");
        EXPECT_EQ(progress_state().percent, 25);
        int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        Lmxypi(14, 12, x1, x2, 18, y1, y2);
        expect_bar(12, x2 - 3);

        // A later call keeps the progress of the first, whatever the list says now.
        batch(4, 4);
        Berwin("Bewehrung", "");
        EXPECT_EQ(progress_state().percent, 25);
        EXPECT_EQ(cells_text(32, 10, 27), " Bewehrung                 ");
        expect_bar(12, x2 - 3);
    });
}

TEST_F(Progress, ABarOfNoCellsStillDrawsItsStub) {
    batch(4, 1);
    run_in_window("SOKL2", "", [&] {
        Berwin("Berechnung l\x84uft", "");
        EXPECT_EQ(progress_state().percent, 0);
        int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        Lmxypi(14, 0, x1, x2, 18, y1, y2);
        expect_bar(0, x1 + 3);
    });
}

TEST_F(Progress, ABatchListWithoutUsedRecordsShowsTheLinesOnly) {
    batch(0, 0);
    run_in_window("SOKL2", "", [&] {
        Berwin("Berechnung l\x84uft", "Zentrisches Fundament");
        EXPECT_EQ(progress_state().count, 0);
        EXPECT_EQ(progress_state().percent, 0);
        EXPECT_EQ(cells_text(34, 6, 12), std::string(12, ' '));
        EXPECT_EQ(cells_text(32, 8, 18), std::string(18, ' '));
        EXPECT_EQ(cells_text(32, 10, 27), " Berechnung läuft         ");
        Berwi0("Liste", "Seite 1");
        EXPECT_EQ(cells_text(32, 11, 27), " Seite 1                   ");
    });
}

TEST_F(Progress, PlanModeLabels) {
    batch(3, 1);
    orv_pos().plan_mode = 1;
    run_in_window("SOKL2", "", [&] {
        Berwin("a", "b");
        EXPECT_EQ(cells_text(21, 8, 8), "Plan Nr.");
        EXPECT_EQ(cells_text(29, 16, 23), " Berechnete Plan Nr.   ");
    });
    orv_pos().plan_mode = 0;
}

}  // namespace
}  // namespace orv::mask::testing
