// Writes a connected mesh network in the record format for the benchmarks: n
// nodes on a grid of about sqrt(n) columns, every node joined to its right-hand
// neighbour and every third column joined downwards (about 1.3 branches per
// node), a node record at every node with loads everywhere and generation at
// every tenth node. Branch 1 joins the first two nodes and lies on a loop.
//
//   make_mesh_network NODES [--ordered] > net.dat
//
// The branches are written in a shuffled order, as a file that is not sorted by
// geography numbers its nodes; --ordered writes them row by row.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct Line {
  int number;
  int from;
  int to;
  int circuits;
  double R;
  double X;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_mesh_network NODES [--ordered]\n");
    return 2;
  }
  const int n = std::atoi(argv[1]);
  const bool ordered = argc > 2 && std::strcmp(argv[2], "--ordered") == 0;
  if (n < 4) {
    std::fprintf(stderr, "make_mesh_network: at least 4 nodes\n");
    return 2;
  }
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  std::mt19937 random(20091001u);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto node = [](int k) { return 1000 + k; };

  std::vector<Line> lines;
  auto add = [&](int a, int b) {
    const int number = static_cast<int>(lines.size()) + 1;
    const int circuits = number % 7 == 0 ? 2 : 1;
    const double X = (0.01 + 0.04 * unit(random)) * circuits;  // per circuit
    lines.push_back(Line{number, node(a), node(b), circuits, X / 10.0, X});
  };
  for (int k = 0; k < n; ++k) {
    const int column = k % columns;
    if (column + 1 < columns && k + 1 < n) add(k, k + 1);
    if (column % 3 == 0 && k + columns < n) add(k, k + columns);
  }
  lines[0].circuits = 1;  // the line that the outage benchmark opens
  if (!ordered) {
    std::shuffle(lines.begin() + 1, lines.end(), random);
    for (Line& l : lines)
      if (unit(random) < 0.5) std::swap(l.from, l.to);
  }

  std::printf("* mesh network, %d nodes, %zu branches\n", n, lines.size());
  for (const Line& l : lines) {
    std::printf("B %d %d %d %d %.5f %.5f L%d\n", l.number, l.from, l.to, l.circuits, l.R, l.X, l.number);
  }
  double load_total = 0.0;
  std::vector<double> load(static_cast<size_t>(n));
  for (double& p : load) load_total += (p = 0.05 + 0.15 * unit(random));
  const int generators = (n + 9) / 10;
  for (int k = 0; k < n; ++k) {
    const double generation = k % 10 == 0 ? load_total / generators : 0.0;
    std::printf("N %d %.5f %.5f N%d\n", node(k), generation, load[static_cast<size_t>(k)], node(k));
  }
  return 0;
}
