// Clearing of work areas and the small matrix routines of the frame calculation. All
// matrices are held column by column from their first element; "packed" is the upper
// triangle column by column, (i, j) with i <= j at j(j - 1)/2 + i (from 1).
#pragma once

namespace orv::frame {

void Pzero(double* a, long n);
void Izero(int* a, long n);

// D = A - B over n*m values.
void Matdif(const double* a, int n, int m, const double* b, double* d);
// D (n x l) = A (n x m) . B (m x l); mode 0 clears D first, else the product is added.
void Matmul(const double* a, const double* b, double* d, int n, int m, int l, int mode);
// D (m x l) = A' . B with A (n x m), B (n x l); mode as Matmul.
void Mattra(const double* a, const double* b, double* d, int n, int m, int l, int mode);
// B = s . A over n*m values.
void Matfak(const double* a, double* b, double s, int n, int m);
// D (m x m) = T' . K . T with K (n x n), T (n x m).
void Mattkt(const double* t, int n, int m, const double* k, double* d);
// D (n x l) = A (n x m) . B' with B (l x m).
void Matmbt(const double* a, int n, int m, int l, const double* b, double* d);
// mode 0: every entry v; else all 0 and the diagonal v.
void Matset(double* a, int n, int m, int mode, double v);
// In-place inverse without pivot search; a pivot of magnitude at most eps is replaced
// by eps and its row answered in ierr (the last such row).
void INV001(double* a, int n, int ld, double eps, int& ierr);
// D (m x m, packed) = A' . B . A with B (n x n, packed), A (n x m).
void Matsym(const double* a, int n, int m, const double* b, double* d);
// Full n x n matrix from a packed one.
void Matvol(const double* p, int n, double* f);
// The packed n x n matrix P1 as the diagonal block i0 .. i0 + n - 1 of the packed P.
void Matdre(const double* p1, int n, int i0, double* p);
// The n x m block A into the packed P at rows i0 .., columns j0 .. (upper triangle).
void Matrec(const double* a, int n, int m, int i0, int j0, double* p);
// The n x m block A into the full F (rows x cols) at (i0, j0); a block outside F is
// refused with the text of its bound (answered, empty when inserted).
const char* Matein(const double* a, int n, int m, int i0, int j0, int rows, int cols, double* f);

}  // namespace orv::frame
