// Numbered texts of the bearing-capacity programs: the count file <letters>.sqn
// ("(I5)": the number of texts) and the text file <letters>.rnn (direct access, 80-byte
// records, record n text n, ended by a byte of code 0 or 255), fetched through a flat
// character cache; texts added at run time (layer names) sit behind the cache.
//
// The shared text area also holds the program letters, the progress title and the
// three button texts of the check mode.
#pragma once

#include "masklib/services/areas.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::bearing {

using mask::Chars;

// The .rnn file stays open on this unit for the whole run.
inline constexpr int kTextUnit = 66;
// The .sqn file is read on the library's general text unit and closed at once.
inline constexpr int kCountUnit = 14;
// Room behind the cache for added texts: the ground surface, 20 layers and "beenden",
// each up to 80 characters and its end mark.
inline constexpr int kAddedTexts = 22;
inline constexpr int kAddedRoom = kAddedTexts * 81;

inline constexpr char kEndMark = '\0';
inline bool is_end_mark(char c) { return c == '\0' || static_cast<unsigned char>(c) == 255; }

struct txtkorv {
    int count = 0;           // from the .sqn file
    int limit = 0;           // largest count allowed (set by the main program)
    int capacity = 9800;     // cache part of the pool (set by the main program)
    int fill = 0;            // cache characters in use
    std::vector<int> offset; // [n]: pool position of text n (1-based), 0 not cached
    std::vector<char> pool;  // [1..capacity] cache, [capacity + 2 ..] added texts
    Chars<4> letters{"bcap"};
    Chars<25> progress_title;
    Chars<13> correct{" korrigieren "};
    Chars<11> skip{" \x81" "bergehen "};
    Chars<16> skip_all{" alle \x81" "bergehen  "};
};
txtkorv& txtkorv_area();

// The stop of the older library: the suite's early end (the text in a message box, the
// position given back, a non-zero exit code). Replaceable; a replacement may return, and
// so does the routine that stopped.
using StopRoutine = std::function<void(std::string_view text)>;
void set_stop_routine(StopRoutine routine);  // empty restores the default
void stop_program(std::string_view text);

// Opens the text files of the program letters (after letters, limit and capacity are
// set) and empties the cache.
void Intxtn();
// Text n and its length; an unknown number gives an empty text (first character the
// end mark) of length 0.
void Extkorv(int n, Chars<80>& text, int& length);
void Extkorv(int spare, int n, Chars<80>& text, int& length);
// Text n as a string of its length (for callers that only show it).
std::string text_of(int n);
// Rows p..q of rows (row i is rows[i - 1]) as new texts, then "beenden" written into
// row q + 1 as the last. The numbers first..last; from 1000 on as 1000 minus the number.
void ADDTXT(std::span<Chars<80>> rows, int p, int q, int& first, int& last);

// Characters before the first end mark among at most 255 (and the text's own length);
// 255 when there is none.
int Strlen(std::string_view text);
// Characters 1..n of text := c.
void Inistr(std::span<char> text, int n, char c);

}  // namespace orv::bearing
