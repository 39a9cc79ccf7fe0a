// The generated rows of the frame input, expanded on demand: node coordinates, member
// end nodes, whether a node is a member end, the restraint flags of a support code,
// the prescribed support values of a node and the hinge code of a member. Each call
// searches the rows of the frame data anew.
#pragma once

#include "frame/calc/portm.h"

namespace orv::frame {

// The nodes of a generated row: first, first + inc, ... up to last; the first alone
// when the increment is below 1.
template <typename F>
void Reihe(long first, long inc, long last, F&& f) {
    if (inc < 1) {
        f(first);
        return;
    }
    for (long n = first; n <= last; n += inc) f(n);
}

// Members of member row i as the member list and Knosta count them: first .. last
// member when the node increment is not 0, else the first alone.
int Stabzahl(const PORTM1& t, int i);

// Coordinates and third value of node n; fehlt 1 (and zeros) when no row yields it.
void Uzol(int n, int& fehlt, float& x, float& z, float& w);
// End nodes of member m, skipping member row `ohne` (0: none); fehlt 1 when absent.
void Stab(int m, int& fehlt, int& anfang, int& ende, int ohne = 0);
// 1 when node n is the start or end node of a generated member, else 0.
void Knosta(int n, int& benutzt);
// Restraint flags (1 restrained) of support code c for x, z and the rotation.
void Kodauf(int c, int& fx, int& fz, int& fr);
// Sums of the prescribed support values of node n over the support-displacement rows.
void Kodtot(int n, float& sx, float& sz, float& sr);
// Hinge code of member m from the first hinge pair with its key; 0 when there is none.
void Gelk(int m, int& code);

}  // namespace orv::frame
