// The seam between the calculations and the linear algebra of the nodal
// admittance matrix Y: Y is factored once per run, then asked for solves, columns
// of inv(Y) and entries of inv(Y) on the pattern of Y. The dense elimination is
// the first implementation and the reference of the tests; a sparse one serves
// networks of real size behind the same interface.
//
// Contract of every implementation on a singular or nearly singular Y: a pivot
// at or below ||Y||_F·2^-52 makes singular() true (the caller prints "Singular:
// result may be inaccurate"), a pivot below 2^-52 counts as ±2^-52 (the sign of
// its real part, + for zero), and every value returned stays finite.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "numeric/complex_matrix.h"

namespace orv {

/// One entry of a square matrix: row i, column j (1-based), value.
struct MatrixEntry {
  long i = 0;
  long j = 0;
  Complex value;
};

/// A square matrix of order n given by its entries; entries at one place are
/// summed in the order given, and places not given are 0.
struct MatrixEntries {
  long n = 0;
  std::vector<MatrixEntry> entries;
};

/// A place (i, j) of a matrix, 1-based.
using Place = std::pair<long, long>;

class Factorization {
 public:
  virtual ~Factorization() = default;

  /// Order of Y.
  virtual long order() const = 0;
  /// True when a pivot was at or below ||Y||_F·2^-52.
  virtual bool singular() const = 0;
  /// x = inv(Y)·b, one value of b per row. Fails with "Not same size" otherwise.
  virtual std::vector<Complex> solve(const std::vector<Complex>& b) const = 0;
  /// Column j (1-based) of inv(Y).
  virtual std::vector<Complex> inverse_column(long j) const = 0;
  /// inv(Y)(i, j) at each place, in the order given. Every place must lie on the
  /// pattern of Y: the diagonal, or a place among Y's entries (inv(Y) is
  /// symmetric, as Y is: transposition never conjugates).
  virtual std::vector<Complex> inverse_entries(const std::vector<Place>& places) const = 0;
};

/// The dense factorization of Y (numeric/dense_factorization.h).
std::unique_ptr<Factorization> factor_dense(const MatrixEntries& Y);

}  // namespace orv
