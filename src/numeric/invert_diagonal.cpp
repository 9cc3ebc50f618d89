// inv(D) of a diagonal D: each entry its own pivot, tol = ||D||_F * 2^-52
#include <cmath>

#include "numeric/complex_division.h"
#include "numeric/matrix_ops.h"
#include "numeric/pivot_rule.h"

namespace orv {

Pivoted<std::vector<Complex>> invert_diagonal(const std::vector<Complex>& D) {
  double sum = 0.0;
  for (const Complex& d : D) sum += std::norm(d);
  PivotRule rule(std::sqrt(sum));
  Pivoted<std::vector<Complex>> inverse;
  inverse.value.reserve(D.size());
  for (const Complex& d : D) inverse.value.push_back(divide(1.0, rule.apply(d)));
  inverse.singular = rule.warned();
  return inverse;
}

}  // namespace orv
