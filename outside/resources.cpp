/*
 * Serves strings, a menu and dialog templates from tables built into the program, behind the load,
 * look up and free calls of a Windows resource library. A caller first gets a handle from
 * load_library; the lookups answer only while the load count behind that handle is above zero, and
 * otherwise return nothing. Counts, tables and the test switches sit in one shared Store, and each
 * public function that touches it takes its mutex. Lookups hand out copies, so results stay valid
 * after the library is freed.
 */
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

// The two handles must differ from each other and from 0, which means "not loaded"; the lookups
// tell the libraries apart by these values alone.
constexpr Library kHandle = 0x5E5;
constexpr Library kMessageHandle = 0x5E6;

// The transfer-data library's message texts (Windows set): the chain check's warnings
// and its recalculation question.
std::map<int, std::string> message_strings() {
    // The literals are split after \xFC where the next letter is a hex digit, as in "\xFC"
    // "bernahme": unsplit, the escape would swallow the b. "m\xFCssen" needs no split because s is
    // no hex digit.
    return {
        {STR_XFER_UNUSABLE,
         "Die Lasten der Position %1 k\xF6nnen nicht \xFC" "bernommen werden. Last\xFC" "bernahme pr\xFC" "fen !"},
        {STR_XFER_OWN_CIRCLE,
         "Die Position %1 \xFC" "bernimmt Lasten, die \xFC" "ber die Lastkette von der Position %2 selbst "
         "stammen. Last\xFC" "bernahme pr\xFC" "fen !"},
        {STR_XFER_CIRCLE,
         "Die Positionen %1 und %2 \xFC" "bernehmen gegenseitig Lasten. Last\xFC" "bernahme pr\xFC" "fen !"},
        {STR_XFER_CAPTION, "Last\xFC" "bernahme"},
        {STR_XFER_QUESTION,
         "Positionen, deren Lasten diese Position \xFC" "bernimmt, sind nicht aktuell und m\xFCssen zuerst "
         "berechnet werden. Jetzt neu berechnen ?"},
    };
}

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

// Guarded by m. The withheld numbers are one set for both libraries and for strings, menus and
// templates alike.
struct Store {
    std::mutex m;
    bool loadable = true;
    int loads = 0;
    int message_loads = 0;
    std::set<int> withheld;
    std::map<int, std::string> strings{{STR_MAIN_TITLE, "ORVALIS QX"}};
    std::map<int, std::string> messages = message_strings();
    std::map<int, ui::DialogTemplate> templates{{DLG_ABOUT, about_dialog()}};
};

// Built on first call, so code that registers a template during static initialisation finds it
// ready.
Store& store() {
    static Store s;
    return s;
}

// Caller holds the lock.
bool usable(const Store& s, Library library, int id) {
    return library == kHandle && s.loads > 0 && s.withheld.count(id) == 0;
}

// The size check comes first because std::equal reads as many characters of name as base has.
bool same_name(std::string_view base, std::string_view name) {
    return base.size() == name.size() && std::equal(base.begin(), base.end(), name.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

Library load_library(std::string_view file_name) {
    // The colon counts as a separator too, so "C:orv_res.dll" also reduces to "orv_res.dll".
    std::size_t slash = file_name.find_last_of("/\\:");
    std::string_view base = slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
    Store& s = store();
    std::lock_guard g(s.m);
    if (!s.loadable) return 0;
    if (same_name(base, kLibraryName)) {
        ++s.loads;
        return kHandle;
    }
    if (same_name(base, kMessageLibraryName)) {
        ++s.message_loads;
        return kMessageHandle;
    }
    return 0;
}

void free_library(Library library) {
    Store& s = store();
    std::lock_guard g(s.m);
    // A surplus free is ignored, so the count never drops below zero and a later load still makes
    // the handle valid.
    if (library == kHandle && s.loads > 0) --s.loads;
    if (library == kMessageHandle && s.message_loads > 0) --s.message_loads;
}

std::optional<std::string> load_string(Library library, int id, std::size_t max_chars) {
    Store& s = store();
    std::lock_guard g(s.m);
    // A message handle that fails this test fails usable() as well, since that accepts only
    // kHandle, so the call ends with nothing.
    const bool messages = library == kMessageHandle && s.message_loads > 0 && s.withheld.count(id) == 0;
    if (!messages && !usable(s, library, id)) return std::nullopt;
    const std::map<int, std::string>& strings = messages ? s.messages : s.strings;
    auto it = strings.find(id);
    if (it == strings.end()) return std::nullopt;
    std::string text = it->second;
    // Cuts bytes, which are characters in the one-byte Windows set: a limit of 7 turns "ORVALIS
    // QX" into "ORVALIS".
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
    // menu_data has released the lock by the time the menu is created.
    std::optional<std::vector<ui::MenuItem>> items = menu_data(library, id);
    return items ? ui::create_menu(*items) : 0;
}

void register_dialog_template(int id, ui::DialogTemplate dialog) {
    Store& s = store();
    std::lock_guard g(s.m);
    // Works without a loaded library, and a second registration under the same number replaces the
    // first.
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
    // Affects new loads only; handles already held keep working.
    s.loadable = loadable;
}

void withhold_resource(int id, bool withheld) {
    Store& s = store();
    std::lock_guard g(s.m);
    if (withheld) s.withheld.insert(id);
    else s.withheld.erase(id);
}

}  // namespace orv::res
