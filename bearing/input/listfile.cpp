/*
 * Writes the list file ARB2 line by line and later replays it into the shared listing. The writers
 * pass their text through put, which gives each line a fixed width, and mix in control lines that
 * start with "$". Ausdru reads the lines back in order and turns the control lines into listing
 * calls, so a change to a control line's form must be made on both sides. Both sides use the unit
 * from list_unit(), and list_file() keeps the unit numbers and the table flag.
 */
#include "bearing/input/listfile.h"

#include "bearing/oldlib/replay.h"
#include "bearing/oldlib/texts.h"
#include "bearing/oldlib/window.h"
#include "masklib/screen/screen.h"
#include "masklib/services/listing.h"
#include "masklib/services/openan.h"
#include "outside/kernutil.h"
#include "platform/io/units.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace orv::bearing {

namespace {

// Longer text is cut and shorter text padded, so that every record has the 72 characters Ausdru
// reads.
void put(std::string_view text) {
    std::string line(text.substr(0, std::min<std::size_t>(text.size(), 72)));
    line.resize(72, ' ');
    io::write(list_unit(), "(A72)", {std::string_view(line)});
}

void blank_result(int type, int subtype) {
    int result = 0;
    mask::Zeilzn(type, subtype, result, 1, " ");
}

// A reservation line: "$" and a count that reads; false for anything else.
bool reservation(const std::string& line, std::int32_t& n) {
    // The second character is tested before the read: "$12" gives 12 and "$-3" gives -3, while
    // "$UEBER" and "$30" are refused.
    if (line.size() < 2 || line[0] != '$') return false;
    if (line[1] != ' ' && line[1] != '-' && line[1] != '1' && line[1] != '2') return false;
    return io::read_internal(line, "(1X,I2)", {n}) == 0;
}

}  // namespace

ListFile& list_file() {
    static ListFile f;
    return f;
}

void keep_work_units() {
    const mask::Units& u = mask::commal().units;
    // The order here must match restore_work_units; the second entry is the unit of ARB2.
    list_file().units = {u.run_params, u.description, u.unit9, u.names};
}

// Until keep_work_units has run, this writes the starting values 7, 8, 9 and 4 into the library's
// words.
void restore_work_units() {
    mask::Units& u = mask::commal().units;
    const auto& k = list_file().units;
    u.run_params = k[0];
    u.description = k[1];
    u.unit9 = k[2];
    u.names = k[3];
}

int list_unit() { return mask::commal().units.description; }

void Drzeil(std::string_view line, int p) {
    // A zero or negative p gives an empty line, which put then fills with blanks.
    std::string s(line.substr(0, std::min<std::size_t>(line.size(), static_cast<std::size_t>(std::max(p, 0)))));
    put(s);
}

void Drleer() {
    // A count of 1 reserves nothing in Ausdru, but being positive it ends a table that is still
    // flagged.
    put("$ 1");
    put("");
}

void Drfrei(int n) {
    std::string s;
    // n must stay within -9 to 29: 5 becomes "$ 5", whereas 30 would become "$30" and be listed as
    // text.
    io::write_internal(s, "('$',I2)", {static_cast<std::int32_t>(n)});
    put(s);
}

void Druebe(int t, int n) {
    Drfrei(n);
    Drleer();
    // The heading text must follow directly, because Ausdru takes the next line as the heading
    // without looking at it.
    put("$UEBER");
    put(text_of(t));
    Drleer();
}

void Drueb2(int t, int n) {
    Drfrei(n);
    put(text_of(t));
    Drleer();
}

void Drueb3(int t, int n, int k) {
    Drfrei(n);
    Drleer();
    put("$UEBER");
    std::string number;
    io::write_internal(number, "(I2)", {static_cast<std::int32_t>(k)});
    // The number is two wide, so k = 3 follows the text after two blanks. Text longer than 69
    // characters would push digits past the 72-character cut.
    put(text_of(t) + " " + number);
    Drleer();
}

void Drtbue(int t, int m) {
    // Room for the m heading lines, the rule below them and one more line.
    Drfrei(m + 2);
    put("$TBON");
    int longest = 0, leftmost = 80;
    for (int k = t; k < t + m; ++k) {
        const std::string text = text_of(k);
        longest = std::max(longest, static_cast<int>(text.size()));
        const auto at = text.find_first_not_of(' ');
        if (at != std::string::npos) leftmost = std::min(leftmost, static_cast<int>(at) + 1);
        put(text);
    }
    std::string rule(80, ' ');
    // The rule spans from the leftmost used column to the longest line: a single heading of three
    // blanks and "x [m]" gets dashes in columns 4 to 8.
    for (int c = leftmost; c <= longest; ++c) rule[static_cast<std::size_t>(c - 1)] = '-';
    if (leftmost > 1) rule[0] = '\xFF';
    Drzeil(rule, longest);
    put("$TBOF");
}

void Ausdru(int program) {
    restore_work_units();
    ListFile& f = list_file();
    int lines = 1, pages = 0;
    const int unit = list_unit();
    auto next = [&](std::string& line) {
        line.clear();
        const io::IoResult r = io::read(unit, "(A72)", {line});
        if (r.ok()) return true;
        // The end of the file is the normal end; anything else would pass a cut
        // listing off as complete.
        if (r.status > 0) kernutil::Error_Message("ARB2: " + r.message());
        return false;
    };
    for (std::string line; next(line);) {
        line.resize(std::max<std::size_t>(line.size(), 72), ' ');
        if (line.compare(0, 6, "$UEBER") == 0) {
            std::string heading;
            // A file that ends right after "$UEBER" ends the listing here.
            if (!next(heading)) return;
            heading.resize(72, ' ');
            int result = 0;
            mask::Zeilzn(30, 0, result, mask::Lmstrl(72, heading), heading);
            continue;
        }
        if (line.compare(0, 5, "$AUSO") == 0) {
            blank_result(23, 2);
            continue;
        }
        if (line.compare(0, 6, "$GRAPH") == 0) {
            // The loop has no branch for plot records, so Gramet has to consume them up to
            // "$PLOTE".
            Gramet();
            // A picture counts as a full page: 40 becomes 140, and the next counted line makes
            // 141, which raises the page number and leaves 41.
            lines += 100;
            continue;
        }
        lines += 1;
        if (lines > 100) {
            pages += 1;
            if (program == 1)
                Anzeig(3, 1, 0, 2, 2, pages, 0.0f);
            else
                Anzeig(3, 2, 0, 6, 6, pages, 0.0f);
            lines -= 100;
        }
        std::int32_t n = 0;
        if (reservation(line, n)) {
            // Only the first positive reservation after a table triggers the closing call;
            // negative counts leave the flag set.
            if (n > 0 && f.table_flag == 1) {
                blank_result(15, 0);
                f.table_flag = 0;
            }
            if (std::abs(n) > 1) blank_result(9, std::abs(n));
        } else if (line.compare(0, 5, "$TBON") == 0) {
            blank_result(13, 0);
            f.table_flag = 1;
        } else if (line.compare(0, 5, "$TBOF") == 0) {
            blank_result(14, 0);
            f.table_flag = 1;
        } else {
            mask::Fnwz7(mask::Lmstrl(72, line), line);
        }
    }
}

}  // namespace orv::bearing
