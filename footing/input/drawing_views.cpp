/*
 * Draws the footing as plan, side view or front view, with axis cross and load symbols on request.
 * Gfnzf1 sets colour and pen, builds a Rahmen that places the view around its centre, and goes by
 * Gfngruppe to one of nine view routines. These work in metres, and Rahmen turns their points into
 * page units. The side view lies on its side: d runs from the column end at 0 to the underside at
 * the right. R reads the shared geometry at each use, so it must not change during a drawing.
 */
#include "footing/input/drawing.h"
#include "footing/input/drawing_frame.h"
#include "footing/input/fundih.h"
#include "masklib/services/metafile.h"

#include <algorithm>
#include <cmath>

namespace orv::footing {

using namespace orv::mask;

namespace {

void Linie(float xa, float ya, float xb, float yb) {
    const float x[] = {xa, xb};
    const float y[] = {ya, yb};
    Mline(x, y, 2);
}

void Text(float x, float y, std::string_view text) {
    Mmove(x, y);
    Mcplot(text, static_cast<int>(text.size()), 0.0f, "", 0);
}

// A polyline of page points.
template <std::size_t N>
void Zug(const std::array<Punkt, N>& p) {
    // N has to match the points listed by the caller. Too many do not compile, but missing ones
    // are filled with (0, 0) and draw a line to the page origin.
    std::array<float, N> x{}, y{};
    for (std::size_t i = 0; i < N; ++i) {
        x[i] = p[i].x;
        y[i] = p[i].y;
    }
    Mline(x, y, static_cast<int>(N));
}

// A box between two page corners.
struct Kasten {
    Punkt ll, ur;
    void zeichnen() const { Mbox(ll.x, ll.y, ur.x - ll.x, ur.y - ll.y, 0.0f); }
    Punkt ecke(int k) const {  // lower-left, upper-left, upper-right, lower-right
        switch (k) {
            case 0: return ll;
            case 1: return {ll.x, ur.y};
            case 2: return ur;
            default: return {ur.x, ll.y};
        }
    }
};

// The four corner lines from one box to another.
void Eckenlinien(const Kasten& a, const Kasten& b) {
    // Corners are paired by index, so both boxes rely on the same order in ecke; otherwise the
    // lines would cross the drawing.
    for (int k = 0; k < 4; ++k) Linie(a.ecke(k).x, a.ecke(k).y, b.ecke(k).x, b.ecke(k).y);
}

// A box at plan point (a, b) of the plan size w x h in metres.
Kasten Planbox(const Rahmen& f, float a, float b, float w, float h) {
    const Punkt p = f.plan(a, b);
    return {p, {p.x + f.S * w, p.y + f.S * h}};
}

void Stuetze(const Rahmen& f) {
    if (f.rund()) {
        const Punkt c = f.plan(f.ca(), f.cb());
        Mcirc(5.0f, c.x, c.y, f.S * f.hx(), f.S * f.hy(), 0.0f, 2.0f * kPi, 0.0f);
    } else {
        Planbox(f, f.ca() - f.hx(), f.cb() - f.hy(), R(5), R(7)).zeichnen();
    }
}

// The arms across the footing, and along the height.
float ArmX(const Rahmen& f) { return std::min(f.S * R(5) + 12.0f, f.S * (R(1) - R(4)) - 4.0f); }
// The arm ends 4 page units short of the lower edge at the latest. With S = 40 and R(7) = 0.4 it
// is 28 long; if R(2) - R(6) is only 0.5, the limit 20 - 4 = 16 applies.
float ArmY(const Rahmen& f) { return std::min(f.S * R(7) + 12.0f, f.S * (R(2) - R(6)) - 4.0f); }
float ArmZ(const Rahmen& f) { return std::max(7.0f, f.S * R(3) - 5.0f); }

void PlanAchsen(const Rahmen& f, int schalter) {
    // These are the view switches of Gfnzf1, not the kZeichne values, where 2 stands for the plan
    // itself.
    if (!(schalter & 2)) return;
    const Punkt c = f.plan(f.ca(), f.cb());
    Gfnachs(kGrundriss, c.x, c.y, ArmX(f), ArmY(f));
}

Kasten Umriss(const Rahmen& f) { return Planbox(f, 0.0f, 0.0f, R(1), R(2)); }

// The edge strip of a sloped top, or the outline when it has none.
Kasten Randstreifen(const Rahmen& f, bool zeichnen) {
    // The outline comes back undrawn, because the plan routines have drawn it already.
    if (!zeichnen) return Umriss(f);
    const Kasten k = Planbox(f, R(45), R(46), R(1) - 2.0f * R(45), R(2) - 2.0f * R(46));
    k.zeichnen();
    return k;
}

bool Streifen() { return std::max(R(45), R(46)) > 1.0e-6f; }
bool Auskragung() { return std::max(R(12), R(13)) > 1.0e-6f; }

void Plan1(const Rahmen& f, int schalter) {
    Stuetze(f);
    PlanAchsen(f, schalter);
    Umriss(f).zeichnen();
    if (!f.geneigt()) return;
    const Kasten rand = Randstreifen(f, Streifen() || f.rund());
    Kasten platte = Planbox(f, f.ca() - f.hx(), f.cb() - f.hy(), R(5), R(7));
    // The column rectangle itself needs no drawing when Stuetze has drawn it. A round column
    // leaves only a circle or ellipse there, so the box the corner lines end on is drawn even
    // without an overhang.
    if (Auskragung() || f.rund()) {
        platte = Planbox(f, f.ca() - f.hx() - R(12), f.cb() - f.hy() - R(13), R(5) + 2.0f * R(12),
                         R(7) + 2.0f * R(13));
        platte.zeichnen();
    }
    Eckenlinien(rand, platte);
}

// The sloped top of groups 2 and 3 around the platform rectangle at plan point (a, b).
void Neigung23(const Rahmen& f, float a, float b, float w, float h) {
    if (!f.geneigt()) return;
    const Kasten rand = Randstreifen(f, Streifen());
    const Kasten platte = Planbox(f, a - R(12), b - R(13), w + 2.0f * R(12), h + 2.0f * R(13));
    // Without an overhang the platform coincides with a box that Plan2 or Plan3 has already drawn.
    if (Auskragung()) platte.zeichnen();
    Eckenlinien(rand, platte);
}

void Plan2(const Rahmen& f, int schalter) {
    Stuetze(f);
    PlanAchsen(f, schalter);
    Umriss(f).zeichnen();
    // The lower-left corner of the socket is found from the column, going out by the joint R(32)
    // and the wall R(24), and by R(31) and R(23) in the other direction.
    const float wl = f.ca() - f.hx() - R(32) - R(24);
    const float wb = f.cb() - f.hy() - R(31) - R(23);
    Planbox(f, wl, wb, R(22), R(21)).zeichnen();
    const Kasten oben = Planbox(f, wl + R(24), wb + R(23), R(22) - R(24) - R(26), R(21) - R(23) - R(25));
    oben.zeichnen();
    const Kasten unten = Planbox(f, wl + R(28), wb + R(27), R(22) - R(28) - R(30), R(21) - R(27) - R(29));
    unten.zeichnen();
    Eckenlinien(oben, unten);
    Neigung23(f, wl, wb, R(22), R(21));
}

void Plan3(const Rahmen& f, int schalter) {
    Stuetze(f);
    PlanAchsen(f, schalter);
    Umriss(f).zeichnen();
    const Kasten unten = Planbox(f, f.ca() - R(16) / 2.0f, f.cb() - R(39) / 2.0f, R(16), R(39));
    unten.zeichnen();
    // With equal sizes at top and bottom the second box and its corner lines would fall onto the
    // first.
    if (std::max(std::fabs(R(37) - R(39)), std::fabs(R(38) - R(16))) > 1.0e-6f) {
        const Kasten oben = Planbox(f, f.ca() - R(38) / 2.0f, f.cb() - R(37) / 2.0f, R(38), R(37));
        oben.zeichnen();
        Eckenlinien(oben, unten);
    }
    Neigung23(f, f.ca() - R(38) / 2.0f, f.cb() - R(37) / 2.0f, R(38), R(37));
}

void SeiteAchsen(const Rahmen& f, int schalter, Punkt achse, Punkt last) {
    if (schalter & 2) Gfnachs(kSeitenansicht, achse.x, achse.y, ArmZ(f), ArmY(f));
    if (schalter & 4) Gfnlast(kSeitenansicht, last.x, last.y);
}
void VorderAchsen(const Rahmen& f, int schalter, Punkt achse, Punkt last) {
    if (schalter & 2) Gfnachs(kVorderansicht, achse.x, achse.y, ArmX(f), ArmZ(f));
    if (schalter & 4) Gfnlast(kVorderansicht, last.x, last.y);
}

void Seite1(const Rahmen& f, int schalter) {
    const float cb = f.cb(), hy = f.hy();
    const Punkt a = f.seite(0.0f, cb - hy), b = f.seite(0.6f, cb - hy);
    Linie(a.x, a.y, b.x, b.y);
    const Punkt c = f.seite(0.0f, cb + hy), d = f.seite(0.6f, cb + hy);
    Linie(c.x, c.y, d.x, d.y);
    const Punkt mitte = f.seite(0.6f, cb);
    SeiteAchsen(f, schalter, mitte, mitte);
    const float D = 0.6f + R(3), Hm = f.Hm();
    // The first point is repeated to close the outline. When Hm equals R(3), D - Hm is 0.6 and the
    // slope points fall onto the top face, so a flat footing needs no case of its own.
    Zug<9>({f.seite(D, 0.0f), f.seite(D, R(2)), f.seite(D - Hm, R(2)), f.seite(D - Hm, R(2) - R(46)),
            f.seite(0.6f, cb + hy + R(13)), f.seite(0.6f, cb - hy - R(13)), f.seite(D - Hm, R(46)),
            f.seite(D - Hm, 0.0f), f.seite(D, 0.0f)});
}

void Vorder1(const Rahmen& f, int schalter) {
    const float ca = f.ca(), hx = f.hx(), E = f.E();
    const Punkt a = f.vorder(ca - hx, E), b = f.vorder(ca - hx, R(3));
    Linie(a.x, a.y, b.x, b.y);
    const Punkt c = f.vorder(ca + hx, E), d = f.vorder(ca + hx, R(3));
    Linie(c.x, c.y, d.x, d.y);
    const Punkt mitte = f.vorder(ca, R(3));
    VorderAchsen(f, schalter, mitte, mitte);
    // Unlike the side view, which uses Hm at both edges, the front view has its own edge heights:
    // R(10) at the left and R(11) at the right.
    Zug<9>({f.vorder(0.0f, 0.0f), f.vorder(R(1), 0.0f), f.vorder(R(1), R(11)), f.vorder(R(1) - R(45), R(11)),
            f.vorder(ca + hx + R(12), R(3)), f.vorder(ca - hx - R(12), R(3)), f.vorder(R(45), R(10)),
            f.vorder(0.0f, R(10)), f.vorder(0.0f, 0.0f)});
}

// The column standing in the socket of groups 2 and 3, down to the joint above its bottom.
void SeiteStuetze(const Rahmen& f, float K) {
    const float cb = f.cb(), hy = f.hy();
    // K is the socket bottom measured from the column end here, but from the underside in
    // VorderStuetze, hence minus R(35) here and plus there. With R(3) = 0.6, R(19) = R(20) = 0.5
    // and R(35) = 0.05 both end the column 0.65 above the underside.
    Zug<4>({f.seite(0.0f, cb - hy), f.seite(K - R(35), cb - hy), f.seite(K - R(35), cb + hy), f.seite(0.0f, cb + hy)});
}
void VorderStuetze(const Rahmen& f, float K) {
    const float ca = f.ca(), hx = f.hx(), E = f.E();
    Zug<4>({f.vorder(ca - hx, E), f.vorder(ca - hx, K + R(35)), f.vorder(ca + hx, K + R(35)), f.vorder(ca + hx, E)});
}

void Seite2(const Rahmen& f, int schalter) {
    const float T = 0.6f, P = 0.6f + R(19), D = f.E(), K = 0.6f + R(20), Hm = f.Hm();
    // The socket is placed from its upper side here, but from the lower one in Plan2. The views
    // agree only while R(21) is the sum of R(7), the joints R(31) and R(33) and the walls R(23)
    // and R(25).
    const float bu = f.cb() + f.hy() + R(33) + R(25), bl = bu - R(21);
    SeiteStuetze(f, K);
    Zug<17>({f.seite(D, 0.0f), f.seite(D, R(2)), f.seite(D - Hm, R(2)), f.seite(D - Hm, R(2) - R(46)),
             f.seite(P, bu + R(13)), f.seite(P, bu), f.seite(T, bu), f.seite(T, bu - R(25)), f.seite(K, bu - R(29)),
             f.seite(K, bl + R(27)), f.seite(T, bl + R(23)), f.seite(T, bl), f.seite(P, bl),
             f.seite(P, bl - R(13)), f.seite(D - Hm, R(46)), f.seite(D - Hm, 0.0f), f.seite(D, 0.0f)});
    // The middle of the socket bottom, which is not the column axis when the two sides differ. The
    // axis cross sits there at the foot of the socket, the load symbols at its top edge.
    const float bk = (bu - R(29) + bl + R(27)) / 2.0f;
    SeiteAchsen(f, schalter, f.seite(P, bk), f.seite(T, bk));
}

void Vorder2(const Rahmen& f, int schalter) {
    const float P = R(3), T = R(3) + R(19), K = T - R(20);
    // As in Seite2, one side is fixed and the other follows from the total width, so R(22) must
    // equal R(5) plus R(32), R(34), R(24) and R(26).
    const float ar = f.ca() + f.hx() + R(34) + R(26), al = ar - R(22);
    VorderStuetze(f, K);
    Zug<17>({f.vorder(0.0f, 0.0f), f.vorder(R(1), 0.0f), f.vorder(R(1), R(11)), f.vorder(R(1) - R(45), R(11)),
             f.vorder(ar + R(12), P), f.vorder(ar, P), f.vorder(ar, T), f.vorder(ar - R(26), T),
             f.vorder(ar - R(30), K), f.vorder(al + R(28), K), f.vorder(al + R(24), T), f.vorder(al, T),
             f.vorder(al, P), f.vorder(al - R(12), P), f.vorder(R(45), R(10)), f.vorder(0.0f, R(10)),
             f.vorder(0.0f, 0.0f)});
    const float ak = (ar - R(30) + al + R(28)) / 2.0f;
    VorderAchsen(f, schalter, f.vorder(ak, P), f.vorder(ak, T));
}

void Seite3(const Rahmen& f, int schalter) {
    // The pocket of group 3 is cut into the footing height itself, so R(19) plays no part and the
    // axis cross and load symbols share one point.
    const float T = 0.6f, D = f.E(), K = 0.6f + R(20), Hm = f.Hm(), cb = f.cb();
    SeiteStuetze(f, K);
    Zug<13>({f.seite(D, 0.0f), f.seite(D, R(2)), f.seite(D - Hm, R(2)), f.seite(D - Hm, R(2) - R(46)),
             f.seite(T, cb + R(37) / 2.0f + R(13)), f.seite(T, cb + R(37) / 2.0f), f.seite(K, cb + R(39) / 2.0f),
             f.seite(K, cb - R(39) / 2.0f), f.seite(T, cb - R(37) / 2.0f), f.seite(T, cb - R(37) / 2.0f - R(13)),
             f.seite(D - Hm, R(46)), f.seite(D - Hm, 0.0f), f.seite(D, 0.0f)});
    const Punkt mitte = f.seite(T, cb);
    SeiteAchsen(f, schalter, mitte, mitte);
}

void Vorder3(const Rahmen& f, int schalter) {
    const float T = R(3), K = R(3) - R(20), ca = f.ca();
    VorderStuetze(f, K);
    Zug<13>({f.vorder(0.0f, 0.0f), f.vorder(R(1), 0.0f), f.vorder(R(1), R(11)), f.vorder(R(1) - R(45), R(11)),
             f.vorder(ca + R(38) / 2.0f + R(12), T), f.vorder(ca + R(38) / 2.0f, T), f.vorder(ca + R(16) / 2.0f, K),
             f.vorder(ca - R(16) / 2.0f, K), f.vorder(ca - R(38) / 2.0f, T), f.vorder(ca - R(38) / 2.0f - R(12), T),
             f.vorder(R(45), R(10)), f.vorder(0.0f, R(10)), f.vorder(0.0f, 0.0f)});
    const Punkt mitte = f.vorder(ca, T);
    VorderAchsen(f, schalter, mitte, mitte);
}

}  // namespace

int Gfngruppe() {
    // Any type other than 2, 3 and 4 is drawn as group 1.
    switch (fundih().IFDM1[1]) {
        case 2: return 2;
        case 3:
        case 4: return 3;
        default: return 1;
    }
}

float Rahmen::E() const { return Gfngruppe() == 2 ? R(19) + R(3) + 0.6f : R(3) + 0.6f; }
// R(47) is a switch kept as a float; rounding makes 0.4 count as 0 and 0.5 as 1.
bool Rahmen::rund() const { return std::lround(R(47)) != 0; }
bool Rahmen::geneigt() const { return std::fabs(std::min(R(10), R(11)) - R(3)) >= 1.0e-6f; }

// The origins are fixed here from the current type and geometry, while ca, cb and the other values
// are read afresh later. Build a new frame after either changes. For cx = 120, S = 40 and R(1) =
// 2, X0 is 80.
Rahmen::Rahmen(float cx, float cy, float s) : S(s) {
    X0 = cx - S * R(1) / 2.0f;
    Y0 = cy - S * R(2) / 2.0f;
    XL = cx - S * E() / 2.0f;
    YB = cy - S * E() / 2.0f;
}

void Ansage(int mode) {
    if (mode != 0) Msetfa(0);
    else Msetco(1);
    // Gfnachs and Gfnlast return to this line type and pen at their end, because the view routines
    // go on drawing outlines after them.
    Mltype(1);
    Mpen(2);
}

void Gfnzf1(int schalter, int art, float cx, float cy, float S, int mode) {
    Ansage(mode);
    const Rahmen f(cx, cy, S);
    const int g = Gfngruppe();
    if (art == kGrundriss) {
        if (g == 1) Plan1(f, schalter);
        else if (g == 2) Plan2(f, schalter);
        else Plan3(f, schalter);
    } else if (art == kSeitenansicht) {
        if (g == 1) Seite1(f, schalter);
        else if (g == 2) Seite2(f, schalter);
        else Seite3(f, schalter);
    } else if (art == kVorderansicht) {
        if (g == 1) Vorder1(f, schalter);
        else if (g == 2) Vorder2(f, schalter);
        else Vorder3(f, schalter);
    }
}

void Gfnachs(int art, float x, float y, float lx, float ly) {
    // Only the shafts use line type 5; arrowheads and letters go back to 1. The letters follow the
    // view: x and y in the plan, z and y in the side view, x and z in the front view.
    Mltype(5);
    Mpen(1);
    Linie(x, y, x + lx, y);
    Mltype(1);
    Linie(x + lx - 4.0f, y - 1.5f, x + lx, y);
    Linie(x + lx - 4.0f, y + 1.5f, x + lx, y);
    Mcsize(1.4f, 1.4f, 0.0f);
    Text(x + lx, y + 2.0f, art == kSeitenansicht ? "z" : "x");
    Mltype(5);
    Mpen(1);
    Linie(x, y, x, y - ly);
    Mltype(1);
    Linie(x - 1.5f, y - ly + 3.0f, x, y - ly);
    Linie(x + 1.5f, y - ly + 3.0f, x, y - ly);
    Mcsize(1.4f, 1.4f, 0.0f);
    Text(x + 4.0f, y - ly - 3.0f, art == kVorderansicht ? "z" : "y");
    Mltype(1);
    Mpen(2);
}

void Gfnlast(int art, float x, float y) {
    // Returns before touching the pen. The symbols below have fixed page sizes and do not grow
    // with the scale.
    if (art != kSeitenansicht && art != kVorderansicht) return;
    Mltype(1);
    Mpen(1);
    if (art == kSeitenansicht) {
        Linie(x - 4.0f, y + 12.0f, x - 4.0f, y - 12.0f);
        Linie(x - 6.0f, y - 8.0f, x - 4.0f, y - 12.0f);
        Linie(x - 2.0f, y - 8.0f, x - 4.0f, y - 12.0f);
        Mcsize(1.2f, 1.2f, 0.0f);
        Text(x - 12.0f, y - 16.8f, "+Hy");
        // The arrow tip at (x - 8, y - 8) lies one half-axis of 8 below the arc centre, so centre,
        // half-axis and tip have to be changed together.
        Mcirc(2.0f, x - 8.0f, y, 6.0f, 8.0f, kPi / 2.0f, kPi, 0.0f);
        Linie(x - 8.0f, y - 8.0f, x - 12.0f, y - 8.8f);
        Linie(x - 8.0f, y - 8.0f, x - 32.0f / 3.0f, y - 4.8f);
        Mcsize(1.2f, 1.2f, 0.0f);
        Text(x - 15.2f, y + 10.0f, "+Mx");
    } else {
        Linie(x - 12.0f, y + 4.0f, x + 12.0f, y + 4.0f);
        Linie(x + 8.0f, y + 2.0f, x + 12.0f, y + 4.0f);
        Linie(x + 8.0f, y + 6.0f, x + 12.0f, y + 4.0f);
        Mcsize(1.2f, 1.2f, 0.0f);
        Text(x + 12.0f, y + 6.4f, "+Hx");
        // The same holds here: the tip at (x - 8, y + 8) is the left end of the arc, 8 from its
        // centre.
        Mcirc(4.0f, x, y + 8.0f, 8.0f, 8.0f, 0.0f, kPi, 0.0f);
        Linie(x - 8.0f, y + 8.0f, x - 9.0f, y + 11.6f);
        Linie(x - 8.0f, y + 8.0f, x - 5.6f, y + 11.6f - 4.0f / 3.0f);
        Mcsize(1.2f, 1.2f, 0.0f);
        Text(x - 14.0f, y + 14.0f, "+My");
    }
    Mltype(1);
    Mpen(2);
}

}  // namespace orv::footing
