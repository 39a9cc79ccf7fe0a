/*
 * Checks a table of file paths in numbered slots, each a blank-padded string of 80 characters with
 * a separate length. Setpfd fills a slot and Getpfd reads it back. path_table() hands out one
 * table shared by the tests, so the fixture resets it around each of them.
 */
#include "platform/io/pathtable.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace orv::io {
namespace {

class PathTableTest : public ::testing::Test {
protected:
    void SetUp() override { path_table() = PathTable{}; }
    void TearDown() override { path_table() = PathTable{}; }
};

// Needs at most 80 characters in s: the subtraction is unsigned and would wrap for a longer
// string.
std::string padded(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

TEST_F(PathTableTest, SlotsHoldPathAndLength) {
    int len = -1;
    std::string path;
    Getpfd(2, len, path);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(path, std::string(80, ' '));

    Setpfd(2, 17, "C:\\ORVALIS\\W1\\D1\\");
    // The length comes from the argument, not from the string: 80 characters go in, but 13 is what
    // Getpfd returns.
    Setpfd(6, 13, padded("\\orvalis\\m4k\\"));
    Setpfd(10, 18, "C:\\ORVALIS\\W10\\D1\\");
    Getpfd(2, len, path);
    EXPECT_EQ(len, 17);
    EXPECT_EQ(path, padded("C:\\ORVALIS\\W1\\D1\\"));
    Getpfd(6, len, path);
    EXPECT_EQ(len, 13);
    EXPECT_EQ(path.substr(0, len), "\\orvalis\\m4k\\");
    Getpfd(10, len, path);
    EXPECT_EQ(len, 18);
    EXPECT_EQ(path_table().length[10], 18);
    Getpfd(4, len, path);
    EXPECT_EQ(len, 0);

    // A second set replaces the whole path, not only its first characters.
    Setpfd(2, 4, "D:\\X");
    Getpfd(2, len, path);
    EXPECT_EQ(path, padded("D:\\X"));
}

TEST_F(PathTableTest, SlotZeroIsNoPath) {
    Setpfd(0, 5, "C:\\X\\");
    // The preset -1 and "junk" show that Getpfd overwrites both outputs even for slot 0.
    int len = -1;
    std::string path = "junk";
    Getpfd(0, len, path);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(path, std::string(80, ' '));
}

TEST_F(PathTableTest, PathsAndLengthsStayWithinEightyCharacters) {
    const std::string long_path(90, 'a');
    Setpfd(3, 90, long_path);
    int len = 0;
    std::string path;
    Getpfd(3, len, path);
    EXPECT_EQ(len, 80);
    EXPECT_EQ(path, std::string(80, 'a'));
    Setpfd(3, -3, "C:\\");
    Getpfd(3, len, path);
    EXPECT_EQ(len, 0);
}

TEST_F(PathTableTest, ASlotOutsideTheTableIsAWrongCall) {
    int len = 0;
    std::string path;
    EXPECT_THROW(Getpfd(11, len, path), std::out_of_range);
    EXPECT_THROW(Getpfd(-1, len, path), std::out_of_range);
    EXPECT_THROW(Setpfd(11, 3, "C:\\"), std::out_of_range);
}

}  // namespace
}  // namespace orv::io
