// The menu's screen as the tool draws it, for the tests of the menu.
#pragma once

#include <string>

namespace orv::test {

/// The banner, the menu and the prompt; the data-file line when `data_file` is
/// not empty.
inline std::string menu_screen(const std::string& data_file) {
  std::string screen =
      "/////////////////////////////////////////////////\n"
      "/   電力系統解析ツール ORVELLA  Ver 2.13a        /\n"
      "/         url:http://orvella.example/     /\n"
      "/                          2009.10 by Kirou.t   /\n"
      "/////////////////////////////////////////////////\n\n"
      "    １     ：送電線開放時の分流係数計算\n"
      "    ２     ：発電機並入時の分流係数計算\n"
      "    ３     ：ループ地点のループ係数計算\n"
      "    ４     ：任意ノード間のループ係数\n"
      "    ５     ：短絡容量計算\n"
      "    ６     ：電圧電流分布計算\n"
      "    ７     ：潮流計算（直流法）\n\n"
      "    Ｒ)ead ：系統定数データ読込み\n"
      "    Ｃ)heck：ネットワークチェック\n"
      "    Ｆ)ind ：データ検索\n"
      "    Ｖ)iew ：入力データ表示（コンソール）\n"
      "    Ｏ)ot  ：出力データ表示（エディタ）\n"
      "    Ｓ)ave ：データ保持して終了\n"
      "    Ｅ)nd  ：終了\n\n";
  if (!data_file.empty()) screen += "    データファイル:" + data_file + "\n\n";
  return screen + "            実行番号を選べ：";
}

}  // namespace orv::test
