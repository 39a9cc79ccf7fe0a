/*
 * These tests put a small installation on disk (configuration, versions, program names, hand-over
 * record, plan, control file and last position), run Inialr against it, and compare the shared
 * areas, the files and the recorded hook calls with what the start must leave. Inialr reports
 * through the global areas commal(), compos(), comdru(), orv_pos() and window_position(), so a
 * test that starts twice must consider what the first start left there. The later tests call the
 * program-name, control-file and text routines directly, without a start.
 */
#include "masklib/services/startup.h"

#include "masklib/common/position_fixture.h"
#include "masklib/screen/bconf.h"
#include "masklib/services/handover.h"
#include "masklib/services/openan.h"
#include "platform/io/units.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace orv::mask::testing {
namespace {

// The file is read in binary so that line ends and byte values reach the test folder unchanged. A
// file that cannot be opened yields an empty text here, and the failure shows up later in the
// configuration words.
std::string source_bconf() {
    std::ifstream in(std::string(ORV_SOURCE_DIR) + "/data/BCONF", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Line n (1-based) of a text replaced.
std::string with_line(const std::string& text, int n, const std::string& line) {
    // The text must have at least n lines, with line n closed by a newline. A find that fails
    // returns npos, and npos + 1 wraps to 0, which would restart the count at the top.
    std::size_t at = 0;
    for (int k = 1; k < n; ++k) at = text.find('\n', at) + 1;
    // The newline itself stays in the kept tail, so the replacement is passed without one.
    const std::size_t end = text.find('\n', at);
    return text.substr(0, at) + line + text.substr(end);
}

class Startup : public PositionFolder {
protected:
    // The base class makes the folders first; the helpers m4k(), plan() and write() depend on
    // them. The files written here are the defaults, and a test overwrites single ones before it
    // calls inialr().
    void SetUp() override {
        PositionFolder::SetUp();
        write_rechnen({kM4kPath, kPlanPath, "", kM4kPath});
        write(m4k() / "BCONF", source_bconf());
        // 400 records of 15 characters without separators: 5 for the version, 10 for the date. All
        // blank means no version is stored yet.
        write(m4k() / "versv", std::string(400 * 15, ' '));
        std::string names(400 * 58, ' ');
        // A name record has 12 + 12 + 30 + 4 = 58 characters. R.409 belongs to record 345 counted
        // from one, so it starts at offset 344 * 58 = 19952; the version file uses the same record
        // number.
        names.replace(344 * 58, 58, pad("SOKL1.EXE", 12) + pad("SOKL1", 12) + pad("Einzelfundament DIN 1045", 30) + "    ");
        write(m4k() / "pronamew", names);
        write_stapcom(3);
        write_plan(std::string(80000, ' '));
        // The leading 7 is what a full start puts into commal().pages. Starts that skip this file
        // show 10 there, which lets the tests tell the two apart.
        write(plan() / "steuern", "7\n0\n0\n0\n0\n");
        // Name, texts and code differ from those in the hand-over record, so a test can see which
        // source won. After a full start the position number is 0, neither this 12 nor the
        // hand-over's 17.
        write(plan() / "LPOSN", int_line("12") + pad("LETZTE", 16) + "\n" + pad("l1", 50) + "\n" + pad("l2", 50) +
                                    "\nR.409\n");
        StartupHooks hooks;
        // The hooks append to one list, so the order of calls can be checked across all of them.
        // The window hook also returns an answer that steers the start: 0 lets it go on, -1 ends
        // it.
        hooks.window_setup = [this](const std::string& title, const Chars<5>& module) {
            calls_.push_back("window " + title + "|" + module.str());
            return window_answer_;
        };
        hooks.text_screen_setup = [this] { calls_.push_back("screen"); };
        hooks.status_line = [this] { calls_.push_back("status"); };
        hooks.menu_item = [this](int mode, int id) {
            calls_.push_back("menu " + std::to_string(mode) + " " + std::to_string(id));
        };
        hooks.exit_routine = [this] { calls_.push_back("exit"); };
        set_startup_hooks(hooks);
    }

    // A hand-over record as the position masks leave it: word k = 100 + k.
    void write_stapcom(int run_state) {
        std::string t = int_line("0");
        // Word 8 is the exception and stays 0. Distinct values for the rest make a word copied to
        // the wrong place visible.
        for (int k = 1; k <= 20; ++k) t += int_line(k == 8 ? "0" : std::to_string(100 + k));
        // Nine integers follow the words in a fixed order; the first is the run state, the fourth
        // the position number 17. Reals, texts and four closing integers come after them, so an
        // inserted line would shift everything behind it.
        for (const std::string& v : {std::to_string(run_state), std::string("1"), std::string("1"), std::string("17"),
                                     std::string("1"), std::string("0"), std::string("1"), std::string("1"), std::string("0")})
            t += int_line(v);
        t += pad("  1.500", 14) + "\n" + pad("  0.000", 14) + "\n" + pad("  2.000", 14) + "\n";
        t += pad("FUND 1", 16) + "\n" + pad("SOKL1.EXE", 12) + "\n" + pad("text eins", 50) + "\n" +
             pad("text zwei", 50) + "\n" + std::string(80, ' ') + "\n" + std::string(80, ' ') + "\n";
        for (int k = 0; k < 4; ++k) t += int_line("0");
        write(m4k() / "stapcom", t);
    }
    // The section heading is supplied here; the body consists of whole key=value lines, each
    // closed by CR LF, and may be empty.
    void write_ini(const std::string& body) { write(windows() / "orvalsqx.ini", "[Bueroname]\r\n" + body); }

    // The defaults describe a full start of R.409 with a given version. A test passes just the
    // arguments up to the one it varies.
    void inialr(const std::string& version = "4.50a", int start_mode = 0, int title_flag = 0,
                const std::string& module = "R.409", const std::string& title = "Einzelfundamente") {
        // The lists count from 1, and entries 4 and 5 are left as constructed. Program k belongs
        // to module k.
        Array1<Chars<12>, 5> programs;
        programs[1] = "SOKL1.EXE";
        programs[2] = "SOKL2.EXE";
        programs[3] = "SOKL3.EXE";
        Array1<Chars<5>, 5> modules;
        modules[1] = "R.409";
        modules[2] = "R.418";
        modules[3] = "R.427";
        Inialr(16, 10, 0, 0, 16, module, programs, title, 7, "RECHNEN", version, "05.12.1994", modules, start_mode,
               title_flag);
    }
    // Records count from 1: record 345 covers the characters from 344 * 15 = 5160 to 5174.
    std::string versv_record(int rec) const { return read(m4k() / "versv").substr(static_cast<std::size_t>(rec - 1) * 15, 15); }

    std::vector<std::string> calls_;
    int window_answer_ = 0;
};

TEST_F(Startup, FullStartFillsTheAreasFromTheInstalledFiles) {
    // The ini text uses the Windows code for the umlaut, \xfc. The footer check further down
    // expects \x81, its code in the DOS character set, so the start has to convert it.
    write_ini("PrintVersionsBuchstabe=JA\r\nFuss1=Ingenieurb\xfcro M\xfcller\r\n");
    inialr();
    const COMMAL& m = commal();
    EXPECT_EQ(m.module.str(), "R.409");
    EXPECT_EQ(m.title.str(), pad("Einzelfundamente", 50));
    EXPECT_EQ(m.programs[2].str(), pad("SOKL2.EXE", 12));
    EXPECT_EQ(m.modules[3].str(), "R.427");
    EXPECT_EQ(m.writer.str(), pad("SOKL1.EXE", 12));
    EXPECT_EQ(m.version.str(), "4.50a");
    EXPECT_EQ(m.run_state, 3);
    EXPECT_EQ(m.a, 1);
    EXPECT_EQ(m.key_code, 0);
    EXPECT_EQ(m.module_index, 1);
    EXPECT_EQ(m.pages, 7);
    EXPECT_EQ(m.units.run_params, 7);
    EXPECT_EQ(m.units.plan_write, 3);
    EXPECT_EQ(m.units.save_closed, 14);

    // The version record of the program; the last position replaces the hand-over's.
    EXPECT_EQ(versv_record(345), "4.50a05.12.1994");
    EXPECT_EQ(orv_pos().called_step, 0);
    EXPECT_EQ(orv_pos().plan_mode, 0);
    const COMPOS& p = compos();
    // The number is cleared although both the hand-over record and the last-position file carry
    // one.
    EXPECT_EQ(p.number, 0);
    EXPECT_EQ(p.name.str(), pad("LETZTE", 16));
    EXPECT_EQ(p.text1.str(), pad("l1", 50));
    EXPECT_EQ(p.code.str(), "R.409");
    EXPECT_EQ(window_position().input_listing, 0);
    EXPECT_EQ(window_position().new_position, 0);

    const COMDRU& d = comdru();
    EXPECT_EQ(d.word[46], 16);
    EXPECT_EQ(d.word[47], 10);
    EXPECT_EQ(d.word[0], 16);
    EXPECT_EQ(d.word[kFirstListing], 1);
    EXPECT_EQ(d.word[kH], 1);
    EXPECT_EQ(d.word[kG], 0);  // from the hand-over record
    // Word 3 comes straight from the hand-over record, 100 + 3.
    EXPECT_EQ(d.word[3], 103);
    EXPECT_EQ(d.word[8], 0);
    // Configuration values 14, 13, 16, 15, 11, 67, 68, 72, 73, 10, 70 of the installed BCONF.
    EXPECT_EQ(d.word[1], 60);
    EXPECT_EQ(d.word[2], 1);
    EXPECT_EQ(d.word[6], 1);
    EXPECT_EQ(d.word[10], 1);
    EXPECT_EQ(d.word[11], 80);
    EXPECT_EQ(d.word[21], 7);
    EXPECT_EQ(d.word[22], 1);
    EXPECT_EQ(d.word[23], 77);
    EXPECT_EQ(d.word[24], 1);
    EXPECT_EQ(d.word[25], 66);
    EXPECT_EQ(d.word[kConfigListing], 25);
    EXPECT_EQ(d.word[kS1], 1);
    // Hand-over words 16 to 19 hold 116 to 119 and must arrive in real[1] to real[4] as raw bits.
    // For k = 1 the expected pattern is 115 + 1 = 116. They are compared as integers because such
    // a pattern, read as a float, is a tiny number near zero.
    for (int k = 1; k <= 4; ++k) {
        std::int32_t bits = 0;
        std::memcpy(&bits, &d.real[k], sizeof bits);
        EXPECT_EQ(bits, 115 + k) << k;  // words 16-19, bit for bit
    }
    // The first and third real of the hand-over record land in different fields, 1.5 here and 2.0
    // in real[0].
    EXPECT_FLOAT_EQ(d.hand_over_real, 1.5f);
    EXPECT_FLOAT_EQ(d.real[0], 2.0f);
    EXPECT_EQ(d.head_title.str(), pad("Einzelfundamente", 50));
    EXPECT_EQ(d.head_version.str(), "4.50a");
    EXPECT_EQ(d.head_switch, 1);
    EXPECT_EQ(d.slot[10], 10);
    // "Ingenieurb\x81ro M\x81ller" has 20 characters: column (76 - 20) / 2 + 1 = 29.
    EXPECT_EQ(d.footer[1].str(), std::string(28, ' ') + "Ingenieurb\x81ro M\x81ller" + std::string(32, ' '));
    EXPECT_TRUE(d.footer[2].is_blank());
    EXPECT_TRUE(d.footer[3].is_blank());

    EXPECT_EQ(orv_pos().plan.name, "C:\\ORVALIS\\W1\\D1\\plann");
    EXPECT_EQ(orv_pos().plan.rows, 200);
    EXPECT_EQ(orv_pos().loaded, 0);
    // The window comes before the text screen and the status line. The three menu calls belong to
    // a start that is not a called step; the chain-step test expects the list without them.
    EXPECT_EQ(calls_, (std::vector<std::string>{"window Einzelfundamente  V4.50a|R.409", "screen", "status",
                                                "menu 0 111", "menu 0 109", "menu 0 110"}));
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(exit_codes_.empty());
}

TEST_F(Startup, ChainStepWithABlankVersionReadsItsVersionAndBecomesACalledStep) {
    std::string versions = read(m4k() / "versv");
    // Record 345 gets a version and a date that differ from the arguments of inialr(), so what is
    // read back can come from nowhere but the file.
    versions.replace(344 * 15, 15, "4.50b01.01.1996");
    write(m4k() / "versv", versions);
    inialr("     ");
    EXPECT_EQ(orv_pos().called_step, 1);
    EXPECT_EQ(commal().version.str(), "4.50b");
    EXPECT_EQ(comdru().head_version.str(), "4.50b");
    // With a blank version the record is read and not rewritten. The letter b survives as well,
    // although this test sets no PrintVersionsBuchstabe.
    EXPECT_EQ(read(m4k() / "versv"), versions);
    EXPECT_EQ(calls_, (std::vector<std::string>{"window Einzelfundamente  V4.50b|R.409", "screen", "status"}));
}

TEST_F(Startup, WithoutTheVersionLetterTheStoredVersionHasABlankFifthCharacter) {
    // A missing key and an explicit NEIN must act alike.
    for (const std::string& body : {std::string(), std::string("PrintVersionsBuchstabe=NEIN\r\n")}) {
        write_ini(body);
        inialr("4.50a");
        // The letter is replaced by a blank, not removed, so the date still begins at the sixth
        // character of the record. The window title drops that blank.
        EXPECT_EQ(versv_record(345), "4.50 05.12.1994");
        EXPECT_EQ(commal().version.str(), "4.50 ");
        EXPECT_EQ(calls_[0], "window Einzelfundamente  V4.50|R.409");
        // The next round looks at calls_[0] again, so the list has to start empty.
        calls_.clear();
    }
}

TEST_F(Startup, StartModeOneReadsNeitherVersionsNorHandOverAndKeepsNoProgramList) {
    inialr("4.50a", 1);
    // The record stays blank although a version was passed: this mode does not write the version
    // file either.
    EXPECT_EQ(versv_record(345), std::string(15, ' '));
    EXPECT_EQ(commal().run_state, 0);
    EXPECT_TRUE(commal().programs[1].is_blank());
    EXPECT_TRUE(compos().name.is_blank());
    EXPECT_EQ(commal().pages, 10);
}

TEST_F(Startup, StartModeTwoReadsTheHandOverButNotTheControlFileAndLastPosition) {
    inialr("4.50a", 2);
    EXPECT_EQ(commal().run_state, 3);
    // Here the hand-over's position number survives; in a full start it ends as 0.
    EXPECT_EQ(compos().number, 17);
    EXPECT_EQ(compos().name.str(), pad("FUND 1", 16));
    EXPECT_EQ(compos().text1.str(), pad("text eins", 50));
    EXPECT_EQ(compos().text2.str(), pad("text zwei", 50));
    EXPECT_EQ(commal().pages, 10);
    EXPECT_EQ(commal().programs[1].str(), pad("SOKL1.EXE", 12));
}

TEST_F(Startup, RunStatesFiveAndOneSetTheStartFlags) {
    write_stapcom(5);
    inialr();
    EXPECT_EQ(window_position().input_listing, 1);
    EXPECT_EQ(window_position().new_position, 0);
    // Without the reset, flags left by the first start could pass for results of the second.
    reset_areas();
    write_stapcom(1);
    inialr();
    EXPECT_EQ(window_position().input_listing, 0);
    EXPECT_EQ(window_position().new_position, 1);
}

TEST_F(Startup, PlanModeOnlyForModuleCodesThreeNinetyOneAndThreeNinetyTwo) {
    // R.409 comes last on purpose of order: no reset lies between the starts, so it also shows
    // that the mode set by R.392 goes back to 0.
    for (const auto& [module, mode] : std::vector<std::pair<std::string, int>>{{"R.391", 1}, {"R.392", 1}, {"R.409", 0}}) {
        inialr("4.50a", 0, 0, module);
        EXPECT_EQ(orv_pos().plan_mode, mode) << module;
    }
}

TEST_F(Startup, TitleFlagTakesTheProgramNameFromTheNamesFile) {
    // The passed title is fifty T, so leftovers would show. The name fills 30 characters and the
    // other 20 must be blank, unlike a direct call of Pronsl, which keeps them.
    inialr("4.50a", 0, 1, "R.409", std::string(50, 'T'));
    EXPECT_EQ(commal().title.str(), pad("Einzelfundament DIN 1045", 50));
    EXPECT_EQ(comdru().head_title.str(), pad("Einzelfundament DIN 1045", 50));
}

TEST_F(Startup, WindowTitleHasAtMostFortyOneCharacters) {
    write_ini("PrintVersionsBuchstabe=JA\r\n");
    // 30 characters of title, two blanks and V4.50a make 38, which fits in 41. With 50 characters
    // the cut at 41 falls inside the title and the version disappears altogether.
    inialr("4.50a", 0, 0, "R.409", std::string(30, 'T'));
    EXPECT_EQ(calls_[0], "window " + std::string(30, 'T') + "  V4.50a|R.409");
    calls_.clear();
    inialr("4.50a", 0, 0, "R.409", std::string(50, 'T'));
    EXPECT_EQ(calls_[0], "window " + std::string(41, 'T') + "|R.409");
}

TEST_F(Startup, RunHandedToTheInputListingDialogEndsTheProgram) {
    // The answer -1 says that another dialog has taken over the run. The start must then call the
    // exit hook, end with code 0 and leave the plan unopened, which the empty plan name shows.
    window_answer_ = -1;
    inialr();
    EXPECT_EQ(calls_.back(), "exit");
    EXPECT_EQ(exit_codes_, std::vector<int>{0});
    EXPECT_TRUE(orv_pos().plan.name.empty());
}

TEST_F(Startup, ConfigurationWordTwentyOneOfAtMostOneBecomesSevenAndWordTwentyThreeFollows) {
    std::string b = with_line(source_bconf(), 30, "1 5 0 1 1 66 1 0 0 0 ");
    // The installed file also gives 7 and 77 in words 21 and 23. The 42, which arrives in word 1,
    // proves that the changed file was read.
    b = with_line(b, 9, "42 ");
    write(m4k() / "BCONF", b);
    inialr();
    EXPECT_EQ(comdru().word[1], 42);
    EXPECT_EQ(comdru().word[21], 7);
    EXPECT_EQ(comdru().word[23], 77);
}

TEST_F(Startup, FootersComeFromTheCustomerLinesUnlessTheOfficeLineSaysOtherwise) {
    write_ini("Fuss2=zwei\r\nFuss3=drei\r\n");
    inialr();
    // No Fuss1 is given, so the built-in text takes its place, centred like any other.
    EXPECT_EQ(comdru().footer[1], centred_footer(kDefaultFooter1, static_cast<int>(kDefaultFooter1.size())));
    // Four characters start in column (76 - 4) / 2 + 1 = 37, after 36 blanks; 36 + 4 + 40 fills
    // the 80 columns.
    EXPECT_EQ(comdru().footer[2].str(), std::string(36, ' ') + "zwei" + std::string(40, ' '));
    EXPECT_EQ(comdru().footer[3].str(), std::string(36, ' ') + "drei" + std::string(40, ' '));

    // Fuss_N takes over the second footer and blanks the third, even though Fuss2 and Fuss3 are
    // present.
    write_ini("Fuss_N=Buero Nord\r\nFuss2=zwei\r\nFuss3=drei\r\n");
    inialr();
    EXPECT_EQ(comdru().footer[2].str(), std::string(33, ' ') + "Buero Nord" + std::string(37, ' '));
    EXPECT_TRUE(comdru().footer[3].is_blank());
}

TEST_F(Startup, FootersAreCentredAndLongOnesStartInColumnOne) {
    struct Case {
        int n;
        // The start column is (76 - n) / 2 + 1 but at least 1. For n = 1 that is 37 + 1 = 38; for
        // n = 80 the formula gives -1, so the lower limit decides.
        int start;
    } cases[] = {{1, 38}, {20, 29}, {75, 1}, {76, 1}, {77, 1}, {78, 1}, {79, 1}, {80, 1}};
    for (const Case& c : cases) {
        const std::string value(static_cast<std::size_t>(c.n), 'F');
        const Chars<80> line = centred_footer(value, c.n);
        EXPECT_EQ(line.str(), std::string(static_cast<std::size_t>(c.start - 1), ' ') + value +
                                  std::string(static_cast<std::size_t>(81 - c.start - c.n), ' '))
            << c.n;
    }
}

// ---------------------------------------------------------------------------------
// Program names and the control file

TEST_F(Startup, ProgramNameGoesIntoTheFirstThirtyCharactersOfTheTitle) {
    Chars<50> title(std::string(50, 'T'));
    // A start value that is no valid answer here shows that the routine really sets the status.
    int istat = -1;
    Pronsl(4, istat, "R.409", title);
    EXPECT_EQ(istat, 0);
    // The name field is 30 characters wide, so the last 20 characters of the title are left alone.
    EXPECT_EQ(title.str(), pad("Einzelfundament DIN 1045", 30) + std::string(20, 'T'));
    EXPECT_FALSE(io::is_open(4));

    // A code without three digits gives 1 and a record past the end gives 2. The three calls
    // together produce a single message.
    Pronsl(4, istat, "R.4x9", title);
    EXPECT_EQ(istat, 1);
    Chars<50> other("alt");
    Pronsl(4, istat, "R.999", other);  // beyond the file
    EXPECT_EQ(istat, 2);
    EXPECT_EQ(other.str(), pad("alt", 50));
    EXPECT_EQ(messages_.size(), 1u);

    Chars<30> name("x");
    Prbezl(4, "R.409", name, istat);
    EXPECT_EQ(name.str(), pad("Einzelfundament DIN 1045", 30));
    fs::remove(m4k() / "pronamew");
    Prbezl(4, "R.409", name, istat);
    // With the file gone the name is blanked instead of keeping the earlier one, and the program
    // is not ended.
    EXPECT_TRUE(name.is_blank());
    EXPECT_EQ(ends_.size(), 0u);
}

TEST_F(Startup, ControlFileLinesArrangeTheirValuesAndReadBack) {
    int istat = 0;
    Openan(1, istat, 7, "steuern", kUnknown, kFormatted, kSequential, 0, 2);
    // The third argument goes to the last line: 10, 2, 5, 3, 4 is stored as 10, 2, 3, 4, 5. Lsteun
    // undoes the same shift, so the values come back in argument order.
    ASSERT_EQ(Ssteun(10, 2, 5, 3, 4, 1), 0);
    io::close(1);
    EXPECT_EQ(read(plan() / "steuern"), "10   \n2    \n3    \n4    \n5    \n");

    Openan(1, istat, 7, "steuern", kOld, kFormatted, kSequential, 0, 2);
    int v[5] = {};
    EXPECT_EQ(Lsteun(v[0], v[1], v[2], v[3], v[4], 1), 0);
    io::close(1);
    EXPECT_EQ(std::vector<int>(v, v + 5), (std::vector<int>{10, 2, 5, 3, 4}));

    write(plan() / "steuern", "999\n");
    Openan(1, istat, 7, "steuern", kOld, kFormatted, kSequential, 0, 2);
    // The ones mark what the read leaves untouched. The file ends after one line, so the first
    // value is taken, the second keeps its 1 and the end-of-file status is returned.
    int w[5] = {1, 1, 1, 1, 1};
    EXPECT_EQ(Lsteun(w[0], w[1], w[2], w[3], w[4], 1), io::IOS_EOF);
    io::close(1);
    EXPECT_EQ(w[0], 999);
    EXPECT_EQ(w[1], 1);
    EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(Startup, ControlFileValueAboveNineHundredNinetyNineIsRefused) {
    int istat = 0;
    Openan(1, istat, 7, "steuern", kUnknown, kFormatted, kSequential, 0, 2);
    EXPECT_NE(Ssteun(1000, 0, 0, 0, 0, 1), 0);
    io::close(1);
    // The file is still the one from SetUp, so the refusal comes before anything is written.
    EXPECT_EQ(read(plan() / "steuern"), "7\n0\n0\n0\n0\n");
    EXPECT_EQ(messages_.size(), 1u);
}

// ---------------------------------------------------------------------------------
// Text routines

TEST(StartupText, TrimmedLengthAndItsNeighbours) {
    // The length is at least 1, even for blank or empty text, and trailing NULs count as blanks.
    // The last column is the first character after the call: a lone \x01 is turned into a blank,
    // one followed by text stays.
    struct Case {
        std::string text;
        int n;
        int length;
        char first_after;
    } cases[] = {
        {"abc   ", 6, 3, 'a'}, {"      ", 6, 1, ' '}, {std::string("ab\0\0", 4), 4, 2, 'a'},
        {"\x01    ", 5, 1, ' '}, {"\x01x   ", 5, 2, '\x01'}, {"abcdef", 3, 3, 'a'}, {"", 0, 1, 0},
    };
    for (Case& c : cases) {
        // Ilnblk may change its text, so it works on a copy.
        std::string t = c.text;
        EXPECT_EQ(Ilnblk(c.n, t), c.length) << c.text;
        if (!t.empty()) {
            EXPECT_EQ(t[0], c.first_after) << c.text;
        }
    }
    // Positions count from 1 and the first argument limits the search. The point in dat0017.001 is
    // at 8; limited to 7 characters it is not found, and the answer is 1, not 0.
    EXPECT_EQ(last_point(10, "dat0017.001"), 8);
    EXPECT_EQ(last_point(7, "dat0017.001"), 1);
    EXPECT_EQ(last_point(5, "a.b.c"), 4);
    // Counting stops before the first control character. The literal is split because c would
    // otherwise be read as part of the hex escape.
    EXPECT_EQ(control_length(6, std::string("ab\x01" "cd", 5)), 2);
    EXPECT_EQ(control_length(5, "abcde"), 5);
    // A difference of 0.00005 still counts as equal, 0.0002 does not.
    EXPECT_EQ(near_equal(1.0f, 1.00005f), 1);
    EXPECT_EQ(near_equal(1.0f, 1.0002f), 0);
    EXPECT_EQ(near_equal(-2.0f, -2.0f), 1);
    EXPECT_EQ(char_index(5, "R.409", '.'), 2);
    // Unlike last_point, a character that is not found gives 0.
    EXPECT_EQ(char_index(5, "R.409", 'x'), 0);
    EXPECT_EQ(char_index(1, "R.409", '.'), 0);
}

TEST(StartupText, ProgramCodeIsTheThreeDigitsOfTheModuleCode) {
    int code = 0;
    EXPECT_TRUE(program_code("R.409", code));
    EXPECT_EQ(code, 409);
    // A blank among the three digits is refused, not read as zero.
    EXPECT_FALSE(program_code("R. 09", code));
    EXPECT_FALSE(program_code("     ", code));
}

}  // namespace
}  // namespace orv::mask::testing
