// End-to-end runs on a fresh installed tree: the chain of the two test programs
// offscreen (start-up, run parameters, position save, hand-over, chaining by name, the
// position lock across users), the save's failed copy, and the outside stand-ins.
#include "tests/e2e/session.h"
#include "samples/generator/rows.h"

#include "masklib/services/handover.h"
#include "masklib/services/plan.h"
#include "masklib/services/position.h"
#include "masklib/services/startup.h"
#include "outside/kernutil.h"
#include "platform/win/charset.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace orv::mask::testing {
namespace {

using namespace std::chrono_literals;

const std::string kPlanFolder = "C:\\ORVALIS\\W1\\D1\\";

std::string le32(std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// An unformatted sequential file of one record shorter than a segment.
std::string one_record(const std::string& bytes) {
    const char n = static_cast<char>(bytes.size());
    return std::string(1, '\x4b') + n + bytes + n + '\x82';
}

// The installed plan of the sample rows.
std::string installed_plan() { return tree::installed_plan(); }

class Chain : public Session {
protected:
    void SetUp() override {
        Session::SetUp();
        if (HasFatalFailure()) return;
        // The real clock: the dates the save writes are checked against the files' times.
        program_time_.clear();
        // Each program takes its own script: the second one says no to the question.
        script("e2efirst", "# the first program waits for nothing\n");
        script("e2enext", "answer 2\n");
    }

    // The detached second program has written its report; let it end before the tree goes.
    std::map<std::string, std::string> second_report() {
        const fs::path file = m4k() / "e2enext.txt";
        if (!wait_for(file)) return {};
        return ended(report_of(read(file)));
    }
    std::string failure_notes() { return "first:\n" + err("first"); }

    fs::path data(const std::string& name) const { return plan() / name; }
};

TEST_F(Chain, NewPositionIsSavedAndHandedOverToTheNextProgram) {
    // Files of an earlier life of position 1: code 2 is not the program's, 15 always
    // stays, 101 and 250 are listings.
    write(data("dat0001.002"), "alt\n");
    write(data("dat0001.015"), "bleibt\n");
    write(data("dat0001.101"), "Liste\n");
    write(data("dat0001.250"), "Liste\n");

    ASSERT_EQ(run("e2efirst", "tester", "first"), 0) << failure_notes();
    const std::map<std::string, std::string> r = second_report();
    ASSERT_FALSE(r.empty()) << failure_notes() << "\nnext:\n" << read(m4k() / "e2enext.txt");

    // The data files: the input record and the declared work files as the program wrote
    // them; arb19 was never made, so there is no code-19 file.
    float f = 2.5f;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    const std::string arb1 = one_record(le32(4711) + le32(bits) + pad("Einzelfundament", 20));
    EXPECT_EQ(read(m4k() / "arb1"), arb1);
    EXPECT_EQ(read(data("dat0001.001")), arb1);
    EXPECT_EQ(read(data("dat0001.016")), "Bindungen\nZeile 2\n");
    double one = 1.0, two = 2.0;
    std::string doubles(16, '\0');
    std::memcpy(doubles.data(), &one, 8);
    std::memcpy(doubles.data() + 8, &two, 8);
    EXPECT_EQ(read(data("dat0001.017")), one_record(doubles + std::string("\xfd\xff", 2)));
    EXPECT_FALSE(fs::exists(data("dat0001.019")));
    std::string description = pad("Fundament unter Stuetze B 3", 66) + "\n" + pad("Achse 7", 66) + "\n";
    for (int k = 3; k <= 25; ++k) description += std::string(66, ' ') + "\n";
    EXPECT_EQ(read(data("dat0001.000")), description);
    EXPECT_FALSE(fs::exists(data("dat0001.002")));
    EXPECT_EQ(read(data("dat0001.015")), "bleibt\n");
    EXPECT_FALSE(fs::exists(data("dat0001.101")));
    EXPECT_FALSE(fs::exists(data("dat0001.250")));

    // The plan entry: both dates are the code-1 file's, the position texts blank.
    const std::string date = kernutil::modify_date(kPlanFolder + "dat0001.001");
    ASSERT_EQ(date.substr(2, 1), "/");
    std::string header;
    for (int k = 1; k <= 12; ++k) header += "    0";
    header += "1.00a    0    0";
    const std::string row = "10000000000000011010" + header + std::string(1, '\0') + std::string(49, ' ') +
                            pad("tester", 50) + date + date + std::string(100, ' ') + pad("E2E 1", 16) + "R.490" +
                            pad("Text von 34 Zeichen", 34);
    const std::string plann = read(plan() / "PLANN");
    ASSERT_EQ(plann.size(), 80000u);
    EXPECT_EQ(plann.substr(0, 400), row);
    EXPECT_EQ(plann.substr(400), installed_plan().substr(400));

    // What the second program read: the hand-over record through its start-up, the run
    // parameters through their reader.
    EXPECT_EQ(r.at("called_step"), "1");
    EXPECT_EQ(r.at("version"), "1.00b");
    EXPECT_EQ(r.at("title"), pad("ZWEITES TESTPROGRAMM", 50));
    EXPECT_EQ(r.at("writer"), pad("E2EFIRST.EXE", 12));
    EXPECT_EQ(r.at("run_state"), "1");
    EXPECT_EQ(r.at("number"), "1");
    EXPECT_EQ(r.at("name"), pad("E2E 1", 16));
    EXPECT_EQ(r.at("text1"), pad("Erste Zeile der Position", 50));
    EXPECT_EQ(r.at("text2"), pad("Zweite Zeile", 50));
    {
        std::istringstream words(r.at("words"));
        std::vector<int> w{0};
        for (int v; words >> v;) w.push_back(v);
        ASSERT_EQ(w.size(), 21u);
        EXPECT_EQ(w[5], 12345);
        EXPECT_EQ(w[8], 0);  // word 8 never travels
    }
    EXPECT_EQ(r.at("s3_s6"), "105 106 108 107");
    EXPECT_EQ(r.at("arbi.name"), pad("E2E 1", 16));
    EXPECT_EQ(r.at("arbi.number"), "1 kind=1 index=1");
    EXPECT_EQ(r.at("arbi.flags"), "10000000000000011010");
    EXPECT_EQ(r.at("arbi.header"), "0 0 0 0 0 0 0 0 0 0 0 0 4 0 0");
    EXPECT_EQ(r.at("arbi.text1"), pad("Erste Zeile der Position", 49) + ".");
    EXPECT_EQ(r.at("arbi.text34"), pad("Text von 34 Zeichen", 34));
    EXPECT_EQ(r.at("arbi.files"), "dat0001.001   |dat0001.002   |dat0001.003   |dat0001.      ");
    EXPECT_EQ(r.at("arbi.code"), "R.490 version=1.00a");
    EXPECT_EQ(r.at("arbi.plan"), kPlanFolder);
    EXPECT_EQ(r.at("arbi.line19"), "E2EFIRST.EXE");
    EXPECT_EQ(r.at("arbi.line20"), "E2ENEXT.EXE");
    EXPECT_EQ(r.at("user"), pad("tester", 50));
    EXPECT_EQ(r.at("tmpsave"), "0");
    EXPECT_EQ(r.at("env"), "offscreen|" + screens().string() + "|(unset)");
    EXPECT_EQ(r.at("chain"), pad("ENDE", 30));
    EXPECT_EQ(r.at("exit"), "0");
    // The called step took the position and let it go again.
    EXPECT_FALSE(fs::exists(plan() / "pos0001.lck"));
}

TEST_F(Chain, AnotherUserCannotTakeAHeldPositionTheSameUserCan) {
    ASSERT_EQ(run("e2efirst", "anna", "first"), 0) << failure_notes();
    ASSERT_FALSE(second_report().empty()) << failure_notes();
    fs::remove(m4k() / "e2enext.txt");

    // Anna's step holds the position (this process stands for it).
    ASSERT_EQ(kernutil::TakePosition(1, "anna", kPlanFolder).result, kernutil::TakeResult::Taken);

    EXPECT_EQ(run("e2enext", "bert", "bert"), 0) << err("bert");
    ASSERT_TRUE(wait_for(m4k() / "batchr.log")) << err("bert");
    EXPECT_EQ(read(m4k() / "batchr.log"), "BATCHR\n");
    EXPECT_FALSE(fs::exists(m4k() / "e2enext.txt"));
    int flag = 0;
    kernutil::set_user_name_for_tests("bert");
    kernutil::IsPositionLocked(1, flag, kPlanFolder);
    EXPECT_EQ(flag, 1);

    EXPECT_EQ(run("e2enext", "anna", "anna"), 0) << err("anna");
    const std::map<std::string, std::string> r = second_report();
    ASSERT_FALSE(r.empty()) << err("anna");
    EXPECT_EQ(r.at("user"), pad("anna", 50));
    EXPECT_EQ(r.at("exit"), "0");
    EXPECT_FALSE(fs::exists(plan() / "pos0001.lck"));
}

std::string le16(int v) {
    const auto u = static_cast<std::uint16_t>(v);
    return std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

TEST_F(InstalledTree, TreeHoldsTheFilesAsTheProgramsReadThem) {
    // rechnen: records 1-4 zero and blank, paths 1, 3 and 4 the program folder, path 2
    // the plan folder, the others of length 0.
    std::string rechnen = le16(0) + std::string(50, ' ');
    for (int r = 2; r <= 3; ++r) {
        for (int e = 1; e <= 7; ++e) rechnen += le16(0) + std::string(5, ' ');
        rechnen += std::string(3, ' ');
    }
    rechnen += std::string(52, ' ');
    for (int slot = 1; slot <= 10; ++slot) {
        const std::string p = slot == 1 || slot == 3 || slot == 4 ? "C:\\ORVALIS\\M4K\\" : slot == 2 ? kPlanFolder : "";
        rechnen += le16(static_cast<int>(p.size())) + pad(p, 50);
    }
    EXPECT_EQ(read(m4k() / "rechnen"), rechnen);

    // versv and pronamew: record = program code - 64.
    const std::string versv = read(m4k() / "versv");
    ASSERT_EQ(versv.size(), 427u * 15u);
    EXPECT_EQ(versv.substr(344 * 15, 15), "4.50a30.06.1995");
    EXPECT_EQ(versv.substr(362 * 15, 15), "6.21a24.09.1991");
    EXPECT_EQ(versv.substr(0, 15), std::string(15, ' '));
    const std::string names = read(m4k() / "pronamew");
    EXPECT_EQ(names.substr(344 * 58, 58),
              pad("SOKL1.EXE", 12) + pad("FUNDAMENT", 12) + pad("EINZELFUNDAMENT DIN 1045", 30) + "    ");

    // stapcom: 43 lines, run state 0, position 0, the counters of the start-up.
    std::string stapcom;
    for (int line = 1; line <= 43; ++line) {
        std::string v = "0";
        if (line == 26 || line == 28 || line == 29) v = "1";
        if (line >= 31 && line <= 33) v = "  0.000";
        if (line == 34) v = std::string(16, ' ');
        if (line == 35) v = std::string(12, ' ');
        if (line == 36 || line == 37) v = std::string(50, ' ');
        if (line == 38 || line == 39) v = std::string(80, ' ');
        stapcom += (line >= 34 && line <= 39 ? v : pad(v, 14)) + "\n";
    }
    EXPECT_EQ(read(m4k() / "stapcom"), stapcom);

    // arbi: 20 lines without a position; line 18 the plan folder.
    std::string arbi = std::string(20, '0') + "\n";
    for (int k = 0; k < 15; ++k) arbi += "    0";
    arbi += "\n";
    for (int k = 0; k < 15; ++k) arbi += "     0.000";
    arbi += "\n    0\n    0\n" + std::string(50, ' ') + "\n" + std::string(50, ' ') + "\n" + std::string(34, ' ') +
            "\n" + std::string(16, ' ') + "\n" + std::string(14, ' ') + "\n" + std::string(5, ' ') + "\n    1\n" +
            std::string(5, ' ') + "\n" + std::string(50, ' ') + "\n";
    for (int k = 0; k < 3; ++k) arbi += std::string(14, ' ') + "\n";
    arbi += kPlanFolder + "\n \n" + std::string(14, ' ') + "\n";
    EXPECT_EQ(read(m4k() / "arbi"), arbi);

    EXPECT_EQ(read(m4k() / "nampr.txt"), kPlanFolder + "\n\n\n");
    EXPECT_EQ(read(plan() / "PLANN"), installed_plan());
    EXPECT_EQ(read(plan() / "steuern"), "10   \n0    \n0    \n0    \n0    \n");
    EXPECT_EQ(read(product() / "cpr00000.000"), "$NAME:" + std::string(13, ' ') + "ORVALIS\\W1\n$PFAD:" +
                                                     std::string(13, ' ') + "W1\\\n");
    EXPECT_EQ(read(product() / "W1" / "$.NAM"), "Beispielprojekt\n");
    EXPECT_NE(read(product() / "hoqx.msk").find("schreibgesch\x81tzt"), std::string::npos);
    EXPECT_TRUE(fs::exists(m4k() / "BCONF"));
    EXPECT_TRUE(fs::exists(m4k() / "ZGRA.DAT"));
    EXPECT_TRUE(fs::exists(windows() / "orvalis.ini"));
    EXPECT_TRUE(fs::exists(windows() / "orvalsqx.ini"));

    // A tree is laid out only into an empty folder.
    EXPECT_NE(make_installed_tree(c()), "");
    EXPECT_EQ(read(plan() / "PLANN"), installed_plan());
}

// In this process: the start-up on the installed tree, a first save, then a save whose
// copy of arb17 is refused.
TEST_F(InstalledTree, FailedCopyLeavesThePlanEntryAsItWas) {
    const auto data_file = [this](const std::string& name) { return plan() / name; };
    ASSERT_NO_FATAL_FAILURE(start_with_new_position_3());
    COMMAL& m = commal();
    COMPOS& p = compos();
    const Array1<Chars<5>, 5>& modules = m.modules;
    position_files().count = 2;
    position_files().codes[1] = 16;
    position_files().codes[2] = 17;
    write(m4k() / "arb16", "sechzehn");
    write(m4k() / "arb17", "siebzehn");
    Array1<std::int16_t, 15> header;
    header.fill(0);
    ASSERT_EQ(Plsir(7, p.name, 3, 1, p.flags, header, p.reals, p.text1, p.text2, p.text34, p.datafile, modules[1],
                    m.version, m.title, Chars<14>(), Chars<14>(), Chars<14>(), 1, 2, 0, "", 1, " ", Chars<14>()),
              0);
    int status = -1;
    Pabspr(status);
    ASSERT_EQ(status, 0) << (messages_.empty() ? "" : messages_.front());

    const std::string plann = read(plan() / "PLANN");
    write(data_file("dat0003.101"), "Liste\n");
    fs::permissions(data_file("dat0003.017"), fs::perms::owner_read | fs::perms::group_read);
    write(m4k() / "arb16", "sechzehn neu");
    write(m4k() / "arb17", "siebzehn neu");
    m.run_state = 3;
    p.flags = "10000000000000000000";
    Pabspr(status);

    EXPECT_EQ(status, io::IOS_ACCESS_DENIED);
    EXPECT_EQ(position_files().save_status, io::IOS_ACCESS_DENIED);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("dat0003.017"), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find("6414"), std::string::npos) << messages_[0];
    EXPECT_EQ(read(plan() / "PLANN"), plann);
    EXPECT_EQ(read(data_file("dat0003.016")), "sechzehn neu");
    EXPECT_EQ(read(data_file("dat0003.017")), "siebzehn");
    EXPECT_TRUE(fs::exists(data_file("dat0003.101")));
    EXPECT_EQ(orv_pos().loaded, 0);
    EXPECT_EQ(p.flags.str(), "10000000000000000000");
    fs::permissions(data_file("dat0003.017"), fs::perms::owner_all);
}

TEST_F(Chain, EditorPrintsTheListingManagerAndBatchProgramRecordTheirCall) {
    // druck.lst of the folder named.
    write(product() / "druck.lst", "Kopf\n\\  30   0  21POSITIONSBESCHREIBUNG\nM\x81hle\n");
    EXPECT_EQ(run("Kladd32", "tester", "druck", {"/p", "/s", "E2ETEST1", "/prj", "c:\\orvalis", "/pos", "druck.lst"}),
              0)
        << err("druck");
    EXPECT_EQ(read(logs() / "druck.out"),
              "Kladd32: c:\\orvalis\\druck.lst\nKopf\n[30/0] POSITIONSBESCHREIBUNG\nM\xc3\xbchle\n");

    // A position of the plan by its name, which has a blank and an umlaut.
    std::string plann = read(plan() / "PLANN");
    plann.replace(4 * 400 + 345, 21, pad("M\x81hle 3", 16) + "R.409");
    write(plan() / "PLANN", plann);
    write(data("dat0005.003"),
          "\\   1   0   1 \nPOS.: M\x81hle 3\n\\  24   1   1 \n\\  25   0  11dat0005.101\nEnde\n");
    EXPECT_EQ(run("Kladd32", "tester", "pos", {"/s", "E2ETEST1", "/prj", "C:\\ORVALIS\\W1", "/pos", "M\xc3\xbchle 3"}),
              0)
        << err("pos");
    EXPECT_EQ(read(logs() / "pos.out"),
              "Kladd32: C:\\ORVALIS\\W1\\D1\\dat0005.003\n[1/0]  \nPOS.: M\xc3\xbchle 3\n[24/1]  \n"
              "[Bild: C:\\ORVALIS\\W1\\D1\\dat0005.101]\nEnde\n");
    EXPECT_EQ(run("Kladd32", "tester", "missing", {"/prj", "C:\\ORVALIS\\W1", "/pos", "NIRGENDS"}), 1);

    EXPECT_EQ(run("QXMAN", "tester", "qxman", {"/s", "E2ETEST1"}), 0);
    EXPECT_EQ(read(m4k() / "qxman.log"), "QXMAN /s E2ETEST1\n");
    EXPECT_EQ(run("BATCHR", "tester", "batchr", {"eins", "zwei drei"}), 0);
    EXPECT_EQ(read(m4k() / "batchr.log"), "BATCHR eins \"zwei drei\"\n");
}

}  // namespace
}  // namespace orv::mask::testing
