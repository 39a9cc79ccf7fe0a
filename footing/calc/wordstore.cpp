/*
 * Treats direct-access files as a row of 32-bit words and keeps numbered result items in them.
 * Each unit has its own word pointer, while a single cached page serves all units; the gets and
 * puts work on that page and advance the pointer. A changed page reaches the file when another
 * page is loaded, on L44fls or when its unit closes. The Erg routines build on this: an item is a
 * header of five words, its values and a caption, and writers, readers and searches must agree on
 * that layout.
 */
#include "footing/calc/wordstore.h"

#include "masklib/services/early_end.h"
#include "masklib/services/openan.h"
#include "platform/io/units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

namespace orv::footing {

namespace {

// Page 0 means empty. The page number alone does not identify the content, as the units share the
// cache, so page and unit are set and cleared together.
struct Cache {
    std::array<std::uint32_t, kPageWords> w{};
    int page = 0;
    int unit = 0;
    bool changed = false;
};

Cache& cache() {
    static Cache c;
    return c;
}

// A std::map leaves references to its entries valid when other units are added. word_pointer hands
// such references out, and the raw accesses hold one while a page is loaded.
std::map<int, int>& pointers() {
    static std::map<int, int> p;
    return p;
}

// Low byte first, whatever the machine's own order. The step through unsigned char keeps bytes
// from 0x80 upwards from spreading their sign into the higher bits.
std::uint32_t from_bytes(const char* b) {
    const auto u = [b](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])); };
    return u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
}

void to_bytes(std::uint32_t w, char* b) {
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((w >> (8 * i)) & 0xFFu);
}

std::string file_of(int unit) {
    const std::string n = io::unit_name(unit);
    return n.empty() ? "(Einheit " + std::to_string(unit) + ")" : n;
}

// Nothing to write counts as success. A page whose write fails is given up, not kept for another
// try.
bool write_cached() {
    Cache& c = cache();
    if (!c.changed || c.page == 0) {
        c.changed = false;
        return true;
    }
    std::string bytes(kPageBytes, '\0');
    for (int i = 0; i < kPageWords; ++i) to_bytes(c.w[static_cast<std::size_t>(i)], bytes.data() + 4 * i);
    const io::IoResult r = io::write_record(c.unit, c.page, bytes);
    c.changed = false;
    if (!r.ok()) {
        const std::string file = file_of(c.unit);
        // Emptied before early_end, so that a unit closed in its course finds no page to write
        // again; the file name had to be fetched before this.
        c.page = 0;
        c.unit = 0;
        mask::early_end("Die Wortdatei " + file + " kann nicht geschrieben werden: " + r.message(), true);
        return false;
    }
    return true;
}

// The page of the unit's pointer into the cache.
bool load_page(int unit, int word) {
    if (word < 1) word = 1;
    // Words and pages count from 1: word kPageWords is the last of page 1, word kPageWords + 1 the
    // first of page 2.
    const int page = (word - 1) / kPageWords + 1;
    Cache& c = cache();
    if (c.page == page && c.unit == unit) return true;
    if (!write_cached()) return false;
    std::string bytes;
    const io::IoResult r = io::read_record(unit, page, bytes);
    // Puts come through here too, so a page must stand in the file at full length before a single
    // word of it can be changed.
    if (!r.ok() || bytes.size() < static_cast<std::size_t>(kPageBytes)) {
        c.page = 0;
        c.unit = 0;
        mask::early_end("Die Wortdatei " + file_of(unit) + " kann nicht gelesen werden (Seite " +
                            std::to_string(page) + "): " + r.message(),
                        true);
        return false;
    }
    for (int i = 0; i < kPageWords; ++i) c.w[static_cast<std::size_t>(i)] = from_bytes(bytes.data() + 4 * i);
    c.page = page;
    c.unit = unit;
    return true;
}

// A closed unit takes its changed page along and leaves the cache empty, so that the
// page never reaches another file opened later on the same unit.
void on_close(int unit) {
    Cache& c = cache();
    if (c.unit != unit || c.page == 0) return;
    // This still writes to the unit, so the notice has to arrive while the unit can be written.
    write_cached();
    c.page = 0;
    c.unit = 0;
}

void connect_close_notice() {
    // The initialiser of the static runs once, so the notice is registered by the first raw access
    // or L44new and not again.
    static const bool connected = [] {
        io::set_close_notice(on_close);
        return true;
    }();
    (void)connected;
}

std::uint32_t float_bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

float bits_float(std::uint32_t b) {
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}

std::uint32_t text_word(std::string_view text, std::size_t from) {
    char b[4] = {' ', ' ', ' ', ' '};
    for (std::size_t i = 0; i < 4 && from + i < text.size(); ++i) b[i] = text[from + i];
    return from_bytes(b);
}

void append_word(std::string& text, std::uint32_t w) {
    char b[4];
    to_bytes(w, b);
    text.append(b, 4);
}

// A float count as an int, clamped to 0..limit (a damaged word never runs a loop away).
int bounded(float v, int limit) {
    // Written as a negation so that NaN gives 0 too. The limit is tested before the cast because
    // converting a float outside the int range is undefined.
    if (!(v > 0.0f)) return 0;
    if (v >= static_cast<float>(limit)) return limit;
    return static_cast<int>(v);
}

// Header byte of an integer: its low byte; 256 and more stand as the filler byte.
constexpr int kFillerByte = 0x7F;
// 255 is kept, while 300 becomes 127 and cannot be recovered by a reader.
int header_byte(int v) { return v >= 256 ? kFillerByte : (v & 0xFF); }

bool write_words(int unit, std::string_view buffer, int words) {
    for (int i = 0; i < words; ++i)
        if (!L44put_raw(unit, text_word(buffer, static_cast<std::size_t>(4 * i)))) return false;
    return true;
}

bool write_caption(int unit, int p, int l, std::string_view caption) {
    std::string buffer(kCaptionBuffer, ' ');
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(l, 0)), caption.size(),
                                    static_cast<std::size_t>(kCaptionBuffer)});
    std::copy_n(caption.data(), n, buffer.data());
    return write_words(unit, buffer, std::min(p, kCaptionBuffer) / 4);
}

// Consumes all p / 4 words even when l is shorter, so that the pointer ends behind the caption.
// The padding ensures that l characters can be cut out.
bool read_caption(int unit, int p, int l, std::string& caption) {
    std::string buffer;
    for (int i = 0; i < p / 4; ++i) {
        std::uint32_t w = 0;
        if (!L44get_raw(unit, w)) return false;
        append_word(buffer, w);
    }
    buffer.resize(kCaptionBuffer + 16, ' ');
    caption.assign(buffer, 0, static_cast<std::size_t>(std::clamp(l, 0, kCaptionBuffer)));
    return true;
}

// Touches no page: skipped words keep what the file held, and loading waits for the next access.
void skip(int unit, int words) { word_pointer(unit) += words; }

ErgHeader item_header(int p, int l, int r, int u) {
    ErgHeader h;
    h.byte.fill(0);
    h.byte[1] = 1;
    h.byte[2] = 1;
    h.byte[3] = 1;
    h.byte[4] = p;
    h.byte[5] = l;
    h.byte[6] = 1;
    h.R = r;
    h.U = u;
    return h;
}

// A caption's lengths go into single header bytes, and find_item steps over the caption by byte 4,
// so that length has to stay below 256.
int clamp_caption(int v) { return std::clamp(v, 0, kMaxCaption); }

// The item's values, i = 1..R: word i goes to values(i) when i <= U and it is there.
bool read_values(int unit, const ErgHeader& h, std::span<float> values) {
    // Runs to R, not U, so that the pointer ends at the caption; values beyond the span are read
    // and dropped.
    for (int i = 1; i <= h.R; ++i) {
        if (i > h.U) {
            skip(unit, 1);
            continue;
        }
        float v = 0.0f;
        if (!L44get(unit, v)) return false;
        if (static_cast<std::size_t>(i) <= values.size()) values[static_cast<std::size_t>(i - 1)] = v;
    }
    return true;
}

// The search over the store: the first item with this number and byte 1, its header
// read and the pointer after it; false when there is none (or the store fails).
bool find_item(int unit, int wanted_byte1, std::int32_t item, ErgHeader& h) {
    set_word_pointer(unit, 1);
    float total = 0.0f, last = 0.0f;
    if (!L44get(unit, total) || !L44get(unit, last)) return false;
    // Word 2 of the store bounds the search and the items begin at word 10. The loop tests at its
    // foot, so the first place is examined even when the bound is 0.
    const int end = bounded(last, 1 << 28);
    set_word_pointer(unit, 10);
    do {
        const int s = word_pointer(unit);
        int status = 0;
        std::int32_t number = 0;
        Erghdr(s, unit, status, h, number);
        if (status != 0) return false;
        if (number == item && h.byte[1] == wanted_byte1) return true;
        // The pointer already stands behind the header. An item at 10 with byte 4 = 12 and R = 6
        // leads on to 15 + 3 + 6 = 24. With byte 7 = 2, R counts bytes, so R = 8 adds only 2
        // words.
        skip(unit, h.byte[4] / 4 + (h.byte[7] == 2 ? h.R / 4 : h.R));
    } while (word_pointer(unit) + 6 < end);
    return false;
}

// The item header at start for the readers by place: false, status 1 and the pointer
// back at start where no item was written.
bool header_at(int start, int unit, int& status, ErgHeader& h, std::int32_t& item, int& byte6, int& p, int& l);

// REAL values 1..used of `slots` words; the words after `used` are skipped.
void write_values(int unit, int slots, int used, std::span<const float> values) {
    for (int i = 1; i <= slots; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        if (i > used) skip(unit, 1);
        else L44put(unit, k < values.size() ? values[k] : 0.0f);
    }
}

}  // namespace

int& word_pointer(int unit) {
    // A unit not met before starts at word 1. The reference returned stays valid until
    // reset_word_store clears the map.
    auto [it, fresh] = pointers().try_emplace(unit, 1);
    (void)fresh;
    return it->second;
}

void set_word_pointer(int unit, int word) { word_pointer(unit) = word; }

bool L44get_raw(int unit, std::uint32_t& bits) {
    connect_close_notice();
    int& p = word_pointer(unit);
    if (!load_page(unit, p)) {
        bits = 0;
        // The pointer advances on failure as well; L44typ relies on this when it steps back by one
        // without asking for the result.
        ++p;
        return false;
    }
    bits = cache().w[static_cast<std::size_t>((std::max(p, 1) - 1) % kPageWords)];
    ++p;
    return true;
}

bool L44put_raw(int unit, std::uint32_t bits) {
    connect_close_notice();
    int& p = word_pointer(unit);
    if (!load_page(unit, p)) {
        ++p;
        return false;
    }
    cache().w[static_cast<std::size_t>((std::max(p, 1) - 1) % kPageWords)] = bits;
    cache().changed = true;
    ++p;
    return true;
}

bool L44get(int unit, float& value) {
    std::uint32_t b = 0;
    const bool ok = L44get_raw(unit, b);
    value = bits_float(b);
    return ok;
}

bool L44get(int unit, std::int32_t& value) {
    std::uint32_t b = 0;
    const bool ok = L44get_raw(unit, b);
    value = static_cast<std::int32_t>(b);
    return ok;
}

// Stores the bare bit pattern without its type, so a word has to be read with the type it was put
// with: an integer 1 read as a float is not 1.0.
bool L44put(int unit, float value) { return L44put_raw(unit, float_bits(value)); }
bool L44put(int unit, std::int32_t value) { return L44put_raw(unit, static_cast<std::uint32_t>(value)); }

// Empties the cache even if nothing was changed, so the next access reads from the file again; the
// word pointers stay.
bool L44fls() {
    const bool ok = write_cached();
    cache().page = 0;
    cache().unit = 0;
    return ok;
}

// Discards the cached page unwritten and keeps the pointers; changes that must last need L44fls
// first.
int L44ini() {
    cache() = Cache{};
    return 1;
}

void reset_word_store() {
    cache() = Cache{};
    pointers().clear();
}

void L44new(int first, int count, int unit, int slot, int& status, int n, std::string_view name) {
    using namespace orv::mask;
    connect_close_notice();
    int istat = 0;
    Openan(unit, istat, n, name, kExists, kUnformatted, kDirect, 4, slot);
    // Status 1 from the first call leads to a deletion, so that the new file starts without old
    // content.
    if (istat == 1) {
        istat = 0;
        Openan(unit, istat, n, name, kDelete, kUnformatted, kDirect, 4, slot);
    }
    istat = 0;
    Openan(unit, istat, n, name, kNew, kUnformatted, kDirect, 4, slot);
    status = istat;
    if (status != 0) return;
    // Each record takes one zero word. A header read from such words has byte 1 = 0, which
    // header_at reports as no item.
    for (int rec = first; rec < first + count; ++rec) {
        const io::IoResult r = io::write_unf(unit, rec, {std::int32_t{0}});
        if (!r.ok()) {
            status = r.status;
            io::close(unit);
            return;
        }
    }
    // The file is left closed, so it has to be opened again before its words can be used.
    Closan(unit, status);
}

void L44ptx(int length, int unit, std::string_view text) {
    const int len = std::max(length, 1);
    const int n = (len - 1) / 4 + 1;
    // The fraction .111 marks a text for L44typ: 10 characters need (10 - 1) / 4 + 1 = 3 words and
    // store 3.111.
    L44put(unit, static_cast<float>(n) + 0.111f);
    const std::string_view t = text.substr(0, std::min(text.size(), static_cast<std::size_t>(len)));
    for (int i = 0; i < n; ++i)
        if (!L44put_raw(unit, text_word(t, static_cast<std::size_t>(4 * i)))) return;
}

void L44gtx(int length, int unit, std::string& text) {
    const std::size_t len = static_cast<std::size_t>(std::max(length, 0));
    text.assign(len, ' ');
    float count = 0.0f;
    if (!L44get(unit, count)) return;
    // At most 64 words are taken, so texts up to 256 characters come back whole. They are gathered
    // in got first, and a failed read therefore leaves text blank.
    const int n = bounded(count, 64);
    std::string got;
    for (int i = 0; i < n; ++i) {
        std::uint32_t w = 0;
        if (!L44get_raw(unit, w)) return;
        append_word(got, w);
    }
    std::copy_n(got.data(), std::min(len, got.size()), text.data());
}

void L44typ(int unit, float& pos, float& kind, float& characters) {
    pos = static_cast<float>(word_pointer(unit));
    float w = 0.0f;
    L44get(unit, w);
    // The pointer goes back, so that the caller can still read the word as a value or a text.
    --word_pointer(unit);
    characters = std::trunc(w) * 4.0f;
    const float frac = w - std::trunc(w);
    // isfinite comes first because lround has no defined result for NaN or infinity. Rounding to
    // thousandths absorbs the float error in 3.111 - 3, and the bound of 65 fits the 64 words
    // L44gtx reads.
    kind = std::isfinite(w) && std::lround(1000.0 * frac) == 111 && w < 65.0f ? 3.0f : 1.0f;
}

// Trailing blanks do not count, but the result is at least 1, also for an empty or blank text.
float L44len(std::int16_t length, std::string_view text) {
    int n = std::min<int>(length, static_cast<int>(text.size()));
    while (n > 0 && text[static_cast<std::size_t>(n - 1)] == ' ') --n;
    return static_cast<float>(std::max(n, 1));
}

// Positions count from 1 and include to: 3 to 5 fills the indexes 2 to 4. A shorter text is first
// extended with blanks.
void L44fil(int from, int to, std::string& text, char fill) {
    if (from < 1 || to < from) return;
    if (text.size() < static_cast<std::size_t>(to)) text.resize(static_cast<std::size_t>(to), ' ');
    std::fill(text.begin() + (from - 1), text.begin() + to, fill);
}

// Places past the end of the text get 32, the blank; count_out repeats count even when codes is
// shorter.
void L44cod(int count, std::string_view text, std::span<float> codes, float& count_out) {
    for (int i = 1; i <= count && static_cast<std::size_t>(i) <= codes.size(); ++i)
        codes[static_cast<std::size_t>(i - 1)] =
            static_cast<std::size_t>(i) <= text.size()
                ? static_cast<float>(static_cast<unsigned char>(text[static_cast<std::size_t>(i - 1)]))
                : 32.0f;
    count_out = static_cast<float>(count);
}

float Rsign(float x) { return x > 0.0f ? 1.0f : x < 0.0f ? -1.0f : 0.0f; }

int caption_bytes(int w, int l) {
    const int c = std::max(w, l);
    // Goes to the next multiple of 4 above c, never c itself: 8 and 11 both give 12, and 0 gives
    // 4, so a caption takes at least one word.
    return c - c % 4 + 4;
}

// Packs twelve single bytes, R and U with two bytes each and the item number into five words. R
// and U must not exceed 32767, or Erghdr cannot give them back.
void Erghdw(int start, int unit, int& status, const ErgHeader& header, std::int32_t item) {
    set_word_pointer(unit, start);
    char b[20] = {};
    for (int i = 1; i <= 12; ++i) b[i - 1] = static_cast<char>(header_byte(header.byte[i]));
    const auto r = static_cast<std::uint16_t>(header.R), u = static_cast<std::uint16_t>(header.U);
    b[12] = static_cast<char>(r & 0xFF);
    b[13] = static_cast<char>(r >> 8);
    b[14] = static_cast<char>(u & 0xFF);
    b[15] = static_cast<char>(u >> 8);
    to_bytes(static_cast<std::uint32_t>(item), b + 16);
    status = 0;
    for (int i = 0; i < 5 && status == 0; ++i)
        if (!L44put_raw(unit, from_bytes(b + 4 * i))) status = 1;
}

void Erghdr(int start, int unit, int& status, ErgHeader& header, std::int32_t& item) {
    set_word_pointer(unit, start);
    char b[20] = {};
    status = 0;
    for (int i = 0; i < 5 && status == 0; ++i) {
        std::uint32_t w = 0;
        if (!L44get_raw(unit, w)) status = 1;
        to_bytes(w, b + 4 * i);
    }
    for (int i = 1; i <= 12; ++i) header.byte[i] = static_cast<unsigned char>(b[i - 1]);
    // R and U are INTEGER*2: a stored value above 32767 reads negative and counts as 0.
    header.R = std::max<int>(0, static_cast<std::int16_t>(static_cast<unsigned char>(b[12]) |
                                                          static_cast<unsigned char>(b[13]) << 8));
    header.U = std::max<int>(0, static_cast<std::int16_t>(static_cast<unsigned char>(b[14]) |
                                                          static_cast<unsigned char>(b[15]) << 8));
    item = static_cast<std::int32_t>(from_bytes(b + 16));
}

namespace {
bool header_at(int start, int unit, int& status, ErgHeader& h, std::int32_t& item, int& byte6, int& p, int& l) {
    Erghdr(start, unit, status, h, item);
    // Byte 1 = 0 stands for an unwritten place, so a written item needs another value there. On
    // this path item has already been overwritten, while byte6, p and l are untouched.
    if (status != 0 || h.byte[1] == 0) {
        status = 1;
        set_word_pointer(unit, start);
        return false;
    }
    byte6 = h.byte[6];
    p = h.byte[4];
    l = h.byte[5];
    return true;
}
}  // namespace

void Ergwp2(int start, int unit, int& status, int, int& next, std::int32_t item, int reserved, int used,
            std::span<const float> a, std::span<const float> b, int width, int length, std::string_view caption) {
    width = clamp_caption(width);
    length = clamp_caption(length);
    const int p = caption_bytes(width, length);
    const int slots = std::max(reserved, used);
    // Pairs are stored as a1, b1, a2, b2, and R and U count words. With start 10, reserved 5, used
    // 3, width 10 and length 7, the header ends at 14, the values at 24 with four words skipped,
    // the caption at 27, and next is 28.
    Erghdw(start, unit, status, item_header(p, length, 2 * slots, 2 * used), item);
    // Up to the larger count, so that the item spans the R words its header claims.
    for (int i = 1; i <= slots; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        if (i > used) {
            skip(unit, 2);
            continue;
        }
        L44put(unit, k < a.size() ? a[k] : 0.0f);
        L44put(unit, k < b.size() ? b[k] : 0.0f);
    }
    write_caption(unit, p, length, caption);
    next = word_pointer(unit);
    status = 0;
}

void Ergrp2(int start, int unit, int& status, int& byte6, int& next, std::int32_t& item, int& reserved,
            int& used, std::span<float> a, std::span<float> b, int& p, int& l, std::string& caption) {
    ErgHeader h;
    // Without an item here, next, the counts and the arrays keep their former content, so the
    // caller has to look at status first.
    if (!header_at(start, unit, status, h, item, byte6, p, l)) return;
    reserved = h.R / 2;
    used = h.U / 2;
    for (int i = 1; i <= reserved; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        if (i > used) {
            skip(unit, 2);
            continue;
        }
        float x = 0.0f, y = 0.0f;
        // A read that failed has ended the run; a damaged count must not read on.
        if (!L44get(unit, x) || !L44get(unit, y)) {
            status = 1;
            next = word_pointer(unit);
            return;
        }
        if (k < a.size()) a[k] = x;
        if (k < b.size()) b[k] = y;
    }
    status = read_caption(unit, p, l, caption) ? 0 : 1;
    next = word_pointer(unit);
}

void Ergwp1(int start, int unit, int& status, int, int& next, std::int32_t item, int reserved, int used,
            std::span<const float> values, int width, int length, std::string_view caption) {
    width = clamp_caption(width);
    length = clamp_caption(length);
    const int p = caption_bytes(width, length);
    const int slots = std::max(reserved, used);
    Erghdw(start, unit, status, item_header(p, length, slots, used), item);
    write_values(unit, slots, used, values);
    write_caption(unit, p, length, caption);
    next = word_pointer(unit);
    status = 0;
}

void Ergrp1(int start, int unit, int& status, int& byte6, int& next, std::int32_t& item, int& reserved,
            int& used, std::span<float> values, int& p, int& l, std::string& caption) {
    ErgHeader h;
    if (!header_at(start, unit, status, h, item, byte6, p, l)) return;
    reserved = h.R;
    used = h.U;
    // The caption lies behind the values, so the two reads must keep this order; a failure in the
    // first leaves caption unchanged.
    status = read_values(unit, h, values) && read_caption(unit, p, l, caption) ? 0 : 1;
    next = word_pointer(unit);
}

void Ergsuc(int unit, int& status, int& byte6, int& next, std::int32_t item, int& r, int& u,
            std::span<float> values, int& p, int& l, std::string& caption) {
    ErgHeader h;
    status = 1;
    // Byte 1 = 1 is what item_header sets, so this finds the items of Ergwp1 and Ergwp2 as well.
    // If the search or the reading fails, next becomes 1 and status stays 1.
    if (find_item(unit, 1, item, h)) {
        p = h.byte[4];
        l = h.byte[5];
        byte6 = h.byte[6];
        r = h.R;
        u = h.U;
        if (read_values(unit, h, values) && read_caption(unit, p, l, caption)) {
            status = 0;
            next = word_pointer(unit);
            return;
        }
    }
    next = 1;
}

void Ergwgn(int start, int unit, int& status, int byte1, int byte2, int byte3, int& next, std::int32_t item,
            int reserved, int used, int kind, std::span<const float> values, int width, int length,
            std::string_view caption, std::string_view value_text) {
    width = clamp_caption(width);
    length = clamp_caption(length);
    const int p = caption_bytes(width, length);
    int r = std::max(reserved, used);
    if (kind == 2) {
        // For a text R is a byte count, rounded up to whole words: reserved 10 and used 7 give 12
        // bytes, three words. Byte 7 tells the readers which kind of count R is.
        r = caption_bytes(clamp_caption(reserved), clamp_caption(used));
        used = clamp_caption(used);
    }
    ErgHeader h = item_header(p, length, r, used);
    h.byte[1] = byte1;
    h.byte[2] = byte2;
    h.byte[3] = byte3;
    h.byte[7] = kind;
    Erghdw(start, unit, status, h, item);
    if (kind == 2) {
        std::string buffer(static_cast<std::size_t>(r), ' ');
        std::copy_n(value_text.data(), std::min(value_text.size(), static_cast<std::size_t>(used)), buffer.data());
        write_words(unit, buffer, r / 4);
    } else if (kind != 1) {
        write_values(unit, r, used, values);
    }
    write_caption(unit, p, length, caption);
    next = word_pointer(unit);
    status = 0;
}

void Ergsgn(int unit, int& status, int byte1, int& byte6, int& next, std::int32_t item, int& r, int& u,
            int& kind, std::span<float> values, int& p, int& l, std::string& caption, std::string& value_text) {
    ErgHeader h;
    status = 1;
    // The stored byte 1 went through header_byte, so the key has to as well, or values from 256
    // upwards would never match.
    if (find_item(unit, header_byte(byte1), item, h)) {
        p = h.byte[4];
        l = h.byte[5];
        byte6 = h.byte[6];
        kind = h.byte[7];
        r = h.R;
        u = h.U;
        bool ok = true;
        if (kind == 2) {
            std::string got;
            for (int i = 0; i < r / 4 && ok; ++i) {
                std::uint32_t w = 0;
                ok = L44get_raw(unit, w);
                append_word(got, w);
            }
            // The words bring the blank padding along; U cuts the text back to its used length.
            value_text.assign(got, 0, std::min(got.size(), static_cast<std::size_t>(u)));
        } else if (kind != 1) {
            ok = read_values(unit, h, values);
        }
        if (ok && read_caption(unit, p, l, caption)) {
            status = 0;
            next = word_pointer(unit);
            return;
        }
    }
    next = 1;
}

}  // namespace orv::footing
