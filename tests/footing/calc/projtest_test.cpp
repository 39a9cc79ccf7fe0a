// The check of the load-transfer chain before a footing is calculated: a chain of
// positions written into a fresh tree with the transfer-data library's writers.
//   1 FUNDAMENT 1 (the own footing)   2 RAHMEN 2, 3 STUETZE 3 (this family's frames)
//   4 POS 12 (a frame that publishes nothing)   5 FREMD 5 (another product, kind "C")
#include "footing/calc/projtest.h"

#include "calc_fixture.h"
#include "samples/generator/rows.h"
#include "masklib/services/areas.h"
#include "masklib/services/chain.h"
#include "outside/kernutil.h"
#include "outside/resources.h"
#include "outside/starter.h"
#include "platform/win/messages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <fstream>

namespace orv::footing::testing {
namespace {

namespace xb = orv::xferbank;
using mask::testing::kPlanPath;

// Runs footing::Projtest against a plan folder written for the test and compares what the run
// leaves behind: boxes, exit codes, signals, lock files, the chain marker and the run-parameter
// files. Box and program-start hooks stand between the code and the screen or other programs, so
// answers are queued beforehand and starts are only recorded. A test first writes published values
// and taken lists, then locks and marker, then calls Projtest and checks. Mode 0 checks the chain
// before a calculation; mode 1 returns to the position that handed over. The derived test classes
// extend SetUp with the files for those two directions.
struct Box {
    std::string text, caption;
};

// Position 1 is the run's own position unless a derived SetUp changes the number. Answers must be
// queued in answers_ before Projtest is called, because the box hook takes them from the front
// while the call runs.
class Projtest : public CalcFolder {
protected:
    void SetUp() override {
        CalcFolder::SetUp();
        write_plan(used_row("FUNDAMENT 1", "R.409") + used_row("RAHMEN 2", "R.418") +
                   used_row("STUETZE 3", "R.418") + used_row("POS 12", "R.418") + used_row("FREMD 5", "C.100"));
        // The project name reappears in the kernel's command line, which the test of the foreign
        // source compares as "C:|Halle Nord|FREMD 5".
        write(plan().parent_path() / "$.NAM", "Halle Nord\n");
        mask::compos().number = 1;
        set_check_box([this](const std::string& text, const std::string& caption, std::uint32_t type) {
            boxes_.push_back({text, caption});
            // The low four bits of a Windows box type hold the button set, so a question is
            // recognised whatever icon flags come with it. Boxes with other buttons return OK and
            // use up no queued answer.
            if ((type & 0xF) != win::MB_YESNO) return win::IDOK;
            // An unplanned question is answered No and still stands in boxes_; calling front() on
            // an empty deque would be undefined.
            if (answers_.empty()) return win::IDNO;
            const int a = answers_.front();
            answers_.pop_front();
            return a;
        });
        kernutil::set_program_folder(std::string(ORV_BINARY_DIR) + "/bin");
        kernutil::StarterHooks hooks;
        // Nothing is started: the name is kept for started() and 1 is returned, so Projtest comes
        // back and the test can look at the files it left.
        hooks.run_next_program = [this](const std::string& program) {
            started_.push_back(program);
            return 1;
        };
        kernutil::set_starter_hooks(hooks);
    }
    // The box hook, program folder and resource switches belong to the process, not to the test
    // object. Without this reset, a string withheld by one test would still be missing in the
    // next. The base class goes last.
    void TearDown() override {
        set_check_box({});
        kernutil::set_program_folder("");
        res::set_library_loadable(true);
        res::withhold_resource(res::STR_XFER_UNUSABLE, false);
        // A failed assertion in takes returns before its own LoadBindFree, so a half-built list
        // can still be held here.
        xb::LoadBindFree();
        CalcFolder::TearDown();
    }

    // The number is appended after three zeros, so n must be a single digit to give the four-digit
    // file name: 5 gives dat0005.016, the list of taken loads. The .017 file beside it holds the
    // published values.
    static std::string bind(int n) { return kPlanPath + "dat000" + std::to_string(n) + ".016"; }
    static std::string data(int n) { return kPlanPath + "dat000" + std::to_string(n) + ".017"; }
    fs::path host(const std::string& name) const { return plan() / name; }

    // Position n takes support 1, load 1, force 1 of each source, holding the value.
    static void takes(int n, const std::vector<std::pair<std::string, double>>& sources) {
        // The library keeps the list between calls: open it with its count, set path and record
        // per zero-based index, serialize, then free. The argument 0 goes with writing here, 1
        // with reading in held.
        int count = static_cast<int>(sources.size());
        ASSERT_EQ(xb::InitBindData(bind(n), 0, count), 0);
        for (int i = 0; i < count; ++i) {
            const xb::BindRecord r = tree::reaction_binding(1, 11, i + 1, sources[static_cast<std::size_t>(i)].second);
            ASSERT_EQ(xb::SetIPathName(i, sources[static_cast<std::size_t>(i)].first), 0);
            ASSERT_EQ(xb::SetIBindStructData(i, r.bytes), 0);
        }
        ASSERT_EQ(xb::LoadBindSerializeData(0), 0);
        xb::LoadBindFree();
    }
    // The key {1, 1, 1} points at the single support, load and component declared above it, the
    // same place that takes binds to. A test can therefore make a value stale merely by giving the
    // two different numbers.
    static void publishes(int n, double value) {
        xb::TransferData d;
        d.supports = {"A"};
        d.loads = {"G"};
        d.components = {{"V", 1}};
        d.reactions[{1, 1, 1}] = value;
        ASSERT_EQ(xb::write_transfer_data(data(n), d), 0);
    }
    // Reads entry i, counted from zero, back from the file, so it shows what Projtest stored and
    // not what takes once passed. EXPECT is used because the ASSERT macros can only stand in
    // functions returning void.
    static double held(int n, int i) {
        int count = 0;
        EXPECT_EQ(xb::InitBindData(bind(n), 1, count), 0);
        EXPECT_EQ(xb::LoadBindSerializeData(1), 0);
        xb::BindRecord r;
        EXPECT_EQ(xb::GetIBindStructData(i, r.bytes), 0);
        xb::LoadBindFree();
        return r.value();
    }
    // The input record of position n saved an hour after its transfer data, both in the
    // past.
    void input_after_data(int n) {
        // Position n must already have its .017 file, since last_write_time throws for a missing
        // one. Both times are set outright, two hours and one hour back from the same instant, so
        // the order does not hang on the clock resolution of the file system.
        const std::string input = "dat000" + std::to_string(n) + ".001";
        write(host(input), "input");
        const auto now = fs::file_time_type::clock::now();
        fs::last_write_time(host("dat000" + std::to_string(n) + ".017"), now - std::chrono::hours(2));
        fs::last_write_time(host(input), now - std::chrono::hours(1));
    }
    // The marker line is the name filled to 17 characters: "FUNDAMENT 1" has 11 and gets 6 blanks.
    // A name longer than 17 would wrap the unsigned difference and make the string constructor
    // throw.
    void marker(const std::string& name) { write(m4k() / "Arb_LW", name + std::string(17 - name.size(), ' ') + "\n"); }
    bool marker_there() const { return fs::exists(m4k() / "Arb_LW"); }
    // A missing log reads as empty, so comparing with "" shows that no kernel call was logged.
    std::string kernel_log() const { return fs::exists(m4k() / "zrechen.log") ? read(m4k() / "zrechen.log") : ""; }
    const std::vector<std::string>& started() const { return started_; }
    // A fresh tree for the next case of a table.
    void fresh() {
        // TearDown and SetUp are virtual, so a derived class gets its own files and locks back
        // too. The records are cleared after that, but answers_ is left alone because
        // ProjtestHandOver queues its Yes in SetUp.
        TearDown();
        SetUp();
        boxes_.clear();
        exit_codes_.clear();
        started_.clear();
    }
    // The own position taken, as the run-parameter reader takes it.
    void hold_own() {
        // Two steps: the lock itself, then the record that this run holds it. Position 2 in
        // ProjtestHandOver gets only the first, and its lock is expected to outlive the run.
        kernutil::LockPosition(1, "anna", kPlanPath + '\0');
        mask::record_position_lock(1, kPlanPath);
    }
    bool locked(int n) const { return fs::exists(host(kernutil::lock_file_name(n))); }

    std::vector<Box> boxes_;
    std::deque<int> answers_;
    std::vector<std::string> started_;
};

// Projcmp gives 0 for the same position and -1 otherwise. The table covers letter case, text
// behind a NUL, trailing blanks, a differing extension, and W1 against W11, which a mere prefix
// comparison would confuse.
TEST(ProjtestPaths, SamePositionByFolderAndDataFileName) {
    struct Case {
        std::string a, b;
        int answer;
    };
    const std::vector<Case> cases = {
        {"C:\\ORVALIS\\W1\\D1\\dat0012.016", "c:\\orvalis\\w1\\d1\\DAT0012.016", 0},
        {"C:\\ORVALIS\\W1\\D1\\dat0012.016", std::string("C:\\ORVALIS\\W1\\D1\\dat0012.016") + '\0' + "x", 0},
        {"C:\\ORVALIS\\W1\\D1\\dat0012.016", "C:\\ORVALIS\\W1\\D1\\dat0012.016   ", 0},
        {"C:\\ORVALIS\\W1\\D1\\dat0012.016", "C:\\ORVALIS\\W1\\D1\\dat0012.017", -1},  // another file
        {"C:\\ORVALIS\\W1\\D1\\dat0012.016", "C:\\ORVALIS\\W1\\D1\\dat0013.016", -1},
        {"C:\\ORVALIS\\W1\\D1\\dat0012.016", "C:\\ORVALIS\\W2\\D1\\dat0012.016", -1},
        {"C:\\ORVALIS\\W1\\D1\\dat0012.016", "C:\\ORVALIS\\W11\\D1\\dat0012.016", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b);
        EXPECT_EQ(footing::Projcmp(c.a, c.b), c.answer);
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(footing::Projcmp(c.b, c.a), c.answer);
    }
}

// The value taken equals the value published, so nothing needs refreshing and only the marker is
// at stake: it goes when it names the own position and stays when it names another.
TEST_F(Projtest, InOrderGoesOnAndSettlesTheMarkerOfItsOwnChain) {
    publishes(2, 40.0);
    takes(1, {{"RAHMEN 2", 40.0}});
    marker("FUNDAMENT 1");
    EXPECT_TRUE(footing::Projtest("sokl2.exe", 0));
    EXPECT_FALSE(marker_there());

    marker("RAHMEN 2");
    EXPECT_TRUE(footing::Projtest("sokl2.exe", 0));
    EXPECT_TRUE(marker_there()) << "another position's chain is still under way";
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(exit_codes_.empty());
}

TEST_F(Projtest, StaleValuesOfTheOwnListAreRefreshedOnlyFromThatSource) {
    publishes(2, 40.5);
    publishes(3, 7.25);
    // The sources are named once by plan name and once by data file name, and RAHMEN 2 appears
    // twice with different old values. Both of its entries must become 40.5, while the entry for
    // position 3 already agrees at 7.25. These numbers are exact in binary, so they can be
    // compared with EXPECT_EQ.
    takes(1, {{"RAHMEN 2", 12.0}, {"dat0003", 7.25}, {"RAHMEN 2", 1.0}});
    EXPECT_TRUE(footing::Projtest("sokl2.exe", 0));
    EXPECT_EQ(held(1, 0), 40.5);
    EXPECT_EQ(held(1, 1), 7.25);
    EXPECT_EQ(held(1, 2), 40.5);
    EXPECT_TRUE(boxes_.empty()) << "nothing is asked for the own list";
    EXPECT_TRUE(exit_codes_.empty());
}

TEST_F(Projtest, ChainsThatCannotBeBroughtInOrderEndWithAWarningNamingThePositions) {
    struct Case {
        const char* what;
        std::function<void()> chain;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"nothing published", [&] { takes(1, {{"POS 12", 1.0}}); },
         " \n\rDie Lasten der Position POS 12 können nicht übernommen werden. Lastübernahme prüfen !"},
        {"own circle",
         [&] {
             takes(1, {{"RAHMEN 2", 1.0}});
             takes(2, {{"FUNDAMENT 1", 1.0}});
         },
         "Die Position RAHMEN 2 übernimmt Lasten, die über die Lastkette von der Position FUNDAMENT 1 selbst"},
        {"circle upstream",
         [&] {
             // Position 1 is not part of this circle: 2 takes from 3 and 3 from 2, so a search
             // that only looks for its own position would not end here.
             takes(1, {{"RAHMEN 2", 1.0}});
             takes(2, {{"STUETZE 3", 1.0}});
             takes(3, {{"RAHMEN 2", 1.0}});
         },
         "Die Positionen STUETZE 3 und "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is rebuilt first, because the lock, the marker and the chain's files are all
        // written into it; each case then starts without the lists of the one before.
        fresh();
        hold_own();
        marker("FUNDAMENT 1");
        c.chain();
        EXPECT_FALSE(footing::Projtest("sokl2.exe", 0));
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_NE(boxes_[0].text.find(c.text), std::string::npos) << boxes_[0].text;
        EXPECT_EQ(boxes_[0].caption, "Warnung");
        EXPECT_EQ(exit_codes_, std::vector<int>{1});
        EXPECT_EQ(signals(), 1);
        EXPECT_FALSE(locked(1));
        EXPECT_FALSE(marker_there()) << "no recalculation is under way any more";
    }
}

TEST_F(Projtest, AMissingLibraryOrStringAddsItsOwnBoxAndShowsAnEmptyText) {
    takes(1, {{"POS 12", 1.0}});
    res::withhold_resource(res::STR_XFER_UNUSABLE, true);
    EXPECT_FALSE(footing::Projtest("sokl2.exe", 0));
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0].text, "String was not found !");
    // Only the lead-in of the warning is left, the same " \n\r" that stands before "Die Lasten"
    // when the string can be loaded.
    EXPECT_EQ(boxes_[1].text, " \n\r");

    boxes_.clear();
    res::set_library_loadable(false);
    EXPECT_FALSE(footing::Projtest("sokl2.exe", 0));
    // The string is still withheld from the first half, so the library box comes in addition to
    // the string box and the warning.
    ASSERT_EQ(boxes_.size(), 3u);
    EXPECT_EQ(boxes_[0].text, "Dynamic link library \"Xfermsg.deu\" was not found !");
    EXPECT_EQ(boxes_[1].text, "String was not found !");
}

TEST_F(Projtest, AnotherProductsSourceIsRecalculatedByItsKernelAndTheCheckGoesOn) {
    publishes(5, 100.0);
    input_after_data(5);
    // The taken value agrees with the published 100.0, so the file times alone make this source
    // out of date.
    takes(1, {{"FREMD 5", 100.0}});
    answers_ = {win::IDYES};
    EXPECT_TRUE(footing::Projtest("sokl2.exe", 0));
    EXPECT_EQ(kernel_log(), "ZRECHEN /n /c C:|Halle Nord|FREMD 5\n");
    EXPECT_EQ(boxes_.size(), 1u) << "asked once";
    EXPECT_FALSE(marker_there()) << "the chain this position started is complete";
    EXPECT_TRUE(exit_codes_.empty());

    // A kernel that does not republish: the same answer again ends the check.
    boxes_.clear();
    write(m4k() / "zrechen.off", "");
    // The times are set again because the first run may have left newer transfer data; the source
    // must be out of date once more.
    input_after_data(5);
    hold_own();
    marker("FUNDAMENT 1");
    EXPECT_FALSE(footing::Projtest("sokl2.exe", 0));
    ASSERT_EQ(boxes_.size(), 1u) << "nothing asked with the marker present";
    EXPECT_NE(boxes_[0].text.find("FREMD 5"), std::string::npos);
    EXPECT_NE(boxes_[0].text.find("FUNDAMENT 1"), std::string::npos);
    EXPECT_EQ(exit_codes_, std::vector<int>{1});
    EXPECT_FALSE(locked(1));
}

// FREMD 5 has no transfer data, just like POS 12 in the warning cases, yet here the user is asked.
// The single box is the question itself: after No, no warning follows.
TEST_F(Projtest, NoToTheQuestionEndsWithTheSignal) {
    takes(1, {{"FREMD 5", 100.0}});  // 5 publishes nothing yet
    hold_own();
    answers_ = {win::IDNO};
    EXPECT_FALSE(footing::Projtest("sokl2.exe", 0));
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(kernel_log(), "");
    EXPECT_FALSE(marker_there());
    EXPECT_EQ(exit_codes_, std::vector<int>{1});
    EXPECT_EQ(signals(), 1);
    EXPECT_FALSE(locked(1));
}

// 1 takes from 2, whose values from 3 are stale: 2 is to be calculated first, by its
// own program, to which this run hands over.
class ProjtestHandOver : public Projtest {
protected:
    void SetUp() override {
        Projtest::SetUp();
        write(m4k() / "arbi", "Laufparameter von FUNDAMENT 1\n");
        std::string versv(static_cast<std::size_t>(15 * (418 - 64)), ' ');
        versv.replace(static_cast<std::size_t>(15 * (418 - 65)), 15, "4.50a24.09.1991");
        write(m4k() / "versv", versv);
        write_rechnen({mask::testing::kM4kPath, kPlanPath});
        publishes(2, 40.0);
        publishes(3, 7.25);
        // The value position 1 takes matches what 2 published. The chain is out of order one step
        // further up, where 2 holds 1.0 and 3 publishes 7.25, so 2 has to be calculated before 1.
        takes(1, {{"dat0002", 40.0}});
        takes(2, {{"dat0003", 1.0}});
        hold_own();
        kernutil::LockPosition(2, "anna", kPlanPath + '\0');  // the same user, elsewhere
        mask::orv_pos().called_step = 1;
        answers_ = {win::IDYES};
    }
    // Text behind the last newline is dropped, so a line written without its end shows up as
    // missing. Padding blanks are kept, which lets the tests compare field widths.
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> l;
        std::size_t from = 0;
        for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
            l.push_back(text.substr(from, at - from));
        return l;
    }
};

TEST_F(ProjtestHandOver, TheSourceGetsItsRunParametersAndItsProgramStarts) {
    EXPECT_FALSE(footing::Projtest(mask::Chars<31>("sokl2.exe").view(), 0));
    EXPECT_EQ(boxes_.size(), 1u) << "asked once";
    EXPECT_EQ(held(2, 0), 7.25) << "the source's own list refreshed first";
    EXPECT_EQ(read(m4k() / "Arb_LW"), "FUNDAMENT 1      \n");
    // The caller's arbi must be saved here before it is overwritten with the source's parameters;
    // mode 1 later restores it from this copy.
    EXPECT_EQ(read(host("dat0002.030")), "Laufparameter von FUNDAMENT 1\n");
    // The way back: the caller's input record in 260 characters and its program in 31, the layout
    // ProjtestHandBack starts from.
    EXPECT_EQ(lines(read(host("dat0002.031"))),
              (std::vector<std::string>{pad(kPlanPath + "dat0001.001", 260), pad("sokl2.exe", 31)}));
    const std::vector<std::string> arbi = lines(read(m4k() / "arbi"));
    // The highest index read below is 17, so fewer than 18 lines must stop the test here.
    ASSERT_GE(arbi.size(), 18u);
    EXPECT_EQ(arbi[3], "    2");
    EXPECT_EQ(arbi[8], "RAHMEN 2        ");
    EXPECT_EQ(arbi[10], "R.418");
    EXPECT_EQ(arbi[12], "4.50a");
    EXPECT_EQ(arbi[17], kPlanPath);
    EXPECT_EQ(started(), std::vector<std::string>{"PORTM2.EXE"});
    // Projtest returns false although nothing failed, because this run ends in favour of the
    // source's program. Exit code 0 without a signal tells this from a refusal, which gives 1.
    EXPECT_EQ(exit_codes_, std::vector<int>{0});
    EXPECT_FALSE(locked(1)) << "the own lock is given back before the chain";
    EXPECT_TRUE(locked(2)) << "the source's lock is not this run's";
    EXPECT_EQ(signals(), 0);
}

TEST_F(ProjtestHandOver, WithTheMarkerPresentNothingIsAsked) {
    marker("FUNDAMENT 1");
    // With no answer queued, a question would be answered No and nothing would start, so the
    // started program also shows that the marker replaced the answer.
    answers_.clear();
    EXPECT_FALSE(footing::Projtest("sokl2.exe", 0));
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(started(), std::vector<std::string>{"PORTM2.EXE"});
}

// Each case damages one input of the hand-over after the chain is set up. The signal count stands
// in the table because the missing versv is the one case that ends without a signal.
TEST_F(ProjtestHandOver, AFailedStepEndsWithTheOwnLockGivenBackAndTheSourcesKept) {
    struct Case {
        const char* label;
        std::function<void()> damage;
        int signals;
    };
    const std::vector<Case> cases = {
        {"Error \"12\"", [&] { fs::remove(m4k() / "arbi"); }, 1},
        {"Error \"14\"", [&] { fs::remove(m4k() / "rechnen"); }, 1},
        {"Error \"15\"",
         [&] {
             // Names come from the plan; the references name the data files.
             fs::remove(host("PLANN"));
         },
         1},
        {"Error \"16\"", [&] { fs::remove(m4k() / "versv"); }, 0},
        {"Error \"17\"",
         [&] { write_plan(used_row("FUNDAMENT 1") + used_row("RAHMEN 2", "R.499") + used_row("STUETZE 3", "R.418")); },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fresh();
        c.damage();
        EXPECT_FALSE(footing::Projtest("sokl2.exe", 0));
        ASSERT_FALSE(boxes_.empty());
        // rfind with position 0 only matches at the start, so the label must open the text. The
        // last box is taken because the question may come before it.
        EXPECT_EQ(boxes_.back().text.rfind(std::string(c.label) + "\n\r", 0), 0u) << boxes_.back().text;
        EXPECT_EQ(boxes_.back().caption, "Error by Test of Loadtransfer");
        EXPECT_TRUE(started().empty());
        EXPECT_EQ(exit_codes_, std::vector<int>{1});
        EXPECT_EQ(signals(), c.signals);
        EXPECT_FALSE(locked(1));
        EXPECT_TRUE(locked(2));
    }
}

// Mode 1 on the source's side: the run goes back to the position that handed over.
class ProjtestHandBack : public Projtest {
protected:
    // Position 2 is now the own one, and the files are those a hand-over from position 1 leaves:
    // its parameters in .030, its input path and program in .031.
    void SetUp() override {
        Projtest::SetUp();
        mask::compos().number = 2;
        write_rechnen({mask::testing::kM4kPath, kPlanPath});
        write(m4k() / "arbi", "Laufparameter von RAHMEN 2\n");
        write(host("dat0002.030"), "Laufparameter von FUNDAMENT 1\n");
        write(host("dat0002.031"), pad(kPlanPath + "dat0001.001", 260) + "\n" + pad("sokl2.exe", 31) + "\n");
    }
};

TEST_F(ProjtestHandBack, RestoresTheCallersRunParametersAndChainsToItsProgram) {
    EXPECT_FALSE(footing::Projtest("portm2.exe", 1));
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(exit_codes_, std::vector<int>{0});
    EXPECT_EQ(read(m4k() / "arbi"), "Laufparameter von FUNDAMENT 1\n");
    // Both files are used up by the return; left in place, they would still name a caller that has
    // already been served.
    EXPECT_FALSE(fs::exists(host("dat0002.030")));
    EXPECT_FALSE(fs::exists(host("dat0002.031")));
    EXPECT_EQ(started(), std::vector<std::string>{"sokl2.exe"});
    EXPECT_TRUE(boxes_.empty());
}

// Whatever fails, no program may start and arbi must keep the source's parameters, so the caller's
// are not put in place for a return that does not happen.
TEST_F(ProjtestHandBack, FailuresAreNamed) {
    struct Case {
        const char* label;
        std::function<void()> damage;
    };
    const std::vector<Case> cases = {
        {"Error \"10\"",
         [&] { write(host("dat0002.031"), pad("C:\\ORVALIS\\WX\\D1\\dat0001.001", 260) + "\n" + pad("sokl2.exe", 31) + "\n"); }},
        {"Error \"11\"", [&] { fs::remove(host("dat0002.030")); }},
        {"dat0002.031", [&] { write(host("dat0002.031"), "nur eine Zeile\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fresh();
        c.damage();
        EXPECT_FALSE(footing::Projtest("portm2.exe", 1));
        EXPECT_TRUE(started().empty());
        EXPECT_EQ(exit_codes_, std::vector<int>{1});
        EXPECT_EQ(read(m4k() / "arbi"), "Laufparameter von RAHMEN 2\n");
        // A failure may be reported through a box or through the message list, so the last box is
        // taken if there is one, otherwise the last message.
        const std::string shown = boxes_.empty() ? (messages_.empty() ? "" : messages_.back()) : boxes_.back().text;
        EXPECT_NE(shown.find(c.label), std::string::npos) << shown;
    }
}

}  // namespace
}  // namespace orv::footing::testing
