// Mask files that the fuzz target of rdmsk found faults with (names of at most 12
// characters, as the programs pass them): each answers its status through the error
// box, and the program goes on.
#include "screen_fixture.h"

#include "masklib/screen/masks.h"

namespace orv::mask::testing {
namespace {

class MasksFound : public ScreenFolder {};

TEST_F(MasksFound, DamagedMasksAnswerAStatus) {
    struct Case {
        const char* file;
        int number;
        int status;
    };
    const Case cases[] = {
        // A frame line whose missing values leave colour slot 0.
        {"fzframe1.msk", 10, kMaskBadBlock},
    };
    std::string script;
    for (std::size_t i = 0; i < std::size(cases); ++i) script += "key Enter\n";
    for (const Case& c : cases)
        fs::copy_file(fs::path(ORV_SOURCE_DIR) / "tests" / "masklib" / "screen" / "data" / c.file, prg() / c.file);
    std::vector<int> statuses;
    const int code = run_in_window("Maskentest", script, [&] {
        for (const Case& c : cases) statuses.push_back(rdmsk(c.file, c.number));
    });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(statuses.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(statuses[i], cases[i].status) << cases[i].file;
}

}  // namespace
}  // namespace orv::mask::testing
