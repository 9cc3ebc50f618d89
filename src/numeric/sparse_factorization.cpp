// Y = Pᵀ·L·D·Lᵀ·P: ordering, symbolic and numeric factor once; solves, columns and
// entries of inv(Y) from it.
#include "numeric/sparse_factorization.h"

#include <algorithm>
#include <map>
#include <string>

#include "runtime/failure.h"

namespace orv {

SparseFactorization::SparseFactorization(const SparseMatrix& A)
    : S_(analyse_ldl(A, elimination_order(A))), F_(factor_ldl(A, S_)) {
  // Once the factor is built, the rows are no longer read; emptying them keeps only P, Pinv,
  // parent and Lp alongside the factor.
  S_.rows = EliminationRows{};  // needed by the numeric factor alone
}

std::vector<Complex> SparseFactorization::solve(const std::vector<Complex>& b) const {
  const long n = order();
  if (static_cast<long>(b.size()) != n) {
    runtime_failure(msg::kNotSameSize, "inv(Y) * c", {{"Y", n, n}, {"c", static_cast<long>(b.size()), 1}});
  }
  // solve_ldl works in place, so b is copied to leave the caller's vector untouched.
  std::vector<Complex> x = b;
  solve_ldl(S_, F_, x);
  return x;
}

std::vector<Complex> SparseFactorization::inverse_column(long j) const {
  const long n = order();
  if (j < 1 || j > n) {
    runtime_failure(msg::kIndexOutOfRange, "column " + std::to_string(j) + " of inv(Y)", {{"Y", n, n}});
  }
  std::vector<Complex> unit(static_cast<size_t>(n));
  // Solving with the unit vector e_j gives column j of inv(Y); j is 1-based, hence entry j - 1.
  unit[static_cast<size_t>(j - 1)] = 1.0;
  solve_ldl(S_, F_, unit);
  return unit;
}

std::vector<Complex> SparseFactorization::inverse_entries(const std::vector<Place>& places) const {
  const long n = order();
  // The selected inverse is computed on the first call only and kept in the mutable Z_ for later
  // calls.
  if (!Z_) Z_ = selected_inverse(S_, F_);
  std::map<long, std::vector<Complex>> columns;  // places off the pattern
  std::vector<Complex> values;
  values.reserve(places.size());
  for (const Place& place : places) {
    if (place.first < 1 || place.first > n || place.second < 1 || place.second > n) {
      runtime_failure(msg::kIndexOutOfRange, "entry of inv(Y)", {{"Y", n, n}});
    }
    // Places are 1-based rows of Y; Pinv maps them to 0-based places in C, where L and Z are laid
    // out.
    const int i = S_.Pinv[static_cast<size_t>(place.first - 1)];
    const int j = S_.Pinv[static_cast<size_t>(place.second - 1)];
    if (i == j) {
      values.push_back(Z_->diagonal[static_cast<size_t>(i)]);
      continue;
    }
    // Z(i, j) = Z(j, i): row max(i, j) of column min(i, j) of L's pattern.
    const int column = std::min(i, j), row = std::max(i, j);
    const auto first = F_.Li.begin() + S_.Lp[static_cast<size_t>(column)];
    const auto end = F_.Li.begin() + S_.Lp[static_cast<size_t>(column) + 1];
    // The rows of a column of L are ascending, so a binary search finds the row; its offset in Li
    // is also its offset in Zx.
    const auto at = std::lower_bound(first, end, row);
    if (at != end && *at == row) {
      values.push_back(Z_->Zx[static_cast<size_t>(at - F_.Li.begin())]);
      continue;
    }
    // For a place off the pattern, the whole column of inv(Y) is solved once per column and
    // cached, and it is read in Y's own numbering.
    auto it = columns.find(place.second);
    if (it == columns.end()) it = columns.emplace(place.second, inverse_column(place.second)).first;
    values.push_back(it->second[static_cast<size_t>(place.first - 1)]);
  }
  return values;
}

std::unique_ptr<Factorization> factor_sparse(const MatrixEntries& Y) { return factor_sparse(compress(Y)); }

std::unique_ptr<Factorization> factor_sparse(const SparseMatrix& Y) { return std::make_unique<SparseFactorization>(Y); }

}  // namespace orv
