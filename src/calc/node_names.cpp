// The first node record names a node; a node without one shows its number.
#include "calc/node_names.h"

#include "services/console_services.h"

namespace orv {

NodeNames::NodeNames(const NetworkModel& m) {
  for (const NodeRecord& record : m.LOAD) first_name_.emplace(record.node, record.name);
}

std::string NodeNames::operator()(std::int32_t number) const {
  const auto it = first_name_.find(number);
  return it != first_name_.end() ? it->second : real_text(number);
}

std::string fitted(std::string_view text, size_t width) {
  if (text.size() >= width) return std::string(text.substr(0, width));
  return std::string(width - text.size(), ' ') + std::string(text);
}

}  // namespace orv
