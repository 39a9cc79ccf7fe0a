// The script driver of headless runs: reads the script, and at each wait of the program
// thread hands over the next unit of messages, writes dumps and queues answers.
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/ui/canvas.h"
#include "platform/ui/internal.h"
#include "platform/ui/window.h"
#include "platform/win/messages.h"

namespace orv::ui {

using namespace orv::win;

namespace {

enum class Kind { Key, Type, Click, Menu, Answer, Dump };

// One parsed script line. The kind decides which of the other fields hold something; line is kept
// so that messages written during the run can still name the place in the file.
struct Item {
    Kind kind;
    int line = 0;
    std::vector<Message> key;  // Key
    std::u32string text;       // Type
    int column = 0, row = 0;   // Click
    bool right = false;
    int number = 0;            // Menu, Answer
    std::string name;          // Dump
};

// The run's one script with its position. The functions below take m before touching any other
// field. next and part together form the position: part is above 0 only while a Type or Click item
// is half handed over.
struct Script {
    std::mutex m;
    bool active = false;
    std::string path;
    std::vector<Item> items;
    std::size_t next = 0;         // next item not yet begun
    std::size_t part = 0;         // characters typed or click steps done of items[next]
    std::deque<int> answers;
    std::optional<LocalTime> time;
};

Script& script() {
    static Script s;
    return s;
}

std::string trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    std::size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Accepts an optional minus and then digits only, so "+5", "5x", "-" and the empty string fail,
// and out is left untouched on failure. Magnitudes above 1000000000 are refused.
bool parse_int(const std::string& s, int& out) {
    if (s.empty()) return false;
    std::size_t i = 0;
    bool neg = false;
    if (s[0] == '-') {
        neg = true;
        i = 1;
    }
    if (i >= s.size()) return false;
    long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
        if (v > 1000000000L) return false;
    }
    out = static_cast<int>(neg ? -v : v);
    return true;
}

// The result is false in every case, so that parse_line can report and fail in one return
// statement.
bool bad(const std::string& path, int line, const std::string& why) {
    std::fprintf(stderr, "orv: script %s line %d: %s\n", path.c_str(), line, why.c_str());
    return false;
}

// Appends at most one item to out. Blank lines and comment lines count as success without an item;
// a false result means the reason has already gone to standard error and out is unchanged.
bool parse_line(const std::string& path, int number, const std::string& raw, std::vector<Item>& out) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = trim(line);
    if (t.empty() || t[0] == '#') return true;
    std::size_t sp = t.find_first_of(" \t");
    std::string cmd = t.substr(0, sp);
    std::string rest = sp == std::string::npos ? std::string() : trim(t.substr(sp));
    Item it{};
    it.line = number;
    if (cmd == "key") {
        std::optional<std::vector<Message>> m = key_stroke(rest);
        if (!m) return bad(path, number, "no key \"" + rest + "\"");
        it.kind = Kind::Key;
        it.key = std::move(*m);
    } else if (cmd == "type") {
        // The text as written after one blank, inner and trailing blanks included.
        std::size_t at = line.find("type");
        // Cut from line, not from the trimmed t, because trimming would lose trailing blanks that
        // are to be typed. Only blanks can stand before the command here, so the first "type"
        // found is the command itself. "type  a " yields " a " with both outer blanks kept.
        std::string text = line.substr(at + 4);
        if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.erase(0, 1);
        it.kind = Kind::Type;
        it.text = utf8_to_u32(text);
        if (it.text.empty()) return bad(path, number, "type without text");
    } else if (cmd == "click") {
        // A missing column or row leaves its string empty, which parse_int refuses; a fourth word
        // lands in extra and is refused as well.
        std::istringstream in(rest);
        std::string c, r, side, extra;
        in >> c >> r >> side >> extra;
        it.kind = Kind::Click;
        if (!parse_int(c, it.column) || !parse_int(r, it.row) || it.column < 1 || it.column > 80 || it.row < 1 ||
            it.row > 25 || !extra.empty())
            return bad(path, number, "click needs a column 1-80 and a row 1-25");
        if (side == "right") it.right = true;
        else if (!side.empty()) return bad(path, number, "click takes only \"right\" after the cell");
    } else if (cmd == "menu" || cmd == "answer") {
        it.kind = cmd == "menu" ? Kind::Menu : Kind::Answer;
        if (!parse_int(rest, it.number) || it.number < 0) return bad(path, number, cmd + " needs a number");
    } else if (cmd == "dump") {
        it.kind = Kind::Dump;
        it.name = rest;
        // Separators and the two dot names are refused so that the name cannot lead into another
        // folder.
        if (rest.empty() || rest.find_first_of("/\\") != std::string::npos || rest == "." || rest == "..")
            return bad(path, number, "dump needs a plain file name");
    } else {
        return bad(path, number, "unknown command \"" + cmd + "\"");
    }
    out.push_back(std::move(it));
    return true;
}

// The pixel in the middle of a text cell: by the text shadow's grid once the screen has
// one, else by the child window's size.
std::uint32_t cell_point(int column, int row) {
    const TextShadow& grid = screen().shadow();
    if (grid.has_grid()) {
        int x1, y1, x2, y2;
        grid.cell_box(row, column, x1, y1, x2, y2);
        return mouse_lparam((x1 + x2) / 2, (y1 + y2) / 2);
    }
    Size s = child_size();
    // Cell n of 80 has its middle at (2n - 1) / 160 of the width, and rows likewise at (2n - 1) /
    // 50 of the height. At 640 pixels column 1 gives 4 and column 80 gives 636. Multiplying before
    // dividing keeps the integer rounding small.
    int x = (2 * column - 1) * s.width / 160;
    int y = (2 * row - 1) * s.height / 50;
    return mouse_lparam(x, y);
}

// Only state 0 counts: a grey or disabled command has a bit set, and both a missing menu and a
// missing command give -1.
bool menu_has_enabled(int id) {
    Hmenu m = get_menu(frame_window());
    int st = m ? menu_item_state(m, id) : -1;
    return st == 0;
}

}  // namespace

void script_reset() {
    Script& s = script();
    std::lock_guard g(s.m);
    s.active = false;
    s.path.clear();
    s.items.clear();
    s.next = 0;
    s.part = 0;
    s.answers.clear();
    s.time.reset();
}

// Parses into a local list and swaps it in only when every line was good, so a failed load leaves
// the former script as it was. A missing file with must_exist false still activates an empty
// script, which is used up at the first request for a unit. A time set before stays in force.
bool script_load_file(const std::string& path, bool must_exist) {
    std::vector<Item> items;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (must_exist) {
            std::fprintf(stderr, "orv: cannot read the script %s\n", path.c_str());
            return false;
        }
    } else {
        std::string line;
        int n = 0;
        // parse_line stands left of && ok in the loop, so later lines are still parsed after a bad
        // one and each bad line gets its own message.
        bool ok = true;
        while (std::getline(in, line)) ok = parse_line(path, ++n, line, items) && ok;
        if (!ok) return false;
    }
    Script& s = script();
    std::lock_guard g(s.m);
    s.active = true;
    s.path = path;
    s.items = std::move(items);
    s.next = 0;
    s.part = 0;
    s.answers.clear();
    return true;
}

bool script_active() {
    Script& s = script();
    std::lock_guard g(s.m);
    return s.active;
}

bool script_set_time(const std::string& text) {
    LocalTime t;
    if (std::sscanf(text.c_str(), "%2d.%2d.%4d %2d:%2d:%2d", &t.day, &t.month, &t.year, &t.hour, &t.minute,
                    &t.second) != 6 ||
        t.day < 1 || t.day > 31 || t.month < 1 || t.month > 12 || t.hour > 23 || t.minute > 59 || t.second > 59 ||
        t.hour < 0 || t.minute < 0 || t.second < 0)
        return false;
    Script& s = script();
    std::lock_guard g(s.m);
    s.time = t;
    return true;
}

std::optional<LocalTime> script_time() {
    Script& s = script();
    std::lock_guard g(s.m);
    return s.time;
}

// Answers already queued go first, in script order. Otherwise the item at next is looked at, which
// works because script_next_unit moves past an event as it hands over its last part. If a box
// opens in the middle of a Type or Click item, next still points at that item and no later answer
// is taken.
std::optional<int> script_take_answer() {
    Script& s = script();
    std::lock_guard g(s.m);
    if (!s.active) return std::nullopt;
    if (!s.answers.empty()) {
        int a = s.answers.front();
        s.answers.pop_front();
        return a;
    }
    // An answer written right after the event that opened the box.
    if (s.part == 0 && s.next < s.items.size() && s.items[s.next].kind == Kind::Answer) {
        return s.items[s.next++].number;
    }
    return std::nullopt;
}

// Answers, dumps and menu commands that cannot be sent yield no unit, so the loop goes on to the
// following item within the same wait. It ends with a unit to deliver or by leaving through
// exit_program.
ScriptUnit script_next_unit() {
    for (;;) {
        std::string dump;
        ScriptUnit unit;
        bool done = false, used_up = false;
        {
            Script& s = script();
            std::lock_guard g(s.m);
            if (s.next >= s.items.size()) {
                used_up = true;
            } else {
                Item& it = s.items[s.next];
                switch (it.kind) {
                    case Kind::Answer:
                        s.answers.push_back(it.number);
                        ++s.next;
                        break;
                    case Kind::Dump:
                        dump = it.name;
                        ++s.next;
                        break;
                    case Kind::Key:
                        unit = {child_window(), it.key};
                        ++s.next;
                        done = true;
                        break;
                    case Kind::Type:
                        // One character per call: "type ab" takes two calls, with part going 0, 1
                        // and back to 0 as next advances. parse_line refuses an empty text, so
                        // text[0] exists.
                        unit = {child_window(), type_char(it.text[s.part])};
                        if (++s.part >= it.text.size()) {
                            s.part = 0;
                            ++s.next;
                        }
                        done = true;
                        break;
                    // Three calls make one click: part 0 moves, 1 presses, 2 releases. The pixel
                    // is worked out anew at each step from the grid or size of that moment. Only
                    // the press carries the button bit in wParam.
                    case Kind::Click: {
                        std::uint32_t lp = cell_point(it.column, it.row);
                        std::uint32_t btn = it.right ? MK_RBUTTON : MK_LBUTTON;
                        Message m;
                        if (s.part == 0) m = {WM_MOUSEMOVE, 0, static_cast<LParam>(lp)};
                        else if (s.part == 1) m = {it.right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, btn, static_cast<LParam>(lp)};
                        else m = {it.right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, static_cast<LParam>(lp)};
                        unit = {child_window(), {m}};
                        if (++s.part >= 3) {
                            s.part = 0;
                            ++s.next;
                        }
                        done = true;
                        break;
                    }
                    case Kind::Menu:
                        // Advances before the check, so a command that is grey or absent is
                        // reported once and skipped instead of being tried forever. The menu is
                        // asked now, not at load time, since its state may change during the run.
                        ++s.next;
                        if (menu_has_enabled(it.number)) {
                            unit = {frame_window(), {{WM_COMMAND, static_cast<WParam>(it.number), 0}}};
                            done = true;
                        } else {
                            std::fprintf(stderr, "orv: script line %d: the menu has no enabled command %d; not sent\n",
                                         it.line, it.number);
                        }
                        break;
                }
            }
        }
        // Done after the lock is released: m is not recursive, so anything called from here that
        // asks the script for its state would otherwise block on it. A dump on the last line is
        // still written, because used_up is found only on the next pass.
        if (!dump.empty()) write_dump(dump);
        if (used_up) {
            std::fprintf(stderr, "orv: the script is used up and the program waits for input: exit code 3\n");
            exit_program(3);
        }
        if (done) return unit;
    }
}

}  // namespace orv::ui
