/*
 * Keeps the rows of the current plan file in one table in memory, shared by a writing and a
 * reading hold, and brings changes back to disk. plan_load fills the table; plan_put and, under a
 * writing hold, Plwr change rows there and mark them; plan_release or plan_reload then lays the
 * marked rows over the file as it is at that moment and writes it whole. plan_change_row, and Plwr
 * without a writing hold, go straight to the file under the same lock. A second table serves a
 * file loaded by name, and the text file LPOSN is handled apart from both.
 */
#include "masklib/services/plan.h"

#include "masklib/services/handover.h"
#include "masklib/services/openan.h"
#include "masklib/services/paths.h"
#include "masklib/services/startup.h"
#include "outside/kernutil.h"
#include "platform/io/iostat.h"
#include "platform/io/pathtable.h"
#include "platform/io/units.h"
#include "platform/win/fileops.h"
#include "platform/win/filenames.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace orv::mask {

namespace {

// Unsigned, so that offsets are computed as std::size_t: with rows of 400 bytes, row 3 begins at
// byte 800. Offsets inside a row count from 0: header 0, window texts and dates 95, two further
// texts 245 and 295, name 345, code 361, last text 366.
constexpr std::size_t kRow = static_cast<std::size_t>(kRowLength);

void report(const std::string& text) { kernutil::Error_Message(text); }

using io::slot_path;

// Nothing is put between folder and file name, so path 2 has to end with its backslash. The name
// is built from the path table at each call and so follows a project change once that table is
// read again.
std::string current_plan_name() { return slot_path(2) + "plann"; }

// The literal is split after \xe1 because a hex escape takes in every hex digit that follows, and
// the "e" of "erhalb" is one.
std::string outside_text(const std::string& file, int row, int rows) {
    return "Plandatei " + file + ": die Position " + std::to_string(row) + " liegt au\xe1""erhalb ihrer " +
           std::to_string(rows) + " Zeilen.";
}

// Every write of a plan file happens while this lock on "plann.lck" beside it is held,
// so that a write is always made on the file as the last writer left it. The lock is
// taken once per process: a hold inside a hold (the save's check, then its write-back)
// would otherwise wait for itself, since each open of the lock file locks on its own.
class PlanLock {
public:
    // Either deepens the hold this process already has or opens the lock file and waits for the
    // lock. After a failure ok() is false and error() holds the text, so a caller must ask ok()
    // before it touches the plan file.
    explicit PlanLock(const std::string& plan_name) {
        const auto slash = plan_name.find_last_of('\\');
        const std::string lock_name =
            (slash == std::string::npos ? std::string() : plan_name.substr(0, slash + 1)) + "plann.lck";
        const win::MappedName m = win::map_name(lock_name);
        if (m.status != 0) {
            error_ = "Die Sperrdatei " + lock_name + " ist nicht erreichbar (E/A-Status " + std::to_string(m.status) + ").";
            return;
        }
        Held& h = held();
        // Only one descriptor is kept per process, so a nested hold works for the same lock file
        // alone; for another one it is refused instead of counted on the wrong lock.
        if (h.depth > 0) {
            if (h.host != m.host) {
                error_ = "Die Sperrdatei " + lock_name + " kann nicht gesperrt werden: die Sperre einer anderen Plandatei ist gehalten.";
                return;
            }
            ++h.depth;
            ok_ = true;
            return;
        }
        // O_CREAT makes the lock file at its first use. O_CLOEXEC keeps the descriptor out of
        // programs started meanwhile, which would otherwise keep the lock alive after the close
        // here.
        const int fd = ::open(m.host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            error_ = "Die Sperrdatei " + lock_name + " kann nicht angelegt werden: " + std::strerror(errno) + ".";
            return;
        }
        // The call blocks until the other holder lets go. A signal can break the wait without any
        // lock being taken, hence the repeat on EINTR.
        while (::flock(fd, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            error_ = "Die Sperrdatei " + lock_name + " kann nicht gesperrt werden: " + std::strerror(errno) + ".";
            ::close(fd);
            return;
        }
        h = Held{fd, 1, m.host};
        ok_ = true;
    }
    // A copy would lower the depth a second time when destroyed and let the lock go while an outer
    // hold still counts on it.
    PlanLock(const PlanLock&) = delete;
    PlanLock& operator=(const PlanLock&) = delete;
    ~PlanLock() {
        // An object that never got the lock has not raised the depth and must not lower it.
        if (!ok_) return;
        Held& h = held();
        if (--h.depth == 0) {
            ::close(h.fd);  // closing lets the lock go
            h = Held{};
        }
    }
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    // One instance shared by all PlanLock objects; depth 0 goes with fd -1 and an empty host.
    struct Held {
        int fd = -1;
        int depth = 0;
        std::string host;
    };
    static Held& held() {
        static Held h;
        return h;
    }
    bool ok_ = false;
    std::string error_;
};

// The plan file as it is on disk: whole rows and the bytes after them.
struct PlanImage {
    int status = 0;
    std::uint64_t size = 0;
    // The length is a multiple of kRow; what is left over, fewer than kRow bytes, goes into
    // trailing and is written back unchanged behind the rows.
    std::string rows;
    std::string trailing;
    int row_count() const { return static_cast<int>(rows.size() / kRow); }
};

// Reads the plan file `name` whole on the plan unit. With `openan` the file is opened
// through the open routine (a missing file is reported and ends the program), else
// directly, and a failure is only answered.
PlanImage read_image(const std::string& name, bool openan, int openan_n = 0, std::string_view openan_name = {},
                     int openan_slot = 0) {
    PlanImage img;
    const win::FileInfo info = win::file_info(name);
    // An empty plan file is valid and gives zero rows with status 0. It is answered before the
    // open, since a record length of 0 could not serve for reading.
    if (info.exists && !info.folder && info.size == 0) return img;
    // The record length is the size of the file, so reading record 1 brings all of it in one go.
    const int recl = info.size > 0 ? static_cast<int>(info.size) : kRowLength;
    if (openan) {
        int istat = 0;
        Openan(kPlanUnit, istat, openan_n, openan_name, kOld, kUnformatted, kDirect, recl, openan_slot);
        if (istat != 0) {
            img.status = istat;
            return img;
        }
    } else {
        if (!info.exists) {
            img.status = info.status != 0 ? info.status : io::IOS_NOT_FOUND;
            return img;
        }
        const io::IoResult r = io::open(kPlanUnit, name, {io::Status::Old, io::Form::Unformatted, io::Access::Direct, recl});
        if (!r.ok()) {
            img.status = r.status;
            return img;
        }
    }
    std::string bytes;
    const io::IoResult r = io::read_record(kPlanUnit, 1, bytes);
    // Closed before the result is looked at, so the plan unit is free again after a failed read
    // too.
    io::close(kPlanUnit);
    if (!r.ok()) {
        img.status = r.status;
        return img;
    }
    img.size = bytes.size();
    // The division drops the remainder: 1000 bytes with rows of 400 give 800 bytes of rows and 200
    // trailing.
    const std::size_t whole = bytes.size() / kRow * kRow;
    img.rows = bytes.substr(0, whole);
    img.trailing = bytes.substr(whole);
    return img;
}

// Moves the image into the table and clears all change marks, so a caller that still needs them
// must save them first, as plan_refresh does.
void take_image(PlanTable& t, PlanImage&& img) {
    t.size = img.size;
    t.rows = img.row_count();
    t.data = std::move(img.rows);
    t.trailing = std::move(img.trailing);
    t.changed.assign(static_cast<std::size_t>(t.rows), 0);
}

bool any_changed(const PlanTable& t) { return std::any_of(t.changed.begin(), t.changed.end(), [](char c) { return c != 0; }); }

// Writes the plan image whole as the file `name`; 0 or the status (reported).
int write_image(const std::string& name, const PlanImage& img, const std::string& consequence) {
    const std::string whole = img.rows + img.trailing;
    // The file is written as a single record as long as rows and trailing bytes together, the
    // counterpart of the read in read_image.
    io::IoResult w = io::open(kPlanUnit, name,
                              {io::Status::Old, io::Form::Unformatted, io::Access::Direct, static_cast<int>(whole.size())});
    if (w.ok()) w = io::write_record(kPlanUnit, 1, whole);
    const io::IoResult c = io::close(kPlanUnit);
    // The first failure is the one reported; an error that shows only at the close counts as a
    // failed write as well.
    if (w.ok()) w = c;
    if (!w.ok()) {
        report("Die Plandatei " + name + " kann nicht geschrieben werden (E/A-Status " + std::to_string(w.status) + "); " +
               consequence);
        return w.status;
    }
    return 0;
}

// Puts the rows this hold changed into the plan file as it is now and writes it whole;
// the table then holds the file as written. A row the file no longer has is reported
// and answers failure; the other rows are written.
int write_back() {
    ORV_POS& o = orv_pos();
    PlanTable& t = o.plan;
    if (!any_changed(t)) return 0;
    // The lock spans the read and the write below. Without it another process could write in
    // between, and its rows would be overwritten with their older state.
    PlanLock lock(t.name);
    if (!lock.ok()) {
        report(lock.error() + " Die Plandatei " + t.name + " bleibt unver\x84ndert.");
        return io::IOS_ACCESS_DENIED;
    }
    // Only marked rows are taken from the table. If another process has changed row 7 since the
    // load and row 3 is marked here, the file ends up with both changes.
    PlanImage now = read_image(t.name, false);
    if (now.status != 0) {
        report("Die Plandatei " + t.name + " kann nicht gelesen werden (E/A-Status " + std::to_string(now.status) +
               "); die \x8enderungen sind nicht gespeichert.");
        return now.status;
    }
    int lost = 0;
    for (int r = 1; r <= t.rows; ++r) {
        if (!t.changed[static_cast<std::size_t>(r - 1)]) continue;
        // The file may have become shorter since the load. The status is remembered and the loop
        // goes on, so the remaining rows are still saved.
        if (r > now.row_count()) {
            report(outside_text(t.name, r, now.row_count()) + " Die Zeile ist nicht gespeichert.");
            lost = io::IOS_PAST_END;
            continue;
        }
        now.rows.replace(static_cast<std::size_t>(r - 1) * kRow, kRow, t.data, static_cast<std::size_t>(r - 1) * kRow, kRow);
    }
    if (const int st = write_image(t.name, now, "die \x8enderungen sind nicht gespeichert."); st != 0) return st;
    now.size = now.rows.size() + now.trailing.size();
    take_image(t, std::move(now));
    return lost;
}

// Name, size and row count stay as they were although the row data is gone. Callers must therefore
// look at loaded before they ask row_of for a row.
void free_table() {
    ORV_POS& o = orv_pos();
    o.plan.data.clear();
    o.plan.data.shrink_to_fit();
    o.plan.trailing.clear();
    o.plan.changed.clear();
    o.loaded = 0;
}

// Rows count from 1, and a row outside the table gives an empty view. The view points into the
// table's data and is invalid once that is replaced or freed.
std::string_view row_of(const PlanTable& t, int row) {
    if (row < 1 || row > t.rows) return {};
    return std::string_view(t.data).substr(static_cast<std::size_t>(row - 1) * kRow, kRow);
}

// A row is free when name and code are both blank; a blank name with a code left in place still
// counts as taken. The row must be whole, since substr throws past its end.
bool is_free(std::string_view row) {
    const auto blank = [](std::string_view s) { return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; }); };
    return blank(row.substr(345, 16)) && blank(row.substr(361, 5));
}

// 20 flags of one character and 15 integers of five give 20 + 75 = 95 characters, the head of a
// row.
std::string header_text(const Chars<20>& flags, const Array1<std::int16_t, 15>& header) {
    std::string h(95, ' ');
    io::write_internal(std::span<char>(h.data(), h.size()), "(20A1,15I5)", {io::texts(flags.data(), 20, 1), header});
    return h;
}

// The 13th integer begins at 20 + 12 * 5 = 80, so the version text takes the place of its five
// digits.
void put_version(std::string& header) { header.replace(80, 5, commal().version.view()); }

// Two texts of 50 and two dates of 25 characters give the 150 bytes from offset 95 on, in the
// order in which Plrr takes them apart.
std::string window_texts() {
    const WindowPosition& w = window_position();
    return w.text_a.str() + w.text_b.str() + w.created.str() + w.modified.str();
}

void require_loaded(const char* routine) {
    if (!orv_pos().loaded) wrong_call(std::string("*F*") + routine + ": Plantabelle nicht geladen");
}

}  // namespace

// ---------------------------------------------------------------------------------

void plan_setup() {
    // Only the size is asked for here, which is enough for the row count; the rows themselves come
    // with the first plan_load.
    ORV_POS& o = orv_pos();
    o.plan = PlanTable{};
    o.plan.name = current_plan_name();
    const win::FileInfo info = win::file_info(o.plan.name);
    o.plan.size = info.exists ? info.size : 0;
    o.plan.rows = static_cast<int>(o.plan.size / kRow);
    o.loaded = 0;
    o.writer = 0;
    o.reader = 0;
    o.notify = 0;
}

// Answers 0 when the file was read now, -1 when the table was already there, which is no error,
// and otherwise the status of the failed read. On failure the holder is not entered.
int plan_load(int holder) {
    ORV_POS& o = orv_pos();
    int result = -1;
    if (!o.loaded) {
        // The name is taken anew: the project may have changed since the set-up.
        o.plan.name = current_plan_name();
        PlanImage img = read_image(o.plan.name, true, 5, "plann", 2);
        if (img.status != 0) return img.status;
        take_image(o.plan, std::move(img));
        o.loaded = 1;
        result = 0;
    }
    // 1 enters the writing hold and 2 the reading one; any other value, such as the 0 from
    // plan_reload, loads without a holder.
    if (holder == 1) o.writer = 1;
    else if (holder == 2) o.reader = 1;
    return result;
}

namespace {

// The changes of the writing hold are dropped; a reader goes on with the rows as they
// are in the file.
void drop_changes() {
    ORV_POS& o = orv_pos();
    o.notify = 0;
    // A reader still uses the table, so the unsaved rows are replaced by those on disk. With no
    // reader, clearing the marks is enough, as the caller then frees the table.
    if (o.reader) {
        PlanImage img = read_image(o.plan.name, false);
        if (img.status == 0) {
            take_image(o.plan, std::move(img));
            return;
        }
    }
    o.plan.changed.assign(static_cast<std::size_t>(o.plan.rows), 0);
}

}  // namespace

// Gives up one hold and frees the table when the other is not held either. Only the writing hold
// saves: with write its marked rows go to the file, without it they are dropped. The answer is 0,
// -1 with no table loaded, or the status of the failed save.
int plan_release(int holder, bool write) {
    ORV_POS& o = orv_pos();
    if (holder == 1) o.writer = 0;
    else if (holder == 2) o.reader = 0;
    if (!o.loaded) return -1;
    if (holder == 1) {
        if (write) {
            // Asked before the write-back, because that clears the marks.
            const bool written = any_changed(o.plan);
            if (const int st = write_back(); st != 0) {
                // The changes are lost (reported): the next hold reads the file anew
                // instead of going on with rows that were never written.
                drop_changes();
                if (!o.writer && !o.reader) free_table();
                return st;
            }
            // The manager is told only after rows have reached the file, and only when Plwr asked
            // for it through notify; plan_put does not set that flag.
            if (written && o.notify) {
                kernutil::Aktualisieren_OrvalisQXManager();
                o.notify = 0;
            }
        } else if (any_changed(o.plan)) {
            drop_changes();
        }
    }
    if (!o.writer && !o.reader) free_table();
    return 0;
}

// Saves the writer's changes, then moves the table to the project that is current now, with the
// holds kept. Without a loaded table only the path table and the name are renewed.
int plan_reload() {
    ORV_POS& o = orv_pos();
    if (!o.loaded) {
        reload_path_table();
        o.plan.name = current_plan_name();
        return 0;
    }
    if (o.writer) {
        // The marked rows belong to the plan file loaded so far, so they are saved before the
        // table is freed and the paths change. If that fails, the old table and its project stay
        // in use.
        if (const int st = write_back(); st != 0) return st;
        if (o.notify) {
            kernutil::Aktualisieren_OrvalisQXManager();
            o.notify = 0;
        }
    }
    free_table();
    reload_path_table();
    // The holds are set aside during the load and put back whatever its outcome, so their owners
    // can still release them.
    const int writer = o.writer, reader = o.reader;
    o.writer = o.reader = 0;
    const int st = plan_load(0);
    o.writer = writer;
    o.reader = reader;
    // -1 from plan_load means only that a table was there already, which is success for this
    // caller.
    return st == -1 ? 0 : st;
}

// Keeps PlanLock out of the header; the lock lasts as long as the PlanHold object.
struct PlanHold::Impl {
    explicit Impl(const std::string& name) : lock(name) {}
    PlanLock lock;
};

// Locks beside the loaded table's file, which is the one write_back will write, or beside the
// current plan when nothing is loaded. Saves made during this hold only deepen the lock.
PlanHold::PlanHold()
    : impl_(std::make_unique<Impl>(orv_pos().loaded ? orv_pos().plan.name : current_plan_name())) {}
PlanHold::~PlanHold() = default;
bool PlanHold::ok() const { return impl_->lock.ok(); }
const std::string& PlanHold::error() const { return impl_->lock.error(); }

// Brings in what others have written while keeping the unsaved rows of this hold: the marked rows
// are laid over the fresh image and stay marked, and nothing is written. A marked row beyond the
// new end is reported and dropped, yet the answer is still 0.
int plan_refresh() {
    ORV_POS& o = orv_pos();
    if (!o.loaded) return 0;
    PlanTable& t = o.plan;
    PlanImage now = read_image(t.name, false);
    if (now.status != 0) {
        report("Die Plandatei " + t.name + " kann nicht gelesen werden (E/A-Status " + std::to_string(now.status) + ").");
        return now.status;
    }
    std::vector<char> changed(static_cast<std::size_t>(now.row_count()), 0);
    for (int r = 1; r <= t.rows; ++r) {
        if (!t.changed[static_cast<std::size_t>(r - 1)]) continue;
        if (r > now.row_count()) {
            report(outside_text(t.name, r, now.row_count()) + " Die Zeile ist nicht gespeichert.");
            continue;
        }
        now.rows.replace(static_cast<std::size_t>(r - 1) * kRow, kRow, t.data, static_cast<std::size_t>(r - 1) * kRow, kRow);
        changed[static_cast<std::size_t>(r - 1)] = 1;
    }
    take_image(t, std::move(now));
    // Has to follow take_image, which sets all marks to 0.
    t.changed.assign(changed.begin(), changed.end());
    return 0;
}

// Searches the first pages of the table, cut at its last row, and answers the first free row. 0
// stands for none found as well as for no table loaded.
int plan_free_row(int pages) {
    ORV_POS& o = orv_pos();
    if (!o.loaded) return 0;
    const int last = std::min(std::max(pages, 0) * kPageRows, o.plan.rows);
    for (int r = 1; r <= last; ++r)
        if (is_free(row_of(o.plan, r))) return r;
    return 0;
}

// Reads, changes and writes one row under a single lock, so no other holder's write can fall in
// between. The callback works on a copy; when it answers anything but 0, nothing is written and
// its answer is passed on.
int plan_change_row(int row, const std::function<int(std::string& row)>& change) {
    ORV_POS& o = orv_pos();
    const std::string file = o.loaded ? o.plan.name : current_plan_name();
    PlanLock lock(file);
    if (!lock.ok()) {
        report(lock.error() + " Die Plandatei " + file + " bleibt unver\x84ndert.");
        return io::IOS_ACCESS_DENIED;
    }
    PlanImage now = read_image(file, false);
    if (now.status != 0) {
        report("Die Plandatei " + file + " kann nicht gelesen werden (E/A-Status " + std::to_string(now.status) + ").");
        return now.status;
    }
    if (row < 1 || row > now.row_count()) {
        report(outside_text(file, row, now.row_count()) + " Es wird nichts geschrieben.");
        return io::IOS_PAST_END;
    }
    const std::size_t at = static_cast<std::size_t>(row - 1) * kRow;
    std::string r = now.rows.substr(at, kRow);
    if (const int refused = change(r); refused != 0) return refused;
    // The callback may return a row of another length. Padding or cutting it keeps the following
    // rows at their offsets.
    r.resize(kRow, ' ');
    now.rows.replace(at, kRow, r);
    if (const int st = write_image(file, now, "der Eintrag bleibt unver\x84ndert."); st != 0) return st;
    // A loaded table of the same file gets the new row too, so that a later save of this row from
    // memory does not bring back the old one. No mark is set, as the row is on disk already.
    if (o.loaded && o.plan.name == file && row <= o.plan.rows) o.plan.data.replace(at, kRow, r);
    return 0;
}

// Bytes 95 to 144 decide: the row is open when they begin with a blank, a NUL or the text below,
// or equal the user's 50 characters. Any other content refuses, and a row too short to have the
// field is open.
bool text_a_allows(std::string_view row, const Chars<50>& user) {
    if (row.size() < 145) return true;
    const std::string_view lock = row.substr(95, 50);
    return lock.substr(0, 10) == "      .000" || lock == user.view() || lock[0] == ' ' || lock[0] == '\0';
}

int plan_load_file(int n, std::string_view name) {
    ORV_POS& o = orv_pos();
    // The name is cut to the smallest of n, 30 and its own length; a negative n gives an empty
    // name.
    const std::string bare(name.substr(0, static_cast<std::size_t>(std::clamp(n, 0, std::min(30, static_cast<int>(name.size()))))));
    PlanImage img = read_image(bare, true, static_cast<int>(bare.size()), bare, 0);
    if (img.status != 0) return img.status;
    // Replaced only after a good read, so a failed load leaves the table loaded by name before as
    // it was.
    o.named = PlanTable{};
    o.named.name = bare;
    take_image(o.named, std::move(img));
    o.named_loaded = 1;
    return 0;
}

void plan_free_file() {
    ORV_POS& o = orv_pos();
    o.named = PlanTable{};
    o.named_loaded = 0;
}

std::string_view named_plan_row(int row) {
    return orv_pos().named_loaded ? row_of(orv_pos().named, row) : std::string_view();
}

std::string_view plan_row(int row) { return orv_pos().loaded ? row_of(orv_pos().plan, row) : std::string_view(); }

// Changes the table only; the row reaches the file with the next write-back. Columns count from 1:
// 16 characters at column 346 fill the name, and at column 400 just one still fits. Answers 1 and
// changes nothing when the place is outside or no table is loaded.
int plan_put(int row, int column, std::string_view text) {
    ORV_POS& o = orv_pos();
    PlanTable& t = o.plan;
    if (!o.loaded || row < 1 || row > t.rows || column < 1 ||
        static_cast<std::size_t>(column - 1) + text.size() > kRow) {
        report(o.loaded ? outside_text(t.name, row, t.rows) : "Die Plantabelle ist nicht geladen.");
        return 1;
    }
    t.data.replace(static_cast<std::size_t>(row - 1) * kRow + static_cast<std::size_t>(column - 1), text.size(), text);
    t.changed[static_cast<std::size_t>(row - 1)] = 1;
    return 0;
}

// Builds a whole row and puts it into the table under a writing hold, or else directly into the
// file. The pieces add up to the row length: 95 + 150 + 50 + 50 + 16 + 5 + 34 = 400.
int Plwr(int n, int unit, const Chars<20>& flags, const Array1<std::int16_t, 15>& header,
         const Array1<float, 15>& reals, Chars<50>& text1, Chars<50>& text2,
         const Chars<34>& text34, const Chars<16>& name, const Chars<5>& code) {
    ORV_POS& o = orv_pos();
    std::string head = header_text(flags, header);
    // Above 0.5 the texts and dates come from the window position; otherwise the row keeps the 150
    // bytes it has. Plrr fills reals with 0, so after a read the second case applies until the
    // caller sets the entry.
    const bool from_window = reals[1] > 0.5f;
    const std::string tail = name.str() + code.str() + text34.str();

    if (o.loaded && o.writer) {
        PlanTable& t = o.plan;
        if (n < 1 || n > t.rows) {
            report(outside_text(t.name, n, t.rows) + " Es wird nichts geschrieben.");
            return io::IOS_PAST_END;
        }
        if (header[13] == 410) put_version(head);
        const std::string texts = from_window ? window_texts() : std::string(row_of(t, n).substr(95, 150));
        text1.blank();
        text2.blank();
        const std::string row = head + texts + text1.str() + text2.str() + tail;
        t.data.replace(static_cast<std::size_t>(n - 1) * kRow, kRow, row);
        t.changed[static_cast<std::size_t>(n - 1)] = 1;
        o.notify = 1;
        return 0;
    }

    // Not held: the row goes straight into the file, under the plan lock and on the
    // file as it is then.
    put_version(head);
    const std::string file = current_plan_name();
    int st = 0;
    {
        PlanLock lock(file);
        if (!lock.ok()) {
            report(lock.error() + " Die Plandatei " + file + " bleibt unver\x84ndert.");
            return io::IOS_ACCESS_DENIED;
        }
        // The caller may still have the unit open, and it is needed below for the plan file with
        // rows as records.
        io::close(unit);
        const win::FileInfo info = win::file_info(file);
        const int rows = static_cast<int>(info.size / kRow);
        if (!info.exists || n < 1 || n > rows) {
            report(info.exists ? outside_text(file, n, rows) + " Es wird nichts geschrieben."
                               : "Die Plandatei " + file + " fehlt; es wird nichts geschrieben.");
            return info.exists ? io::IOS_PAST_END : io::IOS_NOT_FOUND;
        }
        io::IoResult r = io::open(unit, file, {io::Status::Old, io::Form::Unformatted, io::Access::Direct, kRowLength});
        std::string old;
        // The old row is needed only for its bytes 95 to 244, as a record can only be written
        // whole.
        if (r.ok() && !from_window) r = io::read_record(unit, n, old);
        std::string row;
        if (r.ok()) {
            row = head + (from_window ? window_texts() : old.substr(95, 150)) + text1.str() + text2.str() + tail;
            r = io::write_record(unit, n, row);
        }
        const io::IoResult c = io::close(unit);
        if (r.ok()) r = c;
        st = r.status;
        if (st != 0) {
            report("Die Plandatei " + file + " kann nicht geschrieben werden (E/A-Status " + std::to_string(st) + ").");
        } else if (o.loaded && o.plan.name == file && n <= o.plan.rows) {
            // Keeps a table held by a reader in step with the file.
            o.plan.data.replace(static_cast<std::size_t>(n - 1) * kRow, kRow, row);
        }
    }
    // The block above has ended, so this call's own lock is gone before the manager is told.
    if (st == 0) kernutil::Aktualisieren_OrvalisQXManager();
    int istat = 0;
    // Leaves the unit open on "tttt" with the same record length. The status of this open does not
    // change the answer.
    Openan(unit, istat, 4, "tttt", kUnknown, kUnformatted, kDirect, kRowLength, 0);
    return st;
}

// Under a writing hold the row comes from the table, so unsaved changes are seen. Otherwise it is
// read through unit, which the caller must have open on the plan file with rows as records.
int Plrr(int n, int unit, Chars<20>& flags, Array1<std::int16_t, 15>& header,
         Array1<float, 15>& reals, Chars<50>& text1, Chars<50>& text2, Chars<34>& text34,
         Chars<16>& name, Chars<5>& code) {
    ORV_POS& o = orv_pos();
    std::string row;
    std::string file;
    if (o.loaded && o.writer) {
        file = o.plan.name;
        if (n < 1 || n > o.plan.rows) {
            report(outside_text(file, n, o.plan.rows));
            return io::IOS_PAST_END;
        }
        row = std::string(row_of(o.plan, n));
    } else {
        file = current_plan_name();
        const io::IoResult r = io::read_record(unit, n, row);
        if (!r.ok()) {
            report(r.status == io::IOS_PAST_END
                       ? "Plandatei " + file + ": die Position " + std::to_string(n) + " liegt au\xe1""erhalb der Datei."
                       : "Plandatei " + file + ": der Eintrag der Position " + std::to_string(n) +
                             " ist nicht lesbar (E/A-Status " + std::to_string(r.status) + ").");
            return r.status;
        }
    }

    Chars<20> got_flags;
    // Header and flags are read into locals, so a damaged row leaves the caller's values alone.
    // Starting from the caller's header matters for entry 13, which is not read as a number.
    Array1<std::int16_t, 15> got = header;
    int st = io::read_internal(std::string_view(row).substr(0, 80), "(20A1,12I5)",
                               {io::texts(got_flags.data(), 20, 1), std::span<std::int16_t>(&got[1], 12)});
    // Bytes 80 to 84 are left out because Plwr may have put the version text there, which the I5
    // format would refuse.
    if (st == 0) st = io::read_internal(std::string_view(row).substr(85, 10), "(2I5)", {std::span<std::int16_t>(&got[14], 2)});
    if (st != 0) {
        report("Plandatei " + file + ": der Kopf des Eintrags der Position " + std::to_string(n) +
               " ist besch\x84""digt (E/A-Status " + std::to_string(st) + ").");
        return st;
    }
    // A point at the second place of the version field, or a caller's value above 0, makes entry
    // 13 a 4; otherwise the caller's value stays.
    if (row[81] == '.' || header[13] > 0) got[13] = 4;
    flags = got_flags;
    header = got;

    WindowPosition& w = window_position();
    w.text_a.assign(std::string_view(row).substr(95, 50));
    w.text_b.assign(std::string_view(row).substr(145, 50));
    w.created.assign(std::string_view(row).substr(195, 25));
    w.modified.assign(std::string_view(row).substr(220, 25));
    const auto valid = [](const Chars<25>& d) { return d(3) == '/' && d(6) == '/'; };
    // A date counts as valid when its 3rd and 6th characters are slashes, as in "01/02/". If
    // either one fails, all four window fields are replaced, and both dates become the change date
    // of the position's file.
    if (!valid(w.created) || !valid(w.modified)) {
        w.text_a.blank();
        w.text_a(1) = '\0';
        w.text_b.assign("undefined");
        std::string data;
        Posnsr(n, 1, data);
        const std::string date = kernutil::modify_date(slot_path(2) + data.substr(0, 11) + '\0');
        w.created.assign(date);
        w.modified.assign(date);
    }
    text1.assign(std::string_view(row).substr(245, 50));
    text2.assign(std::string_view(row).substr(295, 50));
    name.assign(std::string_view(row).substr(345, 16));
    code.assign(std::string_view(row).substr(361, 5));
    text34.assign(std::string_view(row).substr(366, 34));
    reals.fill(0.0f);
    return 0;
}

// Fills one page of names and codes; page 2 starts at row kPageRows + 1. Places behind the last
// row become blank, while free rows get kFreeName, so the two can be told apart.
void Porr(int page, Array1<Chars<16>, kPageRows>& names, Array1<Chars<5>, kPageRows>& codes) {
    require_loaded("PORR");
    const PlanTable& t = orv_pos().plan;
    for (int k = 1; k <= kPageRows; ++k) {
        const std::string_view row = orv_pos().loaded ? row_of(t, (page - 1) * kPageRows + k) : std::string_view();
        if (row.empty()) {
            names[k].blank();
            codes[k].blank();
        } else if (is_free(row)) {
            names[k].assign(kFreeName);
            codes[k].assign(row.substr(361, 5));
        } else {
            names[k].assign(row.substr(345, 16));
            codes[k].assign(row.substr(361, 5));
        }
    }
}

// The mode selects the search, which covers the given pages up to the last row. Mode 0 counts free
// rows, 1 and 8 look for a name and for free rows, 3 to 5 look for a name together with one of
// five codes; any other mode leaves the outputs untouched.
void Possr(int /*spare*/, int pages, int mode, int& count, int& result, int& row, Chars<5>& code,
           const Chars<16>& name, int& index, const Array1<Chars<5>, 5>& modules) {
    require_loaded("POSSR");
    const PlanTable& t = orv_pos().plan;
    const int last = orv_pos().loaded ? std::min(std::max(pages, 0) * kPageRows, t.rows) : 0;
    const auto name_of = [&](std::string_view r) { return r.substr(345, 16) == name.view(); };

    switch (mode) {
        case 0:
            count = 0;
            for (int r = 1; r <= last; ++r)
                if (is_free(row_of(t, r))) ++count;
            return;
        case 1:
        case 8:
            count = 0;
            result = 0;
            row = 0;
            for (int r = 1; r <= last; ++r) {
                const std::string_view x = row_of(t, r);
                if (is_free(x)) {
                    ++count;
                    if (row == 0) row = r;
                } else if (name_of(x)) {
                    result = 1;
                    row = mode == 8 ? r : 0;
                    // Mode 8 stops at the row with the name, so count then holds only the free
                    // rows before it.
                    if (mode == 8) return;
                }
            }
            // 3 means that the name does not occur and no row is free either.
            if (result == 0 && row == 0) result = 3;
            return;
        case 3:
        case 4:
        case 5:
            for (int r = 1; r <= last; ++r) {
                const std::string_view x = row_of(t, r);
                if (is_free(x) || !name_of(x)) continue;
                // Mode 4 accepts only rows whose 15th header integer, bytes 90 to 94, is written
                // as 0.
                if (mode == 4 && x.substr(90, 5) != "    0") continue;
                // The first fitting row wins, and index tells which of the five codes it carries.
                // Without a match result is 2 and row 0, while index and code keep their values.
                for (int k = 1; k <= 5; ++k) {
                    if (x.substr(361, 5) != modules[k].view()) continue;
                    index = k;
                    code = modules[k];
                    row = r;
                    result = 0;
                    return;
                }
            }
            result = 2;
            row = 0;
            return;
        default:
            return;
    }
}

// Gives the place of the first wildcard, counted from 1, within the first n characters, or 0:
// "AB*C" gives 3 with n = 4 and 0 with n = 2.
void Posz(std::string_view text, int n, int& position) {
    position = 0;
    const int m = std::min(n, static_cast<int>(text.size()));
    for (int i = 1; i <= m; ++i) {
        const char c = text[static_cast<std::size_t>(i - 1)];
        if (c == '*' || c == '?') {
            position = i;
            return;
        }
    }
}

// Reads five lines: number, name, two texts and code. If the file is missing or one line cannot be
// read, the defaults are returned and written as a new LPOSN.
void Lposn(int unit, int& istat, std::int32_t& number, Chars<16>& name, Chars<50>& text1,
           Chars<50>& text2, Chars<5>& code) {
    int there = 0;
    Openan(unit, there, 5, "LPOSN", kExists, kFormatted, kSequential, 0, 2);
    if (there == 1) {
        istat = 0;
        Openan(unit, istat, 5, "LPOSN", kUnknown, kFormatted, kSequential, 0, 2);
        if (istat == 0) {
            Chars<14> first;
            std::string line[4];
            std::int32_t got = 0;
            bool ok = io::read(unit, "(a)", {first.item()}).ok() && read_integer_text(first.view(), got) == 0;
            for (std::string& l : line) ok = ok && io::read(unit, "(a)", {l}).ok();
            // The outputs are set only when all five lines were read, so values from a damaged
            // file never mix with the defaults.
            if (ok) {
                const auto trimmed = [](const std::string& s) {
                    return std::string_view(s).substr(0, static_cast<std::size_t>(trimmed_length(static_cast<int>(s.size()), s)));
                };
                number = got;
                name.assign(trimmed(line[0]));
                text1.assign(trimmed(line[1]));
                text2.assign(trimmed(line[2]));
                code.assign(trimmed(line[3]));
                return;
            }
        }
        // Sposn below opens the same file on this unit again, so it is closed first.
        io::close(unit);
    }
    number = 1;
    name.blank();
    text1.blank();
    text2.blank();
    code.blank();
    Sposn(unit, istat, number, name, text1, text2, code);
}

// Writes the five lines in the order in which Lposn reads them; a change to one side needs the
// same change in the other.
void Sposn(int unit, int& istat, std::int32_t number, const Chars<16>& name,
           const Chars<50>& text1, const Chars<50>& text2, const Chars<5>& code) {
    istat = 0;
    Openan(unit, istat, 5, "LPOSN", kUnknown, kFormatted, kSequential, 0, 2);
    if (istat != 0) return;
    io::IoResult r = io::write(unit, "(a)", {integer_text(number).item()});
    if (r.ok()) r = io::write(unit, "(a)", {name.item()});
    if (r.ok()) r = io::write(unit, "(a)", {text1.item()});
    if (r.ok()) r = io::write(unit, "(a)", {text2.item()});
    if (r.ok()) r = io::write(unit, "(a)", {code.item()});
    // Closed even after a failed write; the first error is kept, and a failing close alone is
    // reported too.
    const io::IoResult c = io::close(unit);
    if (r.ok()) r = c;
    if (!r.ok()) {
        report("Die Datei LPOSN kann nicht geschrieben werden (E/A-Status " + std::to_string(r.status) + ").");
        istat = r.status;
    }
}

}  // namespace orv::mask
