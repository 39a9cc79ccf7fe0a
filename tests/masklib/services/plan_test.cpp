/*
 * Checks how entries travel between a caller, the plan table in memory and the file PLANN, whose
 * rows are 400 bytes long. plan_load(1) holds the table for writing and plan_load(2) for reading;
 * while it is held, Plwr and Plrr work on the table, otherwise on the unit opened for the file.
 * Changed rows reach the disk when the writer lets go with plan_release(1). Texts A and B and the
 * two dates of a row pass through the shared window state, not the argument list. Further tests
 * cover searches in the table, the last position in LPOSN and plans in other folders.
 */
#include "masklib/services/plan.h"

#include "masklib/common/position_fixture.h"
#include "masklib/services/openan.h"
#include "masklib/services/paths.h"
#include "platform/io/units.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orv::mask::testing {
namespace {

// Both dates are filled with blanks to the 25 characters of their field, so they can be compared
// with str() directly.
const std::string kDate1 = "05/03/1996 12:00:00      ";
const std::string kDate2 = "06/03/1996 13:30:00      ";

class Plan : public PositionFolder {
protected:
    void SetUp() override {
        PositionFolder::SetUp();
        // Plwr puts this version into columns 81 to 85 of a row, in the place of header 13.
        commal().version = "4.50a";
    }
    // A plan of `rows` rows, all free.
    void free_plan(int rows) { write_plan(std::string(static_cast<std::size_t>(rows) * 400, ' ')); }

    // The arguments of Plwr and Plrr in one place. A row has 20 flags, 15 header numbers of 5
    // columns, texts A and B of 50, two dates of 25, two position texts of 50, a name of 16, a
    // code of 5 and a text of 34, which makes 400. The 15 reals have no place in it.
    struct Entry {
        Chars<20> flags{"11000000000000000000"};
        Array1<std::int16_t, 15> header;
        Array1<float, 15> reals;
        Chars<50> text1{"Stuetze"}, text2{"zwei"};
        Chars<34> text34{"t34"};
        Chars<16> name{"FUND 1"};
        Chars<5> code{"R.409"};
    };
    // The unit matters only while the table is not held; it must then be open already.
    int plwr(int n, Entry& e, int unit = 3) {
        return Plwr(n, unit, e.flags, e.header, e.reals, e.text1, e.text2, e.text34, e.name, e.code);
    }
    int plrr(int n, Entry& e, int unit = 3) {
        return Plrr(n, unit, e.flags, e.header, e.reals, e.text1, e.text2, e.text34, e.name, e.code);
    }
    // A plan of 4 free rows held for writing, with an entry "ZEILE n" written into the
    // table for each row n.
    void hold_with_rows_written(std::initializer_list<int> rows) {
        free_plan(4);
        plan_setup();
        ASSERT_EQ(plan_load(1), 0);
        Entry e;
        // With 1 in real 1, Plwr takes texts A and B and the dates from the window state and
        // blanks the two position texts of the caller.
        e.reals[1] = 1.0f;
        for (int n : rows) {
            e.name = "ZEILE " + std::to_string(n);
            ASSERT_EQ(plwr(n, e), 0);
        }
    }
    static void saved_window_texts() {
        WindowPosition& w = window_position();
        w.text_a.blank();
        // Text A begins with a null character, so the whole field has to be carried over by its
        // length and not as a C string.
        w.text_a(1) = '\0';
        w.text_b.assign("anna");
        w.created.assign(kDate1);
        w.modified.assign(kDate2);
    }
    void open_plan_unit(int unit = 3) {
        int istat = 0;
        Openan(unit, istat, 5, "PLANN", kOld, kUnformatted, kDirect, 400, 2);
        // When this fails, ASSERT_EQ leaves only the helper; the test that called it goes on.
        ASSERT_EQ(istat, 0);
    }
    static int refreshes() {
        int n = 0;
        for (const auto& q : kernutil::recorded_requests())
            if (q.kind == kernutil::Request::RefreshManager) ++n;
        return n;
    }
};

// ---------------------------------------------------------------------------------
// Writing and reading entries

TEST_F(Plan, HeldTableTakesTheEntryWithTheVersionAndBlankPositionTextsUntilTheWriterLetsGo) {
    free_plan(200);
    plan_setup();
    EXPECT_EQ(orv_pos().plan.rows, 200);
    EXPECT_EQ(orv_pos().loaded, 0);
    ASSERT_EQ(plan_load(1), 0);
    // The table is loaded already, which is what -1 says. The reader still counts as a holder and
    // has to let go with plan_release(2).
    EXPECT_EQ(plan_load(2), -1);

    saved_window_texts();
    Entry e;
    e.header[1] = 2;
    e.header[13] = 410;
    e.header[14] = 3;
    e.header[15] = 1;
    e.reals[1] = 1.0f;
    ASSERT_EQ(plwr(5, e), 0);
    EXPECT_TRUE(e.text1.is_blank());
    EXPECT_TRUE(e.text2.is_blank());

    Row r;
    r.flags = "11000000000000000000";
    r.header = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 410, 3, 1};
    r.version = "4.50a";
    r.text_a = std::string(1, '\0');
    r.text_b = "anna";
    r.created = kDate1;
    r.modified = kDate2;
    r.name = "FUND 1";
    r.code = "R.409";
    r.text34 = "t34";
    const std::string expected = row(r);
    ASSERT_EQ(expected.size(), 400u);
    // The header numbers follow the 20 flags, so header 13 begins after 20 + 12 * 5 = 80 bytes.
    // The 410 of the caller has given way to the version there.
    EXPECT_EQ(expected.substr(80, 5), "4.50a");
    EXPECT_EQ(plan_row(5), expected);

    const std::string before = read_plan();
    // 200 rows of 400 bytes, all still blank: so far the entry is in the table alone.
    EXPECT_EQ(before, std::string(80000, ' '));
    EXPECT_EQ(plan_release(2), 0);
    EXPECT_EQ(orv_pos().loaded, 1);
    EXPECT_EQ(read_plan(), before);
    EXPECT_EQ(refreshes(), 0);

    EXPECT_EQ(plan_release(1), 0);
    EXPECT_EQ(orv_pos().loaded, 0);
    const std::string after = read_plan();
    ASSERT_EQ(after.size(), 80000u);
    EXPECT_EQ(plan_row_of(after, 5), expected);
    // Row 5 takes bytes 1600 to 1999; everything around it must have stayed blank.
    EXPECT_EQ(after.substr(0, 1600) + after.substr(2000), std::string(79600, ' '));
    // The refresh request comes with the write to disk; the release by the reader sent none.
    EXPECT_EQ(refreshes(), 1);
    // The table has no holder left, so one more release answers -1.
    EXPECT_EQ(plan_release(1), -1);
}

TEST_F(Plan, HeaderThirteenOtherThanFourHundredTenKeepsItsNumberInTheHeldTable) {
    free_plan(10);
    plan_setup();
    plan_load(1);
    Entry e;
    e.header[13] = 7;
    e.reals[1] = 1.0f;
    ASSERT_EQ(plwr(1, e), 0);
    // 7 is not exchanged for the version as 410 is, but stands right aligned in the five columns.
    EXPECT_EQ(plan_row(1).substr(80, 5), "    7");
}

TEST_F(Plan, EntryWrittenWithoutTheTableGoesIntoTheFileWithTheVersionAndTheOldTexts) {
    Row old;
    old.text_a = "bert";
    old.text_b = "bert";
    old.created = kDate1;
    old.modified = kDate2;
    old.name = "ALT";
    write_plan(free_row() + free_row() + row(old) + free_row());
    plan_setup();
    open_plan_unit();

    Entry e;  // real 1 is 0: texts A, B and the dates stay as the file has them
    // Header 13 is 0 here and the row gets the version all the same, while in the held table a 7
    // stayed a number.
    e.header[13] = 0;
    ASSERT_EQ(plwr(3, e), 0);
    // With real 1 at 0 the position texts of the caller are kept and go into the row.
    EXPECT_EQ(e.text1.str(), pad("Stuetze", 50));

    Row r = old;
    r.flags = "11000000000000000000";
    r.version = "4.50a";
    r.text1 = "Stuetze";
    r.text2 = "zwei";
    r.name = "FUND 1";
    r.code = "R.409";
    r.text34 = "t34";
    const std::string file = read_plan();
    ASSERT_EQ(file.size(), 1600u);
    EXPECT_EQ(plan_row_of(file, 3), row(r));
    EXPECT_EQ(plan_row_of(file, 1), free_row());
    EXPECT_EQ(refreshes(), 1);
    EXPECT_TRUE(io::is_open(3));
    EXPECT_TRUE(fs::exists(m4k() / "tttt"));
    // The row was in the file while unit 3 was still open, so closing the unit must not change
    // anything more.
    io::close(3);
    EXPECT_EQ(read_plan(), file);
}

TEST_F(Plan, EntryReadsBackWithHeaderThirteenAsFourAndTheTextsInTheWindowState) {
    Row r;
    r.flags = "10100000000000000001";
    r.header = {4, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 12, 410, 2, 1};
    r.version = "4.50a";
    r.text_a = "anna";
    r.text_b = "bert";
    r.created = kDate1;
    r.modified = kDate2;
    r.text1 = "eins";
    r.text2 = "zwei";
    r.name = "FUND 1";
    r.code = "R.418";
    r.text34 = "t34";
    write_plan(free_row() + row(r));
    plan_setup();
    open_plan_unit();

    Entry e;
    // A leftover value in the caller: the row stores no reals, so Plrr has to clear all 15.
    e.reals[3] = 9.0f;
    ASSERT_EQ(plrr(2, e), 0);
    EXPECT_EQ(e.flags.str(), "10100000000000000001");
    // Header 13 comes back as 4 where the row holds the version 4.50a; the other 14 numbers come
    // back as stored.
    const std::int16_t h[15] = {4, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 12, 4, 2, 1};
    for (int k = 1; k <= 15; ++k) EXPECT_EQ(e.header[k], h[k - 1]) << k;
    EXPECT_EQ(e.reals, (Array1<float, 15>{}));
    EXPECT_EQ(e.text1.str(), pad("eins", 50));
    EXPECT_EQ(e.text2.str(), pad("zwei", 50));
    EXPECT_EQ(e.name.str(), pad("FUND 1", 16));
    EXPECT_EQ(e.code.str(), "R.418");
    EXPECT_EQ(e.text34.str(), pad("t34", 34));
    // Plrr has no arguments for texts A and B and the dates, so a caller has to fetch them here
    // after the read.
    const WindowPosition& w = window_position();
    EXPECT_EQ(w.text_a.str(), pad("anna", 50));
    EXPECT_EQ(w.text_b.str(), pad("bert", 50));
    EXPECT_EQ(w.created.str(), kDate1);
    EXPECT_EQ(w.modified.str(), kDate2);
}

TEST_F(Plan, HeaderThirteenWithoutAVersionKeepsTheCallersValueUnlessThatIsPositive) {
    Row r;
    r.header = std::vector<int>(15, 0);
    r.header[12] = 410;  // a number, no version: column 82 is a blank
    r.created = kDate1;
    r.modified = kDate2;
    r.name = "P";
    write_plan(row(r));
    plan_setup();
    open_plan_unit();
    struct Case {
        std::int16_t caller;
        std::int16_t result;
    } cases[] = {{0, 0}, {-3, -3}, {1, 4}, {410, 4}};
    // The 410 in the row does not reach the caller. 0 and -3 stay as they were, while 1 and 410
    // are positive and both turn into 4.
    for (const Case& c : cases) {
        Entry e;
        e.header[13] = c.caller;
        ASSERT_EQ(plrr(1, e), 0);
        EXPECT_EQ(e.header[13], c.result) << c.caller;
    }
}

TEST_F(Plan, EntryWithInvalidDatesReadsAsUndefinedWithTheDatesOfItsDataFile) {
    Row r;
    r.text_a = "anna";
    r.text_b = "anna";
    // One date in another form is enough: modified is valid, and still both dates and both texts
    // are replaced.
    r.created = "1996-03-05";
    r.modified = kDate2;
    r.name = "P7";
    write_plan(std::string(6 * 400, ' ') + row(r));
    // Row 7 goes with the data file dat0007.001, whose date the entry takes over.
    write(plan() / "dat0007.001", "x");
    plan_setup();
    ASSERT_EQ(plan_load(1), 0);
    Entry e;
    ASSERT_EQ(plrr(7, e), 0);
    const std::string date = kernutil::modify_date("C:\\ORVALIS\\W1\\D1\\dat0007.001");
    // These two checks make sure that the data file was found, so that the dates below are
    // compared with a real one.
    ASSERT_EQ(date.size(), 25u);
    ASSERT_EQ(date[2], '/');
    const WindowPosition& w = window_position();
    EXPECT_EQ(w.text_a.str(), std::string(1, '\0') + std::string(49, ' '));
    EXPECT_EQ(w.text_b.str(), pad("undefined", 50));
    EXPECT_EQ(w.created.str(), date);
    EXPECT_EQ(w.modified.str(), date);
}

TEST_F(Plan, RowsOutsideTheFileAreReportedAndNothingIsWrittenOrRead) {
    write_plan(used_row("A") + used_row("B") + used_row("C"));
    const std::string before = read_plan();
    plan_setup();

    // Not held: the file.
    open_plan_unit();
    Entry e;
    // With three rows in the file, 0 lies just below the range, 4 just above it and 200 far
    // beyond.
    for (int n : {0, 4, 200}) {
        messages_.clear();
        EXPECT_NE(plwr(n, e), 0) << n;
        EXPECT_EQ(messages_.size(), 1u) << n;
        open_plan_unit();
        Entry got;
        // This mark must survive, since a failed read may not overwrite the name of the caller.
        got.name = "unberuehrt";
        EXPECT_NE(plrr(n, got), 0) << n;
        EXPECT_EQ(got.name.str(), pad("unberuehrt", 16));
    }
    EXPECT_EQ(read_plan(), before);
    io::close(3);

    // Held: the table.
    ASSERT_EQ(plan_load(1), 0);
    // The whole table is compared, which also catches a write that landed in a neighbouring row.
    const std::string table = orv_pos().plan.data;
    for (int n : {0, 4}) {
        EXPECT_NE(plwr(n, e), 0);
        Entry got;
        EXPECT_NE(plrr(n, got), 0);
    }
    EXPECT_EQ(orv_pos().plan.data, table);
    EXPECT_EQ(plan_release(1), 0);
    EXPECT_EQ(read_plan(), before);
}

TEST_F(Plan, BytesAfterTheLastWholeRowStayWhenThePlanIsWrittenBack) {
    write_plan(used_row("A") + free_row() + "REST17");
    plan_setup();
    // The file has 2 * 400 bytes and 6 more; only whole rows count.
    EXPECT_EQ(orv_pos().plan.rows, 2);
    ASSERT_EQ(plan_load(1), 0);
    Entry e;
    e.reals[1] = 1.0f;
    saved_window_texts();
    ASSERT_EQ(plwr(2, e), 0);
    // Copied before the release, while the table is still held.
    const std::string written(plan_row(2));
    ASSERT_EQ(plan_release(1), 0);
    EXPECT_EQ(read_plan(), used_row("A") + written + "REST17");
}

// ---------------------------------------------------------------------------------
// Holders and the write-back

TEST_F(Plan, WriterPutsInOnlyTheRowsItChangedOnThePlanAsItIsOnDisk) {
    free_plan(10);
    plan_setup();
    ASSERT_EQ(plan_load(1), 0);
    // Another program saves row 3 meanwhile.
    write_plan(free_row() + free_row() + used_row("FREMD") + std::string(7 * 400, ' '));

    // The table was loaded before FREMD was saved, so its own row 3 is still free. Writing the
    // table back whole would wipe out the row of the other program.
    Entry e;
    e.reals[1] = 1.0f;
    saved_window_texts();
    ASSERT_EQ(plwr(2, e), 0);
    const std::string mine(plan_row(2));
    // Column 96 is the first one after the flags and the header, 20 + 15 * 5 = 95. A row changed
    // through plan_put has to be written back just like one from Plwr.
    ASSERT_EQ(plan_put(5, 96, "anna"), 0);
    ASSERT_EQ(plan_release(1), 0);

    const std::string file = read_plan();
    EXPECT_EQ(plan_row_of(file, 2), mine);
    EXPECT_EQ(plan_row_of(file, 3), used_row("FREMD"));
    EXPECT_EQ(plan_row_of(file, 5), std::string(95, ' ') + "anna" + std::string(301, ' '));
    EXPECT_EQ(plan_row_of(file, 1), free_row());
}

TEST_F(Plan, WriterLettingGoWithoutWritingDropsItsChanges) {
    free_plan(4);
    plan_setup();
    ASSERT_EQ(plan_load(2), 0);
    // The reader came first this time, so it is the writer that gets -1 and joins the hold.
    ASSERT_EQ(plan_load(1), -1);
    Entry e;
    e.reals[1] = 1.0f;
    ASSERT_EQ(plwr(2, e), 0);
    EXPECT_EQ(plan_release(1, false), 0);
    EXPECT_EQ(orv_pos().loaded, 1);  // the reader still holds it
    // The reader goes on using the table, so the dropped row must be back to what the file has.
    EXPECT_EQ(plan_row(2), free_row());
    EXPECT_EQ(plan_release(2), 0);
    EXPECT_EQ(read_plan(), std::string(1600, ' '));
    EXPECT_EQ(refreshes(), 0);
}

TEST_F(Plan, WriterThatChangedNothingLeavesTheFileAlone) {
    free_plan(4);
    plan_setup();
    ASSERT_EQ(plan_load(1), 0);
    // Without the permission an attempt to write would be reported, so the absence of a message
    // shows that none was made. This needs a user bound by file permissions, which root is not.
    fs::permissions(plan() / "PLANN", fs::perms::owner_read);
    EXPECT_EQ(plan_release(1), 0);
    EXPECT_TRUE(messages_.empty());
    fs::permissions(plan() / "PLANN", fs::perms::owner_read | fs::perms::owner_write);
}

// The failed write-back lets the hold go: the next hold reads the file as it is, not
// the rows that never reached it.
TEST_F(Plan, FailedWriteBackIsReportedAndTheNextHoldLoadsTheFileAgain) {
    hold_with_rows_written({2});
    fs::permissions(plan() / "PLANN", fs::perms::owner_read);
    EXPECT_NE(plan_release(1), 0);
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(orv_pos().loaded, 0);
    EXPECT_EQ(read_plan(), std::string(1600, ' '));
    // The permission has to be back before write_plan can change the file.
    fs::permissions(plan() / "PLANN", fs::perms::owner_read | fs::perms::owner_write);
    write_plan(used_row("ANDERE") + std::string(1200, ' '));
    EXPECT_EQ(plan_load(1), 0);
    EXPECT_EQ(plan_row(1).substr(345, 6), "ANDERE");
    EXPECT_EQ(plan_row(2), std::string(400, ' '));
    EXPECT_EQ(plan_release(1), 0);
    // ZEILE 2 from the failed hold must not turn up with a later release either.
    EXPECT_EQ(read_plan(), used_row("ANDERE") + std::string(1200, ' '));
}

// A plan that lost rows on disk during the hold: the lost row is reported and the
// release answers failure; the rows still there are written.
TEST_F(Plan, PlanThatShrankDuringTheHoldAnswersFailure) {
    // Rows 2 and 4 are changed and the file is then cut to 1200 bytes, which is 3 rows. Row 4 has
    // lost its place, and the file must not be made longer for it.
    hold_with_rows_written({2, 4});
    write_plan(std::string(1200, ' '));
    EXPECT_EQ(plan_release(1), io::IOS_PAST_END);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("Position 4"), std::string::npos) << messages_[0];
    EXPECT_EQ(read_plan().size(), 1200u);
    EXPECT_EQ(plan_row_of(read_plan(), 2).substr(345, 7), "ZEILE 2");
}

TEST_F(Plan, MissingPlanFileEndsTheProgramThroughTheOpenRoutine) {
    plan_setup();
    EXPECT_NE(plan_load(1), 0);
    EXPECT_EQ(orv_pos().loaded, 0);
    // The program end is recorded and control comes back, so plan_load still has to answer with a
    // failure and leave the table unloaded.
    EXPECT_EQ(ends_, std::vector<std::string>{"ENDE "});
}

// Two programs with work folders of their own save into one plan at once: both load
// the plan before either writes, and both rows survive.
TEST_F(Plan, TwoProcessesSavingIntoOnePlanAtOnceKeepBothRows) {
    for (bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "not held");
        free_plan(20);
        // Each child sends a byte through ready once it has the plan and then waits for one from
        // go. Neither can write before both have loaded or opened it.
        int ready[2], go[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(go), 0);
        pid_t child[2];
        for (int c = 0; c < 2; ++c) {
            const fs::path work = root_ / ("WORK" + std::to_string(c));
            fs::create_directories(work);
            child[c] = ::fork();
            ASSERT_GE(child[c], 0);
            if (child[c] == 0) {
                // A gtest failure recorded in a child would not reach the parent, so the child
                // collects its outcome in ok and hands it over as the exit status.
                int ok = ::chdir(work.c_str()) == 0;
                plan_setup();
                if (held) {
                    ok = ok && plan_load(1) == 0;
                } else {
                    int istat = 0;
                    Openan(3, istat, 5, "PLANN", kOld, kUnformatted, kDirect, 400, 2);
                    ok = ok && istat == 0;
                }
                char b = 'r';
                ok = ok && ::write(ready[1], &b, 1) == 1 && ::read(go[0], &b, 1) == 1;
                Entry e;
                e.name = "PROZESS " + std::to_string(c);
                e.reals[1] = 1.0f;
                ok = ok && plwr(4 + c, e) == 0;
                // With a hold the row gets into the file only here. The _exit that follows ends
                // the child without running the cleanup it inherited from the parent.
                if (held) ok = ok && plan_release(1) == 0;
                ::_exit(ok ? 0 : 1);
            }
        }
        char b[2];
        for (int got = 0; got < 2;) {
            // One read may deliver both bytes or just one, so the loop counts them.
            const ssize_t r = ::read(ready[0], b, 2 - got);
            ASSERT_GT(r, 0);
            got += static_cast<int>(r);
        }
        // One byte for each child, as each of them reads exactly one.
        ASSERT_EQ(::write(go[1], "gg", 2), 2);
        for (pid_t p : child) {
            int status = 0;
            ASSERT_EQ(::waitpid(p, &status, 0), p);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
        const std::string file = read_plan();
        ASSERT_EQ(file.size(), 8000u);
        EXPECT_EQ(plan_row_of(file, 4).substr(345, 16), pad("PROZESS 0", 16));
        EXPECT_EQ(plan_row_of(file, 5).substr(345, 16), pad("PROZESS 1", 16));
    }
}

// ---------------------------------------------------------------------------------
// Pages and searches

TEST_F(Plan, PageOfTheTableShowsFreeRowsAsCrossesAndNoRowsBeyondTheFile) {
    write_plan(used_row("ERSTE") + free_row() + used_row("DRITTE", "R.418"));
    plan_setup();
    plan_load(2);
    Array1<Chars<16>, kPageRows> names;
    Array1<Chars<5>, kPageRows> codes;
    Porr(1, names, codes);
    EXPECT_EQ(names[1].str(), pad("ERSTE", 16));
    EXPECT_EQ(codes[1].str(), "R.409");
    EXPECT_EQ(names[2].str(), "xxxxxxxxxxxxxxxx");
    EXPECT_EQ(names[3].str(), pad("DRITTE", 16));
    EXPECT_EQ(codes[3].str(), "R.418");
    for (int k = 4; k <= 20; ++k) {
        EXPECT_TRUE(names[k].is_blank()) << k;
        EXPECT_TRUE(codes[k].is_blank()) << k;
    }
    Porr(2, names, codes);
    // Page 2 starts at row 21, beyond the three rows of the file. ERSTE from the first page must
    // have been cleared.
    EXPECT_TRUE(names[1].is_blank());
}

class Search : public Plan {
protected:
    // A full plan of 200 rows "P1".."P200" of R.409 with three rows "TARGET".
    void full_plan() {
        std::string bytes;
        for (int r = 1; r <= 200; ++r) {
            Row x;
            x.name = "P" + std::to_string(r);
            x.code = "R.409";
            // Row 150 stands out by its code, rows 160 and 170 by header 15, which is index 14 in
            // this vector counted from 0.
            if (r == 150) {
                x.name = "TARGET";
                x.code = "R.418";
            } else if (r == 160 || r == 170) {
                x.name = "TARGET";
                x.header[14] = r == 160 ? 1 : 0;
            }
            bytes += row(x);
        }
        write_plan(bytes);
        plan_setup();
        ASSERT_EQ(plan_load(2), 0);
    }
    // The start values serve as marks: a field that still has its mark after the call was not set
    // by Possr.
    struct Answer {
        int count = -1, result = -1, row = -1, index = -1;
        Chars<5> code{"?????"};
    };
    Answer possr(int mode, const std::string& name, std::vector<std::string> list, int pages = 10) {
        Array1<Chars<5>, 5> modules;
        // The array counts from 1 and the vector from 0. There is room for five codes, so the list
        // may not be longer.
        for (std::size_t k = 0; k < list.size(); ++k) modules[static_cast<long>(k) + 1] = list[k];
        Answer a;
        Possr(0, pages, mode, a.count, a.result, a.row, a.code, Chars<16>(name), a.index, modules);
        return a;
    }
};

TEST_F(Search, ModesOnAFullPlan) {
    full_plan();
    // Mode 0 counts the free rows, and a full plan has none.
    EXPECT_EQ(possr(0, "", {}).count, 0);

    // Mode 1 looks for a place for a new name. Result 3 with row 0 says that the name is not taken
    // but no row is free.
    Answer a = possr(1, "NEU", {});
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.row, 0);
    EXPECT_EQ(a.result, 3);

    // The name exists, hence result 1; row is 0 because there is no free row to offer.
    a = possr(1, "P7", {});
    EXPECT_EQ(a.result, 1);
    EXPECT_EQ(a.row, 0);

    // Mode 8 answers with the row in which the name itself stands.
    a = possr(8, "P7", {});
    EXPECT_EQ(a.result, 1);
    EXPECT_EQ(a.row, 7);

    // Mode 3 wants the name together with one of the listed codes. Row 150 has R.418, the second
    // in the list, hence index 2.
    a = possr(3, "TARGET", {"R.409", "R.418"});
    EXPECT_EQ(a.result, 0);
    EXPECT_EQ(a.row, 150);
    EXPECT_EQ(a.index, 2);
    EXPECT_EQ(a.code.str(), "R.418");

    // With R.409 as the only code, row 150 no longer fits and the search goes on to 160.
    for (int mode : {3, 5}) {
        a = possr(mode, "TARGET", {"R.409"});
        EXPECT_EQ(a.row, 160) << mode;
        EXPECT_EQ(a.index, 1);
    }
    a = possr(4, "TARGET", {"R.409"});
    EXPECT_EQ(a.result, 0);
    EXPECT_EQ(a.row, 170);  // row 160 is a temporarily saved position

    // Result 2 means not found, and the code of the caller is left as it was.
    a = possr(3, "NIX", {"R.409"});
    EXPECT_EQ(a.result, 2);
    EXPECT_EQ(a.row, 0);
    EXPECT_EQ(a.code.str(), "?????");

    // Five pages search rows 1 to 100 only.
    EXPECT_EQ(possr(3, "TARGET", {"R.409", "R.418"}, 5).result, 2);
    // A page has 20 rows, so row 100 is the last one that five pages reach.
    EXPECT_EQ(possr(3, "P100", {"R.409"}, 5).row, 100);
}

TEST_F(Search, PlaceForANewNameTakesTheFirstFreeRowAfterAnExistingName) {
    std::string bytes;
    for (int r = 1; r <= 40; ++r) bytes += (r == 5 || r == 30) ? free_row() : used_row("P" + std::to_string(r));
    write_plan(bytes);
    plan_setup();
    plan_load(2);
    Answer a = possr(1, "NEU", {});
    EXPECT_EQ(a.count, 2);
    EXPECT_EQ(a.row, 5);
    EXPECT_EQ(a.result, 0);
    // P10 stands in row 10, so the place offered is the first free row behind it, 30 and not 5.
    a = possr(1, "P10", {});
    EXPECT_EQ(a.result, 1);
    EXPECT_EQ(a.row, 30);
    a = possr(8, "P10", {});
    EXPECT_EQ(a.result, 1);
    EXPECT_EQ(a.row, 10);
    EXPECT_EQ(a.count, 1);
}

TEST_F(Search, RowsBeyondTheFileAreNotCountedFree) {
    std::string bytes;
    // The odd rows are free, 50 of the 100. Ten pages would reach row 200, and counting the
    // hundred rows that do not exist would give 150.
    for (int r = 1; r <= 100; ++r) bytes += r % 2 ? free_row() : used_row("P" + std::to_string(r));
    write_plan(bytes);
    plan_setup();
    plan_load(2);
    EXPECT_EQ(possr(0, "", {}).count, 50);
    const Answer a = possr(1, "NEU", {});
    EXPECT_EQ(a.count, 50);
    EXPECT_EQ(a.row, 1);
}

TEST_F(Plan, WildcardPositionIsTheFirstStarOrQuestionMark) {
    struct Case {
        const char* text;
        int n;
        // The count limits the search: the star in ABC* is the fourth character and is not seen
        // with a count of 3. In P?S* the question mark comes before the star, hence 2.
        int position;
    } cases[] = {{"POS*", 16, 4}, {"P?S*", 16, 2}, {"POS 1", 16, 0}, {"ABC*", 3, 0}, {"", 16, 0}};
    for (const Case& c : cases) {
        // Starts at -1 so that an answer of 0 must have been set by Posz.
        int p = -1;
        Posz(c.text, c.n, p);
        EXPECT_EQ(p, c.position) << c.text;
    }
}

// ---------------------------------------------------------------------------------
// The last position

TEST_F(Plan, LastPositionIsWrittenInFiveLinesAndReadBack) {
    // A value other than 0, because Sposn has to set the status itself.
    int istat = -5;
    Sposn(1, istat, 17, Chars<16>("FUND 1"), Chars<50>("eins"), Chars<50>("zwei"), Chars<5>("R.409"));
    EXPECT_EQ(istat, 0);
    EXPECT_FALSE(io::is_open(1));
    EXPECT_EQ(read(plan() / "LPOSN"),
              int_line("17") + pad("FUND 1", 16) + "\n" + pad("eins", 50) + "\n" + pad("zwei", 50) + "\nR.409\n");

    std::int32_t number = 0;
    Chars<16> name;
    Chars<50> t1, t2;
    Chars<5> code;
    Lposn(1, istat, number, name, t1, t2, code);
    EXPECT_EQ(istat, 0);
    EXPECT_TRUE(io::is_open(1));  // the caller closes it
    EXPECT_EQ(number, 17);
    EXPECT_EQ(name.str(), pad("FUND 1", 16));
    EXPECT_EQ(t1.str(), pad("eins", 50));
    EXPECT_EQ(t2.str(), pad("zwei", 50));
    EXPECT_EQ(code.str(), "R.409");
}

TEST_F(Plan, MissingOrDamagedLastPositionBecomesTheDefaultEntry) {
    const std::string deflt = int_line("1") + std::string(16, ' ') + "\n" + std::string(50, ' ') + "\n" +
                              std::string(50, ' ') + "\n" + std::string(5, ' ') + "\n";
    // The empty string stands for no file at all. The second content has no number in its first
    // line. The third stops after two lines, and its readable 17 and FUND 1 must give way to the
    // default as well.
    for (const char* content : {"", "abc\nX\n", "17\nFUND 1\n"}) {
        if (*content) write(plan() / "LPOSN", content);
        else fs::remove(plan() / "LPOSN");
        std::int32_t number = 0;
        Chars<16> name("alt");
        Chars<50> t1("alt"), t2("alt");
        Chars<5> code("alt");
        int istat = 0;
        Lposn(1, istat, number, name, t1, t2, code);
        EXPECT_EQ(number, 1) << content;
        EXPECT_TRUE(name.is_blank());
        EXPECT_TRUE(t1.is_blank());
        EXPECT_TRUE(code.is_blank());
        // The default entry also goes into LPOSN, so the next read finds all five lines.
        EXPECT_EQ(read(plan() / "LPOSN"), deflt) << content;
        // Lposn leaves unit 1 open, and the next round puts other content into the file.
        io::close(1);
    }
}

// ---------------------------------------------------------------------------------
// Other plans

TEST_F(Plan, PlanFileLoadedByNameIsReadOnItsOwn) {
    write(root_ / "ORVALIS" / "W2" / "D1" / "PLANN", used_row("ANDERS") + free_row());
    // The current plan has one free row, so taking it for the named plan would show up in row 1.
    free_plan(1);
    plan_setup();
    const std::string name = "C:\\ORVALIS\\W2\\D1\\PLANN";
    ASSERT_EQ(plan_load_file(static_cast<int>(name.size()), name), 0);
    EXPECT_EQ(named_plan_row(1), used_row("ANDERS"));
    // The named plan has two rows; a row beyond them reads as an empty string.
    EXPECT_EQ(named_plan_row(3), "");
    // The named plan is kept apart from the table, so loading it does not count as a hold.
    EXPECT_EQ(orv_pos().loaded, 0);
    plan_free_file();
    EXPECT_EQ(named_plan_row(1), "");
}

TEST_F(Plan, ReloadAfterAProjectChangeWritesTheOldPlanAndLoadsTheNewOne) {
    write(root_ / "ORVALIS" / "W2" / "D1" / "PLANN", used_row("ZWEI") + free_row() + free_row());
    free_plan(2);
    write_rechnen({kM4kPath, kPlanPath, "", kM4kPath});
    int istat = 0;
    // Fills slot 2 with W1 from the file, so that the change to W2 further down can be seen.
    Pfadx(1, istat, 7, "rechnen");
    ASSERT_EQ(slot(2), kPlanPath);
    plan_setup();
    ASSERT_EQ(plan_load(1), 0);
    ASSERT_EQ(plan_put(2, 346, "EINS"), 0);

    // This changes the file alone; the path table in memory still names W1. plan_reload has to
    // bring EINS into the plan of W1 and load the plan of W2, each with its own folder.
    write_rechnen({kM4kPath, "C:\\ORVALIS\\W2\\D1\\", "", kM4kPath});
    EXPECT_EQ(plan_reload(), 0);
    EXPECT_EQ(slot(2), "C:\\ORVALIS\\W2\\D1\\");
    EXPECT_EQ(plan_row_of(read_plan(), 2).substr(345, 4), "EINS");
    EXPECT_EQ(orv_pos().loaded, 1);
    // The hold outlives the change of project: the writer is still the writer, now of the three
    // rows of W2.
    EXPECT_EQ(orv_pos().writer, 1);
    EXPECT_EQ(orv_pos().plan.rows, 3);
    EXPECT_EQ(plan_row(1), used_row("ZWEI"));
}

}  // namespace
}  // namespace orv::mask::testing
