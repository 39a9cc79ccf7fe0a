// The shear-panel verification of the selected joints of a combination.
#include "frame/calc/niknot.h"

#include "frame/calc/stop.h"
#include "outside/kernutil.h"
#include "platform/io/units.h"

#include <cmath>
#include <cstdlib>

namespace orv::frame {

namespace {

constexpr double kPi = 3.1415927;
constexpr double kPi4 = 3.141592654;  // the panel sectors
// Stands in for an edge length or lever arm that does not exist: a force divided by it gives
// practically no flow.
constexpr double kWeit = 1.0e10;

double h_t(const Nik& z, int p) { return z.qw(p, 1) - z.qw(p, 5); }
double h_2t(const Nik& z, int p) { return z.qw(p, 1) - 2 * z.qw(p, 5); }
double tau_rd(const Nik& z, int p) { return z.qw(p, 3) * 10000 / z.gammaM / std::sqrt(3.0); }
double sigma_wd(const Nik& z, int p) { return z.qw(p, 6) * z.qw(p, 3) * 10000 / z.gammaM; }

// A section without dimensions or material values would give an infinite or undefined
// shear flow: its joint is not checked.
bool Querschnitt_brauchbar(const Nik& z, int p) {
    return h_2t(z, p) > 0 && h_t(z, p) > 0 && z.qw(p, 3) > 0 && z.qw(p, 6) > 0;
}

// Keeps a direction cosine at least 1e-8 away from zero without changing its sign, so that the
// strict quadrant tests in Richtung find a sign even on an axis.
double Vorzeichen_min(double v) {
    if (std::fabs(v) < 1.0e-8) return std::signbit(v) ? -1.0e-8 : 1.0e-8;
    return v;
}

// The load factors and member forces of every load case from the hand-over files.
int Lastfaelle_lesen(Nik& z) {
    for (int lc = 1; lc <= z.L; ++lc) {
        const std::size_t i = static_cast<std::size_t>(lc - 1);
        std::int16_t schritte = 0;
        io::IoResult r = io::read_unf(kNikR, lc, {schritte});
        // A load case without a readable count or without a step is no error: the negative load
        // factor makes Schubf skip it. Read failures after this point stop the run.
        if (!r.ok() || schritte < 1) {
            z.lf(lc) = -1.0e10;
            continue;
        }
        std::vector<std::int16_t> st(static_cast<std::size_t>(2 * z.M));
        std::vector<float> w(static_cast<std::size_t>(8 * z.M));
        r = io::read_unf(kNikR, lc, {schritte, st, w});
        if (!r.ok()) {
            Stopp("Schubnachweis: die Datei AAPLOTR.TMP ist nicht lesbar oder besch\x84""digt (E/A-Status " +
                  std::to_string(r.status) + ").");
            return 1;
        }
        float lambda = 0;
        // Ten records belong to each load case and the last step is wanted: load case 2 with 3
        // steps reads record 13.
        r = io::read_unf(kNikV, 10 * (lc - 1) + schritte, {lambda});
        if (!r.ok()) {
            Stopp("Schubnachweis: die Datei AAPLOTV.TMP ist nicht lesbar oder besch\x84""digt (E/A-Status " +
                  std::to_string(r.status) + ").");
            return 1;
        }
        if (!std::isfinite(lambda) || !std::all_of(w.begin(), w.end(), [](float v) { return std::isfinite(v); })) {
            Stopp("Schubnachweis: die Datei AAPLOTR.TMP ist besch\x84""digt (keine Zahl).");
            return 1;
        }
        z.lf(lc) = lambda;
        Feld<int>& h = z.hstep[i];
        for (int k = 1; k <= 2 * z.M; ++k) h(k) = st[static_cast<std::size_t>(k - 1)];
        Feld<double>& f = z.kraft[i];
        for (int k = 1; k <= 8 * z.M; ++k) f(k) = w[static_cast<std::size_t>(k - 1)];
        // Normal and shear force of end 1 and the moment of end 2 change sign; a load factor of
        // practically zero leaves them as read.
        if (lambda > 1.0e-8)
            for (int m = 1; m <= z.M; ++m)
                for (int j : {1, 2, 6}) f(m, j) = -f(m, j);
    }
    return 0;
}

// Panel width of member k against the members of the other kind (first position j0).
double Breite(const Nik& z, const std::vector<Knotenstab>& st, const Feldordnung& o, const std::vector<double>& rel,
              int k, int typ, double ck) {
    // A secondary member (typ 2) is measured against the main members at positions 1 to nhn1, a
    // main one against the secondary members that follow. Without a partner the width is 0.
    const bool gegen_haupt = typ == 2;
    const int j0 = gegen_haupt ? 1 : o.nhn1() + 1;
    const int anzahl = gegen_haupt ? o.nhn1() : o.nhn2();
    auto mit = [&](int kk) {
        const double c2 = h_t(z, z.prof(st[static_cast<std::size_t>(kk)].stab));
        double d = rel[static_cast<std::size_t>(k)] - rel[static_cast<std::size_t>(kk)];
        const double sn = std::fabs(std::sin(std::fabs(d)));
        if (sn < 1.0e-6) return 0.0;  // the two kinds in one line: no width
        // sn still holds the true angle; the right angle only drops the cosine term, leaving c2 /
        // sn. A main member crossed at 60 degrees, with c2 = 0.3 and ck = 0.2, gets (0.3 + 0.1) /
        // 0.866 = 0.46.
        if (gegen_haupt) d = kPi / 2;
        return c2 / sn + std::cos(d) * ck / sn;
    };
    if (anzahl == 0) return 0.0;
    if (gegen_haupt || anzahl == 1) return mit(o.ih[static_cast<std::size_t>(j0)]);
    return (mit(o.ih[static_cast<std::size_t>(j0)]) + mit(o.ih[static_cast<std::size_t>(j0 + 1)])) / 2;
}

}  // namespace

// Takes acos of the absolute cosine and picks the quadrant by the signs: dx = -3, dz = 4 gives pi
// - 0.927 = 2.214. The length must not be zero, which Schubf tests before the call.
double Richtung(double dx, double dz) {
    const double len = std::sqrt(dx * dx + dz * dz);
    const double c = Vorzeichen_min(dx / len), s = Vorzeichen_min(dz / len);
    const double ac = std::acos(std::min(1.0, std::fabs(c)));
    if (c > 0 && s > 0) return ac;
    if (c < 0 && s > 0) return kPi - ac;
    if (c < 0 && s < 0) return ac + kPi;
    return 2 * kPi - ac;
}

// Collects the forces on the four panel edges, divides them by the edge lengths and returns the
// largest shear flow as an amount. s1 and s3 gather the forces across the axis of the first main
// member, s2 and s4 those along it; the angles in rel count from that member.
double Stab4(double up, double uq, const Nik& z, const std::vector<Knotenstab>& st, const Feldordnung& o,
             const std::vector<double>& rel, const std::vector<std::array<double, 6>>& g) {
    double s1 = uq / 2, s2 = up / 2, s3 = uq / 2, s4 = up / 2;
    const int k = static_cast<int>(st.size()) - 1;
    const double pi = kPi4;
    for (int i = 1; i <= k; ++i) {
        const double f = rel[static_cast<std::size_t>(i)];
        const auto& G = g[static_cast<std::size_t>(i)];
        const double g1 = G[0], g2 = G[1], g3 = G[2], g4 = G[3], g5 = G[4], g6 = G[5];
        // Sectors of 90 degrees around 0, 90, 270 and 180 degrees. Differences of two directions
        // can be negative, hence the second intervals: -1.5 pi lies in the 90-degree sector. The
        // edge facing the member takes the components across it, the two edges beside it one
        // flange and half the shear component each.
        if ((f >= -pi / 4 && f < pi / 4) || f >= 1.75 * pi || f <= -1.75 * pi) {
            s1 += g2 + g6 + g4;
            s2 += g5 / 2 + g3;
            s4 += g5 / 2 + g1;
        } else if ((f >= pi / 4 && f < 0.75 * pi) || (f > -1.75 * pi && f <= -1.25 * pi)) {
            s1 += g6 / 2 + g2;
            s2 += g1 + g3 + g5;
            s3 += g6 / 2 + g4;
        } else if ((f >= 1.25 * pi && f < 1.75 * pi) || (f > -0.75 * pi && f <= -0.25 * pi)) {
            s1 += g6 / 2 + g4;
            s3 += g6 / 2 + g2;
            s4 += g1 + g3 + g5;
        } else if ((f >= 0.75 * pi && f < 1.25 * pi) || (f > -1.25 * pi && f <= -0.75 * pi)) {
            s3 += g2 + g6 + g4;
            s2 += g5 / 2 + g1;
            s4 += g5 / 2 + g3;
        }
    }
    auto hw = [&](int pos) { return h_2t(z, z.prof(st[static_cast<std::size_t>(o.ih[static_cast<std::size_t>(pos)])].stab)); };
    double c1 = hw(1);
    if (c1 < 0.03) c1 = kWeit;
    const double t1 = s1 / c1, t3 = s3 / c1;
    // A secondary member across the main member's axis has no edge across it.
    auto quer = [&](int pos) {
        const int kk = o.ih[static_cast<std::size_t>(pos)];
        const double c = std::cos(rel[static_cast<std::size_t>(kk)] - pi / 2);
        if (std::fabs(c) < 1.0e-6) return kWeit;
        // The cosine equals the sine of the relative angle, so a web of 0.2 at 30 degrees gets an
        // edge of 0.4. The sign can be negative; the code below takes amounts.
        return hw(pos) / c;
    };
    double d2 = kWeit, d4 = kWeit;
    const int n1 = o.nhn1();
    if (o.nhn2() == 1) {
        d2 = d4 = quer(n1 + 1);
    } else if (o.nhn2() == 2) {
        const int a = o.ih[static_cast<std::size_t>(n1 + 1)];
        const double da = std::fabs(quer(n1 + 1)), db = std::fabs(quer(n1 + 2));
        const double ra = rel[static_cast<std::size_t>(a)];
        if ((ra > -pi && ra < 0) || (ra > pi && ra < 2 * pi)) {
            d2 = db;
            d4 = da;
        } else {
            d2 = da;
            d4 = db;
        }
        // With unequal edges the difference of s1 and s3 also loads edges 2 and 4. For d2 = 0.4,
        // d4 = 0.2, c1 = 0.25 and s1 - s3 = 50 each receives 50 * 0.2 = 10.
        const double r = (d2 - d4) / (4 * c1);
        s2 += (s1 - s3) * r;
        s4 += (s1 - s3) * r;
    }
    double D2 = std::fabs(d2), D4 = std::fabs(d4);
    if (D2 < 0.03) D2 = kWeit;
    if (D4 < 0.03) D4 = kWeit;
    const double t2 = s2 / D2, t4 = s4 / D4;
    return std::max({std::fabs(t1), std::fabs(t2), std::fabs(t3), std::fabs(t4)});
}

// Writes a record per checked joint and usable load case, then the NS records of the panel joints.
// A positive art(n) asks for the panel between main and secondary members, a negative one for the
// single webs of up to |art| members. cur.satz must advance after each write. Returns 1 if the
// load cases cannot be read.
int Schubf(Nik& z) {
    if (Lastfaelle_lesen(z) != 0) return 1;
    ArbCursor& cur = arb_ne().arb9;
    for (int n = 1; n <= z.N; ++n) {
        const int art = z.art(n);
        if (art == 0) continue;
        bool lager = false;
        for (int j = 1; j <= z.S; ++j) lager = lager || z.lager(j, 1) == n;
        if (lager) continue;
        if (std::abs(art) >= 9) continue;

        // Members of the joint, 1-based (entry 0 unused).
        std::vector<Knotenstab> st(1);
        for (int m = 1; m <= z.M && static_cast<int>(st.size()) - 1 < std::abs(art); ++m)
            for (int e = 1; e <= 2 && static_cast<int>(st.size()) - 1 < std::abs(art); ++e)
                if (std::abs(z.code(m, e)) == n) st.push_back({m, e});
        const int k = static_cast<int>(st.size()) - 1;
        if (k < 1 || (art > 0 && k < 2)) continue;

        Feldordnung o;
        std::vector<double> ym(static_cast<std::size_t>(k) + 1), ang(ym.size()), rel(ym.size());
        int J = 0;
        std::vector<int> noetig;  // sections the check needs
        if (art > 0) {
            // J is also the row of z.tabelle, so the joint counts before it is known to be
            // checkable; a dropped one is marked in z.ungeprueft and gets no NS record.
            J = ++z.gepruefte;
            bool ohne_laenge = false;
            for (int i = 1; i <= k; ++i) {
                const Knotenstab& s = st[static_cast<std::size_t>(i)];
                const int andere = std::abs(z.code(s.stab, 3 - s.ende));
                const double dx = z.xz(andere, 1) - z.xz(n, 1), dz = z.xz(andere, 2) - z.xz(n, 2);
                ohne_laenge = ohne_laenge || std::sqrt(dx * dx + dz * dz) < 1.0e-6;
                ym[static_cast<std::size_t>(i)] = (z.xz(n, 2) + z.xz(andere, 2)) / 2;
                ang[static_cast<std::size_t>(i)] = ohne_laenge ? 0.0 : Richtung(dx, dz);
            }
            // A member of zero length has no direction; its combination has no results.
            if (ohne_laenge) {
                z.ungeprueft[static_cast<std::size_t>(J)] = true;
                continue;
            }
            Hauneb(z, n, ym, ang, st, J, o);
            const double a1 = ang[static_cast<std::size_t>(o.ih[1])];
            // From here on angles count from the first main member, the axis that Stab4 works in.
            for (int i = 1; i <= k; ++i) rel[static_cast<std::size_t>(i)] = ang[static_cast<std::size_t>(i)] - a1;
            for (int pos = 1; pos <= o.nhn1() + o.nhn2(); ++pos)
                noetig.push_back(z.prof(st[static_cast<std::size_t>(o.ih[static_cast<std::size_t>(pos)])].stab));
        } else {
            for (int i = 1; i <= std::min(k, -art); ++i) noetig.push_back(z.prof(st[static_cast<std::size_t>(i)].stab));
        }
        int schlecht = 0;
        for (int p : noetig)
            if (!Querschnitt_brauchbar(z, p)) schlecht = schlecht ? schlecht : p;
        if (schlecht != 0) {
            if (J > 0) z.ungeprueft[static_cast<std::size_t>(J)] = true;
            if (z.kombination == 1)
                kernutil::mesbox("Schubnachweis: Knoten " + std::to_string(z.knoten_nr(n)) +
                                 " wird nicht nachgewiesen, Querschnitt " + std::to_string(z.qnummer(schlecht)) +
                                 " hat keine Abmessungen oder Werkstoffwerte.");
            continue;
        }

        // Running maxima over the load cases: a record shows the largest value up to its case, and
        // marke belongs to the case that set max_ex.
        double max_ex = 0, max_tadd = 0;
        std::string marke = "----";
        for (int lc = 1; lc <= z.L; ++lc) {
            const double lambda = z.lf(lc);
            // The negated test skips NaN as well as the -1e10 of a load case without results.
            if (!(lambda >= 0)) continue;
            const Feld<double>& F = z.kraft[static_cast<std::size_t>(lc - 1)];
            double q = 0, treq = 0, ex = 0, tadd = 0, tw = 0, trd = 0, swd = 0;
            if (art < 0) {
                for (int i = 1; i <= std::min(k, -art); ++i) {
                    const Knotenstab& s = st[static_cast<std::size_t>(i)];
                    const int p = z.prof(s.stab);
                    const double v = std::fabs(F(s.stab, 3 * (s.ende - 1) + 2));
                    const double hw = h_2t(z, p);
                    const double r_tau = tau_rd(z, p);
                    // Required minus present web thickness: 170 kN on 0.25 m at 136000 kN/m2 need
                    // 0.005 m, so a web of 0.004 m lacks 0.001 m. The largest lack governs; the
                    // first member sets the output values even if no web is short.
                    const double e = v / (r_tau * hw) - z.qw(p, 4);
                    if (i == 1 || e > ex) {
                        q = v / hw;
                        trd = r_tau;
                        swd = sigma_wd(z, p);
                        treq = v / (r_tau * hw);
                        ex = e;
                        tw = z.qw(p, 4);
                    }
                }
                if (ex < 0) ex = 0;
            } else {
                const double th1 = ang[static_cast<std::size_t>(o.ih[1])];
                const Feld<double>& kl = z.kl[static_cast<std::size_t>(lc - 1)];
                const double p1 = kl(n, 1), p2 = kl(n, 2);
                const double up = lambda * (std::cos(th1) * p1 + std::sin(th1) * p2);
                const double uq = lambda * (std::cos(th1) * p2 - std::sin(th1) * p1);
                std::vector<int> typ(static_cast<std::size_t>(k) + 1, 0);
                for (int pos = 1; pos <= k; ++pos)
                    typ[static_cast<std::size_t>(o.ih[static_cast<std::size_t>(pos)])] = o.typ[static_cast<std::size_t>(pos)];
                std::vector<std::array<double, 6>> g(static_cast<std::size_t>(k) + 1, std::array<double, 6>{});
                for (int i = 1; i <= k; ++i) {
                    const Knotenstab& s = st[static_cast<std::size_t>(i)];
                    const int p = z.prof(s.stab), y = typ[static_cast<std::size_t>(i)];
                    const double sg = s.ende == 1 ? 1.0 : -1.0;
                    const double nn = F(s.stab, 3 * (s.ende - 1) + 1), v = F(s.stab, 3 * (s.ende - 1) + 2),
                                 mm = F(s.stab, 3 * (s.ende - 1) + 3);
                    double ck = h_t(z, p), w = 0;
                    // A kind of 3 or more has no lever arm here: the huge ck removes the moment
                    // and leaves half the normal force per flange.
                    if (y >= 3) ck = kWeit;
                    else w = Breite(z, st, o, rel, i, y, ck);
                    // Moves the moment from the joint to the panel edge, then splits it into a
                    // couple. With mm = 100, v = 40, w = 0.3 and sg = 1 it is 94; nn = 200 and ck
                    // = 0.4 then give f1 = 335 and f2 = -135, together nn again.
                    const double me = mm - v * w * sg / 2;
                    const double f1 = nn / 2 + me * sg / ck, f2 = nn / 2 - me * sg / ck, f3 = v;
                    const double phi = rel[static_cast<std::size_t>(i)];
                    // The order must match g1 to g6 in Stab4: components along and across the main
                    // axis for f1, f2 and the shear force.
                    g[static_cast<std::size_t>(i)] = {-std::cos(phi) * f1 * sg, -std::sin(phi) * f1 * sg,
                                                      -std::cos(phi) * f2 * sg, -std::sin(phi) * f2 * sg,
                                                      std::sin(phi) * f3 * sg,  -std::cos(phi) * f3 * sg};
                }
                q = Stab4(up, uq, z, st, o, rel, g);
                const int p = z.prof(st[static_cast<std::size_t>(o.ih[1])].stab);
                tw = z.qw(p, 4);
                trd = tau_rd(z, p);
                swd = sigma_wd(z, p);
                treq = q / trd;
            }
            std::string m = "----";
            if (treq > tw) {
                ex = treq - tw;
                // Only the flow beyond trd * tw goes to the added thickness. With q = 1500, trd =
                // 136000, tw = 0.008 and swd = 206000 it is 412 / 206000 = 0.002, below 0.7 * tw =
                // 0.0056, so the mark stays EIN.
                tadd = (q - trd * tw) / swd;
                m = "EIN ";
                if (0.7 * tw < tadd) m = "ZWEI";
            }
            if (ex * 1000 > max_ex) {
                max_ex = ex * 1000;
                marke = m;
            }
            if (tadd * 1000 > max_tadd) max_tadd = tadd * 1000;
            const std::int32_t label = z.knotinv[n];
            const std::int32_t fall = lc;
            // B1 marks the only load case, B2 the last, B3 the first and B4 those between. Only B1
            // and B2 carry max_tadd and marke.
            const char* tag = z.L == 1 ? "B1" : lc == z.L ? "B2" : lc == 1 ? "B3" : "B4";
            if (tag[1] == '1' || tag[1] == '2')
                Arb_schreiben(cur, cur.satz,
                              {tag, label, fall, lambda, q / 100, trd / 10000, tw * 1000, treq * 1000, max_ex,
                               swd / 10000, max_tadd, std::string_view(marke)});
            else
                Arb_schreiben(cur, cur.satz,
                              {tag, label, fall, lambda, q / 100, trd / 10000, tw * 1000, treq * 1000, max_ex,
                               swd / 10000});
            ++cur.satz;
        }
    }

    for (int J = 1; J <= z.gepruefte; ++J) {
        if (z.ungeprueft[static_cast<std::size_t>(J)]) continue;
        // n becomes the last filled column, and gaps before it are written as 0: with columns 2, 3
        // and 5 filled, five values go out and the fourth is 0.
        int n = 1;
        for (int c = 2; c <= 11; ++c)
            if (z.tabelle(J, c) > 0) n = c;
        std::vector<std::int32_t> werte;
        werte.push_back(z.tabelle(J, 1));
        for (int c = 2; c <= n; ++c) werte.push_back(z.tabelle(J, c) > 0 ? z.stab_nr(z.tabelle(J, c)) : 0);
        Arb_schreiben(cur, cur.satz, {"NS", std::int32_t{n}, std::span<const std::int32_t>(werte)});
        ++cur.satz;
    }
    return 0;
}

}  // namespace orv::frame
