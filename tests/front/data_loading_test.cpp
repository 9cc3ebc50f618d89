// Format recognition, the hand-off file "getfile" and the chooser.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "front/data_loading.h"
#include "runtime/failure.h"
#include "support/fake_platform.h"
#include "support/in_temp_dir.h"
#include "support/tool_run.h"

namespace orv {
namespace {

using test::FakeSession;
using test::InTempDir;
using test::TempDir;

TEST(DetectFileType, FirstDecidingLineWins) {
  struct Case {
    std::string text;
    int type;  // 0: no deciding line
    const char* why;
  } cases[] = {
      {"TEND", 1, "TEND without a line end is 4 bytes"},
      {"1   SYSTEM\n", 2, "the deck keyword alone, 11 bytes with the line end"},
      {"B 1 2 3 4 5\n", 3, "a record line of 12 bytes"},
      {"B 1 2 3\nTEND\n", 1, "a B line shorter than 10 bytes decides nothing"},
      {"B 1 10 20 1 0 0.1 L\nTEND\n", 3, "the order of the lines decides"},
      {"header\nTEND card\nB 1 10 20 1 0 0.1 L\n", 1, "a later record line does not count"},
      {"tend\n TEND\n\tB 1 10 20 1 0 0.1 L\n", 0, "lower case or a leading blank or tab decides nothing"},
      {"", 0, "an empty file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempDir dir;
    test::write_file(dir.file("f.dat"), c.text);
    FakeSession f;
    if (c.type == 0) {
      EXPECT_EQ(test::exit_status_of([&] { detect_file_type(f.s, dir.file("f.dat")); }), kStatusNotAccepted);
      EXPECT_EQ(f.console.out, "ファイルタイプを認識できませんでした。\n終了します\n");
    } else {
      EXPECT_EQ(detect_file_type(f.s, dir.file("f.dat")), c.type);
    }
    EXPECT_EQ(f.s.model.xfname, dir.file("f.dat"));
  }
  FakeSession f;
  EXPECT_EQ(test::failure_of([&] { detect_file_type(f.s, "non"); }), msg::kFileNotOpened);
}

// Shows that what the file system calls no regular file is refused as a file
// that does not open, before a byte is read: here a readable record file on the
// disk stands behind each of those kinds.
TEST(DetectFileType, RefusesWhatIsNoRegularFile) {
  using Kind = test::FakeFileSystem::Kind;
  for (const Kind kind : {Kind::kDirectory, Kind::kSpecialFile, Kind::kMissing}) {
    InTempDir here;
    test::write_file("net.dat", "B 1 10 20 1 0 0.1 L\n");
    FakeSession f;
    f.files.add("net.dat", kind);
    EXPECT_EQ(test::failure_of([&] { detect_file_type(f.s, "net.dat"); }), msg::kFileNotOpened);
  }
}

TEST(ReadGetfile, FirstWordNamingAReadableFile) {
  struct Case {
    const char* getfile;  // nullptr: no getfile
    const char* expected;
    const char* why;
  } cases[] = {
      {"  net/a.dat  more words\n", "net/a.dat", "the first word, leading blanks skipped"},
      {"my net.dat\n", "non", "a path with a blank is cut at the blank"},
      {"\n", "non", "a line end alone holds no word"},
      {"net\n", "non", "a directory is no data file"},
      {"gone.dat\n", "non", "a missing file"},
      {nullptr, "non", "no getfile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    InTempDir here;
    mkdir("net", 0755);
    test::write_file("net/a.dat", "B 1 10 20 1 0 0.1 L\n");
    if (c.getfile) test::write_file("getfile", c.getfile);
    FakeSession f;
    EXPECT_EQ(read_getfile(f.s), c.expected);
    EXPECT_EQ(f.console.out, "");
    EXPECT_EQ(f.runner.commands, std::vector<std::string>{}) << "no converter on the PATH";
  }
}

// Shows that the chosen data file is converted to Shift_JIS in place at every
// read of "getfile" when the converter is found, its path quoted.
TEST(ReadGetfile, ConvertsTheNamedFile) {
  InTempDir here;
  test::write_file("it's.dat", "B 1 10 20 1 0 0.1 L\n");
  test::write_file("getfile", "it's.dat\n");
  FakeSession f;
  f.files.commands.insert("nkf");
  EXPECT_EQ(read_getfile(f.s), "it's.dat");
  EXPECT_EQ(read_getfile(f.s), "it's.dat");
  const std::string line = "nkf -s -Lu --overwrite 'it'\\''s.dat'";
  EXPECT_EQ(f.runner.commands, (std::vector<std::string>{line, line}));
}

// Shows that the Linux set runs the first chooser the host has, in the order
// zenity, kdialog, ./pickfile, with the command line of each, then converts the
// choice that "getfile" holds.
TEST(ChooseDataFile, LinuxChoosersInTheirOrder) {
  const std::string zenity = "o=$(zenity --file-selection);printf '%s\\n' \"$o\" > getfile";
  const std::string kdialog = "o=$(kdialog --getopenfilename ~ \"*.*\");printf '%s\\n' \"$o\" > getfile";
  struct Case {
    std::vector<std::string> present;
    std::string chooser;
  } cases[] = {
      {{"/usr/bin/zenity", "/usr/bin/kdialog", "./pickfile"}, zenity},
      {{"/usr/bin/kdialog", "./pickfile"}, kdialog},
      {{"./pickfile"}, "./pickfile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chooser);
    InTempDir here;
    test::write_file("a.dat", "B 1 10 20 1 0 0.1 L\n");
    test::write_file("getfile", "a.dat\n");  // as the chooser would leave it
    FakeSession f;
    f.s.settings.mPLATFORM = 1;
    for (const std::string& p : c.present) f.files.add(p);
    f.files.commands.insert("nkf");
    EXPECT_EQ(choose_data_file(f.s), "a.dat");
    EXPECT_EQ(f.runner.commands, (std::vector<std::string>{c.chooser, "nkf -s -Lu --overwrite 'a.dat'"}));
    EXPECT_EQ(f.console.out, "ans = \n");
  }
}

TEST(ChooseDataFile, WindowsChooserAndItsHandOff) {
  InTempDir here;
  FakeSession f;
  f.s.settings.mPLATFORM = 0;
  EXPECT_EQ(choose_data_file(f.s), "err") << "the chooser left no getfile";
  EXPECT_EQ(f.runner.commands, (std::vector<std::string>{"./fsel"}));

  test::write_file("a.dat", "B 1 10 20 1 0 0.1 L\n");
  test::write_file("getfile", "a.dat\n");
  f.s.settings.mEDIT = "notepad";
  EXPECT_EQ(choose_data_file(f.s), "a.dat") << "a getfile left from before is the choice";
  EXPECT_EQ(f.console.out, "mEDIT = notepad\n");
}

TEST(LoadNetworkData, NoChoiceLeavesTheModelAndNamesErr) {
  InTempDir here;
  FakeSession f;
  f.s.settings.mPLATFORM = 0;
  f.s.model.xfname = "before";
  std::string name;
  load_network_data(f.s, name);
  EXPECT_EQ(name, "err");
  EXPECT_EQ(f.console.out, "ファイルを選択できませんでした！！！\n");
  EXPECT_EQ(f.s.model.xfname, "before");
}

TEST(ChooseDataFile, TypedNameAtEndOfInputFails) {
  InTempDir here;
  FakeSession f;
  f.s.settings.mPLATFORM = 1;
  EXPECT_EQ(test::failure_of([&] { choose_data_file(f.s); }), msg::kIndexOutOfRange);
}

}  // namespace
}  // namespace orv
