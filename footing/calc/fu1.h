// The word files FU1 and FU2 of the two-axis chain: the position record (words
// 21..39 of FU1), one load-case record of 21 words per load case from word 44 and the
// nine FU2 words per load case. Each routine reads or writes its words in field order
// from the unit's current word position (set it first with fu1_position / ...).
//
// Program thread only.
#pragma once

namespace orv::footing {

inline constexpr int kFu1StateWord = 20;
inline constexpr int kFu1PositionWord = 21;

struct PositionRecord {
    float N3 = 0, B = 0, B0 = 0, G = 0, H = 0, D = 0, Z7 = 0, Z8 = 0, U = 0, V = 0, D1 = 0, D2 = 0,
          R = 0, B3 = 0, B4 = 0, S = 0, B2 = 0, A0 = 0, B1 = 0;
};
struct LoadCaseRecord {
    float U1 = 0, U2 = 0, U3 = 0, U4 = 0, U5 = 0, U6 = 0, U7 = 0, U8 = 0, E3 = 0, E4 = 0, E5 = 0,
          A = 0, Y = 0, Z0 = 0, K3 = 0, S9 = 0, M0 = 0, P = 0, L = 0, W = 0, Q = 0;
};

// First word of the load-case record of load case J (1-based) and of its FU2 group.
constexpr int fu1_load_case_word(int J) { return 44 + 21 * (J - 1); }
constexpr int fu2_load_case_word(int J) { return 9 * (J - 1) + 1; }

// false when a word could not be transferred (the store has then ended the run, or
// answers so under a replaced program end).
bool Fules19(PositionRecord& r, int unit);
bool Fules19a(PositionRecord& r, int unit);
bool Fusch19(const PositionRecord& r, int unit);
bool Fules21(LoadCaseRecord& r, int unit);
bool Fusch21(const LoadCaseRecord& r, int unit);

}  // namespace orv::footing
