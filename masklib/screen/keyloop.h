// The key loop: the one place where the program thread waits for the user while a field
// is edited. It keeps the status-line clock running, acts on the events that do not
// belong to the field (timer, save request, project change, paste, load transfer,
// mouse) and hands the field editor the key it has to interpret. Beside it the waits
// outside any field and the small mouse routines.
//
// Everything here runs on the program thread.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace orv::mask {

// Waits for the next key or mouse action in the field of mskcom. chr: the typed
// character code, 0 for Alt, function and cursor keys and for clicks (the scan code is
// left in maske's scan word). text: the field text, its first length characters; only
// a paste changes it.
void Reakbd(std::int32_t& chr, std::span<char> text, int length);

// Waits for a key (its kind 1, 2 or 3; the key is not returned) or a newly pressed
// mouse button. A button already down at the start must be released first.
void Lmtama();

// Keys reach the program only as single pending events: there is no buffer to clear.
void Lmclbf();

// ---- Program hook ----
// Called on every save request in a field: writes the program's current input into the
// position's data and saves the position. It runs in the middle of a field edit, so it
// must leave the screen and the areas of the screen module as it found them and must
// not wait for input. An input program sets its own; unset, the library's default
// (default_ippa of masklib/services/poscom.h) saves the position as saved by the hook.
void set_ippa(std::function<void()> hook);
void Ippa();

// Set to 1 or -1 when the user chose a load transfer with positive or negative binding.
std::int32_t& load_transfer_sign();
// The project-changed switch is orv_mqw().key_flag: set to 1 here when the project was
// changed from the menu, read and cleared by the position main mask.

// ---- Mouse ----
// With the mouse on: the motion since the last call and the button (0 none, 1 left
// down, 2 right released); the motion is added to the mouse pixel position.
void Lmdrag(std::int32_t& dx, std::int32_t& dy, std::int32_t& button);
// With the mouse on: the window module's last mouse position less maske's mouse pixel
// position, and the button as Lmdrag gives it.
void Lmmget(std::int32_t& dx, std::int32_t& dy, std::int32_t& button);
// With the mouse on: adds dx (none while the list's knob is dragged) and dy to the
// mouse pixel position, each clamped into the screen pixel box.
void Lmmadd(std::int32_t& dx, std::int32_t& dy);
// The entry of the open list under the mouse (its row the mouse row, the mouse column
// within its width): found 1 and the entry number, else both 0.
void Lmpulc(std::int32_t& found, std::int32_t& entry);
// The window system draws the pointer: nothing to do.
void Lmmpos();
// Steps the cursor of the field: direction 1 right, 2 left; at the field's end (or in a
// multi-select list) sets the navigation code 4 (right) or 2 (left).
void Lmmocu(int direction, int length);
// Draws the grip of the open list's scroll-bar knob in the colour slot.
void Lmscpf(int colour);
// Redraws the clock and reads the button; a newly pressed button is held back by up to
// five waits of 2 seconds, ending early with 0 when it is released.
void Lmtast(std::int32_t& button);
// Waits the given whole seconds (by a steady clock: the shown time may stand still).
void wdelay(std::int16_t seconds);
// The time of day in seconds.
double Lmsecs();

}  // namespace orv::mask
