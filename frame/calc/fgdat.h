// The analysis file of one load combination ("ARB1" in the current folder, formatted):
// the frame with its nodes and members numbered 1..n in list order and the loads of
// the combination summed; and, with the joint switch GV97 = 1, the joint input file
// "inknot".
#pragma once

#include "frame/calc/portm.h"

#include <map>
#include <vector>

namespace orv::frame {

inline constexpr int kAnalyseEinheit = 25;
inline constexpr int kInknotEinheit = 26;
inline constexpr int kInknotKnoten = 125;  // fields of the inknot line

// Nodes and members in analysis order: a number's analysis number is its position
// (from 1), 0 when it is not listed.
struct Fglisten {
    std::vector<int> knoten;
    std::vector<int> staebe;
    std::map<int, int> knotennr;  // node number -> first position
    std::map<int, int> stabnr;    // member number -> first position
};

// The node list: every node a node row generates and a member uses, once, at its first
// place in row order. Answers the node count.
int Knotenliste(Fglisten& f);
// The member list: every member the member rows generate, in row order. Answers the
// member count.
int Stabliste(Fglisten& f);
int Knotennummer(const Fglisten& f, int knoten);
int Stabnummer(const Fglisten& f, int stab);

// Factors and active flag of load case L in combination c: the last position of the
// load-case table (among GV55) with that number decides.
void Fgkomb(int c, int L, float& f1, float& f2, int& aktiv);

// Writes the analysis file of combination c (and inknot). A load or member the file
// could not carry, and more joint-check nodes than inknot holds, stop the run (the
// answer is then 1, else 0); nothing is written then.
int Fgdat(int c);

}  // namespace orv::frame
