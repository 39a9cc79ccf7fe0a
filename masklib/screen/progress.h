// The progress window of the calculation and listing programs: which position is
// handled, what is being done, and in a run over several positions how far the batch
// has come. The batch list stap of the work folder is read once, at the first Berwin.
//
// Program thread only.
#pragma once

#include "masklib/services/areas.h"

#include <string_view>

namespace orv::mask {

struct ProgressState {
    int first_call = 0;  // 1 once the batch list has been read
    Chars<16> name;
    int percent = 0;  // share of the batch done, 0-100
    int count = 0;    // positions in the batch list
    Chars<25> line1, line2;  // the lines shown last
};
ProgressState& progress_state();

// The unit the batch list is read on.
inline constexpr int kStapUnit = 36;

// Two lines of 25 characters (cut or blank-padded); the window with the position's
// name and the batch progress.
void Berwin(std::string_view line1, std::string_view line2);
// The two lines only.
void Berwi0(std::string_view line1, std::string_view line2);
// The window for a batch of `count` positions; a negative count draws the contents of
// its magnitude without frames, titles, labels and the empty bar field.
void Stapaus(std::string_view line1, std::string_view line2, int count);

}  // namespace orv::mask
