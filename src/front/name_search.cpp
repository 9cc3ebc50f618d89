// Name search over NAME (branches) and LOAD (node records).
#include "front/name_search.h"

#include "services/console_services.h"

namespace orv {

namespace {

constexpr int kPromptAtMatch = 10;

// Asks for mFNO with the current value as default; true when the answer is not 0.
bool pick_number(Session& s) {
  s.out("リストの中に該当するノード・ブランチ番号があれば入力して下さい\n");
  s.settings.mFNO = edit_number(s, s.settings.mFNO, "mFNO");
  return s.settings.mFNO != 0;
}

}  // namespace

bool name_matches(std::string_view name, std::string_view key) {
  if (key.empty()) return false;
  const size_t p = name.find(key[0]);
  return p != std::string_view::npos && name.compare(p, key.size(), key) == 0;
}

void find_in_data(Session& s, const std::string& key_argument) {
  const bool interactive = key_argument.empty();
  std::string key = key_argument;
  if (interactive) {
    s.out("\n検索する文字列：");
    key = scan_input(s, "%s").word(1, "key");
  }

  const NetworkModel& m = s.model;
  int counter = 1;
  // After each printed match; true when the search ends at once.
  const auto prompt_check = [&]() {
    const bool ends = counter == kPromptAtMatch && interactive && pick_number(s);
    ++counter;
    return ends;
  };

  for (size_t i = 0; i < m.NAME.size(); ++i) {
    if (!name_matches(m.NAME[i], key)) continue;
    s.out("B %15s %15.0f\n", {m.NAME[i], double(m.CC[i].number)});
    if (prompt_check()) return;
  }
  for (const NodeRecord& record : m.LOAD) {
    if (!name_matches(record.name, key)) continue;
    s.out("N %15s %15d\n", {record.name, record.node});
    if (prompt_check()) return;
  }
  if (interactive) pick_number(s);
}

}  // namespace orv
