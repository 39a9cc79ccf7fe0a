// The joint picture of the member windows, and the drawing scales and number texts
// that the frame listing shares.
#include "frame/calc/geometry.h"
#include "frame/calc/niknot.h"
#include "frame/calc/portm.h"

#include "masklib/screen/help.h"
#include "masklib/screen/stroke.h"
#include "masklib/services/metafile.h"
#include "platform/io/format.h"

#include <algorithm>
#include <cmath>

namespace orv::frame {

namespace {

constexpr float kPi = 3.1415927f;

McrealWerte& mcreal_speicher() {
    static McrealWerte w;
    return w;
}

// Direction of a member with z counted downwards, so a positive dz turns the angle negative or
// past pi. With a = pi/4, Isgnr(dz) = 1 gives -pi/4 for dx = 1 and 5pi/4 for dx = -1. A vertical
// member is handled first, as dz / dx would divide by zero.
float Winkel(float dx, float dz) {
    if (mask::Isgnr(dx) == 0) return dz >= 0 ? -kPi / 2 : kPi / 2;
    const float a = std::fabs(std::atan(dz / dx));
    if (mask::Isgnr(dz) == 1) return dx < 0 ? kPi + a : -a;
    return dx < 0 ? kPi - a : a;
}

}  // namespace

Zeichenfenster& zeichenfenster() {
    static Zeichenfenster f;
    return f;
}

// Cuts the target area to the metafile limits before scaling. Mode 0 uses the smaller scale for
// both axes, so circles stay round: scales of 0.5 and 0.3 both become 0.3. x1 and x2, and y1 and
// y2, must differ.
void Mwscal(float x1, float x2, float y1, float y2, float px1, float px2, float py1, float py2, int mode) {
    const mask::metcom& m = mask::metcom_area();
    Zeichenfenster& f = zeichenfenster();
    f.x1 = x1;
    f.x2 = x2;
    f.y1 = y1;
    f.y2 = y2;
    f.px1 = std::max(px1, m.xmin);
    f.px2 = std::min(px2, m.xmax);
    f.py1 = std::max(py1, m.ymin);
    f.py2 = std::min(py2, m.ymax);
    f.sx = (f.px2 - f.px1) / (x2 - x1);
    f.sy = (f.py2 - f.py1) / (y2 - y1);
    if (mode == 0) f.sx = f.sy = std::min(f.sx, f.sy);
}

// Maps from centre to centre, so the picture stays in the middle when one axis has room to spare.
// It relies on the window set by the last Mwscal call.
void Weltpunkt(float x, float y, float& px, float& py) {
    const Zeichenfenster& f = zeichenfenster();
    px = (f.px1 + f.px2) / 2 + (x - (f.x1 + f.x2) / 2) * f.sx;
    py = (f.py1 + f.py2) / 2 + (y - (f.y1 + f.y2) / 2) * f.sy;
}

// The digit count serves as field width and is returned in l: 125 is written with (i3). Just the
// first four characters of text are replaced, padded with blanks.
void Inttxt(std::int16_t v, std::string& text, int& l) {
    if (v < 10) l = 1;
    else if (v < 100) l = 2;
    else if (v < 1000) l = 3;
    else if (v < 10000) l = 4;
    const std::string format = "(i" + std::to_string(l) + ")";
    std::string feld;
    io::write_internal(feld, format, {static_cast<int>(v)});
    feld.resize(4, ' ');
    if (text.size() < 4) text.resize(4, ' ');
    text.replace(0, 4, feld);
}

const McrealWerte& mcreal_werte() { return mcreal_speicher(); }
// Places not supplied are set to 0 and surplus values dropped; n is stored as given, whatever the
// number of values.
void Mcreal_halten(int n, std::span<const float> werte) {
    McrealWerte& w = mcreal_speicher();
    w.n = n;
    w.werte.fill(0.0f);
    for (std::size_t i = 0; i < werte.size() && i < w.werte.size(); ++i) w.werte[i] = werte[i];
}

void Knot_zei(std::int16_t n, float m1, float m2, float m3, float m4) {
    // Metini has to come first, because the scaling below reads the limits from the metafile area.
    mask::Metini(0, " ", 0, m1, m2, m3, m4);
    const mask::metcom& m = mask::metcom_area();
    Mwscal(-100, 100, -100, 100, m.xmin, m.xmax, m.ymin, m.ymax, 0);
    const Zeichenfenster& f = zeichenfenster();
    float xc, yc;
    Weltpunkt(0, 0, xc, yc);
    mask::Mcirc(4.0f, xc, yc, 10 * f.sx, 10 * f.sy, 0.0f, 2 * kPi, 0.0f);
    mask::Mcsize(1.0f, 1.0f, 0.0f);
    std::string text(80, ' ');
    int l = 1;
    Inttxt(n, text, l);
    // Moves back by half the text width so the number sits in the circle: two digits shift it by
    // 2.54.
    mask::Mmove(xc - static_cast<float>(l) * 2.54f / 2, yc - 1.27f);
    mask::Ocplot(l, text);

    // Draws a member as a ray from radius 10, the circle's edge, to 75, with its number near 85.
    // Only the direction comes from the coordinates; the length is the same for short and long
    // members.
    auto zeichnen = [&](int stab, int von, int nach) {
        int fehlt = 0;
        float xf, zf, xt, zt, w;
        Uzol(von, fehlt, xf, zf, w);
        Uzol(nach, fehlt, xt, zt, w);
        const float phi = Winkel(xt - xf, zt - zf);
        float px, py;
        Weltpunkt(10 * std::cos(phi), 10 * std::sin(phi), px, py);
        mask::Mmove(px, py);
        Weltpunkt(75 * std::cos(phi), 75 * std::sin(phi), px, py);
        mask::Oplot(px, py);
        Weltpunkt(85 * std::cos(phi) - 6, 85 * std::sin(phi) - 4, px, py);
        mask::Mmove(px, py);
        Inttxt(static_cast<std::int16_t>(stab), text, l);
        mask::Ocplot(l, text);
    };
    const PORTM1& t = portm1();
    for (int i = 1; i <= portm().gv[36]; ++i) {
        const int m0 = t.st(i, 1), a = t.st(i, 2), b = t.st(i, 3), inc = t.st(i, 6), letzter = t.st(i, 5);
        const int weitere = inc > 0 ? letzter - m0 : 0;
        for (int k = 0; k <= weitere; ++k) {
            const int s = a + k * inc, e = b + k * inc;
            // The node may be either end of the member; passing n first makes the ray point away
            // from the joint in both cases.
            if (s == n) zeichnen(m0 + k, n, e);
            if (e == n) zeichnen(m0 + k, n, s);
        }
    }
}

}  // namespace orv::frame
