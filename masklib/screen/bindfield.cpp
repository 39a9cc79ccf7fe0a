/*
 * Carries one input field's load binding from its table cell through the dialogs and back. On
 * field entry Loadmenu copies the cell's record into the field binding area, and XchgLoadBinding
 * passes it on to the selection area, where the binding dialog and menu command work. On exit the
 * same path runs backwards, and the record is written only if a dialog reported a result.
 * Throughout, the sign of the selection gives the kind: positive for a transferred load, negative
 * for an entered value, 0 for no binding. Both areas are single static objects, so an exit has to
 * follow the entry of the same field.
 */
#include "masklib/screen/bindfield.h"

#include "masklib/screen/keyloop.h"
#include "masklib/screen/later.h"
#include "masklib/screen/winmod.h"
#include "masklib/services/areas.h"
#include "masklib/services/loadxfer.h"
#include "outside/kernutil.h"
#include "outside/resources.h"
#include "outside/xferbank.h"
#include "outside/xferdial.h"
#include "platform/io/format.h"
#include "platform/io/pathtable.h"
#include "platform/ui/window.h"
#include "platform/win/charset.h"
#include "platform/win/messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace orv::mask {

namespace xb = orv::xferbank;

namespace {

constexpr int kTemplate = 122;
constexpr int kValueItem = 1025;
constexpr int kTransferredCaption = 1027;
constexpr int kEnteredCaption = 1028;
constexpr int kOpenButton = 1020;
constexpr int kCancelButton = 1021;

std::string plan_folder() { return io::slot_path(2); }

std::string after_last_backslash(const std::string& s) {
    const std::size_t p = s.find_last_of('\\');
    return p == std::string::npos ? s : s.substr(p + 1);
}

// Cuts to 259 characters, so that a zeroed buffer of kSourcePathChars still ends in a NUL after
// the copy.
std::string to_c260(const std::string& s) { return s.substr(0, kSourcePathChars - 1); }

// Runs the outside dialog on the selection area: its result, and for a binding whose
// kind turned (transferred load to entered value or back, or none before) a new number.
int run_transfer_dialog(std::int32_t current) {
    SelectionArea& a = selection_area();
    char path[kSourcePathChars] = {};
    char second[kSourcePathChars] = {};
    const std::string p = to_c260(a.source_path), t = to_c260(a.second_text);
    std::memcpy(path, p.data(), p.size());
    std::memcpy(second, t.data(), t.size());
    std::int32_t selection = current;
    // The dialog gets pointers straight into the selection area, except for the selection and the
    // two texts, which pass through local copies. Of these, only the selection and the path are
    // taken over, and only on a non-zero result; the second text is input only.
    const int r = xferdial::DoModalLoadTransferDialog(&selection, a.unit, &a.support, &a.load, &a.component,
                                                      &a.factor, &a.value, &a.further[0], &a.further[1],
                                                      &a.further[2], path, second);
    a.result = r;
    if (r == 0) return 0;
    a.source_path = std::string(path, strnlen(path, sizeof path));
    // A number is kept only while the kind stays the same. With current 3 and a negative answer
    // the signs differ, so if Lwfrei gives 5 for entered values the selection becomes -5; with
    // current -2 and a negative answer the dialog's own number stands.
    if ((selection < 0) != (current < 0) || current == 0) {
        std::int32_t entered = 1, transferred = 1;
        Lwfrei(entered, transferred);
        selection = selection < 0 ? -entered : transferred;
    }
    a.selection = selection;
    return r;
}

// Takes the wording from the template's caption controls, so the resource decides the text; the
// built-in wording serves when the template or its text is absent. The number is shown without its
// sign: -4 gives "Eingegebener Wert 4".
std::string caption(std::int32_t selection) {
    const int id = selection < 0 ? kEnteredCaption : kTransferredCaption;
    std::string pattern;
    if (auto tpl = res::dialog_template(static_cast<res::Library>(window_module_state().library), kTemplate)) {
        for (const ui::DialogControl& c : tpl->controls)
            if (c.id == id) pattern = c.text;
    }
    if (pattern.empty()) pattern = selection < 0 ? "Eingegebener Wert %d" : "Übertragene Last %d";
    const std::int32_t n = selection < 0 ? -selection : selection;
    const std::size_t at = pattern.find("%d");
    // Plain text replacement, not a printf format, so other percent signs in the resource text do
    // no harm.
    if (at != std::string::npos) pattern.replace(at, 2, std::to_string(n));
    return pattern;
}

std::string area_text() {
    const SelectionArea& a = selection_area();
    return Lwtext(a.selection, a.unit, a.support, a.load, a.component, a.factor, a.value, a.source_path);
}

}  // namespace

FieldBinding& field_binding() {
    static FieldBinding area;
    return area;
}

SelectionArea& selection_area() {
    static SelectionArea area;
    return area;
}

// Any direction first sets the window module's binding number to 0; values other than 0 and 1 do
// nothing more. The unit comes in by value and therefore travels only into the area.
void XchgLoadBinding(int direction, std::int32_t& selection, std::int16_t unit, std::int32_t& support,
                     std::int32_t& load, std::int32_t& component, double& factor, double& value,
                     std::array<std::int32_t, 3>& further, std::string& source_path, std::string& second_text,
                     std::int32_t& changed) {
    set_field_binding_number(0);
    SelectionArea& a = selection_area();
    if (direction == 1) {
        a.selection = selection;
        a.unit = unit;
        a.unit32 = unit;
        a.support = support;
        a.load = load;
        a.component = component;
        a.factor = factor;
        a.value = value;
        a.further = further;
        a.source_path = to_c260(source_path);
        a.second_text = to_c260(second_text);
        a.result = changed;
        // Keeps the address of the caller's word, which must outlive the area's use of it.
        // Loadmenu passes a member of the static field binding area, so it stays valid there.
        a.caller_selection = &selection;
    } else if (direction == 0) {
        selection = a.selection;
        support = a.support;
        load = a.load;
        component = a.component;
        factor = a.factor;
        value = a.value;
        further = a.further;
        // Drops the folder that Loadmenu put in front on entry, so the table holds a bare file
        // name: "plan\pos7" comes back as "pos7".
        source_path = after_last_backslash(a.source_path);
        second_text = a.second_text;
        changed = a.result;
    }
}

// Entry (mode 1) fills both areas from the cell; exit (mode 0) writes back, clears what belonged
// to the field and then carries out a pending copy. The result is 1 only after a copy, which tells
// the caller that the cell's binding is new.
int Loadmenu(int mode, int i, int j, int k, int si, int sj, int sk) {
    FieldBinding& f = field_binding();
    // A sign or number of an earlier field is never this field's pick.
    load_transfer_sign() = 0;
    if (f.unit == 0) {
        // A field without load transfer offers no binding.
        set_field_binding_number(0);
        Menitm(0, 120);
        Menitm(0, 121);
        f.copy_request = 0;
        return 0;
    }
    if (mode == 1) {
        // A cell without a record is read as an empty one, so values of the field edited before
        // cannot linger in the area.
        const xb::BindRecord* r = lw_record(i, j, k);
        const xb::BindRecord empty;
        if (!r) r = &empty;
        f.selection = r->kind();
        f.support = r->support();
        f.load = r->load();
        f.component = r->component();
        f.factor = r->factor();
        f.value = r->value();
        f.further = {r->further(1), r->further(2), r->further(3)};
        f.source_path = plan_folder() + lw_reference(i, j, k);
        f.second_text = compos().name.str();
    }
    XchgLoadBinding(mode, f.selection, f.unit, f.support, f.load, f.component, f.factor, f.value, f.further,
                    f.source_path, f.second_text, f.changed);
    // The two menu commands are offered only while an unbound field is being edited; a bound field
    // and the exit switch them off.
    const int enable = (mode == 1 && f.selection == 0) ? 1 : 0;
    Menitm(enable, 120);
    Menitm(enable, 121);
    if (mode != 0) return 0;

    // Holds the result of the last dialog. At 0 the stored values are left alone, and resetting it
    // below keeps the next field from being written without a dialog of its own.
    if (f.changed != 0) {
        if (xb::BindRecord* r = lw_record(i, j, k)) {
            r->set_kind(f.selection);
            r->set_support(f.support);
            r->set_load(f.load);
            r->set_component(f.component);
            r->set_factor(f.factor);
            r->set_value(f.value);
            for (int n = 1; n <= 3; ++n) r->set_further(n, f.further[static_cast<std::size_t>(n - 1)]);
            // Only a transferred load has a source file; for an entered value the reference is
            // emptied.
            set_lw_reference(i, j, k, f.selection > 0 ? f.source_path : std::string());
        }
        f.changed = 0;
    }
    // Runs after the write above, so a binding released in the dialog ends up cleared even if it
    // had been changed before.
    if (f.selection == 0) {
        if (xb::BindRecord* r = lw_record(i, j, k)) *r = xb::BindRecord{};
        set_lw_reference(i, j, k, {});
    } else {
        f.selection = 0;
    }
    // The pick belonged to this field: none of it may reach the next one.
    selection_area().selection = 0;
    selection_area().result = 0;
    const std::int16_t* from_flag = lw_flag(si, sj, sk);
    const std::int16_t* to_flag = lw_flag(i, j, k);
    // Copies only between cells whose flags are equal and only from a cell that has a binding. It
    // comes last, so the copied binding replaces whatever the steps above left in the cell.
    if (f.copy_request != 0 && from_flag && to_flag && Lwkind(si, sj, sk) != 0 && *from_flag == *to_flag) {
        const int source_kind = Lwkind(si, sj, sk);
        Lwcopy(si, sj, sk, i, j, k);
        std::int32_t entered = 1, transferred = 1;
        Lwfrei(entered, transferred);
        // The copy takes the source's kind but its own number: from a source of kind -3, with 7
        // from Lwfrei for entered values, it becomes -7.
        lw_record(i, j, k)->set_kind(source_kind > 0 ? transferred : -entered);
        f.copy_request = 0;
        return 1;
    }
    f.copy_request = 0;
    return 0;
}

void Lwtext(std::int32_t selection, std::int16_t unit, std::int32_t support, std::int32_t load,
            std::int32_t component, double factor, double value, std::string_view source_path,
            std::array<char, 64>& text) {
    text.fill(' ');
    xb::Handle h = 0;
    bool available = true;
    char name[xb::kReferenceChars] = {};
    std::string file;
    if (xb::Get_Position_File(source_path, name) > 0) file = std::string(name, strnlen(name, sizeof name)) + ".017";
    const int st = file.empty() ? xb::kCannotOpen : xb::LoadSerializeData(1, file, h);
    // Only a transferred load depends on its file; an entered value is shown even when the file
    // cannot be opened. The parameter value is this function's own copy, so the lookup cannot
    // alter the caller's.
    if (selection > 0) {
        if (st != 0 || h == 0 || xb::LoadGetReactionValue(support, load, component, value, h) < 0) available = false;
    }
    if (selection > 0 && !available) {
        const char* na = "nicht vorhanden";
        std::memcpy(text.data(), na, std::strlen(na));
        text[std::strlen(na)] = '\0';
    } else {
        const float shown = static_cast<float>(value * factor);
        // The number fills the first eight characters and a NUL the ninth. The unit then starts on
        // that NUL and sets a new one behind itself: 12.5 times 2 with unit 1 gives "   25.00
        // [kN]" with the NUL at index 13. Without a unit the first NUL stays.
        io::write_internal(std::span<char>(text.data(), 9), "(f8.2,a1)", {shown, io::text("\0", 1)});
        const char* u = unit == 1 ? " [kN]" : unit == 2 ? " [kNm]" : unit == 3 ? " [kNm2]" : "";
        const std::size_t n = std::strlen(u);
        if (n > 0) {
            std::memcpy(text.data() + 8, u, n);
            text[8 + n] = '\0';
        }
    }
    xb::LoadFreeData(h);
}

std::string Lwtext(std::int32_t selection, std::int16_t unit, std::int32_t support, std::int32_t load,
                   std::int32_t component, double factor, double value, std::string_view source_path) {
    std::array<char, 64> text{};
    Lwtext(selection, unit, support, load, component, factor, value, source_path, text);
    return std::string(text.data(), strnlen(text.data(), text.size()));
}

// The two caption controls have no size; they only store the title patterns that caption() looks
// up by id.
ui::DialogTemplate load_bind_template() {
    using K = ui::ControlKind;
    ui::DialogTemplate t;
    t.title = "Lastübernahme";
    t.width = 220;
    t.height = 90;
    t.controls = {
        {K::Static, kValueItem, 10, 10, 200, 12, "", false},
        {K::Static, kTransferredCaption, 0, 0, 0, 0, "Übertragene Last %d", false},
        {K::Static, kEnteredCaption, 0, 0, 0, 0, "Eingegebener Wert %d", false},
        {K::Button, kOpenButton, 10, 60, 60, 16, "Ändern...", false},
        {K::Button, kCancelButton, 80, 60, 60, 16, "Lösen", false},
        {K::DefButton, win::IDOK, 150, 60, 60, 16, "OK", false},
    };
    return t;
}

// The end code carries the decision to ShowLoadBindDialog: 1 keeps the binding, 0 releases it. The
// selection pointer arrives with WM_INITDIALOG and is kept in a static, so only one such dialog
// may be open at a time.
ui::LResult LoadBindDlgProc(ui::Hwnd dialog, std::uint32_t message, ui::WParam wparam, ui::LParam lparam) {
    static std::int32_t* selection = nullptr;
    if (message == win::WM_INITDIALOG) {
        selection = reinterpret_cast<std::int32_t*>(lparam);
        kernutil::Center_Window(static_cast<kernutil::WindowHandle>(dialog));
        ui::set_window_text(dialog, caption(selection ? *selection : 0));
        ui::set_item_text(dialog, kValueItem, win::oem_to_utf8(area_text()));
        return 1;
    }
    if (message == win::WM_CLOSE) {
        ui::end_dialog(dialog, 1);
        return 1;
    }
    if (message != win::WM_COMMAND) return 0;
    const int id = static_cast<int>(wparam & 0xFFFF);
    if (id == kOpenButton) {
        ui::set_wait_cursor(true);
        const std::int32_t current = selection ? *selection : 0;
        set_field_binding_number(current);
        // On cancel the selection and title stay as they are. The value text is rebuilt in either
        // case, because the transfer dialog was given the area's own fields.
        if (run_transfer_dialog(current) != 0 && selection) {
            *selection = selection_area().selection;
            ui::set_window_text(dialog, caption(*selection));
        }
        ui::set_item_text(dialog, kValueItem, win::oem_to_utf8(area_text()));
        ui::set_wait_cursor(false);
        return 1;
    }
    // Esc leaves like the system close: only the release button drops the binding.
    if (id == win::IDOK || id == win::IDCANCEL) {
        ui::end_dialog(dialog, 1);
        return 1;
    }
    if (id == kCancelButton) {
        ui::end_dialog(dialog, 0);
        return 1;
    }
    return 0;
}

// A hook set in later_hooks() takes the place of the whole dialog.
void ShowLoadBindDialog(std::int32_t& selection) {
    if (auto& f = later_hooks().show_load_bind_dialog) {
        f(selection);
        return;
    }
    // Without a table there is no binding to show.
    if (!lw_allocated()) return;
    set_field_binding_number(selection);
    auto tpl = res::dialog_template(static_cast<res::Library>(window_module_state().library), kTemplate);
    const ui::DialogTemplate t = tpl ? *tpl : load_bind_template();
    const ui::LResult r = ui::dialog_box(t, ui::frame_window(), LoadBindDlgProc, reinterpret_cast<ui::LParam>(&selection));
    if (r == 0) {
        selection = 0;
        // The area must be cleared as well: on exit Loadmenu reads the selection from there, and
        // the 0 is what makes it empty the cell.
        selection_area().selection = 0;
    }
}

void connect_field_binding() {
    res::register_dialog_template(kTemplate, load_bind_template());
    set_load_transfer_hook(load_transfer_command);
}

// Starts from selection 0, so the sign found afterwards is the dialog's answer. That sign decides
// both the kind and the event returned.
int load_transfer_command() {
    ui::set_wait_cursor(true);
    SelectionArea& a = selection_area();
    a.selection = 0;
    char path[kSourcePathChars] = {};
    char second[kSourcePathChars] = {};
    const std::string p = to_c260(a.source_path), t = to_c260(a.second_text);
    std::memcpy(path, p.data(), p.size());
    std::memcpy(second, t.data(), t.size());
    const int r = xferdial::DoModalLoadTransferDialog(&a.selection, a.unit, &a.support, &a.load, &a.component,
                                                      &a.factor, &a.value, &a.further[0], &a.further[1],
                                                      &a.further[2], path, second);
    a.result = r;
    ui::set_wait_cursor(false);
    if (r == 0) return 0;
    a.source_path = std::string(path, strnlen(path, sizeof path));
    std::int32_t entered = 1, transferred = 1;
    Lwfrei(entered, transferred);
    // A field already bound keeps its number if the kind matches. With -3 bound, a negative answer
    // gives -3 again, while a positive one takes the transferred number from Lwfrei.
    const std::int32_t bound = field_binding_number();
    if (a.selection < 0) {
        a.selection = bound < 0 ? bound : -entered;
        return EV_TRANSFER_NEGATIVE;
    }
    a.selection = bound > 0 ? bound : transferred;
    return EV_TRANSFER_POSITIVE;
}

}  // namespace orv::mask
