// The names under which the calculations' tables show nodes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "model/network_model.h"

namespace orv {

/// Default node names: the name of the first node record for a node number, else
/// real_text of the number ("%G": 1E+06 for a million).
class NodeNames {
 public:
  explicit NodeNames(const NetworkModel& m);
  std::string operator()(std::int32_t number) const;

 private:
  std::unordered_map<std::int32_t, std::string> first_name_;
};

/// `text` right-aligned in `width` bytes as "%<width>s" gives it (a longer text
/// stays whole), then cut to its first `width` bytes: the fixed name columns of
/// the fault and voltage tables.
std::string fitted(std::string_view text, size_t width);

}  // namespace orv
