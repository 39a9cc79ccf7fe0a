/*
 * Builds the banded equations of a plane frame, three unknowns per node, for one load factor,
 * solves them by elimination and turns closing hinges into loads. Steifm condenses the hinges out
 * of a member with Exgel and Exgelf and adds the result to z.matrix and z.rl through Zusbak and
 * Zusbar. Redure must then reduce matrix and loads in place before Bsubre can substitute back.
 * Knick works from the hinge data that Steifm left in z.gel and stores its loads in z.kink, which
 * the next Steifm run subtracts.
 */
#include "frame/calc/matrix.h"
#include "frame/calc/nilthp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orv::frame {

namespace {

inline double& at6(double* a, int i, int j) { return a[(i - 1) + (j - 1) * 6]; }

// Plain member stiffness in member axes; d is the scaled tension force over 30.
void Lokal(double* k, double ei, double ea, double l, double d) {
    Pzero(k, 36);
    // With d = N / 30 the added terms are the usual geometric stiffness of a beam under tension N:
    // 1.2 N / l, N / 10, 2 N l / 15 and -N l / 30.
    const double kuu = ea / l, kvv = 12 * ei / (l * l * l) + 36 * d / l, kvm = 6 * ei / (l * l) + 3 * d,
                 kmm = 4 * ei / l + 4 * d * l, km2 = 2 * ei / l - d * l;
    at6(k, 1, 1) = at6(k, 4, 4) = kuu;
    at6(k, 1, 4) = -kuu;
    at6(k, 2, 2) = at6(k, 5, 5) = kvv;
    at6(k, 2, 5) = -kvv;
    at6(k, 2, 3) = at6(k, 2, 6) = kvm;
    at6(k, 3, 5) = at6(k, 5, 6) = -kvm;
    at6(k, 3, 3) = at6(k, 6, 6) = kmm;
    at6(k, 3, 6) = km2;
    for (int j = 1; j <= 6; ++j)
        for (int i = j + 1; i <= 6; ++i) at6(k, i, j) = at6(k, j, i);
}

// Sign of a product, zero counting as positive.
inline double Vorz(double a, double b) { return a * b < 0 ? -1.0 : 1.0; }

// The interaction range of an end: 0 first, then n above 0.1, v above 0.33, both.
struct Bereich {
    bool n, v;
};
Bereich Bereich_von(const double* q, const double* f, int ende) {
    const int o = 3 * (ende - 1);
    return {std::fabs(f[o]) / q[2] > 0.1, std::fabs(f[o + 1]) / q[3] > 0.33};
}

}  // namespace

// An end code carries the node number together with the state of the end: 7, -7 and 7000 all mean
// node 7. Node numbers must therefore stay below 1000.
int Knoten_von(int code) {
    int k = std::abs(code);
    return k > 999 ? k / 1000 : k;
}

// State 1 is a hinge without moment, 2 a plastic hinge that keeps its moment, 0 a rigid end: -7
// gives 1, 7000 gives 2 and 7 gives 0.
int Endzustand(int code) {
    if (code < 1) return 1;
    if (code > 999) return 2;
    return 0;
}

void Zusbak(std::span<double> s, const double* kg, const int ca, const int cb, int n, int& laenge, int& band) {
    const int nk[2] = {Knoten_von(ca), Knoten_von(cb)};
    for (int e = 0; e < 2; ++e)
        for (int i = 1; i <= 3; ++i) {
            const int I = 3 * (nk[e] - 1) + i, li = 3 * e + i;
            for (int e2 = 0; e2 < 2; ++e2)
                for (int j = 1; j <= 3; ++j) {
                    const int J = 3 * (nk[e2] - 1) + j, lj = 3 * e2 + j;
                    if (J < I) continue;
                    band = std::max(band, J - I);
                    s[static_cast<std::size_t>(Bandpos(I, J, n) - 1)] += kg[(li - 1) + (lj - 1) * 6];
                }
        }
    laenge = static_cast<int>(Bandlaenge(n, band));
}

void Zusbar(Feld<double>& rl, const double* g, int ca, int cb) {
    const int nk[2] = {Knoten_von(ca), Knoten_von(cb)};
    for (int e = 0; e < 2; ++e)
        for (int i = 1; i <= 3; ++i) rl(3 * (nk[e] - 1) + i) += g[3 * e + i - 1];
}

// Forward elimination within the band. By symmetry S(k, i) also serves as the entry below the
// diagonal. A pivot near zero or a negative one is reported through Herro and ends with 1, leaving
// matrix and loads partly reduced.
int Redure(std::span<double> s, Feld<double>& last, const Feld<double>& vorv, const Feld<int>& rc, int band, int n,
           int /*laenge*/) {
    auto S = [&](long i, long j) -> double& { return s[static_cast<std::size_t>(Bandpos(i, j, n) - 1)]; };
    for (int k = 1; k <= n; ++k) {
        const int kmax = std::min(k + band, n);
        if (rc(k) != 0) {
            // The loop starts at k, so the diagonal share of the prescribed displacement enters
            // last(k) before S(k, k) is cleared; Bsubre needs it there for the reaction.
            for (int i = k; i <= kmax; ++i) last(i) -= S(k, i) * vorv(k);
            S(k, k) = 0.0;
            continue;
        }
        const double p = S(k, k);
        if (std::fabs(p) < 1e-10) {
            Herro(3, k);
            return 1;
        }
        if (p < 0) {
            Herro(2);
            return 1;
        }
        for (int i = k + 1; i <= kmax; ++i) {
            const double r = S(k, i) / p;
            if (r == 0.0) continue;
            for (int j = i; j <= kmax; ++j) S(i, j) -= r * S(k, j);
            last(i) -= r * last(k);
        }
    }
    return 0;
}

// Runs from the last row upwards on what Redure left in s and last. A free row is solved, a row
// with positive rc takes its prescribed value and yields the reaction, and a negative rc leaves
// both at zero.
void Bsubre(const Feld<int>& rc, const Feld<double>& vorv, Feld<double>& loes, Feld<double>& rea,
            const Feld<double>& last, std::span<const double> s, int n, int band, int /*laenge*/) {
    auto S = [&](long i, long j) { return s[static_cast<std::size_t>(Bandpos(i, j, n) - 1)]; };
    loes.null();
    rea.null();
    for (int e = n; e >= 1; --e) {
        double t = last(e);
        for (int i = e + 1; i <= std::min(e + band, n); ++i) t -= S(e, i) * loes(i);
        if (rc(e) == 0) {
            loes(e) = t / S(e, e);
        } else if (rc(e) > 0) {
            loes(e) = vorv(e);
            rea(e) = -t;
        }
    }
}

// Turns plastic hinges back into rigid ends (7000 becomes 7); codes below 1, the hinges without
// moment, stay.
void Retopo(Feld<int>& code, int m) {
    for (int i = 1; i <= m; ++i)
        for (int e = 1; e <= 2; ++e)
            if (code(i, e) >= 1000) code(i, e) /= 1000;
}

// Releases the hinges: along g, the flow direction (gn, gv, 1) at an end, the new stiffness
// carries no force. With a = g'Kg it forms w = -K g a^-1 g' and then K + wK; Exgelf needs the same
// w for the loads. Without hinges k stays and w is zero. For a single hinge a vanishing a returns
// 3 and a negative one 2, with the end in ende and k unchanged.
int Exgel(double* k, const double* q, int sa, int sb, double* w, const double* f, double* gz, int& ende) {
    Pzero(w, 36);
    ende = 0;
    const int st[2] = {sa, sb};
    double gn[2] = {0, 0}, gv[2] = {0, 0};
    for (int e = 0; e < 2; ++e) {
        if (st[e] != 2) continue;
        const Bereich b = Bereich_von(q, f, e + 1);
        const int o = 3 * e;
        if (b.n) gn[e] = (b.v ? 0.89 * q[4] / (0.8 * q[2]) : q[4] / (0.9 * q[2])) * Vorz(f[o], f[o + 2]);
        if (b.v) gv[e] = (b.n ? 0.33 * q[4] / (0.8 * q[3]) : 0.37 * q[4] / (0.88 * q[3])) * Vorz(f[o + 1], f[o + 2]);
    }
    gz[0] = gn[0];
    gz[1] = gv[0];
    gz[3] = gn[1];
    gz[4] = gv[1];
    if (sa == 0 && sb == 0) return 0;

    double g[12] = {};
    double t[36];
    Matset(t, 6, 6, 1, 1.0);
    int nh = 0;
    for (int e = 0; e < 2; ++e) {
        if (st[e] == 0) continue;
        double* col = g + 6 * nh;
        col[3 * e] = gn[e];
        col[3 * e + 1] = gv[e];
        col[3 * e + 2] = 1.0;
        at6(t, 3 * e + 3, 3 * e + 3) = 0.0;
        at6(t, 3 * e + 1, 3 * e + 3) = -gn[e];
        at6(t, 3 * e + 2, 3 * e + 3) = -gv[e];
        ++nh;
    }
    double kg[12], a[4], kga[12];
    Matmul(k, g, kg, 6, 6, nh, 0);
    Mattra(g, kg, a, 6, nh, nh, 0);
    if (nh == 1) {
        const double s = a[0];
        if (std::fabs(s) <= 1e-10 || s < 0) {
            ende = sa != 0 ? 1 : 2;
            return std::fabs(s) <= 1e-10 ? 3 : 2;
        }
        a[0] = 1.0 / s;
    } else {
        int ierr;
        INV001(a, 2, 2, 1e-10, ierr);
    }
    Matmul(kg, a, kga, 6, nh, nh, 0);
    Matmbt(kga, 6, nh, 6, g, w);
    for (double& x : std::span<double>(w, 36)) x = -x;
    double kk[36], wk[36];
    std::copy(k, k + 36, kk);
    Matmul(w, kk, wk, 6, 6, 6, 0);
    for (int i = 0; i < 36; ++i) wk[i] += kk[i];
    // K + wK maps g to zero, so its rotation column follows from the two columns before it; t
    // writes just that, and a hinge without moment gets an exactly zero column.
    Matmul(wk, t, k, 6, 6, 6, 0);
    return 0;
}

void Exgelf(int sa, int sb, const double* q, const double* w, double* last, const double* f, double* h, int art,
            double* gz) {
    if (art != 0) {
        double wf[6];
        Matmul(w, last, wf, 6, 6, 1, 0);
        for (int i = 0; i < 6; ++i) last[i] += wf[i];
    }
    const int st[2] = {sa, sb};
    double mh[6] = {};
    for (int e = 0; e < 2; ++e) {
        gz[3 * e + 2] = 0.0;
        if (st[e] != 2) continue;
        const Bereich b = Bereich_von(q, f, e + 1);
        // The divisors belong to the factors in Exgel. With only the normal force in range, q[4] =
        // 180 gives 200, from which the share of the normal force still comes off.
        const double teiler = b.n ? (b.v ? 0.8 : 0.9) : (b.v ? 0.88 : 1.0);
        const double m = q[4] / teiler * (f[3 * e + 2] < 0 ? -1.0 : 1.0);
        gz[3 * e + 2] = m;
        mh[3 * e + 2] = m;
    }
    Matmul(w, mh, h, 6, 6, 1, 0);
}

// Returns 1 after Herro has reported a failed condensation. A band that does not fit returns 0 as
// well, so the caller must compare z.laenge with the matrix size before solving.
int Steifm(Nil& z) {
    const int n = 3 * z.N;
    z.elst.resize(static_cast<std::size_t>(z.M));
    z.elrs.resize(static_cast<std::size_t>(z.M));
    std::fill(z.matrix.begin(), z.matrix.end(), 0.0);
    for (int k = 1; k <= z.N; ++k)
        for (int i = 1; i <= 3; ++i) z.rl(3 * (k - 1) + i) = z.lambda * z.kl(k, i);
    z.gel.null();
    z.emo.null();

    // The band follows from the end codes alone: known before the first entry, so
    // that a band that does not fit is refused before anything is written.
    for (int m = 1; m <= z.M; ++m)
        z.band = std::max(z.band, 3 * std::abs(Knoten_von(z.code(m, 1)) - Knoten_von(z.code(m, 2))) + 2);
    z.laenge = static_cast<int>(Bandlaenge(n, z.band));
    if (z.laenge > static_cast<long>(z.matrix.size())) return 0;

    double t[36], k[36], w[36], kg[36];
    for (int m = 1; m <= z.M; ++m) {
        const int ca = z.code(m, 1), cb = z.code(m, 2);
        const int sa = Endzustand(ca), sb = Endzustand(cb);
        const int p = z.prof(m);
        double q[5];
        for (int j = 1; j <= 5; ++j) q[j - 1] = z.qw(p, j);
        const double l = z.sl(m), dx = z.proj(m, 1), dz = z.proj(m, 2), c = dx / l, s = dz / l;
        Pzero(t, 36);
        for (int e = 0; e < 2; ++e) {
            const int o = 3 * e;
            at6(t, o + 1, o + 1) = c;
            at6(t, o + 1, o + 2) = s;
            at6(t, o + 2, o + 1) = -s;
            at6(t, o + 2, o + 2) = c;
            at6(t, o + 3, o + 3) = 1.0;
        }
        // Half the difference of the end forces is the mean tension, and another 30 makes it d:
        // 600 and -600 at ratio 1 give 1200 / 60 = 20.
        const double d =
            z.theorie2 != 0 && z.erstloesung != 0 ? (z.F(m, 4) - z.F(m, 1)) * z.verhaeltnis / 60.0 : 0.0;
        Lokal(k, q[0], q[1], l, d);
        double fm[6], gz[6] = {};
        for (int j = 1; j <= 6; ++j) fm[j - 1] = z.F(m, j);
        Pzero(w, 36);
        if (sa != 0 || sb != 0) {
            int ende;
            const int fehler = Exgel(k, q, sa, sb, w, fm, gz, ende);
            if (fehler == 3) {
                Herro(3, 3 * (Knoten_von(ende == 1 ? ca : cb) - 1) + 3);
                return 1;
            }
            if (fehler == 2) {
                Herro(2);
                return 1;
            }
        }
        Mattkt(t, 6, 6, k, kg);
        std::copy(kg, kg + 36, z.elst[static_cast<std::size_t>(m - 1)].begin());
        Zusbak(z.matrix, kg, ca, cb, n, z.laenge, z.band);

        double h[6] = {}, f[6] = {}, g[6] = {};
        const int art = z.art(m);
        // Kind 1 uses only the loads in sla, kind 2 only those in slp, and other nonzero kinds
        // both.
        if (art != 0) {
            if (art != 1) {
                const double q1 = z.lambda * z.slp(m, 1), q2 = z.lambda * z.slp(m, 2), q3 = z.lambda * z.slp(m, 3),
                             q4 = z.lambda * z.slp(m, 4);
                // Fixed-end forces of a trapezoidal load, divided by 240 below: equal values give
                // 120 / 240, half the load per end, and 20 / 240, the moment q * l * l / 12.
                g[0] = std::fabs(dz) * (84 * q3 + 36 * q4);
                g[3] = std::fabs(dz) * (36 * q3 + 84 * q4);
                g[1] = std::fabs(dx) * (84 * q1 + 36 * q2);
                g[4] = std::fabs(dx) * (36 * q1 + 84 * q2);
                const double t3 = (12 * q1 + 8 * q2) * dx * dx, t6 = -(8 * q1 + 12 * q2) * dx * dx,
                             t4 = (12 * q3 + 8 * q4) * dz * dz, t7 = -(8 * q3 + 12 * q4) * dz * dz;
                // With dx < 0 the first load value acts at end 2, so the forces change ends and
                // the moments change with them.
                if (dx >= 0) {
                    g[2] = t3;
                    g[5] = t6;
                } else {
                    std::swap(g[1], g[4]);
                    g[2] = t6;
                    g[5] = t3;
                }
                if (dz <= 0) {
                    g[2] += t4;
                    g[5] += t7;
                } else {
                    std::swap(g[0], g[3]);
                    g[2] += t7;
                    g[5] += t4;
                }
            }
            if (art != 2) {
                const double q1 = z.lambda * z.sla(m, 1), q2 = z.lambda * z.sla(m, 2), q3 = z.lambda * z.sla(m, 3),
                             q4 = z.lambda * z.sla(m, 4);
                g[0] += (84 * q3 + 36 * q4) * dx - (84 * q1 + 36 * q2) * dz;
                g[1] += (84 * q3 + 36 * q4) * dz + (84 * q1 + 36 * q2) * dx;
                g[2] += (12 * q1 + 8 * q2) * l * l;
                g[3] += (36 * q3 + 84 * q4) * dx - (36 * q1 + 84 * q2) * dz;
                g[4] += (36 * q3 + 84 * q4) * dz + (36 * q1 + 84 * q2) * dx;
                g[5] -= (8 * q1 + 12 * q2) * l * l;
            }
            for (double& x : g) x /= 240.0;
            Matmul(t, g, f, 6, 6, 1, 0);
        }
        // Must come before Exgelf, which changes the end moments in f.
        z.emo(m, 1) = -f[2];
        z.emo(m, 2) = f[5];
        if (sa != 0 || sb != 0) Exgelf(sa, sb, q, w, f, fm, h, art, gz);
        for (int j = 1; j <= 6; ++j) {
            z.gel(m, j) = gz[j - 1];
            f[j - 1] += h[j - 1] - z.kink(m, j) - z.kink(m, j + 6);
        }
        Mattra(t, f, g, 6, 6, 1, 0);
        std::copy(g, g + 6, z.elrs[static_cast<std::size_t>(m - 1)].begin());
        Zusbar(z.rl, g, ca, cb);
    }
    return 0;
}

// For a hinge that closes, the plastic rotation ksi is imposed on the member as a deformation, and
// the resulting end forces become the loads in z.kink. zu selects end 1, end 2 or, with 3, both.
// It is cleared afterwards so that the next call does not repeat the work.
void Knick(Nil& z) {
    double k[36], w[36], ke[6];
    for (int m = 1; m <= z.M; ++m) {
        const int c = z.zu(m);
        if (c == 0) continue;
        const int p = z.prof(m);
        double q[5];
        for (int j = 1; j <= 5; ++j) q[j - 1] = z.qw(p, j);
        double alt[6], neu[6], gz[6];
        for (int j = 1; j <= 6; ++j) {
            alt[j - 1] = z.falt(m, j);
            neu[j - 1] = z.F(m, j);
            gz[j - 1] = z.gel(m, j);
        }
        for (int ende = 1; ende <= 2; ++ende) {
            if (!(ende == 1 ? (c == 1 || c == 3) : (c == 2 || c == 3))) continue;
            int st[2] = {z.code(m, 1) < 1 ? 1 : 0, z.code(m, 2) < 1 ? 1 : 0};
            const int andere = 3 - ende;
            // The other end counts as a plastic hinge if it closes too or had a hinge moment in
            // the last assembly.
            if (c == 3 || gz[3 * andere - 1] != 0.0) st[andere - 1] = 2;
            const double d = z.theorie2 != 0 ? (alt[3] - alt[0]) / 60.0 : 0.0;
            Lokal(k, q[0], q[1], z.sl(m), d);
            if (st[0] != 0 || st[1] != 0) {
                int e;
                double gneu[6];
                // A failed condensation leaves K elastic; the assembly reports it.
                Exgel(k, q, st[0], st[1], w, alt, gneu, e);
                // Columns 3 and 6 keep the hinge moments; Exgel sets only these four.
                z.gel(m, 1) = gneu[0];
                z.gel(m, 2) = gneu[1];
                z.gel(m, 4) = gneu[3];
                z.gel(m, 5) = gneu[4];
            }
            const int o = 3 * (ende - 1);
            double e6[6] = {};
            // The limits are tested on the new forces, while the signs come from the old ones,
            // under which the hinge was turning.
            if (std::fabs(neu[o]) / q[2] > 1.0 / 11.0) e6[o] = 1.1 * q[4] / q[2] * Vorz(alt[o], alt[o + 2]);
            if (std::fabs(neu[o + 1]) / q[3] > 0.3333) e6[o + 1] = 0.45 * q[4] / q[3] * Vorz(alt[o + 1], alt[o + 2]);
            e6[o + 2] = 1.0;
            Matmul(k, e6, ke, 6, 6, 1, 0);
            const double xi = z.ksi(m, ende) * (ende == 1 ? 1.0 : -1.0);
            for (int j = 1; j <= 6; ++j) z.kink(m, 6 * (ende - 1) + j) = xi * ke[j - 1];
            z.kappa(m, ende) = z.ksi(m, ende);
            z.geschlossen = 0;
        }
        z.zu(m) = 0;
    }
}

}  // namespace orv::frame
