/*
 * Builds the fixtures for the generator-tie tests. It writes the ties into a session's model with
 * their table discarded, and it computes the dense inverse of the admittance that is assembled
 * from the model. TiedExample chains these steps in order: load, tie, invert.
 */
#include "support/generator_network.h"

#include <gtest/gtest.h>

#include <regex>

#include "calc/generator_ties.h"
#include "calc/network_solve.h"
#include "numeric/matrix_ops.h"
#include "support/calc_network.h"

namespace orv::test {

void tie_generators(FakeSession& f, std::int32_t CASE) {
  OutputFile table("/dev/null");
  ASSERT_TRUE(apply_generator_ties(f.s, table, CASE, kShortCircuitUse));
}

ComplexMatrix dense_impedances(const NetworkModel& m) {
  const MatrixEntries entries = nodal_admittance(m, invert_diagonal(m.ZB).value);
  ComplexMatrix Y = ComplexMatrix::zeros(entries.n, entries.n, "Y");
  // Entries that share one (i, j) position are summed, so several contributions to one element add
  // up.
  for (const MatrixEntry& e : entries.entries) Y.at(e.i, e.j) += e.value;
  return invert(Y).value;
}

TiedExample::TiedExample() {
  load_records(f, example("ring12.dat"));
  tie_generators(f, 3);
  ZS = dense_impedances(m);
}

std::string signless_zeros(const std::string& text) {
  // Matches only zeros that have at least one decimal, such as "-0.000". The blank that replaces
  // the minus keeps the column width, and the lookahead leaves "-0.001" whole.
  static const std::regex negative_zero("-(0\\.0+)(?![0-9])");
  return std::regex_replace(text, negative_zero, " $1");
}

}  // namespace orv::test
