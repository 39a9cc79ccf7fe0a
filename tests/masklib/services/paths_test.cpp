/*
 * Drives the path table routines and the project routines that work with them, against path files
 * made afresh in the test's own folder tree. The paths live twice: in the file rechnen, in records
 * of 52 bytes, and in the table in memory, which slot() shows. Most tests write rechnen, call a
 * routine and then compare the file byte for byte and the table slot by slot, so that a change on
 * the wrong side is noticed. The plan folder also stands in the first line of nampr.txt, and a
 * routine that changes the folder has to keep both files in step.
 */
#include "masklib/services/paths.h"

#include "masklib/common/project_fixture.h"
#include "platform/io/units.h"

#include <gtest/gtest.h>

namespace orv::mask::testing {
namespace {

const std::string kM4k = "C:\\ORVALIS\\M4K\\";
// This path has 17 characters, the length the tests hand to Setpfd with it.
const std::string kPlan1 = "C:\\ORVALIS\\W1\\D1\\";

class Paths : public ProjectFolder {
protected:
    // The path table as the installation leaves it: program and work folder M4K,
    // plan folder of project 1, unused paths of length 0.
    std::vector<std::string> installed(const std::string& plan = kPlan1) {
        // Entry n of the list goes into slot n, and slot n is kept in record n + 4. The plan
        // folder of slot 2 is therefore record 6, at byte 5 * 52 of the file.
        return {kM4k, plan, "", kM4k, "", "", "C:\\ORVALIS\\EXTRA\\"};
    }
    int pfadx() {
        int istat = 0;
        // 1 is the unit, which has to be closed again afterwards, and 7 the length of the name.
        // The tests write the file as rechnen, so it must be found whatever the case of the name.
        Pfadx(1, istat, 7, "RECHNEN");
        return istat;
    }
};

TEST_F(Paths, PathFileWhosePlanFolderHoldsAPlanIsReadAndLeftAsItIs) {
    write_rechnen(installed());
    make_project(root_, 1, "Erstes Projekt");
    write(m4k() / "nampr.txt", kPlan1 + "\nzwei\ndrei\n");
    io::Setpfd(7, 80, std::string(50, 'x') + std::string(30, 'y'));  // beyond the stored 50
    const std::string before = read(m4k() / "rechnen");

    EXPECT_EQ(pfadx(), 0);
    EXPECT_EQ(slot(1), kM4k);
    EXPECT_EQ(slot(2), kPlan1);
    EXPECT_EQ(slot(3), "");
    EXPECT_EQ(slot(4), kM4k);
    // Slot 6 is empty in the file, so this path is filled in by Pfadx itself, without a drive.
    EXPECT_EQ(slot(6), "\\orvalis\\m4k\\");
    int length = 0;
    std::string path7;
    io::Getpfd(7, length, path7);
    EXPECT_EQ(length, 17);
    // Paths 7 to 10 are not blanked first: only their first 50 characters are read.
    EXPECT_EQ(path7, "C:\\ORVALIS\\EXTRA\\" + std::string(33, ' ') + std::string(30, 'y'));
    EXPECT_FALSE(io::is_open(1));
    EXPECT_EQ(read(m4k() / "rechnen"), before);
    EXPECT_EQ(read(m4k() / "nampr.txt"), kPlan1 + "\nzwei\ndrei\n");
    EXPECT_EQ(current_plan_path(), kPlan1);
    EXPECT_TRUE(exit_codes_.empty());
}

// The search starts on the drive of path 2, then walks the mapped drives from C to Z;
// projects are tried from 1 to 80 on each.
TEST_F(Paths, StalePlanFolderIsRepairedWithTheFirstProjectFound) {
    const fs::path d = root_ / "drive_d", e = root_ / "drive_e";
    fs::create_directories(d);
    // C has project 7. On E, project 2 has no plan file and must be passed over, which makes 10
    // the first hit, before 12. D is mapped but empty.
    make_project(root_, 7, "Auf C");
    make_project(e, 2, "ohne Plan", false);
    make_project(e, 10, "Zehn");
    make_project(e, 12, "Zwoelf");
    win::set_drive('D', d.string());
    win::set_drive('E', e.string());

    struct Case {
        std::string stale;
        std::string found;
    };
    // A stale path on E is repaired on E, with project 10. D has nothing to offer and F is not
    // mapped, so both searches go on from C and stop at project 7 before they get to E.
    for (const Case& c : {Case{"E:\\ORVALIS\\W3\\D1\\", "E:\\ORVALIS\\W10\\D1\\"},
                          Case{"D:\\ORVALIS\\W3\\D1\\", "C:\\ORVALIS\\W7\\D1\\"},
                          Case{"F:\\ORVALIS\\W1\\D1\\", "C:\\ORVALIS\\W7\\D1\\"}}) {
        SCOPED_TRACE(c.stale);
        write_rechnen(installed(c.stale));
        write(m4k() / "nampr.txt", c.stale + "\nZeile zwei   \nZeile drei\n");
        const std::string before = read(m4k() / "rechnen");

        EXPECT_EQ(pfadx(), 0);
        EXPECT_EQ(slot(2), c.found);
        std::string expected = before;
        // The repair replaces all 52 bytes of record 6 and no other byte of the file.
        expected.replace(5 * 52, 52, path_record(static_cast<int>(c.found.size()), c.found));
        EXPECT_EQ(read(m4k() / "rechnen"), expected);
        // Lines two and three keep their text but lose trailing blanks, here the three after
        // "Zeile zwei".
        EXPECT_EQ(read(m4k() / "nampr.txt"), c.found + "\nZeile zwei\nZeile drei\n");
        EXPECT_EQ(current_plan_path(), c.found);
    }
    EXPECT_TRUE(exit_codes_.empty());
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Paths, RepairWithoutNamprMakesItWithTheNewPlanFolder) {
    write_rechnen(installed("C:\\ORVALIS\\W4\\D1\\"));
    make_project(root_, 9, "Neun");
    EXPECT_EQ(pfadx(), 0);
    EXPECT_EQ(slot(2), "C:\\ORVALIS\\W9\\D1\\");
    // There is no old file to take lines two and three from, so they are written empty and the
    // file still has three lines.
    EXPECT_EQ(read(m4k() / "nampr.txt"), "C:\\ORVALIS\\W9\\D1\\\n\n\n");
}

TEST_F(Paths, NoPlanFileOnAnyDriveStopsTheProgram) {
    write_rechnen(installed());
    make_project(root_, 1, "ohne Plan", false);
    ::testing::internal::CaptureStderr();
    pfadx();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Kein Projekt vorhanden - Programmstop"), std::string::npos);
    EXPECT_NE(err.find("Bemerkung"), std::string::npos);
    // The stop is recorded and control comes back to the test, which can then check that unit 1
    // was closed.
    EXPECT_EQ(exit_codes_, std::vector<int>{1});
    EXPECT_FALSE(io::is_open(1));
}

TEST_F(Paths, MissingPathFileLeavesTheTableAsItWas) {
    io::Setpfd(2, 17, kPlan1);
    ::testing::internal::CaptureStderr();
    // An absent file gives status 1 without a message or a program end, unlike the damaged one in
    // the next test.
    EXPECT_EQ(pfadx(), 1);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(slot(2), kPlan1);
    EXPECT_EQ(slot(6), "");
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(ends_.empty());
}

TEST_F(Paths, DamagedPathFileIsReportedAndChangesNothing) {
    io::Setpfd(2, 17, kPlan1);
    // The first file ends after 10 of the 52 bytes of record 7. The second is complete, but record
    // 7 gives a length of 81, one above the limit.
    for (const std::string& bytes :
         {path_file(installed()).substr(0, 6 * 52 + 10),                          // cut in record 7
          path_file(installed()).replace(6 * 52, 2, int16(81))}) {                // length beyond 80
        write(m4k() / "rechnen", bytes);
        messages_.clear();
        ends_.clear();
        EXPECT_NE(pfadx(), 0);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find("RECHNEN"), std::string::npos);
        EXPECT_NE(messages_[0].find("Satz 7"), std::string::npos);
        EXPECT_EQ(ends_, std::vector<std::string>{"ENDE "});
        EXPECT_EQ(slot(2), kPlan1);
        // Records 5 and 6, for slots 1 and 2, are intact and come before the fault. Slot 1 is
        // still empty, so the table takes nothing from a file that fails later on.
        EXPECT_EQ(slot(1), "");
        EXPECT_FALSE(io::is_open(1));
    }
}

TEST_F(Paths, OlderLayoutFindsPlanDatInTheSingleProjectFolder) {
    const fs::path d = root_ / "drive_d";
    // The project folder WW has no number here and is known by its PLAN.DAT. C has no such file
    // yet, so the search gets as far as D.
    write(d / "ORVALIS" / "WW" / "D1" / "PLAN.DAT", std::string(400, ' '));
    win::set_drive('D', d.string());
    write_rechnen(installed());
    const std::string before = read(m4k() / "rechnen");
    int istat = 0;
    PfadxPlanDat(1, istat, 7, "RECHNEN");
    EXPECT_EQ(slot(2), "D:\\ORVALIS\\WW\\D1\\");
    EXPECT_EQ(slot(6), "D:\\ORVALIS\\m5k\\");
    // PfadxPlanDat changes the table but leaves rechnen alone. The file still names W1, so the
    // second call starts from that path again.
    EXPECT_EQ(read(m4k() / "rechnen"), before);

    // A plan folder that holds PLAN.DAT stays.
    write(root_ / "ORVALIS" / "W1" / "D1" / "PLAN.DAT", std::string(400, ' '));
    PfadxPlanDat(1, istat, 7, "RECHNEN");
    EXPECT_EQ(slot(2), kPlan1);
    EXPECT_EQ(slot(6), "\\orvalis\\m4k\\");
}

TEST_F(Paths, RecordRoutinesWriteAndReadTheirRecords) {
    write_rechnen(installed());
    std::string expected = read(m4k() / "rechnen");
    int istat = 0;

    // Slot 3 goes into record 7 and, with the set flag, into the table.
    Pfwsl(3, 20, "C:\\ORVALIS\\DRITTER\\X", 1, istat, 1, 7, "rechnen");
    expected.replace(6 * 52, 52, path_record(20, "C:\\ORVALIS\\DRITTER\\X"));
    EXPECT_EQ(read(m4k() / "rechnen"), expected);
    EXPECT_EQ(slot(3), "C:\\ORVALIS\\DRITTER\\X");
    // Slot 0 writes record 5; without the set flag the table stays.
    Pfwsl(0, 3, "A:\\", 1, istat, 0, 7, "rechnen");
    expected.replace(4 * 52, 52, path_record(3, "A:\\"));
    EXPECT_EQ(read(m4k() / "rechnen"), expected);
    // No path file was loaded into the table in this test, so slot 1 is still empty.
    EXPECT_EQ(slot(1), "");
    // A length above 50 is stored as 50.
    const std::string long_text(60, 'L');
    // Pfwsr takes the record number itself, not a slot: 9 lands at byte 8 * 52.
    Pfwsr(9, 60, long_text, 1, istat, 7, "rechnen");
    expected.replace(8 * 52, 52, path_record(50, long_text));
    EXPECT_EQ(read(m4k() / "rechnen"), expected);

    // Reading gives at most 50 characters whatever length is stored.
    write(m4k() / "rechnen", path_file(installed()).replace(6 * 52, 52, path_record(70, std::string(50, 'q'))));
    int length = 0;
    std::string text;
    Pfrsr(7, length, text, 1, istat, 7, "rechnen");
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(length, 50);
    EXPECT_EQ(text, std::string(50, 'q'));
    EXPECT_FALSE(io::is_open(1));

    // A record beyond the file is reported.
    Pfrsr(40, length, text, 1, istat, 7, "rechnen");
    EXPECT_EQ(istat, io::IOS_PAST_END);
    EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(Paths, CodeTableHoldsFourteenEntriesOfRecordsTwoAndThree) {
    std::string bytes = path_file(installed());
    std::string r2, r3;
    // An entry is a two-byte number and a code of 5 characters, so seven entries fill 49 of the 52
    // bytes of a record. Entries 8 to 14 have negative numbers, which checks the sign as well.
    for (int e = 1; e <= 7; ++e) r2 += int16(e * 100) + "C" + std::to_string(e) + "xyz";
    for (int e = 8; e <= 14; ++e) r3 += int16(-e) + "K" + std::string(e < 10 ? "0" : "") + std::to_string(e) + "ab";
    bytes.replace(52, 49, r2);
    bytes.replace(104, 49, r3);
    write(m4k() / "rechnen", bytes);
    int istat = 0;
    Pfcodt(1, istat, 7, "rechnen");
    EXPECT_EQ(istat, 0);
    std::string code;
    int value = 0;
    Pfcode(1, code, value);
    EXPECT_EQ(code, "C1xyz");
    EXPECT_EQ(value, 100);
    Pfcode(7, code, value);
    EXPECT_EQ(code, "C7xyz");
    EXPECT_EQ(value, 700);
    Pfcode(8, code, value);
    EXPECT_EQ(code, "K08ab");
    EXPECT_EQ(value, -8);
    Pfcode(14, code, value);
    EXPECT_EQ(code, "K14ab");
    EXPECT_EQ(value, -14);
    Pfcode(15, code, value);
    EXPECT_EQ(wrong_calls_.size(), 1u);
}

TEST_F(Paths, ProjectSetWritesRecordSixAndTheFirstLineOfNampr) {
    // The old plan path is longer than the new one: its tail stays in the record.
    const std::string old_plan = "C:\\ORVALIS\\W1\\D1\\LANGER\\ALTER\\PFAD\\";
    write_rechnen(installed(old_plan));
    write(m4k() / "nampr.txt", old_plan + "\r\nZeile zwei  \r\nZeile drei\r\n");
    std::string expected = read(m4k() / "rechnen");

    struct Case {
        char drive;
        int n;
        std::string plan;
    };
    // The order matters for the byte check after the loop: the path on E has 18 characters and the
    // one on C 17, so the second call leaves one character of the first in the record.
    for (const Case& c : {Case{'E', 12, "E:\\ORVALIS\\W12\\D1\\"}, Case{'C', 9, "C:\\ORVALIS\\W9\\D1\\"}}) {
        SCOPED_TRACE(c.plan);
        EXPECT_EQ(PrjSetzen(c.drive, c.n), 1);
        // PrjSetzen overwrites just the length and the characters of the new path, 2 + 18 bytes
        // for drive E, where the repair in Pfadx replaces the whole record.
        expected.replace(5 * 52, 2 + c.plan.size(), int16(static_cast<int>(c.plan.size())) + c.plan);
        EXPECT_EQ(read(m4k() / "rechnen"), expected);
        // The carriage returns go, but trailing blanks stay, unlike in the repair by Pfadx.
        EXPECT_EQ(read(m4k() / "nampr.txt"), c.plan + "\nZeile zwei  \nZeile drei\n");
        EXPECT_EQ(current_plan_path(), c.plan);
    }
    // 17 characters of the last path, the 18th of the one before, then the old tail.
    EXPECT_EQ(read(m4k() / "rechnen").substr(5 * 52, 52),
              int16(17) + "C:\\ORVALIS\\W9\\D1\\" + "\\" + "ANGER\\ALTER\\PFAD\\" + std::string(15, ' '));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Paths, ProjectSetWithoutPathFileChangesNothing) {
    write(m4k() / "nampr.txt", kPlan1 + "\n2\n3\n");
    // Without rechnen the answer is 0 and nampr.txt is left alone too; otherwise it would name a
    // project that the path file does not.
    EXPECT_EQ(PrjSetzen('C', 2), 0);
    EXPECT_EQ(read(m4k() / "nampr.txt"), kPlan1 + "\n2\n3\n");
    EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(Paths, ProjectNamesComeFromTheFirstLineOfDollarNam) {
    const fs::path e = root_ / "drive_e";
    win::set_drive('E', e.string());
    make_project(root_, 1, "Erstes Projekt");
    // The literals are split after the hex escapes because c and b are hex digits and would be
    // read as part of the escape.
    make_project(e, 12, "Br\x81""cke \x8e""ber den Flu\xe1  \nzweite Zeile");
    write_rechnen(installed());
    ASSERT_EQ(pfadx(), 0);

    std::string drive, name;
    int number = 0;
    EXPECT_EQ(PrjAktuell(drive, name, number), 1);
    EXPECT_EQ(drive, "C:");
    // Names come back filled with blanks to 38 characters, here 14 and 24.
    EXPECT_EQ(name, "Erstes Projekt" + std::string(24, ' '));
    EXPECT_EQ(name.c_str()[38], '\0');
    EXPECT_EQ(number, 1);

    // The path ends at the null character; the text behind it must not disturb drive or number.
    EXPECT_EQ(PrjName(std::string("E:\\ORVALIS\\W12\\D1\\") + '\0' + "Rest", drive, name, number), 1);
    EXPECT_EQ(drive, "E:");
    EXPECT_EQ(number, 12);
    EXPECT_EQ(name, "Br\x81""cke \x8e""ber den Flu\xe1" + std::string(18, ' '));  // OEM as stored

    EXPECT_EQ(PrjNameNr('E', 12, name), 1);
    // PrjName gives the name as stored, PrjNameNr converts it: the u umlaut is 0x81 in the OEM set
    // and 0xfc in the Windows set.
    EXPECT_EQ(name, "Br\xfc""cke \xc4""ber den Flu\xdf" + std::string(18, ' '));  // Windows character set

    EXPECT_EQ(PrjNameNr('E', 3, name), 0);
    EXPECT_EQ(PrjName("C:\\ORVALIS\\W5\\D1\\", drive, name, number), 0);
    // The number is taken from the path text, so it is set although the project is not found.
    EXPECT_EQ(number, 5);
    EXPECT_EQ(name, std::string(38, ' '));
}

TEST_F(Paths, CurrentProjectAfterAProjectChange) {
    make_project(root_, 1, "Eins");
    make_project(root_, 10, "Zehn");
    write_rechnen(installed());
    ASSERT_EQ(pfadx(), 0);
    ASSERT_EQ(PrjSetzen('C', 10), 1);
    std::string drive, name;
    int number = 0;
    // PrjAktuell answers with project 10 before reload_path_table has been called.
    EXPECT_EQ(PrjAktuell(drive, name, number), 1);
    EXPECT_EQ(number, 10);
    EXPECT_EQ(name.substr(0, 4), "Zehn");
    reload_path_table();
    EXPECT_EQ(slot(2), "C:\\ORVALIS\\W10\\D1\\");
    // W10 makes the path one character longer than W1 did. A reload that kept the old length of 17
    // would cut off the last backslash.
    EXPECT_EQ(slot(2).size(), 18u);
}

TEST_F(Paths, OnlyAnUnmappedDriveIsNotReady) {
    win::set_drive('E', (root_ / "leer").string());
    EXPECT_EQ(DrvTest('C'), 1);
    EXPECT_EQ(DrvTest('E'), 1);  // mapped, even without the test file or the folder
    EXPECT_EQ(io::inquire("F:\\testicek.tst").status, 21);
    EXPECT_EQ(DrvTest('F'), 0);
}

}  // namespace
}  // namespace orv::mask::testing
