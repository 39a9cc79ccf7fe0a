// Pull-down lists: making a pull-down definition of the mask read last the active list
// (mpull of screen.h), opening and closing it beside the field, following the typed
// text and the mouse, scrolling long lists with their scroll bar, and the mark bits of
// multi-select lists.
//
// The key loop and the field editors reach the list routines through the hooks of
// later.h (Lmpula, Lmpull, Lmpuls, Lmpuln, Lmpulb, Lmchkt, Lmpscr, Lmknos, Lmeumr);
// this module sets them to the routines of namespace pulldown below when the program
// starts; connect_pulldown() sets them again (after a test replaced them).
//
// Program thread only. Texts are OEM bytes.
#pragma once

#include "platform/base/array1.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace orv::mask {

// The choice-list words of the position choice lists, reset by Lmpull.
struct ChoiceList {
    // 0 the hit file must be built, 1 built (the shown count must be recomputed),
    // 2 built and counted.
    std::int32_t state = 0;
    // The two further list words, cleared with the list.
    Array1<std::int32_t, 2> words;
};
ChoiceList& choice_list();

// 0 nothing; 1-10 slot n of the mask's pull-down store becomes the active list; 101 the
// next numeric field gets the JA/NEIN list; any other number is refused with a message
// and the active list stays.
void rdpull(int n);

// Sets the hooks of later.h to the routines below.
void connect_pulldown();

// Scroll bar of the open list: mode 0 draws the knob at its place from the first
// visible entry, any other mode keeps it where it is.
void Lmscrb(int mode);
// mode <= 0 draws the bar (-1 without the knob character, -2 without the arrows) from
// first_row + 1 to last_row - 1 in the column and its frame; mode > 0 lets the knob
// follow the held button and returns its row on release in knob_row.
void Lmbalk(int mode, std::int32_t& knob_row, int column, int first_row, int last_row);
// Frame around a scroll bar, by resolution class.
void Lmbalf(int first_row, int column, int last_row);

// Mark bits of a multi-select list. mode 1 stores marks(1..count) into the bits (mark
// k: bit 2^(8 - ((k-1) mod 8 + 1)) of character (k-1)/8 + 1), mode 2 fetches them.
// Lmpged acts only for kind 2 and not while a scroll step is pending; it clears the
// (count + 7) / 8 characters before storing.
void Lmpged(int mode, int kind, std::span<std::int32_t> marks, int count);
// As Lmpged from mark number `first` on, without clearing.
void Lmpge1(int mode, int first, std::span<std::int32_t> marks, int count);

namespace pulldown {
// The routines behind the hooks of later.h (see there for their arguments).
void Lmpula(int n);
void Lmpull();
void Lmpuls(std::string_view text, int length, std::int32_t& entry, std::int32_t& found);
void Lmpuln(std::string_view text, int length);
void Lmpulb();
void Lmchkt(int direction, int from, std::int32_t& entry);
// During a knob drag any call moves the window to the place of the pointer
// (maske's mouse y), whatever n.
void Lmpscr(int n, std::span<char> text, int length);
void Lmknos(int entry, int mode);
void Lmeumr(int row, int column, int width, int colour, int line_width);
void redraw_list_entry(int entry);
}  // namespace pulldown

}  // namespace orv::mask
