// Stand-in for the resource library "orv_res.dll": the main window's title string, the
// main menu (menu 102) as data for the window layer, and the dialog templates by
// number; and for the message library "Xfermsg.deu", which holds strings only. The library is "loaded" by name as the Windows programs load it; a test can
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
// The transfer-data library's message library: strings only (load_string), German.
inline constexpr std::string_view kMessageLibraryName = "Xfermsg.deu";

// Resource numbers the programs use.
inline constexpr int STR_MAIN_TITLE = 4000;
inline constexpr int MENU_MAIN = 102;
inline constexpr int DLG_ABOUT = 103;
// In "Xfermsg.deu"; "%1" and "%2" stand for position names.
inline constexpr int STR_XFER_UNUSABLE = 1120;    // %1 cannot be used
inline constexpr int STR_XFER_OWN_CIRCLE = 1121;  // %1 closes a circle back to the own position %2
inline constexpr int STR_XFER_CIRCLE = 1122;      // %1 and %2 take loads from each other
inline constexpr int STR_XFER_CAPTION = 1200;     // caption of the recalculation question
inline constexpr int STR_XFER_QUESTION = 1201;    // the recalculation question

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
