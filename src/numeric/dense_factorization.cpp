// PA = LU: elimination with partial pivoting, tol = ||A||_F * 2^-52
//
// The rows below a pivot get exactly the updates that Gauss-Jordan inversion of A
// gives them (the pivot row is divided by the pivot, then subtracted), so the
// pivots, the warning and the replacement are those of `invert`; the rows above
// are left to the back substitution, which saves two thirds of the work. Each
// multiplier stays in the place it eliminates, and row interchanges move whole
// rows, multipliers included, so that P·b followed by the forward and back
// substitutions repeats the elimination's own operations on b.
#include "numeric/dense_factorization.h"

#include <map>
#include <string>
#include <utility>

#include "numeric/elimination_kernel.h"
#include "numeric/matrix_ops.h"
#include "numeric/pivot_rule.h"
#include "runtime/failure.h"

namespace orv {

DenseFactorization::DenseFactorization(ComplexMatrix A) : LU_(std::move(A)) {
  const long n = LU_.rows();
  if (LU_.cols() != n) {
    runtime_failure(msg::kNotSameSize, "inv(" + LU_.name() + ")", {{LU_.name(), LU_.rows(), LU_.cols()}});
  }
  PivotRule rule(frobenius_norm(LU_));
  pivot_.resize(static_cast<size_t>(n));
  swap_.resize(static_cast<size_t>(n));
  end_.resize(static_cast<size_t>(n));

  for (long k = 1; k <= n; ++k) {
    const long p = pivot_row(LU_, k);
    if (p != k) std::swap_ranges(LU_.row(k), LU_.row(k) + n, LU_.row(p));
    swap_[static_cast<size_t>(k - 1)] = p;

    // Row k of U = row k / pivot, right of the diagonal.
    Complex* rk = LU_.row(k);
    const Complex pivot = rule.apply(rk[k - 1]);
    pivot_[static_cast<size_t>(k - 1)] = pivot;
    for (long j = k; j < n; ++j) rk[j] /= pivot;
    const long last = nonzero_end(rk, k, n);
    end_[static_cast<size_t>(k - 1)] = last;

    // Rows below: row i - A(i,k) · row k; A(i,k) stays as the multiplier.
    for (long i = k + 1; i <= n; ++i) {
      Complex* ri = LU_.row(i);
      const Complex t = ri[k - 1];
      if (t == Complex{}) continue;
      subtract_multiple(ri, rk, t, k, last);
    }
  }
  singular_ = rule.warned();
}

std::vector<Complex> DenseFactorization::solve(const std::vector<Complex>& b_in) const {
  const long n = LU_.rows();
  if (static_cast<long>(b_in.size()) != n) {
    runtime_failure(msg::kNotSameSize, "inv(" + LU_.name() + ") * c",
                    {{LU_.name(), n, n}, {"c", static_cast<long>(b_in.size()), 1}});
  }
  std::vector<Complex> b = b_in;
  for (long k = 1; k <= n; ++k) {  // b = P·b
    const long p = swap_[static_cast<size_t>(k - 1)];
    if (p != k) std::swap(b[static_cast<size_t>(k - 1)], b[static_cast<size_t>(p - 1)]);
  }
  for (long k = 1; k <= n; ++k) {  // b = inv(L)·b, the pivots divided out
    b[static_cast<size_t>(k - 1)] /= pivot_[static_cast<size_t>(k - 1)];
    const Complex bk = b[static_cast<size_t>(k - 1)];
    for (long i = k + 1; i <= n; ++i) {
      const Complex t = LU_.row(i)[k - 1];
      if (t == Complex{}) continue;
      b[static_cast<size_t>(i - 1)] -= t * bk;
    }
  }
  // x(k) = b(k) - Σ_{j>k} U(k,j)·x(j), last row first.
  for (long k = n; k >= 1; --k) {
    const Complex* rk = LU_.row(k);
    Complex x = b[static_cast<size_t>(k - 1)];
    for (long j = k; j < end_[static_cast<size_t>(k - 1)]; ++j) x -= rk[j] * b[static_cast<size_t>(j)];
    b[static_cast<size_t>(k - 1)] = x;
  }
  return b;
}

std::vector<Complex> DenseFactorization::inverse_column(long j) const {
  const long n = LU_.rows();
  if (j < 1 || j > n) {
    runtime_failure(msg::kIndexOutOfRange, "column " + std::to_string(j) + " of inv(" + LU_.name() + ")",
                    {{LU_.name(), n, n}});
  }
  std::vector<Complex> unit(static_cast<size_t>(n));
  unit[static_cast<size_t>(j - 1)] = 1.0;
  return solve(unit);
}

std::vector<Complex> DenseFactorization::inverse_entries(const std::vector<Place>& places) const {
  // One solve per column asked for.
  std::map<long, std::vector<Complex>> columns;
  std::vector<Complex> values;
  values.reserve(places.size());
  for (const Place& place : places) {
    auto it = columns.find(place.second);
    if (it == columns.end()) it = columns.emplace(place.second, inverse_column(place.second)).first;
    if (place.first < 1 || place.first > order()) {
      runtime_failure(msg::kIndexOutOfRange, "entry of inv(" + LU_.name() + ")", {{LU_.name(), order(), order()}});
    }
    values.push_back(it->second[static_cast<size_t>(place.first - 1)]);
  }
  return values;
}

std::unique_ptr<Factorization> factor_dense(const MatrixEntries& Y) {
  ComplexMatrix A = ComplexMatrix::zeros(Y.n, Y.n, "Y");
  for (const MatrixEntry& entry : Y.entries) A.at(entry.i, entry.j) += entry.value;
  return std::make_unique<DenseFactorization>(std::move(A));
}

Pivoted<std::vector<Complex>> solve(ComplexMatrix A, const std::vector<Complex>& b) {
  if (A.cols() == A.rows() && static_cast<long>(b.size()) != A.rows()) {
    runtime_failure(msg::kNotSameSize, "inv(" + A.name() + ") * c",
                    {{A.name(), A.rows(), A.cols()}, {"c", static_cast<long>(b.size()), 1}});
  }
  const DenseFactorization factors(std::move(A));
  return {factors.solve(b), factors.singular()};
}

}  // namespace orv
