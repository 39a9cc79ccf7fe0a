/*
 * Sizes and dresses the frame and child window at start-up, fills the mask area from the BCONF
 * file, and stops the timer and frees the library at the end. iniqwwin lets Inires lower the
 * resolution class first, then takes the geometry from orvalis.ini and goes on to titles,
 * position, menu, window procedures, font and clock timer. The geometry routines store nothing:
 * each call reads [Graphic] again through read_graphic, so they follow the file and not the fields
 * of orv_mqw. Those fields carry the handles from iniqwwin to Endwin and DestroyOldWindow, where 0
 * means not held.
 */
#include "masklib/screen/screen.h"

#include "masklib/screen/bconf.h"
#include "masklib/screen/winmod.h"
#include "masklib/services/areas.h"
#include "masklib/services/chain.h"
#include "masklib/services/openan.h"
#include "outside/kernutil.h"
#include "outside/resources.h"
#include "platform/io/iostat.h"
#include "platform/io/pathtable.h"
#include "platform/io/units.h"
#include "platform/ui/window.h"
#include "platform/win/charset.h"
#include "platform/win/ini.h"
#include "platform/win/messages.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace orv::mask {

namespace {

constexpr const char* kIni = "orvalis.ini";
constexpr const char* kGraphic = "Graphic";
constexpr const char* kDefaultFont = "t'Terminal'h8w8b";
constexpr int kIniresBconfUnit = 111;
constexpr int kInimskBconfUnit = 1;

constexpr GraphicPreset kPresets[4] = {
    {0, 640, 350, "0 349 639 0", "   0.729"},
    {1, 640, 475, "0 474 639 0", "   0.989"},
    {2, 800, 600, "0 599 799 0", "   1.000"},
    {3, 960, 750, "0 749 959 0", "   1.042"},
};

// The static inside the function is built on first use, so the list exists however early it is
// asked for.
std::vector<std::string>& arguments() {
    static std::vector<std::string> a;
    return a;
}

struct Graphic {
    int res = 0, xpixels = 0, ypixels = 0, x = 0, y = 0;
    int stored_res = 0;  // as orvalis.ini holds it: it picks the font section
};

// The resolution class of orvalis.ini; a class outside 0-4 (a font section and a
// geometry no program knows) counts as class 1. `wrong` receives the value read then.
int graphic_class(std::string* wrong = nullptr, int* stored = nullptr) {
    const int res = win::profile_int(kGraphic, "Res", 0, kIni);
    // Handed out before the range check: with Res=7 the caller sees 7 here while the result is 1.
    // A missing entry reads as 0, which is a valid class.
    if (stored) *stored = res;
    if (res >= 0 && res <= 4) return res;
    if (wrong) *wrong = "Res=" + std::to_string(res);
    return 1;
}

// orvalis.ini [Graphic], sizes that are missing or not positive taken from the preset
// of the class: a window of size 0 would hide the whole screen. A size past what the
// window can take is the preset too, and the text area never exceeds the client area.
// With `report`, what was set aside is said once.
Graphic read_graphic(bool report = false) {
    Graphic g;
    std::vector<std::string> faults;
    std::string wrong;
    g.res = graphic_class(&wrong, &g.stored_res);
    if (!wrong.empty()) faults.push_back(wrong);
    const GraphicPreset& p = graphic_preset(g.res);
    // A missing, zero or negative size takes the preset silently; one above ui::kMaxChildSize
    // takes it too but is also noted as a fault.
    auto size = [&](const char* key, int preset) {
        const int v = win::profile_int(kGraphic, key, 0, kIni);
        if (v > ui::kMaxChildSize) {
            faults.push_back(std::string(key) + "=" + std::to_string(v));
            return preset;
        }
        return v > 0 ? v : preset;
    };
    g.xpixels = size("xpixels", p.width);
    g.ypixels = size("ypixels", p.height);
    g.x = size("x", p.width);
    g.y = size("y", p.height);
    // Compared after the presets are filled in, so a missing x can be clipped too: class 2 with
    // xpixels=640 and no x starts from 800, is noted and ends at 640. This keeps the margins of
    // Ranx, Rany and Pixbox from going negative.
    if (g.x > g.xpixels) {
        faults.push_back("x=" + std::to_string(g.x) + " > xpixels=" + std::to_string(g.xpixels));
        g.x = g.xpixels;
    }
    if (g.y > g.ypixels) {
        faults.push_back("y=" + std::to_string(g.y) + " > ypixels=" + std::to_string(g.ypixels));
        g.y = g.ypixels;
    }
    if (report && !faults.empty()) {
        std::string text = "orvalis.ini [Graphic]: unzul\x84ssige Werte";
        for (std::size_t i = 0; i < faults.size(); ++i) text += (i == 0 ? " " : ", ") + faults[i];
        // The literal is split before "en" because a hex escape takes in every hex digit that
        // follows, and e is one.
        kernutil::Error_Message(text + "; es gilt die Aufl\x94sungsklasse " + std::to_string(g.res) +
                                " mit Gr\x94\xe1" "en, die das Fenster fassen kann.");
    }
    return g;
}

const char* font_section(int resolution) {
    switch (resolution) {
        case 1: return "VGAFont";
        case 2: return "SVGAFont";
        case 3: return "XRESFont";
        case 4: return "ZRESFont";
        default: return "EGAFont";
    }
}

void set_fonts(const std::string& description) {
    for (int k = 1; k <= 3; ++k) orv_mqw().font[k].assign(description);
}

// The text grid of the shadow follows the text area of orvalis.ini.
void set_shadow_grid() {
    // Pixbox gives last pixel numbers, so adding 1 hands over the text size itself: 799 becomes
    // 800.
    std::int32_t xmin, ymax, xmax, ymin;
    Pixbox(xmin, ymax, xmax, ymin);
    ui::screen().shadow().set_grid(xmin, ymin, xmax + 1, ymax + 1);
}

// A start-up that cannot show its menu could never take a key: say so and end before
// the first wait for input.
void stop_at_start(const std::string& text) {
    kernutil::Error_Message(text);
    orv_mqw().resolution = -1;
    Endwin();
    end_program(1);
}

}  // namespace

// Class 4 passes graphic_class but has no row in the table, so its missing sizes come from class
// 1, 640 by 475.
const GraphicPreset& graphic_preset(int resolution) {
    if (resolution >= 0 && resolution <= 3) return kPresets[resolution];
    return kPresets[1];
}

void set_program_arguments(std::vector<std::string> args) { arguments() = std::move(args); }
const std::vector<std::string>& program_arguments() { return arguments(); }

void Pixx(std::int32_t& v) { v = read_graphic().xpixels; }
void Pixy(std::int32_t& v) { v = read_graphic().ypixels; }
// Cell size for 80 columns and 25 rows in whole pixels: a text area of 640 by 350 gives 8 by 14,
// and a remainder is dropped.
void Celx(std::int32_t& v) { v = read_graphic().x / 80; }
void Cely(std::int32_t& v) { v = read_graphic().y / 25; }
// Half of what the text area leaves free: a client width of 960 with a text width of 800 gives 80.
void Ranx(std::int32_t& v) {
    const Graphic g = read_graphic();
    v = (g.xpixels - g.x) / 2;
}
void Rany(std::int32_t& v) {
    const Graphic g = read_graphic();
    v = (g.ypixels - g.y) / 2;
}
void Pixbox(std::int32_t& xmin, std::int32_t& ymax, std::int32_t& xmax, std::int32_t& ymin) {
    const Graphic g = read_graphic();
    xmin = (g.xpixels - g.x) / 2;
    ymin = (g.ypixels - g.y) / 2;
    xmax = g.x - 1;
    ymax = g.y - 1;
}

int Winver() { return 0; }

int Coldep() { return ui::screen_bits_per_pixel(); }

// Lowers the class to suit the screen height and never raises it; a height not listed changes no
// size. With height 600 and class 3 the preset is 1, so Res=1 and 640 by 475 go to orvalis.ini,
// and BCONF gets the matching box and aspect. With class 1 at that height it returns early.
void Inires() {
    ORV_MQW& q = orv_mqw();
    const int height = ui::system_metric(win::SM_CYSCREEN);
    const int res = graphic_class();
    q.resolution = res;
    int preset = -1;
    switch (height) {
        case 480: preset = 0; break;
        case 600: preset = 1; break;
        case 768: preset = 2; break;
        case 864:
        case 1024: preset = 3; break;
        default: return;
    }
    if (preset >= res) return;
    const GraphicPreset& p = kPresets[preset];
    q.resolution = p.resolution;
    q.xpixels = p.width;
    q.ypixels = p.height;
    const std::string w = std::to_string(p.width), h = std::to_string(p.height);
    // Each write runs only if those before it succeeded, so the first error code is the one
    // reported.
    int failed = win::write_profile_string(kGraphic, "Res", std::to_string(p.resolution), kIni);
    if (!failed) failed = win::write_profile_string(kGraphic, "xpixels", w, kIni);
    if (!failed) failed = win::write_profile_string(kGraphic, "x", w, kIni);
    if (!failed) failed = win::write_profile_string(kGraphic, "ypixels", h, kIni);
    if (!failed) failed = win::write_profile_string(kGraphic, "y", h, kIni);
    if (failed) {
        // The lowered window is used this time; the next start tries again.
        kernutil::Error_Message_Openan(kIni, failed);
    }

    int istat = 0;
    Openan(kIniresBconfUnit, istat, 5, "BCONF", kOld, kFormatted, kSequential, 0, 0);
    if (!io::is_open(kIniresBconfUnit)) return;
    std::vector<std::string> lines;
    if (!read_bconf_lines(kIniresBconfUnit, lines)) return;
    for (int ln = 1; ln <= kBconfLines; ++ln) Uwbcx(ln, 80, lines[static_cast<std::size_t>(ln - 1)]);
    Closan(kIniresBconfUnit, istat);
    Uwbcx(3, 80, p.box);
    Uwbcx(4, 80, p.aspect);
    istat = 0;
    Sbconf(istat, kIniresBconfUnit);
}

// Can run again after an earlier set-up: DestroyOldWindow clears the window handles so that they
// are fetched anew, while a library still held is reused. A missing library or main menu ends the
// program through stop_at_start; a missing main title only brings a message and an empty caption.
void iniqwwin(std::string_view title, std::string_view module) {
    ORV_MQW& q = orv_mqw();
    // Must come before read_graphic, because it may rewrite the sizes read there.
    Inires();

    const Graphic g = read_graphic(true);
    q.resolution = g.res;
    q.xpixels = g.xpixels;
    q.ypixels = g.ypixels;
    q.class16 = static_cast<std::int16_t>(g.res);
    q.xpixels16 = static_cast<std::int16_t>(g.xpixels);
    q.ypixels16 = static_cast<std::int16_t>(g.ypixels);

    DestroyOldWindow();
    const int version = Winver();
    ui::Size set = ui::set_child_size(q.xpixels, q.ypixels);
    if (set.width != q.xpixels || set.height != q.ypixels) set = ui::set_child_size(set.width, set.height);

    if (q.frame == 0) q.frame = ui::frame_window();
    if (q.child == 0) q.child = ui::child_window();

    if (q.library == 0) q.library = res::load_library(res::kLibraryName);
    if (q.library == 0) {
        stop_at_start("Die Ressourcenbibliothek orv_res.dll kann nicht geladen werden.");
        return;
    }

    const std::optional<std::string> main_title = res::load_string(q.library, res::STR_MAIN_TITLE, 80);
    if (!main_title) kernutil::Error_Message("Der Text 4000 der Ressourcenbibliothek orv_res.dll fehlt.");
    ui::set_window_text(q.frame, win::windows_to_utf8(main_title.value_or("")));
    // At most 41 characters are taken, and fewer if a NUL comes earlier, so nothing behind the end
    // mark of a fixed buffer reaches the caption.
    std::string child_title(title.substr(0, std::min<std::size_t>(title.size(), 41)));
    if (std::size_t nul = child_title.find('\0'); nul != std::string::npos) child_title.resize(nul);
    ui::set_window_text(q.child, win::windows_to_utf8(child_title));

    const bool nt3 = version == 2;
    const int bx = ui::system_metric(nt3 ? win::SM_CXFRAME : win::SM_CXDLGFRAME);
    const int by = ui::system_metric(nt3 ? win::SM_CYFRAME : win::SM_CYDLGFRAME);
    // The outer size is the client size plus a border on both sides, the caption and the menu bar.
    // A window larger than the screen would get a negative position when centred; max keeps its
    // top left corner at 0.
    const int width = q.xpixels + 2 * bx;
    const int height = q.ypixels + 2 * by + ui::system_metric(win::SM_CYCAPTION) + ui::system_metric(win::SM_CYMENU);
    const int px = std::max(0, (ui::system_metric(win::SM_CXSCREEN) - width) / 2);
    const int py = std::max(0, (ui::system_metric(win::SM_CYSCREEN) - height) / 2);

    set_shadow_grid();
    eboxf(0, 0, static_cast<std::int16_t>(q.xpixels), static_cast<std::int16_t>(q.ypixels), 7);

    const std::string mod(module.substr(0, std::min<std::size_t>(module.size(), 5)));
    // Characters 3 to 5 of the module code, so AB392 gives 392. A shorter code gives an empty
    // number, which also counts as different from 392 below.
    const std::string number = mod.size() >= 5 ? mod.substr(2, 3) : std::string();
    if (window_position().input_listing != 0 && arguments().size() == 1 && number != "392") {
        const std::string& arg = arguments().front();
        // Sixteen characters and an end mark. An argument of 20 characters keeps its first 16 with
        // the NUL at index 16, the last one; one of 4 has the NUL at index 4 and blanks behind it.
        std::string position(17, ' ');
        const std::size_t n = std::min<std::size_t>({arg.size(), 30, 16});
        std::copy_n(arg.data(), n, position.data());
        position[n] = '\0';
        kernutil::Create_Listen_der_Eingabe_Dialog(number, q.frame, position);
    } else {
        ui::move_window(q.frame, px, py);
        ui::show_window(q.frame, true);
    }

    // The old menu is taken off the frame before it is destroyed, so the frame never refers to a
    // dead handle.
    if (ui::Hmenu old = ui::get_menu(q.frame)) {
        ui::set_menu(q.frame, 0);
        ui::destroy_menu(old);
    }
    q.menu = res::load_menu(q.library, res::MENU_MAIN);
    // With menu 0 SubclassWindows would install no window procedures, and no key would reach
    // PumpMessages.
    if (q.menu == 0) {
        stop_at_start("Das Men\x81 102 der Ressourcenbibliothek orv_res.dll fehlt.");
        return;
    }
    ui::set_menu(q.frame, q.menu);

    std::string plan = io::slot_path(2);
    plan.push_back('\0');
    // Padded to the 5 characters SubclassWindows expects before the end mark is added: AB becomes
    // AB, three blanks and a NUL.
    std::string code = mod;
    code.resize(5, ' ');
    code.push_back('\0');
    SubclassWindows(q.frame, q.child, q.library, q.menu, q.xpixels, q.ypixels, q.resolution, code, plan);

    // The section follows the stored class, not the corrected one: Res=7 opens a class 1 window
    // but reads EGAFont, not VGAFont.
    std::string font = win::profile_string(font_section(g.stored_res), "Font_32", kDefaultFont, kIni, 20);
    set_fonts(font);
    // For class 2 alone, a nonzero result brings a second try with the characters at index 12 and
    // 13 replaced by 18. The padding to 14 is needed because replace throws when its start lies
    // past the end.
    if (select_font(1) != 0 && q.resolution == 2) {
        font.resize(std::max<std::size_t>(font.size(), 14), ' ');
        font.replace(12, 2, "18");
        set_fonts(font);
        select_font(1);
    }

    // Started once the child's window procedure is in place to take the ticks; Endwin stops the
    // same timer.
    ui::set_timer(q.child, win::TIMER_CLOCK, 500);
}

// Fills the mask area from BCONF and orvalis.ini, then sets the starting state. If BCONF cannot be
// opened or read it returns before changing anything; a line that cannot be parsed ends it through
// bconf_damaged, with the geometry already set but the starting state not. Of the arguments, v
// alone is used.
void Inimsk(int v, [[maybe_unused]] int a2, [[maybe_unused]] int a3, [[maybe_unused]] int a4,
            [[maybe_unused]] int a5) {
    ORV_MQW& q = orv_mqw();
    auto& w = maske_area().w;
    int istat = 0;
    Openan(kInimskBconfUnit, istat, 5, "BCONF", kOld, kFormatted, kSequential, 0, 0);
    if (!io::is_open(kInimskBconfUnit)) return;
    std::vector<std::string> lines;
    if (!read_bconf_lines(kInimskBconfUnit, lines)) return;
    auto line_of = [&](int ln) {
        // BCONF lines count from 1, the vector from 0. The padding matches the length of 120 given
        // to Lmrbco.
        std::string l = lines[static_cast<std::size_t>(ln - 1)];
        l.resize(120, ' ');
        return l;
    };

    std::int32_t xmin, ymax, xmax, ymin;
    Pixbox(xmin, ymax, xmax, ymin);
    w[MK_XMIN] = xmin;
    w[MK_XMAX] = xmax;
    w[MK_YMIN] = ymin;
    w[MK_YMAX] = ymax;
    q.font_kind = 2;
    Pixx(q.xpixels);
    Pixy(q.ypixels);
    Celx(q.cell_width);
    Cely(q.cell_height);
    Ranx(q.left_margin);
    Rany(q.top_margin);
    q.hook_flag = 0;
    q.user.assign(kernutil::get_name());

    // A colour or mouse value that cannot be read would be taken as 0 without a word.
    const std::string colours = line_of(19);
    int position = 1;
    for (int k = MK_SLOT_FIRST; k <= MK_SLOT_LAST; ++k)
        if (!Lmrbco(120, colours, position, w[k])) return bconf_damaged(kInimskBconfUnit, 19);

    std::int32_t mouse = 0;
    if (io::read_internal(lines[19], "(I4)", {mouse}) != io::IOS_OK) return bconf_damaged(kInimskBconfUnit, 20);
    w[MK_MOUSE_SWITCH] = mouse;

    const std::string start = line_of(32);
    position = 1;
    if (!Lmrbco(120, start, position, w[MK_MOUSE_X]) || !Lmrbco(120, start, position, w[MK_MOUSE_Y]))
        return bconf_damaged(kInimskBconfUnit, 32);
    int cs = 0;
    Closan(kInimskBconfUnit, cs);

    mpull_area() = mpull{};
    // A switch of 0 from the file is turned into 1, so the masks never start with 0 here.
    if (w[MK_MOUSE_SWITCH] == 0) w[MK_MOUSE_SWITCH] = 1;
    w[MK_ROWS] = 25;
    w[MK_EDIT_STATE] = 1;
    // The value -2 survives the set-up; every other button state starts as -1.
    if (w[MK_BUTTON] != -2) w[MK_BUTTON] = -1;
    for (int k = MK_LIST_MASK_FIRST; k <= MK_LIST_MASK_LAST; ++k) w[k] = 255;
    w[MK_CLOCK_SWITCH] = 0;
    // Cleared before startup is stored, since clearing afterwards would wipe v.
    mskcom_area() = mskcom{};
    mskcom_area().startup = v;

    // The same grid as set_shadow_grid sets: left_margin and xmin are both half of xpixels less x.
    ui::screen().shadow().set_grid(q.left_margin, q.top_margin, xmax + 1, ymax + 1);
    Eas();
    w[MK_POINTER_SET_UP] = 0;
}

// Can be called twice: the library handle is set to 0 once freed, so it is not freed again, and a
// later iniqwwin loads the library anew. The window handles stay set, which lets DestroyOldWindow
// find them at the next set-up.
void Endwin() {
    ORV_MQW& q = orv_mqw();
    if (q.child != 0) ui::kill_timer(q.child, win::TIMER_CLOCK);
    for (ImageStore* s : {&q.screen_store, &q.region_store}) {
        if (s->taken) *s = ImageStore{};
    }
    if (q.library != 0) {
        res::free_library(q.library);
        q.library = 0;
    }
}

// Destroys no window; it gives both windows their default procedures and forgets the handles. With
// no frame held it returns at once and leaves the child handle as it is.
void DestroyOldWindow() {
    ORV_MQW& q = orv_mqw();
    if (q.frame == 0) return;
    // Put the run time's own procedures back, so that a new set-up does not hand its
    // messages on to the procedures of the one before.
    ui::set_window_proc(q.frame, ui::frame_default_proc);
    if (q.child != 0) ui::set_window_proc(q.child, ui::child_default_proc);
    q.frame = 0;
    q.child = 0;
}

}  // namespace orv::mask
