// The footing input program Sokl1: its main program, the input sequence over the five
// input masks, the program hook that saves from inside a mask, the confirmation box
// and cursor memory of the masks, the masks, and the reinforcement interface file.
//
// Program thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::footing {

// The main program; the arguments after the program's name. Never returns normally:
// it ends through the chaining routine.
int Sokl1(const std::vector<std::string>& arguments);

// The input sequence; leaves the key-code word of COMMAL as the last mask or chooser
// left it (3: cancelled, nothing written). status is the main program's status word.
void Funde(int& status);

// Whether the main program saves the position after the input sequence left the key
// code `key` in run state 1 or 3.
bool saves_after_input(int run_state, int key);

// The footing input's program hook: writes the footing record into ARB1 and saves the
// position as saved by the hook.
void Ippa();

// Confirmation box of kind 1-5 (masks 46, 47, 18, 19, 147 of the input mask file): 1
// confirmed, 0 refused. value: the load case for kind 1.
int Abbr_ok(int value, int kind);
// Where the answer buttons of a box lie: the row and the first columns of the right
// (answer 0) and left (answer 1) buttons, from the box mask's parameters p5-p8.
struct AbbrButtons {
    int row = 0;
    int right = 0;
    int left = 0;
};
AbbrButtons abbr_buttons(int p5, int p6, int p7, int p8);

// Cursor memory of the input masks: mode 1 keeps the field row and column of mask k
// (1-5), mode 2 makes the mask's walk go back to them.
void Savepos(int mode, int k);

// Input mask 1 (type, materials, units) and its plausibility test of the load tables:
// mode 1 tests, mode 2 tests and clears; 1 all in range, 2 one outside.
void Fdm_m1(int& key);
int Test_f(int mode);
// Input masks 2-4 (load cases, pre-design, geometry).
void Fdm_m2(int& key);
void Fdm_m3(int& key);
void Fdm_m4(int mode, int& key);
// The geometry check of mask 4: the smallest number (1-127) of a violated rule, or 0.
// mode 1 checks all; mode 2, before the drawing, leaves out the rules of the
// reinforcement, the socket outer widths and the eccentricity value.
int Fdmfeh(int mode);
// The field (1-30) of mask 4 that corrects rule n; 0 for no rule.
int fdmfeh_field(int rule);
int fdmfeh_rule_count();
// The explanatory picture of mask 4 (masks 111-126) for the footing type, column shape,
// joint kind and height choice.
int geopic_mask();
void Geopic();
// The message window of a pre-design result code: its frame (row, column, rows,
// columns) and its lines of text with their cells.
struct VorbErrLayout {
    int row = 0, column = 0, rows = 0, columns = 0;
    struct Line {
        std::string text;
        int column = 0, row = 0;
    };
    std::vector<Line> lines;
};
// The window of a message text of 120 characters: one line up to 60 characters, two
// beyond, always inside the 80 columns.
VorbErrLayout vorb_err_layout(std::string_view text);
// The message of a code from vorb_err.hlp in the current folder (the first line with
// the code); empty when the file, the code or a readable line up to it is missing.
std::string vorb_err_text(int code);
// Shows the message of a pre-design result code and waits for a key or click; nothing
// for 0 or a code without a message.
void Vorb_err(int code);
// A length of the geometry mask as shown, not edited: in 5 characters with the format F4
// or in 6 with F7 of the length unit `einheit` (1 mm, 2 cm, 3 m), the value in that
// unit. The cells start `offset` columns right of the field's column.
struct LshowZellen {
    int offset = 0;
    std::string text;
};
LshowZellen lshow_cells(int breite, int einheit, float wert);
void Lshow5(int column, int row, float value);
void Lshow6(int column, int row, float value);
// Input mask 5 (listing and drawing options).
void Fdm_m5(int& key);
// The options as the default of new positions, into FDM_SPEI.OPT of the current
// folder; 0, or the I/O status of the open, write or close that failed (shown with the
// file's name).
int save_default_options();

// The reinforcement interface file arb19 through the reinforcement-interface library.
// mode 2 also writes the result records (Scherg). 0 written; else the library's status
// (shown with its step), and no arb19 is left behind.
int Schcreat(int mode);
// Shows the library's failure of a step; nothing for status 0.
void Scherr(int status, int step);
// The result records of mode 2; the listing program puts its own in place. Answers
// the failed call's status and step, or 0.
using SchergHook = std::function<int(int& step)>;
void set_scherg(SchergHook hook);

// The number part of the module code, header word 4 of the interface file.
inline constexpr int kModulNummer = 409;

}  // namespace orv::footing
