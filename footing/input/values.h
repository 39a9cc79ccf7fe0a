// The calculation values BV from the input (before every save and before the
// pre-design), the pre-design's dimensions back into the input geometry, and the sum of
// the transferred detail-row loads of one load case.
#pragma once

namespace orv::footing {

// Fills BV from IFDM1, RFDM and the load tables; mode 1 also takes the loads that
// other positions transfer (load-transfer table), any other mode leaves them out.
void Ihtobv(int mode);

// The footing and socket dimensions of BV back into RFDM (the column widths, the loads
// and the control words stay).
void Bvtoih();

// Sum over the detail rows 1-10 of load case `lastfall` of the load-transfer values of
// column `spalte`; a cell without a binding adds 0.
void Lwsum(int lastfall, int spalte, double& summe);

}  // namespace orv::footing
