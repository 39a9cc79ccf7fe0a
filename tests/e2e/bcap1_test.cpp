// The bearing-capacity input program bcap1 end to end, offscreen on a fresh installed
// tree: a new position through the section menu, Esc on the menu and in a mask, the mask
// checks of the calculation type and the options, the input listing, and a sample saved
// in the input and calculated by bcap2.
//
// ORV_UPDATE_GOLDEN=1 writes the golden files anew.
#include "tests/e2e/session.h"

#include <cstdio>
#include <cstring>
#include <functional>

#include "bearing/input/record.h"
#include "bearing/oldlib/texts.h"
#include "platform/io/units.h"
#include "platform/win/filenames.h"

namespace orv::mask::testing {
namespace {

std::string choose(int choice) { return "type " + std::to_string(choice) + "\nkey Enter\n"; }
std::string name_step(const std::string& name) { return "type " + name + "\nkey Enter\n"; }
// A new position: its name, then the description left as it is.
std::string new_position(const std::string& name) {
    return choose(1) + name_step(name) + "key Enter\nkey PgDn\nkey PgDn\n";
}
// An existing position opened (not copied), the description left as it is.
std::string open_position(const std::string& name) {
    return choose(2) + name_step(name) + "key Enter\nkey PgDn\nkey PgDn\nkey PgDn\n";
}
std::string section(int k) { return "type " + std::to_string(k) + "\nkey Enter\n"; }
// The calculation type as it stands: the task, the method, the pause option (Enter on
// the last field passes the forward button).
const std::string kBerart = section(6) + "key Enter\nkey Enter\nkey Enter\n";
// The options as they stand: forward out of the mask.
const std::string kOptions = section(7) + "key PgDn\n";
const std::string kEnd = section(8);
// The soil layers of a new input: one layer "SAND" (the row being typed dropped by PgDn
// and the forward button), the ground surface from x 0 to 20 at height 10 (the second
// y proposed), the layer's lower boundary at 5 (the take-over toggle passed at once).
const std::string kLayers =
    "type SAND\nkey Enter\ndump layers\nkey PgDn\nkey Enter\n"
    "dump ground\nkey Enter\ntype 0\nkey Enter\ntype 10\nkey Enter\ntype 20\nkey Enter\nkey Enter\nkey PgDn\nkey Enter\n"
    "dump lower\nkey Enter\ntype 0\nkey Enter\ntype 5\nkey Enter\ntype 20\nkey Enter\ntype 5\nkey Enter\n"
    "dump lower2\nkey PgDn\nkey Enter\n";
// The end entry of an input that fails the check: " alle übergehen  " at the first
// message, then the closing box.
const std::string kSkipAll = "key Alt+A\nkey Enter\nkey Enter\n";
const std::string kEndUnchecked = kEnd + kSkipAll;
const std::string kLeave = "key Esc\n";

class Bcap1Session : public Session {
protected:
    void SetUp() override {
        Session::SetUp();
        if (HasFatalFailure()) return;
        first_ = first_free_row(plann());
        ASSERT_GT(first_, 0);
    }
    std::string plann() const { return read(plan() / "PLANN"); }
    fs::path data(int code, int row = 0) const { return plan() / data_name(row == 0 ? first_ : row, code); }
    std::string screen(const std::string& name) const {
        std::string s;
        for (const std::string& line : dump(name)) s += line + "\n";
        return s;
    }
    // The record of a data file as the programs read it; stops recorded in `stops`.
    bearing::bcapcm record(const fs::path& file) {
        bearing::bcapcm_area() = bearing::bcapcm{};
        bearing::set_stop_routine([this](std::string_view t) { stops_.emplace_back(t); });
        win::clear_drives();
        win::set_drive('C', c().string());
        std::string name = "C:\\" + fs::relative(file, c()).string();
        for (char& ch : name)
            if (ch == '/') ch = '\\';
        EXPECT_TRUE(io::open(kUnit, name, {io::Status::Old, io::Form::Unformatted}).ok()) << name;
        int status = 0;
        bearing::Datinp(kUnit, status);
        io::close(kUnit);
        bearing::set_stop_routine({});
        EXPECT_TRUE(stops_.empty()) << stops_.front();
        return bearing::bcapcm_area();
    }
    // A record written into a position's data file.
    void write_record(const fs::path& file, const bearing::bcapcm& b) {
        bearing::bcapcm_area() = b;
        win::clear_drives();
        win::set_drive('C', c().string());
        std::string name = "C:\\" + fs::relative(file, c()).string();
        for (char& ch : name)
            if (ch == '/') ch = '\\';
        ASSERT_TRUE(io::open(kUnit, name, {io::Status::Replace, io::Form::Unformatted}).ok());
        ASSERT_TRUE(bearing::Datout(kUnit, 1).ok());
        ASSERT_TRUE(io::close(kUnit).ok());
    }
    // A new position with the calculation type and the options walked, saved.
    void create(const std::string& name = "GRUND 1") {
        script("bcap1", new_position(name) + kBerart + kOptions + kEndUnchecked + kLeave);
        ASSERT_EQ(run("bcap1", "tester", "create"), 0) << err("create");
        ASSERT_TRUE(fs::exists(data(1))) << err("create");
    }
    void golden(const std::string& name, const std::string& bytes) {
        const fs::path folder = fs::path(ORV_SOURCE_DIR) / "tests" / "e2e" / "data" / "bcap1";
        if (std::getenv("ORV_UPDATE_GOLDEN")) {
            fs::create_directories(folder);
            write(folder / name, bytes);
        }
        EXPECT_EQ(bytes, read(folder / name)) << name;
    }
    // The record with the layers and boundaries of the strip sample (ground x from -15
    // to 15).
    bearing::bcapcm with_sample_layers(bearing::bcapcm b) {
        const bearing::bcapcm sample = record(data(1, 61));
        b.layers = sample.layers;
        for (int i = 0; i <= 20; ++i) {
            b.layer_name[i] = sample.layer_name[i];
            b.points[i] = sample.points[i];
            b.x[i] = sample.x[i];
            b.y[i] = sample.y[i];
        }
        return b;
    }
    static constexpr int kUnit = 77;
    int first_ = 0;
    std::vector<std::string> stops_;
};

// A new position: the menu numbers only what its prerequisites allow; the calculation
// type and the options take their defaults; the end entry saves ARB1 and the plan row.
TEST_F(Bcap1Session, ANewPositionIsWalkedThroughTheMenuAndSaved) {
    script("bcap1", new_position("GRUND 1") + "dump menu\n" + "key Enter\n" + kLayers + "dump after1\n" + kBerart +
                        "dump berart_done\n" + kOptions + "dump options_done\n" + kEndUnchecked + kLeave);
    ASSERT_EQ(run("bcap1", "tester", "new"), 0) << err("new");
    const std::string menu = screen("menu");
    EXPECT_NE(menu.find("DIREKTANSPRUNG DER EINGABEZIELE"), std::string::npos) << menu;
    EXPECT_NE(menu.find("Bodenschichten   1"), std::string::npos) << menu;
    EXPECT_EQ(menu.find("Bodenkennwerte   2"), std::string::npos) << "not offered yet\n" << menu;
    EXPECT_NE(menu.find("Ende der Eingabe 8"), std::string::npos) << menu;
    EXPECT_NE(screen("after1").find("Bodenkennwerte   2"), std::string::npos) << screen("after1");
    EXPECT_EQ(screen("after1").find("Grundwasser      3"), std::string::npos) << screen("after1");
    EXPECT_NE(screen("berart_done").find("Optionen         7"), std::string::npos) << screen("berart_done");

    const bearing::bcapcm b = record(data(1));
    EXPECT_EQ(b.switches[5], 1) << "safety of the given footing";
    EXPECT_EQ(b.switches[6], 2) << "DIN 4017";
    EXPECT_EQ(b.pause, 2);
    EXPECT_EQ(b.switches[4], 1);
    for (int o = 1; o <= 9; ++o) EXPECT_EQ(b.options[o], o == 6 ? 2 : 1) << o;
    EXPECT_EQ(b.first_visit[12], 0);
    EXPECT_EQ(b.first_visit[13], 0);
    EXPECT_EQ(b.first_visit[4], 1) << "soil values not visited";
    EXPECT_EQ(b.layers, 1) << screen("layers");
    EXPECT_EQ(std::string(b.layer_name[1].view().substr(0, 4)), "SAND");
    EXPECT_EQ(b.points[0], 2) << screen("ground");
    EXPECT_EQ(b.points[1], 2) << screen("lower") << screen("lower2");
    EXPECT_FLOAT_EQ(b.x[0][2], 20.0f);
    EXPECT_FLOAT_EQ(b.y[0][2], 10.0f) << "the proposal of the point before";
    EXPECT_FLOAT_EQ(b.x[1][2], 20.0f);
    EXPECT_FLOAT_EQ(b.y[1][2], 5.0f);
    EXPECT_EQ(b.first_visit[3], 0) << "the boundaries were left";
    const std::string row = plann_row(plann(), first_);
    EXPECT_EQ(row.substr(kNameColumn - 1, 21), pad("GRUND 1", 16) + "R.427");
    EXPECT_EQ(row.substr(80, 5), "6.21a");
    EXPECT_EQ(row.substr(85, 10), "    0    0") << "a finished input is no temporary save";
}

// The end entry saves at once; Esc on the menu of a new position writes nothing, also as
// the second position of a run.
TEST_F(Bcap1Session, TheEndEntrySavesAndEscOnTheMenuWritesNothing) {
    {
        const int row = first_free_row(plann());
        script("bcap1", new_position("ENDE 8") + kEndUnchecked + kLeave);
        ASSERT_EQ(run("bcap1", "tester", "end"), 0) << err("end");
        EXPECT_TRUE(fs::exists(data(1, row))) << err("end");
    }
    const std::string before = plann();
    const int row = first_free_row(before);
    script("bcap1", new_position("WEG 1") + kLeave + kLeave);
    ASSERT_EQ(run("bcap1", "tester", "esc"), 0) << err("esc");
    EXPECT_FALSE(fs::exists(data(1, row)));
    EXPECT_EQ(plann_row(plann(), row).substr(kNameColumn - 1, 21), std::string(21, ' '));
    EXPECT_EQ(err("esc").find("Tempor"), std::string::npos) << err("esc");

    script("bcap1", new_position("ERST 1") + kEndUnchecked + new_position("WEG 2") + kLeave + kLeave);
    ASSERT_EQ(run("bcap1", "tester", "second"), 0) << err("second");
    EXPECT_TRUE(fs::exists(data(1, row))) << err("second");
    const int next = first_free_row(plann());
    EXPECT_EQ(next, row + 1);
    EXPECT_FALSE(fs::exists(data(1, next)));
}

// An opened position offers every section at once; Esc in a mask asks for the temporary
// save: "Nein" leaves everything as it was, "Ja" writes ARB1 unchecked and saves the
// position temporarily.
TEST_F(Bcap1Session, EscInAMaskAsksForTheTemporarySave) {
    create();
    const std::string plan_before = plann();
    const std::string record_before = read(data(1));
    script("bcap1", open_position("GRUND 1") + "dump opened\n" + section(6) + "key Esc\nanswer 2\n" + kLeave);
    ASSERT_EQ(run("bcap1", "tester", "no"), 0) << err("no");
    EXPECT_NE(screen("opened").find("Optionen         7"), std::string::npos) << screen("opened");
    EXPECT_EQ(read(data(1)), record_before);
    EXPECT_EQ(plann(), plan_before);

    // The task changed to the footing width, then Esc and "Ja".
    script("bcap1", open_position("GRUND 1") + section(6) + "type 2\nkey Enter\ntype 3.5\nkey Enter\nkey Esc\nanswer 1\n" +
                        kLeave);
    ASSERT_EQ(run("bcap1", "tester", "yes"), 0) << err("yes");
    const bearing::bcapcm b = record(data(1));
    EXPECT_EQ(b.switches[5], 2) << err("yes");
    EXPECT_FLOAT_EQ(b.safety, 3.5f);
    const std::string row = plann_row(plann(), first_);
    EXPECT_NE(row.substr(85, 10), "    0    0") << "saved temporarily";
}

// The checks of the calculation type and the options, each a scripted entry and the
// text its box shows.
TEST_F(Bcap1Session, TheMaskChecksShowTheirTexts) {
    create();
    // An inclined footing base, so that method 1 is refused.
    bearing::bcapcm inclined = record(data(1));
    inclined.fu = {0.0f, -1.0f, 2.0f, -1.2f, 1.0f, 0.0f, 100.0f};
    write_record(data(1), inclined);

    struct Case {
        const char* name;
        std::string keys;
        const char* shown;  // a text of the box, "" for none
    };
    const std::vector<Case> cases = {
        {"safety below 1", "type 2\nkey Enter\ntype 0.99\nkey Enter\ndump box\nkey Enter\n", "Der Wert ist kleiner als"},
        {"safety 1.0", "type 2\nkey Enter\ntype 1\nkey Enter\ndump box\nkey Enter\n", ""},
        {"method 1 inclined", "key Enter\ntype 1\nkey Enter\ndump box\nkey Enter\n", "gilt nur f\u00fcr waagerechte"},
        {"method 3 inclined", "key Enter\ntype 3\nkey Enter\ndump box\nkey Enter\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script("bcap1", open_position("GRUND 1") + section(6) + c.keys + "key Esc\nanswer 2\n" + kLeave);
        ASSERT_EQ(run("bcap1", "tester", "check"), 0) << err("check");
        const std::string box = screen("box");
        if (*c.shown) EXPECT_NE(box.find(c.shown), std::string::npos) << box;
        else {
            EXPECT_EQ(box.find("kleiner als"), std::string::npos) << box;
            EXPECT_EQ(box.find("waagerechte"), std::string::npos) << box;
        }
    }
}

// All options no, the last one switched on field 1: texts 190-191 and option 1 back to
// yes.
TEST_F(Bcap1Session, AllOptionsNoBringsOptionOneBack) {
    create();
    bearing::bcapcm b = record(data(1));
    for (int o = 2; o <= 9; ++o) b.options[o] = 2;
    write_record(data(1), b);
    script("bcap1", open_position("GRUND 1") + section(7) + "key Alt+A\ndump box\nkey Enter\nkey Enter\n" + kEndUnchecked +
                        kLeave);
    ASSERT_EQ(run("bcap1", "tester", "options"), 0) << err("options");
    EXPECT_NE(screen("box").find("Es ist keine Ausgabe gew\u00e4hlt"), std::string::npos) << screen("box");
    const bearing::bcapcm after = record(data(1));
    EXPECT_EQ(after.options[1], 1);
    EXPECT_EQ(after.options[4], 2);
}

// Run state 5: the input listing of a sample into its data file of code 3, handed to
// the editor.
TEST_F(Bcap1Session, TheListingChoiceListsTheInputAndStartsTheEditor) {
    script("bcap1", choose(4) + name_step("GRUNDBRUCH 61") + "key Enter\n");
    ASSERT_EQ(run("bcap1", "tester", "list"), 0) << err("list");
    ASSERT_TRUE(wait_for(m4k() / "kladd32.log")) << err("list");
    EXPECT_NE(read(m4k() / "kladd32.log").find(data_name(61, 3)), std::string::npos) << read(m4k() / "kladd32.log");
    golden("listing61.003", read(data(3, 61)));
}

// The chain: a sample opened in bcap1, saved through the end entry and calculated from
// the main mask; bcap2 calculates, lists and hands over to the editor, its listing and
// pictures those of the sample calculated alone.
TEST_F(Bcap1Session, ASampleSavedInTheInputIsCalculatedByTheCalculation) {
    std::string keys;
    for (int k = 0; k < 8; ++k) keys += "key Enter\n";
    script("bcap2", keys);
    const std::string input = read(data(1, 61));
    // The calculation start: the position, then the output "Bildschirmliste".
    script("bcap1", open_position("GRUNDBRUCH 61") + kEnd + choose(3) + name_step("GRUNDBRUCH 61") +
                        "key Enter\nkey Enter\n");
    ASSERT_EQ(run("bcap1", "tester", "chain"), 0) << err("chain");
    EXPECT_EQ(read(data(1, 61)), input) << "opened and saved unchanged";
    ASSERT_TRUE(wait_for(m4k() / "kladd32.log")) << err("chain");
    EXPECT_NE(read(m4k() / "kladd32.log").find(data_name(61, 3)), std::string::npos);
    const fs::path calculated = fs::path(ORV_SOURCE_DIR) / "tests" / "e2e" / "data" / "bcap2";
    EXPECT_EQ(read(data(3, 61)), read(calculated / "sample61.003"));
    EXPECT_EQ(read(data(101, 61)), read(calculated / "sample61.101"));
    EXPECT_EQ(read(data(102, 61)), read(calculated / "sample61.102"));
    EXPECT_EQ(plann_row(plann(), 61)[2], '1') << "calculated";
}

// A new position entered through every section (one layer under a level ground, no
// ground water, no loads, a strip footing 1 m wide set 1 m deep), saved with no message
// of the check, then calculated by bcap2: the listing is golden.
TEST_F(Bcap1Session, ANewPositionThroughEverySectionIsSavedAndCalculated) {
    std::string keys;
    for (int k = 0; k < 8; ++k) keys += "key Enter\n";
    script("bcap2", keys);
    // Soil values proposed, then the forward button; ground water and loads left as "no".
    const std::string soil = section(2) + "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n";
    const std::string water = section(3) + "dump water\nkey Enter\n";
    const std::string loads = section(4) + "dump loads\nkey Enter\n";
    // Strip footing, left edge at x 8 and y 9 (right edge and load's x filled in), V 100.
    const std::string footing = section(5) + "type 1\nkey Enter\ntype 8\nkey Enter\ntype 9\nkey Enter\nkey Enter\n"
                                             "key Enter\nkey Enter\nkey Enter\ntype 100\nkey Enter\ndump footing\nkey Enter\n";
    script("bcap1", new_position("NEU 1") + section(1) + kLayers + soil + water + loads + footing + kBerart + kOptions +
                        kEnd + "dump saved\n" + choose(3) + name_step("NEU 1") + "key Enter\nkey Enter\n");
    ASSERT_EQ(run("bcap1", "tester", "chain"), 0) << err("chain");
    EXPECT_EQ(screen("saved").find("Weiter mit einer Taste"), std::string::npos) << screen("saved");
    const bearing::bcapcm b = record(data(1));
    EXPECT_EQ(b.layers, 1);
    EXPECT_FLOAT_EQ(b.soil[1][4], 30.0f) << "the proposal";
    EXPECT_EQ(b.switches[1], 2) << screen("water");
    EXPECT_EQ(b.switches[3], 2) << screen("loads");
    EXPECT_EQ(b.switches[4], 1) << screen("footing");
    EXPECT_FLOAT_EQ(b.fu[3], 9.0f) << screen("footing");
    EXPECT_FLOAT_EQ(b.fu[5], 8.5f);
    EXPECT_FLOAT_EQ(b.fu[7], 100.0f);
    ASSERT_TRUE(wait_for(m4k() / "kladd32.log")) << err("chain");
    EXPECT_EQ(plann_row(plann(), first_)[2], '1') << "calculated";
    golden("new.003", read(data(3)));
}

// The foundation of a first visit over a sample's ground (x from -15 to 15): the
// right edge and the load's x filled in from the left edge, then the checks.
TEST_F(Bcap1Session, TheFoundationFillsInAndChecksItsValues) {
    create();
    bearing::bcapcm b = with_sample_layers(record(data(1)));
    b.first_visit[10] = 1;
    write_record(data(1), b);
    const std::string fresh = read(data(1));

    // Shape and length kept; x left 5, y left 8, then Enter through the rest.
    const std::string walk = "key Enter\nkey Enter\ntype 5\nkey Enter\ntype 8\nkey Enter\nkey Enter\nkey Enter\n";
    script("bcap1", open_position("GRUND 1") + section(5) + walk + "key Enter\nkey Enter\ntype 100\nkey Enter\n" +
                        "key Enter\n" + kEnd + kLeave);
    ASSERT_EQ(run("bcap1", "tester", "fill"), 0) << err("fill");
    const bearing::bcapcm after = record(data(1));
    EXPECT_FLOAT_EQ(after.fu[1], 5.0f);
    EXPECT_FLOAT_EQ(after.fu[2], 8.0f);
    EXPECT_FLOAT_EQ(after.fu[3], 6.0f) << "left x + 1";
    EXPECT_FLOAT_EQ(after.fu[4], 8.0f) << "left y";
    EXPECT_FLOAT_EQ(after.fu[5], 5.5f) << "the middle";
    EXPECT_FLOAT_EQ(after.fu[7], 100.0f);
    EXPECT_EQ(after.first_visit[10], 0);

    // The checks, each from the fresh record: the entries and the text the box shows.
    struct Case {
        const char* name;
        std::string keys;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"length 0.0005", "key Enter\ntype 0.0005\nkey Enter\n", "kleiner als"},
        // The field keeps two decimals: 0.001 is shown and taken as 0.00.
        {"length 0.01", "key Enter\ntype 0.01\nkey Enter\n", ""},
        {"x left beyond the ground", "key Enter\nkey Enter\ntype 16\nkey Enter\n", "gr\u00f6\u00dfer als"},
        {"right edge left of the left", "key Enter\nkey Enter\ntype 5\nkey Enter\nkey Enter\ntype 4\nkey Enter\n",
         "links der rechten Kante"},
        {"load at the right edge", walk + "type 6\nkey Enter\n", ""},
        {"load beyond the right edge", walk + "type 6.5\nkey Enter\n", "zwischen den Fundamentkanten"},
        {"V = 0", walk + "key Enter\nkey Enter\ntype 0\nkey Enter\n", "kleiner als"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(data(1), fresh);
        script("bcap1", open_position("GRUND 1") + section(5) + c.keys + "dump box\nkey Enter\nkey Esc\nanswer 2\n" + kLeave);
        ASSERT_EQ(run("bcap1", "tester", "check"), 0) << err("check");
        const std::string box = screen("box");
        const bool boxed = box.find("Weiter mit einer Taste") != std::string::npos;
        if (*c.shown) EXPECT_NE(box.find(c.shown), std::string::npos) << box;
        else EXPECT_FALSE(boxed) << box;
    }
}

// The limits of the layer list and the boundary table, and the last x of a boundary;
// each input left with Esc and saved temporarily, so the record shows what was kept.
TEST_F(Bcap1Session, TheLayerTablesKeepTheirLimits) {
    const std::string esc_saved = "key Esc\nanswer 1\n" + kLeave;
    {
        SCOPED_TRACE("a 21st layer");
        std::string keys;
        for (int i = 0; i < 20; ++i) keys += "type " + std::string(19, static_cast<char>('A' + i)) + "\nkey Enter\n";
        script("bcap1", new_position("SCHICHT 20") + section(1) + keys + "dump after20\n" + esc_saved);
        ASSERT_EQ(run("bcap1", "tester", "layers"), 0) << err("layers");
        // The boundary part: its point table, the choice of the 21 boundaries open.
        EXPECT_NE(screen("after20").find("Punkt           x [m]         y [m]"), std::string::npos) << screen("after20");
        EXPECT_NE(screen("after20").find(std::string(19, 'T') + "21"), std::string::npos) << screen("after20");
        const bearing::bcapcm b = record(data(1));
        EXPECT_EQ(b.layers, 20);
        EXPECT_EQ(std::string(b.layer_name[20].view().substr(0, 19)), std::string(19, 'T'));
    }
    const bearing::bcapcm sample = record(data(1, 61));
    bearing::bcapcm one = sample;
    one.first_visit.fill(1);
    write_record(data(1, 61), one);
    {
        SCOPED_TRACE("30 points");
        bearing::bcapcm b = one;
        b.points[0] = 0;
        write_record(data(1, 61), b);
        std::string keys;
        for (int i = 1; i <= 30; ++i) keys += "type " + std::to_string(i) + "\nkey Enter\ntype 10\nkey Enter\n";
        script("bcap1", open_position("GRUNDBRUCH 61") + section(1) + "key PgDn\nkey Enter\nkey PgDn\n" + keys +
                            "dump after30\n" + esc_saved);
        ASSERT_EQ(run("bcap1", "tester", "points"), 0) << err("points");
        const bearing::bcapcm after = record(data(1, 61));
        EXPECT_EQ(after.points[0], 30) << screen("after30");
        EXPECT_FLOAT_EQ(after.x[0][30], 30.0f);
    }
    {
        SCOPED_TRACE("a boundary's last x short of the ground's");
        bearing::bcapcm b = one;
        b.x[1][b.points[1]] -= 1.0f;
        write_record(data(1, 61), b);
        script("bcap1", open_position("GRUNDBRUCH 61") + section(1) + "key PgDn\nkey Enter\n" +
                            "key PgDn\nkey PgDn\nkey Enter\n" + "key PgDn\nkey PgDn\nkey Enter\ndump box\nkey Enter\n" +
                            "dump again\n" + esc_saved);
        ASSERT_EQ(run("bcap1", "tester", "last"), 0) << err("last");
        EXPECT_NE(screen("box").find("letzten x-Wert der Gel\u00e4ndeoberfl\u00e4che"), std::string::npos) << screen("box");
        EXPECT_NE(screen("again").find("14.00"), std::string::npos) << "the same boundary again\n" << screen("again");
    }
    {
        SCOPED_TRACE("deleting the only layer row");
        write_record(data(1, 61), one);
        script("bcap1", open_position("GRUNDBRUCH 61") + section(1) + "key Alt+L\ndump deleted\n" + esc_saved);
        ASSERT_EQ(run("bcap1", "tester", "delete"), 0) << err("delete");
        const bearing::bcapcm after = record(data(1, 61));
        EXPECT_EQ(after.layers, 1) << screen("deleted");
        EXPECT_EQ(std::string(after.layer_name[1].view().substr(0, 4)), "    ");
        EXPECT_EQ(after.points[1], 0);
        EXPECT_FLOAT_EQ(after.soil[1][1], 0.0f);
    }
}

// The checks of the soil values, the ground water and the loads over the sample's
// layers (ground x from -15 to 15), each a scripted entry and the text its box shows.
TEST_F(Bcap1Session, TheTableMasksCheckTheirValues) {
    create();
    bearing::bcapcm b = with_sample_layers(record(data(1)));
    b.soil = record(data(1, 61)).soil;
    write_record(data(1), b);
    const std::string fresh = read(data(1));

    struct Case {
        const char* name;
        int section;
        std::string keys;
        const char* shown;  // a text of the box, "" for none
    };
    // Soil values: the three fields before the friction angle kept.
    const std::string to_friction = "key Enter\nkey Enter\nkey Enter\n";
    // The switch of the ground water or the loads turned on at the forward button, the
    // only toggle of its mask (hot key J); the mask starts again in the table.
    const std::string on = "key Alt+J\n";
    const std::vector<Case> cases = {
        {"friction 89.9", 2, to_friction + "type 89.9\nkey Enter\n", ""},
        {"friction 90.0", 2, to_friction + "type 90\nkey Enter\n", "gr\u00f6\u00dfer als"},
        {"negative unit weight", 2, "type -1\nkey Enter\n", "kleiner als"},
        {"negative cohesion", 2, "key Enter\nkey Enter\ntype -0.5\nkey Enter\n", "kleiner als"},
        {"water x beyond the ground", 3, on + "type 16\nkey Enter\n", "gr\u00f6\u00dfer als"},
        // The sample's ground begins at -15, below the least x of a point.
        {"water x 0 not at the ground's first x", 3, on + "key Enter\n", "Die x-Werte eines Polygonzugs"},
        {"water x -15", 3, on + "type -15\nkey Enter\n", "kleiner als"},
        {"load x1 = x2", 4, on + "type 5\nkey Enter\ntype 5\nkey Enter\n", "Streifenlast mu\u00df links"},
        {"load x2 beyond the ground", 4, on + "type 5\nkey Enter\ntype 16\nkey Enter\n", "gr\u00f6\u00dfer als"},
        {"load x1 < x2", 4, on + "type 5\nkey Enter\ntype 6\nkey Enter\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(data(1), fresh);
        script("bcap1", open_position("GRUND 1") + section(c.section) + c.keys + "dump box\nkey Enter\nkey Esc\nanswer 2\n" +
                            kLeave);
        ASSERT_EQ(run("bcap1", "tester", "check"), 0) << err("check");
        const std::string box = screen("box");
        const bool boxed = box.find("Weiter mit einer Taste") != std::string::npos;
        if (*c.shown) EXPECT_NE(box.find(c.shown), std::string::npos) << box;
        else EXPECT_FALSE(boxed) << box;
    }
}

// The check at the end entry, on the strip sample with one fault each: the box's text
// (with the number where it names one), then " alle übergehen  " and the closing box.
TEST_F(Bcap1Session, TheCheckReportsEachFaultOfTheInput) {
    const bearing::bcapcm sample = record(data(1, 61));
    const std::string whole = read(data(1, 61));
    struct Case {
        const char* name;
        std::function<void(bearing::bcapcm&)> spoil;
        std::vector<const char*> shown;
    };
    const std::vector<Case> cases = {
        {"no point of layer 1 at the ground's first x", [](bearing::bcapcm& b) { b.x[1][1] = -14.0f; },
         {"Die Schichtgrenze mu\u00df beim ersten", "Schicht"}},
        {"negative cohesion", [](bearing::bcapcm& b) { b.soil[1][3] = -1.0f; }, {"Schicht Nr.  1"}},
        {"negative friction angle", [](bearing::bcapcm& b) { b.soil[1][4] = -1.0f; },
         {"Unzul\u00e4ssiger Reibungswinkel in Schicht Nr.  1"}},
        {"friction angle 95", [](bearing::bcapcm& b) { b.soil[1][4] = 95.0f; },
         {"Unzul\u00e4ssiger Reibungswinkel in Schicht Nr.  1"}},
        {"length 0 of a rectangle", [](bearing::bcapcm& b) {
             b.switches[4] = 2;
             b.length = 0.0f;
         }, {"Die Fundamentl\u00e4nge mu\u00df gr\u00f6\u00dfer als 0 sein."}},
        {"load at the left edge", [](bearing::bcapcm& b) { b.fu[5] = b.fu[1]; },
         {"Die Last greift nicht innerhalb des Fundaments an."}},
        {"V = 0", [](bearing::bcapcm& b) { b.fu[7] = 0.0f; }, {"Die Horizontallast darf nicht negativ sein"}},
        {"safety 0", [](bearing::bcapcm& b) {
             b.switches[5] = 2;
             b.safety = 0.0f;
         }, {"Die erforderliche Sicherheit mu\u00df gr\u00f6\u00dfer als 0 sein."}},
        {"no result output", [](bearing::bcapcm& b) { b.options[7] = b.options[8] = b.options[9] = 2; },
         {"Es ist keine Ausgabe gew\u00e4hlt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bearing::bcapcm b = sample;
        c.spoil(b);
        write_record(data(1, 61), b);
        script("bcap1", open_position("GRUNDBRUCH 61") + kEnd + "dump box\nkey Alt+A\nkey Enter\ndump closing\nkey Enter\n" + kLeave);
        ASSERT_EQ(run("bcap1", "tester", "check"), 0) << err("check");
        for (const char* text : c.shown) EXPECT_NE(screen("box").find(text), std::string::npos) << screen("box");
        EXPECT_NE(screen("closing").find("Die Pr\u00fcfung der Eingabe wurde abgebrochen"), std::string::npos)
            << screen("closing");
    }

    // " korrigieren " opens the mask of the value: the foundation for the load's x.
    bearing::bcapcm b = sample;
    b.fu[5] = b.fu[1];
    write_record(data(1, 61), b);
    script("bcap1", open_position("GRUNDBRUCH 61") + kEnd + "key Enter\ndump mask\nkey Esc\n" + kLeave + "key Esc\nanswer 2\n");
    run("bcap1", "tester", "correct");
    EXPECT_NE(screen("mask").find("Fundament und Belastung"), std::string::npos) << screen("mask");
    write(data(1, 61), whole);
}

// The corrections of the check also run when it ends early: skipping all at the first
// message still separates equal neighbouring x and lifts a friction angle of 0.
TEST_F(Bcap1Session, TheCheckCorrectsAlsoWhenItEndsEarly) {
    bearing::bcapcm b = record(data(1, 61));
    b.x[1][1] = -14.0f;  // the first message (step 3)
    // The ground with a vertical step at x = 0.
    b.points[0] = 4;
    b.x[0] = {};
    b.y[0] = {};
    const float gx[] = {-15.0f, 0.0f, 0.0f, 15.0f}, gy[] = {10.0f, 10.0f, 9.0f, 9.0f};
    for (int p = 1; p <= 4; ++p) {
        b.x[0][p] = gx[p - 1];
        b.y[0][p] = gy[p - 1];
    }
    b.soil[1][4] = 0.0f;
    write_record(data(1, 61), b);
    script("bcap1", open_position("GRUNDBRUCH 61") + kEndUnchecked + kLeave);
    ASSERT_EQ(run("bcap1", "tester", "early"), 0) << err("early");
    const bearing::bcapcm after = record(data(1, 61));
    EXPECT_FLOAT_EQ(after.x[0][3], 0.001f);
    EXPECT_FLOAT_EQ(after.soil[1][4], 0.0001f);
}

// A crossing of two boundaries at an x beyond the 200th distinct x is found.
TEST_F(Bcap1Session, TheCheckFindsACrossingBeyondTwoHundredDistinctX) {
    bearing::bcapcm b = record(data(1, 61));
    b.switches[1] = b.switches[3] = 2;
    b.layers = 8;
    for (int i = 0; i <= 7; ++i) {
        b.points[i] = 30;
        b.x[i][1] = 0.0f;
        b.x[i][30] = 1000.0f;
        for (int k = 1; k <= 28; ++k) b.x[i][k + 1] = 10.0f + 100.0f * static_cast<float>(i) + 3.0f * static_cast<float>(k);
        for (int p = 1; p <= 30; ++p) b.y[i][p] = 100.0f - static_cast<float>(i);
    }
    // The lowest boundary rises above the one over it at x = 901 only.
    b.points[8] = 5;
    const float x8[] = {0.0f, 900.0f, 901.0f, 902.0f, 1000.0f}, y8[] = {92.0f, 92.0f, 95.0f, 92.0f, 92.0f};
    for (int p = 1; p <= 5; ++p) {
        b.x[8][p] = x8[p - 1];
        b.y[8][p] = y8[p - 1];
    }
    for (int i = 1; i <= 8; ++i) {
        b.soil[i] = b.soil[1];
        b.layer_name[i].assign("Schicht");
    }
    b.fu = {500.0f, 99.0f, 502.0f, 99.0f, 501.0f, 0.0f, 100.0f};
    write_record(data(1, 61), b);
    script("bcap1", open_position("GRUNDBRUCH 61") + kEnd + "dump box\n" + kSkipAll + kLeave);
    ASSERT_EQ(run("bcap1", "tester", "cross"), 0) << err("cross");
    EXPECT_NE(screen("box").find("Eine Schichtgrenze liegt \u00fcber der Grenze"), std::string::npos) << screen("box");
    EXPECT_NE(screen("box").find("Schicht Nr.  8"), std::string::npos) << screen("box");
}

// The help texts of the menu and the masks are installed, every line inside its window.
TEST_F(Bcap1Session, TheHelpTextsAreInstalledAndFitTheirWindows) {
    const std::string num = read(m4k() / "BCAP_HLP.num");
    const std::string hlp = read(m4k() / "BCAP_HLP.hlp");
    std::vector<int> numbers;
    for (int n : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18}) numbers.push_back(n);
    for (int n = 20; n <= 25; ++n) numbers.push_back(n);
    for (int n = 27; n <= 41; ++n) numbers.push_back(n);
    for (int n = 44; n <= 53; ++n) numbers.push_back(n);
    for (const int n : numbers) {
        SCOPED_TRACE(n);
        ASSERT_GE(num.size(), static_cast<std::size_t>(n) * 28);
        const std::string r = num.substr(static_cast<std::size_t>(n - 1) * 28, 28);
        const int first = std::atoi(r.substr(0, 4).c_str()), last = std::atoi(r.substr(4, 4).c_str());
        const int column = std::atoi(r.substr(20, 2).c_str()), row = std::atoi(r.substr(22, 2).c_str());
        const int width = std::atoi(r.substr(24, 2).c_str()), height = std::atoi(r.substr(26, 2).c_str());
        ASSERT_GE(first, 1);
        EXPECT_EQ(last - first + 1, height);
        EXPECT_LE(column + width, 80);
        EXPECT_LE(row + height, 24);
        for (int k = first; k <= last; ++k) {
            std::string line = hlp.substr(static_cast<std::size_t>(k - 1) * 78, 78);
            line.erase(line.find_last_not_of(' ') + 1);
            EXPECT_LE(static_cast<int>(line.size()), width - 2) << line;
        }
    }
}

}  // namespace
}  // namespace orv::mask::testing
