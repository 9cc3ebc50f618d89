// The error of computed values against reference ones, free of their scale.
#pragma once

#include <algorithm>
#include <complex>
#include <vector>

namespace orv::test {

/// max |a − b| / max |b|.
inline double relative_error(const std::vector<std::complex<double>>& a, const std::vector<std::complex<double>>& b) {
  double error = 0.0, size = 0.0;
  for (size_t k = 0; k < b.size(); ++k) {
    error = std::max(error, std::abs(a[k] - b[k]));
    size = std::max(size, std::abs(b[k]));
  }
  return error / size;
}

}  // namespace orv::test
