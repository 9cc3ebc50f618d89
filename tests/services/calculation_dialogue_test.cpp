// The calculation frame's dialogue.
#include <gtest/gtest.h>

#include "services/calculation_dialogue.h"
#include "support/fake_platform.h"

namespace orv {
namespace {

// Shows that the computation-start message is written out before the computation,
// which may take minutes, starts; a buffered standard output would hold it back.
TEST(CalculationDialogue, ComputationStartMessageGoesOutAtOnce) {
  test::FakeSession f;
  f.s.out("before\n");
  announce_computation(f.s);
  EXPECT_EQ(f.console.out, "before\n\n計算中です。数秒～数分かかります。しばらくお待ち下さい\n");
  EXPECT_EQ(f.console.flushed, f.console.out.size());
}

}  // namespace
}  // namespace orv
