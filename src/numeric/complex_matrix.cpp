// Zeros and checked element access.
#include "numeric/complex_matrix.h"

#include "runtime/failure.h"

namespace orv {

ComplexMatrix ComplexMatrix::zeros(long rows, long cols, std::string name) {
  ComplexMatrix m;
  m.name_ = std::move(name);
  m.rows_ = rows;
  m.cols_ = cols;
  // Storage is row order: element (i, j), 1-based, sits at (i - 1)·cols + (j - 1); for example (2,
  // 3) of a 3-column matrix is at index 5.
  m.data_.assign(static_cast<size_t>(rows * cols), Complex{});
  return m;
}

void ComplexMatrix::check_index(long i, long j) const {
  // Both indices run from 1 to the size inclusive, so a matrix with no rows or no columns refuses
  // every element.
  if (i < 1 || i > rows_ || j < 1 || j > cols_) {
    runtime_failure(msg::kIndexOutOfRange,
                    "element (" + std::to_string(i) + ", " + std::to_string(j) + ") of " + name_,
                    {{name_, rows_, cols_}});
  }
}

Complex& ComplexMatrix::at(long i, long j) {
  check_index(i, j);
  return data_[static_cast<size_t>((i - 1) * cols_ + (j - 1))];
}

const Complex& ComplexMatrix::at(long i, long j) const {
  check_index(i, j);
  return data_[static_cast<size_t>((i - 1) * cols_ + (j - 1))];
}

}  // namespace orv
