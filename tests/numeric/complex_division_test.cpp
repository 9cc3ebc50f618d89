// The inline complex division against the library's, bit for bit: the values
// that the factors divide (a reciprocal of a branch impedance, a multiplier over
// its pivot), parts drawn over the whole range of exponents with zeros of both
// signs, and the edges of the written-out range.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "numeric/complex_division.h"

namespace orv {
namespace {

using Complex = std::complex<double>;

// The library's a / b, out of the compiler's sight: with constant operands it
// would divide exactly at compile time, which the library does not.
Complex library_quotient(Complex a, Complex b) {
  volatile double parts[4] = {a.real(), a.imag(), b.real(), b.imag()};
  return Complex(parts[0], parts[1]) / Complex(parts[2], parts[3]);
}

bool same_bits(Complex a, Complex b) { return std::memcmp(&a, &b, sizeof(Complex)) == 0; }

::testing::AssertionResult divides_as_the_library(Complex a, Complex b) {
  const Complex ours = divide(a, b), theirs = library_quotient(a, b);
  if (same_bits(ours, theirs)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::hexfloat << a << " / " << b << ": " << ours << " against " << theirs;
}

TEST(ComplexDivision, EqualsTheLibraryOnEdges) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const double parts[] = {0.0,     -0.0,     1.0,      -1.0,        0.5,          3.0,         1e-3,
                          1e4,     0x1p-300, 0x1p300,  0x1.8p-300,  0x1.fffp299,  0x1p-301,    0x1p301,
                          DBL_MIN, -DBL_MIN, DBL_MAX,  DBL_EPSILON, DBL_MIN / 8,  1e-310,      0x1p-52,
                          0x1p-53, inf,      -inf,     nan,         1e150,        -2.5e-200,   7.0};
  for (double ar : parts)
    for (double ai : parts)
      for (double br : parts)
        for (double bi : parts) ASSERT_TRUE(divides_as_the_library(Complex(ar, ai), Complex(br, bi)));
}

TEST(ComplexDivision, EqualsTheLibraryOnDrawnValues) {
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::uniform_int_distribution<int> exponent(-330, 330), narrow(-8, 8), pick(0, 15);
  // A part: zero of either sign now and then, else ±m·2^e, the exponent from
  // the whole range or near 0 (branch impedances and pivots of a network).
  auto part = [&](bool wide) {
    const int p = pick(random);
    if (p == 0) return 0.0;
    if (p == 1) return -0.0;
    const double value = std::ldexp(mantissa(random), wide ? exponent(random) : narrow(random));
    return p % 2 ? -value : value;
  };
  for (int k = 0; k < 400000; ++k) {
    const bool wide = k % 2 == 0;
    const Complex a(part(wide), part(wide)), b(part(wide), part(wide));
    ASSERT_TRUE(divides_as_the_library(a, b));
    ASSERT_TRUE(divides_as_the_library(1.0, b)) << "a reciprocal";
    ASSERT_TRUE(divides_as_the_library(1.0, Complex(0.0, b.imag()))) << "a reactance";
    const double close = b.real() * (1.0 + 0x1p-40);  // parts of nearly one size: either branch of the method
    ASSERT_TRUE(divides_as_the_library(a, Complex(b.real(), k % 3 ? close : -b.real())));
  }
}

}  // namespace
}  // namespace orv
