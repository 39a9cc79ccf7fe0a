/*
 * Runs the dialog in which a position is chosen, the kind of output set and its calculation
 * started by chaining to the next program. Dialog::run() moves between four steps (name, buttons,
 * pages, forward) and uses them twice: while field_mode is 1 they draw, afterwards they edit or
 * test for clicks. A change that alters the mask puts field_mode back to 1, and a request number
 * tells the name step where to resume. Starting leads to start_calculation(), which puts the
 * choices into the shared areas of commal(), compos() and comdru(), writes the files for the next
 * program and, only when all that has worked, closes the window and chains.
 */
#include "masklib/screen/stapeiqw.h"

#include "masklib/screen/elements.h"
#include "masklib/screen/fields.h"
#include "masklib/screen/help.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/posss.h"
#include "masklib/screen/screen.h"
#include "masklib/services/areas.h"
#include "masklib/services/chain.h"
#include "masklib/services/handover.h"
#include "masklib/services/openan.h"
#include "masklib/services/plan.h"
#include "masklib/services/position.h"
#include "outside/kernutil.h"
#include "platform/io/format.h"
#include "platform/io/pathtable.h"
#include "platform/io/units.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace orv::mask {

namespace {

constexpr int kMask = 44;
// Added to kMask in plan mode, so the mask read is then 244 instead of 44.
constexpr int kPlanModeMasks = 200;

constexpr std::string_view kHitFile = "pos_dum";
constexpr std::string_view kBatchFile = "STAP";
// Record length of both direct files. A batch record fills it exactly: name 16, module code 5,
// number 4, "   0" 4 and 7 blanks make 36.
constexpr int kRecord = 36;
constexpr int kBatchRecords = 60;

// Screen places.
constexpr int kNameRow = 6, kNameColumn = 15, kNameLength = 16;
// The name field covers columns 15 to 30 (15 + 16 - 1), so the three-cell list button at 34 to 36
// stands clear of it.
constexpr int kListColumn = 34;
constexpr std::string_view kListButton = " * ";
constexpr int kStartRow = 8, kButtonColumn = 15;
constexpr int kOptionRow = 11;  // rows 11, 12 and 13
constexpr int kLabelColumn = 15, kLabelLength = 15;
constexpr int kContinuousRow = 16, kContinuousColumn = 36;
constexpr int kNextRow = 18, kNextColumn = 33;
constexpr int kClearColumns = 25;  // columns 15 to 39 of the label rows

constexpr char kForwardMark = '\xAF';  // "»" in the OEM set

// In forward order. Going backwards, the pages lead to the buttons and the buttons to the name.
enum class Step { kName, kButtons, kPages, kForward };

// How a part of the dialog ended: on to the next step, the same step again, back to the
// step before, out of the mask, or the calculation started.
enum class Result { kGoOn, kStay, kBack, kLeave, kStarted };

// Pads or cuts the mask text to exactly length characters. Callers rely on that, as read_texts()
// writes into the start text by index.
std::string line_of(int n, std::size_t length) {
    std::string s = msktxt(n);
    s.resize(length, ' ');
    return s;
}

Chars<14> data_name(int number, int code) {
    std::string name;
    Posnsr(number, code, name);
    return Chars<14>(name);
}

std::string plan_folder() { return io::slot_path(2); }


// Sets the field-edit state (word 42 of maske). A click that leaves a field puts 2 there; the
// button handlers set 1, normal, before the dialog goes on.
void set_edit_state(std::int32_t value) { Lmgpma(1, 1, value); }

// Record 1 the position to calculate (own entry k of the program list), the others free.
bool write_batch_list(int k, std::int32_t& status) {
    const COMMAL& m = commal();
    const COMPOS& p = compos();
    const int unit = m.units.unit9;
    int istat = 0;
    Openan(unit, istat, static_cast<int>(kBatchFile.size()), kBatchFile, kUnknown, kUnformatted, kDirect, kRecord, 4);
    status = istat;
    // The 25 x cover name, code and number (16 + 5 + 4), which marks the record as free; 11 blanks
    // fill it up to 36.
    const std::string free_record = std::string(25, 'x') + std::string(11, ' ');
    io::IoResult r;
    // All records are written first, so entries of an earlier run cannot survive. The loop stops
    // at the first failed write.
    for (int rec = 1; rec <= kBatchRecords && r.ok(); ++rec) r = io::write_record(unit, rec, free_record);
    // Without an own entry in the program list (k = 0) record 1 stays free like the others.
    if (r.ok() && k >= 1) {
        std::string number;
        // Right-aligned in four places: position 7 gives "   7", which keeps the columns behind it
        // fixed.
        io::write_internal(number, "(I4)", {p.number});
        const std::string first = p.name.str() + m.modules[k].str() + number + "   0" + std::string(7, ' ');
        r = io::write_record(unit, 1, first);
    }
    // Closes even after a failed write. The result of the close counts only if the writes
    // succeeded, so the first error is the one reported.
    const io::IoResult c = io::close(unit);
    if (r.ok()) r = c;
    if (!r.ok()) {
        kernutil::Error_Message("Die Stapeldatei " + r.file + " kann nicht geschrieben werden (E/A-Status " +
                                std::to_string(r.status) + ").");
        return false;
    }
    return true;
}

// State of one pass through the dialog. The texts and choices are kept here because the steps are
// run again after each redraw.
class Dialog {
public:
    explicit Dialog(std::int32_t& status) : status_(status) {}

    void run();

private:
    void read_texts();
    void draw_mask();
    void redraw(std::int32_t request);
    void draw_buttons();
    void draw_options();
    void draw_start(int pressed);
    void leave(int key);

    Result name_step(bool take, int& key);
    Result take_name();
    bool look_up();
    Result buttons_step(bool backwards, Step& next);
    Result pages_step(bool backwards, Step& next);
    bool start();

    // Refers to the caller's variable, which must outlive the dialog.
    std::int32_t& status_;
    Chars<5> own_;
    // run() fills all five entries with the own module code, so that the plan searches look for
    // positions of this module only.
    Array1<Chars<5>, 5> search_;
    Chars<16> name_;
    std::int32_t number_ = 0;
    Chars<34> text34_;
    // Index of the pressed option, 0 to 2 for rows 11 to 13. Only 1 uses the two page fields.
    int output_ = 2;
    int continuous_ = 0;
    int next_page_ = 1;
    // Where to resume after a redraw. run() passes it through Ipend(): a result of 1 goes to the
    // page fields, 3 takes the name in name_ without editing it.
    std::int32_t request_ = 0;
    int width_ = 0;
    std::string options_[3];
    std::string start_text_, label_continuous_, label_next_, not_found_, no_input_;
};

void Dialog::read_texts() {
    // The lower bound 3 keeps the index width_ - 3 used for the forward mark from going negative.
    width_ = std::clamp(static_cast<int>(mskpar(4)), 3, kMaskLineWidth);
    for (int k = 0; k < 3; ++k) options_[k] = line_of(k + 1, static_cast<std::size_t>(width_ - 1));
    start_text_ = line_of(4, static_cast<std::size_t>(width_));
    // With a width of 20 the mark goes to index 17, the 18th cell; that 1-based place is the
    // width_ - 2 handed to the button routines.
    start_text_[static_cast<std::size_t>(width_ - 3)] = kForwardMark;
    label_continuous_ = line_of(5, kLabelLength);
    label_next_ = line_of(6, kLabelLength);
    not_found_ = line_of(7, 26);
    no_input_ = line_of(8, 32);
}

void Dialog::draw_mask() {
    // The status line and screen background come first, as they would otherwise paint over the
    // mask.
    Eas();
    rdmsk(kPositionMaskFile, orv_pos().plan_mode != 0 ? kMask + kPlanModeMasks : kMask);
}

// A step that changes what the dialog shows starts it again with a display pass; the
// request says where the editing then goes on.
void Dialog::redraw(std::int32_t request) {
    // Only the mask is drawn here. The caller must also send the dialog to the name step, so that
    // the display pass runs through all steps and draws fields and buttons again.
    request_ = request;
    commal().field_mode = 1;
    draw_mask();
}

void Dialog::draw_start(int pressed) {
    Lmknop(kButtonColumn, kStartRow, width_, start_text_, width_ - 2, pressed);
}

void Dialog::draw_options() {
    // Draws all three, so the option pressed before is released in the same pass.
    for (int k = 0; k < 3; ++k)
        Lmknop(kButtonColumn, kOptionRow + k, width_ - 1, options_[k], 1, output_ == k ? 1 : 0);
}

void Dialog::draw_buttons() {
    Lmknop(kListColumn, kNameRow, static_cast<int>(kListButton.size()), kListButton, 0, 0);
    draw_start(0);
    draw_options();
}

// Ends the dialog without a calculation: hands the key to the caller in key_code and gives back
// what run() opened and loaded. A successful start does the same clean-up in start_calculation()
// instead.
void Dialog::leave(int key) {
    commal().key_code = key;
    io::close(commal().units.description);
    plan_release(1);
}

// The position of the name in the plan, as a calculation may take it: of the own
// module code, saved for good and with its input record. Reads the plan entry into
// COMPOS; a position that cannot be taken is reported.
bool Dialog::look_up() {
    COMMAL& m = commal();
    COMPOS& p = compos();
    int count = 0, result = 0, row = 0, index = 0;
    Chars<5> code;
    Possr(0, m.pages, 4, count, result, row, code, name_, index, search_);
    if (result != 0 || row <= 0) {
        kernutil::Error_Message(not_found_);
        return false;
    }
    // Set before the remaining checks, so number_ may already be the new one when the position is
    // refused. start() calls look_up() again and never relies on an older number.
    number_ = row;
    Chars<16> row_name;
    Chars<5> row_code;
    // A damaged entry (reported) gives no flags to go on with.
    if (Plrr(row, m.units.plan_search, p.flags, p.header, p.reals, p.text1, p.text2, text34_, row_name, row_code) != 0)
        return false;
    // The first flag must be '1', otherwise the position counts as having no input record.
    if (p.flags(1) != '1') {
        kernutil::Error_Message(no_input_);
        return false;
    }
    return true;
}

Result Dialog::take_name() {
    COMMAL& m = commal();
    int wild = 0;
    Posz(name_.view(), kNameLength, wild);
    // A name with a wildcard, such as the "*" put in by the list button, opens the selection. Key
    // 2 there returns to the name field, 3 and 5 leave the mask, and any other key goes on to the
    // check of name_.
    if (wild > 0) {
        std::int32_t count = 0;
        Posss(count, name_, number_, 0, 1, 0, 0, own_);
        const int key = m.key_code;
        if (key == 2) return Result::kStay;
        if (key == 3 || key == 5) {
            leave(key);
            return Result::kLeave;
        }
    }
    if (!look_up()) return Result::kStay;
    // Repaints the field with the name just taken, which may come from the selection. The mode is
    // fixed to 1, the display mode, and the text returned is dropped.
    std::int32_t key = 4;
    std::string out;
    Alfein(kNameColumn, kNameRow, kNameLength, name_.view(), std::string(kNameLength, ' '), key, 1, out);
    return Result::kGoOn;
}

// key: the name field's result; 0 when the name was taken.
Result Dialog::name_step(bool take, int& key) {
    COMMAL& m = commal();
    key = 0;
    if (!take) {
        std::string out;
        Alfein(kNameColumn, kNameRow, kNameLength, name_.view(), std::string(kNameLength, ' '), key, m.field_mode,
               out);
        name_.assign(out);
        m.key_code = key;
        if (key == 3 || key == 5) {
            leave(key);
            return Result::kLeave;
        }
        // These keys move on without checking the name, which is why start() has to look it up
        // itself.
        if (key == 1 || key == 2 || key == 4) return Result::kGoOn;
        // Any other key counts as taking the name. The 0 tells run() to go on to the buttons.
        key = 0;
    }
    return take_name();
}

Result Dialog::buttons_step(bool backwards, Step& next) {
    COMMAL& m = commal();
    next = backwards ? Step::kName : Step::kPages;
    // In the display pass the buttons are only drawn; clicks are tested in later passes.
    if (m.field_mode == 1) {
        draw_buttons();
        return Result::kGoOn;
    }
    std::int32_t result = 0, hit = 0;
    Lmtein(kListColumn, kNameRow, static_cast<int>(kListButton.size()), kListButton, 0, result, 2, 1, hit);
    if (hit != 0) {
        set_edit_state(1);
        // The list button works as if "*" had been typed: after the redraw, request 3 makes the
        // name step take it, and take_name() finds the wildcard and opens the selection.
        name_.assign("*");
        redraw(3);
        next = Step::kName;
        return Result::kGoOn;
    }
    Lmtein(kButtonColumn, kStartRow, width_, start_text_, width_ - 2, result, 2, 1, hit);
    if (hit != 0) {
        set_edit_state(1);
        if (start()) return Result::kStarted;
        next = Step::kName;
        return Result::kGoOn;
    }
    for (int k = 0; k < 3; ++k) {
        Lmtein(kButtonColumn, kOptionRow + k, width_ - 1, options_[k], 1, result, 2, 1, hit);
        if (hit == 0) continue;
        const int old = output_;
        output_ = k;
        // Only a change to or from option 1 shows or hides the page fields and needs the whole
        // mask again. From 2 to 0 it is enough to redraw the three buttons; from 2 to 1 the dialog
        // is redrawn.
        if ((old == 1) != (k == 1)) {
            std::int32_t field_row = 0;
            Lmgpma(0, 6, field_row);
            set_edit_state(1);
            redraw(field_row == 25 ? 3 : (k == 1 ? 2 : 1));
            next = Step::kName;
            return Result::kGoOn;
        }
        draw_options();
        break;
    }
    return Result::kGoOn;
}

Result Dialog::pages_step(bool backwards, Step& next) {
    COMMAL& m = commal();
    // Without option 1 there is nothing to edit: both rows are blanked over columns 15 to 39,
    // labels and fields together, and the step is passed through.
    if (output_ != 1) {
        Lmfill(kContinuousRow, kLabelColumn, 1, kClearColumns, 2);
        Lmfill(kNextRow, kLabelColumn, 1, kClearColumns, 2);
        next = backwards ? Step::kButtons : Step::kForward;
        return Result::kGoOn;
    }
    // The fields "f1.0" and "f4.0" edit as whole numbers.
    bool at_next = backwards && continuous_ == 1;
    for (;;) {
        if (!at_next) {
            Fnw(kLabelColumn, kContinuousRow, kLabelLength, label_continuous_);
            float value = static_cast<float>(continuous_), alternative = 0.0f, taken = value;
            std::int32_t key = 0;
            Numein(kContinuousColumn, kContinuousRow, 2, "I1", value, alternative, key, m.field_mode, taken, 0.0f,
                   1.0f);
            m.key_code = key;
            const int was = continuous_;
            // Numein works with floats; rounding and clamping turn the result into a plain 0 or 1.
            continuous_ = std::clamp(static_cast<int>(std::lround(taken)), 0, 1);
            // The page number row follows the switch at once: blanked at 0, labelled when it
            // changes from 0 to 1.
            if (continuous_ == 0) Lmfill(kNextRow, kLabelColumn, 1, kClearColumns, 2);
            else if (was == 0) Fnw(kLabelColumn, kNextRow, kLabelLength, label_next_);
            if (key == 3 || key == 5) {
                leave(key);
                return Result::kLeave;
            }
            if (key == 2) {
                next = Step::kButtons;
                return Result::kBack;
            }
            // At 0 there is no page number to ask for, so its field is skipped; key 1 skips it in
            // any case.
            if (key == 1 || continuous_ == 0) {
                next = Step::kForward;
                return Result::kGoOn;
            }
        }
        Fnw(kLabelColumn, kNextRow, kLabelLength, label_next_);
        float value = static_cast<float>(next_page_), alternative = 0.0f, taken = value;
        std::int32_t key = 0;
        Numein(kNextColumn, kNextRow, 2, "I4", value, alternative, key, m.field_mode, taken, 1.0f, 9999.0f);
        m.key_code = key;
        next_page_ = static_cast<int>(std::lround(taken));
        if (key == 3 || key == 5) {
            leave(key);
            return Result::kLeave;
        }
        // Back from the page number leads to the switch above it within this loop, not out of the
        // step.
        if (key == 2) {
            at_next = false;
            continue;
        }
        next = Step::kForward;
        return Result::kGoOn;
    }
}

// Prepares the run of the next program and chains to it; false when the start was
// refused (reported), the dialog then goes on at the name step.
bool Dialog::start() {
    // The button stays pressed while the start is prepared and is released only if the start is
    // refused.
    draw_start(1);
    if (!look_up() || !start_calculation({number_, name_, own_, output_, continuous_, next_page_}, status_)) {
        draw_start(0);
        return false;
    }
    return true;
}

void Dialog::run() {
    COMMAL& m = commal();
    COMPOS& p = compos();

    int istat = 0;
    // This file stays open for the whole dialog; leave() or a successful start closes it.
    Openan(m.units.description, istat, static_cast<int>(kHitFile.size()), kHitFile, kUnknown, kUnformatted, kDirect,
           kRecord, 4);
    status_ = istat;
    plan_load(1);
    request_ = 0;
    m.field_mode = 1;
    draw_mask();
    read_texts();
    own_ = m.modules[1];
    search_.fill(own_);
    output_ = 2;
    // Mode 1 fetches the page settings, which start_calculation() stores with mode 0. Any stored
    // switch value other than 1 is then treated as 0.
    kernutil::RW_Page_dbs(1, continuous_, next_page_);
    continuous_ = continuous_ == 1 ? 1 : 0;

    // The current position is proposed only if it belongs to this module; otherwise the name field
    // starts empty.
    if (p.code == m.module) {
        name_ = p.name;
        number_ = p.number;
    } else {
        name_.blank();
        number_ = 0;
    }
    // The proposed position may no longer be in the plan. It is then dropped without a message,
    // unlike in look_up(), since the user has not asked for it yet.
    if (!name_.is_blank()) {
        int count = 0, result = 0, row = 0, index = 0;
        Chars<5> code;
        Possr(0, m.pages, 4, count, result, row, code, name_, index, search_);
        if (result != 0 || row <= 0) {
            name_.blank();
            number_ = 0;
        }
    }

    Step step = Step::kName;
    bool backwards = false;
    for (;;) {
        switch (step) {
            case Step::kName: {
                bool take = false;
                // The request matters only once the display pass is over; during that pass the
                // name step just draws.
                if (m.field_mode == 2) {
                    const int request = Ipend(request_, m.field_mode);
                    if (request == 1) {
                        step = Step::kPages;
                        backwards = false;
                        break;
                    }
                    take = request == 3;
                }
                int key = 0;
                const Result r = name_step(take, key);
                if (r == Result::kLeave) return;
                // The step stays kName, so the name field is edited again.
                if (r == Result::kStay) break;
                backwards = false;
                if (key == 1) {
                    step = Step::kForward;
                    break;
                }
                // The name is the first step, so going back from it stays there.
                if (key == 2) break;
                step = Step::kButtons;
                break;
            }
            case Step::kButtons: {
                Step next = Step::kPages;
                const Result r = buttons_step(backwards, next);
                if (r == Result::kStarted) return;
                step = next;
                if (next == Step::kName) backwards = false;
                break;
            }
            case Step::kPages: {
                Step next = Step::kForward;
                const Result r = pages_step(backwards, next);
                if (r == Result::kLeave) return;
                // Only Back from the switch field keeps the direction, so that the buttons lead on
                // to the name.
                backwards = r == Result::kBack;
                step = next;
                break;
            }
            case Step::kForward: {
                std::int32_t answer = 0;
                // Answer 5 returns to the name, 2 goes back to the pages and 3 leaves. 4 changes
                // nothing, so the question is asked again; any other answer starts the
                // calculation.
                Endc(m.field_mode, answer);
                m.key_code = answer;
                backwards = false;
                if (answer == 5) {
                    step = Step::kName;
                } else if (answer == 2) {
                    step = Step::kPages;
                    backwards = true;
                } else if (answer == 3) {
                    leave(3);
                    return;
                } else if (answer != 4) {
                    if (start()) return;
                    step = Step::kName;
                }
                break;
            }
        }
    }
}

}  // namespace

// Go by the return value, not by status: a failed Plrr() or load_work_files() returns false
// without setting status. On false the window, the loaded plan and the hit file are still there
// for the dialog, but COMPOS and COMDRU already hold the new values.
bool start_calculation(const CalcStart& r, std::int32_t& status) {
    COMMAL& m = commal();
    COMPOS& p = compos();
    COMDRU& d = comdru();
    p.number = r.number;
    p.name = r.name;
    p.code = r.own;
    Chars<34> text34;

    // The own entry of the program list; the program after it calculates.
    int k = 0;
    // The first match wins. If the own code is entry 2, programs[3] is the one chained to.
    for (int j = 1; j <= 5; ++j) {
        if (m.modules[j] == r.own) {
            k = j;
            break;
        }
    }
    Chars<12> next;
    if (k >= 1 && k < 5) next = m.programs[k + 1];

    // Word 3 becomes 2, 0 or 1 for output 0, 1 or 2, and words 16 to 19 are off only for output 0.
    // Output 1 leaves word kG as it is, while the other two clear it.
    switch (r.output) {
        case 0:
            d.word[3] = 2;
            for (int w = 16; w <= 19; ++w) d.word[w] = 0;
            d.word[kG] = 0;
            break;
        case 1:
            d.word[3] = 0;
            for (int w = 16; w <= 19; ++w) d.word[w] = 1;
        {
            // Local copies, because r is constant and the routine takes its values by reference.
            // The settings are stored for output 1 only, so the other choices keep the earlier
            // ones.
            int continuous = r.continuous, next_page = r.next_page;
            kernutil::RW_Page_dbs(0, continuous, next_page);
            break;
        }
        default:
            d.word[3] = 1;
            for (int w = 16; w <= 19; ++w) d.word[w] = 1;
            d.word[kG] = 0;
            break;
    }

    Chars<16> row_name;
    Chars<5> row_code;
    if (Plrr(p.number, m.units.plan_search, p.flags, p.header, p.reals, p.text1, p.text2, text34, row_name,
             row_code) != 0)
        return false;
    p.datafile = data_name(p.number, 1);
    const Chars<14> name2 = data_name(p.number, 2);
    const Chars<14> name3 = data_name(p.number, 3);
    // The first 8 of the 14 characters of the data file name.
    const Chars<14> base(p.datafile.view().substr(0, 8));
    status = Plsir(m.units.run_params, p.name, p.number, 1, p.flags, p.header, p.reals, p.text1, p.text2, text34,
                    p.datafile, r.own, m.version, m.title, name3, name2, base, k >= 1 ? k : 1, 2, 0, "", 12,
                    m.programs[1].view(), Chars<14>());
    // A failed write of the run parameters, the hand-over record or the last position
    // (each reported) starts nothing: the next program would take the previous run's.
    if (status != 0)
        return false;

    if (const int copied = load_work_files(p); copied != 0) {
        const std::string file = plan_folder() + p.datafile.str();
        kernutil::Error_Message("Die Eingabedaten der Position " + p.name.str() + " (" +
                                file.substr(0, file.find_last_not_of(' ') + 1) +
                                ") k\x94nnen nicht geladen werden (" + std::to_string(copied) +
                                "). Die Berechnung wird nicht gestartet.");
        return false;
    }

    if (k >= 1) {
        m.next_program = next;
        m.module_index = k;
    }
    if (!write_batch_list(k, status))
        return false;

    const Chars<30> chain_word(next.view());
    int istat = 0;
    // STAPCOM must already exist (kOld). Each following step runs only while istat is 0, so the
    // first failure is kept and returned in status.
    Openan(m.units.startup, istat, 7, "STAPCOM", kOld, kFormatted, kSequential, 0, 1);
    status = istat;
    m.a = 1;
    m.b = 1;
    if (istat == 0)
        istat = Sstapcom(d.word[kFirstHandOver], d.words_1_20(), 4, m.a, m.b, p.number, d.word[kFirstListing],
                         d.word[kG], d.word[kH], d.word[kI], p.name, m.title, p.text1, p.datafile, m.programs[1],
                         d.hand_over_real, d.writer_real, d.real[0], d.s3_s6(), d.footer[1], d.footer[2], 0,
                         m.units.startup);
    if (istat == 0) Sposn(m.units.startup, istat, p.number, p.name, p.text1, p.text2, p.code);
    // The hand-over counts only once it is confirmed on disk, because the next program reads it
    // from there.
    if (istat == 0) istat = hand_over_reached_disk();
    status = istat;
    if (istat != 0)
        return false;

    // Nothing is released before this point: a refused start returns to the dialog, which still
    // needs the plan, the hit file and the window. Chaining comes last, after the window is
    // closed.
    plan_release(1);
    io::close(m.units.description);
    Endwin();
    Chaist(chain_word.view());
    return true;
}

void Stapeiqw(std::int32_t& status) {
    // Cleared first; afterwards the dialog writes through its reference, so the caller sees the
    // status of the last open or start step that set it.
    status = 0;
    Dialog dialog(status);
    dialog.run();
}

}  // namespace orv::mask
