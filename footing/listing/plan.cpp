// The reinforcement plan: the outlines of the footing and what stands on it, the axes,
// the dimension chains and the reinforcement regions with their labels. Page units of
// the 240 x 180 metafile page, y upwards.
#include "footing/input/drawing.h"
#include "footing/input/fundih.h"
#include "footing/listing/listing.h"
#include "masklib/services/listing.h"
#include "masklib/services/metafile.h"
#include "platform/io/format.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::footing {

using namespace orv::mask;

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalb = kPi / 2.0f;

float R(int k) { return grfgeo().RFDM[k]; }

struct Rechteck {
    float x, y, w, h;  // lower left corner and size
};

void Linie(float x1, float y1, float x2, float y2) {
    const float x[2] = {x1, x2}, y[2] = {y1, y2};
    Mline(x, y, 2);
}
void Kasten(const Rechteck& r) { Mbox(r.x, r.y, r.w, r.h, 0.0f); }
// The corners of a and b joined: lower left, upper left, upper right, lower right.
void Verbinden(const Rechteck& a, const Rechteck& b) {
    Linie(a.x, a.y, b.x, b.y);
    Linie(a.x, a.y + a.h, b.x, b.y + b.h);
    Linie(a.x + a.w, a.y + a.h, b.x + b.w, b.y + b.h);
    Linie(a.x + a.w, a.y, b.x + b.w, b.y);
}
Rechteck Mittig(float cx, float cy, float w, float h) { return {cx - w / 2.0f, cy - h / 2.0f, w, h}; }

using Liste = std::vector<float>;

// The list is taken by value, so the caller's chain stays whole whatever the compaction does to
// it; n is then the count the compaction returns. The factor 1/S leads from page units back to
// metres: at S = 60 a link of 120 units stands for 2 m.
void Kette(Liste l, bool kompakt, float x, float y, float winkel, float S, float ende) {
    const int n = kompakt ? Gfnkmp(l, static_cast<int>(l.size())) : static_cast<int>(l.size());
    Mmasli(l, n, x, y, winkel, 1.0f / S, 1, 1, ende);
}

// The chain of the region widths of one direction.
void Bereiche(const std::array<float, 16>& b, float x0, float y0, bool quer, float S) {
    Liste breiten;
    for (std::size_t i = 0; i < 8; ++i) breiten.push_back(b[2 * i + 1] * S);
    Kette(breiten, true, x0, y0, quer ? kHalb : 0.0f, S, 0.0f);
}

// A label over every region with reinforcement. A region without reinforcement keeps
// its length in the chain, so the labels after it stay over their own regions.
void Beschriften(const std::array<float, 16>& b, float start, float S, bool quer, float fest) {
    float lage = start;
    for (std::size_t i = 0; i < 8; ++i) {
        // lage is the near edge of the region in page units. With start 60, S = 50 and widths of
        // 0.4, 0 and 0.6 m the labels sit at 70 and 95: the first region ends at 80, the empty one
        // adds nothing, the third spans 80 to 110.
        const float w = b[2 * i + 1] * S;
        if (w < 1.0e-6f) continue;  // not in the compacted chain
        const float a = b[2 * i];
        if (a >= 1.0e-6f) {
            std::string t;
            io::write_internal(t, "(F5.2)", {a});
            t = t.substr(0, 5) + " ";
            if (quer) Mmove(fest, lage + w / 2.0f);
            else Mmove(lage + w / 2.0f, fest);
            Mcplot(t, 6, 0.0f, "", 0);
        }
        lage += w;
    }
}

}  // namespace

// The chain rows lie in steps of 7.5 page units outside the footing, and the type decides how many
// there are. The region arrays come back with rounded widths, so a caller that still needs the
// stored ones must keep a copy.
void Koty(float xc, float yc, float S, int colour_mode, std::array<float, 16>& regY, std::array<float, 16>& regZ,
          int flags) {
    if (colour_mode == 0) Msetco(1);
    else Msetfa(0);
    Mltype(1);
    Mpen(2);
    Mcsize(6.0f, 6.0f, 0.0f);
    const float X0 = xc - R(1) * S / 2.0f, X1 = xc + R(1) * S / 2.0f;
    const float Y0 = yc - R(2) * S / 2.0f, Y1 = yc + R(2) * S / 2.0f;
    const int typ = fundih().IFDM1[1];
    const Grundrissketten k = Gfnketten(S);
    const auto& C = k.kette;  // C[0] is chain 1
    // Start and end of the extension lines, measured from the footing's edge. In each branch b is
    // the distance of the outer chain and a that of the full inner chain next to it, so moving a
    // row means changing these too.
    float a = 7.5f, b = 15.0f;
    if (typ == 2) {
        a = 22.5f;
        b = 30.0f;
        // xs and ys are the lower left corner of the rectangle i1 in Podory, reached here from the
        // column instead of from the outer wall; xs less R(24) is the left face of that wall.
        const float xs = X0 + (R(4) - R(5) / 2.0f - R(32)) * S;
        const float ys = Y1 - (R(6) + R(7) / 2.0f + R(31)) * S;
        if (flags & 1) {
            Kette(C[2], false, X0, Y1 + 22.5f, 0.0f, S, 0.0f);
            Kette(C[6], true, xs, Y1 + 7.5f, 0.0f, S, 0.0f);
            Kette(C[4], false, xs - R(24) * S, Y1 + 15.0f, 0.0f, S, 0.0f);
        }
        if (flags & 4) Kette(C[0], true, X0, Y1 + 30.0f, 0.0f, S, 7.5f);
        if (flags & 8) {
            Kette(C[3], false, X1 + 22.5f, Y0, kHalb, S, 0.0f);
            Kette(C[7], true, X1 + 7.5f, ys, kHalb, S, 0.0f);
            Kette(C[5], false, X1 + 15.0f, ys - R(23) * S, kHalb, S, 0.0f);
        }
        if (flags & 2) Kette(C[1], true, X1 + 30.0f, Y0, kHalb, S, -7.5f);
    } else if (typ == 3 || typ == 4) {
        a = 15.0f;
        b = 22.5f;
        if (flags & 1) {
            Kette(C[2], false, X0, Y1 + 15.0f, 0.0f, S, 0.0f);
            Kette(C[4], true, X0 + (R(4) - R(38) / 2.0f) * S, Y1 + 7.5f, 0.0f, S, 0.0f);
        }
        if (flags & 4) Kette(C[0], true, X0, Y1 + 22.5f, 0.0f, S, 7.5f);
        if (flags & 8) {
            Kette(C[3], false, X1 + 15.0f, Y0, kHalb, S, 0.0f);
            Kette(C[5], true, X1 + 7.5f, Y0 + (R(2) - R(6) - R(37) / 2.0f) * S, kHalb, S, 0.0f);
        }
        if (flags & 2) Kette(C[1], true, X1 + 22.5f, Y0, kHalb, S, -7.5f);
    } else {
        if (flags & 1) Kette(C[2], false, X0, Y1 + 7.5f, 0.0f, S, 0.0f);
        if (flags & 4) Kette(C[0], true, X0, Y1 + 15.0f, 0.0f, S, 7.5f);
        if (flags & 8) Kette(C[3], false, X1 + 7.5f, Y0, kHalb, S, 0.0f);
        if (flags & 2) Kette(C[1], true, X1 + 15.0f, Y0, kHalb, S, -7.5f);
    }
    Linie(X1 + a, Y0, X1 + b, Y0);
    Linie(X1 + a, Y1, X1 + b, Y1);
    Linie(X0, Y1 + a, X0, Y1 + b);
    Linie(X1, Y1 + a, X1, Y1 + b);

    // Rounded to whole millimetres before both uses, so that chains and labels walk over the same
    // widths; 0.33349 m becomes 0.333.
    for (auto* r : {&regY, &regZ})
        for (std::size_t i = 0; i < 8; ++i) (*r)[2 * i + 1] = std::round((*r)[2 * i + 1] * 1000.0f) / 1000.0f;
    Bereiche(regZ, X0, Y0 - 15.0f, false, S);
    Bereiche(regY, X0 - 7.5f, Y0, true, S);

    static constexpr std::string_view kKopf[3] = {"    BEWEHRUNGS-    ", "    BEREICHE       ", "    as( cm2/m )    "};
    Mcsize(1.0f, 1.5f, 0.0f);
    for (int i = 0; i < 3; ++i) {
        Mmove(10.0f, 157.5f - 7.5f * static_cast<float>(i));
        Mcplot(kKopf[i], 19, 0.0f, "", 0);
    }
    Mcsize(1.0f, 1.5f, kHalb);
    for (int i = 0; i < 3; ++i) {
        Mmove(20.0f + 7.5f * static_cast<float>(i), 0.0f);
        Mcplot(kKopf[i], 19, 0.0f, "", 0);
    }
    Mcsize(1.0f, 1.0f, kHalb);
    // The labels start at the same edges as the region chains, X0 for regZ and Y0 for regY;
    // another start would set them beside their widths.
    Beschriften(regZ, X0, S, false, 10.0f);
    Mcsize(1.0f, 1.0f, 0.0f);
    Beschriften(regY, Y0, S, true, 30.0f);
}

void Podory(float& xc, float& yc, float& S, int mode, std::array<float, 16>& regY, std::array<float, 16>& regZ,
            std::string& name) {
    if (mode == 1) {
        int einheit = 0, st = 0, laenge = 0;
        std::string pfad;
        Pofnz(0, name, 0, einheit, st, pfad, laenge);
        Metini(einheit, pfad, laenge, 0.0f, 0.0f, 0.0f, 0.0f);
    } else {
        Metini(10, "", 0, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    // A footing without sides gives no scale: an empty picture, as the input listing
    // leaves one, rather than a picture of figures that are no numbers.
    if (!(R(1) >= 1.0e-6f && R(2) >= 1.0e-6f && std::isfinite(S) && S > 0.0f)) {
        // The condition is negated as a whole because a comparison with NaN is false, so a side
        // that is NaN ends here too. The metafile is already open at this point and has to be
        // closed even when it stays empty.
        if (mode == 1) Metend();
        return;
    }
    if (mode == 0) Msetco(1);
    else Msetfa(0);
    Mltype(1);
    Mpen(2);

    const int typ = fundih().IFDM1[1];
    const float X0 = xc - R(1) * S / 2.0f, Y0 = yc - R(2) * S / 2.0f;
    // R(6) counts from the upper edge while y runs upwards: with R(2) = 2, R(6) = 0.8 and S = 50
    // the centre lies 60 units above Y0.
    const float CX = X0 + R(4) * S, CY = Y0 + (R(2) - R(6)) * S;
    const Rechteck stuetze = Mittig(CX, CY, R(5) * S, R(7) * S);
    if (std::lround(R(47)) != 0) Mcirc(5.0f, CX, CY, R(5) * S / 2.0f, R(7) * S / 2.0f, 0.0f, 2.0f * kPi, 0.0f);
    else Kasten(stuetze);
    // Column size plus 12 units, limited to 4 units short of the right and the lower edge. At S =
    // 50 a 0.4 m column well inside gives 32, one with its centre 0.2 m from the right edge gives
    // 6.
    Gfnachs(kGrundriss, CX, CY, std::min(R(5) * S + 12.0f, (R(1) - R(4)) * S - 4.0f),
           std::min(R(7) * S + 12.0f, (R(2) - R(6)) * S - 4.0f));
    const Rechteck fundament{X0, Y0, R(1) * S, R(2) * S};
    Kasten(fundament);

    Rechteck innen = stuetze;  // what the slope lines run to
    if (typ == 2) {
        // Placed from the column outwards, by R(32) and the wall R(24) to the left and by R(31)
        // and R(23) downwards. i1 and i2 lie inside it with four margins of their own, so unequal
        // walls move the opening off the centre.
        const Rechteck aussen{CX - (R(5) / 2.0f + R(32) + R(24)) * S, CY - (R(7) / 2.0f + R(31) + R(23)) * S,
                              R(22) * S, R(21) * S};
        const Rechteck i1{aussen.x + R(24) * S, aussen.y + R(23) * S, (R(22) - R(24) - R(26)) * S,
                          (R(21) - R(23) - R(25)) * S};
        const Rechteck i2{aussen.x + R(28) * S, aussen.y + R(27) * S, (R(22) - R(28) - R(30)) * S,
                          (R(21) - R(27) - R(29)) * S};
        Kasten(aussen);
        Kasten(i1);
        Kasten(i2);
        Verbinden(i1, i2);
        innen = aussen;
    } else if (typ == 3 || typ == 4) {
        const Rechteck erster = Mittig(CX, CY, R(16) * S, R(39) * S);
        const Rechteck zweiter = Mittig(CX, CY, R(38) * S, R(37) * S);
        Kasten(erster);
        if (std::fabs(R(37) - R(39)) > 1.0e-6f || std::fabs(R(38) - R(16)) > 1.0e-6f) {
            Kasten(zweiter);
            Verbinden(zweiter, erster);
        }
        innen = zweiter;
    }

    // Slope lines are needed only where the smaller of R(10) and R(11) differs from R(3).
    if (std::fabs(std::min(R(10), R(11)) - R(3)) >= 1.0e-6f) {
        Rechteck aussen = fundament;
        if (std::max(R(45), R(46)) > 1.0e-6f) {
            aussen = {X0 + R(45) * S, Y0 + R(46) * S, (R(1) - 2.0f * R(45)) * S, (R(2) - 2.0f * R(46)) * S};
            Kasten(aussen);
        }
        const bool flach = std::max(R(12), R(13)) > 1.0e-6f;
        // Widened on both sides, so the centre stays: at S = 50 an R(12) of 0.05 m moves the left
        // and the right side out by 2.5 units each.
        if (typ == 2 || flach)
            innen = {innen.x - R(12) * S, innen.y - R(13) * S, innen.w + 2.0f * R(12) * S, innen.h + 2.0f * R(13) * S};
        if (flach) Kasten(innen);
        Verbinden(aussen, innen);
    }

    // Koty gets the page centre 120, 90 as fixed numbers; Fundav passes the same values as xc and
    // yc, which is what makes the chains meet the outline. The flags 15 = 1 + 2 + 4 + 8 draw every
    // chain group.
    Koty(120.0f, 90.0f, S, 1, regY, regZ, 15);
    if (mode == 1) Metend();
}

}  // namespace orv::footing
