// The build's own minimum-degree ordering: a permutation of the rows on every
// input form, the fill of small graphs worked by hand, and on networks of real
// shape a fill close to SuiteSparse AMD's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#ifdef ORVELCALC_HAVE_AMD
#include <amd.h>
#endif

#include "numeric/minimum_degree.h"
#include "support/calc_network.h"

namespace orv {
namespace {

using Edge = std::pair<int, int>;

// The pattern of a graph in compressed columns: each edge in the lower
// triangle only, with the diagonal, as a factorization is handed it.
struct Pattern {
  int n = 0;
  std::vector<int> p, i;
};

Pattern lower_pattern(int n, const std::vector<Edge>& edges) {
  std::vector<std::vector<int>> columns(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) columns[static_cast<size_t>(j)].push_back(j);
  for (const auto& [a, b] : edges) columns[static_cast<size_t>(std::min(a, b))].push_back(std::max(a, b));
  Pattern A;
  A.n = n;
  A.p.push_back(0);
  for (const auto& rows : columns) {
    A.i.insert(A.i.end(), rows.begin(), rows.end());
    A.p.push_back(static_cast<int>(A.i.size()));
  }
  return A;
}

std::vector<int> order_of(const Pattern& A) { return minimum_degree_order(A.n, A.p, A.i); }

bool is_permutation_of_rows(const std::vector<int>& P, int n) {
  std::vector<int> sorted = P;
  std::sort(sorted.begin(), sorted.end());
  for (int k = 0; k < n; ++k) {
    if (k >= static_cast<int>(sorted.size()) || sorted[static_cast<size_t>(k)] != k) return false;
  }
  return static_cast<int>(sorted.size()) == n;
}

// Entries of L below the diagonal when the graph is eliminated in the order P:
// each vertex, when eliminated, joins its remaining neighbours into a clique.
long entries_of_L(int n, const std::vector<Edge>& edges, const std::vector<int>& P) {
  std::vector<std::set<int>> adj(static_cast<size_t>(n));
  for (const auto& [a, b] : edges) {
    if (a == b) continue;
    adj[static_cast<size_t>(a)].insert(b);
    adj[static_cast<size_t>(b)].insert(a);
  }
  long entries = 0;
  for (const int v : P) {
    const std::set<int> clique = std::move(adj[static_cast<size_t>(v)]);
    entries += static_cast<long>(clique.size());
    for (const int u : clique) {
      adj[static_cast<size_t>(u)].erase(v);
      for (const int w : clique) {
        if (w != u) adj[static_cast<size_t>(u)].insert(w);
      }
    }
  }
  return entries;
}

std::vector<Edge> ring(int n) {
  std::vector<Edge> edges;
  for (int k = 0; k < n; ++k) edges.push_back({k, (k + 1) % n});
  return edges;
}

TEST(MinimumDegree, FillOfSmallGraphsByHand) {
  struct Case {
    int n;
    std::vector<Edge> edges;
    long entries;
    const char* why;
  } cases[] = {
      {5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, 4, "a path is eliminated from its ends, without fill"},
      {6, {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}, 5, "a star: the leaves first, so the hub fills nothing"},
      {6, ring(6), 9, "a ring of n fills n - 3: each vertex but the last three closes the ring behind it"},
      {4, {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}, 6, "a complete graph is full from the start"},
      {4, {}, 0, "no edge: only the diagonal"},
      {1, {}, 0, "one row"},
      {0, {}, 0, "no row"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::vector<int> P = order_of(lower_pattern(c.n, c.edges));
    ASSERT_TRUE(is_permutation_of_rows(P, c.n));
    EXPECT_EQ(entries_of_L(c.n, c.edges, P), c.entries);
  }
}

TEST(MinimumDegree, EveryInputFormGivesTheSameOrder) {
  // A star hub 0 with a tail 5-6 and a ring 1-2-3: given as the lower triangle,
  // as the upper one, as both with repeated rows and rows out of order, the
  // pattern of A + Aᵀ is one and so is the order.
  const int n = 7;
  const std::vector<Edge> edges = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {4, 5}, {5, 6}, {1, 2}, {2, 3}};
  const std::vector<int> lower = order_of(lower_pattern(n, edges));

  Pattern upper, both;
  upper.n = both.n = n;
  upper.p = both.p = {0};
  for (int j = 0; j < n; ++j) {
    std::vector<int> up, all = {j, j};
    for (const auto& [a, b] : edges) {
      if (b == j) up.push_back(a);
      if (a == j) all.push_back(b);
      if (b == j) all.push_back(a);
    }
    std::reverse(all.begin(), all.end());
    all.push_back(all.front());
    upper.i.insert(upper.i.end(), up.begin(), up.end());
    both.i.insert(both.i.end(), all.begin(), all.end());
    upper.p.push_back(static_cast<int>(upper.i.size()));
    both.p.push_back(static_cast<int>(both.i.size()));
  }
  EXPECT_EQ(order_of(upper), lower);
  EXPECT_EQ(order_of(both), lower);
}

// A network of the shape of a transmission grid, about 1.5 branches per node
// between near neighbours: on a k by k square of nodes, a random spanning tree
// of the square's sides and then sides drawn at random, k² / 2 in all.
std::vector<Edge> grid_like(int k, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<Edge> sides;
  for (int r = 0; r < k; ++r) {
    for (int c = 0; c < k; ++c) {
      if (c + 1 < k) sides.push_back({r * k + c, r * k + c + 1});
      if (r + 1 < k) sides.push_back({r * k + c, (r + 1) * k + c});
    }
  }
  std::shuffle(sides.begin(), sides.end(), random);
  std::vector<int> root(static_cast<size_t>(k * k));
  for (size_t v = 0; v < root.size(); ++v) root[v] = static_cast<int>(v);
  auto find = [&](int v) {
    while (root[static_cast<size_t>(v)] != v) v = root[static_cast<size_t>(v)] = root[static_cast<size_t>(root[static_cast<size_t>(v)])];
    return v;
  };
  std::vector<Edge> edges, rest;
  for (const Edge& e : sides) {
    const int a = find(e.first), b = find(e.second);
    if (a != b) {
      root[static_cast<size_t>(a)] = b;
      edges.push_back(e);
    } else {
      rest.push_back(e);
    }
  }
  edges.insert(edges.end(), rest.begin(), rest.begin() + std::min<long>(k * k / 2, static_cast<long>(rest.size())));
  return edges;
}

std::vector<int> natural_order(int n) {
  std::vector<int> P(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) P[static_cast<size_t>(k)] = k;
  return P;
}

TEST(MinimumDegree, GeneratedGridsFillFarLessThanInNaturalOrder) {
  for (const int k : {20, 40, 70}) {
    SCOPED_TRACE(k);
    const int n = k * k;
    const std::vector<Edge> edges = grid_like(k, static_cast<unsigned>(k));
    const std::vector<int> P = order_of(lower_pattern(n, edges));
    ASSERT_TRUE(is_permutation_of_rows(P, n));
    // Row by row, the natural order keeps a band of k rows full.
    EXPECT_LT(entries_of_L(n, edges, P), entries_of_L(n, edges, natural_order(n)) / 2);
  }
}

#ifdef ORVELCALC_HAVE_AMD

std::vector<int> amd_of(const Pattern& A) {
  std::vector<int> P(static_cast<size_t>(A.n));
  EXPECT_GE(amd_order(A.n, A.p.data(), A.i.data(), P.data(), nullptr, nullptr), AMD_OK);
  return P;
}

// The fill of the two orders on one network: the build's own within a small
// factor of AMD's (and often below it: its degrees are exact, AMD's bounds).
void expect_fill_close_to_amd(int n, const std::vector<Edge>& edges, const std::string& what) {
  const Pattern A = lower_pattern(n, edges);
  const std::vector<int> P = order_of(A);
  ASSERT_TRUE(is_permutation_of_rows(P, n));
  const long own = entries_of_L(n, edges, P), amd = entries_of_L(n, edges, amd_of(A));
  std::printf("%s: %d nodes, %zu branches; entries of L: minimum degree %ld, AMD %ld (%.2f)\n", what.c_str(), n,
              edges.size(), own, amd, double(own) / double(amd));
  EXPECT_LE(own, amd + amd / 4) << what;
}

TEST(MinimumDegree, FillCloseToAmdOnGeneratedGrids) {
  for (const int k : {30, 100}) expect_fill_close_to_amd(k * k, grid_like(k, 7u * k), "grid " + std::to_string(k));
}

// The public networks in the record format, beside the repository (see CMake's
// ORVELCALC_SHARED_DATA); the branches in service give the pattern of Y.
TEST(MinimumDegree, FillCloseToAmdOnPublicNetworks) {
  const std::string data = ORVELCALC_SHARED_DATA;
  if (data.empty()) GTEST_SKIP() << "no shared/data folder beside the repository";
  for (const char* name : {"case2383wp.dat", "case9241pegase.dat", "case13659pegase.dat"}) {
    SCOPED_TRACE(name);
    test::FakeSession f;
    test::load_records(f, test::read_file(data + "/" + name));
    const NetworkModel& m = f.s.model;
    ASSERT_GT(m.node_count(), 2000);
    std::vector<Edge> edges;
    for (const IncidenceColumn& c : m.C) {
      if (c.sending_row > 0 && c.receiving_row > 0) edges.push_back({c.sending_row - 1, c.receiving_row - 1});
    }
    expect_fill_close_to_amd(m.node_count(), edges, name);
  }
}

#endif

}  // namespace
}  // namespace orv
