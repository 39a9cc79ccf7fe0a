// The field editors driven by scripted keys and clicks offscreen: what the field shows
// afterwards, the result code, the value or text taken, and the beeps.
#include "screen_fixture.h"

#include "masklib/screen/fields.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/later.h"
#include "masklib/screen/winmod.h"
#include "outside/kernutil.h"
#include "platform/ui/window.h"
#include "platform/win/charset.h"

#include <cstdlib>
#include <optional>

namespace orv::mask::testing {
namespace {

// Screen positions count from 1: a field at kColumn starts at index kColumn - 1, that is 19, of a
// row string. Numein and Alfein take the column before the row, while the shadow's cell() takes
// the row first.
constexpr int kRow = 10;
constexpr int kColumn = 20;

// The field editors read state that lives outside the test object: the beep counter, the decimal
// separator, the binding number and the load transfer sign. SetUp puts them to known values, so a
// test that binds a field or changes the separator does not reach into the next one.
class Fields : public ScreenFolder {
protected:
    void SetUp() override {
        ScreenFolder::SetUp();
        reset_beep_count();
        kernutil::set_decimal_separator('.');
        set_field_binding_number(0);
        load_transfer_sign() = 0;
    }
    void TearDown() override {
        kernutil::set_decimal_separator('.');
        // The save hook of a test may hold its local variables by reference. An empty hook is put
        // in place here, because those variables are gone once the test body has returned.
        set_ippa({});
        ScreenFolder::TearDown();
    }

    // Runs body inside a set-up main window fed by the script lines; the exit code.
    int run_fields(const std::string& script, const std::function<void()>& body) {
        return run_in_window("Feldtest", script, body);
    }

    // The cells of the field as UTF-8.
    static std::string shown(int column, int row, int width) { return cells_text(column, row, width); }
};

// One scripted edit of a numeric field. The upper limit is fixed at 1e9 and the alternative at
// 3.25 in the test, so a row gives just the format, the starting value and the lower limit.
struct NumberCase {
    const char* name;
    const char* format;
    float value;
    float minimum;
    const char* script;
    const char* text;  // the field afterwards
    // The result code tells the caller how the field was left: 0 for a value taken, 1 for forward
    // (PgDn or its button), 2 for Left or Up, 3 for Esc, 4 for Right, Down or an Alt hot key, 5
    // for back (PgUp or its button).
    int key;
    // When the field is left with a code other than 0 this is the starting value, even if
    // something was typed: 99 followed by Esc gives 12.5 again.
    float out;
    long beeps;
    bool yes_no = false;
};

TEST_F(Fields, NumericFieldsTakeCheckOrRefuseWhatIsTyped) {
    // A refused entry beeps and keeps the edit in the field, which is why some scripts need a
    // second key. With minimum 0, typing -1 and Enter beeps and brings 12.50 back, and the second
    // Enter takes it. In I4 the fifth digit of 12345 beeps and stands in place of the 4, giving
    // 1235. In F8.2 the number 1e7 would need eleven characters, so Enter beeps and Esc leaves.
    const NumberCase cases[] = {
        {"a digit clears the field", "F8.2", 12.5f, -1e6f, "type 7\nkey Enter\n", "    7.00", 0, 7.0f, 0},
        {"below the minimum", "F8.2", 12.5f, 0.0f, "type -1\nkey Enter\nkey Enter\n", "   12.50", 0, 12.5f, 1},
        {"a point in an integer field", "I4", 12.0f, -1e6f, "type 3.4\nkey Enter\n", "  34", 0, 34.0f, 1},
        {"a fifth digit", "I4", 0.0f, -1e6f, "type 12345\nkey Enter\n", "1235", 0, 1235.0f, 1},
        {"Tab takes the alternative", "F8.2", 12.5f, -1e6f, "type 7\nkey Tab\n", "    3.25", 0, 3.25f, 0},
        {"plus takes the alternative", "F8.2", 12.5f, -1e6f, "type 7+\n", "    3.25", 0, 3.25f, 0},
        {"Left at the first position", "F8.2", 12.5f, -1e6f, "key Home\nkey Left\n", "   12.50", 2, 12.5f, 0},
        {"Right at the last position", "F8.2", 12.5f, -1e6f, "key Right\n", "   12.50", 4, 12.5f, 0},
        {"Esc drops the typed text", "F8.2", 12.5f, -1e6f, "type 99\nkey Esc\n", "   12.50", 3, 12.5f, 0},
        {"PgDn", "F8.2", 12.5f, -1e6f, "key PgDn\n", "   12.50", 1, 12.5f, 0},
        {"PgUp", "F8.2", 12.5f, -1e6f, "key PgUp\n", "   12.50", 5, 12.5f, 0},
        {"Up", "F8.2", 12.5f, -1e6f, "key Up\n", "   12.50", 2, 12.5f, 0},
        {"Down", "F8.2", 12.5f, -1e6f, "key Down\n", "   12.50", 4, 12.5f, 0},
        {"Backspace after 12 removes the 1", "F8.2", 12.5f, -1e6f, "type 12\nkey Backspace\nkey Enter\n",
         "    2.00", 0, 2.0f, 0},
        {"a comma is a point", "F8.2", 12.5f, -1e6f, "type 1,25\nkey Enter\n", "    1.25", 0, 1.25f, 0},
        {"a letter beeps", "F8.2", 12.5f, -1e6f, "type 4x\nkey Enter\n", "    4.00", 0, 4.0f, 1},
        {"too many decimals are rounded to the field", "F8.2", 12.5f, -1e6f, "type 1.234\nkey Enter\n",
         "    1.23", 0, 1.23f, 0},
        {"no number at all", "F8.2", 12.5f, -1e6f, "type -\nkey Enter\nkey Enter\n", "   12.50", 0, 12.5f, 1},
        {"an exponent", "F8.2", 12.5f, -1e6f, "type 2e2\nkey Enter\n", "  200.00", 0, 200.0f, 0},
        {"too wide for the format", "F8.2", 12.5f, -1e9f, "type 1e7\nkey Enter\nkey Esc\n", "   12.50", 3, 12.5f,
         1},
        {"a blank moves the text right", "F8.2", 12.5f, -1e6f, "key Home\ntype 7 \nkey Enter\n", "    7.00", 0, 7.0f,
         0},
        {"Ins and Del", "F8.2", 12.5f, -1e6f, "key Home\nkey Ins\nkey Del\nkey Del\nkey Del\nkey Del\nkey Enter\n",
         "    2.50", 0, 2.5f, 1},
        {"J is 1", "I1", 0.0f, -1e6f, "type j\nkey Enter\n", "J", 0, 1.0f, 0, true},
        {"N is 0", "I1", 1.0f, -1e6f, "type N\nkey Enter\n", "N", 0, 0.0f, 0, true},
        {"x beeps in a JA/NEIN field", "I1", 0.0f, -1e6f, "type x\nkey Enter\n", "N", 0, 0.0f, 1, true},
        {"a right click is Enter", "F8.2", 12.5f, -1e6f, "type 7\nclick 50 15 right\n", "    7.00", 0, 7.0f, 0},
        {"the forward button", "F8.2", 12.5f, -1e6f, "type 7\nclick 78 25\n", "   12.50", 1, 12.5f, 0},
        {"the back button", "F8.2", 12.5f, -1e6f, "type 7\nclick 73 25\n", "   12.50", 5, 12.5f, 0},
        {"an Alt hot key", "F8.2", 12.5f, -1e6f, "type 7\nkey Alt+s\n", "   12.50", 4, 12.5f, 0},
        {"F1 without help numbers", "F8.2", 12.5f, -1e6f, "key F1\ntype 7\nkey Enter\n", "    7.00", 0, 7.0f, 0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset_beep_count();
        // The run time's own counter is not reset, so its reading before the case is kept and the
        // difference is compared below.
        const long sounded = ui::beeps();
        // No case expects -1 or -99, so a result that Numein did not write shows up as a failure.
        int key = -1;
        float out = -99.0f;
        std::string text;
        // Skips the format letter and stops at the point: "F8.2" gives 8 cells and "I4" gives 4.
        const int width = std::atoi(c.format + 1);
        const int code = run_fields(c.script, [&] {
            // The list area is cleared first and the flag set after it, since the other order
            // would wipe the flag. Both happen inside the body, right before the field that uses
            // them.
            mpull_area() = mpull{};
            mpull_area().yes_no = c.yes_no ? 1 : 0;
            float value = c.value, alternative = 3.25f;
            // The third argument is the number of characters in the format, 4 for "F8.2" and 2 for
            // "I1", not the width of the field. Mode 2 lets the user edit.
            Numein(kColumn, kRow, static_cast<int>(std::string_view(c.format).size()), c.format, value, alternative,
                   key, 2, out, c.minimum, 1e9f);
            text = shown(kColumn, kRow, width);
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(key, c.key);
        EXPECT_FLOAT_EQ(out, c.out);
        EXPECT_EQ(beep_count(), c.beeps);
        EXPECT_EQ(ui::beeps() - sounded, c.beeps);  // each one reached the run time's beep
        EXPECT_EQ(mpull_area().yes_no, 0);  // the JA/NEIN list belongs to its field only
    }
}

// Mode 1 shows the field without waiting for input, so the script is empty and the result code is
// 4. The rounding concerns the cells alone: 12.5 in I4 shows as 13, yet 12.5 comes back in out.
TEST_F(Fields, TheShownFieldUsesItsFormat) {
    struct Shown {
        const char* format;
        float value;
        const char* text;
    };
    // Halves are rounded away from zero, so 2.25 in F6.1 becomes 2.3 and -12.5 in I4 becomes -13.
    // A number that does not fit fills its field with stars: 3e9 has ten digits for four cells,
    // and 123 has three for two.
    const Shown cases[] = {
        {"E12.4", 0.5f, "     0.500  "},   // below 1E5 as F10.3
        {"E12.4", -2.5f, "    -2.500  "},
        {"E12.4", 2.5e5f, "  0.2500E+06"},
        {"E12.4", -2.5e5f, " -0.2500E+06"},  // large negative values keep their E format
        {"I4", 3e9f, "****"},
        {"F6.1", 2.25f, "   2.3"},
        {"I4", 12.5f, "  13"},              // the nearest integer
        {"I4", -12.5f, " -13"},
        {"I2", 123.0f, "**"},
    };
    for (const Shown& c : cases) {
        SCOPED_TRACE(c.format);
        int key = -1;
        float out = 0.0f;
        std::string text;
        const int width = std::atoi(c.format + 1);
        run_fields("", [&] {
            float value = c.value, alternative = 0.0f;
            Numein(kColumn, kRow, static_cast<int>(std::string_view(c.format).size()), c.format, value, alternative,
                   key, 1, out, -1e38f, 1e38f);
            text = shown(kColumn, kRow, width);
        });
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(key, 4);
        EXPECT_FLOAT_EQ(out, c.value);
    }
}

// The taken value and the cells round differently. Typed 0.123456 comes back as 0.1235, the four
// decimals of E12.4, while the screen shows 0.123, since a value below 1E5 appears with three
// decimals and two blanks behind it.
TEST_F(Fields, AnEFieldTakesWhatItShows) {
    int key = -1;
    float out = 0.0f;
    std::string text;
    run_fields("type 0.123456\nkey Enter\n", [&] {
        float value = 0.5f, alternative = 0.0f;
        Numein(kColumn, kRow, 5, "E12.4", value, alternative, key, 2, out, -1e38f, 1e38f);
        text = shown(kColumn, kRow, 12);
    });
    EXPECT_EQ(key, 0);
    EXPECT_FLOAT_EQ(out, 0.1235f);
    EXPECT_EQ(text, "     0.123  ");
}

TEST_F(Fields, APasteWithTheUsersDecimalCommaIsANumber) {
    kernutil::set_decimal_separator(',');
    int key = -1;
    float out = 0.0f;
    std::string text;
    // The script sends no Enter, and the field still ends with code 0 and the pasted value.
    const int code = run_fields("key Ctrl+V\n", [&] {
        // A failed ASSERT leaves just this lambda, not the test. Numein is then not called, and
        // the checks below fail on key -1.
        ASSERT_TRUE(ui::clipboard_set_text("12,5"));
        float value = 3.0f, alternative = 0.0f;
        Numein(kColumn, kRow, 4, "F8.2", value, alternative, key, 2, out, -1e6f, 1e6f);
        text = shown(kColumn, kRow, 8);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(key, 0);
    EXPECT_FLOAT_EQ(out, 12.5f);
    EXPECT_EQ(text, "   12.50");
    EXPECT_EQ(beep_count(), 0);
}

// The save key is handled inside the edit. The hook runs once, the typed 7 survives it, and Enter
// then takes 7.00 as if nothing had come between.
TEST_F(Fields, ASaveRequestCallsTheHookAndKeepsTheFieldText) {
    int saves = 0;
    set_ippa([&] { ++saves; });
    int key = -1;
    float out = 0.0f;
    std::string text;
    run_fields("type 7\nkey F11\nkey Enter\n", [&] {
        float value = 12.5f, alternative = 0.0f;
        Numein(kColumn, kRow, 4, "F8.2", value, alternative, key, 2, out, -1e6f, 1e6f);
        text = shown(kColumn, kRow, 8);
    });
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(key, 0);
    EXPECT_FLOAT_EQ(out, 7.0f);
    EXPECT_EQ(text, "    7.00");
}

// One scripted edit of a text field that starts with "abc" and has "alt" as its alternative. The
// expected text is filled with blanks to the field length, because Alfein hands it back that way.
struct TextCase {
    const char* name;
    int length;
    const char* script;
    const char* text;  // text out
    int key;
    long beeps;
};

// Unlike a number field, a text field left with Esc hands the edited text to the caller: k and Esc
// give "k     " with code 3, although the screen keeps "abc". In a field of 3, typing wxyz ends as
// wxz with two beeps, the last character standing in the last cell.
TEST_F(Fields, TextFieldsTakeWhatIsTyped) {
    const TextCase cases[] = {
        {"typing replaces the text", 6, "type xy\nkey Enter\n", "xy    ", 0, 0},
        {"the cursor keys edit it", 6, "key Right\ntype Z\nkey Enter\n", "aZc   ", 0, 0},
        {"Left at the first position", 6, "key Left\n", "abc   ", 2, 0},
        {"Right at the last position", 3, "key End\nkey Right\n", "abc", 4, 0},
        {"Tab takes the alternative", 6, "type q\nkey Tab\n", "alt   ", 0, 0},
        {"a full field beeps", 3, "type wxyz\nkey Enter\n", "wxz", 0, 2},
        {"Backspace", 6, "key Right\nkey Right\nkey Right\nkey Backspace\nkey Enter\n", "ab    ", 0, 0},
        {"Esc keeps the edited text for the caller", 6, "type k\nkey Esc\n", "k     ", 3, 0},
        {"umlauts become OEM", 6, "type ä\nkey Enter\n", "\x84     ", 0, 0},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset_beep_count();
        int key = -1;
        std::string out, text;
        run_fields(c.script, [&] {
            mpull_area() = mpull{};
            Alfein(kColumn, kRow, c.length, "abc", "alt", key, 2, out);
            // The whole row is kept and cut later, because the length of the expected piece in
            // bytes is known only after its conversion to UTF-8.
            text = ui::screen().shadow().row_utf8(kRow);
        });
        EXPECT_EQ(out, c.text);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(beep_count(), c.beeps);
        // The field shows the new text after Enter, the old one otherwise.
        const std::string expected = win::oem_to_utf8(c.key == 0 ? c.text : std::string("abc").substr(0, c.length) +
                                                                                std::string(c.length - std::min(3, c.length), ' '));
        // The length is taken from the expected string in bytes, since an umlaut is one cell but
        // two bytes in UTF-8.
        EXPECT_EQ(text.substr(kColumn - 1, expected.size()), expected);
    }
}

// The caller keeps calling its fields in order, and the click is matched by position. Column 31,
// row 12 lies outside the fields in rows 10 and 11, so these return 4 with their values unchanged.
// The third field covers columns 30 to 35 of row 12, stops there and takes the 5.
TEST_F(Fields, AClickLeavesTheFieldAndTheFieldsBetweenArePassed) {
    std::vector<int> keys;
    std::vector<float> values;
    run_fields("click 31 12\ntype 5\nkey Enter\n", [&] {
        float v[3] = {1.0f, 2.0f, 3.0f};
        for (int k = 0; k < 3; ++k) {
            int key = -1;
            float alt = 0.0f, out = 0.0f;
            Numein(30, 10 + k, 4, "F6.1", v[k], alt, key, 2, out, -1e6f, 1e6f);
            keys.push_back(key);
            values.push_back(out);
        }
    });
    EXPECT_EQ(keys, (std::vector<int>{4, 4, 0}));
    EXPECT_EQ(values, (std::vector<float>{1.0f, 2.0f, 5.0f}));
}

// The click leaves the first field and is still pending when the second is called. There it turns
// 1 into 0 and ends the field with code 0, with no Enter in the script.
TEST_F(Fields, AClickOnAJaNeinFieldTogglesIt) {
    int first = -1, second = -1;
    float out = -1.0f;
    std::string text;
    run_fields("click 31 12\n", [&] {
        float v = 1.0f, alt = 0.0f, o = 0.0f;
        Numein(30, 10, 4, "F6.1", v, alt, first, 2, o, -1e6f, 1e6f);
        // The flag is set between the two calls so that it applies to the second field. Set before
        // the first call, it would make that one the JA/NEIN field.
        mpull_area() = mpull{};
        mpull_area().yes_no = 1;
        float flag = 1.0f;
        Numein(31, 12, 2, "I1", flag, alt, second, 2, out, 0.0f, 1.0f);
        text = shown(31, 12, 1);
    });
    EXPECT_EQ(first, 4);
    EXPECT_EQ(second, 0);
    EXPECT_FLOAT_EQ(out, 0.0f);
    EXPECT_EQ(text, "N");  // the cell writer shows a JA/NEIN field as J or N
}

// The label takes the place of the number: one cell for the sign, then V and the binding number,
// filled with blanks to the field width. So -12 in F8.2 gives "-V12" and four blanks. The value
// stays 12.5 in both modes, and mode 2 ends with code 0 without a key.
TEST_F(Fields, ABoundFieldShowsItsBindingLabel) {
    struct Bound {
        std::int32_t number;
        int mode;
        const char* text;
        int key;
    };
    const Bound cases[] = {
        {3, 1, " V3     ", 4},
        {-12, 1, "-V12    ", 4},
        {7, 2, " V7     ", 0},  // mode 2 shows the label and keeps the value
    };
    for (const Bound& c : cases) {
        SCOPED_TRACE(c.number);
        int key = -1;
        float out = 0.0f;
        std::string text;
        run_fields("", [&] {
            set_field_binding_number(c.number);
            maske_area().w[MK_EDIT_STATE] = 1;
            float value = 12.5f, alt = 0.0f;
            Numein(kColumn, kRow, 4, "F8.2", value, alt, key, c.mode, out, -1e6f, 1e6f);
            text = shown(kColumn, kRow, 8);
        });
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(key, c.key);
        EXPECT_FLOAT_EQ(out, 12.5f);
    }
}

// Ctrl+L runs through two hooks. The first chooses the negative transfer, the second delivers the
// numbers 2 and 5. The entered number wins over the transferred one and gets the sign, so the
// field is bound to -2, the typed 7 is dropped and the sign is back at 0 afterwards.
TEST_F(Fields, AChosenLoadTransferBindsTheField) {
    WindowCommandHooks hooks;
    hooks.load_transfer = [] { return EV_TRANSFER_NEGATIVE; };
    set_window_command_hooks(hooks);
    later_hooks().lwfrei = [](std::int32_t& entered, std::int32_t& transferred) {
        entered = 2;
        transferred = 5;
    };
    int key = -1;
    float out = 0.0f;
    std::string text;
    std::int32_t bound = 0;
    run_fields("type 7\nkey Ctrl+L\n", [&] {
        Menitm(1, 120);
        float value = 12.5f, alt = 0.0f;
        Numein(kColumn, kRow, 4, "F8.2", value, alt, key, 2, out, -1e6f, 1e6f);
        text = shown(kColumn, kRow, 8);
        bound = field_binding_number();
    });
    // TearDown of this fixture does not touch these two hooks, so the test empties them itself.
    // Left in place, they would answer for later tests too.
    set_window_command_hooks({});
    later_hooks().lwfrei = {};
    EXPECT_EQ(key, 0);
    EXPECT_FLOAT_EQ(out, 12.5f);  // the value comes from the transfer, not from the typed text
    EXPECT_EQ(text, "-V2     ");  // -89: an entered value, numbered -E
    EXPECT_EQ(bound, -2);
    EXPECT_EQ(load_transfer_sign(), 0);
}

// Blanks count as part of the field: the eight cells, including the four in front of 7.00, must
// carry the foreground of slot 4 and the background of slot 5.
TEST_F(Fields, TheShownFieldIsInTheFieldColours) {
    std::vector<ui::Cell> cells;
    std::vector<int> slots;
    run_fields("type 7\nkey Enter\n", [&] {
        float value = 12.5f, alt = 0.0f, out = 0.0f;
        int key = -1;
        Numein(kColumn, kRow, 4, "F8.2", value, alt, key, 2, out, -1e6f, 1e6f);
        for (int c = kColumn; c < kColumn + 8; ++c) cells.push_back(ui::screen().shadow().cell(kRow, c));
        // The slots are copied in the same body as the cells, so both come from the same state of
        // the window.
        slots = {maske_area().w[4], maske_area().w[5]};
    });
    // Stops before slots[0] is read, which would be out of range if the body had not run to its
    // end.
    ASSERT_EQ(cells.size(), 8u);
    for (const ui::Cell& c : cells) {
        EXPECT_EQ(c.fg, slots[0]);
        EXPECT_EQ(c.bg, slots[1]);
    }
}

// With the switch on, Up and Down return 6 and 7 instead of the usual 2 and 4, so the caller can
// tell them from Left and Right.
TEST_F(Fields, UpAndDownFollowTheStartUpSwitch) {
    std::vector<int> keys;
    run_fields("key Up\nkey Down\n", [&] {
        for (int k = 0; k < 2; ++k) {
            // Set anew in each pass, so the second field does not depend on what the first left in
            // the switch.
            mskcom_area().startup = 1;
            float value = 1.0f, alt = 0.0f, out = 0.0f;
            int key = -1;
            Numein(kColumn, kRow, 4, "F6.1", value, alt, key, 2, out, -1e6f, 1e6f);
            keys.push_back(key);
        }
    });
    EXPECT_EQ(keys, (std::vector<int>{6, 7}));
}

// The hook is called with -1 and not with the help number. The 17 stays in the help array of the
// list area, where the help routine has to look it up.
TEST_F(Fields, F1ShowsTheHelpOfTheFieldAndStaysInIt) {
    std::vector<int> calls;
    // The earlier hook is kept and put back below, because the new one writes to the local calls.
    const auto previous = later_hooks().lmhelp;
    later_hooks().lmhelp = [&](int n) { calls.push_back(n); };
    int key = -1;
    float out = 0.0f;
    run_fields("key F1\ntype 4\nkey Enter\n", [&] {
        mpull_area().help[1] = 17;
        float value = 1.0f, alt = 0.0f;
        Numein(kColumn, kRow, 4, "F6.1", value, alt, key, 2, out, -1e6f, 1e6f);
    });
    later_hooks().lmhelp = previous;
    EXPECT_EQ(calls, std::vector<int>{-1});
    EXPECT_EQ(key, 0);
    EXPECT_FLOAT_EQ(out, 4.0f);  // the first typed digit still replaces the field
}

TEST_F(Fields, AFieldCopyGoesToTheClickedFieldOfTheSameKind) {
    int first = -1, second = -1, third = -1;
    float out = 0.0f;
    std::string text_out;
    long beeps = 0;
    run_fields("key Enter\nkey Esc\n", [&] {
        auto& w = maske_area().w;
        // Source and target are given by position. The mouse at row 12, column 31 lies inside the
        // target, which covers columns 30 to 37 of that row.
        w[MK_EDIT_STATE] = 3;
        w[MK_FIELD_ROW] = 10;
        w[MK_FIELD_COLUMN] = 30;
        w[MK_MOUSE_ROW] = 12;
        w[MK_MOUSE_COLUMN] = 31;
        float a = 12.5f, b = 1.0f, alt = 0.0f, o = 0.0f;
        Numein(30, 10, 4, "F8.2", a, alt, first, 2, o, -1e6f, 1e6f);  // copied
        Numein(30, 11, 4, "F8.2", b, alt, third, 2, o, -1e6f, 1e6f);  // passed
        Numein(30, 12, 4, "F8.2", b, alt, second, 2, out, -1e6f, 1e6f);
        // A text field reached with a copy of a number gets a beep and its own text.
        w[MK_EDIT_STATE] = 4;
        w[MK_FIELD_ROW] = 14;
        w[MK_FIELD_COLUMN] = 30;
        int key = -1;
        // Counts from zero here, so the one beep expected below belongs to the text field alone.
        reset_beep_count();
        Alfein(30, 14, 5, "abc", "", key, 2, text_out);
        beeps = beep_count();
    });
    EXPECT_EQ(first, 4);
    EXPECT_EQ(third, 4);
    EXPECT_EQ(second, 0);
    EXPECT_FLOAT_EQ(out, 12.5f);
    EXPECT_EQ(text_out, "abc  ");
    EXPECT_EQ(beeps, 1);
}

// A list of raw type 11: only its codes may be entered.
void restricting_list(std::initializer_list<const char*> codes) {
    mpull& p = mpull_area();
    // Clears what an earlier list left, including entries beyond the new ones.
    p = mpull{};
    p.type = 11;
    p.row = 15;
    p.column = 60;
    p.width = 6;
    int k = 0;
    for (const char* c : codes) {
        // Entries are numbered from 1, so slot 0 stays unused and k is the number of entries at
        // the end.
        ++k;
        p.text[k].assign(c);
        p.code_text[k].assign(c);
        // The leading C is skipped to get the number: "C20" gives 20, while "2" is read as it
        // stands.
        p.code[k] = static_cast<float>(std::atof(c + (c[0] == 'C' ? 1 : 0)));
        p.entry_row[k] = 15 + k - 1;
        p.entry_column[k] = 60;
    }
    p.entries = k;
}

// A code outside the list beeps and leaves the user in the field. C30 is refused and C25 taken,
// then 3 is refused and 2 taken, which makes two beeps over both fields.
TEST_F(Fields, ARestrictingListTakesOnlyItsCodes) {
    int tkey = -1, nkey = -1;
    std::string text;
    float out = 0.0f;
    long beeps = 0;
    run_fields("type C30\nkey Enter\ntype C25\nkey Enter\ntype 3\nkey Enter\ntype 2\nkey Enter\n", [&] {
        restricting_list({"C20", "C25"});
        Alfein(kColumn, kRow, 4, "C20", "", tkey, 2, text);
        // The second list replaces the first one between the two calls, since both fields read the
        // same area.
        restricting_list({"1", "2"});
        float value = 1.0f, alt = 0.0f;
        Numein(kColumn, kRow + 1, 2, "I2", value, alt, nkey, 2, out, -1e6f, 1e6f);
        beeps = beep_count();
    });
    EXPECT_EQ(tkey, 0);
    EXPECT_EQ(text, "C25 ");
    EXPECT_EQ(nkey, 0);
    EXPECT_FLOAT_EQ(out, 2.0f);
    EXPECT_EQ(beeps, 2);
}

// The letter N leads to the number editor and A to the text editor, for which the format argument
// is the text itself. A format with no decimals, f4.0, shows 12.4 as 12 without a point, yet the
// value returned keeps its decimals.
TEST_F(Fields, FneChoosesTheEditorByType) {
    int nkey = -1, tkey = -1;
    float nout = 0.0f, tout = 0.0f;
    std::string ntext, ttext, out;
    run_fields("", [&] {
        float value = 12.4f, alt = 0.0f, unused = 0.0f;
        std::string none;
        Fne(kColumn, kRow, 4, "f4.0", value, "N", alt, "", nkey, 1, nout, none);
        ntext = shown(kColumn, kRow, 4);
        // Writes nkey and nout a second time, so the checks below see the results of this call and
        // not of the first.
        Fne(kColumn, kRow + 1, 5, "f5.1", value, "N", alt, "", nkey, 1, nout, none);
        ttext = shown(kColumn, kRow + 1, 5);
        Fne(kColumn, kRow + 2, 5, "Wort", unused, "A", alt, "", tkey, 1, tout, out);
    });
    EXPECT_EQ(ntext, "  12");
    EXPECT_EQ(ttext, " 12.4");
    EXPECT_EQ(nkey, 4);
    EXPECT_FLOAT_EQ(nout, 12.4f);
    EXPECT_EQ(tkey, 4);
    EXPECT_EQ(out, "Wort ");
}

// These calls are made without a window, because the arguments are checked before anything is
// shown. The formats fail by their width, their length, their letter or their missing decimals.
TEST_F(Fields, WrongCallsStopWithTheirTexts) {
    struct Wrong {
        const char* format;
        int column, row;
        const char* message;
    };
    const Wrong cases[] = {
        {"F20.2", 1, 1, "*F*NUMEIN: NFW>19"},
        {"I123", 1, 1, "*F*NUMEIN: NCH>3"},
        {"G8.2", 1, 1, "NUMEIN: F/I-FMT"},
        {"F8", 1, 1, "NUMEIN: F/I-FMT"},
    };
    for (const Wrong& c : cases) {
        // Emptied for each case, so the comparison below also proves that a wrong call reports
        // exactly one text.
        wrong_calls_.clear();
        float value = 1.0f, alt = 0.0f, out = 0.0f;
        int key = -1;
        Numein(c.column, c.row, static_cast<int>(std::string_view(c.format).size()), c.format, value, alt, key, 2, out,
               0.0f, 1.0f);
        EXPECT_EQ(wrong_calls_, std::vector<std::string>{c.message}) << c.format;
    }
    int key = -1;
    std::string out;
    // Each call breaks one argument and keeps the other two valid, so the text shows which check
    // stopped it.
    for (auto [length, column, row, message] : {std::tuple{0, 1, 1, "*F*ALFEIN: NCH<0"},
                                                std::tuple{5, -1, 1, "*F*ALFEIN: NSPALT<0"},
                                                std::tuple{5, 1, -1, "*F*ALFEIN: NZEIL<0"}}) {
        wrong_calls_.clear();
        Alfein(column, row, length, "abc", "", key, 2, out);
        EXPECT_EQ(wrong_calls_, std::vector<std::string>{message});
    }
}

}  // namespace
}  // namespace orv::mask::testing
