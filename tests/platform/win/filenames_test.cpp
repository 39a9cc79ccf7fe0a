/*
 * Checks how map_name turns a DOS-style name into a host path: the drive letter gives a folder,
 * the components are matched to what is on disk, and a status or a null-device mark tells of names
 * that have no path. Drive settings and the current folder are process-wide state, so within a
 * test each set_drive or cd changes what the later lookups answer. The two environment tests start
 * this program again as a child, and the child's branch of the same test body does the checking.
 */
#include "platform/win/filenames.h"

#include "platform/io/iostat.h"
#include "platform/win/ini.h"
#include "win_fixture.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <vector>

extern char** environ;

namespace orv::win::testing {
namespace {

using io::IOS_BAD_NAME;
using io::IOS_DRIVE_NOT_READY;

class FileNames : public WinFolder {};

// Either slash separates, while doubled separators, "." components and trailing blanks drop out,
// so several rows end at the same PLANN. In the W2 row "orvalis" still resolves to Orvalis; W2
// does not exist, so it and what follows are taken as written.
TEST_F(FileNames, ComponentsMatchAnyCaseAndKeepTheSpellingOnDisk) {
    write(c_ / "Orvalis" / "W1" / "D1" / "PLANN", "x");
    write(c_ / "Orvalis" / "hoqx.msk", "x");
    struct Case {
        const char* name;
        fs::path host;
    } cases[] = {
        {"C:\\ORVALIS\\W1\\D1\\PLANN", c_ / "Orvalis/W1/D1/PLANN"},
        {"c:\\orvalis\\w1\\d1\\plann", c_ / "Orvalis/W1/D1/PLANN"},
        {"C:/orvalis/w1/D1/Plann", c_ / "Orvalis/W1/D1/PLANN"},
        {"C:\\ORVALIS\\W1\\D1\\", c_ / "Orvalis/W1/D1"},
        {"C:\\ORVALIS\\HOQX.MSK", c_ / "Orvalis/hoqx.msk"},
        // A new file and a new folder keep the case they were given.
        {"C:\\ORVALIS\\W1\\D1\\Dat0017.016", c_ / "Orvalis/W1/D1/Dat0017.016"},
        {"C:\\orvalis\\W2\\D1\\PLANN", c_ / "Orvalis/W2/D1/PLANN"},
        {"C:\\ORVALIS\\W1\\D1\\PLANN   ", c_ / "Orvalis/W1/D1/PLANN"},
        {"C:\\ORVALIS\\\\W1\\.\\D1\\PLANN", c_ / "Orvalis/W1/D1/PLANN"},
        {"C:\\", c_},
    };
    for (const Case& k : cases) {
        const MappedName m = map_name(k.name);
        EXPECT_EQ(m.status, 0) << k.name;
        EXPECT_FALSE(m.null_device) << k.name;
        EXPECT_EQ(m.host, k.host.string()) << k.name;
    }
}

// The two files are distinct only on a case-sensitive host file system. For "arb1" neither fits
// exactly, and ARB1 wins because 'R' (0x52) sorts before 'r' (0x72).
TEST_F(FileNames, AnExactCaseMatchComesFirst) {
    write(c_ / "Arb1", "mixed");
    write(c_ / "ARB1", "upper");
    EXPECT_EQ(map_name("C:\\Arb1").host, (c_ / "Arb1").string());
    EXPECT_EQ(map_name("C:\\ARB1").host, (c_ / "ARB1").string());
    // No exact match: the first in byte order, so the choice never depends on the
    // order the folder happens to list.
    EXPECT_EQ(map_name("C:\\arb1").host, (c_ / "ARB1").string());
}

TEST_F(FileNames, DriveLettersMapToTheirFolders) {
    const fs::path d = root_ / "d";
    fs::create_directories(d);
    // Set in lower case and asked for in upper case below: the case of a drive letter does not
    // matter.
    set_drive('d', d.string());
    EXPECT_TRUE(drive_present('D'));
    EXPECT_EQ(drive_folder('d'), d.string());
    EXPECT_EQ(map_name("d:\\ORVALIS\\W3\\D1\\PLANN").host, (d / "ORVALIS/W3/D1/PLANN").string());

    EXPECT_FALSE(drive_present('Q'));
    EXPECT_EQ(drive_folder('Q'), "");
    EXPECT_EQ(map_name("Q:\\testicek.tst").status, IOS_DRIVE_NOT_READY);
    EXPECT_EQ(map_name("q:testicek.tst").status, IOS_DRIVE_NOT_READY);

    // An empty folder takes the drive away again, so D: now answers like the unset letter Q.
    set_drive('D', "");
    EXPECT_EQ(map_name("D:\\x").status, IOS_DRIVE_NOT_READY);
    // Clearing leaves C: absent too; the fallback to the current folder that a fresh process gets
    // does not come back.
    clear_drives();
    EXPECT_FALSE(drive_present('C'));
    EXPECT_EQ(map_name("C:\\x").status, IOS_DRIVE_NOT_READY);
}

// Climbing is checked step by step: "C:\Orvalis\..\..\c\HOQX.MSK" goes up to the root, then once
// more, and is refused although it would come down again. From Orvalis/W1 two ".." reach the root
// and a third fails. Network names, a digit as drive letter, a second colon and a blank name get
// the same status.
TEST_F(FileNames, NoNameLeavesItsDrive) {
    fs::create_directories(c_ / "Orvalis" / "W1");
    write(c_ / "HOQX.MSK", "x");
    cd(c_ / "Orvalis" / "W1");
    struct Case {
        const char* name;
        int status;
        fs::path host;
    } cases[] = {
        {"..\\HOQX.MSK", 0, c_ / "Orvalis/HOQX.MSK"},
        {"..\\..\\hoqx.msk", 0, c_ / "HOQX.MSK"},
        {"..\\..\\..\\HOQX.MSK", IOS_BAD_NAME, {}},
        {"C:\\..\\HOQX.MSK", IOS_BAD_NAME, {}},
        {"C:\\Orvalis\\..\\..\\c\\HOQX.MSK", IOS_BAD_NAME, {}},
        {"\\..\\x", IOS_BAD_NAME, {}},
        {"C:\\Orvalis\\..\\HOQX.MSK", 0, c_ / "HOQX.MSK"},
        {"C:\\new\\..\\..\\x", IOS_BAD_NAME, {}},
        {"1:\\x", IOS_BAD_NAME, {}},
        {"\\\\server\\share\\x", IOS_BAD_NAME, {}},
        {"C:\\a:b", IOS_BAD_NAME, {}},
        {"   ", IOS_BAD_NAME, {}},
    };
    for (const Case& k : cases) {
        const MappedName m = map_name(k.name);
        EXPECT_EQ(m.status, k.status) << k.name;
        if (k.status == 0) {
            EXPECT_EQ(m.host, k.host.string()) << k.name;
        }
    }
    // In the root itself a single ".." is already one too many.
    cd(c_);
    EXPECT_EQ(map_name("..\\HOQX.MSK").status, IOS_BAD_NAME);
}

TEST_F(FileNames, RootedAndRelativeNamesLieOnTheCurrentDrive) {
    const fs::path d = root_ / "d";
    write(d / "orvalis" / "m4k" / "NAMPR.TXT", "x");
    fs::create_directories(d / "work");
    set_drive('D', d.string());

    // The current drive is not set by a call of its own: it is the drive whose folder holds the
    // current folder, so this cd makes D: current and the later cd(c_) makes it C:.
    cd(d / "work");
    EXPECT_EQ(map_name("\\orvalis\\m4k\\nampr.txt").host, (d / "orvalis/m4k/NAMPR.TXT").string());
    EXPECT_EQ(map_name("druck.lst").host, (d / "work/druck.lst").string());
    EXPECT_EQ(map_name("D:druck.lst").host, (d / "work/druck.lst").string());
    // The current folder is not on C:, so "C:name" starts at C:'s root.
    EXPECT_EQ(map_name("C:druck.lst").host, (c_ / "druck.lst").string());

    cd(c_);
    // The same name as on D:, but this tree has no such file, so the spelling given is kept
    // instead of NAMPR.TXT.
    EXPECT_EQ(map_name("\\orvalis\\m4k\\nampr.txt").host, (c_ / "orvalis/m4k/nampr.txt").string());

    // Nested drive folders: the deepest one holding the current folder is current.
    set_drive('E', (d / "work").string());
    // Both D: and E: hold this folder. E: is the deeper one, so "\x" means work/x and not d/x.
    cd(d / "work");
    EXPECT_EQ(map_name("\\x").host, (d / "work/x").string());

    // This folder lies above the drive folders, so there is no current drive and a name without a
    // letter cannot be placed.
    cd(root_);
    EXPECT_EQ(map_name("\\orvalis\\x").status, IOS_DRIVE_NOT_READY);
    EXPECT_EQ(map_name("druck.lst").status, IOS_DRIVE_NOT_READY);
}

TEST_F(FileNames, NulIsTheNullDevice) {
    // The last component decides, whatever its case, extension or trailing blanks. "Q:\NUL" gets
    // status 0 although Q: has no folder, so the device must be recognised before the drive is
    // looked up.
    for (const char* name : {"NUL", "nul", "Nul.lst", "NUL  ", "C:\\ORVALIS\\nul", "Q:\\NUL"}) {
        const MappedName m = map_name(name);
        EXPECT_EQ(m.status, 0) << name;
        EXPECT_TRUE(m.null_device) << name;
    }
    // A longer name is an ordinary file, and so is a name in which NUL stands only as a folder.
    for (const char* name : {"NULL", "anul", "C:\\NUL\\x"}) EXPECT_FALSE(map_name(name).null_device) << name;
}

TEST_F(FileNames, TheWindowsFolderIsASetting) {
    set_windows_folder((root_ / "windows").string());
    EXPECT_EQ(windows_folder(), (root_ / "windows").string());
}

// Runs the tests of `filter` of this same program in a fresh process whose environment
// has no drive or Windows folder settings, plus `extra`; true when they passed.
bool run_child(const std::string& filter, const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** p = environ; *p; ++p) {
        const std::string v = *p;
        // rfind with position 0 tests for a prefix. The GTEST_ settings go as well: with inherited
        // sharding the child could select no test and still exit with 0.
        if (v.rfind("ORV_DRIVE_", 0) == 0 || v.rfind("ORV_WINDIR=", 0) == 0 ||
            v.rfind("GTEST_", 0) == 0)
            continue;
        env.push_back(v);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char*> envp;
    // These pointers lead into the strings of env, so env must not change between here and the
    // spawn.
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string exe = fs::read_symlink("/proc/self/exe").string();
    // By default googletest also exits with 0 when a filter matches nothing, so the filters passed
    // in must be kept in step with the test names.
    std::string filter_arg = "--gtest_filter=" + filter;
    char* argv[] = {exe.data(), filter_arg.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return false;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return false;
    // A child ended by a signal has not exited in this sense, so a crash counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The environment is read at a letter's first use, so it is tested in a fresh process
// of this same program.
TEST(FileNamesEnvironment, DrivesAndWindowsFolderComeFromTheEnvironment) {
    // Set only by the run_child call below, this variable tells the child from the parent; without
    // it the child would start children of its own.
    const char* child = std::getenv("ORV_TEST_ENV_CHILD");
    if (child) {
        const std::string e = std::getenv("ORV_DRIVE_E");
        // The drive folder comes out with symbolic links resolved, so the expected path is
        // resolved too; the temporary folder may lie behind a link.
        EXPECT_EQ(drive_folder('E'), fs::canonical(e).string());
        EXPECT_EQ(map_name("E:\\X").host, (fs::canonical(e) / "X").string());
        EXPECT_FALSE(drive_present('F'));
        // C: without a setting, outside any installed tree, is the current folder.
        EXPECT_EQ(drive_folder('C'), fs::canonical(fs::current_path()).string());
        EXPECT_EQ(windows_folder(), fs::canonical(std::getenv("ORV_WINDIR")).string());
        // A folder set by the program takes the place of the one from the environment.
        set_drive('E', "/");
        EXPECT_EQ(drive_folder('E'), "/");
        return;
    }
    std::string tmpl = (fs::temp_directory_path() / "orvenv.XXXXXX").string();
    // mkdtemp writes the final name over the X's, so tmpl must be a writable string and holds the
    // real path afterwards.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    fs::create_directories(fs::path(tmpl) / "e");
    EXPECT_TRUE(run_child("FileNamesEnvironment.DrivesAndWindowsFolder*",
                          {"ORV_TEST_ENV_CHILD=1", "ORV_DRIVE_E=" + tmpl + "/e", "ORV_WINDIR=" + tmpl}))
        << "child test failed";
    fs::remove_all(tmpl);
}

// A program started in C:\ORVALIS\M4K of a tree without any setting: C: is the tree,
// the Windows folder its WINDOWS folder, so that the project and the ini files are found.
TEST(FileNamesEnvironment, WithoutSettingsTheTreeAroundTheCurrentFolderIsDriveC) {
    if (const char* tree = std::getenv("ORV_TEST_TREE_CHILD")) {
        // Must come before the lookups, which find C: by way of the current folder.
        ASSERT_EQ(::chdir((fs::path(tree) / "Orvalis" / "M4K").c_str()), 0);
        EXPECT_EQ(drive_folder('C'), fs::canonical(tree).string());
        EXPECT_EQ(windows_folder(), (fs::canonical(tree) / "windows").string());
        // "?" is the default, so "2" proves that the ini file in the tree's windows folder was
        // found and read.
        EXPECT_EQ(profile_string("Graphic", "Res", "?", "orvalis.ini", 20), "2");
        const MappedName plan = map_name("C:\\ORVALIS\\W1\\D1\\PLANN");
        EXPECT_EQ(plan.status, 0);
        EXPECT_TRUE(fs::exists(plan.host)) << plan.host;
        EXPECT_TRUE(fs::exists(map_name("..\\W1\\D1\\PLANN").host));
        return;
    }
    std::string tmpl = (fs::temp_directory_path() / "orvtree.XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    const fs::path tree = tmpl;
    fs::create_directories(tree / "Orvalis" / "M4K");
    fs::create_directories(tree / "Orvalis" / "W1" / "D1");
    fs::create_directories(tree / "windows");
    // The unnamed stream is destroyed at the end of the statement, so the text is on disk before
    // the child starts.
    std::ofstream(tree / "Orvalis" / "W1" / "D1" / "PLANN") << "x";
    std::ofstream(tree / "windows" / "orvalis.ini") << "[Graphic]\nRes=2\n";
    EXPECT_TRUE(run_child("FileNamesEnvironment.WithoutSettings*", {"ORV_TEST_TREE_CHILD=" + tmpl}))
        << "child test failed";
    fs::remove_all(tree);
}

}  // namespace
}  // namespace orv::win::testing
