/*
 * Passes each call on to a routine held in one shared set of hooks, so the callers need not know
 * which module supplies it. The hook is tested at the moment of the call, so a routine assigned
 * later takes effect from the next call on. With an empty hook the call returns at once, and the
 * functions with number outputs set them to 0.
 */
#include "masklib/screen/later.h"

#include "masklib/screen/help.h"

namespace orv::mask {

LaterHooks& later_hooks() {
    static LaterHooks hooks = [] {
        LaterHooks h;
        // Help is filled in when the set is first built, so it needs no connect step; assigning
        // lmhelp later replaces it.
        h.lmhelp = show_field_help;
        return h;
    }();
    return hooks;
}

void Lmpula(int n) {
    if (auto& f = later_hooks().lmpula) f(n);
}

void Lmpull() {
    if (auto& f = later_hooks().lmpull) f();
}

void Lmpuls(std::string_view text, int length, std::int32_t& entry, std::int32_t& found) {
    if (auto& f = later_hooks().lmpuls) {
        f(text, length, entry, found);
        return;
    }
    entry = 0;
    found = 0;
}

void Lmpuln(std::string_view text, int length) {
    if (auto& f = later_hooks().lmpuln) f(text, length);
}

void Lmpulb() {
    if (auto& f = later_hooks().lmpulb) f();
}

void Lmchkt(int direction, int from, std::int32_t& entry) {
    if (auto& f = later_hooks().lmchkt) {
        f(direction, from, entry);
        return;
    }
    // The start entry is not handed back: from = 5 also gives 0.
    entry = 0;
}

// The span is writable, so a connected hook can change the caller's text in place.
void Lmpscr(int n, std::span<char> text, int length) {
    if (auto& f = later_hooks().lmpscr) f(n, text, length);
}

void Lmknos(int entry, int mode) {
    if (auto& f = later_hooks().lmknos) f(entry, mode);
}

void Lmeumr(int row, int column, int width, int colour, int line_width) {
    if (auto& f = later_hooks().lmeumr) f(row, column, width, colour, line_width);
}

void redraw_list_entry(int entry) {
    if (auto& f = later_hooks().redraw_list_entry) f(entry);
}

void Lmhelp(int n) {
    if (auto& f = later_hooks().lmhelp) f(n);
}

void Lmlast(std::span<char> text, int length, std::int32_t& result) {
    if (auto& f = later_hooks().lmlast) {
        f(text, length, result);
        return;
    }
    result = 0;
}

// Lwbind and Lwfrei are defined with the load-transfer table, ShowLoadBindDialog with
// the field binding: each still defers to its hook when one is connected.

}  // namespace orv::mask
