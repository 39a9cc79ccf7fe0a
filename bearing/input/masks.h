// What the input masks of bcap1 share: the tables filled through two setters and the
// mask cycle of a plain mask (no table section).
#pragma once

#include "bearing/oldlib/kvmask.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orv::bearing {

void mask_text(int t, int number, int row, int column);
void mask_field(int i, int order, int type, int row, int column, const std::string& format = "",
                float range = 0.0f);

// The ground surface's height at x: the segment holding x, the last one that does.
float ground_height_at(float x);
// 1 when the footing base or the ground left of the footing is not level; keeps the
// ground height at the left edge.
int level_flag();

struct PlainMask {
    int first_visit_word = 0;
    int help = 0;
    std::vector<std::pair<int, int>> field_help;  // field, help text
    std::function<void()> fill;
    // The graphics window (text row and column; row 0: none) and the system plot in it.
    int plot_row = 0, plot_column = 0;
    std::function<void()> plot;
    // Fields after whose Enter the plot is drawn again.
    std::vector<int> plot_after;
    std::function<void()> first_visit_defaults;
    std::function<void()> on_open;
    std::function<void()> to_values;    // data and active flags into the tables
    std::function<void()> from_values;  // the tables back into the data
    // One character per field; "+" gets the minimum test against `minimum` (text 1).
    std::string minimum_checks;
    Array1<float, kMaskItems> minimum;
    // One character per field; "+" gets the maximum test against `maximum` (text 2).
    std::string maximum_checks;
    Array1<float, kMaskItems> maximum;
    // Called after Enter on the field before the checks (auto-fills of a first visit).
    std::function<void(int field)> entered;
    // The mask's own check after Enter on the field: true when it failed (its box shown).
    std::function<bool(int field)> check;
};
void run_plain_mask(const PlainMask& m);

// The opening of the mask cycle: tables filled, defaults of a first visit, the plot.
struct OpenedMask {
    bool first_visit = false;
    bool plotted = false;
    MaskPicture picture;
};
OpenedMask open_mask(const PlainMask& m);
// The range checks of the field after Enter; the field to edit again, or 0.
int mask_range_checks(const PlainMask& m, int field, int& errors);
// The first-visit word cleared, the graphics window closed, the row marks reset.
void leave_mask(const PlainMask& m, bool plotted);
int mask_field_at(int tab);
// Active and not shown only.
bool mask_editable(int tab);

// A mask with a table section. The base's to_values and from_values carry the fields
// above the table; the row's fields go through row_to_values and row_from_values.
struct TableMask {
    PlainMask base;
    std::function<std::int32_t&()> count;  // the count word in the data; 0 while built
    int limit = 30;
    bool buttons = true;
    bool append = true;
    std::function<void(int row)> row_to_values;
    std::function<void(int row)> row_from_values;
    // A copy of the row inserted before it; the rows from it on move down.
    std::function<void(int row)> insert_row;
    // The rows below move up; the only row is cleared instead.
    std::function<void(int row, bool only)> delete_row;
    // After Enter on a field of the row while the table is built: the proposal for the
    // next row.
    std::function<void(int row, int field)> propose;
    // The mask's own check of a row's field after Enter: true when it failed.
    std::function<bool(int row, int field)> row_check;
    // A field above the table whose change starts the mask again.
    std::function<bool(int field)> restarts;
    // Leaving the table forward: true when it failed (its box shown).
    std::function<bool()> leave_check;
};
enum class TableEnd { Forward, Back, Esc, Restart };
TableEnd run_table_mask(const TableMask& m);

}  // namespace orv::bearing
