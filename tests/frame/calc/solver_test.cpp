/*
 * Tests the load-step analysis routine by routine, each on a small state with known numbers, and
 * closes with one complete run of a cantilever. The routines cover band storage and solution,
 * condensation of hinged member ends, assembly, the yield checks and the choice of the next load
 * factor. Most states are a Nil built by kette() and then altered by hand; expected values come
 * from closed formulas, a dense solver or the elastic matrix written out in elastisch(). Tests on
 * Routines have ARB8 open, because the routines report to it, and read the records back through
 * records().
 */
#include "frame/calc/matrix.h"
#include "frame/calc/solver_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv::frame::testing {
namespace {

// Opens ARB8 for one combination before each test: 1 * 8 / 80 + 1 = 1 index record puts the cursor
// at record 4.
class Routines : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        arb8_oeffnen(1);
    }
    // The records written since the cursor was set.
    std::vector<Satz> records() {
        // Records may still be in the unit's buffer, and the file is read past that unit.
        io::flush(55);
        const auto s = saetze(read_file(fs::current_path() / "ARB8"));
        // The three records before the cursor are skipped. A file no longer than that holds no
        // results, and the test also keeps begin() + 3 inside the vector.
        return s.size() <= 3 ? std::vector<Satz>{} : std::vector<Satz>(s.begin() + 3, s.end());
    }
};

TEST(Band, PositionsAndLengths) {
    // The upper band is stored diagonal by diagonal: for three equations the main diagonal takes
    // places 1 to 3 and the next one 4 and 5. Six equations with band 5 need 6 + 5 + 4 + 3 + 2 + 1
    // = 21 places.
    EXPECT_EQ(Bandpos(1, 1, 3), 1);
    EXPECT_EQ(Bandpos(3, 3, 3), 3);
    EXPECT_EQ(Bandpos(1, 2, 3), 4);
    EXPECT_EQ(Bandpos(2, 3, 3), 5);
    EXPECT_EQ(Bandlaenge(3, 1), 5);
    EXPECT_EQ(Bandlaenge(6, 5), 21);

    struct Fall {
        int ca, cb, n, band;
    };
    // The band is 3 times the difference of the node numbers plus 2: nodes 1 and 4 give 11. In the
    // last case the codes 7000 and -6 carry hinge states, yet the matrix must land at nodes 7 and
    // 6.
    for (const Fall& f : {Fall{1, 2, 6, 5}, Fall{1, 4, 12, 11}, Fall{7000, -6, 21, 5}}) {
        std::vector<double> s(static_cast<std::size_t>(Bandlaenge(f.n, f.band)), 0.0);
        double kg[36];
        // All entries differ and the matrix is not symmetric, so a wrong place or a missed
        // transposition is noticed.
        for (int i = 0; i < 36; ++i) kg[i] = 1.0 + i;
        int laenge = 0, band = 0;
        Zusbak(s, kg, f.ca, f.cb, f.n, laenge, band);
        EXPECT_EQ(band, f.band);
        EXPECT_EQ(laenge, Bandlaenge(f.n, f.band));
        // The rotation of end a meets the rotation of end b at (3(na - 1) + 3, 3(nb - 1) + 3).
        const int na = Knoten_von(f.ca), nb = Knoten_von(f.cb);
        const int i = 3 * (std::min(na, nb) - 1) + 3, j = 3 * (std::max(na, nb) - 1) + 3;
        // With na > nb the coupling block has to be transposed to stay in the upper triangle: for
        // nodes 7 and 6 the place (18, 21) gets entry (6, 3), which is 18, and not entry (3, 6),
        // which is 33.
        EXPECT_EQ(s[static_cast<std::size_t>(Bandpos(i, j, f.n) - 1)], na < nb ? kg[2 + 6 * 5] : kg[5 + 6 * 2]);
    }
    // 2 is a plastic hinge, written as the node times 1000, 1 a pinned end, written as the
    // negative node, and 0 a closed end.
    EXPECT_EQ(Endzustand(7000), 2);
    EXPECT_EQ(Endzustand(-7), 1);
    EXPECT_EQ(Endzustand(7), 0);
    EXPECT_EQ(Knoten_von(-7), 7);
}

// Dense Gauss elimination of the free equations, for comparison.
std::vector<double> dicht(std::vector<std::vector<double>> a, std::vector<double> b) {
    const std::size_t n = b.size();
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t i = k + 1; i < n; ++i) {
            // Rows are not exchanged, so the pivots must not vanish. The matrix used here has
            // diagonals from 10 to 17 that outweigh the rest of their rows.
            const double r = a[i][k] / a[k][k];
            for (std::size_t j = k; j < n; ++j) a[i][j] -= r * a[k][j];
            b[i] -= r * b[k];
        }
    std::vector<double> x(n);
    // The decrement sits in the condition because the index is unsigned; a test for e >= 0 would
    // hold forever.
    for (std::size_t e = n; e-- > 0;) {
        double t = b[e];
        for (std::size_t j = e + 1; j < n; ++j) t -= a[e][j] * x[j];
        x[e] = t / a[e][e];
    }
    return x;
}

TEST_F(Routines, RedureAndBsubreAgainstADenseSolve) {
    // A symmetric band of 8 equations, band width 2; equation 3 prescribed 0.01,
    // equation 7 held at 0.
    const int n = 8, b = 2;
    std::vector<std::vector<double>> k(n, std::vector<double>(n, 0.0));
    for (int i = 0; i < n; ++i)
        for (int j = i; j <= std::min(i + b, n - 1); ++j)
            k[i][j] = k[j][i] = i == j ? 10.0 + i : -1.0 - 0.3 * (i + j) / (1.0 + j - i);
    std::vector<double> last0 = {1, -2, 3, 0.5, -1, 2, 0, 4};
    Feld<double> last(n), vorv(n), loes(n), rea(n);
    Feld<int> rc(n);
    for (int i = 1; i <= n; ++i) last(i) = last0[static_cast<std::size_t>(i - 1)];
    // Code 1 takes the value from vorv. Equation 7 gets the same code, and its vorv stays 0.
    rc(3) = 1;
    vorv(3) = 0.01;
    rc(7) = 1;
    std::vector<double> s(static_cast<std::size_t>(Bandlaenge(n, b)));
    for (int i = 1; i <= n; ++i)
        for (int j = i; j <= std::min(i + b, n); ++j)
            s[static_cast<std::size_t>(Bandpos(i, j, n) - 1)] = k[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
    // Redure works in place and Bsubre continues from what it leaves in s and last. The comparison
    // below therefore uses the untouched k and last0.
    ASSERT_EQ(Redure(s, last, vorv, rc, b, n, static_cast<int>(s.size())), 0);
    Bsubre(rc, vorv, loes, rea, last, s, n, b, static_cast<int>(s.size()));

    std::vector<int> frei;
    // Equations 3 and 7 counted from 0.
    for (int i = 0; i < n; ++i)
        if (i != 2 && i != 6) frei.push_back(i);
    std::vector<double> u(n, 0.0);
    u[2] = 0.01;
    std::vector<std::vector<double>> kf;
    std::vector<double> rf;
    for (int i : frei) {
        std::vector<double> zeile;
        for (int j : frei) zeile.push_back(k[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
        kf.push_back(zeile);
        // The prescribed 0.01 goes to the right-hand side with its column. Equation 7 adds nothing
        // there, since its value is 0.
        rf.push_back(last0[static_cast<std::size_t>(i)] - k[static_cast<std::size_t>(i)][2] * 0.01);
    }
    const auto x = dicht(kf, rf);
    for (std::size_t m = 0; m < frei.size(); ++m) u[static_cast<std::size_t>(frei[m])] = x[m];
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(loes(i), u[static_cast<std::size_t>(i - 1)], 1e-13) << i;
    for (int i : {3, 7}) {
        double ku = 0;
        for (int j = 0; j < n; ++j) ku += k[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j)] * u[static_cast<std::size_t>(j)];
        // The reaction is what the restrained equation lacks: its row times the solution, less the
        // load applied there.
        EXPECT_NEAR(rea(i), ku - last0[static_cast<std::size_t>(i - 1)], 1e-12) << i;
    }
    EXPECT_EQ(rea(1), 0.0);
    EXPECT_TRUE(records().empty());
}

TEST_F(Routines, RedurePivots) {
    struct Fall {
        double pivot;
        std::vector<int> er;  // code, then the equation
    };
    // The second diagonal starts at the pivot plus 1, because the reduction takes off 2 * 2 / 4 =
    // 1. A pivot close to 0 on either side gives code 3 with its equation; a clearly negative one
    // gives code 2.
    for (const Fall& f : {Fall{0.0, {3, 2}}, Fall{-1e-12, {3, 2}}, Fall{1e-11, {3, 2}}, Fall{-5.0, {2}}}) {
        SCOPED_TRACE(f.pivot);
        // Opened anew for each case, so that records() returns the report of this case alone.
        arb8_oeffnen(1);
        // Equation 1 free with pivot 4; the second pivot after the reduction is f.pivot.
        std::vector<double> s = {4.0, f.pivot + 1.0, 2.0};  // (1,1), (2,2), (1,2)
        Feld<double> last(2), vorv(2);
        Feld<int> rc(2);
        EXPECT_EQ(Redure(s, last, vorv, rc, 1, 2, 3), 1);
        const auto r = records();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].tag(), "ER");
        EXPECT_EQ(r[0].i(2), f.er[0]);
        if (f.er.size() > 1) EXPECT_EQ(r[0].i(6), f.er[1]);
    }
}

TEST_F(Routines, ANegativeRestraintCodeLeavesItsEquationAtZero) {
    std::vector<double> s = {4.0, 3.0, 1.0};
    Feld<double> last(2), vorv(2), loes(2), rea(2);
    Feld<int> rc(2);
    last(1) = 1.0;
    last(2) = 2.0;
    rc(2) = -1;
    // This value must be ignored. Were it used, the first unknown would be (1 - 0.5 * 1) / 4 =
    // 0.125 instead of 0.25.
    vorv(2) = 0.5;
    ASSERT_EQ(Redure(s, last, vorv, rc, 1, 2, 3), 0);
    Bsubre(rc, vorv, loes, rea, last, s, 2, 1, 3);
    EXPECT_EQ(loes(2), 0.0);
    EXPECT_EQ(rea(2), 0.0);
    EXPECT_NEAR(loes(1), 1.0 / 4.0, 1e-15);  // the equations above take it as 0
}

TEST(Matrix, INV001) {
    double a[4] = {4.0, 1.0, 1.0, 3.0};  // column by column
    int ierr = -1;
    INV001(a, 2, 2, 1e-10, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(a[0], 3.0 / 11, 1e-15);
    EXPECT_NEAR(a[1], -1.0 / 11, 1e-15);
    EXPECT_NEAR(a[2], -1.0 / 11, 1e-15);
    EXPECT_NEAR(a[3], 4.0 / 11, 1e-15);
    // A pivot at the limit is replaced by the limit, whatever its sign.
    double b[4] = {-1e-12, 0.0, 0.0, 2.0};
    // The limit 1e-10 takes the place of the pivot -1e-12, hence the positive 1e10 in the inverse;
    // ierr reports the replacement while the rest is still computed.
    INV001(b, 2, 2, 1e-10, ierr);
    EXPECT_EQ(ierr, 1);
    EXPECT_NEAR(b[0], 1e10, 1e-3);
    EXPECT_NEAR(b[3], 0.5, 1e-15);

    double f[9] = {};
    const double blk[2] = {7, 8};
    // Two rows from row 3 on, or two columns from column 3 on, would leave the 3 by 3 target; both
    // are refused with a text. The third call fits and fills rows 2 and 3 of column 3.
    EXPECT_STRNE(Matein(blk, 2, 1, 3, 1, 3, 3, f), "");
    EXPECT_STRNE(Matein(blk, 1, 2, 1, 3, 3, 3, f), "");
    EXPECT_STREQ(Matein(blk, 2, 1, 2, 3, 3, 3, f), "");
    EXPECT_EQ(f[1 + 2 * 3], 7);
    EXPECT_EQ(f[2 + 2 * 3], 8);
}

// The elastic member matrix of Steifm in member axes.
void elastisch(double* k, double ei, double ea, double l) {
    for (int i = 0; i < 36; ++i) k[i] = 0;
    // Fills both triangles at once. Indices count from 1 and run axial, transverse, rotation at
    // end a, then the same at end b; storage is column by column.
    auto K = [&](int i, int j, double v) { k[(i - 1) + 6 * (j - 1)] = k[(j - 1) + 6 * (i - 1)] = v; };
    K(1, 1, ea / l);
    K(4, 4, ea / l);
    K(1, 4, -ea / l);
    K(2, 2, 12 * ei / (l * l * l));
    K(5, 5, 12 * ei / (l * l * l));
    K(2, 5, -12 * ei / (l * l * l));
    K(2, 3, 6 * ei / (l * l));
    K(2, 6, 6 * ei / (l * l));
    K(3, 5, -6 * ei / (l * l));
    K(5, 6, -6 * ei / (l * l));
    K(3, 3, 4 * ei / l);
    K(6, 6, 4 * ei / l);
    K(3, 6, 2 * ei / l);
}

TEST(Hinges, ExgelCondensesAPlasticEndInTheFirstRange) {
    // EI, EA, Npl, Vpl and Mpl, in the order of the rows of qw.
    const double q[5] = {2.0, 100.0, 1000.0, 500.0, 50.0};
    double k[36], k0[36], w[36], gz[6] = {};
    elastisch(k, q[0], q[1], 2.0);
    // Exgel condenses k in place, and the expected values need the matrix from before.
    std::copy(k, k + 36, k0);
    const double f[6] = {10.0, 20.0, 45.0, -10.0, -20.0, -5.0};  // n = 0.01, v = 0.04
    int ende;
    ASSERT_EQ(Exgel(k, q, 2, 0, w, f, gz, ende), 0);
    // Row and column 3 vanish, so the hinged rotation no longer takes part. Column 3 of w keeps
    // the factors with which the plastic moment is later spread over the other components.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_NEAR(k[(i - 1) + 12], 0.0, 1e-12);
        EXPECT_NEAR(k[2 + 6 * (i - 1)], 0.0, 1e-12);
        for (int j = 1; j <= 6; ++j)
            EXPECT_NEAR(w[(i - 1) + 6 * (j - 1)], j == 3 ? -k0[(i - 1) + 12] / k0[14] : 0.0, 1e-12);
    }
    EXPECT_EQ(gz[0], 0.0);
    EXPECT_EQ(gz[1], 0.0);
    double last[6] = {}, h[6];
    Exgelf(2, 0, q, w, last, f, h, 0, gz);
    EXPECT_EQ(gz[2], 50.0);  // + Mpl with the sign of F3
    // The factor is -50 / 4, as K33 = 4 * 2 / 2 = 4. The transverse component at end a, with K23 =
    // 3, becomes -37.5.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(h[i], -50.0 / k0[14] * k0[i + 12], 1e-12);
    EXPECT_NEAR(h[2], -50.0, 1e-12);
}

TEST(Hinges, ExgelRangesAndFlowComponents) {
    const double q[5] = {2.0, 100.0, 1000.0, 500.0, 50.0};
    struct Fall {
        double n1, v1, m1;
        double gn, gv, mh;
    };
    // The limits n = 0.1 and v = 0.33 still belong to the first range, where the full Mpl holds:
    // 165 / 500 is inside, 166 / 500 = 0.332 is not. Beyond them, the moment part is Mpl divided
    // by 0.9, 0.88 or 0.8, and the flow components turn negative where force and moment differ in
    // sign.
    const Fall faelle[] = {
        {100.0, 165.0, 10.0, 0.0, 0.0, 50.0},                      // n = 0.1, v = 0.33: first range
        {100.5, 0.0, 10.0, 50.0 / (0.9 * 1000), 0.0, 50.0 / 0.9},  // n above 0.1
        {-100.5, 0.0, 10.0, -50.0 / (0.9 * 1000), 0.0, 50.0 / 0.9},
        {0.0, 166.0, -10.0, 0.0, -0.37 * 50 / (0.88 * 500), -50.0 / 0.88},
        {200.0, 200.0, 10.0, 0.89 * 50 / (0.8 * 1000), 0.33 * 50 / (0.8 * 500), 50.0 / 0.8},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.n1 + c.v1);
        double k[36], w[36], gz[6] = {}, h[6], last[6] = {};
        elastisch(k, q[0], q[1], 2.0);
        const double f[6] = {c.n1, c.v1, c.m1, 0, 0, 0};
        int ende;
        ASSERT_EQ(Exgel(k, q, 2, 0, w, f, gz, ende), 0);
        EXPECT_NEAR(gz[0], c.gn, 1e-15);
        EXPECT_NEAR(gz[1], c.gv, 1e-15);
        // Exgel sets the two force components; the moment part in gz[2] is filled in by Exgelf,
        // which must run second.
        Exgelf(2, 0, q, w, last, f, h, 0, gz);
        EXPECT_NEAR(gz[2], c.mh, 1e-12);
    }
}

TEST(Hinges, TwoHingedEndsAndTheCondensationDivisor) {
    const double q[5] = {2.0, 100.0, 1000.0, 500.0, 50.0};
    double k[36], k0[36], w[36], gz[6] = {};
    elastisch(k, q[0], q[1], 2.0);
    std::copy(k, k + 36, k0);
    const double f[6] = {0, 0, 0, 0, 0, 10.0};
    int ende;
    // Pinned a, plastic b: both rotations condensed, (K + W K) G = 0.
    ASSERT_EQ(Exgel(k, q, 1, 2, w, f, gz, ende), 0);
    // Columns 3 and 6 of the condensed matrix, the rotations of both ends.
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(k[i + 12], 0.0, 1e-9);
        EXPECT_NEAR(k[i + 30], 0.0, 1e-9);
    }
    // A vanishing or negative rotation stiffness of a single hinged end.
    struct Fall {
        double k33;
        int code;
    };
    // The codes are those of Redure: 3 for a vanishing stiffness, 2 for a negative one. Exgel has
    // to notice this before it divides, and ende names the end concerned.
    for (const Fall& c : {Fall{0.0, 3}, Fall{5e-11, 3}, Fall{-3.0, 2}}) {
        elastisch(k, q[0], q[1], 2.0);
        k[14] = c.k33;
        EXPECT_EQ(Exgel(k, q, 1, 0, w, f, gz, ende), c.code);
        EXPECT_EQ(ende, 1);
        EXPECT_EQ(k[14], c.k33);  // left as it was
    }
}

// A chain of m members 1 -> 2 -> ... of length 2 along x, EI 2, EA 100, Npl 1000,
// Vpl 500, Mpl 50, in a fresh state.
Nil kette(int m) {
    // The counts are set before anlegen, and the fields are filled after it.
    Nil z;
    z.N = m + 1;
    z.M = m;
    z.P = 1;
    z.S = 1;
    z.anlegen(50);
    const double q[5] = {2.0, 100.0, 1000.0, 500.0, 50.0};
    for (int j = 1; j <= 5; ++j) z.qw(1, j) = q[j - 1];
    for (int i = 1; i <= m; ++i) {
        z.prof(i) = 1;
        z.code(i, 1) = i;
        z.code(i, 2) = i + 1;
        z.sl(i) = 2.0;
        z.proj(i, 1) = 2.0;
        // grad counts the members at a node: a chain of two gives 1, 2, 1. Plamom treats a pinned
        // support with a single member separately.
        ++z.grad(i);
        ++z.grad(i + 1);
    }
    return z;
}
Nil ein_stab() { return kette(1); }

TEST(Assembly, ProjectionLoadsAlongPlusAndMinusX) {
    // A uniform vertical load q on the horizontal projection: end forces q L / 2, end
    // moments +-q L^2 / 12 following the member's direction.
    const double q = 3.0, l = 2.0;
    for (double richtung : {1.0, -1.0}) {
        SCOPED_TRACE(richtung);
        Nil z = ein_stab();
        // Turning the member round changes the sign of its projection, while its length sl stays
        // positive.
        z.proj(1, 1) = richtung * l;
        z.art(1) = 2;
        z.slp(1, 1) = z.slp(1, 2) = q;
        z.lambda = 1.0;
        z.theorie2 = 1;  // without a first solution the assembly stays first-order
        // An axial force that second-order theory would bring into the matrix. K33 staying at 4 *
        // 2 / 2 = 4 proves that it is left out.
        z.F(1, 1) = -500.0;
        z.F(1, 4) = 500.0;
        ASSERT_EQ(Steifm(z), 0);
        const auto& g = z.elrs[0];
        EXPECT_NEAR(g[1], q * l / 2, 1e-12);
        EXPECT_NEAR(g[4], q * l / 2, 1e-12);
        EXPECT_NEAR(g[2], richtung * q * l * l / 12, 1e-12);
        EXPECT_NEAR(g[5], -richtung * q * l * l / 12, 1e-12);
        EXPECT_NEAR(g[0], 0.0, 1e-12);
        // In member axes the load of the member drawn along -x acts against its y axis.
        EXPECT_NEAR(z.emo(1, 1), -richtung * q * l * l / 12, 1e-12);
        EXPECT_NEAR(z.emo(1, 2), -richtung * q * l * l / 12, 1e-12);
        double k[36];
        elastisch(k, 2.0, 100.0, 2.0);
        EXPECT_NEAR(z.elst[0][2 + 6 * 2], k[2 + 6 * 2], 1e-12);  // no axial-force term
        EXPECT_EQ(z.band, 5);
        EXPECT_EQ(z.laenge, 21);
    }
    Nil z = ein_stab();
    z.lambda = 1.0;
    ASSERT_EQ(Steifm(z), 0);
    for (double v : z.elrs[0]) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(z.emo(1, 1), 0.0);
    EXPECT_EQ(z.emo(1, 2), 0.0);
}

TEST(Hinges, KnickAtEndBHasTheOppositeSignOfEndA) {
    for (int ende : {1, 2}) {
        Nil z = ein_stab();
        // zu names the closed end, and ksi holds the plastic rotation it has collected. Divestk
        // leaves zu and geschlossen behind in this way for Knick to take up.
        z.zu(1) = ende;
        z.ksi(1, ende) = 0.01;
        z.geschlossen = 1;
        Knick(z);
        // Plain elastic matrix, e the unit rotation of the closed end: +-xi K e.
        double k[36];
        elastisch(k, 2.0, 100.0, 2.0);
        const int col = ende == 1 ? 3 : 6;
        // End a fills places 1 to 6 of kink, end b places 7 to 12. With K33 = K66 = 4, the closed
        // end's own moment is 0.04 at a and -0.04 at b.
        for (int j = 1; j <= 6; ++j)
            EXPECT_NEAR(z.kink(1, 6 * (ende - 1) + j), (ende == 1 ? 0.01 : -0.01) * k[(j - 1) + 6 * (col - 1)], 1e-15);
        // The rotation moves on to kappa, and the marks are cleared so that a later call does not
        // apply the same kink twice.
        EXPECT_EQ(z.kappa(1, ende), 0.01);
        EXPECT_EQ(z.zu(1), 0);
        EXPECT_EQ(z.geschlossen, 0);
    }
}

TEST(Records_, Maxmomn) {
    // Uniform load b = c = 1 on L = 1 (fixed-end values -1/12): the extreme at
    // 0.5 - (M1 - M2) / (L^2 b).
    struct Fall {
        double m1, m2;
        int gefunden;
        double xi, m;
    };
    // The last two cases lie on either side of the end limit: 0.5 + 0.4999 = 0.9999 still counts
    // as inside the member, 0.99995 does not, and then both position and moment are 0.
    const Fall faelle[] = {
        {0.0, 0.0, 1, 0.5, 0.125},
        {-0.2, -0.2, 1, 0.5, 0.125 - 0.2},
        {0.0, 0.4999, 1, 0.9999, 0.0},
        {0.0, 0.49995, 0, 0.0, 0.0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.m2);
        double m, xi;
        int gef;
        Maxmomn(1.0, -1.0 / 12, -1.0 / 12, f.m1, f.m2, 1.0, 0.0, 0, 0, 0, 0, 1, m, xi, gef);
        EXPECT_EQ(gef, f.gefunden);
        EXPECT_NEAR(xi, f.xi, 1e-12);
        if (f.xi == 0.9999) {
            const double x = 0.9999;  // M(x) = x (1 - x) / 2 + x M2
            EXPECT_NEAR(m, x * (1 - x) / 2 + x * f.m2, 1e-12);
        } else {
            EXPECT_NEAR(m, f.m, 1e-12);
        }
    }
    double m, xi;
    int gef;
    // The same load as in the first case, but with the flag before the results at 0, no extreme is
    // looked for.
    Maxmomn(1.0, -1.0 / 12, -1.0 / 12, 0, 0, 1.0, 0.0, 0, 0, 0, 0, 0, m, xi, gef);
    EXPECT_EQ(gef, 0);
}

TEST(Band, Retopo) {
    Feld<int> c(3, 2);
    c(1, 1) = 3000;
    c(2, 1) = -2;
    c(3, 1) = 15;
    c(1, 2) = 1000;
    // Plastic hinges go back to plain node numbers; a pinned end keeps its negative code, and
    // small numbers such as 15 are not divided.
    Retopo(c, 3);
    EXPECT_EQ(c(1, 1), 3);
    EXPECT_EQ(c(2, 1), -2);
    EXPECT_EQ(c(3, 1), 15);
    EXPECT_EQ(c(1, 2), 1);
}

// Two members meeting at node 2, forces set by hand.
Nil ecke() { return kette(2); }

TEST_F(Routines, PlamomMovesAHingeAtACornerOnlyBeyondTheTolerance) {
    struct Fall {
        double y2;
        bool zieht;
    };
    // The hinge sits at member 1 with y = |M| / Mpl - 1 = 0.02. Member 2 exceeds it by 0.01 in the
    // first case and by only 5e-6 in the second, which is too little to move the hinge.
    for (const Fall& f : {Fall{0.03, true}, Fall{0.020005, false}}) {
        Nil z = ecke();
        z.code(1, 2) = 2000;
        z.F(1, 6) = 1.02 * 50;
        z.F(2, 3) = (1 + f.y2) * 50;
        Plamom(z);
        EXPECT_EQ(z.code(1, 2), f.zieht ? 2 : 2000);
        EXPECT_EQ(z.code(2, 1), f.zieht ? 2000 : 2);
        // The largest y and its place are recorded even when the hinge stays where it is.
        EXPECT_NEAR(z.massw, f.y2, 1e-12);
        EXPECT_EQ(z.massstab, 2);
        EXPECT_EQ(z.massknoten, 2);
    }
}

TEST_F(Routines, PlamomListsNearlyYieldingEndsAndHingesTheLaterOfTwoEqual) {
    Nil z = ecke();
    z.F(1, 3) = (1 - 5e-7) * 50;  // listed, reported, no hinge
    z.F(1, 6) = 50.0;             // y = 0 at node 2, member 1
    z.F(2, 6) = -50.0;            // y = 0 at node 3: met later, hinged
    Plamom(z);
    EXPECT_EQ(z.fliessen, 1);
    EXPECT_EQ(z.code(1, 1), 1);
    EXPECT_EQ(z.code(1, 2), 2);
    // The sign of the moment does not matter, and of two equal ends the one met last wins. This
    // call forms one hinge, though three ends are listed.
    EXPECT_EQ(z.code(2, 2), 3000);
    const auto r = records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].tag(), "FU");
    EXPECT_EQ(r[0].i(18), 1);
    EXPECT_NEAR(r[0].r(22), -5e-7, 1e-12);
    EXPECT_EQ(r[2].i(14), 2);
    EXPECT_EQ(r[2].i(18), 3);
}

TEST_F(Routines, PlamomSkipsASingleMemberOnAPinnedSupport) {
    Nil z = ecke();
    z.rc(1) = z.rc(2) = 1;  // node 1 held in x and z, free in rotation
    // y = 80 / 50 - 1 = 0.6 would be the largest by far, yet this end forms no hinge, writes no
    // record and does not enter massw.
    z.F(1, 3) = 80.0;
    Plamom(z);
    EXPECT_EQ(z.code(1, 1), 1);
    EXPECT_EQ(z.massw, -1.0);  // the unloaded ends of member 2
    EXPECT_TRUE(records().empty());
}

TEST_F(Routines, UebschAtTheLimits) {
    Nil z = ein_stab();
    z.F(1, 1) = 1000.0;  // n = 1
    z.F(1, 5) = 450.0;   // v = 0.9
    // Reaching a limit already counts as failure: N at Npl gives code 201, V at 0.9 Vpl gives 202.
    // In the second state, 999 / 1000 and 449 / 500 = 0.898 stay just below.
    EXPECT_EQ(Uebsch(z), 1);
    const auto r = records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].i(2), 201);
    EXPECT_EQ(r[0].i(10), 1);
    EXPECT_EQ(r[1].i(2), 202);
    EXPECT_EQ(r[1].i(10), 2);
    EXPECT_NEAR(r[1].r(22), 450.0, 1e-12);
    EXPECT_EQ(r[2].i(2), 2);
    Nil y = ein_stab();
    y.F(1, 1) = 999.0;
    y.F(1, 5) = 449.0;
    EXPECT_EQ(Uebsch(y), 0);
}

TEST_F(Routines, DivestkClosesBothHingesOfAMember) {
    Nil z = ein_stab();
    z.code(1, 1) = 1000;
    z.code(1, 2) = 2000;
    z.gel(1, 3) = 1.0;   // Ma
    z.gel(1, 6) = -1.0;  // Mb
    z.F(1, 3) = 1.0;
    z.fliessen = 1;
    Divestk(z);
    // 3 is the sum of end 1 and end 2, the values zu has for a single end.
    EXPECT_EQ(z.zu(1), 3);
    EXPECT_EQ(z.code(1, 1), 1);
    EXPECT_EQ(z.code(1, 2), 2);
    // Two hinges close, but geschlossen is 1.
    EXPECT_EQ(z.geschlossen, 1);
    EXPECT_EQ(z.iterieren, 1);
    EXPECT_EQ(z.ksi(1, 1), 0.0);  // kept while hinges close
    std::vector<std::string> tags;
    for (const Satz& s : records()) tags.push_back(s.tag());
    // The order counts here, since each tag is one record in the sequence a reader of ARB8 meets.
    EXPECT_EQ(tags, (std::vector<std::string>{"PL", "P1", "P2", "P3", "P4"}));
}

TEST(Stepping, Divlam) {
    struct Fall {
        double start, ende, schritt, lambdas;
        int stopp;
        double lambda, verhaeltnis;
    };
    // The next factor is the current one plus the size of the increment, and the ratio is new over
    // old: 2.5 / 2.0 = 1.25. From a factor of 0 there is no such quotient, so 1 is used.
    const Fall faelle[] = {
        {1.0, 2.0, 0.5, 1.0, 0, 1.5, 1.5},
        {1.0, 2.0, 0.5, 2.0, 1, 2.5, 1.25},   // past the final factor
        {1.0, 2.0, 0.0, 1.0, 1, 1.0, 1.0},    // no increment: one step
        {1.0, 2.0, -0.5, 1.0, 1, 1.5, 1.5},   // a negative increment: one step
        {3.0, 2.0, 0.5, 3.0, 1, 3.5, 3.5 / 3},  // start above the final factor
        {0.0, 2.0, 0.5, 0.0, 0, 0.5, 1.0},    // the state at 0 scales by 1
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.schritt);
        Nil z = ein_stab();
        z.par(1) = f.start;
        z.par(2) = f.ende;
        z.par(3) = f.schritt;
        // Multiplied by this sign, the increment -0.5 still raises the factor from 1.0 to 1.5.
        z.vorzeichen = f.schritt >= 0 ? 1.0 : -1.0;
        z.lambdas = f.lambdas;
        z.F(1, 3) = 7.0;
        Divlam(z);
        EXPECT_EQ(z.stopp, f.stopp);
        EXPECT_DOUBLE_EQ(z.lambda, f.lambda);
        EXPECT_DOUBLE_EQ(z.verhaeltnis, f.verhaeltnis);
        // The forces of the finished step are kept in falt.
        EXPECT_EQ(z.falt(1, 3), 7.0);
    }
}

TEST_F(Routines, AStartFactorOfZeroRunsOn) {
    Rahmen r = kragarm("Z ", 10.0f);
    r.start = 0.0f;
    r.ende = 0.3f;
    r.art = 2;
    const Lauf l = rechne(r);
    const auto al = l.tag("AL");
    // With the default increment of 0.1, the factors are 0, 0.1, 0.2 and 0.3.
    ASSERT_EQ(al.size(), 4u);
    EXPECT_EQ(al[0].r(6), 0.0);
    EXPECT_TRUE(l.tag("ER").empty());
    const auto kn = l.letzter("KN");
    // The second KN record belongs to the loaded tip. A quotient with the start factor 0 in the
    // scaling would show here as an infinite or undefined value.
    EXPECT_TRUE(std::isfinite(kn[1].r(14)));
    // First-order deflection under 0.3 * 10 = 3: 3 * 64 / (3 * 19090.9) = 0.00335 m, times 100 for
    // cm. One percent is taken off as a margin.
    EXPECT_GT(kn[1].r(14), 100 * 3.0 * 64 / (3 * 10000.0 * (21000.0 / 1.1) * 1e-4) * 0.99);
}

}  // namespace
}  // namespace orv::frame::testing
