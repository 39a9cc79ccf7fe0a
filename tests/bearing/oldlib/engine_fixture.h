// Masks of the field-table engine built in the test, run in a scripted offscreen
// window on a fresh installed tree with a small numbered-text pair of their own and a
// help file pair with one text per fixture field.
#pragma once

#include "masklib/screen/tree_screen_fixture.h"
#include "old_areas.h"

#include "bearing/oldlib/kvmask.h"
#include "bearing/oldlib/menus.h"
#include "masklib/screen/help.h"
#include "masklib/screen/helpname.h"
#include "masklib/screen/later.h"
#include "masklib/screen/masks.h"
#include "masklib/screen/table.h"

#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace orv::bearing::testing {

using mask::testing::TreeListScreen;

// The numbered texts: ranges of 3 (10-12), 12 (20-31) and 40 (40-79) entries, a yes/no
// range (80-81), a range with a "#" entry of two decimals (82-84).
inline std::map<int, std::string> fixture_texts() {
    std::map<int, std::string> t{
        {1, "Testmaske"},  {2, "Wert"},        {3, "Breite"},     {4, "Text"},       {5, "Art"},
        {6, "Anzeige"},    {7, "Schalter"},    {8, "Tabelle"},    {10, "Streifen"},  {11, "Rechteck"},
        {12, "Kreis"},     {80, "ja"},         {81, "nein"},      {82, "fest"},      {83, "#####.##"},
        {84, "frei"},      {90, "-------------------------"},     {91, "Nr.  Tiefe    Art"},
        {92, "     [m]"},  {95, "m"},
    };
    for (int k = 1; k <= 12; ++k) t[19 + k] = "Eintrag " + std::to_string(k);
    for (int k = 1; k <= 40; ++k) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "Schicht %02d", k);
        t[39 + k] = buf;
    }
    return t;
}

// One help text line per field: index record n holds line n, "Hilfe Nr. n".
inline constexpr int kHelpRecords = 80;
inline std::string help_line(int n) { return "Hilfe Nr. " + std::to_string(n); }

class EngineScreen : public TreeListScreen {
protected:
    void SetUp() override {
        TreeListScreen::SetUp();
        if (HasFatalFailure()) return;
        reset_old_library();
        kvmask_area() = kvmask{};
        mencom_area() = mencom{};
        mask::rdmsk_area() = mask::RDMSK{};
        mask::tabelle_area() = mask::TABELLE{};
        write_fixture_texts();
        write_fixture_help();
        mask::set_help_file_name("ENGHLP");
    }
    void TearDown() override {
        mask::set_help_file_name("");
        reset_old_library();
        kvmask_area() = kvmask{};
        mencom_area() = mencom{};
        TreeListScreen::TearDown();
    }

    void write_fixture_texts() {
        const auto texts = fixture_texts();
        const int count = texts.rbegin()->first;
        write(m4k() / "bcap.sqn", "  " + std::to_string(count) + "\n");
        std::string all;
        for (int n = 1; n <= count; ++n) {
            std::string r = texts.count(n) ? texts.at(n) : std::string();
            r += '\0';
            r.resize(80, '\0');
            all += r;
        }
        write(m4k() / "bcap.rnn", all);
    }
    void write_fixture_help() {
        std::string num, hlp;
        for (int n = 1; n <= kHelpRecords; ++n) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%4d%4d%-12s%2d%2d%2d%2d", n, n, "", 0, 0, 0, 0);
            num += buf;
            std::string line = help_line(n);
            line.resize(mask::kHelpTextRecord, ' ');
            hlp += line;
        }
        write(m4k() / "ENGHLP.num", num);
        write(m4k() / "ENGHLP.hlp", hlp);
    }

    // The body in a window of the tree with the fixture texts open; the exit code
    // must be 0.
    void run(const std::string& script, const std::function<void()>& body) {
        const int code = run_in_window("bcap1", "bcap1", script, [&] {
            open_input_texts();
            body();
        });
        EXPECT_EQ(code, 0) << script;
    }

    // Field i of the mask.
    static void field(int i, int type, int row, int column, const std::string& format = "", float range = 0.0f) {
        kvmask& k = kvmask_area();
        k.fields = std::max(k.fields, i);
        k.type[i] = type;
        k.row[i] = row;
        k.column[i] = column;
        k.order[i] = i;
        k.format[i].assign(format);
        k.rvalue[i] = range;
    }
    static void text(int t, int number, int row, int column) {
        kvmask& k = kvmask_area();
        k.texts = std::max(k.texts, t);
        k.text_number[t] = number;
        k.text_row[t] = row;
        k.text_column[t] = column;
    }
    // Korv04 and Korv01 as a mask calls them once its tables are filled.
    static void set_up(int help = 1) {
        Korv04();
        Korv01(help);
    }
    // One engine call per order number in the mode (the first of a mask with the
    // current order number 0); the mode after the pass.
    static std::int32_t pass(std::int32_t mode, std::int32_t table_row = 0, const MaskPicture& picture = {}) {
        kvmask& k = kvmask_area();
        std::int32_t toggle_mode = 0;
        for (int n = 1; n <= k.fields; ++n) {
            if (n > 1 || k.current != 0) k.current = n;
            KVMSK2(picture, table_row, mode, toggle_mode);
        }
        return mode;
    }

    std::string row(const std::string& name, int r) const { return dump_row(name, r); }
    // Columns c..c+n-1 of row r of the dump.
    std::string cells(const std::string& name, int r, int c, int n) const {
        return mask::testing::pad(row(name, r), 80).substr(static_cast<std::size_t>(c - 1), static_cast<std::size_t>(n));
    }
};

}  // namespace orv::bearing::testing
