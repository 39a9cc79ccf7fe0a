/*
 * Moves a position between its data files in the plan folder and the work files "arb<code>" that a
 * run edits. load_work_files copies the data files out; Pabspr copies them back and then writes
 * the plan entry. Both use the list of file codes in the shared PositionFiles, which must
 * therefore still be filled when the save runs. Pabspr keeps the plan table and the plan lock from
 * its checks of the row until the entry is written. Screens, boxes and the description editor go
 * through replaceable hooks with defaults here.
 */
#include "masklib/services/position.h"

#include "masklib/screen/elements.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/winmod.h"
#include "masklib/services/chain.h"
#include "masklib/services/handover.h"
#include "masklib/services/openan.h"
#include "masklib/services/plan.h"
#include "masklib/services/startup.h"
#include "outside/kernutil.h"
#include "outside/resources.h"
#include "platform/io/iostat.h"
#include "platform/io/pathtable.h"
#include "platform/io/units.h"
#include "platform/ui/dialogs.h"
#include "platform/win/charset.h"
#include "platform/win/fileops.h"
#include "platform/win/messages.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace orv::mask {

namespace {

constexpr int kDeleteUnit = 11;
constexpr int kTemporarySaveTemplate = 112;
constexpr char kEndOfFile = 26;

// Shared by load and save: the extra file codes with their count, whether the input record is left
// out, and the status of the last save. It keeps its values until reset_position_files is called.
PositionFiles g_files;
PositionHooks g_hooks;

void report(const std::string& text) { kernutil::Error_Message(text); }

using io::slot_path;

// Drops blanks and NULs at the end only. A field of nothing but blanks gives an empty string,
// which Pabspr relies on when it words its message about a row without a name.
std::string trimmed(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
    return std::string(s.substr(0, n));
}

// The 11 characters of a position's data-file name ("dat0017.001").
std::string data_name(int number, int code) {
    std::string name;
    Posnsr(number, code, name);
    return name.substr(0, 11);
}

std::string data_path(int number, int code) { return slot_path(2) + data_name(number, code); }

std::string status_text(int status) {
    return "E/A-Status " + std::to_string(status) + ", " + io::iostat_text(status);
}

// ---------------------------------------------------------------------------------
// Defaults of the hooks

// Row 25 is the status line: only its own routines draw there.
void default_status_name(std::string_view text) { Lmtief(25, 27, 43, text); }

int default_message_box(const std::string& caption, const std::string& text, bool error) {
    // Message texts in this code are in the OEM character set ("\x81" is a u umlaut), so both
    // strings are converted before they reach the box.
    const std::uint32_t type = win::MB_OK | (error ? win::MB_ICONERROR : 0u);
    return ui::message_box(static_cast<ui::Hwnd>(frame_window()), win::oem_to_utf8(text), win::oem_to_utf8(caption),
                           type);
}

// Leaves the lines untouched and only sets the key code, so a caller gets an answer even when no
// editor was installed.
void default_editor(Description&) { commal().key_code = 1; }

void status_name(std::string_view text) {
    if (g_hooks.status_name) g_hooks.status_name(text);
    else default_status_name(text);
}

int message_box(const std::string& caption, const std::string& text, bool error) {
    return g_hooks.message_box ? g_hooks.message_box(caption, text, error) : default_message_box(caption, text, error);
}

bool read_mask(std::string_view file, int number, MaskText& mask) {
    return g_hooks.read_mask ? g_hooks.read_mask(file, number, mask) : read_mask_text(file, number, mask);
}

// The mask read with a negative number: its coloured boxes become message boxes
// titled "Fehler". False when the mask showed nothing.
bool mask_message(int number) {
    MaskText mask;
    if (!read_mask(kPositionMaskFile, number, mask)) return false;
    bool shown = false;
    for (const MaskBlock& b : mask.blocks) {
        if (b.kind != 2 || b.lines.empty()) continue;
        // Parameter 4 of the block says how many characters of its first line to show. It is
        // clamped because substr must not be given a negative count: -1 gives 0, and 60 on a line
        // of 40 gives 40.
        const int n = std::clamp(b.p[4], 0, static_cast<int>(b.lines.front().size()));
        message_box("Fehler", b.lines.front().substr(0, static_cast<std::size_t>(n)), true);
        shown = true;
    }
    // False lets the caller fall back to a plain report, so that the user is told something even
    // when the mask cannot be read.
    return shown;
}

// ---------------------------------------------------------------------------------
// Description files

struct Failure {
    int status = 0;
    std::string file;
};

Failure read_lines(int unit, int slot, std::string_view name, bool data_file, Description& lines) {
    // Blanking comes first so that a short file is complete: after a file of three lines, the
    // fourth and later lines are blank and the status is still 0.
    for (int k = 1; k <= kDescriptionLines; ++k) lines[k].blank();
    int istat = 0;
    Openan(unit, istat, static_cast<int>(name.size()), name, kUnknown, kFormatted, kSequential, 0, slot);
    const std::string file = slot_path(slot) + std::string(name);
    // An open can answer 0 and still leave the unit closed; that counts as a failure too, since
    // the reads below need a connected unit.
    if (istat != 0 || !io::is_open(unit)) return {istat != 0 ? istat : io::IOS_NOT_OPEN, file};
    Failure f;
    for (int k = 1; k <= kDescriptionLines; ++k) {
        Chars<kDescriptionWidth> line;
        const io::IoResult r = io::read(unit, data_file ? "(A)" : "(A66)", {line.item()});
        if (r.eof()) break;
        // A failed read ends the loop but not the function: the unit is still closed below, and
        // the lines read so far stay in the result.
        if (!r.ok()) {
            f = {r.status, file};
            break;
        }
        // Data files may hold NULs in place of blanks; they are turned into blanks so that the
        // lines compare and print as text.
        if (data_file) std::replace(line.c.begin(), line.c.end(), '\0', ' ');
        lines[k] = line;
    }
    io::close(unit);
    // A line starting with the old DOS end-of-file character is not text and must not appear in
    // the description.
    for (int k = 1; k <= kDescriptionLines; ++k)
        if (lines[k](1) == kEndOfFile) lines[k].blank();
    return f;
}

Failure write_lines(int unit, int slot, std::string_view name, const Description& lines) {
    int istat = 0;
    Openan(unit, istat, static_cast<int>(name.size()), name, kUnknown, kFormatted, kSequential, 0, slot);
    const std::string file = slot_path(slot) + std::string(name);
    if (istat != 0 || !io::is_open(unit)) return {istat != 0 ? istat : io::IOS_NOT_OPEN, file};
    io::IoResult r;
    for (int k = 1; k <= kDescriptionLines && r.ok(); ++k) r = io::write(unit, "(A66)", {lines[k].item()});
    // The close runs even after a failed write, and its own failure counts, because buffered lines
    // may reach the disk only then. The status of an earlier write failure is kept in preference
    // to that of the close.
    const io::IoResult c = io::close(unit);
    if (r.ok()) r = c;
    return {r.status, r.ok() ? std::string() : file};
}

void report_description(const char* what, const Failure& f) {
    report("Die Positionsbeschreibung " + f.file + " kann nicht " + what + " werden (" + status_text(f.status) + ").");
}

std::string data_file_14(const Chars<14>& name) { return trimmed(name.view()); }

// ---------------------------------------------------------------------------------
// The save

// The message of mask 400 when the position may not be saved.
void not_allowed_message() {
    MaskText mask;
    std::string caption = "Speichern";
    std::string text;
    if (read_mask(kPositionMaskFile, 400, mask) && mask.main()) {
        const std::vector<std::string>& l = mask.main()->lines;
        const auto line = [&](std::size_t k) { return k <= l.size() ? trimmed(l[k - 1]) : std::string(); };
        caption = line(1).substr(0, 20);
        const std::size_t first = commal().run_state == 1 ? 2 : 4;
        text = line(first) + "\n\r" + line(first + 1);
    } else {
        text = "Die Position darf nicht gespeichert werden.";
    }
    message_box(caption, text, false);
}

// Puts one status into both the caller's variable and PositionFiles, so that code which did not
// call Pabspr can still ask how the save ended. An exit from Pabspr that bypassed this would leave
// the previous status there.
int finish(int& status, int value) {
    status = value;
    g_files.save_status = value;
    return value;
}

}  // namespace

// ---------------------------------------------------------------------------------

PositionFiles& position_files() { return g_files; }
void reset_position_files() { g_files = PositionFiles{}; }

void set_position_hooks(PositionHooks hooks) { g_hooks = std::move(hooks); }
PositionHooks& position_hooks() { return g_hooks; }

std::string work_file_name(int code) {
    // The empty name is the sign for an invalid code, and callers test it before they open or copy
    // anything. The number is not padded: code 1 is "arb1", whereas its data file ends in ".001".
    if (code < 0 || code > 999) return {};
    return "arb" + std::to_string(code);
}

// Picks the first block flagged '*', else the last block read. The pointer leads into blocks, so
// it is no longer valid once the mask is read again.
const MaskBlock* MaskText::main() const {
    for (const MaskBlock& b : blocks)
        if (b.flag == '*') return &b;
    return blocks.empty() ? nullptr : &blocks.back();
}

bool read_mask_text(std::string_view file, int number, MaskText& mask) {
    mask.blocks.clear();
    const int status = read_mask_blocks(file, number, [&](const MaskFileBlock& b) {
        MaskBlock m;
        m.kind = b.kind;
        m.flag = b.flag;
        for (int k = 1; k <= 15; ++k) m.p[k] = b.p[k];
        // Parameter 3 of a block is the number of its text lines.
        for (int k = 1; k <= b.p[3]; ++k) m.lines.push_back(b.line[k].str());
        mask.blocks.push_back(std::move(m));
    });
    // Blocks collected before a failure are thrown away, so a caller never shows half a mask.
    if (status != 0) mask.blocks.clear();
    return status == 0;
}

// Mode 1 copies the data file to the work file, mode 2 the other way. For position 17 and code 1,
// mode 1 copies "dat0017.001" from the plan folder to "arb1". An invalid code or mode is reported
// and copies nothing.
void Datu(int number, int code, int mode, int& status) {
    status = 0;
    const std::string work = work_file_name(code);
    if (work.empty() || (mode != 1 && mode != 2)) {
        wrong_call("*F*DATU: Position " + std::to_string(number) + ", Dateicode " + std::to_string(code) +
                   ", Modus " + std::to_string(mode));
        status = io::IOS_BAD_NAME;
        return;
    }
    const std::string data = data_path(number, code);
    if (mode == 1) {
        // The copy takes the source's attributes: a read-only data file would give a
        // work file the program cannot write.
        if (win::is_read_only(data)) {
            status = kReadOnlyRefused;
            // In called step 1 a read-only data file ends the program after the message and the
            // exit routine; in other steps the caller gets kReadOnlyRefused and decides.
            if (orv_pos().called_step == 1) {
                if (!mask_message(-401))
                    report("Die Datei " + data + " ist schreibgesch\x81tzt; das Programm wird beendet.");
                run_exit_routine();
                end_program(1);
            }
            return;
        }
        kernutil::copyf(data + '\0', work + '\0', status);
    } else {
        kernutil::copyf(work + '\0', data + '\0', status);
    }
}

void Ldatena(int& status) {
    COMPOS& p = compos();
    if (orv_pos().called_step == 1) status_name(" " + p.name.str());
    Datu(p.number, 1, 1, status);
}

void Sdatena(int& status) { Datu(compos().number, 1, 2, status); }

void delete_work_file(int code) {
    const std::string name = work_file_name(code);
    if (name.empty()) return;
    // The result of the delete is not looked at, so a work file that does not exist is no error.
    int istat = 0;
    Openan(commal().units.unit13, istat, static_cast<int>(name.size()), name, kDelete, kFormatted, kSequential, 0, 0);
}

int load_work_files(COMPOS& p) {
    // The old work files go before the copy: Pabspr saves whatever work file it finds, so one left
    // by the previous position would be written into this position's data file.
    delete_work_file(1);
    int status = 0;
    Ldatena(status);
    if (status != 0) return status;
    const PositionFiles& files = position_files();
    const int count = std::clamp(files.count, 0, 20);
    for (int k = 1; k <= count; ++k) {
        const int c = files.codes[k];
        // The flag says that the position has a data file of this code. Pabspr deletes the data
        // files whose flag is '0'.
        if (c >= 1 && c <= 20) p.flags(c) = '1';
        delete_work_file(c);
        int copied = 0;
        // Only code 1 is required. A failed copy of a further file does not fail the load; without
        // a work file, the save leaves that data file alone.
        Datu(p.number, c, 1, copied);
    }
    return 0;
}

void read_description(int unit, const Chars<14>& name, Description& lines, int& status) {
    const Failure f = read_lines(unit, 2, data_file_14(name), true, lines);
    if (f.status != 0) report_description("gelesen", f);
    status = f.status;
}

void read_description_work(int unit, Description& lines, int& status) {
    const Failure f = read_lines(unit, 4, "arb0", false, lines);
    if (f.status != 0) report_description("gelesen", f);
    status = f.status;
}

void write_description(int unit, const Chars<14>& name, const Description& lines, int& status) {
    const Failure f = write_lines(unit, 2, data_file_14(name), lines);
    if (f.status != 0) report_description("geschrieben", f);
    status = f.status;
}

void write_description_work(int unit, const Description& lines, int& status) {
    const Failure f = write_lines(unit, 4, "arb0", lines);
    if (f.status != 0) report_description("geschrieben", f);
    status = f.status;
}

void edit_description(Description& lines) {
    if (g_hooks.description_editor) g_hooks.description_editor(lines);
    else default_editor(lines);
}

// Saves in a fixed order: checks of the row, run parameters, file copies, deletions, plan entry.
// The copies can fail, so they come before anything is deleted and before the entry changes.
void Pabspr(int& status) {
    COMMAL& m = commal();
    COMPOS& p = compos();
    COMDRU& d = comdru();
    ORV_POS& o = orv_pos();

    if (d.word[kNoSave] == 1) {
        not_allowed_message();
        finish(status, kSaveNotAllowed);
        return;
    }

    // Remembers whether the caller already held the table as writer. If so, a refusal must not
    // release it, as the caller may have changes of its own in it.
    const bool held_before = o.loaded && o.writer;
    // -1 means the table was loaded already, which is as good as 0 here.
    if (const int st = plan_load(1); st != 0 && st != -1) {
        finish(status, st);
        return;
    }
    // From here to the written plan entry another program must not take the row: a
    // row judged free or own must still be so when the entry is written.
    std::optional<PlanHold> hold(std::in_place);
    // A refusal leaves the plan table as the caller had it.
    const auto let_go = [&] {
        hold.reset();
        if (!held_before) plan_release(1, false);
    };
    if (!hold->ok()) {
        const std::string why = hold->error();
        let_go();
        report(why + " Die Position " + trimmed(p.name.view()) + " wird nicht gespeichert.");
        finish(status, io::IOS_ACCESS_DENIED);
        return;
    }
    // The table may have been loaded long ago; without this the checks below would miss rows that
    // other programs have saved since.
    if (const int st = plan_refresh(); st != 0) {
        let_go();
        finish(status, st);
        return;
    }
    const Chars<50> user(kernutil::get_name());
    // The index picks the program code from the five in modules below, so it has to lie within 1
    // to 5.
    if (m.module_index < 1 || m.module_index > 5) m.module_index = 1;

    std::string_view row = plan_row(p.number);
    if (row.empty()) {
        const std::string file = o.plan.name;
        let_go();
        report("Die Position " + std::to_string(p.number) + " liegt au\xe1""erhalb der Plandatei " + file +
               "; sie wird nicht gespeichert.");
        finish(status, io::IOS_PAST_END);
        return;
    }
    // The row must still be this position's own, or free for a position that has none
    // yet; a new position whose free row another program took meanwhile takes the next.
    const bool fresh = m.run_state == 1 || o.new_row == 1;
    // The data files are named by the row, so the row is the position's own while it
    // carries its name.
    const bool own = row.substr(345, 16) == p.name.view();
    // Offset 345 is column 346: 16 characters of name and 5 of program code, all blank in a free
    // row.
    const bool free_row = row.substr(345, 21) == std::string(21, ' ');
    std::int32_t moved_from = 0;
    if (!own && !(free_row && fresh)) {
        // Only a new position may move. If position 17 is new and row 17 now carries another name,
        // the first free row, say 23, becomes its number. A position saved before is refused,
        // because its data files are named by the old row.
        const int other = fresh ? plan_free_row(m.pages) : 0;
        if (other == 0) {
            const std::string file = o.plan.name;
            // Copied out before let_go, since row points into the table and the release may free
            // that memory.
            const std::string holder = trimmed(row.substr(345, 16));
            let_go();
            report(fresh ? "Die Plandatei " + file + " hat keine freie Zeile mehr; die Position " +
                               trimmed(p.name.view()) + " wird nicht gespeichert."
                         : "Der Eintrag " + std::to_string(p.number) + " der Plandatei " + file + " geh\x94rt nicht mehr zur Position " +
                               trimmed(p.name.view()) + " (" + (holder.empty() ? std::string("frei") : holder) +
                               "); sie wird nicht gespeichert.");
            finish(status, kSaveRowTaken);
            return;
        }
        // Stays 0 when the position keeps its row; otherwise it holds the old number and causes
        // the run parameters to be rewritten.
        moved_from = p.number;
        p.number = other;
        row = plan_row(other);
    }
    // Tested on the row finally chosen, so a lock on the new row counts after a move as well.
    if (!text_a_allows(row, user)) {
        if (moved_from != 0) p.number = moved_from;
        let_go();
        kernutil::Message_LockPosition(frame_window());
        finish(status, kSaveLocked);
        return;
    }

    // The run parameters give the texts of the plan entry.
    Chars<16> name;
    Chars<50> text1, text2, title;
    Chars<34> text34;
    Chars<14> datafile, name3, name2, base;
    Chars<20> flags_unused;
    Array1<std::int16_t, 15> header_unused;
    Array1<float, 15> reals_unused;
    Chars<5> code_unused, version_unused;
    Chars<80> t18, t19, t20;
    std::int32_t number_unused = 0, run_kind = 0, index = 0;
    int len18 = 0, len19 = 0, len20 = 0;
    if (const int st = Pllir(m.units.run_params, name, number_unused, run_kind, flags_unused, header_unused,
                             reals_unused, text1, text2, text34, datafile, code_unused, index, version_unused, title,
                             name3, name2, base, len18, t18, len19, t19, len20, t20);
        st != 0) {
        let_go();
        finish(status, st);
        return;
    }

    {
        // Built after a possible move, so that the name belongs to the row that will be written.
        std::string dn;
        Posnsr(p.number, 1, dn);
        p.datafile.assign(dn);
    }
    p.code = m.modules[m.module_index];
    if (moved_from != 0) {
        // The run parameters follow the row, so that the next step names the right files.
        const Chars<14> n2(data_name(p.number, 2)), n3(data_name(p.number, 3));
        // With row 23 the base is "dat0023.", the data-file name without its code.
        const Chars<14> moved_base(p.datafile.view().substr(0, 8));
        if (const int st = Plsir(m.units.run_params, name, p.number, run_kind, flags_unused, header_unused,
                                 reals_unused, text1, text2, text34, p.datafile, code_unused, version_unused, title,
                                 n3, n2, moved_base, index, 2, len18, t18.view(), len19, t19.view(),
                                 Chars<14>(t20.view()));
            st != 0) {
            p.number = moved_from;
            let_go();
            finish(status, st);
            return;
        }
    }

    // Stops the save at a failed copy: nothing is removed and the plan entry stays as
    // it is on disk.
    const Chars<20> flags_before = p.flags;
    // Restores the file flags, since the loop over the codes may already have set some. Unlike
    // let_go it gives up the writer's hold even if the caller had it before, and the table's
    // unwritten changes are dropped.
    const auto stop = [&](const std::string& file, int st) {
        hold.reset();
        report("Die Position " + trimmed(p.name.view()) + " ist nicht gespeichert (Datei " + file + ", " +
               status_text(st) + "). Es wird nichts gel\x94scht, der Planeintrag bleibt unver\x84ndert.");
        p.flags = flags_before;
        plan_release(1, false);
        finish(status, st);
    };
    // False means that stop has already reported the failure and set the status, so the caller has
    // only to return.
    const auto save_work_file = [&](int code) {
        const std::string work = work_file_name(code);
        // A work file the run did not make leaves the data file as it is.
        if (!win::file_exists(work)) return true;
        int st = 0;
        Datu(p.number, code, 2, st);
        if (st == 0) return true;
        stop(data_path(p.number, code), st);
        return false;
    };

    if (g_files.no_input_record != 1 && !save_work_file(1)) return;

    {
        Description lines;
        // The description is copied through memory, which rewrites it with its full number of
        // lines; blank ones fill up a short file.
        Failure f = read_lines(m.units.description, 4, "arb0", false, lines);
        if (f.status == 0) f = write_lines(m.units.listing, 2, data_name(p.number, 0), lines);
        if (f.status != 0) {
            stop(f.file, f.status);
            return;
        }
    }

    const int count = std::min(g_files.count, 20);
    for (int i = 1; i <= count; ++i) {
        const int code = g_files.codes[i];
        if (work_file_name(code).empty()) {
            wrong_call("*F*PABSPR: Dateicode " + std::to_string(code));
            p.flags = flags_before;
            plan_release(1, false);
            finish(status, io::IOS_BAD_NAME);
            return;
        }
        // Set before the copy, so that the loop over the flags below does not delete the data file
        // just saved.
        if (code >= 1 && code <= 20) p.flags(code) = '1';
        if (!save_work_file(code)) return;
    }

    for (int k = 1; k <= 20; ++k) {
        // Only an explicit '0' deletes: with flag 4 at '0', "dat0017.004" goes, while a blank flag
        // keeps the file. Code 15 is never deleted here.
        if (k == 15 || p.flags(k) != '0') continue;
        int istat = 0;
        Openan(kDeleteUnit, istat, 11, data_name(p.number, k), kDelete, kFormatted, kSequential, 0, 2);
    }
    for (int g = 1; g <= 9; ++g) {
        // Every listing of the position goes: its listing programs write them again.
        std::string pattern = data_name(p.number, 0).substr(0, 8) + static_cast<char>('0' + g) + "??";
        int istat = 0;
        Openan(kDeleteUnit, istat, 11, pattern, kDelete, kFormatted, kSequential, 0, 2);
    }

    if (d.word[kNoSave] == 1) p.header[2] = 1;
    const ORV_MQW& q = orv_mqw();
    // A save from the program hook records the input mask in word 14 and a 1 in word 15. Possr in
    // mode 4 passes over such a row, because it wants a 0 there.
    if (q.hook_flag == 1) {
        p.header[14] = static_cast<std::int16_t>(q.input_mask);
        p.header[15] = 1;
    } else {
        p.header[14] = 0;
        p.header[15] = 0;
    }
    // As the table is held for writing, 410 makes Plwr put the version into columns 81-85.
    p.header[13] = 410;
    // A value above 0.5 makes Plwr take texts A and B and both dates from the window state, which
    // therefore has to be filled before the call.
    p.reals[1] = 1.0f;

    WindowPosition& w = window_position();
    w.text_a.blank();
    // A leading NUL is one of the forms text_a_allows accepts, so a saved position can be taken by
    // any user.
    w.text_a(1) = '\0';
    // Read after the copies above, so that the entry carries the date of the data file as just
    // saved.
    const std::string date = kernutil::modify_date(data_path(p.number, 1) + '\0');
    w.modified.assign(date);
    // Creator and creation date are set in run state 1; otherwise those already in the window
    // state are written again.
    if (m.run_state == 1) {
        w.text_b = q.user.is_blank() ? user : q.user;
        w.created.assign(date);
    }

    // This changes the row in the table; the release below brings it into the file. The lock is
    // let go only after that, or another program could take the row in between.
    int st = Plwr(p.number, m.units.plan_write, p.flags, p.header, p.reals, text1, text2, text34, name, p.code);
    io::close(m.units.save_closed);
    const int released = plan_release(1);
    hold.reset();
    // The earlier failure wins, so a good release does not hide a failed entry.
    if (st == 0) st = released;
    // Cleared only after success: a new position whose save failed still counts as new at the next
    // try.
    if (st == 0) o.new_row = 0;
    finish(status, st);
}

ui::DialogTemplate temporary_save_template() {
    ui::DialogTemplate t;
    // The texts of this template are in UTF-8, unlike the OEM texts given to report.
    t.title = "Tempor\xc3\xa4r speichern";
    t.width = 320;
    t.height = 120;
    t.controls = {
        {ui::ControlKind::Static, -1, 15, 15, 290, 16, "Die Eingabe der Position ist nicht abgeschlossen.", false},
        {ui::ControlKind::Static, -1, 15, 35, 290, 16, "Soll die Position vorl\xc3\xa4ufig gespeichert werden?", false},
        {ui::ControlKind::DefButton, win::IDOK, 60, 76, 90, 24, "Ja", false},
        {ui::ControlKind::Button, win::IDCANCEL, 170, 76, 90, 24, "Nein", false},
    };
    return t;
}

// Answers 1 to save temporarily and 0 to leave it.
int TmpSaveDlg() {
    res::register_dialog_template(kTemporarySaveTemplate, temporary_save_template());
    const std::optional<ui::DialogTemplate> t = res::dialog_template(orv_mqw().library, kTemporarySaveTemplate);
    // Without the dialog nobody can be asked; the input is then kept.
    if (!t) {
        report("Der Dialog \"Tempor\x84r speichern\" ist nicht verf\x81gbar; die Position wird vorl\x84ufig gespeichert.");
        return 1;
    }
    const ui::LResult r =
        ui::dialog_box(*t, static_cast<ui::Hwnd>(frame_window()), &kernutil::TemporarySpeichernDlg, 0);
    if (r == -1)
        report("Der Dialog \"Tempor\x84r speichern\" kann nicht gezeigt werden; die Position wird vorl\x84ufig gespeichert.");
    // A dialog that failed answers -1, which is not 0 and so also counts as yes.
    return r != 0 ? 1 : 0;
}

void TmpSaveFlag(int value) {
    // Values other than 0 and 1 leave the lock as it is.
    if (value == 0 || value == 1) set_project_change_lock(value);
}

}  // namespace orv::mask
