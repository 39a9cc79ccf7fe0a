/*
 * Exercises the binding of a load field to a source, held in the cell table that the Lw functions
 * read and write. A field visit is a pair of calls: Loadmenu with 1 brings the cell into
 * selection_area(), and Loadmenu with 0 stores what that area then holds. Between the two, a test
 * fills the area itself or runs the command, dialog or number input inside run_screen, answered
 * from a script. Positive kinds take a reaction published by another position, negative kinds
 * carry their own value. The areas are global, so the fixture resets them before each test.
 */
#include "masklib/screen/bindfield.h"

#include "screen_fixture.h"

#include "masklib/screen/winmod.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/keyloop.h"
#include "masklib/services/areas.h"
#include "masklib/services/loadxfer.h"
#include "outside/xferbank.h"
#include "outside/xferdial.h"
#include "platform/io/pathtable.h"

#include <gtest/gtest.h>

namespace {

using namespace orv::mask;
using namespace orv::mask::testing;
namespace xb = orv::xferbank;
namespace xd = orv::xferdial;

// Ends in a backslash because file names are appended to it directly. It names the same folder as
// plan_host, once as a program path and once on the host.
const std::string kPlan = "C:\\ORVALIS\\W1\\D1\\";

// A plan with the own footing (position 1) and a column (position 3) that publishes
// support "A1", loads "G" and "Q" and the component "N": reactions (1, 1, 1) = 30 and
// (1, 2, 1) = 40 kN. The load-transfer table of 5 x 11 x 7 cells is loaded.
class FieldBindingTest : public ScreenFolder {
protected:
    void SetUp() override {
        ScreenFolder::SetUp();
        plan_host = root_ / "ORVALIS" / "W1" / "D1";
        fs::create_directories(plan_host);
        const int slot = 2, length = static_cast<int>(kPlan.size());
        orv::io::Setpfd(slot, length, kPlan);
        std::string plan;
        // Rows are fixed at 400 characters with no line end, so the row number is the position:
        // the third row is position 3 and belongs to dat0003. Each replacement has the length of
        // its text, which keeps the row at 400; the empty name of row 2 replaces nothing.
        for (const char* name : {"Fundament 1", "", "Stuetze 3"}) {
            std::string row(400, ' ');
            row.replace(345, std::string(name).size(), name);
            row.replace(361, 5, "R.409");
            plan += row;
        }
        write(plan_host / "PLANN", plan);
        write(plan_host.parent_path() / "$.NAM", "Buerohaus\r\n");
        compos().number = 1;
        compos().name.assign("Fundament 1");
        xb::TransferData d;
        d.supports = {"A1"};
        d.loads = {"G", "Q"};
        d.components = {{"N", 1}};
        d.reactions[{1, 1, 1}] = 30.0;
        d.reactions[{1, 2, 1}] = 40.0;
        ASSERT_EQ(xb::write_transfer_data(kPlan + "dat0003.017", d), 0);
        // The callback captures this fixture, so TearDown has to remove it before the object goes
        // away.
        set_load_transfer_message([this](const std::string&, const std::string& text) { notes.push_back(text); });
        field_binding() = FieldBinding{};
        selection_area() = SelectionArea{};
        // Allocates the cells that bind and the tests write to; the assertion stops a test before
        // it would use a table that is not there.
        Lwinit(1, 5, 11, 7);
        ASSERT_TRUE(lw_allocated());
    }
    void TearDown() override {
        Lwfree();
        set_load_transfer_message({});
        orv::io::path_table() = orv::io::PathTable{};
        ScreenFolder::TearDown();
    }
    // Fills a cell directly, without a field visit, so a test can start from an existing binding.
    // Support and component stay 1; i, j, k are the cell indices that Loadmenu takes after its
    // first argument.
    static void bind(int i, int j, int k, int kind, std::string_view ref, double factor, double value, int load = 1) {
        xb::BindRecord* r = lw_record(i, j, k);
        r->set_kind(kind);
        r->set_factor(factor);
        r->set_value(value);
        r->set_support(1);
        r->set_load(load);
        r->set_component(1);
        set_lw_reference(i, j, k, ref);
    }
    static std::string marker(int i, int j, int k) {
        // Prefilled with x so that a character Lwmark leaves untouched shows up in the comparison.
        std::string text(6, 'x');
        Lwmark(text, 6, 6, i, j, k);
        return text;
    }
    fs::path plan_host;
    std::vector<std::string> notes;
};

// A negative selection shows factor times value, 2.0 * 12.5 = 25.00. A positive one ignores the
// value and scales the published reaction, 1.5 * 40 = 60.00 for load 2. Unit 4 adds no unit text.
TEST_F(FieldBindingTest, ValueTexts) {
    struct Case {
        std::int32_t selection;
        std::int16_t unit;
        int load;
        double factor, value;
        std::string source;
        std::string expected;
    } cases[] = {
        {-1, 1, 1, 2.0, 12.5, "", "   25.00 [kN]"},
        {-2, 2, 1, 2.0, 12.5, "", "   25.00 [kNm]"},
        {-3, 3, 1, 1.0, -3.25, "", "   -3.25 [kNm2]"},
        {-4, 4, 1, 1.0, 1.0, "", "    1.00"},
        {1, 1, 2, 1.5, 0.0, kPlan + "dat0003", "   60.00 [kN]"},
        {2, 1, 3, 1.0, 0.0, kPlan + "dat0003", "nicht vorhanden"},   // no load 3
        {3, 1, 1, 1.0, 0.0, kPlan + "dat0002", "nicht vorhanden"},   // publishes nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lwtext(c.selection, c.unit, 1, c.load, 1, c.factor, c.value, c.source), c.expected)
            << "selection " << c.selection;
}

TEST_F(FieldBindingTest, FieldExitStoresTheChosenSourceWithoutFolders) {
    field_binding().unit = 1;
    Loadmenu(1, 1, 1, 1, 0, 0, 0);
    EXPECT_EQ(selection_area().source_path, kPlan);
    EXPECT_EQ(selection_area().second_text, "Fundament 1     ");
    // What the outside dialog leaves.
    SelectionArea& a = selection_area();
    a.selection = 1;
    a.support = 1;
    a.load = 2;
    a.component = 1;
    a.factor = 1.5;
    a.source_path = kPlan + "dat0003";
    // Marks the selection as confirmed, so the exit call below takes it over into the cell.
    a.result = 1;
    EXPECT_EQ(Loadmenu(0, 1, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(Lwkind(1, 1, 1), 1);
    // The folder is dropped on storing, yet Lwvalue still finds the file and gives 1.5 * 40 = 60.
    EXPECT_EQ(lw_reference(1, 1, 1), "dat0003");
    double v = 0.0;
    Lwvalue(v, 1, 1, 1);
    EXPECT_DOUBLE_EQ(v, 60.0);
    EXPECT_EQ(field_binding().changed, 0);

    // Entering it again and leaving with the binding removed clears the cell.
    Loadmenu(1, 1, 1, 1, 0, 0, 0);
    EXPECT_EQ(selection_area().selection, 1);
    // Selection 0 together with a confirmed result means removal: kind and reference are both
    // cleared.
    selection_area().selection = 0;
    selection_area().result = 1;
    Loadmenu(0, 1, 1, 1, 0, 0, 0);
    EXPECT_EQ(Lwkind(1, 1, 1), 0);
    EXPECT_EQ(lw_reference(1, 1, 1), "");
}

// Numbers run separately by sign: after 1 and 2 exist, copying -1 still gives -2. The third case
// copies from the cell the first one filled, so the order of the cases matters.
TEST_F(FieldBindingTest, TabCopiesTheBindingWithTheNextFreeNumber) {
    bind(1, 1, 1, 1, "dat0003", 1.0, 0.0);
    bind(1, 1, 2, -1, "", 2.0, 12.5);
    field_binding().unit = 1;
    struct Case {
        int row, column, source_column, expected;
    } cases[] = {{2, 1, 1, 2}, {2, 2, 2, -2}, {3, 1, 1, 3}};
    for (const Case& c : cases) {
        Loadmenu(1, 1, c.row, c.column, 0, 0, 0);
        field_binding().copy_request = 1;
        // The last three arguments ask for the copy and name the source row and column. The result
        // is 1 when a binding was copied and 0 otherwise.
        EXPECT_EQ(Loadmenu(0, 1, c.row, c.column, 1, c.row - 1, c.source_column), 1);
        EXPECT_EQ(Lwkind(1, c.row, c.column), c.expected);
        EXPECT_EQ(field_binding().copy_request, 0);
    }
    EXPECT_EQ(lw_reference(1, 2, 1), "dat0003");
    // From an empty cell nothing is copied; without a unit kind nothing happens at all.
    Loadmenu(1, 1, 5, 1, 0, 0, 0);
    field_binding().copy_request = 1;
    EXPECT_EQ(Loadmenu(0, 1, 5, 1, 1, 4, 1), 0);
    field_binding().unit = 0;
    field_binding().copy_request = 1;
    // The source cell (2, 1) is bound here, so only the missing unit kind prevents the copy. The
    // request is still used up and cannot act on a later field.
    EXPECT_EQ(Loadmenu(0, 1, 3, 1, 1, 2, 1), 0);
    EXPECT_EQ(field_binding().copy_request, 0);
}

TEST_F(FieldBindingTest, CommandPicksAReactionFromAScript) {
    field_binding().unit = 1;
    int event = 0;
    // Next load (Q), OK.
    const std::string script = write_script("answer 1123\nanswer 1\n");
    EXPECT_EQ(run_screen([&] {
                  Loadmenu(1, 1, 1, 1, 0, 0, 0);
                  // Must run between entry and exit: it works on the field just entered, and its
                  // choice reaches the cell with the exit call.
                  event = load_transfer_command();
                  Loadmenu(0, 1, 1, 1, 0, 0, 0);
              },
              script),
              0);
    EXPECT_EQ(event, EV_TRANSFER_POSITIVE);
    EXPECT_EQ(Lwkind(1, 1, 1), 1);
    EXPECT_EQ(lw_reference(1, 1, 1), "dat0003");
    EXPECT_EQ(lw_record(1, 1, 1)->load(), 2);
    EXPECT_EQ(marker(1, 1, 1), "    V1");
    double v = 0.0;
    Lwvalue(v, 1, 1, 1);
    EXPECT_DOUBLE_EQ(v, 40.0);
}

// The existing binding is -1 with 2.0 * 12.5 = 25, and it must survive the refused choice
// unchanged. The error text names the position by its PLANN row, not by its file.
TEST_F(FieldBindingTest, DamagedSourceShowsItsErrorAndKeepsTheField) {
    write(plan_host / "dat0003.017", "ORVXD017 damaged");
    bind(1, 1, 1, -1, "", 2.0, 12.5);
    field_binding().unit = 1;
    std::string error;
    int event = -1;
    // The binding dialog opens the load-transfer dialog; there, transferred load, OK
    // (refused), cancel; the binding dialog ends with OK.
    const std::string script = write_script("answer 1020\nanswer 1131\nanswer 1\nanswer 2\nanswer 1\n");
    EXPECT_EQ(run_screen([&] {
                  Loadmenu(1, 1, 1, 1, 0, 0, 0);
                  std::int32_t selection = -1;
                  ShowLoadBindDialog(selection);
                  event = selection;
                  Loadmenu(0, 1, 1, 1, 0, 0, 0);
              },
              script),
              0);
    EXPECT_EQ(event, -1);
    EXPECT_EQ(xd::last_error_text(), "Stuetze 3: Index is out of range!");
    EXPECT_EQ(Lwkind(1, 1, 1), -1);
    double v = 0.0;
    Lwvalue(v, 1, 1, 1);
    EXPECT_DOUBLE_EQ(v, 25.0);
    // A binding with its own value is marked with character 154 in place of the V used for a
    // transferred one, followed by its number.
    EXPECT_EQ(marker(1, 1, 1), std::string("    ") + static_cast<char>(154) + "1");
}

}  // namespace

namespace {

TEST_F(FieldBindingTest, CtrlLInAFieldBindsIt) {
    connect_field_binding();
    field_binding().unit = 1;
    set_field_binding_number(0);
    load_transfer_sign() = 0;
    int key = -1;
    float out = 0.0f;
    std::string text;
    // Ctrl+L, then in the load-transfer dialog: next load (Q), OK.
    run_screen(
        [&] {
            iniqwwin("Feldtest", "R.409");
            Inimsk(0, 0, 0, 0, 0);
            mskcom_area() = mskcom{};
            Loadmenu(1, 1, 1, 1, 0, 0, 0);
            float value = 12.5f, alt = 0.0f;
            Numein(20, 10, 4, "F8.2", value, alt, key, 2, out, -1e6f, 1e6f);
            // Read while the screen is still up. The field starts at column 20, which is offset
            // 19; row_utf8 gives bytes, so this fits only while the text to its left is plain
            // ASCII.
            text = orv::ui::screen().shadow().row_utf8(10).substr(19, 8);
            Loadmenu(0, 1, 1, 1, 0, 0, 0);
        },
        write_script("key Ctrl+L\nanswer 1123\nanswer 1\n"));
    // Removed here so that the command hooks do not outlive this test.
    set_window_command_hooks({});
    EXPECT_EQ(Lwkind(1, 1, 1), 1);
    EXPECT_EQ(lw_reference(1, 1, 1), "dat0003");
    EXPECT_EQ(lw_record(1, 1, 1)->load(), 2);
    EXPECT_EQ(marker(1, 1, 1), "    V1");
    EXPECT_EQ(text.substr(1, 2), "V1") << text;
}

}  // namespace

namespace {

TEST_F(FieldBindingTest, EnteringABoundFieldGreysTheTransferCommands) {
    bind(1, 1, 1, -1, "", 2.0, 12.5);
    field_binding().unit = 1;
    MenuStates bound, free;
    run_screen([&] {
        iniqwwin("Feldtest", "R.409");
        Inimsk(0, 0, 0, 0, 0);
        Loadmenu(1, 1, 1, 1, 0, 0, 0);
        // The states are taken while the field is entered. Both visits share one menu, so the
        // second sample also shows that the grey state does not carry over to an empty field.
        SaveMenuStates(window_module_state().menu, bound);
        Loadmenu(0, 1, 1, 1, 0, 0, 0);
        Loadmenu(1, 1, 1, 2, 0, 0, 0);
        SaveMenuStates(window_module_state().menu, free);
        Loadmenu(0, 1, 1, 2, 0, 0, 0);
    });
    // States of 118, 119, 109, 110, 120, 111, 121: 120 is the fifth (the main menu
    // holds no 121).
    EXPECT_GT(bound[5], 0);
    EXPECT_EQ(free[5], 0);
    EXPECT_EQ(Lwkind(1, 1, 1), -1);  // leaving without a change keeps the binding
}

}  // namespace
