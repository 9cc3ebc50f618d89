// Times the formatting of the tool's typical lines: the branch echo line, the DC
// flow's node and branch rows, a fault share row, and one-off lines through
// format(). The values are drawn once, in the ranges of a large network's data
// and results; the rows go into one text emptied every 64 KiB, as a report table
// goes out in pieces. Usage: line_format_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "runtime/format.h"

namespace {

constexpr size_t kPiece = 64 * 1024;
constexpr size_t kRows = 4096;  // distinct rows, cycled through

struct Row {
  std::int32_t number, from, to;
  double circuits, r, x, theta, flow;
  std::string name;
};

std::vector<Row> rows() {
  std::mt19937_64 random(20091001);
  std::uniform_int_distribution<std::int32_t> node(1, 13659);
  std::uniform_real_distribution<double> impedance(0.0, 0.2), angle(-1.5, 0.5), flow(-30.0, 30.0);
  std::vector<Row> all;
  for (size_t k = 0; k < kRows; ++k) {
    const double r = std::round(impedance(random) * 1e5) / 1e5;  // a data file's five decimals
    all.push_back({static_cast<std::int32_t>(k + 1), node(random), node(random), double(1 + random() % 2), r,
                   std::round(impedance(random) * 1e5) / 1e5, angle(random), flow(random),
                   "L" + std::to_string(k + 1)});
  }
  return all;
}

// One row per iteration, appended as `append(text, row)` appends it.
template <class Append>
void table(benchmark::State& state, Append append) {
  const std::vector<Row> all = rows();
  std::string text;
  text.reserve(kPiece + 1024);
  size_t k = 0;
  for (auto _ : state) {
    append(text, all[k]);
    if (++k == all.size()) k = 0;
    if (text.size() >= kPiece) {
      benchmark::DoNotOptimize(text.data());
      text.clear();
    }
  }
  state.SetItemsProcessed(state.iterations());
}

void branch_echo(benchmark::State& state) {
  static const orv::LineFormat kLine("B %10d %10d %10d %2d %10.5f %10.5f %s\n");
  table(state, [](std::string& text, const Row& b) {
    kLine.append_to(text, {b.number, b.from, b.to, b.circuits, b.r, b.x, b.name});
  });
}

void flow_node_row(benchmark::State& state) {
  static const orv::LineFormat kRow("%10.0f %10.3f %10.1f %20s\n");
  table(state, [](std::string& text, const Row& b) {
    kRow.append_to(text, {double(b.from), b.theta, b.theta * 57.29577951308232, b.name});
  });
}

void flow_branch_row(benchmark::State& state) {
  static const orv::LineFormat kRow("%10.0f %10.0f %10.0f %1.0f %10.5f %10.0f %15s\n");
  table(state, [](std::string& text, const Row& b) {
    kRow.append_to(text, {double(b.number), double(b.from), double(b.to), b.circuits, b.flow / 1000.0, b.flow,
                          b.name});
  });
}

void fault_share_row(benchmark::State& state) {
  static const orv::LineFormat kRow("%10s %-15s %10.5f%10.5f %10.1f %10.1f\n");
  table(state, [](std::string& text, const Row& b) {
    kRow.append_to(text, {"T", b.name, b.r, b.x, 1000.0 * b.flow, std::abs(b.flow)});
  });
}

// A line read from its format every time, as the console's one-off lines are.
void one_off_line(benchmark::State& state) {
  table(state, [](std::string& text, const Row& b) {
    text += orv::format("ノード：%d(%d) %G\n", {b.from, b.to, double(b.number)});
  });
}

}  // namespace

BENCHMARK(branch_echo);
BENCHMARK(flow_node_row);
BENCHMARK(flow_branch_row);
BENCHMARK(fault_share_row);
BENCHMARK(one_off_line);
BENCHMARK_MAIN();
