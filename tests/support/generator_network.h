// For the tests of the calculations that tie the generators to ground: the ties
// written into a model without a report, and ZS = inv(Y) by the dense
// Gauss-Jordan inversion, the reference against which the factor's columns and
// pattern entries are checked.
#pragma once

#include <cstdint>
#include <string>

#include "numeric/complex_matrix.h"
#include "support/fake_platform.h"

namespace orv::test {

/// The generator ties of reactance CASE (1 to 3) written into f's ZN; the
/// generator table goes nowhere.
void tie_generators(FakeSession& f, std::int32_t CASE);

/// ZS = inv(Y) of the model as it stands, Y assembled as the solve does and
/// inverted whole by `invert`.
ComplexMatrix dense_impedances(const NetworkModel& m);

/// The bundled twelve-node example with its generators tied through Xd'', and
/// its ZS by the dense inversion.
struct TiedExample {
  TiedExample();
  FakeSession f;
  const NetworkModel& m = f.s.model;
  ComplexMatrix ZS;
};

/// `text` with the minus sign of every printed zero ("-0.00000", "-0.0") turned
/// into a blank: the residue of a rounding whose sign the tables do not promise.
std::string signless_zeros(const std::string& text);

}  // namespace orv::test
