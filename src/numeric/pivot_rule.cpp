// |p| <= ||A||_F * 2^-52 marks the elimination singular; |p| < 2^-52 gives p = ±2^-52.
#include "numeric/pivot_rule.h"

#include <algorithm>
#include <cmath>

namespace orv {

std::complex<double> PivotRule::apply(std::complex<double> pivot) {
  // |p| is at least the larger of |Re p| and |Im p| (the modulus rounds to a
  // value no smaller), so a pivot whose larger part is above the tolerance and
  // not below 2^-52 is kept without the modulus, as nearly every pivot is.
  const double larger = std::max(std::fabs(pivot.real()), std::fabs(pivot.imag()));
  if (larger > tolerance_ && larger >= kEpsilon) return pivot;
  const double size = std::abs(pivot);
  if (size <= tolerance_) warned_ = true;
  if (size < kEpsilon) return pivot.real() < 0.0 ? -kEpsilon : kEpsilon;
  return pivot;
}

}  // namespace orv
