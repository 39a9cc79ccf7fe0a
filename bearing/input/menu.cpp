// The section menu of the bearing-capacity input.
#include "bearing/input/bcap1.h"

#include "bearing/input/record.h"
#include "bearing/oldlib/kvmask.h"
#include "bearing/oldlib/menus.h"
#include "bearing/oldlib/texts.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/screen.h"
#include "masklib/services/areas.h"

#include <algorithm>
#include <string>

namespace orv::bearing {

namespace {

constexpr int kSections = 7;
constexpr int kFirstText = 13;
constexpr char kHeading[] = "DIREKTANSPRUNG DER EINGABEZIELE";

}  // namespace

// A number outside 1 to 7 opens no section and clears the key word, so that a 3 left there is not
// taken for an Esc by the menu loop.
void open_section(int k) {
    switch (k) {
        case 1: Schich(); break;
        case 2: Kennwt(); break;
        case 3: Grundw(); break;
        case 4: Lasten(); break;
        case 5: Fundar(); break;
        case 6: Berart(); break;
        case 7: Bcap31(); break;
        default: kvmask_area().key = 0; break;
    }
}

namespace {

int trimmed_length(const std::string& s) {
    // Trailing blanks do not count: "AB  " gives 2, and a text of blanks alone gives 0.
    const auto last = s.find_last_not_of(' ');
    return last == std::string::npos ? 0 : static_cast<int>(last + 1);
}

// A saved mid-input position may only go on as far as it had come: the entries after
// the saved section and the cursor are not offered.
void restrict_to_saved_section(int cursor) {
    const mask::COMPOS& p = mask::compos();
    if (p.header[15] != 1) return;
    mask::mpull& box = mask::mpull_area();
    // With saved section 3 and the cursor at 2 this gives 4, so entries 4 and up are disabled. A
    // cursor already further on wins over the saved section.
    const int from = std::max<int>(p.header[14], cursor) + 1;
    for (int k = from; k <= box.entries; ++k) {
        box.disabled[k] = 1;
        box.icode[k] = 0;
        std::string t(box.text[k].view());
        const int end = std::min<int>(static_cast<int>(t.size()), box.width);
        // Blanks the last three places inside the box width: a text of 20 characters in a box 12
        // wide loses places 9 to 11, counted from 0.
        for (int c = std::max(end - 3, 0); c < end; ++c) t[static_cast<std::size_t>(c)] = ' ';
        box.text[k].assign(t);
    }
}

}  // namespace

std::int32_t Int4h(const std::int32_t* address) { return *address; }

void Sqqbic() {}

// Mode 1 starts a new input: all first-visit words are set and Gbrini runs. The outer loop opens
// one section per pass, the inner one repeats the selection field until it yields an entry or Esc.
void bcap1w(int mode) {
    kvmask& k = kvmask_area();
    mencom& menus = mencom_area();
    bcapcm& b = bcapcm_area();
    k.key = 0;
    k.jump_last = 0;
    mask::orv_mqw().input_mask = 0;
    if (mode == 1) {
        b.first_visit.fill(1);
        Gbrini();
    }
    // In a new input entries 2 to 7 carry flag 1 and lose it step by step as the sections before
    // them have been opened; otherwise the flags start at 0.
    for (int e = 1; e <= kSections; ++e) menus.flags[e] = mode == 1 && e > 1 ? 1 : 0;

    int cursor = 1;
    int width = 0;
    for (int n = kFirstText; n < kFirstText + kSections - 1; ++n) width = std::max(width, trimmed_length(text_of(n)));
    const int row = (24 - kSections) / 2;
    const int column = (80 - width) / 2;

    for (;;) {
        mask::mpull_area().help[1] = mode + 2;
        mask::mpull_area().help[2] = 0;
        // Esc inside a section ends the menu too. The key word stays 3 for the caller, and the row
        // marks are not reset.
        if (k.key == 3) return;
        mask::Eas();
        int field_mode = 1;
        int entry = 0;
        for (;;) {
            Mentxt(-kFirstText, kFirstText + kSections - 1, 0);
            mask::mpull& box = mask::mpull_area();
            // The list takes only the numbers it shows.
            box.type = 11;
            box.row = row;
            box.column = column;
            mask::Lmphel(row / 2, 25, 1, 33, 0);
            mask::Lmprin(17, 18, 26, row / 2, 31, kHeading, 3);
            mask::Lmphel(row / 2, 25, 1, 33, 1);
            restrict_to_saved_section(cursor);
            box.selection = static_cast<float>(cursor);
            float value = static_cast<float>(cursor), alternative = value, out = value;
            int key = 0;
            std::string text_out;
            mask::Fne(column, row, 4, "F2.0", value, "N", alternative, "", key, field_mode, out, text_out);
            k.key = key;
            // These keys choose nothing, so the list is built and shown again.
            if (key == 1 || key == 2 || key == 4 || key == 5) {
                field_mode = 2;
                continue;
            }
            if (key == 3) return;
            entry = static_cast<int>(out);
            break;
        }
        if (entry < 1 || entry > kSections) break;

        mask::orv_mqw().input_mask = entry;
        // The flags go out before the section and are read back after it. The releases below have
        // to follow the read, which would otherwise overwrite them.
        Menfwr(kMenuFlags, menus.flags, 1);
        open_section(entry);
        Menfrd(kMenuFlags, menus.flags, 1);
        // Proposes the next section; after section 7 this is 8, which ends the menu if it is
        // accepted.
        cursor = entry + 1;
        if (entry == 1 && mode == 1) menus.flags[2] = 0;
        if (entry == 2) menus.flags[3] = menus.flags[4] = menus.flags[5] = 0;
        if (entry == 5) menus.flags[6] = 0;
        if (entry == 6) menus.flags[7] = 0;
    }
    k.key = 0;
    k.row_marker.fill(kNotEntered);
}

}  // namespace orv::bearing
