// |p| <= ||A||_F * 2^-52 marks the elimination singular; |p| < 2^-52 gives p = ±2^-52.
#include "numeric/pivot_rule.h"

namespace orv {

std::complex<double> PivotRule::apply_by_modulus(std::complex<double> pivot) {
  const double size = std::abs(pivot);
  if (size <= tolerance_) warned_ = true;
  if (size < kEpsilon) return pivot.real() < 0.0 ? -kEpsilon : kEpsilon;
  return pivot;
}

}  // namespace orv
