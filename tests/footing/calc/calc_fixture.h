// A work folder (slot 4) and plan folder (slot 2) for the calculation program's
// routines, with the word store forgotten, the program end, remark boxes and the
// product manager's signal caught.
#pragma once

#include "footing/calc/calc.h"
#include "footing/calc/wordstore.h"
#include "footing/input/fundih.h"
#include "masklib/common/position_fixture.h"
#include "masklib/services/chain.h"
#include "outside/xferbank.h"

#include <cstring>
#include <string>
#include <vector>

namespace orv::footing::testing {

namespace fs = std::filesystem;

class CalcFolder : public mask::testing::PositionFolder {
protected:
    void SetUp() override {
        PositionFolder::SetUp();
        fs::create_directories(m4k());
        fundih() = FUNDIH();
        fdmlst() = FDMLST();
        grfgeo() = GRFGEO();
        reset_word_store();
        set_calc_parts({});
        mask::forget_position_lock();
        mask::set_program_end_hook([this](int code) { exit_codes_.push_back(code); });
        set_remark_box([this](std::string_view t) { remarks_.emplace_back(t); });
        signals_before_ = xferbank::qxman_events();
    }
    void TearDown() override {
        io::close_all();
        reset_word_store();
        set_calc_parts({});
        set_remark_box({});
        mask::set_program_end_hook({});
        mask::forget_position_lock();
        PositionFolder::TearDown();
    }
    fs::path m4k() const { return root_ / "ORVALIS" / "M4K"; }
    int signals() const { return xferbank::qxman_events() - signals_before_; }

    // Raw words of a word file.
    static std::vector<std::uint32_t> words_of(const std::string& bytes) {
        std::vector<std::uint32_t> w(bytes.size() / 4);
        std::memcpy(w.data(), bytes.data(), w.size() * 4);
        return w;
    }
    static float real_word(const std::string& bytes, int w) {
        float f = 0.0f;
        std::memcpy(&f, bytes.data() + 4 * (w - 1), 4);
        return f;
    }
    static std::int32_t int_word(const std::string& bytes, int w) {
        std::int32_t v = 0;
        std::memcpy(&v, bytes.data() + 4 * (w - 1), 4);
        return v;
    }
    // A word file of n zero words in the work folder.
    void zero_file(const std::string& name, int words) { write(m4k() / name, std::string(4 * words, '\0')); }
    static void open_words(int unit, const std::string& name) {
        ASSERT_TRUE(io::open(unit, "C:\\ORVALIS\\M4K\\" + name, {io::Status::Old, io::Form::Unformatted,
                                                                  io::Access::Direct, kPageBytes}).ok());
    }

    std::vector<int> exit_codes_;
    std::vector<std::string> remarks_;
    int signals_before_ = 0;
};

}  // namespace orv::footing::testing
