/*
 * Keeps one table of field bindings in memory, exchanges it with bind files through the xb
 * library, and computes, marks and lists the values of its cells. Records, references and flags
 * lie in parallel vectors, and cell_index turns load case, row and column into the index they
 * share. Lwinit has to run first, because it sets the dimensions by which the vectors are sized;
 * without a table the cell functions do nothing or answer empty. Loading and saving pass through
 * Loadbind. A transferred value is not stored: Lwvalue and lw_ausg open the source position's data
 * for a cell and free it again.
 */
#include "masklib/services/loadxfer.h"

#include "masklib/services/openan.h"

#include "masklib/screen/bindfield.h"
#include "masklib/screen/later.h"
#include "masklib/screen/masks.h"
#include "masklib/services/areas.h"
#include "masklib/services/listing.h"
#include "masklib/services/position.h"
#include "masklib/services/startup.h"
#include "platform/base/text.h"
#include "platform/io/format.h"
#include "platform/io/pathtable.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "platform/win/charset.h"
#include "platform/win/fileops.h"
#include "platform/win/filenames.h"
#include "platform/win/messages.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <new>
#include <vector>

namespace orv::mask {

namespace xb = orv::xferbank;

namespace {

using Reference = std::array<char, xb::kReferenceChars>;

// The three vectors have one entry per cell at the same index. The dimensions outlive a release,
// so `allocated`, not a dimension above 0, tells whether cells may be touched.
struct Table {
    int cases = 0, rows = 0, columns = 0;
    bool allocated = false;
    std::vector<xb::BindRecord> records;
    std::vector<Reference> references;
    std::vector<std::int16_t> flags;
};

Table& table() {
    static Table t;
    return t;
}

LoadTransferMessage& message_hook() {
    static LoadTransferMessage h;
    return h;
}

// A hook gets both texts in OEM, just as they were built. The message box takes UTF-8, so the
// conversion belongs to that path alone.
void show_message(const std::string& caption, const std::string& text) {
    if (message_hook()) {
        message_hook()(caption, text);
        return;
    }
    ui::message_box(ui::frame_window(), win::oem_to_utf8(text), win::oem_to_utf8(caption),
                    win::MB_OK | win::MB_ICONWARNING);
}

// The column runs fastest, then the row, then the load case: with 3 rows and 4 columns, cell (2,
// 1, 3) gives (1 x 3 + 0) x 4 + 2 = 14. Callers have to test for -1 before they use the result as
// an index. The test of `allocated` is needed because after a release the vectors are empty while
// the dimensions are still set.
long cell_index(int i, int j, int k) {
    const Table& t = table();
    if (!t.allocated || i < 1 || j < 1 || k < 1 || i > t.cases || j > t.rows || k > t.columns) return -1;
    return (static_cast<long>(i - 1) * t.rows + (j - 1)) * t.columns + (k - 1);
}

std::string plan_folder() { return io::slot_path(2); }

// References and library names sit in fixed-width arrays that need not contain a NUL, so the
// search stops at n instead of running past the end.
std::string up_to_nul(const char* p, std::size_t n) {
    std::size_t len = 0;
    while (len < n && p[len] != '\0') ++len;
    return std::string(p, len);
}

// The code texts of the library's statuses, 64 characters.
std::string code_text(int status) {
    const char* t = xb::status_text(status);
    // A status without a text, be it null or empty, still shows its number. Either text is then
    // filled with blanks or cut to 64 characters.
    std::string s = (t && *t) ? std::string(t) : "Unknown error " + std::to_string(status) + "!";
    s.resize(64, ' ');
    return s;
}

void message(const std::string& step_text, int status, const char* caption) {
    if (status == 0) return;
    std::string text = step_text;
    text += '\n';
    text += '\r';
    text += code_text(status);
    show_message(caption, text);
}

// The step number tells where an operation stopped: 1-1 to 1-3 are the three allocations, 2 to 4
// the reading and 5 to 8 the writing of a bind file.
void lberr(const char* step, int status) {
    const std::string s = std::string("Error \"") + step + "\"";
    Lberr(s, static_cast<int>(s.size()), status);
}

// Empties the vectors and clears `allocated`, so that cell_index refuses every cell from here on.
// The library's own bind data is dropped as well. Pointers obtained from lw_record or lw_flag must
// not be used afterwards.
void release() {
    Table& t = table();
    t.records = {};
    t.references = {};
    t.flags = {};
    t.allocated = false;
    xb::LoadBindFree();
}

// Sizes the table from t.cases, t.rows and t.columns, which must be set beforehand, and starts
// with empty cells. An error during the reading keeps the cells placed so far and leaves the
// others empty; the table stays allocated and usable.
void load(const std::string& name) {
    Table& t = table();
    const std::size_t n = static_cast<std::size_t>(t.cases) * t.rows * t.columns;
    // Follows the allocation in hand, so that the handler can report which of the three ran out of
    // memory.
    const char* step = "1-1";
    try {
        t.records.assign(n, xb::BindRecord{});
        step = "1-2";
        Reference empty{};
        t.references.assign(n, empty);
        step = "1-3";
        t.flags.assign(n, 0);
    } catch (const std::bad_alloc&) {
        lberr(step, xb::kNoMemory);
        // Some of the vectors may be filled already; release brings all three back to empty. The
        // return below keeps the rest from running without a table should stop_program come back.
        release();
        stop_program();
        return;
    }
    // Set before the file is read, because cell_index, which places the records below, answers -1
    // as long as it is false.
    t.allocated = true;
    // A missing bind file is a position without bindings; a damaged one is reported, so
    // that it is not taken for empty and overwritten by the next save.
    if (name.empty() || !win::file_exists(name)) return;
    int count = 0;
    // With 1 the library fills in count from the file; save passes 0 and hands over its own count.
    int status = xb::InitBindData(name, 1, count);
    if (status != 0) {
        lberr("2", status);
        xb::LoadBindFree();
        return;
    }
    if (count != 0) {
        status = xb::LoadBindSerializeData(1);
        if (status != 0) {
            lberr("2", status);
        } else {
            for (int b = 0; b < count; ++b) {
                xb::BindRecord r;
                status = xb::GetIBindStructData(b, r.bytes);
                if (status != 0) {
                    lberr("3", status);
                    break;
                }
                // The record itself names its cell, so the order in the file does not matter. If
                // two records name the same cell, the later one wins.
                const long c = cell_index(r.load_case(), r.row(), r.column());
                if (c < 0) {
                    // A record outside the current dimensions, for instance one saved while the
                    // table had more rows, is reported and skipped, and the reading goes on with
                    // the next.
                    lberr("3", xb::kOutOfRange);
                    continue;
                }
                t.records[c] = r;
                status = xb::GetIPathName(b, t.references[c].data());
                if (status != 0) {
                    lberr("4", status);
                    // Without its reference the record would make Lwvalue look for the source
                    // under the bare folder, so the cell is emptied again before the reading ends.
                    t.records[c] = xb::BindRecord{};
                    t.references[c].fill('\0');
                    break;
                }
            }
        }
    }
    xb::LoadBindFree();
}

// The damaged bind file `name` becomes name.bad (an older one is overwritten); false
// when it stays where it is, so that nothing is saved over it.
bool move_aside(const std::string& name, const std::string& why, int status) {
    const std::string bad = name + ".bad";
    const win::MappedName from = win::map_name(name), to = win::map_name(bad);
    std::error_code ec;
    // A name that cannot be mapped is treated like a failed rename, so that both cases share one
    // message and answer false.
    if (from.status != 0 || to.status != 0) ec = std::make_error_code(std::errc::no_such_file_or_directory);
    else std::filesystem::rename(from.host, to.host, ec);
    std::string text = "Error \"5\"\n\r" + code_text(status) + "\n\r" + why + "\n\r";
    text += ec ? "The file could not be moved to " + bad + ": " + ec.message()
               : "The damaged file was moved to " + bad + "; the bindings are saved anew.";
    show_message("Error by Operation with Bind Data", text);
    return !ec;
}

// True when the file was written.
bool save(const std::string& name) {
    Table& t = table();
    if (!t.allocated) return false;
    int count = 0;
    int status = 0;
    // A bind file that cannot be read is moved aside for inspection rather than
    // overwritten; the session's bindings are saved all the same.
    if (win::file_exists(name)) {
        status = xb::InitBindData(name, 1, count);
        // Fetched directly after the call it explains, so that no other library call comes
        // between.
        const std::string why = xb::last_error();
        xb::LoadBindFree();
        if (status != 0 && !move_aside(name, why, status)) return false;
    }
    // The library is told the number of records before it receives them, hence a first pass that
    // only counts. The loop below skips by the same test of kind, so the two must be changed
    // together.
    count = 0;
    for (const auto& r : t.records)
        if (r.kind() != 0) ++count;
    status = xb::InitBindData(name, 0, count);
    if (status != 0) {
        lberr("5", status);
        return false;
    }
    // Numbers the used cells without gaps: if the table indexes 0, 3 and 7 are in use, they become
    // records 0, 1 and 2.
    int b = 0;
    for (int i = 1; i <= t.cases; ++i)
        for (int j = 1; j <= t.rows; ++j)
            for (int k = 1; k <= t.columns; ++k) {
                const long c = cell_index(i, j, k);
                xb::BindRecord& r = t.records[c];
                if (r.kind() == 0) continue;
                status = xb::SetIPathName(b, trim_right(up_to_nul(t.references[c].data(), xb::kReferenceChars)));
                if (status != 0) {
                    lberr("6", status);
                    xb::LoadBindFree();
                    return false;
                }
                // Stamps the record with the cell it stands in. Lwcopy takes over the indexes of
                // the source cell with the rest of the record, and load places records by these
                // indexes; without the stamp a copied binding would come back in the old cell.
                r.set_load_case(i);
                r.set_row(j);
                r.set_column(k);
                status = xb::SetIBindStructData(b, r.bytes);
                if (status != 0) {
                    lberr("7", status);
                    xb::LoadBindFree();
                    return false;
                }
                ++b;
            }
    // Argument 0 writes what was handed over above, where load passes 1 to read. Only status 0
    // here counts as a written file.
    status = xb::LoadBindSerializeData(0);
    if (status != 0) {
        lberr("8", status);
        xb::LoadBindFree();
        return false;
    }
    xb::LoadBindFree();
    return true;
}

// A bare name, without the plan folder that lw_bind_file_name puts in front.
std::string work_bind_file() { return "Arb16"; }

// Decimal digits of a number that is not negative: 0 and 7 give 1, 12345 gives 5. A negative
// number would end at 1 too, so callers pass the magnitude.
int digits(int n) {
    int d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

// Cuts as well as fills, so the result has exactly n characters.
std::string padded(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

// c is not tested here and must be a valid result of cell_index. Nothing is put between folder and
// reference, so the folder text has to bring its own separator.
std::string source_path(long c) {
    return plan_folder() + up_to_nul(table().references[c].data(), xb::kReferenceChars);
}

// The data-file name (without extension) that a source path resolves to; empty when it
// names no position.
std::string data_file_of(const std::string& path) {
    char name[xb::kReferenceChars];
    if (xb::Get_Position_File(path, name) <= 0) return {};
    return trim_right(up_to_nul(name, sizeof name));
}

std::string transfer_file(const std::string& path) { return data_file_of(path) + ".017"; }

}  // namespace

void set_load_transfer_message(LoadTransferMessage hook) { message_hook() = std::move(hook); }

bool lw_allocated() { return table().allocated; }
int lw_cases() { return table().cases; }
int lw_rows() { return table().rows; }
int lw_columns() { return table().columns; }

// The pointer leads into the table's vector and holds only until the next load or release.
xb::BindRecord* lw_record(int i, int j, int k) {
    const long c = cell_index(i, j, k);
    return c < 0 ? nullptr : &table().records[c];
}

// Flags live in memory only: load sets them to 0, save does not write them, and Lwcopy and Lwclr
// leave them as they are.
std::int16_t* lw_flag(int i, int j, int k) {
    const long c = cell_index(i, j, k);
    return c < 0 ? nullptr : &table().flags[c];
}

std::string lw_reference(int i, int j, int k) {
    const long c = cell_index(i, j, k);
    return c < 0 ? std::string() : up_to_nul(table().references[c].data(), xb::kReferenceChars);
}

void set_lw_reference(int i, int j, int k, std::string_view reference) {
    const long c = cell_index(i, j, k);
    if (c < 0) return;
    Reference& r = table().references[c];
    // Clearing first removes the rest of a longer predecessor, and copying at most size - 1
    // characters keeps a closing NUL. A view into this same cell would be wiped before it could be
    // copied.
    r.fill('\0');
    if (!reference.empty()) std::memcpy(r.data(), reference.data(), std::min<std::size_t>(reference.size(), r.size() - 1));
}

std::string lw_bind_file_name() {
    const int n = compos().number;
    if (n <= 0) return {};
    std::string name;
    Posnsr(n, 16, name);
    return plan_folder() + name.substr(0, 11);
}

void Lwinit(int flag, int cases, int rows, int columns) {
    // Returns before the release below, so after a call with a bad dimension an existing table
    // stays as it was.
    if (cases <= 0 || rows <= 0 || columns <= 0) return;
    Table& t = table();
    if (t.allocated) release();
    // load takes the size of the table from these three, so they are set before Loadbind is
    // called.
    t.cases = cases;
    t.rows = rows;
    t.columns = columns;
    field_binding().selection = 0;
    field_binding().changed = 0;
    Loadbind(1, flag == 0 ? work_bind_file() : lw_bind_file_name());
    // Still unallocated here means that memory ran out in load, and there are no cells to go
    // through.
    if (!t.allocated) return;
    const std::string folder = plan_folder();
    for (std::size_t c = 0; c < t.records.size(); ++c) {
        if (t.records[c].kind() == 0) continue;
        char name[xb::kPositionNameChars];
        const std::string ref = up_to_nul(t.references[c].data(), xb::kReferenceChars);
        if (ref.empty()) continue;
        if (xb::Get_Position_Name(folder + ref, name) <= 0) continue;
        // The name stands for the position only when it leads back to the same data
        // file: a name that another position bears too, or one that cannot stand in a
        // path, would make the next load take another position's reaction or none.
        const std::string file = data_file_of(folder + ref);
        if (file.empty() || data_file_of(folder + trim_right(up_to_nul(name, sizeof name))) != file) continue;
        // The name is copied at its full fixed width; the clearing before it makes sure that
        // nothing of the longer file reference stays behind it.
        t.references[c].fill('\0');
        std::memcpy(t.references[c].data(), name, xb::kPositionNameChars);
    }
}

int Lwkind(int i, int j, int k) {
    const xb::BindRecord* r = lw_record(i, j, k);
    return r ? r->kind() : 0;
}

// The copy bears the same number as its source until Lwnum gives it one of its own. If either cell
// lies outside the table, nothing is changed.
void Lwcopy(int i, int j, int k, int l, int m, int n) {
    const long from = cell_index(i, j, k), to = cell_index(l, m, n);
    if (from < 0 || to < 0) return;
    table().records[to] = table().records[from];
    table().references[to] = table().references[from];
}

// The cell's present number still counts as taken while Lwfrei searches, so the cell moves to a
// different one: with transferred numbers 1, 1 and 2 in a table of three cells, the copy gets 3.
// The sign selects the sequence and is kept.
void Lwnum(int i, int j, int k) {
    xb::BindRecord* r = lw_record(i, j, k);
    if (!r || r->kind() == 0) return;
    std::int32_t entered = 0, transferred = 0;
    Lwfrei(entered, transferred);
    r->set_kind(r->kind() < 0 ? -entered : transferred);
}

void Lwclr(int i, int j, int k) {
    const long c = cell_index(i, j, k);
    if (c < 0) return;
    // Kind 0 alone marks the cell as empty. The other fields of the record keep their old
    // contents, which save, Lwvalue and lw_ausg skip.
    table().records[c].set_kind(0);
    table().references[c].fill('\0');
}

// An entered value of 12.5 with factor 2 gives 25 without touching any file. For a transferred
// cell, a failed step is reported and leaves value as it was, while a source that opens without a
// handle sets kNotAvailable and still answers status 0, so callers have to test the value too.
std::int16_t Lwvalue(double& value, int i, int j, int k) {
    const long c = cell_index(i, j, k);
    if (c < 0) return 0;
    const xb::BindRecord& r = table().records[c];
    if (r.kind() == 0) return 0;
    if (r.kind() < 0) {
        value = r.value() * r.factor();
        return 0;
    }
    xb::Handle h = 0;
    int status = xb::LoadSerializeData(1, transfer_file(source_path(c)), h);
    if (status != 0) {
        Lwerr("LoadSerializeData", status);
    } else if (h == 0) {
        value = kNotAvailable;
    } else {
        // The library writes into a local copy, so a failed read cannot leave a changed number in
        // value.
        double reaction = value;
        status = xb::LoadGetReactionValue(r.support(), r.load(), r.component(), reaction, h);
        if (status == 0) value = r.factor() * reaction;
        else Lwerr("LoadGetReactionValue", status);
    }
    // Reached on all three paths, so the handle is given back after an error as well.
    xb::LoadFreeData(h);
    return static_cast<std::int16_t>(status);
}

void Lwerr(std::string_view step, int status) { message(std::string(step), status, "Error by Loadtransfer"); }

void Lberr(std::string_view step, int length, int status) {
    // A negative length counts as 0 and one beyond the text is cut to it.
    const std::size_t n = std::min<std::size_t>(step.size(), static_cast<std::size_t>(std::max(0, length)));
    message(std::string(step.substr(0, n)), status, "Error by Operation with Bind Data");
}

void Lwmark(std::span<char> text, int length, int p, int i, int j, int k) {
    const int kind = Lwkind(i, j, k);
    // An empty cell returns before the blanking, so the field keeps the text it has.
    if (kind == 0) return;
    const int len = std::clamp(length, 0, static_cast<int>(text.size()));
    std::fill_n(text.data(), len, ' ');
    const int n = kind < 0 ? -kind : kind;
    // A number of six or more digits gets no marker, and the field stays blank.
    if (n >= 100000) return;
    const int d = digits(n);
    // For kind 12 and p = 8, d is 2 and the marker starts at column 6, so "V12" fills columns 6 to
    // 8.
    const std::string mark = (kind > 0 ? std::string("V") : std::string(1, static_cast<char>(154))) + std::to_string(n);
    // The marker ends at column p (1-based): it starts at column p - d.
    const int start = p - d;  // column of the marker character
    for (int x = 0; x < static_cast<int>(mark.size()); ++x) {
        const int col = start + x;
        // Characters outside the field are dropped one by one: with p = 2, "V123" would start at
        // column -1, and only "23" remains in columns 1 and 2.
        if (col >= 1 && col <= len) text[static_cast<std::size_t>(col - 1)] = mark[static_cast<std::size_t>(x)];
    }
}

void Lwsave(int flag) { Loadbind(0, flag == 0 ? work_bind_file() : lw_bind_file_name()); }

void Lwfree() { Loadbind(2, lw_bind_file_name()); }

void Lwfrei(std::int32_t& entered, std::int32_t& transferred) {
    if (auto& f = later_hooks().lwfrei) {
        f(entered, transferred);
        return;
    }
    const Table& t = table();
    if (!t.allocated) return;
    // n cells cannot hold more than n different numbers, so the search ends at n and larger
    // numbers are ignored. Four cells with kinds 1, 2, 4 and -1 give transferred 3 and entered 2.
    // Index 0 of the marks stays unused, hence the size n + 1.
    const long n = static_cast<long>(t.records.size());
    std::vector<char> used_entered(static_cast<std::size_t>(n) + 1, 0), used_transferred(static_cast<std::size_t>(n) + 1, 0);
    for (const auto& r : t.records) {
        const long kind = r.kind();
        if (kind > 0 && kind <= n) used_transferred[static_cast<std::size_t>(kind)] = 1;
        if (kind < 0 && -kind <= n) used_entered[static_cast<std::size_t>(-kind)] = 1;
    }
    for (long v = 1; v <= n; ++v)
        if (!used_entered[static_cast<std::size_t>(v)]) {
            entered = static_cast<std::int32_t>(v);
            break;
        }
    for (long v = 1; v <= n; ++v)
        if (!used_transferred[static_cast<std::size_t>(v)]) {
            transferred = static_cast<std::int32_t>(v);
            break;
        }
}

void Lwbind(int mode) {
    if (auto& f = later_hooks().lwbind) {
        f(mode);
        return;
    }
    // Without a current position nothing happens at all, not even a release in mode 2.
    if (compos().number == 0) return;
    if ((mode == 0 || mode == 3) && position_files().save_status != 0) {
        // The position was not saved: its bindings must not get ahead of its data.
        if (mode == 0) Loadbind(2, lw_bind_file_name());
        return;
    }
    Loadbind(mode, lw_bind_file_name());
}

void Loadbind(int mode, std::string_view file) {
    // Accepts a name from a fixed-width field: it ends at the first NUL, and blanks behind it are
    // dropped.
    const std::string name = trim_right(up_to_nul(file.data(), file.size()));
    switch (mode) {
        case 1:
            load(name);
            return;
        case 0:
            save(name);
            release();
            return;
        case 3:
            // A failed save keeps the tables: the input goes on using them.
            save(name);
            return;
        case 2:
            release();
            return;
        default:
            return;
    }
}

// Prints two lines for each used cell, under a heading that is repeated when volume, group or
// project differs from the heading before, also across load cases. Filter 0 takes all load cases,
// another number just that one. A binding whose source cannot be opened is still listed, with a
// mask text in place of the numbers.
void lw_ausg(int& count, int filter) {
    std::string volume(64, ' '), group(64, ' '), project(38, ' ');
    count = 0;
    const Table& t = table();
    if (!t.allocated) return;
    rdmsk("..\\druqx.msk", 100);
    bool first_block = true;
    int dummy = 0;
    for (int c = 1; c <= t.cases; ++c) {
        // Reset before the filter is tested, so the caller gets the count of the last load case,
        // which is 0 when the filter names an earlier one.
        count = 0;
        if (filter != 0 && filter != c) continue;
        for (int j = 1; j <= t.rows; ++j)
            for (int k = 1; k <= t.columns; ++k) {
                const long cell = cell_index(c, j, k);
                const xb::BindRecord& r = t.records[cell];
                if (r.kind() == 0) continue;
                ++count;
                const int n = r.kind() < 0 ? -r.kind() : r.kind();
                const int d = std::min(5, digits(n));
                const std::string path = source_path(cell);
                xb::Handle h = 0;
                const int status = xb::LoadSerializeData(1, transfer_file(path), h);
                // A failed open is treated like a source without data: with h at 0 the support,
                // load and reaction names are not asked for and come out blank.
                if (status != 0) h = 0;
                // The library's return values serve as text lengths. A negative one counts as 0
                // and gives blanks, and one above the width is cut, so the buffer is not read past
                // its end.
                auto text = [](const char* buf, int len, std::size_t width) {
                    std::string s(buf, static_cast<std::size_t>(std::clamp<int>(len, 0, static_cast<int>(width))));
                    return win::windows_to_oem(padded(s, width));
                };
                char vol[64], grp[64], prj[38], pos[17], sup[17], lod[17], rea[17];
                const int lv = xb::Get_Volume_Name(path, vol);
                const int lg = xb::Get_Gruppe_Name(path, grp);
                const int lp = xb::Get_Position_Name(path, pos);
                const int lj = xb::Get_Project_Name(path, prj);
                const int ls = h ? xb::LoadGetSupportName(r.support(), sup, h) : 0;
                const int ll = h ? xb::LoadGetLoadName(r.load(), lod, h) : 0;
                std::int32_t unit = 0;
                const int lr = h ? xb::LoadGetReactionName(r.support(), r.load(), r.component(), unit, rea, h) : 0;
                const std::string v = text(vol, lv, 64), g = text(grp, lg, 64), p = text(prj, lj, 38);
                const std::string pname = text(pos, lp, 17), sname = text(sup, ls, 17);
                const std::string lname = text(lod, ll, 17), rname = text(rea, lr, 17);
                if (v != volume || g != group || p != project) {
                    if (!first_block) Zeilzn(15, 0, dummy, 1, " ");
                    first_block = false;
                    Txtsch(0);
                    Zeilzn(9, 8, dummy, 1, " ");
                    Wprint(msktxt(17));
                    std::string head = trim_right(v) + " - " + trim_right(g) + " - " + trim_right(p);
                    Wprint(padded(head, 80));
                    Txtsch(0);
                    volume = v;
                    group = g;
                    project = p;
                    Zeilzn(13, 0, dummy, 1, " ");
                    Wprint(msktxt(18));
                    Wprint(msktxt(19));
                    Wprint(msktxt(13));
                    Zeilzn(14, 0, dummy, 1, " ");
                }
                // An entered cell prints the value of its record; for a transferred one the
                // reaction takes its place.
                double value = r.value();
                bool available = true;
                if (r.kind() > 0) {
                    if (h == 0 || xb::LoadGetReactionValue(r.support(), r.load(), r.component(), value, h) < 0)
                        available = false;
                }
                std::string line(80, ' ');
                // The digit count selects the format: number 42 takes mask text 2 as a transferred
                // load and 7 as an entered value.
                const std::string fmt = trim_right(msktxt(r.kind() > 0 ? d : d + 5));
                io::write_internal(std::span<char>(line.data(), 80), fmt,
                                   {n, io::text(pname.data(), 17), io::text(lname.data(), 17),
                                    io::text(sname.data(), 17), io::text(rname.data(), 17), value});
                if (!available) {
                    const std::string na = msktxt(11);
                    // Offset 57 and 23 characters are columns 58 to 80, where the text covers the
                    // number just written.
                    line.replace(57, 23, na.substr(0, 23));
                }
                Wprint(line);
                std::string fline(80, ' ');
                io::write_internal(std::span<char>(fline.data(), 80), trim_right(msktxt(10)),
                                   {r.factor(), r.factor() * value});
                if (!available) {
                    const std::string na = msktxt(12);
                    fline.replace(57, 23, na.substr(0, 23));
                }
                Wprint(fline);
                xb::LoadFreeData(h);
            }
        if (count > 0) Zeilzn(15, 0, dummy, 1, " ");
    }
}

}  // namespace orv::mask
