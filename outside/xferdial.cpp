/*
 * Runs the modal dialog in which the user either picks a support reaction published by a position
 * of the plan folder or enters a value by hand. DoModalLoadTransferDialog fills a State from the
 * caller's arguments and the folder's transfer data, then lends it to the dialog procedure through
 * g_state while the dialog is open. Each button changes the State and has it redrawn whole. OK
 * checks the input before the State takes it, and the caller's variables are written only after an
 * accepted dialog.
 */
#include "outside/xferdial.h"

#include "outside/xferbank.h"
#include "platform/io/pathtable.h"
#include "platform/ui/window.h"
#include "platform/win/charset.h"
#include "platform/win/fileops.h"
#include "platform/win/hostpath.h"
#include "platform/win/messages.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace orv::xferdial {

namespace xb = orv::xferbank;

namespace {

// A source whose transfer data could not be read stays in the list with its status and error text,
// so the user can step to it and see why it cannot be chosen.
struct Source {
    std::string base;    // "dat0003"
    std::string name;    // position name, Windows set
    int status = 0;      // of reading its transfer data
    std::string error;
    xb::TransferData data;
};

// support, load and component count from 1, as the keys of the reactions do, while source counts
// from 0 and is -1 when the folder offers none.
struct State {
    std::vector<Source> sources;
    int source = -1;  // index into sources
    int support = 1, load = 1, component = 1;
    bool transferred = true;
    std::int32_t selection = 0;
    double factor = 1.0, value = 0.0;
    std::string folder;
    std::string own;
    bool accepted = false;
};

// Points at a State on the stack of DoModalLoadTransferDialog and is valid only while its dialog
// runs. proc dereferences it without a test, so it must be set before the dialog opens.
State* g_state = nullptr;
std::string g_last_error;

// An empty text clears the line in the dialog but leaves g_last_error alone, so the last real
// message can still be asked for after the dialog has closed.
void set_error(ui::Hwnd d, const std::string& utf8) {
    ui::set_item_text(d, kErrorText, utf8);
    if (!utf8.empty()) g_last_error = utf8;
}

// Reads at most n characters, so a buffer filled to its end without a NUL is not overrun. A
// blank-padded name such as "A1" with 14 blanks comes back as "A1".
std::string up_to_nul(const char* p, std::size_t n) {
    std::size_t len = 0;
    while (len < n && p[len] != '\0') ++len;
    std::string s(p, len);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The shortest text that reads back as the very same number, independent of the
// process's locale: the edits are read again on OK, and a rounded text would change a
// factor or an entered value unasked.
std::string number_text(double v) {
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room and its error code needs no test.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

bool is_data_name(const std::string& n) {
    // The length test comes first because the fixed positions below are read without further
    // checks.
    if (n.size() != 11) return false;
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    if (lower(n[0]) != 'd' || lower(n[1]) != 'a' || lower(n[2]) != 't' || n[7] != '.' || n.substr(8) != "017")
        return false;
    for (int i = 3; i < 7; ++i)
        if (!std::isdigit(static_cast<unsigned char>(n[static_cast<std::size_t>(i)]))) return false;
    return true;
}

// If the folder cannot be listed, the sources stay empty and reaction() reports that no position
// was found.
void find_sources(State& s) {
    std::vector<win::FolderEntry> entries;
    if (win::list_folder(s.folder, entries) != 0) return;
    for (const win::FolderEntry& e : entries) {
        if (e.folder || !is_data_name(e.name)) continue;
        Source src;
        // The prefix is written in lower case whatever the disk holds: "DAT0012.017" gives
        // "dat0012". With four digits in every name, the plain text comparison in the sort below
        // is also the order by number.
        src.base = "dat" + e.name.substr(3, 4);
        char name[xb::kPositionNameChars];
        // A position without a usable name is shown under its data-file name.
        src.name = xb::Get_Position_Name(s.folder + src.base, name) > 0 ? up_to_nul(name, sizeof name) : src.base;
        src.status = xb::read_transfer_data(s.folder + src.base + ".017", src.data);
        if (src.status != 0) src.error = src.name + ": " + xb::status_text(src.status);
        s.sources.push_back(std::move(src));
    }
    // The folder lists names as the disk holds them ("DAT0012.017" before "dat0003.017").
    std::sort(s.sources.begin(), s.sources.end(), [](const Source& a, const Source& b) { return a.base < b.base; });
}

// The pointer leads into the sources vector, so it holds only as long as that list is not changed;
// nothing changes it once the dialog is open.
const Source* current(const State& s) {
    return s.source >= 0 && s.source < static_cast<int>(s.sources.size()) ? &s.sources[static_cast<std::size_t>(s.source)]
                                                                            : nullptr;
}

// n counts from 1. The caller's stored numbers may exceed the lists of the source, and such a
// number shows as "-".
std::string at(const std::vector<std::string>& v, int n) {
    return n >= 1 && n <= static_cast<int>(v.size()) ? v[static_cast<std::size_t>(n - 1)] : std::string("-");
}

// The reaction chosen, or why there is none.
bool reaction(const State& s, double& r, std::string& why) {
    // On false, r is left as it was and why holds the text for the error line. The data is
    // searched only after the source is known to exist and to have been read.
    const Source* src = current(s);
    if (!src) {
        why = "Keine Position mit Lastdaten gefunden";
        return false;
    }
    if (src->status != 0) {
        why = src->error;
        return false;
    }
    const auto it = src->data.reactions.find({s.support, s.load, s.component});
    if (it == src->data.reactions.end()) {
        why = "nicht vorhanden";
        return false;
    }
    r = it->second;
    return true;
}

void show(ui::Hwnd d, const State& s) {
    const Source* src = current(s);
    // Names are held in the Windows character set and the controls take UTF-8; the conversion goes
    // by way of the OEM set.
    auto utf8 = [](const std::string& w) { return win::oem_to_utf8(win::windows_to_oem(w)); };
    ui::set_item_text(d, kModeText, s.transferred ? "Übertragene Last" : "Eingegebener Wert");
    ui::set_item_text(d, kSourceText, src ? utf8(src->name) : "-");
    ui::set_item_text(d, kSupportText, src ? utf8(at(src->data.supports, s.support)) : "-");
    ui::set_item_text(d, kLoadText, src ? utf8(at(src->data.loads, s.load)) : "-");
    std::string comp = "-";
    if (src && s.component >= 1 && s.component <= static_cast<int>(src->data.components.size()))
        comp = src->data.components[static_cast<std::size_t>(s.component - 1)].name;
    ui::set_item_text(d, kReactionText, utf8(comp));
    double r = 0.0;
    std::string why;
    // An entered value needs no reaction, so a message about a missing one is cleared in this
    // mode.
    if (!s.transferred) {
        ui::set_item_text(d, kValueText, "");
        set_error(d, "");
    } else if (reaction(s, r, why)) {
        ui::set_item_text(d, kValueText, number_text(r));
        set_error(d, "");
    } else {
        ui::set_item_text(d, kValueText, "");
        set_error(d, utf8(why));
    }
}

// Steps through 1..count and back to 1: with count 3, 2 gives 3 and 3 gives 1. A number beyond the
// list returns into it (7 gives 2), and an empty list stays at 1.
int step(int n, std::size_t count) { return count == 0 ? 1 : n % static_cast<int>(count) + 1; }

// A finite number, with a comma or a point as decimal sign.
bool read_number(ui::Hwnd d, int id, double& v) {
    // On failure v is unchanged. Every comma becomes a point, so "1,5" reads as 1.5, while
    // "1.234,5" becomes "1.234.5" and is refused because the conversion stops before its end.
    std::string c = ui::item_text(d, id);
    for (char& x : c)
        if (x == ',') x = '.';
    std::size_t a = c.find_first_not_of(' ');
    std::size_t b = c.find_last_not_of(' ');
    if (a == std::string::npos) return false;
    // from_chars accepts no leading plus, so it is skipped here. In "+-2" it is kept, which makes
    // the conversion fail instead of reading -2.
    if (c[a] == '+' && a < b && c[a + 1] != '-') ++a;
    double r = 0.0;
    const auto res = std::from_chars(c.data() + a, c.data() + b + 1, r);
    // The end pointer must reach the last non-blank character, or "12abc" would pass as 12. The
    // finite test is needed because from_chars also reads "inf" and "nan".
    if (res.ec != std::errc() || res.ptr != c.data() + b + 1 || !std::isfinite(r)) return false;
    v = r;
    return true;
}

ui::LResult proc(ui::Hwnd d, std::uint32_t message, ui::WParam wparam, ui::LParam) {
    State& s = *g_state;
    if (message == win::WM_INITDIALOG) {
        // The two edits are filled only here and not in show(), so what the user has typed
        // survives the redraw after each button.
        ui::set_item_text(d, kFactorEdit, number_text(s.factor));
        ui::set_item_text(d, kValueEdit, number_text(s.value));
        show(d, s);
        return 1;
    }
    if (message == win::WM_CLOSE) {
        ui::end_dialog(d, 0);
        return 1;
    }
    if (message != win::WM_COMMAND) return 0;
    const Source* src = current(s);
    switch (static_cast<int>(wparam & 0xFFFF)) {
        case kNextSource:
            if (!s.sources.empty()) s.source = (s.source + 1) % static_cast<int>(s.sources.size());
            // The numbers refer to the lists of one source and mean nothing in the next, so each
            // change of source starts again at the first entries.
            s.support = s.load = s.component = 1;
            break;
        case kNextSupport:
            if (src) s.support = step(s.support, src->data.supports.size());
            break;
        case kNextLoad:
            if (src) s.load = step(s.load, src->data.loads.size());
            break;
        case kNextReaction:
            if (src) s.component = step(s.component, src->data.components.size());
            break;
        case kTransferredButton:
            s.transferred = true;
            break;
        case kEnteredButton:
            s.transferred = false;
            break;
        case win::IDOK: {
            double f = 0.0, v = 0.0, r = 0.0;
            std::string why;
            // The factor is needed in both modes, but the value edit is read only for an entered
            // value; leftover text there does not block a transferred load.
            if (!read_number(d, kFactorEdit, f) || (!s.transferred && !read_number(d, kValueEdit, v))) {
                set_error(d, "Bitte eine Zahl eingeben");
                return 1;
            }
            // Only the existence of the reaction matters here; r is not handed back. Returning
            // without end_dialog keeps the dialog open with the message showing.
            if (s.transferred && !reaction(s, r, why)) {
                set_error(d, win::oem_to_utf8(win::windows_to_oem(why)));
                return 1;
            }
            s.factor = f;
            if (!s.transferred) s.value = v;
            s.accepted = true;
            ui::end_dialog(d, 1);
            return 1;
        }
        case win::IDCANCEL:
            ui::end_dialog(d, 0);
            return 1;
        // Other command ids leave before the redraw, so an error message on display stays.
        default:
            return 0;
    }
    show(d, s);
    return 1;
}

}  // namespace

std::string last_error_text() { return g_last_error; }

// Controls with empty text are filled when the dialog starts. The fixed labels share the id -1
// because no code addresses them.
ui::DialogTemplate load_transfer_template() {
    using K = ui::ControlKind;
    ui::DialogTemplate t;
    t.title = "Lastübernahme";
    t.width = 300;
    t.height = 200;
    auto add = [&t](K kind, int id, int x, int y, int w, int h, std::string text) {
        t.controls.push_back({kind, id, x, y, w, h, std::move(text), false});
    };
    add(K::Button, kTransferredButton, 10, 8, 130, 14, "Übertragene Last");
    add(K::Button, kEnteredButton, 150, 8, 130, 14, "Eingegebener Wert");
    add(K::Static, kModeText, 10, 26, 270, 10, "");
    add(K::Static, -1, 10, 42, 70, 10, "Position:");
    add(K::Static, kSourceText, 80, 42, 130, 10, "");
    add(K::Button, kNextSource, 220, 40, 60, 14, "Position >");
    add(K::Static, -1, 10, 58, 70, 10, "Auflager:");
    add(K::Static, kSupportText, 80, 58, 130, 10, "");
    add(K::Button, kNextSupport, 220, 56, 60, 14, "Auflager >");
    add(K::Static, -1, 10, 74, 70, 10, "Lastfall:");
    add(K::Static, kLoadText, 80, 74, 130, 10, "");
    add(K::Button, kNextLoad, 220, 72, 60, 14, "Lastfall >");
    add(K::Static, -1, 10, 90, 70, 10, "Reaktion:");
    add(K::Static, kReactionText, 80, 90, 130, 10, "");
    add(K::Button, kNextReaction, 220, 88, 60, 14, "Reaktion >");
    add(K::Static, -1, 10, 106, 70, 10, "Wert:");
    add(K::Static, kValueText, 80, 106, 130, 10, "");
    add(K::Static, -1, 10, 122, 70, 10, "Faktor:");
    add(K::Edit, kFactorEdit, 80, 120, 80, 12, "");
    add(K::Static, -1, 10, 138, 70, 10, "Eingabewert:");
    add(K::Edit, kValueEdit, 80, 136, 80, 12, "");
    add(K::Static, kErrorText, 10, 156, 280, 10, "");
    add(K::DefButton, win::IDOK, 150, 176, 60, 16, "OK");
    add(K::Button, win::IDCANCEL, 220, 176, 60, 16, "Abbrechen");
    return t;
}

// Returns 1 when accepted, otherwise 0 with all the caller's variables untouched. The sign of
// *selection carries the mode: negative is an entered value, positive a transferred load, and 0 a
// new choice that opens as transferred.
int DoModalLoadTransferDialog(std::int32_t* selection, std::int16_t, std::int32_t* support, std::int32_t* load,
                              std::int32_t* component, double* factor, double* value, std::int32_t*, std::int32_t*,
                              std::int32_t*, char* source_path260, char* second_text260) {
    if (!selection || !support || !load || !component || !factor || !value || !source_path260) return 0;
    State s;
    s.selection = *selection;
    s.transferred = *selection >= 0;
    s.factor = *factor == 0.0 ? 1.0 : *factor;
    s.value = *value;
    if (second_text260) s.own = up_to_nul(second_text260, xb::kReferenceChars);
    const std::string path = up_to_nul(source_path260, xb::kReferenceChars);
    const std::size_t slash = path.find_last_of('\\');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (slash != std::string::npos) {
        // The backslash stays on the folder because find_sources joins names to it directly.
        s.folder = path.substr(0, slash + 1);
    } else {
        int length = 0;
        std::string p;
        io::Getpfd(2, length, p);
        // A negative length is raised to 0 before the cast, which would otherwise turn it into a
        // huge count and take the whole text.
        s.folder = p.substr(0, static_cast<std::size_t>(std::max(0, length)));
    }
    find_sources(s);
    if (!s.sources.empty()) s.source = 0;
    if (*selection > 0) {
        char file[xb::kReferenceChars];
        // The reference may be a position name as well as a data-file name, so it is resolved to
        // the "datNNNN" form before it is compared with the sources.
        if (!base.empty() && xb::Get_Position_File(s.folder + base, file) > 0) {
            const std::string f = up_to_nul(file, sizeof file);
            const std::string b = f.substr(f.find_last_of('\\') + 1);
            for (std::size_t n = 0; n < s.sources.size(); ++n)
                if (win::name_iequal(s.sources[n].base, b)) s.source = static_cast<int>(n);
        }
        // Only the lower bound is enforced. A number above the source's lists shows as "-", and OK
        // refuses it because no such reaction is found.
        s.support = std::max(1, *support);
        s.load = std::max(1, *load);
        s.component = std::max(1, *component);
    }
    g_last_error.clear();
    g_state = &s;
    const ui::LResult r = ui::dialog_box(load_transfer_template(), ui::frame_window(), proc, 0);
    g_state = nullptr;
    if (r != 1 || !s.accepted) return 0;
    *factor = s.factor;
    // Clearing the whole buffer leaves the reference empty for an entered value and supplies the
    // NUL after the name copied for a transferred one.
    std::memset(source_path260, 0, xb::kReferenceChars);
    // *selection keeps its number if the mode is unchanged and otherwise becomes 1 or -1: 3
    // switched to an entered value returns -1.
    if (s.transferred) {
        // Not null here: OK accepts a transferred load only after reaction() has found its source.
        const Source* src = current(s);
        *selection = s.selection > 0 ? s.selection : 1;
        *support = s.support;
        *load = s.load;
        *component = s.component;
        std::memcpy(source_path260, src->base.data(), src->base.size());
    } else {
        *selection = s.selection < 0 ? s.selection : -1;
        *value = s.value;
    }
    return 1;
}

}  // namespace orv::xferdial
