// Y = Pᵀ·L·D·Lᵀ·P of a sparse complex symmetric Y, behind the factorization seam:
// AMD's ordering, the elimination tree, one numeric factor; solves and columns
// from the factor, and the entries of inv(Y) on the pattern of L + Lᵀ (which
// holds the pattern of Y) by selected inversion, computed once when first asked.
// Nothing of it is n × n.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "numeric/factorization.h"
#include "numeric/sparse_matrix.h"

namespace orv {

class SparseFactorization final : public Factorization {
 public:
  /// Factors A, which must be symmetric in pattern and values.
  explicit SparseFactorization(const SparseMatrix& A);

  long order() const override { return static_cast<long>(F_.D.size()); }
  bool singular() const override { return F_.singular; }
  std::vector<Complex> solve(const std::vector<Complex>& b) const override;
  std::vector<Complex> inverse_column(long j) const override;
  /// A place off the pattern of L + Lᵀ is answered from its column's solve.
  std::vector<Complex> inverse_entries(const std::vector<Place>& places) const override;

  /// Entries of L below the diagonal.
  long factor_entries() const { return static_cast<long>(F_.Li.size()); }

 private:
  SymbolicLDL S_;
  NumericLDL F_;
  mutable std::optional<SelectedInverse> Z_;
};

/// The sparse factorization of Y.
std::unique_ptr<Factorization> factor_sparse(const MatrixEntries& Y);
/// The same of Y in compressed columns, symmetric in pattern and values.
std::unique_ptr<Factorization> factor_sparse(const SparseMatrix& Y);

}  // namespace orv
