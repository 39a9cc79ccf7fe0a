/*
 * Builds a stroke font from a Hershey font and a text table of further glyphs, stores it as three
 * unformatted records, and draws lines, arcs and text on the screen. Building runs from parse_jhf
 * through build_stroke_font and assemble to write_zgra; read_zgra brings the result back. Drawing
 * takes page units through to_pixel, clips them in Ochkvec and ends in Mdrwvec, which turns the
 * pixel box into canvas lines. The drawing calls share one StrokeState with box, window, current
 * point, character size and font. Oinioli must run first and Oscale after it, since Oinioli sets
 * the scale to 0 and Oplot and Ocplot draw nothing at that scale.
 */
#include "masklib/screen/stroke.h"

#include "masklib/screen/bconf.h"
#include "masklib/screen/screen.h"
#include "masklib/services/metafile.h"
#include "outside/kernutil.h"
#include "platform/io/units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace orv::mask {

namespace {

// The included file must form a string literal, so the table is compiled in and a change to it
// needs a rebuild.
constexpr std::string_view kSource =
#include "data/zgra_strokes.inc"
    ;

// The unit write_zgra writes on: out of the way of every numbered role.
constexpr int kGeneratorUnit = 97;

constexpr std::string_view kHersheyDefault = "/usr/share/hershey-fonts/futural.jhf";
// Hershey fonts stand their letters on y = 9.
constexpr int kHersheyBaseline = 9;

// The signs of dimension chains and labels taken from the font; the drawings draw each.
constexpr std::string_view kFontSigns = "!\"#%&'()*+,-./:;<=>?[]_|";
// Characters of code page 850 the font lacks: umlauts, sz and the signs of the table.
constexpr std::array<int, 15> kNeededOem{142, 153, 154, 132, 148, 129, 225, 248, 253, 252, 157, 155, 158, 230, 241};

// A point in whole cell units, with y growing upwards from the bottom of the cell.
struct Point {
    int x, y;
};
using Polyline = std::vector<Point>;

// One entry of the stroke table before its inclusions are resolved. The line number is kept for
// error messages, because includes are followed after the whole table has been read.
struct Glyph {
    int line = 0;
    std::vector<Polyline> strokes;
    std::vector<int> includes;
};

[[noreturn]] void source_error(int line, const std::string& what) {
    throw std::runtime_error("stroke font source, line " + std::to_string(line) + ": " + what);
}

// Splits at white space alone, so ";" and "@code" must stand apart in the table: "1,2;" stays one
// token and is refused later because "2;" is not a number.
std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

int parse_int(const std::string& t, int line) {
    std::size_t used = 0;
    int v = 0;
    try {
        // stoi stops quietly at the first character that is no digit: "12a" gives 12 with used =
        // 2. Comparing used with the length of the token turns that into an error.
        v = std::stoi(t, &used);
    } catch (const std::exception&) {
        source_error(line, "\"" + t + "\" is not a number");
    }
    if (used != t.size()) source_error(line, "\"" + t + "\" is not a number");
    return v;
}

// The polylines of a glyph with its inclusions resolved.
void collect(const std::map<int, Glyph>& glyphs, int code, int depth, std::vector<Polyline>& out) {
    const auto it = glyphs.find(code);
    if (it == glyphs.end()) throw std::runtime_error("stroke font source: glyph " + std::to_string(code) + " is not defined");
    // The outermost glyph has depth 0, so eight nested inclusions are accepted. A ninth ends here
    // even when it is a long chain and not a circle; without the limit a glyph that includes
    // itself would recurse until the stack is exhausted.
    if (depth > 8) source_error(it->second.line, "inclusions of glyph " + std::to_string(code) + " run in a circle");
    // Included strokes go in before the glyph's own, and an inclusion is followed through its own
    // inclusions first.
    for (const int inc : it->second.includes) collect(glyphs, inc, depth + 1, out);
    out.insert(out.end(), it->second.strokes.begin(), it->second.strokes.end());
}

bool draws(const std::vector<Polyline>& strokes) {
    return std::any_of(strokes.begin(), strokes.end(), [](const Polyline& p) { return !p.empty(); });
}

// The ends are passed by value, so clipping shortens the drawn piece and leaves the caller's pen
// position alone. Ocplot needs that, as the next stroke goes on from the unclipped end.
void draw_segment(float x1, float y1, float x2, float y2, bool clip) {
    if (clip) {
        int visible = 0;
        Ochkvec(x1, y1, x2, y2, visible);
        if (visible < 0) return;
    }
    Mdrwvec(x1, y1, x2, y2);
}

// Halves are rounded away from zero: 2.5 gives 3 and -2.5 gives -3.
float nearest(float v) { return static_cast<float>(std::lround(v)); }

// Beyond one side of the pixel rectangle: 1 left, 2 right, 4 below, 8 above.
int side(float x, float y) {
    const StrokeState& s = stroke_state();
    // The bits add up at the corners: left and below gives 5. A point exactly on an edge gets no
    // bit. When the codes of two points share a bit, both lie beyond the same side and the line
    // between them can't enter the box.
    int c = 0;
    if (x < s.pxmin) c |= 1;
    if (x > s.pxmax) c |= 2;
    if (y < s.pymin) c |= 4;
    if (y > s.pymax) c |= 8;
    return c;
}

// Both on or beyond the same side, at least one strictly beyond.
bool beyond_one_side(float x1, float y1, float x2, float y2) {
    const StrokeState& s = stroke_state();
    // The strict part keeps a line that runs along the edge. With a low edge of 100, the values
    // 100 and 90 count as past it, while 100 and 100 do not.
    auto past = [](float a, float b, float edge, bool low) {
        return low ? (a <= edge && b <= edge && (a < edge || b < edge))
                   : (a >= edge && b >= edge && (a > edge || b > edge));
    };
    return past(x1, x2, s.pxmin, true) || past(x1, x2, s.pxmax, false) || past(y1, y2, s.pymin, true) ||
           past(y1, y2, s.pymax, false);
}

}  // namespace

// Needs the window from Oscale. One scale serves both axes, so circles stay round. With the window
// starting at x = -1.667, scale 60 and pxmin 0, a page x of 5 lands on pixel 400.
void to_pixel(float x, float y, float& px, float& py) {
    const StrokeState& s = stroke_state();
    px = (x - s.wx0) * s.scale + s.pxmin;
    py = (y - s.wy0) * s.scale + s.pymin;
}

StrokeFont::StrokeFont() {
    // Start 1 with end 0 is an empty range for each code. read_zgra skips such ranges and Ocplot
    // draws nothing for them, so a font that failed to load can still be used without reading a
    // word.
    start.fill(1);
    end.fill(0);
    words.fill(0);
}

// Packs pen and point into one decimal number: pen 1 at x 21, y 5 gives 10000 + 6000 + 34 = 16034.
// The fields stay apart only while x lies in -39 to 60 and y in -29 to 70. With pen 0 or 1 the
// largest value is 19999, which fits 16 bits.
std::int16_t stroke_word(int pen, int x, int y) {
    return static_cast<std::int16_t>(pen * 10000 + (x + 39) * 100 + (y + 29));
}

std::string_view stroke_extras() { return kSource; }

// The environment variable wins over the built-in path; an empty one counts as not set.
std::string default_hershey_font() {
    const char* env = std::getenv("ORV_HERSHEY_FONT");
    return env != nullptr && *env != '\0' ? std::string(env) : std::string(kHersheyDefault);
}

// Reads entries of five columns that are skipped, three columns of vertex count and then two
// characters per vertex. The skipped glyph number means that the place in the file alone decides
// which character an entry is; build_stroke_font takes the first one as the blank.
std::vector<HersheyGlyph> parse_jhf(std::string_view text) {
    // Long glyphs wrap onto further lines: the vertex count, not the line, ends an entry.
    std::string flat;
    flat.reserve(text.size());
    for (const char c : text)
        if (c != '\n' && c != '\r') flat += c;
    std::vector<HersheyGlyph> out;
    std::size_t p = 0;
    while (p < flat.size()) {
        // Trailing blanks after the last entry end the loop instead of being reported as an entry
        // cut short.
        if (flat.find_first_not_of(' ', p) == std::string::npos) break;
        const int entry = static_cast<int>(out.size()) + 1;
        auto bad = [&](const std::string& what) -> std::runtime_error {
            return std::runtime_error("Hershey font, glyph " + std::to_string(entry) + ": " + what);
        };
        // Eight header characters and the first pair, the left and right bounds, are the least an
        // entry can have.
        if (p + 10 > flat.size()) throw bad("the entry is cut short");
        const std::string count_field = flat.substr(p + 5, 3);
        int count = 0;
        bool digits = false;
        for (const char c : count_field) {
            // Blanks are allowed before the first digit only: "  8" is 8, while "1 2" and a field
            // of blanks are refused.
            if (c == ' ' && !digits) continue;
            if (c < '0' || c > '9') throw bad("the vertex count \"" + count_field + "\" is not a number");
            digits = true;
            count = count * 10 + (c - '0');
        }
        if (!digits || count < 1) throw bad("the vertex count \"" + count_field + "\" is not a number");
        const std::size_t body = p + 8;
        // Checked once here so that the reads below, up to the last pair, stay within the text.
        if (body + 2 * static_cast<std::size_t>(count) > flat.size()) throw bad("the entry is cut short");
        HersheyGlyph g;
        auto coord = [&](char c) {
            if (c < ' ' || c > '~') throw bad("a coordinate is not a printable character");
            // Coordinates are stored as the distance from the letter R: "R" is 0, "M" is -5 and
            // "W" is 5.
            return c - 'R';
        };
        g.left = coord(flat[body]);
        g.right = coord(flat[body + 1]);
        std::vector<std::pair<int, int>> current;
        // The count includes the pair of bounds, so a count of 8 leaves seven pairs, and the loop
        // starts at 1.
        for (int k = 1; k < count; ++k) {
            const char cx = flat[body + 2 * static_cast<std::size_t>(k)];
            const char cy = flat[body + 2 * static_cast<std::size_t>(k) + 1];
            // A blank followed by R lifts the pen. It must be tested before coord, which would
            // accept it as the point (-50, 0). Empty strokes are not stored, so each stored stroke
            // has at least one point.
            if (cx == ' ' && cy == 'R') {
                if (!current.empty()) g.strokes.push_back(current);
                current.clear();
                continue;
            }
            current.emplace_back(coord(cx), coord(cy));
        }
        if (!current.empty()) g.strokes.push_back(current);
        out.push_back(std::move(g));
        p = body + 2 * static_cast<std::size_t>(count);
    }
    return out;
}

namespace {

using GlyphMap = std::map<int, std::vector<Polyline>>;

// The glyphs of the stroke table, in cell units; includes are resolved against the
// font's glyphs and the table's own.
void add_extras(std::string_view source, int baseline, GlyphMap& glyphs) {
    // The table is collected apart from the font's glyphs, so an entry may include one that stands
    // further down.
    std::map<int, Glyph> table;
    std::istringstream in{std::string(source)};
    int line_no = 0;
    for (std::string line; std::getline(in, line);) {
        ++line_no;
        // A hash sign starts a remark anywhere in a line, so it can't be used in the name column
        // either.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const std::vector<std::string> t = split(line);
        if (t.empty()) continue;
        // The name is for the reader of the table; nothing checks it against the code.
        if (t.size() < 3 || t[2] != ":") source_error(line_no, "expected \"CODE NAME : STROKES\"");
        const int code = parse_int(t[0], line_no);
        if (code < 1 || code > kStrokeCodes) source_error(line_no, "character code " + t[0] + " outside 1-255");
        // A code already drawn from the font or composed as an umlaut counts as given twice, so
        // the table can add characters but not replace them.
        if (table.count(code) || glyphs.count(code))
            source_error(line_no, "character " + std::to_string(code) + " given twice");
        Glyph g;
        g.line = line_no;
        Polyline current;
        // Ends the stroke under way. It is called at ";", before an inclusion and at the end of
        // the line, and does nothing when no point has been collected, so doubled separators do no
        // harm.
        auto finish = [&] {
            if (!current.empty()) g.strokes.push_back(current);
            current.clear();
        };
        for (std::size_t k = 3; k < t.size(); ++k) {
            const std::string& tok = t[k];
            if (tok == ";") {
                finish();
            } else if (tok[0] == '@') {
                finish();
                g.includes.push_back(parse_int(tok.substr(1), line_no));
            } else {
                const std::size_t comma = tok.find(',');
                if (comma == std::string::npos) source_error(line_no, "point \"" + tok + "\" is not \"x,y\"");
                const int x = parse_int(tok.substr(0, comma), line_no);
                // Table heights are counted from the baseline, so strokes below it have a negative
                // y. The range test therefore comes after the shift.
                const int y = parse_int(tok.substr(comma + 1), line_no) + baseline;
                if (x < 0 || x > kStrokeCell || y < 0 || y > kStrokeCell)
                    source_error(line_no, "point \"" + tok + "\" lies outside the character cell");
                current.push_back({x, y});
            }
        }
        finish();
        table[code] = g;
    }
    // The font's glyphs take part in inclusions as glyphs without inclusions of their own.
    std::map<int, Glyph> all = table;
    // This can't overwrite a table entry, because codes found in both were refused above. The copy
    // also keeps the lookup unchanged while the resolved glyphs are written back below.
    for (const auto& [code, strokes] : glyphs) all[code].strokes = strokes;
    for (const auto& [code, glyph] : table) {
        std::vector<Polyline> strokes;
        collect(all, code, 0, strokes);
        if (!draws(strokes)) source_error(glyph.line, "character " + std::to_string(code) + " has no strokes");
        glyphs[code] = strokes;
    }
}

// The distance is to the endless line through a and b: for a chord from (0,0) to (10,0) and the
// point (4,3) the cross product is 30, divided by the length 10, so 3. A closed curve has equal
// ends and no direction, so there the distance to that one point is taken.
double distance_to_chord(const Point& p, const Point& a, const Point& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    if (len == 0.0) return std::hypot(p.x - a.x, p.y - a.y);
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
}

// Finds the point farthest from the chord between first and last. If it lies within the tolerance,
// all points between are dropped; otherwise it is kept and both halves are treated the same way.
// The caller must have marked the two ends as kept.
void simplify_range(const Polyline& in, std::size_t first, std::size_t last, double tolerance,
                    std::vector<bool>& keep) {
    if (last <= first + 1) return;
    double worst = -1.0;
    std::size_t at = first;
    for (std::size_t k = first + 1; k < last; ++k) {
        const double d = distance_to_chord(in[k], in[first], in[last]);
        if (d > worst) {
            worst = d;
            at = k;
        }
    }
    if (worst <= tolerance) return;
    keep[at] = true;
    simplify_range(in, first, at, tolerance, keep);
    simplify_range(in, at, last, tolerance, keep);
}

// Fewer points within tolerance cell units of the path; never fewer than one.
Polyline simplify(const Polyline& raw, double tolerance) {
    Polyline in;
    // Rounding to whole cell units can put neighbouring points on the same spot. These repeats are
    // dropped even at tolerance 0, where the shape itself is left alone.
    for (const Point& p : raw)
        if (in.empty() || p.x != in.back().x || p.y != in.back().y) in.push_back(p);
    if (in.size() <= 2 || tolerance <= 0.0) return in;
    std::vector<bool> keep(in.size(), false);
    keep.front() = keep.back() = true;
    simplify_range(in, 0, in.size() - 1, tolerance, keep);
    Polyline out;
    for (std::size_t k = 0; k < in.size(); ++k)
        if (keep[k]) out.push_back(in[k]);
    return out;
}

// Record 3 and the indices of the glyphs; false when the words do not fit.
bool assemble(const GlyphMap& glyphs, double tolerance, StrokeFont& font, int& used) {
    font = StrokeFont{};
    std::vector<std::int16_t> words;
    // The blank: the one pen-up word of the advance, shared by every code without a glyph.
    words.push_back(stroke_word(0, kStrokeCell, 0));
    for (int c = 1; c <= kStrokeCodes; ++c) {
        font.start[c] = 1;
        font.end[c] = 1;
    }
    for (const auto& [code, strokes] : glyphs) {
        const int first = static_cast<int>(words.size()) + 1;
        for (const Polyline& raw : strokes) {
            const Polyline p = simplify(raw, tolerance);
            if (p.empty()) continue;
            words.push_back(stroke_word(0, p[0].x, p[0].y));
            // A dot gets a pen-down word on its own spot, since a pen-up word alone would draw
            // nothing.
            if (p.size() == 1) words.push_back(stroke_word(1, p[0].x, p[0].y));
            for (std::size_t k = 1; k < p.size(); ++k) words.push_back(stroke_word(1, p[k].x, p[k].y));
        }
        // The closing pen-up word carries the advance in its x. Ocplot reads the last word of a
        // code for it, so this word must stay the last one.
        words.push_back(stroke_word(0, kStrokeCell, 0));
        // Tested before the indices are stored, so a range never points past the words that record
        // 3 can hold.
        if (static_cast<int>(words.size()) > kStrokeWords) {
            used = static_cast<int>(words.size());
            return false;
        }
        font.start[code] = static_cast<std::int16_t>(first);
        font.end[code] = static_cast<std::int16_t>(words.size());
    }
    for (std::size_t k = 0; k < words.size(); ++k) font.words[static_cast<long>(k + 1)] = words[k];
    used = static_cast<int>(words.size());
    return true;
}

}  // namespace

StrokeFont build_stroke_font(std::string_view jhf_text, std::string_view extras) {
    const std::vector<HersheyGlyph> font = parse_jhf(jhf_text);
    auto hershey = [&](int c) -> const HersheyGlyph* {
        // A code below the blank gives a negative difference, which becomes a huge index and so
        // also answers nullptr.
        const std::size_t k = static_cast<std::size_t>(c - ' ');
        return k < font.size() ? &font[k] : nullptr;
    };
    auto missing = [](int c) {
        return std::runtime_error("stroke font: character " + std::to_string(c) + " has no strokes in the Hershey font");
    };
    std::vector<int> from_font;
    for (int c = '0'; c <= '9'; ++c) from_font.push_back(c);
    for (int c = 'A'; c <= 'Z'; ++c) from_font.push_back(c);
    for (int c = 'a'; c <= 'z'; ++c) from_font.push_back(c);
    for (const char c : kFontSigns) from_font.push_back(static_cast<unsigned char>(c));

    // One scale for every glyph, from the height the needed glyphs span.
    int top = 0, bottom = 0;
    bool any = false;
    for (const int c : from_font) {
        const HersheyGlyph* g = hershey(c);
        // The code further down dereferences these glyphs and their first point without asking
        // again, so a gap must end the build here.
        if (g == nullptr || g->strokes.empty()) throw missing(c);
        for (const auto& stroke : g->strokes)
            for (const auto& [x, y] : stroke) {
                top = any ? std::min(top, y) : y;
                bottom = any ? std::max(bottom, y) : y;
                any = true;
            }
    }
    // Also keeps the division below away from zero.
    if (bottom - top < 4) throw std::runtime_error("stroke font: the Hershey glyphs have no height");
    const double scale = static_cast<double>(kStrokeCell) / (bottom - top);
    // Hershey y grows downwards and cell y upwards. With top -12 and bottom 16, y = 16 becomes 0
    // and y = -12 becomes kStrokeCell.
    auto cell_y = [&](double y) { return static_cast<int>(std::lround((bottom - y) * scale)); };

    GlyphMap glyphs;
    for (const int c : from_font) {
        const HersheyGlyph& g = *hershey(c);
        int lo = g.strokes[0][0].first, hi = lo;
        for (const auto& stroke : g.strokes)
            for (const auto& pt : stroke) {
                lo = std::min(lo, pt.first);
                hi = std::max(hi, pt.first);
            }
        // A glyph wider than the cell is narrowed to it, never cut.
        const double sx = hi > lo ? std::min(scale, kStrokeCell / static_cast<double>(hi - lo)) : scale;
        // Centres the glyph's bounds in the cell, then shifts it until its ink lies inside: with a
        // lowest x of -9 and sx = 1 the offset is at least 9. The second limit can't undo the
        // first, because sx already keeps the ink no wider than the cell.
        double offset = kStrokeCell / 2.0 - (g.left + g.right) / 2.0 * sx;
        offset = std::max(offset, -lo * sx);
        offset = std::min(offset, kStrokeCell - hi * sx);
        std::vector<Polyline> strokes;
        for (const auto& stroke : g.strokes) {
            Polyline p;
            for (const auto& [x, y] : stroke) p.push_back({static_cast<int>(std::lround(x * sx + offset)), cell_y(y)});
            strokes.push_back(p);
        }
        glyphs[c] = strokes;
    }

    // Umlauts: the letter and two dots, each drawn like the font's full stop.
    Polyline dot;
    // The dot is stored relative to its own centre, so it can be set down at any place below. If
    // the font has no full stop, a single point takes its place.
    if (const HersheyGlyph* stop = hershey('.'); stop != nullptr && !stop->strokes.empty()) {
        const auto& first = stop->strokes[0];
        double cx = 0.0, cy = 0.0;
        for (const auto& [x, y] : first) {
            cx += x;
            cy += y;
        }
        cx /= static_cast<double>(first.size());
        cy /= static_cast<double>(first.size());
        for (const auto& [x, y] : first)
            dot.push_back({static_cast<int>(std::lround((x - cx) * scale)), static_cast<int>(std::lround((cy - y) * scale))});
    }
    if (dot.empty()) dot.push_back({0, 0});
    struct Umlaut {
        int code, letter;
        double dot_y;  // Hershey y of the dots' centre
    };
    // Measured downwards from the highest ink of the needed glyphs: one unit below it for
    // capitals, four for small letters. A dot that still reaches over the cell is caught by the
    // check near the end.
    const double cap_dots = top + 1.0;
    const double small_dots = top + 4.0;
    for (const Umlaut u : {Umlaut{142, 'A', cap_dots}, Umlaut{153, 'O', cap_dots}, Umlaut{154, 'U', cap_dots},
                           Umlaut{132, 'a', small_dots}, Umlaut{148, 'o', small_dots}, Umlaut{129, 'u', small_dots}}) {
        std::vector<Polyline> strokes = glyphs.at(u.letter);
        const int y = cell_y(u.dot_y);
        for (const int x : {kStrokeCell / 2 - static_cast<int>(std::lround(4 * scale)),
                            kStrokeCell / 2 + static_cast<int>(std::lround(4 * scale))}) {
            Polyline d;
            for (const Point& p : dot) d.push_back({x + p.x, y + p.y});
            strokes.push_back(d);
        }
        glyphs[u.code] = strokes;
    }

    // Runs after the letters and umlauts are complete, because table entries may include them and
    // are checked against them for duplicates.
    add_extras(extras, cell_y(kHersheyBaseline), glyphs);

    for (const auto& [code, strokes] : glyphs)
        for (const Polyline& p : strokes)
            for (const Point& pt : p)
                if (pt.x < 0 || pt.x > kStrokeCell || pt.y < 0 || pt.y > kStrokeCell)
                    throw std::runtime_error("stroke font: character " + std::to_string(code) +
                                             " does not fit into the character cell");
    for (const int c : kNeededOem)
        if (!glyphs.count(c)) throw std::runtime_error("stroke font: character " + std::to_string(c) + " has no strokes");

    // Curves are simplified only as far as record 3 needs; no glyph is ever left out.
    StrokeFont out;
    int used = 0;
    // Takes the first tolerance whose words fit, so a font that fits as it is keeps its curves in
    // full.
    for (const double tolerance : {0.0, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0})
        if (assemble(glyphs, tolerance, out, used)) return out;
    throw std::runtime_error("stroke font: the glyphs need more than " + std::to_string(kStrokeWords) +
                             " stroke words even with simplified curves");
}

StrokeFont build_stroke_font_file(const std::string& hershey_path) {
    std::ifstream in(hershey_path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // An empty file may pass this test; it then fails in build_stroke_font, because the first
    // needed character, code 48, is not found.
    if (!in || in.bad()) throw std::runtime_error("the Hershey font \"" + hershey_path + "\" cannot be read");
    try {
        return build_stroke_font(text.str());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(hershey_path + ": " + e.what());
    }
}

void write_zgra(const std::string& windows_name, const std::string& hershey_path) {
    // Built before the unit is opened, so a font that can't be built leaves an existing output
    // file untouched.
    const StrokeFont font = build_stroke_font_file(hershey_path);
    const int u = kGeneratorUnit;
    io::IoResult r = io::open(u, windows_name, {io::Status::Replace, io::Form::Unformatted, io::Access::Sequential, 0});
    if (r.ok()) r = io::write_unf(u, {font.start});
    if (r.ok()) r = io::write_unf(u, {font.end});
    if (r.ok()) r = io::write_unf(u, {font.words});
    // After a failed write the partial file is deleted. The first error is the one reported; an
    // error on closing counts only if the writes went well.
    const io::IoResult c = io::close(u, r.ok() ? io::Disposition::Keep : io::Disposition::Delete);
    if (r.ok() && !c.ok()) r = c;
    if (!r.ok()) throw std::runtime_error("ZGRA.DAT cannot be written: " + r.message());
}

int read_zgra(int unit, std::string_view windows_name, StrokeFont& font) {
    // The caller's font is emptied first and filled only after the last check, so any failure
    // leaves an empty font and never a half-read one.
    font = StrokeFont{};
    StrokeFont f;
    io::IoResult r = io::open(unit, windows_name, {io::Status::Old, io::Form::Unformatted, io::Access::Sequential, 0});
    if (!r.ok()) return r.status;
    r = io::read_unf(unit, {f.start});
    if (r.ok()) r = io::read_unf(unit, {f.end});
    if (!r.ok()) {
        io::close(unit);
        // The file ending within the two index records means it is too short, so that gets a
        // status of its own.
        return r.eof() ? io::IOS_SHORT_RECORD : r.status;
    }
    // The stroke words: at most 1250, as many as the file holds.
    std::string bytes;
    r = io::read_record(unit, bytes);
    io::close(unit);
    if (!r.ok() && !r.eof()) return r.status;
    // A missing third record counts as no words. Any code with a range then fails the check below.
    if (r.eof()) bytes.clear();
    if (bytes.size() % 2 != 0) return io::IOS_BAD_DATA;
    const int count = std::min(static_cast<int>(bytes.size() / 2), kStrokeWords);
    for (int k = 1; k <= count; ++k) {
        const auto lo = static_cast<unsigned char>(bytes[static_cast<std::size_t>(2 * k - 2)]);
        const auto hi = static_cast<unsigned char>(bytes[static_cast<std::size_t>(2 * k - 1)]);
        // The low byte comes first whatever the machine: bytes 0x10 0x27 give 0x2710, which is
        // 10000.
        f.words[k] = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
    }
    for (int c = 1; c <= kStrokeCodes; ++c) {
        if (f.end[c] < f.start[c]) continue;
        // Ocplot uses these indices without a check of its own, so a range reaching outside the
        // words read must be refused here.
        if (f.start[c] < 1 || f.end[c] > count) return io::IOS_BAD_DATA;
    }
    font = f;
    return 0;
}

StrokeState& stroke_state() {
    static StrokeState s;
    return s;
}

// Sets the page window and widens one direction until it has the shape of the pixel box, keeping
// the middle in place. With aspect 0.75 and a window of 10 by 10, the width becomes 13.333 and x
// runs from -1.667 to 11.667; on a box 800 by 600 the scale is 60 both ways. A window without
// extent is ignored and the old mapping stays.
void Oscale(float x0, float x1, float y0, float y1) {
    if (std::fabs(x1 - x0) < 0.000001f || std::fabs(y1 - y0) < 0.000001f) return;
    StrokeState& s = stroke_state();
    // A pixel box without extent (a damaged configuration) has no mapping.
    if (!(s.aspect > 0.0f) || s.pxmax == s.pxmin) return;
    s.wx0 = x0;
    s.wx1 = x1;
    s.wy0 = y0;
    s.wy1 = y1;
    if ((y1 - y0) > (x1 - x0) * s.aspect) {
        const float w = (y1 - y0) / s.aspect;
        const float mid = (x0 + x1) / 2.0f;
        s.wx0 = mid - w / 2.0f;
        s.wx1 = mid + w / 2.0f;
    } else {
        const float h = (x1 - x0) * s.aspect;
        const float mid = (y0 + y1) / 2.0f;
        s.wy0 = mid - h / 2.0f;
        s.wy1 = mid + h / 2.0f;
    }
    s.scale = (s.pxmax - s.pxmin) / (s.wx1 - s.wx0);
}

void Oinioli(float pxmin, float pxmax, float pymin, float pymax) {
    StrokeState& s = stroke_state();
    s.pxmin = pxmin;
    s.pxmax = pxmax;
    s.pymin = pymin;
    s.pymax = pymax;
    // A box without width gets aspect 0, which Oscale refuses, so nothing is drawn until a proper
    // box is set.
    s.aspect = pxmax != pxmin ? (pymax - pymin) / (pxmax - pxmin) : 0.0f;
    s.x = s.y = 0.0f;
    s.wx0 = s.wx1 = s.wy0 = s.wy1 = 0.0f;
    s.scale = 0.0f;

    const io::Inquiry q = io::inquire("ZGRA.DAT");
    if (!q.exists) {
        // Without the file the font is empty: text stays invisible, while lines and arcs can still
        // be drawn.
        s.font = StrokeFont{};
        kernutil::Error_Message("Characterfile kann nicht geoeffnet werden!");
        return;
    }
    if (read_zgra(1, "ZGRA.DAT", s.font) != 0) kernutil::Error_Message("Lesefehler in ZGRA.DAT");
}

void Omove(float x, float y) {
    StrokeState& s = stroke_state();
    s.x = x;
    s.y = y;
}

void Oimove(float dx, float dy) {
    StrokeState& s = stroke_state();
    s.x += dx;
    s.y += dy;
}

// Draws from the current point to x, y and makes that the new current point. The old point is
// converted before it is overwritten, and the move happens even if the line is not drawn, so the
// next call goes on from the right place.
void Oplot(float x, float y) {
    StrokeState& s = stroke_state();
    float x1, y1, x2, y2;
    to_pixel(s.x, s.y, x1, y1);
    to_pixel(x, y, x2, y2);
    s.x = x;
    s.y = y;
    if (!(s.scale > 0.0f)) return;  // no mapping set up
    int visible = 0;
    // Shortens the pixel ends to the box in place; the current point was stored in page units and
    // keeps its full value.
    Ochkvec(x1, y1, x2, y2, visible);
    if (visible < 0) return;
    Mdrwvec(nearest(x1), nearest(y1), nearest(x2), nearest(y2));
}

void Oiplot(float dx, float dy) {
    const StrokeState& s = stroke_state();
    Oplot(s.x + dx, s.y + dy);
}

// Width and height are those of one character cell in page units; the angle is in radians, as
// Ocplot hands it straight to cos and sin.
void Ocsize(float width, float height, float angle) {
    StrokeState& s = stroke_state();
    s.char_width = width;
    s.char_height = height;
    s.char_angle = angle;
}

// Draws text from the current point without moving that point. A positive n is the number of
// characters, with blanks where the text is shorter; n = -1 draws one character without the test
// of the whole box and clips each stroke.
void Ocplot(int n, std::string_view text) {
    const StrokeState& s = stroke_state();
    if (n == 0 || n < -1 || !(s.scale > 0.0f)) return;
    const int count = n == -1 ? 1 : n;
    float ox, oy;
    to_pixel(s.x, s.y, ox, oy);
    // Pixels per cell unit: a character width of 2 at scale 60 makes the cell 120 pixels wide.
    const float sx = s.char_width * s.scale / static_cast<float>(kStrokeCell);
    const float sy = s.char_height * s.scale / static_cast<float>(kStrokeCell);
    const float ca = std::cos(s.char_angle);
    const float sa = std::sin(s.char_angle);
    auto place = [&](float px, float py, float& X, float& Y) {
        if (s.char_angle != 0.0f) {
            X = px * ca - py * sa + ox;
            Y = px * sa + py * ca + oy;
        } else {
            X = px + ox;
            Y = py + oy;
        }
    };

    bool clip = true;
    if (n > 0) {
        const float w = static_cast<float>(count * kStrokeCell) * sx;
        const float h = static_cast<float>(kStrokeCell) * sy;
        std::array<float, 4> cx{}, cy{};
        place(0.0f, 0.0f, cx[0], cy[0]);
        place(w, 0.0f, cx[1], cy[1]);
        place(w, h, cx[2], cy[2]);
        place(0.0f, h, cx[3], cy[3]);
        // Ands and ors the side codes of the four corners of the text box. A shared bit puts the
        // whole text beyond one side and it is skipped; no bit at all means it lies inside, and
        // the strokes can go without clipping. The box assumes an advance of one full cell for
        // each character.
        int all = 15, any = 0;
        for (int k = 0; k < 4; ++k) {
            const int c = side(cx[static_cast<std::size_t>(k)], cy[static_cast<std::size_t>(k)]);
            all &= c;
            any |= c;
        }
        if (all != 0) return;
        clip = any != 0;
    }

    const StrokeFont& f = s.font;
    float sum = 0.0f;
    float last_advance = 0.0f;
    float prev_x = ox, prev_y = oy;
    for (int i = 0; i < count; ++i) {
        const int c = i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) : ' ';
        // Backspace steps back by the last advance, so the next character prints over the last
        // one. As an advance is added only when the next character comes, with 40 units the sum
        // goes from 0 to -40 and back to 0.
        if (c == 8) {
            sum -= last_advance;
            continue;
        }
        sum += last_advance;
        last_advance = 0.0f;
        // A code without words draws nothing and takes no width, because its advance has just been
        // set to 0.
        if (c < 1 || c > kStrokeCodes || f.end[c] < f.start[c]) continue;
        for (int k = f.start[c]; k <= f.end[c]; ++k) {
            const int w = f.words[k];
            float X, Y;
            place((sum + static_cast<float>(stroke_x(w))) * sx, static_cast<float>(stroke_y(w)) * sy, X, Y);
            if (stroke_pen(w) == 1) draw_segment(prev_x, prev_y, X, Y, clip);
            // Updated after pen-up words too, since these set the start of the next stroke.
            prev_x = X;
            prev_y = Y;
        }
        last_advance = static_cast<float>(stroke_x(f.words[f.end[c]]));
    }
}

// Intersects the endless line through the two points with an ellipse turned by rotation degrees.
// Answers 0, 1 or 2 points; for 1, a touching line, both array places hold the same point. For 0
// the arrays are left as they were.
int Ozschn2(float x1, float y1, float x2, float y2, float cx, float cy, float ra, float rb, float rotation,
            float xs[2], float ys[2]) {
    if (std::fabs(x2 - x1) < 0.01f && std::fabs(y2 - y1) < 0.01f) return 0;
    const double a = ra, b = rb;
    if (std::fabs(a) < 1e-9 || std::fabs(b) < 1e-9) return 0;
    // Into the frame of the ellipse: centre at the origin, axes along x and y.
    const double r = static_cast<double>(rotation) * 3.14159265358979 / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    auto to_local = [&](double x, double y, double& u, double& v) {
        const double dx = x - cx, dy = y - cy;
        u = dx * c + dy * s;
        v = -dx * s + dy * c;
    };
    auto to_page = [&](double u, double v, float& x, float& y) {
        x = static_cast<float>(cx + u * c - v * s);
        y = static_cast<float>(cy + u * s + v * c);
    };
    double u1, v1, u2, v2;
    to_local(x1, y1, u1, v1);
    to_local(x2, y2, u2, v2);
    const double du = u2 - u1;
    const double dv = v2 - v1;
    double r1 = 0.0, r2 = 0.0;
    int none = 0;
    // A vertical or very steep line has no usable slope, so v is solved for at a fixed u. The test
    // for zero must come first, as it guards the division. With a = b = 5 and k = 3 the equation
    // is 25 v^2 - 400 = 0, so v is 4 and -4.
    if (du == 0.0 || std::fabs(dv / du) > 1000.0) {
        // u = k: (k/a)^2 + (v/b)^2 = 1, taken as a quadratic in v.
        const double k = (u1 + u2) / 2.0;
        Ozquad(a * a, 0.0, b * b * (k * k - a * a), r1, r2, none);
        if (none) return 0;
        to_page(k, r1, xs[0], ys[0]);
        to_page(k, r2, xs[1], ys[1]);
    } else {
        // v = m u + q, multiplied through by a^2 b^2.
        const double m = dv / du;
        const double q = v1 - m * u1;
        Ozquad(b * b + a * a * m * m, 2.0 * a * a * m * q, a * a * (q * q - b * b), r1, r2, none);
        if (none) return 0;
        to_page(r1, m * r1 + q, xs[0], ys[0]);
        to_page(r2, m * r2 + q, xs[1], ys[1]);
    }
    return r1 == r2 ? 1 : 2;
}

// Solves a x^2 + b x + c = 0 with coarse limits. A discriminant within about 0.01 of zero gives a
// double root, and an a below 0.01 makes the equation linear. For 1, -3, 2 the discriminant is 1
// and the roots are 2 and 1. When none is 1 the roots are not set.
void Ozquad(double a, double b, double c, double& root1, double& root2, int& none) {
    none = 0;
    if (std::fabs(a) >= 0.01) {
        const double d = b * b - 4.0 * a * c;
        if (d > 0.01) {
            root1 = (-b + std::sqrt(d)) / (2.0 * a);
            root2 = (-b - std::sqrt(d)) / (2.0 * a);
        } else if (d <= -0.01) {
            none = 1;
        } else {
            root1 = root2 = -b / (2.0 * a);
        }
        return;
    }
    if (std::fabs(b) > 0.01) {
        root1 = root2 = -c / b;
        return;
    }
    none = 1;
}

// Draws the arc if the centre lies in the window or the full ellipse meets the line of one of its
// edges. The edges count as endless lines and start and sweep are not looked at, so drawn = 1
// means the arc was handed on, not that a part of it is visible; Oplot clips the pieces.
void Okreis(float step, float cx, float cy, float ra, float rb, float start, float sweep, float rotation,
            int& drawn) {
    drawn = 0;
    const StrokeState& s = stroke_state();
    const bool inside = cx > s.wx0 && cx < s.wx1 && cy > s.wy0 && cy < s.wy1;
    if (!inside) {
        float xs[2], ys[2];
        const bool cut = Ozschn2(s.wx1, s.wy0, s.wx1, s.wy1, cx, cy, ra, rb, rotation, xs, ys) > 0 ||
                         Ozschn2(s.wx0, s.wy1, s.wx1, s.wy1, cx, cy, ra, rb, rotation, xs, ys) > 0 ||
                         Ozschn2(s.wx0, s.wy0, s.wx0, s.wy1, cx, cy, ra, rb, rotation, xs, ys) > 0 ||
                         Ozschn2(s.wx0, s.wy0, s.wx1, s.wy0, cx, cy, ra, rb, rotation, xs, ys) > 0;
        if (!cut) return;
    }
    Ocircl(step, cx, cy, ra, rb, start, sweep, rotation);
    drawn = 1;
}

// Draws from the current point, so the caller must first move to the start of the arc, or a line
// joins the two. Start and sweep are in radians, step and rotation in degrees.
void Ocircl(float step, float cx, float cy, float ra, float rb, float start, float sweep, float rotation) {
    // A step of 0 would divide by zero; the viewer draws such arcs in steps of 10 degrees.
    if (step <= 0.0f) step = 10.0f;
    const float degrees = sweep * 180.0f / 3.1415927f;
    // The step is fitted to the sweep so that the last point falls on the end of the arc: 92
    // degrees in steps of 10 give 9 segments of about 10.2 degrees. At least one segment is drawn.
    const int count = std::max(1, static_cast<int>(std::lround(degrees / step)));
    const float segment = sweep / static_cast<float>(count);
    const float r = rotation * 3.1415927f / 180.0f;
    const float c = std::cos(r), sn = std::sin(r);
    for (int k = 1; k <= count; ++k) {
        const float t = start + static_cast<float>(k) * segment;
        const float px = ra * std::cos(t);
        const float py = rb * std::sin(t);
        Oplot(cx + px * c - py * sn, cy + px * sn + py * c);
    }
}

void Mdrwvec(float x1, float y1, float x2, float y2) {
    std::int32_t v3 = 0, v5 = 0;
    float v66 = 1.0f;
    Lbcget(3, v3);
    Lbcget(5, v5);
    Lbcget(66, v66);
    // A damaged configuration must not turn every line into a division by zero.
    if (!(v66 > 0.0f)) v66 = 1.0f;
    // If value 5 is less than value 3, y is mirrored: with 479 for value 3, y = 0 becomes 479.
    // Both ends must be turned alike.
    if (v5 < v3) {
        y1 = static_cast<float>(v3) - y1;
        y2 = static_cast<float>(v3) - y2;
    }
    const metcom& m = metcom_area();
    // Line types 2 to 5 select a dash pattern; any other type keeps all bits set.
    std::uint16_t dash = 0xFFFF;
    switch (m.line_type) {
        case 2: dash = 0xCCCC; break;
        case 3: dash = 0xFFF0; break;
        case 4: dash = 0xFF00; break;
        case 5: dash = 0xC7F8; break;
        default: break;
    }
    ui::Canvas& canvas = ui::screen();
    canvas.set_line_style(dash);
    const int X1 = static_cast<int>(std::lround(x1 / v66));
    const int X2 = static_cast<int>(std::lround(x2 / v66));
    const int Y1 = static_cast<int>(std::lround(y1));
    const int Y2 = static_cast<int>(std::lround(y2));
    Lmline(X1, Y1, X2, Y2, m.colour, 1);
    // Thick lines are copies set one pixel aside, across the longer direction: a line from (0,0)
    // to (10,3) is shifted in y. Pens 3 and 4 give two lines, 5 and above three.
    const bool across_y = std::abs(X2 - X1) > std::abs(Y2 - Y1);
    auto aside = [&](int d) {
        if (across_y)
            Lmline(X1, Y1 + d, X2, Y2 + d, m.colour, 1);
        else
            Lmline(X1 + d, Y1, X2 + d, Y2, m.colour, 1);
    };
    if (m.pen >= 3) aside(-1);
    if (m.pen >= 5) aside(1);
    // The style stays with the shared canvas, so it is put back for whatever is drawn next.
    canvas.set_line_style(0xFFFF);
}

// Insertion sort by x that carries y along; points with equal x keep their order. The count is
// limited to the shorter of the two spans.
void Osorpoi(std::span<float> x, std::span<float> y, int n) {
    const int count = std::min({n, static_cast<int>(x.size()), static_cast<int>(y.size())});
    for (int i = 1; i < count; ++i) {
        const float kx = x[static_cast<std::size_t>(i)], ky = y[static_cast<std::size_t>(i)];
        int j = i - 1;
        while (j >= 0 && x[static_cast<std::size_t>(j)] > kx) {
            x[static_cast<std::size_t>(j + 1)] = x[static_cast<std::size_t>(j)];
            y[static_cast<std::size_t>(j + 1)] = y[static_cast<std::size_t>(j)];
            --j;
        }
        x[static_cast<std::size_t>(j + 1)] = kx;
        y[static_cast<std::size_t>(j + 1)] = ky;
    }
}

// Clips a pixel line to the box. Result 1 means the ends now hold the visible part, in their old
// direction; -1 means nothing is visible and the ends are unchanged.
void Ochkvec(float& x1, float& y1, float& x2, float& y2, int& result) {
    const StrokeState& s = stroke_state();
    result = -1;
    if ((side(x1, y1) & side(x2, y2)) != 0) return;
    auto clamp_pair = [](float& a, float& b, float lo, float hi) {
        // Of the four sorted values the middle two bound the overlap: -5 and 50 against 0 to 100
        // give 0 and 50. This holds only because lines beyond one side have already left above.
        std::array<float, 4> v{a, b, lo, hi};
        std::sort(v.begin(), v.end());
        if (a <= b) {
            a = v[1];
            b = v[2];
        } else {
            a = v[2];
            b = v[1];
        }
    };
    // Upright and level lines are handled apart, because the general case divides by the
    // difference in x and by the slope.
    if (std::fabs(x2 - x1) <= 0.01f) {
        clamp_pair(y1, y2, s.pymin, s.pymax);
        result = 1;
        return;
    }
    if (std::fabs(y2 - y1) <= 0.01f) {
        clamp_pair(x1, x2, s.pxmin, s.pxmax);
        result = 1;
        return;
    }
    const float m = (y2 - y1) / (x2 - x1);
    const float c = y1 - m * x1;
    const float yl = m * s.pxmin + c;
    const float yr = m * s.pxmax + c;
    if ((yl < s.pymin && yr < s.pymin) || (yl > s.pymax && yr > s.pymax)) return;
    // Six points of the endless line: the two ends and the crossings with the four edges. Sorted
    // by x, the third and fourth bound what segment, height and width of the box have in common.
    // For (-50,0) to (50,50) in a box of 0 to 100, the x values are -50, -50, 0, 50, 100, 150, so
    // (0,25) to (50,50) remains.
    std::array<float, 6> px{x1, x2, (s.pymin - c) / m, (s.pymax - c) / m, s.pxmin, s.pxmax};
    std::array<float, 6> py{y1, y2, s.pymin, s.pymax, yl, yr};
    Osorpoi(px, py, 6);
    const bool forward = x1 <= x2;
    float a1 = px[2], b1 = py[2], a2 = px[3], b2 = py[3];
    // Sorting lost the direction of a line drawn from right to left; the swap restores it, so each
    // end keeps its role.
    if (!forward) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    // If the three ranges have nothing in common, the middle two points lie outside the box and
    // are dropped here.
    if (beyond_one_side(a1, b1, a2, b2)) return;
    // Computed crossings can miss the edge by a rounding error, so the ends are forced onto the
    // box.
    x1 = std::clamp(a1, s.pxmin, s.pxmax);
    y1 = std::clamp(b1, s.pymin, s.pymax);
    x2 = std::clamp(a2, s.pxmin, s.pxmax);
    y2 = std::clamp(b2, s.pymin, s.pymax);
    result = 1;
}

}  // namespace orv::mask
