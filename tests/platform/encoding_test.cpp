// The CP932 <-> UTF-8 conversion of the terminal console.
#include <gtest/gtest.h>

#include "platform/encoding.h"

namespace orv {
namespace {

// "引数" in CP932 and in UTF-8, as bytes (the test's own literals are CP932).
const std::string kCp932 = "\x88\xf8\x90\x94";
const std::string kUtf8 = "\xe5\xbc\x95\xe6\x95\xb0";

// Shows that one converter serves call after call, each from the initial state,
// and passes on a byte it cannot convert.
TEST(TextConverter, ConvertsCallAfterCall) {
  TextConverter to_utf8("UTF-8", "CP932");
  for (int call = 0; call < 3; ++call) EXPECT_EQ(to_utf8.convert("A" + kCp932 + "\n"), "A" + kUtf8 + "\n");
  EXPECT_EQ(to_utf8.convert("\xa0z"), "\xa0z");  // 0xA0 is no CP932 character
  TextConverter to_cp932("CP932", "UTF-8");
  EXPECT_EQ(to_cp932.convert(kUtf8), kCp932);
  EXPECT_EQ(to_cp932.convert(std::string(3000, 'x') + kUtf8), std::string(3000, 'x') + kCp932);
}

TEST(TextConverter, CompletePrefixLeavesALoneLeadByte) {
  struct Case {
    std::string text;
    size_t expected;
    const char* why;
  } cases[] = {
      {"ab", 2, "single bytes only"},
      {kCp932, 4, "two whole double-byte characters"},
      {kCp932.substr(0, 3), 2, "a lead byte at the end waits for its second byte"},
      {"a\x88", 1, "a lone lead byte after a single byte"},
      {"\x88\x81", 2, "a trail byte in the lead range is still a trail byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(complete_cp932_prefix(c.text), c.expected);
  }
}

}  // namespace
}  // namespace orv
