/*
 * Serves numbered texts from a direct-access file through a flat character pool. Intxtn must run
 * first: it reads the number of texts, opens the text file and sizes the pool and the offset
 * table, which the other routines share through txtkorv_area. Extkorv then answers from the pool
 * when a text has an offset, and otherwise reads the record and stores it there. ADDTXT puts
 * run-time texts behind the cache part of the same pool, so Extkorv finds them by number like the
 * others. Failures go through stop_program, which may return, so callers leave directly after it.
 */
#include "bearing/oldlib/texts.h"

#include "masklib/services/chain.h"
#include "masklib/services/early_end.h"
#include "masklib/services/openan.h"
#include "outside/kernutil.h"
#include "platform/io/units.h"

#include <algorithm>
#include <string>

namespace orv::bearing {

namespace {

StopRoutine& stop_routine() {
    static StopRoutine r;
    return r;
}

std::string letters_name(std::string_view suffix) {
    std::string name(txtkorv_area().letters.view());
    name.erase(name.find_last_not_of(' ') + 1);
    return name + std::string(suffix);
}

// The characters stay in the pool: a text is reached only through a non-zero offset, so clearing
// the offsets is enough to forget it.
void empty_cache() {
    txtkorv& t = txtkorv_area();
    t.fill = 0;
    std::fill(t.offset.begin(), t.offset.end(), 0);
}

int trimmed_length(std::string_view s) {
    const auto last = s.find_last_not_of(' ');
    return last == std::string_view::npos ? 0 : static_cast<int>(last + 1);
}

// Copies the pooled text at position `at` into text; false when no end mark follows
// within 255 characters.
bool copy_pooled(int at, Chars<80>& text, int& length) {
    const txtkorv& t = txtkorv_area();
    text.blank();
    for (int k = 0; k < 255; ++k) {
        const std::size_t p = static_cast<std::size_t>(at + k);
        if (p >= t.pool.size()) break;
        const char c = t.pool[p];
        // The scan runs on to 255 characters, but only the first 80 fit the caller's field.
        if (k < 80) text.c[static_cast<std::size_t>(k)] = c;
        if (is_end_mark(c)) {
            length = k;
            return true;
        }
    }
    return false;
}

}  // namespace

txtkorv& txtkorv_area() {
    static txtkorv t;
    return t;
}

void set_stop_routine(StopRoutine routine) { stop_routine() = std::move(routine); }

void stop_program(std::string_view text) {
    if (stop_routine()) {
        stop_routine()(text);
        return;
    }
    mask::early_end(text, true);
}

void Intxtn() {
    txtkorv& t = txtkorv_area();
    t.progress_title.blank();
    t.correct = " korrigieren ";
    t.skip = " \x81" "bergehen ";
    t.skip_all = " alle \x81" "bergehen  ";

    const std::string sqn = letters_name(".sqn");
    int istat = 0;
    mask::Openan(kCountUnit, istat, static_cast<int>(sqn.size()), sqn, mask::kOld, mask::kFormatted,
                 mask::kSequential, 0, 0);
    if (!io::is_open(kCountUnit)) return;  // the open routine has reported it
    std::int32_t count = 0;
    const io::IoResult r = io::read(kCountUnit, "(I5)", {count});
    io::close(kCountUnit);
    if (!r.ok()) {
        stop_program(sqn + ": die Anzahl der Texte ist nicht lesbar (" + r.message() + ")");
        return;
    }
    t.count = count;
    if (t.count > t.limit) {
        stop_program("Fehler: Anzahl der Texte ueberschreitet die moegliche\n        Anzahl von " +
                     std::to_string(t.limit) + ": " + std::to_string(t.count));
        return;
    }

    const std::string rnn = letters_name(".rnn");
    mask::Openan(kTextUnit, istat, static_cast<int>(rnn.size()), rnn, mask::kOld, mask::kUnformatted, mask::kDirect,
                 80, 0);

    // Position 0 is never used, because offset 0 means "not cached". With the default capacity
    // 9800 the added texts start at 9802 and their 1782 characters end at 11583, the last element
    // of the pool.
    t.pool.assign(static_cast<std::size_t>(std::max(t.capacity, 0) + 1 + kAddedRoom + 1), kEndMark);
    t.offset.assign(static_cast<std::size_t>(std::max(t.limit, 0) + kAddedTexts + 1), 0);
    empty_cache();
}

void Extkorv(int n, Chars<80>& text, int& length) {
    txtkorv& t = txtkorv_area();
    const bool known = n > 0 && static_cast<std::size_t>(n) < t.offset.size();
    // Numbers above the count are valid only while ADDTXT has given them an offset; there is no
    // file record behind them.
    if (!known || (n > t.count && t.offset[static_cast<std::size_t>(n)] == 0)) {
        text.c[0] = kEndMark;
        length = 0;
        return;
    }
    // A reference, so that storing the position below enters it in the table. It stays valid
    // across empty_cache, which zeroes the elements without resizing the vector.
    int& at = t.offset[static_cast<std::size_t>(n)];
    if (at != 0) {
        if (!copy_pooled(at, text, length)) {
            length = 0;
            stop_program("EXTKORV");
        }
        return;
    }

    std::string record;
    const io::IoResult r = io::read_record(kTextUnit, n, record);
    if (!r.ok()) {
        // Nothing is cached on a failed read, so the next request for this text tries the file
        // again.
        kernutil::Error_Message(r.message());
        text.c[0] = kEndMark;
        length = 0;
        return;
    }
    text.assign(record);
    length = std::min(Strlen(text.view()), 79);
    if (length == 79) text(80) = kEndMark;  // a record without an end mark: its first 79
    // A full cache is dropped as a whole, before the new offset is set, which would otherwise be
    // zeroed as well. With capacity 9800, fill 9790 and length 12 the sum 9803 empties it; the
    // text then goes to position 1 and fill becomes 13.
    if (t.fill + length + 1 >= t.capacity) empty_cache();
    at = t.fill + 1;
    std::copy_n(text.data(), length, t.pool.begin() + at);
    t.pool[static_cast<std::size_t>(at + length)] = kEndMark;
    t.fill += length + 1;
}

void Extkorv(int, int n, Chars<80>& text, int& length) { Extkorv(n, text, length); }

std::string text_of(int n) {
    Chars<80> text;
    int length = 0;
    Extkorv(n, text, length);
    return std::string(text.data(), static_cast<std::size_t>(std::clamp(length, 0, 80)));
}

void ADDTXT(std::span<Chars<80>> rows, int p, int q, int& first, int& last) {
    txtkorv& t = txtkorv_area();
    // q = p - 1 is allowed and adds only the closing text. Row q + 1 must exist in any case, since
    // it is overwritten.
    if (p < 1 || q < p - 1 || static_cast<std::size_t>(q + 1) > rows.size()) {
        mask::wrong_call("*F*ADDTXT: rows " + std::to_string(p) + " to " + std::to_string(q) + " of " +
                         std::to_string(rows.size()));
        return;
    }
    std::vector<int> lengths;
    int needed = 0;
    for (int i = p; i <= q; ++i) {
        const Chars<80>& row = rows[static_cast<std::size_t>(i - 1)];
        int n = Strlen(row.view());
        // A row without an end mark counts up to its last non-blank character.
        if (n == 255) n = trimmed_length(row.view());
        lengths.push_back(n);
        needed += n + 1;
    }
    // The closing "beenden" has 7 characters, 8 with its end mark.
    lengths.push_back(7);
    needed += 8;
    const int texts = static_cast<int>(lengths.size());
    // All limits are tested before anything is changed. The pool size test also catches a call
    // made before Intxtn has sized the pool.
    if (needed > kAddedRoom || texts > kAddedTexts || static_cast<std::size_t>(t.count + texts) >= t.offset.size() ||
        t.pool.size() < static_cast<std::size_t>(t.capacity + 2 + kAddedRoom)) {
        stop_program("ZU VIELE ZEICHEN IN SUBROUTINE addtxt");
        return;
    }
    Chars<80>& closing = rows[static_cast<std::size_t>(q)];
    // Written before the copy loop, which takes row q + 1 as its last text.
    std::copy_n("beenden", 7, closing.data());

    // The previous call's numbers go, also those beyond this call's last.
    std::fill(t.offset.begin() + t.count + 1, t.offset.end(), 0);
    int at = t.capacity + 2;
    for (int k = 0; k < texts; ++k) {
        const int i = p + k;
        const Chars<80>& row = rows[static_cast<std::size_t>(i - 1)];
        const int n = lengths[static_cast<std::size_t>(k)];
        t.offset[static_cast<std::size_t>(t.count + 1 + k)] = at;
        std::copy_n(row.data(), n, t.pool.begin() + at);
        t.pool[static_cast<std::size_t>(at + n)] = kEndMark;
        at += n + 1;
    }
    first = t.count + 1;
    last = t.count + texts;
    // Only first is tested, so both numbers change together: with 1004 file texts and three new
    // ones, 1005 and 1007 come back as -5 and -7.
    if (first >= 1000) {
        first = 1000 - first;
        last = 1000 - last;
    }
}

int Strlen(std::string_view text) {
    const std::size_t n = std::min<std::size_t>(text.size(), 255);
    for (std::size_t k = 0; k < n; ++k)
        if (is_end_mark(text[k])) return static_cast<int>(k);
    return 255;
}

void Inistr(std::span<char> text, int n, char c) {
    std::fill_n(text.begin(), std::clamp<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), 0, text.size()), c);
}

}  // namespace orv::bearing
