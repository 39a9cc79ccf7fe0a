/*
 * Holds the library's common areas as single instances and fills them when a main program starts.
 * Inialr takes the caller's identity, presets the areas, and then lets later sources overlay them
 * in a fixed order: versv, stapcom, steuern, the configuration and the footers of orvalsqx.ini.
 * Window and screen work goes through hooks, so the sequence also runs when none is set. The
 * pronamew and steuern routines use a unit number from the caller and report unreadable records
 * through the general library's error message. The text routines count columns from 1; the
 * start-up uses them to trim titles and footers.
 */
#include "masklib/services/startup.h"

#include "masklib/screen/bconf.h"
#include "masklib/services/chain.h"
#include "masklib/services/handover.h"
#include "masklib/services/openan.h"
#include "masklib/services/paths.h"
#include "masklib/services/plan.h"
#include "outside/kernutil.h"
#include "platform/io/iostat.h"
#include "platform/io/pathtable.h"
#include "platform/io/units.h"
#include "platform/win/charset.h"
#include "platform/win/ini.h"

#include <algorithm>
#include <cstring>

namespace orv::mask {

// ---------------------------------------------------------------------------------
// The areas

namespace {
// One instance of each area for the whole process. The accessors below return references, so a
// change made through one of them is seen by every later caller.
COMMAL g_commal;
COMPOS g_compos;
COMDRU g_comdru;
ORV_POS g_orv_pos;
WindowPosition g_window_position;
// Replaced as a whole by set_startup_hooks: a member left empty there falls back to its default,
// not to the hook that was set before.
StartupHooks g_hooks;
}  // namespace

COMMAL& commal() { return g_commal; }
COMPOS& compos() { return g_compos; }
COMDRU& comdru() { return g_comdru; }
ORV_POS& orv_pos() { return g_orv_pos; }
WindowPosition& window_position() { return g_window_position; }

// Puts the areas back to their initial values and drops the remembered position lock with them.
// The hooks are left connected, so a new Inialr can follow directly.
void reset_areas() {
    g_commal = COMMAL{};
    g_compos = COMPOS{};
    g_comdru = COMDRU{};
    g_orv_pos = ORV_POS{};
    g_window_position = WindowPosition{};
    forget_position_lock();
}

// ---------------------------------------------------------------------------------
// Hooks

void set_startup_hooks(StartupHooks hooks) { g_hooks = std::move(hooks); }

void run_exit_routine() {
    if (g_hooks.exit_routine) g_hooks.exit_routine();
}

// The exit routine has to run first, because end_program normally does not come back.
void stop_program() {
    run_exit_routine();
    end_program(0);
}

kernutil::WindowHandle frame_window() { return g_hooks.frame_window ? g_hooks.frame_window() : 0; }

namespace {

// Without a hook the answer is 0 and not -1, since Inialr takes -1 as the order to stop the
// program.
int window_setup(const std::string& title, const Chars<5>& module) {
    return g_hooks.window_setup ? g_hooks.window_setup(title, module) : 0;
}

void report(const std::string& text) { kernutil::Error_Message(text); }

}  // namespace

// ---------------------------------------------------------------------------------
// Text routines

int trimmed_length(int n, std::string_view text) {
    // n may be larger than the text; the scan then starts at the text's real end. The lower bound
    // of 1 holds even for an empty text, so a caller must check for that before it touches column
    // 1.
    int m = std::min(n, static_cast<int>(text.size()));
    while (m > 0 && (text[static_cast<std::size_t>(m - 1)] == ' ' || text[static_cast<std::size_t>(m - 1)] == '\0'))
        --m;
    return std::max(m, 1);
}

int Ilnblk(int n, std::span<char> text) {
    const int r = trimmed_length(n, std::string_view(text.data(), text.size()));
    // A result of 1 can mean a real character, a blank, a NUL or an empty text. The cast keeps
    // characters above 127 from counting as negative and so as control characters.
    if (r == 1 && !text.empty() && static_cast<unsigned char>(text[0]) < 32) text[0] = ' ';
    return r;
}

int Ilnblk(int n, std::string& text) { return Ilnblk(n, std::span<char>(text.data(), text.size())); }

// Scans backwards, so "a.b.c" gives 4. The answer 1 is ambiguous: no point at all, or a point in
// column 1.
int last_point(int n, std::string_view text) {
    const int m = std::min(n, static_cast<int>(text.size()));
    for (int i = m; i >= 1; --i)
        if (text[static_cast<std::size_t>(i - 1)] == '.') return i;
    return 1;
}

// With no control character the answer is n itself, even when the text is shorter than n, so it
// must not be used unchecked as an index into the text.
int control_length(int n, std::string_view text) {
    const int m = std::min(n, static_cast<int>(text.size()));
    for (int i = 1; i <= m; ++i)
        if (static_cast<unsigned char>(text[static_cast<std::size_t>(i - 1)]) < 32) return i - 1;
    return n;
}

// Both limits are exclusive, and a NaN on either side answers 0 because both comparisons fail.
int near_equal(float a, float b) {
    const float d = a - b;
    return (d < 0.0001f && d > -0.0001f) ? 1 : 0;
}

int char_index(int n, std::string_view text, char c) {
    const int m = std::min(n, static_cast<int>(text.size()));
    for (int i = 1; i <= m; ++i)
        if (text[static_cast<std::size_t>(i - 1)] == c) return i;
    return 0;
}

// n is a column count taken from trimmed_length. The 20 characters of the default footer give (76
// - 20) / 2 + 1 = 29 and fill columns 29 to 48. The loop also stops at the end of value, so an n
// that is too large leaves blanks.
Chars<80> centred_footer(std::string_view value, int n) {
    Chars<80> line;
    n = std::clamp(n, 0, 80);
    // A value of 78 to 80 characters would start left of column 1.
    const int start = std::max(1, (76 - n) / 2 + 1);
    for (int k = 0; k < n && start + k <= 80 && k < static_cast<int>(value.size()); ++k)
        line(start + k) = value[static_cast<std::size_t>(k)];
    return line;
}

// ---------------------------------------------------------------------------------
// Program names and the control file

bool program_code(const Chars<5>& module, int& code) {
    // All three digits are checked before code is written, so a false answer leaves code as it
    // was. "R.391" gives 391; characters 1 and 2 are not looked at.
    for (int i = 3; i <= 5; ++i)
        if (module(i) < '0' || module(i) > '9') return false;
    code = (module(3) - '0') * 100 + (module(4) - '0') * 10 + (module(5) - '0');
    return true;
}

namespace {

// Record program code - 64 of pronamew: two 12-character texts and the 30-character
// name. istat as Pronsl gives it.
bool read_pronamew(int unit, int& istat, const Chars<5>& module, Chars<30>& name, bool quiet) {
    int code = 0;
    if (!program_code(module, code)) {
        istat = 1;
        return false;
    }
    // The value passed in istat selects the kind of open: -1 is the quiet one, 0 the one that
    // reports. Openan then puts its result into the same variable.
    istat = quiet ? -1 : 0;
    Openan(unit, istat, 8, "pronamew", kOld, kUnformatted, kDirect, 58, 4);
    if (istat != 0) return false;
    Chars<12> first, second;
    Chars<30> got;
    // Code 65 is record 1. A smaller code would give a record number below 1, so it is answered as
    // past the end without a read.
    const int rec = code - 64;
    const io::IoResult r = rec >= 1 ? io::read_unf(unit, rec, {first.item(), second.item(), got.item()})
                                    : io::IoResult{io::IOS_PAST_END, unit, {}};
    // Closed before the result is judged, so the failure path does not leave the unit open. name
    // is assigned after a good read alone and otherwise keeps its old content.
    io::close(unit);
    if (!r.ok()) {
        report("Programmnamen pronamew: Satz " + std::to_string(rec) + " f\x81r " + module.str() +
               " nicht lesbar (E/A-Status " + std::to_string(r.status) + ").");
        istat = 2;
        return false;
    }
    name = got;
    return true;
}

}  // namespace

// Writes the first 30 characters; 31 to 50 stay as the caller had them. After a failed open istat
// holds the open's own status.
void Pronsl(int unit, int& istat, const Chars<5>& module, Chars<50>& title) {
    Chars<30> name;
    if (!read_pronamew(unit, istat, module, name, false)) return;
    std::copy_n(name.data(), 30, title.data());
    istat = 0;
}

void Prbezl(int unit, const Chars<5>& module, Chars<30>& name, int& istat, int /*spare*/) {
    Chars<30> got;
    // Blanked before the open, so each failure path returns a blank name and not the one from an
    // earlier call.
    name.blank();
    if (read_pronamew(unit, istat, module, got, true)) {
        name = got;
        istat = 0;
    }
}

// The parameter order differs from the line order: the third line goes to v4, the fourth to v5 and
// the fifth to v3. Ssteun uses the same arrangement, and both must change together.
int Lsteun(int& v1, int& v2, int& v3, int& v4, int& v5, int unit) {
    // Lines 1 to 5 go to v1, v2, v4, v5, v3.
    int* target[5] = {&v1, &v2, &v4, &v5, &v3};
    int first_failure = 0;
    for (int line = 1; line <= 5; ++line) {
        std::string text;
        io::IoResult r = io::read(unit, "(a)", {io::fixed(text, 80)});
        std::int32_t value = 0;
        int st = r.status;
        if (st == 0) {
            // The edit width follows the text: a line "24" padded to 80 columns has length 2 and
            // is read with "(i2)", so the padding stays out of the number.
            const int L = trimmed_length(80, text);
            const std::string fmt = "(i" + std::to_string(L) + ")";
            st = io::read_internal(text, fmt, {value});
        }
        // One message per call, for the first failure. After the end of the file there is nothing
        // more to read; after another error the loop goes on, so the remaining lines still reach
        // their own targets.
        if (st != 0) {
            if (first_failure == 0) {
                first_failure = st;
                report("Steuerdatei steuern: Zeile " + std::to_string(line) +
                       (st == io::IOS_EOF ? " fehlt." : " ist nicht lesbar (E/A-Status " + std::to_string(st) + ")."));
            }
            if (st == io::IOS_EOF) break;
            continue;
        }
        *target[line - 1] = value;
    }
    return first_failure;
}

int Ssteun(int v1, int v2, int v3, int v4, int v5, int unit) {
    const int line_value[5] = {v1, v2, v4, v5, v3};
    // All five values are checked before the first write, so one that does not fit cannot leave a
    // half-written file. The check also guarantees that the one- to three-column formats below
    // suffice.
    for (int v : line_value) {
        if (v < 0 || v > 999) {
            report("Steuerdatei steuern: der Wert " + std::to_string(v) +
                   " passt nicht in drei Stellen; die Datei bleibt unver\x84ndert.");
            return io::IOS_RECORD_OVERFLOW;
        }
    }
    for (int v : line_value) {
        Chars<5> text;
        const char* fmt = v < 10 ? "(I1)" : v < 100 ? "(I2)" : "(I3)";
        io::write_internal(std::span<char>(text.data(), 5), fmt, {v});
        const io::IoResult r = io::write(unit, "(A)", {text.item()});
        if (!r.ok()) {
            report("Steuerdatei steuern kann nicht geschrieben werden (E/A-Status " + std::to_string(r.status) + ").");
            return r.status;
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------------
// The start-up

namespace {

bool same_start(const Chars<5>& module, std::string_view code) { return module.view() == code; }

// Configuration values into the run state.
void configuration_words() {
    // Runs after stapcom has been read, because several entries set here lie in words 1 to 20,
    // which the hand-over fills as well; the configuration wins. It also replaces the presets of
    // kS1, kS2 and kConfigListing.
    COMDRU& d = comdru();
    auto value = [](int n) {
        std::int32_t v = 0;
        Lbcget(n, v);
        return v;
    };
    d.word[1] = value(14);
    d.word[2] = value(13);
    d.word[6] = value(16);
    d.word[10] = value(15);
    d.word[11] = value(11);
    d.word[13] = value(59);
    d.word[14] = value(60);
    d.word[21] = value(67);
    d.word[23] = value(68);
    d.word[24] = value(73);
    d.word[25] = value(72);
    d.word[kConfigListing] = value(10);
    d.word[kS1] = value(70);
    d.word[kS2] = value(71);
    // Order matters. With word 21 at 0 and word 23 at 5, word 21 first becomes 7, then 7 >= 5 sets
    // word 23 to 77. Tested the other way round, 5 would stay below 7.
    if (d.word[21] <= 1) d.word[21] = 7;
    if (d.word[21] >= d.word[23]) d.word[23] = 77;
    d.word[22] = 1;
    // Words 16 to 19 carry the bit patterns of floats. They are copied byte by byte into real 1 to
    // 4; an ordinary assignment would convert the integer value instead.
    for (int k = 1; k <= 4; ++k) std::memcpy(&d.real[k], &d.word[15 + k], sizeof(float));
}

// The listing footers from orvalsqx.ini.
void footers() {
    COMDRU& d = comdru();
    const std::string ini = "orvalsqx.ini";
    const std::string fuss1 =
        win::windows_to_oem(win::profile_string("Bueroname", "Fuss1", std::string(kDefaultFooter1), ini, 80));
    d.footer[1] = centred_footer(fuss1, trimmed_length(80, fuss1));
    const std::string fuss_n = win::profile_string("Bueroname", "Fuss_N", "KUNDE", ini, 80);
    // "KUNDE" is also the default, so a missing Fuss_N selects Fuss2 and Fuss3. Any other text
    // becomes the second footer itself and the third stays blank.
    if (fuss_n.compare(0, 5, "KUNDE") == 0) {
        const std::string fuss2 = win::profile_string("Bueroname", "Fuss2", " ", ini, 80);
        const std::string fuss3 = win::profile_string("Bueroname", "Fuss3", " ", ini, 80);
        d.footer[2] = centred_footer(fuss2, trimmed_length(80, fuss2));
        d.footer[3] = centred_footer(fuss3, trimmed_length(80, fuss3));
    } else {
        d.footer[2] = centred_footer(fuss_n, trimmed_length(80, fuss_n));
        d.footer[3].blank();
    }
}

// The version is kept in two areas; setting both here keeps the window title and the listing head
// in step.
void set_version(const Chars<5>& version) {
    commal().version = version;
    comdru().head_version = version;
}

}  // namespace

void Inialr(int layout1, int layout2, int layout3, int layout4, int layout5, const Chars<5>& module,
            const Array1<Chars<12>, 5>& programs, const Chars<50>& title, int name_length,
            std::string_view path_file, const Chars<5>& version_in, const Chars<10>& date,
            const Array1<Chars<5>, 5>& modules, int start_mode, int title_flag) {
    COMMAL& m = commal();
    COMPOS& p = compos();
    COMDRU& d = comdru();
    ORV_POS& o = orv_pos();

    o.plan_mode = (same_start(module, "R.391") || same_start(module, "R.392")) ? 1 : 0;
    p.direct_run = 0;
    o.text[1].blank();
    o.text[2].blank();
    o.word.fill(0);

    m.module = module;
    m.title = title;
    d.head_title = title;
    Chars<5> version = version_in;
    set_version(version);
    m.key_code = 0;
    m.module_index = 1;
    m.modules = modules;

    // Must precede Pfadx and each open below, which take their unit numbers from here.
    m.units = Units{};
    m.pages = 10;

    const int layout[5] = {layout1, layout2, layout3, layout4, layout5};
    for (int k = 0; k < 5; ++k) d.word[kLayoutWords[static_cast<std::size_t>(k)]] = layout[k];
    d.word[kS1] = 1;
    d.word[kS2] = 1;
    d.word[kFirstListing] = 1;
    d.word[kH] = 1;
    d.word[kI] = 1;
    d.word[kG] = 0;
    // The word array reaches below 0, so -3 and -2 are ordinary entries.
    for (int w : {-3, -2, 42, 43, static_cast<int>(kListingStarted), 54}) d.word[w] = 0;
    d.word[kConfigListing] = 24;
    for (int k = 1; k <= 10; ++k) d.slot[k] = k;
    for (int k = 1; k <= 40; ++k) d.word[k] = 0;

    {
        int istat = 0;
        Pfadx(m.units.startup, istat, name_length, path_file);
    }

    o.called_step = 0;
    const std::string letter = win::profile_string("Bueroname", "PrintVersionsBuchstabe", "NEIN", "orvalsqx.ini", 80);
    // Unless the entry says otherwise, the fifth character of the version is blanked, "12.3a"
    // becoming "12.3 ". This happens before versv is written, so the record gets the shortened
    // form too.
    if (letter.compare(0, 4, "NEIN") == 0) {
        version(5) = ' ';
        set_version(version);
    }

    // A program with its own version records it; a chain step reads it.
    bool read_hand_over = start_mode != 1;
    if (start_mode != 1 && !module.is_blank()) {
        int code = 0;
        if (!program_code(module, code) || code < 65) {
            wrong_call("*F*INIALR: Modulcode \"" + module.str() + "\"");
            return;
        }
        // The same numbering as in pronamew: module "R.391" uses record 327. The check above keeps
        // the number at 1 or higher.
        const int rec = code - 64;
        const int unit = m.units.startup;
        // Not the quiet open: a chain step without versv would run as a plain start and
        // take no position lock, so the open error ends the program.
        int istat = 0;
        Openan(unit, istat, 5, "versv", kOld, kUnformatted, kDirect, 15, 1);
        if (istat == 0) {
            if (!version.is_blank()) {
                const io::IoResult r = io::write_unf(unit, rec, {version.item(), date.item()});
                if (!r.ok())
                    report("Versionsdatei versv: Satz " + std::to_string(rec) +
                           " kann nicht geschrieben werden (E/A-Status " + std::to_string(r.status) + ").");
            } else {
                // A blank version marks a chain step, which takes over the version recorded for
                // its module code. If the record cannot be read the version stays blank, but the
                // run still counts as a called step.
                Chars<5> stored;
                Chars<10> stored_date;
                const io::IoResult r = io::read_unf(unit, rec, {stored.item(), stored_date.item()});
                if (r.ok()) {
                    version = stored;
                    set_version(version);
                } else {
                    report("Versionsdatei versv: Satz " + std::to_string(rec) + " f\x81r " + module.str() +
                           " nicht lesbar (E/A-Status " + std::to_string(r.status) + ").");
                }
                o.called_step = 1;
            }
            io::close(unit);
        } else {
            return;  // reached only when the end of the program was replaced
        }
    }

    WindowPosition& w = window_position();
    if (read_hand_over) {
        const int unit = m.units.startup;
        int istat = 0;
        Openan(unit, istat, 7, "stapcom", kOld, kFormatted, kSequential, 0, 1);
        // Cleared before the open is judged, so a stapcom that cannot be opened leaves no mark
        // from an earlier start.
        w.input_listing = 0;
        w.new_position = 0;
        if (istat == 0) {
            // These locals take hand-over values that the start-up does not keep; the other
            // arguments are filled directly in the areas.
            std::int32_t first_listing = 0, digit = 0;
            float writer_real = 0.0f;
            Chars<14> datafile_unused;
            Lstapcom(d.word[kFirstHandOver], d.words_1_20(), m.run_state, m.a, m.b, p.number, first_listing,
                     d.word[kG], d.word[kH], d.word[kI], p.name, p.text2, p.text1, datafile_unused, m.writer,
                     d.hand_over_real, writer_real, d.real[0], d.s3_s6(), d.footer[1], d.footer[2], digit, unit);
            if (m.run_state == 5) w.input_listing = 1;
            if (m.run_state == 1) w.new_position = 1;
        }
    }

    if (read_hand_over && start_mode != 2) {
        const int unit = m.units.startup;
        int istat = 0;
        Openan(unit, istat, 7, "steuern", kOld, kFormatted, kSequential, 0, 2);
        if (istat == 0) {
            int v2 = 0, v3 = 0, v4 = 0, v5 = 0;
            Lsteun(m.pages, v2, v3, v4, v5, unit);
            io::close(unit);
        }
        std::int32_t number = 0;
        istat = 0;
        Lposn(unit, istat, number, p.name, p.text1, p.text2, p.code);
        // Drops the number from Lposn and clears one delivered by stapcom; the name, texts and
        // code stay.
        p.number = 0;
        io::close(unit);
    }

    // Start mode 1 keeps the program list already in the area.
    if (start_mode != 1) m.programs = programs;

    if (title_flag > 0) {
        Chars<50> named;
        int istat = 0;
        Pronsl(m.units.names, istat, module, named);
        m.title = named;
        d.head_title = named;
    }

    std::string window_title =
        win::oem_to_windows(std::string_view(m.title.data(), static_cast<std::size_t>(trimmed_length(50, m.title.view()))));
    window_title += "  V";
    window_title += m.version.view();
    // Trailing blanks go before the limit of 41 is applied. A title of 40 characters leaves no
    // room for the version, which is then cut off.
    window_title.resize(static_cast<std::size_t>(trimmed_length(static_cast<int>(window_title.size()), window_title)));
    if (window_title.size() > 41) window_title.resize(41);
    if (window_setup(window_title, module) == -1) {
        stop_program();
        return;
    }

    plan_setup();

    if (g_hooks.text_screen_setup) g_hooks.text_screen_setup();
    {
        int istat = 0;
        Lbconf(istat, m.units.startup);
    }
    configuration_words();

    footers();
    for (int k = 1; k <= 5; ++k) {
        d.head_text[k].blank();
        d.head_flag[k] = 0;
    }
    d.head_switch = 1;

    // Outside a chain step copy, paste and help start greyed.
    if (g_hooks.status_line) g_hooks.status_line();
    if (o.called_step == 0 && g_hooks.menu_item) {
        for (int id : {111, 109, 110}) g_hooks.menu_item(0, id);
    }

    d.listing_count[1] = 0;
    d.listing_count[2] = 0;
}

int startup_reload() {
    orv_pos().reload_result = plan_reload();
    return orv_pos().reload_result;
}

}  // namespace orv::mask
