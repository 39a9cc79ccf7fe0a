#include "frame/calc/fgdat.h"

#include "frame/calc/geometry.h"
#include "frame/calc/stop.h"
#include "masklib/services/openan.h"
#include "platform/io/units.h"

#include <cmath>
#include <new>
#include <string>

namespace orv::frame {

namespace {

// One member-load entry of the file.
struct Stablast {
    int stab = 0;  // analysis number
    int art = 0;   // 0 global, 1 local
    float zs = 0, ze = 0, xs = 0, xe = 0;
};

struct Summen {
    float v[3] = {0, 0, 0};
    bool null() const {
        return std::fabs(v[0]) < 1e-5f && std::fabs(v[1]) < 1e-5f && std::fabs(v[2]) < 1e-5f;
    }
};

// Everything the file of one combination holds besides the frame itself.
struct Kombination {
    std::map<int, Summen> knotenlast;  // node number -> x, z, moment
    std::vector<Stablast> stablast;
    std::vector<int> gelenkknoten;     // joint-check nodes (analysis numbers)
};

std::string Zahl(long n) { return std::to_string(n); }

// Loads of combination c; a load the file could not carry stops the run.
bool Lasten(int c, const Fglisten& f, Kombination& k) {
    const PORTM& g = portm();
    const PORTM2& l = portm2();
    float f1, f2;
    int aktiv;
    for (int i = 1; i <= g.gv[42]; ++i) {
        Fgkomb(c, l.kllf[i], f1, f2, aktiv);
        if (aktiv == 0) continue;
        const float w = l.klwert[i] * f1 * f2;
        const char r = l.klrich[i](1);
        Reihe(l.kl(1, i), l.kl(2, i), l.kl(3, i), [&](long n) {
            Summen& s = k.knotenlast[static_cast<int>(n)];
            if (r == 'X') s.v[0] += w;
            else if (r == 'Z') s.v[1] += w;
            else if (r == 'Y') s.v[2] -= w;
        });
    }
    for (const auto& [n, s] : k.knotenlast) {
        if (Knotennummer(f, n) != 0 || s.null()) continue;
        Stopp(" Eingabefehler: Knotenlast auf Knoten " + Zahl(n) + ", den kein Stab benutzt (Kombination " +
              Zahl(c) + ")");
        return false;
    }

    for (int i = 1; i <= g.gv[40]; ++i) {
        Fgkomb(c, l.sllf[i], f1, f2, aktiv);
        if (aktiv == 0) continue;
        const float q1 = l.slwert(1, i) * f1 * f2, q2 = l.slwert(2, i) * f1 * f2;
        const char a = l.slart[i](1), r = l.slart[i](2);
        bool gestoppt = false;
        Reihe(l.sl(1, i), l.sl(2, i), l.sl(3, i), [&](long m) {
            if (gestoppt) return;
            int fehlt, ka, ke;
            Stab(static_cast<int>(m), fehlt, ka, ke);
            const int nr = Stabnummer(f, static_cast<int>(m));
            if (fehlt != 0 || nr == 0) {
                Stopp(" Eingabefehler: Stablast auf Stab " + Zahl(m) + ", den es nicht gibt (Kombination " +
                      Zahl(c) + ")");
                gestoppt = true;
                return;
            }
            float x1, z1, x2, z2, w;
            Uzol(ka, fehlt, x1, z1, w);
            Uzol(ke, fehlt, x2, z2, w);
            Stablast e;
            e.stab = nr;
            if (a == 'G' && r == 'Z') {
                e.zs = q1;
                e.ze = q2;
                if (x1 - x2 > 1e-5f) std::swap(e.zs, e.ze);
            } else if (a == 'G' && r == 'X') {
                e.xs = q1;
                e.xe = q2;
                if (z2 - z1 > 1e-5f) std::swap(e.xs, e.xe);
            } else if (a == 'L' && r == 'Z') {
                e.art = 1;
                e.zs = q1;
                e.ze = q2;
            } else if (a == 'L' && r == 'X') {
                e.art = 1;
                e.xs = q1;
                e.xe = q2;
            }
            k.stablast.push_back(e);
        });
        if (gestoppt) return false;
    }

    if (g.gv[97] == 1 && g.gv[109] != 0) {
        for (int i = 1; i <= g.gv[73]; ++i) {
            const auto& gr = l.gruppe[4];
            Reihe(gr(1, i), gr(2, i), gr(3, i),
                  [&](long n) { k.gelenkknoten.push_back(Knotennummer(f, static_cast<int>(n))); });
        }
        if (k.gelenkknoten.size() > kInknotKnoten) {
            Stopp(" Eingabefehler: " + Zahl(static_cast<long>(k.gelenkknoten.size())) +
                  " Knoten f\x81r den Schubnachweis, h\x94""chstens " + Zahl(kInknotKnoten));
            return false;
        }
    }
    return true;
}

// Every member end must be a listed node: a member without its node would be lost.
bool Stabenden_pruefen(const Fglisten& f) {
    const PORTM1& t = portm1();
    for (int i = 1; i <= portm().gv[36]; ++i) {
        for (int k = 0; k < Stabzahl(t, i); ++k) {
            for (int ende : {2, 3}) {
                const int knoten = t.st(i, ende) + k * t.st(i, 6);
                if (Knotennummer(f, knoten) != 0) continue;
                Stopp(" Eingabefehler: Stab " + Zahl(t.st(i, 1) + k) + " endet am Knoten " + Zahl(knoten) +
                      ", den keine Knotenzeile erzeugt");
                return false;
            }
        }
    }
    return true;
}

int Querschnittsposition(int nummer) {
    const PORTM& g = portm();
    for (int k = 1; k <= g.gv[10]; ++k)
        if (g.qnr[k] == nummer) return k;
    return 1;
}

bool Materialien_pruefen() {
    const PORTM& g = portm();
    const PORTM2& l = portm2();
    for (int k = 1; k <= g.gv[10]; ++k) {
        const int m = l.qmat[k];
        if (m >= 1 && m <= g.gv[25]) continue;
        Stopp(" Eingabefehler: Querschnitt " + Zahl(k) + " hat die Materialnummer " + Zahl(m) + ", es gibt " +
              Zahl(g.gv[25]) + " Materialien");
        return false;
    }
    return true;
}

void Schreiben(int c, const Fglisten& f, const Kombination& k) {
    const int u = kAnalyseEinheit;
    PORTM& g = portm();
    const PORTM1& t = portm1();
    const PORTM2& l = portm2();
    const int nk = static_cast<int>(f.knoten.size());
    const int ns = static_cast<int>(f.staebe.size());

    int lager = 0;
    for (int i = 1; i <= g.gv[37]; ++i)
        Reihe(t.la(i, 2), t.la(i, 3), t.la(i, 4), [&](long n) {
            if (Knotennummer(f, static_cast<int>(n)) != 0) ++lager;
        });

    g.gr[1] = 210000.0f;
    io::write(u, "(6I5,/,F12.3,/,F12.3)",
              {nk, ns, lager, g.gv[10], g.gv[1], 1, g.gr[1] / 10.0f, g.gr[8]});

    for (int q = 1; q <= g.gv[10]; ++q) {
        const int m = l.qmat[q];
        const float em = l.me[m];
        const float r = g.gr[8];
        io::write(u, "(I5,F12.1,4F12.2,/,5F12.5)",
                  {q, l.qw(1, q) * em / 210000.0f, l.qw(2, q) * em / 210000.0f, l.qw(3, q) * r,
                   l.qw(4, q) * r, l.qw(5, q) * r, l.mfy[m], l.m3[m], l.qmass(1, q) / 100.0f,
                   l.qmass(2, q) / 100.0f, l.qmass(3, q) / 100.0f});
    }

    for (int i = 1; i <= g.gv[36]; ++i) {
        const int d = t.st(i, 6);
        for (int j = 0; j < Stabzahl(t, i); ++j) {
            const int stab = t.st(i, 1) + j;
            int a = Knotennummer(f, t.st(i, 2) + j * d);
            int e = Knotennummer(f, t.st(i, 3) + j * d);
            if (g.gv[82] == 1) {
                int code;
                Gelk(stab, code);
                if (code & 1) a = -a;
                if (code & 2) e = -e;
            }
            io::write(u, "(4I6)", {Stabnummer(f, stab), a, e, Querschnittsposition(t.st(i, 4))});
        }
    }

    for (const auto& [n, nr] : f.knotennr) {
        int fehlt;
        float x, z, w;
        Uzol(n, fehlt, x, z, w);
        io::write(u, "(I6,2F12.3)", {nr, x, z});
    }

    io::write(u, "('KOMBINATION NR.',I4)", {c});

    float f1, f2;
    int aktiv;
    for (int i = 1; i <= g.gv[37]; ++i) {
        int fx, fz, fr;
        Kodauf(t.la(i, 1), fx, fz, fr);
        Reihe(t.la(i, 2), t.la(i, 3), t.la(i, 4), [&](long n) {
            const int nr = Knotennummer(f, static_cast<int>(n));
            if (nr == 0) return;
            float v[3] = {0, 0, 0};
            for (int j = 1; j <= g.gv[43]; ++j) {
                Fgkomb(c, l.vllf[j], f1, f2, aktiv);
                if (aktiv == 0) continue;
                Reihe(l.vl(1, j), l.vl(2, j), l.vl(3, j), [&](long m) {
                    if (m != n) return;
                    for (int r = 0; r < 3; ++r) v[r] += l.vlwert(r + 1, j) * f1 * f2;
                });
            }
            // 0 - v: no rotation is written "0.000", not "-0.000".
            io::write(u, "(I5,3(I4,F7.3))", {nr, fx, v[0], fz, v[1], fr, 0.0f - v[2]});
        });
    }

    for (int a = 1; a <= nk; ++a) {
        const auto it = k.knotenlast.find(f.knoten[static_cast<std::size_t>(a - 1)]);
        const Summen s = it == k.knotenlast.end() ? Summen{} : it->second;
        if (s.null() && a != nk) continue;
        io::write(u, "(I5,3(F10.4,2X))", {a, s.v[0], s.v[1], s.v[2]});
    }
    if (nk == 0) io::write(u, "(I5,3(F10.4,2X))", {0, 0.0f, 0.0f, 0.0f});

    io::write(u, "(I5)", {static_cast<int>(k.stablast.size())});
    for (const Stablast& e : k.stablast)
        io::write(u, "(2I5,4F10.3,/,I8)", {1, e.art, e.zs, e.ze, e.xs, e.xe, e.stab});

    io::write(u, "(5(F10.4,2X))", {g.gr[3], g.gr[5], g.gr[4], 0.01f, 50.0f});
}

void Inknot(const Kombination& k) {
    const int u = kInknotEinheit;
    if (portm().gv[109] == 0) {
        io::write(u, "(A)", {"a"});
        return;
    }
    io::write(u, "(A)", {"b"});
    std::string zeile;
    for (int nr : k.gelenkknoten) {
        std::string feld;
        io::write_internal(feld, "(I4)", {nr});
        zeile += feld;
    }
    zeile.resize(4 * kInknotKnoten, ' ');
    io::write(u, "(A)", {zeile});
}

}  // namespace

int Knotenliste(Fglisten& f) {
    const PORTM& g = portm();
    const PORTM1& t = portm1();
    f.knoten.clear();
    f.knotennr.clear();
    for (int i = 1; i <= g.gv[34] + g.gv[35]; ++i) {
        Reihe(t.kn(i, 1), t.kn(i, 2), t.kn(i, 3), [&](long n) {
            const int k = static_cast<int>(n);
            int benutzt;
            Knosta(k, benutzt);
            if (benutzt == 0 || f.knotennr.count(k)) return;
            f.knoten.push_back(k);
            f.knotennr[k] = static_cast<int>(f.knoten.size());
        });
    }
    return static_cast<int>(f.knoten.size());
}

int Stabliste(Fglisten& f) {
    const PORTM1& t = portm1();
    f.staebe.clear();
    f.stabnr.clear();
    for (int i = 1; i <= portm().gv[36]; ++i) {
        for (int j = 0; j < Stabzahl(t, i); ++j) {
            const int m = t.st(i, 1) + j;
            f.staebe.push_back(m);
            f.stabnr.emplace(m, static_cast<int>(f.staebe.size()));
        }
    }
    return static_cast<int>(f.staebe.size());
}

int Knotennummer(const Fglisten& f, int knoten) {
    const auto it = f.knotennr.find(knoten);
    return it == f.knotennr.end() ? 0 : it->second;
}

int Stabnummer(const Fglisten& f, int stab) {
    const auto it = f.stabnr.find(stab);
    return it == f.stabnr.end() ? 0 : it->second;
}

void Fgkomb(int c, int L, float& f1, float& f2, int& aktiv) {
    const PORTM& g = portm();
    const PORTM2& l = portm2();
    int j = 0;
    for (int i = 1; i <= g.gv[55]; ++i)
        if (l.lfnr[i] == L) j = i;
    f1 = f2 = 0.0f;
    aktiv = 0;
    if (j == 0 || Bittst(l.komaske[c], j - 1) == 0) return;
    aktiv = 1;
    f1 = f2 = 1.0f;
    const char r = l.kocode[c](2);
    const char t = l.lftyp[j](1);
    if (r == '1' && t == 'G') {
        f1 = l.lff1[j];
    } else if (r == '1' && t == 'Q') {
        f1 = l.lff1[j];
        f2 = l.lff2[j];
    } else if (r == '2' && (t == 'G' || t == 'Q')) {
        f1 = l.lff1[j];
    } else if (r == 'A' && t == 'Q') {
        f2 = l.lff2[j];
    }
}

int Fgdat(int c) {
    Fglisten f;
    Kombination k;
    try {
        Knotenliste(f);
        Stabliste(f);
        if (!Stabenden_pruefen(f) || !Materialien_pruefen() || !Lasten(c, f, k)) return 1;
    } catch (const std::bad_alloc&) {
        Stopp("Alocate error 1");
        return 1;
    }

    int ist = 0;
    mask::Openan(kAnalyseEinheit, ist, 4, "ARB1", mask::kUnknown, mask::kFormatted, mask::kSequential, 0, 0);
    if (!io::is_open(kAnalyseEinheit)) return 1;  // the open routine has ended the run
    Schreiben(c, f, k);
    mask::Closan(kAnalyseEinheit, ist);

    if (portm().gv[97] == 1) {
        mask::Openan(kInknotEinheit, ist, 6, "inknot", mask::kUnknown, mask::kFormatted, mask::kSequential, 0, 0);
        if (!io::is_open(kInknotEinheit)) return 1;
        Inknot(k);
        mask::Closan(kInknotEinheit, ist);
    }
    return 0;
}

}  // namespace orv::frame
