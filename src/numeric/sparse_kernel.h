// The complex product of the sparse steps written out on the real and imaginary
// parts, (ac − bd) + j(ad + bc): the library's operator* checks for infinities
// at every product, which would double the time of the inner loops.
#pragma once

#include <complex>

namespace orv {

inline std::complex<double> times(std::complex<double> a, std::complex<double> b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

}  // namespace orv
