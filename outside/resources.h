// Stand-in for the resource library "orv_res.dll": the main window's title string, the
// main menu (menu 102) as data for the window layer, and the dialog templates by
// number. The library is "loaded" by name as the Windows programs load it; a test can
// make the load fail, or withhold single resources, to reach the programs' error paths.
//
// Strings are Windows-set (code page 1252) bytes, as the ANSI string loader gives them;
// menu labels and dialog texts are UTF-8, as the window layer takes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"

namespace orv::res {

using Library = std::intptr_t;  // 0: not loaded

inline constexpr std::string_view kLibraryName = "orv_res.dll";

// Resource numbers the programs use.
inline constexpr int STR_MAIN_TITLE = 4000;
inline constexpr int MENU_MAIN = 102;
inline constexpr int DLG_ABOUT = 103;

// Loads the library by file name (without regard to case, a folder in front is
// ignored); 0 for any other name or while loading is switched off. Each load must be
// matched by a free; the handle stays valid until the last free.
Library load_library(std::string_view file_name);
void free_library(Library library);

// String id, at most max_chars characters (0: no limit); nothing when the library is
// not loaded or has no such string.
std::optional<std::string> load_string(Library library, int id, std::size_t max_chars = 0);

// The menu as data; nothing when missing.
std::optional<std::vector<ui::MenuItem>> menu_data(Library library, int id);
// The menu made with ui::create_menu; 0 when missing.
ui::Hmenu load_menu(Library library, int id);

// Dialog templates by number. The library holds 103 (about) from the start; the code
// that owns a dialog registers its template here before the dialog is first shown.
void register_dialog_template(int id, ui::DialogTemplate dialog);
std::optional<ui::DialogTemplate> dialog_template(Library library, int id);

// ---- Tests ----
// false: load_library fails from now on (true restores it).
void set_library_loadable(bool loadable);
// The resource with this number (string, menu or template) is missing while withheld.
void withhold_resource(int id, bool withheld);

}  // namespace orv::res
