// The field-table mask engine on fixture masks built in the test: what a pass draws,
// hidden and shown fields, box widths, hot keys, the zoom of the graphics window, the
// range check and the F1 help of a field.
#include "engine_fixture.h"

#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/window.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/bindfield.h"
#include "masklib/screen/winmod.h"
#include "masklib/services/loadxfer.h"
#include "outside/xferbank.h"
#include "platform/ui/window.h"
#include "platform/win/messages.h"

#include <gtest/gtest.h>

namespace orv::bearing {
namespace {

using testing::EngineScreen;

// Fills the global field tables with a small mask, runs engine calls inside a scripted window and
// then checks screen dumps, the tables or both. A test places fields and texts first, calls
// set_up, and then sets values and makes its passes; the script must supply a key for each place
// that waits. Mask rows lie two below screen rows, so a field on mask row 6 is read from row 4 of
// a dump. BoundField adds a published position and a binding record, so that a field takes its
// value from there instead of from the tables.
class Engine : public EngineScreen {
protected:
    // The plain fixture mask: a title, a label per row and one field of each type from
    // mask row 5 on (screen row 3).
    static void plain_mask() {
        text(1, 1, 3, 30);
        const struct {
            int type;
            const char* format;
            float range;
        } f[] = {{1, "(I3)", 0},      {2, "(F8.2)", 0},  {3, "(F10.3)", 0}, {4, "(12A1)", 0},    {5, "", 10012},
                 {6, "(I5)", 0},      {7, "(F8.2)", 0},  {8, "(F10.3)", 0}, {9, "(10A1)", 0},    {10, "", 0},
                 {11, "", 0},         {12, "", 80081},   {13, "", 80081},   {14, "", 0}};
        int i = 0;
        for (const auto& x : f) {
            ++i;
            field(i, x.type, 4 + i, 20, x.format, x.range);
            // Text 1 is the title, so the label of field i is text i + 1. Field 14 gets text 15 on
            // mask row 18, which is screen row 16.
            text(i + 1, 2, 4 + i, 3);
        }
        // The values follow after the fields are placed because field() writes its range into
        // rvalue; a value of 12.5 set earlier for field 2 would be overwritten with 0.
        set_up();
        kvmask& k = kvmask_area();
        k.title = 1;
        k.ivalue[1] = 42;
        k.rvalue[2] = 12.5f;
        k.dvalue[3] = 7.25;
        // The zero character ends the text within its field. It is added to a std::string because
        // a plain literal would lose it in the conversion.
        k.text[4].assign(std::string("Bodenart") + '\0');
        k.ivalue[5] = 2;
        k.ivalue[6] = 123;
        k.rvalue[7] = -3.5f;
        k.dvalue[8] = 0.125;
        k.text[9].assign(std::string("fest") + '\0');
        k.ivalue[11] = 1;
        k.ivalue[12] = 2;
        k.ivalue[13] = 1;
        k.text[14].assign(std::string("Option") + '\0');
    }
    // Holds the mask until the script's next key, so each wait is matched by an Enter in the
    // script, with the dump placed before it.
    static void wait() { mask::Lmtama(); }
};

TEST_F(Engine, APlainMaskDrawsItsTitleTextsAndEveryFieldAsItsReference) {
    bool labels_alike = false;
    run("dump plain\nkey Enter\n", [&] {
        plain_mask();
        pass(1);
        // Only the title gets the title's box: the first label is written as the last.
        const auto& screen = ui::screen().shadow();
        // Compares the background of the first label, the last label and the title. It is read
        // inside the body, while the window still exists.
        labels_alike = screen.cell(3, 3).bg == screen.cell(16, 3).bg && !(screen.cell(3, 3).bg == screen.cell(1, 30).bg);
        wait();
    });
    EXPECT_TRUE(labels_alike);
    EXPECT_EQ(dump("plain"), read(std::filesystem::path(ORV_SOURCE_DIR) / "tests/bearing/oldlib/data/engine_plain.txt"));
    EXPECT_EQ(cells("plain", 1, 30, 9), "Testmaske");
    EXPECT_EQ(cells("plain", 3, 20, 3), " 42");
    // Range 10012 covers texts 10 to 12, and the value 2 picks the second of them, "Rechteck". It
    // starts three columns into the field.
    EXPECT_EQ(cells("plain", 7, 23, 8), "Rechteck");
    EXPECT_EQ(cells("plain", 8, 20, 5), "  123");
}

TEST_F(Engine, AMaskOfDisplayAndToggleFieldsEditsNothingUntilModeTwo) {
    run("dump first\nkey Enter\ndump second\nkey Enter\n", [] {
        field(1, 7, 6, 20, "(F8.2)");
        field(2, 11, 7, 20);
        set_up();
        kvmask_area().rvalue[1] = 2.5f;
        kvmask_area().ivalue[2] = 1;
        // The mode comes back as 1 and both cells are still blank in the first dump. The same
        // tables passed in mode 2 then show the value and the toggle.
        EXPECT_EQ(pass(1), 1);
        wait();
        pass(2);
        wait();
    });
    EXPECT_EQ(cells("first", 4, 20, 8), "        ");
    EXPECT_EQ(cells("first", 5, 20, 3), "   ");
    EXPECT_EQ(cells("second", 4, 20, 8), "    2.50");
    EXPECT_EQ(cells("second", 5, 20, 3), " J ");  // the only toggle
}

TEST_F(Engine, AHiddenFieldIsClearedAndShownAgain) {
    run("dump shown\nkey Enter\ndump hidden\nkey Enter\ndump back\nkey Enter\n", [] {
        field(1, 2, 6, 20, "(F8.2)");
        field(2, 2, 7, 20, "(F8.2)");
        set_up();
        kvmask& k = kvmask_area();
        k.rvalue[1] = 1.5f;
        // A marker value, which shows afterwards that the engine leaves this flag as it found it.
        mencom_area().flags[3] = 5;
        pass(1);
        wait();
        std::int32_t table_row = 0, mode = 2, toggle_mode = 0;
        // Field 1 is switched off while field 2 is the current one, so the clearing has to reach a
        // field other than the one being edited. Each of the two calls takes one Enter, which is
        // why the script has three with the wait.
        k.active[1] = 0;
        k.current = 2;
        KVMSK2({}, table_row, mode, toggle_mode);
        k.active[1] = 1;
        // Set again so that the second call does not depend on where the first one left the
        // current field.
        k.current = 2;
        KVMSK2({}, table_row, mode, toggle_mode);
    });
    EXPECT_EQ(cells("shown", 4, 20, 8), "    1.50");
    EXPECT_EQ(cells("hidden", 4, 20, 8), "        ");
    EXPECT_EQ(cells("back", 4, 20, 8), "    1.50");
    EXPECT_EQ(mencom_area().flags[3], 5);  // put back after every call
}

TEST_F(Engine, NoBoxIsWiderThanTheGapToATextOrTheGraphicsWindow) {
    run("", [] {
        field(1, 2, 6, 20, "(F8.2)");
        field(2, 5, 7, 20, "", 10012);
        field(3, 2, 8, 30, "(F8.2)");
        field(4, 2, 20, 30, "(F8.2)");
        field(5, 22, 9, 20, "(F8.2)");
        field(6, 2, 9, 33, "(F8.2)");
        text(1, 2, 6, 40);
        text(2, 2, 7, 40);
        set_up();
        // The graphics window starts at column 50 and reaches down to mask row 15. Field 3 on row
        // 8 lies beside it, field 4 on row 20 below it. Both values must be there before the pass,
        // which works out the boxes.
        wincom_area().graphics_row = 15;
        gracom_area().graphics_column = 50;
        pass(1);
    });
    const kvmask& k = kvmask_area();
    // The nearest obstacle to the right counts: 40 - 20 = 20 for field 1, 50 - 30 = 20 for field 3
    // and 33 - 20 = 13 for field 5. Field 4 has nothing beside it and gets 80 - 30 = 50.
    EXPECT_EQ(k.box[1], 20);           // to the text at column 40
    EXPECT_EQ(k.box[2], 40 - 20 - 4);  // a choice: one less, then 3 less
    EXPECT_EQ(k.box[3], 20);           // to the graphics window's first column
    EXPECT_EQ(k.box[4], 50);           // below the window: to the edge
    EXPECT_EQ(k.box[5], 13);           // to the next field on its row
    EXPECT_EQ(k.width[2], 12);         // "Rechteck" and its number
}

TEST_F(Engine, AToggleHitFromAFieldReturnsToThatField) {
    int current_after = 0;
    run("key Alt+B\nkey Enter\n", [&] {
        field(1, 2, 6, 20, "(F8.2)");
        field(2, 11, 8, 20);
        field(3, 11, 9, 20);
        set_up();
        kvmask& k = kvmask_area();
        k.ivalue[2] = 1;
        // Kept outside the loop, so that what one call leaves in these variables reaches the next.
        std::int32_t table_row = 0, mode = 2, toggle_mode = 0;
        pass(1);
        for (int order : {1, 2, 3}) {
            // The last round sets the order number 3, so the 1 read after the loop can come only
            // from the engine. Alt+B is the hot key of field 2, whose value goes from 1 to 2.
            k.current = order;
            KVMSK2({}, table_row, mode, toggle_mode);
        }
        current_after = k.current;
    });
    EXPECT_EQ(kvmask_area().ivalue[2], 2);
    EXPECT_EQ(current_after, 1);
}

TEST_F(Engine, HotKeysAreLettersFromAAndDigitsFrom27) {
    run("", [] {
        // Twenty fields go down column 2 and the other seven down column 22, so field 27 lands on
        // row 5 + 6 = 11. The two calls below give fields 1 and 27 other types at the same places.
        for (int i = 1; i <= 27; ++i) field(i, 6, 5 + (i - 1) % 20, 2 + 20 * ((i - 1) / 20), "(I3)");
        field(1, 11, 5, 2);
        field(27, 14, 11, 22);
        kvmask_area().text[27].assign(std::string("Auswahl") + '\0');
        set_up();
        pass(1);
    });
    EXPECT_EQ(kvmask_area().hot[1], 'A');
    EXPECT_EQ(kvmask_area().hot[27], '1');
}

TEST_F(Engine, TheZoomOpensTheWindowLargerDrawsThePictureAndPutsAllBack) {
    struct Seen {
        int row, column, first_column, last_row;
    };
    std::vector<Seen> seen;
    run("dump before\nclick 78 2\ndump zoomed\nkey Enter\ndump after\nkey Enter\nkey Enter\n", [&] {
        field(1, 2, 6, 5, "(F8.2)");
        set_up();
        wincom_area().graphics_row = 15;
        gracom_area().graphics_column = 39;
        Grawin(15, 39);
        // Reads the window's position when it is called, so the same picture fits the normal and
        // the enlarged window. Each call notes what it saw before drawing.
        const MaskPicture picture = [&] {
            const wincom& w = wincom_area();
            seen.push_back({w.graphics_row, gracom_area().graphics_column, w.first_column[5], w.last_row[5]});
            mask::Lmfill(3, gracom_area().graphics_column, 2, 10, 3);
            mask::Fnw(gracom_area().graphics_column + 1, 3, 4, "BILD");
        };
        // The first entry in seen comes from this direct call, the second from the engine's own
        // call for the zoom.
        picture();
        std::int32_t table_row = 0, mode = 2, toggle_mode = 0;
        kvmask_area().current = 1;
        KVMSK2(picture, table_row, mode, toggle_mode);  // left by the click on the button
        KVMSK2(picture, table_row, mode, toggle_mode);
        wait();
    });
    // Two entries mean that the engine called the picture once. The normal view came back without
    // another call, and its dump still equals the one taken before.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].row, 25);
    EXPECT_EQ(seen[1].column, 11);
    EXPECT_EQ(seen[1].first_column, 11);
    // The last row is two less than the graphics row: 25 - 2 = 23 when enlarged and 15 - 2 = 13
    // otherwise. "BILD" starts one column right of the window's edge, at 12 and at 40.
    EXPECT_EQ(seen[1].last_row, 23);
    EXPECT_EQ(cells("zoomed", 3, 12, 4), "BILD");
    EXPECT_EQ(cells("before", 3, 40, 4), "BILD");
    EXPECT_EQ(dump("after"), dump("before"));
    EXPECT_EQ(dump("zoomed"), read(std::filesystem::path(ORV_SOURCE_DIR) / "tests/bearing/oldlib/data/engine_zoom.txt"));
    EXPECT_EQ(wincom_area().graphics_row, 15);
    EXPECT_EQ(gracom_area().graphics_column, 39);
    EXPECT_EQ(wincom_area().first_column[5], 39);
    EXPECT_EQ(wincom_area().last_row[5], 13);
}

// The value 0.5 lies under the limit of 1.0 in each case; only the check letters, the level and
// the earlier errors differ. With three errors before, the fourth is still counted and its field
// reported, but no box opens.
TEST_F(Engine, RangeChecksShowAtMostThreeBoxes) {
    const struct {
        std::string name, checks;
        int level, errors_before;
        bool box;
    } cases[] = {
        {"a first error", "xx", 10, 0, true},
        {"a skipped field", "-x", 10, 0, false},
        {"level 9", "xx", 9, 0, false},
        {"a fourth error", "xx", 10, 3, false},
    };
    for (const auto& c : cases) {
        mask::reset_beep_count();
        int error_field = 0, errors = c.errors_before;
        // Only the case that opens a box needs a key. The others run on an empty script, since
        // nothing in them should wait.
        run(c.box ? "dump box\nkey Enter\n" : "", [&] {
            field(1, 2, 6, 20, "(F8.2)");
            set_up();
            kvmask_area().rvalue[1] = 0.5f;
            Array1<float, kMaskItems> limits;
            limits[1] = 1.0f;
            Korv03(1, 2, 2, error_field, c.level, 1, c.checks, limits, 2, errors);
        });
        // A check counts from level 10 on, unless the field's letter is "-". The box is judged
        // separately, through the number of beeps.
        const bool counted = c.level >= 10 && c.checks[0] != '-';
        EXPECT_EQ(error_field, counted ? 1 : 0) << c.name;
        EXPECT_EQ(errors, c.errors_before + (counted ? 1 : 0)) << c.name;
        EXPECT_EQ(mask::beep_count(), c.box ? 1 : 0) << c.name;
    }
}

// A static list, because the spy is a plain function and cannot capture anything. It outlives a
// test, so the test clears it first.
std::vector<std::string>& help_seen() {
    static std::vector<std::string> s;
    return s;
}

ui::LResult help_spy(ui::Hwnd dialog, std::uint32_t message, ui::WParam wp, ui::LParam lp) {
    // The real procedure runs first because it fills the view buffer at WM_INITDIALOG; the spy
    // then copies the first 80 characters. Other messages pass through unrecorded, so one entry
    // stands for one opened dialog.
    const ui::LResult r = mask::help_dialog_procedure(dialog, message, wp, lp);
    if (message == win::WM_INITDIALOG) help_seen().emplace_back(mask::view_buffer()[0].data(), 80);
    return r;
}

TEST_F(Engine, F1ShowsTheFieldsOwnHelp) {
    help_seen().clear();
    mask::set_help_dialog_procedure(help_spy);
    run("key F1\nanswer 1008\nkey Enter\n", [] {
        field(1, 2, 6, 20, "(F8.2)");
        set_up(3);
        // Help number 7 belongs to field 1, so the text shown must follow the number in the table
        // and not the field's index.
        kvmask_area().help[1] = 7;
        std::int32_t table_row = 0, mode = 2, toggle_mode = 0;
        kvmask_area().current = 1;
        KVMSK2({}, table_row, mode, toggle_mode);
    });
    mask::set_help_dialog_procedure(nullptr);
    ASSERT_EQ(help_seen().size(), 1u);
    EXPECT_EQ(help_seen()[0].substr(0, 11), testing::help_line(7));
}

// The second entry point: a real field bound to cell (1, 1, 1), which takes support
// A1, load G, component N of position 3 "Stuetze 3" as the plan publishes it.
class BoundField : public EngineScreen {
protected:
    // Prepares both ends of a transfer: the plan and data file of position 3 as the source, and a
    // binding record of the current position 1 as the target. The plan must be patched and the
    // data written before a field asks for its value.
    void SetUp() override {
        EngineScreen::SetUp();
        if (HasFatalFailure()) return;
        load_installed_paths();
        std::string rows = read(plan() / "PLANN");
        ASSERT_GE(rows.size(), 1200u);
        for (const auto& [n, name] : {std::pair{1, std::string("Fundament 1")}, std::pair{3, std::string("Stuetze 3")}}) {
            // The plan has 400 bytes per position, so position 3 starts at 800 and its name at
            // 1145. Both replacements keep their length, which leaves the records after them in
            // place.
            const std::size_t at = static_cast<std::size_t>(n - 1) * 400;
            rows.replace(at + 345, name.size(), name);
            rows.replace(at + 361, 5, "R.409");
        }
        write(plan() / "PLANN", rows);
        mask::compos().number = 1;
        mask::compos().name.assign("Fundament 1");
        xferbank::TransferData d;
        d.supports = {"A1"};
        d.loads = {"G"};
        d.components = {{"N", 1}};
        d.reactions[{1, 1, 1}] = 111.0;
        ASSERT_EQ(xferbank::write_transfer_data("C:\\ORVALIS\\W1\\D1\\dat0003.017", d), 0);
        mask::set_load_transfer_message([this](const std::string&, const std::string& t) { notes_.push_back(t); });
        mask::Lwinit(1, 5, 11, 7);
        // The record pointer below is used without a further check, so setup must end here if the
        // allocation failed.
        ASSERT_TRUE(mask::lw_allocated());
        mask::set_field_binding_number(0);
        xferbank::BindRecord* r = mask::lw_record(1, 1, 1);
        r->set_kind(1);
        // Support, load and component are places in the lists written above, counted from 1: "A1",
        // "G" and "N". With the factor 1.0 the reaction of 111 arrives unchanged.
        r->set_support(1);
        r->set_load(1);
        r->set_component(1);
        r->set_factor(1.0);
        mask::set_lw_reference(1, 1, 1, "dat0003");
    }
    void TearDown() override {
        // The message routine holds a pointer to this fixture, so it has to be removed before the
        // fixture goes away.
        mask::Lwfree();
        mask::set_load_transfer_message({});
        EngineScreen::TearDown();
    }
    std::vector<std::string> notes_;
};

TEST_F(BoundField, ShowsItsLabelAndTakesTheCellsValue) {
    // The field opens its binding dialog, which keeps the binding.
    run("answer 1\ndump bound\nkey Enter\n", [] {
        field(1, 2, 14, 30, "(F8.2)");
        set_up();
        // A starting value unlike the published one, so that the 111 found at the end must have
        // come through the binding.
        kvmask_area().rvalue[1] = 5.0f;
        std::int32_t table_row = 0, mode = 2, toggle_mode = 0;
        kvmask_area().current = 1;
        KVMSK2(TransferWords{1, 1, 1, 1, 0}, {}, table_row, mode, toggle_mode);
        mask::Lmtama();
    });
    // The cell shows the binding's label in place of the number, while the value itself is in
    // rvalue. An empty notes_ means that the transfer raised no message.
    EXPECT_EQ(cells("bound", 12, 30, 8), " V1     ");
    EXPECT_FLOAT_EQ(kvmask_area().rvalue[1], 111.0f);
    EXPECT_TRUE(notes_.empty());
}

}  // namespace
}  // namespace orv::bearing
