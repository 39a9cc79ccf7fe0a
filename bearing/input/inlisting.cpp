/*
 * Turns the input data in the shared area bcapcm_area() into a printed listing, one function per
 * section. A section returns at once unless its option word is 1; otherwise it writes a heading
 * with Druebe, its lines through Line and Drzeil, and closes with blank lines. Geninp opens ARB2,
 * runs the seven sections in a fixed order, then either leaves the file open behind "$AUSO" or
 * reopens it and hands it to Ausdru. Bcapl must read ARB1 with Datinp before that, because the
 * sections take their values from the shared area.
 */
#include "bearing/input/inlisting.h"

#include "bearing/input/listfile.h"
#include "bearing/input/plots.h"
#include "bearing/input/record.h"
#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/texts.h"
#include "bearing/oldlib/window.h"
#include "masklib/screen/screen.h"
#include "masklib/services/listing.h"
#include "masklib/services/openan.h"
#include "platform/io/format.h"

#include <string>

namespace orv::bearing {

namespace {

// A work line of 80 blanks with texts and formatted fields placed by column.
class Line {
public:
    Line() : s_(80, ' ') {}
    Line& put(int column, const std::string& t) {
        // Columns count from 1, and text running past column 80 is cut: put(79, "abc") stores only
        // "a" and "b".
        for (std::size_t i = 0; i < t.size() && static_cast<std::size_t>(column - 1) + i < s_.size(); ++i)
            s_[static_cast<std::size_t>(column - 1) + i] = t[i];
        return *this;
    }
    Line& text(int column, int number) { return put(column, text_of(number)); }
    // The format counts from the given column, and its blanks overwrite too: "(F9.2,1X,F9.2)" at
    // 32 replaces all of columns 32 to 50.
    Line& field(int column, std::string_view format, std::initializer_list<io::OutItem> items) {
        std::string f;
        io::write_internal(f, format, items);
        return put(column, f);
    }
    void blank_from(int column) {
        for (std::size_t i = static_cast<std::size_t>(column - 1); i < s_.size(); ++i) s_[i] = ' ';
    }
    void write(int length) const { Drzeil(s_, length); }

private:
    std::string s_;
};

int length_of(int number) { return static_cast<int>(text_of(number).size()); }

}  // namespace

void Oschig() {
    const bcapcm& b = bcapcm_area();
    if (b.options[1] != 1) return;
    Druebe(192, 10);
    Drtbue(195, 1);
    // Index 0 is the ground line, whose name Geninp sets before the sections run, so this loop
    // starts one lower than the one in Oschik.
    for (int i = 0; i <= b.layers; ++i) {
        for (int j = 1; j <= b.points[i]; ++j) {
            Line line;
            if (j == 1) {
                const std::string_view name = b.layer_name[i].view();
                line.field(1, "(I3,1X,A20)", {std::int32_t{i}, name.substr(0, 20)});
                // The name begins in column 5, so a length of 3 keeps columns 5 to 7 and blanks
                // from 8. This has to come before the coordinates are placed, or it would erase
                // them.
                line.blank_from(Strlen(name) + 5);
            }
            line.field(32, "(F9.2,1X,F9.2)", {b.x[i][j], b.y[i][j]});
            line.write(50);
        }
        Drleer();
    }
}

void Oschik() {
    const bcapcm& b = bcapcm_area();
    if (b.options[1] != 1) return;
    Druebe(197, 10);
    Drtbue(199, 2);
    for (int i = 1; i <= b.layers; ++i)
        Line()
            .field(1, "(4X,I3,5X,F7.2,3X,F7.2,3X,F8.3,10X,F6.2)",
                   {std::int32_t{i}, b.soil[i][1], b.soil[i][2], b.soil[i][3], b.soil[i][4]})
            .write(56);
    Drleer();
}

void Ogrund() {
    const bcapcm& b = bcapcm_area();
    // The option alone is not enough: the data must also be switched on, as with the loads in
    // Olaste.
    if (b.options[2] != 1 || b.switches[1] != 1) return;
    Druebe(193, 10);
    Drtbue(205, 1);
    for (int k = 1; k <= b.water_points; ++k) Line().field(1, "(9X,F8.2,3X,F8.2)", {b.wx[k], b.wy[k]}).write(28);
    Drleer();
}

void Olaste() {
    const bcapcm& b = bcapcm_area();
    if (b.options[3] != 1 || b.switches[3] != 1) return;
    Druebe(206, 10);
    Drtbue(209, 2);
    for (int k = 1; k <= b.load_rows; ++k)
        Line()
            .field(1, "(F8.2,1X,F8.2,7X,F9.2,3X,F9.2)", {b.load[k][1], b.load[k][2], b.load[k][3], b.load[k][4]})
            .write(45);
    Drleer();
}

void Ofunda() {
    const bcapcm& b = bcapcm_area();
    if (b.options[4] != 1) return;
    Druebe(194, 10);
    // The shape word picks the text, 1 giving text 59 and 2 giving text 60; only shape 2 has a
    // length to print.
    const int shape = 58 + b.switches[4];
    const int first = length_of(shape);
    Line line;
    line.text(1, shape);
    if (b.switches[4] == 2) {
        const int second = length_of(57);
        // The columns follow from the text lengths. With lengths 10 and 6, the comma stands in 11,
        // text 57 in 13 to 18 and the number in 21 to 28, which is the written length 10 + 6 + 12.
        line.put(first + 1, ", ").text(first + 3, 57).field(first + second + 5, "(F8.2)", {b.length});
        line.write(first + second + 12);
    } else {
        line.write(first);
    }
    Drleer();
    Line().text(1, 215).field(38, "(2X,F8.2,2X,F8.2)", {b.fu[1], b.fu[2]}).write(57);
    Line().text(1, 216).field(38, "(2X,F8.2,2X,F8.2)", {b.fu[3], b.fu[4]}).write(57);
    Drleer();
    Line().text(1, 218).field(37, "(2X,F9.3)", {b.fu[5]}).write(47);
    Drleer();
    Line().text(1, 219).field(39, "(2X,F10.2)", {b.fu[6]}).write(50);
    Line().text(1, 220).field(39, "(2X,F10.2)", {b.fu[7]}).write(50);
    Drleer();
}

void Oberar() {
    const bcapcm& b = bcapcm_area();
    if (b.options[5] != 1) return;
    Druebe(207, 10);
    const int task = 274 + b.switches[5];
    // The sum of both lengths reaches the end of the task text only while text 274 is 18
    // characters long, since the task text starts in column 19.
    Line().text(1, 274).text(19, task).write(length_of(274) + length_of(task));
    if (b.switches[5] == 2) Line().text(1, 277).field(31, "(F5.2)", {b.safety}).write(35);
    Drleer();
    const int method = 72 + b.switches[6];
    Line()
        .put(1, text_of(278) + text_of(method) + text_of(279))
        .write(length_of(278) + length_of(method) + length_of(279));
    Drleer();
}

void Ogeome() {
    if (bcapcm_area().options[6] != 1) return;
    // 29 lines is the largest reservation that Ausdru still recognises as one.
    Druebe(198, 29);
    Grawin(23, 2);
    Pgeoma();
    Graclo(0, 0);
    Drleer();
    Drleer();
}

void Geninp(int flag) {
    bcapcm& b = bcapcm_area();
    // This must precede list_unit(), which reads the unit word being restored here.
    restore_work_units();
    b.layer_name[0] = Chars<80>(std::string_view("GOK\0", 4));
    const int kind = flag == 1 ? 1 : 2;
    const int first = flag == 1 ? 2 : 6;
    const int last = flag == 1 ? 1 : 4;
    const int unit = list_unit();
    int istat = 0;
    mask::Openan(unit, istat, 4, "ARB2", mask::kUnknown, mask::kFormatted, mask::kSequential, 0, 4);
    // The table order is the order of the listing. Switched-off sections are called as well and
    // return at once, so the progress display still counts from 1 to 7.
    void (*const sections[])() = {Oschig, Oschik, Ogrund, Olaste, Ofunda, Oberar, Ogeome};
    for (int k = 1; k <= 7; ++k) {
        Anzeig(3, kind, 0, first, last, k, 0.0f);
        sections[k - 1]();
    }
    if (flag == 2) {
        Drzeil("$AUSO", 5);
        return;
    }
    int status = 0;
    // Ausdru reads from the current line onward, so the file is closed and reopened first;
    // otherwise reading would begin behind the last line written.
    mask::Closan(unit, status);
    mask::Openan(unit, istat, 4, "ARB2", mask::kUnknown, mask::kFormatted, mask::kSequential, 0, 4);
    Ausdru(1);
    wincom_area().centred = 0;
    mask::Eas();
    mask::Closan(unit, status);
}

void Bcapl(int /*flag*/, int& status) {
    gracom& g = gracom_area();
    const mask::Units& u = mask::commal().units;
    g.output_mode = 3;
    g.record_switch = kRecordMode;
    // The plot area gets its unit from the same word that list_unit() reads, so plot records and
    // text lines go to one file. It has to be set before Ogeome draws.
    g.list_unit = u.description;
    int istat = 0;
    mask::Openan(u.run_params, istat, 4, "ARB1", mask::kOld, mask::kUnformatted, mask::kSequential, 0, 4);
    Datinp(u.run_params, status);
    mask::Closan(u.run_params, istat);
    mask::Potxa(status, 0, 2, 0, "");
    Anzeig(2, 1, 0, 280, 281, 0, 0.0f);
    Geninp(1);
    int result = 0;
    mask::Zeilzn(2, 0, result, 1, " ");
}

}  // namespace orv::bearing
