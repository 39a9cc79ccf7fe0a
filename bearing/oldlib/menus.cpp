/*
 * Prepares the entries of a pull-down menu from numbered texts and keeps the entry flags of nested
 * menus. Mentxt builds the entries in the mask library's mpull area and leaves width and yes/no
 * state in the shared mencom, where it also reads the flags. Menfwr puts a set of flags aside and
 * clears it; Menfrd brings it back from the same slot.
 */
#include "bearing/oldlib/menus.h"

#include "bearing/oldlib/texts.h"
#include "masklib/screen/screen.h"
#include "platform/io/format.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace orv::bearing {

namespace {

std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

}  // namespace

mencom& mencom_area() {
    static mencom m;
    return m;
}

int Menfwr(int n, Array1<std::int32_t, kMenuFlags>& flags, int slot) {
    const int count = std::clamp(n, 0, kMenuFlags);
    for (int k = 1; k <= count; ++k) {
        // A slot outside 1 to 3 saves nothing, but the flags are still cleared.
        if (slot >= 1 && slot <= 3) mencom_area().slot[slot][k] = flags[k];
        flags[k] = 0;
    }
    return count;
}

void Menfrd(int n, Array1<std::int32_t, kMenuFlags>& flags, int slot) {
    if (slot < 1 || slot > 3) return;
    const int count = std::clamp(n, 0, kMenuFlags);
    for (int k = 1; k <= count; ++k) flags[k] = mencom_area().slot[slot][k];
}

void Mentxt(int first, int last, int measure) {
    mencom& m = mencom_area();
    // A negative first asks for a closing entry after the texts: -101 and 105 give five texts and
    // entry 6 as the end.
    const bool menu = first < 0;
    const int from = std::abs(first);
    const int n = std::max(last - from + 1, 0) + (menu ? 1 : 0);
    int longest = 0;
    bool yes_no = n > 0;
    const int filled = std::min(n, mask::kPullEntries);
    mask::mpull& p = mask::mpull_area();
    for (int k = 1; k <= n; ++k) {
        std::string text = menu && k == n ? std::string("Ende der Eingabe") : text_of(from + k - 1);
        longest = std::max(longest, static_cast<int>(text.size()));
        const std::string t = trimmed(text);
        if (t == "ja" || t == " ja") text = std::string(" JA ") + kEndMark;
        else if (t == "nein") text = std::string("NEIN") + kEndMark;
        else yes_no = false;
        // When only measuring, mpull stays untouched, but the loop goes on because longest and
        // yes_no need every entry, including those beyond the pull-down's capacity.
        if (measure != 0 || k > filled) continue;
        p.text[k].assign(" " + text.substr(0, text.find(kEndMark)));
        const bool closing = menu && k == n;
        if (closing) m.flags[std::min(k, kMenuFlags)] = 0;
        p.disabled[k] = menu && !closing ? m.flags[k] : 0;
        p.code[k] = static_cast<float>(k);
        p.icode[k] = 0;
        p.code_text[k].blank();
    }
    if (measure == 0) {
        if (!yes_no) {
            for (int k = 1; k <= filled; ++k) {
                if (m.flags[k] != 0) continue;
                std::string number;
                io::write_internal(number, "(I2)", {static_cast<std::int32_t>(k)});
                std::string t(p.text[k].view());
                // The entry has one leading blank, so the number field starts right behind the
                // longest text.
                t.replace(static_cast<std::size_t>(longest + 1), 3, number + " ");
                p.text[k].assign(t);
                // Packs the number's column and digit count: with longest 16, entry 3 gives 1901
                // and entry 12 gives 1802.
                p.icode[k] = k < 10 ? (longest + 3) * 100 + 1 : (longest + 2) * 100 + 2;
            }
        }
        p.entries = filled;
        p.total = filled;
    }
    // The 4 covers the leading blank and the three number columns, which a yes/no menu does
    // without.
    m.width = yes_no ? longest + 2 : longest + 4;
    m.yes_no = yes_no ? 1 : 0;
    if (measure == 0) {
        p.width = m.width;
        p.yes_no = m.yes_no;
    }
}

}  // namespace orv::bearing
