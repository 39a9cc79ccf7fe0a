// The list window on the installed tree's screen: drawn with mask 250 of po_ein.msk and
// the position's name, then its second line, then that line cleared.
#include "frame/listing/portl3.h"
#include "masklib/screen/tree_screen_fixture.h"

namespace orv::frame {
namespace {

using namespace orv::mask;
using namespace orv::mask::testing;

// Drives Listwin through modus 0, 2 and 3 inside one program window and copies four screen rows
// after each call. The checks run on these copies once the window callback has returned, so they
// compare three successive states of the same screen.
class ListWindow : public TreeScreen {};

TEST_F(ListWindow, ModeZeroThenTwo) {
    std::vector<std::string> rows;
    int modus = 0;
    // Refills rows with 38 cells per row, so index 0 is screen row 6, 1 is row 8, 2 is row 10 and
    // 3 is row 11.
    const auto zeilen = [&] {
        rows.clear();
        for (int r : {6, 8, 10, 11}) rows.push_back(screen_cells(21, r, 38));
    };
    std::vector<std::string> erst, dann, leer;
    run_in_window("PORTL3", "PORTL3", "", [&] {
        compos().name = "RAHMEN 14";
        Listwin("po_ein.msk  ", 250, "Formatierung Eingabedaten", modus);
        zeilen();
        erst = rows;
        EXPECT_EQ(modus, 1);
        // Listwin changes modus (0 comes back as 1), so it is set afresh before each further call.
        modus = 2;
        Listwin("po_ein.msk  ", 250, "Kombination Nr.    3", modus);
        zeilen();
        dann = rows;
        modus = 3;
        Listwin("po_ein.msk  ", 250, "", modus);
        zeilen();
        leer = rows;
    });
    ASSERT_EQ(erst.size(), 4u);
    EXPECT_EQ(erst[0], pad("Traglastrahmen: die Liste wird erstellt", 38));
    EXPECT_EQ(erst[1].substr(0, 8), "Position");
    EXPECT_EQ(erst[1].substr(11, 18), pad(" RAHMEN 14", 18));
    EXPECT_EQ(erst[2].substr(11, 27), pad(" Formatierung Eingabedaten", 27));
    EXPECT_EQ(erst[3].substr(11, 27), std::string(27, ' '));
    EXPECT_EQ(dann[2], erst[2]) << "the first line stays";
    EXPECT_EQ(dann[3].substr(11, 27), pad(" Kombination Nr.    3", 27));
    // Starts at cell 10, one before the text field, and runs to cell 37, the end of the copied
    // row.
    EXPECT_EQ(leer[3].substr(10, 28), std::string(28, ' '));
}

}  // namespace
}  // namespace orv::frame
