// PA = LU of a dense complex matrix by elimination with partial pivoting under
// the pivot rule; its factors are kept, so each solve costs n² and not n³.
#pragma once

#include <vector>

#include "numeric/complex_matrix.h"
#include "numeric/factorization.h"

namespace orv {

class DenseFactorization final : public Factorization {
 public:
  /// Factors A, which must be square ("Not same size" otherwise).
  explicit DenseFactorization(ComplexMatrix A);

  long order() const override { return LU_.rows(); }
  bool singular() const override { return singular_; }
  std::vector<Complex> solve(const std::vector<Complex>& b) const override;
  std::vector<Complex> inverse_column(long j) const override;
  std::vector<Complex> inverse_entries(const std::vector<Place>& places) const override;

 private:
  // Below the diagonal: the multipliers of the elimination; above it: the rows of
  // U divided by their pivots; the pivots themselves apart.
  ComplexMatrix LU_;
  std::vector<Complex> pivot_;  // pivot_[k - 1] after the rule
  std::vector<long> swap_;      // swap_[k - 1]: the row interchanged with row k
  std::vector<long> end_;       // end_[k - 1]: one past the last nonzero column of row k of U
  bool singular_ = false;
};

}  // namespace orv
