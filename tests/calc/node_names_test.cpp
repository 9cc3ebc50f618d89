// The default node names of the tables: the first record's name, else the
// node's number as "%G" writes it.
#include <gtest/gtest.h>

#include <string>

#include "calc/node_names.h"
#include "support/calc_network.h"

namespace orv {
namespace {

// Shows that a node takes the name of its first record (a later one, and a
// record of a node that no branch touches, change nothing) and that a node
// without a record takes its number: 1E+06 for a million. Forty nodes without a
// record: their texts are held apart from the model, and each name stays in
// place while the others are made (what ASan would find out of place).
TEST(NodeNames, FirstRecordElseTheNumber) {
  test::FakeSession f;
  std::string records = "B 1 7 1000000 1 0 0.1 A\nN 7 0 0 FIRST\nN 7 0 0 SECOND\nN 99 0 0 ISOLATED\n";
  for (int k = 0; k < 40; ++k) {
    records += "B " + std::to_string(k + 2) + " 7 " + std::to_string(1001 + k) + " 1 0 0.1 X\n";
  }
  test::load_records(f, records);
  const NetworkModel& m = f.s.model;
  const NodeNames names(m);
  ASSERT_EQ(m.NN.size(), 42u);
  EXPECT_EQ(names.of_index(static_cast<size_t>(m.node_row(7) - 1)), "FIRST");
  EXPECT_EQ(names.of_index(static_cast<size_t>(m.node_row(1000000) - 1)), "1E+06");
  for (int k = 0; k < 40; ++k) {
    EXPECT_EQ(names.of_index(static_cast<size_t>(m.node_row(1001 + k) - 1)), std::to_string(1001 + k));
  }
}

}  // namespace
}  // namespace orv
