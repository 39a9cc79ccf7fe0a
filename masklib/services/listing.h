// The calculation listing: text lines and control records on the current listing
// unit, the commands that only change the listing state, the names of a position's
// listing files, the position header at the top of a listing and the header texts.
//
// Control record, for the outside text editor: "('\',I4,I4,I4,A)", a backslash, the
// record type, the subtype and the text length n in four columns each, then n
// characters of text (none for n <= 0).
//
// The listing state lives in COMDRU (areas.h): words 3 output mode, 44 current listing
// unit, 47 listing unit, 50 first-listing flag, 51 listing-started flag, -3 active
// listing, and the second output switch below.
#pragma once

#include "masklib/services/areas.h"

#include <functional>
#include <string>
#include <string_view>

namespace orv::mask {

// The COMDRU word of the second output switch (0 or 1, for the programs' own use).
inline constexpr int kSecondOutput = -2;

// Record type / subtype pairs written by the library and the footing programs.
struct ListingPair {
    int type;
    int subtype;
};
inline constexpr ListingPair kHeaderStart{1, 0};     // one blank: position header, first record
inline constexpr ListingPair kHeading{30, 0};        // a heading text
inline constexpr ListingPair kHeaderEnd{23, 1};      // one blank: after the header lines
inline constexpr ListingPair kPictureGeometry{27, 15};  // 11 characters of picture geometry
inline constexpr ListingPair kPictureGeometry5{27, 5};  // 15 characters of picture geometry
inline constexpr ListingPair kPictureEnd{27, 99};    // one blank
inline constexpr ListingPair kPictureNumber{24, 0};  // subtype: the picture number; one blank
inline constexpr ListingPair kPictureFile{25, 0};    // the picture's data-file name (11 characters)
inline constexpr ListingPair kPageReset{12, 1};
// Further one-blank pairs of the input listing and the load-transfer listing:
// 26/0, 2/0, 9/2, 9/6, 9/8, 9/9, 13/0, 13/1, 14/0, 14/1, 15/0.

// Writes a control record, or carries out a command:
//   5/-1  result := listing unit            5/other  nothing
//   6/-1  result := output mode             6/-2, 6/-3  second output switch := 0 / 1
//   6/k   output mode := k; k = 2 also active listing := listing unit
//   12/1  page reset: first-listing flag 0, listing started 1, the listing unit becomes
//         current and active                12/-1  result := first-listing flag
//   12/2 to 12/6 and every other type: the record is written; 12/other: nothing.
void Zeilzn(int type, int subtype, int& result, int n, std::string_view text);
inline void Zeilzn(ListingPair pair, int& result, int n, std::string_view text) {
    Zeilzn(pair.type, pair.subtype, result, n, text);
}

// The first 66 characters of an 80-character line as a listing line.
void Wprint(std::string_view text);
// Text line n (1-24) of the mask read last as a listing line of 66 characters; n = 0
// writes a line of one blank.
void Txtsch(int n);
// Text lines n to m of the mask read last, each through Wprint.
void Txtscm(int n, int m);

// Where Txtsch and Txtscm take the text lines of the mask read last (the mask files'
// msktxt). Until the mask reader connects its own, every line is blank.
using MaskTextReader = std::function<std::string(int n)>;
void set_mask_text_reader(MaskTextReader reader);  // empty restores the blank default

// The position header at the top of a listing: records 1/0 and 30/0
// "POSITIONSBESCHREIBUNG", the header line ("POS.: " or in plan mode "PLAN: ", the
// position name, three blanks, the program text) between two blank lines each,
// record 23/1, then the position description up to its last non-empty line and a
// blank line (not for the plan modules R.391 and R.392). Mode 1 takes the program
// text given (at most 40 characters), any other mode the program name of the
// position's program code from pronamew. status: that of reading the description
// (data file code 0 on unit 11, path slot 2).
void Potxa(int& status, int spare, int mode, int length, std::string_view text);

// The next listing file of the position. n > 0: code n + 100, and a counter below n
// jumps to n + 100. n = 0: the next code from the counter (outside run state 5 the plan
// entry's header integer 1, in run state 5 the COMMAL counter, first set to 1 when it
// lies outside 1-999). A code outside 101-999 never reaches the three-digit name: it
// wraps to 101 + (code - 101) mod 899, and the counter keeps the wrapped value.
// name: "dat" + number + "." + code (14 characters); unit: the listing-file unit (11);
// open_flag 1 opens the file ("UNKNOWN", formatted, sequential, path slot 2) with the
// open status in status; path: path 2 + the 11 characters of the name (80 characters),
// path_length its length.
void Pofnz(int n, std::string& name, int open_flag, int& unit, int& status, std::string& path,
           int& path_length);

// A listing that stopped part way: unit closed and the file (if there is one) emptied,
// since an OPEN alone keeps its bytes and an earlier listing must not pass for this
// run's. A file that cannot be emptied is reported naming it.
void empty_listing_file(int unit, const std::string& file);

// The reference to a picture file in the listing: records 27/15 with the geometry
// text, 27/5 with the layout text, 27/99 and 24/picture_row with one blank each, 25/0
// with the first 11 characters of the picture's file name.
void write_picture_references(std::string_view geometry, std::string_view layout, int picture_row,
                              std::string_view file_name);

// Sets a listing header text from the first n characters of text: code 1 the position
// name (16), 2 header text A and 3 header text B (37 characters in a field of 50), 4
// the title (50), 5 the version (5). The text is first put into a blanked 80-character
// work text whose column 50 holds "."; other codes change nothing.
void Drucom(int code, int n, std::string_view text);

}  // namespace orv::mask
