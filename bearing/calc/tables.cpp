// The table method (oenorm.bwt) and the coefficient-table method (trbwt.seq with the
// block starts, trbwt.rnd with the factors) of Sb4100.
#include "bearing/calc/kernel.h"

#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/window.h"
#include "masklib/services/openan.h"
#include "outside/kernutil.h"
#include "platform/io/units.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace orv::bearing {

namespace {

// Used both to turn the table's degrees into radians and to turn the bounds back, so the two
// conversions cancel; deg() takes pi from the shared area instead.
constexpr float kPiTable = 3.1415925f;
// In degrees; it applies to the test whether loaded brackets still hold an angle.
constexpr float kTolerance = 0.00001f;
// The range message in table_method spells this limit out as text, so both have to change
// together.
constexpr int kMaxRows = 140;
// Eight alpha steps times eight beta steps of 5 degrees, 0 to 35 each.
constexpr int kBlocks = 64;
// At most nine delta steps per phi row, 0 to 40 degrees in steps of 5.
constexpr int kRowRecords = 9;

float deg(float rad) { return rad * 180.0f / bcapkr_area().pi; }

// A damaged table stops the calculation with a message naming the file.
void table_failed(const std::string& file, const std::string& what) {
    kernutil::Error_Message(file + ": " + what);
    end_calculation();
}

// On failure the calculation is already ended when this returns false, so a caller only has to
// return. recl counts only for direct access; the sequential tables pass 0.
bool open_table(int unit, const std::string& name, int form, int access, int recl) {
    int istat = 0;
    // As existing files: UNKNOWN would make an empty table.
    mask::Openan(unit, istat, static_cast<int>(name.size()), name, mask::kOld, form, access, recl, 4);
    if (istat != 0) {
        end_calculation();
        return false;
    }
    return true;
}

// Returns void so that a caller can report, end the calculation and leave in one return statement.
// The caller closes its unit first.
void stop_with(int first, int last, bool all_missing = false) {
    Winerr(first, last);
    if (all_missing) Winerr(289, 289);
    end_calculation();
}

float& corner(float (&c)[2][2][2][2], int a, int b, int d, int f) { return c[a][b][d][f]; }

}  // namespace

// Reads the whole table, finds the rows around phi and delta and interpolates Nc, Nd and Nb
// between up to four corners. The unit is closed on every path before the calculation goes on or
// ends.
void table_method() {
    bcapcm& io = bcapcm_area();
    bcapkr& k = bcapkr_area();
    const int unit = io.channels[4];
    const std::string name = "oenorm.bwt";
    if (!open_table(unit, name, mask::kFormatted, mask::kSequential, 0)) return;
    std::int32_t n = 0;
    io::IoResult r = io::read(unit, "(I5)", {n});
    if (!r.ok()) {
        io::close(unit);
        return table_failed(name, r.message());
    }
    // Checked before the vector is sized, so a negative or huge count from the file never becomes
    // an allocation.
    if (n < 1 || n > kMaxRows) {
        io::close(unit);
        return table_failed(name, "die Zeilenanzahl " + std::to_string(n) + " liegt nicht in 1..140");
    }
    std::vector<std::array<float, 5>> rows(static_cast<std::size_t>(n));
    for (auto& row : rows) {
        r = io::read(unit, "(5F7.1)", {std::span<float>(row)});
        if (!r.ok()) {
            io::close(unit);
            return table_failed(name, r.message());
        }
        // The table holds degrees, while phi and delta in the shared area are radians.
        row[0] = row[0] * kPiTable / 180.0f;
        row[1] = row[1] * kPiTable / 180.0f;
    }
    io::close(unit);

    // An angle that hits a table value exactly is moved up by a millionth of a radian, so that it
    // lies between two rows and the lower and upper bounds differ. Only the local copies move; the
    // shared angles stay as they are.
    float phi = k.phi, delta = k.delta;
    for (const auto& row : rows) {
        if (row[0] == phi) phi += 0.000001f;
        if (row[1] == delta) delta += 0.000001f;
    }
    // Start value for the upper bounds. If no row lies at or above the angle, 100 degrees remains,
    // no row matches it below and the corner counts as missing.
    const float none = 100.0f * kPiTable / 180.0f;
    float flo = 0, fhi = none, dlo = 0, dhi = none;
    bool any_flo = false, any_fhi = false, any_dlo = false, any_dhi = false;
    // Keeps the largest table value not above each angle and the smallest not below it. With rows
    // at 20, 25 and 30 degrees, 27 gives 25 and 30. The flags let the first hit count whatever the
    // start value is.
    for (const auto& row : rows) {
        if (row[0] <= phi && (!any_flo || row[0] > flo)) flo = row[0], any_flo = true;
        if (row[0] >= phi && (!any_fhi || row[0] < fhi)) fhi = row[0], any_fhi = true;
        if (row[1] <= delta && (!any_dlo || row[1] > dlo)) dlo = row[1], any_dlo = true;
        if (row[1] >= delta && (!any_dhi || row[1] < dhi)) dhi = row[1], any_dhi = true;
    }
    const float to_deg = 180.0f / kPiTable;
    // The index is 1 alpha, 2 beta, 3 delta, 4 phi. This table depends on delta and phi alone, so
    // the first two pairs are 0.
    k.lo[1] = k.hi[1] = k.lo[2] = k.hi[2] = 0;
    k.lo[3] = dlo * to_deg, k.hi[3] = dhi * to_deg;
    k.lo[4] = flo * to_deg, k.hi[4] = fhi * to_deg;

    bool have[2][2] = {};  // [δ][φ]
    // Exact comparison of floats works here because the bounds are unchanged copies of row values.
    // If a pair occurs twice, the later row wins.
    for (const auto& row : rows)
        for (int d = 0; d < 2; ++d)
            for (int f = 0; f < 2; ++f)
                if (row[0] == (f == 0 ? flo : fhi) && row[1] == (d == 0 ? dlo : dhi)) {
                    k.cNc[0][0][d][f] = row[2];
                    k.cNd[0][0][d][f] = row[3];
                    k.cNb[0][0][d][f] = row[4];
                    have[d][f] = true;
                }
    for (int d = 0; d < 2; ++d)
        for (int f = 0; f < 2; ++f) k.have[0][0][d][f] = have[d][f];

    const bool ll = have[0][0], lh = have[1][0], hl = have[0][1], hh = have[1][1];
    // May run only after the check for missing corners below, since it reads ll, hl and hh without
    // testing them. Where the corner of high delta and low phi is absent, Linebe gets the other
    // three; otherwise delta is interpolated first, then phi.
    auto value = [&](float (&c)[2][2][2][2]) {
        if (!lh) {
            float z = 0;
            Linebe(flo, dlo, c[0][0][0][0], fhi, dlo, c[0][0][0][1], fhi, dhi, c[0][0][1][1], phi, delta, z);
            return z;
        }
        // Equal bounds leave no span to interpolate over, so only the other angle is used.
        if (flo == fhi) return Fnr(delta, dlo, dhi, c[0][0][0][0], c[0][0][1][0]);
        if (dlo == dhi) return Fnr(phi, flo, fhi, c[0][0][0][0], c[0][0][0][1]);
        const float at_lo = Fnr(delta, dlo, dhi, c[0][0][0][0], c[0][0][1][0]);
        const float at_hi = Fnr(delta, dlo, dhi, c[0][0][0][1], c[0][0][1][1]);
        return Fnr(phi, flo, fhi, at_lo, at_hi);
    };
    // A missing lh is tolerated, as value() can do without it; each of the other three is
    // required.
    if (!ll || !hl || !hh) return stop_with(130, 131, !ll && !hl && !hh);
    k.Nc = value(k.cNc);
    k.Nd = value(k.cNd);
    k.Nb = value(k.cNb);
}

// Sets the bounds of the four angles and reads the corner factors for every combination of them. A
// count is 1 where the angle is 0 and the single bound suffices, otherwise 2; phi has two bounds
// in every case.
void Sb5700(int& n_alpha, int& n_beta, int& n_delta) {
    bcapcm& io = bcapcm_area();
    bcapkr& k = bcapkr_area();
    const float a = deg(k.alpha), b = deg(k.beta), d = deg(k.delta), f = deg(k.phi);
    // The cast cuts off the fraction: 12 degrees gives 12 / 5 = 2, so the bounds are 10 and 15. A
    // value on the grid becomes the lower bound.
    auto bracket = [](float x, int i, int& n) {
        bcapkr& kk = bcapkr_area();
        if (x == 0) {
            kk.lo[i] = kk.hi[i] = 0;
            n = 1;
            return;
        }
        kk.lo[i] = 5.0f * static_cast<float>(static_cast<int>(x) / 5);
        kk.hi[i] = kk.lo[i] + 5;
        n = 2;
    };
    bracket(a, 1, n_alpha);
    bracket(b, 2, n_beta);
    // A beta from 30 to below 35 uses the pair 25 and 30.
    if (k.hi[2] == 35) k.lo[2] = 25, k.hi[2] = 30;
    bracket(d, 3, n_delta);
    // Phi has steps of 2.5 degrees: 31 / 2.5 = 12.4 is cut to 12, giving 30 and 32.5. Exactly 40
    // would give 40 and 42.5 and is moved down to 37.5 and 40, the last row of a block.
    k.lo[4] = 2.5f * static_cast<float>(static_cast<int>(f / 2.5f));
    k.hi[4] = k.lo[4] + 2.5f;
    if (k.lo[4] == 40) k.lo[4] = 37.5f, k.hi[4] = 40;

    const int unit = io.channels[4];
    const std::string seq = "trbwt.seq", rnd = "trbwt.rnd";
    if (!open_table(unit, seq, mask::kFormatted, mask::kSequential, 0)) return;
    // Numbered from 1 like the blocks; element 0 stays unused.
    std::array<std::int32_t, kBlocks + 1> start{};
    for (int i = 1; i <= kBlocks; ++i) {
        const io::IoResult r = io::read(unit, "(I10)", {start[static_cast<std::size_t>(i)]});
        if (!r.ok()) {
            io::close(unit);
            return table_failed(seq, r.message());
        }
    }
    io::close(unit);
    // Twelve bytes hold the three four-byte factors of one record. The same unit serves both
    // files, so the first must be closed before this.
    if (!open_table(unit, rnd, mask::kUnformatted, mask::kDirect, 12)) return;

    for (int ia = 0; ia < n_alpha; ++ia)
        for (int ib = 0; ib < n_beta; ++ib) {
            const float ab = ia == 0 ? k.lo[1] : k.hi[1], bb = ib == 0 ? k.lo[2] : k.hi[2];
            // Alpha 10 and beta 15 give i = 3 and j = 4, hence block (3 - 1) * 8 + 4 = 20. The
            // test below rejects bounds off the 5 degree grid or above 35 before they index start.
            const int i = static_cast<int>(ab) / 5 + 1, j = static_cast<int>(bb) / 5 + 1;
            if (ab != 5.0f * static_cast<float>(i - 1) || bb != 5.0f * static_cast<float>(j - 1) || i < 1 || i > 8 ||
                j < 1 || j > 8) {
                io::close(unit);
                return stop_with(137, 138);
            }
            const int first = start[static_cast<std::size_t>((i - 1) * 8 + j)];
            if (first < 1) {
                io::close(unit);
                return table_failed(rnd, "der Blockanfang " + std::to_string(first) + " in " + seq +
                                             " liegt vor dem ersten Satz");
            }
            // The rows of a block run from phi = beta to 40 degrees. For beta 10 this is 33 / 2.5
            // = 13.2, cut to 13 rows: 10, 12.5 and so on up to 40.
            const int rows = static_cast<int>((40.5f - bb + 2.5f) / 2.5f);
            for (int id = 0; id < n_delta; ++id)
                for (int ff = 0; ff < 2; ++ff) {
                    const float db = id == 0 ? k.lo[3] : k.hi[3], fb = ff == 0 ? k.lo[4] : k.hi[4];
                    float v[3] = {0, 0, 0};
                    bool found = false;
                    // Rows differ in length, so a record's position can't be computed: the block
                    // is read from its start and rec runs on across the rows.
                    int rec = first;
                    for (int row = 1; row <= rows && !found; ++row) {
                        const float frow = bb + 2.5f * static_cast<float>(row - 1);
                        for (int m = 1; m <= kRowRecords; ++m) {
                            float w[3] = {0, 0, 0};
                            const io::IoResult r = io::read_unf(unit, rec++, {w[0], w[1], w[2]});
                            if (!r.ok()) {
                                io::close(unit);
                                return table_failed(rnd, r.message());
                            }
                            // A record of zeros ends a row early. It has been consumed, so rec
                            // already points to the next row; a full row of nine has no such end
                            // record.
                            if (w[0] + w[1] + w[2] == 0) break;
                            if (5.0f * static_cast<float>(m - 1) == db && std::fabs(frow - fb) <= 0.1f) {
                                v[0] = w[0], v[1] = w[1], v[2] = w[2];
                                found = true;
                                break;
                            }
                        }
                    }
                    // The record order is Nb, Nd, Nc, with Nb stored halved. A corner not found
                    // keeps zeros, and only the have flag marks it as missing.
                    corner(k.cNb, ia, ib, id, ff) = v[0] / 2;
                    corner(k.cNd, ia, ib, id, ff) = v[1];
                    corner(k.cNc, ia, ib, id, ff) = v[2];
                    k.have[ia][ib][id][ff] = found;
                }
        }
    io::close(unit);
    // Set once every corner has been read, so that coefficient_method can work from memory for
    // neighbouring angles.
    k.brackets_loaded = true;
}

void coefficient_method() {
    bcapkr& k = bcapkr_area();
    const float a = deg(k.alpha), b = deg(k.beta), d = deg(k.delta), f = deg(k.phi);
    // The tolerance stops a rounding error in the conversion to degrees from forcing both files to
    // be read again.
    auto within = [&](float x, int i) { return x >= k.lo[i] - kTolerance && x <= k.hi[i] + kTolerance; };
    const bool reuse = k.brackets_loaded && within(a, 1) && (b > 30 || within(b, 2)) && within(d, 3) && within(f, 4) &&
                       k.lo[4] + k.hi[4] != 0;
    if (!reuse) {
        Sb5700(k.n_alpha, k.n_beta, k.n_delta);
        if (stopped()) return;
    }
    const int na = k.n_alpha, nb = k.n_beta, nd = k.n_delta;
    // Share of the upper bound: 12 between 10 and 15 gives 0.4. Equal bounds give 0 instead of a
    // division by zero.
    auto t_of = [&](float x, int i) { return k.hi[i] == k.lo[i] ? 0.0f : (x - k.lo[i]) / (k.hi[i] - k.lo[i]); };
    const float tf = t_of(f, 4), td = nd == 2 ? t_of(d, 3) : 0.0f;
    const float ta = na == 2 ? t_of(a, 1) : 0.0f, tb = nb == 2 ? t_of(b, 2) : 0.0f;

    // Weight of each (α, β) pair in the last step.
    float pair[2][2] = {};
    if (a == 0 && b == 0)
        pair[0][0] = 1;
    else if (b == 0)
        pair[0][0] = 1 - ta, pair[1][0] = ta;
    else
        for (int ia = 0; ia < (a != 0 ? 2 : 1); ++ia) {
            // With ta = 0.4 and tb = 0.5 the four pairs weigh 0.3, 0.3, 0.2 and 0.2. With alpha 0
            // only the first row is filled, with full weight.
            const float wa = a != 0 ? (ia == 0 ? 1 - ta : ta) : 1.0f;
            pair[ia][0] = wa * (1 - tb);
            pair[ia][1] = wa * tb;
        }

    // True where the corner of high delta and low phi is all zeros; the result then comes from the
    // diagonal between low-low and high-high, by phi alone.
    auto skip = [&](int ia, int ib) {
        return nd == 2 && k.cNb[ia][ib][1][0] + k.cNd[ia][ib][1][0] + k.cNc[ia][ib][1][0] == 0;
    };
    // A corner the result depends on must be in the tables: a 0 would pull it down.
    for (int ia = 0; ia < na; ++ia)
        for (int ib = 0; ib < nb; ++ib) {
            if (pair[ia][ib] == 0) continue;
            for (int id = 0; id < nd; ++id)
                for (int ff = 0; ff < 2; ++ff) {
                    // Repeats the weighting that value() applies, so the two have to change
                    // together. Corners of weight 0 may be missing: a phi exactly on its lower
                    // bound doesn't need the upper row.
                    float w = 0;
                    if (skip(ia, ib))
                        w = (id == 0 && ff == 0) ? 1 - tf : (id == 1 && ff == 1) ? tf : 0.0f;
                    else
                        w = (ff == 0 ? 1 - tf : tf) * (nd == 2 ? (id == 0 ? 1 - td : td) : 1.0f);
                    if (w != 0 && !k.have[ia][ib][id][ff]) return stop_with(130, 131);
                }
        }

    // Reduces each corner set along phi, then delta, beta and alpha. An angle of 0 has a single
    // bound, so the early returns keep the unfilled entries of pv out of the result.
    auto value = [&](float (&c)[2][2][2][2]) {
        float pv[2][2] = {};
        for (int ia = 0; ia < na; ++ia)
            for (int ib = 0; ib < nb; ++ib) {
                auto& v = c[ia][ib];
                if (skip(ia, ib)) {
                    pv[ia][ib] = Fnr(f, k.lo[4], k.hi[4], v[0][0], v[1][1]);
                    continue;
                }
                const float lo = Fnr(f, k.lo[4], k.hi[4], v[0][0], v[0][1]);
                if (nd == 2) {
                    const float hi = Fnr(f, k.lo[4], k.hi[4], v[1][0], v[1][1]);
                    pv[ia][ib] = Fnr(d, k.lo[3], k.hi[3], lo, hi);
                } else {
                    pv[ia][ib] = lo;
                }
            }
        if (a == 0 && b == 0) return pv[0][0];
        if (b == 0) return Fnr(a, k.lo[1], k.hi[1], pv[0][0], pv[1][0]);
        const float at_lo = Fnr(b, k.lo[2], k.hi[2], pv[0][0], pv[0][1]);
        if (a == 0) return at_lo;
        const float at_hi = Fnr(b, k.lo[2], k.hi[2], pv[1][0], pv[1][1]);
        return Fnr(a, k.lo[1], k.hi[1], at_lo, at_hi);
    };
    k.Nb = value(k.cNb);
    k.Nc = value(k.cNc);
    k.Nd = value(k.cNd);
}

}  // namespace orv::bearing
