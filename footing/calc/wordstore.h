// The paged word store: an unformatted direct file of 80-byte records seen as an array
// of 4-byte words (word w at byte 4 x (w - 1)), read and written one word at a time
// through one cached page of 20 words shared by all units; and on top of it the
// numbered result items of the result store ARB10 (header, values, caption).
//
// A page that cannot be read (beyond the end of the file, a unit not open) or written
// ends the program early with a message naming the file; with the program end replaced
// (tests, fuzzing) the transfer answers false, a read gives 0 and the searches stop.
//
// Program thread only.
#pragma once

#include "platform/base/array1.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orv::footing {

inline constexpr int kPageWords = 20;
inline constexpr int kPageBytes = 80;
// The caption work buffer: captions and text values hold at most 236 characters.
inline constexpr int kCaptionBuffer = 240;
inline constexpr int kMaxCaption = 236;

// Word pointer of a unit (1 for a unit never used).
int& word_pointer(int unit);
void set_word_pointer(int unit, int word);

// Word transfer at the unit's pointer, which then moves on by one.
bool L44get(int unit, float& value);
bool L44get(int unit, std::int32_t& value);
bool L44get_raw(int unit, std::uint32_t& bits);
bool L44put(int unit, float value);
bool L44put(int unit, std::int32_t value);
bool L44put_raw(int unit, std::uint32_t bits);
// Writes the cached page out if it changed, then forgets it.
bool L44fls();
// Forgets the cached page without writing it; answers 1.
int L44ini();
// A new word file `name` (its first n characters) in path slot `slot`: an existing one
// deleted, records first .. first + count - 1 of one zero word each. status 0, or the
// status of the close that failed (the open routine ends the program on its failures).
void L44new(int first, int count, int unit, int slot, int& status, int n, std::string_view name);
// Text as a count word (n + 0.111, n the number of text words) and n words of four
// characters, from the unit's pointer on; the first `length` characters of text.
void L44ptx(int length, int unit, std::string_view text);
// Blanks text (resized to length), reads a count word and its text words (at most 64),
// fills text up to its length.
void L44gtx(int length, int unit, std::string& text);
// pos := the unit's pointer; the next word read without moving on; characters :=
// AINT(word) x 4; kind 3.0 for a count word, else 1.0.
void L44typ(int unit, float& pos, float& kind, float& characters);
// Position of the last non-blank character of the first `length`, at least 1.0.
float L44len(std::int16_t length, std::string_view text);
// text(from:to) := fill (1-based; the text is lengthened with blanks when needed).
void L44fil(int from, int to, std::string& text, char fill);
// codes(i) := character code of text(i:i), i = 1..count; count_out := count.
void L44cod(int count, std::string_view text, std::span<float> codes, float& count_out);
// 1.0, -1.0 or 0.0 by the sign of x.
float Rsign(float x);

// Header of a result item: twelve one-byte fields, R (value words or text bytes
// reserved) and U (values or characters used).
struct ErgHeader {
    Array1<int, 12> byte;
    int R = 0;
    int U = 0;
};
// Bytes of the stored caption (or text value) for field width w and length l: the next
// multiple of 4 above max(w, l).
int caption_bytes(int w, int l);

void Erghdw(int start, int unit, int& status, const ErgHeader& header, std::int32_t item);
void Erghdr(int start, int unit, int& status, ErgHeader& header, std::int32_t& item);

// Pair item: pairs (a(i), b(i)) interleaved; pairs u+1..r skipped.
void Ergwp2(int start, int unit, int& status, int unused, int& next, std::int32_t item, int reserved,
            int used, std::span<const float> a, std::span<const float> b, int width, int length,
            std::string_view caption);
void Ergrp2(int start, int unit, int& status, int& byte6, int& next, std::int32_t& item, int& reserved,
            int& used, std::span<float> a, std::span<float> b, int& p, int& l, std::string& caption);
// Single-value item: values 1..u, then r - u skipped words.
void Ergwp1(int start, int unit, int& status, int unused, int& next, std::int32_t item, int reserved,
            int used, std::span<const float> values, int width, int length, std::string_view caption);
void Ergrp1(int start, int unit, int& status, int& byte6, int& next, std::int32_t& item, int& reserved,
            int& used, std::span<float> values, int& p, int& l, std::string& caption);
// Searches the store for the item with byte 1 = 1; status 1 and next = 1 when missing.
// values(i) for i > U keep their content; values beyond the span are skipped.
void Ergsuc(int unit, int& status, int& byte6, int& next, std::int32_t item, int& r, int& u,
            std::span<float> values, int& p, int& l, std::string& caption);
// Any kind: kind <= 0 REAL values, 2 a value text, 1 no value words.
void Ergwgn(int start, int unit, int& status, int byte1, int byte2, int byte3, int& next, std::int32_t item,
            int reserved, int used, int kind, std::span<const float> values, int width, int length,
            std::string_view caption, std::string_view value_text);
void Ergsgn(int unit, int& status, int byte1, int& byte6, int& next, std::int32_t item, int& r, int& u,
            int& kind, std::span<float> values, int& p, int& l, std::string& caption, std::string& value_text);

// The store forgotten and every pointer back to 1 (tests, fuzzing).
void reset_word_store();

}  // namespace orv::footing
