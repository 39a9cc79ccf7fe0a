// The result listing: bcap.tmp read back, the bearing-capacity and safety-factor
// sections and the slip-surface picture behind the input listing in ARB2, then ARB2
// into the listing and the plan entry.
#include "bearing/calc/kernel.h"

#include "bearing/input/listfile.h"
#include "bearing/input/plots.h"
#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/texts.h"
#include "bearing/oldlib/window.h"
#include "masklib/services/areas.h"
#include "masklib/services/handover.h"
#include "masklib/services/listing.h"
#include "masklib/services/openan.h"
#include "masklib/services/plan.h"
#include "outside/kernutil.h"
#include "platform/io/format.h"
#include "platform/io/units.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace orv::bearing {

namespace {

// Factor from radians to degrees for the kernel's working angles: a phi of 0.5236 is listed as
// 30.00. The brackets in lo and hi are kept in degrees already and must not be multiplied by it.
constexpr float kDegrees = 180.0f / 3.1415927f;

int colour(int i) { return gracom_area().colours[i]; }
// Switch 5 decides which result the case has: 2 means the width b', any other value means sigma,
// Vf and eta. The reader, the listing and the picture caption all branch on it, so it must not
// change between writing bcap.tmp and listing it.
bool design_task() { return bcapcm_area().switches[5] == 2; }

// Reads record by record; the first failure is shown once, naming the file.
class Scratch {
public:
    explicit Scratch(int unit) : unit_(unit) {}
    bool ok() const { return ok_; }

    template <typename... Items>
    bool get(Items&&... items) {
        // After the first failure every further read does nothing, so callers may chain reads and
        // test ok() once at the end. Targets of the skipped reads keep their former values.
        if (!ok_) return false;
        const io::IoResult r = io::read_unf(unit_, {io::InItem(items)...});
        if (r.eof())
            fail("bcap.tmp: Die Datei endet vor dem Ende der Ergebnisse (E/A-Status " + std::to_string(r.status) + ")");
        else if (!r.ok())
            fail("bcap.tmp: Lesefehler (" + r.message() + ")");
        return ok_;
    }
    // Reads a count that will bound a loop over fixed-size arrays. On false, n may already hold
    // the rejected number, so the caller has to leave before using it as a loop limit. Zero is
    // accepted and gives an empty loop.
    bool count(std::int32_t& n, int limit) {
        if (!get(n)) return false;
        if (n < 0 || n > limit)
            fail("bcap.tmp: Die Anzahl " + std::to_string(n) + " liegt nicht in 0.." + std::to_string(limit) +
                 "; die Datei ist beschädigt");
        return ok_;
    }
    void fail(const std::string& text) {
        if (!ok_) return;
        // Cleared before the message is shown, so that later failures return at the guard above
        // and only the first cause is reported.
        ok_ = false;
        kernutil::Error_Message(text);
    }

private:
    int unit_;
    bool ok_ = true;
};

// The 80-character work line of the listing, blank at the start.
class Line {
public:
    Line() : s_(80, ' ') {}
    Line& text(int column, int number) { return put(column, text_of(number)); }
    // Columns count from 1. Text running past column 80 is cut: five characters put at column 78
    // leave three. A later put overwrites what an earlier one placed in the same columns.
    Line& put(int column, const std::string& t) {
        for (std::size_t i = 0; i < t.size() && column - 1 + i < s_.size(); ++i)
            s_[static_cast<std::size_t>(column - 1) + i] = t[i];
        return *this;
    }
    Line& value(int column, std::string_view format, float v) {
        std::string field;
        io::write_internal(field, format, {v});
        return put(column, field);
    }
    // The length is given by the caller as the last column in use, e.g. an F7.3 field at column 57
    // ends at 63. Moving or widening the last field means changing the length with it.
    void write(int length) const { Drzeil(s_, length); }

private:
    std::string s_;
};

void text_line(int number) { Line().text(1, number).write(static_cast<int>(text_of(number).size())); }

// An angle line: α, β, δ and |φ| in degrees, then Nb, Nd, Nc.
void angle_line(float a, float b, float d, float phi, float nb, float nd, float nc) {
    Line()
        .value(1, "(F5.2)", a)
        .value(11, "(F5.2)", b)
        .value(21, "(F5.2)", d)
        .value(30, "(F6.2)", std::fabs(phi))
        .value(39, "(F7.3)", nb)
        .value(48, "(F7.3)", nd)
        .value(57, "(F7.3)", nc)
        .write(63);
}

// The three values use the columns 39, 48 and 57 of angle_line, so each factor stands beneath the
// bearing-capacity factor it belongs to. The order is b, d, c, which differs from the order of the
// records in bcap.tmp.
void factor_line(int number, int column, float b, float d, float c) {
    Line().text(column, number).value(39, "(F7.3)", b).value(48, "(F7.3)", d).value(57, "(F7.3)", c).write(63);
}

void value_line(int number, int column, std::string_view format, float v, int length) {
    Line().text(1, number).value(column, format, v).write(length);
}

// Under a width that the iteration limit left standing.
void unsettled_note(int group) {
    // The marks are not part of bcap.tmp; they are still in the kernel area from the iteration and
    // must not be cleared before the listing is written.
    if (bcapkr_area().unsettled[group] != 1) return;
    text_line(85);
    text_line(86);
}

// Lists the table corners around the current angles, skipping those that would repeat a line or
// were not needed. Method 1 varies only delta and phi, giving one to four lines. The other method
// always lists both phi brackets and doubles the lines for each of alpha, beta and delta that is
// not zero: 2 lines with all three zero, 16 with none zero.
void corner_table(int method) {
    const bcapkr& k = bcapkr_area();
    // The corner arrays count from 0 here, 0 being the lower and 1 the upper bracket, while the
    // angles in lo and hi count from 1 in the order alpha, beta, delta, phi.
    const auto bracket = [&](int angle, int index) { return index == 0 ? k.lo[angle] : k.hi[angle]; };
    for (int a = 0; a < 2; ++a)
        for (int be = 0; be < 2; ++be)
            for (int d = 0; d < 2; ++d)
                for (int p = 0; p < 2; ++p) {
                    bool listed = true;
                    if (method == 1) {
                        listed = a == 0 && be == 0;
                        // The upper delta corner counts only if there is an inclination and it
                        // lies between two different table values; with equal brackets the line
                        // would appear twice.
                        if (d == 1 && !(k.delta != 0 && k.lo[3] != k.hi[3])) listed = false;
                        if (p == 1 && k.lo[4] == k.hi[4]) listed = false;
                    } else {
                        if (a == 1 && k.alpha == 0) listed = false;
                        if (be == 1 && k.beta == 0) listed = false;
                        if (d == 1 && k.delta == 0) listed = false;
                    }
                    if (!listed) continue;
                    angle_line(bracket(1, a), bracket(2, be), bracket(3, d), bracket(4, p), k.cNb[a][be][d][p],
                               k.cNd[a][be][d][p], k.cNc[a][be][d][p]);
                }
    Drleer();
}

void current_values() {
    const bcapkr& k = bcapkr_area();
    // Delta is taken from delta_c, not from delta, which the corner selection tests. These angles
    // are in radians and need the conversion.
    angle_line(k.alpha * kDegrees, k.beta * kDegrees, k.delta_c * kDegrees, k.phi * kDegrees, k.Nb, k.Nd, k.Nc);
}

}  // namespace

// Loads the results into the same data areas the calculation worked in, so a failure part way
// leaves a mixture of new and old values; on false nothing there may be listed. The order and
// grouping of the items must match the records written to bcap.tmp, since nothing in the file
// names them.
bool read_scratch() {
    bcapcm& b = bcapcm_area();
    bcapkr& k = bcapkr_area();
    ground_state& g = ground_area();
    Scratch in(b.channels[3]);
    std::int32_t word = 0;
    if (!in.get(word)) return false;
    // The case word decides whether the comparison record follows at the end, so an unknown value
    // cannot be read any further.
    if (word != 0 && word != 1) {
        in.fail("bcap.tmp: Fallkennung " + std::to_string(word) + " unbekannt; die Datei ist beschädigt");
        return false;
    }
    k.case_word = word;
    in.get(k.a_len, k.b, k.A);
    in.get(k.alpha, k.delta, k.delta_c);
    in.get(k.xt, k.yt);
    in.get(k.x1, k.x2, k.y1, k.y2);
    // Checked at once, unlike the plain reads, because the number bounds the subscripts of gx and
    // gy in the next loop.
    if (!in.count(b.work_points, kMaxWorkPoints)) return false;
    for (int i = 1; i <= b.work_points; ++i) in.get(b.gx[i], b.gy[i]);
    in.get(k.theta, k.beta);
    std::int32_t spiral = 0;
    if (!in.count(spiral, kSpiralPoints)) return false;
    // Stored only after the range check, as Pgleia uses it as a subscript of sx and sy without
    // testing its upper limit.
    k.spiral = spiral;
    for (int i = 1; i <= spiral; ++i) in.get(k.sx[i], k.sy[i]);
    in.get(k.xe, k.ye);
    in.get(k.gamma, k.coh, k.phi);
    // The triples of factors are stored in the order d, c, b, whereas the corner records further
    // down hold b, c, d. All are plain floats, so a mix-up would read without any error.
    in.get(k.Nd, k.Nc, k.Nb);
    in.get(k.nud, k.nuc, k.nub);
    in.get(k.kd, k.kc, k.kb);
    in.get(k.ld, k.lc_, k.lb);
    in.get(k.xd, k.xc, k.xb);
    in.get(k.lo[1], k.lo[2], k.lo[3], k.lo[4]);
    in.get(k.hi[1], k.hi[2], k.hi[3], k.hi[4]);
    for (int a = 0; a < 2; ++a)
        for (int be = 0; be < 2; ++be)
            for (int d = 0; d < 2; ++d)
                for (int p = 0; p < 2; ++p) in.get(k.cNb[a][be][d][p], k.cNc[a][be][d][p], k.cNd[a][be][d][p]);
    in.get(k.R, k.depth);
    // In a design task the width is read a second time here, and this value replaces the one from
    // the geometry record above.
    if (design_task())
        in.get(k.b);
    else
        in.get(k.sigma, k.Vf, k.eta);
    in.get(k.Hr, k.Vr);
    if (!in.ok()) return false;
    // Only the slope case carries the changed ground polyline and the comparison results. For case
    // word 0 slope_n and the cmp_ values keep whatever they held before.
    if (word == 1) {
        std::int32_t m = 0;
        if (!in.count(m, kMaxPoints)) return false;
        g.slope_n = m;
        for (int i = 1; i <= m; ++i) in.get(g.slope_x[i], g.slope_y[i]);
        if (design_task())
            in.get(k.cmp_b);
        else
            in.get(k.cmp_sigma, k.cmp_Vf, k.cmp_eta);
    }
    return in.ok();
}

void Otragf() {
    bcapcm& b = bcapcm_area();
    bcapkr& k = bcapkr_area();
    // This option governs only the printing. The scratch file is read in either case, because
    // Osiche and Ogleit take their values from the areas filled here.
    const bool listed = b.options[9] == 1;
    const int method = b.switches[6];
    if (listed) {
        // The method in use is no longer the one saved earlier, so three lines of text go ahead of
        // the section.
        if (method != k.saved_method) {
            text_line(304);
            text_line(305);
            text_line(306);
            Drleer();
        }
        Druebe(method == 1 ? 224 : method == 2 ? 228 : 233, 10);
        Drtbue(method == 2 ? 230 : 225, 1);
    }
    if (!read_scratch()) {
        b.error = 1;
        return;
    }
    if (!listed) return;
    // Method 2 has no table corners: it lists one line of current values and the factors by which
    // they are modified. The lines for load inclination, ground slope and base inclination appear
    // only when their angle is greater than zero.
    if (method == 2) {
        current_values();
        Drleer();
        factor_line(232, 13, k.nub, k.nud, k.nuc);
        if (k.delta_c > 0) factor_line(231, 1, k.kb, k.kd, k.kc);
        if (k.beta > 0) factor_line(229, 1, k.lb, k.ld, k.lc_);
        if (k.alpha > 0) factor_line(227, 1, k.xb, k.xd, k.xc);
        Drleer();
    } else {
        corner_table(method);
        Drfrei(5);
        text_line(235);
        Drleer();
        current_values();
        Drleer();
        factor_line(232, 13, k.nub, k.nud, k.nuc);
        if (method == 1 && k.beta > 0) factor_line(229, 1, k.lb, k.ld, k.lc_);
        Drleer();
    }
    // The sign of phi is lost in the listing, since the angle lines and Osiche print its absolute
    // value. These two texts are what marks a negative phi for the reader.
    if (k.phi < 0) {
        text_line(241);
        text_line(242);
        Drleer();
    }
}

// Relies on Otragf having read bcap.tmp before; it reads nothing itself. A design task ends with
// the base corners and the width found, any other with the pressure, load and safety factor, and
// in the slope case each is followed by the comparison result.
void Osiche() {
    const bcapcm& b = bcapcm_area();
    const bcapkr& k = bcapkr_area();
    if (b.options[7] != 1) return;
    Druebe(236, 5);
    Line()
        .text(1, 238)
        .value(15, "(F5.2)", k.gamma)
        .text(24, 239)
        .value(34, "(F7.2)", k.coh)
        .text(46, 240)
        .value(57, "(F5.2)", std::fabs(k.phi) * kDegrees)
        .write(61);
    Drleer();
    if (k.alpha > 0) {
        Druebe(313, 5);
        text_line(314);
        value_line(315, 46, "(F10.2)", k.Hr, 55);
        value_line(316, 46, "(F10.2)", k.Vr, 55);
        Drleer();
    }
    const bool slope_case = k.case_word == 1;
    if (!design_task()) {
        Druebe(243, 10);
        value_line(245, 35, "(F10.2)", k.sigma, 44);
        value_line(246, 35, "(F10.2)", k.Vf, 44);
        Drleer();
        value_line(248, 35, "(F10.2)", k.R, 44);
        value_line(249, 35, "(F10.2)", k.depth, 44);
        Drleer();
        value_line(247, 35, "(F10.2)", k.eta, 44);
        Drleer();
        if (slope_case) {
            Druebe(288, 10);
            value_line(245, 35, "(F10.2)", k.cmp_sigma, 44);
            value_line(246, 35, "(F10.2)", k.cmp_Vf, 44);
            Drleer();
            value_line(247, 35, "(F10.2)", k.cmp_eta, 44);
            Drleer();
        }
        return;
    }
    Druebe(250, 10);
    text_line(254);
    Line().text(1, 256).value(35, "(F8.3)", k.x1).value(46, "(F8.3)", k.y1).write(53);
    Line().text(1, 257).value(35, "(F8.3)", k.x2).value(46, "(F8.3)", k.y2).write(53);
    Drleer();
    // In a design task the safety factor is the given value from the input, so it comes from
    // bcapcm; eta of the kernel is not listed.
    value_line(251, 35, "(F10.2)", b.safety, 44);
    value_line(252, 35, "(F10.3)", k.b, 44);
    unsettled_note(1);
    Drleer();
    value_line(248, 35, "(F10.2)", k.R, 44);
    value_line(249, 35, "(F10.2)", k.depth, 44);
    Drleer();
    if (slope_case) {
        Druebe(288, 5);
        value_line(252, 35, "(F10.2)", k.cmp_b, 44);
        unsettled_note(2);
        Drleer();
    }
}

void Ogleit() {
    if (bcapcm_area().options[8] != 1) return;
    Druebe(258, 29);
    Grawin(23, 2);
    Pgleia();
    Graclo(0, 0);
    Drleer();
    Drleer();
}

void Pgleia() {
    bcapcm& b = bcapcm_area();
    const bcapkr& k = bcapkr_area();
    const ground_state& g = ground_area();
    Winclr(5, 0);
    plot_scale(2);
    Grapen(1);
    plot_axes(4, 196, 0.5f);
    Grapen(2);
    Gratxi(Grapix(10), Grapiy(15), 0, 0, 1, 259, colour(1), 1, 1);

    // The input's ground surface dashed; the slope case's modified one drawn in its
    // place, and the input's put back after the picture.
    const std::int32_t kept_n = b.points[0];
    // Copies of the whole arrays, not references, since polyline 0 is overwritten below. There
    // must be no return between here and the restoring lines at the end, or the input would keep
    // the changed ground.
    const auto kept_x = b.x[0], kept_y = b.y[0];
    if (k.case_word == 1) {
        Grapen(2);
        // Draws the input's ground surface before it is replaced; the first point only moves the
        // pen. The exchange has to be finished before the layers are drawn, so that they show the
        // slope case's surface.
        for (int j = 1; j <= b.points[0]; ++j) {
            if (j == 1)
                Gramov(b.x[0][j], b.y[0][j]);
            else
                Grapss(b.x[0][j], b.y[0][j], 2, colour(2));
        }
        b.points[0] = g.slope_n;
        for (int j = 1; j <= g.slope_n; ++j) b.x[0][j] = g.slope_x[j], b.y[0][j] = g.slope_y[j];
    }
    Ppschi(colour(3), colour(2));
    if (b.switches[1] == 1) Ppener(colour(4));
    if (b.switches[3] == 1) Ppober(colour(6), colour(3));
    const bool din = b.switches[6] == 2;
    Ppfund(din ? 0 : 1, colour(6), colour(5), colour(3));

    if (din && b.work_points >= 1) {
        // Extends the line from corner 1 through (xe, ye) by half the distance from there to the
        // first work point. With corner 1 at (0, 0), (xe, ye) at (3, 4) and the work point at (3,
        // 10), run is 5 and half is 3, so the line ends at (4.8, 6.4).
        const float dx = k.xe - k.x1, dy = k.ye - k.y1;
        const float run = std::hypot(dx, dy);
        const float half = std::hypot(b.gx[1] - k.xe, b.gy[1] - k.ye) / 2;
        // Guards the division: if both points coincide the line has no direction and is left out.
        if (run > 0) {
            Gramov(k.xe, k.ye);
            Grapss(k.xe + dx / run * half, k.ye + dy / run * half, 2, colour(5));
        }
    }

    Grapen(2);
    const int body = colour(7);
    // Draws the body in three closed parts: the wedge under the base, the zone from the wedge tip
    // along the spiral back to corner 1, and the triangle from the last spiral point over (xe, ye)
    // to corner 1.
    Gramov(k.x2, k.y2);
    Graplt(k.xt, k.yt, body);
    Graplt(k.x1, k.y1, body);
    Graplt(k.x2, k.y2, body);
    Gramov(k.xt, k.yt);
    for (int i = 1; i <= k.spiral; ++i) Graplt(k.sx[i], k.sy[i], body);
    Graplt(k.x1, k.y1, body);
    // Without spiral points the pen stays at corner 1, where the line above ended, and subscript 0
    // is avoided, as the points count from 1.
    if (k.spiral >= 1) Gramov(k.sx[k.spiral], k.sy[k.spiral]);
    Graplt(k.xe, k.ye, body);
    Graplt(k.x1, k.y1, body);

    Grapen(1);
    std::string caption = design_task() ? text_of(78) : text_of(247);
    std::string number;
    io::write_internal(number, "(F6.2,A1)", {design_task() ? k.b : k.eta, std::string_view("\0", 1)});
    caption += number;
    Gratxt(Grapix(10), Grapiy(30), 0, 0, 1, caption, colour(1), 1, 1);

    b.points[0] = kept_n;
    b.x[0] = kept_x;
    b.y[0] = kept_y;
}

// Flag and picture count are set in the shared plan area before the record is written, and they
// stay set there even if the writing fails. A failed close also counts as not entered.
int enter_in_plan(bool with_pictures) {
    mask::COMPOS& p = mask::compos();
    const int plan = mask::commal().units.plan_write;
    int istat = 0;
    mask::Openan(plan, istat, 5, "PLANN", mask::kOld, mask::kUnformatted, mask::kDirect, mask::kRowLength, 2);
    p.flags(3) = '1';
    if (with_pictures) p.header[1] = static_cast<std::int16_t>(gracom_area().pictures);
    if (mask::Plwr(p.number, plan, p.flags, p.header, p.reals, p.text1, p.text2, p.text34, p.name, p.code) != 0) {
        io::close(plan);
        return 1;  // reported by the plan writer
    }
    int status = 0;
    mask::Closan(plan, status);
    return status != 0 ? 1 : 0;
}

// Expects the list file to be open already on channel 2, since the sections are appended to it.
// Otragf must run first because it loads the results the other two steps use.
void Genout() {
    bcapcm& b = bcapcm_area();
    int istat = 0;
    mask::Openan(b.channels[3], istat, 8, "bcap.tmp", mask::kOld, mask::kUnformatted, mask::kSequential, 0, 4);
    for (int step = 1; step <= 3; ++step) {
        Anzeig(3, 2, 0, 6, 5, step, 0.0f);
        if (step == 1) Otragf();
        // Tested after the first step and again after the later ones, so a scratch file that
        // cannot be read ends the listing before Osiche or Ogleit touch the data.
        if (b.error != 0) {
            // The list file and the scratch file are given up: nothing of them is listed.
            io::close(b.channels[3]);
            io::close(b.channels[2]);
            return;
        }
        if (step == 2) Osiche();
        if (step == 3) Ogleit();
    }
    int status = 0;
    // The list file is closed before it is opened again as ARB2 on the same channel, this time to
    // be carried into the listing by Ausdru.
    mask::Closan(b.channels[2], status);
    mask::Closan(b.channels[3], status);
    mask::Openan(b.channels[2], istat, 4, "ARB2", mask::kOld, mask::kFormatted, mask::kSequential, 0, 4);
    Ausdru(2);
    wincom_area().centred = 0;
    mask::Closan(b.channels[2], status);

    int result = 0;
    mask::Zeilzn(2, 0, result, 1, " ");
    mask::RunParameters r;
    if (mask::read_run_parameters(r) != 0) {
        b.error = 1;
        return;
    }
    // Comes last, so that the position is marked as calculated only after its results have been
    // listed and the run parameters read.
    if (enter_in_plan(true) != 0) b.error = 1;
}

}  // namespace orv::bearing
