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

}  // namespace
}  // namespace orv
