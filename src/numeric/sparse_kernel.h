// The complex product of the sparse steps written out on the real and imaginary
// parts, (ac − bd) + j(ad + bc): the library's operator* checks for infinities
// at every product, which would double the time of the inner loops.
//
// The inner loops also keep the parts of a value apart where they use it
// often: GCC, given a std::complex held in a register pair or built from two
// doubles, passes it through the stack (two 8-byte stores read back as one
// 16-byte load), which stalls at every product.
#pragma once

#include <complex>

namespace orv {

/// x −= a·(br + j·bi), part by part.
inline void subtract_product(std::complex<double>& x, std::complex<double> a, double br, double bi) {
  double* const parts = reinterpret_cast<double*>(&x);
  parts[0] -= a.real() * br - a.imag() * bi;
  parts[1] -= a.real() * bi + a.imag() * br;
}

/// x −= a·b, part by part.
inline void subtract_product(std::complex<double>& x, std::complex<double> a, std::complex<double> b) {
  subtract_product(x, a, b.real(), b.imag());
}

}  // namespace orv
