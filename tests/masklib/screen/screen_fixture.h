// A fresh product folder with its own copies of orvalis.ini (in the Windows folder) and
// BCONF (in the current folder), the screen areas cleared, and runs of a test body on
// the program thread of the window system (offscreen).
#pragma once

#include "../common/mask_fixture.h"

#include "masklib/screen/screen.h"
#include "masklib/services/areas.h"
#include "masklib/services/chain.h"
#include "outside/resources.h"
#include "platform/ui/runtime.h"
#include "platform/ui/window.h"
#include "platform/win/filenames.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace orv::mask::testing {

// Runs body as the program `program` on the program thread of an offscreen window
// system fed by the script file (none if empty); the exit code.
inline int run_program(const std::string& program, const std::string& script_path,
                       const std::function<void()>& body) {
    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    ui::RunOptions o;
    o.program_name = program;
    o.script_path = script_path;
    return ui::run(1, argv, [&](int, char**) {
        body();
        return 0;
    }, o);
}

// The main window as the programs set it up before their first mask: iniqwwin, Inimsk,
// no field state.
inline void set_up_main_window(const std::string& title) {
    iniqwwin(title, "R.409");
    Inimsk(0, 0, 0, 0, 0);
    mskcom_area() = mskcom{};
    auto& w = maske_area().w;
    for (int k : {MK_EDIT_STATE, MK_FIELD_ROW, MK_FIELD_COLUMN, MK_MOUSE_ROW, MK_MOUSE_COLUMN, MK_ALT_STATE}) w[k] = 0;
}

// The text of `width` cells from (column, row) of the screen as UTF-8.
inline std::string screen_cells(int column, int row, int width) {
    return ui::screen().shadow().row_utf8(row).substr(static_cast<std::size_t>(column - 1),
                                                      static_cast<std::size_t>(width));
}

class ScreenFolder : public MaskFolder {
protected:
    void SetUp() override {
        MaskFolder::SetUp();
        fs::create_directories(windows());
        win::set_windows_folder(windows().string());
        fs::copy_file(fs::path(ORV_SOURCE_DIR) / "data" / "orvalis.ini", windows() / "orvalis.ini");
        fs::copy_file(fs::path(ORV_SOURCE_DIR) / "data" / "BCONF", prg() / "BCONF");
        ui::set_screen_size(1024, 768);
        maske_area() = maske{};
        orv_mqw() = ORV_MQW{};
        mpull_area() = mpull{};
        mskcom_area() = mskcom{};
        reset_areas();
        set_program_arguments({});
        set_screen_element_hooks({});
        res::set_library_loadable(true);
        set_program_end_hook([this](int code) { exit_codes_.push_back(code); });
    }
    void TearDown() override {
        set_program_end_hook({});
        set_screen_element_hooks({});
        res::set_library_loadable(true);
        for (int id : {4000, 102}) res::withhold_resource(id, false);
        ui::set_screen_size(1024, 768);
        win::set_windows_folder("");
        MaskFolder::TearDown();
    }

    fs::path windows() const { return root_ / "WINDOWS"; }
    std::string write_script(const std::string& text) const {
        write(root_ / "script.txt", text);
        return (root_ / "script.txt").string();
    }
    fs::path ini() const { return windows() / "orvalis.ini"; }
    fs::path bconf_file() const { return prg() / "BCONF"; }

    // orvalis.ini with only the given [Graphic] lines (and the shipped font sections).
    void write_graphic(const std::string& lines) {
        std::string all = read(ini());
        std::size_t start = all.find("[Graphic]");
        std::size_t end = all.find('[', start + 1);
        all.replace(start, end - start, "[Graphic]\n" + lines + "\n");
        write(ini(), all);
    }

    static std::vector<std::string> lines_of(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }

    // Runs body on the program thread of an offscreen window system; the exit code.
    static int run_screen(const std::function<void()>& body, const std::string& script = {}) {
        return run_program("screentest", script, body);
    }

    // Runs body inside a set-up main window (iniqwwin, Inimsk, no field state) fed by
    // the script lines; the exit code.
    int run_in_window(const std::string& title, const std::string& script,
                      const std::function<void()>& body) {
        return run_screen(
            [&] {
                set_up_main_window(title);
                body();
            },
            write_script(script));
    }

    // The text of `width` cells from (column, row) as UTF-8.
    static std::string cells_text(int column, int row, int width) { return screen_cells(column, row, width); }

    std::vector<int> exit_codes_;
};

// The text screen set up by hand (no ini, no BCONF): client and text area of the given
// size, margins 0, font description for all three kinds, slots 1-19 as given.
inline void set_up_screen(int width, int height, int resolution, const std::string& font,
                          const std::vector<int>& slots) {
    ui::set_child_size(width, height);
    ORV_MQW& q = orv_mqw();
    q.resolution = resolution;
    q.xpixels = width;
    q.ypixels = height;
    q.cell_width = width / 80;
    q.cell_height = height / 25;
    q.left_margin = 0;
    q.top_margin = 0;
    for (int k = 1; k <= 3; ++k) q.font[k].assign(font);
    auto& w = maske_area().w;
    w[MK_ROWS] = 25;
    w[MK_XMIN] = 0;
    w[MK_XMAX] = width - 1;
    w[MK_YMIN] = 0;
    w[MK_YMAX] = height - 1;
    for (std::size_t k = 0; k < slots.size() && k < 19; ++k) w[static_cast<long>(k + 1)] = slots[k];
    ui::screen().shadow().set_grid(0, 0, width, height);
    select_font(2);
}

inline bool same(ui::Rgb a, ui::Rgb b) { return a == b; }

// Pixels of colour c inside the inclusive rectangle.
inline int count_colour(int x1, int y1, int x2, int y2, ui::Rgb c) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += ui::screen().pixel(x, y) == c;
    return n;
}

}  // namespace orv::mask::testing
