// Network check: the first zero pivot of YY = ZNN + C·Cᵀ, found on the graph.
#include "front/network_check.h"

#include <algorithm>

#include "services/console_services.h"
#include "runtime/failure.h"

namespace orv {

// Why the graph gives the pivot. YY is the Laplacian of the in-service branches
// plus ties to ground: 1.0 at the first node (ZNN), and 1.0 wherever a column of C
// holds one entry only (a branch whose two ends are one node keeps just its -1).
// Elimination without pivoting meets its first zero pivot at the first i whose
// leading i-by-i block of YY is singular. That block is the Laplacian of the
// nodes 1..i, where every branch to a node after i acts as a tie to ground; it is
// singular exactly when a group of nodes joined by branches lies wholly inside
// 1..i with no tie to ground at all. So the answer is the smallest last index
// among the groups without a tie to ground, and 0 when every group has one.
// Floating-point elimination can leave a rounding residue where this is 0 (a
// ring of four nodes cut off does); the graph cannot.
int find_zero_pivot(int node_count, const std::vector<IncidenceColumn>& C) {
  const size_t n = static_cast<size_t>(std::max(node_count, 0));
  if (n == 0) return 0;

  // Neighbours of each node (0-based), in compressed rows; ground ties apart.
  std::vector<bool> grounded(n, false);
  grounded[0] = true;
  std::vector<size_t> first(n + 1, 0);
  for (const IncidenceColumn& column : C) {
    if (column.sending_row && column.receiving_row) {
      ++first[column.sending_row];
      ++first[column.receiving_row];
    } else if (column.sending_row || column.receiving_row) {
      grounded[(column.sending_row ? column.sending_row : column.receiving_row) - 1] = true;
    }
  }
  for (size_t k = 0; k < n; ++k) first[k + 1] += first[k];
  std::vector<int> neighbour(first[n]);
  std::vector<size_t> fill(first.begin(), first.end() - 1);
  for (const IncidenceColumn& column : C) {
    if (!column.sending_row || !column.receiving_row) continue;
    neighbour[fill[column.sending_row - 1]++] = column.receiving_row - 1;
    neighbour[fill[column.receiving_row - 1]++] = column.sending_row - 1;
  }

  // One walk per group: its last node and whether it is tied to ground.
  size_t answer = n;  // none yet
  std::vector<bool> seen(n, false);
  std::vector<int> stack;
  for (size_t start = 0; start < n; ++start) {
    if (seen[start]) continue;
    seen[start] = true;
    stack.assign(1, static_cast<int>(start));
    size_t last = start;
    bool tied = false;
    while (!stack.empty()) {
      const size_t k = static_cast<size_t>(stack.back());
      stack.pop_back();
      last = std::max(last, k);
      tied = tied || grounded[k];
      for (size_t e = first[k]; e < first[k + 1]; ++e) {
        const size_t j = static_cast<size_t>(neighbour[e]);
        if (!seen[j]) {
          seen[j] = true;
          stack.push_back(static_cast<int>(j));
        }
      }
    }
    if (!tied) answer = std::min(answer, last);
  }
  return answer == n ? 0 : static_cast<int>(answer) + 1;
}

void check_network(Session& s) {
  const NetworkModel& m = s.model;
  s.out("\n電力ネットワークのチェックを行っていいます。しばらくお待ち下さい\n");
  start_timer(s);

  // YY = ZNN + C·Cᵀ: ZNN is at least 1 by 1, so a model without nodes cannot
  // form the sum.
  if (m.node_count() == 0) {
    runtime_failure(msg::kNotSameSize, "ZNN + C*C'", {{"ZNN", 1, 1}, {"C*C'", 0, 0}});
  }

  const int p = find_zero_pivot(m.node_count(), m.C);
  if (p != 0) {
    s.out("\nノード %d がオープンになっています\n", {m.NN[static_cast<size_t>(p) - 1]});
    pause_message(s, "接続状態を確認して下さい。キーを押して下さい。！！！！", 0);
    return;
  }
  s.out("\n電力ネットワークは正常です。（チェック時間:%5.0f sec）\n", {elapsed_seconds(s)});
  if (!s.settings.mMODE.empty()) pause_message(s, "\nキーを押して下さい！！！", 0);
}

}  // namespace orv
