// The main routine on a fake platform: the menu's keys and the command lines they
// run, with the host (desktop dialogs, converter, editor) fixed by each test.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/main_program.h"
#include "support/fake_platform.h"
#include "support/in_temp_dir.h"
#include "support/menu_screen.h"

namespace orv {
namespace {

using test::FakeSession;
using test::InTempDir;
using Commands = std::vector<std::string>;

const std::string kConverting = "\nデータ変換を行っていいます。しばらくお待ち下さい\n";

// The menu in the working directory of `here`, which has its output directory,
// on the Linux command set with no desktop dialog: status of its end.
int run_menu(FakeSession& f) {
  mkdir("out", 0755);
  return test::exit_status_of([&] { main_program(f.s, {"orvelcalc"}); });
}

// Shows that key R without a chooser asks for the name, keeps it in "getfile" and
// reads the file, that the next redraw names it, and that V hands it to the viewer
// and waits for a key.
TEST(Menu, TypedNameAndView) {
  InTempDir here;
  test::write_file("net.dat", "B 1 10 20 1 0 0.1 L1\n");
  FakeSession f("R\nnet.dat\nV\n\nS\n");
  EXPECT_EQ(run_menu(f), 0);
  EXPECT_EQ(test::read_file("getfile"), "net.dat\n");
  test::expect_same_text(test::menu_screen("") + "\n    ファイル名を入力：ans = \n" +
                             "\nnet.dat を読込み中です。しばらくお待ち下さい\n" +
                             "B          1         10         20  1    0.00000    0.10000 L1\n" + kConverting +
                             test::menu_screen("net.dat") + test::menu_screen("net.dat"),
                         f.console.out, "console");
  EXPECT_EQ(f.runner.commands, Commands{"cat 'net.dat' | more"});
  const std::string wait = "データを確認したら何かキーを押して下さい\n";
  EXPECT_EQ(f.console.err, wait + "\r" + std::string(wait.size(), ' ') + "\r");
}

// Shows that a typed name of no data file is still kept in "getfile", the choice
// counts as none, and the menu shows no data-file line.
TEST(Menu, TypedNameOfNoFile) {
  InTempDir here;
  FakeSession f("r\nnone.dat\ns\n");
  EXPECT_EQ(run_menu(f), 0);
  EXPECT_EQ(test::read_file("getfile"), "none.dat\n");
  EXPECT_EQ(f.console.out,
            test::menu_screen("") + "\n    ファイル名を入力：ファイルを選択できませんでした！！！\n" + test::menu_screen(""));
  EXPECT_EQ(f.runner.commands, Commands{});
}

// Shows that a calculation that refuses in the menu returns to the menu, and that
// S then ends with status 0.
TEST(Menu, RefusalReturnsToTheMenu) {
  InTempDir here;
  test::write_file("net.dat", "B 1 10 20 1 0 0.1 L1\nN 10 1 0 A\n");
  test::write_file("getfile", "net.dat\n");
  FakeSession f("7\n999\nS\n");  // key 7, swing node 999, then S
  EXPECT_EQ(run_menu(f), 0);
  EXPECT_EQ(f.console.err, "\nノードが存在しません。キーを押して下さい。！！！！\n");
  const std::string prompt = test::menu_screen("net.dat");
  EXPECT_EQ(f.console.out.rfind(prompt), f.console.out.size() - prompt.size()) << "the menu drawn again";
}

// Shows which editor the menu picks from the desktop dialogs the host has.
TEST(ChooseEditor, ByTheDesktopDialogs) {
  struct Case {
    int platform;
    std::vector<std::string> dialogs;
    const char* editor;
  } cases[] = {
      {1, {}, ""},
      {1, {"/usr/bin/zenity"}, "gedit"},
      {1, {"/usr/bin/kdialog"}, "kwrite"},
      {1, {"/usr/bin/zenity", "/usr/bin/kdialog"}, "kwrite"},
      {0, {"/usr/bin/zenity"}, "notepad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.dialogs));
    FakeSession f;
    f.s.settings.mPLATFORM = c.platform;
    for (const std::string& d : c.dialogs) f.files.add(d);
    choose_editor(f.s);
    EXPECT_EQ(f.s.settings.mEDIT, c.editor);
  }
}

// Shows that the converter is "./nkf" only when that file is there.
TEST(ChooseNkf, SiblingConverterFirst) {
  FakeSession f;
  choose_nkf(f.s);
  EXPECT_EQ(f.s.settings.mNKF, "nkf");
  f.files.add("./nkf");
  choose_nkf(f.s);
  EXPECT_EQ(f.s.settings.mNKF, "./nkf");
  f.s.settings.mPLATFORM = 0;
  choose_nkf(f.s);
  EXPECT_EQ(f.s.settings.mNKF, "nkfwin.exe");
}

// Shows that a missing output directory is made with its path quoted, and a
// present one is left alone.
TEST(MakeOutputDir, OnlyWhenMissing) {
  FakeSession f;
  f.s.settings.mDIR = "my out/";
  make_output_dir(f.s);
  EXPECT_EQ(f.runner.commands, Commands{"mkdir 'my out/'"});
  f.runner.commands.clear();
  f.files.add("my out/", test::FakeFileSystem::Kind::kDirectory);
  make_output_dir(f.s);
  EXPECT_EQ(f.runner.commands, Commands{});
}

// Shows the command lines of key O: the report converted to UTF-8 when a
// converter is found (Linux set only), then the editor; the report's path quoted
// in both; nothing at all without an editor.
TEST(OpenLastReport, ConverterAndEditorLines) {
  const std::string report = "out/flow 101.out";
  struct Case {
    int platform;
    const char* editor;
    const char* converter_found;  // "nkf" on the PATH, "./nkf" beside the tool, or ""
    Commands commands;
    const char* why;
  } cases[] = {
      {1, "gedit", "nkf", {"nkf -w --overwrite 'out/flow 101.out'", "gedit 'out/flow 101.out' &"}, "both lines"},
      {1, "kwrite", "./nkf", {"./nkf -w --overwrite 'out/flow 101.out'", "kwrite 'out/flow 101.out' &"},
       "the sibling converter"},
      {1, "gedit", "", {"gedit 'out/flow 101.out' &"}, "no converter: the editor alone"},
      {1, "", "nkf", {}, "no editor: no conversion either"},
      {0, "notepad", "nkf", {"notepad 'out/flow 101.out' &"}, "the Windows set converts nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    FakeSession f;
    f.s.settings.mPLATFORM = c.platform;
    f.s.settings.mEDIT = c.editor;
    f.s.settings.mOUTFILE = report;
    const std::string converter = c.converter_found;
    if (converter == "nkf") f.files.commands.insert("nkf");
    if (converter == "./nkf") f.files.add("./nkf");
    if (!converter.empty()) f.s.settings.mNKF = converter;
    open_last_report(f.s);
    EXPECT_EQ(f.runner.commands, c.commands);
  }
}

// Shows that key E removes "getfile" through the runner when it names a data
// file, and leaves it alone when it does not.
TEST(Menu, EndKeyRemovesGetfile) {
  InTempDir here;
  test::write_file("net.dat", "B 1 10 20 1 0 0.1 L1\n");
  test::write_file("getfile", "net.dat\n");
  FakeSession named("E\n");
  EXPECT_EQ(run_menu(named), 0);
  EXPECT_EQ(named.runner.commands, Commands{"rm 'getfile'"});

  test::write_file("getfile", "gone.dat\n");
  FakeSession unnamed("e\n");
  EXPECT_EQ(run_menu(unnamed), 0);
  EXPECT_EQ(unnamed.runner.commands, Commands{});
}

}  // namespace
}  // namespace orv
