/*
 * Collects records in memory between an open and a close, puts them on disk as one checksummed
 * file, and reads such a file back. BFOPEN resets the one shared Open state, BS01 and BS03 append
 * to it through add_record, and BFCLOS takes it, sets the header before the bytes and replaces the
 * host file. On the way back read_interface_file maps the name and loads the bytes, and
 * parse_interface_file hands out records only when the whole file fits. The shared state has no
 * lock, so the calls must not run in parallel.
 */
#include "outside/checksum.h"
#include "outside/rnfxchg.h"

#include "platform/io/iostat.h"
#include "platform/win/filenames.h"
#include "platform/win/hostpath.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

namespace orv::rnfxchg {

namespace {

constexpr std::string_view kMagic = "ORVRX019";
constexpr std::int32_t kVersion = 1;
// Eight magic bytes and four 32-bit words, 8 + 4 * 4 = 24. BFCLOS writes exactly this much before
// the records, and the parser starts its walk here.
constexpr std::size_t kHeaderBytes = 24;
constexpr std::size_t kRecordHead = 16;

struct Open {
    bool open = false;
    std::string name;   // as given, trimmed
    std::string bytes;  // the records so far
    std::int32_t records = 0;
    int data_records = 0;  // BS03 calls on the open file
};
Open& state() {
    static Open s;
    return s;
}

// Empty means that nothing was set in code, so failing_call goes on to the environment and the
// test file. A stored 0 counts as set and ends that search.
std::optional<int>& failing_switch() {
    static std::optional<int> call;
    return call;
}
// Which data record a failing BS03 fails, counted from 1 in the open file.
int& failing_record() {
    static int n = 1;
    return n;
}

// Evaluated anew at each call. For a BS03 text it also sets failing_record, so it must run before
// anyone compares a record number.
int failing_call() {
    if (failing_switch()) return *failing_switch();
    std::string v;
    if (const char* env = std::getenv("ORV_RNFXCHG_FAIL")) {
        v = env;
    } else {
        std::ifstream in("rnfxchg.tst");
        std::getline(in, v);
        while (!v.empty() && (v.back() == '\r' || v.back() == ' ')) v.pop_back();
    }
    if (v == "BFOPEN") return 1;
    if (v == "BS01") return 2;
    if (v == "BS03") {
        failing_record() = 1;
        return 3;
    }
    if (v.rfind("BS03 ", 0) == 0) {
        failing_record() = std::atoi(v.c_str() + 5);
        return 3;
    }
    if (v == "BFCLOS") return 4;
    return 0;
}

void add_u32(std::string& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// Builds the value from the top byte down, whatever the host's byte order: bytes 01 02 00 00 give
// 513. The caller must know that four bytes lie at `at`.
std::uint32_t get_u32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

using outside::crc32;

int add_record(int kind, int type, int count, const std::int32_t* record, int size) {
    Open& s = state();
    if (!s.open) return kRnfOrder;
    if (count < 0 || size < 4 || size % 4 != 0 || size > kMaxRecordBytes || 4 * count > size ||
        (count > 0 && record == nullptr))
        return kRnfArgument;
    add_u32(s.bytes, static_cast<std::uint32_t>(kind));
    add_u32(s.bytes, static_cast<std::uint32_t>(type));
    add_u32(s.bytes, static_cast<std::uint32_t>(count));
    add_u32(s.bytes, static_cast<std::uint32_t>(size));
    // Only the words given are stored: whatever lies in the caller's buffer beyond
    // them never reaches the file.
    for (int i = 0; i < count; ++i) add_u32(s.bytes, static_cast<std::uint32_t>(record[i]));
    // With count 3 and size 16, twelve bytes of words are followed by four zero bytes, so the
    // record always fills its stated size.
    s.bytes.append(static_cast<std::size_t>(size - 4 * count), '\0');
    ++s.records;
    return kRnfOk;
}

std::string trimmed(std::string_view name) {
    std::string n(name.substr(0, std::min(name.find('\0'), name.size())));
    // For a name of blanks alone the search gives npos, and npos + 1 wraps to 0, which erases the
    // whole text.
    n.erase(n.find_last_not_of(' ') + 1);
    n.erase(0, std::min(n.find_first_not_of(' '), n.size()));
    return n;
}

}  // namespace

float Record::real(int k) const {
    // k counts from 1. A k outside the stored words, 0 included, makes at() throw
    // std::out_of_range.
    const std::uint32_t w = words.at(static_cast<std::size_t>(k - 1));
    float f;
    std::memcpy(&f, &w, 4);
    return f;
}

void set_failing_call(int call, int record) {
    failing_switch() = call;
    failing_record() = record;
}

int BFOPEN(std::string_view name, int mode) {
    if (failing_call() == 1) return kRnfTest;
    Open& s = state();
    const std::string n = trimmed(name);
    if (mode != 1 || n.empty()) {
        // A refused open also drops the file still open, so records sent after it answer
        // kRnfOrder.
        s = Open{};
        return kRnfArgument;
    }
    s = Open{};
    s.open = true;
    s.name = n;
    return kRnfOk;
}

int BS01(int count, const std::int32_t* record, int size) {
    if (failing_call() == 2) return kRnfTest;
    return add_record(1, 0, count, record, size);
}

int BS03(int count, int type, const std::int32_t* record, int size) {
    // Counted before the test, so the first data record after an open has number 1.
    const int n = ++state().data_records;
    if (failing_call() == 3 && n == failing_record()) return kRnfTest;
    return add_record(3, type, count, record, size);
}

int BFCLOS() {
    // The state is taken and cleared before any check, so a second close answers kRnfOrder
    // whatever became of the first.
    Open s = state();
    state() = Open{};
    if (!s.open) return kRnfOrder;
    if (failing_call() == 4) return kRnfTest;
    std::string file(kMagic);
    add_u32(file, static_cast<std::uint32_t>(kVersion));
    add_u32(file, static_cast<std::uint32_t>(s.records));
    add_u32(file, 0);
    add_u32(file, 0);
    file += s.bytes;
    // 16 is the offset of the checksum field itself. The parser passes the same offset, so both
    // must change together if the header does.
    const std::uint32_t crc = crc32(file, 16);
    for (int i = 0; i < 4; ++i) file[16 + static_cast<std::size_t>(i)] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    const win::MappedName m = win::map_name(s.name);
    if (m.status != 0 || m.null_device || m.host.empty()) return kRnfArgument;
    struct stat st;
    if (::stat(m.host.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return kRnfWrite;
    return win::replace_host_file(m.host, file) == 0 ? kRnfOk : kRnfWrite;
}

int parse_interface_file(std::string_view name, std::string_view b, std::vector<Record>& records,
                         std::string& error) {
    records.clear();
    const std::string n(name);
    // The magic comes before the length: ten bytes with the right magic are a damaged file, ten
    // other bytes a foreign one.
    if (b.size() < kMagic.size() || b.substr(0, kMagic.size()) != kMagic) {
        error = n + ": keine Bewehrungsschnittstellendatei";
        return kRnfFormat;
    }
    if (b.size() < kHeaderBytes) {
        error = n + ": verk\x81rzt (" + std::to_string(b.size()) + " Bytes)";
        return kRnfDamaged;
    }
    const std::int32_t version = static_cast<std::int32_t>(get_u32(b, 8));
    if (version != kVersion) {
        error = n + ": Version " + std::to_string(version) + ", erwartet " + std::to_string(kVersion);
        return kRnfFormat;
    }
    if (get_u32(b, 16) != crc32(b, 16)) {
        error = n + ": Pr\x81""fsumme falsch, die Datei ist besch\x84""digt";
        return kRnfDamaged;
    }
    const std::uint32_t count = get_u32(b, 12);
    std::size_t at = kHeaderBytes;
    std::vector<Record> out;
    for (std::uint32_t r = 0; r < count; ++r) {
        // `at` never passes the end of b, so the subtraction cannot wrap. A count that is too
        // large stops here once the bytes run out.
        if (b.size() - at < kRecordHead) {
            error = n + ": Satz " + std::to_string(r + 1) + " fehlt oder ist verk\x81rzt";
            return kRnfDamaged;
        }
        Record rec;
        rec.kind = static_cast<std::int32_t>(get_u32(b, at));
        rec.type = static_cast<std::int32_t>(get_u32(b, at + 4));
        rec.count = static_cast<std::int32_t>(get_u32(b, at + 8));
        const std::int32_t size = static_cast<std::int32_t>(get_u32(b, at + 12));
        at += kRecordHead;
        // size is proved positive before the cast to size_t, and dividing it avoids a product that
        // could overflow. Count 5 in size 16 fails, since 5 > 4.
        if ((rec.kind != 1 && rec.kind != 3) || size < 4 || size % 4 != 0 || size > kMaxRecordBytes ||
            rec.count < 0 || rec.count > size / 4 || b.size() - at < static_cast<std::size_t>(size)) {
            error = n + ": Satz " + std::to_string(r + 1) + " ist besch\x84""digt";
            return kRnfDamaged;
        }
        for (std::int32_t i = 0; i < size / 4; ++i) rec.words.push_back(get_u32(b, at + 4 * static_cast<std::size_t>(i)));
        at += static_cast<std::size_t>(size);
        out.push_back(std::move(rec));
    }
    if (at != b.size()) {
        error = n + ": " + std::to_string(b.size() - at) + " Bytes nach dem letzten Satz";
        return kRnfDamaged;
    }
    // Handed over only now, so a failure on the way leaves the caller's list empty.
    records = std::move(out);
    return kRnfOk;
}

int read_interface_file(const std::string& windows_name, std::vector<Record>& records, std::string& error) {
    records.clear();
    const win::MappedName m = win::map_name(windows_name);
    if (m.status != 0 || m.null_device || m.host.empty()) {
        error = windows_name + ": der Name ist nicht verwendbar (" + io::iostat_text(m.status) + ")";
        return kRnfRead;
    }
    struct stat st;
    if (::stat(m.host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = windows_name + ": die Datei ist nicht vorhanden";
        return kRnfRead;
    }
    std::ifstream in(m.host, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    if (!in && !in.eof()) {
        error = windows_name + ": die Datei kann nicht gelesen werden";
        return kRnfRead;
    }
    const std::string bytes = all.str();
    return parse_interface_file(windows_name, bytes, records, error);
}

}  // namespace orv::rnfxchg
