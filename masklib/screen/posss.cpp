#include "masklib/screen/posss.h"

#include "masklib/screen/elements.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/later.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/pulldown.h"
#include "masklib/screen/screen.h"
#include "masklib/services/openan.h"
#include "masklib/services/plan.h"
#include "masklib/services/position.h"
#include "outside/kernutil.h"
#include "platform/io/format.h"
#include "platform/io/units.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv::mask {

namespace {

// ---------------------------------------------------------------------------------
// Position search

constexpr std::string_view kHitFile = "pos_dum";
constexpr int kHitRecord = 36;
constexpr int kSearchMask = 7;
constexpr int kPlanModeMasks = 200;
// The list area and the list inside it.
constexpr int kAreaRow = 6, kAreaColumn = 57, kAreaRows = 19, kAreaColumns = 22;
constexpr int kListRow = 8, kListColumn = 58, kListWidth = 18, kListShown = 15;
constexpr int kListType = -3;
// The choice field over the list.
constexpr int kChoiceRow = 7, kChoiceColumn = 73;

struct SearchState {
    Chars<16> pattern;  // of the last build
    bool built = false;
};
SearchState& search_state() {
    static SearchState s;
    return s;
}

std::string hit_record(const Chars<16>& name, int number, const Chars<5>& code) {
    std::string rec = name.str();
    std::string n;
    io::write_internal(n, "(i5)", {number});
    rec += n;
    rec += code.str();
    rec += " 0";
    rec += std::string(8, '\0');
    return rec;
}

// Name and number of hit `rec`; false when the record cannot be read.
bool read_hit(int unit, int rec, Chars<16>& name, int& number) {
    std::string bytes;
    if (!io::read_record(unit, rec, bytes).ok() || bytes.size() < 21) return false;
    name.assign(std::string_view(bytes).substr(0, 16));
    return io::read_internal(std::string_view(bytes).substr(16, 5), "(i5)", {number}) == 0;
}

void clear_area() { Lmfill(kAreaRow, kAreaColumn, kAreaRows, kAreaColumns, 2); }

// The entries of the choice list from the first visible hit on.
void fill_choice_list(int unit, int count) {
    mpull& p = mpull_area();
    const int shown = std::min(count, kListShown);
    for (int k = 1; k <= kPullEntries; ++k) {
        const int rec = p.first_visible + k - 1;
        Chars<16> name;
        int number = 0;
        p.text[k].blank();
        p.code_text[k].blank();
        p.code[k] = 0.0f;
        p.icode[k] = 0;
        p.disabled[k] = 1;
        if (k <= shown && rec >= 1 && rec <= count && read_hit(unit, rec, name, number)) {
            p.text[k].assign(" " + name.str());
            p.code[k] = static_cast<float>(rec);
            p.disabled[k] = 0;
        }
    }
}

void set_up_choice_list(int count) {
    mpull& p = mpull_area();
    const int shown = std::min(count, kListShown);
    p.row = kListRow;
    // Without a scroll bar the list stands one column further right in its box.
    p.column = count <= kListShown ? kListColumn + 1 : kListColumn;
    p.width = kListWidth;
    p.entries = shown;
    p.total = count;
    p.type = kListType;
    p.raw_type = kListType;
    p.yes_no = 0;
    p.positions = 0;
    p.selection = 0.0f;
    p.state = 0;
    p.chosen = 0;
    p.current = 0;
    p.scroll_state = 0;
    p.scroll_step = 0;
    p.first_visible = 1;
}

}  // namespace

void Posss(std::int32_t& count, Chars<16>& name, std::int32_t& number, int reuse, int /*mode*/, int /*spare1*/,
           int /*spare2*/, const Chars<5>& module_code) {
    COMMAL& m = commal();
    SearchState& s = search_state();
    const int unit = m.units.description;
    const int run_state = m.run_state;
    // The calculation start keeps the hit file open for all its searches.
    const bool own_file = run_state != 4;
    if (own_file) {
        int istat = 0;
        Openan(unit, istat, static_cast<int>(kHitFile.size()), kHitFile, kUnknown, kUnformatted, kDirect, kHitRecord,
               4);
    }
    auto close_file = [&] {
        if (own_file) io::close(unit);
    };

    if (reuse == 0 || !s.built || !(name == s.pattern)) {
        const bool own_writer = run_state != 3 && run_state != 4;
        if (own_writer) plan_load(1);
        count = 0;
        if (run_state != 1 && run_state != 2) {
            Array1<Chars<16>, kPageRows> names;
            Array1<Chars<5>, kPageRows> codes;
            for (int page = 1; page <= m.pages; ++page) {
                Porr(page, names, codes);
                for (int k = 1; k <= kPageRows; ++k) {
                    const int n = (page - 1) * kPageRows + k;
                    if (n > orv_pos().plan.rows) break;
                    if (names[k].view() == kFreeName) continue;
                    if (wildcard(16, names[k].view(), name.view()) != 1) continue;
                    if (!(codes[k] == module_code)) continue;
                    Chars<20> flags;
                    Array1<std::int16_t, 15> header;
                    header.fill(0);
                    Array1<float, 15> reals;
                    Chars<50> text1, text2;
                    Chars<34> text34;
                    Chars<16> row_name;
                    Chars<5> row_code;
                    if (Plrr(n, m.units.plan_search, flags, header, reals, text1, text2, text34, row_name,
                             row_code) != 0)
                        continue;
                    if (flags(1) != '1') continue;
                    // A temporarily saved position cannot be calculated or listed.
                    if (run_state >= 4 && run_state <= 7 && header[15] != 0) continue;
                    const io::IoResult w = io::write_record(unit, count + 1, hit_record(names[k], n, codes[k]));
                    if (!w.ok()) {
                        // The hits written so far are listed; the user learns why the
                        // list may be short.
                        kernutil::Error_Message("Die Suchdatei " + w.file +
                                                " kann nicht geschrieben werden (E/A-Status " +
                                                std::to_string(w.status) + ").");
                        page = m.pages;
                        break;
                    }
                    ++count;
                }
            }
        }
        if (own_writer) plan_release(1);
        s.pattern = name;
        s.built = true;
    }

    if (count <= 0) {
        clear_area();
        close_file();
        m.key_code = 0;
        return;
    }

    const int mask = orv_pos().plan_mode != 0 ? kSearchMask + kPlanModeMasks : kSearchMask;
    rdmsk(kPositionMaskFile, mask);
    auto& w = maske_area().w;
    int key = 0;
    for (;;) {
        set_up_choice_list(count);
        fill_choice_list(unit, count);
        float value = 0.0f, alternative = 0.0f, value_out = 0.0f;
        std::string text_out;
        key = 0;
        for (;;) {
            Fne(kChoiceColumn, kChoiceRow, 3, "f3.0", value, "N", alternative, "", key, 2, value_out, text_out);
            const mpull& p = mpull_area();
            if (p.type == 0 || p.scroll_state <= 0) break;
            fill_choice_list(unit, count);
        }
        if (key == 2) continue;
        if (key == 3 || key == 5) break;
        if (key == 1) {
            name.blank();
            number = 0;
            break;
        }
        const long choice = std::lround(value_out);
        Chars<16> chosen;
        int chosen_number = 0;
        if (choice <= 0 || choice > count || !read_hit(unit, static_cast<int>(choice), chosen, chosen_number)) {
            key = 1;
            name.blank();
            number = 0;
        } else {
            name = chosen;
            number = chosen_number;
            key = 0;
        }
        if (w[MK_EDIT_STATE] != 2) break;
        // Left by a click: the forward button confirms.
        std::int32_t field_mode = 2, answer = 0;
        do {
            Endc(field_mode, answer);
        } while (answer == 4);
        if (answer == 2 || answer == 5) continue;
        if (answer == 3) key = 3;
        break;
    }
    close_file();
    clear_area();
    m.key_code = key;
}

// ---------------------------------------------------------------------------------
// List commands of a numeric field

namespace {

// The units of the lists: the position search's for the hit file and, in turn, each
// text file; two more for POSITN and PLANN while the hit file is built.
int list_unit() { return commal().units.description; }
int pages_unit() { return commal().units.unit9; }
int plan_file_unit() { return commal().units.plan_search; }
constexpr int kListRecord = 25;
constexpr int kPageRecord = 600;
constexpr int kPageEntry = 30;
constexpr int kShownEntries = 10;
constexpr int kValueCodePosition = 2008;

struct ListState {
    int hits = 0;  // records of the hit file
};

// A file that is there but cannot be read is named to the user; a missing one only
// means that there is no list.
bool unreadable(const io::IoResult& r) {
    kernutil::Error_Message("Die Datei " + r.file + " ist nicht lesbar (E/A-Status " + std::to_string(r.status) +
                            ").");
    return false;
}
bool unwritable(const io::IoResult& r) {
    kernutil::Error_Message("Die Datei " + r.file + " kann nicht geschrieben werden (E/A-Status " +
                            std::to_string(r.status) + ").");
    return false;
}
ListState& list_state() {
    static ListState s;
    return s;
}

// The plan folder from line 1 of NAMPR.TXT, up to and with its last backslash.
bool plan_folder(std::string& folder) {
    if (!io::open(list_unit(), "NAMPR.TXT", {io::Status::Old, io::Form::Formatted, io::Access::Sequential}).ok())
        return false;
    Chars<80> line;
    const io::IoResult r = io::read(list_unit(), "(A80)", {line.item()});
    io::close(list_unit());
    if (!r.ok()) return unreadable(r);
    const std::string text = line.str();
    const auto slash = text.find_last_of('\\');
    if (slash == std::string::npos) return false;
    folder = text.substr(0, slash + 1);
    return true;
}

bool read_pages(const std::string& folder, int& pages) {
    if (!io::open(list_unit(), folder + "STEUERN", {io::Status::Old, io::Form::Formatted, io::Access::Sequential}).ok())
        return false;
    const io::IoResult r = io::read(list_unit(), "(I4)", {pages});
    io::close(list_unit());
    return r.ok() || unreadable(r);
}

bool open_hits(io::Status status) {
    return io::open(list_unit(), std::string(kHitFile), {status, io::Form::Unformatted, io::Access::Direct, kListRecord})
        .ok();
}

// The hit file anew: every position of the position list whose plan entry has a
// result-value file. False when a file cannot be opened or read.
bool build_hits(const std::string& folder) {
    int pages = 0;
    if (!read_pages(folder, pages)) return false;
    if (open_hits(io::Status::Unknown)) io::close(list_unit(), io::Disposition::Delete);
    if (!open_hits(io::Status::New)) return false;
    const io::OpenSpec pages_spec{io::Status::Old, io::Form::Unformatted, io::Access::Direct, kPageRecord};
    const io::OpenSpec plan_spec{io::Status::Old, io::Form::Unformatted, io::Access::Direct, kRowLength};
    bool ok = io::open(pages_unit(), folder + "POSITN", pages_spec).ok();
    ok = ok && io::open(plan_file_unit(), folder + "PLANN", plan_spec).ok();
    int hits = 0;
    for (int page = 1; ok && page <= pages; ++page) {
        std::string entries;
        if (const io::IoResult r = io::read_record(pages_unit(), page, entries); !r.ok()) {
            ok = unreadable(r);
            break;
        }
        for (int k = 1; k <= kPageRows; ++k) {
            const std::string_view entry_name =
                std::string_view(entries).substr(static_cast<std::size_t>((k - 1) * kPageEntry), 16);
            if (entry_name == kFreeName) continue;
            const int n = (page - 1) * kPageRows + k;
            std::string row;
            if (const io::IoResult r = io::read_record(plan_file_unit(), n, row); !r.ok()) {
                ok = unreadable(r);
                break;
            }
            if (row[6] != '1') continue;
            std::string number;
            io::write_internal(number, "(I5)", {n});
            ++hits;
            const io::IoResult w =
                io::write_record(list_unit(), hits, std::string(entry_name) + number + row.substr(366, 4));
            if (!w.ok()) {
                ok = unwritable(w);
                break;
            }
        }
    }
    io::close(pages_unit());
    io::close(plan_file_unit());
    io::close(list_unit());
    list_state().hits = hits;
    return ok;
}

// A hit passes when one of its kind bytes shares a bit with the kind mask of its place.
bool passes(std::string_view record) {
    const auto& w = maske_area().w;
    for (int j = 0; j < 4; ++j) {
        const unsigned kind = static_cast<unsigned char>(record[static_cast<std::size_t>(21 + j)]);
        if ((kind & static_cast<unsigned>(w[MK_LIST_MASK_FIRST + j])) != 0) return true;
    }
    return false;
}

void clear_entries() {
    mpull& p = mpull_area();
    for (int k = 1; k <= kPullEntries; ++k) {
        p.text[k].blank();
        p.code_text[k].blank();
        p.code[k] = 0.0f;
        p.icode[k] = 0;
        p.disabled[k] = 0;
    }
}

// The entries of the position list; the number of entries, or -1 when the hit file
// cannot be read.
int position_entries(bool count_them) {
    mpull& p = mpull_area();
    ChoiceList& c = choice_list();
    if (!open_hits(io::Status::Old)) return -1;
    const int hits = list_state().hits;
    std::string rec;
    if (count_them) {
        c.state = 2;
        int total = 0;
        for (int r = 1; r <= hits; ++r) {
            if (const io::IoResult e = io::read_record(list_unit(), r, rec); !e.ok()) {
                io::close(list_unit());
                unreadable(e);
                return -1;
            }
            if (passes(rec)) ++total;
        }
        p.total = total;
    }
    clear_entries();
    int entries = 0, passing = 0;
    for (int r = 1; r <= hits && entries < kShownEntries; ++r) {
        if (const io::IoResult e = io::read_record(list_unit(), r, rec); !e.ok()) {
            io::close(list_unit());
            unreadable(e);
            return -1;
        }
        if (!passes(rec)) continue;
        ++passing;
        if (passing < p.first_visible) continue;
        float number = 0.0f;
        if (io::read_internal(std::string_view(rec).substr(16, 5), "(F5.0)", {number}) != 0) continue;
        ++entries;
        p.text[entries].assign(" " + rec.substr(0, 16));
        p.code[entries] = number;
        p.icode[entries] = 0;
    }
    io::close(list_unit());
    return entries;
}

// The value of a value line: its characters 20 to 27 must hold a number. A line
// without one (a heading, a blank or damaged value) is no value line, so that no wrong
// value can be taken from it.
bool line_value(const std::string& line, float& value) {
    const std::string field = line.substr(19, 8);
    if (field.find_first_not_of(' ') == std::string::npos) return false;
    return io::read_internal(field, "(F8.3)", {value}) == 0 && std::isfinite(value);
}

// The entries of the value list of the position; -1 when its file cannot be read.
int value_entries(const std::string& folder, int position) {
    mpull& p = mpull_area();
    if (position < 1 || position > 9999) return -1;
    std::string name;
    io::write_internal(name, "(I4.4)", {position});
    name = folder + "DAT" + name + ".007";
    if (!io::open(list_unit(), name, {io::Status::Old, io::Form::Formatted, io::Access::Sequential}).ok()) return -1;
    clear_entries();
    int total = 0, entries = 0;
    for (;;) {
        Chars<125> line;
        const io::IoResult r = io::read(list_unit(), "(A)", {line.item()});
        if (r.eof()) break;
        if (!r.ok()) {
            io::close(list_unit());
            unreadable(r);
            return -1;
        }
        float value = 0.0f;
        const std::string text = line.str();
        if (!line_value(text, value)) continue;
        ++total;
        if (total < p.first_visible || entries >= kShownEntries) continue;
        ++entries;
        std::string entry(27, ' ');
        entry.replace(1, 15, text.substr(0, 15));
        entry[17] = '=';
        entry.replace(19, 8, text.substr(19, 8));
        p.text[entries].assign(entry);
        p.code[entries] = value;
        p.icode[entries] = kValueCodePosition;
    }
    io::close(list_unit());
    p.total = total;
    return entries;
}

// The first `length` characters of the field text (at most all it holds).
std::size_t field_length(std::span<char> text, int length) {
    return std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(length, 0)));
}

std::string first_three(std::span<char> text, int length) {
    const std::string_view t(text.data(), field_length(text, length));
    const auto start = t.find_first_not_of(' ');
    std::string command = start == std::string_view::npos ? std::string() : std::string(t.substr(start, 3));
    command.resize(3, ' ');
    return command;
}

// Opens the list beside the field: under it, or above and right of it near the last
// row, or left of it when it would pass the last column.
void place_list(int entries, int width) {
    mpull& p = mpull_area();
    const mskcom& m = mskcom_area();
    p.entries = entries;
    p.width = width;
    p.type = 1;
    p.raw_type = 1;
    p.positions = 0;
    p.row = m.row + 2;
    p.column = m.first_column;
    if (m.row + 2 + entries > 25) {
        p.row = 24 - entries;
        p.column = m.last_column + 2;
    }
    const int bar = p.total > entries ? 3 : 0;
    if (p.column + width - 1 + bar > 80) p.column = m.first_column - width - bar - 1;
}

}  // namespace

namespace search {

void Lmlast(std::span<char> text, int length, std::int32_t& result) {
    mpull& p = mpull_area();
    mskcom& m = mskcom_area();
    ChoiceList& c = choice_list();
    const std::int32_t total_before = p.total, first_before = p.first_visible;
    const bool stepping = p.scroll_state != 0;
    // The entry chosen in the open list: a pick sets the list state -1 and the
    // selection to its code; an entry that follows the typed text is the chosen one.
    const bool picked = p.state == -1 || p.chosen > 0;
    const float picked_code = p.state == -1 ? p.selection : (p.chosen > 0 ? p.code[p.chosen] : 0.0f);
    result = 0;

    std::string command = m.list_command.str();
    if (command == "L  " && !stepping) {
        command = "LL ";
        Lmpula(0);
        p.total = 0;
        p.first_visible = 1;
    }
    if (command == "   " && !stepping) {
        p.first_visible = 1;
        command = first_three(text, length);
    }

    int entries = -1;
    int width = 0;
    std::string folder;
    const std::string head = command.substr(0, 2);
    if (head == "L " || head == "l ") {
        command = "L  ";
        bool ok = true;
        if (c.state == 0) {
            ok = plan_folder(folder) && build_hits(folder);
            if (ok) c.state = 1;
        }
        if (ok) {
            c.words[1] = 0;
            entries = position_entries(c.state == 1);
            if (!stepping) Lmpula(0);
            width = 18;
        }
    } else if (head == "LL") {
        if (picked || stepping) {
            if (c.words[1] == 0) c.words[1] = static_cast<std::int32_t>(std::lround(picked_code));
            if (plan_folder(folder)) entries = value_entries(folder, c.words[1]);
            width = 28;
        }
    } else {
        m.list_command.blank();
        return;
    }

    m.list_command.assign(command);
    if (entries >= 1) {
        place_list(entries, width);
        std::fill_n(text.data(), field_length(text, length), ' ');
        result = 1;
        return;
    }
    result = 2;
    c.words[1] = 0;
    m.list_command.blank();
    p.total = total_before;
    p.first_visible = first_before;
    p.chosen = 0;
    p.current = 0;
    Belmsk(1);
}

}  // namespace search

void connect_position_search() { later_hooks().lmlast = search::Lmlast; }

}  // namespace orv::mask
