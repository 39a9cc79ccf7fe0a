// The position main mask end to end: the input test program run offscreen, again and
// again on one fresh tree, creates, opens, copies, lists and calculates a position, the
// calculation chaining to the second test program; the save request through the
// library's own hook; the direct run with a position name; another user's position.
#include "tests/e2e/session.h"

#include <sys/file.h>

#include <cstdio>
#include <cstring>

namespace orv::mask::testing {
namespace {

constexpr int kTextA = 96;  // plan entry columns (1-based)

// arb1 of the test program: one unformatted record of one REAL.
std::string input_record(float value) {
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return std::string("\x4b\x04", 2) + bytes + std::string("\x04\x82", 2);
}

std::string digits(int n, int width) {
    std::string s = std::to_string(n);
    return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

const std::string kTitle = pad("ERSTES TESTPROGRAMM", 50);

// arbi as the calculation start writes it for position n: its plan entry after a save
// of the test program (flags of codes 1, 16, 17, 19; header integer 13 read back as 4;
// reals 0), run kind 1, the own module code at index 1.
std::string expected_arbi(int n, const std::string& name) {
    std::string a = "10000000000000011010\n";
    for (int k = 1; k <= 15; ++k) a += k == 13 ? "    4" : "    0";
    a += "\n";
    for (int k = 1; k <= 15; ++k) a += "     0.000";
    a += "\n" + digits(n, 5) + "\n    1\n" + std::string(50, ' ') + "\n" + std::string(50, ' ') + "\n" +
         std::string(34, ' ') + "\n" + pad(name, 16) + "\n" + pad(data_name(n, 1), 14) + "\nR.490\n    1\n1.00a\n" +
         kTitle + "\n" + pad(data_name(n, 3), 14) + "\n" + pad(data_name(n, 2), 14) + "\n" +
         pad(data_name(n, 1).substr(0, 8), 14) + "\nC:\\ORVALIS\\W1\\D1\\\nE2EINPUT.EXE\n" + std::string(14, ' ') +
         "\n";
    return a;
}

// stapcom of the calculation start: run-parameter words 1-20 as the start-up leaves
// them from the installed configuration (1: 60, 2: 1, 6: 1, 10: 1, 11: 80) with the
// output mode 2 (word 3 := 1, words 16-19 := 1); run state 4, A = B = 1, G = 0, H and I
// as installed (1); the program title in the place of position text 2.
std::string expected_stapcom(int n, const std::string& name) {
    const int words[20] = {60, 1, 1, 0, 0, 1, 0, 0, 0, 1, 80, 0, 0, 0, 0, 1, 1, 1, 1, 0};
    const auto line = [](int v) { return pad(std::to_string(v), 14) + "\n"; };
    std::string s = line(0);
    for (int w : words) s += line(w);
    s += line(4) + line(1) + line(1) + line(n) + line(1) + line(0) + line(1) + line(1) + line(0);
    for (int k = 0; k < 3; ++k) s += pad("  0.000", 14) + "\n";
    s += pad(name, 16) + "\n" + pad("E2EINPUT.EXE", 12) + "\n" + std::string(50, ' ') + "\n" + kTitle + "\n" +
         std::string(80, ' ') + "\n" + std::string(80, ' ') + "\n";
    for (int k = 0; k < 4; ++k) s += line(0);
    return s;
}

std::string expected_stap(int n, const std::string& name) {
    std::string s = pad(name, 16) + "R.490" + digits(n, 4) + "   0" + std::string(7, ' ');
    for (int r = 2; r <= 60; ++r) s += std::string(25, 'x') + std::string(11, ' ');
    return s;
}

// Keys of the main mask and its dialogs.
std::string choose(int choice) { return "type " + std::to_string(choice) + "\nkey Enter\n"; }
std::string name_step(const std::string& name) { return "type " + name + "\nkey Enter\n"; }
// The forward button, then the description editor left forwards.
const std::string kCarryOut = "key Enter\nkey PgDn\nkey PgDn\n";
std::string input_value(const std::string& value) { return "type " + value + "\nkey Enter\n"; }
const std::string kLeave = "key Esc\n";

class Positions : public Session {
protected:
    void SetUp() override {
        Session::SetUp();
        if (HasFatalFailure()) return;
        first_ = first_free_row(read(plan() / "PLANN"));
        ASSERT_GT(first_, 0);
    }
    std::string plann() const { return read(plan() / "PLANN"); }
    // The product manager starts the input program for the position `name`: its stand-in
    // puts the run state of `how` (new, open, list) and the name into stapcom, starts the
    // program with the name and answers its exit code.
    int manager_starts(const std::string& user, const std::string& tag, const std::string& name,
                       const std::string& how = "open") {
        return run("QXMAN", user, tag, {"start", "e2einput", name, how});
    }
    fs::path data(int n, int code) const { return plan() / data_name(n, code); }

    // One way into the position "E2E 1": through the main mask, or the direct run the
    // manager starts; each with its script.
    struct Way {
        const char* what;
        std::string script;
        bool direct;
    };
    int go(const Way& way, const std::string& user, const std::string& tag) {
        script("e2einput", way.script);
        return way.direct ? manager_starts(user, tag, "E2E 1") : run("e2einput", user, tag);
    }

    // A second engineer's installation, a copy of this one whose plan folder is this
    // tree's plan folder (as a project on a shared drive), with scripts of its own.
    Place second_place() {
        const Place other{root_ / "C2", root_ / "scripts2"};
        fs::copy(c(), other.c, fs::copy_options::recursive);
        const fs::path shared = other.c / "ORVALIS" / "W1" / "D1";
        fs::remove_all(shared);
        fs::create_directory_symlink(plan(), shared);
        fs::create_directories(other.scripts);
        return other;
    }

    // The row of the position `name`, 0 when the plan has none.
    int row_of(const std::string& name) const {
        const std::string p = plann();
        for (int n = 1; n * 400 <= static_cast<int>(p.size()); ++n)
            if (plann_row(p, n).substr(kNameColumn - 1, 16) == pad(name, 16)) return n;
        return 0;
    }

    // Runs the input program in both places at once with their own scripts, each of
    // which dumps `ready` + its number once its name step is behind it. The plan lock is
    // held until both are there, so that both choose their rows before either saves.
    void run_both(const Place& other, const std::string& script0, const std::string& script1) {
        write(scripts() / "e2einput.txt", script0);
        write(other.scripts / "e2einput.txt", script1);
        const int lock = ::open((plan() / "plann.lck").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        const pid_t first = start_at(here(), "e2einput", "tester", "race0");
        const pid_t second = start_at(other, "e2einput", "bert", "race1");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(180);
        while (!(fs::exists(screens() / "ready0.txt") && fs::exists(screens() / "ready1.txt")) &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Each has its name and is on its way to the save, which waits for the lock.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::close(lock);
        codes_[0] = exit_code(first, "race0");
        codes_[1] = exit_code(second, "race1");
    }
    int codes_[2] = {-1, -1};

    // A new position "E2E 1" with the value 2.5, saved, and the program left.
    void create_first(const std::string& user = "tester") {
        script("e2einput", choose(1) + name_step("E2E 1") + kCarryOut + input_value("2.5") + kLeave);
        ASSERT_EQ(run("e2einput", user, "create"), 0) << err("create");
        ASSERT_EQ(plann_row(plann(), first_).substr(kNameColumn - 1, 21), pad("E2E 1", 16) + "R.490") << err("create");
    }

    // The input mask's line in a dump, without the blanks around it.
    std::string input_line(const std::string& dump_name) const {
        const std::vector<std::string> rows = dump(dump_name);
        if (rows.size() != 25) return "(no dump " + dump_name + ")";
        const std::string& r = rows[9];
        const auto first = r.find_first_not_of(' ');
        return first == std::string::npos ? "" : r.substr(first, r.find_last_not_of(' ') - first + 1);
    }

    int first_ = 0;
};

// The error boxes a run showed, from its standard error, in order.
std::vector<std::string> error_boxes(const std::string& err_text) {
    std::istringstream e(err_text);
    std::vector<std::string> boxes;
    for (std::string line; std::getline(e, line);)
        if (line.rfind("orv: message box \"Fehler\"", 0) == 0) boxes.push_back(line);
    return boxes;
}

TEST_F(Positions, CreateOpenCopyListAndCalculateAcrossRuns) {
    create_first();
    EXPECT_EQ(read(data(first_, 1)), input_record(2.5f));
    const std::string row = plann_row(plann(), first_);
    EXPECT_EQ(row.substr(0, 20), "10000000000000011010");
    EXPECT_EQ(row.substr(20, 75), std::string("    0    0    0    0    0    0    0    0    0    0    0    0") +
                                      "1.00a    0    0");
    EXPECT_EQ(row.substr(kTextA - 1, 1), std::string(1, '\0')) << "text A is released after the save";
    EXPECT_EQ(row.substr(145, 50), pad("tester", 50));

    // Back again: open it and change the value.
    script("e2einput", choose(2) + name_step("E2E 1") + "key Enter\n" + kCarryOut + "dump opened\n" +
                           input_value("3.5") + kLeave);
    ASSERT_EQ(run("e2einput", "tester", "open"), 0) << err("open");
    EXPECT_EQ(input_line("opened"), "Testwert [kN]      :      2.50") << "the stored input is loaded";
    EXPECT_EQ(read(data(first_, 1)), input_record(3.5f)) << err("open");
    EXPECT_EQ(plann_row(plann(), first_).substr(kTextA - 1, 1), std::string(1, '\0'));

    // A copy under a new name, in the next free row, with its own value.
    const int second = first_free_row(plann());
    ASSERT_GT(second, first_);
    script("e2einput", choose(2) + name_step("E2E 1") + "type 1\nkey Enter\n" + name_step("E2E 2") + kCarryOut +
                           "dump copied\n" + input_value("4.5") + kLeave);
    ASSERT_EQ(run("e2einput", "tester", "copy"), 0) << err("copy");
    EXPECT_EQ(input_line("copied"), "Testwert [kN]      :      3.50") << "the copy starts from the source";
    EXPECT_EQ(plann_row(plann(), second).substr(kNameColumn - 1, 21), pad("E2E 2", 16) + "R.490") << err("copy");
    EXPECT_EQ(read(data(second, 1)), input_record(4.5f));
    EXPECT_EQ(read(data(first_, 1)), input_record(3.5f));

    // The listing: run state 5, the program's listing, the listing step.
    script("e2einput", choose(4) + name_step("E2E 2") + "key Enter\n");
    ASSERT_EQ(run("e2einput", "tester", "list"), 0) << err("list");
    EXPECT_EQ(read(data(second, 3)), pad("EINGABELISTE E2E 2", 29) + "\nTestwert =      4.50\n") << err("list");

    // The calculation: the second test program starts for the copy.
    script("e2einput", choose(3) + name_step("E2E 2") + "key Enter\n");
    ASSERT_EQ(run("e2einput", "tester", "calc"), 0) << err("calc");
    const std::map<std::string, std::string> r = report("e2ecalc.txt");
    ASSERT_FALSE(r.empty()) << err("calc");
    EXPECT_EQ(r.at("called_step"), "1");
    EXPECT_EQ(r.at("run_state"), "4");
    EXPECT_EQ(r.at("number"), std::to_string(second));
    EXPECT_EQ(r.at("name"), pad("E2E 2", 16));
    EXPECT_EQ(r.at("writer"), pad("E2EINPUT.EXE", 12));
    EXPECT_EQ(r.at("exit"), "0");
    EXPECT_EQ(read(m4k() / "e2ecalc.arbi"), expected_arbi(second, "E2E 2"));
    EXPECT_EQ(read(m4k() / "e2ecalc.stapcom"), expected_stapcom(second, "E2E 2"));
    EXPECT_EQ(read(m4k() / "e2ecalc.STAP"), expected_stap(second, "E2E 2"));
    EXPECT_EQ(read(m4k() / "arb1"), input_record(4.5f));
}

TEST_F(Positions, SaveRequestThroughTheLibraryHookSavesTemporarily) {
    // The save request while the input field waits, then Esc out of the input and "no"
    // to the temporary save; listing and calculation then do not find the position.
    script("e2einput", choose(1) + name_step("E2E 1") + kCarryOut + "type 7\nmenu 118\nkey Esc\nanswer 2\n" +
                           choose(4) + name_step("E2E 1") + kLeave + choose(3) + name_step("E2E 1") + kLeave +
                           kLeave);
    ASSERT_EQ(run("e2einput", "tester", "tmp"), 0) << err("tmp");
    const std::string row = plann_row(plann(), first_);
    EXPECT_EQ(row.substr(kNameColumn - 1, 21), pad("E2E 1", 16) + "R.490");
    // Header integers 14 (the input mask) and 15 (saved temporarily).
    EXPECT_EQ(row.substr(85, 10), "    1    1");
    // The value shown when the request came, not the one half typed.
    EXPECT_EQ(read(data(first_, 1)), input_record(0.0f));
    EXPECT_FALSE(fs::exists(data(first_, 3)));
    EXPECT_FALSE(fs::exists(m4k() / "STAP"));
    EXPECT_FALSE(fs::exists(m4k() / "e2ecalc.txt"));
    // Both said so: the listing's and the calculation start's not-found messages.
    const std::vector<std::string> boxes = error_boxes(err("tmp"));
    ASSERT_EQ(boxes.size(), 2u) << err("tmp");
    for (const std::string& b : boxes) EXPECT_NE(b.find("nicht vorhanden"), std::string::npos) << b;
}

TEST_F(Positions, InputRecordThatCannotBeLoadedLeavesNoWorkFileAndStartsNothing) {
    create_first();
    ASSERT_TRUE(fs::exists(m4k() / "arb1"));
    fs::remove(data(first_, 1));
    fs::create_directory(data(first_, 1));

    // Open (the forward button after the copy choice) and calculate: each reports the
    // file and goes back to its name step.
    script("e2einput", choose(2) + name_step("E2E 1") + "key Enter\nkey Enter\n" + kLeave + choose(3) +
                           name_step("E2E 1") + "key Enter\n" + kLeave + kLeave);
    ASSERT_EQ(run("e2einput", "tester", "load"), 0) << err("load");
    const std::vector<std::string> boxes = error_boxes(err("load"));
    ASSERT_EQ(boxes.size(), 2u) << err("load");
    for (const std::string& b : boxes) EXPECT_NE(b.find("E2E 1"), std::string::npos) << b;
    EXPECT_FALSE(fs::exists(m4k() / "arb1")) << "the previous position's input record stays behind";
    EXPECT_FALSE(fs::exists(m4k() / "e2ecalc.txt"));
}

TEST_F(Positions, DirectRunEditsTheNamedPositionWithoutTheMainMask) {
    // create_first left the main mask with Esc, which hands over run state 1.
    create_first();
    script("e2einput", "dump direct\n" + input_value("6.5"));
    ASSERT_EQ(manager_starts("tester", "direct", "E2E 1"), 0) << err("direct");
    EXPECT_EQ(read(m4k() / "qxman.log").rfind("QXMAN start e2einput \"E2E 1\" open\n", 0), 0u);
    EXPECT_EQ(read(data(first_, 1)), input_record(6.5f));
    EXPECT_EQ(input_line("direct"), "Testwert [kN]      :      2.50");

    script("e2einput", "");
    EXPECT_EQ(run("e2einput", "tester", "unknown", {"NIRGENDS"}), 0);
    EXPECT_NE(err("unknown").find("NIRGENDS         POSITION NICHT VORHANDEN"), std::string::npos) << err("unknown");
}

TEST_F(Positions, AnotherUsersPositionGivesTheLockNotice) {
    create_first();
    std::string p = plann();
    p.replace(static_cast<std::size_t>(first_ - 1) * 400 + kTextA - 1, 50, pad("anna", 50));
    write(plan() / "PLANN", p);
    write(m4k() / "arb1", "vorher");
    const std::string notice = "Die Position wird zur Zeit von einem anderen Benutzer bearbeitet.";
    for (const Way& w : {Way{"direct", "", true},
                         Way{"mask", choose(2) + name_step("E2E 1") + "key Enter\nkey Enter\n" + kLeave + kLeave, false}}) {
        SCOPED_TRACE(w.what);
        EXPECT_EQ(go(w, "bert", "held"), 0) << err("held");
        EXPECT_NE(err("held").find(notice.substr(0, 60)), std::string::npos) << err("held");
        EXPECT_EQ(read(m4k() / "arb1"), "vorher");
        EXPECT_EQ(plann_row(plann(), first_).substr(kTextA - 1, 50), pad("anna", 50));
    }
}

// Two engineers on one project: both choose the same free row for a new position (and
// for a copy under a new name) before either saves. Each position ends in a row of its
// own, with its own data file and value.
TEST_F(Positions, TwoProgramsCreatingAtOnceKeepBothPositions) {
    const Place other = second_place();
    const auto script = [](const std::string& first, int k, const std::string& value) {
        return first + kCarryOut + "dump ready" + std::to_string(k) + "\n" + input_value(value) + kLeave;
    };
    struct Case {
        const char* what;
        std::string steps0, steps1, name0, name1;
    };
    create_first();
    const std::string copy = choose(2) + name_step("E2E 1") + "type 1\nkey Enter\n";
    for (const Case& c : {Case{"new", choose(1) + name_step("NEU 0"), choose(1) + name_step("NEU 1"), "NEU 0", "NEU 1"},
                          Case{"copy", copy + name_step("KOPIE 0"), copy + name_step("KOPIE 1"), "KOPIE 0", "KOPIE 1"}}) {
        SCOPED_TRACE(c.what);
        fs::remove(screens() / "ready0.txt");
        fs::remove(screens() / "ready1.txt");
        run_both(other, script(c.steps0, 0, "11.5"), script(c.steps1, 1, "22.5"));
        EXPECT_EQ(codes_[0], 0) << err("race0");
        EXPECT_EQ(codes_[1], 0) << err("race1");
        const int row0 = row_of(c.name0), row1 = row_of(c.name1);
        ASSERT_GT(row0, 0) << err("race0");
        ASSERT_GT(row1, 0) << err("race1");
        EXPECT_NE(row0, row1);
        EXPECT_EQ(read(data(row0, 1)), input_record(11.5f));
        EXPECT_EQ(read(data(row1, 1)), input_record(22.5f));
        EXPECT_EQ(row_of("E2E 1"), first_);
        EXPECT_EQ(read(data(first_, 1)), input_record(2.5f));
    }
}

// Two engineers open one position at once: both find it free before either takes it.
// The one who takes it second is told it is locked and edits nothing; the position
// keeps the first one's value.
TEST_F(Positions, TwoProgramsOpeningAtOnceGiveItToOne) {
    const Place other = second_place();
    create_first();
    const auto script = [](int k, const std::string& value) {
        return choose(2) + name_step("E2E 1") + "key Enter\ndump ready" + std::to_string(k) + "\n" + kCarryOut +
               "dump in" + std::to_string(k) + "\n" + input_value(value) + kLeave;
    };
    run_both(other, script(0, "11.5"), script(1, "22.5"));
    const std::string notice = "Die Position wird zur Zeit von einem anderen Benutzer bearbeitet.";
    const bool refused0 = err("race0").find(notice.substr(0, 60)) != std::string::npos;
    const bool refused1 = err("race1").find(notice.substr(0, 60)) != std::string::npos;
    ASSERT_NE(refused0, refused1) << err("race0") << "\n----\n" << err("race1");
    EXPECT_EQ(codes_[refused0 ? 1 : 0], 0);
    EXPECT_EQ(read(data(first_, 1)), input_record(refused0 ? 22.5f : 11.5f));
    // Told before the input, not at the save after it.
    EXPECT_EQ(input_line(refused0 ? "in1" : "in0"), "Testwert [kN]      :      2.50");
    EXPECT_EQ(input_line(refused0 ? "in0" : "in1").rfind("Testwert", 0), std::string::npos);
}

// A look without a save gives the position back: text A is as it was before the open,
// and another user opens the position.
TEST_F(Positions, LookWithoutSaveLeavesThePositionFreeForOthers) {
    create_first();
    const std::string before = plann_row(plann(), first_);
    // Esc in the input and "no" to the temporary save: through the main mask, and in
    // the direct run.
    for (const Way& w : {Way{"mask", choose(2) + name_step("E2E 1") + "key Enter\n" + kCarryOut + "key Esc\nanswer 2\n" + kLeave, false},
                         Way{"direct", "key Esc\nanswer 2\n", true}}) {
        SCOPED_TRACE(w.what);
        ASSERT_EQ(go(w, "tester", "look"), 0) << err("look");
        EXPECT_EQ(plann_row(plann(), first_), before);
        script("e2einput", input_value("7.5"));
        ASSERT_EQ(manager_starts("bert", "other", "E2E 1"), 0) << err("other");
        EXPECT_EQ(read(data(first_, 1)), input_record(7.5f)) << err("other");
        write(data(first_, 1), input_record(2.5f));
        std::string p = plann();
        p.replace(static_cast<std::size_t>(first_ - 1) * 400, 400, before);
        write(plan() / "PLANN", p);
    }
}

// The hand-over record cannot be written at the calculation start (read-only, as the
// file layer sees the Windows attribute): the message, no next program, the record as
// it was; the dialog goes on at its name step.
TEST_F(Positions, HandOverThatCannotBeWrittenStartsNoCalculation) {
    create_first();
    const std::string record = read(m4k() / "stapcom");
    fs::permissions(m4k() / "stapcom", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    script("e2einput", choose(3) + name_step("E2E 1") + "key Enter\ndump after\n" + kLeave + kLeave);
    run("e2einput", "tester", "calc");
    fs::permissions(m4k() / "stapcom", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::exists(screens() / "after.txt")) << "the program chained on; stderr:\n" << err("calc");
    EXPECT_FALSE(fs::exists(m4k() / "e2ecalc.txt"));
    EXPECT_EQ(read(m4k() / "stapcom"), record);
    const std::vector<std::string> boxes = error_boxes(err("calc"));
    ASSERT_FALSE(boxes.empty()) << err("calc");
    EXPECT_NE(boxes.front().find("stapcom"), std::string::npos) << boxes.front();
}

// A plan row whose header cannot be read: the message, nothing loaded and nothing
// written, through the main mask and in the direct run.
TEST_F(Positions, DamagedRowHeaderOpensNothingAndWritesNothing) {
    create_first();
    std::string p = plann();
    p.replace(static_cast<std::size_t>(first_ - 1) * 400 + 20, 5, "abcde");
    write(plan() / "PLANN", p);
    write(m4k() / "arb1", "vorher");
    for (const Way& w :
         {Way{"mask", choose(2) + name_step("E2E 1") + "key Enter\n" + kCarryOut + input_value("9.5") + kLeave + kLeave, false},
          Way{"direct", input_value("9.5"), true}}) {
        SCOPED_TRACE(w.what);
        go(w, "tester", "damaged");
        EXPECT_EQ(plann(), p) << err("damaged");
        EXPECT_EQ(read(data(first_, 1)), input_record(2.5f));
        EXPECT_EQ(read(m4k() / "arb1"), "vorher");
        EXPECT_NE(err("damaged").find("der Kopf des Eintrags"), std::string::npos) << err("damaged");
    }
}

// A chain step whose versions file is missing ends with the open error instead of
// running as a plain start.
TEST_F(Positions, ChainStepWithoutVersionsFileEnds) {
    fs::remove(m4k() / "versv");
    script("e2ecalc", "");
    run("e2ecalc", "tester", "noversv");
    EXPECT_FALSE(fs::exists(m4k() / "e2ecalc.txt"));
    EXPECT_NE(err("noversv").find("versv"), std::string::npos) << err("noversv");
}

}  // namespace
}  // namespace orv::mask::testing
