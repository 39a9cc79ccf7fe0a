// The load-step plastic-hinge analysis of one load combination: the state of a
// combination, the banded stiffness system, the hinge relations, the section forces and
// yield condition, the load stepping, the result records in ARB8 and the joint-check
// hand-over files.
#pragma once

#include "platform/base/array1.h"
#include "platform/io/format.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace orv::frame {

inline constexpr int kRealArbeit = 18000;
inline constexpr int kIntArbeit = 12000;
inline constexpr int kHoechstzahl = 200;  // nodes and members the hand-over tables hold

// A work area indexed from 1, column by column: (i, j) of a table with `zeilen` rows.
template <typename T>
class Feld {
public:
    Feld() = default;
    explicit Feld(long zeilen, long spalten = 1)
        : z_(zeilen), s_(spalten), v_(static_cast<std::size_t>(zeilen * spalten)) {}
    T& operator()(long i) { return v_[at(i)]; }
    const T& operator()(long i) const { return v_[at(i)]; }
    T& operator()(long i, long j) { return v_[at(i, j)]; }
    const T& operator()(long i, long j) const { return v_[at(i, j)]; }
    long zeilen() const { return z_; }
    long size() const { return static_cast<long>(v_.size()); }
    T* data() { return v_.data(); }
    const T* data() const { return v_.data(); }
    void null() { std::fill(v_.begin(), v_.end(), T{}); }

private:
    std::size_t at(long i) const {
#if defined(ORV_CHECKED_ARRAYS)
        if (i < 1 || i > size()) array1_index_fault(i, 1, size());
#endif
        return static_cast<std::size_t>(i - 1);
    }
    std::size_t at(long i, long j) const {
#if defined(ORV_CHECKED_ARRAYS)
        if (i < 1 || i > z_) array1_index_fault(i, 1, z_);
        if (j < 1 || j > s_) array1_index_fault(j, 1, s_);
#endif
        return static_cast<std::size_t>((i - 1) + (j - 1) * z_);
    }
    long z_ = 0, s_ = 0;
    std::vector<T> v_;
};

// Cursor of a result file (ARB8 on 55, arb9 on 35): the next record, the index slots
// 1..20 with their count and the record that receives them.
struct ArbCursor {
    int kanal = 55;
    int satz = 1;        // next record number
    int slot = 1;        // next index slot
    int indexsatz = 3;   // index record the slots go to
    Array1<std::int32_t, 20> index;
    int fehler = 0;      // I/O status of the first refused write, 0 while none
};
struct ArbNe {
    ArbCursor arb8{55, 1, 1, 3, {}};
    ArbCursor arb9{35, 1, 1, 2, {}};
    int kombinationen = 0;  // number of combinations of the run
};
ArbNe& arb_ne();

// The state of one combination (the areas of the two work arrays).
struct Nil {
    int N = 0, M = 0, S = 0, P = 0, T = 0, L = 1;
    // Reals.
    Feld<double> qw;      // (P, 5) EI, EA, Npl, Vpl, Mpl
    Feld<double> xz;      // (N, 2)
    Feld<double> vorv;    // (3N) prescribed displacements
    Feld<double> kl;      // (N, 3) nodal loads
    Feld<double> rl;      // (3N) system load vector
    Feld<double> sla;     // (M, 4) loads along the member axes
    Feld<double> slp;     // (M, 4) loads on the projections
    Feld<double> emo;     // (M, 2) fixed-end moments: minus at end a, at end b
    Feld<double> par;     // (7) load-factor parameters
    Feld<double> sl;      // (M) lengths
    Feld<double> proj;    // (M, 2) dx, dz
    Feld<double> loes;    // (3N) solution vector
    Feld<double> ver;     // (N, 3) node displacements
    Feld<double> rea;     // (3N) reaction vector
    Feld<double> aufl;    // (N, 3) support reactions
    Feld<double> F;       // (M, 6) member end forces
    Feld<double> mvor;    // (M, 2) previous end moments
    Feld<double> falt;    // (M, 6) end forces of the last step
    Feld<double> ksi;     // (M, 2) plastic rotations
    Feld<double> kink;    // (M, 12) kink forces, end a 1..6, end b 7..12
    Feld<double> kappa;   // (M, 2) locked-in rotations
    Feld<double> gel;     // (M, 6) hinge data table
    Feld<double> refw;    // (N, 2) reference displacements
    Feld<double> ksineu;  // (M, 2) new plastic rotations of a hinge check
    std::vector<double> matrix;  // the system matrix area (the rest of the reals)
    // Integers.
    Feld<int> code;    // (M, 2) end codes
    Feld<int> hstep;   // (M, 2) hinge step numbers
    Feld<int> grad;    // (N) node degrees
    Feld<int> prof;    // (M) member profile numbers
    Feld<int> rc;      // (3N) restraint codes
    Feld<int> lagk;    // (S) supported nodes
    Feld<int> art;     // (M) member load kinds
    Feld<int> zu;      // (M) closed-hinge flags
    // Numbers for records and messages: member, node and inverse node tables.
    Array1<int, kHoechstzahl> stabnr, knotnr, knotinv;
    // The member matrices and load terms of the last assembly (ELST, ELRS).
    std::vector<std::array<double, 36>> elst;
    std::vector<std::array<double, 6>> elrs;
    // Scalars.
    double lambda = 0, lambdas = 0, vorzeichen = 1, verhaeltnis = 1, wachstum = 50;
    int iter = 0, lf = 0;
    int iterieren = 0, stopp = 0, erstloesung = 0, fliessen = 0, geschlossen = 0;
    int lastgruppen = 0, band = 0, laenge = 0;
    int theorie2 = 0, gelenkflag = 1, keinevorv = 0;
    int schritte = 0;  // completed steps of the hand-over files
    double massw = -1.0e10;
    int massstab = 0, massknoten = 0;

    // Sizes the areas for the counts; the system matrix gets `matrixplatz` reals.
    void anlegen(long matrixplatz);
};

// --- System stiffness and banded solver.
// Position (from 1) of (I, J), J >= I, in the band of n equations stored by diagonals.
inline long Bandpos(long i, long j, long n) {
    const long d = j - i;
    return i + d * n - d * (d - 1) / 2;
}
inline long Bandlaenge(long n, long b) { return n * (b + 1) - b * (b + 1) / 2; }
// Node of an end code (without its markings) and the end state 0 rigid, 1 pinned,
// 2 plastic hinge.
int Knoten_von(int code);
int Endzustand(int code);

// One assembly for load factor lambda: 0, or 1 when a member's condensation failed
// (error record written).
int Steifm(Nil& z);
void Zusbak(std::span<double> s, const double* kg, const int ca, const int cb, int n, int& laenge, int& band);
void Zusbar(Feld<double>& rl, const double* g, int ca, int cb);
int Redure(std::span<double> s, Feld<double>& last, const Feld<double>& vorv, const Feld<int>& rc, int band, int n,
           int laenge);
void Bsubre(const Feld<int>& rc, const Feld<double>& vorv, Feld<double>& loes, Feld<double>& rea,
            const Feld<double>& last, std::span<const double> s, int n, int band, int laenge);
void Retopo(Feld<int>& code, int m);

// --- Hinge relations. K local 6 x 6, W out; f: the member's six end forces. Answers
// 0, or 2 / 3 with `ende` (1, 2) when the single condensation divisor is negative / zero.
int Exgel(double* k, const double* qw5, int sa, int sb, double* w, const double* f, double* gelzeile, int& ende);
void Exgelf(int sa, int sb, const double* qw5, const double* w, double* last, const double* f, double* h, int art,
            double* gelzeile);
void Knick(Nil& z);

// --- Section forces, yield condition, convergence.
void Schnli(Nil& z);
void Plamom(Nil& z);
void Vergls(Nil& z);
int Uebsch(Nil& z);

// --- Rotation control and stepping.
void Divsol(Nil& z);
void Divestk(Nil& z);
void Divlam(Nil& z);

// --- Readers of the analysis file (unit 5). Dateil: 0, 1 a member of zero length
// (error record 6), 2 stopped on an input error. Inlast: 0, or 2 stopped.
int Dateil(Nil& z);
int Inlast(Nil& z);

// --- Records.
void Herro(int code, std::int32_t i1 = 0, std::int32_t i2 = 0, double r1 = 0, double r2 = 0);
void Ausgab();
void Arb8ne(Nil& z);
void Maxmomn(double l, double a1, double a2, double m1, double m2, double kappa, double n, double psi1, double psi2,
             double w1, double w2, int status, double& mmax, double& xi, int& gefunden);
// Writes a record at the cursor's next record number and advances it.
void Arb8_satz(std::initializer_list<io::OutItem> items);
void Kombination_anfang(ArbCursor& c, int kombination);
void Kombination_ende(ArbCursor& c, int kombination, int anzahl);

// The progress call of every iteration (nothing until the run connects its window).
using Fortschritt = std::function<void(const std::string& zeile1, const std::string& zeile2)>;
void set_berwi0(Fortschritt f);
void Berwi0(const std::string& zeile1, const std::string& zeile2);
// The same for the run's opening line, shown with the batch progress.
void set_berwin(Fortschritt f);
void Berwin(const std::string& zeile1, const std::string& zeile2);
// A write of a result file at the cursor's record `satz`; a refusal is kept in the
// cursor for the close to report.
void Arb_schreiben(ArbCursor& c, int satz, std::initializer_list<io::OutItem> items);

// The analysis of combination `kombination`; raises the caller's governing value.
// Answers 0, or 1 when the run was stopped (a fatal input or work-space error).
int Nilthp(int kombination, double& massw, int& masskomb, int& massstab, int& massknoten);

// Units of the combination's files.
inline constexpr int kNilArb1 = 5, kNilS = 15, kNilV = 16, kNilR = 17;

}  // namespace orv::frame
