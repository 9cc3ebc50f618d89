// Card format (not read yet: refused like a file of no known format).
#include "front/card_reader.h"

#include "platform/process_exit.h"

namespace orv {

void read_card_data(Session& s, const std::string&) {
  s.out("ファイルタイプを認識できませんでした。\n終了します\n");
  end_process(0);
}

}  // namespace orv
