/*
 * Checks the index arithmetic of the two array templates against their raw storage.
 */
#include "platform/base/array1.h"

#include <gtest/gtest.h>

namespace {

TEST(Array1, CountsFromItsFirstIndex) {
    orv::Array1<int, 5> a;
    for (long i = 1; i <= 5; ++i) a[i] = static_cast<int>(i * 10);
    EXPECT_EQ(a.data()[0], 10);
    EXPECT_EQ(a.data()[4], 50);
    orv::Array1<int, 59, -4> w;  // words -4 .. 59
    w[-4] = 7;
    EXPECT_EQ(w.data()[0], 7);
    EXPECT_EQ(w.size(), 64u);
}

TEST(Array2, FirstIndexRunsFastest) {
    orv::Array2<int, 11, 5> t;
    t(2, 1) = 3;
    t(1, 2) = 4;
    // Element (2,1) lies at (2-1) + (1-1)*11 = 1, and (1,2) at (1-1) + (2-1)*11 = 11.
    EXPECT_EQ(t.data()[1], 3);
    EXPECT_EQ(t.data()[11], 4);
}

#if defined(ORV_CHECKED_ARRAYS)
TEST(Array1DeathTest, IndexOutsideStopsTheProgram) {
    orv::Array1<int, 3> a;
    EXPECT_DEATH(a[0] = 1, "index 0 outside 1..3");
    EXPECT_DEATH(a[4] = 1, "index 4 outside 1..3");
}
#endif

}  // namespace
