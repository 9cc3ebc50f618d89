// A = Σ entries in compressed columns, entries at one place summed in the order given
//
// Two stable counting sorts, by row and then by column, leave each column's
// entries in ascending rows and the entries of one place in the order given, so
// that their sum is the dense assembly's sum to the last bit.
#include <string>

#include "numeric/sparse_matrix.h"
#include "runtime/failure.h"

namespace orv {

namespace {

// Starts of the groups of the counts: start[k] = Σ_{m<k} count[m].
std::vector<int> starts(const std::vector<int>& count) {
  std::vector<int> start(count.size() + 1, 0);
  for (size_t k = 0; k < count.size(); ++k) start[k + 1] = start[k] + count[k];
  return start;
}

}  // namespace

SparseMatrix compress(const MatrixEntries& Y) {
  const int n = static_cast<int>(Y.n);
  std::vector<int> row_count(static_cast<size_t>(n), 0), column_count(static_cast<size_t>(n), 0);
  for (const MatrixEntry& entry : Y.entries) {
    if (entry.i < 1 || entry.i > Y.n || entry.j < 1 || entry.j > Y.n) {
      runtime_failure(msg::kIndexOutOfRange, "Y(" + std::to_string(entry.i) + "," + std::to_string(entry.j) + ")",
                      {{"Y", Y.n, Y.n}});
    }
    ++row_count[static_cast<size_t>(entry.i - 1)];
    ++column_count[static_cast<size_t>(entry.j - 1)];
  }

  // By row, in the order given.
  std::vector<int> next = starts(row_count);
  std::vector<int> by_row(Y.entries.size());
  for (size_t e = 0; e < Y.entries.size(); ++e) by_row[static_cast<size_t>(next[Y.entries[e].i - 1]++)] = static_cast<int>(e);

  // By column, rows ascending: the entries of one place end up side by side.
  next = starts(column_count);
  std::vector<int> order(Y.entries.size());
  for (const int e : by_row) order[static_cast<size_t>(next[Y.entries[static_cast<size_t>(e)].j - 1]++)] = e;

  SparseMatrix A;
  A.n = n;
  A.p.assign(static_cast<size_t>(n) + 1, 0);
  A.i.reserve(order.size());
  A.x.reserve(order.size());
  size_t q = 0;
  for (int j = 0; j < n; ++j) {
    const size_t end = q + static_cast<size_t>(column_count[static_cast<size_t>(j)]);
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
