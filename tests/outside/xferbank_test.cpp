/*
 * Tests the load transfer between plan positions: the binding lists (.016), the published
 * reactions (.017), the references that name a source position, and the check of a whole chain of
 * sources. The fixture builds a project on a temporary drive C with a plan of fixed-size rows, and
 * row n belongs to the files datNNNN. The library holds one current binding list, so a list is
 * opened, filled or read, and freed before the next one; transfer data is reached through a handle
 * instead. Most failures are answered with a negative status, and the tests also check that output
 * arguments and existing files are left in a defined state.
 */
#include "outside/xferbank.h"

#include "platform/io/pathtable.h"
#include "platform/win/filenames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace xb = orv::xferbank;

// Ends in a backslash so that a file name can be appended. Its 17 characters and the 7 of datNNNN
// give the length 24 expected below.
const std::string kPlan = "C:\\ORVALIS\\W1\\D1\\";

// A project W1 on drive C: with a plan of seven rows, the current plan folder in path
// slot 2, and the library's list and data released after each test.
class Xferbank : public ::testing::Test {
protected:
    void SetUp() override {
        // An array, not a literal, because mkdtemp overwrites the X characters in place.
        char pattern[] = "/tmp/xferbank-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        plan_host = root / "ORVALIS" / "W1" / "D1";
        fs::create_directories(plan_host);
        orv::win::set_drive('C', root.string());
        // References without a folder are looked up in the plan folder of this slot.
        const int slot = 2, length = static_cast<int>(kPlan.size());
        orv::io::Setpfd(slot, length, kPlan);
        // Row 2 is free; rows 6 and 7 share a name; row 4 is named like a data file.
        write_plan(plan_host, {{"FUNDAMENT 1", "R.409"},
                               {"", ""},
                               {"St\x81tze 3", "R.418"},  // OEM "Stütze 3"
                               {"dat0005", "R.409"},
                               {"Wand 5", "R.418"},
                               {"Doppelt", "R.409"},
                               {"Doppelt", "R.418"}});
        // Lies in W1, one level above the plan. The first line is the project name in the OEM set;
        // the second must not appear in any result.
        write_file(plan_host.parent_path() / "$.NAM", "B\x81rohaus Meier\r\nzweite Zeile\r\n");
    }
    void TearDown() override {
        // Frees the list even when a test stopped early, so the next test does not start with it.
        xb::LoadBindFree();
        orv::io::path_table() = orv::io::PathTable{};
        std::error_code ec;
        // A test may have taken write permission from the folder, and its files could not be
        // removed then. Errors are ignored, as the folder may be incomplete after a failed SetUp.
        fs::permissions(plan_host, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }

    struct Row {
        std::string name, code;
    };
    // Builds the plan as 400-byte rows without separators: a text at byte 245, the name at 345 and
    // the program code at 361. Each replacement covers as many blanks as it writes, so the row
    // keeps its length as long as a name has no more than 16 characters.
    static void write_plan(const fs::path& folder, const std::vector<Row>& rows) {
        std::string all;
        for (const Row& r : rows) {
            std::string row(400, ' ');
            row.replace(245, 12, "Positionstxt");
            row.replace(345, r.name.size(), r.name);
            row.replace(361, r.code.size(), r.code);
            all += row;
        }
        write_file(folder / "PLANN", all);
    }
    static void write_file(const fs::path& p, const std::string& text) {
        // Binary mode keeps the bytes as given, which the size and offset checks depend on.
        std::ofstream out(p, std::ios::binary);
        out << text;
    }
    static std::string read_file(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A positive kind takes its value from the position named by reference, and value holds the
    // figure last taken. A negative kind has no source and value is its own load.
    struct Binding {
        int kind = 1;
        std::string reference;
        int support = 1, load = 1, component = 1;
        double factor = 1.0;
        double value = 0.0;
        // The cell of the load table: load case, row and column, as save_list hands them on.
        int i = 1, j = 1, k = 1;
    };
    // Saves bindings the way the load-transfer table does.
    static int save_list(const std::string& file, const std::vector<Binding>& bindings) {
        int count = static_cast<int>(bindings.size());
        // Mode 0 opens a new list with count entries; a failure ends the save before any entry is
        // set.
        if (int st = xb::InitBindData(file, 0, count)) return st;
        for (std::size_t b = 0; b < bindings.size(); ++b) {
            xb::BindRecord r;
            const Binding& x = bindings[b];
            r.set_load_case(x.i);
            r.set_row(x.j);
            r.set_column(x.k);
            r.set_kind(x.kind);
            r.set_support(x.support);
            r.set_load(x.load);
            r.set_component(x.component);
            r.set_factor(x.factor);
            r.set_value(x.value);
            // The reference and the record are stored separately under the same index, which
            // counts from 0.
            EXPECT_EQ(xb::SetIPathName(static_cast<int>(b), x.reference), 0);
            EXPECT_EQ(xb::SetIBindStructData(static_cast<int>(b), r.bytes), 0);
        }
        // The entries reach the file here. The status is kept because the list must be freed on
        // failure too.
        const int st = xb::LoadBindSerializeData(0);
        xb::LoadBindFree();
        return st;
    }
    struct Loaded {
        int status = 0;
        std::vector<xb::BindRecord> records;
        std::vector<std::string> references;
    };
    static Loaded load_list(const std::string& file) {
        Loaded l;
        int count = -1;
        // Mode 1 takes the count from the file and overwrites the -1. The entries themselves need
        // the second call, which an empty list skips.
        l.status = xb::InitBindData(file, 1, count);
        if (l.status == 0 && count > 0) l.status = xb::LoadBindSerializeData(1);
        for (int b = 0; l.status == 0 && b < count; ++b) {
            xb::BindRecord r;
            char ref[260];
            EXPECT_EQ(xb::GetIBindStructData(b, r.bytes), 0);
            EXPECT_EQ(xb::GetIPathName(b, ref), 0);
            l.records.push_back(r);
            l.references.emplace_back(ref);
        }
        // Also runs when the load failed, so a list never stays open after the helper.
        xb::LoadBindFree();
        return l;
    }

    // A source publishing two supports, one load case and the components N and My.
    static xb::TransferData column_data(double n11) {
        // Reactions are keyed by support, load case and component, each counted from 1. Three of
        // the four combinations are filled; the gap lets tests tell a missing reaction from an
        // index out of range.
        xb::TransferData d;
        d.supports = {"Achse A", "Achse B"};
        d.loads = {"LF 1 g+q"};
        // The number beside each component name is its unit, which LoadGetReactionName returns.
        d.components = {{"N", 1}, {"My", 2}};
        d.reactions[{1, 1, 1}] = n11;
        d.reactions[{1, 1, 2}] = -12.25;
        d.reactions[{2, 1, 1}] = 80.0;  // (2, 1, 2) is not provided
        return d;
    }

    // The binding list of position n: what it takes from others. data(n) is the counterpart, what
    // it publishes.
    std::string bind(int n) const {
        char b[32];
        std::snprintf(b, sizeof b, "dat%04d.016", n);
        return kPlan + b;
    }
    std::string data(int n) const {
        char b[32];
        std::snprintf(b, sizeof b, "dat%04d.017", n);
        return kPlan + b;
    }
    // The real path behind a file in the plan folder, for changing or inspecting it without the
    // library.
    fs::path host(const std::string& name) const { return plan_host / name; }

    fs::path root;
    fs::path plan_host;
};

// Gives n bytes in all: the text, blanks up to n - 1, then a NUL. "Achse B" with 17 becomes 7
// letters, 9 blanks and the NUL. A longer text would be cut.
std::string padded(std::string s, std::size_t n) {
    s.resize(n - 1, ' ');
    return s + '\0';
}

// ---------------------------------------------------------------------------------
// Binding record and binding list

TEST(XferbankRecord, FieldsLieAtTheirBytes) {
    // The record is written to disk as these bytes, so a field that moved would make existing
    // lists unreadable even though the getters and setters still agreed with each other.
    xb::BindRecord r;
    r.set_load_case(2);
    r.set_row(5);
    r.set_column(1);
    r.set_kind(-7);
    r.set_support(3);
    r.set_factor(2.0);
    r.set_value(12.5);
    r.set_further(1, 0x11);
    r.set_further(2, 0x22);
    r.set_further(3, 0x33);
    const unsigned char* b = r.bytes;
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(b[4], 5);
    EXPECT_EQ(b[8], 1);
    // -7 is F9 FF FF FF in little-endian two's complement. The comparison takes a length because
    // the doubles below contain zero bytes.
    EXPECT_EQ(std::memcmp(b + 12, "\xF9\xFF\xFF\xFF", 4), 0);
    EXPECT_EQ(b[16], 3);
    // 2.0 = 0x4000000000000000, 12.5 = 0x4029000000000000, little-endian
    EXPECT_EQ(std::memcmp(b + 32, "\0\0\0\0\0\0\0\x40", 8), 0);
    EXPECT_EQ(std::memcmp(b + 40, "\0\0\0\0\0\0\x29\x40", 8), 0);
    EXPECT_EQ(b[52], 0x11);
    // The further bytes are not in numerical order: number 2 lies at 60 and number 3 at 56.
    EXPECT_EQ(b[60], 0x22);
    EXPECT_EQ(b[56], 0x33);
    EXPECT_EQ(r.kind(), -7);
    EXPECT_EQ(r.further(3), 0x33);
}

TEST_F(Xferbank, BindListRoundTripKeepsRecordsAndReferencesByIndex) {
    const std::string file = bind(1);
    // One binding with a source and one with its own load and no reference, so an empty reference
    // has to survive as well.
    ASSERT_EQ(save_list(file, {{.kind = 1, .reference = "dat0003", .factor = 1.5, .i = 1, .j = 1, .k = 1},
                               {.kind = -2, .reference = "", .factor = 2.0, .value = 12.5, .i = 2, .j = 5, .k = 1}}),
              0);
    const std::string bytes = read_file(host("dat0001.016"));
    // A header of 32 bytes, then 64 for the record and 260 for the reference of each binding: 680
    // for two.
    ASSERT_EQ(bytes.size(), 32u + 2 * (64 + 260));
    EXPECT_EQ(bytes.substr(0, 8), "ORVXB016");

    int count = -1;
    ASSERT_EQ(xb::InitBindData(file, 1, count), 0);
    EXPECT_EQ(count, 2);
    xb::BindRecord r;
    // Opening supplies the count alone; until the entries are read, an index that will be valid is
    // still refused.
    EXPECT_EQ(xb::GetIBindStructData(0, r.bytes), -2) << "available only after the read";
    ASSERT_EQ(xb::LoadBindSerializeData(1), 0);
    ASSERT_EQ(xb::GetIBindStructData(1, r.bytes), 0);
    EXPECT_EQ(r.kind(), -2);
    EXPECT_EQ(r.load_case(), 2);
    EXPECT_EQ(r.row(), 5);
    EXPECT_DOUBLE_EQ(r.factor() * r.value(), 25.0);
    char ref[260];
    // The filling makes sure that the NUL found in the last byte was written by the call.
    std::memset(ref, 'x', sizeof ref);
    ASSERT_EQ(xb::GetIPathName(0, ref), 0);
    EXPECT_EQ(std::string(ref), "dat0003");
    EXPECT_EQ(ref[259], '\0');
    // The nearest values outside the valid indexes 0 and 1.
    for (int bad : {-1, 2}) {
        EXPECT_EQ(xb::GetIBindStructData(bad, r.bytes), -2);
        EXPECT_EQ(xb::GetIPathName(bad, ref), -2);
        EXPECT_EQ(xb::SetIPathName(bad, "x"), -2);
    }
    // The field has 260 bytes, so a text of 260 characters would leave no room for its NUL.
    EXPECT_EQ(xb::SetIPathName(0, std::string(260, 'a')), -2);
    xb::LoadBindFree();
    // After the list is freed an index is out of range (-2), but writing fails as a file error
    // (-4).
    EXPECT_EQ(xb::GetIBindStructData(0, r.bytes), -2);
    EXPECT_EQ(xb::LoadBindSerializeData(0), -4) << "no list to write";

    // The empty file the program creates before its first save is a list without bindings.
    write_file(host("dat0002.016"), "");
    // Set to -1 so that the 0 must come from the call.
    count = -1;
    EXPECT_EQ(xb::InitBindData(bind(2), 1, count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(Xferbank, DamagedBindFileIsRefusedWithItsStatusAndStaysAsItIs) {
    ASSERT_EQ(save_list(bind(1), {{.reference = "dat0003"}, {.kind = 2, .reference = "Wand 5"}}), 0);
    // A sound file of 680 bytes; each case changes it in one respect or puts something else in its
    // place.
    const std::string good = read_file(host("dat0001.016"));
    struct Case {
        const char* what;
        int status;
        std::string bytes;
    };
    // Changes one byte of a copy. In the header, the version starts at 8, the count at 12 with its
    // high byte at 15, and the record size at 16. Count 3 would need 1004 bytes and count 1 only
    // 356, so neither fits the 680. Byte 98 is the third letter of the first reference, where
    // sizes and counts still agree and the contents themselves must be checked.
    auto with = [&](std::size_t at, char c) {
        std::string b = good;
        b[at] = c;
        return b;
    };
    const std::vector<Case> cases = {
        {"truncated in the header", -2, good.substr(0, 20)},
        {"truncated in a binding", -2, good.substr(0, 100)},
        {"last byte missing", -2, good.substr(0, good.size() - 1)},
        {"a byte too many", -2, good + '\0'},
        {"count 3", -2, with(12, 3)},
        {"count 1", -2, with(12, 1)},
        {"negative count", -2, with(15, '\xFF')},
        {"a reference byte changed", -2, with(32 + 64 + 2, 'X')},
        {"version 2", -3, with(8, 2)},
        {"another format", -3, "LISTE\nzwei Zeilen\n"},
        {"other record size", -3, with(16, 65)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(host("dat0001.016"), c.bytes);
        // A count of 99 would send a caller through entries that do not exist, so it has to be
        // reset to 0 on refusal.
        int count = 99;
        EXPECT_EQ(xb::InitBindData(bind(1), 1, count), c.status);
        EXPECT_EQ(count, 0);
        EXPECT_NE(xb::last_error().find("dat0001.016"), std::string::npos) << xb::last_error();
        // A refused file leaves no list open, so the reading step finds nothing to read.
        EXPECT_EQ(xb::LoadBindSerializeData(1), -4);
        xb::BindRecord r;
        EXPECT_EQ(xb::GetIBindStructData(0, r.bytes), -2);
        // Refusing must not repair or empty the file.
        EXPECT_EQ(read_file(host("dat0001.016")), c.bytes);
    }
    int count = 99;
    // A missing file is an error, unlike the empty one that counts as a list without bindings.
    EXPECT_EQ(xb::InitBindData(bind(9), 1, count), -4) << "missing";
    EXPECT_EQ(count, 0);
}

TEST_F(Xferbank, FailedWriteLeavesTheOldFile) {
    ASSERT_EQ(save_list(bind(1), {{.reference = "dat0003"}}), 0);
    const std::string before = read_file(host("dat0001.016"));
    // Only the file is protected while its folder stays writable, so replacing the file by a
    // rename would still be possible on the host. The library must respect the file's own mode.
    fs::permissions(host("dat0001.016"), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(save_list(bind(1), {}), -4) << "write-protected file";
    EXPECT_EQ(read_file(host("dat0001.016")), before);

    EXPECT_EQ(save_list(kPlan + "FEHLT\\dat0001.016", {}), -4) << "missing folder";
    // Position 4 has no list yet, so here the folder alone can prevent the write, and no partial
    // file may appear. TearDown gives the permission back.
    fs::permissions(plan_host, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(save_list(bind(4), {}), -4) << "write-protected folder";
    EXPECT_FALSE(fs::exists(host("dat0004.016")));
}

// ---------------------------------------------------------------------------------
// Transfer data

TEST_F(Xferbank, TransferDataRoundTrip) {
    ASSERT_EQ(xb::write_transfer_data(data(3), column_data(120.5)), 0);
    xb::Handle h = 0;
    // Success gives a handle other than 0; the later queries all take it.
    ASSERT_EQ(xb::LoadSerializeData(1, data(3), h), 0);
    ASSERT_NE(h, 0);
    double v = 0;
    EXPECT_EQ(xb::LoadGetReactionValue(1, 1, 1, v, h), 0);
    EXPECT_EQ(v, 120.5);
    EXPECT_EQ(xb::LoadGetReactionValue(1, 1, 2, v, h), 0);
    EXPECT_EQ(v, -12.25);
    // A mark for the failing calls: v must still be 7 after them, so a caller's value is never
    // replaced by a made-up one.
    v = 7.0;
    EXPECT_EQ(xb::LoadGetReactionValue(2, 1, 2, v, h), -2) << "not provided";
    EXPECT_EQ(xb::LoadGetReactionValue(3, 1, 1, v, h), -2);
    EXPECT_EQ(xb::LoadGetReactionValue(0, 1, 1, v, h), -2);
    EXPECT_EQ(v, 7.0);

    char name[17];
    // Answers the length without the padding, 7 for "Achse B", while the buffer always gets 16
    // characters and a NUL.
    EXPECT_EQ(xb::LoadGetSupportName(2, name, h), 7);
    EXPECT_EQ(std::string(name, 17), padded("Achse B", 17));
    EXPECT_EQ(xb::LoadGetLoadName(1, name, h), 8);
    EXPECT_EQ(std::string(name), padded("LF 1 g+q", 17).substr(0, 16));
    // Just one load case is published, so the second has no name.
    EXPECT_LT(xb::LoadGetLoadName(2, name, h), 0);
    std::int32_t unit = 0;
    // The result is the length of the name, and the unit comes back through the argument; that
    // both are 2 here is chance.
    EXPECT_EQ(xb::LoadGetReactionName(1, 1, 2, unit, name, h), 2);
    EXPECT_EQ(unit, 2);
    EXPECT_EQ(std::string(name, 2), "My");
    EXPECT_LT(xb::LoadGetReactionName(1, 1, 3, unit, name, h), 0);
    // The handle is void from here on, and queries with it answer -4 rather than the -2 of a bad
    // index.
    xb::LoadFreeData(h);
    EXPECT_EQ(xb::LoadGetReactionValue(1, 1, 1, v, h), -4);
    EXPECT_EQ(xb::LoadGetSupportName(1, name, h), -4);

    // No file, or a file without reactions: the source holds no data.
    h = 5;
    EXPECT_EQ(xb::LoadSerializeData(1, data(5), h), 0);
    EXPECT_EQ(h, 0);
    // Names without a single reaction count as no data, although the file itself is valid.
    xb::TransferData empty;
    empty.supports = {"A"};
    ASSERT_EQ(xb::write_transfer_data(data(5), empty), 0);
    EXPECT_EQ(xb::LoadSerializeData(1, data(5), h), 0);
    EXPECT_EQ(h, 0);

    // Only the ".017" file of a position is transfer data.
    EXPECT_EQ(xb::LoadSerializeData(1, bind(3), h), -4);
    EXPECT_EQ(xb::LoadSerializeData(1, ".017", h), -4);
    // Leads to the same file as the plain path, but a path with .. is refused whatever it points
    // to.
    EXPECT_EQ(xb::LoadSerializeData(1, kPlan + "..\\D1\\dat0003.017", h), -4);
    EXPECT_EQ(h, 0);

    xb::TransferData bad = column_data(1.0);
    // 17 characters, one more than a name may have.
    bad.loads[0] = "a load name of 17";
    EXPECT_EQ(xb::write_transfer_data(data(6), bad), -2);
    bad = column_data(1.0);
    // Load case 2 has no name in the list, so the reaction would refer to nothing. Both checks
    // come before writing, and no file is created.
    bad.reactions[{1, 2, 1}] = 1.0;
    EXPECT_EQ(xb::write_transfer_data(data(6), bad), -2);
    EXPECT_FALSE(fs::exists(host("dat0006.017")));
}

TEST_F(Xferbank, DamagedTransferDataIsRefusedWithItsStatus) {
    ASSERT_EQ(xb::write_transfer_data(data(3), column_data(120.5)), 0);
    const std::string good = read_file(host("dat0003.017"));
    // 32 + 2 x 16 + 16 + 2 x 20 + 4 x 9
    ASSERT_EQ(good.size(), 156u);
    auto with = [&](std::size_t at, char c) {
        std::string b = good;
        b[at] = c;
        return b;
    };
    const std::vector<std::pair<int, std::string>> cases = {
        {-2, good.substr(0, 150)},  {-2, good.substr(0, 10)}, {-2, with(12, 3)},
        {-2, with(20, 3)},          {-2, with(130, 'x')},     {-2, with(good.size() - 1, 1)},
        {-3, with(8, 0)},           {-3, std::string("ORVXB016") + good.substr(8)},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        write_file(host("dat0003.017"), cases[i].second);
        // As with the binding list, a refused file must not leave an old handle behind.
        xb::Handle h = 9;
        EXPECT_EQ(xb::LoadSerializeData(1, data(3), h), cases[i].first);
        EXPECT_EQ(h, 0);
        EXPECT_NE(xb::last_error().find("dat0003.017"), std::string::npos);
    }
}

// ---------------------------------------------------------------------------------
// Source references

TEST_F(Xferbank, ReferenceFormsNameTheirPosition) {
    ASSERT_EQ(xb::write_transfer_data(data(7), column_data(1.0)), 0);  // the second "Doppelt" publishes
    // The 8 characters of the name, 8 blanks and a NUL: the 17-character form that
    // Get_Position_Name produces.
    const std::string lwinit_form = std::string("St\xFCtze 3") + std::string(8, ' ') + '\0';
    const std::vector<std::pair<std::string, std::string>> accepted = {
        {kPlan + "dat0003", "dat0003"},
        {kPlan + "dat0003.017", "dat0003"},
        {"c:\\orvalis\\w1\\d1\\DAT0003.016", "dat0003"},
        {"dat0003", "dat0003"},
        {"dat0002", "dat0002"},              // a free row still has its data file name
        {"St\xFCtze 3", "dat0003"},          // the Windows-set name of the plan's OEM name
        {kPlan + "St\xFCtze 3   ", "dat0003"},
        {lwinit_form, "dat0003"},
        {kPlan + "Wand 5", "dat0005"},
        {"Doppelt", "dat0007"},
    };
    for (const auto& [text, base] : accepted) {
        SCOPED_TRACE(text);
        char name[260];
        const int n = xb::Get_Position_File(text, name);
        // The folder is added to short references and the extension is dropped, so every form ends
        // as the same 24 characters.
        EXPECT_EQ(n, 24);
        EXPECT_EQ(std::string(name), kPlan + base);
    }
    const std::vector<std::string> refused = {
        "sub\\dat0003",
        kPlan + "sub\\dat0003",
        "..\\W2\\D1\\dat0001",
        kPlan + "..\\D1\\dat0003",
        "..",
        kPlan,
        "",
        "St\x81tze 3",   // OEM, not the Windows set
        "Unbekannt",
        "dat0005",       // position 4 bears this name
        "dat0000",
        "C:\\ORVALIS\\W2\\D1\\dat0001",  // no plan there
        "W1\\D1\\dat0003",
    };
    // The folder exists but has no PLANN, so the refusal of W2 is due to the missing plan and not
    // to a missing folder.
    fs::create_directories(root / "ORVALIS" / "W2" / "D1");
    for (const std::string& text : refused) {
        SCOPED_TRACE(text);
        char name[260];
        // The filling proves that a refused call empties the name instead of leaving old text.
        std::memset(name, 'x', sizeof name);
        EXPECT_EQ(xb::Get_Position_File(text, name), -4);
        EXPECT_EQ(name[0], '\0');
        char pos[17];
        EXPECT_EQ(xb::Get_Position_Name(text, pos), -4);
    }
    // Neither or both of two positions of one name publishing: the name is refused.
    fs::remove(host("dat0007.017"));
    char name[260];
    EXPECT_EQ(xb::Get_Position_File("Doppelt", name), -4);
    ASSERT_EQ(xb::write_transfer_data(data(6), column_data(1.0)), 0);
    ASSERT_EQ(xb::write_transfer_data(data(7), column_data(1.0)), 0);
    EXPECT_EQ(xb::Get_Position_File("Doppelt", name), -4);

    // Another plan folder is reached by its full path.
    write_plan(root / "ORVALIS" / "W2" / "D1", {{"ANDERE 1", "R.409"}});
    EXPECT_EQ(xb::Get_Position_File("C:\\ORVALIS\\W2\\D1\\ANDERE 1", name), 24);
    EXPECT_EQ(std::string(name), "C:\\ORVALIS\\W2\\D1\\dat0001");
}

TEST_F(Xferbank, PositionNameIsTheWindowsSetNameOfThePlanRow) {
    // The lengths include the closing NUL: 16 characters of name, 7 of program code and 49 for
    // each text.
    char name[17], kind[8], t1[50], t2[50];
    // The extension of the reference is ignored. The result is the length of the name without
    // padding, and the OEM 0x81 becomes 0xFC.
    EXPECT_EQ(xb::Get_Position_Name(kPlan + "dat0003.017", name, kind, t1, t2), 8);
    EXPECT_EQ(std::string(name, 17), padded("St\xFCtze 3", 17));
    EXPECT_EQ(std::string(kind, 8), padded("R.418", 8));
    EXPECT_EQ(std::string(t1, 50), padded("Positionstxt", 50));
    EXPECT_EQ(std::string(t2, 50), padded("", 50));
    EXPECT_EQ(xb::Get_Position_Name("FUNDAMENT 1", name), 11);
    // Row 2 has a file name but no position name, so the same reference that Get_Position_File
    // accepts is refused here.
    EXPECT_EQ(xb::Get_Position_Name("dat0002", name), -4) << "free row";
    EXPECT_EQ(xb::Get_Position_Name("dat0008", name), -4) << "beyond the plan";
    // After a refusal the buffer holds blanks and a NUL, where Get_Position_File leaves an empty
    // text.
    EXPECT_EQ(std::string(name, 17), padded("", 17));
}

TEST_F(Xferbank, BindingResolvesAfterSaveLoadAndSaveAgain) {
    ASSERT_EQ(xb::write_transfer_data(data(3), column_data(120.5)), 0);
    // As the dialog left it: the data-file base name.
    ASSERT_EQ(save_list(bind(1), {{.kind = 1, .reference = "dat0003", .factor = 1.5}}), 0);
    // The first round turns dat0003 into the padded position name; the second has to resolve that
    // padded name again. Both forms must lead to the same position or a saved table would lose its
    // source on reopening.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        Loaded l = load_list(bind(1));
        ASSERT_EQ(l.status, 0);
        ASSERT_EQ(l.references.size(), 1u);
        // The table's start replaces the reference by the position's 17-character name.
        char name[17];
        ASSERT_GT(xb::Get_Position_Name(l.references[0], name), 0);
        const std::string replaced(name, 17);
        ASSERT_EQ(save_list(bind(1), {{.kind = 1, .reference = replaced, .factor = 1.5}}), 0);
    }
    Loaded l = load_list(bind(1));
    ASSERT_EQ(l.references.size(), 1u);
    // The blanks and NUL of the 17-character form are gone after the load.
    EXPECT_EQ(l.references[0], "St\xFCtze 3");
    char file[260];
    const int n = xb::Get_Position_File(kPlan + l.references[0], file);
    ASSERT_EQ(n, 24);
    xb::Handle h = 0;
    // The position file comes without an extension, so the caller adds the one for transfer data.
    ASSERT_EQ(xb::LoadSerializeData(1, std::string(file, static_cast<std::size_t>(n)) + ".017", h), 0);
    double v = 0;
    ASSERT_EQ(xb::LoadGetReactionValue(1, 1, 1, v, h), 0);
    xb::LoadFreeData(h);
    // 1.5 x 120.5: the factor survived the saves and the value comes from the source.
    EXPECT_DOUBLE_EQ(l.records[0].factor() * v, 180.75);
}

// ---------------------------------------------------------------------------------
// The chain check: 1 (own) takes from 3, 3 takes from 5.

class XferbankChain : public Xferbank {
protected:
    void SetUp() override {
        // The plan and drive must exist before the lists can be written.
        Xferbank::SetUp();
        ASSERT_EQ(xb::write_transfer_data(data(5), column_data(40.0)), 0);
        ASSERT_EQ(xb::write_transfer_data(data(3), column_data(120.5)), 0);
        // Each stored value equals what its source publishes: 120.5 is support 1 and 80.0 support
        // 2 of position 3, both for component N. The first binding has its own load and nothing to
        // compare.
        own = {{.kind = -1, .reference = "", .factor = 2.0, .value = 12.5},
               {.kind = 1, .reference = "St\xFCtze 3", .value = 120.5},
               {.kind = 2, .reference = "dat0003", .support = 2, .value = 80.0, .j = 2}};
        // Takes My of support 1 from position 5, so the 40.0 published there is used by no
        // binding.
        third = {{.kind = 1, .reference = "Wand 5", .component = 2, .value = -12.25}};
        write();
    }
    // Saves both lists again; a test that changes own or third has to call it before check.
    void write() {
        ASSERT_EQ(save_list(bind(1), own), 0);
        ASSERT_EQ(save_list(bind(3), third), 0);
    }
    // p1 names the file at the source of the trouble and p2 the one that depends on it. With code
    // 0 both are empty.
    struct Answer {
        int code;
        std::string p1, p2;
    };
    Answer check() {
        char p1[260], p2[260];
        // The filling shows that the check writes both paths itself, even when it has nothing to
        // report.
        std::memset(p1, 'x', sizeof p1);
        std::memset(p2, 'x', sizeof p2);
        const int code = xb::CheckTree(bind(1) + '\0', p1, p2);
        EXPECT_EQ(p1[259], '\0');
        return {code, p1, p2};
    }
    std::vector<Binding> own, third;
};

TEST_F(XferbankChain, InOrderWhenEveryStoredValueIsCurrent) {
    const Answer a = check();
    EXPECT_EQ(a.code, 0);
    EXPECT_EQ(a.p1, "");
    EXPECT_EQ(a.p2, "");
}

TEST_F(XferbankChain, StaleValuesAreReportedMostUpstreamFirst) {
    // The source still publishes 120.5, so the stored 100.0 is out of date.
    own[1].value = 100.0;
    write();
    Answer a = check();
    EXPECT_EQ(a.code, -13);
    EXPECT_EQ(a.p1, data(3));
    EXPECT_EQ(a.p2, bind(1));

    // Now both links are stale, -12.0 against -12.25 further up. The report moves to the link from
    // 5 to 3, because recalculating 3 may change what position 1 takes from it.
    third[0].value = -12.0;
    write();
    a = check();
    EXPECT_EQ(a.code, -13);
    EXPECT_EQ(a.p1, data(5));
    EXPECT_EQ(a.p2, bind(3));
}

TEST_F(XferbankChain, CirclesAreFound) {
    // 5 takes from the own position: 1 <- 3 <- 5 <- 1.
    ASSERT_EQ(save_list(bind(5), {{.kind = 1, .reference = "FUNDAMENT 1"}}), 0);
    Answer a = check();
    // -10 stands for a circle through the position being checked; p1 is the list that closes it.
    EXPECT_EQ(a.code, -10);
    EXPECT_EQ(a.p1, bind(5));
    EXPECT_EQ(a.p2, bind(1));

    // 5 takes from 3: a circle the own position only hangs from.
    ASSERT_EQ(save_list(bind(5), {{.kind = 1, .reference = "dat0003"}}), 0);
    a = check();
    // -12 stands for a circle further up, 3 <- 5 <- 3. Following it without noting the visited
    // positions would never end, since position 1 is not met again.
    EXPECT_EQ(a.code, -12);
    EXPECT_EQ(a.p1, bind(5));
    EXPECT_EQ(a.p2, data(3));

    // Breaks the circle from before, so the new one, position 1 taking from itself, is the only
    // one left.
    fs::remove(host("dat0005.016"));
    own.push_back({.kind = 3, .reference = "dat0001"});
    write();
    a = check();
    EXPECT_EQ(a.code, -10);
    EXPECT_EQ(a.p1, bind(1));
}

TEST_F(XferbankChain, UnusableSourcesAreNamed) {
    struct Case {
        const char* what;
        // Runs after the fresh SetUp. The lambdas call host() at that moment and so reach the new
        // temporary folder, while p1 and p2 can be computed beforehand because they are C: paths
        // that stay the same.
        std::function<void()> damage;
        std::string p1, p2;
    };
    const std::vector<Case> cases = {
        {"source without transfer data", [&] { fs::remove(host("dat0005.017")); }, data(5), bind(3)},
        {"damaged transfer data", [&] { write_file(host("dat0005.017"), "ORVXD017"); }, data(5), bind(3)},
        {"reaction not provided",
         [&] {
             own[2].component = 2;  // (2, 1, 2) is not published
             write();
         },
         data(3), bind(1)},
        {"reference to a deleted position",
         [&] {
             // The plan has no such name. The reference cannot be turned into a file, so p1 shows
             // the folder with the text as it was stored.
             own[1].reference = "Gel\xF6scht";
             write();
         },
         kPlan + "Gel\xF6scht", bind(1)},
        {"damaged bind file upstream", [&] { write_file(host("dat0003.016"), "ORVXB016xx"); }, bind(3), bind(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework calls the pair once around the whole test; calling it here keeps one
        // case's damage from reaching the next, and the final TearDown still clears the last
        // chain.
        TearDown();  // a fresh chain for each case
        SetUp();
        c.damage();
        const Answer a = check();
        EXPECT_EQ(a.code, -4);
        EXPECT_EQ(a.p1, c.p1);
        EXPECT_EQ(a.p2, c.p2);
    }
}

TEST_F(XferbankChain, AnotherProductsSourceIsToBeCalculatedFirst) {
    // Position 5 becomes another product's (kind "C") or stays this family's.
    auto source_kind = [&](const std::string& code) {
        // Just the program code of row 5 varies; the other names stay as the bindings need them.
        write_plan(plan_host, {{"FUNDAMENT 1", "R.409"}, {"", ""}, {"St\x81tze 3", "R.418"}, {"dat0005", "R.409"},
                               {"Wand 5", code}});
    };
    // The input record of 5 saved an hour after (or before) its transfer data.
    auto input_after_data = [&](int seconds) {
        write_file(host("dat0005.001"), "input");
        // The input's time is set relative to the data's, so the order is certain even if both
        // files were written within one clock tick.
        const auto t = fs::last_write_time(host("dat0005.017"));
        fs::last_write_time(host("dat0005.001"), t + std::chrono::seconds(seconds));
    };
    struct Case {
        const char* what;
        std::string code;
        std::function<void()> change;
        // For a source of kind C, missing, empty or outdated data gives -11, a request to
        // calculate it first. For this family the file times are not judged, and missing data is
        // the plain -4.
        int answer;
    };
    const std::vector<Case> cases = {
        {"kind C, data newer than the input", "C.100", [&] { input_after_data(-3600); }, 0},
        {"kind C, input newer than the data", "C.100", [&] { input_after_data(3600); }, -11},
        {"kind C, nothing published", "C.100", [&] { fs::remove(host("dat0005.017")); }, -11},
        {"kind C, data without reactions", "C.100",
         [&] { ASSERT_EQ(xb::write_transfer_data(data(5), xb::TransferData{}), 0); }, -11},
        {"this family, input newer than the data", "R.418", [&] { input_after_data(3600); }, 0},
        {"this family, nothing published", "R.418", [&] { fs::remove(host("dat0005.017")); }, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // Must follow SetUp, which writes the plan with R.418 for row 5.
        source_kind(c.code);
        c.change();
        const Answer a = check();
        EXPECT_EQ(a.code, c.answer);
        if (c.answer != 0) {
            // The place is the same for both codes: the data of 5, needed by the list of 3.
            EXPECT_EQ(a.p1, data(5));
            EXPECT_EQ(a.p2, bind(3));
        }
    }
}

// ---------------------------------------------------------------------------------
// Names along the project tree, programs, status texts, the manager signal

TEST_F(Xferbank, ProjectTreeNamesFromADataFileNameOrAPath) {
    // A data file, the folder with and without its backslash, and a position name that relies on
    // path slot 2. All must lead to the same project.
    for (const std::string& path : {kPlan + "dat0003", kPlan, std::string("C:\\ORVALIS\\W1\\D1"), std::string("Wand 5")}) {
        SCOPED_TRACE(path);
        char project[38], volume[64], group[64];
        // 14 is the length of the first line of $.NAM without its line end, converted from OEM to
        // the Windows set.
        EXPECT_EQ(xb::Get_Project_Name(path, project), 14);
        EXPECT_EQ(std::string(project, 38), padded("B\xFCrohaus Meier", 38));
        EXPECT_EQ(xb::Get_Volume_Name(path, volume), 2);
        // Only the first three characters are compared: the two that count and the first blank of
        // the padding.
        EXPECT_EQ(std::string(volume, 3), "C: ");
        EXPECT_EQ(xb::Get_Gruppe_Name(path, group), 2);
        EXPECT_EQ(std::string(group, 3), "W1 ");
    }
    char project[38];
    // The path would lead back to the same folder, but .. is refused here as in the other calls.
    EXPECT_EQ(xb::Get_Project_Name(kPlan + "..\\..\\W1\\D1\\", project), -4);
    EXPECT_EQ(xb::Get_Project_Name("C:\\ORVALIS\\", project), -4) << "not a plan folder";
    fs::remove(plan_host.parent_path() / "$.NAM");
    EXPECT_EQ(xb::Get_Project_Name(kPlan, project), -4);
}

TEST(XferbankProgram, CalculationProgramOfAProgramCode) {
    struct Case {
        std::string code;
        // The length of the program file name, 9 for SOKL2.EXE, with 0 for a code that leads to no
        // program.
        int length;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"R.409", 9, "SOKL2.EXE"},
        {std::string("R.418  ") + '\0', 10, "PORTM2.EXE"},
        {std::string("R.427") + '\0' + "xx", 9, "bcap2.EXE"},
        {"C.100", 11, "ZRECHEN.EXE"},
        {"C", 0, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        char description[50], file[31];
        // The code ends at its NUL and trailing blanks do not matter, so the padded forms give the
        // same answer as R.418 or R.427 alone.
        EXPECT_EQ(xb::Get_Program_Name(c.code, description, file), c.length);
        EXPECT_EQ(std::string(file, 31), padded(c.file, 31));
        // Ties the description to the result: it has text when a program was found and starts with
        // a blank otherwise.
        EXPECT_EQ(description[0] != ' ', c.length > 0);
    }
}

TEST(XferbankTexts, StatusTextsAndManagerSignal) {
    EXPECT_STREQ(xb::status_text(-1), "No enough available memory or disk space!");
    EXPECT_STREQ(xb::status_text(-2), "Index is out of range!");
    EXPECT_STREQ(xb::status_text(-3), "Old version of file!");
    EXPECT_STREQ(xb::status_text(-4), "File cannot be open!");
    // 0 is no error and has an empty text, not a null pointer.
    EXPECT_STREQ(xb::status_text(0), "");
    // The counter runs for the whole process, so the difference is compared and not the number
    // itself.
    const int before = xb::qxman_events();
    xb::Set_QXMan_Event();
    EXPECT_EQ(xb::qxman_events(), before + 1);
}

}  // namespace
