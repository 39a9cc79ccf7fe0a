/*
 * Exercises file access by unit number against real files in a temporary folder mapped as drive
 * C:. A test opens a unit, moves records through it and closes it, then compares the raw bytes on
 * disk, read without going through the units. Connections and the drive mapping outlive a single
 * call, so the fixture has to close the units before it drops the drive and the folder. The cases
 * run from segmented unformatted records through direct access and formatted lines to refused
 * opens, failed write-backs and the exit code of the program.
 */
#include "platform/io/units.h"

#include "platform/win/filenames.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace orv::io;
namespace io = orv::io;
namespace fs = std::filesystem;

// The last field is the record length. Only the direct-access opens give it a value above 0.
const OpenSpec kUnfSeq{Status::Unknown, Form::Unformatted, Access::Sequential, 0};
const OpenSpec kFmtOld{Status::Old, Form::Formatted, Access::Sequential, 0};
const OpenSpec kFmtUnknown{Status::Unknown, Form::Formatted, Access::Sequential, 0};

// Drive C: is a fresh folder of each test.
class Units : public ::testing::Test {
protected:
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and tmpl
    // holds the real folder name afterwards.
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "orv_units_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        orv::win::set_drive('C', dir_.string());
    }
    void TearDown() override {
        // Closing comes first because it may still write changed files back, which needs both the
        // drive mapping and the folder.
        io::close_all();
        orv::win::clear_drives();
        // Tests leave read-only files and folders behind. Without write permission on a folder its
        // entries cannot be removed by an ordinary user, so the owner's rights are restored first.
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
        // The iterator visits what is inside dir_ but not dir_ itself.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }

    std::string host(const std::string& name) const { return (dir_ / name).string(); }
    // Reads the file straight from the host, so it shows what has reached the disk and not what a
    // unit still holds. A missing file also yields an empty string, so comparing with "" does not
    // prove that the file exists.
    std::string bytes(const std::string& name) const {
        std::ifstream in(host(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Binary mode keeps line ends and framing bytes exactly as given. Old content is replaced, and
    // the folder must already exist.
    void put(const std::string& name, const std::string& content) const {
        std::ofstream(host(name), std::ios::binary) << content;
    }
    void read_only(const std::string& name) const { ::chmod(host(name).c_str(), 0444); }

    fs::path dir_;
};

// The period 251 shares no factor with the segment size of 128, so the full segments of a long
// record all start with different values and a swapped or repeated segment is noticed.
std::string pattern(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i % 251);
    return s;
}

// ---------------------------------------------------------------------------
// Unformatted sequential: the segmented form

TEST_F(Units, A4459ByteRecordIsFramedIn35Segments) {
    // 4459 = 34 * 128 + 107, which gives 34 full segments and a last one of 107 bytes.
    const std::string rec = pattern(4459);
    ASSERT_TRUE(io::open(10, "C:\\ARB1", kUnfSeq).ok());
    ASSERT_TRUE(io::write_record(10, rec).ok());
    ASSERT_TRUE(io::close(10).ok());

    const std::string f = bytes("ARB1");
    // One leading byte, 34 * 130 bytes for the full segments with their two length bytes, 107 + 2
    // for the last segment and one closing byte: 1 + 4420 + 109 + 1 = 4531.
    ASSERT_EQ(f.size(), 4531u);
    EXPECT_EQ(static_cast<unsigned char>(f[0]), 75);
    std::size_t p = 1;
    for (int k = 0; k < 34; ++k, p += 130) {
        // 129 stands for 128 data bytes with more of the same record to follow. It is repeated
        // behind the data, so each full segment takes 130 bytes.
        EXPECT_EQ(static_cast<unsigned char>(f[p]), 129) << k;
        EXPECT_EQ(f.substr(p + 1, 128), rec.substr(static_cast<std::size_t>(k) * 128, 128)) << k;
        EXPECT_EQ(static_cast<unsigned char>(f[p + 129]), 129) << k;
    }
    // p is now 1 + 34 * 130 = 4421. A length byte below 129 gives the true size and ends the
    // record.
    EXPECT_EQ(static_cast<unsigned char>(f[p]), 107);
    EXPECT_EQ(f.substr(p + 1, 107), rec.substr(34 * 128));
    EXPECT_EQ(static_cast<unsigned char>(f[p + 108]), 107);
    // Offset 4421 + 109 = 4530 is the last byte of the file, the end mark 130.
    EXPECT_EQ(static_cast<unsigned char>(f[p + 109]), 130);

    ASSERT_TRUE(io::open(10, "C:\\ARB1", {Status::Old, Form::Unformatted, Access::Sequential, 0}).ok());
    std::string back;
    ASSERT_TRUE(io::read_record(10, back).ok());
    EXPECT_EQ(back.size(), 4459u);
    EXPECT_EQ(back, rec);
    EXPECT_TRUE(io::read_record(10, back).eof());
}

TEST_F(Units, UnformattedValuesAreLittleEndianAndIeee) {
    ASSERT_TRUE(io::open(10, "C:\\REC", kUnfSeq).ok());
    // The type of the item sets its width in the record: this one takes two bytes, while the plain
    // -2 is an int and takes four.
    const std::int16_t h = 1;
    ASSERT_TRUE(io::write_unf(10, {h, -2, 1.5f, 2.0, "AB"}).ok());
    ASSERT_TRUE(io::write_unf(10, {}).ok());  // an empty record
    ASSERT_TRUE(io::close(10).ok());
    // 0x14 is the record length: 2 + 4 + 4 + 8 + 2 = 20 bytes. The explicit sizes are needed
    // because the pieces contain zero bytes, at which a plain literal would stop. The empty record
    // is just its two length bytes, both 0.
    const std::string want = std::string("\x4B\x14", 2) + std::string("\x01\x00", 2) +
                             std::string("\xFE\xFF\xFF\xFF", 4) + std::string("\x00\x00\xC0\x3F", 4) +
                             std::string("\x00\x00\x00\x00\x00\x00\x00\x40", 8) + "AB" + "\x14" +
                             std::string("\x00\x00", 2) + "\x82";
    EXPECT_EQ(bytes("REC"), want);

    ASSERT_TRUE(io::open(10, "C:\\REC", kUnfSeq).ok());
    std::int16_t a = 0;
    std::int32_t b = 0;
    float c = 0;
    double d = 0;
    char t[2];
    ASSERT_TRUE(io::read_unf(10, {a, b, c, d, text(t, 2)}).ok());
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(c, 1.5f);
    EXPECT_EQ(d, 2.0);
    EXPECT_EQ(std::string(t, 2), "AB");
    // Preset so that the check below proves that reading an empty record clears the string.
    std::string empty = "x";
    ASSERT_TRUE(io::read_record(10, empty).ok());
    EXPECT_EQ(empty, "");
    EXPECT_TRUE(io::read_unf(10, {a}).eof());
}

TEST_F(Units, ShortReadSkipsTheRestAndLongReadIsAShortRecord) {
    // A read consumes a whole record however few items it asks for. Asking for more bytes than the
    // record holds fails and does not run on into the next record.
    ASSERT_TRUE(io::open(10, "C:\\ARB1", kUnfSeq).ok());
    std::vector<std::int32_t> three{1, 2, 3};
    ASSERT_TRUE(io::write_unf(10, {three}).ok());
    ASSERT_TRUE(io::write_unf(10, {4}).ok());
    ASSERT_TRUE(io::rewind(10).ok());
    int a = 0;
    ASSERT_TRUE(io::read_unf(10, {a}).ok());
    EXPECT_EQ(a, 1);
    ASSERT_TRUE(io::read_unf(10, {a}).ok());
    EXPECT_EQ(a, 4);  // the rest of record 1 was skipped

    ASSERT_TRUE(io::rewind(10).ok());
    // Four integers need 16 bytes, but record 1 holds only 12.
    std::vector<std::int32_t> four(4);
    IoResult r = io::read_unf(10, {four});
    EXPECT_EQ(r.status, IOS_SHORT_RECORD);
    EXPECT_EQ(r.file, "C:\\ARB1");
    EXPECT_NE(r.message().find("C:\\ARB1"), std::string::npos);
}

TEST_F(Units, WritingAfterReadingKeepsTheFileValid) {
    ASSERT_TRUE(io::open(10, "C:\\ARB1", kUnfSeq).ok());
    // Each record takes six bytes: a length byte, four data bytes and the length again.
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(io::write_unf(10, {i}).ok());
    ASSERT_TRUE(io::rewind(10).ok());
    int a = 0;
    ASSERT_TRUE(io::read_unf(10, {a}).ok());
    // The write lands behind record 1, replaces record 2 and drops record 3. What remains is 1 + 6
    // + 6 + 1 = 14 bytes, with the end mark moved up behind the new last record.
    ASSERT_TRUE(io::write_unf(10, {9}).ok());  // record 2 becomes the last
    ASSERT_TRUE(io::close(10).ok());
    EXPECT_EQ(bytes("ARB1"), std::string("\x4B\x04\x01\0\0\0\x04\x04\x09\0\0\0\x04\x82", 14));
}

TEST_F(Units, DamagedFramingIsReportedNeverRead) {
    // The literals are split before letters such as a because a hex escape takes every hex digit
    // that follows: "\x01a" would be one escape instead of two characters.
    const std::string damaged[] = {
        std::string("\x4C\x01" "a" "\x01\x82", 5),        // wrong first byte
        std::string("\x4B\x05" "ab", 4),                  // segment longer than the file
        std::string("\x4B\x02" "ab" "\x03\x82", 6),       // trailing length differs
        std::string("\x4B\x81\x81", 3),                  // a continued segment cut off
        "\x4B\x81" + std::string(128, 'x') + "\x81\x82",   // a continued record that stops
        std::string("\x4B\x83" "a" "\x83\x82", 5),        // a length byte above 129
    };
    for (const std::string& d : damaged) {
        put("BAD", d);
        // The open succeeds even with a wrong first byte; the damage is answered by the read.
        ASSERT_TRUE(io::open(11, "C:\\BAD", kUnfSeq).ok());
        std::string rec;
        IoResult r = io::read_record(11, rec);
        EXPECT_EQ(r.status, IOS_BAD_FRAMING) << testing::PrintToString(d);
        EXPECT_EQ(r.file, "C:\\BAD");
        int v = 0;
        // Going back to the start lets the item-wise read meet the same damage as the raw read
        // before it.
        ASSERT_TRUE(io::rewind(11).ok());
        EXPECT_EQ(io::read_unf(11, {v}).status, IOS_BAD_FRAMING);
        ASSERT_TRUE(io::close(11).ok());
        EXPECT_EQ(bytes("BAD"), d);  // a failed read changes nothing
    }
    put("BAD", std::string("\x4B\x02" "ab" "\x03\x82", 6));
    // Here the open itself fails: appending has to find the end of the records first, so the
    // framing is checked at once.
    EXPECT_EQ(io::open(11, "C:\\BAD", {Status::Old, Form::Unformatted, Access::Append, 0}).status, IOS_BAD_FRAMING);
}

// ---------------------------------------------------------------------------
// Direct access

TEST_F(Units, DirectRecordsLieAtTheirOffsets) {
    // Record n starts at (n - 1) * 52 and carries no framing, so record 3 lies at offset 104.
    const OpenSpec how{Status::Unknown, Form::Unformatted, Access::Direct, 52};
    ASSERT_TRUE(io::open(12, "C:\\RECHNEN", how).ok());
    const std::int16_t len = 4;
    // Writing record 3 first stretches the file to 3 * 52 = 156 bytes. The text goes in as its
    // four characters without a length or a closing zero, which makes 6 bytes with len.
    ASSERT_TRUE(io::write_unf(12, 3, {len, "C:\\X"}).ok());
    ASSERT_TRUE(io::write_unf(12, 1, {7}).ok());
    ASSERT_TRUE(io::close(12).ok());
    const std::string f = bytes("RECHNEN");
    ASSERT_EQ(f.size(), 156u);
    EXPECT_EQ(f.substr(0, 4), std::string("\x07\0\0\0", 4));
    EXPECT_EQ(f.substr(4, 100), std::string(100, '\0'));  // the rest of 1 and all of 2 are zero
    EXPECT_EQ(f.substr(104, 6), std::string("\x04\0C:\\X", 6));
    // Record 3 uses 6 of its 52 bytes, and the other 46 are filled with zeros.
    EXPECT_EQ(f.substr(110), std::string(46, '\0'));

    ASSERT_TRUE(io::open(12, "C:\\RECHNEN", how).ok());
    std::int16_t n = 0;
    char path[4];
    ASSERT_TRUE(io::read_unf(12, 3, {n, text(path, 4)}).ok());
    EXPECT_EQ(n, 4);
    EXPECT_EQ(std::string(path, 4), "C:\\X");
    // The file ends behind record 3, so record 4 is past the end. Record 2 was never written, but
    // it lies inside the file and reads as zeros.
    EXPECT_EQ(io::read_unf(12, 4, {n}).status, IOS_PAST_END);
    std::string raw;
    ASSERT_TRUE(io::read_record(12, 2, raw).ok());
    EXPECT_EQ(raw, std::string(52, '\0'));
    EXPECT_EQ(io::write_record(12, 2, std::string(53, 'x')).status, IOS_RECORD_OVERFLOW);
    std::vector<double> seven(7);
    EXPECT_EQ(io::read_unf(12, 1, {seven}).status, IOS_SHORT_RECORD);  // 56 bytes from a 52-byte record
}

TEST_F(Units, FormattedDirectRecordsAreBlankFilled) {
    // Formatted records are filled with blanks where unformatted ones get zeros, and they have no
    // line ends. Two I5 fields take 10 of the 28 characters, which leaves 18 blanks.
    const OpenSpec how{Status::New, Form::Formatted, Access::Direct, 28};
    ASSERT_TRUE(io::open(13, "C:\\HELP.NUM", how).ok());
    ASSERT_TRUE(io::write(13, 2, "(2I5)", {17, 3}).ok());
    ASSERT_TRUE(io::close(13).ok());
    EXPECT_EQ(bytes("HELP.NUM"), std::string(28, ' ') + "   17    3" + std::string(18, ' '));

    ASSERT_TRUE(io::open(13, "C:\\HELP.NUM", {Status::Old, Form::Formatted, Access::Direct, 28}).ok());
    int a = 0, b = 0;
    ASSERT_TRUE(io::read(13, 2, "(2I5)", {a, b}).ok());
    EXPECT_EQ(a, 17);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(io::read(13, 3, "(I5)", {a}).status, IOS_PAST_END);
    // An A30 field is wider than the 28-character record, however short the text is.
    EXPECT_EQ(io::write(13, 1, "(A30)", {"x"}).status, IOS_RECORD_OVERFLOW);
}

// ---------------------------------------------------------------------------
// Formatted sequential

TEST_F(Units, LinesAreWrittenWithLfAndReadWithCrlfOrNoLastEnd) {
    ASSERT_TRUE(io::open(20, "C:\\OUT.TXT", kFmtUnknown).ok());
    ASSERT_TRUE(io::write(20, "(I3)", {1}).ok());
    ASSERT_TRUE(io::write(20, "(A)", {"zwei"}).ok());
    // List output begins the line with a blank and pads the number on the left.
    ASSERT_TRUE(io::write_list(20, {"N", 5}).ok());
    ASSERT_TRUE(io::close(20).ok());
    EXPECT_EQ(bytes("OUT.TXT"), "  1\nzwei\n N           5\n");

    // The carriage return must not become part of "abc", and the last line counts as a record
    // although nothing ends it. Only the read after it reports the end of the file.
    put("IN.TXT", "  12\r\nabc\r\n  7");
    ASSERT_TRUE(io::open(21, "C:\\IN.TXT", kFmtOld).ok());
    int a = 0;
    std::string s;
    ASSERT_TRUE(io::read(21, "(I4)", {a}).ok());
    EXPECT_EQ(a, 12);
    ASSERT_TRUE(io::read(21, "(A)", {s}).ok());
    EXPECT_EQ(s, "abc");
    ASSERT_TRUE(io::read_list(21, {a}).ok());
    EXPECT_EQ(a, 7);
    IoResult r = io::read(21, "(I4)", {a});
    EXPECT_EQ(r.status, IOS_EOF);
    EXPECT_EQ(r.file, "C:\\IN.TXT");
}

TEST_F(Units, ReopenKeepsThePositionRewindGoesBack) {
    put("LISTE", "one\ntwo\nthree\n");
    std::string s;
    ASSERT_TRUE(io::open(30, "C:\\LISTE", kFmtOld).ok());
    ASSERT_TRUE(io::read(30, "(A)", {s}).ok());
    // The same file under another spelling: the connection and its position stay.
    ASSERT_TRUE(io::open(30, "c:\\liste", kFmtUnknown).ok());
    ASSERT_TRUE(io::read(30, "(A)", {s}).ok());
    EXPECT_EQ(s, "two");
    ASSERT_TRUE(io::rewind(30).ok());
    ASSERT_TRUE(io::read(30, "(A)", {s}).ok());
    EXPECT_EQ(s, "one");
    // A unit that is already connected cannot change its form by being opened again on the same
    // file.
    EXPECT_EQ(io::open(30, "C:\\LISTE", kUnfSeq).status, IOS_WRONG_ACCESS);

    // Another file: the old one is closed first, and what was written is kept.
    ASSERT_TRUE(io::write(30, "(A)", {"neu"}).ok());
    ASSERT_TRUE(io::open(30, "C:\\OTHER", kFmtUnknown).ok());
    EXPECT_EQ(bytes("LISTE"), "one\nneu\n");
    // One file is not connected to two units.
    EXPECT_EQ(io::open(31, "C:\\OTHER", kFmtUnknown).status, IOS_ACCESS_DENIED);
}

TEST_F(Units, AppendWritesBehindTheLastLine) {
    put("PROT", "a");  // no line end behind the last line
    ASSERT_TRUE(io::open(29, "C:\\PROT", {Status::Unknown, Form::Formatted, Access::Append, 0}).ok());
    // The missing line end is supplied before the new line; otherwise "a" and "b" would run
    // together.
    ASSERT_TRUE(io::write(29, "(A)", {"b"}).ok());
    ASSERT_TRUE(io::close(29).ok());
    EXPECT_EQ(bytes("PROT"), "a\nb\n");

    ASSERT_TRUE(io::open(10, "C:\\ARB1", kUnfSeq).ok());
    ASSERT_TRUE(io::write_unf(10, {1}).ok());
    ASSERT_TRUE(io::close(10).ok());
    ASSERT_TRUE(io::open(10, "C:\\ARB1", {Status::Old, Form::Unformatted, Access::Append, 0}).ok());
    // The new record starts where the end mark stood, so the file still has a single 0x82, at its
    // very end.
    ASSERT_TRUE(io::write_unf(10, {2}).ok());
    ASSERT_TRUE(io::close(10).ok());
    EXPECT_EQ(bytes("ARB1"), std::string("\x4B\x04\x01\0\0\0\x04\x04\x02\0\0\0\x04\x82", 14));
}

// ---------------------------------------------------------------------------
// Opening, closing and failures

TEST_F(Units, AChangedFileIsWrittenWholeAtClose) {
    put("ARBI", "old content\n");
    ASSERT_TRUE(io::open(40, "C:\\ARBI", kFmtUnknown).ok());
    ASSERT_TRUE(io::write(40, "(A)", {"new"}).ok());
    // Output is held by the unit, and only a flush or a close brings it to the disk.
    EXPECT_EQ(bytes("ARBI"), "old content\n");  // untouched until the close
    ASSERT_TRUE(io::flush(40).ok());
    EXPECT_EQ(bytes("ARBI"), "new\n");
    ASSERT_TRUE(io::close(40).ok());
    EXPECT_EQ(bytes("ARBI"), "new\n");
    int hidden = 0;
    // Counts names that begin with a dot, adding each comparison as 0 or 1.
    for (const auto& e : fs::directory_iterator(dir_)) hidden += e.path().filename().string()[0] == '.';
    EXPECT_EQ(hidden, 0);  // no temporary left behind

    // NEW makes the file at once, so that a second NEW and the existence query see it.
    ASSERT_TRUE(io::open(41, "C:\\NEU", {Status::New, Form::Formatted, Access::Sequential, 0}).ok());
    EXPECT_TRUE(io::inquire("C:\\NEU").exists);
    // The lower-case spelling names the same file, so it counts as existing.
    EXPECT_EQ(io::open(42, "C:\\neu", {Status::New, Form::Formatted, Access::Sequential, 0}).status, IOS_EXISTS);
    ASSERT_TRUE(io::close(41, Disposition::Delete).ok());
    EXPECT_FALSE(fs::exists(host("NEU")));
    EXPECT_FALSE(io::inquire("C:\\NEU").exists);

    // REPLACE starts the file anew even when nothing is written.
    put("Arb_LW", "alt\n");
    ASSERT_TRUE(io::open(53, "C:\\Arb_LW", {Status::Replace, Form::Formatted, Access::Sequential, 0}).ok());
    ASSERT_TRUE(io::close(53).ok());
    EXPECT_EQ(bytes("Arb_LW"), "");
}

TEST_F(Units, ReadOnlyFilesAndFoldersAreAccessDenied) {
    // Tested by the mode bits, so it holds for root as well.
    put("LPOSN", "1\n");
    read_only("LPOSN");
    // UNKNOWN and APPEND are refused at the open because they would allow writing; OLD with
    // sequential access still connects for reading.
    EXPECT_EQ(io::open(1, "C:\\LPOSN", kFmtUnknown).status, IOS_ACCESS_DENIED);
    EXPECT_EQ(io::open(1, "C:\\LPOSN", {Status::Old, Form::Formatted, Access::Append, 0}).status, IOS_ACCESS_DENIED);
    ASSERT_TRUE(io::open(1, "C:\\LPOSN", kFmtOld).ok());  // reading is allowed
    int v = 0;
    ASSERT_TRUE(io::read(1, "(I1)", {v}).ok());
    EXPECT_EQ(v, 1);
    // On a connection to a read-only file the write itself is refused and does not wait for the
    // close.
    IoResult w = io::write(1, "(I1)", {2});
    EXPECT_EQ(w.status, IOS_ACCESS_DENIED);
    EXPECT_EQ(w.file, "C:\\LPOSN");
    EXPECT_EQ(io::close(1, Disposition::Delete).status, IOS_ACCESS_DENIED);
    EXPECT_EQ(bytes("LPOSN"), "1\n");

    // A new file needs write permission on its folder. With 0555 both NEW and UNKNOWN already fail
    // at the open, since the file would have to be created there.
    fs::create_directory(host("RO"));
    ::chmod(host("RO").c_str(), 0555);
    EXPECT_EQ(io::open(2, "C:\\RO\\NEU", {Status::New, Form::Formatted, Access::Sequential, 0}).status,
              IOS_ACCESS_DENIED);
    EXPECT_EQ(io::open(2, "C:\\RO\\NEU", kFmtUnknown).status, IOS_ACCESS_DENIED);
}

TEST_F(Units, EveryFailureHasItsStatus) {
    int v = 0;
    EXPECT_EQ(io::read(77, "(I5)", {v}).status, IOS_NOT_OPEN);  // no implicit file
    EXPECT_EQ(io::write(77, "(I5)", {v}).status, IOS_NOT_OPEN);
    EXPECT_EQ(io::read_unf(77, {v}).status, IOS_NOT_OPEN);
    // Closing a unit that is not connected is no error, unlike reading or writing it.
    EXPECT_TRUE(io::close(77).ok());

    IoResult r = io::open(5, "C:\\FEHLT", kFmtOld);
    EXPECT_EQ(r.status, IOS_NOT_FOUND);
    EXPECT_EQ(r.file, "C:\\FEHLT");
    EXPECT_FALSE(io::is_open(5));
    // UNKNOWN creates a missing file but not a missing folder.
    EXPECT_EQ(io::open(5, "C:\\NOFOLDER\\X", kFmtUnknown).status, IOS_NOT_FOUND);
    // Only C: is mapped by the fixture, so Q: has no folder behind it.
    EXPECT_EQ(io::open(5, "Q:\\X", kFmtUnknown).status, IOS_DRIVE_NOT_READY);
    EXPECT_EQ(io::open(5, "C:\\..\\X", kFmtUnknown).status, IOS_BAD_NAME);
    // Direct access needs a record length above 0 to work out where its records lie.
    EXPECT_EQ(io::open(5, "C:\\X", {Status::Unknown, Form::Unformatted, Access::Direct, 0}).status,
              IOS_WRONG_ACCESS);

    ASSERT_TRUE(io::open(6, "C:\\F", kFmtUnknown).ok());
    // Unit 6 is formatted and sequential, so both an unformatted write and a write by record
    // number are refused.
    EXPECT_EQ(io::write_unf(6, {v}).status, IOS_WRONG_ACCESS);
    EXPECT_EQ(io::write(6, 1, "(I5)", {v}).status, IOS_WRONG_ACCESS);
    put("T", "abc\n");
    ASSERT_TRUE(io::open(7, "C:\\T", kFmtOld).ok());
    IoResult bad = io::read(7, "(I3)", {v});
    EXPECT_EQ(bad.status, IOS_BAD_DATA);
    EXPECT_EQ(bad.file, "C:\\T");

    // The null device takes anything and gives nothing.
    ASSERT_TRUE(io::open(8, "NUL", kFmtUnknown).ok());
    EXPECT_TRUE(io::write(8, "(I5)", {1}).ok());
    EXPECT_TRUE(io::read(8, "(I5)", {v}).eof());
}

// A write-back that fails after the OPEN: the file made read-only, or its folder taken
// away (root writes anything, so these stand for the full disk too).
TEST_F(Units, AFailedWriteBackIsAnsweredWithTheFileAndTheOldBytesStay) {
    fs::create_directory(host("W1"));
    put("W1/ARBI", "old content\n");
    put("STAPCOM", "alt\n");
    put("GUT", "");
    // Units 7, 8 and 9 are opened while their files are still writable, so the failures below
    // arise at the write-back and not at the open.
    ASSERT_TRUE(io::open(7, "C:\\W1\\ARBI", kFmtUnknown).ok());
    ASSERT_TRUE(io::open(8, "C:\\STAPCOM", kFmtUnknown).ok());
    ASSERT_TRUE(io::open(9, "C:\\GUT", kFmtUnknown).ok());
    for (int u : {7, 8, 9}) ASSERT_TRUE(io::write(u, "(A)", {"neu"}).ok());
    read_only("STAPCOM");

    // Every unit is tried; the first failure (by unit) is answered with its name.
    std::string failed;
    // Unit 8 fails, yet unit 9 behind it is still written.
    EXPECT_EQ(io::flush_all(&failed), IOS_ACCESS_DENIED);
    EXPECT_EQ(failed, "C:\\STAPCOM");
    EXPECT_EQ(bytes("STAPCOM"), "alt\n");
    EXPECT_EQ(bytes("W1/ARBI"), "neu\n");
    EXPECT_EQ(bytes("GUT"), "neu\n");

    // Gives unit 7 something new to write back; the flush has already saved its first line.
    ASSERT_TRUE(io::write(7, "(A)", {"mehr"}).ok());
    fs::remove_all(host("W1"));
    failed.clear();
    // Now units 7 and 8 both fail, and the lower unit gives the name. The exact status is left
    // open and only has to differ from IOS_OK.
    EXPECT_NE(io::close_all(&failed), IOS_OK);
    EXPECT_EQ(failed, "C:\\W1\\ARBI");
    // A unit is released even if its write-back failed, so its unsaved output is gone and the next
    // close_all has nothing to report.
    EXPECT_FALSE(io::is_open(7));
    EXPECT_FALSE(io::is_open(8));
    EXPECT_EQ(bytes("STAPCOM"), "alt\n");
    EXPECT_EQ(io::close_all(&failed), IOS_OK);  // nothing left open

    // A single close answers it as well.
    ASSERT_TRUE(io::open(9, "C:\\GUT", kFmtUnknown).ok());
    ASSERT_TRUE(io::write(9, "(A)", {"zwei"}).ok());
    read_only("GUT");
    const IoResult c = io::close(9);
    EXPECT_EQ(c.status, IOS_ACCESS_DENIED);
    EXPECT_EQ(c.file, "C:\\GUT");
    EXPECT_EQ(bytes("GUT"), "neu\n");
}

TEST_F(Units, AFailedWriteAtTheProgramsEndGivesExitCodeOne) {
    // The block runs in a child process. It asks for exit code 0 while unit 7 still holds unsaved
    // output; the failed write-back at exit turns that into 1 and puts the message on the error
    // stream, which the pattern is matched against.
    EXPECT_EXIT(
        {
            put("ARBI", "alt\n");
            io::open(7, "C:\\ARBI", kFmtUnknown);
            io::write(7, "(A)", {"neu"});
            read_only("ARBI");
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "ARBI could not be written: access denied");
    // The parent looks into the same folder and finds the old content untouched.
    EXPECT_EQ(bytes("ARBI"), "alt\n");
}

TEST_F(Units, ADirectRecordFarBeyondAnyFileIsRefusedAndNothingIsWritten) {
    const OpenSpec direct{Status::Unknown, Form::Unformatted, Access::Direct, 100};
    ASSERT_TRUE(io::open(30, "C:\\DIR", direct).ok());
    ASSERT_TRUE(io::write_record(30, 1, "eins").ok());
    // Record 2000000000 of 100 bytes would lie near offset 200000000000, so it is refused before
    // the gap in front of it is filled.
    EXPECT_EQ(io::write_record(30, 2000000000, "x").status, IOS_PAST_END);
    // Record 21474837 would start at offset 2147483600 and end beyond 2147483648, which is 2 GiB.
    EXPECT_EQ(io::write_unf(30, 21474837, {1}).status, IOS_PAST_END);  // 1 byte past 2 GiB
    std::string rec;
    // The refused writes did not lengthen the file: it still holds only record 1, "eins" filled up
    // to 100 bytes.
    EXPECT_EQ(io::read_record(30, 2, rec).status, IOS_PAST_END);
    ASSERT_TRUE(io::close(30).ok());
    EXPECT_EQ(fs::file_size(host("DIR")), 100u);
}

TEST_F(Units, AListReadWithoutItemsSkipsOneRecord) {
    put("L", "kopf\n7 8\n");
    ASSERT_TRUE(io::open(3, "C:\\L", kFmtOld).ok());
    // The empty list takes the heading line without converting it, so the numbers are read from
    // the second line.
    ASSERT_TRUE(io::read_list(3, {}).ok());
    int a = 0, b = 0;
    ASSERT_TRUE(io::read_list(3, {a, b}).ok());
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 8);
    // Even without items a record must be there to skip, so the end of the file is reported.
    EXPECT_TRUE(io::read_list(3, {}).eof());
}

}  // namespace
