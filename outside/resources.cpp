#include "outside/resources.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <set>

#include "platform/win/messages.h"

namespace orv::res {

using namespace orv::win;

namespace {

constexpr Library kHandle = 0x5E5;

ui::MenuItem command(int id, const char* label) {
    ui::MenuItem it;
    it.id = id;
    it.label = label;
    return it;
}
ui::MenuItem separator() {
    ui::MenuItem it;
    it.separator = true;
    return it;
}
ui::MenuItem popup(const char* label, std::vector<ui::MenuItem> items) {
    ui::MenuItem it;
    it.label = label;
    it.popup = std::move(items);
    return it;
}

// Labels carry no mnemonic: Alt with a letter belongs to the masks' hot keys.
std::vector<ui::MenuItem> main_menu() {
    return {
        popup("Datei", {command(CMD_SAVE, "Speichern"), command(CMD_PROJECT, "Projekt wechseln"), separator(),
                        command(CMD_END, "Ende")}),
        popup("Bearbeiten", {command(CMD_COPY, "Kopieren"), command(CMD_PASTE, "Einfügen"), separator(),
                             command(CMD_LOAD_TRANSFER, "Lastübernahme")}),
        popup("Extras", {command(CMD_CALCULATOR, "Taschenrechner")}),
        popup("Hilfe", {command(CMD_HELP, "Hilfe zum Eingabefeld"), command(CMD_HELP_PROGRAM, "Hilfe zum Programm"),
                        separator(), command(CMD_HELP_FILE_0012, "Allgemeine Hinweise"),
                        command(CMD_HELP_FILE_0104, "Bedienung"), command(CMD_HELP_FILE_0011, "Neuerungen"),
                        separator(), command(CMD_ABOUT, "Info")}),
    };
}

ui::DialogTemplate about_dialog() {
    ui::DialogTemplate d;
    d.title = "Info";
    d.width = 280;
    d.height = 130;
    d.controls = {
        {ui::ControlKind::Static, -1, 20, 15, 240, 16, "ORVALIS QX", false},
        {ui::ControlKind::Static, 1001, 20, 38, 240, 16, "", false},
        {ui::ControlKind::Static, -1, 20, 61, 240, 16, "Programme der Tragwerksplanung", false},
        {ui::ControlKind::DefButton, IDOK, 100, 92, 80, 24, "OK", false},
    };
    return d;
}

struct Store {
    std::mutex m;
    bool loadable = true;
    int loads = 0;
    std::set<int> withheld;
    std::map<int, std::string> strings{{STR_MAIN_TITLE, "ORVALIS QX"}};
    std::map<int, ui::DialogTemplate> templates{{DLG_ABOUT, about_dialog()}};
};

Store& store() {
    static Store s;
    return s;
}

// Caller holds the lock.
bool usable(const Store& s, Library library, int id) {
    return library == kHandle && s.loads > 0 && s.withheld.count(id) == 0;
}

}  // namespace

Library load_library(std::string_view file_name) {
    std::size_t slash = file_name.find_last_of("/\\:");
    std::string_view base = slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
    bool same = base.size() == kLibraryName.size() &&
                std::equal(base.begin(), base.end(), kLibraryName.begin(), [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                });
    Store& s = store();
    std::lock_guard g(s.m);
    if (!same || !s.loadable) return 0;
    ++s.loads;
    return kHandle;
}

void free_library(Library library) {
    Store& s = store();
    std::lock_guard g(s.m);
    if (library == kHandle && s.loads > 0) --s.loads;
}

std::optional<std::string> load_string(Library library, int id, std::size_t max_chars) {
    Store& s = store();
    std::lock_guard g(s.m);
    if (!usable(s, library, id)) return std::nullopt;
    auto it = s.strings.find(id);
    if (it == s.strings.end()) return std::nullopt;
    std::string text = it->second;
    if (max_chars > 0 && text.size() > max_chars) text.resize(max_chars);
    return text;
}

std::optional<std::vector<ui::MenuItem>> menu_data(Library library, int id) {
    Store& s = store();
    std::lock_guard g(s.m);
    if (id != MENU_MAIN || !usable(s, library, id)) return std::nullopt;
    return main_menu();
}

ui::Hmenu load_menu(Library library, int id) {
    std::optional<std::vector<ui::MenuItem>> items = menu_data(library, id);
    return items ? ui::create_menu(*items) : 0;
}

void register_dialog_template(int id, ui::DialogTemplate dialog) {
    Store& s = store();
    std::lock_guard g(s.m);
    s.templates[id] = std::move(dialog);
}

std::optional<ui::DialogTemplate> dialog_template(Library library, int id) {
    Store& s = store();
    std::lock_guard g(s.m);
    if (!usable(s, library, id)) return std::nullopt;
    auto it = s.templates.find(id);
    if (it == s.templates.end()) return std::nullopt;
    return it->second;
}

void set_library_loadable(bool loadable) {
    Store& s = store();
    std::lock_guard g(s.m);
    s.loadable = loadable;
}

void withhold_resource(int id, bool withheld) {
    Store& s = store();
    std::lock_guard g(s.m);
    if (withheld) s.withheld.insert(id);
    else s.withheld.erase(id);
}

}  // namespace orv::res
