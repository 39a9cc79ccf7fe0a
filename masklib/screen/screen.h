// The 80 x 25 text screen: the screen-state area maske, the window-interface area
// ORV_MQW, the field state mskcom and the active pull-down list mpull; the cell writers
// and the colour and box primitives; the main window set-up with its geometry readers;
// the image copies of screen regions.
//
// Everything here runs on the program thread. Texts are OEM bytes.
#pragma once

#include "masklib/services/areas.h"
#include "platform/base/array1.h"
#include "platform/ui/canvas.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::mask {

// ---------------------------------------------------------------------------------
// Colours: numbers 0-15, indexed from 0.

inline constexpr std::array<int, 16> kColourRed{0, 0, 0, 0, 128, 128, 128, 192, 128, 0, 0, 0, 255, 255, 255, 255};
inline constexpr std::array<int, 16> kColourGreen{0, 0, 128, 128, 0, 0, 128, 192, 128, 0, 255, 255, 0, 0, 255, 255};
inline constexpr std::array<int, 16> kColourBlue{0, 128, 0, 128, 0, 128, 0, 192, 128, 255, 0, 255, 0, 255, 0, 255};

// The RGB value of a colour number (taken modulo 16, as a 4-bit colour register would).
ui::Rgb colour_rgb(int colour);

// ---------------------------------------------------------------------------------
// Screen-state area: 57 words, word k is w[k].

inline constexpr int kMaskeWords = 57;

struct maske {
    Array1<std::int32_t, kMaskeWords> w;
};

// Words of maske by meaning.
enum MaskeWord : int {
    MK_SLOT_FIRST = 1,        // 1-19 colour slots
    MK_SLOT_LAST = 19,
    MK_MOUSE_SWITCH = 21,     // 0 mouse not used, 1 used
    MK_BUTTON = 22,           // last mouse button; status-line switch of Eas (-1, -2)
    MK_POINTER_SET_UP = 23,
    MK_ROWS = 24,             // 25
    MK_MOUSE_ROW = 25,
    MK_MOUSE_COLUMN = 26,
    MK_MOVE_ROW = 27,
    MK_MOVE_COLUMN = 28,
    MK_FIELD_COLUMN = 29,
    MK_FIELD_ROW = 30,
    MK_MOUSE_X = 31,
    MK_MOUSE_Y = 32,
    MK_XMIN = 33,             // screen pixel box
    MK_XMAX = 34,
    MK_YMIN = 35,
    MK_YMAX = 36,
    MK_HANDLED_X = 37,
    MK_HANDLED_Y = 38,
    MK_KNOB_TOP = 39,
    MK_KNOB_BOTTOM = 40,
    MK_SCAN = 41,
    MK_EDIT_STATE = 42,       // 1 normal, 2 left by a click, 3 and 4 field copy
    MK_BUTTON_HELD = 43,
    MK_COPY_LENGTH = 44,
    MK_CLOCK_DRAWN = 50,
    MK_CLOCK_SWITCH = 51,
    MK_ALT_STATE = 52,
    MK_LIST_MASK_FIRST = 53,  // 53-56 choice-list bit masks
    MK_LIST_MASK_LAST = 56,
    MK_COPY_TEXT_FIELD = 57,
};

maske& maske_area();

// ---------------------------------------------------------------------------------
// Window-interface area.

// A block of memory holding one image of a screen region in the run time's format.
struct ImageStore {
    std::vector<std::uint8_t> image;  // empty: nothing held
    std::int32_t status = 1;          // 0: the store holds an image
    std::int32_t taken = 0;           // stores with a taken flag only
    bool operator==(const ImageStore&) const = default;
};

struct ORV_MQW {
    std::intptr_t frame = 0;     // frame window
    std::intptr_t child = 0;     // child window of the screen
    std::intptr_t library = 0;   // resource library
    std::intptr_t menu = 0;      // menu of the frame window
    std::int16_t class16 = 0;    // 16-bit copies for the window module
    std::int16_t xpixels16 = 0;
    std::int16_t ypixels16 = 0;

    ImageStore screen_store;                 // slot 0, the whole client area
    Array1<ImageStore, 10> window_slot;      // slots 1-10
    ImageStore region_store;                 // under the open pull-down list
    ImageStore move_store;                   // one-shot, Getsav to getput

    Array1<Chars<30>, 3> font;  // font descriptions of the run time, kinds 1-3
    Chars<81> field_text;       // exchanged between key loop and window module

    std::int32_t resolution = 0;  // class 0-4
    std::int32_t font_kind = 2;   // the description selected now
    std::int32_t xpixels = 0;     // client size
    std::int32_t ypixels = 0;
    std::int32_t cell_width = 0;
    std::int32_t cell_height = 0;
    std::int32_t left_margin = 0;
    std::int32_t top_margin = 0;
    std::int16_t hook_flag = 0;     // set while the program's hook saves
    std::int32_t input_mask = 0;    // 1-5: the input mask shown now
    Chars<50> user;                 // get_name
    std::uint8_t key_flag = 0;      // set by the key loop, read by the position main mask
    // The position texts and the start flags of this area are window_position() of
    // masklib/services/areas.h.
};

ORV_MQW& orv_mqw();

// ---------------------------------------------------------------------------------
// State of the field being edited.

struct mskcom {
    std::int32_t first_column = 0;
    std::int32_t last_column = 0;
    std::int32_t row = 0;
    std::int32_t cursor = 0;         // 1-based inside the field
    std::int32_t chr = 0;            // character code of the last key
    std::int32_t nav = 0;            // navigation code
    std::int32_t first_key = 0;      // 1 the next character clears the field, 2 not
    std::int32_t startup = 0;        // 1: Up and Down give 6 and 7
    std::int32_t text_field = 0;     // 1 text, 0 number
    std::int32_t int_format = 0;     // 1 for an "I" format
    Chars<8> format;                 // "(F8.2)   "
    char format_letter = ' ';
    Chars<3> list_command;           // blank or "LL"
    std::int32_t alt_taken = 0;      // Tab or "+" asked for the alternative value
    Chars<80> copy;                  // the field copy (length in maske word 44)
};

mskcom& mskcom_area();

// ---------------------------------------------------------------------------------
// The active pull-down list (one at a time).

inline constexpr int kPullEntries = 25;

struct mpull {
    std::int32_t row = 0;       // cell of the first entry
    std::int32_t column = 0;
    std::int32_t width = 0;     // columns of an entry
    std::int32_t entries = 0;   // entries shown, at most 25
    std::int32_t total = 0;     // all entries (the list scrolls beyond the shown ones)
    std::int32_t type = 0;      // list type as the editors normalised it; 0 no list
    std::int32_t raw_type = 0;
    std::int32_t yes_no = 0;    // JA/NEIN switch
    std::int32_t positions = 0; // 1: the caller placed the entries, no frame, no bar

    Array1<Chars<50>, kPullEntries> text;
    Array1<Chars<50>, kPullEntries> code_text;
    Array1<float, kPullEntries> code;
    Array1<std::int32_t, kPullEntries> icode;  // integer code or mark
    Array1<std::int32_t, kPullEntries> disabled;
    Array1<std::int32_t, kPullEntries> entry_row;
    Array1<std::int32_t, kPullEntries> entry_column;
    std::array<unsigned char, 32> marks{};     // 8 marks per character, mark 1 = bit 128

    float selection = 0.0f;
    std::int32_t chosen = 0;
    std::int32_t current = 0;
    std::int32_t first_visible = 1;
    std::int32_t scroll_step = 0;
    std::int32_t scroll_state = 0;   // 0, 1 up pending, 2 down pending, 999 end
    std::int32_t knob_drag = 0;
    std::int32_t scrollable = 0;
    std::int32_t state = 0;          // 0 closed, 1 open, 2 highlighted, -1 chosen
    std::int32_t drawn = 0;
    Array1<std::int32_t, 2> help;    // help text numbers of the field
    std::int32_t list_mode = 0;      // list-command mode
};

mpull& mpull_area();

// Texts compare as if the shorter were filled with blanks.
bool same_text(std::string_view a, std::string_view b);
// A scroll step of the open list waits to be carried out.
bool scroll_pending();
// The code position of entry k: start column and length within the entry text; false
// for an entry without one and in a multi-select list.
bool list_code_position(int k, int& start, int& length);
// Entry k stands for the text of a text field: its entry text or code text is that
// text, or, with a code position, its entry text from there is the text up to its last
// non-blank character.
bool entry_matches_text(int k, std::string_view text);

// ---------------------------------------------------------------------------------
// Status line and clock: by default the screen elements' draw_status_line and
// draw_clock (elements.h); tests may put others in their place.

struct ScreenElementHooks {
    std::function<void()> eas;     // status line and screen background
    std::function<void()> lmtime;  // clock field of the status line
};
// Members left empty draw nothing.
void set_screen_element_hooks(ScreenElementHooks hooks);
void Eas();
void Lmtime();

// ---------------------------------------------------------------------------------
// Text screen. Rows 1-25, columns 1-80; texts with their length n.

// mode 1 sets, any other gets: 1 field-edit state, 2 none, 3 mouse row, 4 mouse
// column, 5 clock-line switch (set redraws the clock), 6 field row, 7 field column,
// 8 mouse button, 9 mouse x, 10 mouse y; get 100 + k: word k (1 <= k <= 57).
void Lmgpma(int mode, int item, std::int32_t& value);

// Positive fg and bg are colour slots; a negative one makes both colour numbers.
// Modes 0 and 2 write through Fnw in these colours, 1 and 3 through Lmseti, 4 as 1
// with font description 3.
void Lmprin(int fg, int bg, int column, int row, int n, std::string_view text, int mode);
// The cell writer: colour numbers; a negative row fills the full cell height.
void Lmseti(int row, int column, std::string_view text, int n, int fg, int bg);
// Writes in the colours of slots 1 and 2 with font description 1.
void Fnw(int column, int row, int n, std::string_view text);
// Draws the text at pixel (x, y) plus the class offset in the current colour.
void outte68x(int y, int x, std::string_view text, int n);
// OEM to the Windows set unless font description 1 names the OEM font ("T").
void Oemans(std::string_view source, std::string& destination, int n);
void tcolor(int fg, int bg);
void eboxf(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, int colour);
// slot: colour slot 1-19; mode 1 one line, else the rectangle outline.
void Lmline(int x1, int y1, int x2, int y2, int slot, int mode);
// Pixel rectangle of n cells from (column, row).
void Lmxypi(int column, int n, int& x1, int& x2, int row, int& y1, int& y2);
int Lmstrl(int n, std::string_view text);
// A value of the 640 x 350 design space in window pixels.
int Dosx(int v);
int Dosy(int v);

// Selects font description kind (1-3; any other: 1) and notes it as the font kind;
// answers the run time's 0, or -1 when the description cannot be selected.
int select_font(int kind);

// ---------------------------------------------------------------------------------
// Main window set-up (orvalis.ini in the Windows folder, BCONF in the current folder).

void iniqwwin(std::string_view title, std::string_view module);
void Inires();
void Inimsk(int v, int a2 = 0, int a3 = 0, int a4 = 0, int a5 = 0);
void Endwin();
void DestroyOldWindow();

// The program's command-line arguments after its name, as the main program received
// them (the input-listing check of iniqwwin counts them).
void set_program_arguments(std::vector<std::string> args);
const std::vector<std::string>& program_arguments();

// Geometry of orvalis.ini [Graphic], read afresh on every call. A missing or
// non-positive xpixels, ypixels, x or y takes the preset of the class.
void Pixx(std::int32_t& v);
void Pixy(std::int32_t& v);
void Celx(std::int32_t& v);
void Cely(std::int32_t& v);
void Ranx(std::int32_t& v);
void Rany(std::int32_t& v);
void Pixbox(std::int32_t& xmin, std::int32_t& ymax, std::int32_t& xmax, std::int32_t& ymin);

int Winver();  // 0: not a recognised platform
int Coldep();  // bits per pixel of the screen

// The window set-up's preset for a class (4 and unknown classes: class 1's).
struct GraphicPreset {
    int resolution, width, height;
    const char* box;     // BCONF line 3
    const char* aspect;  // BCONF line 4
};
const GraphicPreset& graphic_preset(int resolution);

// Connects the general library's messages to the window's message box.
void connect_message_box();

// ---------------------------------------------------------------------------------
// Image copies of screen regions.

void Lmpaco(int mode);   // 0 save the whole screen, else restore it
void pacopy(int mode);   // 0 save, 1 restore the whole client area
// The further arguments of the mask code's calls are not used.
void savwin(int slot, int a2 = 0, int a3 = 0, int a4 = 0, int a5 = 0);
void reswin(int slot, int a2 = 0, int a3 = 0, int a4 = 0, int a5 = 0);
void egawinf(int mode, int slot);  // 1 save, else restore and free
void lmpacopd(int mode);           // 0 save, 1 restore under the open pull-down list
void Egareg(int mode, int x1, int y1, int x2, int y2);
void Getsav(int x1, int y1, int x2, int y2);
void getput(int x, int y, int action);  // action 0 replaces
void Getmov(int sx, int sy, int dx, int dy, int w, int h, int action);
void Lmscro(int mode, int row, int column, int rows, int columns, int drow, int dcolumn);
void pdcopy(std::span<std::uint8_t> image, std::size_t size, int width, int height);
void reamau(int& dx, int& dy, int& button);
void Nicpos(int x, int y);
void Niccol(int fg, int bg);
void Nicnop();

}  // namespace orv::mask
