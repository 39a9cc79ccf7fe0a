// User identity, decimal separator, messages, table-frame geometry, page settings and
// the program starters of the general library's stand-in.
#include "outside/kernutil.h"

#include "outside/kernutil_detail.h"
#include "platform/io/iostat.h"
#include "platform/win/charset.h"
#include "platform/win/filenames.h"
#include "platform/win/hostpath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

namespace orv::kernutil {

namespace detail {

// The NUL is looked for first, so blanks in front of it become trailing ones and are removed too:
// "AB", two blanks, a NUL and more text give "AB". A text of blanks gives an empty string.
std::string cut_text(std::string_view text) {
    const auto nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

// A status of 0 guarantees a non-empty host path. The null device and an empty name are turned
// away with IOS_BAD_NAME, so a caller needs to test the status alone.
Host map_windows_name(const std::string& windows_name) {
    if (windows_name.empty()) return {io::IOS_BAD_NAME, {}};
    const win::MappedName m = win::map_name(windows_name);
    if (m.status != 0) return {m.status, {}};
    if (m.null_device || m.host.empty()) return {io::IOS_BAD_NAME, {}};
    return {0, m.host};
}

// Answers an empty string on success and otherwise a finished reason with path and status. Nothing
// is shown here; the caller puts the reason into its own message.
std::string write_file_whole(const std::string& path, const std::string& text) {
    const int st = win::replace_host_file(path, text);
    if (st == 0) return {};
    return path + ": " + io::iostat_text(st) + " (E/A-Status " + std::to_string(st) + ")";
}

void report(const std::string& text) { Error_Message(text); }

}  // namespace detail

namespace {

// Not recursive, so hooks and the message sink are copied under the lock and called after it is
// released. Calling one while the lock is held would deadlock as soon as it used a function of
// this file that locks.
std::mutex g_mutex;  // guards every setting and hook below
// Empty means that no test name is set and get_name asks for the login name.
std::string g_test_user;
char g_separator = '.';
MessageSink g_sink;
CenterHook g_center;
StarterHooks g_starters;
// Grows with each request that finds no hook, until clear_recorded_requests empties it.
std::vector<RecordedRequest> g_requests;

constexpr std::size_t kNameLength = 50;

// Sources in order: ORV_USER, the password entry of the effective user, then USER and LOGNAME.
// Empty values are passed over, and an empty result leaves the substitute name to get_name. All
// names are turned from UTF-8 into the OEM character set.
std::string login_name() {
    if (const char* env = std::getenv("ORV_USER"); env && *env) return win::utf8_to_oem(env);
    // The strings in pw point into this buffer, so it has to live until the name is converted. An
    // entry that needs more than 4096 bytes makes the call fail, and the environment is tried
    // instead.
    char buffer[4096];
    struct passwd pw {};
    struct passwd* result = nullptr;
    // The call also returns 0 when the user has no entry; result is then null, hence the separate
    // test.
    if (getpwuid_r(geteuid(), &pw, buffer, sizeof buffer, &result) == 0 && result && result->pw_name &&
        *result->pw_name)
        return win::utf8_to_oem(result->pw_name);
    for (const char* var : {"USER", "LOGNAME"})
        if (const char* env = std::getenv(var); env && *env) return win::utf8_to_oem(env);
    return {};
}

int default_sink(MessageKind, WindowHandle, const std::string& text) {
    std::string line = text;
    // Line breaks become blanks so that each message stays on one line of the error output. The
    // text arrives in the OEM character set and is converted for the terminal.
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    std::fprintf(stderr, "kernutil: %s\n", win::oem_to_utf8(line).c_str());
    // The fixed answer a caller of Error_Message gets when no sink is set.
    return 1;
}

int send(MessageKind kind, WindowHandle owner, const std::string& text) {
    MessageSink sink;
    {
        // The block ends the lock before the sink runs, so a sink may itself send a message or set
        // a new sink.
        std::lock_guard lock(g_mutex);
        sink = g_sink;
    }
    return sink ? sink(kind, owner, text) : default_sink(kind, owner, text);
}

// German words for the I/O statuses the file layer answers.
const char* status_words(int iostat) {
    // A status without words gives a null pointer, and open_error_text then prints the number
    // alone.
    switch (iostat) {
        case io::IOS_OK: return "Datei nicht vorhanden";
        case io::IOS_EOF: return "Dateiende";
        case io::IOS_DRIVE_NOT_READY: return "Laufwerk nicht bereit";
        case io::IOS_ACCESS_DENIED: return "Zugriff verweigert";
        case io::IOS_EXISTS: return "Datei existiert bereits";
        case io::IOS_NOT_FOUND: return "Datei nicht vorhanden";
        case io::IOS_NAME_TOO_LONG: return "Dateiname zu lang";
        case io::IOS_BAD_NAME: return "unzul\x84ssiger Dateiname";
        // The literal is split because a hex escape takes in all hex digits that follow: without
        // the break the two letters f would become part of the character code. The same holds
        // before c, d and b elsewhere.
        case io::IOS_NOT_OPEN: return "Datei nicht ge\x94""ffnet";
        case io::IOS_SHORT_RECORD: return "Satz zu kurz";
        case io::IOS_PAST_END: return "Satz hinter dem Dateiende";
        case io::IOS_BAD_DATA: return "unlesbarer Wert";
        case io::IOS_BAD_FRAMING: return "Datei besch\x84""digt";
        case io::IOS_BAD_FORMAT: return "unzul\x84ssiges Format";
        case io::IOS_WRONG_ACCESS: return "unzul\x84ssiger Zugriff";
        case io::IOS_SYSTEM: return "Systemfehler";
        case io::IOS_RECORD_OVERFLOW: return "Satzl\x84nge \x81""berschritten";
        default: return nullptr;
    }
}

void record(RecordedRequest r) {
    // Indexed by the numeric value of the request kind, so the order must match the Request
    // enumeration; a new kind needs its name at the same place.
    const char* names[] = {"Run_Next_Program", "Run_Next_Windows_Program", "Run_MDI_Window",
                           "SetForeground_OrvalisQXManager", "Aktualisieren_OrvalisQXManager",
                           "Create_Listen_der_Eingabe_Dialog"};
    std::fprintf(stderr, "kernutil: %s %s\n", names[static_cast<int>(r.kind)], win::oem_to_utf8(r.text).c_str());
    // Locked for the append alone, after the output. The request is moved here, so its text must
    // be printed before this point.
    std::lock_guard lock(g_mutex);
    g_requests.push_back(std::move(r));
}

}  // namespace

// ---------------------------------------------------------------------------------

std::string get_name() {
    std::string name;
    {
        std::lock_guard lock(g_mutex);
        // Copied under the lock, which is then released, as login_name reads the system and needs
        // none of the guarded values.
        name = g_test_user;
    }
    if (name.empty()) name = login_name();
    // A blank first character reads as "nobody" in a plan entry's lock text.
    const auto first = name.find_first_not_of(' ');
    // Leading blanks are cut and a name of nothing but blanks becomes empty, which the next line
    // replaces.
    name = first == std::string::npos ? std::string() : name.substr(first);
    if (name.empty()) name = "unbekannt";
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 32) c = '?';
    // Pads or cuts to exactly 50 characters: "unbekannt" gets 41 blanks.
    name.resize(kNameLength, ' ');
    return name;
}

// The caller must provide room for 50 characters. No end mark is written.
void get_name(char* name50) {
    const std::string name = get_name();
    std::memcpy(name50, name.data(), kNameLength);
}

// An empty or blank name switches back to the login name.
void set_user_name_for_tests(std::string_view name) {
    std::lock_guard lock(g_mutex);
    g_test_user = detail::cut_text(name);
}

char punkt_line() {
    std::lock_guard lock(g_mutex);
    return g_separator;
}

void punkt_line(char* one) { *one = punkt_line(); }

void set_decimal_separator(char separator) {
    std::lock_guard lock(g_mutex);
    // A NUL resets the separator to the point, so punkt_line never answers NUL.
    g_separator = separator == '\0' ? '.' : separator;
}

// ---------------------------------------------------------------------------------

void set_message_sink(MessageSink sink) {
    std::lock_guard lock(g_mutex);
    // An empty sink brings back the output on the error stream.
    g_sink = std::move(sink);
}

// Hands back the sink's answer. The text is cut at a NUL or at trailing blanks first, so
// fixed-width texts can be passed as they are.
int Error_Message(std::string_view text) { return send(MessageKind::Error, 0, detail::cut_text(text)); }

void mesbox(std::string_view text) { send(MessageKind::Notice, 0, detail::cut_text(text)); }

std::string open_error_text(std::string_view file_name, int iostat) {
    std::string text = "Fehler beim \x99""ffnen der Datei " + detail::cut_text(file_name) + "\r\n";
    if (const char* words = status_words(iostat))
        text += std::string(words) + " (E/A-Status " + std::to_string(iostat) + ")";
    else
        text += "E/A-Status " + std::to_string(iostat);
    return text;
}

void Error_Message_Openan(std::string_view file_name, int iostat) {
    send(MessageKind::OpenError, 0, open_error_text(file_name, iostat));
}

void Message_LockPosition(WindowHandle frame) {
    send(MessageKind::PositionLocked, frame, "Die Position wird zur Zeit von einem anderen Benutzer bearbeitet.");
}

void set_center_window_hook(CenterHook hook) {
    std::lock_guard lock(g_mutex);
    g_center = std::move(hook);
}

void Center_Window(WindowHandle dialog) {
    CenterHook hook;
    {
        std::lock_guard lock(g_mutex);
        hook = g_center;
    }
    // Without a hook the dialog stays where it is.
    if (hook) hook(dialog);
}

// ---------------------------------------------------------------------------------
// The frame routine places a point at a cell's top-left pixel + half a cell width
// + (half a cell height - 1) + the offset. The frame offsets put the outer frame on
// the cell edges, the same edges the scroll bar's frame uses; the three nested frames
// then lie inside the region. Cells by class: 8x14, 8x19, 10x24, 12x30; class 4 takes
// the scroll bar's own offsets.

namespace {

struct ClassGeometry {
    // Order x1, y1, x2, y2, as TAB_N1 hands them out: the left and top edge, then the right and
    // bottom edge.
    int frame[4];  // TAB_N1
};

// Indexed by resolution class. In class 0 a cell is 8x14, so the point starts at 4 and 6 pixels:
// -4 and -6 lead to pixel 0, 3 and 7 to the last pixels 7 and 13.
constexpr ClassGeometry kClasses[] = {
    {{-4, -6, 3, 7}},     // 640 x 350
    {{-4, -8, 3, 10}},    // 640 x 475
    {{-5, -11, 4, 12}},   // 800 x 600
    {{-6, -14, 5, 15}},   // 960 x 750
    {{-8, -19, 7, 18}},
};

const ClassGeometry& geometry(int resolution_class) {
    // An unknown class is drawn with the offsets of class 1, so the table is not read outside its
    // five rows.
    if (resolution_class < 0 || resolution_class > 4) return kClasses[1];
    return kClasses[resolution_class];
}

// Lines start on the frame's innermost pixel. Their right end is given relative to
// the column after the line's last column: the table routine takes 1 pixel off
// (2 without a scroll bar), so a line ends on the innermost frame pixel without a bar
// and one pixel short of the bar with one. The header separator is not shortened by
// the table routine, so its own offset is 2 pixels shorter.
int line_left(const ClassGeometry& g) { return g.frame[0] + 2; }
// Measured from the left offset, because the reference is the column after the last one. In class
// 1 lines run from -2 to -5, and the header separator in TAB_N2 ends at -7.
int line_right(const ClassGeometry& g) { return g.frame[0] - 1; }

}  // namespace

void TAB_N1(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2, int resolution_class) {
    const ClassGeometry& g = geometry(resolution_class);
    x1 = g.frame[0];
    y1 = g.frame[1];
    x2 = g.frame[2];
    y2 = g.frame[3];
}

void TAB_N2(std::int32_t& x1, std::int32_t& x2, int resolution_class) {
    const ClassGeometry& g = geometry(resolution_class);
    x1 = line_left(g);
    x2 = line_right(g) - 2;
}

void TAB_N3(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2, int resolution_class) {
    const ClassGeometry& g = geometry(resolution_class);
    x1 = line_left(g);
    y1 = 0;
    x2 = line_right(g);
    y2 = 0;
}

void TAB_N4(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2, int resolution_class) {
    TAB_N3(x1, y1, x2, y2, resolution_class);
}

// ---------------------------------------------------------------------------------

std::string page_settings_file() {
    std::string folder = win::windows_folder();
    // With no Windows folder known, the file name is relative to the current directory. The
    // separator is a slash because this is a host path.
    if (folder.empty()) return "orvpage.dat";
    if (folder.back() != '/') folder += '/';
    return folder + "orvpage.dat";
}

void RW_Page_dbs(int mode, int& continuous, int& next_page) {
    const std::string file = page_settings_file();
    if (mode == 1) {
        // Set before any test, so each early return below leaves the caller with valid values.
        continuous = 0;
        next_page = 1;
        // A missing file is the normal first use and gives the defaults without a message; one
        // that exists but cannot be opened is reported.
        if (::access(file.c_str(), F_OK) != 0) return;  // never written yet
        std::ifstream in(file);
        if (!in) {
            detail::report("Die Seiteneinstellungen " + file + " k\x94nnen nicht gelesen werden.");
            return;
        }
        std::string line;
        std::getline(in, line);
        std::istringstream fields(line);
        int c = 0;
        int n = 0;
        std::string rest;
        // Exactly two numbers are accepted. "1 12" passes, while "1 12 x" fails because a third
        // field could be read, and "2 5" because the first must be 0 or 1. The pair is taken or
        // refused as a whole, and the outputs are assigned after the test.
        if (!(fields >> c >> n) || (fields >> rest) || (c != 0 && c != 1) || n < 1 || n > 9999) {
            detail::report("Die Seiteneinstellungen " + file +
                           " sind besch\x84""digt; es gilt: keine fortlaufende Numerierung, Seite 1.");
            return;
        }
        continuous = c;
        next_page = n;
        return;
    }
    if (mode == 0) {
        // The same limits as on reading, so no pair is stored that a later read would refuse. On
        // refusal the existing file stays untouched.
        if ((continuous != 0 && continuous != 1) || next_page < 1 || next_page > 9999) {
            detail::report("Seiteneinstellungen nicht gespeichert: fortlaufend " + std::to_string(continuous) +
                           ", n\x84""chste Seite " + std::to_string(next_page) + " sind unzul\x84ssig.");
            return;
        }
        const std::string why =
            detail::write_file_whole(file, std::to_string(continuous) + " " + std::to_string(next_page) + "\n");
        if (!why.empty()) detail::report("Die Seiteneinstellungen k\x94nnen nicht gespeichert werden: " + why);
        return;
    }
    // For any other mode both arguments keep their values.
    detail::report("RW_Page_dbs: unbekannte Betriebsart " + std::to_string(mode));
}

// ---------------------------------------------------------------------------------

void set_starter_hooks(StarterHooks hooks) {
    std::lock_guard lock(g_mutex);
    // Replaces the whole set; a member left empty makes its request be recorded again.
    g_starters = std::move(hooks);
}

std::vector<RecordedRequest> recorded_requests() {
    std::lock_guard lock(g_mutex);
    return g_requests;
}

void clear_recorded_requests() {
    std::lock_guard lock(g_mutex);
    g_requests.clear();
}

namespace {
// Answers a copy, so the starters can call the hook without holding the lock.
StarterHooks hooks() {
    std::lock_guard lock(g_mutex);
    return g_starters;
}
}  // namespace

// A hook decides the result and nothing is recorded then. Without one the request is noted and
// counts as started, with answer 0. The other starters follow the same pattern.
int Run_Next_Program(std::string_view program) {
    const std::string name = detail::cut_text(program);
    if (auto h = hooks().run_next_program) return h(name);
    record({Request::RunNextProgram, name, {}, 0, {}});
    return 0;
}

int Run_Next_Windows_Program(std::string_view command_line, const std::vector<std::string>& args) {
    const std::string line = detail::cut_text(command_line);
    if (auto h = hooks().run_next_windows_program) return h(line, args);
    // The arguments are kept as given; only the command line is cut.
    record({Request::RunNextWindowsProgram, line, {}, 0, args});
    return 0;
}

int Run_MDI_Window(std::string_view listing_file) {
    const std::string file = detail::cut_text(listing_file);
    if (auto h = hooks().run_mdi_window) return h(file);
    record({Request::RunMdiWindow, file, {}, 0, {}});
    return 0;
}

void SetForeground_OrvalisQXManager() {
    if (auto h = hooks().set_foreground_manager) return h();
    record({Request::SetForegroundManager, {}, {}, 0, {}});
}

void Aktualisieren_OrvalisQXManager() {
    if (auto h = hooks().refresh_manager) return h();
    record({Request::RefreshManager, {}, {}, 0, {}});
}

void Create_Listen_der_Eingabe_Dialog(std::string_view module, WindowHandle frame, std::string_view position17) {
    const std::string mod = detail::cut_text(module);
    // The name field is fixed-width with an end mark; keep it whole.
    const std::string pos(position17.substr(0, 17));
    if (auto h = hooks().input_listing_dialog) return h(mod, frame, pos);
    record({Request::InputListingDialog, mod, pos, frame, {}});
}

}  // namespace orv::kernutil
