/*
 * Shows the numbered help of a mask, a text, a picture or both, either drawn straight into the
 * mask or in a dialog. A help number selects a record of the .num index file, which names the
 * lines of the .hlp file, the picture and the text window. For the dialog, the lines go into a
 * shared line buffer and the geometry into a shared parameter record, and both must be filled
 * before the dialog opens, since its procedure reads them while it starts. The files share one
 * unit, so each is closed before the next is opened. Missing files and bad numbers end in a
 * message dialog, not in a program stop. Small helpers for boxed text lines, pending requests and
 * signs with a tolerance follow at the end.
 */
#include "masklib/screen/help.h"

#include "masklib/screen/bconf.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/helpname.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/later.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/screen.h"
#include "outside/resources.h"
#include "platform/io/format.h"
#include "platform/io/units.h"
#include "platform/win/fileops.h"
#include "platform/win/messages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace orv::mask {

namespace {

// The help files and BCONF are opened on unit 1, one after the other.
constexpr int kHelpUnit = 1;

// Text cells, counted from 1 for column and row; ShowTextDialog takes off the 1 for the dialog
// parameters.
struct Window {
    int column = 0, row = 0, width = 0, height = 0;
};

// Holds the procedure ShowTextDialog passes to the dialog; set_help_dialog_procedure writes
// through the returned reference.
ui::DlgProc& dialog_procedure() {
    static ui::DlgProc proc = help_dialog_procedure;
    return proc;
}

// "FDMT_HLP  " -> "FDMT_HLP.num", padded to 14 characters.
std::string help_file(std::string_view extension) {
    const std::string& base = help_file_name();
    // A name without a blank is taken whole, because find then gives npos.
    std::string name = base.substr(0, base.find(' '));
    name += extension;
    // Only pads: a name longer than 14 characters is not cut here.
    name.resize(std::max<std::size_t>(name.size(), 14), ' ');
    return name;
}

// Removes trailing blanks only; a text of nothing but blanks becomes empty.
std::string trimmed(std::string s) {
    const std::size_t last = s.find_last_not_of(' ');
    s.resize(last == std::string::npos ? 0 : last + 1);
    return s;
}

std::string missing_file_message(const std::string& name14) {
    std::string name = name14;
    // Pads or cuts to exactly 14, so a short name such as BCONF gives the same 40-character
    // message as an index file name.
    name.resize(14, ' ');
    return "HILFEFILE " + name + " NICHT VORHANDEN";
}

// The number takes a fixed three places, which makes the message exactly 42 characters, the most
// that show_message lets through.
std::string bad_number_message(int number) {
    std::string xxx;
    io::write_internal(xxx, "(I3)", {number});
    xxx.resize(3, ' ');
    return "HILFENR. " + xxx + " FALSCH BZW. NICHT BESCHRIEBEN";
}

// The message in the middle of three lines of the help dialog, without a picture.
void show_message(const std::string& text, int n) {
    // All slots are blanked first, so that slots 0 and 2 around the message don't show lines of an
    // earlier help.
    for (int k = 0; k < kViewSlots; ++k) SetViewLine("", k);
    SetViewLine(std::string_view(text).substr(0, std::min<std::size_t>(text.size(), 42)), 1);
    ShowTextDialog(10, 18, 44, 3, 0, 0, 0, 0, "", n < 0 ? 1 : 0);
}

// One index record: characters 0-7 hold the first and last text line, 8-19 the picture name, 20-27
// the window as column, row, width and height of two digits each.
struct IndexRecord {
    int first = 0, last = 0;
    std::string picture;  // 12 characters
    Window window;
};

// NoFile and BadRecord are kept apart because the user gets a different message for each.
enum class Read { Ok, NoFile, BadRecord };

// Opens and closes the unit itself, so the caller can open the next file on it straight away. out
// is changed only when the result is Ok.
Read read_index(int number, IndexRecord& out) {
    const std::string name = help_file(".num");
    if (!io::open(kHelpUnit, trimmed(name), {io::Status::Old, io::Form::Formatted, io::Access::Direct, kHelpIndexRecord}).ok())
        return Read::NoFile;
    std::string rec;
    // The length test comes before the substr calls below, which need the full record.
    bool ok = number >= 1 && io::read_record(kHelpUnit, number, rec).ok() &&
              static_cast<int>(rec.size()) >= kHelpIndexRecord;
    io::close(kHelpUnit);
    if (!ok) return Read::BadRecord;
    std::int32_t f = 0, l = 0, c = 0, r = 0, w = 0, h = 0;
    const std::string_view v(rec);
    ok = io::read_internal(v.substr(0, 8), "(2I4)", {f, l}) == io::IOS_OK &&
         io::read_internal(v.substr(20, 8), "(4I2)", {c, r, w, h}) == io::IOS_OK;
    if (!ok) return Read::BadRecord;
    out.first = f;
    out.last = l;
    out.picture = rec.substr(8, 12);
    out.window = {c, r, w, h};
    return Read::Ok;
}

// BCONF's picture window (line 5: left column, bottom row, right column, top row)
// := the help picture's window. A missing or write-protected BCONF is reported by the
// caller: help never ends the program.
bool write_picture_window(const Window& p) {
    // Tested before anything is read, so a write-protected BCONF is left alone and the caller can
    // report it.
    if (win::is_read_only("BCONF")) return false;
    int istat = -1;
    Lbconf(istat, kHelpUnit);
    if (istat != 0) return false;
    Lbcset(6, p.column);
    // Start and size become inclusive edges: row 5 with height 10 gives bottom row 14, and column
    // 3 with width 20 gives right column 22.
    Lbcset(7, p.row + p.height - 1);
    Lbcset(8, p.column + p.width - 1);
    Lbcset(9, p.row);
    istat = 0;
    Sbconf(istat, kHelpUnit);
    return true;
}

// Lines that Lmseti would refuse while a list is active.
struct ListSetAside {
    std::int32_t type, yes_no;
    // The initialisers save both values before the body zeroes them, and the destructor puts them
    // back at the end of the scope, also on an early return.
    ListSetAside() : type(mpull_area().type), yes_no(mpull_area().yes_no) {
        mpull_area().type = 0;
        mpull_area().yes_no = 0;
    }
    ~ListSetAside() {
        mpull_area().type = type;
        mpull_area().yes_no = yes_no;
    }
};

// A text cell is 1/80 of the screen width and 1/25 of its height: 640 by 480 pixels give 8 by 19.
// The lower limit of 1 keeps sizes above zero when the screen size is not set.
int cell_w() { return std::max(orv_mqw().xpixels / 80, 1); }
int cell_h() { return std::max(orv_mqw().ypixels / 25, 1); }
int button_h() { return std::max(cell_h() * 3 / 2, 12); }

// The sizes here are for 44 by 3 cells of 8 by 14 pixels; fit_template replaces them for each
// showing.
ui::DialogTemplate base_template(int id) {
    ui::DialogTemplate t;
    t.title = id == DLG_HELP_FIELD ? "Hilfe" : "Hinweis";
    t.width = 44 * 8 + 1;
    t.height = 3 * 14 + 30;
    t.controls.push_back({ui::ControlKind::Picture, IDC_HELP_VIEW, 0, 0, 44 * 8 + 1, 3 * 14 + 1, "", false});
    t.controls.push_back({ui::ControlKind::DefButton, IDC_HELP_OK, (44 * 8 - 60) / 2, 3 * 14 + 4, 60, 20, "OK", false});
    return t;
}

// The template sized to the text window of this showing: the view over the text cells,
// the OK button centred below it.
void fit_template(ui::DialogTemplate& t, const HelpDialogParams& p) {
    // With cells of 8 by 19 and a text of 44 by 3, the view is 353 by 58 and the button 28 high.
    // The dialog becomes 58 + 42 = 100 high, and the button starts at 58 + 7 = 65, which leaves 7
    // pixels below it.
    const int w = cell_w() * std::max(p.text_width, 1) + 1;
    const int h = cell_h() * std::clamp(p.text_height, 1, kViewSlots) + 1;
    const int bh = button_h();
    // Eight cells wide and at least 40 pixels, but never wider than the view, so that the centring
    // below can't give a negative x.
    const int bw = std::min(std::max(cell_w() * 8, 40), w);
    t.width = w;
    t.height = h + bh * 3 / 2;
    for (ui::DialogControl& c : t.controls) {
        if (c.id == IDC_HELP_VIEW) {
            c.x = 0;
            c.y = 0;
            c.width = w;
            c.height = h;
        } else if (c.id == IDC_HELP_OK) {
            c.x = (w - bw) / 2;
            c.y = h + bh / 4;
            c.width = bw;
            c.height = bh;
        }
    }
}

// The font of the help lines by resolution class: cell height and width in pixels.
std::string view_font() {
    int h = 13, w = 8;
    // Class 1 and unlisted classes keep the 13 by 8 font set above.
    switch (orv_mqw().resolution) {
        case 0: h = 10; w = 8; break;
        case 2: h = 17; w = 10; break;
        case 3: h = 20; w = 12; break;
        case 4: h = 27; w = 16; break;
        default: break;
    }
    return "t'Terminal'h" + std::to_string(h) + "w" + std::to_string(w) + "f";
}

void draw_view_lines(ui::Hwnd dialog) {
    ui::Canvas* c = ui::dialog_canvas(dialog, IDC_HELP_VIEW);
    if (!c) return;
    const HelpDialogParams& p = help_dialog_params();
    const ui::Rgb face{192, 192, 192};
    c->clear(face);
    // The shadow keeps the shown text by row and column beside the pixels; its grid must be set
    // before the lines are written to it.
    c->shadow().set_grid(0, 0, cell_w() * 80, cell_h() * 25);
    c->shadow().clear(7);
    c->set_font(view_font());
    c->set_color(ui::Rgb{0, 0, 0});
    const int lines = std::clamp(p.text_height, 0, kViewSlots);
    const int width = std::clamp(p.text_width, 0, 80);
    for (int k = 0; k < lines; ++k) {
        const auto& slot = view_buffer()[static_cast<std::size_t>(k)];
        // Takes the full width with its trailing blanks, since the slots are blank-filled.
        std::string text(slot.data(), static_cast<std::size_t>(width));
        c->move_to(0, cell_h() * k);
        c->text_out(text);
        // Shadow rows and columns count from 1, the slots from 0.
        c->shadow().write(k + 1, 1, text, 0, 7);
    }
}

}  // namespace

ViewBuffer& view_buffer() {
    // Blank-filled on first use, each slot ending in a zero byte, the same state SetViewLine
    // leaves for an empty text.
    static ViewBuffer b = [] {
        ViewBuffer v{};
        for (auto& s : v) {
            s.fill(' ');
            s[kViewSlotChars - 1] = '\0';
        }
        return v;
    }();
    return b;
}

HelpDialogParams& help_dialog_params() {
    static HelpDialogParams p;
    return p;
}

// A null procedure brings back the built-in one.
void set_help_dialog_procedure(ui::DlgProc proc) { dialog_procedure() = proc ? proc : help_dialog_procedure; }

ui::LResult help_dialog_procedure(ui::Hwnd dialog, std::uint32_t message, ui::WParam wparam, ui::LParam) {
    switch (message) {
        case win::WM_INITDIALOG: {
            const HelpDialogParams& p = help_dialog_params();
            // The same size formula as in fit_template; the two must change together, or the
            // controls no longer fit the dialog.
            const int w = cell_w() * std::max(p.text_width, 1) + 1;
            const int h = button_h() * 3 / 2 + cell_h() * std::clamp(p.text_height, 1, kViewSlots) + 1;
            // The run time gives no screen position of the client area: the cells are
            // taken from the screen's origin.
            ui::move_dialog(dialog, cell_w() * p.text_column, cell_h() * p.text_row, w, h);
            draw_view_lines(dialog);
            return 1;
        }
        case win::WM_COMMAND: {
            const int id = win::loword(wparam);
            if (id == IDC_HELP_OK || id == win::IDCANCEL) {
                // The id of the button becomes the result of the dialog.
                ui::end_dialog(dialog, id);
                return 1;
            }
            return 0;
        }
        default: return 0;
    }
}

void register_help_templates() {
    for (int id : {DLG_HELP_FIELD, DLG_HELP_TEXT}) res::register_dialog_template(id, base_template(id));
}

// Replaces the whole slot, so a shorter text leaves nothing of the old one and an empty text
// clears it. The text ends at its first zero byte or at the slot's last usable character; a slot
// number out of range is ignored.
void SetViewLine(std::string_view text, int slot) {
    if (slot < 0 || slot >= kViewSlots) return;
    auto& s = view_buffer()[static_cast<std::size_t>(slot)];
    s.fill(' ');
    s[kViewSlotChars - 1] = '\0';
    const std::size_t n = std::min<std::size_t>({text.find('\0'), text.size(), kViewSlotChars - 1});
    std::memcpy(s.data(), text.data(), n);
}

void ShowTextDialog(int text_column, int text_row, int text_width, int text_height, int picture_column,
                    int picture_row, int picture_width, int picture_height, std::string_view picture, int mode) {
    HelpDialogParams& p = help_dialog_params();
    p.text_column = text_column - 1;
    p.text_row = text_row - 1;
    p.text_width = text_width;
    p.text_height = text_height;
    p.picture_column = picture_column - 1;
    p.picture_row = picture_row - 1;
    p.picture_width = picture_width;
    p.picture_height = picture_height;
    // Zeroed first, and the copy below leaves at least one byte, so the name always ends in a zero
    // byte.
    p.picture.fill('\0');
    const std::string name = trimmed(std::string(picture.substr(0, std::min(picture.find('\0'), picture.size()))));
    std::memcpy(p.picture.data(), name.data(), std::min(name.size(), p.picture.size() - 1));
    // Mode 1 takes the template titled "Hilfe", any other mode the one titled "Hinweis".
    p.template_id = mode == 1 ? DLG_HELP_FIELD : DLG_HELP_TEXT;

    register_help_templates();
    std::optional<ui::DialogTemplate> t = res::dialog_template(orv_mqw().library, p.template_id);
    if (!t) {
        std::fprintf(stderr, "orv: help dialog %d is not in the resource library\n", p.template_id);
        return;
    }
    // Must follow the parameter assignments above, since the size comes from them.
    fit_template(*t, p);
    if (ui::dialog_box(*t, orv_mqw().frame, dialog_procedure(), 0) == -1)
        std::fprintf(stderr, "orv: help dialog %d could not be shown\n", p.template_id);
}

// With n = 1 the help is drawn into the mask; any other n opens the dialog, a negative one under
// the title "Hilfe". help[1] is the text number and help[2] the picture number; with both 0
// nothing happens.
void show_field_help(int n) {
    mpull& pull = mpull_area();
    const int text = pull.help[1];
    const int pic = pull.help[2];
    if (text == 0 && pic == 0) return;

    Window tw;
    if (text != 0) {
        IndexRecord rec;
        // The sign of the text number only selects the window, so the record is looked up by its
        // absolute value.
        const Read r = read_index(std::abs(text), rec);
        if (r == Read::NoFile) return show_message(missing_file_message(help_file(".num")), n);
        if (r == Read::BadRecord || rec.last < rec.first || rec.first < 1)
            return show_message(bad_number_message(text), n);
        const int lines = std::min(rec.last - rec.first + 1, kViewSlots);
        // A positive number puts the text at the bottom, in columns 2 to 79: 5 lines start at row
        // 19 and end at row 23. A negative number takes the window of the index record.
        tw = text > 0 ? Window{2, std::max(1, 24 - lines), 78, lines} : rec.window;
        if (n == 1) Lmfill(tw.row, tw.column, tw.height, tw.width, 18);

        const std::string hlp = help_file(".hlp");
        if (!io::open(kHelpUnit, trimmed(hlp), {io::Status::Old, io::Form::Formatted, io::Access::Direct, kHelpTextRecord}).ok())
            return show_message(missing_file_message(hlp), n);
        // All lines are read before the first is shown, so an unreadable record gives the message
        // alone and not half a text.
        std::vector<std::string> got;
        for (int k = 0; k < lines; ++k) {
            std::string line;
            if (!io::read_record(kHelpUnit, rec.first + k, line).ok()) {
                io::close(kHelpUnit);
                return show_message(bad_number_message(text), n);
            }
            got.push_back(std::move(line));
        }
        io::close(kHelpUnit);

        const int width = std::clamp(tw.width, 0, kHelpTextRecord);
        if (n == 1) {
            // Lives only for this block, so the list values are back before the picture part runs.
            const ListSetAside aside;
            for (int k = 0; k < lines; ++k) Lmprin(17, 18, tw.column, tw.row + k, width, got[static_cast<std::size_t>(k)], 1);
            Lmphel(tw.row, tw.column, tw.height, tw.width, 1);
        } else {
            // Slots past the text would otherwise show the lines of an earlier help.
            for (int k = 0; k < kViewSlots; ++k) SetViewLine("", k);
            for (int k = 0; k < lines; ++k)
                SetViewLine(std::string_view(got[static_cast<std::size_t>(k)]).substr(0, static_cast<std::size_t>(width)), k);
        }
    } else {
        // Without a text the dialog must not show the lines of an earlier help.
        for (int k = 0; k < kViewSlots; ++k) SetViewLine("", k);
    }

    Window pw;
    std::string picture;
    if (pic != 0) {
        IndexRecord rec;
        const Read r = read_index(pic, rec);
        if (r == Read::NoFile) return show_message(missing_file_message(help_file(".num")), n);
        if (r == Read::BadRecord) return show_message(bad_number_message(text), n);
        pw = rec.window;
        if (n == 1) Lmphel(pw.row, pw.column, pw.height, pw.width, 0);
        // The window has to be in BCONF before the picture is shown; if it can't be written, the
        // message replaces the picture.
        if (!write_picture_window(pw)) return show_message(missing_file_message("BCONF"), n);
        picture = rec.picture;
        if (n == 1) ShowMetafile(picture);
    }

    if (n == 1) return;
    // A picture without text lends its window to the dialog, which would otherwise have width and
    // height 0.
    if (text == 0) tw = pw;
    ShowTextDialog(tw.column, tw.row, tw.width, tw.height, pw.column, pw.row, pw.width, pw.height, picture,
                   n < 0 ? 1 : 0);
}

// The number stands in help[1] only during the Lmhelp call, so it doesn't carry over to later help
// requests.
void Hlpnum(int n) {
    mpull_area().help[1] = n;
    Belmsk(1);
    Lmhelp(0);
    mpull_area().help[1] = 0;
}

void Hlpbld(int n, int m) {
    mpull_area().help[1] = n;
    mpull_area().help[2] = m;
    Belmsk(1);
    Lmhelp(0);
    mpull_area().help[1] = 0;
}

// The extra text is printed after Lmhelp(1), so it lies over the help already drawn. The length is
// limited to the characters text really has.
void Hlpbox(int n, int column, int row, int length, std::string_view text) {
    mpull_area().help[1] = n;
    Belmsk(1);
    Lmpaco(0);
    Lmhelp(1);
    Lmprin(17, 18, column, row, std::min<int>(length, static_cast<int>(text.size())), text, 1);
    Lmtama();
    mpull_area().help[1] = 0;
    mpull_area().help[2] = 0;
    Lmpaco(1);
}

// Hands out a pending request of 1 to 3 once: request 2 returns 2, becomes 0 and sets mode to 2,
// and the next call returns 0. Other values leave both arguments untouched.
int Ipend(std::int32_t& request, std::int32_t& mode) {
    if (request < 1 || request > 3) return 0;
    const int taken = request;
    request = 0;
    mode = 2;
    return taken;
}

// Centres the text in a line of width characters and draws it as a box with Lmtxfr. A width below
// 3, above 80 or below length draws nothing.
void Lmtext(int row, int column, int width, int length, std::string_view text) {
    if (width < length || width > 80 || width < 3) return;
    std::string line(static_cast<std::size_t>(width), ' ');
    // The position follows from length, not from the text's own size: width 11 and length 4 give 3
    // blanks on the left and 4 on the right.
    const int start = (width - std::max(length, 0)) / 2;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(length, 0)), text.size());
    line.replace(static_cast<std::size_t>(start), n, text.substr(0, n));
    Lmtxfr(6, row, column, width, line);
}

void Lmtxfr(int slot, int row, int column, int width, std::string_view text) {
    if (width <= 0) return;
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    Lmxypi(column, width, x1, x2, row, y1, y2);
    const auto& w = maske_area().w;
    eboxf(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1), static_cast<std::int16_t>(x2),
          static_cast<std::int16_t>(y2), w[8]);
    // A slot within the range is looked up in the colour table; any other value is itself the
    // colour.
    tcolor(slot >= MK_SLOT_FIRST && slot <= MK_SLOT_LAST ? w[slot] : slot, w[8]);
    // Sets the text 2 pixels lower on tall screens: a largest y of 479 gives 480 and the shift,
    // 349 gives none.
    const int lower = w[MK_YMAX] + 1 > 470 ? 2 : 0;
    outte68x(y1 + lower, x1, text, std::min<int>(width, static_cast<int>(text.size())));
    // The edges come after the fill, which covers the same rectangle and would paint over them.
    // Top and left differ in colour from bottom and right, which gives the box a relief.
    Lmline(x1, y1, x2, y1, 10, 1);
    Lmline(x1, y1, x1, y2, 10, 1);
    Lmline(x2, y1, x2, y2, 9, 1);
    Lmline(x1, y2, x2, y2, 9, 1);
}

// Sign with a tolerance: 0.000005 counts as 0, while 0.00002 gives 1 and -0.00002 gives -1.
int Isgnr(float x) {
    if (std::fabs(x) < 1.0E-5F) return 0;
    return x > 0.0F ? 1 : -1;
}

// Ten times finer than Isgnr: 0.000005 gives 1 here but 0 there, so the two can't be exchanged for
// small values.
int Isgnd(double x) {
    if (std::fabs(x) < 1.0E-6) return 0;
    return x > 0.0 ? 1 : -1;
}

}  // namespace orv::mask
