/*
 * Reads one recorded picture from the list file and draws it again by calling the plot primitive
 * that belongs to each tag. Gramet opens the output with Pofnz, takes the window from the record
 * after the "$GRAPH" lines and hands it to Grawou, then works through the records in file order,
 * since scale and current point carry over from one to the next. At "$PLOTE" or the end of the
 * file it closes the unit and writes the picture's references.
 */
#include "bearing/oldlib/replay.h"

#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/texts.h"
#include "bearing/oldlib/window.h"
#include "masklib/services/listing.h"
#include "masklib/services/openan.h"
#include "platform/io/format.h"
#include "platform/io/units.h"

#include <algorithm>
#include <array>
#include <string>

namespace orv::bearing {

namespace {

// The end mark takes one of the 72 places, which leaves 71 for the text.
inline constexpr int kMaxText = 71;

// False at the end of the file or on a failed read; Gramet's loops stop on it.
bool next_record(std::string& record) {
    record.clear();
    return io::read(gracom_area().list_unit, "(A72)", {record}).ok();
}

std::string tag_of(const std::string& record) {
    // A short record is padded to six characters, so that tags ending in a blank, such as "$MOVE
    // ", still compare equal.
    std::string t = record.substr(0, std::min<std::size_t>(6, record.size()));
    t.resize(6, ' ');
    return t;
}

// The fields of a record; one that does not read leaves the record undrawn.
template <typename... T>
bool fields(const std::string& record, std::string_view fmt, T&... v) {
    return io::read_internal(record, fmt, {io::InItem(v)...}) == 0;
}

// Each value takes three columns: 80, 10, 10, 21, 0 become " 80 10 10 21  0".
std::string six_i3(std::initializer_list<std::int32_t> values) {
    std::string s;
    std::vector<io::OutItem> items(values.begin(), values.end());
    io::write_internal(s, "(6I3)", io::OutItems(items));
    return s;
}

}  // namespace

void Gramet() {
    gracom& g = gracom_area();
    // Must come before any primitive is called: with recording still on, they would append to the
    // list file being read instead of drawing.
    g.record_switch = 0;
    mask::Fnwz7(2, "  ");
    std::string name, path;
    int unit = 0, status = 0, path_length = 0;
    mask::Pofnz(0, name, 1, unit, status, path, path_length);

    std::string record;
    std::int32_t row = 0, column = 0;
    bool more = true;
    do {
        more = next_record(record);
    } while (more && tag_of(record) == "$GRAPH");
    if (more) {
        // This record is taken as the window whatever its tag; if its numbers do not read, row and
        // column are 0.
        if (!fields(record, "(6X,2I6)", row, column)) row = column = 0;
        Grawou(path_length, path, unit, row, column);
        g.pictures += 1;
        Winclr(5, 0);
    }

    while (more && next_record(record)) {
        const std::string tag = tag_of(record);
        float x = 0, y = 0, a = 0, b = 0, c = 0, d = 0;
        std::int32_t i1 = 0, i2 = 0, i3 = 0, i4 = 0, i5 = 0, i6 = 0, i7 = 0;
        if (tag == "$PLOTE") {
            Graclo(0, 0);
            break;
        } else if (tag == "$SCALE") {
            if (fields(record, "(6X,4E15.8)", a, b, c, d)) Grascl(a, b, c, d);
        } else if (tag == "$MSTAB") {
            // Gramst changes its arguments, but only the scale it stores in the plot state is used
            // here.
            if (fields(record, "(6X,4E15.8)", a, b, c, d)) Gramst(a, b, c, d);
        } else if (tag == "$MBALK") {
            if (fields(record, "(6X,2I5,2F12.5,3I5)", i1, i2, a, b, i3, i4, i5)) Grablk(i1, i2, a, b, i3, i4, i5);
        } else if (tag == "$POINT") {
            // Two integers are read though Grapst writes one; the second comes from the blank rest
            // of the line and is not used.
            if (fields(record, "(6X,2E15.8,2I6)", x, y, i1, i2)) Grapst(x, y, i1);
        } else if (tag == "$MOVE ") {
            if (fields(record, "(6X,2E15.8)", x, y)) Gramov(x, y);
        } else if (tag == "$PLOT ") {
            if (fields(record, "(6X,2E15.8,2I6)", x, y, i1, i2)) Graplt(x, y, i1);
        } else if (tag == "$PLSS ") {
            if (fields(record, "(6X,2E15.8,2I6)", x, y, i1, i2)) Grapss(x, y, i1, i2);
        } else if (tag == "$CIRCL") {
            if (fields(record, "(6X,3E15.8,3I6)", a, b, c, i1, i2, i3)) Gracrc(a, b, c, i1, i2, i3);
        } else if (tag == "$TEXTI") {
            if (fields(record, "(6X,2F10.3,7I6)", x, y, i1, i2, i3, i4, i5, i6, i7))
                Gratxi(i1, i2, x, y, i3, i4, i5, i6, i7);
        } else if (tag == "$MTEXT") {
            if (fields(record, "(6X,5I6)", i1, i2, i3, i4, i5)) Gramtx(i1, i2, i3, i4, i5);
        } else if (tag == "$PENNR") {
            if (fields(record, "(6X,I6)", i1)) Grapen(i1);
        } else if (tag == "$POLYF") {
            const bool ok = fields(record, "(6X,4I6)", i1, i2, i3, i4);
            const std::int32_t n = ok ? i1 : 0;
            // The point list holds 100 points: a longer list is read past, a negative
            // count draws nothing.
            const int kept = std::clamp<std::int32_t>(n, 0, kPlotPoints);
            // All n lines must be consumed to reach the next tag: with n = 120, 100 points are
            // kept and 20 only read. A point that does not read becomes (0, 0), which keeps the
            // others in their places.
            for (int i = 1; i <= std::max<std::int32_t>(n, 0) && more; ++i) {
                more = next_record(record);
                if (more && i <= kept && !fields(record, "(2E15.8)", g.px[i], g.py[i])) g.px[i] = g.py[i] = 0.0f;
            }
            if (more && ok && n >= 0) Grapfl(kept, i2, i3, i4);
        } else if (tag == "$TEXT ") {
            const bool ok = fields(record, "(6X,2F10.3,7I6)", x, y, i1, i2, i3, i4, i5, i6, i7);
            // The text line is read even when its header failed, so that it is not mistaken for a
            // record.
            more = next_record(record);
            if (more && ok) {
                // The text ends within the 72-character line.
                const int n = std::clamp<std::int32_t>(i7, 0, kMaxText);
                std::array<char, 73> text{};
                text.fill(' ');
                std::copy_n(record.begin(), std::min<std::size_t>(record.size(), 72), text.begin());
                // With n = 5 the mark lands on index 5, and Gratxt takes the five characters
                // before it; the blanks behind a short line count as text up to n.
                text[static_cast<std::size_t>(n)] = kEndMark;
                Gratxt(i1, i2, x, y, i3, std::string_view(text.data(), 72), i4, i5, i6);
            }
        }
    }

    int istat = 0;
    mask::Closan(unit, istat);
    // Here row - 2 is the last text row of the window, as open_window computed it.
    mask::write_picture_references(six_i3({80, 10, 10, row - 2, 0}), six_i3({column, row, 79, 3, 25, 80}), row - 2,
                                   name);
}

}  // namespace orv::bearing
