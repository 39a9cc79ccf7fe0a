/*
 * Small dense matrix routines on plain double arrays, with indices from 1 and storage by columns.
 * Full matrices are reached through ix, symmetric ones through px, which keeps just the upper
 * triangle. The caller provides arrays of the right size, and nothing is allocated here. The
 * product routines write results while still reading their inputs, so the result must not overlap
 * them.
 */
#include "frame/calc/matrix.h"

#include <cmath>

namespace orv::frame {

namespace {
// With 4 rows, element (2,3) is at 1 + 2 * 4 = 9.
inline long ix(long i, long j, long ld) { return (i - 1) + (j - 1) * ld; }
// Needs i <= j: element (2,3) is at 3 + 2 - 1 = 4, after the three of columns 1 and 2.
inline long px(long i, long j) { return j * (j - 1) / 2 + i - 1; }
}  // namespace

void Pzero(double* a, long n) {
    for (long i = 0; i < n; ++i) a[i] = 0.0;
}

void Izero(int* a, long n) {
    for (long i = 0; i < n; ++i) a[i] = 0;
}

void Matdif(const double* a, int n, int m, const double* b, double* d) {
    for (long i = 0; i < static_cast<long>(n) * m; ++i) d[i] = a[i] - b[i];
}

// a is n by m and b is m by l. A mode other than 0 adds the product to d, which must then hold
// values already.
void Matmul(const double* a, const double* b, double* d, int n, int m, int l, int mode) {
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= l; ++j) {
            double s = mode == 0 ? 0.0 : d[ix(i, j, n)];
            for (int k = 1; k <= m; ++k) s += a[ix(i, k, n)] * b[ix(k, j, m)];
            d[ix(i, j, n)] = s;
        }
}

// Multiplies a transposed by b, so a and b share the row count n and d is m by l.
void Mattra(const double* a, const double* b, double* d, int n, int m, int l, int mode) {
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= l; ++j) {
            double s = mode == 0 ? 0.0 : d[ix(i, j, m)];
            for (int k = 1; k <= n; ++k) s += a[ix(k, i, n)] * b[ix(k, j, n)];
            d[ix(i, j, m)] = s;
        }
}

void Matfak(const double* a, double* b, double s, int n, int m) {
    for (long i = 0; i < static_cast<long>(n) * m; ++i) b[i] = s * a[i];
}

void Mattkt(const double* t, int n, int m, const double* k, double* d) {
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= m; ++j) {
            double s = 0.0;
            for (int p = 1; p <= n; ++p) {
                const double tp = t[ix(p, i, n)];
                // Skipping zeros of t saves the whole inner loop over q.
                if (tp == 0.0) continue;
                for (int q = 1; q <= n; ++q) s += tp * k[ix(p, q, n)] * t[ix(q, j, n)];
            }
            d[ix(i, j, m)] = s;
        }
}

// b is used transposed, so it is stored as l by m.
void Matmbt(const double* a, int n, int m, int l, const double* b, double* d) {
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= l; ++j) {
            double s = 0.0;
            for (int k = 1; k <= m; ++k) s += a[ix(i, k, n)] * b[ix(j, k, l)];
            d[ix(i, j, n)] = s;
        }
}

void Matset(double* a, int n, int m, int mode, double v) {
    const long nm = static_cast<long>(n) * m;
    if (mode == 0) {
        for (long i = 0; i < nm; ++i) a[i] = v;
        return;
    }
    for (long i = 0; i < nm; ++i) a[i] = 0.0;
    const long diag = (n + nm) / (n + 1);
    for (long k = 0; k < diag; ++k) a[k * (n + 1)] = v;
}

// Inverts in place, taking the pivots down the diagonal without exchanging rows. A pivot no larger
// than eps is replaced by eps and the work goes on, so the result is usable only when ierr is 0;
// otherwise ierr names the last such pivot.
void INV001(double* a, int n, int ld, double eps, int& ierr) {
    ierr = 0;
    for (int k = 1; k <= n; ++k) {
        double d = a[ix(k, k, ld)];
        if (std::fabs(d) <= eps) {
            ierr = k;
            d = eps;
        }
        for (int j = 1; j <= n; ++j) a[ix(k, j, ld)] = -a[ix(k, j, ld)] / d;
        for (int i = 1; i <= n; ++i) {
            if (i == k) continue;
            // Uses column k as it was before the step, so its division by d has to come after this
            // loop.
            for (int j = 1; j <= n; ++j)
                if (j != k) a[ix(i, j, ld)] += a[ix(i, k, ld)] * a[ix(k, j, ld)];
            a[ix(i, k, ld)] /= d;
        }
        a[ix(k, k, ld)] = 1.0 / d;
    }
}

// Forms a transposed times b times a, with b and d both packed. bb mirrors the indices for
// elements below the diagonal, which are not stored.
void Matsym(const double* a, int n, int m, const double* b, double* d) {
    auto bb = [&](int i, int j) { return i <= j ? b[px(i, j)] : b[px(j, i)]; };
    for (int j = 1; j <= m; ++j)
        for (int i = 1; i <= j; ++i) {
            double s = 0.0;
            for (int p = 1; p <= n; ++p)
                for (int q = 1; q <= n; ++q) s += a[ix(p, i, n)] * bb(p, q) * a[ix(q, j, n)];
            d[px(i, j)] = s;
        }
}

void Matvol(const double* p, int n, double* f) {
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= j; ++i) f[ix(i, j, n)] = f[ix(j, i, n)] = p[px(i, j)];
}

// Puts a packed block on the diagonal of a larger packed matrix: with i0 = 4 its element (1,1)
// goes to (4,4), index 9.
void Matdre(const double* p1, int n, int i0, double* p) {
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= j; ++i) p[px(i0 + i - 1, i0 + j - 1)] = p1[px(i, j)];
}

// The block must lie on or above the diagonal, i0 + n - 1 <= j0, since px holds only for i <= j.
void Matrec(const double* a, int n, int m, int i0, int j0, double* p) {
    for (int j = 1; j <= m; ++j)
        for (int i = 1; i <= n; ++i) p[px(i0 + i - 1, j0 + j - 1)] = a[ix(i, j, n)];
}

// Both limits are tested before the first write, so f is unchanged when a message comes back; an
// empty text means the block was copied. Three rows from i0 = 4 just fit into 6.
const char* Matein(const double* a, int n, int m, int i0, int j0, int rows, int cols, double* f) {
    if (i0 + n - 1 > rows) return " A ROW TO BE INSERTED LIES OUTSIDE THE MATRIX (I.E.  MS+I-1 .GT. M)";
    if (j0 + m - 1 > cols) return " A COLUMN TO BE INSERTED LIES OUTSIDE THE MATRIX (I.E. NS +J-1 .GT. N)";
    for (int j = 1; j <= m; ++j)
        for (int i = 1; i <= n; ++i) f[ix(i0 + i - 1, j0 + j - 1, rows)] = a[ix(i, j, n)];
    return "";
}

}  // namespace orv::frame
