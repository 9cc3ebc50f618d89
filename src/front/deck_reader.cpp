// Load-flow deck (not read yet: refused like a file of no known format).
#include "front/deck_reader.h"

#include "platform/process_exit.h"

namespace orv {

void read_branch_deck(Session& s, const std::string&) {
  s.out("ファイルタイプを認識できませんでした。\n終了します\n");
  end_process(0);
}

}  // namespace orv
