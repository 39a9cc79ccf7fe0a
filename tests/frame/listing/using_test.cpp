// Number pictures: the field from the first "#", integers and decimals, a zero before
// the point, and values that do not fit.
#include "frame/listing/portl3.h"

#include <gtest/gtest.h>

namespace orv::frame {
namespace {

TEST(NumberPicture, Fields) {
    struct Fall {
        const char* bild;
        float wert;
        const char* ergebnis;
    };
    const Fall faelle[] = {
        {"###", 37.0f, " 37"},
        {"###", 1234.0f, "***"},
        {"###", -3.7f, " -3"},
        {"##.##", 0.5f, " 0.50"},
        {"##.##", -0.5f, "-0.50"},
        {"x=##.# m", 12.34f, "x=12.3 m"},
        {"x=##.# m", 0.04f, "x= 0.0 m"},
        {".##", 5.0f, ". 5"},          // a point before the first "#" is not part of the field
        {"none", 5.0f, "none"},
        {"#.#.#", 1.5f, " 1.50"},      // decimals count the "#" after the first point
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.bild);
        std::string b = f.bild;
        Using(static_cast<int>(b.size()), b, f.wert);
        EXPECT_EQ(b, f.ergebnis);
    }
    // Only the first n characters are the picture.
    std::string b = "## ##";
    Using(2, b, 7.0f);
    EXPECT_EQ(b, " 7 ##");
}

}  // namespace
}  // namespace orv::frame
