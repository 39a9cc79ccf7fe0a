/*
 * Reads and changes settings by treating an ini file as a list of lines. Both readers go through
 * lookup, which maps the name, loads the whole file, finds the section header, bounds the section
 * and searches it for the key; a failure on the way gives the caller's default. The writer uses
 * the same helpers, edits or inserts lines in the list and joins it into one replacement. Nothing
 * is cached between calls, so each one reads the file anew.
 */
#include "platform/win/ini.h"

#include "platform/win/iostat.h"
#include "platform/win/fileops.h"
#include "platform/win/hostpath.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace orv::win {

namespace {

// Joining text and eol of the lines in order gives back the file's exact bytes, which lets a write
// leave the other lines untouched.
struct Line {
    std::string text;  // without its line end
    std::string eol;   // "\r\n", "\n" or "" (last line without an end)
};

std::string cut_at_nul(const std::string& s) { return s.substr(0, s.find('\0')); }

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// "a=1\r\nb=2" gives {"a=1", "\r\n"} and {"b=2", ""}; empty input gives no lines, and a final line
// end adds no empty line after it.
std::vector<Line> split_lines(const std::string& bytes) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t nl = bytes.find('\n', pos);
        Line l;
        if (nl == std::string::npos) {
            l.text = bytes.substr(pos);
            pos = bytes.size();
        } else {
            std::size_t end = nl;
            if (end > pos && bytes[end - 1] == '\r') --end;
            l.text = bytes.substr(pos, end - pos);
            l.eol = bytes.substr(end, nl + 1 - end);
            pos = nl + 1;
        }
        lines.push_back(std::move(l));
    }
    return lines;
}

// The section name of a header line "[name]".
std::optional<std::string> section_of(const std::string& text) {
    const std::string t = trim(text);
    if (t.empty() || t[0] != '[') return std::nullopt;
    const std::size_t close = t.find(']');
    // A header without "]" takes the rest of the line as its name, and text after the "]" is
    // ignored: "[ Main ] x" gives "Main".
    return trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

// The key of a line "key=value"; none for comments, blank lines and headers.
std::optional<std::string> key_of(const std::string& text) {
    const std::string t = trim(text);
    if (t.empty() || t[0] == ';' || t[0] == '[') return std::nullopt;
    const std::size_t eq = t.find('=');
    if (eq == std::string::npos) return std::nullopt;
    return trim(t.substr(0, eq));
}

// Expects a line that key_of accepted, so an "=" is there; the value may hold more of them. Blanks
// inside the quotes survive, and a lone quote character stays.
std::string value_of(const std::string& text) {
    std::string v = trim(text.substr(text.find('=') + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

// Index of the header line of the first section of that name, or -1.
long find_section(const std::vector<Line>& lines, const std::string& section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto s = section_of(lines[i].text);
        if (s && name_iequal(*s, section)) return static_cast<long>(i);
    }
    return -1;
}

// End (exclusive) of the section whose header is at `head`.
std::size_t section_end(const std::vector<Line>& lines, std::size_t head) {
    // Any header ends the section, also one of the same name, so keys under a repeated section are
    // not found.
    std::size_t i = head + 1;
    while (i < lines.size() && !section_of(lines[i].text)) ++i;
    return i;
}

long find_key(const std::vector<Line>& lines, std::size_t head, std::size_t end,
              const std::string& key) {
    for (std::size_t i = head + 1; i < end; ++i) {
        const auto k = key_of(lines[i].text);
        if (k && name_iequal(*k, key)) return static_cast<long>(i);
    }
    return -1;
}

bool is_bare(const std::string& name) {
    return name.find_first_of("\\/:") == std::string::npos;
}

// 0 with the bytes, IOS_NOT_FOUND for a missing file, else why it cannot be read.
int read_file(const std::string& host, std::string& bytes) {
    std::ifstream in(host, std::ios::binary);
    if (!in) {
        struct stat st;
        if (::stat(host.c_str(), &st) != 0) return status_from_errno(errno);
        return io::IOS_ACCESS_DENIED;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return io::IOS_SYSTEM;
    return 0;
}

// The value's text when the key is there.
std::optional<std::string> lookup(const std::string& section, const std::string& key,
                                  const std::string& file) {
    const MappedName m = ini_file(file);
    if (m.status != 0 || m.null_device) return std::nullopt;
    std::string bytes;
    if (read_file(m.host, bytes) != 0) return std::nullopt;
    const std::vector<Line> lines = split_lines(bytes);
    const long head = find_section(lines, cut_at_nul(section));
    if (head < 0) return std::nullopt;
    const std::size_t end = section_end(lines, static_cast<std::size_t>(head));
    const long k = find_key(lines, static_cast<std::size_t>(head), end, cut_at_nul(key));
    if (k < 0) return std::nullopt;
    return value_of(lines[static_cast<std::size_t>(k)].text);
}

}  // namespace

MappedName ini_file(const std::string& file) {
    std::string name = cut_at_nul(file);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // Names with a separator or colon, the empty name and the two dot names go to map_name. A bare
    // one takes the spelling of an existing entry, so "ORVALIS.INI" can open "orvalis.ini".
    if (!name.empty() && is_bare(name) && name != "." && name != "..") {
        MappedName m;
        const std::string folder = windows_folder();
        m.host = join_path(folder, find_entry(folder, name));
        return m;
    }
    return map_name(name);
}

std::string profile_string(const std::string& section, const std::string& key,
                           const std::string& def, const std::string& file,
                           std::size_t buffer_size) {
    std::string v;
    if (auto found = lookup(section, key, file)) {
        v = *found;
    } else {
        v = cut_at_nul(def);
        while (!v.empty() && v.back() == ' ') v.pop_back();
    }
    // The size counts the terminating NUL: 5 turns "abcdef" into "abcd", 1 leaves nothing. Testing
    // for 0 first keeps the unsigned subtraction from wrapping.
    if (buffer_size > 0 && v.size() > buffer_size - 1) v.resize(buffer_size - 1);
    return v;
}

int profile_int(const std::string& section, const std::string& key, int def,
                const std::string& file) {
    const auto found = lookup(section, key, file);
    if (!found || found->empty()) return def;
    const std::string& s = *found;
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // Clamping after each digit keeps v from overflowing on long input. The limit is one above
        // the int maximum so that "-3000000000" ends at -2147483648; a positive value is brought
        // down to 2147483647 after the loop.
        if (v > 2147483648LL) v = 2147483648LL;
    }
    if (negative) v = -v;
    if (v > 2147483647LL) v = 2147483647LL;
    return static_cast<int>(v);
}

int write_profile_string(const std::string& section_in, const std::string& key_in,
                         const std::string& value_in, const std::string& file) {
    const std::string section = trim(cut_at_nul(section_in));
    const std::string key = trim(cut_at_nul(key_in));
    const std::string value = cut_at_nul(value_in);
    if (section.empty() || key.empty()) return io::IOS_BAD_NAME;
    // A line end inside would write lines of its own, a new section among them.
    for (const std::string* t : {&section, &key, &value})
        if (t->find_first_of("\r\n") != std::string::npos) return io::IOS_BAD_DATA;
    const MappedName m = ini_file(file);
    if (m.status != 0) return m.status;
    if (m.null_device) return 0;

    std::string bytes;
    const int rs = read_file(m.host, bytes);
    if (rs != 0 && rs != io::IOS_NOT_FOUND) return rs;
    // Replacing by rename needs write permission on the folder, not on the file, so a
    // write-protected file must be caught here. A missing file goes on with no bytes and is
    // created.
    if (rs == 0 && host_read_only(m.host)) return io::IOS_ACCESS_DENIED;
    std::vector<Line> lines = split_lines(bytes);

    // New lines take the file's own line end; a file without one gets LF.
    std::string eol = "\n";
    for (const Line& l : lines)
        if (!l.eol.empty()) {
            eol = l.eol;
            break;
        }
    const std::string entry = key + "=" + value;

    const long head = find_section(lines, section);
    if (head < 0) {
        // Without this the header would be glued to an unfinished last line, as in "b=2[New]".
        if (!lines.empty() && lines.back().eol.empty()) lines.back().eol = eol;
        lines.push_back({"[" + section + "]", eol});
        lines.push_back({entry, eol});
    } else {
        const std::size_t h = static_cast<std::size_t>(head);
        const std::size_t end = section_end(lines, h);
        const long k = find_key(lines, h, end, key);
        if (k >= 0) {
            Line& l = lines[static_cast<std::size_t>(k)];
            // The key keeps the file's spelling, but blanks around it go: " Width = 5" set to 7
            // becomes "Width=7". The line end is not touched.
            l.text = *key_of(l.text) + "=" + value;
        } else {
            // The new key follows the last non-blank line, so blank lines before the next header
            // stay there: with [A], x=1, an empty line and [B], it goes in at index 2. In an empty
            // section it follows the header.
            std::size_t after = h;
            for (std::size_t i = h + 1; i < end; ++i)
                if (!trim(lines[i].text).empty()) after = i;
            if (lines[after].eol.empty()) lines[after].eol = eol;
            lines.insert(lines.begin() + static_cast<long>(after) + 1, Line{entry, eol});
        }
    }

    std::string out;
    for (const Line& l : lines) out += l.text + l.eol;
    return replace_host_file(m.host, out);
}

}  // namespace orv::win
