/*
 * Turns the messages of a frame window and its child window into one shared pending event that the
 * program thread waits for and takes. SubclassWindows comes first: it records the handles,
 * remembers the previous window procedures and puts FrameWndProc and ChildWndProc in their place.
 * For each input, pump_begin clears the event and lays out the field text, the procedures fill the
 * event in, and pump_take hands it to the caller. Shortcut keys are sent to the frame as
 * WM_COMMAND, so keys and menu items share one path. Handles and hooks sit behind one mutex and
 * the field text behind another, while the event itself is made of atomics.
 */
#include "masklib/screen/winmod.h"

#include "platform/win/process.h"

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "outside/kernutil.h"
#include "outside/resources.h"
#include "outside/starter.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/win/charset.h"
#include "platform/win/filenames.h"
#include "platform/win/ini.h"
#include "platform/win/messages.h"


namespace orv::mask {

using namespace orv::win;

namespace {

constexpr std::size_t kFieldChars = 80;
constexpr int kSystemClose = static_cast<int>(SC_CLOSE);  // 61536, the ready word of an end

// The mutex guards both s and hooks. Code that opens a dialog or runs a hook copies what it needs
// and releases the lock first: the mutex is not recursive, so a hook calling window_module_state()
// under the lock would deadlock.
struct ModuleState {
    std::mutex m;
    WindowModuleState s;
    WindowCommandHooks hooks;
};
ModuleState& module() {
    static ModuleState st;
    return st;
}

// Both stay null until SubclassWindows has run; pass_on then answers 0 instead of calling through
// a null pointer.
std::atomic<ui::WndProc> g_previous_frame{nullptr};
std::atomic<ui::WndProc> g_previous_child{nullptr};
std::atomic<int> g_project_lock{0};
std::atomic<std::int32_t> g_binding{0};
// Set by a key-down that became a cursor-key event: the character message Windows
// makes of the same stroke (a keypad digit with NumLock) must not overwrite it.
std::atomic<bool> g_swallow_char{false};

// The event's field text: 80 characters and an end mark.
struct FieldText {
    std::mutex m;
    std::array<char, kFieldChars + 1> text{};
};
FieldText& field_text() {
    static FieldText f;
    return f;
}

// Stops at the first NUL, at max or at the end of the span, so a text without an end mark is not
// read past its end.
std::size_t text_length(std::span<const char> text, std::size_t max) {
    std::size_t n = 0;
    while (n < text.size() && n < max && text[n] != '\0') ++n;
    return n;
}

ui::PendingEvent& ev() { return ui::pending_event(); }

// Writes scan, char and kind, then publishes the event.
void store_event(int scan, int chr, int kind, int ready) {
    // The order matters: the release store of ready comes last and pairs with the acquire load in
    // pump_take, so a reader that sees ready set also sees the scan, chr and kind written before
    // it.
    ui::PendingEvent& e = ev();
    e.scan.store(scan, std::memory_order_relaxed);
    e.chr.store(chr, std::memory_order_relaxed);
    e.kind.store(kind, std::memory_order_relaxed);
    e.ready.store(ready, std::memory_order_release);
    ui::event_stored();
}

// Leaves scan and chr as they are. WM_KEYDOWN relies on this, as it stores both before it decides
// whether the stroke is an event.
void store_kind(int kind, int ready) {
    ui::PendingEvent& e = ev();
    e.kind.store(kind, std::memory_order_relaxed);
    e.ready.store(ready, std::memory_order_release);
    ui::event_stored();
}

ui::Hwnd frame_handle() {
    std::lock_guard g(module().m);
    // Before set-up there is no recorded frame, so the frame window known to the ui layer is used.
    return module().s.frame != 0 ? module().s.frame : ui::frame_window();
}

ui::Hmenu current_menu() { return ui::get_menu(frame_handle()); }

bool grey(int id) {
    const int st = ui::menu_item_state(current_menu(), id);
    // A negative state counts as not grey, so a shortcut whose item has no state is still sent.
    return st >= 0 && (static_cast<std::uint32_t>(st) & MF_GRAYED) != 0;
}

void send_command(int id) { ui::send_message(frame_handle(), WM_COMMAND, static_cast<ui::WParam>(id), 0); }

ui::LResult pass_on(const std::atomic<ui::WndProc>& previous, ui::Hwnd h, std::uint32_t message, ui::WParam w,
                    ui::LParam l) {
    ui::WndProc p = previous.load();
    return p ? p(h, message, w, l) : 0;
}

// ---- outside programs ----

std::vector<pid_t>& started_tools() {
    static std::vector<pid_t> pids;
    return pids;
}

// Starts program with its arguments, without a shell, in a session of its own; the
// search path is asked only when `search_path` (a program given as a host path
// otherwise).
void start_tool(const std::string& program, const std::vector<std::string>& args, bool search_path = true) {
    // The list has no lock of its own, so tools must be started from one thread; here that is the
    // one running FrameWndProc.
    std::vector<pid_t>& pids = started_tools();
    // waitpid with WNOHANG gives 0 only while the child still runs. An ended child is collected
    // here and one that can no longer be waited for is dropped, so finished tools do not stay
    // behind as zombies beyond the next start.
    std::erase_if(pids, [](pid_t p) { return ::waitpid(p, nullptr, WNOHANG) != 0; });

    pid_t pid = 0;
    win::SpawnRequest request;
    request.program = program;
    request.args = args;
    request.search_path = search_path;
    if (const int rc = win::spawn_detached(request, pid); rc != 0) {
        std::fprintf(stderr, "orv: %s cannot be started: %s\n", program.c_str(), std::strerror(rc));
        return;
    }
    pids.push_back(pid);
}

std::string ini_setting(const char* key) { return profile_string("pfade", key, "", "orvalis.ini", 257); }

std::string help_root() { return profile_string("pfade", "helpRoot", "DeFaUlT", "orvalis.ini", 257); }

void open_help(const std::string& root, const std::string& name) {
    const std::string viewer = ini_setting(kHelpViewerKey);
    if (viewer.empty()) return;
    const std::string file = root + "\\" + name;
    const MappedName mapped = map_name(file);
    // A name without a host file, or one that maps to the null device, ends the request before the
    // viewer is looked up.
    if (mapped.status != 0 || mapped.null_device) {
        std::fprintf(stderr, "orv: the help file %s has no place on this host (status %d)\n", file.c_str(),
                     mapped.status);
        return;
    }
    // The viewer is found as the programs of the suite are: a name from a file never
    // starts whatever the search path offers.
    std::string why;
    const std::string program = kernutil::find_configured_program(viewer, why);
    if (program.empty()) {
        std::fprintf(stderr, "orv: the help viewer cannot be started: %s\n", win::oem_to_utf8(why).c_str());
        return;
    }
    start_tool(program, {mapped.host}, false);
}

void program_help() {
    const std::string root = help_root();
    std::string section;
    {
        std::lock_guard g(module().m);
        section = module().s.module;
    }
    while (!section.empty() && section.back() == ' ') section.pop_back();
    // The module code, freed of its trailing blanks, is the section of helporvl.ini; without a
    // name entry there, kHelpFile0000 is opened.
    const std::string name = profile_string(section, "name", kHelpFile0000, root + "\\helporvl.ini", 81);
    open_help(root, name);
}

void calculator() {
    const std::string program = ini_setting(kCalculatorKey);
    if (!program.empty()) start_tool(program, {});
}

// ---- clipboard ----

void copy_field() {
    std::string oem;
    {
        FieldText& f = field_text();
        std::lock_guard g(f.m);
        oem.assign(f.text.data(), text_length(f.text, kFieldChars - 1));
    }
    std::u32string u;
    for (char c : oem) {
        const char32_t x = oem_to_unicode(static_cast<unsigned char>(c));
        // A character that does not survive the way to the Windows code page and back is replaced
        // by a question mark, so the clipboard gets only characters that code page can hold.
        u.push_back(windows_to_unicode(unicode_to_windows(x)) == x ? x : U'?');
    }
    if (!ui::clipboard_set_text(utf32_to_utf8(u))) {
        ui::message_box(ui::child_window(), "Otvorenie Clipboardu", "CHYBA !!!", MB_OK);
    }
}

void paste_field() {
    std::optional<std::string> t = ui::clipboard_text();
    if (!t) return;
    std::string w = utf8_to_windows(*t);
    // The cut to 80 characters keeps the end mark inside the array: at full length it lands on
    // index 80, the last of the 81.
    if (w.size() > kFieldChars) w.resize(kFieldChars);
    {
        FieldText& f = field_text();
        std::lock_guard g(f.m);
        std::copy(w.begin(), w.end(), f.text.begin());
        f.text[w.size()] = '\0';
    }
    // Stored only after the text is in place, because pump_take copies the field text as soon as
    // it sees the event.
    store_event(13, 0, EV_PASTE, CMD_PASTE);
}

// ---- dialogs of the menu ----

void about() {
    std::intptr_t library;
    std::string code;
    ui::Hwnd frame;
    {
        std::lock_guard g(module().m);
        library = module().s.library;
        code = module().s.module;
        frame = module().s.frame;
    }
    std::optional<ui::DialogTemplate> t = res::dialog_template(library, res::DLG_ABOUT);
    if (!t) {
        kernutil::Error_Message("Die Dialogvorlage 103 fehlt in orv_res.dll.");
        return;
    }
    // The number comes from the third to fifth characters of the module code and ends at the first
    // non-digit. For example, "AB123" gives 123 and the dialog receives 123 - 64 = 59; "AB7" gives
    // 7 and the dialog receives -57.
    int number = 0;
    for (std::size_t i = 2; i < 5 && i < code.size(); ++i) {
        if (code[i] < '0' || code[i] > '9') break;
        number = number * 10 + (code[i] - '0');
    }
    ui::dialog_box(*t, frame, kernutil::AboutOrvalisQuickWinDlg, number - 64);
}

void project_dialog() {
    std::function<bool()> hook;
    {
        std::lock_guard g(module().m);
        hook = module().hooks.project_dialog;
    }
    // Without a hook, or when it answers false, no event is stored and the program goes on
    // waiting.
    if (hook && hook()) store_event(27, 0, EV_PROJECT, CMD_PROJECT);
}

void load_transfer() {
    std::function<int()> hook;
    {
        std::lock_guard g(module().m);
        hook = module().hooks.load_transfer;
    }
    if (!hook) return;
    // The hook's answer chooses the event: the two transfer kinds differ in their ready word as
    // well, and any other answer stores nothing. CMD_LOAD_TRANSFER_2 serves here as a ready word;
    // FrameWndProc has no case for it as a command.
    const int r = hook();
    if (r == EV_TRANSFER_NEGATIVE) store_event(13, 0, EV_TRANSFER_NEGATIVE, CMD_LOAD_TRANSFER);
    else if (r == EV_TRANSFER_POSITIVE) store_event(13, 0, EV_TRANSFER_POSITIVE, CMD_LOAD_TRANSFER_2);
}

// Entry k - 1 belongs to record[k] of a MenuStates, in saving as in restoring, so a changed order
// or length must fit both loops and the record.
constexpr std::array<int, 7> kSavedCommands = {CMD_SAVE, CMD_PROJECT, CMD_COPY, CMD_PASTE,
                                               CMD_LOAD_TRANSFER, CMD_HELP, CMD_LOAD_TRANSFER_2};

// The frame lost its menu with the restore: a fresh menu 102 with the old grey states.
void system_restore(ui::Hwnd h, std::uint32_t message, ui::WParam w, ui::LParam l) {
    MenuStates saved;
    ui::Hmenu old = current_menu();
    // The states must be read before the message is passed on, since afterwards the menu they come
    // from may be gone.
    SaveMenuStates(old, saved);
    pass_on(g_previous_frame, h, message, w, l);
    std::intptr_t library;
    {
        std::lock_guard g(module().m);
        library = module().s.library;
    }
    ui::Hwnd frame = frame_handle();
    // The old menu is taken off the frame before it is destroyed, so the window does not keep a
    // dead handle.
    ui::set_menu(frame, 0);
    if (old) ui::destroy_menu(old);
    ui::Hmenu menu = res::load_menu(library, res::MENU_MAIN);
    {
        std::lock_guard g(module().m);
        // Recorded even when loading failed; the frame then stays without a menu and the recorded
        // handle is 0.
        module().s.menu = menu;
    }
    if (menu == 0) return;
    ui::set_menu(frame, menu);
    RestoreMenuStates(menu, saved);
}

}  // namespace

// ------------------------------------------------------------------ set-up

int SubclassWindows(ui::Hwnd frame, ui::Hwnd child, std::intptr_t library, ui::Hmenu menu, int xpixels,
                    int ypixels, int resolution_class, std::string_view module_code, std::string_view planpath) {
    {
        std::lock_guard g(module().m);
        WindowModuleState& s = module().s;
        s.frame = frame;
        s.child = child;
        s.library = library;
        s.menu = menu;
        // The class and the pixel sizes are kept as 16-bit values, so anything above 32767 does
        // not keep its value.
        s.class16 = static_cast<std::int16_t>(resolution_class);
        s.xpixels16 = static_cast<std::int16_t>(xpixels);
        s.ypixels16 = static_cast<std::int16_t>(ypixels);
        // Without a menu the set-up ends here: handles and sizes are recorded, but module code,
        // plan path, project lock and window procedures stay as they were. The result is 0 in this
        // case too.
        if (menu == 0) return 0;
        // At most five characters are kept, fewer when a NUL comes earlier; about() takes its
        // number from them.
        s.module = std::string(module_code.substr(0, text_length(module_code, 5)));
        s.planpath = std::string(planpath.substr(0, text_length(planpath, planpath.size())));
    }
    g_project_lock = 1;
    // A second set-up must not remember its own procedures as the run time's.
    if (ui::WndProc p = ui::window_proc(frame); p != FrameWndProc) g_previous_frame = p;
    if (ui::WndProc p = ui::window_proc(child); p != ChildWndProc) g_previous_child = p;
    g_swallow_char = false;
    // Installed only after the previous procedures are remembered, because from this moment
    // messages may arrive that have to be passed on to them.
    ui::set_window_proc(frame, FrameWndProc);
    ui::set_window_proc(child, ChildWndProc);
    // The load transfer is offered only by a field that asks for it (its entry enables it).
    for (int id : {CMD_LOAD_TRANSFER, CMD_LOAD_TRANSFER_2})
        ui::enable_menu_item(menu, id, MF_GRAYED | MF_DISABLED);
    return 0;
}

void set_window_command_hooks(WindowCommandHooks hooks) {
    std::lock_guard g(module().m);
    // Replaces the whole set, so a hook left empty in the argument is removed; the two setters
    // below change one hook and keep the other.
    module().hooks = std::move(hooks);
}

void set_project_dialog_hook(std::function<bool()> hook) {
    std::lock_guard g(module().m);
    module().hooks.project_dialog = std::move(hook);
}

void set_load_transfer_hook(std::function<int()> hook) {
    std::lock_guard g(module().m);
    module().hooks.load_transfer = std::move(hook);
}

WindowModuleState window_module_state() {
    std::lock_guard g(module().m);
    // The caller gets a copy made under the lock, which later changes do not touch.
    return module().s;
}

int project_change_lock() { return g_project_lock.load(); }
void set_project_change_lock(int value) { g_project_lock = value; }
std::int32_t field_binding_number() { return g_binding.load(); }
void set_field_binding_number(std::int32_t number) { g_binding = number; }

// ------------------------------------------------------------------ child window

ui::LResult ChildWndProc(ui::Hwnd h, std::uint32_t message, ui::WParam w, ui::LParam l) {
    ui::PendingEvent& e = ev();
    std::uint32_t lp = static_cast<std::uint32_t>(l);
    const int scan = lparam_scan(lp);
    const int code = static_cast<int>(w);

    switch (message) {
        case WM_KEYDOWN: {
            g_swallow_char = false;
            // Stored even when the stroke makes no event yet: the character message of keypad
            // Enter or "/" reads the pair back to recognise its key.
            e.scan.store(scan, std::memory_order_relaxed);
            e.chr.store(code, std::memory_order_relaxed);
            if (lparam_flags_byte(lp) == 1) {
                // Keypad Enter and "/" wait for their character message.
                if ((scan == 28 && code == 13) || (scan == 53 && code == 111)) return 0;
                store_kind(EV_KEY, WM_KEYDOWN);
                return 0;
            }
            switch (scan) {
                // The keys of the numeric block that double as cursor keys. 74, 76 and 78 (minus,
                // 5 and plus) are missing on purpose, as they have no cursor meaning and arrive as
                // characters.
                case 71: case 72: case 73: case 75: case 77:
                case 79: case 80: case 81: case 82: case 83:
                    store_kind(EV_KEY, WM_KEYDOWN);
                    g_swallow_char = true;
                    return 0;
                default: break;
            }
            // F1 is an event of its own, while F11 and F12 become menu commands, F11 only while
            // Save is not grey. Other keys end here without an event and are left to their
            // character message.
            if (code == VK_F1) store_kind(EV_KEY, WM_KEYDOWN);
            else if (code == VK_F11 && !grey(CMD_SAVE)) send_command(CMD_SAVE);
            else if (code == VK_F12) send_command(CMD_PROJECT);
            return 0;
        }
        case WM_CHAR: {
            // The exchange also clears the flag, so one key-down swallows at most one character.
            if (g_swallow_char.exchange(false)) return 0;
            if (lp & KF_ALTDOWN) {
                e.kind.store(EV_ALTGR, std::memory_order_relaxed);
                lp &= ~KF_ALTDOWN;
            }
            const int flags = lparam_flags_byte(lp);
            if (flags == 0) {
                if (scan == 15 && code == 9) store_event(9, 0, EV_KEY, WM_CHAR);
                else if (code == 3) send_command(CMD_COPY);
                else if (code == 22) send_command(CMD_PASTE);
                else if (code == 12) {
                    if (!grey(CMD_LOAD_TRANSFER)) send_command(CMD_LOAD_TRANSFER);
                } else if (code == 9) {
                    if (!grey(CMD_HELP_FILE_0104)) send_command(CMD_HELP_FILE_0104);
                } else if ((code >= 32 && code != 127) || code == 8 || code == 13 || code == 27) {
                    // Printable characters, backspace, Enter and Escape pass; the remaining
                    // control codes and 127 are dropped without an event.
                    store_event(scan, code, EV_CHAR, WM_CHAR);
                }
            } else if (flags == 1) {
                // The pair left by the key-down decides. Keypad Enter keeps 28 and 13, while "/"
                // is reported with scan 8 and character 47 instead of its own 53 and 111.
                const int s0 = e.scan.load(std::memory_order_relaxed);
                const int c0 = e.chr.load(std::memory_order_relaxed);
                if (s0 == 28 && c0 == 13) store_event(28, 13, EV_CHAR, WM_CHAR);
                else if (s0 == 53 && c0 == 111) store_event(8, 47, EV_CHAR, WM_CHAR);
            }
            return 0;
        }
        case WM_SYSKEYDOWN: {
            g_swallow_char = false;
            if (code >= VK_NUMPAD0 && code <= VK_NUMPAD0 + 9) {
                const int digit = code - VK_NUMPAD0;
                // The keypad digits lie in rows with their own scan codes, and the addend of each
                // row brings them to 120-129 in the order 1 to 9, 0. Keypad 1 has scan 79 and
                // gives 79 + 41 = 120, keypad 7 gives 71 + 55 = 126, keypad 0 gives 82 + 47 = 129.
                // WM_SYSCHAR yields the same numbers for the upper digit row, so the program need
                // not tell the two apart.
                const int add = digit == 0 ? 47 : digit <= 3 ? 41 : digit <= 6 ? 48 : 55;
                store_event(scan + add, code - 48, EV_ALT, WM_SYSKEYDOWN);
                return 0;
            }
            return pass_on(g_previous_child, h, message, w, l);
        }
        case WM_SYSCHAR: {
            if (code != 18 && lparam_flags_byte(lp) == 32) {
                int s = scan;
                // The upper row moves up by 118: key 1 with scan 2 becomes 120 and key 0 with scan
                // 11 becomes 129. Scans 21 and 44, the keys on which German and American keyboards
                // exchange Y and Z, are swapped.
                if (s < 13) s += 118;
                else if (s == 44) s = 21;
                else if (s == 21) s = 44;
                store_event(s, code, EV_ALT, WM_SYSCHAR);
            }
            return 0;
        }
        case WM_TIMER:
            // The timer sets command and leaves ready alone, so it cannot displace a key or mouse
            // event; pump_take looks at command only when ready is 0.
            e.command.store(EV_TIMER, std::memory_order_release);
            ui::event_stored();
            return 0;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP: {
            // Position and buttons go in before the message number, whose release store pairs with
            // the exchange in GetMouseEvent. A newer mouse message overwrites one not yet fetched.
            e.mouse_wparam.store(static_cast<std::uint32_t>(w), std::memory_order_relaxed);
            e.mouse_lparam.store(lp, std::memory_order_relaxed);
            e.mouse_message.store(static_cast<std::int32_t>(message), std::memory_order_release);
            // A key event already stored keeps its kind.
            std::int32_t none = 0;
            e.kind.compare_exchange_strong(none, EV_MOUSE, std::memory_order_relaxed);
            // The ready word becomes EV_MOUSE even when an earlier key event has kept its kind.
            e.ready.store(EV_MOUSE, std::memory_order_release);
            ui::event_stored();
            return 0;
        }
        case WM_KEYUP:
            g_swallow_char = false;
            return pass_on(g_previous_child, h, message, w, l);
        default:
            return pass_on(g_previous_child, h, message, w, l);
    }
}

// ------------------------------------------------------------------ frame window

ui::LResult FrameWndProc(ui::Hwnd h, std::uint32_t message, ui::WParam w, ui::LParam l) {
    if (message == WM_SYSCOMMAND) {
        // Windows uses the low four bits of the command for itself, so they are masked off before
        // comparing: 0xF063 becomes 0xF060, which is SC_CLOSE.
        const std::uint32_t command = static_cast<std::uint32_t>(w) & 0xFFF0;
        if (command == SC_CLOSE) {
            // The window is not closed here. The program receives an Escape character, and only
            // the ready word kSystemClose sets it apart from a real one; ending is left to the
            // program.
            store_event(27, 0, EV_CHAR, kSystemClose);
            return 0;
        }
        if (command == SC_RESTORE) {
            system_restore(h, message, w, l);
            return 0;
        }
        return pass_on(g_previous_frame, h, message, w, l);
    }
    if (message != WM_COMMAND) return pass_on(g_previous_frame, h, message, w, l);

    switch (loword(w)) {
        case CMD_END: store_event(27, 0, EV_CHAR, kSystemClose); break;
        case CMD_COPY: copy_field(); break;
        case CMD_PASTE: paste_field(); break;
        // The menu item yields the same scan, code and kind as the F1 key, and only the ready word
        // differs.
        case CMD_HELP: store_event(59, VK_F1, EV_KEY, CMD_HELP); break;
        case CMD_HELP_FILE_0012: open_help(help_root(), kHelpFile0012); break;
        case CMD_HELP_FILE_0104: open_help(help_root(), kHelpFile0104); break;
        case CMD_HELP_FILE_0011: open_help(help_root(), kHelpFile0011); break;
        case CMD_HELP_PROGRAM: program_help(); break;
        case CMD_CALCULATOR: calculator(); break;
        case CMD_SAVE: store_kind(EV_SAVE, CMD_SAVE); break;
        case CMD_PROJECT: project_dialog(); break;
        case CMD_LOAD_TRANSFER: load_transfer(); break;
        case CMD_ABOUT: about(); break;
        default: return pass_on(g_previous_frame, h, message, w, l);
    }
    return 0;
}

// ------------------------------------------------------------------ program thread

void pump_begin(std::span<const char> text) {
    ui::PendingEvent& e = ev();
    // Whatever was stored and not taken before this point is discarded. The kind must go back to 0
    // as well, or the next mouse message could not enter EV_MOUSE.
    e.ready.store(0, std::memory_order_relaxed);
    e.scan.store(0, std::memory_order_relaxed);
    e.chr.store(0, std::memory_order_relaxed);
    e.kind.store(0, std::memory_order_relaxed);
    e.command.store(0, std::memory_order_relaxed);
    {
        FieldText& f = field_text();
        std::lock_guard g(f.m);
        const std::size_t n = text_length(text, kFieldChars);
        // Lays out the current field content for Copy to read and Paste to replace while the
        // program waits.
        std::copy_n(text.begin(), n, f.text.begin());
        f.text[n] = '\0';
    }
    e.mouse_message.store(kNoMouseMessage, std::memory_order_release);
}

int pump_take(std::int32_t& scan, std::int32_t& chr, std::int32_t& kind, std::span<char> text, int timeout_ms) {
    ui::PendingEvent& e = ev();
    ui::wait_for_event(timeout_ms);
    // A key, mouse or menu event goes before a timer tick. The event is not cleared here but by
    // the next pump_begin, so a second take without one can deliver it again.
    if (e.ready.load(std::memory_order_acquire) != 0) {
        scan = e.scan.load(std::memory_order_relaxed);
        chr = e.chr.load(std::memory_order_relaxed);
        kind = e.kind.load(std::memory_order_relaxed);
        FieldText& f = field_text();
        std::lock_guard g(f.m);
        const std::size_t n = std::min(text_length(f.text, kFieldChars), text.size());
        std::copy_n(f.text.begin(), n, text.begin());
        // A text that fills the caller's buffer completely gets no end mark.
        if (n < text.size()) text[n] = '\0';
        return 1;
    }
    if (const int c = e.command.load(std::memory_order_acquire); c != 0) {
        // For a timer tick only the kind is written; scan, chr and text keep the caller's values.
        kind = c;
        return 1;
    }
    return 0;
}

int PumpMessages(std::int32_t& scan, std::int32_t& chr, std::int32_t& kind, std::span<char> text) {
    // The same buffer goes both ways: its content is laid out as the field text and, on a key,
    // mouse or menu event, overwritten with the possibly pasted result.
    pump_begin(text);
    return pump_take(scan, chr, kind, text);
}

void GetMouseEvent(std::int32_t& x, std::int32_t& y, std::int32_t& button) {
    ui::PendingEvent& e = ev();
    // Taking the message also resets it, so each one is reported once; a call with no new message
    // falls to the default branch and asks for the present position and buttons.
    const std::int32_t message = e.mouse_message.exchange(kNoMouseMessage, std::memory_order_acq_rel);
    const std::uint32_t wp = e.mouse_wparam.load(std::memory_order_relaxed);
    const std::uint32_t lp = e.mouse_lparam.load(std::memory_order_relaxed);
    switch (message) {
        // Compared for equality, not as a bit: a move with the left button and Ctrl held gives -1,
        // not 1.
        case WM_MOUSEMOVE: button = wp == MK_LBUTTON ? 1 : -1; break;
        case WM_LBUTTONDOWN: button = 1; break;
        case WM_LBUTTONUP:
        // The right button counts when it is released: pressing it reports 0, letting it go
        // reports 2.
        case WM_RBUTTONDOWN: button = 0; break;
        case WM_RBUTTONUP: button = 2; break;
        default: {
            const ui::MouseNow now = ui::mouse_now();
            x = now.x;
            y = now.y;
            button = 0;
            if (now.left_down) button = 1;
            // Tested after the left button, so the right one wins when both are down, but only if
            // it was pressed anew since the last query.
            if (now.right_down && now.right_pressed_since_last_query) button = 2;
            return;
        }
    }
    x = lparam_x(lp);
    y = lparam_y(lp);
}

void Menitm(int mode, int id) {
    // Mode 0 greys the item and mode 1 enables it; any other value changes nothing.
    if (mode != 0 && mode != 1) return;
    ui::enable_menu_item(current_menu(), id, mode == 0 ? (MF_GRAYED | MF_DISABLED) : MF_ENABLED);
}

void Mensav(int mode) { Menitm(mode, CMD_SAVE); }

void SaveMenuStates(ui::Hmenu menu, MenuStates& record) {
    // The record is used from index 1 to 7, hence k - 1 for the command table.
    for (int k = 1; k <= 7; ++k) record[k] = ui::menu_item_state(menu, kSavedCommands[static_cast<std::size_t>(k - 1)]);
}

void RestoreMenuStates(ui::Hmenu menu, const MenuStates& record) {
    for (int k = 1; k <= 7; ++k) {
        // A negative entry means that saving found no state for the item, so there is nothing to
        // put back.
        if (record[k] < 0) continue;
        // Only the grey and disabled bits are carried over; other state bits are dropped, and a
        // result of 0 enables the item.
        ui::enable_menu_item(menu, kSavedCommands[static_cast<std::size_t>(k - 1)],
                             static_cast<std::uint32_t>(record[k]) & (MF_GRAYED | MF_DISABLED));
    }
}

}  // namespace orv::mask
