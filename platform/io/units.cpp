/*
 * Holds each connected file as a whole image in memory, keyed by unit number, and moves records
 * between that image and the caller's items. Opening maps the name, checks status and access, and
 * loads or creates the file. Transfers look the connection up, refuse the wrong form or access,
 * and then go through the format interpreter or through plain byte packing. Writes change only the
 * image and mark it dirty; the disk sees them at close, at flush or at the program's end. A unit
 * must therefore be opened first, and its status looked at again when it is closed.
 */
#include "platform/io/units.h"

#include "platform/win/filenames.h"
#include "platform/win/hostpath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace orv::io {

namespace {

// A sequential unformatted file is the start byte, then segments, then the end byte. A segment
// carries its length byte before and after its data; 129 stands for 128 data bytes with more of
// the same record to follow. A 300-byte record thus becomes two segments marked 129 and one marked
// 44, taking 306 bytes.
constexpr unsigned char kFileStart = 75;
constexpr unsigned char kContinued = 129;
constexpr unsigned char kFileEnd = 130;
constexpr std::size_t kSegment = 128;
constexpr std::uint64_t kMaxDirectFile = std::uint64_t{1} << 31;  // 2 GiB

struct Conn {
    std::string name;  // as the program gave it
    std::string host;
    // Compared to find out whether two names mean the same file. Empty for the null device, which
    // any number of units may hold at once.
    std::string key;   // identity of the file
    bool null_device = false;
    OpenSpec how;
    std::string data;  // the whole file
    // Unformatted files start at 1, behind the start byte, even while the image is still empty.
    // Direct access computes its offsets from the record number and does not use this.
    std::size_t pos = 0;  // sequential: offset of the next record
    // Set by the put functions and by opening with Replace; cleared only when a save succeeds, so
    // a failed flush can be tried again.
    bool dirty = false;
    // False for a read-only file opened as Old, which can be read while the put functions refuse
    // it.
    bool writable = true;
};

void flush_at_exit();

std::map<int, Conn>& table() {
    static std::map<int, Conn> units;
    // Files are saved at the program's end as the run time did: registered after the
    // table exists, so it runs before the table goes away.
    static const bool registered = (std::atexit(flush_at_exit), true);
    (void)registered;
    return units;
}

// Null when the unit is not connected. The pointer stays good while other units are opened or
// closed, since map nodes do not move, but ends with this unit's own close.
Conn* find(int unit) {
    auto& t = table();
    auto it = t.find(unit);
    return it == t.end() ? nullptr : &it->second;
}

// The file name is filled in on failure only, and only when there is a connection to take it from.
IoResult result(int status, int unit, const Conn* c) {
    IoResult r;
    r.status = status;
    r.unit = unit;
    if (status != IOS_OK && c) r.file = c->name;
    return r;
}

IoResult named_result(int status, int unit, std::string_view name) {
    IoResult r;
    r.status = status;
    r.unit = unit;
    if (status != IOS_OK) r.file = std::string(name);
    return r;
}

// Append counts as sequential: it differs only in where the position starts.
bool sequential(const Conn& c) { return c.how.access != Access::Direct; }

// Resolves links and dot parts so that different spellings of one file compare equal. It also
// works for a file that does not exist yet; if resolving fails, the host path itself serves as the
// key.
std::string identity(const std::string& host) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(host, ec);
    return ec ? host : p.string();
}

int load(const std::string& host, std::string& data) {
    std::ifstream in(host, std::ios::binary);
    if (!in) return win::status_from_errno(errno);
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return IOS_SYSTEM;
    return IOS_OK;
}

// The folder is checked first, so a missing parent and a parent that is no folder are told apart
// from a refused one. The owner's write bit is tested by itself, which refuses even a process the
// system would let through. O_EXCL makes the call fail, not reuse the file, if one of that name
// has appeared in the meantime.
int create_empty(const std::string& host) {
    struct stat pst;
    std::string parent = win::parent_of(host);
    if (::stat(parent.c_str(), &pst) != 0) return win::status_from_errno(errno);
    if (!S_ISDIR(pst.st_mode)) return IOS_NOT_FOUND;
    if ((pst.st_mode & S_IWUSR) == 0) return IOS_ACCESS_DENIED;
    int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return win::status_from_errno(errno);
    ::close(fd);
    return IOS_OK;
}

// Does nothing for a clean image, so calling it repeatedly is cheap. The usual way is to replace
// the host file as a whole; only a denied access leads to the second way below, and other failures
// are answered as they are.
int save(Conn& c) {
    if (c.null_device || !c.dirty) return IOS_OK;
    int st = win::replace_host_file(c.host, c.data);
    if (st == IOS_ACCESS_DENIED) {
        // A writable file in a folder that takes no new entries: Windows would write
        // it, so it is written in place.
        struct stat fst;
        if (::stat(c.host.c_str(), &fst) == 0 && S_ISREG(fst.st_mode) && (fst.st_mode & S_IWUSR)) {
            std::ofstream out(c.host, std::ios::binary | std::ios::trunc);
            // The flush is part of the condition because a full disk may show only when the
            // buffered bytes are written out.
            if (out && out.write(c.data.data(), static_cast<std::streamsize>(c.data.size())) && out.flush())
                st = IOS_OK;
        }
    }
    if (st == IOS_OK) c.dirty = false;
    return st;
}

// The program ends here without its own end routine, so nobody else can say that a
// file did not reach the disk: the message goes to standard error, and the exit code
// tells it too.
void flush_at_exit() {
    std::string file;
    const int st = flush_all(&file);
    if (st == IOS_OK) return;
    std::fprintf(stderr, "file %s could not be written: %s (I/O status %d)\n", file.c_str(),
                 iostat_text(st), st);
    std::fflush(stderr);
    // Runs inside an exit handler, where calling exit again is not allowed. _Exit ends the process
    // at once with code 1, skipping the remaining handlers and the destruction of static objects.
    std::_Exit(1);
}

// Walks the segmented records from the first to the end marker; answers the offset
// of the end marker (or of the file's end when the marker is missing).
int segmented_end(const std::string& d, std::size_t& end) {
    // An empty image answers 1, the place where the first record goes once seg_put has laid down
    // the start byte.
    if (d.empty()) {
        end = 1;
        return IOS_OK;
    }
    if (static_cast<unsigned char>(d[0]) != kFileStart) return IOS_BAD_FRAMING;
    std::size_t p = 1;
    while (p < d.size() && static_cast<unsigned char>(d[p]) != kFileEnd) {
        unsigned char len = static_cast<unsigned char>(d[p]);
        std::size_t n = len == kContinued ? kSegment : len;
        // Checked in this order so that the closing length byte is read only when the segment
        // fits. A segment with 5 data bytes at offset 1 needs bytes 1 to 7, and byte 7 must again
        // be 5.
        if (len > kContinued || p + n + 2 > d.size() || static_cast<unsigned char>(d[p + n + 1]) != len)
            return IOS_BAD_FRAMING;
        p += n + 2;
    }
    end = p;
    return IOS_OK;
}

// ---------------------------------------------------------------------------
// Record access

int seq_get_line(Conn& c, std::string& rec) {
    if (c.null_device || c.pos >= c.data.size()) return IOS_EOF;
    std::size_t nl = c.data.find('\n', c.pos);
    std::size_t end = nl == std::string::npos ? c.data.size() : nl;
    std::size_t stop = end;
    // The first test keeps an empty line from looking at the byte before it, which belongs to the
    // previous record or lies before the image.
    if (stop > c.pos && c.data[stop - 1] == '\r') --stop;
    rec.assign(c.data, c.pos, stop - c.pos);
    c.pos = nl == std::string::npos ? c.data.size() : nl + 1;
    return IOS_OK;
}

int seq_put_line(Conn& c, std::string_view rec) {
    if (c.null_device) return IOS_OK;
    if (!c.writable) return IOS_ACCESS_DENIED;
    // A sequential write makes its record the last one: whatever stood behind the position is
    // dropped. After reading two of five lines, a write leaves three.
    c.data.resize(c.pos);
    if (!c.data.empty() && c.data.back() != '\n') c.data += '\n';  // a last line without its end
    c.data.append(rec);
    c.data += '\n';
    c.pos = c.data.size();
    c.dirty = true;
    return IOS_OK;
}

// Joins the segments of one record. The position moves only after the whole record has been read,
// so bad framing leaves it where it was. The end byte, or the end of the image, is IOS_EOF between
// records but IOS_BAD_FRAMING after a continued segment.
int seg_get(Conn& c, std::string& rec) {
    rec.clear();
    if (c.null_device || c.data.empty()) return IOS_EOF;
    const std::string& d = c.data;
    if (static_cast<unsigned char>(d[0]) != kFileStart) return IOS_BAD_FRAMING;
    std::size_t p = c.pos;
    if (p >= d.size() || static_cast<unsigned char>(d[p]) == kFileEnd) return IOS_EOF;
    for (;;) {
        if (p >= d.size()) return IOS_BAD_FRAMING;
        unsigned char len = static_cast<unsigned char>(d[p]);
        if (len > kContinued) return IOS_BAD_FRAMING;
        std::size_t n = len == kContinued ? kSegment : len;
        if (p + n + 2 > d.size() || static_cast<unsigned char>(d[p + n + 1]) != len) return IOS_BAD_FRAMING;
        rec.append(d, p + 1, n);
        p += n + 2;
        if (len != kContinued) break;
    }
    c.pos = p;
    return IOS_OK;
}

int seg_put(Conn& c, std::string_view rec) {
    if (c.null_device) return IOS_OK;
    if (!c.writable) return IOS_ACCESS_DENIED;
    std::string& d = c.data;
    // At the first record, or when the image lacks its start byte, the file is begun afresh.
    // Otherwise it is cut at the position, which removes the old end byte and any later records.
    if (c.pos <= 1 || d.empty() || static_cast<unsigned char>(d[0]) != kFileStart) {
        d.assign(1, static_cast<char>(kFileStart));
        c.pos = 1;
    } else {
        d.resize(c.pos);
    }
    std::size_t i = 0;
    // The loop body runs at least once so that an empty record is still written, as a segment of
    // length 0. A record of exactly 128 bytes is one final segment marked 128, not a continued
    // one.
    do {
        std::size_t n = std::min(kSegment, rec.size() - i);
        bool more = i + n < rec.size();
        char len = static_cast<char>(more ? kContinued : n);
        d += len;
        d.append(rec.substr(i, n));
        d += len;
        i += n;
    } while (i < rec.size());
    // The position stays on the end byte, so the next write overwrites it and a read at this point
    // answers IOS_EOF.
    c.pos = d.size();
    d += static_cast<char>(kFileEnd);
    c.dirty = true;
    return IOS_OK;
}

// Records lie end to end with no line ends between them. With a length of 80, record 3 is bytes
// 160 to 239; a last record that is only partly there counts as past the end.
int direct_get(Conn& c, long rec, std::string& bytes) {
    if (rec < 1) return IOS_PAST_END;
    if (c.null_device) return IOS_PAST_END;
    std::size_t len = static_cast<std::size_t>(c.how.recl);
    std::size_t off = static_cast<std::size_t>(rec - 1) * len;
    if (off + len > c.data.size()) return IOS_PAST_END;
    bytes.assign(c.data, off, len);
    return IOS_OK;
}

int direct_put(Conn& c, long rec, std::string_view bytes, char fill) {
    if (rec < 1) return IOS_PAST_END;
    if (c.null_device) return IOS_OK;
    if (!c.writable) return IOS_ACCESS_DENIED;
    std::size_t len = static_cast<std::size_t>(c.how.recl);
    if (bytes.size() > len) return IOS_RECORD_OVERFLOW;
    // The file is held whole in memory: a record far beyond any file of the suite is a
    // wrong record number, not a reason to take gigabytes.
    if (static_cast<std::uint64_t>(rec) * len > kMaxDirectFile) return IOS_PAST_END;
    std::size_t off = static_cast<std::size_t>(rec - 1) * len;
    // Writing beyond the end fills the gap too: record 3 of length 80 in an empty file makes 240
    // bytes, the first 160 of them fill. The rest of a short record is filled below.
    if (c.data.size() < off + len) c.data.resize(off + len, fill);
    std::memcpy(c.data.data() + off, bytes.data(), bytes.size());
    std::memset(c.data.data() + off + bytes.size(), fill, len - bytes.size());
    c.dirty = true;
    return IOS_OK;
}

class SeqLines final : public RecordSource, public RecordSink {
public:
    explicit SeqLines(Conn& c) : c_(c) {}
    int get(std::string& rec) override { return seq_get_line(c_, rec); }
    int put(std::string_view rec) override { return seq_put_line(c_, rec); }
private:
    Conn& c_;
};

// Gives a format that spans several records consecutive record numbers: a "/" in a transfer
// started at record 5 goes on with record 6.
class DirectLines final : public RecordSource, public RecordSink {
public:
    DirectLines(Conn& c, long rec) : c_(c), rec_(rec) {}
    int get(std::string& rec) override { return direct_get(c_, rec_++, rec); }
    int put(std::string_view rec) override { return direct_put(c_, rec_++, rec, ' '); }
private:
    Conn& c_;
    long rec_;
};

// ---------------------------------------------------------------------------
// Unformatted values

template <typename T>
void put_le(std::string& out, T v) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(b, b + sizeof(T));
    out.append(reinterpret_cast<const char*>(b), sizeof(T));
}

template <typename T>
T get_le(const char* p) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, p, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(b, b + sizeof(T));
    T v;
    std::memcpy(&v, b, sizeof(T));
    return v;
}

// Lays the items end to end with no separators or type marks, so a reader must ask for the same
// types and lengths in the same order.
std::string pack(OutItems items) {
    std::string out;
    for (const OutItem& it : items) {
        const ItemRef& r = it.ref();
        for (std::size_t k = 0; k < r.count; ++k) {
            switch (r.type) {
            case ItemType::Int16: put_le(out, static_cast<const std::int16_t*>(r.p)[k]); break;
            case ItemType::Int32: put_le(out, static_cast<const std::int32_t*>(r.p)[k]); break;
            case ItemType::Float: put_le(out, static_cast<const float*>(r.p)[k]); break;
            case ItemType::Double: put_le(out, static_cast<const double*>(r.p)[k]); break;
            case ItemType::Chars: out.append(static_cast<const char*>(r.p) + k * r.len, r.len); break;
            case ItemType::String: out.append(*static_cast<const std::string*>(r.p)); break;
            }
        }
    }
    return out;
}

std::size_t item_bytes(const ItemRef& r) {
    switch (r.type) {
    case ItemType::Int16: return 2;
    case ItemType::Int32: return 4;
    case ItemType::Float: return 4;
    case ItemType::Double: return 8;
    case ItemType::Chars: return r.len;
    // A string takes as many bytes as it holds now, so the caller must size it before an
    // unformatted read; an empty one takes nothing.
    case ItemType::String: return static_cast<const std::string*>(r.p)->size();
    }
    return 0;
}

// Stops at the first value that does not fit, and the values before it keep what was read. With a
// 10-byte record, an INTEGER takes 4 bytes and a following DOUBLE PRECISION would need 12 in all,
// so it ends with IOS_SHORT_RECORD. Bytes left over after the last item are ignored.
int unpack(std::string_view rec, InItems items) {
    std::size_t p = 0;
    for (const InItem& it : items) {
        const ItemRef& r = it.ref();
        std::size_t n = item_bytes(r);
        for (std::size_t k = 0; k < r.count; ++k) {
            if (p + n > rec.size()) return IOS_SHORT_RECORD;
            const char* b = rec.data() + p;
            switch (r.type) {
            case ItemType::Int16: static_cast<std::int16_t*>(r.p)[k] = get_le<std::int16_t>(b); break;
            case ItemType::Int32: static_cast<std::int32_t*>(r.p)[k] = get_le<std::int32_t>(b); break;
            case ItemType::Float: static_cast<float*>(r.p)[k] = get_le<float>(b); break;
            case ItemType::Double: static_cast<double*>(r.p)[k] = get_le<double>(b); break;
            case ItemType::Chars: std::memcpy(static_cast<char*>(r.p) + k * r.len, b, n); break;
            case ItemType::String: static_cast<std::string*>(r.p)->assign(b, n); break;
            }
            p += n;
        }
    }
    return IOS_OK;
}

// The connection for a transfer of the given kind, or the status that refuses it.
int connection(int unit, Form form, bool direct, Conn*& c) {
    c = find(unit);
    if (!c) return IOS_NOT_OPEN;
    if (c->how.form != form || sequential(*c) == direct) return IOS_WRONG_ACCESS;
    return IOS_OK;
}

}  // namespace

// ---------------------------------------------------------------------------

std::string IoResult::message() const {
    std::string m = "unit " + std::to_string(unit);
    if (!file.empty()) m += ", file " + file;
    m += ": ";
    m += iostat_text(status);
    m += " (I/O status " + std::to_string(status) + ")";
    return m;
}

IoResult open(int unit, std::string_view windows_name, const OpenSpec& how) {
    const win::MappedName m = win::map_name(std::string(windows_name));
    if (m.status) return named_result(m.status, unit, windows_name);
    // Direct transfers multiply and divide the image by this length, so it must be positive before
    // a connection exists.
    if (how.access == Access::Direct && how.recl <= 0) return named_result(IOS_WRONG_ACCESS, unit, windows_name);

    const std::string key = m.null_device ? std::string() : identity(m.host);
    if (Conn* old = find(unit)) {
        // Opening the same file again on its unit changes nothing: position, image and the
        // original settings stay. It is refused if the form, the record length or the choice
        // between direct and sequential differs.
        if (!m.null_device && old->key == key) {
            bool same = old->how.form == how.form &&
                        (how.access == Access::Direct) == (old->how.access == Access::Direct) &&
                        (how.access != Access::Direct || how.recl == old->how.recl);
            return named_result(same ? IOS_OK : IOS_WRONG_ACCESS, unit, windows_name);
        }
        // Another file takes over the unit, so the old one is saved first. If that fails the open
        // ends with the old file's status; if a later check refuses the new file, the unit is left
        // unconnected.
        IoResult closed = close(unit, Disposition::Keep);
        if (!closed.ok()) return closed;
    }
    Conn c;
    c.name = std::string(windows_name);
    c.host = m.host;
    c.key = key;
    c.null_device = m.null_device;
    c.how = how;
    if (!m.null_device) {
        struct stat st;
        bool exists = ::stat(m.host.c_str(), &st) == 0;
        if (!exists && errno != ENOENT) return named_result(win::status_from_errno(errno), unit, windows_name);
        if (exists && S_ISDIR(st.st_mode)) return named_result(IOS_ACCESS_DENIED, unit, windows_name);
        bool read_only = exists && (st.st_mode & S_IWUSR) == 0;
        // Status Old without Append may be meant for reading only, so a read-only file passes here
        // and refusal waits until something is written.
        bool for_writing = how.status != Status::Old || how.access == Access::Append;
        if (how.status == Status::New && exists) return named_result(IOS_EXISTS, unit, windows_name);
        if (how.status == Status::Old && !exists) return named_result(IOS_NOT_FOUND, unit, windows_name);
        // Each connection has its own image, so two units on one file would overwrite each other's
        // changes when saved. Null devices have an empty key and never match here.
        for (const auto& [u, other] : table())
            if (other.key == key) return named_result(IOS_ACCESS_DENIED, unit, windows_name);
        if (read_only && for_writing) return named_result(IOS_ACCESS_DENIED, unit, windows_name);
        c.writable = !read_only;
        // A new file is made on disk at once, so a folder that refuses it is reported by the open
        // and not by a later save.
        if (!exists) {
            if (int st2 = create_empty(m.host)) return named_result(st2, unit, windows_name);
        } else if (how.status == Status::Replace) {
            c.dirty = true;  // written anew at CLOSE, even when nothing is written
        } else if (int st2 = load(m.host, c.data)) {
            return named_result(st2, unit, windows_name);
        }
    }
    if (how.form == Form::Unformatted && how.access != Access::Direct) {
        c.pos = 1;
        if (how.access == Access::Append) {
            if (int st = segmented_end(c.data, c.pos)) return named_result(st, unit, windows_name);
        }
    } else if (how.access == Access::Append) {
        c.pos = c.data.size();
    }
    // Entered only after every check and the load have succeeded, so a refused open leaves no
    // half-made connection behind.
    table().insert_or_assign(unit, std::move(c));
    return named_result(IOS_OK, unit, windows_name);
}

namespace {
CloseNotice& close_notice() {
    static CloseNotice n;
    return n;
}
}  // namespace

// There is one notice at a time: a new one replaces the last, and an empty one turns it off. It is
// called before the unit is taken away, so the unit is still open while it runs.
void set_close_notice(CloseNotice notice) { close_notice() = std::move(notice); }

// Closing a unit that is not open succeeds. The entry leaves the table before the file is saved or
// deleted, so the connection ends even when that fails, and close_all can rely on getting further
// with each call.
IoResult close(int unit, Disposition disposition) {
    auto& t = table();
    if (t.find(unit) == t.end()) return result(IOS_OK, unit, nullptr);
    if (close_notice()) close_notice()(unit);
    // Looked up again because the notice may itself have closed the unit, which would leave an
    // earlier iterator dangling.
    auto it = t.find(unit);
    if (it == t.end()) return result(IOS_OK, unit, nullptr);
    Conn c = std::move(it->second);
    t.erase(it);
    if (c.null_device) return result(IOS_OK, unit, nullptr);
    // Unsaved changes are simply dropped, and a file that can no longer be found counts as
    // deleted. The write bit is tested here because unlink goes by the folder's permissions and
    // would remove a read-only file.
    if (disposition == Disposition::Delete) {
        struct stat st;
        if (::stat(c.host.c_str(), &st) != 0) return result(IOS_OK, unit, nullptr);
        if ((st.st_mode & S_IWUSR) == 0) return result(IOS_ACCESS_DENIED, unit, &c);
        if (::unlink(c.host.c_str()) != 0) return result(win::status_from_errno(errno), unit, &c);
        return result(IOS_OK, unit, nullptr);
    }
    return result(save(c), unit, &c);
}

IoResult flush(int unit) {
    Conn* c = find(unit);
    if (!c) return result(IOS_NOT_OPEN, unit, nullptr);
    return result(save(*c), unit, c);
}

// Goes on after a failure so that the other files are still saved, and answers the first failing
// status with its file. It takes the first entry anew each time, since close, and possibly the
// notice, removes entries from the table.
int close_all(std::string* failed_file) {
    int first = IOS_OK;
    while (!table().empty()) {
        const IoResult r = close(table().begin()->first, Disposition::Keep);
        if (!r.ok() && first == IOS_OK) {
            first = r.status;
            if (failed_file) *failed_file = r.file;
        }
    }
    return first;
}

// Like close_all it tries each file and keeps the first failure, but connections stay open and the
// close notice is not called.
int flush_all(std::string* failed_file) {
    int first = IOS_OK;
    for (auto& [unit, c] : table()) {
        const int st = save(c);
        if (st != IOS_OK && first == IOS_OK) {
            first = st;
            if (failed_file) *failed_file = c.name;
        }
    }
    return first;
}

// Only the position moves; nothing is saved or cut. A write right after it, however, drops all the
// old records.
IoResult rewind(int unit) {
    Conn* c = find(unit);
    if (!c) return result(IOS_NOT_OPEN, unit, nullptr);
    if (!sequential(*c)) return result(IOS_WRONG_ACCESS, unit, c);
    c->pos = c->how.form == Form::Unformatted ? 1 : 0;
    return result(IOS_OK, unit, c);
}

bool is_open(int unit) { return find(unit) != nullptr; }

std::string unit_name(int unit) {
    const Conn* c = find(unit);
    return c ? c->name : std::string();
}

// Looks at the disk and not at the connections. A file that open has just created is found as
// well, since it is made there at once; a folder does not count as a file.
Inquiry inquire(std::string_view windows_name) {
    Inquiry q;
    const win::MappedName m = win::map_name(std::string(windows_name));
    q.status = m.status;
    if (m.status) return q;
    if (m.null_device) {
        q.exists = true;
        return q;
    }
    struct stat st;
    q.exists = ::stat(m.host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    return q;
}

IoResult write(int unit, std::string_view fmt, OutItems items) {
    Conn* c;
    if (int st = connection(unit, Form::Formatted, false, c)) return result(st, unit, c);
    SeqLines lines(*c);
    return result(format_write(lines, fmt, items), unit, c);
}

// The span refers to the list's own storage, which lives until the call is over.
IoResult write(int unit, std::string_view fmt, std::initializer_list<OutItem> items) {
    return write(unit, fmt, OutItems(items.begin(), items.size()));
}

IoResult read(int unit, std::string_view fmt, InItems items) {
    Conn* c;
    if (int st = connection(unit, Form::Formatted, false, c)) return result(st, unit, c);
    SeqLines lines(*c);
    return result(format_read(lines, fmt, items), unit, c);
}

IoResult read(int unit, std::string_view fmt, std::initializer_list<InItem> items) {
    return read(unit, fmt, InItems(items.begin(), items.size()));
}

IoResult write_list(int unit, OutItems items) {
    Conn* c;
    if (int st = connection(unit, Form::Formatted, false, c)) return result(st, unit, c);
    SeqLines lines(*c);
    return result(list_write(lines, items), unit, c);
}

IoResult write_list(int unit, std::initializer_list<OutItem> items) {
    return write_list(unit, OutItems(items.begin(), items.size()));
}

IoResult read_list(int unit, InItems items) {
    Conn* c;
    if (int st = connection(unit, Form::Formatted, false, c)) return result(st, unit, c);
    SeqLines lines(*c);
    return result(list_read(lines, items), unit, c);
}

IoResult read_list(int unit, std::initializer_list<InItem> items) {
    return read_list(unit, InItems(items.begin(), items.size()));
}

IoResult write(int unit, int rec, std::string_view fmt, std::initializer_list<OutItem> items) {
    Conn* c;
    if (int st = connection(unit, Form::Formatted, true, c)) return result(st, unit, c);
    DirectLines lines(*c, rec);
    return result(format_write(lines, fmt, OutItems(items.begin(), items.size())), unit, c);
}

IoResult read(int unit, int rec, std::string_view fmt, std::initializer_list<InItem> items) {
    Conn* c;
    if (int st = connection(unit, Form::Formatted, true, c)) return result(st, unit, c);
    DirectLines lines(*c, rec);
    return result(format_read(lines, fmt, InItems(items.begin(), items.size())), unit, c);
}

IoResult write_unf(int unit, OutItems items) {
    Conn* c;
    if (int st = connection(unit, Form::Unformatted, false, c)) return result(st, unit, c);
    return result(seg_put(*c, pack(items)), unit, c);
}

IoResult write_unf(int unit, std::initializer_list<OutItem> items) {
    return write_unf(unit, OutItems(items.begin(), items.size()));
}

// The record is taken whole before it is unpacked, so the position has moved to the next record
// even when the items ask for more than it holds.
IoResult read_unf(int unit, InItems items) {
    Conn* c;
    if (int st = connection(unit, Form::Unformatted, false, c)) return result(st, unit, c);
    std::string rec;
    if (int st = seg_get(*c, rec)) return result(st, unit, c);
    return result(unpack(rec, items), unit, c);
}

IoResult read_unf(int unit, std::initializer_list<InItem> items) {
    return read_unf(unit, InItems(items.begin(), items.size()));
}

// A packed record shorter than the record length is filled with zero bytes, a longer one is
// IOS_RECORD_OVERFLOW.
IoResult write_unf(int unit, int rec, std::initializer_list<OutItem> items) {
    Conn* c;
    if (int st = connection(unit, Form::Unformatted, true, c)) return result(st, unit, c);
    return result(direct_put(*c, rec, pack(OutItems(items.begin(), items.size())), '\0'), unit, c);
}

IoResult read_unf(int unit, int rec, std::initializer_list<InItem> items) {
    Conn* c;
    if (int st = connection(unit, Form::Unformatted, true, c)) return result(st, unit, c);
    std::string bytes;
    if (int st = direct_get(*c, rec, bytes)) return result(st, unit, c);
    return result(unpack(bytes, InItems(items.begin(), items.size())), unit, c);
}

// Bypasses formats and items: the form of the connection decides whether a line without its end or
// a joined segmented record is answered.
IoResult read_record(int unit, std::string& bytes) {
    Conn* c = find(unit);
    if (!c) return result(IOS_NOT_OPEN, unit, nullptr);
    if (!sequential(*c)) return result(IOS_WRONG_ACCESS, unit, c);
    int st = c->how.form == Form::Unformatted ? seg_get(*c, bytes) : seq_get_line(*c, bytes);
    return result(st, unit, c);
}

IoResult write_record(int unit, std::string_view bytes) {
    Conn* c = find(unit);
    if (!c) return result(IOS_NOT_OPEN, unit, nullptr);
    if (!sequential(*c)) return result(IOS_WRONG_ACCESS, unit, c);
    int st = c->how.form == Form::Unformatted ? seg_put(*c, bytes) : seq_put_line(*c, bytes);
    return result(st, unit, c);
}

IoResult read_record(int unit, int rec, std::string& bytes) {
    Conn* c = find(unit);
    if (!c) return result(IOS_NOT_OPEN, unit, nullptr);
    if (sequential(*c)) return result(IOS_WRONG_ACCESS, unit, c);
    return result(direct_get(*c, rec, bytes), unit, c);
}

IoResult write_record(int unit, int rec, std::string_view bytes) {
    Conn* c = find(unit);
    if (!c) return result(IOS_NOT_OPEN, unit, nullptr);
    if (sequential(*c)) return result(IOS_WRONG_ACCESS, unit, c);
    // The same fill as the item transfers use, so records written either way are alike.
    char fill = c->how.form == Form::Unformatted ? '\0' : ' ';
    return result(direct_put(*c, rec, bytes, fill), unit, c);
}

}  // namespace orv::io
