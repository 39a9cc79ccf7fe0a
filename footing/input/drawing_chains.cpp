/*
 * Turns the footing geometry into rows of dimension pieces and draws them around one view. Bauen
 * computes the lists of the footing group in page units, Gfnmas picks those for the view and its
 * sides, and Zeichner passes them to Mmasli, in part after Gfnkmp has dropped the empty pieces.
 * Gfnketten hands out lists from Bauen without drawing, so a change there reaches both. A list
 * holds lengths only: its start point is worked out in Gfnmas and has to fit the first piece.
 */
#include "footing/input/drawing.h"
#include "footing/input/drawing_frame.h"
#include "masklib/services/metafile.h"

#include <cmath>
#include <vector>

namespace orv::footing {

using namespace orv::mask;

namespace {

using Liste = std::vector<float>;

constexpr int kUnten = 1, kLinks = 2, kOben = 4, kRechts = 8;

// A list in page units from its entries in metres.
Liste Mal(float S, std::initializer_list<float> m) {
    Liste l;
    for (float v : m) l.push_back(S * v);
    return l;
}

// Lists a group does not have stay empty: Px and Py outside group 3, Wx, Wy, Dx and Dy outside
// group 2. Gfnmas asks for the group before it draws one of them.
struct Ketten {
    Liste Lx, Ly, Wx, Wy, Dx, Dy, Px, Py, Cx, Cy, Zs, Zr;
};

// The pieces of Lx add up to R(1) and those of Ly to R(2), before scaling. Group 1 with R(1) = 2,
// R(4) = 1, R(5) = 0.4, R(12) = 0.05 and R(45) = 0.1 gives Lx 0.1, 0.65, 0.05, 0.4, 0.05, 0.65,
// 0.1. A term added to one piece must be taken off another, or the chain misses the far edge.
Ketten Bauen(const Rahmen& f, int g) {
    const float S = f.S;
    Ketten k;
    if (g == 1) {
        k.Lx = Mal(S, {R(45), R(4) - R(5) / 2 - R(12) - R(45), R(12), R(5), R(12),
                       R(1) - R(4) - R(5) / 2 - R(12) - R(45), R(45)});
        k.Ly = Mal(S, {R(46), R(2) - R(6) - R(7) / 2 - R(13) - R(46), R(13), R(7), R(13),
                       R(6) - R(7) / 2 - R(13) - R(46), R(46)});
    } else if (g == 2) {
        k.Lx = Mal(S, {R(45), R(4) - R(5) / 2 - R(32) - R(24) - R(12) - R(45), R(12), R(24) + R(32), R(5),
                       R(26) + R(34), R(12), R(1) - R(4) - R(5) / 2 - R(34) - R(26) - R(12) - R(45), R(45)});
        k.Ly = Mal(S, {R(46), R(2) - R(6) - R(7) / 2 - R(31) - R(23) - R(13) - R(46), R(13), R(23) + R(31), R(7),
                       R(25) + R(33), R(13), R(6) - R(7) / 2 - R(33) - R(25) - R(13) - R(46), R(46)});
        k.Wx = Mal(S, {R(24), R(22) - R(24) - R(26), R(26)});
        k.Wy = Mal(S, {R(23), R(21) - R(23) - R(25), R(25)});
        // Dx splits the middle piece of Wx once more. R(22) = 1, R(24) = R(26) = 0.2 and R(28) =
        // R(30) = 0.25 give Wx 0.2, 0.6, 0.2 and Dx 0.05, 0.5, 0.05, so Dx starts R(24) further in
        // than Wx.
        k.Dx = Mal(S, {R(28) - R(24), R(22) - R(28) - R(30), R(30) - R(26)});
        k.Dy = Mal(S, {R(27) - R(23), R(21) - R(27) - R(29), R(29) - R(25)});
    } else {
        k.Lx = Mal(S, {R(45), R(4) - R(38) / 2 - R(12) - R(45), R(12), (R(38) - R(5)) / 2, R(5),
                       (R(38) - R(5)) / 2, R(12), R(1) - R(4) - R(38) / 2 - R(12) - R(45), R(45)});
        k.Ly = Mal(S, {R(46), R(2) - R(6) - R(37) / 2 - R(13) - R(46), R(13), (R(37) - R(7)) / 2, R(7),
                       (R(37) - R(7)) / 2, R(13), R(6) - R(37) / 2 - R(13) - R(46), R(46)});
        k.Px = Mal(S, {(R(38) - R(16)) / 2, R(16), (R(38) - R(16)) / 2});
        k.Py = Mal(S, {(R(37) - R(39)) / 2, R(39), (R(37) - R(39)) / 2});
    }
    k.Cx = Mal(S, {R(4), R(1) - R(4)});
    k.Cy = Mal(S, {R(2) - R(6), R(6)});
    k.Zs = Mal(S, {R(3) - f.Hm(), f.Hm()});
    k.Zr = Mal(S, {R(11), R(3) - R(11)});
    return k;
}

class Zeichner {
public:
    explicit Zeichner(const Rahmen& f) : f_(f) {}

    // A chain along x (bottom and top) or y (left and right).
    void kette(const Liste& l, int n, float x, float y, bool quer, float versatz) const {
        // The lengths are in page units; 1 / S is the metres per page unit, the inverse of the
        // factor in Mal. S must not be zero.
        Mmasli(l, n, x, y, quer ? kPi / 2.0f : 0.0f, 1.0f / f_.S, 1, 1, versatz);
    }
    void voll(const Liste& l, float x, float y, bool quer, float versatz = 0.0f) const {
        kette(l, static_cast<int>(l.size()), x, y, quer, versatz);
    }
    void kompakt(Liste l, float x, float y, bool quer, float versatz) const {
        const int n = Gfnkmp(l, static_cast<int>(l.size()));
        kette(l, n, x, y, quer, versatz);
    }
    void eins(float laenge, float x, float y, bool quer) const { voll({laenge}, x, y, quer); }
    // The height chains: both pieces with their overall line, or the one left.
    void hoehe(Liste l, float x, float y, bool quer, bool zuruecksetzen) const {
        // One piece is left when the other is zero: R(3) = 0.6 and Hm = 0.6 give 0 and 0.6, and
        // Gfnkmp moves the 0.6 to l[0]. It gets no offset, since an overall line would only repeat
        // it.
        const int n = Gfnkmp(l, 2);
        if (n == 2) {
            kette(l, 2, x, y, quer, -7.5f);
            return;
        }
        if (zuruecksetzen) l[0] = f_.S * f_.Hm();
        kette(l, 1, x, y, quer, 0.0f);
    }

private:
    const Rahmen& f_;
};

// Decides in the side and front views whether the socket tapers on either side. Without a taper Dx
// and Dy would only repeat the middle piece of Wx and Wy.
bool Verbreitert(float a1, float a2, float b1, float b2) {
    return std::max(std::fabs(a1 - a2), std::fabs(b1 - b2)) > 1.0e-4f;
}

}  // namespace

Grundrissketten Gfnketten(float S) {
    // The centre is arbitrary, as Bauen takes only the scale and Hm from the frame. Zero pieces
    // are still in the lists handed out.
    const Ketten k = Bauen(Rahmen(0.0f, 0.0f, S), Gfngruppe());
    const bool koecher = Gfngruppe() == 2;
    return {{k.Lx, k.Ly, k.Cx, k.Cy, koecher ? k.Wx : k.Px, koecher ? k.Wy : k.Py, k.Dx, k.Dy}};
}

int Gfnkmp(std::span<float> liste, int anzahl) {
    int i = 1;
    while (i <= anzahl) {
        // The index stays put after a removal, so neighbouring empty pieces go too: 0.5, 0, 0, 0.3
        // becomes 0.5, 0.3 with count 2. Entries behind the new count are leftovers, so callers
        // must use the count and not the size.
        if (liste[static_cast<std::size_t>(i - 1)] < 1.0e-6f) {
            for (int j = i; j < anzahl; ++j) liste[static_cast<std::size_t>(j - 1)] = liste[static_cast<std::size_t>(j)];
            --anzahl;
        } else {
            ++i;
        }
    }
    return anzahl;
}

void Gfnmas(int art, float cx, float cy, float S, int mode, int seiten) {
    Ansage(mode);
    Mcsize(6.0f, 6.0f, 0.0f);
    const Rahmen f(cx, cy, S);
    const int g = Gfngruppe();
    const Ketten k = Bauen(f, g);
    const Zeichner z(f);
    const bool unten = seiten & kUnten, links = seiten & kLinks, oben = seiten & kOben, rechts = seiten & kRechts;
    const float X0 = f.X0, Y0 = f.Y0, XL = f.XL, YB = f.YB, E = f.E();
    // In the side view T is the level where the 0.6 m column piece ends, P lies R(19) further
    // right, and B is the underside.
    const float T = XL + 0.6f * S, P = T + S * R(19), B = XL + S * E;
    const float breiteX = X0 + S * R(1), breiteY = Y0 + S * R(2);

    if (art == kGrundriss) {
        if (unten) {
            if (g == 1) z.voll(k.Cx, X0, Y0 - 7.5f, false);
            if (g == 2) {
                const float a = X0 + S * (R(4) - R(5) / 2 - R(32));
                // Rows lie 7.5 page units apart, the finest division next to the outline. Group 2
                // has three rows here, so Cx moves out to 22.5.
                z.voll(k.Cx, X0, Y0 - 22.5f, false);
                z.kompakt(k.Dx, a, Y0 - 15.0f, false, 0.0f);
                z.voll(k.Wx, X0 + S * (R(4) - R(5) / 2 - R(32) - R(24)), Y0 - 7.5f, false);
            }
            if (g == 3) {
                z.voll(k.Cx, X0, Y0 - 15.0f, false);
                z.kompakt(k.Px, X0 + S * (R(4) - R(38) / 2), Y0 - 7.5f, false, 0.0f);
            }
        }
        if (links) z.kompakt(k.Ly, X0 - 7.5f, Y0, true, 7.5f);
        if (oben) z.kompakt(k.Lx, X0, breiteY + 7.5f, false, 7.5f);
        if (rechts) {
            if (g == 1) z.voll(k.Cy, breiteX + 7.5f, Y0, true);
            if (g == 2) {
                const float b = Y0 + S * (R(2) - R(6) - R(7) / 2 - R(31));
                z.voll(k.Cy, breiteX + 22.5f, Y0, true);
                z.kompakt(k.Dy, breiteX + 15.0f, b, true, 0.0f);
                z.voll(k.Wy, breiteX + 7.5f, Y0 + S * (R(2) - R(6) - R(7) / 2 - R(31) - R(23)), true);
            }
            if (g == 3) {
                z.voll(k.Cy, breiteX + 15.0f, Y0, true);
                z.kompakt(k.Py, breiteX + 7.5f, Y0 + S * (R(2) - R(6) - R(37) / 2), true, 0.0f);
            }
        }
    } else if (art == kSeitenansicht) {
        if (g == 1) {
            if (rechts) z.kompakt(k.Ly, B + 7.5f, Y0, true, -7.5f);
            if (links) z.voll(k.Cy, XL - 7.5f, Y0, true);
            if (unten) z.hoehe(k.Zs, T, Y0 - 7.5f, false, false);
            return;
        }
        if (unten) {
            if (g == 2) {
                // The footing height starts at P and R(19) fills the gap from T to P, so both
                // chains share one row without overlapping.
                z.hoehe(k.Zs, P, Y0 - 7.5f, false, true);
                z.eins(S * R(19), T, Y0 - 7.5f, false);
            } else {
                z.hoehe(k.Zs, T, Y0 - 7.5f, false, true);
            }
        }
        if (links) {
            if (g == 2) {
                const float b = Y0 + S * (R(2) - R(6) - R(7) / 2 - R(31));
                z.voll(k.Cy, XL - 22.5f, Y0, true);
                if (Verbreitert(R(27), R(23), R(29), R(25))) z.voll(k.Dy, XL - 15.0f, b, true);
                z.voll(k.Wy, XL - 7.5f, Y0 + S * (R(2) - R(6) - R(7) / 2 - R(31) - R(23)), true);
            } else {
                z.voll(k.Cy, XL - 15.0f, Y0, true);
                z.kompakt(k.Py, XL - 7.5f, Y0 + S * (R(2) - R(6) - R(37) / 2), true, 0.0f);
            }
        }
        if (oben) {
            if (g == 2) z.eins(S * R(20), T, breiteY + 7.5f, false);
            else z.voll(Mal(S, {R(20), R(3) - R(20)}), T, breiteY + 7.5f, false);
        }
        if (rechts) z.kompakt(k.Ly, B + 7.5f, Y0, true, -7.5f);
    } else if (art == kVorderansicht) {
        if (unten) z.kompakt(k.Lx, X0, YB - 7.5f, false, -7.5f);
        if (links) {
            if (g == 1) z.eins(S * R(10), X0 - 7.5f, YB, true);
            else if (g == 2) z.voll(Mal(S, {R(3) + R(19) - R(20), R(20)}), X0 - 7.5f, YB, true);
            else z.voll(Mal(S, {R(3) - R(20), R(20)}), X0 - 7.5f, YB, true);
        }
        if (oben) {
            const float top = YB + S * E;
            if (g == 1) z.voll(k.Cx, X0, top + 7.5f, false);
            if (g == 2) {
                const float a = X0 + S * (R(4) - R(5) / 2 - R(32));
                z.voll(k.Cx, X0, top + 22.5f, false);
                if (Verbreitert(R(28), R(24), R(30), R(26))) z.voll(k.Dx, a, top + 15.0f, false);
                z.voll(k.Wx, X0 + S * (R(4) - R(5) / 2 - R(32) - R(24)), top + 7.5f, false);
            }
            if (g == 3) {
                z.voll(k.Cx, X0, top + 15.0f, false);
                z.kompakt(k.Px, X0 + S * (R(4) - R(38) / 2), top + 7.5f, false, 0.0f);
            }
        }
        if (rechts) {
            z.hoehe(k.Zr, breiteX + 7.5f, YB, true, false);
            if (g == 2) z.eins(S * R(19), breiteX + 7.5f, YB + S * R(3), true);
        }
    }
}

}  // namespace orv::footing
