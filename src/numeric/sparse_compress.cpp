// A = Σ entries in compressed columns, entries at one place summed in the order given
//
// A stable counting sort by column, then a stable insertion sort by row inside
// each column (a column of a network matrix holds a few entries; a long one is
// merge-sorted), leaves the
// entries of one place side by side in the order given, so that their sum is
// the dense assembly's sum to the last bit.
#include <algorithm>
#include <string>

#include "numeric/sparse_matrix.h"
#include "runtime/failure.h"

namespace orv {

SparseMatrix compress(const MatrixEntries& Y) {
  const int n = static_cast<int>(Y.n);
  std::vector<int> start(static_cast<size_t>(n) + 1, 0);
  for (const MatrixEntry& entry : Y.entries) {
    if (entry.i < 1 || entry.i > Y.n || entry.j < 1 || entry.j > Y.n) {
      runtime_failure(msg::kIndexOutOfRange, "Y(" + std::to_string(entry.i) + "," + std::to_string(entry.j) + ")",
                      {{"Y", Y.n, Y.n}});
    }
    ++start[static_cast<size_t>(entry.j)];
  }
  for (size_t j = 0; j < static_cast<size_t>(n); ++j) start[j + 1] += start[j];

  std::vector<int> order(Y.entries.size());  // entry numbers by column, then by row
  std::vector<int> next(start.begin(), start.end() - 1);
  for (size_t e = 0; e < Y.entries.size(); ++e) order[static_cast<size_t>(next[Y.entries[e].j - 1]++)] = static_cast<int>(e);
  auto by_row = [&](int a, int b) { return Y.entries[static_cast<size_t>(a)].i < Y.entries[static_cast<size_t>(b)].i; };
  for (size_t j = 0; j < static_cast<size_t>(n); ++j) {
    const auto first = order.begin() + start[j], last = order.begin() + start[j + 1];
    if (last - first > 32) {
      std::stable_sort(first, last, by_row);  // a node of many branches
      continue;
    }
    for (auto q = first + 1; q < last; ++q) {
      const int e = *q;
      auto r = q;
      for (; r > first && by_row(e, *(r - 1)); --r) *r = *(r - 1);
      *r = e;
    }
  }

  SparseMatrix A;
  A.n = n;
  A.p.assign(static_cast<size_t>(n) + 1, 0);
  A.i.reserve(order.size());
  A.x.reserve(order.size());
  size_t q = 0;
  for (int j = 0; j < n; ++j) {
    const size_t end = static_cast<size_t>(start[static_cast<size_t>(j) + 1]);
    while (q < end) {
      const int i = static_cast<int>(Y.entries[static_cast<size_t>(order[q])].i - 1);
      Complex sum{};  // 0 + a + b ..., as the dense assembly adds into a zero
      for (; q < end && Y.entries[static_cast<size_t>(order[q])].i - 1 == i; ++q) {
        sum += Y.entries[static_cast<size_t>(order[q])].value;
      }
      A.i.push_back(i);
      A.x.push_back(sum);
    }
    A.p[static_cast<size_t>(j) + 1] = static_cast<int>(A.i.size());
  }
  return A;
}

}  // namespace orv
