// The frame pictures of the listing and their references.
#include "frame/listing/bilder.h"

#include "frame/calc/geometry.h"
#include "frame/calc/niknot.h"
#include "frame/calc/portm.h"
#include "frame/calc/profile.h"
#include "frame/listing/portl3.h"
#include "frame/listing/zeilen.h"
#include "masklib/screen/screen.h"
#include "masklib/services/listing.h"
#include "masklib/services/metafile.h"
#include "masklib/services/openan.h"
#include "platform/io/format.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::frame {

using namespace orv::mask;

namespace {

constexpr float kPi = 3.1415927f;
// Channel for the first Fokno pass. It is passed by reference, so Fokno can overwrite it with 10,
// or with -1 when the frame has no extent.
constexpr int kErsterKanal = 29;
constexpr std::string_view kSchirmdatei = "fens.mta";

// Returns a reference into the shared PORTM array, so an assignment to GV(k) changes state that
// the other routines read. R below gives only a copy.
int& GV(int k) { return portm().gv[k]; }
float R(int k) { return portm().gr[k]; }

// Serves for world points and page points alike. Welt yields the first kind, Seite turns it into
// the second, and nothing in the type tells them apart.
struct Punkt {
    float x = 0, y = 0;
};

// The world point of a frame point.
Punkt Welt(float x, float z) { return {R(33) + x - R(35), R(34) - z + R(36)}; }
// Uses the scaling that Fokno has set through Mwscal, so it gives useful page points only after
// Fokno has run for the current picture.
Punkt Seite(Punkt w) {
    Punkt p;
    Mwtran(w.x, w.y, p.x, p.y);
    return p;
}
// World point of node n; false when no row yields it.
bool Knotenpunkt(int n, Punkt& w) {
    int fehlt = 0;
    float x, z, dw;
    Uzol(n, fehlt, x, z, dw);
    if (fehlt != 0) return false;
    w = Welt(x, z);
    return true;
}

// Width of one pixel on a page 240 units wide; 640 pixels give 0.375. The lower bound of 1 avoids
// a division by zero when no pixel count is set.
float Pixel_x() { return 240.0f / static_cast<float>(std::max(orv_mqw().xpixels, 1)); }
float Pixel_y() { return 180.0f / static_cast<float>(std::max(orv_mqw().ypixels, 1)); }

// Every member that the member rows generate: number, start and end node.
template <typename F>
void Jeder_stab(F&& f) {
    const PORTM1& t = portm1();
    for (int r = 1; r <= std::clamp(GV(36), 0, kStabZeilen); ++r) {
        // A row holds the first member number, its start and end node, the node step d and the
        // last start node u.
        const int erster = t.st(r, 1), s = t.st(r, 2), e = t.st(r, 3), d = t.st(r, 6), u = t.st(r, 7);
        // Without a step the row stands for a single member, and the division below must not be
        // reached.
        if (d == 0) {
            f(erster, s, e);
            continue;
        }
        // Counts the start nodes from s to u, both included. With s = 1, e = 2, d = 1, u = 4 this
        // gives 4 members: 1-2, 2-3, 3-4 and 4-5. If u lies before s by a step or more, the count
        // is not positive and nothing is generated.
        const int anzahl = (u + d - s) / d;
        for (int k = 0; k < anzahl; ++k) f(erster + k, s + k * d, e + k * d);
    }
}

// Every generated member whose two end nodes exist, with their frame and world points.
template <typename F>
void Jeder_gezeichnete_stab(F&& f) {
    // Members with a missing end node are dropped silently, so the drawing routines built on this
    // need no check of their own.
    Jeder_stab([&](int m, int s, int e) {
        int fehlt1 = 0, fehlt2 = 0;
        float x1, z1, x2, z2, w;
        Uzol(s, fehlt1, x1, z1, w);
        Uzol(e, fehlt2, x2, z2, w);
        if (fehlt1 != 0 || fehlt2 != 0) return;
        f(m, x1, z1, x2, z2, Welt(x1, z1), Welt(x2, z2));
    });
}

void Zeichengroesse() {
    const Zeichenbereich& b = zeichenbereich();
    // The larger characters apply only in the file pass (GV(58) = 1) with mode 1.
    const float g = GV(58) == 1 && b.modus == 1 ? 1.6f : 1.0f;
    Mcsize(g, g, 0.0f);
}

void Text(std::string_view text) { Mcplot(text, static_cast<int>(text.size()), 0.0f, "", 0); }

// The number passes through a 16-bit integer, so node and member numbers have to stay within
// 32767.
void Nummer(int n) {
    std::string text(80, ' ');
    int l = 1;
    Inttxt(static_cast<std::int16_t>(n), text, l);
    Mcplot(text, l, 0.0f, "", 0);
}

// A symbol part: from the page point, turned by the angle; the angle back to 0.
template <typename F>
void Teil(Punkt p, float winkel, F&& f) {
    // The move to the page point comes before the turn, so the point itself is not rotated; only
    // the relative strokes in f are. Resetting the angle keeps later calls of Seite unrotated,
    // since Mwtran reads the same rotation.
    Mmove(p.x, p.y);
    Msetwi(winkel);
    f();
    Msetwi(0.0f);
}
// Moves p by d along the symbol's own downward axis. Angle 0 gives (0, -d), angle -pi/2 gives (-d,
// 0), which is how the parts of a turned support stay in line.
Punkt Versetzt(Punkt p, float d, float b) { return {p.x + d * std::sin(b), p.y - d * std::cos(b)}; }

// A line of length 7 centred on p, hatched on its left side. Each pass draws two strokes, one out
// and one back, so four passes give eight strokes one unit apart from -3.5 to 3.5.
void Wand(Punkt p, float a) {
    Teil(p, a, [] {
        Mpen(4);
        Mimove(0, 3.5f);
        Miplot(0, -7);
        Mpen(1);
        for (int i = 1; i <= 4; ++i) {
            Miplot(-1.4f, -1);
            Mimove(0, 1);
            Miplot(1.4f, 1);
            // After the last pass the line's end is reached, so no further step is made.
            if (i < 4) Mimove(0, 1);
        }
    });
}
void Doppellinie(Punkt p, float a) {
    Teil(p, a, [] {
        Mpen(3);
        Mimove(0, -1.2f);
        Miplot(4, 0);
        Mimove(0, 2.4f);
        Miplot(-4, 0);
        Mpen(1);
    });
}
void Ecke(Punkt p, float a) {
    Teil(p, a, [] {
        Miplot(-3, 0);
        Miplot(0, -8);
    });
}
// The apex lies on p and the base 4.2 below it; Fkaufl places the ground line by this height.
void Dreieck(Punkt p, float a) {
    Teil(p, a, [] {
        Miplot(2, -4.2f);
        Miplot(-4, 0);
        Miplot(2, 4.2f);
    });
}
void Bodenlinie(Punkt p, float a) {
    Teil(p, a, [] {
        Mimove(-2, 0);
        Miplot(4, 0);
        // Alternates a stroke down and a stroke up to save pen travel. The five strokes meet the
        // line at x = 2, 1, 0, -1 and -2.
        for (int i = 0; i < 5; ++i) {
            if (i > 0) Mimove(-1, 0);
            const float dy = i % 2 == 0 ? -1.2f : 1.2f;
            Miplot(i % 2 == 0 ? -1.0f : 1.0f, dy);
        }
    });
}
void Rollenblock(Punkt p, float a) {
    for (float t : {kPi / 4, 3 * kPi / 4, 5 * kPi / 4, 7 * kPi / 4}) {
        // The distance sqrt(8) at odd multiples of 45 degrees puts the centres at (±2, ±2). The
        // circles take absolute page points, so the angle a is added by hand instead of through
        // Teil.
        const float r = std::sqrt(8.0f);
        Mcirc(45.0f, p.x + r * std::cos(a + t), p.y + r * std::sin(a + t), 1, 1, 0, 2 * kPi, 0);
    }
    // The two long lines lie at +3 and -3 and touch the circles of radius 1; the short ones join
    // the circles at x = 2 and x = -2. The symbol is thus 6 high, which the offsets in Fkaufl rely
    // on.
    Teil(p, a, [] {
        Mimove(-3.5f, 3);
        Miplot(7, 0);
        Mimove(-1.5f, -2);
        Miplot(0, -2);
        Mimove(-4, 0);
        Miplot(0, 2);
        Mimove(-1.5f, -4);
        Miplot(7, 0);
    });
}

// The tip is on p and the shaft rises 8 units from it, so at angle 0 the arrow points down.
void Kraftpfeil(Punkt p, float a) {
    Teil(p, a, [] {
        Miplot(1.5f, 3);
        Mimove(-3, 0);
        Miplot(1.5f, -3);
        Miplot(0, 8);
    });
}
void Momentbogen(Punkt p, float a) {
    // The sign of the moment travels inside the angle: Knotenlasten adds 10 for a negative value.
    // An angle of pi/2 + 10 is above 2 pi, so 10 is taken off again and the arrow head is mirrored
    // to the other end. The arc is the same for both signs.
    const bool negativ = a > 2 * kPi;
    const float s = negativ ? a - 10 : a;
    const float k = negativ ? -1.0f : 1.0f;
    Teil(p, s, [k] {
        Mimove(0, 1);
        Miplot(0, -2);
        Mimove(-5 * k, 2);
        Miplot(0, 3);
        Mimove(3.5f * k, -1.5f);
        Miplot(-3.5f * k, -1.5f);
    });
    Mcirc(22.5f, p.x, p.y, 5, 5, s + kPi / 8, 3 * kPi / 4, 0);
}

void Farbsatz(int n) { Msetfa(n); }

// The three load groups of load case c, each with its colour record.
void Lastgruppen(int c) {
    // The colour record is written ahead of each count test, so it goes out three times per load
    // case even if a group is empty.
    Farbsatz(14);
    if (GV(42) > 0) Knotenlasten(0, 3, c);
    Farbsatz(14);
    if (GV(40) > 0) Stablasten(3, c);
    Farbsatz(14);
    if (GV(43) > 0) Lagerverschiebungen(3, c);
}

// The two Fokno passes and the numbered file; false when nothing is to be drawn.
bool Bildrahmen(int& status, Bilddatei& bild) {
    status = 0;
    // The first pass, with GV(58) = 0, works out the extent, the world window and the pixel
    // margins. The second pass reads these to set its own window, so the two can't be swapped.
    GV(58) = 0;
    int kanal = kErsterKanal;
    Fokno(kSchirmdatei, static_cast<int>(kSchirmdatei.size()), kanal);
    if (kanal == -1) {
        // Without extent the second pass would scale a window never set.
        status = kKeinBild;
        return false;
    }
    int einheit = 0, st = 0;
    Pofnz(0, bild.name, 0, einheit, st, bild.pfad, bild.laenge);
    // Stays at 1 after the return; the drawing routines pick character size, pens and colour
    // records by it.
    GV(58) = 1;
    Fokno(bild.pfad, bild.laenge, einheit);
    // Fokno returns no status, so whether the file was opened is asked of the unit itself.
    if (!io::is_open(einheit)) {
        status = io::IOS_NOT_FOUND;  // the open routine has shown why
        return false;
    }
    return true;
}

// Closes the unit that the metafile area currently holds. Only a failed close changes the status,
// so a status set earlier survives a clean close.
void Schluss(int& status) {
    const int einheit = metcom_area().unit;
    int st = 0;
    Closan(einheit, st);
    if (st != 0) status = st;
}

}  // namespace

Zeichenbereich& zeichenbereich() {
    static Zeichenbereich b;
    return b;
}

// Takes the margins in character cells of an 80 by 25 screen: p left, q right, r top, s bottom.
// With cells of 8 by 16 and p = 1, q = 1, r = 2, s = 3 the area is 624 wide and 320 high. Has to
// run before Fokno, which reads the mode and the size.
void Winini(float p, float q, float r, float s, int m) {
    Zeichenbereich& b = zeichenbereich();
    const ORV_MQW& w = orv_mqw();
    b.p = p;
    b.q = q;
    b.r = r;
    b.s = s;
    b.modus = m;
    b.links = p * static_cast<float>(w.cell_width);
    b.unten = s * static_cast<float>(w.cell_height);
    b.rechts = (80 - q) * static_cast<float>(w.cell_width);
    b.oben = (25 - r) * static_cast<float>(w.cell_height);
    b.zeilen = static_cast<int>(26 - r);
    b.spalten = static_cast<int>(80 - q);
    b.wp = b.rechts - b.links;
    b.hp = b.oben - b.unten;
    // The selection starts as the whole area, so the second pass of Fokno shows the full picture
    // until a smaller rectangle is set.
    b.x0 = 0;
    b.y0 = 0;
    b.x1 = b.wp;
    b.y1 = b.hp;
}

void Fokno(std::string_view name, int laenge, int& kanal) {
    Zeichenbereich& b = zeichenbereich();
    PORTM& g = portm();
    const float kx = Pixel_x(), ky = Pixel_y();
    std::string datei;
    int n = 0;
    // Only these two settings write to a named file; otherwise name and length go to Metini empty.
    if (g.gv[58] == 1 || g.gv[58] == 3) {
        datei = std::string(name.substr(0, std::min<std::size_t>(name.size(), 80)));
        n = laenge;
        g.gv[5] = kanal;
    } else if (b.modus < 3) {
        // Written back to the caller, which then holds 10 instead of the channel it passed.
        kanal = 10;
    }
    Metini(kanal, datei, n, b.p, b.q, b.s, b.r);

    Zeichenfenster& f = zeichenfenster();
    float x1 = f.x1, x2 = f.x2, y1 = f.y1, y2 = f.y2;
    switch (g.gv[58]) {
        case 0: {
            float w, h;
            // Without dimension counts the box just spans the stored limits. With them it is
            // widened to include the origin and the lengths in gr[37] and gr[38], because the
            // chains drawn by Rnkota may reach beyond the nodes.
            if (g.gv[13] == 0 && g.gv[14] == 0) {
                w = g.gr[45] - g.gr[42];
                h = g.gr[46] - g.gr[43];
                g.gr[35] = g.gr[42];
                g.gr[36] = g.gr[43];
            } else {
                w = std::max(g.gr[37], g.gr[45]) - std::min(g.gr[42], 0.0f);
                h = std::max(g.gr[38], g.gr[46]) - std::min(g.gr[43], 0.0f);
                g.gr[35] = std::min(g.gr[42], 0.0f);
                g.gr[36] = std::min(g.gr[43], 0.0f);
            }
            // A frame lying on one line gets a tenth of its other extent: w = 0 and h = 5 become
            // 0.5 and 5. If both stay below 0.001 there is nothing to scale, and the channel
            // reports this as -1.
            if (w < 0.001f) w = 0.1f * h;
            if (h < 0.001f) h = 0.1f * w;
            if (w < 0.001f && h < 0.001f) {
                kanal = -1;
                return;
            }
            // The margin is 30 percent of the larger side, half of it on each edge. With w = 10
            // and h = 4 it is 3: the window becomes 13 by 7, gr[33] = 1.5 and gr[34] = 5.5. Welt
            // then puts the top of the frame at y = 5.5 and the bottom at 1.5, since z counts
            // downwards.
            const float rand = (1.3f - 1.0f) * std::max(w, h);
            g.gr[31] = w + rand;
            g.gr[32] = h + rand;
            g.gr[33] = rand / 2;
            g.gr[34] = (h + rand) - rand / 2;
            g.gr[40] = w;
            g.gr[41] = h;
            x1 = 0;
            x2 = g.gr[31];
            y1 = 0;
            y2 = g.gr[32];
            break;
        }
        case 1: {
            // Turns the selected pixel rectangle into world limits. With wp = 620, mx = 10 and dx
            // = 12 one pixel is 0.02, so a selection from 110 to 310 runs from 2 to 6 beyond f.x1.
            // Pixel rows count from the top, hence the subtraction from hp.
            const float dx = x2 - x1, dy = y2 - y1;
            const float bx = b.wp - 2 * b.mx, by = b.hp - 2 * b.my;
            x1 = (std::min(b.x0, b.x1) - b.mx) * dx / bx + f.x1;
            x2 = (std::max(b.x0, b.x1) - b.mx) * dx / bx + f.x1;
            y1 = (b.hp - std::max(b.y0, b.y1) - b.my) * dy / by + f.y1;
            y2 = (b.hp - std::min(b.y0, b.y1) - b.my) * dy / by + f.y1;
            break;
        }
        default:
            break;
    }
    const metcom& m = metcom_area();
    Mwscal(x1, x2, y1, y2, m.xmin, m.xmax, m.ymin, m.ymax, 0);
    float u, v;
    // Needs the scaling just set. The distance of the window corner from the drawing area is kept
    // in pixels, for the next pass with GV(58) = 1.
    Mwtran(x1, y1, u, v);
    b.mx = (u - f.px1) / kx;
    b.my = (v - f.py1) / ky;
}

void Mwtran(float x, float y, float& u, float& v) {
    float a, c;
    Weltpunkt(x, y, a, c);
    Mtrwin(a, c, u, v, metcom_area().rotation);
}

// Calling Mcsize with the unchanged size and angle 0 also cancels a text angle set earlier.
void Msetwi(float winkel) {
    metcom& m = metcom_area();
    m.rotation = winkel;
    Mcsize(m.char_width, m.char_height, 0.0f);
}

// Leaves its pen and line type in force, so later strokes inherit them.
void Mwline(int pen, int typ, float x1, float y1, float x2, float y2) {
    Mpen(pen);
    Mltype(typ);
    float u, v;
    Mwtran(x1, y1, u, v);
    Mmove(u, v);
    Mwtran(x2, y2, u, v);
    Mplot(u, v);
}

// On a direct device the number is the colour itself; otherwise the colour is looked up under 100
// + n, so n = 2 reads entry 102.
void Qsetco(int n) {
    if (metcom_area().direct) {
        Msetco(n);
        return;
    }
    std::int32_t farbe = 0;
    Lmgpma(0, 100 + n, farbe);
    Msetfa(farbe);
}

// Clockwise angle of a direction whose y axis points up, between -pi/2 and 3 pi/2. (1, 1) gives
// -pi/4, (1, -1) gives pi/4, (-1, -1) gives 3 pi/4 and (-1, 1) gives 5 pi/4. Msetwi turns the
// other way, which is why callers negate the result.
double Uhrzeigerwinkel(double dx, double dy) {
    constexpr double pi = 3.14159265358979323846;
    // Covers vertical directions, where the quotient would blow up; a zero vector also ends here
    // and counts as upward.
    if (std::fabs(dx) < 0.001) return dy >= 0 ? -pi / 2 : pi / 2;
    const double a = std::fabs(std::atan(dy / dx));
    if (dy > 0) return dx < 0 ? pi + a : -a;
    return dx < 0 ? pi - a : a;
}

void Pfeilspitze(float x, float y, float winkel) {
    float u, v;
    Mwtran(x, y, u, v);
    Mmove(u, v);
    Msetwi(winkel);
    Miplot(-4, 1.5f);
    Mimove(0, -3);
    Miplot(4, 1.5f);
    Msetwi(0.0f);
}

void Rnkota() {
    const PORTM& g = portm();
    const PORTM2& l = portm2();
    const Zeichenfenster& f = zeichenfenster();
    if (g.gv[35] <= 0) {
        // The row number is used as an index, so it is kept within the table even when GV(34) is
        // 0.
        const int reihe = std::clamp(g.gv[34], 1, kKnotenZeilen);
        const float zbezug = portm1().kw(reihe, 2);
        auto kette = [&](int seite, int anzahl) {
            std::vector<float> laengen;
            for (int k = 1; k <= anzahl; ++k) {
                const int i = Mirpos(seite, k);
                if (i < 1 || i > kKette) continue;
                // The character code is a repeat count: a length of 3 with code 2 adds two
                // segments. Read as unsigned, codes above 127 do not turn negative.
                const int c = static_cast<unsigned char>(l.kettecode[i]);
                for (int j = 0; j < c; ++j) laengen.push_back(l.kette[i] * f.sx);
            }
            return laengen;
        };
        const std::vector<float> waagrecht = kette(1, g.gv[13]);
        Punkt p = Seite({R(33) - R(35), R(34) - zbezug + R(36)});
        // The lengths were multiplied by f.sx to get page units; the factor 1 / f.sx undoes this
        // for the dimension text.
        Mmasli(waagrecht, static_cast<int>(waagrecht.size()), p.x, p.y - 10, 0.0f, 1 / f.sx, 1, 1, 0.0f);
        int fehlt = 0;
        float x, z, w;
        Uzol(g.gv[31] + 1, fehlt, x, z, w);
        const std::vector<float> senkrecht = kette(2, g.gv[14]);
        p = Seite({R(33) + x - R(35), R(34) - zbezug + R(36)});
        Mmasli(senkrecht, static_cast<int>(senkrecht.size()), p.x + 15, p.y, -kPi / 2, 1 / f.sx, 1, 1, 0.0f);
        return;
    }
    // Distances from the frame are taken from the larger extent, so both axes keep the same gap of
    // 5 percent.
    const float c = std::max(R(40), R(41));
    Pfeilspitze(R(33) + 1.01f * R(40), R(34) + 0.05f * c, 0.0f);
    Pfeilspitze(R(33) - 0.05f * c, R(34) - 1.01f * R(41), -kPi / 2);
    const Punkt gx = Seite({R(33) + 1.05f * R(40), R(34) + 0.05f * c});
    const Punkt gz = Seite({R(33) - 0.05f * c, R(34) - 1.05f * R(41)});
    Mwline(1, 1, R(33) - 0.01f * c, R(34) + 0.05f * c, R(33) + 1.01f * R(40), R(34) + 0.05f * c);
    Mwline(1, 1, R(33) - 0.05f * c, R(34) + 0.01f * c, R(33) - 0.05f * c, R(34) - 1.01f * R(41));
    Mcsize(1, 1, 0);
    // The frame input keeps its length unit in the first two characters of t5.
    const std::string einheit = "(" + std::string(g.t5.view().substr(0, 2)) + ")";
    Mmove(gx.x - 2, gx.y - 4);
    Text(einheit);
    Mmove(gx.x, gx.y);
    Text("GX");
    Mmove(gz.x - 3, gz.y - 6);
    Text(einheit);
    Mmove(gz.x - 3, gz.y - 2);
    Text("GZ");
    const auto rund = [](float v) { return static_cast<int>(std::lround(v)); };
    // One tick spacing serves both axes. Extents of 24 and 7 give 3 and 2, so t = 3 and the long
    // axis is marked from 0 to 24. As t exceeds a tenth of either extent, ten ticks are enough to
    // cover it.
    const float t = static_cast<float>(std::max(rund(R(40) / 10 + 1), rund(R(41) / 10 + 1)));
    const std::string_view format = g.gv[7] == 1 ? "(f6.0)" : g.gv[7] == 2 ? "(f5.0)" : "(f5.1)";
    const int breite = g.gv[7] == 1 ? 6 : 5;
    for (int i = 1; i <= 10 && (i - 1) * t <= R(40); ++i) {
        const Punkt p = Seite({R(33) + (i - 1) * t, R(34) + 0.05f * c});
        Mmove(p.x - 8, p.y + 2);
        // R(35) shifts the label back to the frame's own coordinate, and R(6) converts it to the
        // output unit.
        Mcplot(" ", breite, ((i - 1) * t + R(35)) * R(6), format, 6);
        Mmove(p.x, p.y);
        Mimove(0, -1);
        Miplot(0, 2);
    }
    // Only the text is turned for the vertical axis; the strokes of the ticks stay unrotated.
    Mcsize(1, 1, kPi / 2);
    for (int i = 1; i <= 10 && (i - 1) * t <= R(41); ++i) {
        const Punkt p = Seite({R(33) - 0.05f * c, R(34) - (i - 1) * t});
        Mmove(p.x - 2, p.y - 8);
        Mcplot(" ", breite, ((i - 1) * t + R(36)) * R(6), format, 6);
        Mmove(p.x, p.y);
        Mimove(-1, 0);
        Miplot(2, 0);
    }
}

// Turns a support according to the member it carries. Only a node with exactly one member gives a
// direction; with none or several the angle remains 0.
void Fotoc(int knoten, int art, float& winkel) {
    winkel = 0.0f;
    int treffer = 0, anderer = 0;
    Jeder_stab([&](int, int s, int e) {
        if (s == knoten || e == knoten) {
            ++treffer;
            anderer = s == knoten ? e : s;
        }
    });
    if (treffer != 1) return;
    int fehlt1 = 0, fehlt2 = 0;
    float x1, z1, x2, z2, w;
    Uzol(knoten, fehlt1, x1, z1, w);
    Uzol(anderer, fehlt2, x2, z2, w);
    // z points down while Uhrzeigerwinkel expects y upwards, so the difference is negated.
    const double b = Uhrzeigerwinkel(x2 - x1, -(z2 - z1));
    constexpr double pi = 3.14159265358979323846;
    // Kinds 2 and 3 are turned over when the member runs downwards from the node, and kinds 4 to 6
    // when it runs to the left, so that the symbol lies on the far side. Other kinds follow the
    // member's angle exactly.
    if (art == 2 || art == 3) winkel = b > 0 && b < pi ? -kPi : 0.0f;
    else if (art >= 4 && art <= 6) winkel = std::fabs(b) > pi / 2 ? -kPi : 0.0f;
    else winkel = static_cast<float>(-b);
}

void Fkresl() {
    const Zeichenbereich& b = zeichenbereich();
    Zeichengroesse();
    Qsetco(GV(59));
    Mpen(1);
    const bool nur_enden = b.modus == 3 || b.modus == 4;
    auto nummer = [&](int n, float dx) {
        Punkt w;
        if (!Knotenpunkt(n, w)) return;
        // In modes 3 and 4 nodes that Knosta reports as unused get no number.
        if (nur_enden) {
            int benutzt = 0;
            Knosta(n, benutzt);
            if (benutzt == 0) return;
        }
        const Punkt p = Seite(w);
        Mmove(p.x + dx, p.y + 1);
        Nummer(n);
    };
    for (int n = 1; n <= GV(33); ++n) nummer(n, 1);
    const PORTM1& t = portm1();
    // Nodes from these further rows have their number on the left of the node, at -4 instead of
    // +1. The upper bound keeps the row index inside the table.
    for (int r = GV(34) + 1; r <= std::min(GV(34) + GV(35), kKnotenZeilen); ++r)
        Reihe(t.kn(r, 1), t.kn(r, 2), t.kn(r, 3), [&](long n) { nummer(static_cast<int>(n), -4); });
}

void Staebe_mit_gelenken() {
    const Zeichenbereich& b = zeichenbereich();
    int pen = GV(58) == 1 ? 6 : 4;
    if (b.modus == 2) pen = GV(58) == 1 ? 3 : 4;
    if (b.modus == 3 || b.modus == 4) pen = 4;
    Qsetco(GV(59));
    Jeder_gezeichnete_stab([&](int m, float, float, float, float, Punkt w1, Punkt w2) {
        Mwline(pen, 1, w1.x, w1.y, w2.x, w2.y);
        if (GV(82) != 1) return;
        int code = 0;
        Gelk(m, code);
        const float a = static_cast<float>(Uhrzeigerwinkel(w2.x - w1.x, w2.y - w1.y));
        auto kreise = [&](Punkt w, float winkel) {
            const Punkt e = Seite(w);
            // The centre sits one page unit from the node along the member, so a circle of radius
            // 1 just touches the node. The sine is subtracted because the angle runs clockwise.
            const Punkt q{e.x + std::cos(winkel), e.y - std::sin(winkel)};
            // A small disc in colour 2 with a thick pen comes first and the outline follows in the
            // member colour; in the other order the disc would cover the outline.
            Qsetco(2);
            if (GV(58) == 1) Farbsatz(16);
            Mpen(6);
            Mcirc(22.5f, q.x, q.y, 0.5f, 0.5f, 0, 2 * kPi, 0);
            Qsetco(GV(59));
            if (GV(58) == 1) Farbsatz(7);
            Mpen(1);
            Mcirc(22.5f, q.x, q.y, 1, 1, 0, 2 * kPi, 0);
        };
        // Bit 1 marks the start node and bit 2 the end node, so code 3 draws both. At the end node
        // pi is added to point back into the member.
        if (code & 1) kreise(w1, a);
        if (code & 2) kreise(w2, a + kPi);
    });
}

void Stabnummern() {
    Zeichengroesse();
    Qsetco(GV(60));
    Mpen(1);
    Jeder_gezeichnete_stab([&](int m, float x1, float z1, float x2, float z2, Punkt, Punkt) {
        // True for a member that falls to the right, as z counts downwards. Its number is set 4
        // units higher, above the line; otherwise it goes below, so that the text keeps clear of
        // the member.
        const bool gleich = (x1 - x2 < 0 && z1 - z2 < 0) || (x1 - x2 > 0 && z1 - z2 > 0);
        const float versatz = gleich ? 4.0f : 0.0f;
        const Punkt p =
            Seite(Welt(std::min(x1, x2) + std::fabs(x1 - x2) / 2, std::min(z1, z2) + std::fabs(z1 - z2) / 2));
        Mmove(p.x + 1, p.y - 4 + versatz);
        Nummer(m);
    });
}

void Lager_zeichnen() {
    Qsetco(GV(59));
    Mpen(1);
    const PORTM1& t = portm1();
    for (int r = 1; r <= std::clamp(GV(118), 0, kLagerZeilen); ++r) {
        const int art = t.la(r, 1);
        Reihe(t.la(r, 2), t.la(r, 3), t.la(r, 4), [&](long n) {
            Punkt w;
            if (!Knotenpunkt(static_cast<int>(n), w)) return;
            float winkel = 0;
            Fotoc(static_cast<int>(n), art, winkel);
            Fkaufl(w.x, w.y, winkel, art);
        });
    }
}

void Fkaufl(float x, float y, float a, int art) {
    const Punkt p = Seite({x, y});
    // The sideways kinds use this quarter turn: with a = 0 the symbol extends to the left of the
    // node instead of below it.
    const float b = a - kPi / 2;
    switch (art) {
        case 1:
            Wand(p, a);
            break;
        case 2:
        case 3:
            Dreieck(p, a);
            // The triangle is 4.2 high. An offset of 4.3 sets the ground line right under it,
            // while 5.2 leaves a visible gap of 1.
            Bodenlinie(Versetzt(p, art == 2 ? 4.3f : 5.2f, a), a);
            break;
        case 4:
            Dreieck(p, b);
            Bodenlinie(Versetzt(p, 5.2f, b), b);
            break;
        case 5:
            Wand({p.x - 1, p.y}, a);
            Doppellinie({p.x - 1, p.y}, a);
            break;
        case 6:
            // The block reaches 3 either way from its centre, so it begins at the node and ends at
            // 6, where the wall is drawn. The wall's own line is upright and needs the extra
            // quarter turn to lie along the block.
            Rollenblock(Versetzt(p, 3, b), b);
            Wand(Versetzt(p, 6, b), b + kPi / 2);
            break;
        case 7:
            // The angle piece ends 8 away from the node. The first block stands against its long
            // leg; the second, centred at 11, spans 8 to 14 and so joins the leg to the wall.
            Ecke(p, b);
            Rollenblock(Versetzt(p, 3.5f, b), b + kPi / 2);
            Rollenblock(Versetzt(p, 11, b), b);
            Wand(Versetzt(p, 14, b), b + kPi / 2);
            break;
        default:
            break;
    }
}

void Fknolf(float x, float y, float a, char art) {
    const Punkt p = Seite({x, y});
    // The arrow points down by itself; a quarter turn makes it point to the right for X. A
    // negative load comes with a = pi and is reversed.
    if (art == 'X') Kraftpfeil(p, a + kPi / 2);
    else if (art == 'Z') Kraftpfeil(p, a);
    else if (art == 'M') Momentbogen(p, a);
}

void Deform(float x, float y, float a, char art) {
    const Punkt p = Seite({x, y});
    if (art == 'B') {
        Teil(p, a, [] {
            Mimove(0, -2);
            Miplot(0, 4);
            Miplot(-6, -2);
            Mimove(12, 0);
            Miplot(-6, -2);
        });
    } else if (art == 'V') {
        Teil(p, a, [] {
            Mimove(-6, 0);
            Miplot(9, -3);
            Mimove(3, 3);
            Miplot(-6, -2);
        });
        Mcirc(22.5f, p.x + 2 * std::sin(a), p.y - 2 * std::cos(a), 3, 3, a - 0.4f, 0.8f, 0);
    }
}

void Knotenlasten(int eintrag, int farbe, int lastfall) {
    const PORTM2& l = portm2();
    const Zeichenfenster& f = zeichenfenster();
    Qsetco(farbe);
    Mpen(2);
    const int von = eintrag > 0 ? eintrag : 1;
    const int bis = eintrag > 0 ? eintrag : std::min(std::max(GV(119), 1), kLastZeilen);
    for (int i = von; i <= std::min(bis, kLastZeilen); ++i) {
        // A load case of 0 or less matches no row, so nothing is drawn for it.
        if (lastfall <= 0 || l.kllf[i] != lastfall) continue;
        const char erste = l.klrich[i](1), zweite = l.klrich[i](2);
        const float wert = l.klwert[i];
        Reihe(l.kl(1, i), l.kl(2, i), l.kl(3, i), [&](long n) {
            Punkt w;
            if (!Knotenpunkt(static_cast<int>(n), w)) return;
            // Symbols have a fixed page size, so one at a node outside the window would still be
            // drawn into the margin.
            if (w.x < f.x1 || w.x > f.x2 || w.y < f.y1 || w.y > f.y2) return;
            if (zweite == 'K') {
                Fknolf(w.x, w.y, wert >= 0 ? 0.0f : kPi, erste);
            } else {
                // Adding 10 marks a negative moment for Momentbogen: X with a negative value gives
                // about 11.57.
                Fknolf(w.x, w.y, (erste == 'X' ? kPi / 2 : 0.0f) + (wert < 0 ? 10.0f : 0.0f), 'M');
            }
        });
    }
}

void Stablasten(int farbe, int lastfall) {
    const PORTM2& l = portm2();
    Qsetco(farbe);
    Mpen(1);
    // A figure scaled by a load value of 0 would hold no finite number.
    if (!(R(48) > 0)) return;
    for (int i = 1; i <= std::clamp(GV(40), 0, kLastZeilen); ++i) {
        if (lastfall <= 0 || l.sllf[i] != lastfall) continue;
        const std::string_view art = l.slart[i].view();
        // The figure's height for a load equal to R(48). With R(48) = 20 a load of 10 is drawn 3.5
        // units high, or 1.75 for LX.
        const float hoehe = art.substr(0, 2) == "LX" ? 3.5f : 7.0f;
        Reihe(l.sl(1, i), l.sl(2, i), l.sl(3, i), [&](long m) {
            int fehlt = 0, a = 0, e = 0;
            Stab(static_cast<int>(m), fehlt, a, e);
            if (fehlt != 0) return;
            int f1 = 0, f2 = 0;
            float x1, z1, x2, z2, w;
            Uzol(a, f1, x1, z1, w);
            Uzol(e, f2, x2, z2, w);
            if (f1 != 0 || f2 != 0) return;
            const Punkt p1 = Welt(x1, z1), p2 = Welt(x2, z2);
            const float winkel = static_cast<float>(Uhrzeigerwinkel(p2.x - p1.x, p2.y - p1.y));
            const float s1 = l.slwert(1, i) * hoehe / R(48), s2 = l.slwert(2, i) * hoehe / R(48);
            const float laenge = std::sqrt((x2 - x1) * (x2 - x1) + (z2 - z1) * (z2 - z1));
            Stablastfigur(s1, s2, p1.x, p1.y, laenge, -winkel, art[0], art[1]);
        });
    }
}

void Stablastfigur(float s1, float s2, float x, float y, float laenge, float b, char system, char richtung) {
    const bool global = system == 'G';
    const float a0 = global && richtung == 'X' ? kPi / 2 : 0.0f;
    const Punkt p0 = Seite({x, y});
    Mmove(p0.x, p0.y);
    const float l = zeichenfenster().sx * laenge;
    const float bb = std::fabs(b);
    // A global load parallel to the member would collapse onto its line, so no figure is drawn.
    // Both exits come before the first Msetwi, leaving the angle at 0.
    if (global && richtung == 'Z' && bb > kPi / 2 - 0.01f && bb < kPi / 2 + 0.01f) return;
    if (global && richtung == 'X' && ((bb > kPi - 0.01f && bb < kPi + 0.01f) || bb < 0.001f)) return;
    Msetwi(b);
    Miplot(l, 0);
    if (global) Msetwi(a0);
    // The ordinate at the far end is drawn first, as the pen is there after the base line.
    Miplot(0, s2);
    if (global) {
        Msetwi(b);
        // Joins the tops of both ordinates. The ordinates stand at angle a0 but the stroke is made
        // at angle b, so their difference s1 - s2 is split into parts along and across the member.
        Miplot(-(l - std::sin(b - a0) * (s1 - s2)), std::cos(b - a0) * (s1 - s2));
    } else {
        Miplot(-l, s1 - s2);
    }
    if (system == 'L') {
        // Closes the figure at its start. With s1 = 7 and s2 = 3.5 the strokes across the member
        // are 3.5, 3.5 and -7, which add up to zero.
        Miplot(0, -s1);
    } else if (global) {
        // The start ordinate is drawn from the node again. The angle goes back to 0 first so that
        // the page point is not rotated.
        Msetwi(0.0f);
        Mmove(p0.x, p0.y);
        Msetwi(a0);
        Miplot(0, s1);
    }
    Msetwi(0.0f);
}

void Lagerverschiebungen(int farbe, int lastfall) {
    const PORTM2& l = portm2();
    Qsetco(farbe);
    Mpen(1);
    for (int i = 1; i <= std::clamp(GV(43), 0, kLastZeilen); ++i) {
        if (lastfall <= 0 || l.vllf[i] != lastfall) continue;
        Reihe(l.vl(1, i), l.vl(2, i), l.vl(3, i), [&](long nr) {
            const int n = static_cast<int>(nr);
            Punkt w;
            if (!Knotenpunkt(n, w)) return;
            float g = 0;
            int fehlt = 0, a = 0, e = 0;
            Stab(n, fehlt, a, e);
            Punkt w1, w2;
            if (fehlt == 0 && Knotenpunkt(a, w1) && Knotenpunkt(e, w2))
                g = static_cast<float>(Uhrzeigerwinkel(w2.x - w1.x, w2.y - w1.y));
            // Any value other than 0 draws the symbol; neither its size nor its sign shows in the
            // picture.
            if (l.vlwert(1, i) != 0) Deform(w.x, w.y, -kPi / 2, 'B');
            if (l.vlwert(2, i) != 0) Deform(w.x, w.y, 0.0f, 'B');
            if (l.vlwert(3, i) != 0) Deform(w.x, w.y, -g, 'V');
        });
    }
}

void Fgzzs() {
    Qsetco(GV(59));
    Mpen(1);
    Mltype(3);
    Jeder_gezeichnete_stab([&](int, float, float, float, float, Punkt w1, Punkt w2) {
        const Punkt p1 = Seite(w1), p2 = Seite(w2);
        const float a = static_cast<float>(Uhrzeigerwinkel(p2.x - p1.x, p2.y - p1.y));
        // Shifts the line to the right-hand side as seen from start to end node: below a member
        // drawn to the right, above one drawn to the left. Swapping the end nodes therefore
        // changes the side.
        const float dx = 1.5f * std::sin(-a), dy = 1.2f * std::cos(-a);
        const float xs[2] = {p1.x + dx, p2.x + dx}, ys[2] = {p1.y - dy, p2.y - dy};
        Mline(xs, ys, 2);
    });
    // Mltype stays in force, so the normal line type is restored for whatever is drawn next.
    Mltype(1);
}

void Fkres3() {
    Qsetco(GV(61));
    const std::map<int, int>& marken = portl3_lauf().gelenke;
    Jeder_gezeichnete_stab([&](int m, float, float, float, float, Punkt w1, Punkt w2) {
        const auto it = marken.find(m);
        // A member without an entry counts as 0 and gets no box; marks 1 and 2 stand for the start
        // and end node, 3 for both.
        const int marke = it == marken.end() ? 0 : it->second;
        auto kasten = [](Punkt von, Punkt nach) {
            const float t = static_cast<float>(-Uhrzeigerwinkel(nach.x - von.x, nach.y - von.y));
            const Punkt q = Seite(von);
            // The corner is moved sideways by 2, half the box's side of 4, so that the box
            // straddles the member and extends from the node into it.
            Mbox(q.x + 2 * std::sin(t), q.y - 2 * std::cos(t), 4, 4, t);
        };
        if (marke == 1 || marke == 3) kasten(w1, w2);
        if (marke == 2 || marke == 3) kasten(w2, w1);
    });
    Mbox(5, 5, 4, 4, 0);
    Mmove(13, 5);
    Mcsize(1, 1, 0);
    Text("FLIESSGELENKE");
    if (GV(58) == 1) Farbsatz(7);
}

void Portmz1(int& status, Bilddatei& bild) {
    // On failure the routine leaves without Schluss, as no picture file is open then.
    if (!Bildrahmen(status, bild)) return;
    Farbsatz(0);
    Fkresl();
    Staebe_mit_gelenken();
    Farbsatz(1);
    Stabnummern();
    Farbsatz(0);
    Lager_zeichnen();
    Rnkota();
    if (GV(106) == 1) Fgzzs();
    Schluss(status);
}

void Portmz2(int& status, Bilddatei& bild, int lastfall) {
    if (!Bildrahmen(status, bild)) return;
    Farbsatz(0);
    Staebe_mit_gelenken();
    Farbsatz(0);
    if (GV(15) != 4) Lager_zeichnen();
    Lastgruppen(lastfall);
    Schluss(status);
}

void Portmz6(int& status, Bilddatei& bild) {
    if (!Bildrahmen(status, bild)) return;
    Farbsatz(0);
    Staebe_mit_gelenken();
    Farbsatz(0);
    if (GV(15) != 4) Lager_zeichnen();
    // Overlays the loads of all load cases in one picture, where Portmz2 shows a single one.
    for (int c = 1; c <= std::clamp(GV(55), 0, kLastfaelle); ++c) Lastgruppen(c);
    Schluss(status);
}

void Portmz4(int& status, Bilddatei& bild) {
    if (!Bildrahmen(status, bild)) return;
    Farbsatz(0);
    Staebe_mit_gelenken();
    if (GV(50) == 1) {
        Farbsatz(0);
        Fkresl();
    }
    if (GV(51) == 1) {
        Farbsatz(1);
        Stabnummern();
    }
    Farbsatz(0);
    if (GV(15) != 4) Lager_zeichnen();
    Farbsatz(4);
    Fkres3();
    Schluss(status);
}

void Portmz5(int& status, const Bilddatei& bild) {
    status = 0;
    Txtsch(0);
    int r = 0;
    Zeilzn(9, 28, r, 1, " ");
    Zeilzn(30, 0, r, 45, "F L I E S S G E L E N K E - A N O R D N U N G");
    write_picture_references("80 6 8 28 0", "1 24 79 1 25 80", 28, bild.name);
}

void Portmz3(int& status, const Bilddatei& bild, int art, int last) {
    status = 0;
    int r = 0;
    Zeilzn(9, 24 + art, r, 1, " ");
    Txtsch(0);
    try {
        zeilen::Maske(90);
        if (art == 1) {
            zeilen::Titel(40, zeilen::Text(1));
        } else {
            std::string zeile = zeilen::Text(2);
            // The line has to hold 80 characters before the field is taken: 29 characters from
            // offset 51 end exactly at 80. A shorter string would leave the span pointing past its
            // end.
            zeile.resize(80, ' ');
            std::span<char> feld(zeile.data() + 51, 29);
            // The value 99 stands for all load cases and prints the word; other values print as a
            // two-digit number.
            if (last == 99) io::write_internal(feld, "(a3)", {std::string_view("All")});
            else io::write_internal(feld, "(i2)", {last});
            zeilen::Titel(54, zeile);
            Wprint(zeilen::Text(3));
        }
    } catch (const zeilen::Abbruch& a) {
        // A break during the text output ends the page here, before any picture reference is
        // written.
        status = a.status;
        return;
    }
    write_picture_references("80 6 8 23 0", "1 24 79 1 23 80", 23, bild.name);
}

}  // namespace orv::frame
