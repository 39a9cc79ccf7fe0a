// The results of each case in bcap.tmp: one record group for the first case, one
// record for the comparison case.
#include "bearing/calc/kernel.h"

#include "bearing/oldlib/window.h"
#include "platform/io/units.h"

#include <cstdint>

namespace orv::bearing {

// Appends unformatted records to the unit in channels[3], which is neither opened nor closed here.
// The records carry no tags, so a reader has to follow this exact order; each list of variable
// length is preceded by a record with its count.
void Sb4900() {
    bcapcm& b = bcapcm_area();
    bcapkr& k = bcapkr_area();
    const ground_state& g = ground_area();
    if (stopped()) return;
    // Runs before the branch on the case, so fu[1] to fu[4] are put back for the comparison case
    // too.
    for (int i = 1; i <= 4; ++i) b.fu[i] = k.saved_fu[i];
    const int u = b.channels[3];
    const bool design = b.switches[5] == 2;
    if (k.case_word == 2) {
        if (design)
            io::write_unf(u, {k.b});
        else
            io::write_unf(u, {k.sigma, k.Vf, k.eta});
        return;
    }
    // The local fixes the item at four bytes, whatever integer type the field has; the counts
    // below are copied for the same reason.
    const std::int32_t word = k.case_word;
    io::write_unf(u, {word});
    io::write_unf(u, {k.a_len, k.b, k.A});
    io::write_unf(u, {k.alpha, k.delta, k.delta_c});
    io::write_unf(u, {k.xt, k.yt});
    io::write_unf(u, {k.x1, k.x2, k.y1, k.y2});
    const std::int32_t points = b.work_points;
    io::write_unf(u, {points});
    for (int i = 1; i <= points; ++i) io::write_unf(u, {b.gx[i], b.gy[i]});
    io::write_unf(u, {k.theta, k.beta});
    const std::int32_t spiral = k.spiral;
    io::write_unf(u, {spiral});
    for (int i = 1; i <= spiral; ++i) io::write_unf(u, {k.sx[i], k.sy[i]});
    io::write_unf(u, {k.xe, k.ye});
    // The sign is turned in the shared area itself, so code that runs afterwards also sees the
    // turned phi, not just the record.
    if (k.deviation == 1) {
        k.phi = -k.phi;
        Winerr(241, 242);
    }
    io::write_unf(u, {k.gamma, k.coh, k.phi});
    io::write_unf(u, {k.Nd, k.Nc, k.Nb});
    io::write_unf(u, {k.nud, k.nuc, k.nub});
    io::write_unf(u, {k.kd, k.kc, k.kb});
    io::write_unf(u, {k.ld, k.lc_, k.lb});
    io::write_unf(u, {k.xd, k.xc, k.xb});
    io::write_unf(u, {k.lo[1], k.lo[2], k.lo[3], k.lo[4]});
    io::write_unf(u, {k.hi[1], k.hi[2], k.hi[3], k.hi[4]});
    // Sixteen records, the phi index running fastest and the alpha index slowest.
    for (int a = 0; a < 2; ++a)
        for (int be = 0; be < 2; ++be)
            for (int d = 0; d < 2; ++d)
                for (int p = 0; p < 2; ++p) io::write_unf(u, {k.cNb[a][be][d][p], k.cNc[a][be][d][p], k.cNd[a][be][d][p]});
    io::write_unf(u, {k.R, k.depth});
    if (design)
        io::write_unf(u, {k.b});
    else
        io::write_unf(u, {k.sigma, k.Vf, k.eta});
    io::write_unf(u, {k.Hr, k.Vr});
    if (k.case_word == 1) {
        const std::int32_t m = g.slope_n;
        io::write_unf(u, {m});
        for (int i = 1; i <= m; ++i) io::write_unf(u, {g.slope_x[i], g.slope_y[i]});
    }
}

}  // namespace orv::bearing
