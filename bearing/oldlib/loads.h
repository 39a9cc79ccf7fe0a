// Load arrows and coordinate axes, drawn through the plot layer (plot.h) in the user
// units of the current plot scale: in record mode they leave plot records.
#pragma once

namespace orv::bearing {

// kind by its absolute value: 0, 1 vertical, 4 inclined by angle (radians from the
// vertical towards +x), 2, 3 horizontal, 5 and above a moment. Labels only for kind > 0.
void Gralas(int kind, float x1, float y1, float x2, float y2, float q1, float q2, float angle, float d, float factor,
            int pen);
// kind 1 both axes (xmin, ymin return the axis positions), 2 horizontal, 3 vertical.
// An empty range is widened to 1 in the caller's variables.
void graaxe(int kind, float& xmin, float& xmax, float& ymin, float& ymax, float r, float s, int pen);

}  // namespace orv::bearing
