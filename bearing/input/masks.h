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

}  // namespace orv::bearing
