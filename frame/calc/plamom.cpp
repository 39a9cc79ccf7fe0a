/*
 * Turns the solved displacements of one load combination into member end forces, tests them for
 * plastic hinges and controls iteration and load stepping. The functions work together only
 * through the shared state: Divsol unpacks the solution vector, Schnli needs those displacements
 * for the end forces, and Plamom, Vergls, Uebsch and Divestk judge the forces. Plamom and Divestk
 * open and close hinges by multiplying or dividing an end code by 1000. The flags for yielding,
 * iterating and stopping carry the verdicts, and Divlam sets the next load factor from the last
 * one Divsol recorded.
 */
#include "frame/calc/nilthp.h"

#include <cmath>
#include <vector>

namespace orv::frame {

// Multiplies each member matrix of the last assembly, stored by columns, with the end
// displacements and subtracts the load terms. The result is in system axes and is then turned into
// member axes, so components 1 and 4 are axial, 2 and 5 transverse, 3 and 6 moments.
void Schnli(Nil& z) {
    for (int m = 1; m <= z.M; ++m) {
        const int na = Knoten_von(z.code(m, 1)), nb = Knoten_von(z.code(m, 2));
        double u[6];
        for (int i = 1; i <= 3; ++i) {
            u[i - 1] = z.ver(na, i);
            u[i + 2] = z.ver(nb, i);
        }
        const auto& k = z.elst[static_cast<std::size_t>(m - 1)];
        const auto& r = z.elrs[static_cast<std::size_t>(m - 1)];
        double f[6];
        for (int i = 0; i < 6; ++i) {
            double s = -r[static_cast<std::size_t>(i)];
            for (int j = 0; j < 6; ++j) s += k[static_cast<std::size_t>(i + 6 * j)] * u[j];
            f[i] = s;
        }
        const double c = z.proj(m, 1) / z.sl(m), s = z.proj(m, 2) / z.sl(m);
        z.F(m, 1) = c * f[0] + s * f[1];
        z.F(m, 2) = c * f[1] - s * f[0];
        z.F(m, 3) = f[2];
        z.F(m, 4) = c * f[3] + s * f[4];
        z.F(m, 5) = c * f[4] - s * f[3];
        z.F(m, 6) = f[5];
    }
}

namespace {

struct Fliess {
    double y, mr;
};

// Yield-condition value and reduced plastic moment of an end by DIN 18800 (11/90).
Fliess Fliessbedingung(double nn, double vv, double mm, double mpl) {
    const bool bn = nn > 0.1, bv = vv > 0.33;
    if (!bn && !bv) return {mm - 1.0, mpl};
    if (!bn) return {0.88 * mm + 0.37 * vv - 1.0, (1.0 - 0.37 * vv) * mpl / 0.88};
    if (!bv) return {0.9 * mm + nn - 1.0, (1.0 - nn) * mpl / 0.9};
    return {0.8 * mm + 0.89 * nn + 0.33 * vv - 1.0, (1.0 - 0.33 * vv - 0.89 * nn) * mpl / 0.8};
}

struct Kandidat {
    double mr, y;
    int stab, ende;
};

}  // namespace

// Evaluates the member ends node by node and opens at most one new hinge per call, at the yielding
// end with the largest y that has no hinge yet. The governing value massw is only ever raised
// here, and it counts ends that already carry a hinge too.
void Plamom(Nil& z) {
    double bester = 0.0;
    int bstab = 0, bende = 0;
    std::vector<Kandidat> liste;
    for (int k = 1; k <= z.N; ++k) {
        const int d = z.grad(k);
        liste.clear();
        int gefunden = 0;
        // A single member on a support that is free to rotate: its end is counted, but gets no
        // yield check and cannot become a hinge.
        const bool gelenklager =
            (z.rc(3 * k - 2) == 1 || z.rc(3 * k - 1) == 1) && z.rc(3 * k) == 0 && d < 2;
        for (int m = 1; m <= z.M && gefunden < d; ++m) {
            for (int e = 1; e <= 2 && gefunden < d; ++e) {
                const int c = z.code(m, e);
                if (c < 0 || Knoten_von(c) != k) continue;
                ++gefunden;
                if (gelenklager) continue;
                const int p = z.prof(m), o = 3 * (e - 1);
                const double nn = std::fabs(z.F(m, o + 1)) / z.qw(p, 3), vv = std::fabs(z.F(m, o + 2)) / z.qw(p, 4),
                             mm = std::fabs(z.F(m, o + 3)) / z.qw(p, 5);
                const Fliess fl = Fliessbedingung(nn, vv, mm, z.qw(p, 5));
                if (fl.y > z.massw) {
                    z.massw = fl.y;
                    z.massstab = m;
                    z.massknoten = k;
                }
                // The small tolerance lets an end with a hinge, whose y sits near zero, still
                // count as yielding despite rounding.
                if (fl.y < -1e-6) continue;
                liste.push_back({fl.mr, fl.y, m, e});
                z.fliessen = 1;
                Arb8_satz({"FU", z.iter, z.lambda, z.stabnr(m), z.knotnr(k), fl.y, fl.mr});
            }
        }
        if (liste.empty()) continue;
        // Where two members meet and both ends yield, one hinge is enough. If one end already has
        // it, the hinge moves to the other only when that end's y is larger by at least 1e-5,
        // which keeps it from jumping on rounding. Clearing the list then stops this node from
        // offering a second hinge.
        if (d == 2 && liste.size() == 2) {
            Kandidat* g = nullptr;
            Kandidat* o = nullptr;
            if (z.code(liste[1].stab, liste[1].ende) > 999) {
                g = &liste[1];
                o = &liste[0];
            } else if (z.code(liste[0].stab, liste[0].ende) > 999) {
                g = &liste[0];
                o = &liste[1];
            }
            if (g != nullptr) {
                if (g->y + 1e-5 <= o->y) {
                    z.code(g->stab, g->ende) /= 1000;
                    z.code(o->stab, o->ende) *= 1000;
                }
                liste.clear();
            }
        }
        for (const Kandidat& c : liste) {
            // Since the best value starts at 0, an end listed with a y just below zero cannot open
            // a new hinge. On equal y the later end wins.
            if (z.code(c.stab, c.ende) >= 1000 || c.y < bester) continue;
            bester = c.y;
            bstab = c.stab;
            bende = c.ende;
        }
    }
    if (bstab == 0) return;
    z.code(bstab, bende) *= 1000;
    // A new hinge starts without locked-in rotation or kink forces from an earlier one at this
    // end.
    z.kappa(bstab, bende) = 0.0;
    for (int j = 1; j <= 6; ++j) z.kink(bstab, 6 * (bende - 1) + j) = 0.0;
}

// Ends the iteration once the end moments settle, then checks that no free displacement has grown
// out of proportion to the first solution. It must run after Plamom, whose yielding flag decides
// whether a linear result can be accepted at once.
void Vergls(Nil& z) {
    if (z.erstloesung == 0)
        for (int k = 1; k <= z.N; ++k)
            for (int r = 1; r <= 2; ++r) z.refw(k, r) = z.ver(k, r);

    bool konvergiert = false;
    if (z.fliessen == 0 && z.theorie2 == 0) {
        konvergiert = true;
    } else {
        double groesste = 0.0, bezug = 0.0;
        for (int m = 1; m <= z.M; ++m)
            for (int e = 1; e <= 2; ++e) {
                const double mo = z.F(m, 3 * e);
                if (z.iter != 1) {
                    const double d = std::fabs(mo - z.mvor(m, e));
                    // Using >= lets an unchanged moment still supply the reference value, so the
                    // reference stays zero only if all end moments are below 1e-6.
                    if (d >= groesste && std::fabs(mo) >= 1e-6) {
                        groesste = d;
                        bezug = mo;
                    }
                }
                z.mvor(m, e) = mo;
            }
        if (z.iter >= 2) {
            if (std::fabs(bezug) < 1e-8) {
                // The largest change is measured against the moment at that same end: from 100 to
                // 102 gives 2 / 102 = 0.0196, compared with par(7). The first iteration has no
                // predecessor and only stores its moments.
                konvergiert = true;
            } else if (std::fabs(groesste / bezug) > z.par(7)) {
                if (z.iter >= 50) {
                    z.stopp = 1;
                    Herro(5, 50);
                }
            } else {
                konvergiert = true;
            }
        }
    }
    if (!konvergiert) return;
    z.iterieren = 0;
    for (int k = 1; k <= z.N; ++k)
        for (int r = 1; r <= 2; ++r) {
            const double ref = z.refw(k, r);
            if (z.rc(3 * (k - 1) + r) != 0 || std::fabs(ref) < 1e-6) continue;
            // Restrained directions and near-zero references are skipped, as their ratio says
            // nothing. With the preset limit 50, a reference of 0.01 stops the run above 0.51.
            if (std::fabs((z.ver(k, r) - ref) / ref) > z.wachstum) {
                z.stopp = 1;
                Herro(4, z.knotnr(k), r, z.wachstum);
                return;
            }
        }
}

// Records each end whose axial force reaches Npl or whose shear reaches 0.9 Vpl, then one closing
// record. A stop flag already set on entry also answers 1.
int Uebsch(Nil& z) {
    for (int m = 1; m <= z.M; ++m)
        for (int e = 1; e <= 2; ++e) {
            const int p = z.prof(m), o = 3 * (e - 1);
            const int k = z.knotnr(Knoten_von(z.code(m, e)));
            if (std::fabs(z.F(m, o + 1)) / z.qw(p, 3) >= 1.0) {
                z.stopp = 1;
                Herro(201, z.stabnr(m), k, z.F(m, o + 1), z.qw(p, 3));
            }
            if (std::fabs(z.F(m, o + 2)) / z.qw(p, 4) >= 0.9) {
                z.stopp = 1;
                Herro(202, z.stabnr(m), k, z.F(m, o + 2), 0.9 * z.qw(p, 4));
            }
        }
    if (z.stopp == 0) return 0;
    Herro(2);
    return 1;
}

void Divsol(Nil& z) {
    for (int k = 1; k <= z.N; ++k)
        for (int i = 1; i <= 3; ++i) {
            z.ver(k, i) = z.loes(3 * (k - 1) + i);
            z.aufl(k, i) = z.rea(3 * (k - 1) + i);
        }
    // The solved state now belongs to this load factor, so the ratio for scaling its forces
    // returns to 1.
    z.lambdas = z.lambda;
    z.verhaeltnis = 1.0;
}

// Recomputes the rotation at each pinned or plastic end and closes a plastic hinge that turns back
// against its moment. A closure requests another iteration.
void Divestk(Nil& z) {
    z.geschlossen = 0;
    z.zu.null();
    z.ksineu.null();
    if (z.fliessen != 0) Arb8_satz({"PL", z.lambda});
    for (int m = 1; m <= z.M; ++m) {
        const double ma = z.gel(m, 3), mb = z.gel(m, 6);
        const int ca = z.code(m, 1), cb = z.code(m, 2);
        const bool enda = ca < 1 || ma != 0.0, endb = cb < 1 || mb != 0.0;
        if (!enda && !endb) continue;
        const int na = Knoten_von(ca), nb = Knoten_von(cb);
        const double l = z.sl(m), dx = z.proj(m, 1), dz = z.proj(m, 2), c = dx / l, s = dz / l;
        const double fl = l / z.qw(z.prof(m), 1);
        // Chord rotation: the difference of the end displacements across the member, divided by
        // its length.
        const double th = ((z.ver(nb, 2) * c - z.ver(nb, 1) * s) - (z.ver(na, 2) * c - z.ver(na, 1) * s)) / l;
        // Mean axial force, positive in tension, used only in second-order analysis; it stiffens
        // k11 and reduces k12 below.
        const double nk = z.theorie2 != 0 ? (z.F(m, 4) - z.F(m, 1)) / 2.0 : 0.0;
        const double k11 = 4 / fl + nk * l / 7.5, k12 = 2 / fl - nk * l / 30, d = k11 * k11 - k12 * k12;
        // The inverse of the 2 x 2 end stiffness turns the end moments into elastic end rotations.
        const double tam = (z.F(m, 3) * k11 - z.F(m, 6) * k12) / d, tbm = (z.F(m, 6) * k11 - z.F(m, 3) * k12) / d;
        double taq = 0, tbq = 0;
        const int art = z.art(m);
        const double c1 = k11 / 20 + k12 / 30, c2 = k11 / 30 + k12 / 20;
        if (art == 2 || art == 3) {
            double qa1 = 0, qb1 = 0, qa2 = 0, qb2 = 0;
            if (std::fabs(dx) >= 1e-8) {
                const double t = z.lambda * (dx < 0 ? -1.0 : 1.0);
                // Value 1 belongs to the end with the smaller x, so a member running towards
                // negative x swaps the two values and the sign. For z, value 4 belongs to the
                // smaller coordinate.
                qa1 = t * (dx >= 0 ? z.slp(m, 1) : z.slp(m, 2));
                qb1 = t * (dx >= 0 ? z.slp(m, 2) : z.slp(m, 1));
            }
            if (std::fabs(dz) >= 1e-8) {
                const double t2 = z.lambda * (dz < 0 ? -1.0 : 1.0);
                qa2 = -t2 * (dz >= 0 ? z.slp(m, 4) : z.slp(m, 3));
                qb2 = -t2 * (dz >= 0 ? z.slp(m, 3) : z.slp(m, 4));
            }
            taq = ((c1 * qa1 + c2 * qb1) * dx * dx + (c1 * qa2 + c2 * qb2) * dz * dz) / d;
            tbq = -((c2 * qa1 + c1 * qb1) * dx * dx + (c2 * qa2 + c1 * qb2) * dz * dz) / d;
        }
        if (art == 1 || art == 3) {
            const double qa3 = z.lambda * z.sla(m, 1), qb3 = z.lambda * z.sla(m, 2);
            taq += (c1 * qa3 + c2 * qb3) * l * l / d;
            tbq -= (c2 * qa3 + c1 * qb3) * l * l / d;
        }
        const double pa = z.ver(na, 3), pb = z.ver(nb, 3);
        const double ra = (pa * z.gel(m, 1) + z.gel(m, 2)) / l, rb = (pb * z.gel(m, 4) + z.gel(m, 5)) / l;
        const double ka = z.kappa(m, 1), kb = z.kappa(m, 2);
        if (enda) {
            // With ra = rb = 0 this is chord rotation minus node rotation plus elastic rotation:
            // 0.01 - 0.002 + 0.001 = 0.009. End b uses the opposite sign, hence the opposite
            // closing test there.
            const double xa = (th - pa * (1 - rb) - pb * rb - kb * rb + (tam + taq) * (1 - rb) + (tbm + tbq) * rb) /
                              (1 + ra - rb);
            if (ma != 0.0) {
                const double dk = xa - z.ksi(m, 1);
                Arb8_satz({"P1", z.stabnr(m), z.knotnr(na), xa, z.ksi(m, 1), dk, ma});
                if (-dk * ma < 0) {
                    Arb8_satz({"P2", z.stabnr(m), z.knotnr(na)});
                    z.code(m, 1) /= 1000;
                    // Adds up to 1 for end a, 2 for end b and 3 for both.
                    z.zu(m) = 1;
                    z.geschlossen = z.iterieren = 1;
                    z.kappa(m, 1) = 0.0;
                }
            }
            z.ksineu(m, 1) = xa;
        }
        if (endb) {
            const double xb = (pb * (1 + ra) - th - pa * ra - ka * ra - (tbm + tbq) * (1 + ra) + (tam + taq) * ra) /
                              (1 + ra - rb);
            if (mb != 0.0) {
                const double dk = xb - z.ksi(m, 2);
                Arb8_satz({"P3", z.stabnr(m), z.knotnr(nb), xb, z.ksi(m, 2), dk, -mb});
                if (dk * mb < 0) {
                    Arb8_satz({"P4", z.stabnr(m), z.knotnr(nb)});
                    z.code(m, 2) /= 1000;
                    z.zu(m) += 2;
                    z.geschlossen = z.iterieren = 1;
                    z.kappa(m, 2) = 0.0;
                }
            }
            z.ksineu(m, 2) = xb;
        }
    }
    // After a closure the old rotations stay as the reference, because the state has to be solved
    // again.
    if (z.geschlossen == 0)
        for (int m = 1; m <= z.M; ++m)
            for (int e = 1; e <= 2; ++e) z.ksi(m, e) = z.ksineu(m, e);
}

// Steps on from the last solved load factor, not the current one, and keeps the end forces for the
// next step.
void Divlam(Nil& z) {
    const double inc = z.par(3);
    z.lambda = z.lambdas + z.vorzeichen * inc;
    // At a start factor of 0 the forces of the solved state belong to lambda = 0;
    // lambda / 0 would give a stiffness that is no number and passes every test.
    z.verhaeltnis = z.lambdas == 0.0 ? 1.0 : z.lambda / z.lambdas;
    z.stopp = 1;
    // The tolerance admits a last step that lands on the limit with rounding: 1.4 + 0.1 passes a
    // limit of 1.5, while 1.6 stops. A zero increment also stops, as it would repeat the same
    // load.
    if (z.lambda - z.par(2) < 1e-10) z.stopp = 0;
    if (inc < 1e-10) z.stopp = 1;
    for (int m = 1; m <= z.M; ++m)
        for (int j = 1; j <= 6; ++j) z.falt(m, j) = z.F(m, j);
}

}  // namespace orv::frame
