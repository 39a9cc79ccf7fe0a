// The pull-down lists, the F1 help, the list commands of the numeric fields and the
// load-transfer bindings, as the key loop and the field editors call them. Until the
// modules that own them connect their routines, each does nothing (the outputs keep
// what the comments say), so that fields can be edited without lists, help or bindings.
//
// Program thread only. A module connects itself by assigning members of later_hooks().
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace orv::mask {

struct LaterHooks {
    // Pull-down lists.
    std::function<void(int n)> lmpula;
    std::function<void()> lmpull;
    std::function<void(std::string_view text, int length, std::int32_t& entry, std::int32_t& found)> lmpuls;
    std::function<void(std::string_view text, int length)> lmpuln;
    std::function<void()> lmpulb;
    std::function<void(int direction, int from, std::int32_t& entry)> lmchkt;
    std::function<void(int n, std::span<char> text, int length)> lmpscr;
    std::function<void(int entry, int mode)> lmknos;
    std::function<void(int row, int column, int width, int colour, int line_width)> lmeumr;
    // Draws entry k of the open list pressed when marked, raised otherwise, with its
    // code part and its frame (a multi-select entry after its mark was toggled).
    std::function<void(int entry)> redraw_list_entry;
    // F1 help.
    std::function<void(int n)> lmhelp;
    // List commands "L" / "LL" of a numeric field.
    std::function<void(std::span<char> text, int length, std::int32_t& result)> lmlast;
    // Load-transfer bindings.
    std::function<void(int mode)> lwbind;
    std::function<void(std::int32_t& selection)> show_load_bind_dialog;
    std::function<void(std::int32_t& entered, std::int32_t& transferred)> lwfrei;
};

LaterHooks& later_hooks();

// n > 0 opens the open list (1 first opening, 2 reopening), n <= 0 closes it.
void Lmpula(int n);
// Ends the list after a field.
void Lmpull();
// The open list follows the typed text; unconnected: entry and found 0.
void Lmpuls(std::string_view text, int length, std::int32_t& entry, std::int32_t& found);
void Lmpuln(std::string_view text, int length);
// Moves the highlight to the entry under the mouse.
void Lmpulb();
// The next selectable entry from `from` in direction +1 / -1; unconnected: 0.
void Lmchkt(int direction, int from, std::int32_t& entry);
// Scrolls the open list by n entries; n = 0 acts on the mouse.
void Lmpscr(int n, std::span<char> text, int length);
void Lmknos(int entry, int mode);
// Rectangle around the cells of a field.
void Lmeumr(int row, int column, int width, int colour, int line_width);
void redraw_list_entry(int entry);
// F1 help: n < 0 in a field, 0 dialog, 1 on the text screen.
void Lmhelp(int n);
// List commands of a numeric field; unconnected: result 0 (no list command).
void Lmlast(std::span<char> text, int length, std::int32_t& result);
// The load-transfer routines below are defined by the load-transfer table
// (masklib/services/loadxfer.h) and the field binding (bindfield.h); a hook assigned
// here takes their place.
// Load-transfer bindings of the position (mode 3: save them and keep them).
void Lwbind(int mode);
// The binding dialog of the field; without a load-transfer table the selection stays.
void ShowLoadBindDialog(std::int32_t& selection);
// Lowest free entered-value and transferred-load numbers; without a table both stay.
void Lwfrei(std::int32_t& entered, std::int32_t& transferred);

}  // namespace orv::mask
