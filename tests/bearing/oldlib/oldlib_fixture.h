// The older library on a fresh installed tree: its areas reset, the text files of the
// tree opened with the bearing-capacity programs' pool and a limit, stops caught.
#pragma once

#include "masklib/common/installed_tree.h"

#include "old_areas.h"

#include <string>
#include <vector>

namespace orv::bearing::testing {

using mask::testing::InstalledTree;
namespace fs = std::filesystem;

class OldLibTree : public InstalledTree {
protected:
    void SetUp() override {
        InstalledTree::SetUp();
        if (HasFatalFailure()) return;
        reset_old_library();
    }
    void TearDown() override {
        reset_old_library();
        InstalledTree::TearDown();
    }

    // Intxtn with the calculation program's limit and the pool of both programs.
    void open_texts(int limit = 1300, int capacity = 9800) {
        txtkorv& t = txtkorv_area();
        t.letters = "bcap";
        t.limit = limit;
        t.capacity = capacity;
        Intxtn();
    }
    // Replaces the tree's text files: the count and the 80-byte records as given.
    void write_texts(int count, const std::vector<std::string>& records) {
        write(m4k() / "bcap.sqn", pad5(count) + "\n");
        std::string all;
        for (std::string r : records) {
            r.resize(80, '\0');
            all += r;
        }
        write(m4k() / "bcap.rnn", all);
    }
    static std::string pad5(int n) {
        std::string s = std::to_string(n);
        return std::string(s.size() < 5 ? 5 - s.size() : 0, ' ') + s;
    }
};

}  // namespace orv::bearing::testing
