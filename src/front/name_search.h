// The name search: branches and node records whose names hold a text, each with
// its number, and in interactive use the pick of one number into mFNO, which the
// node and branch prompts of the calculations then offer as their default.
#pragma once

#include <string>
#include <string_view>

#include "services/session.h"

namespace orv {

/// True when `name` holds `key` at the first occurrence of the key's first byte
/// (bytewise, case-sensitive; later occurrences are not tried). An empty key
/// matches nothing.
bool name_matches(std::string_view name, std::string_view key);

/// Menu key F (empty key) and batch calculation 9 (its key). An empty key makes
/// the search ask for the text and, at the tenth match and after both lists, for
/// mFNO; a non-zero answer at the tenth match ends the search there. A key given
/// means no prompt, and mFNO is left as it is. Standard input ended at the key
/// prompt fails with "Index is out of range".
void find_in_data(Session& s, const std::string& key);

}  // namespace orv
