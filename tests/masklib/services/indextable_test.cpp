// The table of the integer constants 0 to 10.
#include "masklib/services/indextable.h"

#include <gtest/gtest.h>

namespace orv::mask {
namespace {

TEST(IndexTable, EachEntryHoldsItsIndex) {
    index_table().fill(-1);
    Ozinit();
    for (int k = 0; k <= 10; ++k) EXPECT_EQ(index_table()[k], k);
}

}  // namespace
}  // namespace orv::mask
