// The hand-over record stapcom (path slot 1), which carries the run state, the position
// and the run-parameter words from the program that chains to the one that starts, and
// the run-parameter file arbi (path slot 4), which describes the position run; the
// run-parameter words and reals read and set by number.
//
// stapcom, one value a line: integers in the narrowest of the widths 1-5 and 10 with
// the digits from column 1, in a 14-column line; reals "(F7.3)" in a 14-column line;
// texts their full length.
//   1 first hand-over value      2-21 words 1-20 (word 8 always 0)   22 run state
//   23, 24 integers A, B         25 position number     26 first-listing flag
//   27, 28, 29 integers G, H, I  30 a one-digit value   31 hand-over real
//   32 writer's real             33 real 0              34 position name (16)
//   35 writer's program name (12)  36 position text 1 (50)  37 position text 2 (50)
//   38, 39 two texts of 80, blank  40-43 words S3-S6
//
// arbi:
//   1 "(20A1)" flags   2 "(15I5)" header integers   3 "(15F10.3)" reals
//   4 "(I5)" position number   5 "(I5)" run kind   6 text 1 (50)   7 text 2 (50)
//   8 text (34)   9 name (16)   10 data-file name of code 1 (14)   11 program code (5)
//   12 "(I5)" module-code-list index   13 version (5)   14 title (50)
//   15 data-file name of code 3 (14)   16 of code 2 (14)   17 base name (14)
//   18 "(80A)" plan folder   19 "(80A)" a text   20 "(A)" a 14-character text (optional)
#pragma once

#include "masklib/services/areas.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orv::mask {

// Pllir's answer when another user holds the position (the program has chained on).
inline constexpr int kPositionHeld = 7001;

// The integer text of the hand-over files: 14 characters, the value in the narrowest of
// the widths 1-5 and 10 that holds it with its sign (11 for the most negative values).
Chars<14> integer_text(std::int32_t value);
// Reads it back: the trimmed length as the field width. 0 or the I/O status.
int read_integer_text(std::string_view text14, std::int32_t& value);

// Writes lines 1 to 43 of the hand-over record on the open unit and closes it. Word 8 is
// written as 0 and set to 0 in `words`. The data-file name is not written; the two
// 80-character texts are written blank. Answers 0 or the I/O status (reported).
int Sstapcom(std::int32_t first, std::span<std::int32_t, 20> words, std::int32_t run_state,
             std::int32_t a, std::int32_t b, std::int32_t number, std::int32_t first_listing,
             std::int32_t g, std::int32_t h, std::int32_t i, const Chars<16>& name,
             const Chars<50>& text_37, const Chars<50>& text_36, const Chars<14>& datafile,
             const Chars<12>& program, float real_31, float real_32, float real_33,
             std::span<const std::int32_t, 4> s3_s6, const Chars<80>& text_38,
             const Chars<80>& text_39, std::int32_t digit, int unit);

// Reads lines 1 to 43 from the open unit into the targets and closes it; the data-file
// name is left as it is. A record that ends early or holds an unreadable line is
// reported (file and line); the values read before it stay. Answers 0 or the I/O status.
int Lstapcom(std::int32_t& first, std::span<std::int32_t, 20> words, std::int32_t& run_state,
             std::int32_t& a, std::int32_t& b, std::int32_t& number, std::int32_t& first_listing,
             std::int32_t& g, std::int32_t& h, std::int32_t& i, Chars<16>& name,
             Chars<50>& text_37, Chars<50>& text_36, Chars<14>& datafile, Chars<12>& program,
             float& real_31, float& real_32, float& real_33, std::span<std::int32_t, 4> s3_s6,
             Chars<80>& text_38, Chars<80>& text_39, std::int32_t& digit, int unit);

// Writes arbi (unit, "OLD", path slot 4), lines 1 to 20, and closes it. Line 18 is the
// path of slot `slot` (its length) when the slot is 1-10, else the first len18
// characters of text18; line 19 the first len19 characters of text19. In a called step
// the position's lock is released afterwards, unless keep_locks: a program that hands
// the run to another position writes that position's run parameters, and the lock of a
// position it never took is not its to release. Answers 0 or the I/O status.
int Plsir(int unit, const Chars<16>& name, std::int32_t number, std::int32_t run_kind,
          const Chars<20>& flags, const Array1<std::int16_t, 15>& header,
          const Array1<float, 15>& reals, const Chars<50>& text1, const Chars<50>& text2,
          const Chars<34>& text34, const Chars<14>& datafile, const Chars<5>& code,
          const Chars<5>& version, const Chars<50>& title, const Chars<14>& name_code3,
          const Chars<14>& name_code2, const Chars<14>& base_name, std::int32_t index,
          int slot, int len18, std::string_view text18, int len19, std::string_view text19,
          const Chars<14>& text20, bool keep_locks = false);

// Reads arbi (unit, "OLD", path slot 4). Header integer 13 arrives as 4; the reals are
// not read. Position text 1 carries a "." in column 50 unless it fills the column.
// Lengths of lines 18-20 are their trimmed lengths; line 20 only when it is there.
// In a called step path 2 := line 18 and the position is taken for the user: another
// user's hold shows the lock message and chains to "BATCHR" (kPositionHeld). When
// header integer 2 is 1, run-parameter words 27 and 30 := 1. A damaged file is reported
// and ends the program as a missing one does. Answers 0, the I/O status or
// kPositionHeld.
int Pllir(int unit, Chars<16>& name, std::int32_t& number, std::int32_t& run_kind,
          Chars<20>& flags, Array1<std::int16_t, 15>& header, Array1<float, 15>& reals,
          Chars<50>& text1, Chars<50>& text2, Chars<34>& text34, Chars<14>& datafile,
          Chars<5>& code, std::int32_t& index, Chars<5>& version, Chars<50>& title,
          Chars<14>& name_code3, Chars<14>& name_code2, Chars<14>& base_name, int& len18,
          Chars<80>& text18, int& len19, Chars<80>& text19, int& len20, Chars<80>& text20);

// What a calculation or listing program keeps of the run parameters beside the position
// state, for its own Plsir before it chains on.
struct RunParameters {
    std::int32_t run_kind = 0, index = 0;
    Chars<5> version;
    Chars<50> title;
    Chars<14> name3, name2, base;
    int len18 = 80, len19 = 80, len20 = 0;
    Chars<80> text18, text19, text20;
};
// Pllir on the run-parameter unit into the position state (COMPOS) and r, then the unit
// closed. Answers Pllir's status: non-zero has been reported, and the program has ended
// or chained on.
int read_run_parameters(RunParameters& r);
// The end of a calculation or listing program: the run parameters r (as read) and the
// position state written back with "BATCHR.EXE" as the next program, the window let go
// and the chain word handed on: "BATCHR" for output mode 2, else "AUSG". A failed
// write ends the program early instead (reported by the writer).
void hand_on_listing(const RunParameters& r, std::int32_t mode);

// Run-parameter access by code; 0 done, 1 a code or number outside the table.
//   1 set word k (1-40)   2 set real k (1-50)   3, 4 set S1, S2   5-8 set S3-S6
//   101 get word k        102 get real k        105, 106, 108 get S3, S4, S6
// The value is one 32-bit cell: a word code with a real value (or the reverse) moves
// its bits unchanged, as the shared areas hold them.
int run_parameter(int code, int k, std::int32_t& value, std::string_view spare_text = {},
                  int spare = 0);
int run_parameter(int code, int k, float& value, std::string_view spare_text = {},
                  int spare = 0);

// Word access: mode 1 gets word k, mode 2 sets it; k outside 1-40 does nothing.
void run_word(int mode, int k, std::int32_t& value);

// Before a chain start: every open file written to the disk. 0, or the status of the
// first that was not (reported, naming the file); nothing is to be started then.
int hand_over_reached_disk();

}  // namespace orv::mask
