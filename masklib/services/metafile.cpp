/*
 * Turns drawing calls into metafile records, a code line followed by its values, or carries them
 * out at once through the O routines. Metini chooses between the two by the length of the file
 * name and sets window, character size, pen and line type, so it comes before the drawing calls;
 * Metend closes the unit. The routines share the state in metcom_area, above all the rotation,
 * which is applied before a point is written or drawn. Mmasli builds whole dimension lines from
 * the smaller routines.
 */
#include "masklib/services/metafile.h"

#include "masklib/screen/bconf.h"
#include "masklib/screen/stroke.h"
#include "masklib/services/openan.h"
#include "outside/kernutil.h"
#include "platform/io/units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace orv::mask {

namespace {

constexpr float kPageWidth = 240.0f;
constexpr float kPageHeight = 180.0f;
constexpr float kDirectSizeUnit = 2.6f;

McrealHook& mcreal_hook() {
    static McrealHook h;
    return h;
}

// Code 140 has three digits and does not fit the two columns of the other codes.
void code_line(int code) {
    const metcom& m = metcom_area();
    io::write(m.unit, code == 140 ? "(I4)" : "(I2)", {code});
}

// Copies the values into ten places, the rest 0, so that Mcreal and its hook get a span of fixed
// length; the count passed with it tells how many are meant. No more than ten can be carried.
void reals(std::initializer_list<float> values) {
    const std::array<float, 10> v = [&] {
        std::array<float, 10> a{};
        std::copy_n(values.begin(), std::min<std::size_t>(values.size(), 10), a.begin());
        return a;
    }();
    Mcreal(static_cast<int>(values.size()), v);
}

// A point or an increment turned by the current rotation angle.
void turn(float x, float y, float& xt, float& yt) {
    const float a = metcom_area().rotation;
    const float c = std::cos(a);
    const float s = std::sin(a);
    xt = x * c - y * s;
    yt = x * s + y * c;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int nearest(float v) { return static_cast<int>(std::lround(v)); }

// Exactly n characters, cut or filled with blanks. A negative n counts as 0, since the conversion
// to an unsigned size would make it huge.
std::string first(std::string_view text, int n) {
    std::string s(text.substr(0, std::min(text.size(), static_cast<std::size_t>(std::max(n, 0)))));
    s.resize(static_cast<std::size_t>(std::max(n, 0)), ' ');
    return s;
}

bool all_blank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\0'; });
}

// The one value of a real line: "(G15.7)" without its blanks, trailing zeros of the
// fixed form dropped, zero as "0".
std::string real_field(float v) {
    if (v == 0.0f) return "0";
    std::string f;
    io::write_internal(f, "(G15.7)", {v});
    const std::size_t b = f.find_first_not_of(' ');
    const std::size_t e = f.find_last_not_of(' ');
    f = b == std::string::npos ? std::string() : f.substr(b, e - b + 1);
    // Zeros are dropped only when there is no exponent, because in a number ending in E+10 the
    // last zero belongs to the exponent. 1.500000 becomes "1.5", and 100.0000 becomes "100." with
    // its point kept.
    if (f.find_first_of("Ee") == std::string::npos && f.find('.') != std::string::npos) {
        while (!f.empty() && f.back() == '0') f.pop_back();
    }
    return f;
}

}  // namespace

metcom& metcom_area() {
    static metcom m;
    return m;
}

std::string real_line(int n, std::span<const float> values) {
    const int count = std::clamp(n, 0, std::min(10, static_cast<int>(values.size())));
    std::string line;
    for (int k = 0; k < count; ++k) {
        if (k > 0) line += ' ';
        line += real_field(values[static_cast<std::size_t>(k)]);
    }
    return line;
}

void write_real_line(int n, std::span<const float> values) {
    const std::string line = real_line(n, values);
    // A field has at most 15 characters, so ten fields and nine blanks make 159 and fit into one
    // record of 200.
    io::write(metcom_area().unit, "(200A1)", {io::chars(line)});
}

void set_mcreal_hook(McrealHook hook) { mcreal_hook() = std::move(hook); }

// A hook replaces the writing completely and has to put out the line itself. It may call
// write_real_line, which does not come back here.
void Mcreal(int n, std::span<const float> values) {
    if (mcreal_hook()) {
        mcreal_hook()(n, values);
        return;
    }
    write_real_line(n, values);
}

// The margins count cells of the screen grid, while the drawing works on a page of 240 x 180. On a
// grid of 25 rows and 80 columns, side margins of 10 and top and bottom margins of 5 give x from
// 30 to 210 and y from 36 to 144.
void Metini(int unit, std::string_view name, int n, float left, float right, float bottom, float top) {
    metcom& m = metcom_area();
    int istat = 0;
    Lbconf(istat, unit);
    std::int32_t rows = 0, columns = 0;
    Lbcget(10, rows);
    Lbcget(11, columns);
    // Both numbers are divisors below, so missing ones are reported and replaced before they are
    // used.
    if (rows <= 0 || columns <= 0) {
        kernutil::Error_Message("BCONF: Zeilen- und Spaltenzahl des Bildrasters (Zeile 5) fehlen; es gilt 25 x 80.");
        rows = 25;
        columns = 80;
    }
    const float fr = static_cast<float>(rows);
    const float fc = static_cast<float>(columns);
    const float xmin = left * kPageWidth / fc;
    const float xmax = kPageWidth - right * kPageWidth / fc;
    const float ymin = bottom * kPageHeight / fr;
    const float ymax = kPageHeight - top * kPageHeight / fr;
    m.unit = unit;

    const std::string file = first(name, n);
    if (n > 0) {
        m.direct = 0;
        // The same window in grid cells counted from 1, with rows running from the top: margins of
        // 10 and 5 on 25 x 80 give columns 11 to 70 and rows 6 to 20.
        Lbcset(6, nearest(left) + 1);
        Lbcset(7, rows - nearest(bottom));
        Lbcset(8, columns - nearest(right));
        Lbcset(9, nearest(top) + 1);
        // Works with the same unit number, so it has to be finished before Openan takes the unit
        // for the metafile.
        Sbconf(istat, unit);
        Openan(unit, istat, n, file, kUnknown, kFormatted, kSequential, 0, 0);
        // The open routine has shown the failure and ended the program.
        if (!io::is_open(unit)) return;
        io::write(unit, "(A)", {std::string_view("ANFANG METAFILE")});
        reals({0.0f, 0.0f});
        code_line(1);
        // The window size divided by 2.54: 180 x 108 is written as about 70.87 x 42.52.
        reals({(xmax - xmin) / 2.54f, (ymax - ymin) / 2.54f});
    } else {
        m.direct = 1;
        // The null device keeps the unit connected without leaving a file, so Metend can close it
        // as in the other mode.
        io::open(unit, "NUL", io::OpenSpec{io::Status::Unknown, io::Form::Formatted, io::Access::Sequential, 0});
        std::int32_t v2 = 0, v3 = 0, v4 = 0, v5 = 0;
        float v66 = 1.0f;
        Lbcget(2, v2);
        Lbcget(3, v3);
        Lbcget(4, v4);
        Lbcget(5, v5);
        Lbcget(66, v66);
        Oinioli(static_cast<float>(v2) * v66, static_cast<float>(v4) * v66, static_cast<float>(std::min(v3, v5)),
                static_cast<float>(std::max(v3, v5)));
        // Scales to the whole page; the margins enter only the window kept by Mscale below.
        Oscale(0.0f, kPageWidth, 0.0f, kPageHeight);
        m.colour = 15;
    }

    // The order matters: Mcmasz derives the size unit from the window set by Mscale, and Mcsize
    // multiplies by that unit and adds the rotation, which must be 0 by then.
    Mscale(xmin, xmax, ymin, ymax);
    Mcmasz(1);
    m.rotation = 0.0f;
    Mcsize(1.0f, 1.0f, 0.0f);
    Mpen(1);
    Mltype(1);
}

void Metend() {
    int istat = 0;
    Closan(metcom_area().unit, istat);  // a metafile that did not reach the disk is shown
}

namespace {

// One point record (move or draw, absolute or relative), or its drawing on the screen.
void point_record(int code, float x, float y, void (*direct)(float, float)) {
    float xt, yt;
    turn(x, y, xt, yt);
    if (metcom_area().direct) {
        direct(xt, yt);
        return;
    }
    code_line(code);
    reals({xt, yt});
}

}  // namespace

void Mmove(float x, float y) { point_record(4, x, y, Omove); }
void Mplot(float x, float y) { point_record(6, x, y, Oplot); }
void Mimove(float dx, float dy) { point_record(7, dx, dy, Oimove); }
void Miplot(float dx, float dy) { point_record(5, dx, dy, Oiplot); }

void Mline(std::span<const float> x, std::span<const float> y, int n) {
    // The shortest of the three counts holds. A single point only moves, and with none nothing is
    // done.
    const int count = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())});
    if (count < 1) return;
    Mmove(x[0], y[0]);
    for (int k = 1; k < count; ++k) Mplot(x[static_cast<std::size_t>(k)], y[static_cast<std::size_t>(k)]);
}

// The corner is turned by the rotation in force, the sides by angle in addition, so the box turns
// about its corner (x, y). The four increments add up to zero and lead back to that corner; then
// the rotation is restored.
void Mbox(float x, float y, float width, float height, float angle) {
    metcom& m = metcom_area();
    Mmove(x, y);
    const float kept = m.rotation;
    m.rotation = kept + angle;
    Miplot(width, 0.0f);
    Miplot(0.0f, height);
    Miplot(-width, 0.0f);
    Miplot(0.0f, -height);
    m.rotation = kept;
}

void Mscale(float xmin, float xmax, float ymin, float ymax) {
    metcom& m = metcom_area();
    m.xmin = xmin;
    m.xmax = xmax;
    m.ymin = ymin;
    m.ymax = ymax;
    if (m.direct) return;
    code_line(2);
    reals({xmin, xmax, ymin, ymax});
}

void Mcmasz(int mode) {
    metcom& m = metcom_area();
    if (m.direct) {
        m.size_unit = kDirectSizeUnit;
        return;
    }
    // Mode 1 takes the longer side of the window divided by 25.4, about 7.09 for 180 x 108. Sizes
    // already set do not change until Mcsize is called again.
    m.size_unit = mode == 1 ? std::max(m.xmax - m.xmin, m.ymax - m.ymin) / 25.4f : 1.0f;
    code_line(91);
    io::write(m.unit, "(I2)", {mode});
}

void Mcsize(float width, float height, float angle) {
    metcom& m = metcom_area();
    // Kept without the size unit, which is multiplied in only for the output. The rotation is
    // added as it stands now, so turning later does not turn the text until the next call.
    m.char_width = width;
    m.char_height = height;
    const float w = width * m.size_unit;
    const float h = height * m.size_unit;
    const float a = m.rotation + angle;
    if (m.direct) {
        Ocsize(w, h, a);
        return;
    }
    code_line(9);
    reals({w, h, a});
}

void Mpen(int n) {
    metcom& m = metcom_area();
    // A repeated number leaves no record. In direct mode the number is just remembered.
    if (n == m.pen) return;
    m.pen = n;
    if (m.direct) return;
    code_line(13);
    io::write(m.unit, "(I2)", {n});
}

void Mltype(int n) {
    metcom& m = metcom_area();
    if (n == m.line_type) return;
    m.line_type = n;
    if (m.direct) return;
    code_line(14);
    io::write(m.unit, "(I2)", {n});
}

void Msetfa(int n) {
    const metcom& m = metcom_area();
    if (m.direct) return;
    code_line(140);
    io::write(m.unit, "(I4)", {n});
}

void Msetco(int n) { metcom_area().colour = n; }

void Mcirc(float step, float cx, float cy, float ra, float rb, float start, float sweep, float rotation) {
    metcom& m = metcom_area();
    float xt, yt;
    turn(cx, cy, xt, yt);
    const float degrees = (rotation + m.rotation) * 180.0f / 3.1415927f;
    if (m.direct) {
        // The polygon starts at the arc's first point, as the viewer draws it, not at
        // the point the caller left.
        const float r = degrees * 3.1415927f / 180.0f;
        // The arc's first point relative to the centre, before the ellipse is turned. With ra = rb
        // = 2, start 0 and a quarter turn, the move below goes to (xt, yt + 2).
        const float px = ra * std::cos(start);
        const float py = rb * std::sin(start);
        Omove(xt + px * std::cos(r) - py * std::sin(r), yt + px * std::sin(r) + py * std::cos(r));
        int drawn = 0;
        Okreis(step, xt, yt, ra, rb, start, sweep, degrees, drawn);
        return;
    }
    code_line(15);
    reals({step, xt, yt, ra, rb, start, sweep, degrees});
}

void Mcplot(std::string_view text, int n, float number, std::string_view format, int format_length) {
    if (n <= 0) return;
    // Text goes out with line type 1, and the former type is not put back; a caller that needs
    // another one sets it again afterwards.
    Mltype(1);
    const metcom& m = metcom_area();
    const std::string chars = first(text, n);
    if (!m.direct && format_length <= 0 && all_blank(chars)) return;

    std::string data;
    if (format_length > 0) {
        const std::string fmt = first(format, format_length);
        int status = 0;
        if (fmt.find_first_of("Ii") != std::string::npos) {
            const std::int32_t v = nearest(number);
            status = io::write_internal(data, fmt, {v});
        } else {
            status = io::write_internal(data, fmt, {number});
        }
        // A format that fails ends the call before code 8 is written, so no half record stays in
        // the metafile.
        if (status != io::IOS_OK) {
            wrong_call("*F*MCPLOT: Format \"" + fmt + "\"");
            return;
        }
    } else {
        data = chars;
    }

    if (m.direct) {
        Ocplot(static_cast<int>(data.size()), data);
        return;
    }
    code_line(8);
    io::write(m.unit, "(I2)", {n});
    io::write(m.unit, "(A)", {std::string_view(data)});
}

namespace {

// The text of a dimension length by kind: its characters and the raised last digit
// (kind 1 with a non-zero third decimal), and its width.
struct DimensionText {
    std::string main;
    std::string raised;
    // Includes the raised digit, at 2.54 per character, so that both parts can be centred as one.
    float width = 0.0f;
};

// Writes the number right-aligned into 20 columns, then narrows the range from j to e to the part
// that is shown. In kind 1, 0.365 gives "36" with a raised 5 and width 7.62, while 2.5 gives
// "2.50" with width 10.16.
DimensionText dimension_text(float value, int kind) {
    std::string t(20, ' ');
    if (kind == 3 || kind == 1) {
        io::write_internal(t, "(F20.3)", {value});
    } else if (kind == 2) {
        io::write_internal(t, "(F20.1)", {value});
    } else {
        // Two decimals and a fixed 0 put the point into column 17, as three decimals do, so the
        // column tests below serve both forms.
        io::write_internal(t, "(F19.2,A1)", {value, "0"});
    }
    t.resize(20, ' ');
    auto at = [&](int i) { return t[static_cast<std::size_t>(i - 1)]; };

    int j = 1;
    while (j <= 20 && at(j) == ' ') ++j;
    int e = 20;
    if (kind == 3) {
        // Kind 3 leaves out the third decimal and then trailing zeros: 2.500 gives "2.5", and
        // 3.000 ends at column 16, before the point.
        e = 19;
        if (at(19) == '0') {
            e = 18;
            if (at(18) == '0') e = 16;
        }
    } else if (at(20) == '0') {
        e = kind == 2 ? 18 : 19;
    }
    if (kind != 2 && kind != 3 && value < 0.1f) j += 2;
    if (kind != 3) {
        const int c = kind == 2 ? 19 : 17;
        // When nothing or a lone zero stands before the point, the text starts behind the point:
        // 0.24 is shown as "24".
        if (j == c || (j == c - 1 && at(j) == '0')) j = c + 1;
    }

    DimensionText d;
    d.width = static_cast<float>(e - j + 1) * 2.54f;
    const int last = kind == 2 ? e : std::min(e, 19);
    if (last >= j) d.main = t.substr(static_cast<std::size_t>(j - 1), static_cast<std::size_t>(last - j + 1));
    if (kind == 1 && e == 20) d.raised = t.substr(19, 1);
    return d;
}

}  // namespace

void Mmasli(std::span<const float> lengths, int n, float x, float y, float angle, float scale, int numbers,
            int kind, float offset) {
    metcom& m = metcom_area();
    Mpen(1);
    Mltype(1);
    // Must come before the rotation is raised below, because Mcsize adds the rotation to angle
    // itself and would otherwise count angle twice.
    Mcsize(1.0f, 1.0f, angle);
    const float kept = m.rotation;
    m.rotation = kept + angle;

    const int count = std::min(n, static_cast<int>(lengths.size()));
    float total = 0.0f;
    for (int k = 0; k < count; ++k) total += lengths[static_cast<std::size_t>(k)];
    // Also catches n of 0 or less, where the sum stays 0, and so keeps a negative count away from
    // subspan below. The rotation is put back, but pen, line type and character size are already
    // set.
    if (total <= 0.0f) {
        m.rotation = kept;
        return;
    }

    float x0, y0;
    // Turns the start point back by angle, so that the raised rotation brings it to (x, y) again
    // when Mmove turns it.
    Mtrwin(x, y, x0, y0, angle);

    // A tick of length 3 centred on the line with a small full circle on the crossing. It changes
    // the current point, so what follows it starts with a move of its own.
    auto tick_and_dot = [&](float xt, float line) {
        Mmove(xt, line - 1.5f);
        Miplot(0.0f, 3.0f);
        Mcirc(60.0f, xt, line, 0.4f, 0.4f, 0.0f, 6.2831855f, 0.0f);
    };
    auto chain = [&](float line, std::span<const float> ls) {
        // The line stands out by 1.5 at both ends, hence total + 3.
        Mmove(x0 - 1.5f, line);
        Miplot(total + 3.0f, 0.0f);
        tick_and_dot(x0, line);
        float xt = x0;
        for (const float l : ls) {
            if (numbers != 0) {
                // The number shows the length times scale, while the drawing uses the length
                // itself. The text is centred: for l = 30 and width 10.16 it starts 9.92 after xt.
                const DimensionText d = dimension_text(l * scale, kind);
                const float xs = xt + l / 2.0f - d.width / 2.0f;
                Mmove(xs, line + 2.0f);
                Mcplot(d.main, static_cast<int>(d.main.size()), 0.0f, "", 0);
                if (!d.raised.empty()) {
                    // Placed directly behind the main characters and 1.27 higher, half a character
                    // width.
                    Mmove(xs + static_cast<float>(d.main.size()) * 2.54f, line + 3.27f);
                    Mcplot(d.raised, 1, 0.0f, "", 0);
                }
            }
            xt += l;
            tick_and_dot(xt, line);
        }
    };

    // Draws a second line at distance offset that carries the total, joined to the chain by a line
    // at each end. With a single length it would only repeat the same number.
    if (count > 1 && offset != 0.0f) {
        const float line = y0 + offset;
        Mmove(x0, line);
        Miplot(0.0f, -offset);
        Mimove(total, 0.0f);
        Miplot(0.0f, offset);
        const std::array<float, 1> whole{total};
        chain(line, whole);
    }
    chain(y0, lengths.subspan(0, static_cast<std::size_t>(count)));
    m.rotation = kept;
}

// The reverse of turn: with a quarter turn (10, 5) becomes (5, -10), and turning that forward
// again gives (10, 5).
void Mtrwin(float x, float y, float& xo, float& yo, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    xo = x * c + y * s;
    yo = y * c - x * s;
}

// 1 on the diagonal and 0 elsewhere, as in a unit matrix.
int Irr(int i, int j) { return i == j ? 1 : 0; }

}  // namespace orv::mask
