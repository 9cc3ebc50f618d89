// Node numbering, incidence, branch impedances and ground ties.
#include <gtest/gtest.h>

#include "front/model_build.h"
#include "front/reader_frame.h"
#include "support/fake_platform.h"

namespace orv {
namespace {

using test::FakeSession;

struct BranchRow {
  int number, sending, receiving;
  double circuits;
  Complex z;
};

// Each row is appended in the order given and named "LINE" followed by its number, so row order
// decides node order and the name is what the zero-impedance message prints.
void build(FakeSession& f, const std::vector<BranchRow>& rows) {
  std::vector<Complex> BB;
  clear_input_tables(f.s.model, BB);
  for (const BranchRow& r : rows) {
    append_branch(f.s.model, BB, Branch{r.number, r.sending, r.receiving}, r.circuits, r.z,
                  "LINE" + std::to_string(r.number));
  }
  build_network_model(f.s, BB);
}

// Reduces each incidence column to (row of +1, row of -1), with rows counted from 1 and 0 standing
// for no entry.
std::vector<std::pair<int, int>> columns(const NetworkModel& m) {
  std::vector<std::pair<int, int>> c;
  for (const IncidenceColumn& col : m.C) c.emplace_back(col.sending_row, col.receiving_row);
  return c;
}

// Nodes 10, 20 and 30 take rows 1 to 3 in the order they first appear in the branch list.
TEST(ModelBuild, TriangleNumberingAndIncidence) {
  FakeSession f;
  build(f, {{1, 10, 20, 1, {0, 0.1}}, {2, 20, 30, 1, {0, 0.1}}, {3, 30, 10, 1, {0, 0.1}}});
  const NetworkModel& m = f.s.model;
  EXPECT_EQ(m.NN, (std::vector<int>{10, 20, 30}));
  // Columns (+1, -1, 0), (0, +1, -1), (-1, 0, +1) as (row of +1, row of -1).
  EXPECT_EQ(columns(m), (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 1}}));
  EXPECT_EQ(m.ZN, (std::vector<Complex>(3, Complex{}))) << "every node touches a branch in service";
  EXPECT_EQ(f.console.out, "\nデータ変換を行っていいます。しばらくお待ち下さい\n");
}

TEST(ModelBuild, OrderOfFirstAppearanceOutOfServiceAndSelfLoop) {
  FakeSession f;
  build(f, {{1, 5, 3, 1, {0, 0.1}}, {2, 3, 1, 1, {0, 0.1}}, {3, 7, 8, 0, {0, 0.1}}, {4, 1, 1, 1, {0, 0.2}}});
  const NetworkModel& m = f.s.model;
  EXPECT_EQ(m.NN, (std::vector<int>{5, 3, 1, 7, 8}));
  EXPECT_EQ(columns(m), (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {0, 0}, {0, 3}}))
      << "out of service: zero column; both ends one node: only the -1";
  EXPECT_EQ(m.ZN, (std::vector<Complex>{{0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 1}}))
      << "the two nodes of the branch out of service are tied to ground";
  // Node 7 is the fourth node to appear in the list of branches, so it sits in row 4.
  EXPECT_EQ(m.node_row(7), 4);
  // Node 2 is in no branch, so its row is 0.
  EXPECT_EQ(m.node_row(2), 0);
}

TEST(ModelBuild, ZeroImpedanceStops) {
  FakeSession f;
  const int status = test::exit_status_of(
      [&] { build(f, {{1, 1, 2, 1, {0, 0.1}}, {12, 2, 3, 0, {0, 0}}, {13, 3, 4, 1, {0, 0}}}); });
  EXPECT_EQ(status, -1);
  // The echoed line gives the offending branch's name, number, R and X; branch 13 is never
  // reached.
  EXPECT_EQ(f.console.out,
            "\nデータ変換を行っていいます。しばらくお待ち下さい\n"
            "         LINE12         12    0.00000    0.00000\n")
      << "the first zero impedance stops the build, also out of service";
  EXPECT_EQ(f.console.err, "エラー！！！\nブランチインピーダンスが「０」ですチェックしてください\n");
}

// With no rows, the build still runs on empty tables and leaves no nodes, columns or ground ties.
TEST(ModelBuild, NoBranchesGiveAnEmptyModel) {
  FakeSession f;
  build(f, {});
  EXPECT_TRUE(f.s.model.NN.empty());
  EXPECT_TRUE(f.s.model.C.empty());
  EXPECT_TRUE(f.s.model.ZN.empty());
}

}  // namespace
}  // namespace orv
