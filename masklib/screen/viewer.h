// The metafile viewer: drawings written by the metafile writer (masklib/services/
// metafile.h) shown in the picture window of the text screen, with the stroke font of
// ZGRA.DAT and its own clipping, and in the help dialog beside its text lines, with the
// canvas's scalable text.
//
// The text-screen viewer reads BCONF (current folder) afresh on every showing: line 2
// screen width and height in centimetres, line 3 the pixel box x-min, y-max, x-max,
// y-min, line 5 the picture window (left column, bottom row, right column, top row, NR,
// NC), line 14 the limits a, b of the thickening of mostly horizontal lines.
//
// A file that cannot be opened or read, or a BCONF whose sizes would be divided by zero,
// is shown as the viewer's error; the program goes on. A record that does not hold its
// values, that would divide by zero or whose arc needs more than 3600 segments is
// skipped.
//
// Program thread only. Texts are OEM bytes.
#pragma once

#include "platform/base/array1.h"
#include "platform/ui/canvas.h"
#include "platform/ui/window.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orv::mask::viewer {

inline constexpr int kMaxArcSegments = 3600;

// What LoadViewConf takes from BCONF.
struct ViewConf {
    double screen_width = 0.0, screen_height = 0.0;  // centimetres
    int xmin = 0, ymax = 0, xmax = 0, ymin = 0;      // screen pixel box
    double aspect = 1.0;
    int left_column = 0, bottom_row = 0, right_column = 0, top_row = 0, nr = 0, nc = 0;
    int a = 0, b = 0;  // line 14
};

// Drawing state of one showing.
struct ViewState {
    ViewConf conf;
    int left = 0, top = 0, right = 0, bottom = 0;              // picture rectangle, pixels
    int clip_left = 0, clip_top = 0, clip_right = 0, clip_bottom = 0;
    double picture_width = 0.0, picture_height = 0.0;          // centimetres
    double page_width = 0.0, page_height = 0.0;
    double s = 1.0;                                            // page scale
    double minimum_scale = 0.0;
    bool minimum_given = false;
    double xscale = 1.0, yscale = 1.0;
    double xorigin = 0.0, yorigin = 0.0;
    double xshift = 0.0, yshift = 0.0;
    double x = 0.0, y = 0.0;                                   // current point, pixels
    double char_width = 0.0, char_height = 0.0, char_angle = 0.0;
    int size_mode = 1;
    int pen = 1;                                               // pixels
    std::uint16_t line_style = 0xFFFF;
    int colour = 0;
    bool yflip = false;
    std::string name;
};
ViewState& view_state();

// Pen thickness in millimetres (0.18 for pens outside 1-6) and line-style masks
// (solid for types outside 1-5).
double pen_thickness(int pen);
std::uint16_t line_style_mask(int type);
// Pixels of a pen on a screen of the given width in centimetres clipped at clip_right;
// 0 when the width or clip_right + 1 is 0 (the record is then skipped).
int pen_pixels(int pen, double screen_width, int clip_right);

// The next multiple of 0.05 above 1 / x.
double StepRound(double x);

// Shows the metafile in the picture window (name: trailing blanks and NULs ignored,
// one leading blank dropped). Failures are shown by ViewError; the line style is
// solid again afterwards in every case.
void ShowMetafile(std::string_view name);
// Each answers false after showing its error.
bool LoadViewConf();
bool LoadStrokeFont();
bool RenderMetafile();

void DrawSegment(double x1, double y1, double x2, double y2);
// Clips to the clip rectangle; false when nothing is visible.
bool ClipSegment(int& x1, int& y1, int& x2, int& y2);
// step, cx, cy, ra, rb (page units), start, sweep (radians), rotation (degrees).
// False when the arc would need more than kMaxArcSegments segments (nothing drawn).
bool DrawArc(double step, double cx, double cy, double ra, double rb, double start, double sweep, double rotation);
void DrawStrokeText(std::string_view text);

// The text centred in an 80-character line in a message box owned by the frame window,
// caption "DUDOR", error icon; the sink receives the centred line. Replaceable for
// tests; an empty sink restores the message box.
void ViewError(std::string_view text);
using ViewErrorSink = std::function<void(const std::string& line)>;
void set_view_error_sink(ViewErrorSink sink);

// The help dialog's picture, drawn on the canvas whose top-left corner lies at the text
// window's (text_column, text_row). Windows in cells, 0-based. 0: drawn without fault
// or no picture; 1: the file could not be opened or a record did not hold its values
// (or held one of the values 0 that records 8, 13, 91 and 140 must not have).
int RenderMetafileDlg(ui::Canvas& canvas, int text_column, int text_row, int picture_column, int picture_row,
                      int picture_width, int picture_height, std::string_view name);
// The help dialog's procedure: places the dialog, draws the view lines and the picture
// of help_dialog_params(); a faulty picture ends the dialog with a message.
ui::LResult HelpDlgProc(ui::Hwnd dialog, std::uint32_t message, ui::WParam, ui::LParam);

// Connects the viewer to the mask picture block (ShowMetafile of masks.h) and the help
// dialog (set_help_dialog_procedure).
void install_viewer();

}  // namespace orv::mask::viewer
