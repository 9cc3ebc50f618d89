// The first node record names a node; a node without one shows its number.
#include "calc/node_names.h"

#include "services/console_services.h"

namespace orv {

NodeNames::NodeNames(const NetworkModel& m) : names_(m.NN.size()) {
  std::vector<bool> named(m.NN.size());
  for (const NodeRecord& record : m.LOAD) {
    const int row = m.node_row(record.node);
    if (row == 0 || named[static_cast<size_t>(row - 1)]) continue;  // a node no branch touches, or named already
    named[static_cast<size_t>(row - 1)] = true;
    names_[static_cast<size_t>(row - 1)] = record.name;
  }
  // Every number's text is in before a view of one is taken: the vector moves
  // its texts while it grows.
  for (size_t k = 0; k < m.NN.size(); ++k) {
    if (!named[k]) numbers_.push_back(real_text(m.NN[k]));
  }
  size_t next = 0;
  for (size_t k = 0; k < m.NN.size(); ++k) {
    if (!named[k]) names_[k] = numbers_[next++];
  }
}

std::string fitted(std::string_view text, size_t width) {
  if (text.size() >= width) return std::string(text.substr(0, width));
  return std::string(width - text.size(), ' ') + std::string(text);
}

}  // namespace orv
