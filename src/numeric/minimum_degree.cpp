// P = mindeg(A): minimum degree on the explicit elimination graph of A + Aᵀ
//
// The graph has one vertex per row and an edge for every off-diagonal entry of
// A or Aᵀ. Step k eliminates a vertex v of least degree (P[k] = v): v leaves
// the graph and its neighbours become a clique, the fill of column k of L. The
// graph is kept explicitly, fill edges included, so every degree is exact; its
// memory is that of L. A vertex whose degree changes is moved to the head of
// its degree's list, so among vertices of equal degree the one touched last is
// taken first, which keeps the elimination near the fill just made.
//
// Time: each elimination of v costs Σ over its neighbours u of (deg u + deg v).
// On a power network (about 1.5 branches per node) the degrees stay small until
// the last separators, which are eliminated as a clique of c vertices in c³.
#include "numeric/minimum_degree.h"

#include <algorithm>

namespace orv {

namespace {

// The vertices of each degree in doubly linked lists: taken, inserted and moved
// in constant time.
class DegreeLists {
 public:
  explicit DegreeLists(int n)
      : head_(static_cast<size_t>(n) + 1, -1), next_(static_cast<size_t>(n), -1), prev_(static_cast<size_t>(n), -1),
        degree_(static_cast<size_t>(n), 0) {}

  void insert(int v, int degree) {
    const size_t d = static_cast<size_t>(degree);
    degree_[static_cast<size_t>(v)] = degree;
    next_[static_cast<size_t>(v)] = head_[d];
    prev_[static_cast<size_t>(v)] = -1;
    if (head_[d] >= 0) prev_[static_cast<size_t>(head_[d])] = v;
    head_[d] = v;
    least_ = std::min(least_, degree);
  }

  void remove(int v) {
    const size_t u = static_cast<size_t>(v);
    if (prev_[u] >= 0) {
      next_[static_cast<size_t>(prev_[u])] = next_[u];
    } else {
      head_[static_cast<size_t>(degree_[u])] = next_[u];
    }
    if (next_[u] >= 0) prev_[static_cast<size_t>(next_[u])] = prev_[u];
  }

  /// A vertex of least degree, taken out of its list; the lists must not be empty.
  int take_least() {
    while (head_[static_cast<size_t>(least_)] < 0) ++least_;
    const int v = head_[static_cast<size_t>(least_)];
    remove(v);
    return v;
  }

 private:
  std::vector<int> head_, next_, prev_, degree_;
  int least_ = 0;
};

}  // namespace

std::vector<int> minimum_degree_order(int n, const std::vector<int>& Ap, const std::vector<int>& Ai) {
  const size_t N = static_cast<size_t>(n);
  // adj[v]: the neighbours of v that are not eliminated yet, each once.
  std::vector<std::vector<int>> adj(N);
  for (int j = 0; j < n; ++j) {
    for (int q = Ap[static_cast<size_t>(j)]; q < Ap[static_cast<size_t>(j) + 1]; ++q) {
      const int i = Ai[static_cast<size_t>(q)];
      if (i == j) continue;
      adj[static_cast<size_t>(i)].push_back(j);
      adj[static_cast<size_t>(j)].push_back(i);
    }
  }
  DegreeLists lists(n);
  for (int v = n - 1; v >= 0; --v) {
    std::vector<int>& a = adj[static_cast<size_t>(v)];
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
    lists.insert(v, static_cast<int>(a.size()));  // vertex 0 heads its list: ties in natural order at first
  }

  std::vector<int> P(N);
  std::vector<int> mark(N, -1);  // mark[w] == u: w is a neighbour of u
  for (int k = 0; k < n; ++k) {
    const int v = lists.take_least();
    P[static_cast<size_t>(k)] = v;
    std::vector<int> clique = std::move(adj[static_cast<size_t>(v)]);
    adj[static_cast<size_t>(v)] = {};
    for (const int u : clique) {
      std::vector<int>& a = adj[static_cast<size_t>(u)];
      a.erase(std::find(a.begin(), a.end(), v));
      for (const int w : a) mark[static_cast<size_t>(w)] = u;
      for (const int w : clique) {
        if (w != u && mark[static_cast<size_t>(w)] != u) a.push_back(w);  // fill edge u–w
      }
      lists.remove(u);
      lists.insert(u, static_cast<int>(a.size()));
    }
  }
  return P;
}

}  // namespace orv
