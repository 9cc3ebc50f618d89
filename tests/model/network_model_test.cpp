// The network model's node look-up: node numbers to NN's indices.
#include "model/network_model.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>
#include <vector>

namespace orv {
namespace {

// Shows that node numbers of every kind (runs as files number them, numbers far
// apart, negative ones, 0 and the 32-bit bounds, numbers met again) get indices
// in order of first appearance, as a plain map gives them, and that a number
// never added has none, through the table's growth, in a copy of the model and
// after the nodes are emptied.
TEST(NetworkModel, NodeIndicesInOrderOfFirstAppearance) {
  std::mt19937 random(20091004);
  std::vector<std::int32_t> numbers = {0, std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max(), -1, 1, 0, 1};
  for (std::int32_t n = 1; n <= 3000; ++n) numbers.push_back(n);
  for (int k = 0; k < 20000; ++k) {
    switch (random() % 3) {
      case 0:
        numbers.push_back(static_cast<std::int32_t>(random()));  // anywhere in 32 bits
        break;
      case 1:
        numbers.push_back(static_cast<std::int32_t>(random() % 5000) - 1000);  // met again, negative
        break;
      default:
        numbers.push_back(static_cast<std::int32_t>(random() % 1000) * 65536);  // equal low bits
    }
  }
  NetworkModel m;
  std::map<std::int32_t, int> expected;
  for (const std::int32_t n : numbers) {
    const int index = expected.emplace(n, static_cast<int>(expected.size()) + 1).first->second;
    ASSERT_EQ(m.add_node(n), index) << n;
  }
  ASSERT_EQ(m.NN.size(), expected.size());
  const NetworkModel copy = m;
  for (const auto& [number, index] : expected) {
    ASSERT_EQ(m.node_row(number), index) << number;
    ASSERT_EQ(copy.node_row(number), index) << number;
    ASSERT_EQ(m.NN[static_cast<size_t>(index - 1)], number);
  }
  for (int k = 0; k < 1000; ++k) {
    const auto n = static_cast<std::int32_t>(random());
    if (!expected.count(n)) {
      ASSERT_EQ(m.node_row(n), 0) << n;
    }
  }
  m.clear_nodes();
  EXPECT_EQ(m.node_row(1), 0);
  EXPECT_EQ(m.add_node(7), 1) << "numbered afresh";
  EXPECT_EQ(m.node_row(0), 0);
  EXPECT_EQ(NetworkModel().node_row(5), 0) << "a model without nodes";
}

}  // namespace
}  // namespace orv
