// Numbers from the leading part of a text, 1-based sub-ranges, and formatted
// output with its non-finite forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "runtime/failure.h"
#include "runtime/format.h"
#include "runtime/text.h"
#include "runtime/text_file.h"
#include "support/fake_platform.h"

namespace orv {
namespace {

TEST(LeadingNumber, IntegersByTheirLeadingPart) {
  struct Case {
    const char* text;
    int expected;
    const char* why;
  } cases[] = {
      {"12", 12, "plain digits"},
      {"   12abc", 12, "white space skipped, digits up to the first other byte"},
      {"\t-7", -7, "tab skipped, minus sign"},
      {"+5", 5, "plus sign"},
      {"007", 7, "leading zeros"},
      {"3.9", 3, "an integer stops at the point"},
      {"abc", 0, "no number gives 0"},
      {"", 0, "empty text gives 0"},
      {"-", 0, "a sign alone gives 0"},
      {"- 5", 0, "a blank after the sign ends the number"},
      {"99999999999", std::numeric_limits<int>::max(), "held at the 32-bit bound"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(leading_integer(c.text), c.expected);
  }
}

TEST(LeadingNumber, RealsByTheirLeadingPart) {
  struct Case {
    const char* text;
    double expected;
    const char* why;
  } cases[] = {
      {"0.25", 0.25, "decimal point"},
      {"  -1.5e2x", -150.0, "sign, exponent, trailing bytes ignored"},
      {"1E-3", 0.001, "upper-case exponent with sign"},
      {"2.", 2.0, "point without decimals"},
      {".5", 0.5, "decimals without integer digits"},
      {"1e", 1.0, "an exponent without digits is not part of the number"},
      {"1.2.3", 1.2, "a second point ends the number"},
      {"inf", 0.0, "no words for infinity"},
      {"0x10", 0.0, "no hexadecimal"},
      {"", 0.0, "no number gives 0"},
      {"-", 0.0, "a sign alone gives 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_DOUBLE_EQ(leading_real(c.text), c.expected);
  }
}

// Shows that the checked forms give the same values within range, and nothing for
// what the plain forms would hold at a bound or turn into an infinity.
TEST(LeadingNumber, CheckedFormsRefuseWhatDoesNotFit) {
  struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> expected;
    const char* why;
  } integers[] = {
      {" 12x", 12, "within range: the plain value"},
      {"2147483647", 2147483647, "the highest 32-bit value"},
      {"-2147483648", -2147483647 - 1, "the lowest 32-bit value"},
      {"2147483648", std::nullopt, "one above the range"},
      {"-2147483649", std::nullopt, "one below the range"},
      {"99999999999", std::nullopt, "the plain form holds it at 2147483647"},
      {"000000000000000000012", 12, "leading zeros do not count as size"},
      {"abc", 0, "no number is 0, as in the plain form"},
  };
  for (const IntegerCase& c : integers) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(checked_leading_integer(c.text), c.expected);
  }
  EXPECT_EQ(leading_integer("-99999999999"), -2147483647 - 1) << "the plain form holds it at the lower bound";

  struct RealCase {
    const char* text;
    std::optional<double> expected;
    const char* why;
  } reals[] = {
      {"1.5e2", 150.0, "finite: the plain value"},
      {"1e308", 1e308, "large but finite"},
      {"1e999", std::nullopt, "beyond a double: an infinity"},
      {"-1e999", std::nullopt, "beyond a double, negative"},
      {"1e-999", 0.0, "below a double's smallest: 0, finite"},
      {"inf", 0.0, "no words for infinity: no number, 0"},
  };
  for (const RealCase& c : reals) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(checked_leading_real(c.text), c.expected);
  }
}

TEST(ByteRange, InclusiveOneBasedRangesFailLikeTheIndexChecks) {
  const std::string s = "ABCDE";
  EXPECT_EQ(byte_range(s, 2, 4, "str"), "BCD");
  EXPECT_EQ(byte_range(s, 1, 5, "str"), "ABCDE");
  EXPECT_EQ(byte_range(s, 6, 5, "str"), "") << "a = b + 1 is the empty string";
  EXPECT_EQ(byte_range(s, 3, 2, "str"), "");
  EXPECT_EQ(test::failure_of([&] { byte_range(s, 4, 6, "str"); }), msg::kIndexOutOfRange)
      << "b past the last byte";
  EXPECT_EQ(test::failure_of([&] { byte_range(s, 4, 2, "str"); }), msg::kNotSuitableIndex) << "a > b + 1";
  EXPECT_EQ(test::failure_of([&] { byte_range(s, 0, 2, "str"); }), msg::kIndexOutOfRange) << "a below 1";
}

TEST(RuntimeFailure, ReportNamesOperationAndOperands) {
  try {
    byte_range("ABC", 2, 9, "str");
    FAIL();
  } catch (const RuntimeFailure& f) {
    EXPECT_EQ(f.report(), "Error: Index is out of range\n  in substring (2:9)\n  operand str [1 x 3]\n");
  }
}

TEST(RuntimeFailure, SourceLineAfterTheOperandsTheFirstKept) {
  try {
    byte_range("ABC", 2, 9, "str");
    FAIL();
  } catch (RuntimeFailure& f) {
    f.name_source_line("line 6: G3 short\n");
    f.name_source_line("line 5: G1 card\n");
    EXPECT_EQ(f.report(),
              "Error: Index is out of range\n  in substring (2:9)\n  operand str [1 x 3]\nline 6: G3 short\n");
  }
}

TEST(TextLines, LineNumbersCountLineEndsNotPieces) {
  // Line 2 is longer than 1023 bytes: both its pieces are line 2.
  TextLines lines = TextLines::from_text("a\r\n" + std::string(1500, 'x') + "\nlast");
  std::string line;
  std::vector<long> numbers;
  while (lines.next(line)) numbers.push_back(lines.line_number());
  EXPECT_EQ(numbers, (std::vector<long>{1, 2, 2, 3}));
}

TEST(Format, NonFiniteRealsAsSignedWords) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(format("%6.3f", {inf}), "  +INF");
  EXPECT_EQ(format("%6.3f", {-inf}), "  -INF");
  EXPECT_EQ(format("%-6g|", {nan}), "+NAN  |");
  EXPECT_EQ(format("%f", {-nan}), "-NAN");
  EXPECT_EQ(format("%10.0f-%10.0f", {12, -3.0}), "        12-        -3") << "integers serve real conversions";
  EXPECT_EQ(format("%d %s %%", {7.9, "x"}), "7 x %") << "reals are truncated for %d";
  EXPECT_THROW(format("%d", {"text"}), std::logic_error);
  EXPECT_THROW(format("%d %d", {1}), std::logic_error);
}

}  // namespace
}  // namespace orv
