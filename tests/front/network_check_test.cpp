// The network check: the open node it reports against a dense elimination in
// exact rational arithmetic, and its messages, pauses and failure.
#include "front/network_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "front/model_build.h"
#include "support/fake_platform.h"

namespace orv::test {
namespace {

struct Row {
  int sending;
  int receiving;
  int circuits;
};

// Loads `rows` as branches 1, 2, ... (impedance 0.01 + j0.1) and builds the model.
void load_rows(Session& s, const std::vector<Row>& rows) {
  NetworkModel& m = s.model;
  std::vector<Complex> BB;
  for (const Row& r : rows) {
    m.CC.push_back(Branch{m.branch_count() + 1, r.sending, r.receiving});
    m.LL.push_back(r.circuits);
    m.NAME.push_back("L" + std::to_string(m.branch_count()));
    BB.emplace_back(0.01, 0.1);
  }
  build_network_model(s, BB);
}

// An exact fraction; the small networks here keep numerators and denominators
// far inside 64 bits, and an overflow fails the test rather than wrapping.
struct Fraction {
  long long num = 0;
  long long den = 1;
};

long long checked(long long a, long long b, bool multiply) {
  long long r = 0;
  const bool overflow = multiply ? __builtin_mul_overflow(a, b, &r) : __builtin_sub_overflow(a, b, &r);
  if (overflow) ADD_FAILURE() << "exact elimination overflowed";
  return r;
}

Fraction reduced(long long num, long long den) {
  if (den < 0) num = -num, den = -den;
  const long long g = std::gcd(num, den);
  return g > 1 ? Fraction{num / g, den / g} : Fraction{num, den};
}

// a - b·c/d
Fraction minus_product_quotient(Fraction a, Fraction b, Fraction c, Fraction d) {
  const Fraction bc = reduced(checked(b.num, c.num, true), checked(b.den, c.den, true));
  const Fraction q = reduced(checked(bc.num, d.den, true), checked(bc.den, d.num, true));
  return reduced(checked(checked(a.num, q.den, true), checked(q.num, a.den, true), false),
                 checked(a.den, q.den, true));
}

// The node numbers of `rows` in order of first appearance, sending before receiving.
std::vector<int> node_order(const std::vector<Row>& rows) {
  std::vector<int> order;
  for (const Row& r : rows) {
    for (int node : {r.sending, r.receiving}) {
      if (std::find(order.begin(), order.end(), node) == order.end()) order.push_back(node);
    }
  }
  return order;
}

// YY = ZNN + C·Cᵀ as dense integers, from the definition of C: per branch in
// service +1 at its sending node, then -1 at its receiving node (the later write
// wins where the two are one node).
std::vector<std::vector<long long>> dense_YY(const std::vector<Row>& rows) {
  const std::vector<int> order = node_order(rows);
  const size_t n = order.size();
  const auto row_of = [&](int node) { return size_t(std::find(order.begin(), order.end(), node) - order.begin()); };
  std::vector<std::vector<long long>> C(n, std::vector<long long>(rows.size(), 0));
  for (size_t b = 0; b < rows.size(); ++b) {
    if (rows[b].circuits == 0) continue;
    C[row_of(rows[b].sending)][b] = 1;
    C[row_of(rows[b].receiving)][b] = -1;
  }
  std::vector<std::vector<long long>> YY(n, std::vector<long long>(n, 0));
  YY[0][0] = 1;
  for (size_t j = 0; j < n; ++j)
    for (size_t k = 0; k < n; ++k)
      for (size_t b = 0; b < rows.size(); ++b) YY[j][k] += C[j][b] * C[k][b];
  return YY;
}

// Gaussian elimination without pivoting, in exact arithmetic: the 1-based index of
// the first zero pivot, 0 when there is none.
int exact_zero_pivot(const std::vector<Row>& rows) {
  const std::vector<std::vector<long long>> integers = dense_YY(rows);
  const size_t n = integers.size();
  std::vector<std::vector<Fraction>> YY(n, std::vector<Fraction>(n));
  for (size_t j = 0; j < n; ++j)
    for (size_t k = 0; k < n; ++k) YY[j][k] = Fraction{integers[j][k], 1};
  for (size_t i = 0; i < n; ++i) {
    if (YY[i][i].num == 0) return int(i) + 1;
    for (size_t j = i + 1; j < n; ++j)
      for (size_t k = i + 1; k < n; ++k) YY[j][k] = minus_product_quotient(YY[j][k], YY[i][k], YY[j][i], YY[i][i]);
  }
  return 0;
}

// The same elimination in double precision, with the exact zero test.
int floating_zero_pivot(const std::vector<Row>& rows) {
  const std::vector<std::vector<long long>> integers = dense_YY(rows);
  const size_t n = integers.size();
  std::vector<std::vector<double>> YY(n, std::vector<double>(n));
  for (size_t j = 0; j < n; ++j)
    for (size_t k = 0; k < n; ++k) YY[j][k] = double(integers[j][k]);
  for (size_t i = 0; i < n; ++i) {
    if (YY[i][i] == 0.0) return int(i) + 1;
    for (size_t j = i + 1; j < n; ++j)
      for (size_t k = i + 1; k < n; ++k) YY[j][k] -= YY[i][k] * YY[j][i] / YY[i][i];
  }
  return 0;
}

// The node number the check reports (0: sound), with the exact elimination's
// answer checked on the way.
int reported_node(const std::vector<Row>& rows) {
  FakeSession f;
  load_rows(f.s, rows);
  const int p = find_zero_pivot(f.s.model.node_count(), f.s.model.C);
  EXPECT_EQ(p, exact_zero_pivot(rows)) << "pivot index against exact elimination";
  return p == 0 ? 0 : f.s.model.NN[size_t(p) - 1];
}

struct Case {
  std::vector<Row> rows;
  int open_node;  // 0: every node joined
  const char* why;
};

TEST(NetworkCheckPivot, ReportsTheLastNodeOfTheEarliestEndingGroupCutOff) {
  const Case cases[] = {
      {{{1, 2, 1}, {2, 3, 1}, {3, 1, 1}, {3, 4, 2}}, 0, "a ring and a double-circuit spur, all joined"},
      {{{1, 2, 1}, {2, 3, 1}, {3, 4, 0}, {2, 4, 0}}, 4,
       "node 4's records all have 0 circuits; its ground tie in ZN does not count"},
      {{{1, 2, 1}, {3, 4, 1}}, 4, "two nodes joined only to each other: the later one"},
      {{{1, 2, 1}, {3, 4, 1}, {4, 3, 1}, {3, 4, 2}}, 4, "the same pair joined by parallel records"},
      {{{10, 20, 0}, {20, 30, 1}}, 30, "10-20 out of service: 10 is tied to ground, 20 and 30 are cut off"},
      // Node order 10 20 30 40 50 60; the groups {30,60} and {40,50} are cut off.
      // {30,60} is met first but ends at index 6; {40,50} ends at index 5.
      {{{10, 20, 1}, {30, 40, 0}, {50, 60, 0}, {30, 60, 1}, {40, 50, 1}}, 50,
       "several groups cut off: the one whose last node comes earliest"},
      {{{1, 2, 1}, {3, 4, 0}, {2, 3, 1}, {5, 6, 1}, {4, 4, 0}}, 4,
       "a lone node ending before a cut-off pair"},
      {{{1, 2, 1}, {3, 3, 1}}, 0, "a branch in service whose two ends are node 3 ties it to ground"},
      {{{1, 2, 1}, {3, 3, 0}}, 3, "the same branch out of service does not"},
      {{{1, 2, 1}, {3, 4, 1}, {4, 4, 1}}, 0, "such a branch at node 4 ties the pair 3-4 to ground"},
      {{{7, 7, 1}}, 0, "one node: the first node is tied to ground"},
      {{{1, 2, 0}}, 2, "the only branch out of service"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(reported_node(c.rows), c.open_node);
  }
}

// A ring of four nodes cut off from the first node: in double precision the last
// pivot of the ring ends as a rounding residue of about 2.2e-16, so an elimination
// in floating point goes past it; the exact answer is the ring's last node.
TEST(NetworkCheckPivot, FindsARingOfFourCutOffWhereFloatingPointLeavesAResidue) {
  const std::vector<Row> rows = {{1, 2, 1}, {3, 4, 1}, {4, 5, 1}, {5, 6, 1}, {6, 3, 1}};
  ASSERT_EQ(floating_zero_pivot(rows), 0) << "the case no longer shows the residue";
  EXPECT_EQ(reported_node(rows), 6);
}

// Small random networks, with out-of-service records, parallel records and
// branches whose two ends are one node, against the exact elimination.
TEST(NetworkCheckPivot, AgreesWithExactEliminationOnRandomSmallNetworks) {
  std::mt19937 random(20091001);
  for (int trial = 0; trial < 400; ++trial) {
    const int nodes = 2 + int(random() % 6);
    const int branches = 1 + int(random() % 9);
    std::vector<Row> rows;
    for (int b = 0; b < branches; ++b) {
      const int from = 1 + int(random() % nodes);
      const int to = random() % 8 == 0 ? from : 1 + int(random() % nodes);
      rows.push_back({from * 10, to * 10, int(random() % 3)});
    }
    SCOPED_TRACE("trial " + std::to_string(trial));
    FakeSession f;
    load_rows(f.s, rows);
    EXPECT_EQ(find_zero_pivot(f.s.model.node_count(), f.s.model.C), exact_zero_pivot(rows));
  }
}

TEST(NetworkCheck, SoundNetworkInBatchModeShowsTheCheckTimeWithoutAPause) {
  FakeSession f("x");
  f.s.settings.mMODE.clear();
  load_rows(f.s, {{1, 2, 1}, {2, 3, 1}});
  f.console.out.clear();
  f.clock.step_ms = 2600;  // the check's own timer reads 2.6 s
  check_network(f.s);
  EXPECT_EQ(f.console.out,
            "\n電力ネットワークのチェックを行っていいます。しばらくお待ち下さい\n"
            "\n電力ネットワークは正常です。（チェック時間:    3 sec）\n");
  EXPECT_EQ(f.console.err, "");
  EXPECT_EQ(f.console.unread(), "x") << "no key is read in batch mode";
}

TEST(NetworkCheck, SoundNetworkInTheMenuWaitsForAKey) {
  FakeSession f("xy");
  f.s.settings.mMODE = "コンソールモード";
  load_rows(f.s, {{1, 2, 1}});
  check_network(f.s);
  const std::string message = "\nキーを押して下さい！！！";
  EXPECT_EQ(f.console.err, message + "\r" + std::string(message.size(), ' ') + "\r");
  EXPECT_EQ(f.console.unread(), "y");
}

TEST(NetworkCheck, OpenNodeIsNamedWithAKeyedPauseInBothModes) {
  for (const char* mode : {"", "コンソールモード"}) {
    SCOPED_TRACE(std::string("mode '") + mode + "'");
    FakeSession f("xy");
    f.s.settings.mMODE = mode;
    load_rows(f.s, {{10, 20, 0}, {20, 30, 1}});
    f.console.out.clear();
    check_network(f.s);
    EXPECT_EQ(f.console.out,
              "\n電力ネットワークのチェックを行っていいます。しばらくお待ち下さい\n"
              "\nノード 30 がオープンになっています\n");
    const std::string message = "接続状態を確認して下さい。キーを押して下さい。！！！！";
    EXPECT_EQ(f.console.err, message + "\r" + std::string(message.size(), ' ') + "\r");
    EXPECT_EQ(f.console.unread(), "y");
  }
}

TEST(NetworkCheck, ModelWithoutNodesFailsWithNotSameSize) {
  FakeSession f;
  load_rows(f.s, {});
  EXPECT_EQ(failure_of([&] { check_network(f.s); }), "Not same size");
}

}  // namespace
}  // namespace orv::test
