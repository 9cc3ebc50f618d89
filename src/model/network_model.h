// The network model that the readers fill and the calculations use. The input
// tables keep file order. The matrices are stored so that memory grows with nodes
// plus branches: the incidence matrix C as the two marked rows of each branch
// column, ZB and ZN as their diagonals. Rows and node indices are 1-based.
#pragma once

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

using Complex = std::complex<double>;

/// One row of CC: branch number, sending and receiving node number, as in the file.
struct Branch {
  std::int32_t number = 0;
  std::int32_t sending = 0;
  std::int32_t receiving = 0;
};

/// Six values of GEN: node, rating (MVA), Xd, Xd', Xd'' (per unit on the rating), name.
struct Generator {
  std::int32_t node = 0;
  double rating = 0.0;
  double xd = 0.0;
  double xd_transient = 0.0;
  double xd_subtransient = 0.0;
  std::string name;
};

/// Four values of LOAD: node, generation and load (per unit on 1000 MVA), name.
struct NodeRecord {
  std::int32_t node = 0;
  double generation = 0.0;
  double load = 0.0;
  std::string name;
};

/// Column i of C: +1 at `sending_row`, -1 at `receiving_row`; 0 marks no entry.
/// A branch out of service has both 0; a branch whose two ends are one node has
/// only its -1 entry.
struct IncidenceColumn {
  int sending_row = 0;
  int receiving_row = 0;
};

struct NetworkModel {
  // Input tables, in file order.
  std::vector<Branch> CC;
  std::vector<double> LL;  // circuits of each branch; 0 = out of service
  std::vector<std::string> NAME;
  std::vector<Generator> GEN;
  std::vector<NodeRecord> LOAD;

  // Built by build_network_model.
  std::vector<std::int32_t> NN;  // NN[k - 1] = node number of internal index k
  std::vector<IncidenceColumn> C;
  std::vector<Complex> ZB;  // diagonal, one per branch
  std::vector<Complex> ZN;  // diagonal, one per node

  std::int32_t SWNODE = 0;
  std::string xfname;

  int node_count() const { return static_cast<int>(NN.size()); }
  int branch_count() const { return static_cast<int>(CC.size()); }

  /// Internal index (1-based) of node number `number`, 0 when it is not a node.
  int node_row(std::int32_t number) const;
  /// First row (1-based) of CC holding branch number `number`, 0 when none does.
  int branch_row(std::int32_t number) const;

  /// Empties NN.
  void clear_nodes();
  /// Appends node number `number` to NN unless it is there; returns its index.
  int add_node(std::int32_t number);

 private:
  // The look-up of NN's indices by node number: open addressing in a table of
  // 2^k slots, at most half of them used, each number in the first slot free
  // from its hash on (linear probing). A slot of row 0 is free.
  struct NodeSlot {
    std::int32_t number = 0;
    int row = 0;
  };
  // The slot that holds `number`, or the free slot where it would go.
  size_t slot_of(std::int32_t number) const;
  // Twice the slots, every number in its new slot.
  void grow_node_slots();

  std::vector<NodeSlot> node_slots_;
  int slot_shift_ = 64;  // 64 − k
};

}  // namespace orv
