// The bearing-capacity input program bcap1: its main routine with the state loop
// around the position main mask, the input driver, the save hook, the defaults of a new
// input, the section menu and the input masks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orv::bearing {

int bcapmw(const std::vector<std::string>& arguments);

// mode 0 new input, 1 edit the input in memory, 2 read ARB1 and edit. status: the
// status word of the file routines.
void Bcape(int mode, int& status);
// The program's save hook: ARB1 written without the plausibility check, the position
// saved.
void Ippa();
void Gbrini();

// The section menu: mode 1 new input, 2 edit, 3 just read from ARB1. Leaves 0 (end
// entry) or 3 (Esc) in the key code word.
void bcap1w(int mode);
std::int32_t Int4h(const std::int32_t* address);
// The program callback of every mask; does nothing.
void Sqqbic();

// Runs the mask of section k (1-7), as the menu and the check open it.
void open_section(int k);
// The plausibility check that runs before ARB1 is written at the end of an input.
void Contrl();

// The input masks of the sections; each leaves the key code word (3 = Esc).
void Schich();
void Kennwt();
void Grundw();
void Lasten();
void Fundar();
void Berart();
void Bcap31();
void Trabwt();

}  // namespace orv::bearing
