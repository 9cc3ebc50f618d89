// Look-ups in the node and branch tables.
#include "model/network_model.h"

namespace orv {

int NetworkModel::node_row(std::int32_t number) const {
  if (node_slots_.empty()) return 0;
  return node_slots_[slot_of(number)].row;
}

size_t NetworkModel::slot_of(std::int32_t number) const {
  // Fibonacci hashing: the top k bits of the number times 2^64/φ, which spreads
  // runs of numbers (1, 2, 3, ... as files number their nodes) over the table.
  const size_t mask = node_slots_.size() - 1;
  size_t slot = static_cast<size_t>((std::uint64_t{static_cast<std::uint32_t>(number)} * 0x9E3779B97F4A7C15u) >> slot_shift_);
  while (node_slots_[slot].row != 0 && node_slots_[slot].number != number) slot = (slot + 1) & mask;
  return slot;
}

void NetworkModel::grow_node_slots() {
  const size_t slots = node_slots_.empty() ? 64 : 2 * node_slots_.size();
  slot_shift_ = 64;
  for (size_t s = slots; s > 1; s /= 2) --slot_shift_;
  node_slots_.assign(slots, NodeSlot{});
  for (size_t k = 0; k < NN.size(); ++k) node_slots_[slot_of(NN[k])] = NodeSlot{NN[k], static_cast<int>(k) + 1};
}

int NetworkModel::branch_row(std::int32_t number) const {
  for (size_t i = 0; i < CC.size(); ++i) {
    if (CC[i].number == number) return static_cast<int>(i) + 1;
  }
  return 0;
}

void NetworkModel::clear_nodes() {
  NN.clear();
  node_slots_.clear();
}

int NetworkModel::add_node(std::int32_t number) {
  if (2 * (NN.size() + 1) > node_slots_.size()) grow_node_slots();
  NodeSlot& slot = node_slots_[slot_of(number)];
  if (slot.row == 0) {
    NN.push_back(number);
    slot = NodeSlot{number, static_cast<int>(NN.size())};
  }
  return slot.row;
}

}  // namespace orv
