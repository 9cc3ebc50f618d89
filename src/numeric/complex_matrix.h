// Dense complex matrices of the numerical facility: rows by columns of complex
// values in row order, indexed from 1, carrying the variable name that the
// facility's failure messages print. The operations on them are declared in
// numeric/matrix_ops.h, one per source file.
#pragma once

#include <complex>
#include <string>
#include <vector>

namespace orv {

using Complex = std::complex<double>;

class ComplexMatrix {
 public:
  ComplexMatrix() = default;
  /// A rows by cols matrix of zeros named `name`.
  static ComplexMatrix zeros(long rows, long cols, std::string name);

  long rows() const { return rows_; }
  long cols() const { return cols_; }
  const std::string& name() const { return name_; }
  void rename(std::string name) { name_ = std::move(name); }

  /// Element (i, j), 1-based. Outside the matrix: fails with "Index is out of
  /// range" naming the matrix and its size.
  Complex& at(long i, long j);
  const Complex& at(long i, long j) const;

  /// Row i (1-based) as contiguous storage of cols() values, unchecked; for the
  /// elimination kernels.
  Complex* row(long i) { return data_.data() + (i - 1) * cols_; }
  const Complex* row(long i) const { return data_.data() + (i - 1) * cols_; }

 private:
  void check_index(long i, long j) const;

  std::string name_;
  long rows_ = 0;
  long cols_ = 0;
  std::vector<Complex> data_;
};

}  // namespace orv
