/*
 * Checks reading and writing of ini entries against real files, through profile_int,
 * profile_string and write_profile_string. Tests put known bytes on disk with the fixture's
 * write(), call these functions with a Windows-form file name, and compare the returned value or
 * status. After a write, the whole file is usually compared byte for byte, so a change to spacing,
 * line ends or neighbouring lines also fails. Steps within a test build on each other, because
 * later expectations include the edits made before them.
 */
#include "platform/win/ini.h"

#include "platform/io/iostat.h"
#include "win_fixture.h"

namespace orv::win::testing {
namespace {

class Ini : public WinFolder {
protected:
    // A bare name such as "orvalis.ini" is looked up in the Windows folder that SetUp registers,
    // so this path and that name reach the same file.
    fs::path ini() const { return root_ / "windows" / "orvalis.ini"; }
};

// The odd spacing, quotes and CRLF ends are the cases under test. The write test also searches for
// exact pieces of this text, so an edit here must be matched there.
const char kOrvalis[] =
    "; display settings\r\n"
    "[Graphic]\r\n"
    "Res=2\r\n"
    "xpixels = 800 \r\n"
    "  ypixels=600\r\n"
    "\r\n"
    "[VGAFont]\r\n"
    "Font_32=\"t'Courier'h12w8b\"\r\n"
    ";Font_16=old\r\n"
    "[pfade]\r\n"
    "helpRoot=C:\\ORVALIS\\HELP ; not a comment\r\n";

TEST_F(Ini, ReadsKeysOfASectionInAnyCase) {
    write(ini(), kOrvalis);
    EXPECT_EQ(profile_int("Graphic", "Res", 0, "orvalis.ini"), 2);
    EXPECT_EQ(profile_int("GRAPHIC", "XPIXELS", 0, "ORVALIS.INI"), 800);
    EXPECT_EQ(profile_int("graphic", "ypixels", 0, "Orvalis.ini"), 600);
    // Keys match as a whole: "x" is not found through "xpixels". Asking with defaults 0 and 7
    // shows that the result is the default and not a stored number.
    EXPECT_EQ(profile_int("Graphic", "x", 0, "orvalis.ini"), 0);
    EXPECT_EQ(profile_int("Graphic", "x", 7, "orvalis.ini"), 7);
    // The double quotes around the stored value are dropped, while the single quotes inside it
    // stay.
    EXPECT_EQ(profile_string("vgafont", "font_32", "t'Terminal'h8w8b", "orvalis.ini"),
              "t'Courier'h12w8b");
    // A line starting with a semicolon is a comment, so the key in it gives the default.
    EXPECT_EQ(profile_string("VGAFont", "Font_16", "none", "orvalis.ini"), "none");
    EXPECT_EQ(profile_string("pfade", "helpRoot", "DeFaUlT", "orvalis.ini"),
              "C:\\ORVALIS\\HELP ; not a comment");
    // A key of another section is not found.
    EXPECT_EQ(profile_string("pfade", "Res", "-", "orvalis.ini"), "-");
    // The default loses its trailing blanks; a buffer of 20 holds 19 characters.
    EXPECT_EQ(profile_string("Bueroname", "Fuss2", " ", "orvalis.ini"), "");
    EXPECT_EQ(profile_string("Bueroname", "Fuss_N", "KUNDE  ", "orvalis.ini"), "KUNDE");
    EXPECT_EQ(profile_string("pfade", "helpRoot", "", "orvalis.ini", 20), "C:\\ORVALIS\\HELP ; n");
    EXPECT_EQ(profile_string("Graphic", "Res", "d", "missing.ini"), "d");
    // A name with a folder is a Windows-form name.
    write(c_ / "ini" / "orvalsqx.ini", "[Bueroname]\nFuss1=Buero\n");
    EXPECT_EQ(profile_string("Bueroname", "Fuss1", "", "C:\\INI\\ORVALSQX.INI"), "Buero");
}

TEST_F(Ini, IntegersReadTheirLeadingDigits) {
    write(ini(), "[n]\na=-12\nb=12abc\nc=abc\nd=\ne= +7 \n");
    EXPECT_EQ(profile_int("n", "a", 5, "orvalis.ini"), -12);
    EXPECT_EQ(profile_int("n", "b", 5, "orvalis.ini"), 12);
    // A value without leading digits counts as 0, while an empty value, as for "d", gives the
    // default.
    EXPECT_EQ(profile_int("n", "c", 5, "orvalis.ini"), 0);
    EXPECT_EQ(profile_int("n", "d", 5, "orvalis.ini"), 5);
    EXPECT_EQ(profile_int("n", "e", 5, "orvalis.ini"), 7);
}

TEST_F(Ini, WritingAKeyKeepsTheRestOfTheFile) {
    write(ini(), kOrvalis);
    EXPECT_EQ(write_profile_string("GRAPHIC", "xPixels", "640", "orvalis.ini"), 0);
    std::string expected = kOrvalis;
    // The 14 characters replaced include the blanks around the equals sign and after 800. The key
    // keeps the file's spelling, not the caller's "xPixels", and the CRLF after it stays.
    expected.replace(expected.find("xpixels = 800 "), 14, "xpixels=640");
    EXPECT_EQ(read(ini()), expected);

    // A new key goes after the section's last line, before the blank line.
    EXPECT_EQ(write_profile_string("Graphic", "x", "640", "orvalis.ini"), 0);
    // The match begins at the line end of the ypixels line; adding 2 steps over that CRLF, so the
    // new line lands before the blank one.
    expected.insert(expected.find("\r\n\r\n[VGAFont]") + 2, "x=640\r\n");
    EXPECT_EQ(read(ini()), expected);

    // A value ends at its NUL, as "(i1,a1)" writes one digit and an end mark.
    EXPECT_EQ(write_profile_string("Graphic", "Res", std::string("1\0", 2), "orvalis.ini"), 0);
    expected.replace(expected.find("Res=2"), 5, "Res=1");
    EXPECT_EQ(read(ini()), expected);
    EXPECT_EQ(profile_int("Graphic", "Res", 9, "orvalis.ini"), 1);

    // A new section goes at the end.
    EXPECT_EQ(write_profile_string("EGAFont", "Font_32", "t'Terminal'h8w8b", "orvalis.ini"), 0);
    // Added lines take the CRLF ends the file already uses; a newly created file gets plain LF, as
    // the next test shows.
    expected += "[EGAFont]\r\nFont_32=t'Terminal'h8w8b\r\n";
    EXPECT_EQ(read(ini()), expected);
    EXPECT_EQ(profile_string("EGAFont", "Font_32", "", "orvalis.ini"), "t'Terminal'h8w8b");
}

TEST_F(Ini, NewFilesAndFilesWithoutALastLineEnd) {
    EXPECT_EQ(write_profile_string("Graphic", "Res", "0", "orvalis.ini"), 0);
    EXPECT_EQ(read(ini()), "[Graphic]\nRes=0\n");

    write(ini(), "[a]\nk=1");
    EXPECT_EQ(write_profile_string("a", "m", "2", "orvalis.ini"), 0);
    // The unfinished last line is ended first; otherwise the new entry would run into it as
    // "k=1m=2".
    EXPECT_EQ(read(ini()), "[a]\nk=1\nm=2\n");
    write(ini(), "[a]\nk=1");
    EXPECT_EQ(write_profile_string("b", "m", "2", "orvalis.ini"), 0);
    EXPECT_EQ(read(ini()), "[a]\nk=1\n[b]\nm=2\n");
}

TEST_F(Ini, AReadOnlyFileIsNotWritten) {
    write(ini(), "[Graphic]\nRes=2\n");
    chmod_to(ini(), 0444);
    EXPECT_EQ(write_profile_string("Graphic", "Res", "3", "orvalis.ini"), io::IOS_ACCESS_DENIED);
    EXPECT_EQ(read(ini()), "[Graphic]\nRes=2\n");
    chmod_to(ini(), 0640);
    EXPECT_EQ(write_profile_string("Graphic", "Res", "3", "orvalis.ini"), 0);
    // Rewriting an existing file must leave its mode as it was.
    EXPECT_EQ(fs::status(ini()).permissions(), fs::perms(0640));
    // Only C: is mapped by the fixture, so Q: fails as a drive, whereas a missing folder on C:
    // fails as not found and is not created.
    EXPECT_EQ(write_profile_string("Graphic", "Res", "3", "Q:\\orvalis.ini"), io::IOS_DRIVE_NOT_READY);
    EXPECT_EQ(write_profile_string("Graphic", "Res", "3", "C:\\none\\orvalis.ini"), io::IOS_NOT_FOUND);
}

// A line end in a key or value wrote lines of its own: a new section among them.
TEST_F(Ini, ALineEndInASectionKeyOrValueIsRefused) {
    write(ini(), "[Graphic]\nRes=2\n");
    struct Case { const char* section; const char* key; const char* value; };
    const Case cases[] = {
        {"Graphic", "Res", "1\n[Pfade]\nhelpRoot=C:\\x"},
        {"Graphic", "Res", "1\r"},
        {"Graphic", "Res\n[Pfade]", "1"},
        {"Graphic]\n[Pfade", "Res", "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(write_profile_string(c.section, c.key, c.value, "orvalis.ini"), io::IOS_BAD_DATA) << c.value;
        // The file is written once before the loop, so each refused call must leave it untouched
        // for the next case too.
        EXPECT_EQ(read(ini()), "[Graphic]\nRes=2\n");
    }
}

}  // namespace
}  // namespace orv::win::testing
