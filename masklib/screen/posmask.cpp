/*
 * Runs the dialogs that pick or create the position to work on, and makes it current in COMPOS
 * with its work files, description and run parameters. Mask loops over the main choice and its
 * dialogs until one yields a run state for the caller or another program is chained; Modifi is the
 * direct run, where leaving ends the program. The dialogs are step machines that edit an EditCopy
 * and make it current only after its checks. The plan must be loaded before a search, and a
 * position opened for edits carries the user's name in text A until it is given back.
 */
#include "masklib/screen/posmask.h"

#include "masklib/screen/elements.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/keyloop.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/posss.h"
#include "masklib/screen/pulldown.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/stapeiqw.h"
#include "masklib/screen/winmod.h"
#include "masklib/services/chain.h"
#include "masklib/services/handover.h"
#include "masklib/services/loadxfer.h"
#include "masklib/services/openan.h"
#include "masklib/services/paths.h"
#include "masklib/services/plan.h"
#include "masklib/services/position.h"
#include "masklib/services/startup.h"
#include "outside/kernutil.h"
#include "platform/io/pathtable.h"
#include "platform/win/charset.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace orv::mask {

namespace {

constexpr std::string_view kMaskFile = "..\\HOQX.MSK";
// Modifi puts this into the caller's name before the new-position dialog starts. Finding it there
// on a later call for a new position means the dialog has already run, and the program ends
// instead of asking again.
constexpr std::string_view kNewMarker = "0168742395";
// Stands for "no name given" in the direct run; Modifi then leaves the name of its fresh edit copy
// as it is.
constexpr std::string_view kNoName = "XXXXXXXXXXXXXXXX";

// The position as a dialog edits it before it becomes current.
struct EditCopy {
    // 0 as long as no plan number was found for the name; the forward steps do not go on with such
    // a copy.
    int number = 0;
    Chars<16> name;
    Chars<5> code;
    Chars<50> text1;
    Chars<50> text2;
};

// The edit copy becomes the current position (name, number, texts, program code).
void make_current(const EditCopy& e, COMPOS& p) {
    p.name = e.name;
    p.number = e.number;
    p.text1 = e.text1;
    p.text2 = e.text2;
    p.code = e.code;
}

// The first free position number for a new name (Possr mode 1), 0 when the name
// exists or the position list is full.
int free_number(const Chars<16>& name) {
    const COMMAL& m = commal();
    int count = 0, result = 0, found = 0, index = 0;
    Chars<5> code;
    Possr(0, m.pages, 1, count, result, found, code, name, index, m.modules);
    // Results 1 and 3 and a row of 0 or less all become 0, so the callers have a single value to
    // test.
    return result == 1 || result == 3 || found <= 0 ? 0 : found;
}

// What the main mask keeps between its calls.
struct MaskState {
    EditCopy edit;
    // The copy's own name, number and texts; edit holds the source position meanwhile.
    EditCopy target;
    Description description;
    // 1 once the name has been read from the plan: the name step of the open dialog then only
    // draws its field and passes on. Each way back into that field must set it to 0 first.
    int loop_state = 0;
    Chars<80> status_buffer;
    Chars<14> text14;
};
MaskState& state() {
    // Lives as long as the program, so that a return from the input with key 5 still finds the
    // description lines of the last dialog.
    static MaskState s;
    return s;
}

// Modifi keeps copies of its own.
struct ModifyState {
    EditCopy edit;
    Description description;
};
ModifyState& modify_state() {
    static ModifyState s;
    return s;
}

// Plan mode 1 has its own masks: 13 becomes 213 and -101 becomes -2101. The sign is kept because a
// negative number makes rdmsk show a message box. Mask 70 serves both modes and is not moved.
int mask_number(int n) {
    if (orv_pos().plan_mode != 1) return n;
    if (n < 0) return n - 2000;
    return n == 70 ? n : n + 200;
}

void show_mask(int n) { rdmsk(kMaskFile, mask_number(n)); }

std::string plan_folder() { return io::slot_path(2); }

// Both columns are included: 37 to 71 writes 35 blanks. A last column before the first draws
// nothing, so a computed range needs no test by the caller.
void blank_cells(int row, int first, int last) {
    if (last < first) return;
    Fnw(first, row, last - first + 1, std::string(static_cast<std::size_t>(last - first + 1), ' '));
}

void status_box(std::string_view text) { Lmtief(25, 27, 43, text); }

// The open and listing dialogs send such a name to Posss; as the name of a new position or of a
// copy it is refused.
bool has_wildcard(const Chars<16>& name) {
    int at = 0;
    Posz(name.view(), 16, at);
    return at != 0;
}

// Code 0 names the description file and code 1 the input data of the position; the names of codes
// 2 and 3 only go on into the run parameters.
Chars<14> data_name(int number, int code) {
    std::string name;
    Posnsr(number, code, name);
    return Chars<14>(name);
}

// The first 8 characters of the code-1 name, up to and including its point.
Chars<14> base_name(const Chars<14>& code1) { return Chars<14>(code1.view().substr(0, 8)); }


// The position must be current and p.datafile set before this call, since all values except the
// three names come from COMMAL, COMPOS and the mask state. Plsir takes the code-3 name before the
// code-2 name, the reverse of the order here.
int write_run_parameters(const Chars<14>& name2, const Chars<14>& name3, const Chars<14>& base) {
    const COMMAL& m = commal();
    const COMPOS& p = compos();
    return Plsir(m.units.run_params, p.name, p.number, m.run_state, p.flags, p.header, p.reals, p.text1, p.text2,
                 p.text34, p.datafile, p.code, m.version, m.title, name3, name2, base, m.module_index, 2, 0, "", 1,
                 " ", state().text14);
}

// Data-file names of codes 1 (into COMPOS), 2 and 3, the base name and arbi; false when
// arbi could not be written (reported).
bool name_files_and_write_arbi() {
    COMPOS& p = compos();
    // Must come first: the run parameters carry p.datafile, and the base name is cut from it.
    p.datafile = data_name(p.number, 1);
    const Chars<14> name2 = data_name(p.number, 2);
    const Chars<14> name3 = data_name(p.number, 3);
    return write_run_parameters(name2, name3, base_name(p.datafile)) == 0;
}

// Another user's name in the lock text of the plan row (columns 96-145): the same test
// as the save's, so that a position is never opened for edits the save will refuse.
bool held_by_other(int number) { return !text_a_allows(plan_row(number), Chars<50>(kernutil::get_name())); }

// Text A of the row this program took for its user, as it was before, so that a way out
// without a save gives the position back.
struct TakenRow {
    // 0 when no row is taken; there is then no text to put back.
    int row = 0;
    std::string before;
};
TakenRow& taken_row() {
    static TakenRow t;
    return t;
}

void give_back_text_a();

// The user's name into text A, judged on the row as it is in the file now; false when
// another user took the position meanwhile (the lock notice is shown) or the plan could
// not be written (reported).
bool take_for_user(int number) {
    const Chars<50> user(kernutil::get_name());
    std::string before;
    // The callers have already asked held_by_other, but that was judged on an earlier look at the
    // plan. The test is repeated inside the change itself, where the row is the one about to be
    // written.
    const int st = plan_change_row(number, [&](std::string& row) {
        if (!text_a_allows(row, user)) return kSaveLocked;
        // Offset 95 is column 96 counted from 1, and 50 characters reach column 145. The old text
        // must be kept before the next line overwrites it, or it could not be given back.
        before = row.substr(95, 50);
        row.replace(95, 50, user.view());
        return 0;
    });
    if (st == kSaveLocked) kernutil::Message_LockPosition(frame_window());
    // On a refusal or a failed write taken_row and the hook stay as they were, so no way out
    // undoes a change that was not made.
    if (st != 0) return false;
    taken_row() = TakenRow{number, before};
    // An end on an error before the save gives the position back as well.
    set_unsaved_end_hook([] { give_back_text_a(); });
    return true;
}

// After a save text A no longer names the user, and nothing is changed.
void give_back_text_a() {
    TakenRow& t = taken_row();
    // Cleared even when no row is taken. Because it goes before the plan is changed, an end of the
    // program during that write does not come back into this function.
    set_unsaved_end_hook({});
    if (t.row == 0) return;
    const Chars<50> user(kernutil::get_name());
    plan_change_row(t.row, [&](std::string& row) {
        if (row.substr(95, 50) != user.view()) return 1;
        row.replace(95, 50, t.before);
        return 0;
    });
    // A second call then stops at row 0 and does not touch the plan again.
    t = TakenRow{};
}

// arb1 and the work files of the code list from the position's data files. Each work
// file goes first, so that a failed copy never leaves the previous position's file in
// its place. false when arb1 could not be loaded (reported, naming the file).
bool open_work_files(COMPOS& p) {
    const int status = load_work_files(p);
    if (status != 0) {
        const std::string name = plan_folder() + data_name(p.number, 1).str();
        // The text is OEM, where \x94 is the o umlaut; the message sink converts it. The cut after
        // the last non-blank character removes the padding of the 14-character file name before
        // the closing bracket.
        kernutil::Error_Message("Die Eingabedaten der Position " + p.name.str() + " (" +
                                name.substr(0, name.find_last_not_of(' ') + 1) + ") k\x94nnen nicht geladen werden (" +
                                std::to_string(status) + ").");
        return false;
    }
    return true;
}

// Both steps use the same unit, one after the other: the lines are read from the position's own
// file, then the same lines are written to the work file.
void load_description(const Chars<14>& name0, Description& lines) {
    const int unit = commal().units.description;
    int status = 0;
    read_description(unit, name0, lines, status);
    write_description_work(unit, lines, status);
}

// The Esc out of the input: the temporary save when the input got anywhere, the
// load-transfer bindings written or dropped, the user's lock released.
void leave_input() {
    const COMPOS& p = compos();
    const std::string folder = plan_folder();
    int locked = 0;
    kernutil::IsPositionLocked(p.number, locked, folder);
    // The temporary save is offered only when the position is not locked and input_mask has
    // reached 1. An answer of 1 runs Ippa and then Lwbind(0); a locked position, an untouched
    // input or another answer ends in Lwbind(2).
    if (locked != 0) {
        Lwbind(2);
    } else if (orv_mqw().input_mask >= 1 && TmpSaveDlg() == 1) {
        Ippa();
        Lwbind(0);
    } else {
        Lwbind(2);
    }
    // Both releases run on all three ways. They are separate marks: the name in text A of the plan
    // row, and the lock that kernutil keeps for the position number in the plan folder.
    give_back_text_a();
    kernutil::UnLockPosition(p.number, folder);
}

// The new position's plan image and files once its name is accepted; false when arbi
// could not be written (reported).
bool set_up_new_position(const EditCopy& e) {
    COMPOS& p = compos();
    p.flags.assign(std::string(20, '0'));
    p.header.fill(0);
    p.reals.fill(0.0f);
    // The dialog loaded this for its search for a free number. Each new round of the dialog loads
    // it again, so a failure below needs no reload here.
    plan_release(2);
    p.number = e.number;
    p.name = e.name;
    p.text1 = e.text1;
    p.text2 = e.text2;
    p.code = e.code;
    // Set after all 20 flags were reset to '0'. Together with new_row it marks the position as
    // new; the open dialog sets the same pair for a copy, while an existing position gets new_row
    // 0.
    p.flags(1) = '1';
    orv_pos().new_row = 1;
    return name_files_and_write_arbi();
}

void finish_new_position(const Description& lines) {
    int status = 0;
    write_description_work(commal().units.description, lines, status);
    // These two work files may still hold data of the position before, which a new position must
    // not start with.
    delete_work_file(16);
    delete_work_file(17);
}

void stop_run() {
    Endwin();
    stop_program();
}

// This and name_column read the mask read last, so they must be called right after show_mask(5),
// before another mask replaces RDMSK. The field starts at the sum of parameters 2 and 4: with 3
// and 18 that is column 21.
int name_row() { return mskpar(1); }
int name_column() { return mskpar(4) + mskpar(2); }

// The new-position dialog. direct: the direct run's variant (no text steps, leaving it
// ends the program). Returns 1 when the position is set up, 0 to the main choice;
// in the direct run leaving does not return (the program ends) but answers -1.
int new_position_dialog(EditCopy& e, Description& lines, bool direct) {
    COMMAL& m = commal();
    const auto leave_direct = [] {
        Lwbind(2);
        stop_run();
        return -1;
    };
    // One round is the whole dialog from an empty screen. A second round follows when the run
    // parameters could not be written, or when the description is left with key 5.
    for (;;) {
        Eas();
        show_mask(13);
        plan_load(2);
        show_mask(5);
        const int row = name_row();
        const int column = name_column();
        // In mode 1 the steps are passed once to draw them, without looking at their keys. Endc at
        // the forward button hands back the mode for what follows.
        m.field_mode = 1;
        // 0 only after the name was checked and got a free number; as long as it is 1 the forward
        // button leads back to the name.
        int accept = 1;
        // A new position belongs to the first module of the list. Code and index must be set as a
        // pair, because the position stores the code and the run parameters also carry the index.
        m.module = m.modules[1];
        e.code = m.module;
        // The direct run comes with a fresh edit copy, whose texts are left as they are; from the
        // main choice the texts of the current position are taken over first.
        if (!direct) {
            e.text1 = compos().text1;
            e.text2 = compos().text2;
        }
        m.module_index = 1;

        enum Step { kName, kForward, kSetUp };
        Step step = kName;
        bool to_main = false;
        while (step != kSetUp && !to_main) {
            if (step == kName) {
                int key = 0;
                std::string out;
                Alfein(column, row, 16, e.name.view(), std::string(16, ' '), key, m.field_mode, out);
                m.key_code = key;
                if (m.field_mode == 1) {
                    step = kForward;
                    continue;
                }
                // Keys 1 and 4 go to the forward button without taking the text, 2 stays in the
                // field, 3 and 5 leave the dialog. The remaining keys, 0 among them, take what was
                // typed.
                switch (key) {
                    case 1: step = kForward; continue;
                    case 2: continue;
                    case 3:
                    case 5:
                        if (direct) return leave_direct();
                        plan_release(2);
                        to_main = true;
                        continue;
                    case 4: step = kForward; continue;
                    default: break;
                }
                // A changed name must pass the checks again before the set-up takes it.
                e.name.assign(out);
                accept = 1;
                // Clears what stands to the right of the field, but nothing left of column 35: a
                // field in column 15 ends before that and gives 35, one in column 25 gives 41.
                blank_cells(row, std::max(35, column + 16), 69);
                if (e.name.is_blank() || has_wildcard(e.name)) continue;
                const int found = free_number(e.name);
                if (found == 0) {
                    show_mask(-101);
                    continue;
                }
                e.number = found;
                accept = 0;
                // The texts taken over belong to the earlier position, so a name entered with key
                // 0 drops them.
                if (!direct && key == 0) {
                    e.text1.blank();
                    e.text2.blank();
                }
                step = kForward;
                continue;
            }
            // The forward button.
            std::int32_t mode = m.field_mode;
            std::int32_t answer = 0;
            Endc(mode, answer);
            m.field_mode = mode;
            m.key_code = answer;
            // 2 and 5 lead back to the name, 3 leaves, 4 asks again; the other answers go on to
            // the checks below.
            switch (answer) {
                case 2:
                case 5: step = kName; continue;
                case 3:
                    if (direct) return leave_direct();
                    plan_release(2);
                    to_main = true;
                    continue;
                case 4: continue;
                default: break;
            }
            // Keys 1 and 4 reach the button without any check of the name, so all three conditions
            // are tested here before the position is set up.
            if (e.name.is_blank() || accept != 0 || e.number == 0) {
                step = kName;
                continue;
            }
            step = kSetUp;
        }
        if (to_main) return 0;

        if (!set_up_new_position(e)) continue;
        // Plan mode 1 has no description step: the lines are blanked, so that no earlier
        // description is written, and the status box shows the name.
        if (orv_pos().plan_mode != 1) {
            edit_description(lines);
            if (m.key_code == 3) {
                if (direct) return leave_direct();
                return 0;
            }
            // The new round still shows the name, but accept starts at 1 again, so the name has to
            // pass its search once more.
            if (m.key_code == 5) continue;
        } else {
            for (long k = 1; k <= kDescriptionLines; ++k) lines[k].blank();
            status_box(" " + compos().name.str());
        }
        finish_new_position(lines);
        return 1;
    }
}

// 0 or the status of the write (reported).
int write_hand_over(int run_state) {
    COMMAL& m = commal();
    COMPOS& p = compos();
    COMDRU& d = comdru();
    int istat = 0;
    // STAPCOM is opened as an existing file. If that fails the status goes back before anything of
    // the record is written.
    Openan(m.units.startup, istat, 7, "STAPCOM", kOld, kFormatted, kSequential, 0, 1);
    if (istat != 0) return istat;
    d.writer_real = 0.0f;
    // The record takes COMDRU, COMMAL and COMPOS as they stand at this moment, so the print words,
    // the run state and the data-file name must be set before the call.
    return Sstapcom(d.word[kFirstHandOver], d.words_1_20(), run_state, m.a, m.b, p.number, d.word[kFirstListing], d.word[kG],
             d.word[kH], d.word[kI], p.name, p.text2, p.text1, p.datafile, m.programs[1], d.hand_over_real,
             d.writer_real, d.real[0], d.s3_s6(), d.footer[1], d.footer[2], 0, m.units.startup);
}

int write_last_position() {
    const COMPOS& p = compos();
    int istat = 0;
    Sposn(commal().units.startup, istat, p.number, p.name, p.text1, p.text2, p.code);
    return istat;
}

// The hand-over record, the last position, and the chain unless the main program
// lists the position itself (run state 5). false when a write failed (reported): then
// nothing is started, since the next program would take the previous run's record.
bool hand_over_and_chain(std::string_view chain_word) {
    COMMAL& m = commal();
    // The order counts: after a failed hand-over record the last position is not written either.
    if (write_hand_over(m.run_state) != 0 || write_last_position() != 0) return false;
    // Asked while the window is still open, so that on false the listing dialog can simply
    // continue with its name field.
    if (hand_over_reached_disk() != 0) return false;
    // Key 3 chains even with run state 5, since an end by Esc must not stay in this program.
    if (m.run_state == 5 && m.key_code != 3) return true;
    Endwin();
    Chaist(chain_word);
    return true;
}

// Must follow the mask that holds the line, whose parameters 1 and 2 give its place. Drive and
// name are brought to 1 and 37 characters first: longer text is cut, and shorter text is padded so
// that it covers what stood there.
void project_line() {
    const int row = mskpar(1);
    const int column = mskpar(2);
    std::string drive, name;
    int number = 0;
    PrjName(plan_folder(), drive, name, number);
    drive.resize(1, ' ');
    name.resize(37, ' ');
    Fnw(column + 10, row, 1, drive);
    Fnw(column + 31, row, 37, name);
}

// The answer is for one file of the plan folder, not for the project as a whole: the main choice
// asks about plann, the end of the program about plann1.
bool project_write_protected(std::string_view file) {
    return kernutil::Is_Projekt_Schreibgeschuzt(plan_folder() + std::string(file)) != 0;
}

// The choice list's codes from their entry texts, and the field's place.
void prepare_choice_list(int& row, int& column) {
    mpull& l = mpull_area();
    const int n = l.entries;
    // Entries 1 to 4 are left out of this loop; from 5 on the number to type is read out of the
    // entry's own text. The bound also keeps k inside the arrays if the list claims more than
    // kPullEntries.
    for (int k = 5; k <= std::min(n, kPullEntries); ++k) {
        const bool one = k <= 9;
        // The value is start x 100 + length, counted from 1: 2801 is one digit in column 28, so
        // substr begins at 27; 2702 is two digits from column 27, so it begins at 26. Both forms
        // end in column 28.
        l.icode[k] = one ? 2801 : 2702;
        const std::string_view digits = l.text[k].view().substr(one ? 27 : 26, one ? 1 : 2);
        int value = 0;
        // Characters other than digits are passed over: "12" gives 12, a 7 with a blank beside it
        // gives 7, and a text without digits gives 0.
        for (char c : digits)
            if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
        l.code[k] = static_cast<float>(value);
        l.code_text[k].blank();
    }
    if (n > 9) l.type = -11;
    // Two modules get their own text for the third entry; with another module the mask's text
    // stays. The code becomes 3 in either case.
    if (orv_pos().plan_mode == 1 && n >= 3) {
        if (commal().module.view() == "R.391") l.text[3].assign(" Querschnittsreihen");
        if (commal().module.view() == "R.392") l.text[3].assign(" Mattenreihen      ");
        l.code[3] = 3.0f;
    }
    column = l.column;
    // Long lists move up by half of what exceeds 6 entries, rounded down: 7 entries stay, 8 move
    // up one row, 11 move up two. The maximum with 0 keeps a short list from moving down.
    row = l.row - std::max(0, (n - 6) / 2);
}

// The main choice: the run state of the choice, or 0 after Esc (the program ended).
int main_choice() {
    COMMAL& m = commal();
    Eas();
    m.run_state = 1;
    m.field_mode = 2;
    show_mask(19);
    project_line();
    // Kept aside from mask 19, because the project line may have to be drawn again below, after
    // other masks could have replaced RDMSK.
    const int line_row = mskpar(1);
    const int line_column = mskpar(2);
    status_box(std::string(43, ' '));
    for (int k = 1; k <= 3; ++k) Fnw(3, 20 + k, 76, comdru().footer[k].view());
    for (;;) {
        Lmclbf();
        // The list is loaded afresh in each round and then gets its codes, which
        // prepare_choice_list writes into the loaded list itself.
        rdpull(1);
        int row = 0, column = 0;
        prepare_choice_list(row, column);
        orv_mqw().key_flag = 0;
        // The flag is 0 only while this field waits for input; it goes back to 1 before the answer
        // is looked at.
        TmpSaveFlag(0);
        float value = 1.0f, alternative = 1.0f, taken = 1.0f;
        int key = 0;
        Numein(column, row, 2, "I2", value, alternative, key, 2, taken, 1.0f, 99.0f);
        TmpSaveFlag(1);
        // key_flag was set to 0 before the field. If it has changed, the start data are reloaded
        // and the project line is drawn with the current project; key 4 then starts another round
        // instead of taking the choice.
        if (orv_mqw().key_flag != 0) {
            startup_reload();
            std::string drive, name;
            int number = 0;
            PrjAktuell(drive, name, number);
            drive.resize(1, ' ');
            name.resize(37, ' ');
            Fnw(line_column + 10, line_row, 1, drive);
            Fnw(line_column + 31, line_row, 37, name);
            key = 4;
        }
        m.key_code = key;
        if (key == 1 || key == 2 || key == 4 || key == 5) continue;
        if (key == 3) return 0;
        // A write-protected plann refuses every choice, the listing included, and the list comes
        // up again; only Esc, tested before, still gets through.
        if (project_write_protected("plann")) continue;
        const int c = static_cast<int>(std::lround(taken));
        // Choices 1 to 4 become the run states 1, 3, 4 and 7. From 5 on 4 is added, so that 5
        // gives 9 and no later choice meets one of those four.
        switch (c) {
            case 1: return 1;
            case 2: return 3;
            case 3: return 4;
            case 4: return 7;
            default: return c + 4;
        }
    }
}

// Esc in the main choice ends the program; a write-protected project gets no hand-over.
void end_from_main_choice() {
    COMMAL& m = commal();
    if (project_write_protected("plann1")) {
        Endwin();
        Chaist("ENDE ");
        return;
    }
    m.run_state = 1;
    if (hand_over_and_chain("ENDE ")) return;
    // The program ends all the same; the failed write was reported.
    Endwin();
    Chaist("ENDE ");
}

// kMain goes back to the main choice. kReturn leaves Mask with a position set up, and kEnded
// leaves it at once because the next program has been chained.
enum class Outcome { kMain, kReturn, kEnded };

// Choice 2: open a position, with an optional copy under a new name.
Outcome open_dialog(bool from_description) {
    COMMAL& m = commal();
    COMPOS& p = compos();
    MaskState& s = state();
    EditCopy& e = s.edit;
    EditCopy& t = s.target;
    // True on a return from the input into the description: the first round then skips the name
    // and copy steps. It is cleared after that, so key 5 in the description opens the whole
    // dialog.
    bool describe = from_description;

    if (!describe) {
        t = EditCopy{};
        m.copy_switch = 0;
        // The current position is offered only when its code is that of the current module;
        // otherwise the name field starts empty.
        if (p.code == m.module) {
            e.name = p.name;
            e.number = p.number;
        } else {
            e.name.blank();
            e.number = 0;
        }
        e.text1 = p.text1;
        e.text2 = p.text2;
    }

    for (;;) {
        if (!describe) {
            plan_load(2);
            plan_load(1);
            const auto release = [] {
                plan_release(2);
                plan_release(1);
            };
            // The offered name comes from memory, so it is searched in the plan just loaded; a
            // position no longer found there empties the field.
            if (!e.name.is_blank()) {
                int count = 0, result = 0, found = 0, index = 0;
                Chars<5> code;
                Possr(0, m.pages, 3, count, result, found, code, e.name, index, m.modules);
                if (result != 0 || found <= 0) {
                    e.name.blank();
                    e.number = 0;
                }
            }
            Eas();
            show_mask(32);
            show_mask(5);
            const int row = name_row();
            const int column = name_column();
            m.field_mode = 1;
            int accept = 1;
            e.code = m.module;
            s.loop_state = 0;

            enum Step { kName, kCopy, kTarget, kForward, kDone };
            // Where key 5 at the forward button leads: to the name as long as none was read,
            // afterwards to the target name of a copy or, without a copy, to the copy switch.
            const auto first_step = [&] {
                if (s.loop_state == 0) return kName;
                return m.copy_switch == 1 ? kTarget : kCopy;
            };
            Step step = kName;
            bool to_main = false;
            while (step != kDone && !to_main) {
                switch (step) {
                    case kName: {
                        const int mode = s.loop_state == 1 ? 1 : m.field_mode;
                        int key = 0;
                        std::string out;
                        Alfein(column, row, 16, e.name.view(), std::string(16, ' '), key, mode, out);
                        bool hit_button = false;
                        if (mode == 1) {
                            Lmknop(column + 17, row, 3, " * ", 0, 0);
                        } else {
                            std::int32_t result = 0, hit = 0;
                            Lmtein(column + 17, row, 3, " * ", 0, result, 2, 1, hit);
                            // A hit on the button works like a typed "*": the text and key 0 are
                            // set as the field would have given them, so the wildcard branch below
                            // takes over. hit_button keeps the key tests out of the way.
                            if (hit != 0) {
                                blank_cells(row, 37, 71);
                                std::int32_t one = 1;
                                Lmgpma(1, 1, one);
                                Fnw(column, row, 16, "*               ");
                                out = "*";
                                key = 0;
                                hit_button = true;
                            }
                        }
                        m.key_code = key;
                        if (mode == 1) {
                            step = kCopy;
                            continue;
                        }
                        if (!hit_button) {
                            if (key == 1) { step = kForward; continue; }
                            if (key == 2) continue;
                            if (key == 3 || key == 5) { release(); to_main = true; continue; }
                            if (key == 4) { step = kCopy; continue; }
                            blank_cells(row, 37, 71);
                        }
                        e.name.assign(out);
                        accept = 1;
                        if (e.name.is_blank()) continue;
                        if (has_wildcard(e.name)) {
                            std::int32_t count = 0, number = 0;
                            // What e.name holds after this goes through the same search as a typed
                            // name; there is no shortcut for a name picked from the list.
                            Posss(count, e.name, number, 0, 1, 0, 0, m.module);
                            const int k = m.key_code;
                            if (k == 1 || k == 2 || k == 4) continue;
                            if (k == 3 || k == 5) { release(); to_main = true; continue; }
                        }
                        int count = 0, result = 0, found = 0, index = 0;
                        Chars<5> code;
                        Possr(0, m.pages, 3, count, result, found, code, e.name, index, m.modules);
                        if (result != 0 || found <= 0) {
                            show_mask(-100);
                            continue;
                        }
                        plan_load(1);
                        Chars<16> name_read;
                        Chars<5> code_read;
                        // A damaged entry (reported) gives no flags to go on with.
                        if (Plrr(found, m.units.plan_search, p.flags, p.header, p.reals, e.text1, e.text2,
                                 p.text34, name_read, code_read) != 0)
                            continue;
                        e.number = found;
                        accept = 0;
                        // The name counts as read from here. With mode 1 the steps behind it are
                        // drawn once up to the forward button, and its answer decides where the
                        // input goes on.
                        s.loop_state = 1;
                        m.field_mode = 1;
                        step = kCopy;
                        continue;
                    }
                    case kCopy: {
                        if (m.copy_switch == 0) {
                            e.text1.blank();
                            e.text2.blank();
                        }
                        float value = static_cast<float>(m.copy_switch), alternative = value, taken = value;
                        int key = 0;
                        Numein(38, 16, 2, "I1", value, alternative, key, m.field_mode, taken, 0.0f, 1.0f);
                        m.key_code = key;
                        if (m.field_mode == 1) {
                            step = kTarget;
                            continue;
                        }
                        if (key == 1) { step = kForward; continue; }
                        // Without the 0 the name step would only draw its field and come straight
                        // back here.
                        if (key == 2) { s.loop_state = 0; step = kName; continue; }
                        if (key == 3) { release(); to_main = true; continue; }
                        if (key == 5) { s.loop_state = 0; step = kName; continue; }
                        if (key == 4) { step = kTarget; continue; }
                        const int chosen = static_cast<int>(std::lround(taken));
                        // Switching the copy on passes all steps again in mode 1, which is how the
                        // target fields get drawn and filled. Switching it off clears their rows
                        // 18 to 23 and goes to the forward button.
                        if (chosen != m.copy_switch) {
                            m.copy_switch = chosen;
                            if (chosen == 1) {
                                choice_list().state = 0;
                                m.field_mode = 1;
                                step = kName;
                            } else {
                                for (int r = 18; r <= 23; ++r) blank_cells(r, 2, 79);
                                step = kForward;
                            }
                            continue;
                        }
                        step = kTarget;
                        continue;
                    }
                    case kTarget: {
                        if (m.copy_switch != 1) {
                            for (int r = 18; r <= 23; ++r) blank_cells(r, 2, 79);
                            step = kForward;
                            continue;
                        }
                        if (m.field_mode == 1) {
                            // msktxt answers from the mask read last, so the three texts are
                            // fetched right after this call and before the box and the lines are
                            // drawn.
                            rdmsk(kMaskFile, mask_number(33));
                            const std::string title = msktxt(1);
                            const std::string first = msktxt(2).substr(0, 11);
                            const std::string label = msktxt(3);
                            Fnw(3, 18, 23, label);
                            Mask0(3, 20, e.name.view(), title, first);
                            Fnw(3, 22, 50, e.text1.view());
                            Fnw(3, 23, 50, e.text2.view());
                            t.name = e.name;
                            t.text1 = e.text1;
                            t.text2 = e.text2;
                        }
                        int key = 0;
                        std::string out;
                        Alfein(27, 18, 16, t.name.view(), e.name.view(), key, m.field_mode, out);
                        m.key_code = key;
                        if (m.field_mode == 1) {
                            step = kForward;
                            continue;
                        }
                        if (key == 1) { step = kForward; continue; }
                        if (key == 2) { step = kCopy; continue; }
                        if (key == 3) { release(); to_main = true; continue; }
                        if (key == 5) { s.loop_state = 0; step = kName; continue; }
                        if (key == 4) { step = kForward; continue; }
                        t.name.assign(out);
                        // The old number belonged to the old name. Since it is cleared first, each
                        // early continue below leaves a target that the forward step does not
                        // accept.
                        t.number = 0;
                        blank_cells(18, 45, 79);
                        if (t.name.is_blank() || has_wildcard(t.name)) continue;
                        const int found = free_number(t.name);
                        if (found == 0) {
                            show_mask(-104);
                            continue;
                        }
                        t.number = found;
                        t.text1.blank();
                        t.text2.blank();
                        step = kForward;
                        continue;
                    }
                    case kForward: {
                        std::int32_t mode = m.field_mode;
                        std::int32_t answer = 0;
                        Endc(mode, answer);
                        m.field_mode = mode;
                        m.key_code = answer;
                        if (answer == 5) { step = first_step(); continue; }
                        if (answer == 4) continue;
                        if (answer == 2) { step = m.copy_switch == 1 ? kTarget : kCopy; continue; }
                        if (answer == 3) { release(); to_main = true; continue; }
                        if (accept != 0 || e.number <= 0) {
                            s.loop_state = 0;
                            step = kName;
                            continue;
                        }
                        // Another user's name in text A stops only the opening for edits; a copy
                        // merely reads the source and gets a row of its own.
                        const bool copy = m.copy_switch == 1;
                        if (!copy && held_by_other(e.number)) {
                            kernutil::Message_LockPosition(frame_window());
                            s.loop_state = 0;
                            accept = 1;
                            step = kName;
                            continue;
                        }
                        if (copy && (t.name.is_blank() || has_wildcard(t.name) || t.number <= 0)) {
                            step = kTarget;
                            continue;
                        }
                        // For a copy too, the source becomes current first, because the data and
                        // description loaded below are found by its number. Name, number and texts
                        // of the target replace it only after that.
                        make_current(e, p);
                        const Chars<14> name0 = data_name(p.number, 0);
                        p.datafile = data_name(p.number, 1);
                        if (!open_work_files(p)) {
                            s.loop_state = 0;
                            accept = 1;
                            step = kName;
                            continue;
                        }
                        if (orv_pos().plan_mode != 1) load_description(name0, s.description);
                        // Both flags go back to '0' on each opening for input, here and in Modifi.
                        // The listing dialog reads flag 3 to choose its run state.
                        p.flags(3) = '0';
                        p.flags(7) = '0';
                        if (!copy) {
                            // Comes after the work files are loaded, so a failed load has no entry
                            // in text A to undo.
                            if (!take_for_user(e.number)) {
                                s.loop_state = 0;
                                accept = 1;
                                step = kName;
                                continue;
                            }
                            orv_pos().new_row = 0;
                            plan_release(2);
                            plan_release(1);
                        } else {
                            // The number found at the target step is not relied on: the name is
                            // searched again right before the copy takes it.
                            const int found = free_number(t.name);
                            if (found == 0) {
                                show_mask(-104);
                                step = kTarget;
                                continue;
                            }
                            t.number = found;
                            p.flags(1) = '1';
                            p.number = t.number;
                            p.name = t.name;
                            p.text1 = t.text1;
                            p.text2 = t.text2;
                            p.code = e.code;
                            orv_pos().new_row = 1;
                            plan_release(2);
                        }
                        if (!name_files_and_write_arbi()) {
                            // The position was already taken and the plan released, so both are
                            // turned back before the name field opens again: the next search needs
                            // the loaded plan.
                            give_back_text_a();
                            plan_load(2);
                            plan_load(1);
                            s.loop_state = 0;
                            accept = 1;
                            step = kName;
                            continue;
                        }
                        step = kDone;
                        continue;
                    }
                    case kDone: break;
                }
            }
            if (to_main) return Outcome::kMain;
        }
        describe = false;

        // The description step.
        if (orv_pos().plan_mode != 1) {
            edit_description(s.description);
            if (m.key_code == 3) return Outcome::kMain;
            if (m.key_code == 5) continue;
        } else {
            for (long k = 1; k <= kDescriptionLines; ++k) s.description[k].blank();
            status_box(" " + p.name.str());
        }
        int status = 0;
        write_description_work(m.units.description, s.description, status);
        m.run_state = 3;
        return Outcome::kReturn;
    }
}

// Choice 4: the listing of a position of the program's own module code.
Outcome listing_dialog() {
    COMMAL& m = commal();
    COMPOS& p = compos();
    COMDRU& d = comdru();
    EditCopy& e = state().edit;
    show_mask(70);
    plan_load(2);
    show_mask(5);
    const int row = name_row();
    const int column = name_column();
    // This dialog has no drawing pass: the button is drawn here once, and the field below opens
    // for input at once with mode 2.
    Lmknop(column + 17, row, 3, " * ", 0, 0);
    m.key_code = 2;
    m.field_mode = 2;
    e.code = m.module;
    if (p.code == e.code) {
        e.name = p.name;
        e.number = p.number;
        e.text1 = p.text1;
        e.text2 = p.text2;
    } else {
        e = EditCopy{};
        e.code = m.module;
    }
    // The same search as in the open dialog, but with mode 4 instead of 3. found is reset first,
    // so an old number cannot pass as a result.
    const auto find = [&](int& found) {
        int count = 0, result = 0, index = 0;
        Chars<5> code;
        found = 0;
        Possr(0, m.pages, 4, count, result, found, code, e.name, index, m.modules);
        return result == 0 && found > 0;
    };
    if (!e.name.is_blank()) {
        int found = 0;
        if (!find(found)) {
            e.name.blank();
            e.number = 0;
        }
    }
    const auto to_main = [] {
        plan_release(2);
        return Outcome::kMain;
    };
    for (;;) {
        int key = 0;
        std::string out;
        Alfein(column, row, 16, e.name.view(), std::string(16, ' '), key, 2, out);
        m.key_code = key;
        if (key == 2) continue;
        if (key == 3 || key == 5) return to_main();
        std::int32_t edit_state = 0;
        // Leaving the field with key 1 or 4 may mean a click on the button beside it, so Lmtein is
        // asked. Without a hit the field opens again; a hit acts as a typed "*".
        if (key == 1 || key == 4) {
            std::int32_t result = 0, hit = 0;
            Lmtein(column + 17, row, 3, " * ", 0, result, 2, 1, hit);
            if (hit == 0) continue;
            blank_cells(row, 37, 71);
            std::int32_t one = 1;
            Lmgpma(1, 1, one);
            Fnw(column, row, 16, "*               ");
            out = "*";
        } else {
            blank_cells(row, 37, 71);
            Lmknop(column + 17, row, 3, " * ", 0, 0);
        }
        e.name.assign(out);
        if (e.name.is_blank()) continue;
        if (has_wildcard(e.name)) {
            std::int32_t count = 0, number = 0;
            Posss(count, e.name, number, 0, 1, 0, 0, m.module);
            const int k = m.key_code;
            if (k == 3) return to_main();
            // Key 5 in the list comes back to the name field here, whereas in the open dialog it
            // leads to the main choice.
            if (k == 1 || k == 2 || k == 4 || k == 5) continue;
        }
        int found = 0;
        if (!find(found)) {
            show_mask(-100);
            continue;
        }
        e.number = found;
        // Needed only to read this one entry; it is released before the result is tested, so a
        // damaged entry does not leave it loaded.
        plan_load(1);
        Chars<16> name_read;
        Chars<5> code_read;
        const int read = Plrr(found, m.units.plan_search, p.flags, p.header, p.reals, e.text1, e.text2, p.text34,
                              name_read, code_read);
        plan_release(1);
        // A damaged entry (reported) gives no flags to go on with.
        if (read != 0) continue;
        // With run state 5 hand_over_and_chain writes its records and returns without chaining,
        // because the main program prints the listing itself.
        if (p.flags(3) != '1') m.run_state = 5;
        Lmgpma(2, 1, edit_state);
        // An edit_state of 1 skips the question at the forward button. Otherwise answer starts at
        // 4, so that Endc is called at least once and then until it gives something else.
        if (edit_state != 1) {
            std::int32_t mode = 2, answer = 4;
            while (answer == 4) Endc(mode, answer);
            m.key_code = answer;
            if (answer == 2 || answer == 5) continue;
            if (answer == 3) return to_main();
        }

        // Taking the position.
        Easfrm();
        make_current(e, p);
        p.datafile = data_name(p.number, 1);
        const Chars<14> name2 = data_name(p.number, 2);
        const Chars<14> name3 = data_name(p.number, 3);
        int istat = 0;
        // Needs the code that make_current has just set, and must come before the run parameters,
        // which carry m.title.
        Pronsl(m.units.names, istat, p.code, m.title);
        p.text34.blank();
        if (Fstctl(p.text2.view(), 37) != 0) p.text2.blank();
        if (write_run_parameters(name2, name3, base_name(p.datafile)) != 0) continue;
        plan_release(2);
        if (!open_work_files(p)) {
            // Released above, but the next name has to be searched in it; the failed hand-over
            // below reloads it for the same reason.
            plan_load(2);
            continue;
        }

        // These words are part of the hand-over record, so they must be set before
        // hand_over_and_chain writes it.
        for (int k : {3, 16, 17, 18, 19}) d.word[k] = 1;
        d.word[kG] = 0;
        m.a = 1;
        m.b = 1;
        if (!hand_over_and_chain("AUSG")) {
            plan_load(2);
            continue;
        }
        // Repeats the test of hand_over_and_chain: where it holds, nothing was chained and Mask
        // returns with a position to list; otherwise the next program has been started and Mask
        // has to stop.
        return m.run_state == 5 && m.key_code != 3 ? Outcome::kReturn : Outcome::kEnded;
    }
}

}  // namespace

void Mask() {
    COMMAL& m = commal();
    COMPOS& p = compos();
    MaskState& s = state();

    s.text14.blank();
    choice_list().state = 0;
    s.edit.text2.blank();
    s.edit.name.blank();
    Mensav(0);

    // key_code still holds the key that ended the input. After Esc the position must be released
    // before a new choice is offered.
    if (m.key_code == 3) leave_input();
    Eas();

    int entry = 0;  // 1 / 3: straight to the description step of choice 1 / 2
    // Only the run states 1 and 3 have a description step to come back to. The edit copy was
    // blanked above, so it is refilled from the position that is still current.
    if (m.key_code == 5 && (m.run_state == 1 || m.run_state == 3)) {
        s.edit.name = p.name;
        s.edit.number = p.number;
        s.edit.text1 = p.text1;
        s.edit.text2 = p.text2;
        s.edit.code = p.code;
        entry = m.run_state;
    }

    for (;;) {
        int choice = 0;
        if (entry == 0) {
            choice = main_choice();
            if (choice == 0) {
                end_from_main_choice();
                return;
            }
        }
        m.run_state = entry != 0 ? entry : choice;
        if (m.run_state == 1) {
            if (entry == 0) {
                for (long k = 1; k <= kDescriptionLines; ++k) s.description[k].blank();
                s.edit.number = 0;
                s.edit.name.blank();
            }
            int result = 0;
            if (entry == 1) {
                // Back into the description of the new position.
                entry = 0;
                edit_description(s.description);
                // Key 5 goes one step further back, to the name, and Esc to the main choice.
                // Otherwise only the description and work files are renewed: number, plan state
                // and run parameters stand from the first pass.
                if (m.key_code == 5) result = new_position_dialog(s.edit, s.description, false);
                else if (m.key_code == 3) result = 0;
                else {
                    finish_new_position(s.description);
                    result = 1;
                }
            } else {
                result = new_position_dialog(s.edit, s.description, false);
            }
            if (result == 1) {
                m.run_state = 1;
                break;
            }
            continue;
        }
        if (m.run_state == 3) {
            const bool describe = entry == 3;
            // Used up at once. If it stayed set, coming back from the dialog would skip the main
            // choice and enter the description again.
            entry = 0;
            const Outcome o = open_dialog(describe);
            if (o == Outcome::kReturn) break;
            continue;
        }
        // This state does not leave the loop: after Stapeiqw the main choice follows whatever the
        // status is.
        if (m.run_state == 4) {
            COMDRU& d = comdru();
            d.word[16] = 1;
            d.word[17] = 1;
            d.word[18] = 1;
            std::int32_t status = 0;
            Stapeiqw(status);
            plan_release(2);
            continue;
        }
        if (m.run_state == 7) {
            const Outcome o = listing_dialog();
            if (o == Outcome::kReturn) break;
            if (o == Outcome::kEnded) return;
            continue;
        }
        // Run states without a dialog here, 9 and up from the choices 5 and up, are left to the
        // caller.
        break;
    }
    // Switched off at the start of Mask and on again only when a position was created or opened
    // for input; the listing and the higher run states leave it off.
    Mensav(m.run_state >= 1 && m.run_state <= 3 ? 1 : 0);
}

void Modifi(Chars<16>& name) {
    COMMAL& m = commal();
    COMPOS& p = compos();
    const WindowPosition& w = window_position();
    ModifyState& s = modify_state();

    p.direct_run = 1;
    // There is no main choice to go back to in the direct run, so after the release the program
    // ends.
    if (m.key_code == 3) {
        leave_input();
        stop_run();
        return;
    }
    if (w.input_listing == 1) m.run_state = 5;

    if (w.new_position != 1) {
        Mensav(0);
        state().text14.blank();
        EditCopy& e = s.edit;
        e = EditCopy{};
        e.text1 = p.text1;
        e.text2 = p.text2;
        plan_load(1);
        e.code = m.module;
        // The name arrives in the Windows character set, while the names of the plan are searched
        // in OEM.
        e.name.assign(win::windows_to_oem(name.view()));

        int count = 0, result = 0, found = 0, index = 0;
        Chars<5> code;
        // The run state doubles as the search mode: 5 when input_listing is 1, otherwise the value
        // already in COMMAL.
        Possr(0, m.pages, m.run_state, count, result, found, code, e.name, index, m.modules);
        if (result != 0 || found <= 0) {
            plan_release(1, false);
            kernutil::mesbox(e.name.str() + " POSITION NICHT VORHANDEN");
            stop_run();
            return;
        }
        e.number = found;
        // The search answers the code of the position found; it replaces the module code set
        // above, so that COMPOS gets the position's own.
        e.code = code;
        status_box(" " + e.name.str());
        Chars<16> name_read;
        Chars<5> code_read;
        if (Plrr(found, m.units.plan_search, p.flags, p.header, p.reals, e.text1, e.text2, p.text34, name_read,
                 code_read) != 0) {
            plan_release(1, false);
            stop_run();
            return;
        }
        // Tested before the work files are replaced, so a position held by another user leaves
        // them untouched. take_for_user judges again on the row in the file.
        if (held_by_other(found)) {
            plan_release(1, false);
            kernutil::Message_LockPosition(frame_window());
            stop_run();
            return;
        }
        make_current(e, p);
        const Chars<14> name0 = data_name(p.number, 0);
        p.datafile = data_name(p.number, 1);
        if (!open_work_files(p)) {
            plan_release(1, false);
            stop_run();
            return;
        }
        // From here on text A names this user, so a later way out must give it back, as the failed
        // write of the run parameters below does.
        if (!take_for_user(found)) {
            plan_release(1, false);
            stop_run();
            return;
        }
        orv_pos().new_row = 0;
        load_description(name0, s.description);
        p.flags(3) = '0';
        p.flags(7) = '0';
        plan_release(1);
        const Chars<14> name2 = data_name(p.number, 2);
        const Chars<14> name3 = data_name(p.number, 3);
        if (write_run_parameters(name2, name3, base_name(p.datafile)) != 0) {
            give_back_text_a();
            stop_run();
            return;
        }
        Mensav(1);
        return;
    }

    m.run_state = 1;
    if (name.view().substr(0, kNewMarker.size()) == kNewMarker) {
        Lwbind(2);
        stop_run();
        return;
    }
    EditCopy& e = s.edit;
    e = EditCopy{};
    // Converted as the open path converts, so that the open path finds the name again.
    if (name.view() != kNoName) e.name.assign(win::windows_to_oem(name.view()));
    name.assign(kNewMarker);
    for (long k = 1; k <= kDescriptionLines; ++k) s.description[k].blank();
    Mensav(0);
    state().text14.blank();
    // The only other answer in the direct run is -1, which follows stop_run; there is no position
    // to go on with.
    if (new_position_dialog(e, s.description, true) != 1) return;
    Mensav(1);
}

bool position_argument(std::string_view utf8, Chars<16>& name) {
    const std::u32string points = win::utf8_to_utf32(utf8);
    const std::string round = win::utf32_to_utf8(points);
    // Decoding and encoding again must give the same bytes; an argument that is not proper UTF-8
    // changes on the way and is refused.
    bool valid = round == utf8;
    std::string windows;
    for (char32_t u : points) {
        const unsigned char c = win::unicode_to_windows(u);
        // Each character must come back from its single byte as itself: a Chinese character has no
        // byte there and fails. The value 0 would come back as 0 and pass, so it is refused
        // separately.
        if (u == 0 || win::windows_to_unicode(c) != u) {
            valid = false;
            break;
        }
        windows += static_cast<char>(c);
    }
    if (!valid) {
        // Message texts are OEM, so the argument is converted before it is set between the two
        // literals, where \x84 is the a umlaut.
        kernutil::Error_Message("Der Positionsname \"" + win::utf8_to_oem(utf8) +
                                "\" enth\x84lt ein Zeichen, das im Windows-Zeichensatz fehlt; das Programm wird beendet.");
        return false;
    }
    // Reached only with a valid argument; on false the caller's name keeps its old content. The
    // text stays in the Windows set, which is what Modifi converts from.
    name.assign(windows);
    return true;
}

}  // namespace orv::mask
