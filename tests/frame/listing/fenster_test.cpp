// The view choice of the frame window, scripted on the installed tree's screen: corner
// values typed, a corner clicked, -1 edited again, a rectangle without width refused
// with one beep; Esc drops the choice. Then the frame screen picture of the choice.
#include "frame/calc/frame_fixture.h"
#include "frame/listing/bilder.h"
#include "masklib/screen/tree_screen_fixture.h"

namespace orv::frame {
namespace {

using namespace orv::mask;
using namespace orv::mask::testing;

class FrameWindow : public TreeScreen {
protected:
    void SetUp() override {
        TreeScreen::SetUp();
        if (HasFatalFailure()) return;
        reset_beep_count();
        testing::portal_frame();
        PORTM& g = portm();
        g.gr[42] = 0;
        g.gr[43] = -4;
        g.gr[45] = 6;
        g.gr[46] = 0;
        g.gv[118] = g.gv[37];
    }
    void TearDown() override {
        reset_portm();
        TreeScreen::TearDown();
    }
    struct Wahl {
        Zeichenbereich b;
        int zustand = -1;
        long piepser = 0;
        int cw = 0, ch = 0;
        std::string zeile;
    };
    Wahl waehlen(const std::string& script) {
        Wahl w;
        const int code = run_in_window("PORTL3", "PORTL3", script, [&] {
            Winini(0, 0, 0, 0, 3);
            portm().gv[58] = 0;
            int kanal = 31;
            Fokno("fens.mta", 8, kanal);
            Fenster();
            w.b = zeichenbereich();
            w.zustand = portm().gv[58];
            w.piepser = beep_count();
            w.cw = orv_mqw().cell_width;
            w.ch = orv_mqw().cell_height;
        });
        EXPECT_EQ(code, 0);
        return w;
    }
};

TEST_F(FrameWindow, CornersTypedAndClicked) {
    // -1 is edited again; x0 100, y0 50; in x1 a click on cell (60, 20) sets the
    // second corner; Alt+F ends the choice.
    const Wahl w = waehlen("type -1\nkey Enter\ntype 100\nkey Enter\ntype 50\nkey Enter\nclick 60 20\nkey Alt+F\n");
    EXPECT_EQ(w.b.x0, 100);
    EXPECT_EQ(w.b.y0, 50);
    EXPECT_GE(w.b.x1, 59 * w.cw);
    EXPECT_LT(w.b.x1, 60 * w.cw);
    EXPECT_GE(w.b.y1, 19 * w.ch);
    EXPECT_LT(w.b.y1, 20 * w.ch);
    EXPECT_EQ(w.zustand, 1) << "the next screen picture shows the view";
    EXPECT_EQ(w.piepser, 0);
}

TEST_F(FrameWindow, ARectangleWithoutWidthIsRefusedWithABeep) {
    // x1 = x0: Alt+F beeps and editing starts again with x0; Esc drops the choice.
    const Wahl w = waehlen(
        "type 100\nkey Enter\ntype 50\nkey Enter\ntype 100\nkey Enter\ntype 80\nkey Enter\nkey Alt+F\nkey Esc\n");
    EXPECT_EQ(w.b.x0, 100);
    EXPECT_EQ(w.b.x1, 100);
    EXPECT_EQ(w.b.y1, 80);
    EXPECT_EQ(w.piepser, 1);
    EXPECT_EQ(w.zustand, 0) << "dropped";
}

TEST_F(FrameWindow, AValueBeyondTheWindowIsEditedAgain) {
    const Wahl w = waehlen("type 999\nkey Enter\ntype 10\nkey Enter\nkey Esc\n");
    EXPECT_EQ(w.b.x0, 10);
    EXPECT_EQ(w.b.y0, 0);
}

// In drawing state 0 the picture goes to the screen: no file, no colour records; after
// a view choice into "fens.mta" with its colour records, shown, and the state back to 0.
TEST_F(FrameWindow, ScreenPictureOnTheScreenAndOfTheView) {
    PORTM& g = portm();
    g.gv[46] = g.gv[47] = g.gv[48] = 1;
    g.gv[52] = 5;
    const fs::path datei = m4k() / "fens.mta";
    std::string inhalt;
    int zustand = -1, gv52 = -1;
    const int code = run_in_window("PORTL3", "PORTL3", "type 0\nkey Enter\ntype 0\nkey Enter\nclick 40 12\nkey Alt+F\n", [&] {
        Winini(0, 0, 0, 0, 3);
        portm().gv[58] = 0;
        Rahmenbild(0);
        EXPECT_FALSE(fs::exists(datei));
        Fenster();
        ASSERT_EQ(portm().gv[58], 1);
        Rahmenbild(3);
        gv52 = portm().gv[52];
        zustand = portm().gv[58];
        inhalt = read(datei);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(zustand, 0);
    EXPECT_EQ(gv52, 0) << "mode 0 cleared it; mode 3 keeps it";
    EXPECT_EQ(inhalt.rfind("ANFANG METAFILE\n", 0), 0u);
    EXPECT_NE(inhalt.find(" 140\n   7\n"), std::string::npos);
    EXPECT_EQ(inhalt.find("nan"), std::string::npos);
}

TEST_F(FrameWindow, MouseTestsAndRequestWord) {
    int anfrage = 2, wort = 0;
    EXPECT_EQ(Vypis(anfrage, wort), 2);
    EXPECT_EQ(anfrage, 0);
    EXPECT_EQ(wort, 2);
    EXPECT_EQ(Vypis(anfrage, wort), 0);
    anfrage = 7;
    EXPECT_EQ(Vypis(anfrage, wort), 0);
    int ohne = -1, drin = -1, draussen = -1;
    run_in_window("PORTL3", "PORTL3", "", [&] {
        std::int32_t v = 1;
        Lmgpma(1, 1, v);
        ohne = Mysin(0, 0, 100, 100);
        v = 2;
        Lmgpma(1, 1, v);
        maske_area().w[MK_MOUSE_X] = 50;
        maske_area().w[MK_MOUSE_Y] = 20;
        drin = Mysin(40, 10, 20, 20);
        draussen = Mysin(0, 30, 100, 100);
        v = 1;
        Lmgpma(1, 1, v);
    });
    EXPECT_EQ(ohne, 1);
    EXPECT_EQ(drin, 3);
    EXPECT_EQ(draussen, 2);
}

}  // namespace
}  // namespace orv::frame
