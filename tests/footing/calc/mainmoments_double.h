// A double of the main moments for the two-axis footing: it reads the position record
// and the load-case records from FU1 (unit 11) and writes, per load case, the given
// main moments and the record's zero-line values into FU2 (unit 12) and 1.0 into the
// state word, as the FU1/FU2 layout says.
#pragma once

#include "footing/calc/fu1.h"
#include "footing/calc/wordstore.h"
#include "masklib/services/openan.h"
#include "platform/io/units.h"

#include <vector>

namespace orv::footing::testing {

struct MainMomentsSeen {
    PositionRecord position;
    std::vector<LoadCaseRecord> records;
};

// xi, eta: M_xi and M_eta per load case (the last repeats); the load case `unfound`
// gets K3 = -1 (its main moments not found).
inline MainMomentsSeen write_main_moments(const std::vector<float>& xi, const std::vector<float>& eta,
                                          int unfound = 0) {
    MainMomentsSeen m;
    int st = 0;
    mask::Openan(11, st, 3, "FU1", mask::kOld, mask::kUnformatted, mask::kDirect, kPageBytes, 4);
    mask::Openan(12, st, 3, "FU2", mask::kOld, mask::kUnformatted, mask::kDirect, kPageBytes, 4);
    set_word_pointer(11, kFu1PositionWord);
    Fules19a(m.position, 11);
    const auto at = [](const std::vector<float>& v, int J) {
        return v[static_cast<std::size_t>(J - 1) < v.size() ? J - 1 : v.size() - 1];
    };
    for (int J = 1; J <= static_cast<int>(m.position.N3) && J <= 4; ++J) {
        LoadCaseRecord r;
        set_word_pointer(11, fu1_load_case_word(J));
        Fules21(r, 11);
        m.records.push_back(r);
        set_word_pointer(12, fu2_load_case_word(J));
        for (float v : {at(xi, J), at(eta, J), r.E3, r.E4, r.E5, r.A, r.Y, r.Z0, J == unfound ? -1.0f : r.K3})
            L44put(12, v);
    }
    set_word_pointer(11, kFu1StateWord);
    L44put(11, 1.0f);
    L44fls();
    io::close(11);
    io::close(12);
    return m;
}

}  // namespace orv::footing::testing
