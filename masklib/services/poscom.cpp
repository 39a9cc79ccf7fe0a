/*
 * Gives programs numbered access to the header fields of the current position in COMPOS, and saves
 * that position when a program has no hook of its own. Codes below 100 write a field and codes
 * above 100 read one. Both work directly on the shared COMPOS, so a value set here is what a later
 * Pabspr finds there. Text fields pass through put_text and get_text, which check the lengths
 * before a character is copied.
 */
#include "masklib/services/poscom.h"

#include "masklib/screen/screen.h"
#include "masklib/services/areas.h"
#include "masklib/services/position.h"
#include "masklib/services/startup.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

namespace orv::mask {

namespace {

constexpr int kDone = 0;
constexpr int kRefused = 1;

// text(1:length) := source(1:length): the caller's text must hold them.
template <std::size_t N>
int put_text(Chars<N>& target, std::span<char> text, int length, int most) {
    // Nothing is padded: putting "ABC" with length 3 into the name "FRAME01" gives "ABCME01". To
    // replace a longer text the caller must pass the new one with trailing blanks.
    if (length < 1 || length > most || static_cast<std::size_t>(length) > text.size()) return kRefused;
    std::copy_n(text.data(), length, target.data());
    return kDone;
}

// length := the trimmed length; text(1:length) := the field when it fits `most`.
template <std::size_t N>
int get_text(const Chars<N>& source, std::span<char> text, int& length, int most) {
    length = trimmed_length(static_cast<int>(N), source.view());
    // The length is already set when the text is refused: a position text of 40 characters answers
    // length 40 and result 1, and the caller's buffer stays as it was.
    if (length > most || static_cast<std::size_t>(length) > text.size()) return kRefused;
    std::copy_n(source.data(), length, text.data());
    // A one-character field that holds a control character answers a blank, as Ilnblk
    // would, without changing the position.
    if (length == 1 && static_cast<unsigned char>(text[0]) < 32) text[0] = ' ';
    return kDone;
}

}  // namespace

int Poscom(int code, int index, int& value, std::span<char> text, int& length) {
    COMPOS& p = compos();
    switch (code) {
        case 1:
            p.number = value;
            return kDone;
        case 2:
            // The header words are 2-byte integers: a value they cannot hold is refused
            // rather than wrapped into another number.
            if (index < 1 || index > 15) return kRefused;
            // Without this test 40000 would be stored as -25536.
            if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
                return kRefused;
            p.header[index] = static_cast<std::int16_t>(value);
            return kDone;
        case 3:
            if (index < 1 || index > 20 || length != 1 || text.empty()) return kRefused;
            p.flags(index) = text[0];
            return kDone;
        case 4:
            return put_text(p.name, text, length, 16);
        case 5:
            return put_text(p.text1, text, length, 37);
        case 6:
            return put_text(p.text2, text, length, 37);
        case 101:
            value = p.number;
            return kDone;
        case 102:
            if (index < 1 || index > 15) return kRefused;
            value = p.header[index];
            return kDone;
        case 103:
            if (index < 1 || index > 20 || text.empty()) return kRefused;
            text[0] = p.flags(index);
            length = 1;
            return kDone;
        case 104:
            return get_text(p.name, text, length, 16);
        case 105:
            return get_text(p.text1, text, length, 37);
        case 106:
            return get_text(p.text2, text, length, 37);
        case 107:
            return get_text(p.code, text, length, 5);
        case 108:
            return get_text(p.text34, text, length, 34);
        default:
            return kRefused;
    }
}

void default_ippa() {
    int status = 0;
    ORV_MQW& q = orv_mqw();
    q.hook_flag = 1;
    Pabspr(status);
    // The flag must go back to 0, or the next ordinary save would also be marked as temporary in
    // header words 14 and 15.
    q.hook_flag = 0;
}

}  // namespace orv::mask
