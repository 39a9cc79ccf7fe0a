#include "masklib/screen/bconf.h"

#include "../common/mask_fixture.h"

#include <cstring>
#include <sstream>

namespace orv::mask {
namespace {

using testing::MaskFolder;

std::string pad80(std::string s) {
    s.resize(80, ' ');
    return s;
}

std::string image_line(int n) {
    std::string s;
    Rbcx(n, 80, s);
    return s;
}

class Bconf_ : public MaskFolder {
protected:
    void SetUp() override {
        MaskFolder::SetUp();
        bconf() = Bconf{};
    }
    // The shipped file, copied into the current folder.
    void install_shipped() {
        write(prg() / "BCONF", read(std::filesystem::path(ORV_SOURCE_DIR) / "data" / "BCONF"));
    }
};

TEST_F(Bconf_, ShippedFileFillsTheValueTable) {
    install_shipped();
    int istat = 0;
    Lbconf(istat, 25);
    EXPECT_TRUE(messages_.empty());
    std::int32_t v = 0;
    // Picture window and screen division of line 5.
    const std::int32_t want5[] = {0, 0, 24, 79, 25, 80};
    for (int n = 6; n <= 11; ++n) {
        Lbcget(n, v);
        EXPECT_EQ(v, want5[n - 6]) << "value " << n;
    }
    // Screen pixel box of line 3: the last token has no blank behind it.
    const std::int32_t want3[] = {0, 599, 799, 0};
    for (int n = 2; n <= 5; ++n) {
        Lbcget(n, v);
        EXPECT_EQ(v, want3[n - 2]) << "value " << n;
    }
    float f = 0;
    Lbcget(66, f);
    EXPECT_FLOAT_EQ(f, 1.0F);
    Lbcget(64, f);
    EXPECT_FLOAT_EQ(f, 24.0F);
    Lbcget(58, v);
    EXPECT_EQ(v, 1);  // mouse switch
    Lbcget(24, v);
    EXPECT_NE(v, 0);  // the viewer divides by it
    Lbcget(67, v);
    EXPECT_EQ(v, 7);
    Lbcget(68, v);
    EXPECT_EQ(v, 77);
    // 19 colours, all of them colour numbers.
    for (int n = 42; n <= 57; ++n) {
        Lbcget(n, v);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 15);
    }
}

TEST_F(Bconf_, SettingAValueRewritesItsTokenAndTheLineFollows) {
    install_shipped();
    int istat = 0;
    Lbconf(istat, 25);
    EXPECT_EQ(image_line(5), pad80("0 0 24 79 25 80 "));
    Lbcset(7, 12);
    EXPECT_EQ(image_line(5), pad80("0 12 24 79 25 80 "));
    Lbcset(7, 5);
    EXPECT_EQ(image_line(5), pad80("0 5 24 79 25 80 "));
    Lbcset(8, 1234);
    EXPECT_EQ(image_line(5), pad80("0 5 1234 79 25 80 "));
    // Values outside the rewritten lines change the table only.
    const std::string line19 = image_line(19);
    Lbcset(42, 9);
    EXPECT_EQ(image_line(19), line19);
    std::int32_t v = 0;
    Lbcget(42, v);
    EXPECT_EQ(v, 9);
    Lbcset(101, 3);  // ignored

    // The image goes back to the file, lines cut after their last non-blank.
    Sbconf(istat, 25);
    const std::string file = read(prg() / "BCONF");
    EXPECT_NE(file.find("\n0 5 1234 79 25 80\n"), std::string::npos);
    EXPECT_NE(file.find("\n \n"), std::string::npos);  // a blank line is one blank
    Lbconf(istat, 25);
    Lbcget(8, v);
    EXPECT_EQ(v, 1234);
}

TEST_F(Bconf_, MissingOrShortFileIsReported) {
    int istat = 0;
    Lbconf(istat, 25);
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(ends_.size(), 1u);

    write(prg() / "BCONF", "1 \n2 \n");
    messages_.clear();
    ends_.clear();
    Lbconf(istat, 25);
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(ends_.size(), 1u);
    EXPECT_FALSE(io::is_open(25));
}

// A colour token read as 0 painted the heading black on dark blue: a token that is
// there but cannot be read is a damaged file, named with its line.
TEST_F(Bconf_, AValueTokenThatCannotBeReadIsADamagedFile) {
    struct Case { int line; const char* text; };
    const Case cases[] = {
        {19, "0 7 1x5 0 15 1 0 7 8 15 0 15 8 12 0 0 15 1 4 "},
        {5, "0 0 24 \x01\xfe 25 80 "},
        {2, "24.x0 18.00 "},
        {21, "1 2 12345678901 4 "},
    };
    const std::string shipped = read(std::filesystem::path(ORV_SOURCE_DIR) / "data" / "BCONF");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> lines;
        std::istringstream in(shipped);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        lines[static_cast<std::size_t>(c.line - 1)] = c.text;
        std::string all;
        for (const std::string& l : lines) all += l + "\n";
        write(prg() / "BCONF", all);
        messages_.clear();
        ends_.clear();
        int istat = 0;
        Lbconf(istat, 25);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_NE(messages_[0].find("BCONF, Zeile " + std::to_string(c.line)), std::string::npos);
        EXPECT_EQ(ends_, std::vector<std::string>{"ENDE "});
        EXPECT_FALSE(io::is_open(25));
    }
}

TEST(BconfTokens, IntegerTokensNeedABlankBehindThem) {
    struct Case { const char* line; int n; int k; std::int32_t want; };
    const Case cases[] = {
        {"0 0 24 79 25 80 ", 80, 3, 24},
        {"0 0 24 79 25 80 ", 80, 6, 80},
        {"0 0 24 79 25 80", 15, 6, 0},   // runs to the end of the n characters
        {"  7   8 ", 80, 2, 8},
        {"1 2 ", 80, 3, 0},              // no third token
        {"1234567890 ", 80, 1, 0},      // longer than 9 characters
    };
    for (const Case& c : cases) {
        std::int32_t v = -1;
        Idpint(v, c.k, c.n, pad80(c.line).substr(0, std::max<size_t>(std::strlen(c.line), c.n)));
        EXPECT_EQ(v, c.want) << c.line << " token " << c.k;
    }
    // Only a token that is there and cannot be read is answered as such.
    std::int32_t w = -1;
    EXPECT_FALSE(Idpint(w, 2, 80, pad80("7 1x5 ")));
    EXPECT_EQ(w, 0);
    EXPECT_TRUE(Idpint(w, 3, 80, pad80("7 8 ")));
    int position = 1;
    EXPECT_FALSE(Lmrbco(80, pad80(" "), position, w));
    EXPECT_EQ(w, 0);
    std::int32_t v = -1;
    Idpint(v, 1, 80, std::string(79, ' ') + "5");  // ends in column 80
    EXPECT_EQ(v, 0);
}

TEST(BconfTokens, RealTokens) {
    std::string l = pad80("   1.042");
    float f = 0;
    Idprea(f, 1, 80, l);
    EXPECT_FLOAT_EQ(f, 1.042F);
    l = pad80("   7");
    Idprea(f, 1, 80, l);
    EXPECT_FLOAT_EQ(f, 7.0F);
    l = pad80("24.0\t18.5 ");
    Idprea(f, 2, 80, l);
    EXPECT_FLOAT_EQ(f, 18.5F);
    EXPECT_EQ(l[4], ' ');  // control characters become blanks in the line
}

TEST(BconfTokens, PutWritesAsManyCharactersAsTheValueNeeds) {
    struct Case { const char* before; int k; std::int32_t value; const char* after; };
    const Case cases[] = {
        {"0 0 24 79 25 80 ", 2, 12, "0 12 24 79 25 80 "},
        {"0 12 24 79 25 80 ", 2, 5, "0 5 24 79 25 80 "},
        {"0 12 24 79 25 80 ", 1, 99, "99 12 24 79 25 80 "},
        {"0 12 24 79 25 80 ", 6, 123456, "0 12 24 79 25 123456 "},
        {"0 0 ", 2, -5, "0 -5 "},
        {"0 0 ", 3, 4, "0 0 "},            // no third token: unchanged
        {"0 0 ", 1, 1234567890, "0 0 "},   // more than 9 characters: unchanged
    };
    for (const Case& c : cases) {
        std::string l = pad80(c.before);
        Idpput(c.value, c.k, 80, l);
        EXPECT_EQ(l, pad80(c.after)) << c.before << " <- " << c.value;
    }
}

TEST(BconfTokens, ColourLineReadAndWrittenByPosition) {
    std::string line(120, ' ');
    int pos = 1;
    for (std::int32_t v : {0, 7, 15, 12}) Lmwbco(line, pos, v);
    EXPECT_EQ(line.substr(0, 12), "0 7 15 12   ");
    EXPECT_EQ(pos, 11);
    pos = 1;
    std::int32_t v = -1;
    std::vector<std::int32_t> got;
    for (int i = 0; i < 4; ++i) {
        Lmrbco(120, line, pos, v);
        got.push_back(v);
    }
    EXPECT_EQ(got, (std::vector<std::int32_t>{0, 7, 15, 12}));
}

TEST(BconfImage, LinesSetAndReadByNumber) {
    bconf() = Bconf{};
    Uwbcx(3, 11, "0 599 799 0 and more");
    EXPECT_EQ(image_line(3), pad80("0 599 799 0"));
    std::string t;
    Rbcx(3, 5, t);
    EXPECT_EQ(t, "0 599");
}

}  // namespace
}  // namespace orv::mask
