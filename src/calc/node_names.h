// The names under which the calculations' tables show nodes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/network_model.h"

namespace orv {

/// Default node names, by node index (the 0-based position in NN): the name of
/// the first node record for the node's number, else real_text of the number
/// ("%G": 1E+06 for a million). Looked up once for every node, so that a table
/// takes a row's name without a search or a copy; the names are views into the
/// model's records, which must outlive this.
class NodeNames {
 public:
  explicit NodeNames(const NetworkModel& m);
  NodeNames(const NodeNames&) = delete;
  NodeNames& operator=(const NodeNames&) = delete;
  std::string_view of_index(size_t k) const { return names_[k]; }

 private:
  std::vector<std::string> numbers_;  // the texts of the numbers of nodes without a record
  std::vector<std::string_view> names_;
};

/// `text` right-aligned in `width` bytes as "%<width>s" gives it (a longer text
/// stays whole), then cut to its first `width` bytes: the fixed name columns of
/// the generator table. (A format's "%<width>.<width>s" writes the same.)
std::string fitted(std::string_view text, size_t width);

}  // namespace orv
