// Chooser, hand-off file, format recognition and reader dispatch.
#include "front/data_loading.h"

#include "front/card_reader.h"
#include "services/console_services.h"
#include "front/deck_reader.h"
#include "front/record_reader.h"
#include "platform/process_exit.h"
#include "runtime/text_file.h"

namespace orv {

namespace {

// On the Linux command set the chosen data file is converted in place to Shift_JIS
// with LF line ends, the encoding of every text of the tool.
void convert_data_file(Session& s, const std::string& path) {
  if (s.settings.mPLATFORM != 1 || !converter_available(s)) return;
  s.runner.run(s.settings.mNKF + " -s -Lu --overwrite " + quote_argument(path));
}

bool usable_data_file(Session& s, const std::string& path) {
  return s.files.path_exists(path) && s.files.path_readable(path);
}

}  // namespace

bool converter_available(const Session& s) {
  const std::string& nkf = s.settings.mNKF;
  if (nkf.find('/') != std::string::npos) return s.files.path_exists(nkf);
  return s.files.command_on_path(nkf);
}

void load_network_data(Session& s, std::string& name) {
  if (name.empty()) {
    name = choose_data_file(s);
    if (name == "err") {
      s.out("ファイルを選択できませんでした！！！\n");
      return;
    }
  }
  switch (detect_file_type(s, name)) {
    case kCardFormat:
      read_card_data(s, name);
      break;
    case kLoadFlowDeck:
      read_branch_deck(s, name);
      break;
    default:
      read_token_data(s, name);
      break;
  }
}

int detect_file_type(Session& s, const std::string& name) {
  s.model.xfname = name;
  // A directory, a device or a pipe would be read without end or wait for a
  // writer: it counts as a data file that does not open, like a missing one.
  TextLines file = s.files.regular_file(name) ? TextLines::open(name) : TextLines::unopened(name);
  std::string line;
  while (file.next(line)) {
    if (line.size() < 4) continue;
    if (line.compare(0, 4, "TEND") == 0) return kCardFormat;
    if (line.size() < 10) continue;
    if (line.compare(0, 10, "1   SYSTEM") == 0) return kLoadFlowDeck;
    if (line.compare(0, 2, "B ") == 0) return kRecordFormat;
  }
  s.out("ファイルタイプを認識できませんでした。\n終了します\n");
  end_process(kStatusNotAccepted);
}

std::string choose_data_file(Session& s) {
  bool chooser_ran = false;
  if (s.settings.mPLATFORM == 0) {
    s.runner.run("./fsel");
    chooser_ran = true;
  } else if (s.files.path_exists("/usr/bin/zenity")) {
    s.runner.run("o=$(zenity --file-selection);printf '%s\\n' \"$o\" > getfile");
    chooser_ran = true;
  } else if (s.files.path_exists("/usr/bin/kdialog")) {
    s.runner.run("o=$(kdialog --getopenfilename ~ \"*.*\");printf '%s\\n' \"$o\" > getfile");
    chooser_ran = true;
  } else if (s.files.path_exists("./pickfile")) {
    s.runner.run("./pickfile");
    chooser_ran = true;
  }

  std::string path;
  if (chooser_ran) {
    if (!s.files.path_exists(kGetfile)) return "err";
    TextLines getfile = TextLines::open(kGetfile);
    if (!getfile.is_open()) {
      s.out("データファイルを選択できませんでした\n");
      return "err";
    }
    const ScanList word = scan_file(getfile, "%s");
    if (word.empty()) return "err";
    path = word.word(1, "getfile");
  } else {
    s.out("\n    ファイル名を入力：");
    path = scan_input(s, "%s").word(1, "k");
    // The typed name is kept in "getfile" even when it names no data file.
    OutputFile getfile(kGetfile);
    getfile.write(path + "\n");
    getfile.close();
  }

  if (!usable_data_file(s, path)) return "err";
  convert_data_file(s, path);
  if (s.settings.mEDIT.empty()) {
    s.out("ans = %s\n", {s.settings.mEDIT});
  } else {
    s.out("%s = %s\n", {"mEDIT", s.settings.mEDIT});
  }
  return path;
}

std::string read_getfile(Session& s) {
  if (!s.files.path_exists(kGetfile)) return "non";
  TextLines getfile = TextLines::open(kGetfile);
  if (!getfile.is_open()) {
    s.out("getfile open err\n");
    return "non";
  }
  const ScanList word = scan_file(getfile, "%s");
  if (word.empty()) return "non";
  const std::string path = word.word(1, "getfile");
  if (!usable_data_file(s, path)) return "non";
  convert_data_file(s, path);
  return path;
}

}  // namespace orv
