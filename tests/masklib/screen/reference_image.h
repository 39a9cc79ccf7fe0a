// A saved screen image against a committed reference image; with
// ORV_RENEW_VIEWER_REFERENCE=1 (or scripts/renew-viewer-references) the reference is
// written anew and the test skipped.
#pragma once

#include "platform/ui/testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace orv::testing {

inline void expect_like_reference(const std::filesystem::path& dump, const std::filesystem::path& reference) {
    namespace fs = std::filesystem;
    if (std::getenv("ORV_RENEW_VIEWER_REFERENCE")) {
        fs::copy_file(dump, reference, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "reference image written anew: " << reference;
    }
    const ui::Rgb white{255, 255, 255};
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const std::vector<ui::Rgb> got = ui::testing::read_png(dump.string(), w1, h1);
    const std::vector<ui::Rgb> want = ui::testing::read_png(reference.string(), w2, h2);
    ASSERT_FALSE(want.empty()) << "no reference image " << reference << " (ORV_RENEW_VIEWER_REFERENCE=1 writes it)";
    ASSERT_EQ(w1, w2);
    ASSERT_EQ(h1, h2);
    std::size_t differ = 0, drawn = 0;
    for (std::size_t k = 0; k < got.size(); ++k) {
        differ += !(got[k] == want[k]);
        drawn += !(want[k] == white);
    }
    EXPECT_GT(drawn, 2000u);
    // A pixel in a thousand may move with the rounding of a platform's maths library.
    EXPECT_LE(differ, got.size() / 1000) << differ << " pixels differ";
}

}  // namespace orv::testing
