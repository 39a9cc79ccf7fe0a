/*
 * Checks the file operations that take DOS-style names: wildcard matching and deletion, copying,
 * deleting, queries of attributes, size and time, and making and listing folders. The fixture
 * tests build files under c_ by host path, call an operation with a drive name, often in another
 * case, and then look at the disk directly, so the outcome does not rest on the operation's own
 * report. Most operations answer 0 or an IOS_ status and hand results back through an argument.
 */
#include "platform/win/fileops.h"

#include "platform/io/iostat.h"
#include "win_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <set>

namespace orv::win::testing {
namespace {

using io::IOS_ACCESS_DENIED;
using io::IOS_DRIVE_NOT_READY;
using io::IOS_EXISTS;
using io::IOS_NOT_FOUND;

class FileOps : public WinFolder {
protected:
    // A set makes the comparison independent of listing order, and comparing whole folders also
    // shows files that should not be there.
    std::set<std::string> names(const fs::path& dir) {
        std::set<std::string> s;
        for (const auto& e : fs::directory_iterator(dir)) s.insert(e.path().filename().string());
        return s;
    }
};

TEST(WildcardMatch, MatchesTheWindowsWay) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"a*b*c", "aXbYbZc", true},   // the first "b" is the wrong one: backtrack
        {"a*b*c", "aXbYbZ", false},
        {"*ab", "aab", true},
        {"a*a*a", "aaa", true},
        {"a*a*a", "aa", false},
        {"dat0017.1??", "dat0017.101", true},
        {"dat0017.1??", "DAT0017.199", true},
        {"dat0017.1??", "dat0017.1", false},
        {"dat0017.1??", "dat0017.10", false},
        {"dat0017.1??", "dat0017.1011", false},
        {"dat0017.*", "dat0017.016", true},
        {"dat0017.*", "dat0017.", true},
        {"dat0017.*", "dat00170.016", false},
        {"DAT0017.*", "dat0017.016", true},
        {"*", "", true},
        {"*", "anything.at.all", true},
        {"**", "x", true},
        {"", "", true},
        {"", "x", false},
        {"?", "", false},
        {"?", "x", true},
        {"*c", "abc", true},
        {"*c", "abcd", false},
        {"a?c", "abc", true},
        {"a?c", "abbc", false},
        {"arb1", "ARB1", true},
        {"*.*", "arb1", false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(wildcard_match(k.pattern, k.name), k.match) << k.pattern << " on " << k.name;
}

// The mode bits are read because trying to write would prove nothing: root can write to a 0444
// file.
TEST_F(FileOps, ReadOnlyIsTheOwnerWriteBitEvenForRoot) {
    const fs::path f = c_ / "arb1";
    write(f, "x");
    chmod_to(f, 0644);
    EXPECT_FALSE(is_read_only("C:\\ARB1"));
    chmod_to(f, 0444);
    EXPECT_TRUE(is_read_only("C:\\ARB1"));
    EXPECT_TRUE(host_read_only(f.string()));
    // Group and others may write: still read-only for the owner.
    chmod_to(f, 0466);
    EXPECT_TRUE(file_info("c:\\arb1").read_only);
    // A missing file is not read-only, so false does not tell that the file exists.
    EXPECT_FALSE(is_read_only("C:\\missing"));
}

TEST_F(FileOps, WildcardDeleteSparesFoldersReadOnlyAndHiddenFiles) {
    const fs::path d1 = c_ / "ORVALIS" / "W1" / "D1";
    for (const char* n : {"dat0017.000", "DAT0017.001", "dat0017.016", "dat0017.101",
                          "dat0017.199", ".dat0017.002", "dat0018.001", "plann"})
        write(d1 / n, n);
    // The folder's name fits the pattern "dat0017.*", so only its being a folder can save it.
    fs::create_directories(d1 / "dat0017.003");
    chmod_to(d1 / "dat0017.016", 0444);

    // The listings first: only three-digit codes beginning with 1.
    int deleted = -1;
    EXPECT_EQ(delete_matching("C:\\orvalis\\w1\\d1\\dat0017.1??", &deleted), 0);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(names(d1), (std::set<std::string>{"dat0017.000", "DAT0017.001", "dat0017.016",
                                                ".dat0017.002", "dat0018.001", "plann",
                                                "dat0017.003"}));

    // Trailing blanks are dropped from the pattern. Four visible names fit: .000 and .001 are
    // deleted, .016 is read-only and .003 is a folder, which gives 2. Skipping entries is no
    // error, so the status stays 0.
    EXPECT_EQ(delete_matching("C:\\orvalis\\w1\\d1\\dat0017.*   ", &deleted), 0);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(names(d1), (std::set<std::string>{"dat0017.016", ".dat0017.002", "dat0018.001",
                                                "plann", "dat0017.003"}));
    EXPECT_EQ(read(d1 / "dat0017.016"), "dat0017.016");

    EXPECT_EQ(delete_matching("Q:\\dat*", &deleted), IOS_DRIVE_NOT_READY);
    // The count is reset even when the call fails; the 2 from the call before must not remain.
    EXPECT_EQ(deleted, 0);
}

TEST_F(FileOps, WildcardDeleteInTheCurrentFolder) {
    fs::create_directories(c_ / "work");
    write(c_ / "work" / "ARB16", "x");
    write(c_ / "work" / "arb17", "x");
    write(c_ / "arb16", "x");
    cd(c_ / "work");
    int deleted = 0;
    // Without a folder in the pattern only the current folder is searched, and a pattern without
    // wildcards still ignores case: ARB16 goes, the arb16 in the root stays.
    EXPECT_EQ(delete_matching("arb16", &deleted), 0);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(names(c_ / "work"), std::set<std::string>{"arb17"});
    EXPECT_TRUE(fs::exists(c_ / "arb16"));
}

TEST_F(FileOps, CopyReplacesTheTargetWhole) {
    write(c_ / "D1" / "dat0017.001", "position record");
    // The old content is longer than the new, so a copy that wrote over it without cutting the
    // file would leave a tail behind.
    write(c_ / "work" / "ARB1", "old and much longer work file");
    const fs::path src = c_ / "D1" / "dat0017.001";
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    // A fixed time in the past tells a time carried over from the source apart from the moment of
    // copying.
    ASSERT_EQ(::utimensat(AT_FDCWD, src.c_str(), times, 0), 0);

    EXPECT_EQ(copy_file("C:\\d1\\DAT0017.001", "C:\\WORK\\arb1"), 0);
    EXPECT_EQ(read(c_ / "work" / "ARB1"), "position record");
    std::time_t t = 0;
    EXPECT_EQ(modification_time("C:\\work\\arb1", t), 0);
    EXPECT_EQ(t, 1000000000);
    // A new target, and no temporary left behind.
    EXPECT_EQ(copy_file("C:\\work\\arb1", "C:\\work\\Arb2"), 0);
    // The existing target keeps its spelling ARB1 although it was named "arb1", while the new one
    // takes the case given.
    EXPECT_EQ(names(c_ / "work"), (std::set<std::string>{"ARB1", "Arb2"}));
}

TEST_F(FileOps, CopyIsRefusedOntoAReadOnlyTarget) {
    write(c_ / "arb1", "new");
    write(c_ / "dat0017.001", "kept");
    chmod_to(c_ / "dat0017.001", 0444);
    EXPECT_EQ(copy_file("C:\\arb1", "C:\\dat0017.001"), IOS_ACCESS_DENIED);
    EXPECT_EQ(read(c_ / "dat0017.001"), "kept");
    // Nothing else may be in the folder: a refused copy leaves no partial file either.
    EXPECT_EQ(names(c_), (std::set<std::string>{"arb1", "dat0017.001"}));

    fs::create_directories(c_ / "folder");
    EXPECT_EQ(copy_file("C:\\arb1", "C:\\folder"), IOS_ACCESS_DENIED);
    EXPECT_EQ(copy_file("C:\\missing", "C:\\arb2"), IOS_NOT_FOUND);
    EXPECT_EQ(copy_file("C:\\arb1", "Q:\\arb1"), IOS_DRIVE_NOT_READY);
    // A missing target folder is reported and not created.
    EXPECT_EQ(copy_file("C:\\arb1", "C:\\nowhere\\arb1"), IOS_NOT_FOUND);
    // The null device takes the copy, and the source is unchanged.
    EXPECT_EQ(copy_file("C:\\arb1", "NUL"), 0);
    EXPECT_EQ(read(c_ / "arb1"), "new");
}

TEST_F(FileOps, DeleteOneFile) {
    write(c_ / "arb1", "x");
    write(c_ / "arb2", "x");
    chmod_to(c_ / "arb2", 0444);
    fs::create_directories(c_ / "d1");
    EXPECT_EQ(delete_file("C:\\ARB1"), 0);
    EXPECT_FALSE(fs::exists(c_ / "arb1"));
    EXPECT_EQ(delete_file("C:\\ARB1"), IOS_NOT_FOUND);
    // The host allows deleting by the folder's permissions, not the file's, so the read-only mark
    // has to be checked before the file is removed.
    EXPECT_EQ(delete_file("C:\\arb2"), IOS_ACCESS_DENIED);
    EXPECT_TRUE(fs::exists(c_ / "arb2"));
    EXPECT_EQ(delete_file("C:\\D1"), IOS_ACCESS_DENIED);
    EXPECT_TRUE(fs::exists(c_ / "d1"));
}

TEST_F(FileOps, SizeTimeAndExistence) {
    write(c_ / "PLANN", std::string(1200, 'x'));
    std::uint64_t size = 0;
    EXPECT_EQ(file_size("c:\\plann", size), 0);
    EXPECT_EQ(size, 1200u);
    EXPECT_TRUE(file_exists("C:\\plann"));
    // "plan" is only the beginning of PLANN; names must match in full.
    EXPECT_FALSE(file_exists("C:\\plan"));
    EXPECT_FALSE(file_exists("Q:\\plann"));
    EXPECT_EQ(file_size("C:\\plan", size), IOS_NOT_FOUND);
    std::time_t t = 0;
    EXPECT_EQ(modification_time("Q:\\plann", t), IOS_DRIVE_NOT_READY);
    EXPECT_EQ(file_info("Q:\\plann").status, IOS_DRIVE_NOT_READY);
    const FileInfo hidden = file_info("C:\\.hidden");
    EXPECT_FALSE(hidden.exists);
    write(c_ / ".hidden", "");
    // A leading dot is what makes a file hidden, and such a file is still found in any case.
    EXPECT_TRUE(file_info("C:\\.HIDDEN").hidden);
}

TEST_F(FileOps, FoldersAreMadeAndListed) {
    EXPECT_EQ(make_folder("C:\\ORVALIS"), 0);
    // A name that differs only in case counts as the same folder, so no second one is made beside
    // it.
    EXPECT_EQ(make_folder("C:\\orvalis"), IOS_EXISTS);
    // Only the last component is created: W1 is missing here, and the same call for W1 alone then
    // succeeds.
    EXPECT_EQ(make_folder("C:\\orvalis\\W1\\D1"), IOS_NOT_FOUND);
    EXPECT_EQ(make_folder("C:\\orvalis\\W1"), 0);
    EXPECT_TRUE(fs::is_directory(c_ / "ORVALIS" / "W1"));

    write(c_ / "ORVALIS" / "$.NAM", "Projekt 1\n");
    write(c_ / "ORVALIS" / ".x", "");
    chmod_to(c_ / "ORVALIS" / "$.NAM", 0444);
    std::vector<FolderEntry> entries;
    EXPECT_EQ(list_folder("C:\\orvalis\\", entries), 0);
    // The entries "." and ".." are left out, hidden files are not. The expected order follows the
    // byte values: '$' is 0x24, '.' is 0x2E and 'W' is 0x57.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "$.NAM");
    EXPECT_TRUE(entries[0].read_only);
    // Nine characters and the line end.
    EXPECT_EQ(entries[0].size, 10u);
    EXPECT_EQ(entries[1].name, ".x");
    EXPECT_TRUE(entries[1].hidden);
    EXPECT_EQ(entries[2].name, "W1");
    EXPECT_TRUE(entries[2].folder);
    EXPECT_EQ(list_folder("C:\\none", entries), IOS_NOT_FOUND);
}

}  // namespace
}  // namespace orv::win::testing
