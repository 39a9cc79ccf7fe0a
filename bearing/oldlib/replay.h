// The plot replay: one picture of plot records (plot.h) read from the list file on the
// plot state's list unit, from just after its "$GRAPH" line up to its "$PLOTE", drawn
// into the position's next listing file as a metafile, and referenced in the listing.
#pragma once

namespace orv::bearing {

// Leaves the plot layer in drawing mode. The end of the list file (or a read failure,
// which the list file's reader then reports) inside a picture ends the picture there.
void Gramet();

}  // namespace orv::bearing
