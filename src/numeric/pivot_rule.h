// The pivot rule that every inversion and solve of the facility shares.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>

namespace orv {

/// Machine epsilon of the facility, 2^-52.
inline constexpr double kEpsilon = 0x1p-52;

/// A pivot at or below `tolerance` (the Frobenius norm of the matrix times 2^-52)
/// marks the elimination as singular ("Singular: result may be inaccurate", which
/// the caller prints once), and the work goes on; a pivot whose modulus is below
/// 2^-52 is replaced by ±2^-52 with the sign of its real part (+ for zero), so
/// that the elimination stays finite.
class PivotRule {
 public:
  explicit PivotRule(double frobenius_norm) : tolerance_(frobenius_norm * kEpsilon) {}

  /// The pivot to divide by.
  std::complex<double> apply(std::complex<double> pivot) {
    // |p| is at least the larger of |Re p| and |Im p| (the modulus rounds to a
    // value no smaller), so a pivot whose larger part is above the tolerance
    // and not below 2^-52 is kept without the modulus, as nearly every pivot is.
    const double larger = std::max(std::fabs(pivot.real()), std::fabs(pivot.imag()));
    if (larger > tolerance_ && larger >= kEpsilon) return pivot;
    return apply_by_modulus(pivot);
  }

  double tolerance() const { return tolerance_; }
  /// True once a pivot was at or below the tolerance.
  bool warned() const { return warned_; }

 private:
  std::complex<double> apply_by_modulus(std::complex<double> pivot);

  double tolerance_;
  bool warned_ = false;
};

}  // namespace orv
