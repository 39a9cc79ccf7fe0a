// A protocol unit on a file of a fresh folder, and its lines read back.
#pragma once

#include "masklib/common/mask_fixture.h"
#include "platform/io/units.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace orv::footing::testing {

class Protocol : public mask::testing::MaskFolder {
protected:
    static constexpr int kUnit = 42;
    void SetUp() override {
        MaskFolder::SetUp();
        ASSERT_TRUE(io::open(kUnit, "C:\\ARB3", {io::Status::Replace, io::Form::Formatted, io::Access::Sequential}).ok());
    }
    // The lines written so far (the unit is closed).
    std::vector<std::string> lines() {
        io::close(kUnit);
        std::ifstream in(root_ / "ARB3", std::ios::binary);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            out.push_back(l);
        }
        return out;
    }
};

}  // namespace orv::footing::testing
