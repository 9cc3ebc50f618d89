// Look-ups in the node and branch tables.
#include "model/network_model.h"

namespace orv {

int NetworkModel::node_row(std::int32_t number) const {
  const auto it = node_rows_.find(number);
  return it == node_rows_.end() ? 0 : it->second;
}

int NetworkModel::branch_row(std::int32_t number) const {
  for (size_t i = 0; i < CC.size(); ++i) {
    if (CC[i].number == number) return static_cast<int>(i) + 1;
  }
  return 0;
}

void NetworkModel::clear_nodes() {
  NN.clear();
  node_rows_.clear();
}

int NetworkModel::add_node(std::int32_t number) {
  const auto [it, added] = node_rows_.emplace(number, static_cast<int>(NN.size()) + 1);
  if (added) NN.push_back(number);
  return it->second;
}

}  // namespace orv
