/*
 * Runs the step-by-step frame analysis of one load combination and records its results. Nilthp
 * reads the counts from ARB1, sizes the areas of a Nil and, for each load case, repeats assembly,
 * solution and comparison until the iteration settles. Arb8ne then writes the completed step to
 * arb8 and, if a hinge flag is set, to the direct-access files that the joint check reads later.
 * All steps share the one Nil, and all records go through the cursors in arb_ne, whose record
 * number must advance after each write. A combination is opened by Kombination_anfang and closed
 * by Kombination_ende, which also keep the index of record numbers.
 */
#include "frame/calc/nilthp.h"

#include "frame/calc/stop.h"
#include "platform/io/units.h"

#include <cmath>
#include <cstdlib>

namespace orv::frame {

// Built at the first call and shared by all callers, so record positions carry over from one
// combination to the next.
ArbNe& arb_ne() {
    static ArbNe a;
    return a;
}

namespace {
// Both hooks start empty, and Berwin and Berwi0 do nothing until one is set.
Fortschritt& fortschritt() {
    static Fortschritt f;
    return f;
}
Fortschritt& eroeffnung() {
    static Fortschritt f;
    return f;
}
}  // namespace

void set_berwin(Fortschritt f) { eroeffnung() = std::move(f); }
void Berwin(const std::string& zeile1, const std::string& zeile2) {
    if (eroeffnung()) eroeffnung()(zeile1, zeile2);
}

// Keeps the status of the first failure only and does not throw or stop, so the caller must look
// at c.fehler. The cursor is not moved here; that is left to the caller.
void Arb_schreiben(ArbCursor& c, int satz, std::initializer_list<io::OutItem> items) {
    const io::IoResult r = io::write_unf(c.kanal, satz, items);
    if (!r.ok() && c.fehler == 0) c.fehler = r.status;
}

void set_berwi0(Fortschritt f) { fortschritt() = std::move(f); }
void Berwi0(const std::string& zeile1, const std::string& zeile2) {
    if (fortschritt()) fortschritt()(zeile1, zeile2);
}

// Needs N, M, S and P set. Changing an area here also changes the sum that Nilthp forms for the
// fixed space, and with it the room left for the matrix.
void Nil::anlegen(long matrixplatz) {
    qw = Feld<double>(P, 5);
    xz = Feld<double>(N, 2);
    vorv = Feld<double>(3 * N);
    kl = Feld<double>(N, 3);
    rl = Feld<double>(3 * N);
    sla = Feld<double>(M, 4);
    slp = Feld<double>(M, 4);
    emo = Feld<double>(M, 2);
    par = Feld<double>(7);
    sl = Feld<double>(M);
    proj = Feld<double>(M, 2);
    loes = Feld<double>(3 * N);
    ver = Feld<double>(N, 3);
    rea = Feld<double>(3 * N);
    aufl = Feld<double>(N, 3);
    F = Feld<double>(M, 6);
    mvor = Feld<double>(M, 2);
    falt = Feld<double>(M, 6);
    ksi = Feld<double>(M, 2);
    kink = Feld<double>(M, 12);
    kappa = Feld<double>(M, 2);
    gel = Feld<double>(M, 6);
    refw = Feld<double>(N, 2);
    ksineu = Feld<double>(M, 2);
    matrix.assign(static_cast<std::size_t>(matrixplatz), 0.0);
    code = Feld<int>(M, 2);
    hstep = Feld<int>(M, 2);
    grad = Feld<int>(N);
    prof = Feld<int>(M);
    rc = Feld<int>(3 * N);
    lagk = Feld<int>(S);
    art = Feld<int>(M);
    zu = Feld<int>(M);
    // The number tables start as the identity up to the count in use and hold 0 beyond it.
    for (int i = 1; i <= kHoechstzahl; ++i) {
        stabnr[i] = i <= M ? i : 0;
        knotnr[i] = i <= N ? i : 0;
        knotinv[i] = 0;
    }
}

// The position moves on even after a failed write, so later records keep their numbers.
void Arb8_satz(std::initializer_list<io::OutItem> items) {
    ArbCursor& c = arb_ne().arb8;
    Arb_schreiben(c, c.satz, items);
    ++c.satz;
}

// The code decides which arguments enter the record: code 4 takes i1, i2 and r1, while a code not
// listed, such as 1, is written alone.
void Herro(int code, std::int32_t i1, std::int32_t i2, double r1, double r2) {
    switch (code) {
    case 3:
    case 5:
    case 6: Arb8_satz({"ER", std::int32_t{code}, i1}); break;
    case 4: Arb8_satz({"ER", std::int32_t{code}, i1, i2, r1}); break;
    case 201:
    case 202: Arb8_satz({"ER", std::int32_t{code}, i1, i2, r1, r2}); break;
    default: Arb8_satz({"ER", std::int32_t{code}}); break;
    }
}

void Ausgab() {}

// The index receives the record number before the cursor moves, so it points at the start record
// itself.
void Kombination_anfang(ArbCursor& c, int kombination) {
    Arb_schreiben(c, c.satz, {"ANFANG DER KOMBINATION NR. ", std::int32_t{kombination}});
    c.index[c.slot] = c.satz;
    ++c.slot;
    ++c.satz;
}

// Start and end take one index slot each, so the 20 slots serve ten complete combinations. The end
// of the tenth raises slot to 21 and writes the index; the last combination writes it even when
// partly filled.
void Kombination_ende(ArbCursor& c, int kombination, int anzahl) {
    Arb_schreiben(c, c.satz, {"ENDE DER KOMBINATION NR. ", std::int32_t{kombination}});
    c.index[c.slot] = c.satz;
    ++c.slot;
    if (c.slot > 20 || kombination == anzahl) {
        Arb_schreiben(c, c.indexsatz, {c.index});
        // Cleared so that unused slots of the next index read as 0.
        for (int i = 1; i <= 20; ++i) c.index[i] = 0;
        c.slot = 1;
        ++c.indexsatz;
    }
    ++c.satz;
}

// Finds the largest moment inside a member, with x running from 0 to 1 along it. The places come
// from the zero slope of the first-order moment; the value there also includes the axial force
// acting on the deflection. mmax and xi count only when gefunden is 1.
void Maxmomn(double l, double a1, double a2, double m1, double m2, double kappa, double n, double psi1, double psi2,
             double w1, double w2, int status, double& mmax, double& xi, int& gefunden) {
    mmax = 0.0;
    xi = 0.0;
    gefunden = 0;
    if (status == 0) return;
    // b and c are the load ordinates at the two ends, recovered from a1 and a2. With l = 6 and a1
    // = a2 = -6 both give 2.
    const double b = -(36 * a1 - 24 * a2) / (l * l), c = -(36 * a2 - 24 * a1) / (l * l);
    double kand[2];
    int nk = 0;
    // Nearly equal ordinates are treated as a uniform load, because the general formula divides by
    // b - c. For a load of 2, l = 6 and no end moments, x is 0.5 and the moment 9.
    if (std::fabs(b) * 0.00001 >= std::fabs(b - c)) {
        // Without load the moment runs straight between the ends and has no inner extreme.
        if (std::fabs(b) < 1e-7) return;
        kand[nk++] = 0.5 - (m1 - m2) / (l * b * l);
    } else {
        const double x0 = b / (b - c);
        const double d = 2 * (b - c) * (m1 - m2) / l / l + (c * c + c * b + b * b) / 3;
        // No real root means that the slope keeps its sign, so the largest moment lies at an end.
        if (d < 0) return;
        const double r = std::sqrt(d) / (b - c);
        kand[nk++] = x0 + r;
        kand[nk++] = x0 - r;
    }
    bool erster = true;
    for (int i = 0; i < nk; ++i) {
        const double x = kand[i];
        // Places practically at an end are left out, since the end moments are recorded anyway.
        if (x < 0.0001 || x > 0.9999) continue;
        gefunden = 1;
        const double x2 = x * x, x3 = x2 * x;
        // The first two terms are the moment from load and end moments; the bracket multiplied by
        // n is the second-order share and vanishes for n = 0.
        const double mx = l * l * ((2 * x - 3 * x2 + x3) * b + (x - x3) * c) / 6 + (1 - x) * m1 + x * m2 -
                          n * (x2 * x2 * (a2 - 1.5 * a1) * kappa + l * (x3 + x - 2 * x2) * psi1 +
                               x2 * x3 * (a1 - a2) * kappa / 2 + (3 * x2 - x - 2 * x3) * w2 +
                               (x - 3 * x2 + 2 * x3) * w1 + x3 * kappa * (1.5 * a1 - 0.5 * a2) +
                               l * (x3 - x2) * psi2 - x2 * kappa * a1 / 2);
        // The first accepted place is taken even if its moment is 0; a second one must be larger
        // in magnitude.
        if (erster || std::fabs(mx) > std::fabs(mmax)) {
            mmax = mx;
            xi = x;
        }
        erster = false;
    }
}

// Must run on the finished state of a step, because it also changes the signs in F and updates the
// hinge steps. The step counter rises only when gelenkflag is set.
void Arb8ne(Nil& z) {
    if (z.gelenkflag != 0) ++z.schritte;
    Arb8_satz({"AL", std::int32_t{z.schritte}, z.lambda, std::int32_t{z.N}, std::int32_t{z.M}});
    // Displacements are written times 100, the rotation unscaled.
    for (int k = 1; k <= z.N; ++k)
        Arb8_satz({"KN", z.knotnr(k), z.ver(k, 1) * 100, z.ver(k, 2) * 100, z.ver(k, 3)});
    for (int k = 1; k <= z.N; ++k) {
        // Nodes whose three components all stay below 1e-6 get no record.
        if (std::fabs(z.aufl(k, 1)) < 1e-6 && std::fabs(z.aufl(k, 2)) < 1e-6 && std::fabs(z.aufl(k, 3)) < 1e-6)
            continue;
        Arb8_satz({"RE", z.knotnr(k), z.aufl(k, 1), z.aufl(k, 2), z.aufl(k, 3)});
    }
    Feld<float> werte(z.M, 8), verf(z.M, 9);
    for (int m = 1; m <= z.M; ++m) {
        const int ca = z.code(m, 1), cb = z.code(m, 2);
        const int na = Knoten_von(ca), nb = Knoten_von(cb);
        // Direction cosines of the member, used to split node displacements into u along and w
        // across it. For projections 3 and 4, l is 5, and a displacement (1, 0) gives u = 0.6 and
        // w = -0.8.
        const double l = z.sl(m), c = z.proj(m, 1) / l, s = z.proj(m, 2) / l;
        const double w1 = c * z.ver(na, 2) - s * z.ver(na, 1), w2 = c * z.ver(nb, 2) - s * z.ver(nb, 1);
        const double u1 = c * z.ver(na, 1) + s * z.ver(na, 2), u2 = c * z.ver(nb, 1) + s * z.ver(nb, 2);
        const double kap = l * l / z.qw(z.prof(m), 1);
        // End slopes: the node rotation with the extra rotations ksi and kappa, added at the first
        // end and subtracted at the second.
        const double psi1 = z.ver(na, 3) + z.ksi(m, 1) + z.kappa(m, 1);
        const double psi2 = z.ver(nb, 3) - z.ksi(m, 2) - z.kappa(m, 2);
        double f[6];
        for (int j = 1; j <= 6; ++j) f[j - 1] = z.F(m, j);
        double nmit = 0, p1 = 0, p2 = 0, ww1 = 0, ww2 = 0;
        if (z.theorie2 != 0) {
            // Copied first because each new component needs both old ones. The forces are turned
            // by the small end slope: n1 = -100, v1 = 10 and psi1 = 0.01 give 99.9 and -11.
            const double n1 = f[0], v1 = f[1], n2 = f[3], v2 = f[4];
            f[0] = -(n1 + v1 * psi1);
            f[1] = psi1 * n1 - v1;
            f[3] = n2 + v2 * psi2;
            f[4] = v2 - psi2 * n2;
            f[5] = -f[5];
            // Maxmomn takes one axial force per member, so the mean of both ends is used. In first
            // order nmit and the slopes stay 0, which removes the second-order share.
            nmit = (f[0] + f[3]) / 2;
            p1 = psi1;
            p2 = psi2;
            ww1 = w1;
            ww2 = w2;
        } else {
            f[0] = -f[0];
            f[1] = -f[1];
            f[5] = -f[5];
        }
        double mmax = 0, xi = 0;
        int gefunden = 0;
        if (z.lastgruppen > 0)
            Maxmomn(l, z.emo(m, 1), z.emo(m, 2), f[2], f[5], kap, nmit, p1, p2, ww1, ww2, z.art(m), mmax, xi,
                    gefunden);
        // Keeps the sign and the size class of the end code but puts in the number from knotnr.
        // For number 7, a code above 999 gives 7000 and a small negative one -7.
        auto knotencode = [&](int code) {
            const int k = z.knotnr(Knoten_von(code));
            return (code < 0 ? -k : k) * (std::abs(code) > 999 ? 1000 : 1);
        };
        const std::int32_t ka = knotencode(ca), kb = knotencode(cb), nr = z.stabnr(m);
        // S1 is a load case without load groups, S2 has an inner extreme with its place, and S3
        // has load groups but no inner extreme.
        if (z.lastgruppen == 0)
            Arb8_satz({"S1", nr, ka, f[0], f[1], f[2], kb, f[3], f[4], f[5]});
        else if (gefunden != 0)
            Arb8_satz({"S2", nr, ka, f[0], f[1], f[2], kb, f[3], f[4], f[5], mmax, xi});
        else
            Arb8_satz({"S3", nr, ka, f[0], f[1], f[2], kb, f[3], f[4], f[5]});
        // N1, V1 and M2 back to their signs: unchanged in first order, the second-order
        // forces stay in the axes of the end slopes for the next step.
        for (int j = 1; j <= 6; ++j) z.F(m, j) = j == 1 || j == 2 || j == 6 ? -f[j - 1] : f[j - 1];
        // Taken from f, so the hand-over values carry the same signs as the text records, not
        // those put back into F.
        for (int j = 1; j <= 6; ++j) werte(m, j) = static_cast<float>(f[j - 1]);
        werte(m, 7) = static_cast<float>(gefunden != 0 ? mmax : 0.0);
        werte(m, 8) = static_cast<float>(gefunden != 0 ? xi : 0.0);
        const double v[9] = {w1, psi1, w2, psi2, u1, u2, kap, z.emo(m, 1), z.emo(m, 2)};
        for (int j = 1; j <= 9; ++j) verf(m, j) = static_cast<float>(v[j - 1]);
        // An end keeps the step in which its code was first found above 999: a 3 stays 3 in step
        // 4. It falls back to 0 or -1 as soon as the code does.
        for (int e = 1; e <= 2; ++e) {
            const int code = z.code(m, e);
            if (code < 1) z.hstep(m, e) = -1;
            else if (code > 999) z.hstep(m, e) = z.hstep(m, e) > 0 ? z.hstep(m, e) : z.schritte;
            else z.hstep(m, e) = 0;
        }
    }
    // Without a set hinge flag only the arb8 records are written.
    if (z.gelenkflag == 0) return;
    std::vector<std::int16_t> st(static_cast<std::size_t>(2 * z.M));
    for (int i = 1; i <= 2 * z.M; ++i) st[static_cast<std::size_t>(i - 1)] = static_cast<std::int16_t>(z.hstep(i));
    // One record per load case, so each later step overwrites it and the last one remains. The
    // other file keeps the steps apart, ten numbers per load case: step 3 of load case 2 goes to
    // record 13.
    io::write_unf(kNilR, z.lf, {std::int16_t(z.schritte), st, std::span<const float>(werte.data(), werte.size())});
    io::write_unf(kNilV, 10 * (z.lf - 1) + z.schritte,
                  {static_cast<float>(z.lambda), std::span<const float>(verf.data(), verf.size())});
}

namespace {

void Schliessen() {
    io::close(kNilArb1);
    io::close(kNilS);
    io::close(kNilV);
    io::close(kNilR);
}

// Every combination needs the same space: going on would only enter an unanalysed
// frame as done, so the run stops (the combination keeps no end record).
int Platzfehler() {
    Herro(1);
    Schliessen();
    Stopp("****INTEGER- ODER REAL-SPEICHERPLATZ ZU KLEIN****");
    return 1;
}

// Always 25 characters, padded with blanks or cut.
std::string Text25(const char* fmt, std::initializer_list<io::OutItem> items) {
    std::string t;
    io::write_internal(t, fmt, items);
    t.resize(25, ' ');
    return t;
}

}  // namespace

// Answers 1 only when the run was stopped. A failure inside the solution goes to ende, so the
// combination still gets its end record and the answer is 0.
int Nilthp(int kombination, double& massw, int& masskomb, int& massstab, int& massknoten) {
    ArbCursor& cur = arb_ne().arb8;
    Kombination_anfang(cur, kombination);
    // Opened only to delete a file left behind; the unit is then free for the text hand-over file.
    io::open(kNilS, "AAPLOTF.TMP", {io::Status::Unknown});
    io::close(kNilS, io::Disposition::Delete);
    if (!io::open(kNilArb1, "ARB1", {io::Status::Old}).ok()) {
        Stopp("ERROR: Eingabefehler in Globalgroessen");
        return 1;
    }
    Nil z;
    if (!io::read_list(kNilArb1, {z.N, z.M, z.S, z.P, z.T, z.L}).ok() || z.N < 1 || z.M < 1 || z.S < 0 ||
        z.P < 1 || z.L < 0) {
        io::close(kNilArb1);
        Stopp("ERROR: Eingabefehler in Globalgroessen");
        return 1;
    }
    // A count of 0 still means one pass, and the joint check makes the same substitution.
    if (z.L == 0) z.L = 1;
    const int recl = 36 * z.M + 4;
    io::open(kNilS, "AAPLOTS.TMP", {io::Status::Replace});
    io::open(kNilV, "AAPLOTV.TMP", {io::Status::Unknown, io::Form::Unformatted, io::Access::Direct, recl});
    io::open(kNilR, "AAPLOTR.TMP", {io::Status::Unknown, io::Form::Unformatted, io::Access::Direct, recl});
    io::write(kNilS, "(4i5)", {z.M, z.N, z.S, z.T});
    z.geschlossen = 0;
    z.theorie2 = z.T == 2 ? 1 : 0;

    // The fixed areas of the 18000 reals and 12000 integers; the system matrix takes
    // the rest of the reals. The hand-over tables hold 200 nodes and members.
    const long start = 5L * z.P + 25L * z.N + 68L * z.M + 8;
    // The sum follows the areas sized in anlegen; its 68 per member include the 17 floats of werte
    // and verf in Arb8ne. N = 10, M = 9 and P = 2 give 880, which leaves 17121 of the 18000 reals
    // for the matrix.
    if (start > kRealArbeit || 10L * z.M + 4L * z.N + z.S + 1 > kIntArbeit || z.N > kHoechstzahl ||
        z.M > kHoechstzahl)
        return Platzfehler();
    z.anlegen(kRealArbeit - start + 1);

    // 2 stops the run and 0 starts the load cases; another answer skips them but still writes the
    // end record.
    int r = Dateil(z);
    if (r == 2) {
        Schliessen();
        return 1;
    }
    if (r == 0) {
        for (z.lf = 1; z.lf <= z.L; ++z.lf) {
            io::read_list(kNilArb1, {});
            // Later load cases start from cleared loads and results, while geometry, sections and
            // end codes are not cleared here.
            if (z.lf > 1) {
                z.kl.null();
                z.sla.null();
                z.slp.null();
                for (auto* f : {&z.loes, &z.ver, &z.rea, &z.aufl, &z.F, &z.mvor, &z.falt, &z.ksi, &z.kink,
                                &z.kappa, &z.gel, &z.refw, &z.ksineu})
                    f->null();
                z.art.null();
                z.zu.null();
                z.rc.null();
                z.vorv.null();
            }
            if (Inlast(z) != 0) {
                Schliessen();
                return 1;
            }
            z.stopp = z.fliessen = z.erstloesung = 0;
            z.lambda = z.par(1);
            z.vorzeichen = z.par(3) >= 0 ? 1.0 : -1.0;
            z.lambdas = 0.0;
            z.verhaeltnis = 1.0;
            bool fallende = false;  // the load case ended by Vergls
            while (z.stopp == 0 && !fallende) {
                // The inner loop solves until iterieren is cleared. Divestk and Knick follow, and
                // the outer loop solves again if the flag is set after them. The iteration count
                // runs on through both.
                z.iterieren = 1;
                z.iter = 0;
                while (z.iterieren != 0) {
                    while (z.iterieren != 0) {
                        ++z.iter;
                        Berwi0(Text25("('Lastfaktor : ',F6.3)", {z.lambda}),
                               Text25("('Iteration Nr.: ',I4)", {z.iter}));
                        if (Steifm(z) != 0) goto ende;
                        // Checked once, at the first solution of the first load case, after
                        // assembly and before Redure works in the matrix.
                        if (z.erstloesung == 0 && z.lf == 1 && start + z.laenge > kRealArbeit) return Platzfehler();
                        if (Redure(z.matrix, z.rl, z.vorv, z.rc, z.band, 3 * z.N, z.laenge) != 0) goto ende;
                        Bsubre(z.rc, z.vorv, z.loes, z.rea, z.rl, z.matrix, 3 * z.N, z.band, z.laenge);
                        Divsol(z);
                        Schnli(z);
                        Plamom(z);
                        Vergls(z);
                        // A stop at this point leaves all loops without recording the step just
                        // tried.
                        if (z.stopp != 0) {
                            fallende = true;
                            break;
                        }
                        z.erstloesung = 1;
                    }
                    if (fallende) break;
                    Divestk(z);
                    if (z.geschlossen != 0) Knick(z);
                }
                if (fallende) break;
                // Has to succeed before the step is recorded; a failure ends the combination
                // without a record for this step.
                if (Uebsch(z) != 0) goto ende;
                Ausgab();
                Arb8ne(z);
                // Runs after the records are written, so they hold the load factor just solved.
                Divlam(z);
            }
            if (!fallende) Retopo(z.code, z.M);
        }
    }
ende:
    // Reached both by the normal end and by the jumps, so the files are closed and the end record
    // is written in either case.
    Schliessen();
    Kombination_ende(cur, kombination, arb_ne().kombinationen);
    // Strictly greater, so of equal values the earlier combination stays. Member and node are
    // passed on by their table numbers, 0 if there is none.
    if (z.massw > massw) {
        massw = z.massw;
        masskomb = kombination;
        massstab = z.massstab > 0 ? z.stabnr(z.massstab) : 0;
        massknoten = z.massknoten > 0 ? z.knotnr(z.massknoten) : 0;
    }
    return 0;
}

}  // namespace orv::frame
