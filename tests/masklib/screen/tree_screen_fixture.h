// Scripted offscreen runs on a fresh installed tree: the script and the screen dumps in
// the tree's temporary folder, the path table of the tree, (TreeScreen) the screen
// state cleared and a main window set up around the body, and (TreeListScreen) the
// lists of the fields connected.
#pragma once

#include "../common/installed_tree.h"
#include "screen_fixture.h"

#include "masklib/screen/fields.h"
#include "masklib/screen/later.h"
#include "masklib/screen/posss.h"
#include "masklib/screen/pulldown.h"
#include "masklib/screen/screen.h"
#include "masklib/services/areas.h"
#include "masklib/services/paths.h"
#include "outside/resources.h"
#include "platform/io/pathtable.h"
#include "platform/ui/runtime.h"
#include "platform/ui/window.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace orv::mask::testing {

// s cut or filled with blanks to n characters, as fixed-width fields hold it.
inline std::string pad(const std::string& s, std::size_t n) {
    std::string t = s.substr(0, std::min(s.size(), n));
    t.resize(n, ' ');
    return t;
}

// Row `row` (1-25) of a screen dump's text; empty past its end.
inline std::string dump_line(const std::string& text, int row) {
    std::size_t at = 0;
    for (int r = 1; r < row && at != std::string::npos; ++r) {
        at = text.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) return {};
    return text.substr(at, text.find('\n', at) - at);
}

class TreeScripts : public InstalledTree {
protected:
    void TearDown() override {
        if (dumps_) ::unsetenv("ORV_SCREEN");
        InstalledTree::TearDown();
    }

    std::string write_script(const std::string& text) const {
        write(root_ / "script.txt", text);
        return (root_ / "script.txt").string();
    }
    // Runs body as the program `program` fed by the script; the exit code.
    int run_scripted(const std::string& program, const std::string& script, const std::function<void()>& body) {
        return run_program(program, write_script(script), body);
    }

    // The script's dumps go to root_ until the test ends.
    void dump_screens() {
        ::setenv("ORV_SCREEN", root_.c_str(), 1);
        dumps_ = true;
    }
    std::string dump(const std::string& name) const { return read(root_ / (name + ".txt")); }
    // Row `row` (1-25) of a dump, as UTF-8.
    std::string dump_row(const std::string& name, int row) const { return dump_line(dump(name), row); }
    // A committed reference screen.
    static std::string reference(const std::string& file) {
        return read(fs::path(ORV_SOURCE_DIR) / "tests/masklib/screen/data" / file);
    }

    // The path table with the tree's folders: slots 1 and 4 the program folder, 2 the plan.
    static void set_tree_folders() {
        const std::string m4k = "C:\\ORVALIS\\M4K\\";
        const std::string plan = "C:\\ORVALIS\\W1\\D1\\";
        io::Setpfd(1, static_cast<int>(m4k.size()), m4k);
        io::Setpfd(2, static_cast<int>(plan.size()), plan);
        io::Setpfd(4, static_cast<int>(m4k.size()), m4k);
    }
    // The path table read from the installed path file; its status.
    static int load_installed_paths() {
        int istat = 0;
        Pfadx(1, istat, 7, "rechnen");
        return istat;
    }

private:
    bool dumps_ = false;
};

class TreeScreen : public TreeScripts {
protected:
    void SetUp() override {
        TreeScripts::SetUp();
        if (HasFatalFailure()) return;
        ui::set_screen_size(1024, 768);
        maske_area() = maske{};
        orv_mqw() = ORV_MQW{};
        mpull_area() = mpull{};
        mskcom_area() = mskcom{};
        set_program_arguments({});
        set_screen_element_hooks({});
        res::set_library_loadable(true);
    }
    void TearDown() override {
        set_screen_element_hooks({});
        TreeScripts::TearDown();
    }

    // Runs body as the program `program` inside a set-up main window titled `title`, fed
    // by the script; the exit code.
    int run_in_window(const std::string& program, const std::string& title, const std::string& script,
                      const std::function<void()>& body) {
        return run_scripted(program, script, [&] {
            set_up_main_window(title);
            body();
        });
    }
};

// The pull-down lists and the position search connected, the path table on the tree's
// folders, dumps to root_; the later hooks are given back as they were.
class TreeListScreen : public TreeScreen {
protected:
    void SetUp() override {
        TreeScreen::SetUp();
        if (HasFatalFailure()) return;
        choice_list() = ChoiceList{};
        hooks_before_ = later_hooks();
        connect_pulldown();
        connect_position_search();
        reset_beep_count();
        set_tree_folders();
        dump_screens();
    }
    void TearDown() override {
        later_hooks() = hooks_before_;
        TreeScreen::TearDown();
    }

private:
    LaterHooks hooks_before_;
};

}  // namespace orv::mask::testing
