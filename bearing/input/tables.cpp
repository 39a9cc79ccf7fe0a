// The table cycle of the input masks, and the masks with a table: the soil layers with
// their boundary polylines, the soil values, the ground water and the surface loads.
#include "bearing/input/bcap1.h"
#include "bearing/input/masks.h"

#include "bearing/input/plots.h"
#include "bearing/input/record.h"
#include "bearing/oldlib/kvmask.h"
#include "bearing/oldlib/plot.h"
#include "bearing/oldlib/texts.h"
#include "bearing/oldlib/window.h"
#include "masklib/screen/elements.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/table.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace orv::bearing {

namespace {

// The fourth failed check in a row on the same field is let through, and the entry stays as typed.
constexpr int kMaxErrorBoxes = 3;
// What a row's edit hands back besides the commands of the table routine.
constexpr int kEsc = -3;
constexpr int kToHeader = -4;
// A button has changed the rows and the table routine has been told already, so the row loop just
// asks for its next row.
constexpr int kRedrawn = -5;

bool in_list(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Drives one table mask from opening to leaving. run sorts the fields into those above the table
// and those of a row; table_loop steps through the rows with mask::tabelle, edit_row edits one row
// and header_loop the fields above. The row, screen row, pass and key are shared with the table
// routine through row_, screen_row_, pass_ and key_. Each edit loads the data into the mask
// tables, runs KVMSK2 and stores the result. The mask passed in is held by reference and must
// outlive the run.
class TableRun {
public:
    explicit TableRun(const TableMask& m) : m_(m), p_(m.base), k_(kvmask_area()) {}

    TableEnd run() {
        opened_ = open_mask(p_);
        // Sets the active flags, which the sorting below depends on: a switch that turns the table
        // off does so here.
        p_.to_values();
        for (int t = 1; t <= k_.fields; ++t) {
            const int i = mask_field_at(t);
            if (i == 0) continue;
            // Field types below 21 belong to the table's rows, the others stand above it.
            if (k_.type[i] < 21) {
                // One active row field is enough to turn the table on, even if it cannot be
                // edited.
                if (k_.active[i] == 1) table_on_ = true;
                if (mask_editable(t)) row_tabs_.push_back(t);
            } else if (mask_editable(t)) {
                header_tabs_.push_back(t);
            }
        }
        if (!table_on_) row_tabs_.clear();
        if (table_on_) {
            // Korvtbi gets 0 for a mask with buttons and -1 for one without; buttons() later uses
            // what it leaves in these words.
            insert_ = m_.buttons ? 0 : -1;
            delete_ = m_.buttons ? 0 : -1;
            int first_data_row = 0;
            Korvtbi(insert_, delete_, button_row_, first_data_row);
        }
        // An empty table still shows one row to type in, while the count word stays 0.
        total_ = std::max<int>(m_.count(), 1);
        TableEnd end = TableEnd::Forward;
        if (table_on_) {
            // The table starts at its last row.
            row_ = total_;
            mask::tabelle(mask::TAB_START, row_, screen_row_, pass_, key_);
            end = table_loop(header_tabs_.empty() ? 0 : 1);
        } else {
            draw_header();
            end = header_loop(false);
        }
        if (end == TableEnd::Esc) {
            // Callers recognise Esc by key 3. leave_mask is passed over, so the first-visit word
            // stays set and the mask counts as not yet visited.
            k_.key = 3;
            return end;
        }
        // On a restart the mask comes up again at once: just the plot window is closed, while the
        // first-visit word and the row marks stay.
        if (end != TableEnd::Restart) leave_mask(p_, opened_.plotted);
        else if (opened_.plotted) Graclo(0, 0);
        return end;
    }

private:
    std::int32_t& count() const { return m_.count(); }
    // True while a new table is being typed: the count word is 0 and total_ alone counts the rows,
    // until the table is left.
    bool building() const { return m_.append && count() == 0; }

    void load(int row) {
        if (table_on_ && m_.row_to_values) m_.row_to_values(row);
        p_.to_values();
    }
    void store(int row) {
        if (table_on_ && m_.row_from_values) m_.row_from_values(row);
        p_.from_values();
    }
    void unshow_row() {
        for (int i = 1; i <= k_.fields; ++i)
            if (k_.type[i] < 21) k_.shown[i] = 0;
    }

    void draw_header() {
        // KVMSK2 shows with mode 1 and edits with mode 2.
        std::int32_t mode = 1, table_row = 0;
        load(1);
        for (int t = 1; t <= k_.fields; ++t) {
            if (t > 1) k_.current = t;
            KVMSK2(opened_.picture, table_row, mode, toggle_);
        }
    }

    void plot_after(int field) {
        if (opened_.plotted && in_list(p_.plot_after, field)) p_.plot();
    }

    // The fields above the table. Returns where the mask goes; Forward with a table on
    // means into the table.
    TableEnd header_loop(bool from_last) {
        std::size_t at = from_last ? header_tabs_.size() - 1 : 0;
        int errors = 0;
        int visited = -1;
        for (;;) {
            if (at >= header_tabs_.size()) {
                // Behind the last field the table follows. Without a table Endc asks how to go on:
                // 3 is Esc, 2 returns to the last field, 5 to the first, and other answers leave
                // the mask.
                if (table_on_) return TableEnd::Forward;
                std::int32_t mode = 2, answer = 0;
                mask::Endc(mode, answer);
                if (answer == 3) return TableEnd::Esc;
                if (answer == 2 || answer == 5) {
                    at = answer == 2 ? header_tabs_.size() - 1 : 0;
                    if (header_tabs_.empty()) return TableEnd::Forward;
                    continue;
                }
                return TableEnd::Forward;
            }
            const int tab = header_tabs_[at];
            const int field = mask_field_at(tab);
            // The failures are counted per field, so a move to another field starts again at 0.
            if (tab != visited) {
                visited = tab;
                errors = 0;
            }
            load(1);
            k_.current = tab;
            std::int32_t mode = 2, table_row = 0;
            KVMSK2(opened_.picture, table_row, mode, toggle_);
            // The entry goes into the data before it is checked, because the checks and the plot
            // read it there.
            store(1);
            const int key = k_.key;
            // Key 4 on a field of type 26 or 11 is treated like Enter, but without the range
            // checks.
            const bool toggled = key == 4 && (k_.type[field] == 26 || k_.type[field] == 11);
            // A changed switch starts the mask again, however its edit ended.
            if (key != 3 && m_.restarts && m_.restarts(field)) return TableEnd::Restart;
            if (key == 0 || toggled) {
                int error_field = key == 0 ? mask_range_checks(p_, field, errors) : 0;
                if (error_field == 0 && p_.check && p_.check(field)) {
                    ++errors;
                    error_field = field;
                }
                // The position is not moved, so the same field is edited again.
                if (error_field != 0 && errors <= kMaxErrorBoxes) continue;
                plot_after(field);
            }
            switch (key) {
                case 0:
                case 4: ++at; break;
                case 2:
                    // On the first field there is nothing before it, so it is edited again.
                    if (at > 0) --at;
                    break;
                case 5: return TableEnd::Back;
                case 3: return TableEnd::Esc;
                // Other keys skip the remaining fields above the table.
                default: at = header_tabs_.size(); break;
            }
        }
    }

    // The rows of the table through the table routine. start 1: the fields above first.
    TableEnd table_loop(int start) {
        if (start == 1) {
            // The frame is up; the rows are shown before the fields above are edited.
            display_all();
            const TableEnd e = header_loop(false);
            if (e != TableEnd::Forward) return e;
            restart_rows();
        }
        for (;;) {
            mask::tabelle(mask::TAB_BEFORE_ROW, row_, screen_row_, pass_, key_);
            if (row_ < 1) row_ = 1;
            // In pass 1 the table routine wants rows shown, not edited; each is drawn and stepped
            // over.
            if (pass_ == 1) {
                show_row();
                mask::tabelle(mask::TAB_DOWN, row_, screen_row_, pass_, key_);
                continue;
            }
            // Arriving with key 2, that is backwards, starts at the row's last field.
            int command = edit_row(key_ == 2);
            if (command == kEsc) return TableEnd::Esc;
            if (command == kRedrawn) continue;
            if (command == kToHeader) {
                const TableEnd e = header_loop(true);
                if (e != TableEnd::Forward) return e;
                restart_rows();
                continue;
            }
            // Going down from the last row of a new table appends a row. An existing table does
            // not grow this way, only through its insert button.
            if (command == mask::TAB_DOWN && building() && row_ >= total_) {
                if (total_ >= m_.limit) {
                    // No row past the limit: the table is left with it full.
                    count() = m_.limit;
                    return leave_forward();
                }
                ++total_;
                k_.row_marker[total_] = 0;
                row_ = total_;
                mask::tabelle(mask::TAB_APPENDED, row_, screen_row_, pass_, key_);
                continue;
            }
            // Up from the first row leads to the last field above the table; without such fields
            // the table routine handles the key.
            if (command == mask::TAB_UP && row_ <= 1 && !header_tabs_.empty()) {
                const TableEnd e = header_loop(true);
                if (e != TableEnd::Forward) return e;
                restart_rows();
                continue;
            }
            mask::tabelle(command, row_, screen_row_, pass_, key_);
            if (key_ == 3) return TableEnd::Esc;
            if (key_ == 5) {
                // The count must be fixed before the mask is left, or the typed rows would be lost
                // with a count of 0.
                keep_rows();
                return TableEnd::Back;
            }
            if (key_ == 1) {
                keep_rows();
                return leave_forward();
            }
        }
    }

    // A count word still 0 takes the rows before the one being typed.
    void keep_rows() {
        // The row under the cursor is not counted, since it may hold nothing but proposals:
        // leaving from row 4 keeps 3 rows, leaving from row 1 keeps none.
        if (building()) count() = std::max(row_ - 1, 0);
    }

    TableEnd leave_forward() {
        // A failed check brings the whole mask up again with the data kept.
        if (m_.leave_check && m_.leave_check()) return TableEnd::Restart;
        return TableEnd::Forward;
    }

    void restart_rows() {
        // After the fields above have been edited the table goes on at its last row, with pass 1
        // handed in so that the rows can be shown again.
        row_ = total_;
        std::int32_t screen_row = screen_row_, resume = 1;
        mask::tabelle(mask::TAB_RESUME, row_, screen_row, resume, key_);
        screen_row_ = screen_row;
        pass_ = resume;
    }

    void display_all() {
        // The bound ends the loop even if the table routine never leaves pass 1; the masks here
        // have at most 30 rows.
        for (int guard = 0; guard < 100; ++guard) {
            mask::tabelle(mask::TAB_BEFORE_ROW, row_, screen_row_, pass_, key_);
            if (pass_ != 1) return;
            show_row();
            mask::tabelle(mask::TAB_DOWN, row_, screen_row_, pass_, key_);
        }
    }

    void show_row() {
        load(std::max(row_, 1));
        unshow_row();
        if (!row_tabs_.empty()) k_.current = row_tabs_.front();
        std::int32_t mode = 1, table_row = screen_row_;
        KVMSK2(opened_.picture, table_row, mode, toggle_);
    }

    // The button under a hit: a row inserted or deleted, the table shown again.
    bool buttons() {
        if (!m_.buttons) return false;
        std::int32_t result = 0, hit = 0;
        mask::Lmtein(insert_, button_row_, 7, " EINFG ", 2, result, 2, 1, hit);
        if (hit != 0) {
            // A full table ignores the insert button, and the caller goes on as if none had been
            // hit.
            if (total_ >= m_.limit) return false;
            m_.insert_row(row_);
            ++total_;
            // The count word follows only when it is in use; while a table is being built it has
            // to stay 0.
            if (count() > 0) ++count();
            Korv06(row_, 1);
        } else {
            mask::Lmtein(delete_, button_row_, 5, " LOE ", 2, result, 2, 1, hit);
            if (hit == 0) return false;
            // The only row is cleared but stays, so neither total_ nor the count goes down.
            const bool only = total_ == 1;
            m_.delete_row(row_, only);
            if (!only) {
                --total_;
                if (count() > 0) --count();
            }
            Korv06(row_, -1);
        }
        k_.jump_last = 0;
        // Goes in as the number of rows and comes back as the row to continue with.
        std::int32_t rows = total_;
        mask::tabelle(mask::TAB_REMOVED, rows, screen_row_, pass_, key_);
        row_ = rows;
        if (opened_.plotted) p_.plot();
        return true;
    }

    int edit_row(bool from_last) {
        // A table with nothing to edit is simply stepped through.
        if (row_tabs_.empty()) return mask::TAB_DOWN;
        const int row = row_;
        std::size_t at = from_last ? row_tabs_.size() - 1 : 0;
        int errors = 0;
        int visited = -1;
        unshow_row();
        for (;;) {
            // Behind the last field a button may have been hit; otherwise the cursor moves to the
            // next row.
            if (at >= row_tabs_.size()) return buttons() ? kRedrawn : mask::TAB_DOWN;
            const int tab = row_tabs_[at];
            const int field = mask_field_at(tab);
            if (tab != visited) {
                visited = tab;
                errors = 0;
            }
            load(row);
            k_.current = tab;
            std::int32_t mode = 2, table_row = screen_row_;
            KVMSK2(opened_.picture, table_row, mode, toggle_);
            store(row);
            const int key = k_.key;
            // Only Enter checks the entry, makes proposals and redraws the plot; key 4 moves on
            // without any of this.
            if (key == 0) {
                // The row now counts as entered, so the defaults of a first visit do not overwrite
                // it when the mask restarts.
                k_.row_marker[row] = 0;
                int error_field = mask_range_checks(p_, field, errors);
                if (error_field == 0 && m_.row_check && m_.row_check(row, field)) {
                    ++errors;
                    error_field = field;
                }
                if (error_field != 0 && errors <= kMaxErrorBoxes) continue;
                if (building()) {
                    // The limit test protects the arrays, since a proposal writes into row + 1.
                    if (m_.propose && row < m_.limit) m_.propose(row, field);
                    // The plot sees the row being typed.
                    count() = row;
                    plot_after(field);
                    count() = 0;
                } else {
                    plot_after(field);
                }
            }
            switch (key) {
                case 0:
                case 4: ++at; break;
                case 2:
                    if (at == 0) return mask::TAB_UP;
                    --at;
                    break;
                case 1: return mask::TAB_PGDN;
                case 5: return mask::TAB_PGUP;
                case 3: return kEsc;
                default:
                    // Without a button hit the same field is edited again.
                    if (buttons()) return kRedrawn;
                    break;
            }
        }
    }

    const TableMask& m_;
    const PlainMask& p_;
    kvmask& k_;
    OpenedMask opened_;
    std::vector<int> header_tabs_, row_tabs_;
    bool table_on_ = false;
    int insert_ = -1, delete_ = -1, button_row_ = 0;
    int total_ = 1;
    std::int32_t row_ = 0, screen_row_ = 0, pass_ = 0, key_ = 0;
    std::int32_t toggle_ = 0;
};

// Left end of the ground surface, 0 while there is none. The boundaries, the water line and the
// loads are tied to it and to last_ground_x.
float first_ground_x() {
    const bcapcm& b = bcapcm_area();
    return b.points[0] >= 1 ? b.x[0][1] : 0.0f;
}
float last_ground_x() {
    const bcapcm& b = bcapcm_area();
    return b.points[0] >= 1 ? b.x[0][std::min<int>(b.points[0], kMaxPoints)] : 0.0f;
}

std::string name19(const Chars<80>& name) {
    // Cut to the 19 characters the mask field holds and ended at the end mark, so that neither the
    // mark nor what follows it is shown or stored.
    std::string s(name.view().substr(0, 19));
    const auto end = s.find(kEndMark);
    if (end != std::string::npos) s.resize(end);
    return s;
}

// One layer's data moved from layer `from` to layer `to`.
void move_layer(bcapcm& b, int from, int to) {
    // The lower boundary moves with its layer, as both have the same number. The ground surface,
    // number 0, is never moved by the callers.
    b.layer_name[to] = b.layer_name[from];
    b.soil[to] = b.soil[from];
    b.points[to] = b.points[from];
    b.x[to] = b.x[from];
    b.y[to] = b.y[from];
}

void clear_layer(bcapcm& b, int i) {
    b.layer_name[i].assign("");
    b.soil[i] = {};
    // The coordinates may stay: with 0 points they are not read as part of the boundary.
    b.points[i] = 0;
}

// The x order of a point and the first x of a boundary (texts 29-32).
bool x_out_of_order(const Array1<float, kMaxPoints>& xs, int row, bool first_at_ground) {
    // Equal x values are allowed, which makes vertical steps possible: 0, 5, 5 passes, while 0, 5,
    // 4 fails at row 3. Where the first point is tied to the ground surface it must match its x
    // exactly.
    const bool wrong = (row > 1 && xs[row] < xs[row - 1]) || (row == 1 && first_at_ground && xs[1] != first_ground_x());
    if (wrong) Winerr(29, 32);
    return wrong;
}

TableEnd layer_list() {
    bcapcm& b = bcapcm_area();
    TableMask t;
    PlainMask& m = t.base;
    m.first_visit_word = 2;
    m.help = 6;
    m.fill = [] {
        mask_text(1, 23, 11, 25);
        mask_text(2, 24, 7, 29);
        mask_field(1, 1, 6, 12, 29, "(I3)");
        mask_field(2, 2, 4, 12, 38, "(19A1)");
    };
    m.to_values = [] {};
    m.from_values = [] {};
    // The table works directly on the layer count, so inserting or deleting a row here changes the
    // number of layers for the other masks.
    t.count = [&b]() -> std::int32_t& { return b.layers; };
    t.limit = kMaxLayers;
    t.row_to_values = [&b](int row) {
        kvmask& k = kvmask_area();
        k.ivalue[1] = row;
        k.text[2].assign(name19(b.layer_name[row]));
    };
    t.row_from_values = [&b](int row) {
        const kvmask& k = kvmask_area();
        b.layer_name[row].assign(name19(k.text[2]));
    };
    t.insert_row = [&b](int row) {
        // Runs from the bottom upwards, so that a layer is copied before it is overwritten. For
        // row 2 it moves 19 to 20 and so on down to 2 to 3, and row 2 keeps its data as the copy.
        for (int i = kMaxLayers - 1; i >= row; --i) move_layer(b, i, i + 1);
    };
    t.delete_row = [&b](int row, bool only) {
        if (only) {
            clear_layer(b, row);
            return;
        }
        // Here the order is reversed, from the row downwards; the last slot is then cleared, as it
        // would otherwise remain a duplicate.
        for (int i = row; i < kMaxLayers; ++i) move_layer(b, i + 1, i);
        clear_layer(b, kMaxLayers);
    };
    return run_table_mask(t);
}

// Boundary b: 0 the ground surface, i the lower boundary of layer i. chosen: the
// boundary picked in field 1 (-1 none; past the last layer ends the part).
TableEnd boundary(int bnd, int& chosen, bool& take_over) {
    bcapcm& b = bcapcm_area();
    // Bounds the layer count before it is used as an index: the row n + 1 needed below is then at
    // most 21, the last name slot.
    const int n = std::clamp<int>(b.layers, 0, kMaxLayers);
    b.layer_name[0].assign(std::string("GOK") + kEndMark);
    // ADDTXT writes its closing entry into the row after the last name: that is a
    // layer's name slot, kept for a layer added later.
    const Chars<80> spare = b.layer_name[n + 1];
    int first = 0, last = 0;
    ADDTXT(std::span<Chars<80>>(b.layer_name.data(), static_cast<std::size_t>(n + 2)), 1, n + 1, first, last);
    b.layer_name[n + 1] = spare;
    // During the first visit the last entry of the choice is left out, whichever way the text
    // numbers run.
    if (b.first_visit[3] == 1) last += last >= first ? -1 : 1;
    // Packs both text numbers into one value: -300 and -304 become -300304.
    const float range = static_cast<float>(std::abs(first) * 1000 + std::abs(last)) * (first < 0 ? -1.0f : 1.0f);

    chosen = -1;
    take_over = false;
    TableMask t;
    PlainMask& m = t.base;
    m.first_visit_word = 3;
    m.help = 7;
    m.field_help = {{6, 8}, {7, 9}};
    m.plot_row = 15;
    m.plot_column = 37;
    m.plot = [bnd] {
        // Makes Plschi draw the boundary being edited with its point numbers.
        gracom_area().selected_boundary = bnd;
        Plschi();
    };
    m.plot_after = {7};
    m.fill = [bnd, range] {
        mask_text(1, 25, 5, 6);
        mask_text(2, 27, 17, 5);
        mask_text(3, 28, 17, 42);
        mask_text(4, 27, 10, 3);
        if (bnd > 0) mask_text(5, 270, 13, 3);
        mask_field(1, 1, 25, 11, 6, "", range);
        mask_field(2, 2, 26, 13, 32, "", 43044.0f);
        mask_field(3, 3, 6, 18, 5, "(I3)");
        mask_field(4, 4, 9, 18, 17, "(19A1)");
        mask_field(5, 5, 6, 18, 43, "(I3)");
        mask_field(6, 6, 2, 18, 51, "(F11.2)");
        mask_field(7, 7, 2, 18, 65, "(F11.2)");
    };
    m.on_open = [&b, bnd] {
        // A first visit starts each boundary at 0/0, but only until row 1 has been entered; a
        // restart then keeps the typed point.
        if (b.first_visit[3] == 1 && kvmask_area().row_marker[1] == kNotEntered) b.x[bnd][1] = b.y[bnd][1] = 0.0f;
    };
    m.to_values = [bnd] {
        kvmask& k = kvmask_area();
        // The choice counts from 1 and the boundaries from 0; restarts below takes the 1 off
        // again.
        k.ivalue[1] = bnd + 1;
        // Set back to 2 at each load, so a take-over has to be chosen afresh. It is offered from
        // boundary 1 on, since the ground surface has none above it.
        k.ivalue[2] = 2;
        k.active[2] = bnd > 0 ? 1 : 0;
    };
    m.from_values = [] {};
    m.minimum_checks = "-----++";
    t.count = [&b, bnd]() -> std::int32_t& { return b.points[bnd]; };
    t.limit = kMaxPoints;
    t.row_to_values = [&b, bnd](int row) {
        kvmask& k = kvmask_area();
        // Number and name of the boundary appear in its first row only.
        k.active[3] = k.active[4] = row == 1 ? 1 : 0;
        k.ivalue[3] = bnd;
        k.text[4].assign(bnd == 0 ? std::string("GOK") : name19(b.layer_name[bnd]));
        k.ivalue[5] = row;
        k.rvalue[6] = b.x[bnd][row];
        k.rvalue[7] = b.y[bnd][row];
    };
    t.row_from_values = [&b, bnd](int row) {
        const kvmask& k = kvmask_area();
        b.x[bnd][row] = k.rvalue[6];
        b.y[bnd][row] = k.rvalue[7];
    };
    t.insert_row = [&b, bnd](int row) {
        // From the last slot upwards, so that no point is overwritten before it has been copied.
        for (int j = kMaxPoints - 1; j >= row; --j) {
            b.x[bnd][j + 1] = b.x[bnd][j];
            b.y[bnd][j + 1] = b.y[bnd][j];
        }
    };
    t.delete_row = [&b, bnd](int row, bool only) {
        if (!only)
            for (int j = row; j < kMaxPoints; ++j) {
                b.x[bnd][j] = b.x[bnd][j + 1];
                b.y[bnd][j] = b.y[bnd][j + 1];
            }
        // The slot that became free is set to zero: the row itself if it was the only one,
        // otherwise the last slot.
        const int j = only ? row : kMaxPoints;
        b.x[bnd][j] = b.y[bnd][j] = 0.0f;
    };
    t.propose = [&b, bnd](int row, int field) {
        // The next row begins with this row's values, which suits points in ascending x. The
        // caller makes sure that row + 1 exists.
        if (field == 6) b.x[bnd][row + 1] = b.x[bnd][row];
        if (field == 7) b.y[bnd][row + 1] = b.y[bnd][row];
    };
    t.row_check = [&b, bnd](int row, int field) {
        return field == 6 && x_out_of_order(b.x[bnd], row, bnd > 0);
    };
    t.restarts = [&chosen, &take_over, bnd](int field) {
        const kvmask& k = kvmask_area();
        // Picking the boundary already shown is no change. Picking entry 3 while another is shown
        // hands back boundary 2 through chosen.
        if (field == 1 && k.ivalue[1] != bnd + 1) {
            chosen = k.ivalue[1] - 1;
            return true;
        }
        if (field == 2 && k.ivalue[2] == 1) {
            take_over = true;
            return true;
        }
        return false;
    };
    return run_table_mask(t);
}

}  // namespace

TableEnd run_table_mask(const TableMask& m) { return TableRun(m).run(); }

// Runs the layer list and then the boundaries from the ground surface down to the last layer.
// Going back from a boundary returns to the list, going back from the list ends the part. Esc
// leaves at once with key 3.
void Schich() {
    bcapcm& b = bcapcm_area();
    kvmask& k = kvmask_area();
    for (;;) {
        const TableEnd list = layer_list();
        if (list == TableEnd::Esc) return;
        if (list == TableEnd::Back) break;
        int bnd = 0;
        bool back = false;
        for (;;) {
            int chosen = -1;
            bool take_over = false;
            // The boundaries share one first visit, over when the part is left.
            const std::int32_t first_visit = b.first_visit[3];
            const TableEnd e = boundary(bnd, chosen, take_over);
            // Put back because leaving a boundary clears the word, and the next boundary still
            // needs its first-visit defaults.
            b.first_visit[3] = first_visit;
            if (e == TableEnd::Esc) {
                k.key = 3;
                return;
            }
            if (e == TableEnd::Back) {
                back = true;
                break;
            }
            const int n = std::clamp<int>(b.layers, 0, kMaxLayers);
            if (e == TableEnd::Restart) {
                // Copies the boundary above with all its points. chosen is still -1 then, so the
                // same boundary is opened again, now with the copy to edit.
                if (take_over && bnd > 0) {
                    b.points[bnd] = b.points[bnd - 1];
                    b.x[bnd] = b.x[bnd - 1];
                    b.y[bnd] = b.y[bnd - 1];
                }
                // The choice behind the last layer closes the part.
                if (chosen > n) break;
                if (chosen >= 0) bnd = chosen;
                continue;
            }
            const int np = std::clamp<int>(b.points[bnd], 0, kMaxPoints);
            // Each lower boundary has to end exactly at the last x of the ground surface;
            // otherwise a message appears and the same boundary comes up again. Its start was
            // checked during typing.
            if (bnd > 0 && (np < 1 || b.x[bnd][np] != last_ground_x())) {
                Winerr(33, 34);
                continue;
            }
            if (bnd >= n) break;
            ++bnd;
        }
        if (!back) {
            // Reached on a forward end only; after going back the boundaries still count as
            // unvisited.
            b.first_visit[3] = 0;
            break;
        }
    }
    k.key = 0;
    k.row_marker.fill(kNotEntered);
}

void Kennwt() {
    bcapcm& b = bcapcm_area();
    TableMask t;
    PlainMask& m = t.base;
    m.first_visit_word = 4;
    m.help = 10;
    m.field_help = {{3, 11}, {4, 12}, {5, 13}, {6, 14}};
    m.plot_row = 14;
    m.plot_column = 37;
    m.plot = [] {
        gracom_area().selected_boundary = -1;
        Plschi();
    };
    m.fill = [] {
        const int texts[][3] = {{35, 8, 12},  {27, 16, 3},  {36, 16, 14}, {37, 16, 35},
                                {38, 17, 33}, {38, 17, 43}, {39, 17, 55}, {40, 17, 71}};
        int i = 0;
        for (const auto& x : texts) mask_text(++i, x[0], x[1], x[2]);
        mask_field(1, 1, 6, 18, 5, "(I3)");
        mask_field(2, 2, 9, 18, 11, "(20A1)");
        mask_field(3, 3, 2, 18, 34, "(F6.2)");
        mask_field(4, 4, 2, 18, 44, "(F6.2)");
        mask_field(5, 5, 2, 18, 56, "(F6.2)");
        mask_field(6, 6, 2, 18, 71, "(F6.2)");
    };
    m.on_open = [&b] {
        // Start values for the first layer: unit weight 20, buoyant unit weight 10, cohesion 0 and
        // friction angle 30 degrees.
        if (b.first_visit[4] == 1 && kvmask_area().row_marker[1] == kNotEntered) b.soil[1] = {20.0f, 10.0f, 0.0f, 30.0f};
    };
    m.to_values = [] {};
    m.from_values = [] {};
    m.minimum_checks = "--++++";
    m.maximum_checks = "-----+";
    // Keeps the friction angle below 90 degrees, where its tangent has no finite value.
    m.maximum[6] = 89.9f;
    t.count = [&b]() -> std::int32_t& { return b.layers; };
    // One row per layer, neither inserted nor appended: the number of layers belongs to the layer
    // list, and this mask only fills in values.
    t.limit = std::clamp<int>(b.layers, 1, kMaxLayers);
    t.buttons = false;
    t.append = false;
    t.row_to_values = [&b](int row) {
        kvmask& k = kvmask_area();
        k.ivalue[1] = row;
        k.text[2].assign(name19(b.layer_name[row]));
        // Soil values 1 to 4 stand in mask fields 3 to 6.
        for (int v = 1; v <= 4; ++v) k.rvalue[2 + v] = b.soil[row][v];
    };
    t.row_from_values = [&b](int row) {
        const kvmask& k = kvmask_area();
        for (int v = 1; v <= 4; ++v) b.soil[row][v] = k.rvalue[2 + v];
    };
    run_table_mask(t);
}

void Grundw() {
    bcapcm& b = bcapcm_area();
    // A changed switch or a failed check on leaving ends the run with Restart, and the mask is
    // built anew with flags and limits that fit the data.
    for (bool restarted = false;; restarted = true) {
        TableMask t;
        PlainMask& m = t.base;
        m.first_visit_word = 6;
        m.help = 16;
        m.field_help = {{3, 17}, {4, 18}};
        m.plot_row = 14;
        m.plot_column = 40;
        m.plot = Plener;
        m.plot_after = {4};
        m.fill = [] {
            mask_text(1, 45, 15, 3);
            mask_text(2, 46, 5, 10);
            mask_text(3, 41, 9, 3);
            mask_field(1, 1, 26, 9, 32, "", 43044.0f);
            mask_field(2, 2, 6, 16, 4, "(I3)");
            mask_field(3, 3, 2, 16, 11, "(F11.2)");
            mask_field(4, 4, 2, 16, 24, "(F11.2)");
        };
        // Only the first opening: a restart after the switch keeps the new value.
        m.first_visit_defaults = [&b, restarted] {
            if (!restarted) b.switches[1] = 2;
        };
        m.on_open = [&b] {
            if (b.first_visit[6] == 1 && kvmask_area().row_marker[1] == kNotEntered) b.wx[1] = b.wy[1] = 0.0f;
        };
        m.to_values = [&b] {
            kvmask& k = kvmask_area();
            k.ivalue[1] = b.switches[1];
            // Switch value 2 turns all row fields off, and the mask then runs without its table.
            for (int i = 2; i <= 4; ++i) k.active[i] = b.switches[1] == 2 ? -1 : 1;
        };
        // The switch is deliberately not stored here: restarts compares the mask with the data and
        // would no longer see a change.
        m.from_values = [] {};
        m.minimum_checks = "--++";
        m.maximum_checks = "--+-";
        // No water point may lie beyond the right end of the ground surface.
        m.maximum[3] = last_ground_x();
        t.count = [&b]() -> std::int32_t& { return b.water_points; };
        t.limit = kMaxWaterPoints;
        t.row_to_values = [&b](int row) {
            kvmask& k = kvmask_area();
            k.ivalue[2] = row;
            k.rvalue[3] = b.wx[row];
            k.rvalue[4] = b.wy[row];
        };
        t.row_from_values = [&b](int row) {
            const kvmask& k = kvmask_area();
            b.wx[row] = k.rvalue[3];
            b.wy[row] = k.rvalue[4];
        };
        t.insert_row = [&b](int row) {
            for (int j = kMaxWaterPoints - 1; j >= row; --j) {
                b.wx[j + 1] = b.wx[j];
                b.wy[j + 1] = b.wy[j];
            }
        };
        t.delete_row = [&b](int row, bool only) {
            if (!only)
                for (int j = row; j < kMaxWaterPoints; ++j) {
                    b.wx[j] = b.wx[j + 1];
                    b.wy[j] = b.wy[j + 1];
                }
            const int j = only ? row : kMaxWaterPoints;
            b.wx[j] = b.wy[j] = 0.0f;
        };
        t.propose = [&b](int row, int field) {
            if (field == 3) b.wx[row + 1] = b.wx[row];
            if (field == 4) b.wy[row + 1] = b.wy[row];
        };
        Array1<float, kMaxPoints> xs;
        t.row_check = [&b, &xs](int row, int field) {
            if (field != 3) return false;
            // The water line has its own array size, so its x values are copied into the type the
            // shared check takes.
            for (int j = 1; j <= kMaxPoints; ++j) xs[j] = b.wx[j];
            return x_out_of_order(xs, row, true);
        };
        t.restarts = [&b](int field) {
            const kvmask& k = kvmask_area();
            if (field != 1 || k.ivalue[1] == b.switches[1]) return false;
            // Stored here, so that the restarted mask already works with the new value.
            b.switches[1] = k.ivalue[1];
            return true;
        };
        t.leave_check = [&b] {
            const int n = std::clamp<int>(b.water_points, 0, kMaxWaterPoints);
            // With the ground water switched on, the line needs a point exactly at the last x of
            // the ground surface. Switched off, nothing is checked.
            if (b.switches[1] != 1 || (n >= 1 && b.wx[n] == last_ground_x())) return false;
            Winerr(47, 48);
            return true;
        };
        const TableEnd e = run_table_mask(t);
        if (e != TableEnd::Restart) return;
    }
}

void Lasten() {
    bcapcm& b = bcapcm_area();
    for (bool restarted = false;; restarted = true) {
        TableMask t;
        PlainMask& m = t.base;
        m.first_visit_word = 8;
        m.help = 20;
        m.field_help = {{2, 21}, {3, 22}, {5, 23}, {6, 24}, {4, 25}};
        m.plot_row = 14;
        m.plot_column = 40;
        m.plot = Plober;
        m.plot_after = {3, 5, 6};
        m.fill = [] {
            mask_text(1, 51, 5, 7);
            mask_text(2, 52, 17, 16);
            mask_text(3, 53, 18, 16);
            mask_text(4, 49, 9, 2);
            mask_field(1, 1, 26, 10, 32, "", 43044.0f);
            mask_field(2, 2, 2, 19, 16, "(F8.2)");
            mask_field(3, 3, 2, 19, 25, "(F8.2)");
            mask_field(4, 4, 7, 19, 37, "(F8.2)");
            mask_field(5, 5, 2, 19, 48, "(F8.2)");
            mask_field(6, 6, 2, 19, 58, "(F8.2)");
        };
        // Only the first opening: a restart after the switch keeps the new value.
        m.first_visit_defaults = [&b, restarted] {
            if (!restarted) b.switches[3] = 2;
        };
        m.on_open = [&b] {
            if (b.first_visit[8] == 1 && kvmask_area().row_marker[1] == kNotEntered) {
                // Both ends start at the left end of the ground surface, which is the smallest x
                // the checks below accept.
                b.load[1] = {first_ground_x(), first_ground_x(), 0.0f, 0.0f};
            }
        };
        m.to_values = [&b] {
            kvmask& k = kvmask_area();
            k.ivalue[1] = b.switches[3];
            for (int i = 2; i <= 6; ++i) k.active[i] = b.switches[3] == 2 ? -1 : 1;
        };
        m.from_values = [] {};
        m.minimum_checks = "-++-++";
        // Both x values must lie on the ground surface, as the length and the plot need the ground
        // height there.
        m.minimum[2] = m.minimum[3] = first_ground_x();
        m.maximum_checks = "-++---";
        m.maximum[2] = m.maximum[3] = last_ground_x();
        t.count = [&b]() -> std::int32_t& { return b.load_rows; };
        t.limit = kMaxLoadRows;
        t.row_to_values = [&b](int row) {
            kvmask& k = kvmask_area();
            const auto& l = b.load[row];
            k.rvalue[2] = l[1];
            k.rvalue[3] = l[2];
            // The loaded length along the ground, shown only: from x 0 to 3 with a rise of 4 it is
            // 5.
            k.rvalue[4] = std::hypot(l[1] - l[2], ground_height_at(l[1]) - ground_height_at(l[2]));
            k.rvalue[5] = l[3];
            k.rvalue[6] = l[4];
        };
        t.row_from_values = [&b](int row) {
            const kvmask& k = kvmask_area();
            // Field 4 is left out because it is derived; fields 5 and 6 therefore go to positions
            // 3 and 4.
            b.load[row] = {k.rvalue[2], k.rvalue[3], k.rvalue[5], k.rvalue[6]};
        };
        t.insert_row = [&b](int row) {
            for (int j = kMaxLoadRows - 1; j >= row; --j) b.load[j + 1] = b.load[j];
        };
        t.delete_row = [&b](int row, bool only) {
            if (!only)
                for (int j = row; j < kMaxLoadRows; ++j) b.load[j] = b.load[j + 1];
            b.load[only ? row : kMaxLoadRows] = {};
        };
        t.propose = [&b](int row, int field) {
            // Translates the mask field into the position in the row; 0 means there is nothing to
            // propose.
            const int v = field == 2 ? 1 : field == 3 ? 2 : field == 5 ? 3 : field == 6 ? 4 : 0;
            if (v != 0) b.load[row + 1][v] = b.load[row][v];
        };
        t.row_check = [&b](int row, int field) {
            // Checked at the second x, when both are known. The first has to be truly smaller, so
            // a load of no width is refused.
            if (field != 3 || b.load[row][1] < b.load[row][2]) return false;
            Winerr(54, 55);
            return true;
        };
        t.restarts = [&b](int field) {
            const kvmask& k = kvmask_area();
            if (field != 1 || k.ivalue[1] == b.switches[3]) return false;
            b.switches[3] = k.ivalue[1];
            return true;
        };
        const TableEnd e = run_table_mask(t);
        if (e != TableEnd::Restart) return;
    }
}

}  // namespace orv::bearing
