// The mask cycle that the input masks share, and the plain masks of the calculation
// type and the options.
#include "bearing/input/bcap1.h"
#include "bearing/input/masks.h"

#include "bearing/input/plots.h"
#include "bearing/input/record.h"
#include "bearing/oldlib/kvmask.h"
#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/window.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/screen.h"

#include <algorithm>
#include <string>

namespace orv::bearing {

namespace {

constexpr int kMaxErrorBoxes = 3;

// Fields of types 6 to 9 are displayed, but the cursor skips them.
bool shown_only(int type) { return type >= 6 && type <= 9; }

// The field at tab position t (its order number).
int field_at(int t) {
    // Tab positions and field numbers differ, so positions go through order_index. Positions
    // outside 1 to fields give 0, which editable treats as no field.
    const kvmask& k = kvmask_area();
    return t >= 1 && t <= k.fields ? k.order_index[t] : 0;
}

bool editable(int t) {
    const kvmask& k = kvmask_area();
    const int i = field_at(t);
    return i != 0 && k.active[i] == 1 && !shown_only(k.type[i]);
}

int next_tab(int t) {
    const int n = kvmask_area().fields;
    for (++t; t <= n; ++t)
        if (editable(t)) return t;
    // One past the last position tells run_plain_mask to ask the closing question.
    return n + 1;
}

int previous_tab(int t) {
    for (--t; t >= 1; --t)
        if (editable(t)) return t;
    return 0;
}

// The table method needs a level base and level ground left of it.
bool refuse_method_one(int level) {
    // Method 1 is refused only when level_flag returned 1, that is, when the base or the ground to
    // its left is not level.
    if (level != 1 || bcapcm_area().switches[6] != 1) return false;
    Winerr(76, 77);
    return true;
}

}  // namespace

void mask_text(int t, int number, int row, int column) {
    kvmask& k = kvmask_area();
    // The count follows the highest index used, so entries may be declared in any order.
    k.texts = std::max(k.texts, t);
    k.text_number[t] = number;
    k.text_row[t] = row;
    k.text_column[t] = column;
}

void mask_field(int i, int order, int type, int row, int column, const std::string& format, float range) {
    kvmask& k = kvmask_area();
    k.fields = std::max(k.fields, i);
    k.order[i] = order;
    k.type[i] = type;
    k.row[i] = row;
    k.column[i] = column;
    k.format[i].assign(format);
    // The range shares rvalue with the numeric values. Choice fields must therefore exchange their
    // value through ivalue, or to_values would overwrite the range.
    k.rvalue[i] = range;
}

float ground_height_at(float x) {
    const bcapcm& b = bcapcm_area();
    float h = 0.0f;
    // All segments are searched without stopping, so at a shared x the later one wins. For points
    // (0,1), (5,1), (5,3), (10,3), x = 5 first gives 1 and ends as 3. An x outside the line, or a
    // line with fewer than two points, gives 0.
    for (int p = 1; p < b.points[0]; ++p) {
        const float x1 = b.x[0][p], x2 = b.x[0][p + 1];
        if (x < x1 || x > x2) continue;
        // A vertical step gives its end point's height; never a division by zero.
        h = x2 == x1 ? b.y[0][p + 1] : Linint(b.y[0][p], b.y[0][p + 1], x1, x2, x);
    }
    return h;
}

int level_flag() {
    bcapcm& b = bcapcm_area();
    // Besides returning the flag, this stores the ground height at the footing's left edge in the
    // shared area.
    b.ground_left = ground_height_at(b.fu[1]);
    // Exact comparison works for an untouched suggestion, because Fundar copies fu[2] into fu[4].
    if (b.fu[2] != b.fu[4]) return 1;
    // Ground points to the right of the left edge do not matter. With the edge at 5 and a height
    // of 1 there, a point (3,1.5) makes the result 1, while (7,1.5) changes nothing.
    for (int p = 1; p <= b.points[0]; ++p)
        if (b.x[0][p] <= b.fu[1] && b.y[0][p] != b.ground_left) return 1;
    return 0;
}

OpenedMask open_mask(const PlainMask& m) {
    kvmask& k = kvmask_area();
    bcapcm& b = bcapcm_area();
    // The reset wipes every field and text of the previous mask; only the row markers are carried
    // across it.
    const auto markers = k.row_marker;
    k = kvmask{};
    k.row_marker = markers;
    k.key = 0;
    k.jump_last = 0;
    mask::Eas();
    OpenedMask o;
    o.plotted = m.plot_row != 0 && m.plot;
    wincom_area().graphics_row = o.plotted ? m.plot_row : 25;
    gracom_area().graphics_column = o.plotted ? m.plot_column : 0;
    // The fields must be declared after the reset, which would clear them, and before Korv04 and
    // Korv01 work on the mask.
    m.fill();
    Korv04();
    Korv01(m.help);
    for (const auto& [field, help] : m.field_help) k.help[field] = help;
    // The word is only read here and is cleared in leave_mask, so a mask abandoned with key 3 gets
    // its defaults again next time.
    o.first_visit = b.first_visit[m.first_visit_word] == 1;
    if (o.first_visit && m.first_visit_defaults) m.first_visit_defaults();
    // on_open follows the defaults because it may test or correct them; the picture comes last so
    // that it shows the final values.
    if (m.on_open) m.on_open();
    if (o.plotted) {
        o.picture = m.plot;
        Grawin(m.plot_row, m.plot_column);
        m.plot();
    }
    return o;
}

// Returns the rejected field or 0. The maximum is tested only when the minimum held, so one value
// does not raise both messages. Each check string has one character per field number, "+" marking
// a field that has a limit.
int mask_range_checks(const PlainMask& m, int field, int& errors) {
    int error_field = 0;
    std::int32_t mode = 2;
    if (!m.minimum_checks.empty())
        Korv03(1, 1, 1, error_field, 10, field, m.minimum_checks, m.minimum, mode, errors);
    if (error_field == 0 && !m.maximum_checks.empty())
        Korv03(2, 2, 2, error_field, 10, field, m.maximum_checks, m.maximum, mode, errors);
    return error_field;
}

// Marks the mask as completed. Only regular exits come here, so an abandoned mask keeps its
// first-visit word.
void leave_mask(const PlainMask& m, bool plotted) {
    kvmask& k = kvmask_area();
    bcapcm_area().first_visit[m.first_visit_word] = 0;
    if (plotted) Graclo(0, 0);
    k.key = 0;
    k.row_marker.fill(kNotEntered);
}

int mask_field_at(int t) { return field_at(t); }
bool mask_editable(int t) { return editable(t); }

// Shows all fields once, then edits one tab position per pass. Values go from the shared area to
// the mask with to_values and come back with from_values after each edit, so the hooks can work on
// the shared area alone. A position beyond the last field stands for the closing question.
void run_plain_mask(const PlainMask& m) {
    kvmask& k = kvmask_area();
    const OpenedMask opened = open_mask(m);
    const bool first_visit = opened.first_visit;
    const bool plotted = opened.plotted;
    const MaskPicture picture = opened.picture;
    std::int32_t table_row = 0, toggle_mode = 0;
    std::int32_t mode = 1;
    m.to_values();
    // Mode 1 displays every field, including the inactive ones; mode 2 below edits a single field.
    for (int t = 1; t <= k.fields; ++t) {
        if (t > 1) k.current = t;
        KVMSK2(picture, table_row, mode, toggle_mode);
    }

    const int n = k.fields;
    int tab = k.jump_last == 1 ? n : 1;
    if (!editable(tab)) tab = next_tab(tab);
    int visited = 0, errors = 0;
    for (;;) {
        if (tab > n) {
            std::int32_t endc_mode = 2, answer = 0;
            mask::Endc(endc_mode, answer);
            if (answer == 3) {
                // The caller recognises the abandoned mask by key 3. leave_mask is skipped on
                // purpose of this path, so first-visit defaults apply again.
                k.key = 3;
                return;
            }
            if (answer == 2) {
                tab = previous_tab(n + 1);
                // With no editable field to return to, the question is simply asked again.
                if (tab == 0) tab = n + 1;
                continue;
            }
            if (answer == 5) {
                tab = editable(1) ? 1 : next_tab(1);
                continue;
            }
            break;
        }
        // The error count belongs to one stay on a field and restarts only when the position
        // differs from the last one visited.
        if (tab != visited) {
            visited = tab;
            errors = 0;
        }
        m.to_values();
        if (!editable(tab)) {
            tab = next_tab(tab);
            continue;
        }
        k.current = tab;
        mode = 2;
        KVMSK2(picture, table_row, mode, toggle_mode);
        // Both transfers are needed before moving on. In Fundar, changing the shape from 2 to 1
        // makes to_values switch off field 9, so the cursor goes from position 1 straight to
        // position 3.
        m.from_values();
        // A changed choice can switch other fields on or off before the next one is sought.
        m.to_values();
        const int key = k.key;
        const int field = field_at(tab);
        // A toggle ends its edit with key 4 whether it was switched or not.
        const bool toggled = key == 4 && (k.type[field] == 11 || k.type[field] == 14);
        // Checks run only when an entry is confirmed or a toggle ends; moving back or leaving with
        // another key skips them.
        if (key == 0 || toggled) {
            int error_field = 0;
            // Suggestions for later fields are made before the range check, and only during the
            // first visit.
            if (key == 0 && first_visit && m.entered) {
                m.entered(field);
                m.to_values();
            }
            if (key == 0) error_field = mask_range_checks(m, field, errors);
            // The mask's own check compares fields with each other, so it waits until the single
            // value is within its range.
            if (error_field == 0 && m.check && m.check(field)) {
                ++errors;
                error_field = field;
            }
            // Past the third box the value stands.
            if (error_field != 0 && errors <= kMaxErrorBoxes) continue;
            // The picture is redrawn only for an accepted value, and only after the fields listed
            // in plot_after.
            if (plotted && std::find(m.plot_after.begin(), m.plot_after.end(), field) != m.plot_after.end()) m.plot();
        }
        switch (key) {
            case 0:
            case 4: tab = next_tab(tab); break;
            case 2: {
                const int back = previous_tab(tab);
                // On the first editable field there is nothing to go back to, so the cursor stays.
                if (back != 0) tab = back;
                break;
            }
            case 5:
                mask::Eas();
                // The break below leaves only the switch; the value -1 carries the exit to the
                // test after it, without the closing question.
                tab = -1;
                break;
            case 3: return;
            // Any other key jumps to the closing question.
            default: tab = n + 1; break;
        }
        if (tab == -1) break;
    }
    leave_mask(m, plotted);
}

// The footing's shape, edges, point of application and loads.
void Fundar() {
    bcapcm& b = bcapcm_area();
    PlainMask m;
    m.first_visit_word = 10;
    m.help = 29;
    // Fields 1 to 7 take help texts 30 to 36; the shape and length fields have their own numbers.
    for (int i = 1; i <= 7; ++i) m.field_help.push_back({i, 29 + i});
    m.field_help.push_back({8, 27});
    m.field_help.push_back({9, 28});
    m.plot_row = 15;
    m.plot_column = 39;
    m.plot = Pfunda;
    m.plot_after = {1, 2, 3, 4, 5, 6, 7};
    m.fill = [] {
        const int texts[][3] = {{58, 5, 14},  {63, 18, 3},  {64, 19, 24}, {65, 21, 3},  {64, 22, 24},
                                {66, 18, 42}, {67, 20, 42}, {68, 21, 48}, {56, 9, 4},   {57, 10, 4}};
        int t = 0;
        for (const auto& x : texts) mask_text(++t, x[0], x[1], x[2]);
        // Shape and length are fields 8 and 9 but come first in tab order, so fields 1 to 7 can
        // match the indexes of fu.
        mask_field(8, 1, 5, 9, 18, "", 59061.0f);
        mask_field(9, 2, 2, 10, 24, "(F6.2)");
        mask_field(1, 3, 2, 18, 31, "(F8.2)");
        mask_field(2, 4, 2, 19, 31, "(F8.2)");
        mask_field(3, 5, 2, 21, 31, "(F8.2)");
        mask_field(4, 6, 2, 22, 31, "(F8.2)");
        mask_field(5, 7, 2, 18, 68, "(F9.3)");
        mask_field(6, 8, 2, 20, 67, "(F10.2)");
        mask_field(7, 9, 2, 21, 67, "(F10.2)");
    };
    m.first_visit_defaults = [&b] {
        // The tiny width of 0.0001 keeps the left edge below the right one, and 0.00005 lies
        // between them, so the starting values already satisfy the checks on fields 3 and 5.
        b.fu = {0.0f, 0.0f, 0.0001f, 0.0f, 0.00005f, 0.0f, 0.0001f};
        b.switches[4] = 2;
        b.length = 1.0f;
    };
    m.to_values = [&b] {
        kvmask& k = kvmask_area();
        k.ivalue[8] = b.switches[4];
        // The length can be edited only for shape 2; otherwise its old value is kept and passes
        // through unchanged.
        k.active[9] = b.switches[4] == 2 ? 1 : 0;
        k.rvalue[9] = b.length;
        for (int i = 1; i <= 7; ++i) k.rvalue[i] = b.fu[i];
    };
    m.from_values = [&b] {
        const kvmask& k = kvmask_area();
        b.switches[4] = k.ivalue[8];
        b.length = k.rvalue[9];
        for (int i = 1; i <= 7; ++i) b.fu[i] = k.rvalue[i];
    };
    m.entered = [&b](int field) {
        // Each suggestion is ready before the cursor reaches its field. A left edge of 2.0
        // proposes 3.0 for the right one, and confirming field 4 then proposes the middle, 2.5.
        if (field == 1) b.fu[3] = b.fu[1] + 1.0f;
        if (field == 2) b.fu[4] = b.fu[2];
        if (field == 4) b.fu[5] = (b.fu[1] + b.fu[3]) / 2.0f;
    };
    const int n = b.points[0];
    // The horizontal positions are limited to the extent of the ground line; without points both
    // limits are 0.
    const float first_x = n >= 1 ? b.x[0][1] : 0.0f;
    const float last_x = n >= 1 ? b.x[0][n] : 0.0f;
    m.minimum_checks = "+++++++-+";
    m.minimum[1] = m.minimum[3] = m.minimum[5] = first_x;
    m.minimum[2] = m.minimum[4] = m.minimum[6] = 0.0f;
    m.minimum[7] = 0.0001f;
    m.minimum[9] = 0.001f;
    // Only fields 1, 3 and 5, the horizontal positions, have an upper limit.
    m.maximum_checks = "+-+-+----";
    m.maximum[1] = m.maximum[3] = m.maximum[5] = last_x;
    m.check = [&b](int field) {
        // Equal edges are refused too, so the footing always needs a positive width here.
        if (field == 3 && !(b.fu[1] < b.fu[3])) {
            Winerr(69, 69);
            return true;
        }
        // A load point exactly on either edge is accepted.
        if (field == 5 && (b.fu[5] < b.fu[1] || b.fu[5] > b.fu[3])) {
            Winerr(70, 70);
            return true;
        }
        return false;
    };
    run_plain_mask(m);
}

// The task, the required safety, the method and the pause option.
void Berart() {
    bcapcm& b = bcapcm_area();
    int level = 0;
    PlainMask m;
    m.first_visit_word = 12;
    m.help = 38;
    m.field_help = {{1, 39}, {2, 40}, {3, 41}, {4, 37}};
    m.fill = [] {
        mask_text(1, 18, 12, 20);
        mask_text(2, 79, 14, 20);
        mask_text(3, 80, 18, 20);
        mask_text(4, 81, 19, 20);
        mask_text(5, 82, 6, 34);
        mask_text(6, 71, 16, 20);
        mask_field(1, 1, 5, 12, 37, "", 83084.0f);
        mask_field(2, 2, 2, 14, 50, "(F6.2)");
        // Field 4, the method, comes third in tab order, ahead of field 3.
        mask_field(4, 3, 5, 16, 51, "", 73075.0f);
        mask_field(3, 4, 11, 19, 55, "", 43044.0f);
    };
    m.first_visit_defaults = [&b] {
        b.switches[5] = 1;
        b.safety = 2.0f;
        b.pause = 2;
        b.switches[6] = 2;
    };
    m.on_open = [&b, &level] {
        // The ground and footing cannot change while this mask is open, so one evaluation at
        // opening serves all later checks.
        level = level_flag();
        // This applies at every opening, not just the first, and replaces a zero or negative
        // safety before it is shown.
        if (b.safety <= 0.0f) b.safety = 2.0f;
    };
    m.to_values = [&b] {
        kvmask& k = kvmask_area();
        // Task 1 needs no safety value, so the field is skipped; Oberar likewise prints the safety
        // only for task 2.
        k.active[2] = b.switches[5] != 1 ? 1 : 0;
        k.ivalue[1] = b.switches[5];
        k.rvalue[2] = b.safety;
        k.ivalue[3] = b.pause;
        k.ivalue[4] = b.switches[6];
    };
    m.from_values = [&b] {
        const kvmask& k = kvmask_area();
        b.switches[5] = k.ivalue[1];
        b.safety = k.rvalue[2];
        b.pause = k.ivalue[3];
        b.switches[6] = k.ivalue[4];
    };
    m.minimum_checks = "-+--";
    m.minimum[2] = 1.0f;
    m.check = [&level](int field) { return field == 4 && refuse_method_one(level); };
    run_plain_mask(m);
}

// The nine options, each yes or no.
void Bcap31() {
    bcapcm& b = bcapcm_area();
    // Field i holds option kOption[i].
    static constexpr int kOption[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    PlainMask m;
    m.first_visit_word = 13;
    m.help = 44;
    // Field i has help text 44 + i, so 45 to 53.
    for (int i = 1; i <= 9; ++i) m.field_help.push_back({i, 44 + i});
    m.fill = [] {
        const int texts[][3] = {{185, 6, 33},  {179, 10, 4},  {186, 12, 6},  {187, 13, 6},
                                {16, 14, 6},   {17, 15, 6},   {18, 16, 6},   {87, 19, 4},
                                {188, 10, 39}, {181, 13, 41}, {189, 19, 39}, {180, 12, 41}};
        int t = 0;
        for (const auto& x : texts) mask_text(++t, x[0], x[1], x[2]);
        // field, tab, row, column
        const int fields[][4] = {{1, 1, 12, 34}, {2, 2, 13, 34}, {3, 3, 14, 34}, {4, 4, 15, 34}, {5, 5, 16, 34},
                                 {6, 6, 19, 34}, {9, 7, 12, 69}, {7, 8, 13, 69}, {8, 9, 19, 69}};
        for (const auto& f : fields) mask_field(f[0], f[1], 11, f[2], f[3], "", 43044.0f);
    };
    m.first_visit_defaults = [&b] {
        for (int o = 1; o <= 5; ++o) b.options[o] = 1;
        // 1 means yes and 2 means no: the geometry picture written by Ogeome is the only option
        // that starts switched off.
        b.options[6] = 2;
        for (int o = 7; o <= 9; ++o) b.options[o] = 1;
    };
    m.to_values = [&b] {
        kvmask& k = kvmask_area();
        for (int i = 1; i <= 9; ++i) k.ivalue[i] = b.options[kOption[i]];
        // The options for water and loads cannot be edited while the matching data switch is 2.
        k.active[2] = b.switches[1] != 2 ? 1 : 0;
        k.active[3] = b.switches[3] != 2 ? 1 : 0;
    };
    m.from_values = [&b] {
        const kvmask& k = kvmask_area();
        for (int i = 1; i <= 9; ++i) b.options[kOption[i]] = k.ivalue[i];
    };
    m.check = [&b](int field) {
        if (field != 1) return false;
        const kvmask& k = kvmask_area();
        // Only active fields count, so a yes left in a skipped option does not satisfy the test.
        // If none is found, option 1 is set back to yes and the field is edited again.
        for (int i = 1; i <= 9; ++i)
            if (k.active[i] == 1 && b.options[kOption[i]] == 1) return false;
        Winerr(190, 191);
        b.options[1] = 1;
        return true;
    };
    run_plain_mask(m);
}

// The method alone; no section of the menu opens it.
void Trabwt() {
    bcapcm& b = bcapcm_area();
    int level = 0;
    PlainMask m;
    m.first_visit_word = 11;
    m.help = 37;
    m.fill = [] {
        mask_text(1, 71, 14, 16);
        mask_text(2, 72, 6, 30);
        mask_field(1, 1, 5, 14, 47, "", 73075.0f);
    };
    // This mask has its own first-visit word but shares switches[6] with Berart, so its first
    // opening replaces a method chosen there with 3.
    m.first_visit_defaults = [&b] { b.switches[6] = 3; };
    m.on_open = [&level] { level = level_flag(); };
    m.to_values = [&b] { kvmask_area().ivalue[1] = b.switches[6]; };
    m.from_values = [&b] { b.switches[6] = kvmask_area().ivalue[1]; };
    // The field number is ignored because the mask has a single field.
    m.check = [&level](int) { return refuse_method_one(level); };
    run_plain_mask(m);
}

}  // namespace orv::bearing
