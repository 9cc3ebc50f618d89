// NN, C, ZB, ZN from the branch tables.
#include "front/model_build.h"

#include "platform/process_exit.h"

namespace orv {

void build_network_model(Session& s, const std::vector<Complex>& BB) {
  s.out("\nデータ変換を行っていいます。しばらくお待ち下さい\n");
  NetworkModel& m = s.model;
  const size_t nb = m.CC.size();

  // Nodes numbered 1, 2, ... in order of first appearance, sending before receiving.
  m.clear_nodes();
  for (const Branch& b : m.CC) {
    m.add_node(b.sending);
    m.add_node(b.receiving);
  }
  const size_t nn = m.NN.size();

  // Incidence: +1 at the sending node, then -1 at the receiving node, so a branch
  // whose two ends are one node keeps only its -1. Out of service: zero column.
  m.C.assign(nb, IncidenceColumn{});
  for (size_t i = 0; i < nb; ++i) {
    if (m.LL[i] == 0.0) continue;
    const int sending = m.node_row(m.CC[i].sending);
    const int receiving = m.node_row(m.CC[i].receiving);
    m.C[i].sending_row = sending == receiving ? 0 : sending;
    m.C[i].receiving_row = receiving;
  }

  m.ZB.assign(nb, Complex{});
  for (size_t i = 0; i < nb; ++i) {
    if (BB[i] == Complex{}) {  // |z| = 0: both parts 0 (either sign)
      s.out("%15s %10d %10.5f %10.5f\n", {m.NAME[i], m.CC[i].number, BB[i].real(), BB[i].imag()});
      s.err("エラー！！！\nブランチインピーダンスが「０」ですチェックしてください\n");
      end_process(-1);
    }
    m.ZB[i] = BB[i];
  }

  // A node that touches no branch in service is tied to ground by 0 + j1.0, so it
  // leaves no empty row and column in the nodal admittance matrix.
  std::vector<bool> touched(nn, false);
  for (const IncidenceColumn& column : m.C) {
    if (column.sending_row) touched[column.sending_row - 1] = true;
    if (column.receiving_row) touched[column.receiving_row - 1] = true;
  }
  m.ZN.assign(nn, Complex{});
  for (size_t k = 0; k < nn; ++k) {
    if (!touched[k]) m.ZN[k] = Complex(0.0, 1.0);
  }
}

}  // namespace orv
