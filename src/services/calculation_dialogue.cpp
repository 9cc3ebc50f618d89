// The dialogue and report frame that the calculations share.
#include "services/calculation_dialogue.h"

#include "services/console_services.h"

namespace orv {

std::int32_t ask_node_or_branch(Session& s, std::string_view prompt) {
  s.out(prompt, {s.settings.mFNO});
  return edit_number(s, s.settings.mFNO, "FB");
}

void refuse(Session& s, std::string_view message) {
  s.refused = true;
  pause_message(s, message, s.settings.mWAIT);
}

void announce_computation(Session& s) {
  s.out("\n計算中です。数秒～数分かかります。しばらくお待ち下さい\n");
  s.computation = ComputationRecord{};
  s.console.flush_out();  // seen while the computation runs
  start_timer(s);
}

std::string report_path(const Session& s, std::string_view prefix, std::int32_t number) {
  return s.settings.mDIR + std::string(prefix) + number_text(number) + ".out";
}

std::optional<OutputFile> open_report(Session& s, const std::string& path, std::optional<std::string_view> title) {
  s.computation.report_failed = false;
  OutputFile report(path);
  if (!report.is_open()) {
    refuse(s, "\n結果ファイルをオープンできませんでした。キーを押して下さい。！！！！\n");
    return std::nullopt;
  }
  if (title) write_report_header(s, report, *title);
  report.print("入力ファイル名:%s\n", {s.model.xfname});
  return report;
}

void close_report(Session& s, OutputFile& report) {
  // The file that is kept says, as the console did, that its figures may be unsound.
  for (const std::string& warning : s.computation.warnings) report.write(warning_line(warning));
  s.computation.warnings.clear();  // a second report of the same computation repeats only its own
  write_elapsed_time(s, report);
  if (report.close()) return;
  s.computation.report_failed = true;
  s.refused = true;
  refuse(s, "\n結果ファイル「" + report.path() + "」に書き込めませんでした。キーを押して下さい。！！！！\n");
}

void end_with_report(Session& s, const std::string& path) {
  if (s.computation.report_failed) return;
  const std::string sentence = "\n計算結果は「" + path + "」に出力しました。\n";
  if (s.settings.mMODE.empty()) {
    s.out(sentence);
    return;
  }
  pause_message(s, sentence + "キーを押して下さい。！！！！\n", 0);
  s.settings.mOUTFILE = path;
}

void end_without_report(Session& s) {
  if (s.settings.mMODE.empty()) {
    s.out("\n\n計算終了しました！！！！\n");
    return;
  }
  pause_message(s, "\n計算結果を確認したら，キーを押して下さい。！！！！\n", 0);
}

}  // namespace orv
