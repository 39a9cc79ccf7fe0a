// The load-transfer binding of a numeric field on a fresh installed tree: scripted
// offscreen sessions that open the load-transfer dialog from the field (Ctrl+L) or
// from the binding dialog, pick a reaction of another position of the plan and leave
// the field bound, or meet a damaged transfer-data file and leave it as it was.
#include "masklib/screen/bindfield.h"

#include "tree_screen_fixture.h"

#include "masklib/screen/fields.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/winmod.h"
#include "masklib/services/loadxfer.h"
#include "masklib/services/paths.h"
#include "outside/resources.h"
#include "outside/xferbank.h"
#include "outside/xferdial.h"
#include "platform/ui/runtime.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orv::mask::testing {
namespace {

namespace xb = orv::xferbank;
namespace xd = orv::xferdial;

const std::string kPlan = "C:\\ORVALIS\\W1\\D1\\";

// The field: cell (1, 2, 1) of the footing's table, drawn at column 30 of row 12.
constexpr int kColumn = 30;
constexpr int kRow = 12;
constexpr int kWidth = 8;

// Reaction (support s, load l, component c) of the column = 100 s + 10 l + c, so that
// every pick has a value of its own.
double reaction(int s, int l, int c) { return 100.0 * s + 10.0 * l + c; }

// Position 1, the footing "Fundament 1", is current; position 3, the column
// "Stuetze 3", publishes supports A1 and A2, loads G and Q and components N and Hx.
// Both have their rows in the installed plan file.
class LoadBindingSession : public TreeScreen {
protected:
    void SetUp() override {
        TreeScreen::SetUp();
        if (HasFatalFailure()) return;
        load_installed_paths();
        std::string rows = read(plan() / "PLANN");
        ASSERT_GE(rows.size(), 1200u);
        name_row(rows, 1, "Fundament 1");
        name_row(rows, 3, "Stuetze 3");
        write(plan() / "PLANN", rows);
        compos().number = 1;
        compos().name.assign("Fundament 1");

        xb::TransferData d;
        d.supports = {"A1", "A2"};
        d.loads = {"G", "Q"};
        d.components = {{"N", 1}, {"Hx", 1}};
        for (int s = 1; s <= 2; ++s)
            for (int l = 1; l <= 2; ++l)
                for (int c = 1; c <= 2; ++c) d.reactions[{s, l, c}] = reaction(s, l, c);
        ASSERT_EQ(xb::write_transfer_data(kPlan + "dat0003.017", d), 0);

        set_load_transfer_message([this](const std::string&, const std::string& text) { notes_.push_back(text); });
        Lwinit(1, 5, 11, 7);
        ASSERT_TRUE(lw_allocated());
        selection_area() = SelectionArea{};
        set_field_binding_number(0);
        load_transfer_sign() = 0;
        connect_field_binding();
        // The event that command 120 hands to the field (window thread).
        set_load_transfer_hook([this] {
            const int event = load_transfer_command();
            events_.push_back(event);
            return event;
        });
    }
    void TearDown() override {
        set_window_command_hooks({});
        Lwfree();
        set_load_transfer_message({});
        TreeScreen::TearDown();
    }

    static void name_row(std::string& rows, int n, const std::string& name) {
        const std::size_t at = static_cast<std::size_t>(n - 1) * 400;
        rows.replace(at + 345, name.size(), name);
        rows.replace(at + 361, 5, "R.409");
    }
    static void bind(int i, int j, int k, int kind, std::string_view ref, double factor, double value) {
        xb::BindRecord* r = lw_record(i, j, k);
        r->set_kind(kind);
        r->set_support(1);
        r->set_load(1);
        r->set_component(1);
        r->set_factor(factor);
        r->set_value(value);
        set_lw_reference(i, j, k, ref);
    }

    // Runs the body between entry into and exit from the field's cell, in a set-up main
    // window fed by the script.
    void in_field(const std::string& script, const std::function<void()>& body) {
        const int rc = run_in_window("bindtest", "Lastuebernahme", script, [&] {
            field_binding().unit = 1;
            Loadmenu(1, 1, 2, 1, 0, 0, 0);
            body();
            Loadmenu(0, 1, 2, 1, 0, 0, 0);
        });
        EXPECT_EQ(rc, 0);
    }

    // Edits the field holding 12.5 under the script: what it shows, the value taken and
    // the result code.
    struct Edit {
        std::string shown;
        float value = 0.0f;
        int key = -1;
        std::int32_t number = 0;
    };
    Edit edit_field(const std::string& script) {
        Edit e;
        in_field(script, [&] {
            float value = 12.5f, alternative = 0.0f;
            Numein(kColumn, kRow, 4, "F8.2", value, alternative, e.key, 2, e.value, -1.0e6f, 1.0e6f);
            e.number = field_binding_number();
            e.shown = screen_cells(kColumn, kRow, kWidth);
        });
        return e;
    }

    static std::string marker(int i, int j, int k) {
        std::string text(6, 'x');
        Lwmark(text, 6, 6, i, j, k);
        return text;
    }
    static double value_of(int i, int j, int k) {
        double v = -1.0;
        Lwvalue(v, i, j, k);
        return v;
    }

    std::vector<int> events_;
    std::vector<std::string> notes_;
};

// Cells (1, 1, 1) and (1, 1, 2) hold transferred load 1 and entered value 1 already,
// so the field takes number 2 of its sequence.
TEST_F(LoadBindingSession, CtrlLBindsTheFieldToWhatTheDialogPicked) {
    struct Case {
        const char* what;
        std::string dialog;  // answers in the load-transfer dialog
        int event, kind;
        std::string label, mark;
        int support, load, component;
        double value;
    } cases[] = {
        // Support A2, load Q, component Hx.
        {"reaction", "answer 1122\nanswer 1123\nanswer 1124\nanswer 1\n", EV_TRANSFER_POSITIVE, 2, " V2     ",
         "    V2", 2, 2, 2, reaction(2, 2, 2)},
        // The entered value as the dialog shows it (0 for a field without binding).
        {"entered value", "answer 1132\nanswer 1\n", EV_TRANSFER_NEGATIVE, -2, "-V2     ",
         std::string("    ") + static_cast<char>(154) + "2", 0, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *lw_record(1, 2, 1) = xb::BindRecord{};
        set_lw_reference(1, 2, 1, "");
        bind(1, 1, 1, 1, "dat0003", 1.0, 0.0);
        bind(1, 1, 2, -1, "", 1.0, 3.0);
        events_.clear();
        const Edit e = edit_field("key Ctrl+L\n" + c.dialog);
        EXPECT_EQ(events_, std::vector<int>{c.event});
        EXPECT_EQ(e.key, 0);
        EXPECT_EQ(e.number, c.kind);
        EXPECT_EQ(e.shown, c.label);
        EXPECT_EQ(Lwkind(1, 2, 1), c.kind);
        EXPECT_EQ(marker(1, 2, 1), c.mark);
        const xb::BindRecord& r = *lw_record(1, 2, 1);
        EXPECT_EQ(r.support(), c.support);
        EXPECT_EQ(r.load(), c.load);
        EXPECT_EQ(r.component(), c.component);
        EXPECT_EQ(r.factor(), 1.0);
        EXPECT_EQ(lw_reference(1, 2, 1), c.kind > 0 ? "dat0003" : "");
        EXPECT_DOUBLE_EQ(value_of(1, 2, 1), c.value);
    }
    EXPECT_TRUE(notes_.empty());
}

TEST_F(LoadBindingSession, ChosenReactionSurvivesTheBindFile) {
    edit_field("key Ctrl+L\nanswer 1122\nanswer 1124\nanswer 1\n");
    ASSERT_EQ(Lwkind(1, 2, 1), 1);
    Lwsave(1);
    EXPECT_FALSE(lw_allocated());
    Lwinit(1, 5, 11, 7);
    EXPECT_EQ(Lwkind(1, 2, 1), 1);
    // The reference is the source's name now, and still resolves.
    EXPECT_EQ(lw_reference(1, 2, 1), "Stuetze 3       ");
    EXPECT_DOUBLE_EQ(value_of(1, 2, 1), reaction(2, 1, 2));
    EXPECT_TRUE(notes_.empty());
}

// An entered value 12.5 x 2.0 turned into a transferred load in the binding dialog (as
// the load masks open it on a bound field): the factor stays and scales the reaction.
TEST_F(LoadBindingSession, BindingDialogTurnsEnteredValueIntoReactionTimesFactor) {
    bind(1, 2, 1, -1, "", 2.0, 12.5);
    ASSERT_DOUBLE_EQ(value_of(1, 2, 1), 25.0);
    std::int32_t selection = 0;
    // Change...; in the load-transfer dialog: transferred load, support A2, component
    // Hx, OK; then OK.
    in_field("answer 1020\nanswer 1131\nanswer 1122\nanswer 1124\nanswer 1\nanswer 1\n", [&] {
        selection = Lwkind(1, 2, 1);
        ShowLoadBindDialog(selection);
    });
    EXPECT_EQ(selection, 1);
    EXPECT_EQ(Lwkind(1, 2, 1), 1);
    EXPECT_EQ(lw_reference(1, 2, 1), "dat0003");
    EXPECT_EQ(lw_record(1, 2, 1)->factor(), 2.0);
    EXPECT_DOUBLE_EQ(value_of(1, 2, 1), 2.0 * reaction(2, 1, 2));
    EXPECT_EQ(marker(1, 2, 1), "    V1");
}

// Only the release button of the binding dialog removes a binding; Esc and OK keep it.
TEST_F(LoadBindingSession, BindingDialogRemovesTheBindingOnlyOnRelease) {
    struct Case {
        const char* answer;
        std::int32_t selection;
    } cases[] = {{"answer 2\n", -1}, {"answer 1\n", -1}, {"answer 1021\n", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        bind(1, 2, 1, -1, "", 2.0, 12.5);
        std::int32_t selection = -1;
        in_field(c.answer, [&] { ShowLoadBindDialog(selection); });
        EXPECT_EQ(selection, c.selection);
        EXPECT_EQ(Lwkind(1, 2, 1), c.selection);
        EXPECT_DOUBLE_EQ(value_of(1, 2, 1), c.selection == 0 ? -1.0 : 25.0);
    }
}

// Ctrl+L in a plain numeric field (one that never offered a binding) must neither
// open the load-transfer dialog nor leave a number or sign that the fields after it
// take as their own binding.
TEST_F(LoadBindingSession, CtrlLInAFieldWithoutBindingLeavesNothingBehind) {
    // A pick the dialog would hand back, so that a wrongly offered command shows.
    set_load_transfer_hook([this] {
        events_.push_back(EV_TRANSFER_POSITIVE);
        return EV_TRANSFER_POSITIVE;
    });
    float plain = -1.0f, next = -1.0f;
    int plain_key = -1, next_key = -1;
    std::int32_t after_plain = -1, in_next = -1;
    std::string shown_after, next_shown;
    const int rc = run_in_window("bindtest", "Lastuebernahme", "type 7\nkey Ctrl+L\nkey Enter\ntype 3\nkey Enter\n", [&] {
        field_binding().unit = 0;
        float value = 1.0f, alternative = 0.0f;
        Numein(kColumn, kRow - 2, 4, "F8.2", value, alternative, plain_key, 2, plain, -1.0e6f, 1.0e6f);
        after_plain = field_binding_number();
        // The mask draws its other plain fields.
        float other = 4.0f, out = 0.0f;
        int k = 0;
        Numein(kColumn, kRow - 1, 4, "F8.2", other, alternative, k, 1, out, -1.0e6f, 1.0e6f);
        shown_after = screen_cells(kColumn, kRow - 1, kWidth);

        field_binding().unit = 1;
        Loadmenu(1, 1, 2, 1, 0, 0, 0);
        value = 12.5f;
        Numein(kColumn, kRow, 4, "F8.2", value, alternative, next_key, 2, next, -1.0e6f, 1.0e6f);
        in_next = field_binding_number();
        next_shown = screen_cells(kColumn, kRow, kWidth);
        Loadmenu(0, 1, 2, 1, 0, 0, 0);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(plain_key, 0);
    EXPECT_EQ(plain, 7.0f);
    EXPECT_EQ(after_plain, 0);
    EXPECT_EQ(shown_after, "    4.00");
    EXPECT_EQ(next_key, 0);
    EXPECT_EQ(next, 3.0f);
    EXPECT_EQ(in_next, 0);
    EXPECT_EQ(next_shown, "    3.00");
    EXPECT_EQ(Lwkind(1, 2, 1), 0);
    EXPECT_EQ(load_transfer_sign(), 0);
}

// A sign that an earlier field (a text field, say) did not take is no pick of this one.
TEST_F(LoadBindingSession, AStaleSignIsNotTakenByTheNextField) {
    load_transfer_sign() = 1;
    const Edit e = edit_field("type 3\nkey Enter\n");
    EXPECT_EQ(e.key, 0);
    EXPECT_EQ(e.value, 3.0f);
    EXPECT_EQ(e.number, 0);
    EXPECT_EQ(e.shown, "    3.00");
    EXPECT_EQ(Lwkind(1, 2, 1), 0);
}

TEST_F(LoadBindingSession, DamagedTransferDataLeavesTheFieldAsItWas) {
    // The column's transfer data cut short, as by a write that broke off.
    const std::string whole = read(plan() / "dat0003.017");
    write(plan() / "dat0003.017", whole.substr(0, whole.size() - 20));
    // OK is refused with the error; cancel; then Enter takes the field as it stands.
    const Edit e = edit_field("key Ctrl+L\nanswer 1\nanswer 2\nkey Enter\n");
    EXPECT_EQ(xd::last_error_text(), "Stuetze 3: Index is out of range!");
    EXPECT_EQ(events_, std::vector<int>{0});
    EXPECT_EQ(e.key, 0);
    EXPECT_EQ(e.value, 12.5f);
    EXPECT_EQ(e.number, 0);
    EXPECT_EQ(e.shown, "   12.50");
    EXPECT_EQ(Lwkind(1, 2, 1), 0);
    EXPECT_EQ(lw_reference(1, 2, 1), "");
    EXPECT_EQ(selection_area().result, 0);
}

}  // namespace
}  // namespace orv::mask::testing
