/*
 * Answers questions about single nodes and members straight from the compact input rows, with no
 * expanded tables kept between calls. Nodes, members and hinges are taken from the first matching
 * row, so an earlier row hides a later one with the same number; support displacements are added
 * up over the matching rows instead. Results come back through reference arguments, and a node or
 * member that is not found gives fehlt 1 with zeros. The rows and their counts in GV must
 * therefore be filled before a call.
 */
#include "frame/calc/geometry.h"

#include <algorithm>

namespace orv::frame {

// A row with members 4 to 7 and a node increment of 2 counts 4; a last member below the first
// counts 0.
int Stabzahl(const PORTM1& t, int i) {
    if (t.st(i, 6) == 0) return 1;
    return std::max(0, t.st(i, 5) - t.st(i, 1) + 1);
}

void Uzol(int n, int& fehlt, float& x, float& z, float& w) {
    const PORTM& g = portm();
    const PORTM1& t = portm1();
    float* out[3] = {&x, &z, &w};
    for (int i = 1; i <= g.gv[34] + g.gv[35]; ++i) {
        const int first = t.kn(i, 1), d = t.kn(i, 2), last = t.kn(i, 3);
        if (first == n) {
            for (int j = 1; j <= 3; ++j) *out[j - 1] = t.kw(i, j);
            fehlt = 0;
            return;
        }
        // A row with increment 0 or less yields just its first node, tested above. Past this line
        // n lies above first and not above last, so the division below cannot meet a zero span.
        if (d <= 0 || n < first || n > last || (n - first) % d != 0) continue;
        // Row 1, 2, 5 gives node 3 the factor 0.5, halfway between the two end values.
        const float f = static_cast<float>(n - first) / static_cast<float>(last - first);
        for (int j = 1; j <= 3; ++j) *out[j - 1] = t.kw(i, j) + (t.kw(i, j + 3) - t.kw(i, j)) * f;
        fehlt = 0;
        return;
    }
    fehlt = 1;
    x = z = w = 0.0f;
}

void Stab(int m, int& fehlt, int& anfang, int& ende, int ohne) {
    const PORTM1& t = portm1();
    for (int i = 1; i <= portm().gv[36]; ++i) {
        if (i == ohne) continue;
        const int first = t.st(i, 1), d = t.st(i, 6);
        int k = -1;
        if (first == m) k = 0;
        else if (d > 0 && m > first && m <= t.st(i, 5)) k = m - first;
        if (k < 0) continue;
        // Both ends advance by the same increment: with ends 3 and 4 and d = 2, the member k = 2
        // runs from 7 to 8.
        anfang = t.st(i, 2) + k * d;
        ende = t.st(i, 3) + k * d;
        fehlt = 0;
        return;
    }
    fehlt = 1;
    anfang = ende = 0;
}

void Knosta(int n, int& benutzt) {
    const PORTM1& t = portm1();
    benutzt = 0;
    for (int i = 1; i <= portm().gv[36]; ++i) {
        const int d = t.st(i, 6);
        for (int k = 0; k < Stabzahl(t, i); ++k) {
            if (t.st(i, 2) + k * d == n || t.st(i, 3) + k * d == n) {
                benutzt = 1;
                return;
            }
        }
    }
}

void Kodauf(int c, int& fx, int& fz, int& fr) {
    static const int flags[8][3] = {{0, 0, 0}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0},
                                    {1, 0, 0}, {0, 1, 1}, {1, 0, 1}, {0, 0, 1}};
    // Codes outside 1..7 fall to row 0, which leaves the node free.
    const int k = c >= 1 && c <= 7 ? c : 0;
    fx = flags[k][0];
    fz = flags[k][1];
    fr = flags[k][2];
}

void Kodtot(int n, float& sx, float& sz, float& sr) {
    const PORTM2& l = portm2();
    sx = sz = sr = 0.0f;
    for (int i = 1; i <= portm().gv[43]; ++i) {
        Reihe(l.vl(1, i), l.vl(2, i), l.vl(3, i), [&](long k) {
            if (k != n) return;
            sx += l.vlwert(1, i);
            sz += l.vlwert(2, i);
            sr += l.vlwert(3, i);
        });
    }
}

void Gelk(int m, int& code) {
    const PORTM2& l = portm2();
    for (int i = 1; i <= portm().gv[39]; ++i) {
        if (l.gel(1, i) == m) {
            code = l.gel(2, i);
            return;
        }
    }
    code = 0;
}

}  // namespace orv::frame
