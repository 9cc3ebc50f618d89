// The comparison helpers of the tests: they must hide only what they say.
#include <gtest/gtest.h>

#include "support/tool_run.h"

namespace orv::test {
namespace {

// Shows that only numbers that round to zero lose their sign, in their columns.
TEST(IgnoreZeroSigns, OnlyZerosLoseTheirSign) {
  EXPECT_EQ(ignore_zero_signs("    -0.000       -0.0 -0.00000\n"), "     0.000        0.0  0.00000\n");
  EXPECT_EQ(ignore_zero_signs("      -0\n"), "       0\n");
  const std::string kept = "-0.001 -0.5 -0.0001 -10 -05 -0.000E+05";
  EXPECT_EQ(ignore_zero_signs(kept), kept);
}

}  // namespace
}  // namespace orv::test
