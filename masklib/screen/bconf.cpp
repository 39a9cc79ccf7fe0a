/*
 * Keeps the configuration file BCONF in memory twice, as 80-column text lines and as a table of
 * numbered values, both in the one Bconf that bconf() returns. Lbconf reads all lines first and
 * then fills the table from them by the kFill list. Sbconf writes back the text lines and takes
 * nothing from the table, so a changed value reaches the file only if its line is changed too. The
 * reading routines take blank-separated tokens and give a missing one as zero, not as an error.
 */
#include "masklib/screen/bconf.h"

#include "masklib/services/openan.h"
#include "outside/kernutil.h"
#include "platform/io/iostat.h"
#include "platform/io/units.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace orv::mask {

namespace {

struct Token {
    int start = 0;  // 1-based first character; 0 when there is no such token
    int length = 0;
};

// The k-th run of non-blanks that a blank follows within the first n characters.
Token find_token(int k, int n, const std::string& line) {
    // The blank behind a token is required: in "5 12" the second token is not found, in "5 12 " it
    // is {3, 2}. Lines padded to 80 columns normally supply that blank.
    const int m = std::min(n, static_cast<int>(line.size()));
    int count = 0;
    int i = 1;
    while (i <= m) {
        while (i <= m && line[static_cast<std::size_t>(i - 1)] == ' ') ++i;
        if (i > m) break;
        const int start = i;
        while (i <= m && line[static_cast<std::size_t>(i - 1)] != ' ') ++i;
        if (i > m) break;  // runs to the end without a blank behind it
        if (++count == k) return {start, i - start};
    }
    return {};
}

std::string line_text(int n) {
    const auto& l = bconf().line[n];
    return std::string(l.data(), l.size());
}

void set_line(int n, const std::string& text) {
    auto& l = bconf().line[n];
    l.fill(' ');
    std::memcpy(l.data(), text.data(), std::min(text.size(), l.size()));
}

// A token that is there but cannot be read marks its line as damaged.
std::int32_t token_int(int ln, int k, int& damaged) {
    std::int32_t v = 0;
    // Idpint also returns true for a missing token, so a short line passes with zeros. Only the
    // first damaged line is kept for the message.
    if (!Idpint(v, k, 80, line_text(ln)) && damaged == 0) damaged = ln;
    return v;
}

std::int32_t token_real_bits(int ln, int k, int& damaged) {
    std::string l = line_text(ln);
    float f = 0.0F;
    if (!Idprea(f, k, 80, l) && damaged == 0) damaged = ln;
    // Idprea turns control characters into blanks; storing the line again keeps that change, so
    // Sbconf writes the blanks too.
    set_line(ln, l);
    std::int32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Which value table entries each line fills, in the order the table is filled.
struct Fill {
    int line;
    int first_token;
    int count;
    int first_value;
    bool real;
};
constexpr Fill kFill[] = {
    {1, 1, 1, 1, false},   {2, 1, 2, 64, true},    {3, 1, 4, 2, false},
    {4, 1, 1, 66, true},   {5, 1, 6, 6, false},    {6, 1, 1, 12, false},
    {7, 1, 1, 13, false},  {8, 1, 2, 77, true},    {9, 1, 1, 14, false},
    {10, 1, 1, 15, false}, {11, 1, 1, 16, false},  {12, 1, 3, 17, false},
    {13, 1, 3, 20, false}, {14, 1, 6, 23, false},  {15, 1, 5, 29, false},
    {16, 1, 3, 34, false}, {17, 1, 1, 63, false},  {18, 1, 5, 37, false},
    {19, 1, 16, 42, false}, {19, 17, 3, 74, false}, {20, 1, 1, 58, false},
    {21, 1, 4, 59, false}, {30, 1, 7, 67, false},  {30, 8, 3, 86, false},
    {33, 1, 1, 85, false},
};

}  // namespace

Bconf::Bconf() {
    for (auto& l : line) l.fill(' ');
    value.fill(0);
}

Bconf& bconf() {
    static Bconf b;
    return b;
}

// On failure the unit is already closed and the message given, so a caller only has to return. On
// success the unit stays open and each line has exactly 80 characters.
bool read_bconf_lines(int unit, std::vector<std::string>& lines) {
    lines.assign(kBconfLines, std::string());
    for (int ln = 1; ln <= kBconfLines; ++ln) {
        std::string& text = lines[static_cast<std::size_t>(ln - 1)];
        const io::IoResult r = io::read(unit, "(a)", {text});
        if (!r.ok()) {
            // A cut file would leave colours and pixel box at zero without a word.
            io::close(unit);
            kernutil::Error_Message_Openan("BCONF", r.status == io::IOS_EOF ? io::IOS_SHORT_RECORD : r.status);
            Chaiet("ENDE ");
            return false;
        }
        text.resize(80, ' ');
    }
    return true;
}

void bconf_damaged(int unit, int line) {
    io::close(unit);
    kernutil::Error_Message_Openan("BCONF, Zeile " + std::to_string(line), io::IOS_BAD_DATA);
    Chaiet("ENDE ");
}

void Lbconf(int& istat, int unit, int spare) {
    Openan(unit, istat, 5, "BCONF", kOld, kFormatted, kSequential, 0, 0, spare);
    if (!io::is_open(unit)) return;  // quiet case: the caller decides
    std::vector<std::string> lines;
    if (!read_bconf_lines(unit, lines)) return;
    // Nothing is stored before every line has been read, so a file cut short leaves the former
    // lines and values as they were.
    for (int ln = 1; ln <= kBconfLines; ++ln) set_line(ln, lines[static_cast<std::size_t>(ln - 1)]);
    int damaged = 0;
    for (const Fill& f : kFill)
        for (int t = 0; t < f.count; ++t)
            bconf().value[f.first_value + t] = f.real ? token_real_bits(f.line, f.first_token + t, damaged)
                                                      : token_int(f.line, f.first_token + t, damaged);
    if (damaged != 0) {
        // A colour read as 0 paints black on dark blue; a damaged file is said so.
        bconf_damaged(unit, damaged);
        return;
    }
    io::close(unit);
}

void Sbconf(int& istat, int unit, int spare) {
    Openan(unit, istat, 5, "BCONF", kOld, kFormatted, kSequential, 0, 0, spare);
    if (!io::is_open(unit)) return;
    for (int ln = 1; ln <= kBconfLines; ++ln) {
        std::string text = line_text(ln);
        std::size_t last = text.find_last_not_of(' ');
        // A blank line is still written, as one blank, because a line is known only by its place
        // in the file. The trailing blanks cut here come back when read_bconf_lines pads to 80.
        text.resize(last == std::string::npos ? 1 : last + 1);
        const io::IoResult r = io::write(unit, "(80a1)", {io::chars(text)});
        if (!r.ok()) {
            io::close(unit);
            kernutil::Error_Message_Openan("BCONF", r.status);
            Chaiet("ENDE ");
            return;
        }
    }
    // A write error can still show up at the close, so its result is checked as well.
    const io::IoResult r = io::close(unit);
    if (!r.ok()) {
        kernutil::Error_Message_Openan("BCONF", r.status);
        Chaiet("ENDE ");
    }
}

void Lbcget(int n, std::int32_t& value) { value = bconf().value[n]; }
// The bits are copied, not converted: this overload gives a sensible number only for entries
// stored as real, by kFill or by the float Lbcput.
void Lbcget(int n, float& value) {
    const std::int32_t bits = bconf().value[n];
    std::memcpy(&value, &bits, sizeof value);
}
void Lbcput(int n, std::int32_t value) { bconf().value[n] = value; }
void Lbcput(int n, float value) {
    std::int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bconf().value[n] = bits;
}

void Lbcset(int n, std::int32_t value) {
    if (n < 1 || n > kBconfValues) return;
    bconf().value[n] = value;
    int ln = 0, k = 0;
    if (n >= 6 && n <= 11) { ln = 5; k = n - 5; }
    else if (n >= 29 && n <= 33) { ln = 15; k = n - 28; }
    else if (n == 63) { ln = 17; k = 1; }
    if (ln == 0) return;
    std::string l = line_text(ln);
    Idpput(value, k, 80, l);
    set_line(ln, l);
}

void Uwbcx(int n, int length, const std::string& text) {
    set_line(n, text.substr(0, static_cast<std::size_t>(std::clamp(length, 0, 80))));
}

void Rbcx(int n, int length, std::string& text) {
    text = line_text(n).substr(0, static_cast<std::size_t>(std::clamp(length, 0, 80)));
}

bool Idpint(std::int32_t& result, int k, int n, const std::string& line) {
    result = 0;
    const Token t = find_token(k, n, line);
    if (t.start == 0) return true;
    // Nine characters always fit into 32 bits; ten digits could exceed 2147483647.
    if (t.length > 9) return false;
    std::int32_t v = 0;
    const std::string fmt = "(i" + std::to_string(t.length) + ")";
    if (io::read_internal(std::string_view(line).substr(static_cast<std::size_t>(t.start - 1)), fmt, {v}) != io::IOS_OK)
        return false;
    result = v;
    return true;
}

bool Idprea(float& result, int k, int n, std::string& line) {
    const int m = std::min(n, static_cast<int>(line.size()));
    for (int i = 0; i < m; ++i)
        if (static_cast<unsigned char>(line[static_cast<std::size_t>(i)]) < 32) line[static_cast<std::size_t>(i)] = ' ';
    result = 0.0F;
    const Token t = find_token(k, n, line);
    if (t.start == 0) return true;
    const std::string tok = line.substr(static_cast<std::size_t>(t.start - 1), static_cast<std::size_t>(t.length));
    const std::size_t point = tok.find('.');
    const std::size_t after = point == std::string::npos ? 0 : tok.size() - point - 1;
    // The format is built from the token itself: "1.25" has two digits after the point and is read
    // with (f4.2). Without a point, or with none or more than seven digits after it, the token
    // goes to Idpint.
    if (point != std::string::npos && after >= 1 && after <= 7) {
        float f = 0.0F;
        const std::string fmt = "(f" + std::to_string(t.length) + "." + std::to_string(after) + ")";
        if (io::read_internal(tok, fmt, {f}) != io::IOS_OK) return false;
        result = f;
        return true;
    }
    std::int32_t v = 0;
    const bool read = Idpint(v, k, n, line);
    result = static_cast<float>(v);
    return read;
}

// Replaces the k-th token and leaves the line alone if there is none. A number of another width
// shifts the rest: 12 for the 7 in "3 7 5" gives "3 12 5". What is pushed past column m is lost;
// text already beyond m stays.
void Idpput(std::int32_t value, int k, int n, std::string& line) {
    const int m = std::min(n, 80);
    std::string work = line.substr(0, std::min(line.size(), static_cast<std::size_t>(m)));
    work.resize(static_cast<std::size_t>(m), ' ');
    const Token t = find_token(k, m, work);
    if (t.start == 0) return;
    const std::string digits = std::to_string(value);
    if (digits.size() > 9) return;  // no later read could take it back
    const int w = static_cast<int>(digits.size());
    const int s = t.start - 1;  // the blank before the token (0 at the line start)
    if (w == t.length) {
        work.replace(static_cast<std::size_t>(s), static_cast<std::size_t>(w), digits);
    } else {
        const std::string rest = work.substr(static_cast<std::size_t>(s + t.length));
        std::string out = work.substr(0, static_cast<std::size_t>(s)) + digits + rest;
        out.resize(static_cast<std::size_t>(m), ' ');
        work = out;
    }
    if (line.size() < static_cast<std::size_t>(m)) line.resize(static_cast<std::size_t>(m), ' ');
    line.replace(0, static_cast<std::size_t>(m), work);
}

// Writes the number without leading blanks and leaves position one column past the gap behind it,
// ready for the next call: 37 at position 1 fills columns 1 and 2 and returns 4.
void Lmwbco(std::string& line, int& position, std::int32_t value) {
    std::string four;
    io::write_internal(four, "(I4)", {value});
    for (char c : four) {
        if (c == ' ') continue;
        if (position >= 1) {
            if (static_cast<int>(line.size()) < position) line.resize(static_cast<std::size_t>(position), ' ');
            line[static_cast<std::size_t>(position - 1)] = c;
        }
        ++position;
    }
    ++position;
}

// Reads the next number from position, which must be at least 1, and leaves position just behind
// it, so repeated calls walk along the line. Unlike find_token, it accepts a number that ends with
// the line. When only blanks are left, the value is 0 and the result true.
bool Lmrbco(int n, const std::string& line, int& position, std::int32_t& value) {
    const int m = std::min(n, static_cast<int>(line.size()));
    auto at = [&](int i) { return line[static_cast<std::size_t>(i - 1)]; };
    while (position <= m && at(position) == ' ') ++position;
    const int start = position;
    while (position <= m && at(position) != ' ') ++position;
    const int c = position - start;
    value = 0;
    if (c <= 0) return true;
    if (c > 9) return false;
    std::int32_t v = 0;
    const std::string fmt = "(I" + std::to_string(c) + ")";
    if (io::read_internal(std::string_view(line).substr(static_cast<std::size_t>(start - 1)), fmt, {v}) != io::IOS_OK)
        return false;
    value = v;
    return true;
}

}  // namespace orv::mask
