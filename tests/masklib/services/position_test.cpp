/*
 * Exercises the handling of a position's files on disk: copies between numbered data files and
 * work files, the 25-line description, the installed mask texts, the save and the temporary-save
 * functions. The fixture connects hooks that record message boxes and status texts, so a test can
 * check what the user would have seen. The save tests first call position17, which writes the plan
 * and the run parameters, then add work files, call Pabspr and compare status, files and plan
 * bytes. Much of the state sits in areas shared by the whole process, so the fixture resets it
 * before and after a test.
 */
#include "masklib/services/position.h"

#include "masklib/common/position_fixture.h"
#include "masklib/screen/screen.h"
#include "masklib/screen/winmod.h"
#include "masklib/services/handover.h"
#include "masklib/services/openan.h"
#include "masklib/services/plan.h"
#include "outside/resources.h"
#include "platform/io/iostat.h"
#include "platform/win/charset.h"

#include <gtest/gtest.h>

namespace orv::mask::testing {
namespace {

// Exactly 25 characters, the width of a date in the plan row. saved_row inserts it without
// padding, so another length would shift the columns behind it.
const std::string kCreated = "01/02/1996 10:00:00      ";

class Position : public PositionFolder {
protected:
    void SetUp() override {
        PositionFolder::SetUp();
        // The installed mask file, in its installed code page.
        write(root_ / "ORVALIS" / "hoqx.msk", win::utf8_to_oem(read(fs::path(ORV_SOURCE_DIR) / "data" / "hoqx.msk")));
        reset_position_files();
        // The user, the hook flag and the input mask all reach the saved plan row, so values from
        // an earlier test would change the expected bytes.
        orv_mqw() = ORV_MQW{};
        PositionHooks hooks;
        // Records the box and answers 1 at once, so no test waits for a user. The error flag is
        // kept because the refusal boxes differ in it.
        hooks.message_box = [this](const std::string& caption, const std::string& text, bool error) {
            boxes_.push_back({caption, text, error});
            return 1;
        };
        // The text comes as a view, so a string of its own is stored for the checks made after the
        // call.
        hooks.status_name = [this](std::string_view text) { status_texts_.emplace_back(text); };
        set_position_hooks(std::move(hooks));
        commal().version = "4.50a";
        commal().modules.fill(Chars<5>("R.409"));
    }
    void TearDown() override {
        // The hooks hold a pointer to this fixture object. They must go before it does, or a later
        // call would reach a destroyed object.
        set_position_hooks({});
        reset_position_files();
        orv_mqw() = ORV_MQW{};
        PositionFolder::TearDown();
    }

    fs::path data(const std::string& name) const { return plan() / name; }
    fs::path work(const std::string& name) const { return m4k() / name; }

    // Position 17 in a plan of 20 rows, its plan entry naming `lock` as text A, the
    // run parameters as a mask would have written them.
    void position17(const std::string& lock = "") {
        std::string plan_file;
        for (int r = 1; r <= 20; ++r) {
            // The place in the file is the position number. Sixteen free rows go before row 17, so
            // it starts at byte 16 * 400 = 6400; rows 18 to 20 follow as free rows.
            if (r != 17) {
                plan_file += free_row();
                continue;
            }
            Row row;
            row.flags = "10100000000000000000";
            row.version = "4.50a";
            row.text_a = lock;
            row.text_b = "erika";
            row.created = kCreated;
            row.modified = "02/02/1996 11:00:00";
            row.name = "FUND 17";
            row.code = "R.409";
            // The local variable row hides the method of the same name, so the call needs this->.
            plan_file += this->row(row);
        }
        write_plan(plan_file);
        COMPOS& p = compos();
        p.number = 17;
        p.name = "FUND 17";
        p.flags = "10100000000000000000";
        p.header.fill(0);
        // Shows up as "    2", the first header word of the expected plan row.
        p.header[1] = 2;
        p.reals.fill(0.0f);
        // State 3 stands for a position that already exists. Tests of a new position set 1 after
        // calling position17.
        commal().run_state = 3;
        WindowPosition& w = window_position();
        // The same user and creation date as in the plan row above, so an existing position keeps
        // them in the saved row.
        w.text_b = "erika";
        w.created = kCreated;
        // Emptied first, because some tests call position17 in a loop and the second round should
        // start like the first.
        write(work("arbi"), "");
        ASSERT_EQ(Plsir(7, p.name, 17, 1, p.flags, p.header, p.reals, Chars<50>("Stuetze B 3"), Chars<50>("zwei"),
                        Chars<34>("t34"), Chars<14>("dat0017.001"), Chars<5>("R.409"), Chars<5>("4.50a"),
                        Chars<50>("FUNDAMENT"), Chars<14>("dat0017.003"), Chars<14>("dat0017.002"),
                        Chars<14>("dat0017."), 1, 2, 0, "", 1, " ", Chars<14>()),
                  0);
        PositionFiles& f = position_files();
        // Three listed work files besides the input record: arb16, arb17 and arb19. The list
        // counts from 1, and the save sets the flags with these numbers.
        f.count = 3;
        f.codes[1] = 16;
        f.codes[2] = 17;
        f.codes[3] = 19;
    }
    // The entry the save writes for position 17: flags, header with the version and
    // the hook words, the texts of the run parameters.
    std::string saved_row(const std::string& flags, const std::string& hook_words = "    0    0") const {
        // The expected date is read from the data file itself, so this may be called only after
        // the save has written dat0017.001.
        const std::string date = kernutil::modify_date(kPlanPath + "dat0017.001");
        std::string header = "    2";
        // Word 1 is already in place and words 2 to 12 follow, 60 columns in all. The version
        // takes the five columns of word 13 and the hook words those of 14 and 15.
        for (int k = 2; k <= 12; ++k) header += "    0";
        // The parts add up to one row of 400: 20 flags, 75 for header, version and hook words, 50
        // for text A, 50 for text B, two dates of 25, 100 blanks, 16 for the name, 5 for the code
        // and 34 for the last text. Text A starts with a NUL, which the lock test shows to mean
        // that nobody holds the position.
        return flags + header + "4.50a" + hook_words + std::string(1, '\0') + std::string(49, ' ') + pad("erika", 50) +
               kCreated + date + std::string(100, ' ') + pad("FUND 17", 16) + "R.409" + pad("t34", 34);
    }

    struct Box {
        std::string caption, text;
        bool error;
    };
    // Kept in the order of the calls, so a test with two saves can tell the boxes apart by index.
    std::vector<Box> boxes_;
    std::vector<std::string> status_texts_;
};

// ---------------------------------------------------------------------------------
// Data files and work files

TEST_F(Position, WorkFileNamesCarryTheCodeWithoutLeadingZeros) {
    // Data files carry three digits and work files none in front: dat0017.016 belongs to arb16.
    // Code 0 still keeps its one digit.
    EXPECT_EQ(work_file_name(0), "arb0");
    EXPECT_EQ(work_file_name(1), "arb1");
    EXPECT_EQ(work_file_name(16), "arb16");
    EXPECT_EQ(work_file_name(100), "arb100");
    // A code of four digits has no work file, and the empty name says so.
    EXPECT_EQ(work_file_name(1000), "");
}

TEST_F(Position, DatuCopiesDataFileAndWorkFileBothWays) {
    write(data("dat0017.016"), "daten");
    // Starts at a value that none of the checks accept, so a call that does not set the status
    // fails the test.
    int status = -1;
    // The third argument is the direction: 1 copies the data file to the work file, 2 copies it
    // back.
    Datu(17, 16, 1, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read(work("arb16")), "daten");

    write(work("arb16"), "neu");
    Datu(17, 16, 2, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read(data("dat0017.016")), "neu");

    // The general library's answer is passed on.
    Datu(17, 19, 1, status);
    EXPECT_EQ(status, io::IOS_NOT_FOUND);
    // A failed copy must not leave an empty arb19 behind, because the save would take it for a
    // work file to be stored.
    EXPECT_FALSE(fs::exists(work("arb19")));
}

TEST_F(Position, ReadOnlyDataFileIsRefusedOutsideACalledStep) {
    write(data("dat0017.001"), "geschuetzt");
    fs::permissions(data("dat0017.001"), fs::perms::owner_read);
    write(work("arb1"), "alt");
    int status = -1;
    Datu(17, 1, 1, status);
    // The refusal comes even though direction 1 would only read the data file. The old work file
    // must survive it.
    EXPECT_EQ(status, kReadOnlyRefused);
    EXPECT_EQ(read(work("arb1")), "alt");
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(exit_codes_.empty());
    // Gives write access back, so no read-only file is left for whatever uses the folder next.
    fs::permissions(data("dat0017.001"), fs::perms::owner_all);
}

TEST_F(Position, ReadOnlyDataFileEndsACalledStepWithMask401) {
    // This is what separates the case from the test above: the same refusal now also shows the
    // name, reports an error box and ends the program.
    orv_pos().called_step = 1;
    compos().number = 17;
    compos().name = "FUND 17";
    write(data("dat0017.001"), "geschuetzt");
    fs::permissions(data("dat0017.001"), fs::perms::owner_read);
    int status = -1;
    // Takes no position number or code: it uses compos().number and the input record, code 1.
    Ldatena(status);
    EXPECT_EQ(status, kReadOnlyRefused);
    EXPECT_EQ(status_texts_, std::vector<std::string>{" " + pad("FUND 17", 16)});
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].caption, "Fehler");
    EXPECT_TRUE(boxes_[0].error);
    // The padding to 60 is done after the conversion, because the umlaut is two bytes in UTF-8 and
    // one in the installed code page. Padding first would leave the text a character short.
    EXPECT_EQ(boxes_[0].text, pad(win::utf8_to_oem("Die Positionsdatei ist schreibgesch\xc3\xbctzt - Programmende."), 60));
    // The exit is recorded and not carried out, so Ldatena returns here and its status can be
    // checked.
    EXPECT_EQ(exit_codes_, std::vector<int>{1});
    EXPECT_FALSE(fs::exists(work("arb1")));
    fs::permissions(data("dat0017.001"), fs::perms::owner_all);
}

TEST_F(Position, LdatenaAndSdatenaMoveTheInputRecord) {
    compos().number = 17;
    write(data("dat0017.001"), "eingabe");
    int status = -1;
    Ldatena(status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(status_texts_.empty());  // the name is shown in a called step only
    EXPECT_EQ(read(work("arb1")), "eingabe");
    write(work("arb1"), "geaendert");
    Sdatena(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read(data("dat0017.001")), "geaendert");
}

// ---------------------------------------------------------------------------------
// The description

TEST_F(Position, DescriptionOfTenLinesReadsWithFifteenBlankLines) {
    std::string file;
    for (int k = 1; k <= 10; ++k) file += "Zeile " + std::to_string(k) + "\n";
    file[2] = '\0';                         // a NUL inside line 1
    file.replace(file.find("Zeile 4"), 1, "\x1a");  // the end-of-file mark starts line 4
    write(data("dat0017.000"), file);
    Description lines;
    // Old text in a line beyond the end of the file. It must be gone after reading, as the last
    // loop checks.
    lines[20] = "alt";
    int status = -1;
    read_description(11, "dat0017.000", lines, status);
    EXPECT_EQ(status, 0);
    // The NUL was put over the "i" of "Zeile 1" and is read as a blank.
    EXPECT_EQ(lines[1].str(), pad("Ze le 1", 66));
    EXPECT_EQ(lines[3].str(), pad("Zeile 3", 66));
    EXPECT_TRUE(lines[4].is_blank());
    EXPECT_EQ(lines[10].str(), pad("Zeile 10", 66));
    for (int k = 11; k <= 25; ++k) EXPECT_TRUE(lines[k].is_blank()) << k;
}

TEST_F(Position, WorkDescriptionKeepsNulAndIsWrittenAsTwentyFiveLines) {
    // The length 3 is needed because a string built from a plain literal would stop at the NUL.
    // The second line has 70 characters, four more than a line can hold.
    write(work("arb0"), std::string("a\0b", 3) + "\n" + std::string(70, 'x') + "\n");
    Description lines;
    int status = -1;
    read_description_work(8, lines, status);
    EXPECT_EQ(status, 0);
    // Unlike read_description, which turns a NUL into a blank, reading the work file keeps it.
    EXPECT_EQ(lines[1].str(), pad(std::string("a\0b", 3), 66));
    EXPECT_EQ(lines[2].str(), std::string(66, 'x'));

    write_description(11, "dat0017.000", lines, status);
    EXPECT_EQ(status, 0);
    std::string expected = pad(std::string("a\0b", 3), 66) + "\n" + std::string(66, 'x') + "\n";
    // The file has 25 lines whatever the text: two filled ones here and 23 of blanks, each with 66
    // characters and a line feed.
    for (int k = 3; k <= 25; ++k) expected += std::string(66, ' ') + "\n";
    EXPECT_EQ(read(data("dat0017.000")), expected);

    // A shorter description replaces a longer file whole.
    Description one;
    one[1] = "kurz";
    write_description_work(8, one, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read(work("arb0")).substr(0, 67), pad("kurz", 66) + "\n");
    // 25 lines of 67 bytes make 1675, so nothing of the old content follows the new text.
    EXPECT_EQ(read(work("arb0")).size(), 25u * 67u);
}

TEST_F(Position, DescriptionEditorKeepsTheTextUntilTheMaskIsConnected) {
    Description lines;
    lines[1] = "bleibt";
    // Preset to another value so that the change to 1 can be seen.
    commal().key_code = 3;
    edit_description(lines);
    EXPECT_EQ(lines[1].str(), pad("bleibt", 66));
    EXPECT_EQ(commal().key_code, 1);

    PositionHooks hooks;
    hooks.description_editor = [](Description& l) {
        l[2] = "neu";
        // With an editor connected, the key it leaves is passed on and not replaced by 1.
        commal().key_code = 3;
    };
    set_position_hooks(std::move(hooks));
    edit_description(lines);
    EXPECT_EQ(lines[2].str(), pad("neu", 66));
    EXPECT_EQ(commal().key_code, 3);
}

// ---------------------------------------------------------------------------------
// The installed masks

TEST_F(Position, InstalledMasksReadAsTheirParametersSay) {
    MaskText mask;
    ASSERT_TRUE(read_mask_text(kPositionMaskFile, 300, mask));
    ASSERT_EQ(mask.blocks.size(), 1u);
    EXPECT_EQ(mask.blocks[0].kind, 6);
    EXPECT_EQ(mask.main()->p[5], 18);
    EXPECT_EQ(mask.main()->lines[0], pad("POSITIONSBESCHREIBUNG", 80));

    ASSERT_TRUE(read_mask_text(kPositionMaskFile, 301, mask));
    const MaskBlock* pairs = mask.main();
    // Mask 301 holds its lines in pairs and p[1] counts the pairs, so there must be twice as many
    // lines.
    ASSERT_EQ(static_cast<int>(pairs->lines.size()), 2 * pairs->p[1]);
    EXPECT_EQ(pairs->lines[0].substr(0, 15), "    1    3    1");

    ASSERT_TRUE(read_mask_text(kPositionMaskFile, 400, mask));
    EXPECT_EQ(mask.main()->lines.size(), 5u);
    ASSERT_TRUE(read_mask_text(kPositionMaskFile, 401, mask));
    EXPECT_EQ(mask.main()->kind, 2);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Position, MissingMaskIsReportedWithItsNumberAndFile) {
    MaskText mask;
    EXPECT_FALSE(read_mask_text(kPositionMaskFile, 7, mask));
    ASSERT_EQ(messages_.size(), 1u);
    // The general library drops the trailing blanks of the 56-character text.
    EXPECT_EQ(messages_[0], "    Maskennummer   7 in ..\\hoqx.msk  nicht gefunden!");
}

// ---------------------------------------------------------------------------------
// The save

TEST_F(Position, SaveCopiesTheDeclaredFilesAndRemovesTheRest) {
    position17();
    write(work("arb1"), "eingabe");
    write(work("arb0"), "Beschreibung\n");
    write(work("arb16"), "b16");
    write(work("arb17"), "b17");
    write(work("arb19"), "b19");
    // None of these is in the list of work files. Flag and code decide what happens to them: 002
    // and 004 go because their flags are 0, 003 stays because its flag is 1, 015 stays despite a
    // 0, and 101 and 250 go.
    for (const char* name : {"dat0017.002", "dat0017.003", "dat0017.015", "dat0017.101", "dat0017.250", "dat0017.004"})
        write(data(name), "alt");
    // Same extension as a file that is removed, but another position. The removal must look at the
    // number as well.
    write(data("dat0018.101"), "andere Position");
    orv_mqw().hook_flag = 1;
    orv_mqw().input_mask = 4;

    int status = -1;
    Pabspr(status);
    ASSERT_EQ(status, 0) << (messages_.empty() ? "" : messages_.front());
    EXPECT_EQ(position_files().save_status, 0);

    EXPECT_EQ(read(data("dat0017.001")), "eingabe");
    EXPECT_EQ(read(data("dat0017.016")), "b16");
    EXPECT_EQ(read(data("dat0017.017")), "b17");
    EXPECT_EQ(read(data("dat0017.019")), "b19");
    // The description is not copied byte for byte: the one short line of arb0 comes out at the
    // full width of 66.
    EXPECT_EQ(read(data("dat0017.000")).substr(0, 67), pad("Beschreibung", 66) + "\n");
    EXPECT_FALSE(fs::exists(data("dat0017.002")));  // flag 2 is "0"
    EXPECT_FALSE(fs::exists(data("dat0017.004")));
    EXPECT_EQ(read(data("dat0017.003")), "alt");     // flag 3 is "1"
    EXPECT_EQ(read(data("dat0017.015")), "alt");     // never removed
    EXPECT_FALSE(fs::exists(data("dat0017.101")));
    EXPECT_FALSE(fs::exists(data("dat0017.250")));
    EXPECT_TRUE(fs::exists(data("dat0018.101")));

    const std::string plan_file = read_plan();
    // Flags 1 and 3 were set before; the listed codes add 16, 17 and 19, which gives
    // 1010000000000001 followed by 1010. Input mask 4 and hook flag 1 become the last two header
    // words.
    EXPECT_EQ(plan_row_of(plan_file, 17), saved_row("10100000000000011010", "    4    1"));
    // The row before must still be free, which shows that the new entry went to its own place in
    // the file.
    EXPECT_EQ(plan_row_of(plan_file, 16), free_row());
    EXPECT_EQ(compos().flags.str(), "10100000000000011010");
    EXPECT_EQ(compos().datafile.str(), "dat0017.001   ");
    EXPECT_EQ(compos().code.str(), "R.409");
    // The save loaded the plan itself, so it must also let it go.
    EXPECT_EQ(orv_pos().loaded, 0);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Position, NewPositionTakesTheStartUpUserAndTheFileDateAsCreation) {
    position17();
    commal().run_state = 1;
    orv_mqw().user = "anna";
    write(work("arb1"), "eingabe");
    int status = -1;
    Pabspr(status);
    ASSERT_EQ(status, 0);
    const std::string row = plan_row_of(read_plan(), 17);
    const std::string date = kernutil::modify_date(kPlanPath + "dat0017.001");
    // Text B starts at 20 + 75 + 50 = 145. It now holds the start-up user, not the "erika" that
    // position17 put into the window data. The two dates follow at 195 and 220.
    EXPECT_EQ(row.substr(145, 50), pad("anna", 50));
    EXPECT_EQ(row.substr(195, 25), date);
    EXPECT_EQ(row.substr(220, 25), date);
}

TEST_F(Position, ListedWorkFileThatIsMissingIsNoFailedCopy) {
    position17();
    write(work("arb1"), "eingabe");
    write(work("arb16"), "b16");
    write(work("arb17"), "b17");
    write(data("dat0017.019"), "frueher");
    int status = -1;
    Pabspr(status);
    EXPECT_EQ(status, 0);
    // Code 19 is listed but has no arb19, so the earlier data file stays as it is and flag 19 is
    // still set.
    EXPECT_EQ(read(data("dat0017.019")), "frueher");
    EXPECT_EQ(plan_row_of(read_plan(), 17).substr(0, 20), "10100000000000011010");
}

TEST_F(Position, FailedInputRecordCopyChangesNothing) {
    position17();
    write(work("arb1"), "eingabe");
    write(work("arb16"), "b16");
    write(data("dat0017.001"), "alt");
    write(data("dat0017.101"), "Liste");
    // Makes the copy of arb1 fail, while arb16 could still be copied.
    fs::permissions(data("dat0017.001"), fs::perms::owner_read);
    const std::string before = read_plan();
    int status = -1;
    Pabspr(status);
    EXPECT_EQ(status, io::IOS_ACCESS_DENIED);
    EXPECT_EQ(position_files().save_status, io::IOS_ACCESS_DENIED);
    EXPECT_EQ(read(data("dat0017.001")), "alt");
    EXPECT_FALSE(fs::exists(data("dat0017.000")));
    // The input record goes first and its failure ends the save. Otherwise dat0017.016 would
    // exist, dat0017.101 would be gone and the plan row would name files that do not match.
    EXPECT_FALSE(fs::exists(data("dat0017.016")));
    EXPECT_TRUE(fs::exists(data("dat0017.101")));
    EXPECT_EQ(read_plan(), before);
    EXPECT_EQ(compos().flags.str(), "10100000000000000000");
    EXPECT_EQ(orv_pos().loaded, 0);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(kPlanPath + "dat0017.001"), std::string::npos) << messages_[0];
    fs::permissions(data("dat0017.001"), fs::perms::owner_all);
}

TEST_F(Position, NoInputRecordLeavesArb1Alone) {
    position17();
    // arb1 exists, so its missing data file is due to this switch and not to a missing source.
    position_files().no_input_record = 1;
    write(work("arb1"), "nicht sichern");
    int status = -1;
    Pabspr(status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(fs::exists(data("dat0017.001")));
}

// The lock text of the plan entry: which ones let the save go on.
TEST_F(Position, LockTextDecidesWhetherTheSaveGoesOn) {
    // An empty text, a leading NUL and the ".000" form count as no lock. Otherwise the lock must
    // name the user: a leading blank is ignored, yet "annabell" is refused although it begins with
    // "anna", so the whole name is compared.
    const struct {
        std::string lock;
        bool saves;
    } cases[] = {
        {"", true},
        {std::string(1, '\0') + "xyz", true},
        {"      .000  andere", true},
        {"anna", true},
        {"bert", false},
        {" anna", true},
        {"annabell", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("lock \"" + c.lock + "\"");
        messages_.clear();
        position17(c.lock);
        write(work("arb1"), "eingabe");
        // An earlier case may have saved this file. Left in place, it would make the check for a
        // refused save fail and the one for a good save pass without proof.
        fs::remove(data("dat0017.001"));
        const std::string before = read_plan();
        int status = -1;
        Pabspr(status);
        if (c.saves) {
            EXPECT_EQ(status, 0);
            EXPECT_TRUE(fs::exists(data("dat0017.001")));
        } else {
            EXPECT_EQ(status, kSaveLocked);
            EXPECT_EQ(read_plan(), before);
            EXPECT_FALSE(fs::exists(data("dat0017.001")));
            EXPECT_EQ(messages_.size(), 1u);
        }
        EXPECT_EQ(orv_pos().loaded, 0);
    }
}

TEST_F(Position, PositionThatMayNotBeSavedShowsMask400ByRunState) {
    position17();
    write(work("arb1"), "eingabe");
    comdru().word[kNoSave] = 1;
    const std::string before = read_plan();
    // The run state picks the wording: 1 gives the text for a new position, 3 the one for an
    // existing position. The boxes are compared in this order below.
    for (int state : {1, 3}) {
        commal().run_state = state;
        int status = -1;
        Pabspr(status);
        EXPECT_EQ(status, kSaveNotAllowed);
    }
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0].caption, "Speichern");
    EXPECT_FALSE(boxes_[0].error);
    EXPECT_EQ(boxes_[0].text, "Diese neue Position darf nicht gespeichert werden.\n\r" +
                                  win::utf8_to_oem("Die Daten der Position bleiben unver\xc3\xa4ndert."));
    EXPECT_EQ(boxes_[1].text, "Diese Position darf nicht gespeichert werden.\n\r" +
                                  win::utf8_to_oem("Die Daten der Position bleiben unver\xc3\xa4ndert."));
    EXPECT_EQ(read_plan(), before);
    EXPECT_FALSE(fs::exists(data("dat0017.001")));
    EXPECT_EQ(position_files().save_status, kSaveNotAllowed);
}

TEST_F(Position, RefusedSaveKeepsTheCallersHoldOfThePlan) {
    // The foreign lock text is what makes the save fail.
    position17("bert");
    // The caller takes the plan as writer before saving. A refused save must leave this hold
    // alone, because the caller still works with the plan.
    ASSERT_EQ(plan_load(1), 0);
    int status = -1;
    Pabspr(status);
    EXPECT_EQ(status, kSaveLocked);
    EXPECT_EQ(orv_pos().loaded, 1);
    EXPECT_EQ(orv_pos().writer, 1);
    // Pairs with plan_load above, so the next test does not find the plan held.
    plan_release(1);
}

// The plan row changed on disk after the caller loaded the plan: the save judges the
// row as it is on disk. Another position in the row of an existing position refuses
// the save and writes nothing; a new position moves to the next free row, its data
// files with it.
TEST_F(Position, SaveJudgesThePlanRowOnDisk) {
    for (const int run_state : {3, 1}) {
        SCOPED_TRACE("run state " + std::to_string(run_state));
        messages_.clear();
        position17();
        commal().run_state = run_state;
        write(work("arb1"), "eingabe");
        ASSERT_EQ(plan_load(1), 0);
        std::string other = read_plan();
        // Row 17 starts at 16 * 400 and the name at column 345. The change is written after
        // plan_load, so the loaded plan and the file on disk now differ.
        other.replace(16 * 400 + 345, 16, pad("FREMD", 16));
        write_plan(other);
        int status = -1;
        Pabspr(status);
        if (run_state == 3) {
            EXPECT_EQ(status, kSaveRowTaken);
            EXPECT_EQ(read_plan(), other);
            EXPECT_FALSE(fs::exists(data("dat0017.001")));
            ASSERT_EQ(messages_.size(), 1u);
            EXPECT_NE(messages_[0].find("FREMD"), std::string::npos) << messages_[0];
            EXPECT_EQ(orv_pos().writer, 1);
            plan_release(1);
        } else {
            EXPECT_EQ(status, 0);
            // Rows 1 to 16 are free, so the new position moves from 17 to 1. Its data file becomes
            // dat0001.001 and the other position keeps row 17.
            EXPECT_EQ(compos().number, 1);
            EXPECT_EQ(read_plan().substr(345, 16), pad("FUND 17", 16));
            EXPECT_EQ(read_plan().substr(16 * 400 + 345, 16), pad("FREMD", 16));
            EXPECT_EQ(read(data("dat0001.001")), "eingabe");
            EXPECT_FALSE(fs::exists(data("dat0017.001")));
            EXPECT_TRUE(messages_.empty()) << messages_.front();
            fs::remove(data("dat0001.001"));
        }
    }
}

// ---------------------------------------------------------------------------------
// Temporary save

TEST_F(Position, TmpSaveFlagSetsTheProjectChangeLock) {
    TmpSaveFlag(0);
    EXPECT_EQ(project_change_lock(), 0);
    TmpSaveFlag(1);
    EXPECT_EQ(project_change_lock(), 1);
    // The value 2 leaves the lock at 1: the lock reads back as on or off, not as the number passed
    // in.
    TmpSaveFlag(2);
    EXPECT_EQ(project_change_lock(), 1);
}

TEST_F(Position, TmpSaveDlgRegistersItsTemplateAndKeepsTheInputWhenItCannotAsk) {
    const res::Library library = res::load_library("orv_res.dll");
    orv_mqw().library = library;
    // No window system runs here: the dialog cannot be shown.
    EXPECT_EQ(TmpSaveDlg(), 1);
    EXPECT_EQ(messages_.size(), 1u);
    // Looked up after the call, because TmpSaveDlg is what registers the template. It must be
    // there even though the dialog could not be shown.
    const std::optional<ui::DialogTemplate> t = res::dialog_template(library, 112);
    ASSERT_TRUE(t.has_value());
    // Counted and not just searched for, so a doubled button fails the test too.
    int ok = 0, cancel = 0;
    for (const ui::DialogControl& c : t->controls) {
        if (c.kind == ui::ControlKind::DefButton && c.id == 1) ++ok;
        if (c.kind == ui::ControlKind::Button && c.id == 2) ++cancel;
    }
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(cancel, 1);
    res::free_library(library);
}

}  // namespace
}  // namespace orv::mask::testing
