// The footing input program Sokl1 end to end, offscreen on a fresh installed tree: a
// new position walked through the masks and saved, opened again through the chooser,
// cancelled, saved from inside a mask, a damaged record, the direct run, the
// interface file and its failures, and the demo's script.
#include "tests/e2e/session.h"

#include "outside/rnfxchg.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

namespace orv::mask::testing {
namespace {

// The record's bytes without the file's framing (75 first, segments of up to 128 bytes
// between their length bytes, 130 last).
std::string payload(const std::string& file) {
    std::string out;
    for (std::size_t at = 1; at + 1 < file.size();) {
        const auto n = static_cast<unsigned char>(file[at]);
        const std::size_t len = n == 129 ? 128 : n;
        out += file.substr(at + 1, len);
        at += len + 2;
    }
    return out;
}
float real_at(const std::string& record, std::size_t offset) {
    float v = 0.0f;
    std::memcpy(&v, record.data() + offset, sizeof v);
    return v;
}

// Keys of the main mask and its dialogs.
std::string choose(int choice) { return "type " + std::to_string(choice) + "\nkey Enter\n"; }
std::string name_step(const std::string& name) { return "type " + name + "\nkey Enter\n"; }
const std::string kNew = choose(1) + name_step("FUND 1") + "key Enter\nkey PgDn\nkey PgDn\n";
const std::string kOpen = choose(2) + name_step("FUND 1") + "key Enter\nkey Enter\nkey PgDn\nkey PgDn\n";
// Forward out of a mask.
const std::string kForward = "key PgDn\n";
// Mask 3 of a new position: a 0.40 x 0.40 m column, the DIN 1054 tables with the
// reference level 5 m, t = 0.8 m and the punching factor 1.2, the pre-design, then
// forward; mask 4 takes the proposed footing. Of an opened one: from the first field
// forward through both.
const std::string kMaske3 = "type 0.4\nkey Enter\ntype 0.4\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
                            "type 5\nkey Enter\ntype 0.8\nkey Enter\nkey Enter\ntype 1.2\nkey Enter\n"
                            "click 66 6\nkey PgDn\n"
                            "key PgDn\nkey PgDn\n";
const std::string kMaske3Weiter = "key PgDn\nkey PgDn\nkey PgDn\nkey PgDn\n";
// Mask 2 of a new position: load case 1 with N = 850 kN, then forward; of an opened
// one: from the first name field forward.
const std::string kLasten = "key Enter\ntype 850\nkey Enter\nkey PgDn\n";
const std::string kLastenWeiter = "key PgDn\nkey PgDn\n";
const std::string kLeave = "key Esc\n";
// The chooser of an opened position: entry k. The digit of a mask ends the field; the
// finish (6) is taken with Enter.
std::string pick(int k) { return "type " + std::to_string(k) + (k == 6 ? "\nkey Enter\n" : "\n"); }

class Sokl1Session : public Session {
protected:
    void SetUp() override {
        Session::SetUp();
        if (HasFatalFailure()) return;
        first_ = first_free_row(plann());
        ASSERT_GT(first_, 0);
    }
    std::string plann() const { return read(plan() / "PLANN"); }
    std::string row() const { return plann_row(plann(), first_); }
    fs::path data(int code) const { return plan() / data_name(first_, code); }
    // A new position walked to the end and saved; then the main mask is left.
    // Steel BSt 420 is chosen in mask 1.
    void create() {
        script("sokl1", kNew + "click 6 13\n" + kForward + kLasten + kMaske3 + kForward + kLeave);
        ASSERT_EQ(run("Sokl1", "tester", "create"), 0) << err("create");
        ASSERT_TRUE(fs::exists(data(1))) << err("create");
    }
    std::vector<rnfxchg::Record> interface_file(const fs::path& file) {
        std::vector<rnfxchg::Record> records;
        std::string error;
        win::clear_drives();
        win::set_drive('C', c().string());
        const std::string name = "C:\\" + fs::relative(file, c()).string();
        std::string windows_name = name;
        for (char& ch : windows_name)
            if (ch == '/') ch = '\\';
        EXPECT_EQ(rnfxchg::read_interface_file(windows_name, records, error), 0) << error;
        return records;
    }
    int first_ = 0;
};

TEST_F(Sokl1Session, NewPositionSavedAfterMask5WithItsRecordAndInterfaceFile) {
    create();
    const std::string record = read(data(1));
    EXPECT_EQ(record.size(), 4531u);
    EXPECT_EQ(static_cast<unsigned char>(record.front()), 75u);
    EXPECT_EQ(static_cast<unsigned char>(record.back()), 130u);
    EXPECT_EQ(row().substr(80, 5), "4.50a");
    EXPECT_EQ(row().substr(kNameColumn - 1, 21), pad("FUND 1", 16) + "R.409");
    EXPECT_EQ(row().substr(85, 10), "    0    0") << "a finished input is no temporary save";
    // N of load case 1 from mask 2, as the calculation value BV(10) after IFDM1, IFDM2
    // and RFDM.
    const std::string p = payload(record);
    ASSERT_EQ(p.size(), 4459u);
    EXPECT_EQ(real_at(p, 400 + 400 + 236 + 9 * 4), 850.0f);

    const std::vector<rnfxchg::Record> r = interface_file(data(19));
    ASSERT_EQ(r.size(), 5u);
    const std::int32_t header[] = {2, 450001, 100001, 409, 4, 0, 64};
    EXPECT_EQ(r[0].kind, 1);
    EXPECT_EQ(r[0].words.size(), 16u);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(r[0].integer(k), header[k - 1]) << k;
    for (int k = 8; k <= 16; ++k) EXPECT_EQ(r[0].integer(k), 0) << k;
    EXPECT_EQ(r[1].integer(1), 1);
    EXPECT_EQ(r[1].integer(2), 25);
    EXPECT_EQ(r[1].real(3), 17.5f);
    EXPECT_EQ(r[1].integer(4), 0);
    EXPECT_EQ(r[2].integer(1), 2);
    EXPECT_EQ(r[2].integer(2), 3);
    EXPECT_EQ(r[2].real(3), 420.0f);
    EXPECT_EQ(r[2].real(4), 420.0f);
    EXPECT_EQ(r[3].type, 6);
    EXPECT_EQ(r[3].count, 63);
    EXPECT_EQ(r[3].words.size(), 64u);
    EXPECT_EQ(r[3].real(4 + 48), 0.05f) << "RFDM(48)";
    EXPECT_EQ(r[3].integer(64), 0) << "beyond the count nothing of the buffer";
    EXPECT_EQ(r[4].type, 9);
    EXPECT_EQ(r[4].words.size(), 20u);
    EXPECT_NEAR(r[4].real(5), 0.58f, 1e-5f) << "BV(34): the pre-design's height 0.65 m less 0.07 m";
    EXPECT_EQ(r[4].integer(7), 0) << "words beyond the count are zero";

    // Opened again: chooser entry 6 saves at once, the record as it was.
    script("sokl1", kOpen + "dump chooser\n" + pick(6) + kLeave);
    ASSERT_EQ(run("Sokl1", "tester", "again"), 0) << err("again");
    EXPECT_EQ(read(data(1)), record);
    bool listed = false;
    for (const std::string& line : dump("chooser")) listed = listed || line.find("6 Eingabe beenden") != std::string::npos;
    EXPECT_TRUE(listed);
}

TEST_F(Sokl1Session, OpenedPositionOffersTheFinishAfterMask5) {
    create();
    // Through every mask from the chooser's first entry, B 35 chosen in mask 1; after
    // mask 5 the chooser comes again with entry 6 preset, which Enter takes.
    script("sokl1", kOpen + pick(1) + "click 33 7\n" + kForward + kLastenWeiter + kMaske3Weiter + kForward + "key Enter\n" + kLeave);
    ASSERT_EQ(run("Sokl1", "tester", "preset"), 0) << err("preset");
    const std::string record = read(data(1));
    ASSERT_EQ(record.size(), 4531u);
    EXPECT_EQ(static_cast<unsigned char>(record[2 + 4]), 3u) << "IFDM1(2), B 35, saved";
}

TEST_F(Sokl1Session, EscWithoutTheTemporarySaveLeavesEverythingAsItWas) {
    create();
    const std::string plann_before = plann();
    const std::string record = read(data(1));
    const std::string arb1 = read(m4k() / "arb1");
    // In mask 1 a change of the concrete (B 35), then Esc; the temporary save declined.
    for (const char* at : {"", "key PgDn\n"}) {
        SCOPED_TRACE(at);
        script("sokl1", kOpen + pick(1) + "click 33 7\n" + at + kLeave + "answer 2\n" + kLeave);
        ASSERT_EQ(run("Sokl1", "tester", "esc"), 0) << err("esc");
        // The position's own row keeps its lock text of the opening (columns 96-145),
        // which the input does not touch.
        std::string now = plann(), before = plann_before;
        const std::size_t lock = static_cast<std::size_t>(first_ - 1) * 400 + 95;
        now.replace(lock, 50, 50, ' ');
        before.replace(lock, 50, 50, ' ');
        EXPECT_EQ(now, before);
        EXPECT_EQ(read(data(1)), record);
        EXPECT_EQ(read(m4k() / "arb1"), arb1);
    }
}

TEST_F(Sokl1Session, SaveRequestInMask1SavesTemporarilyWithTheUnitFormats) {
    // The save request (F11) in mask 1 of a new position, then Esc without saving again.
    script("sokl1", kNew + "key F11\n" + kLeave + "answer 2\n" + kLeave);
    ASSERT_EQ(run("Sokl1", "tester", "f11"), 0) << err("f11");
    ASSERT_TRUE(fs::exists(data(1))) << err("f11");
    EXPECT_EQ(row().substr(85, 10), "    1    1");
    const std::string record = read(data(1));
    ASSERT_EQ(record.size(), 4531u);
    // The formats are the record's last 28 bytes, before the closing length byte and 130.
    EXPECT_EQ(record.substr(record.size() - 2 - 28, 28), "F8.1F7.1F7.2F5.3F7.1F6.1F6.3");
}

TEST_F(Sokl1Session, SaveRequestInANewPositionFilesNoInterfaceFileOfAnother) {
    create();
    const std::string a19 = read(data(19));
    const int a = first_;
    script("sokl1", choose(1) + name_step("FUND 2") + "key Enter\nkey PgDn\nkey PgDn\nkey F11\n" + kLeave +
                        "answer 2\n" + kLeave);
    ASSERT_EQ(run("Sokl1", "tester", "b"), 0) << err("b");
    first_ = first_free_row(plann());
    int b = 0;
    for (int n = 1; n <= 200; ++n)
        if (plann_row(plann(), n).substr(kNameColumn - 1, 16) == pad("FUND 2", 16)) b = n;
    ASSERT_GT(b, 0) << err("b");
    EXPECT_TRUE(fs::exists(plan() / data_name(b, 1)));
    EXPECT_FALSE(fs::exists(plan() / data_name(b, 19)));
    EXPECT_EQ(read(plan() / data_name(a, 19)), a19);
}

TEST_F(Sokl1Session, DamagedRecordStartsMask1WithTheDefaultsAndKeepsTheFile) {
    create();
    std::string damaged = read(data(1));
    damaged.resize(1000);
    write(data(1), damaged);
    script("sokl1", kOpen + "dump defaults\n" + kLeave + "answer 2\n" + kLeave);
    ASSERT_EQ(run("Sokl1", "tester", "damaged"), 0) << err("damaged");
    EXPECT_EQ(read(data(1)), damaged);
    const std::string e = err("damaged");
    EXPECT_NE(e.find("arb1"), std::string::npos) << e;
    const std::vector<std::string> screen = dump("defaults");
    ASSERT_GE(screen.size(), 2u);
    EXPECT_NE(screen[1].find("Maske 1"), std::string::npos) << "no chooser";
}

TEST_F(Sokl1Session, DirectRunTakes16CharactersAndEndsAfterTheSave) {
    // A position with a name of the full 16 characters.
    script("sokl1", choose(1) + name_step("FUNDAMENT ACHSE1") + "key Enter\nkey PgDn\nkey PgDn\n" + kForward +
                        kLasten + kMaske3 + kForward + kLeave);
    ASSERT_EQ(run("Sokl1", "tester", "create16"), 0) << err("create16");
    ASSERT_TRUE(fs::exists(data(1)));
    // The manager's hand-over for an existing position.
    std::string s = read(m4k() / "stapcom");
    ASSERT_GE(s.size(), 22u * 15u);
    s.replace(21 * 15, 14, pad("3", 14));
    write(m4k() / "stapcom", s);
    // 20 characters on the command line: the first 16 name the position. B 35 chosen,
    // the input finished; after the save the program ends (blank chain word) without
    // waiting for more input.
    script("sokl1", pick(1) + "click 33 7\n" + kForward + kLastenWeiter + kMaske3Weiter + kForward + "key Enter\n");
    ASSERT_EQ(run("Sokl1", "tester", "direct", {"FUNDAMENT ACHSE1XYZW"}), 0) << err("direct");
    EXPECT_EQ(err("direct").find("script is used up"), std::string::npos) << err("direct");
    const std::string record = read(data(1));
    ASSERT_EQ(record.size(), 4531u);
    EXPECT_EQ(static_cast<unsigned char>(record[2 + 4]), 3u) << "the named position was edited and saved";
}

TEST_F(Sokl1Session, FailedInterfaceFileShowsTheBoxSavesTheInputAndDropsTheOldFile) {
    create();
    ASSERT_TRUE(fs::exists(data(19)));
    // The stand-in's test switch fails the open; B 35 is chosen and the input finished.
    write(m4k() / "rnfxchg.tst", "BFOPEN\n");
    script("sokl1", kOpen + pick(1) + "click 33 7\n" + kForward + kLastenWeiter + kMaske3Weiter + kForward + "key Enter\n" + kLeave);
    ASSERT_EQ(run("Sokl1", "tester", "fail"), 0) << err("fail");
    const std::string e = err("fail");
    EXPECT_NE(e.find("SCHCREAT - Fehler: 99 1"), std::string::npos) << e;
    EXPECT_FALSE(fs::exists(data(19))) << "the old interface file is removed";
    EXPECT_FALSE(fs::exists(m4k() / "arb19"));
    const std::string record = read(data(1));
    ASSERT_EQ(record.size(), 4531u);
    // IFDM1(2) = 3 (B 35): the record's second word, after 75 and the length byte.
    EXPECT_EQ(static_cast<unsigned char>(record[2 + 4]), 3u) << "the input is saved";

    // The next finished input files an interface file again.
    fs::remove(m4k() / "rnfxchg.tst");
    script("sokl1", kOpen + pick(6) + kLeave);
    ASSERT_EQ(run("Sokl1", "tester", "again"), 0) << err("again");
    EXPECT_TRUE(fs::exists(data(19))) << err("again");

    // A folder named arb19 in the work folder fails the close, the last call.
    fs::remove(m4k() / "arb19");
    fs::create_directory(m4k() / "arb19");
    script("sokl1", kOpen + pick(1) + "click 33 8\n" + kForward + kLastenWeiter + kMaske3Weiter + kForward + "key Enter\n" + kLeave);
    ASSERT_EQ(run("Sokl1", "tester", "folder"), 0) << err("folder");
    EXPECT_NE(err("folder").find("SCHCREAT - Fehler:  3 2"), std::string::npos) << err("folder");
    EXPECT_FALSE(fs::exists(data(19)));
    EXPECT_EQ(static_cast<unsigned char>(read(data(1))[2 + 4]), 4u) << "B 45 saved";
}

TEST_F(Sokl1Session, ListingChoiceWritesTheListingAndHandsItToTheEditor) {
    create();
    script("sokl1", choose(4) + name_step("FUND 1") + "key Enter\n");
    ASSERT_EQ(run("Sokl1", "tester", "list"), 0) << err("list");
    EXPECT_TRUE(fs::exists(data(3))) << err("list");
    // The editor stand-in notes its start; it runs on its own, so wait for it.
    const fs::path log = m4k() / "kladd32.log";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!fs::exists(log) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string line = read(log);
    EXPECT_NE(line.find("FUND 1"), std::string::npos) << line;
    EXPECT_NE(line.find(data_name(first_, 3)), std::string::npos) << line;

    // The listing of the position's input with its three pictures.
    const std::string liste = read(data(3));
    EXPECT_NE(liste.find("POS.: FUND 1   Einzelfundament"), std::string::npos) << liste;
    EXPECT_NE(liste.find("BELASTUNG"), std::string::npos);
    EXPECT_NE(liste.find("GEOMETRIE UND BODEN"), std::string::npos);
    for (int code : {101, 102, 103}) {
        EXPECT_NE(liste.find("\\  25   0  11" + data_name(first_, code)), std::string::npos) << code;
        EXPECT_EQ(read(data(code)).rfind("ANFANG METAFILE", 0), 0u) << code;
    }
}

TEST_F(Sokl1Session, ListingOfADamagedRecordLeavesAnEmptyListingAndTheMainMask) {
    create();
    // An earlier listing, then the record damaged.
    write(data(3), "eine alte Liste\n");
    std::string damaged = read(data(1));
    damaged.resize(1000);
    write(data(1), damaged);
    script("sokl1", choose(4) + name_step("FUND 1") + "key Enter\ndump back\n" + kLeave + kLeave);
    ASSERT_EQ(run("Sokl1", "tester", "damaged"), 0) << err("damaged");
    EXPECT_NE(err("damaged").find("arb1"), std::string::npos) << err("damaged");
    EXPECT_TRUE(fs::exists(data(3)));
    EXPECT_EQ(read(data(3)), "");
    EXPECT_EQ(read(data(1)), damaged);
    EXPECT_FALSE(fs::exists(m4k() / "kladd32.log")) << "no editor";
    bool hauptmaske = false;
    for (const std::string& l : dump("back")) hauptmaske = hauptmaske || l.find("Position") != std::string::npos;
    EXPECT_TRUE(hauptmaske);
}

TEST_F(Sokl1Session, ListingStopsAtAMaskThatCannotBeRead) {
    create();
    // Mask 6 of the listing masks (the heights, after the load part) removed.
    std::string masken = read(m4k() / "fund_aus.msk");
    const std::size_t von = masken.find("#\n    6\n");
    ASSERT_NE(von, std::string::npos);
    masken.erase(von, masken.find("#\n    7\n") - von);
    write(m4k() / "fund_aus.msk", masken);
    // The error box of the mask reader waits for a key.
    script("sokl1", choose(4) + name_step("FUND 1") + "dump fehler\nkey Enter\ndump back\n" + kLeave + kLeave);
    ASSERT_EQ(run("Sokl1", "tester", "mask"), 0) << err("mask");
    bool box = false;
    for (const std::string& l : dump("fehler")) box = box || l.find("Maskennummer   6 in fund_aus.msk") != std::string::npos;
    std::string schirm;
    for (const std::string& l : dump("fehler")) schirm += l + "\n";
    EXPECT_TRUE(box) << schirm;
    EXPECT_EQ(read(data(3)), "") << "no part of a listing passes for the whole";
    EXPECT_FALSE(fs::exists(m4k() / "kladd32.log")) << "no editor";
}

TEST_F(Sokl1Session, DemoScriptRunsOnAFreshTree) {
    const fs::path demo = fs::path(ORV_SOURCE_DIR) / "scripts" / "demo.d" / "footing" / "sokl1.txt";
    ASSERT_TRUE(fs::exists(demo));
    script("sokl1", read(demo));
    ASSERT_EQ(run("Sokl1", "tester", "demo"), 0) << err("demo");
    EXPECT_TRUE(fs::exists(data(1)));
    EXPECT_TRUE(fs::exists(data(19)));
    EXPECT_TRUE(fs::exists(screens() / "sokl1-mask1.txt"));
    EXPECT_TRUE(fs::exists(screens() / "sokl1-mask2.txt"));
    EXPECT_TRUE(fs::exists(screens() / "sokl1-mask4.txt"));
    EXPECT_TRUE(fs::exists(screens() / "sokl1-drawing.txt"));
    EXPECT_TRUE(fs::exists(screens() / "sokl1-mask5.txt"));
    // The script ends with the sample FUNDAMENT 22 calculated, listed with its plan and
    // handed to the editor.
    ASSERT_TRUE(wait_for(m4k() / "kladd32.log")) << err("demo");
    EXPECT_NE(read(m4k() / "kladd32.log").find(data_name(22, 3)), std::string::npos);
    const std::string listing = read(plan() / data_name(22, 3));
    EXPECT_NE(listing.find("BEWEHRUNGSPLAN"), std::string::npos) << listing;
    EXPECT_TRUE(fs::exists(plan() / data_name(22, 19)));
}

// The demo's new position reopened through the chooser, finished and listed: the input
// listing as the demo's masks left it.
TEST_F(Sokl1Session, DemoPositionReopenedAndListed) {
    const std::string demo = read(fs::path(ORV_SOURCE_DIR) / "scripts" / "demo.d" / "footing" / "sokl1.txt");
    const std::string mark = "dump sokl1-main\n";
    ASSERT_NE(demo.find(mark), std::string::npos);
    script("sokl1", demo.substr(0, demo.find(mark) + mark.size()) +
                        "type 2\nkey Enter\ntype FUNDAMENT A1\nkey Enter\nkey Enter\nkey Enter\nkey PgDn\nkey PgDn\n"
                        "dump sokl1-chooser\ntype 6\nkey Enter\ntype 4\nkey Enter\ntype FUNDAMENT A1\nkey Enter\nkey Enter\n");
    ASSERT_EQ(run("Sokl1", "tester", "demo"), 0) << err("demo");
    EXPECT_TRUE(fs::exists(screens() / "sokl1-chooser.txt"));
    ASSERT_TRUE(fs::exists(data(3))) << err("demo");
    EXPECT_TRUE(fs::exists(data(101)));
    EXPECT_EQ(read(data(3)), read(fs::path(ORV_SOURCE_DIR) / "tests/e2e/data/sokl1_demo_listing.txt"));
}

}  // namespace
}  // namespace orv::mask::testing
