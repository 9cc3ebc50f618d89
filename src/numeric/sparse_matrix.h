// The sparse side of the facility: a square complex matrix in compressed columns
// and the steps of its symmetric factorization A = Pᵀ·L·D·Lᵀ·P (ordering,
// elimination tree, numeric factor, solve, selected inverse), one per source
// file. A is complex symmetric: transposition never conjugates. Indices here are
// 0-based; the Factorization seam above them is 1-based.
#pragma once

#include <vector>

#include "numeric/complex_matrix.h"
#include "numeric/factorization.h"

namespace orv {

/// A square matrix in compressed columns: the rows of column j are
/// i[p[j]] .. i[p[j + 1] - 1], ascending, each once, with their values in x.
struct SparseMatrix {
  int n = 0;
  std::vector<int> p;  // n + 1 column starts
  std::vector<int> i;  // row of each entry
  std::vector<Complex> x;
};

/// A of the entries: entries at one place summed in the order given (as the
/// dense assembly sums them), every place given kept, a zero sum included. An
/// entry outside 1..n fails with "Index is out of range".
SparseMatrix compress(const MatrixEntries& entries);

/// ||A||_F = sqrt(Σ |a_ij|²).
double frobenius_norm(const SparseMatrix& A);

/// A fill-reducing order of a symmetric A (P[k] = the row eliminated k-th):
/// SuiteSparse AMD's where the build has it, else the build's own minimum
/// degree (numeric/minimum_degree.h).
std::vector<int> fill_reducing_order(const SparseMatrix& A);

/// The elimination order of a symmetric A from its fill-reducing order
/// `fill_order`: the rows whose sum has a positive imaginary part moved last,
/// keeping their order (sparse_ordering.cpp says why).
std::vector<int> elimination_order(const SparseMatrix& A, std::vector<int> fill_order);

/// elimination_order(A, fill_reducing_order(A)).
std::vector<int> elimination_order(const SparseMatrix& A);

/// The rows of C and of L in the order that the numeric factor takes them,
/// gathered by the analysis on its way through the elimination tree, so that
/// the factor reads them in sequence: row k of C up to its diagonal (its
/// columns, and the places of their values in A.x, in the order of A's
/// column), and the columns of row k of L, the last to be taken first.
struct EliminationRows {
  std::vector<int> Cp, Ci, Cq;  // n + 1 row starts; column in C; place of the value in A.x
  std::vector<int> Rp, Ri;      // n + 1 row starts; column of L
};

/// The symbolic factor of C = P·A·Pᵀ: its elimination tree and the pattern
/// sizes of the columns of L.
struct SymbolicLDL {
  std::vector<int> P;       // P[k]: row of A at place k of C
  std::vector<int> Pinv;    // Pinv[P[k]] = k
  std::vector<int> parent;  // parent of column k in the elimination tree, -1 at a root
  std::vector<int> Lp;      // n + 1 column starts of L (below the diagonal)
  EliminationRows rows;     // for factor_ldl; may be emptied once it has run
};

/// The elimination tree and column counts of P·A·Pᵀ, and its rows for the
/// numeric factor; A symmetric in pattern.
SymbolicLDL analyse_ldl(const SparseMatrix& A, std::vector<int> P);

/// C = L·D·Lᵀ with L unit lower triangular (its diagonal not stored, rows of a
/// column ascending) and D diagonal after the pivot rule.
struct NumericLDL {
  std::vector<int> Li;
  std::vector<Complex> Lx;
  std::vector<Complex> D;
  bool singular = false;  // a pivot at or below ||A||_F·2^-52
};

/// The numbers of the factor on the symbolic one (its rows included), without
/// pivoting, each pivot under the pivot rule of numeric/pivot_rule.h.
NumericLDL factor_ldl(const SparseMatrix& A, const SymbolicLDL& S);

/// b = inv(A)·b in place from the factor; b holds one value per row.
void solve_ldl(const SymbolicLDL& S, const NumericLDL& F, std::vector<Complex>& b);

/// Z = inv(C) on the pattern of L + Lᵀ, C = P·A·Pᵀ: its diagonal, and below it
/// the entries in the layout of L (Zx[q] at row Li[q] of its column).
struct SelectedInverse {
  std::vector<Complex> diagonal;
  std::vector<Complex> Zx;
};

/// The selected inverse by the Takahashi recurrence, last column first.
SelectedInverse selected_inverse(const SymbolicLDL& S, const NumericLDL& F);

}  // namespace orv
