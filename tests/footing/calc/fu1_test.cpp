// The FU1 records land on their words and come back field by field.
#include "footing/calc/fu1.h"
#include "footing/calc/wordstore.h"

#include "calc_fixture.h"

#include <gtest/gtest.h>

namespace orv::footing::testing {
namespace {

class Fu1Records : public CalcFolder {};

TEST_F(Fu1Records, PositionAndLoadCaseRecordsOnTheirWords) {
    zero_file("FU1", 140);
    open_words(13, "FU1");
    PositionRecord p;
    float* pf = &p.N3;
    for (int i = 0; i < 19; ++i) pf[i] = 100.0f + i;
    set_word_pointer(13, kFu1PositionWord);
    ASSERT_TRUE(Fusch19(p, 13));
    LoadCaseRecord c[4];
    for (int J = 1; J <= 4; ++J) {
        float* cf = &c[J - 1].U1;
        for (int i = 0; i < 21; ++i) cf[i] = 1000.0f * J + i;
        set_word_pointer(13, fu1_load_case_word(J));
        ASSERT_TRUE(Fusch21(c[J - 1], 13));
    }
    EXPECT_EQ(word_pointer(13), 128);  // four load cases end at word 127
    set_word_pointer(13, fu1_load_case_word(2));
    LoadCaseRecord back;
    ASSERT_TRUE(Fules21(back, 13));
    EXPECT_EQ(back.U1, 2000.0f);
    EXPECT_EQ(back.Q, 2020.0f);
    EXPECT_EQ(back.K3, 2014.0f);
    set_word_pointer(13, kFu1PositionWord);
    PositionRecord pb;
    ASSERT_TRUE(Fules19a(pb, 13));
    EXPECT_EQ(pb.B1, 118.0f);
    ASSERT_TRUE(L44fls());
    io::close(13);
    const std::string bytes = read(m4k() / "FU1");
    EXPECT_EQ(real_word(bytes, 20), 0.0f);
    EXPECT_EQ(real_word(bytes, 21), 100.0f);   // N3
    EXPECT_EQ(real_word(bytes, 27), 106.0f);   // Z7
    EXPECT_EQ(real_word(bytes, 39), 118.0f);   // B1
    EXPECT_EQ(real_word(bytes, 43), 0.0f);
    EXPECT_EQ(real_word(bytes, 44), 1000.0f);  // load case 1 from record 3, place 4
    EXPECT_EQ(real_word(bytes, 50), 1006.0f);  // U7 of load case 1 (shared with W6)
    EXPECT_EQ(real_word(bytes, 64), 1020.0f);
    EXPECT_EQ(real_word(bytes, 127), 4020.0f);
    EXPECT_EQ(fu2_load_case_word(3), 19);
}

}  // namespace
}  // namespace orv::footing::testing
