/*
 * Takes the load transfer table through its life: loading the bindings of the current position,
 * changing cells, computing values, saving and listing. The fixture maps drive C: to a temporary
 * folder, builds a plan folder there and collects the messages, so a test can demand an exact
 * number of them. Bindings live in dat0001.016, while the reactions a transferred load takes come
 * from the .017 file of the position it refers to. The cell routines work on one shared table,
 * which exists from Lwinit until Lwfree or a save that releases it.
 */
#include "masklib/services/loadxfer.h"

#include "masklib/common/installed_tree.h"

#include "masklib/services/areas.h"
#include "masklib/services/listing.h"
#include "masklib/services/openan.h"
#include "platform/io/units.h"
#include "masklib/services/position.h"
#include "outside/xferbank.h"
#include "platform/io/pathtable.h"
#include "platform/win/filenames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
namespace xb = orv::xferbank;
using namespace orv::mask;

// The same folder as plan_host, seen through drive C:. File names are appended directly, so the
// closing backslash is needed.
const std::string kPlan = "C:\\ORVALIS\\W1\\D1\\";

// A plan folder on drive C: with positions 1 (the footing, own position) and 3 (a
// column "Stuetze 3" that publishes reactions), the own position current, and every
// message of the table collected.
class LoadTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/loadxfer-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        plan_host = root / "ORVALIS" / "W1" / "D1";
        fs::create_directories(plan_host);
        orv::win::set_drive('C', root.string());
        const int slot = 2, length = static_cast<int>(kPlan.size());
        orv::io::Setpfd(slot, length, kPlan);
        std::string plan;
        for (const char* name : {"Fundament 1", "", "Stuetze 3"}) {
            // PLANN is a run of 400-byte rows without line ends, and row n stands for position n.
            // The name starts at offset 345 and the code at 361, which leaves 16 characters for
            // the name.
            std::string row(400, ' ');
            row.replace(345, std::string(name).size(), name);
            row.replace(361, 5, "R.409");
            plan += row;
        }
        write_file(plan_host / "PLANN", plan);
        write_file(plan_host.parent_path() / "$.NAM", "Buerohaus\r\n");
        reset_areas();
        reset_position_files();
        compos().number = 1;
        // The hook holds this, so TearDown has to remove it before the fixture goes.
        set_load_transfer_message([this](const std::string& caption, const std::string& text) {
            messages.push_back(caption + "|" + text);
        });
    }
    void TearDown() override {
        Lwfree();
        set_load_transfer_message({});
        reset_areas();
        orv::io::path_table() = orv::io::PathTable{};
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static void write_file(const fs::path& p, const std::string& text) {
        std::ofstream out(p, std::ios::binary);
        out << text;
    }
    static std::string read_file(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Column 3 publishes support "A1", loads "G" and "Q", components "N" and "M";
    // reaction (1, 2, 1) = 40 kN, (1, 1, 2) is not provided.
    void publish_column() {
        xb::TransferData d;
        d.supports = {"A1"};
        d.loads = {"G", "Q"};
        d.components = {{"N", 1}, {"M", 2}};
        // The keys are support, load and component, counted from 1 in the order of the lists
        // above: {1, 2, 1} is A1, Q, N.
        d.reactions[{1, 1, 1}] = 30.0;
        d.reactions[{1, 2, 1}] = 40.0;
        ASSERT_EQ(xb::write_transfer_data(kPlan + "dat0003.017", d), 0);
    }
    // A table of 5 x 11 x 7 cells loaded from the own (missing) bind file.
    void empty_table() {
        // Five load cases, 11 rows and 7 columns. A missing bind file is no error, hence no
        // message is expected.
        Lwinit(1, 5, 11, 7);
        ASSERT_TRUE(lw_allocated());
        ASSERT_TRUE(messages.empty());
    }
    static void set_cell(int i, int j, int k, int kind, std::string_view reference = {}, double factor = 1.0,
                         double value = 0.0, int support = 1, int load = 1, int component = 1) {
        // Writes straight into the table's record. The sign of kind tells the origin, negative for
        // an entered and positive for a transferred load, and its amount is the load's number. The
        // reference is not a field set here but needs its own call.
        xb::BindRecord* r = lw_record(i, j, k);
        ASSERT_NE(r, nullptr);
        r->set_kind(kind);
        r->set_factor(factor);
        r->set_value(value);
        r->set_support(support);
        r->set_load(load);
        r->set_component(component);
        set_lw_reference(i, j, k, reference);
    }
    static std::string trim(std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    std::string bind_file() const { return (plan_host / "dat0001.016").string(); }

    fs::path root, plan_host;
    std::vector<std::string> messages;
};

TEST_F(LoadTransfer, CellRoutinesDoNothingWithoutTable) {
    EXPECT_FALSE(lw_allocated());
    EXPECT_EQ(Lwkind(1, 1, 1), 0);
    std::int32_t entered = 77, transferred = 88;
    Lwfrei(entered, transferred);
    EXPECT_EQ(entered, 77);
    EXPECT_EQ(transferred, 88);
    Lwclr(1, 1, 1);
    Lwcopy(1, 1, 1, 1, 1, 2);
    double v = 3.0;
    Lwvalue(v, 1, 1, 1);
    EXPECT_EQ(v, 3.0);
}

TEST_F(LoadTransfer, LowestFreeNumbersAndCopies) {
    empty_table();
    // Transferred numbers 1 and 3 leave the gap 2, and entered number 1 makes 2 the next; the two
    // series are counted apart.
    set_cell(1, 1, 1, 1, "dat0003");
    set_cell(1, 2, 1, 3, "dat0003");
    set_cell(2, 1, 1, -1);
    std::int32_t entered = 0, transferred = 0;
    Lwfrei(entered, transferred);
    EXPECT_EQ(entered, 2);
    EXPECT_EQ(transferred, 2);
    // A copy of a transferred load renumbered takes the next free transferred number.
    Lwcopy(1, 1, 1, 1, 3, 1);
    EXPECT_EQ(lw_reference(1, 3, 1), "dat0003");
    Lwnum(1, 3, 1);
    EXPECT_EQ(Lwkind(1, 3, 1), 2);
    Lwcopy(2, 1, 1, 2, 2, 1);
    Lwnum(2, 2, 1);
    EXPECT_EQ(Lwkind(2, 2, 1), -2);
    Lwclr(1, 3, 1);
    EXPECT_EQ(Lwkind(1, 3, 1), 0);
    EXPECT_EQ(lw_reference(1, 3, 1), "");
    // Indices of 0 or less, or beyond the table, touch nothing.
    EXPECT_EQ(Lwkind(0, 1, 1), 0);
    EXPECT_EQ(Lwkind(6, 1, 1), 0);
    Lwclr(1, 0, 1);
    Lwcopy(1, 1, 1, 0, 1, 1);
    EXPECT_EQ(Lwkind(1, 1, 1), 1);
}

TEST_F(LoadTransfer, MarkersEndAtTheGivenColumn) {
    empty_table();
    // A transferred load shows V and its number, an entered one character 154 and its number, both
    // ending at column 10. The number 100000 leaves the field blank. The x characters show which
    // columns Lwmark has overwritten.
    set_cell(1, 1, 1, 12, "dat0003");
    set_cell(1, 1, 2, -7);
    set_cell(1, 1, 3, 100000);
    struct Case {
        int k;
        std::string expected;
    } cases[] = {
        {1, "       V12"},
        {2, std::string("        ") + static_cast<char>(154) + "7"},
        {3, "          "},
        {4, "xxxxxxxxxx"},  // empty cell: the text stays
    };
    for (const Case& c : cases) {
        std::string text(10, 'x');
        Lwmark(text, 10, 10, 1, 1, c.k);
        EXPECT_EQ(text, c.expected) << "column " << c.k;
    }
}

TEST_F(LoadTransfer, SavesInCellOrderAndLoadsByIndices) {
    empty_table();
    // The later cell is filled first, so the record order checked below comes from the save and
    // not from the order of entry.
    set_cell(2, 5, 1, -1, {}, 2.0, 12.5);
    set_cell(1, 1, 1, 1, "dat0003", 1.5, 0.0, 1, 2, 1);
    Lwsave(1);
    EXPECT_FALSE(lw_allocated());
    ASSERT_TRUE(messages.empty()) << messages.front();

    int count = 0;
    // The 1 selects reading, and count receives the number of records. With 0, as further down,
    // the caller gives the count and the records are written. Records are numbered from 0, and
    // LoadBindFree ends either use.
    ASSERT_EQ(xb::InitBindData(kPlan + "dat0001.016", 1, count), 0);
    ASSERT_EQ(count, 2);
    ASSERT_EQ(xb::LoadBindSerializeData(1), 0);
    xb::BindRecord first, second;
    ASSERT_EQ(xb::GetIBindStructData(0, first.bytes), 0);
    ASSERT_EQ(xb::GetIBindStructData(1, second.bytes), 0);
    xb::LoadBindFree();
    EXPECT_EQ(first.load_case(), 1);
    EXPECT_EQ(first.row(), 1);
    EXPECT_EQ(first.column(), 1);
    EXPECT_EQ(first.kind(), 1);
    EXPECT_EQ(second.load_case(), 2);
    EXPECT_EQ(second.row(), 5);
    EXPECT_EQ(second.column(), 1);
    EXPECT_EQ(second.kind(), -1);

    // Written in the reverse order, the records still land in their own cells.
    ASSERT_EQ(xb::InitBindData(kPlan + "dat0001.016", 0, count), 0);
    ASSERT_EQ(xb::SetIBindStructData(0, second.bytes), 0);
    ASSERT_EQ(xb::SetIPathName(0, ""), 0);
    ASSERT_EQ(xb::SetIBindStructData(1, first.bytes), 0);
    ASSERT_EQ(xb::SetIPathName(1, "dat0003"), 0);
    ASSERT_EQ(xb::LoadBindSerializeData(0), 0);
    xb::LoadBindFree();
    Lwinit(1, 5, 11, 7);
    EXPECT_EQ(Lwkind(1, 1, 1), 1);
    EXPECT_EQ(Lwkind(2, 5, 1), -1);
    EXPECT_EQ(lw_record(2, 5, 1)->value(), 12.5);
    // The reference now names the position; saved and loaded again it still resolves.
    EXPECT_EQ(lw_reference(1, 1, 1).substr(0, 9), "Stuetze 3");
    // Nothing was published until here, since the first part needs only the bindings. With the
    // file in place the value is 1.5 x 40 = 60, reached through the position's name.
    publish_column();
    Lwsave(1);
    Lwinit(1, 5, 11, 7);
    double v = 0.0;
    EXPECT_EQ(Lwvalue(v, 1, 1, 1), 0);
    EXPECT_DOUBLE_EQ(v, 60.0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(LoadTransfer, ValuesOfEnteredAndTransferredLoads) {
    publish_column();
    empty_table();
    set_cell(1, 1, 1, -1, {}, 2.0, 12.5);
    set_cell(1, 1, 2, 1, "dat0003", 1.5, 0.0, 1, 2, 1);
    // Component 2 of load 1 has no reaction: the call returns -2, leaves v alone and sends a
    // message. A position without a published file, like dat0002 below, yields kNotAvailable
    // instead.
    set_cell(1, 1, 3, 2, "dat0003", 1.0, 0.0, 1, 1, 2);  // not provided
    set_cell(1, 1, 4, 3, "dat0002", 1.0);                // publishes nothing
    double v = 0.0;
    Lwvalue(v, 1, 1, 1);
    EXPECT_DOUBLE_EQ(v, 25.0);
    Lwvalue(v, 1, 1, 2);
    EXPECT_DOUBLE_EQ(v, 60.0);  // 1.5 x 40
    EXPECT_TRUE(messages.empty());
    v = 7.0;
    EXPECT_EQ(Lwvalue(v, 1, 1, 3), -2);
    EXPECT_EQ(v, 7.0);
    ASSERT_EQ(messages.size(), 1u);
    // The compared part ends with the carriage return and the 22 characters of the sentence behind
    // it, 23 in all; what follows is not checked.
    EXPECT_EQ(messages[0].substr(0, messages[0].find('\r') + 23),
              "Error by Loadtransfer|LoadGetReactionValue\n\rIndex is out of range!");
    Lwvalue(v, 1, 1, 4);
    EXPECT_EQ(v, kNotAvailable);
    v = 5.0;
    Lwvalue(v, 1, 1, 5);  // empty cell
    EXPECT_EQ(v, 5.0);
}

TEST_F(LoadTransfer, DamagedBindFileIsMovedAsideAndTheBindingsSaved) {
    const std::string damaged = "ORVXB016 this is not a bind file";
    write_file(bind_file(), damaged);
    // An older .bad file must not block the move: it is replaced by the file found damaged now.
    write_file(bind_file() + ".bad", "an older damaged file");
    Lwinit(1, 5, 11, 7);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].substr(0, messages[0].find('\n')), "Error by Operation with Bind Data|Error \"2\"");
    EXPECT_TRUE(lw_allocated());
    set_cell(1, 1, 1, -1, {}, 1.0, 3.0);
    messages.clear();
    Lwsave(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Error \"5\""), std::string::npos);
    EXPECT_NE(messages[0].find("dat0001.016"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("dat0001.016.bad"), std::string::npos) << messages[0];
    EXPECT_EQ(read_file(bind_file() + ".bad"), damaged);
    // The bindings of the session reached the bind file, and the next save is clean.
    messages.clear();
    Lwinit(1, 5, 11, 7);
    EXPECT_EQ(Lwkind(1, 1, 1), -1);
    Lwsave(1);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(LoadTransfer, FailedSaveInModeThreeKeepsTheTables) {
    empty_table();
    set_cell(1, 1, 1, -1, {}, 1.0, 4.0);
    set_cell(1, 1, 2, 1, "dat0003");
    // Mode 3 saves and keeps the table. Here the save fails, and both the entered and the
    // transferred binding must still be there.
    Loadbind(3, "C:\\ORVALIS\\W1\\GONE\\dat0001.016");  // a folder that is not there
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Error \"8\""), std::string::npos) << messages[0];
    ASSERT_TRUE(lw_allocated());
    EXPECT_EQ(Lwkind(1, 1, 1), -1);
    EXPECT_EQ(Lwkind(1, 1, 2), 1);
}

// A reference is replaced by the position's name only where that name leads back to
// the same position; through save, reload and save again each binding keeps its source.
TEST_F(LoadTransfer, ReferencesKeepTheirSourceThroughSaveAndReload) {
    struct Case {
        const char* what;
        std::vector<std::string> names;  // positions 1, 2, 3 ...
        std::vector<int> publishing;     // position n publishes 10 x n
        const char* reference;
        std::string kept;                // the reference after the reload
        double value;
    } cases[] = {
        {"a unique name", {"Fundament 1", "Wand", "Stuetze 3"}, {3}, "dat0003", "Stuetze 3", 30.0},
        {"two positions of one name, the other publishes", {"Fundament 1", "Stuetze", "Stuetze"}, {3}, "dat0002",
         "dat0002", kNotAvailable},
        {"two positions of one name, this one publishes", {"Fundament 1", "Stuetze", "Stuetze"}, {3}, "dat0003",
         "Stuetze", 30.0},
        {"two publishers of one name", {"Fundament 1", "Stuetze", "Stuetze"}, {2, 3}, "dat0002", "dat0002", 20.0},
        {"a name with a backslash", {"Fundament 1", "", "A\\B"}, {3}, "dat0003", "dat0003", 30.0},
        {"a name with \"..\"", {"Fundament 1", "", ".."}, {3}, "dat0003", "dat0003", 30.0},
    };
    // Since position n publishes 10 x n, the value tells which position was reached. In the second
    // case both positions are called Stuetze and just number 3 publishes; had dat0002 been
    // replaced by the name, the load would take 30 from the wrong position instead of giving
    // kNotAvailable.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string plan;
        for (const std::string& name : c.names) {
            std::string row(400, ' ');
            row.replace(345, name.size(), name);
            row.replace(361, 5, "R.409");
            plan += row;
        }
        write_file(plan_host / "PLANN", plan);
        // Reaction files of the previous case would offer sources this case must not see. The old
        // bind file goes too, as empty_table needs it missing.
        for (int n = 1; n <= 3; ++n) fs::remove(plan_host / ("dat000" + std::to_string(n) + ".017"));
        for (int n : c.publishing) {
            xb::TransferData d;
            d.supports = {"A1"};
            d.loads = {"G"};
            d.components = {{"N", 1}};
            d.reactions[{1, 1, 1}] = 10.0 * n;
            ASSERT_EQ(xb::write_transfer_data(kPlan + "dat000" + std::to_string(n) + ".017", d), 0);
        }
        fs::remove(bind_file());
        empty_table();
        set_cell(1, 1, 1, 1, c.reference);
        // The first round saves the reference as set, the second the one that the reload put in
        // its place.
        for (int round = 1; round <= 2; ++round) {
            Lwsave(1);
            Lwinit(1, 5, 11, 7);
            EXPECT_EQ(trim(lw_reference(1, 1, 1)), c.kept) << "round " << round;
            double v = 0.0;
            Lwvalue(v, 1, 1, 1);
            EXPECT_EQ(v, c.value) << "round " << round;
        }
        EXPECT_TRUE(messages.empty()) << messages.front();
        messages.clear();
        Lwfree();
    }
}

TEST_F(LoadTransfer, BindingOutOfRangeIsSkipped) {
    int count = 3;
    ASSERT_EQ(xb::InitBindData(kPlan + "dat0001.016", 0, count), 0);
    // The table ends at load case 5 and row 11, so the first and third record lie outside. Each of
    // them costs one message, and the second, with kind -2, still reaches its cell.
    const int cells[3][3] = {{6, 1, 1}, {1, 1, 1}, {1, 12, 1}};
    for (int b = 0; b < 3; ++b) {
        xb::BindRecord r;
        r.set_load_case(cells[b][0]);
        r.set_row(cells[b][1]);
        r.set_column(cells[b][2]);
        r.set_kind(-(b + 1));
        ASSERT_EQ(xb::SetIBindStructData(b, r.bytes), 0);
        ASSERT_EQ(xb::SetIPathName(b, ""), 0);
    }
    ASSERT_EQ(xb::LoadBindSerializeData(0), 0);
    xb::LoadBindFree();
    Lwinit(1, 5, 11, 7);
    EXPECT_EQ(Lwkind(1, 1, 1), -2);
    ASSERT_EQ(messages.size(), 2u);
    for (const std::string& m : messages)
        EXPECT_EQ(m.substr(0, m.find("  ")), "Error by Operation with Bind Data|Error \"3\"\n\rIndex is out of range!");
}

TEST_F(LoadTransfer, BindingsFollowThePositionSave) {
    empty_table();
    set_cell(1, 1, 1, -1, {}, 1.0, 4.0);
    // With the position save locked, 3 writes nothing and keeps the table, and 0 writes nothing
    // and frees it.
    position_files().save_status = kSaveLocked;
    Lwbind(3);
    EXPECT_FALSE(fs::exists(bind_file()));
    EXPECT_TRUE(lw_allocated());
    Lwbind(0);
    EXPECT_FALSE(fs::exists(bind_file()));
    EXPECT_FALSE(lw_allocated());

    empty_table();
    set_cell(1, 1, 1, -1, {}, 1.0, 4.0);
    position_files().save_status = 0;
    // After a good save, 3 writes the file and keeps the table, whereas 2 frees it; the reload
    // shows that the binding is in the file.
    Lwbind(3);
    EXPECT_TRUE(fs::exists(bind_file()));
    EXPECT_TRUE(lw_allocated());
    Lwbind(2);
    EXPECT_FALSE(lw_allocated());
    Lwinit(1, 5, 11, 7);
    EXPECT_EQ(Lwkind(1, 1, 1), -1);
    // Without a current position nothing happens.
    compos().number = 0;
    Lwbind(2);
    EXPECT_TRUE(lw_allocated());
}

// The sample tree's frame position 12 publishes its support reactions: a load bound to
// it takes them.
TEST_F(LoadTransfer, TheSampleFramePositionPublishesItsSupportReactions) {
    const fs::path tree = root / "tree";
    ASSERT_EQ(orv::mask::testing::make_installed_tree(tree), "");
    // The same C: path now leads into the installed tree, so kPlan stays valid. The tree lies
    // under root and is removed with it.
    orv::win::set_drive('C', tree.string());
    empty_table();
    set_cell(1, 1, 1, 1, "dat0012", 2.0, 0.0, 2, 1, 1);  // support B, vertical
    double v = 0.0;
    EXPECT_EQ(Lwvalue(v, 1, 1, 1), 0);
    EXPECT_DOUBLE_EQ(v, 2.0 * 98.75);
    char name[xb::kPositionNameChars];
    EXPECT_GT(xb::Get_Position_Name(kPlan + "dat0012", name), 0);
    EXPECT_EQ(std::string(name, 14), "RAHMEN ACHSE 3");
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(LoadTransfer, ListingMatchesGolden) {
    // The listing mask as the programs find it installed.
    const fs::path tree = root / "tree";
    ASSERT_EQ(orv::mask::testing::make_installed_tree(tree), "");
    fs::create_directories(root / "ORVALIS" / "PRG");
    fs::copy_file(tree / "ORVALIS" / "druqx.msk", root / "ORVALIS" / "druqx.msk");
    char cwd[4096];
    // The listing runs with PRG as the working directory, one level below the mask file. The old
    // directory is restored before the golden file is used.
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir((root / "ORVALIS" / "PRG").c_str()), 0);
    publish_column();
    empty_table();
    set_cell(1, 1, 1, 1, "dat0003", 1.5, 0.0, 1, 2, 1);
    // In the listing, a reaction that is not provided raises no message, unlike a call of Lwvalue
    // for such a cell; the last check relies on it.
    set_cell(1, 2, 1, 2, "dat0003", 1.0, 0.0, 1, 1, 2);  // not provided
    set_cell(1, 3, 1, -1, {}, 2.0, 12.5);
    set_cell(2, 1, 1, 3, "dat0003", 1.0, 0.0, 1, 1, 1);
    set_cell(5, 4, 2, -2, {}, 1.0, 7.0);
    // The unit words come before the page reset that makes unit 10 current, and the file is opened
    // before lw_ausg writes to it.
    comdru().word[kListingUnit] = 10;
    comdru().word[kFirstListing] = 1;
    int result = 0;
    Zeilzn(12, 1, result, 0, "");
    ASSERT_TRUE(orv::io::open(10, "C:\\ORVALIS\\PRG\\LISTE", {}).ok());
    int count = -1;
    lw_ausg(count, 1);
    EXPECT_EQ(count, 0);  // load case 2 was filtered out
    lw_ausg(count, 0);
    EXPECT_EQ(count, 1);  // the cells of load case 5
    orv::io::close(10);
    set_current_listing_unit(0);
    const std::string got = read_file(root / "ORVALIS" / "PRG" / "LISTE");
    ASSERT_EQ(chdir(cwd), 0);
    const fs::path golden = fs::path(ORV_SOURCE_DIR) / "tests" / "masklib" / "services" / "loadxfer_listing.golden";
    // With ORV_WRITE_GOLDEN set, the golden file is replaced by the present output and the
    // comparison below proves nothing, so the new file has to be checked by eye.
    if (std::getenv("ORV_WRITE_GOLDEN")) write_file(golden, got);
    EXPECT_EQ(got, read_file(golden));
    EXPECT_TRUE(messages.empty());
}

}  // namespace
