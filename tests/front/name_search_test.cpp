// The name search: the first-occurrence match rule, the listed lines, the mFNO
// prompts at the tenth match and after both lists, and the batch form.
#include "front/name_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/fake_platform.h"

namespace orv::test {
namespace {

struct MatchCase {
  const char* name;
  const char* key;
  bool matches;
  const char* why;
};

TEST(NameSearchMatch, TriesOnlyTheFirstOccurrenceOfTheKeysFirstByte) {
  const MatchCase cases[] = {
      {"LINE", "LINE", true, "the whole name"},
      {"LINE1", "LINE", true, "the key at the start"},
      {"XLINE", "LINE", true, "the key after another byte"},
      {"LIN", "LINE", false, "the name ends before the key does"},
      {"ABAC", "AC", false, "only the first A is tried"},
      {"LINE", "line", false, "bytewise, so case-sensitive"},
      {"北線", "線", true, "a double-byte key found where its character stands"},
      // ャ is 83 83 and ア is 83 41: the first 83 starts ャ, where 83 83 is not ア.
      {"ャア", "ア", false, "the key's first byte met first inside another character"},
      // ｃ is 82 83, so 83 41 (ア) begins at its second byte, before the 'A'.
      {"ｃA", "ア", true, "the comparison starts at a character's second byte"},
      {"LINE", "", false, "an empty key"},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(name_matches(c.name, c.key), c.matches);
  }
}

// A model with branches 1, 2, ... and node records 101, 102, ... by name.
void set_names(NetworkModel& m, const std::vector<std::string>& branch_names,
               const std::vector<std::string>& node_names) {
  for (const std::string& name : branch_names) {
    m.CC.push_back(Branch{m.branch_count() + 1, 1, 2});
    m.NAME.push_back(name);
  }
  for (const std::string& name : node_names) {
    m.LOAD.push_back(NodeRecord{int(m.LOAD.size()) + 101, 0.0, 0.0, name});
  }
}

const std::string kKeyPrompt = "\n検索する文字列：";
const std::string kPickLine = "リストの中に該当するノード・ブランチ番号があれば入力して下さい\n";

TEST(NameSearch, ListsBranchesThenNodeRecordsAndPicksANumber) {
  FakeSession f("LINE\n42\n");
  set_names(f.s.model, {"LINE", "CABLE", "北LINE線"}, {"XLINE", "LIN", "LINE-LONGNAME-0123"});
  f.s.model.CC[2].number = 1234567;
  find_in_data(f.s, "");
  EXPECT_EQ(f.console.out, kKeyPrompt +
                               "B            LINE               1\n"
                               "B        北LINE線         1234567\n"
                               "N           XLINE             101\n"
                               "N LINE-LONGNAME-0123             103\n" +
                               kPickLine + "mFNO = 0 ----> 42\r\n");
  EXPECT_EQ(f.s.settings.mFNO, 42);
}

// The search's transcript as one letter per event: L a listed line, P the mFNO
// prompt (each after its message line).
std::string transcript_shape(std::string out) {
  EXPECT_EQ(out.rfind(kKeyPrompt, 0), 0u) << "the search opens with the key prompt";
  out.erase(0, kKeyPrompt.size());
  std::string shape;
  size_t start = 0;
  while (start < out.size()) {
    const size_t end = out.find('\n', start);
    const std::string line = out.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (line.rfind("B ", 0) == 0 || line.rfind("N ", 0) == 0) shape += 'L';
    if (line.rfind("mFNO = ", 0) == 0) shape += 'P';
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return shape;
}

struct PromptCase {
  int matches;
  int mFNO_before;
  const char* answers;  // one per line, after the key
  std::string shape;
  int mFNO_after;
  const char* why;
};

TEST(NameSearch, PromptsAtTheTenthMatchAndAfterBothLists) {
  const std::string ten(10, 'L');
  const PromptCase cases[] = {
      {0, 0, "\n", "P", 0, "no match: one prompt, after both lists"},
      {3, 0, "7\n", "LLLP", 7, "fewer than ten: one prompt"},
      {10, 0, "0\n\n", "LLLLLLLLLLPP", 0, "exactly ten, answer 0: the prompt twice"},
      {12, 0, "0\n\n", "LLLLLLLLLLPLLP", 0, "twelve, answer 0: the last two lines, then the prompt again"},
      {12, 0, "0\n3\n", "LLLLLLLLLLPLLP", 3, "the answer after both lists is kept"},
      {12, 0, "5\n", "LLLLLLLLLLP", 5, "twelve, answer 5: the search ends at once"},
      {12, 5, "\n", "LLLLLLLLLLP", 5, "an empty entry keeps 5 and so ends the search"},
      {12, 5, "0\n\n", "LLLLLLLLLLPLLP", 0, "an answer 0 clears mFNO"},
      {25, 0, "0\n\n", ten + "P" + ten + "LLLLLP", 0, "the prompt at the tenth match only, not at the twentieth"},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.why);
    FakeSession f(std::string("LINE\n") + c.answers);
    // The matches run over from the branches into the node records, so that the
    // counter of the tenth match is shared by both lists.
    std::vector<std::string> branches, nodes;
    for (int i = 0; i < c.matches; ++i) (i < 8 ? branches : nodes).push_back("LINE" + std::to_string(i));
    branches.push_back("CABLE");
    nodes.push_back("LIN");
    set_names(f.s.model, branches, nodes);
    f.s.settings.mFNO = c.mFNO_before;
    find_in_data(f.s, "");
    EXPECT_EQ(transcript_shape(f.console.out), c.shape);
    EXPECT_EQ(f.s.settings.mFNO, c.mFNO_after);
  }
}

TEST(NameSearch, AKeyGivenNeverPromptsAndLeavesMFNOAlone) {
  FakeSession f("9\n");
  std::vector<std::string> names(12, "LINE");
  set_names(f.s.model, names, {"LINE"});
  f.s.settings.mFNO = 7;
  find_in_data(f.s, "LINE");
  EXPECT_EQ(f.console.out.find("mFNO"), std::string::npos);
  EXPECT_EQ(f.console.out.find("検索する文字列"), std::string::npos);
  EXPECT_NE(f.console.out.find("N            LINE             101\n"), std::string::npos) << "all 13 lines listed";
  EXPECT_EQ(f.s.settings.mFNO, 7);
  EXPECT_EQ(f.console.unread(), "9\n");
}

TEST(NameSearch, EndOfInputAtTheKeyPromptFailsWithIndexOutOfRange) {
  FakeSession f("");
  set_names(f.s.model, {"LINE"}, {});
  EXPECT_EQ(failure_of([&] { find_in_data(f.s, ""); }), "Index is out of range");
}

}  // namespace
}  // namespace orv::test
