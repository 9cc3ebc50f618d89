// The network solve that the calculations share, per unit on the 1000 MVA base:
//   Y = ZN + C·inv(ZB)·Cᵀ,  c = g + C·inv(ZB)·v,  e = inv(Y)·c,  f = inv(ZB)·(Cᵀ·e − v)
// with g the node injections, v the branch sources (zero in every calculation),
// e the node response and f the branch currents from sending to receiving node.
// Transposition does not conjugate. Y is reached only through NetworkFactor,
// which factors it once and answers solves, columns of ZS = inv(Y) and the
// entries of ZS on the pattern of Y.
#pragma once

#include <memory>
#include <vector>

#include "model/network_model.h"
#include "numeric/factorization.h"
#include "numeric/sparse_matrix.h"
#include "services/session.h"

namespace orv {

/// Which inversions of a solve met a pivot at or below their tolerance; each
/// prints "Singular: result may be inaccurate" once.
struct SolveWarnings {
  bool branches = false;  // inv(ZB): a branch impedance at or below ||ZB||_F·2^-52
  bool nodal = false;     // inv(Y): a part of the network with no tie to ground
  bool any() const { return branches || nodal; }
};

/// The facility's warning on standard error for each inversion that warned,
/// inv(ZB) first; the report of the computation repeats each (close_report).
void print_solve_warnings(Session& s, const SolveWarnings& warnings);

struct NetworkSolution {
  std::vector<Complex> e;  // node response, one per node (internal index order)
  std::vector<Complex> f;  // branch current, one per branch, sending to receiving node
  SolveWarnings warnings;
};

/// ZS = inv(Y) on the pattern of Y.
struct PatternImpedances {
  std::vector<Complex> diagonal;  // ZS(k, k), one per node
  std::vector<Complex> between;   // ZS(sending, receiving), one per branch; 0 without two ends
};

/// The ground tie of a reference node: ZN(row, row) = 0 + j10000, replacing what
/// it held.
void tie_to_ground(NetworkModel& m, int row);

/// Y = ZN + C·inv(ZB)·Cᵀ as entries, from the incidence columns: branch i adds
/// y(i) at its two diagonal places and -y(i) at the two places between its ends,
/// in branch order, and ZN comes last. A column with only its -1 entry (a branch
/// whose two ends are one node) adds y(i) to that node's diagonal alone.
MatrixEntries nodal_admittance(const NetworkModel& m, const std::vector<Complex>& invZB);

/// The same Y in compressed columns, assembled from the incidence columns
/// without the entries: every place the entries give, each summed from zero in
/// the order of the entries, so equal to compress(nodal_admittance(m, invZB))
/// to the last bit.
SparseMatrix nodal_admittance_columns(const NetworkModel& m, const std::vector<Complex>& invZB);

/// True when in-service branches join a group of nodes none of which has a tie
/// to ground: no ZN entry other than 0 and no branch whose two ends are one node.
/// Such a group makes Y singular whatever the rounding; found on the graph in
/// time linear in nodes plus branches.
bool has_ungrounded_group(const NetworkModel& m);

/// Which factorization of Y: the choice below, or one of the two forced.
enum class Engine { kChosen, kDense, kSparse };

/// Y of the model as it stands, factored once. The model may change afterwards:
/// the factor keeps what it needs.
class NetworkFactor {
 public:
  /// inv(ZB) one admittance per branch (a branch impedance below 2^-52 counts as
  /// 2^-52, so it stays finite), then Y, factored: sparse, except that a network
  /// of at most kDenseLimit nodes with an ungrounded group is factored dense, so
  /// that the values it gets are those of the dense facility. The environment
  /// variable ORVELCALC_ENGINE=dense or =sparse forces one for kChosen (for the
  /// benchmarks' accuracy check); the tests force one by `engine`. Prints nothing.
  explicit NetworkFactor(const NetworkModel& m, Engine engine = Engine::kChosen);

  static constexpr int kDenseLimit = 2000;

  /// The nodal warning stands for a singular pivot or an ungrounded group.
  SolveWarnings warnings() const { return {branches_singular_, ungrounded_ || Y_->singular()}; }
  /// True when the dense facility factored Y.
  bool dense() const { return dense_; }
  long node_count() const { return Y_->order(); }
  const std::vector<Complex>& branch_admittances() const { return invZB_; }

  /// e = inv(Y)·g and f = inv(ZB)·Cᵀ·e for the injections g, one per node
  /// ("Not same size" otherwise).
  NetworkSolution solve(const std::vector<Complex>& g) const;
  /// f(i) = y(i)·(e(sending) − e(receiving)), a missing end counting as 0.
  std::vector<Complex> branch_currents(const std::vector<Complex>& e) const;
  /// Column j (1-based node index) of ZS = inv(Y).
  std::vector<Complex> impedance_column(int j) const;
  /// ZS on the pattern of Y: its diagonal and the entry between the two ends of
  /// every branch.
  PatternImpedances pattern_impedances() const;

 private:
  std::vector<IncidenceColumn> C_;
  std::vector<Complex> invZB_;
  bool branches_singular_ = false;
  bool ungrounded_ = false;
  bool dense_ = false;
  std::unique_ptr<Factorization> Y_;
};

/// The whole solve for the node injections `g` (one per node): factor, solve.
/// A network part with no path to a ground tie makes Y singular: the warnings
/// are in the result and the values obtained are returned.
NetworkSolution solve_network(const NetworkModel& m, const std::vector<Complex>& g);

}  // namespace orv
