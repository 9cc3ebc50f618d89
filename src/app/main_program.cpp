// Batch mode, the console menu and its key tests.
#include "app/main_program.h"

#include "calc/dc_power_flow.h"
#include "calc/generator_connection_factors.h"
#include "calc/line_outage_factors.h"
#include "calc/loop_coefficients.h"
#include "calc/short_circuit_capacity.h"
#include "calc/voltage_distribution.h"
#include "services/console_services.h"
#include "front/data_loading.h"
#include "front/name_search.h"
#include "front/network_check.h"
#include "runtime/text.h"
#include "platform/command_runner.h"
#include "platform/process_exit.h"

namespace orv {

namespace {

#ifdef _WIN32
// On Windows mPLATFORM is 0, and the menu then uses type and del, nkfwin.exe and notepad; anywhere
// else it is 1, which selects cat, rm, ./nkf and the Linux editors.
constexpr int kCommandSet = 0;
#else
constexpr int kCommandSet = 1;
#endif

}  // namespace

// Every run setting is reset to its default here; main_program calls this first, and the
// benchmarks call it before loading. mDIR is the report directory that make_output_dir creates.
void set_run_settings(RunSettings& r) {
  r.mVer = "2.13a";
  r.mDATE = "2009.10";
  r.mMODE.clear();
  r.mOUTFILE.clear();
  r.mPLATFORM = kCommandSet;
  r.mDIR = "out/";
  r.mWAIT = 5.0;
  r.mNKF = "nkf";
}

namespace {

// Calculations 1 to 7, the check (8) and the search (9), on the model just loaded.
void run_action(Session& s, int number, int p1, int p2, int p3, int p4, const std::string& OPTS) {
  // Any other number does nothing here; batch_mode turns such numbers away itself before it gets
  // this far.
  switch (number) {
    case 1:
      line_outage_factors(s, p1, p2);
      break;
    case 2:
      generator_connection_factors(s, p1, p2);
      break;
    case 3:
      loop_at_branch(s, p1);
      break;
    case 4:
      loop_between_nodes(s, p1, p2);
      break;
    case 5:
      short_circuit_capacity(s, p1, p2, p3);
      break;
    case 6:
      voltage_distribution(s, p1, p2, p3, p4);
      break;
    case 7:
      dc_power_flow(s, p1);
      break;
    case 8:
      check_network(s);
      break;
    case 9:
      find_in_data(s, OPTS);
      break;
    default:
      break;
  }
}

// main_program calls this only when ARGS holds seven words, so indexes 1 to 6 exist: the data
// file, the calculation number, then four parameters.
[[noreturn]] void batch_mode(Session& s, const std::vector<std::string>& ARGS) {
  std::string FNAME = ARGS[1];
  const int number = leading_integer(ARGS[2]);
  std::string OPTS;
  int p1 = 0;
  // The search (9) keeps its fourth word whole as the search text; every other calculation reads
  // only that word's leading integer.
  if (number == 9) {
    OPTS = ARGS[3];
  } else {
    p1 = leading_integer(ARGS[3]);
  }
  const int p2 = leading_integer(ARGS[4]);
  const int p3 = leading_integer(ARGS[5]);
  const int p4 = leading_integer(ARGS[6]);
  // In batch mode mWAIT drops from its default of 5.0 to 0.5.
  s.settings.mWAIT = 0.5;
  load_network_data(s, FNAME);
  // A number of no calculation is a usage error, told after the load, whose
  // messages and echo file stay as they are.
  if (number < 1 || number > 9) end_process(kStatusNotAccepted);
  run_action(s, number, p1, p2, p3, p4, OPTS);
  // Whether a calculation refused decides the exit status, which is how a batch caller tells a
  // refusal from success.
  end_process(s.refused ? kStatusRefused : kStatusDone);
}

[[noreturn]] void usage_error(Session& s) {
  s.out("引数が違います\n");
  s.out("Orvelcalc ファイルタイプ[123] データファイル名 計算種別[57] スイングノード｜Ｘｄ種別[123] ノード|ブランチ\n");
  end_process(kStatusNotAccepted);
}

void draw_menu(Session& s) {
  s.out("/////////////////////////////////////////////////\n");
  s.out("/   電力系統解析ツール ORVELLA  Ver %s        /\n", {s.settings.mVer});
  s.out(std::string("/") + std::string(9, ' ') + "url:" + kWebPageAddress + std::string(5, ' ') + "/\n");
  s.out("/                          %7s by Kirou.t   /\n", {s.settings.mDATE});
  s.out("/////////////////////////////////////////////////\n\n");
  for (const char* line :
       {"    １     ：送電線開放時の分流係数計算\n", "    ２     ：発電機並入時の分流係数計算\n",
        "    ３     ：ループ地点のループ係数計算\n", "    ４     ：任意ノード間のループ係数\n",
        "    ５     ：短絡容量計算\n", "    ６     ：電圧電流分布計算\n", "    ７     ：潮流計算（直流法）\n\n",
        "    Ｒ)ead ：系統定数データ読込み\n", "    Ｃ)heck：ネットワークチェック\n", "    Ｆ)ind ：データ検索\n",
        "    Ｖ)iew ：入力データ表示（コンソール）\n", "    Ｏ)ot  ：出力データ表示（エディタ）\n",
        "    Ｓ)ave ：データ保持して終了\n", "    Ｅ)nd  ：終了\n\n"}) {
    s.out(line);
  }
}

// The loop never returns: each pass redraws the menu, shows the remembered data file (read_getfile
// gives "non" when there is none), and reads one key word.
[[noreturn]] void menu(Session& s) {
  RunSettings& r = s.settings;
  r.mMODE = "コンソールモード";
  choose_editor(s);
  for (;;) {
    clear_screen(s);
    draw_menu(s);
    std::string FNAME = read_getfile(s);
    if (FNAME != "non") s.out("    データファイル:%s\n\n", {FNAME});
    s.out("            実行番号を選べ：");
    const ScanList k = scan_input(s, "%s");
    // Without this exit, an ended input would make the loop redraw forever.
    if (k.empty()) end_process(kStatusDone);  // standard input has ended
    const std::string& key = k.word(1, "k");

    if ((key == "V" || key == "v") && FNAME != "non") {
      s.runner.run(std::string(r.mPLATFORM == 0 ? "type" : "cat") + " " + quote_argument(FNAME) + " | more");
      pause_message(s, "データを確認したら何かキーを押して下さい\n", 0);
    }
    // E deletes kGetfile, the file behind read_getfile, before ending. S ends at once and keeps
    // it.
    if (key == "E" || key == "e") {
      // The Windows command interpreter has no "rm"; its "del" removes the file.
      if (FNAME != "non" && !FNAME.empty()) {
        s.runner.run(std::string(r.mPLATFORM == 0 ? "del" : "rm") + " " + quote_argument(kGetfile));
      }
      end_process(kStatusDone);
    }
    if (key == "O" || key == "o") open_last_report(s);
    if (key == "S" || key == "s") end_process(kStatusDone);
    if (key == "R" || key == "r") {
      std::string chosen;
      load_network_data(s, chosen);
    }
    int number = 0;
    if (key == "C" || key == "c") number = 8;
    if (key == "F" || key == "f") number = 9;
    // Only a single digit from 1 to 7 picks a calculation, so "10" or "8" leaves number at 0 and
    // nothing runs.
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '7') number = key[0] - '0';
    if (number != 0) {
      // The data file is loaded again before every action, so each calculation starts from a fresh
      // model rather than one changed by an earlier run.
      load_network_data(s, FNAME);
      // The menu asks every calculation for its parameters, the line-outage
      // factors their circuit question too.
      run_action(s, number, 0, number == 1 ? kAskCircuits : 0, 0, 0, "");
    }
  }
}

}  // namespace

void make_output_dir(Session& s) {
  // mkdir runs through the shell and only when the directory is absent, with the path quoted so
  // that spaces survive.
  if (!s.files.path_exists(s.settings.mDIR)) s.runner.run("mkdir " + quote_argument(s.settings.mDIR));
}

void choose_nkf(Session& s) {
  // Elsewhere a ./nkf in the working directory takes precedence; otherwise the default "nkf" from
  // set_run_settings stays.
  if (s.settings.mPLATFORM == 0) {
    s.settings.mNKF = "nkfwin.exe";
  } else if (s.files.path_exists("./nkf")) {
    s.settings.mNKF = "./nkf";
  }
}

void open_last_report(Session& s) {
  const RunSettings& r = s.settings;
  if (r.mEDIT.empty()) return;  // nothing to open the report in, so nothing to convert either
  const std::string report = quote_argument(r.mOUTFILE);
  // Outside Windows, if the converter is available, the report is first rewritten in place by nkf
  // -w; the editor is then started in the background with "&" so the menu does not wait for it.
  if (r.mPLATFORM == 1 && converter_available(s)) s.runner.run(r.mNKF + " -w --overwrite " + report);
  s.runner.run(r.mEDIT + " " + report + " &");
}

void choose_editor(Session& s) {
  if (s.settings.mPLATFORM == 0) {
    s.settings.mEDIT = "notepad";
    return;
  }
  if (s.files.path_exists("/usr/bin/zenity")) s.settings.mEDIT = "gedit";
  // This test comes after the zenity one, so kwrite wins when both exist; when neither exists
  // mEDIT stays as it was, and open_last_report does nothing while it is empty.
  if (s.files.path_exists("/usr/bin/kdialog")) s.settings.mEDIT = "kwrite";
}

// The order matters: settings, then the output directory, then the converter. Seven words go to
// batch mode and a lone word to the menu; both never return, so only other counts reach
// usage_error.
void main_program(Session& s, const std::vector<std::string>& ARGS) {
  set_run_settings(s.settings);
  make_output_dir(s);
  choose_nkf(s);
  if (ARGS.size() == 7) batch_mode(s, ARGS);
  if (ARGS.size() == 1) menu(s);
  usage_error(s);
}

}  // namespace orv
