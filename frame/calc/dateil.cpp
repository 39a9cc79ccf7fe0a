#include "frame/calc/nilthp.h"
#include "frame/calc/stop.h"
#include "platform/io/units.h"

#include <cmath>
#include <cstdlib>

namespace orv::frame {

namespace {

constexpr int u = kNilArb1;

bool Lesen(std::initializer_list<io::InItem> items) { return io::read_list(u, items).ok(); }

// The three tables of member numbers, node order and its inverse, ten lines each.
void Tabellen(const Nil& z) {
    for (const auto* t : {&z.stabnr, &z.knotnr, &z.knotinv})
        for (int zeile = 0; zeile < 10; ++zeile)
            io::write(kNilS, "(20I3)", {std::span<const int>(t->data() + 20 * zeile, 20)});
}

}  // namespace

int Dateil(Nil& z) {
    auto fehler = [] {
        Stopp(" Eingabefehler ");
        return 2;
    };
    double e = 0, g = 0;
    if (!Lesen({e}) || !Lesen({g}) || g == 0.0) return fehler();
    e /= g;
    for (int i = 1; i <= z.P; ++i) {
        int q = 0;
        double v[5];
        if (!Lesen({q, v[0], v[1], v[2], v[3], v[4]}) || !Lesen({})) return fehler();
        if (q < 1 || q > z.P || v[2] == 0.0 || v[3] == 0.0 || v[4] == 0.0) return fehler();
        z.qw(q, 1) = v[0] * e * 0.0001;
        z.qw(q, 2) = e * v[1];
        for (int j = 3; j <= 5; ++j) z.qw(q, j) = v[j - 1] / g;
    }
    for (int k = 1; k <= kHoechstzahl; ++k) z.knotinv[k] = 0;
    for (int k = 1; k <= kHoechstzahl; ++k)
        if (z.knotnr[k] > 0 && z.knotnr[k] <= kHoechstzahl) z.knotinv[z.knotnr[k]] = k;

    for (int i = 1; i <= z.M; ++i) {
        int m = 0, a = 0, b = 0, q = 0;
        if (!Lesen({m, a, b, q})) return fehler();
        if (m < 1 || m > z.M || a == 0 || b == 0 || std::abs(a) > z.N || std::abs(b) > z.N || q < 1 || q > z.P)
            return fehler();
        z.code(m, 1) = a;
        z.code(m, 2) = b;
        z.prof(m) = q;
    }
    for (int m = 1; m <= z.M; ++m)
        for (int e2 = 1; e2 <= 2; ++e2)
            if (z.code(m, e2) > 0) ++z.grad(z.code(m, e2));
    for (int i = 1; i <= z.N; ++i) {
        int k = 0;
        double x = 0, zz = 0;
        if (!Lesen({k, x, zz})) return fehler();
        if (k < 1 || k > z.N) return fehler();
        z.xz(k, 1) = x;
        z.xz(k, 2) = zz;
    }
    for (int m = 1; m <= z.M; ++m) {
        const int a = std::abs(z.code(m, 1)), b = std::abs(z.code(m, 2));
        const double dx = z.xz(b, 1) - z.xz(a, 1), dz = z.xz(b, 2) - z.xz(a, 2);
        z.proj(m, 1) = dx;
        z.proj(m, 2) = dz;
        z.sl(m) = std::sqrt(dx * dx + dz * dz);
        if (z.sl(m) < 1e-6) {
            Herro(6, z.stabnr(m));
            return 1;
        }
    }
    if (z.gelenkflag != 0) {
        for (int m = 1; m <= z.M; ++m) io::write(kNilS, "(2I5)", {z.code(m, 1), z.code(m, 2)});
        for (int k = 1; k <= z.N; ++k) io::write(kNilS, "(2E15.6)", {z.xz(k, 1), z.xz(k, 2)});
        io::write_unf(kNilR, 1, {std::int32_t{-1}});
        Tabellen(z);
        io::write(kNilS, "(i5)", {z.L});
    }
    return 0;
}

int Inlast(Nil& z) {
    if (z.S == 0) {
        Stopp("ERROR: inlast 1");
        return 2;
    }
    for (int j = 1; j <= z.S; ++j) {
        int k = 0, f[3] = {0, 0, 0};
        double v[3] = {0, 0, 0};
        if (!Lesen({k, f[0], v[0], f[1], v[1], f[2], v[2]}) || k < 1 || k > z.N) {
            Stopp("ERROR: inlast 2");
            return 2;
        }
        for (int r = 0; r < 3; ++r) {
            z.rc(3 * (k - 1) + r + 1) = f[r];
            z.vorv(3 * (k - 1) + r + 1) = v[r];
        }
        z.lagk(j) = k;
        if (z.gelenkflag != 0 && z.lf == 1) io::write(kNilS, "(4i5)", {k, f[0], f[1], f[2]});
    }
    double summe = 0;
    for (long i = 1; i <= z.vorv.size(); ++i) summe += std::fabs(z.vorv(i));
    z.keinevorv = summe < 3.490117374989495e-8 ? 1 : 0;

    z.kl.null();
    z.sla.null();
    z.slp.null();
    z.art.null();
    for (;;) {
        int k = 0;
        double v[3];
        if (!Lesen({k, v[0], v[1], v[2]}) || k < 1) {
            Stopp("ERROR: inlast 3");
            return 2;
        }
        if (k > z.N) break;  // the block's last line names the highest node
        for (int r = 0; r < 3; ++r) z.kl(k, r + 1) = v[r];
        if (k == z.N) break;
    }

    auto fehler4 = [] {
        Stopp("ERROR: inlast 4");
        return 2;
    };
    int anzahl = 0;
    if (!Lesen({anzahl}) || anzahl < 0) return fehler4();
    z.lastgruppen = anzahl;
    for (int i = 1; i <= anzahl; ++i) {
        int n = 0, art = 0;
        double v[4];
        if (!Lesen({n, art, v[0], v[1], v[2], v[3]}) || n < 1 || n > z.M || (art != 0 && art != 1)) return fehler4();
        std::vector<int> staebe(static_cast<std::size_t>(n));
        if (!io::read_list(u, {staebe}).ok()) return fehler4();
        for (int m : staebe) {
            if (m < 1 || m > z.M) return fehler4();
            Feld<double>& ziel = art == 1 ? z.sla : z.slp;
            for (int j = 1; j <= 4; ++j) ziel(m, j) += v[j - 1];
            const int bit = art == 1 ? 1 : 2;
            z.art(m) |= bit;
        }
    }
    double p[5];
    if (!Lesen({p[0], p[1], p[2], p[3], p[4]})) return fehler4();
    z.par(1) = p[0];
    z.par(2) = p[1];
    z.par(3) = p[2];
    z.par(7) = p[3];
    z.wachstum = p[4];
    z.par(4) = 10.0;
    z.par(5) = 1.0;
    z.par(6) = 0.0;

    if (z.gelenkflag != 0) {
        for (int m = 1; m <= z.M; ++m) io::write(kNilS, "(I5)", {z.art(m)});
        for (int k = 1; k <= z.N; ++k) io::write(kNilS, "(3E15.6)", {z.kl(k, 1), z.kl(k, 2), z.kl(k, 3)});
        for (int m = 1; m <= z.M; ++m)
            io::write(kNilS, "(4E15.6)", {z.sla(m, 1), z.sla(m, 2), z.sla(m, 3), z.sla(m, 4)});
        for (int m = 1; m <= z.M; ++m)
            io::write(kNilS, "(4E15.6)", {z.slp(m, 1), z.slp(m, 2), z.slp(m, 3), z.slp(m, 4)});
        if (z.lf == 1) io::write_unf(kNilR, 1, {std::int32_t{0}});
    }
    return 0;
}

}  // namespace orv::frame
