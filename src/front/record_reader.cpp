// Record format: "B no from to circuits R X name", "G node MVA Xd Xd' Xd'' name",
// "N node PG PL name", separated by blanks or commas.
#include "front/record_reader.h"

#include <initializer_list>

#include "front/model_build.h"
#include "front/reader_frame.h"
#include "runtime/failure.h"
#include "runtime/text.h"
#include "platform/process_exit.h"

namespace orv {

namespace {

bool is_separator(char c) { return c == ' ' || c == ','; }

// A record with the wrong number of columns: its kind's message, status 0.
[[noreturn]] void refuse_columns(Session& s, std::initializer_list<const char*> lines) {
  for (const char* line : lines) s.out(line);
  end_process(0);
}

void echo(Session& s, OutputFile& echo_file, const std::string& line) {
  s.out(line);
  echo_file.write(line);
}

}  // namespace

std::vector<std::string_view> record_tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  tokens.reserve(8);  // one allocation per line, not four
  size_t i = 0;
  while (i < line.size() && tokens.size() < 8) {
    const char c = line[i];
    if (is_separator(c)) {
      ++i;
    } else if (c == '\n') {
      if (i == 0 || is_separator(line[i - 1])) tokens.push_back(line.substr(i, 0));
      break;
    } else {
      const size_t start = i;
      while (i < line.size() && !is_separator(line[i]) && line[i] != '\n') ++i;
      tokens.push_back(line.substr(start, i - start));
    }
  }
  return tokens;
}

void parse_token_records(Session& s, TextLines& lines, OutputFile& echo_file, std::vector<Complex>& BB) {
  NetworkModel& m = s.model;
  clear_input_tables(m, BB);
  std::string str;
  while (lines.next(str)) {
    const std::vector<std::string_view> tokens = record_tokens(str);
    if (tokens.empty()) {
      runtime_failure(msg::kIndexOutOfRange, "element 1 of the tokens of str", {{"str", 1, long(str.size())}});
    }
    const std::string_view FLAG = tokens[0];
    const size_t count = tokens.size();

    if (FLAG == "B" && count != 8) {
      refuse_columns(s, {"\nデータ列が８列ありません。データを確認して下さい。\n", "１列目：Ｂ（大文字）\n",
                         "２列目：ブランチ番号\n", "３列目：送電端ノード番号\n", "４列目：受電端ノード番号\n",
                         "５列目：送電線回線数\n", "６列目：送電線抵抗（ＰＵ値）\n",
                         "７列目：送電線リアクタンス（ＰＵ値）\n", "８列目：送電線名称\n"});
    }
    if (FLAG == "G" && count < 7) {
      refuse_columns(s, {"\nデータ列が７列ありません。データを確認して下さい。\n", "１列目：Ｇ（大文字）\n",
                         "２列目：ＧＭＶＡ\n", "３列目：ノード番号\n", "４列目：xd(GMVAベース,pu)\n",
                         "５列目：xd'(GMVAベース,pu)\n", "６列目：xd'(GMVAベース,pu)\n",
                         "７列目：発電機名称\n"});
    }
    if (FLAG == "N" && count != 5 && count != 6) {
      refuse_columns(s, {"\nデータ列が７列ありません。データを確認して下さい。\n", "１列目：Ｎ（大文字）\n",
                         "２列目：ノード番号\n", "３列目：発電機発生(pu)\n", "４列目：負荷(pu)\n",
                         "５列目：ノード名称\n"});
    }

    if (FLAG == "B") {
      const Branch branch{leading_integer(tokens[1]), leading_integer(tokens[2]), leading_integer(tokens[3])};
      if (branch.number == 0) continue;
      const double circuits = leading_integer(tokens[4]);
      double R = leading_real(tokens[5]);
      double X = leading_real(tokens[6]);
      if (circuits != 0.0) {
        R /= circuits;
        X /= circuits;
      }
      const std::string TNAME(tokens[7]);
      append_branch(m, BB, branch, circuits, Complex(R, X), TNAME);
      echo(s, echo_file, branch_echo_line(branch, circuits, Complex(R, X), TNAME));
    } else if (FLAG == "G") {
      Generator g;
      g.node = leading_integer(tokens[1]);
      if (g.node == 0) continue;
      g.rating = leading_real(tokens[2]);
      g.xd = leading_real(tokens[3]);
      g.xd_transient = leading_real(tokens[4]);
      g.xd_subtransient = leading_real(tokens[5]);
      g.name = std::string(tokens[6]);
      m.GEN.push_back(g);
      echo(s, echo_file, generator_echo_line(g));
    } else if (FLAG == "N") {
      NodeRecord n;
      n.node = leading_integer(tokens[1]);
      if (n.node == 0) continue;
      n.generation = leading_real(tokens[2]);
      n.load = leading_real(tokens[3]);
      n.name = std::string(tokens[4]);
      m.LOAD.push_back(n);
      echo(s, echo_file, node_echo_line(n));
    }
  }

  // A file without node records: one per generator, generation 1.0 and load 0.0.
  if (m.LOAD.empty()) {
    for (const Generator& g : m.GEN) {
      m.LOAD.push_back(NodeRecord{g.node, 1.0, 0.0, g.name});
      echo(s, echo_file, node_echo_line(m.LOAD.back()));
    }
  }
}

void read_token_data(Session& s, const std::string& FNAME) {
  s.model.SWNODE = 0;
  announce_reading(s, FNAME);
  std::vector<Complex> BB;
  {
    OutputFile echo_file = open_echo_file(s);  // emptied before the data file is opened
    TextLines lines = TextLines::open(s.model.xfname);
    parse_token_records(s, lines, echo_file, BB);
    echo_file.close();
  }
  build_network_model(s, BB);
}

}  // namespace orv
