// The plan rows of the sample project W1, one table for the tree generator and the
// tests that compare the installed plan:
//   1-11   free (tests and the demo create their new positions there)
//   12     the frame position, 13-20 the frame chain's samples
//   21-60  the footing chain's samples (the calculation 21-24, 25 bound to the frame,
//          26-32 the one-axis kinds, the two-axis footing 33-40, 41 the chain's one-axis
//          footing of two load cases, 42 the two-axis footing whose punching asks for
//          new dimensions)
//   61-80  the bearing-capacity chain's samples
// A sample's row says what its program saves; its data files are written by the
// chain's part of the generator.
#pragma once

#include "masklib/services/areas.h"
#include "outside/xferbank.h"

#include <string>
#include <vector>

namespace orv::tree {

inline constexpr int kSampleRows = 200;

struct SampleRow {
    int row;
    std::string name;  // 16 characters at the most
    std::string plan;  // the 400-character plan row
};

inline const std::string kSampleDate = mask::Chars<25>("01/03/1996 10:00:00").str();

// A frame position as the frame input program saves it: its input (file flag 1); the
// frame position 12 also has its result-value file and its transfer data (flags 7, 17).
inline std::string frame_plan_row(const std::string& name, const std::string& text1 = "Zweigelenkrahmen Halle",
                                  const std::string& flags = "10000010000000001000") {
    std::string row = flags;
    for (int k = 1; k <= 12; ++k) row += "    0";
    row += "4.50a    0    0";
    row += std::string(1, '\0') + std::string(49, ' ');
    row += mask::Chars<50>("muster").str() + kSampleDate + kSampleDate;
    row += mask::Chars<50>(text1).str() + mask::Chars<50>().str();
    row += mask::Chars<16>(name).str() + "R.418";
    // The four kind bytes of the value list, then the rest of the text.
    row += flags[6] == '1' ? std::string("\x01\0\0\0", 4) + std::string(30, ' ') : mask::Chars<34>().str();
    return row;
}

// A position's row as an input program saves it: its file flags, version and module
// code, text A free, the user as text B.
inline std::string input_plan_row(const std::string& flags, const std::string& version, const std::string& code,
                                  const std::string& name, const std::string& text1, const std::string& user) {
    std::string row = flags;
    for (int k = 1; k <= 12; ++k) row += "    0";
    row += version + "    0    0";
    row += std::string(1, '\0') + std::string(49, ' ');
    row += mask::Chars<50>(user).str() + kSampleDate + kSampleDate;
    row += mask::Chars<50>(text1).str() + mask::Chars<50>().str();
    row += mask::Chars<16>(name).str() + code + mask::Chars<34>().str();
    return row;
}

// A footing position: file flags of codes 1, 16, 17 and 19, version 4.50a.
inline std::string footing_plan_row(const std::string& name, const std::string& text1,
                                    const std::string& user = "muster") {
    return input_plan_row("10000000000000011010", "4.50a", "R.409", name, text1, user);
}

inline constexpr int kFramePosition = 12;
inline const std::string kFrameName = "RAHMEN ACHSE 3";

// The further frame samples (rows 13-20): name and first text.
struct FrameSample {
    int row;
    const char* name;
    const char* text1;
};
inline constexpr FrameSample kFrameSamples[] = {
    {13, "TRAEGER 13", "Einfeldtraeger eingespannt"},
    {14, "RAHMEN 14", "Zweigelenkrahmen Theorie II. Ordnung"},
    {15, "TRAEGER 15", "Einfeldtraeger Version 230"},
    {16, "TRAEGER 16", "Durchlauftraeger 150 Felder"},
};

// The footing samples of the calculation (rows 21-24): name and first text.
struct FootingSample {
    int row;
    const char* name;
    const char* text1;
};
inline constexpr FootingSample kFootingSamples[] = {
    {21, "FUNDAMENT 21", "Einzelfundament zentrisch"},
    {22, "FUNDAMENT 22", "Koecherfundament einachsig"},
    {23, "FUNDAMENT 23", "Blockfundament Heft 326"},
    {24, "FUNDAMENT 24", "Einzelfundament zweiachsig"},
    {41, "FUNDAMENT 41", "Einzelfundament einachsig 2 LF"},
};

// A centric footing whose vertical load of load case 1 is bound (bind file, code 16) to
// the vertical reaction of support A of the frame position; its stored value is the
// published one.
inline constexpr FootingSample kBoundFooting = {25, "FUNDAMENT 25", "Einzelfundament Lastuebernahme"};
inline constexpr double kBoundValue = 125.4;  // support A, load case 1, V of the frame

// The two-axis footing samples (rows 33-40).
inline constexpr FootingSample kTwoAxisSamples[] = {
    {33, "FUNDAMENT 33", "Zweiachsig vier Lastfaelle"},
    {34, "FUNDAMENT 34", "Zweiachsig eine Ecke klafft"},
    {35, "FUNDAMENT 35", "Zweiachsig zwei Ecken klaffen"},
    {36, "FUNDAMENT 36", "Zweiachsig quadratisch versetzt"},
    {37, "FUNDAMENT 37", "Zweiachsig Kernrand staendig"},
    {38, "FUNDAMENT 38", "Zweiachsig symmetrisch zentrisch"},
    {39, "FUNDAMENT 39", "Koecherfundament zweiachsig Anprall"},
    {40, "FUNDAMENT 40", "Blockfundament zweiachsig Anprall"},
};

// A two-axis footing too thin for punching: with the reinforcement raised to its limit
// the shear stress is still above the upper limit, so new dimensions are asked for.
inline constexpr FootingSample kPunchingLimitSample = {42, "FUNDAMENT 42", "Zweiachsig Durchstanzen Grenze"};

// The centric and one-axis footings that the calculation carries through every check
// (rows 26-32), one of each kind beside rows 21-23.
inline constexpr FootingSample kOneAxisSamples[] = {
    {26, "FUNDAMENT 26", "Einzelfundament einachsig im Kern"},
    {27, "FUNDAMENT 27", "Einzelfundament klaffende Fuge"},
    {28, "FUNDAMENT 28", "Koecherfundament glatt"},
    {29, "FUNDAMENT 29", "Blockfundament mit Bauzustand"},
    {30, "FUNDAMENT 30", "Blockfundament Heft 326 Anprall"},
    {31, "FUNDAMENT 31", "Einzelfundament Anschlussbewehrung"},
    {32, "FUNDAMENT 32", "Einzelfundament runde Stuetze"},
};

// A binding of table cell (load case, row, column) to support 1, load 1, reaction 1 of
// its source, factor 1, holding the value.
inline xferbank::BindRecord reaction_binding(int load_case, int row, int column, double value) {
    xferbank::BindRecord r;
    r.set_load_case(load_case);
    r.set_row(row);
    r.set_column(column);
    r.set_kind(1);
    r.set_support(1);
    r.set_load(1);
    r.set_component(1);
    r.set_factor(1.0);
    r.set_value(value);
    return r;
}

// A bearing-capacity position as its input program saves it: its input (file flag 1),
// version 6.21a.
inline std::string bearing_plan_row(const std::string& name, const std::string& text1) {
    return input_plan_row("10000000000000000000", "6.21a", "R.427", name, text1, "muster");
}

// The bearing-capacity samples (rows 61-68; their figures in bearing_samples.h).
struct BearingSample {
    int row;
    const char* name;
    const char* text1;
};
inline constexpr BearingSample kBearingSamples[] = {
    {61, "GRUNDBRUCH 61", "Streifenfundament Nachweis"},
    {62, "GRUNDBRUCH 62", "Streifenfundament Bemessung"},
    {63, "GRUNDBRUCH 63", "Rechteck zwei Schichten"},
    {64, "GRUNDBRUCH 64", "Kreis geneigte Sohle"},
    {65, "GRUNDBRUCH 65", "Boeschung vor dem Fundament"},
    {66, "GRUNDBRUCH 66", "Steiles Gelaende"},
    {67, "GRUNDBRUCH 67", "Gebrochenes Gelaende"},
    {68, "GRUNDBRUCH 68", "Rechteck zu kurz"},
};

inline std::vector<SampleRow> sample_rows() {
    std::vector<SampleRow> rows{{kFramePosition, kFrameName, frame_plan_row(kFrameName)}};
    for (const FrameSample& f : kFrameSamples)
        rows.push_back({f.row, f.name, frame_plan_row(f.name, f.text1, "10000000000000000000")});
    for (const FootingSample& f : kFootingSamples) rows.push_back({f.row, f.name, footing_plan_row(f.name, f.text1)});
    rows.push_back({kBoundFooting.row, kBoundFooting.name, footing_plan_row(kBoundFooting.name, kBoundFooting.text1)});
    for (const FootingSample& f : kTwoAxisSamples) rows.push_back({f.row, f.name, footing_plan_row(f.name, f.text1)});
    for (const FootingSample& f : kOneAxisSamples) rows.push_back({f.row, f.name, footing_plan_row(f.name, f.text1)});
    rows.push_back({kPunchingLimitSample.row, kPunchingLimitSample.name,
                    footing_plan_row(kPunchingLimitSample.name, kPunchingLimitSample.text1)});
    for (const BearingSample& s : kBearingSamples) rows.push_back({s.row, s.name, bearing_plan_row(s.name, s.text1)});
    return rows;
}

// The installed PLANN: the sample rows, every other row free.
inline std::string installed_plan() {
    std::string plann(static_cast<std::size_t>(kSampleRows) * mask::kRowLength, ' ');
    for (const SampleRow& r : sample_rows())
        plann.replace(static_cast<std::size_t>(r.row - 1) * mask::kRowLength, mask::kRowLength, r.plan);
    return plann;
}

}  // namespace orv::tree
