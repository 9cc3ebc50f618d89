// The generator table and the ground ties it leaves in ZN: the state decided by
// the last node record, the rescaling to the 1000 MVA base, the tie 1/(jX) that
// replaces what the entry held, and the generators that stop the calculation.
#include <gtest/gtest.h>

#include "calc/generator_ties.h"
#include "support/calc_network.h"

namespace orv {
namespace {

using test::load_records;

const std::string kHeading =
    "発電機定数    :Xd''\n"
    "発電機定数\n"
    "        NO         PG         Xd        Xd'       Xd''        GNAME ON/OFF\n";
const std::string kAbort = "\n計算を中断します。キーを押して下さい。！！！！\n";

struct TieRun : test::ReportSession {
  // Runs the step with reactance CASE on the network `records` (nodes 1 and 2
  // joined by one branch); the report is closed afterwards when the step left
  // it open.
  bool run(const std::string& records, std::int32_t CASE, const GeneratorTableUse& use = kShortCircuitUse) {
    load_records(f, "B 1 1 2 1 0 0.1 A\n" + records);
    OutputFile report(dir.file("report.out"));
    const bool went_on = apply_generator_ties(f.s, report, CASE, use);
    if (report.is_open()) report.close();
    return went_on;
  }
  std::string report() const { return dir.read("report.out"); }
  Complex ZN(std::int32_t node) const { return f.s.model.ZN[static_cast<size_t>(f.s.model.node_row(node) - 1)]; }
};

TEST(GeneratorTies, TableRules) {
  const std::string independent = "*        9 発電機ノード番号が独立\n";
  struct Case {
    const char* records;
    std::string rows;      // the report after the heading
    Complex ZN1;           // ZN(1, 1) afterwards; 0 is the value before the step
    std::string console;   // what reached standard output
    bool went_on;
    const char* why;
  } cases[] = {
      {"G 1 1000 1.7 0.35 0.25 GA\nN 1 0.0 0 X\n",
       "         1    0.00000    0.00000    0.00000    0.00000           GA    OFF\n", 0.0, "", true,
       "PG 0.0: out of service, zero reactances, no tie"},
      {"G 1 1000 1.7 0.35 0.25 GA\nN 1 0.5 0 X\nN 1 0.0 0 X\n",
       "         1    0.50000    1.70000    0.35000    0.25000           GA     ON\n"
       "         1    0.00000    0.00000    0.00000    0.00000           GA    OFF\n",
       0.0, "", true, "two records ON then OFF: a row each, the last decides, no tie"},
      {"G 1 1000 1.0 1.0 0.2 GA\nG 1 1000 1.0 1.0 0.5 GB\nN 1 0.5 0 X\n",
       "         1    0.50000    1.00000    1.00000    0.20000           GA     ON\n"
       "         1    0.50000    1.00000    1.00000    0.50000           GB     ON\n",
       Complex(0, -2.0), "", true, "two generators on one node: the later tie 1/(j0.5) stands, never summed"},
      {"G 1 500 1.7 0.35 0.25 GA\nN 1 0.5 0 X\n",
       "         1    0.50000    3.40000    0.70000    0.50000           GA     ON\n", Complex(0, -2.0), "", true,
       "a rating of 500 MVA doubles the reactances; the tie is 1/(j0.5)"},
      {"G 1 1000 1.7 0.35 0 GA\nN 1 0.5 0 X\n",
       "         1    0.50000    1.70000    0.35000    0.00000           GA     ON\n", 0.0, "", true,
       "a chosen reactance of 0: in service, no tie and no message"},
      {"G 9 1000 1.7 0.35 0.25 GA\nN 9 0.5 0 X\n",
       "         9    0.50000    1.70000    0.35000    0.25000           GA     ON\n" + independent, 0.0, independent,
       true, "a generator on a node outside the network: named, no tie, the step goes on"},
      {"G 1 1000 1.7 0.35 0.25 GA\nG 5 1000 1.7 0.35 0.25 GB\nG 2 1000 1.7 0.35 0.25 GC\nN 1 0.5 0 X\nN 2 0.5 0 Y\n",
       "         1    0.50000    1.70000    0.35000    0.25000           GA     ON\n"
       "* 5 発電機ノード番号に対するＮカードなし\n",
       Complex(0, -4.0), "* 5 発電機ノード番号に対するＮカードなし\n", false,
       "the second of three has no node record: the report ends at its message, the third is never looked at"},
      {"G 1 0 1.7 0.35 0.25 GA\nN 1 0.5 0 X\n", "* 1 発電機ノード番号の発電機定格が０ＭＶＡです\n", 0.0,
       "* 1 発電機ノード番号の発電機定格が０ＭＶＡです\n", false,
       "a generator in service rated 0 MVA cannot be brought to the system base: the calculation stops"},
      {"G 1 0 1.7 0.35 0.25 GA\nN 1 0.0 0 X\n",
       "         1    0.00000    0.00000    0.00000    0.00000           GA    OFF\n", 0.0, "", true,
       "rated 0 MVA but out of service: nothing to rescale"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TieRun t;
    EXPECT_EQ(t.run(c.records, 3), c.went_on);
    EXPECT_EQ(t.report(), kHeading + c.rows);
    EXPECT_EQ(t.ZN(1), c.ZN1);
    EXPECT_EQ(t.ZN(2), Complex(0.0)) << "node 2 holds no generator that got as far as its tie";
    EXPECT_EQ(t.f.console.out, c.console);
    EXPECT_EQ(t.f.console.err, c.went_on ? "" : kAbort);
    EXPECT_EQ(t.f.console.slept_ms, c.went_on ? 0 : 5000) << "the abort message is shown for mWAIT seconds";
  }
}

// The tie replaces the 0 + j1.0 that a node without a branch in service holds.
TEST(GeneratorTies, TieReplacesTheEntryOfANodeWithoutBranchInService) {
  TieRun t;
  ASSERT_TRUE(t.run("B 2 2 3 0 0 0.1 OFF\nG 3 1000 1.0 0.5 0.2 G\nN 3 0.5 0 X\n", 2));
  EXPECT_EQ(t.ZN(3), Complex(0, -2.0));
}

// The two uses differ in their labels, their name width and their texts.
TEST(GeneratorTies, LabelsNameWidthAndTextsByUse) {
  struct Case {
    const GeneratorTableUse& use;
    std::int32_t CASE;
    std::string report;
    const char* missing;
    const char* why;
  } cases[] = {
      {kShortCircuitUse, 1,
       "発電機定数    :Xd\n発電機定数\n"
       "        NO         PG         Xd        Xd'       Xd''        GNAME ON/OFF\n"
       "         1    0.50000    1.70000    0.35000    0.25000   ABCDEFGHIJ     ON\n",
       "* 7 発電機ノード番号に対するＮカードなし\n", "short circuit: the name cut at 10 bytes in a column of 12"},
      {kVoltageUse, 2,
       "発電機定数    :Xd'\n発電機定数\n"
       "        NO         PG         XD        XDD       XDDD        GNAME ON/OFF\n"
       "         1    0.50000    1.70000    0.35000    0.25000 ABCDEFGHIJKL     ON\n",
       "7 発電機ノード番号に対するＮカードがありません\n", "voltage: the name cut at 12 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TieRun t;
    EXPECT_FALSE(t.run("G 1 1000 1.7 0.35 0.25 ABCDEFGHIJKLMN\nG 7 1000 1 1 1 NONE\nN 1 0.5 0 X\n", c.CASE, c.use));
    EXPECT_EQ(t.report(), c.report + c.missing);
    EXPECT_EQ(t.f.console.out, c.missing);
  }
}

}  // namespace
}  // namespace orv
