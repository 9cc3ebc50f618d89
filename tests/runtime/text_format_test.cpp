// Numbers from the leading part of a text, 1-based sub-ranges, and formatted
// output with its non-finite forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>
#include <random>
#include <type_traits>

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

// Shows that a real is read to the same double as strtod reads it: shortest and
// 17-digit forms of random doubles, signs, exponents, and values beyond the range.
TEST(LeadingNumber, RealsAsStrtodReadsThem) {
  std::vector<std::string> texts = {"1e999", "-1e999", "1e-400", "2.2250738585072011e-308", "+0.1", "-0",
                                    "0.30000000000000004", "123456789012345678901234567890",
                                    // at and beyond the reach of the short form: 19 digits, 2^53, 10^±22
                                    "9007199254740992", "9007199254740993", "-9007199254740993e-3",
                                    "1234567890123456789", "0000000000000000000000001.5", "1e22", "1e23", "3e-22",
                                    "3e-23", "0.0000000000000000000012345", "0e999", "-0.000", "12.5e+1", "7E-0",
                                    "0.0155", "0.1169", "100.", ".5"};
  std::mt19937_64 random(20091001);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  for (int k = 0; k < 3000; ++k) {
    const double v = std::ldexp(mantissa(random), static_cast<int>(random() % 200) - 100);
    char text[64];
    std::snprintf(text, sizeof text, k % 2 ? "%.17g" : "%.5f", v);
    texts.push_back(text);
    std::snprintf(text, sizeof text, k % 2 ? "%.4g" : "%.9e", v);  // the short forms of data files
    texts.push_back(text);
  }
  // and numbers that the bytes after them end, as a token's separator or the
  // next byte of a field would
  for (const char* t : {"1.5e", "2.5e+", "3.e5x", "-0.25,", "7 8", "0.0616\n", "12.5E-3.4", "5e+-3"}) texts.push_back(t);
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    char* end = nullptr;
    const double expected = std::strtod(t.c_str(), &end);
    const double actual = leading_real(t);
    EXPECT_EQ(std::memcmp(&expected, &actual, sizeof expected), 0) << actual;
    const NumberAt<double> at = real_at(t.data(), t.data() + t.size());
    EXPECT_EQ(at.end, end) << "the byte after the number";
    EXPECT_EQ(at.fits, std::isfinite(expected));
  }
}

// Shows that an integer is read as strtoll reads it, then held at the 32-bit
// bounds, for every count of digits up to beyond the 19 of a 64-bit value, with
// leading zeros and bytes after the digits; integer_at ends where strtoll ends.
TEST(LeadingNumber, IntegersAsStrtollReadsThem) {
  std::vector<std::string> texts = {"2147483647", "2147483648",          "-2147483648", "-2147483649",
                                    "999999999999999999", "9999999999999999999", "18446744073709551617",
                                    "-0", "000000000000000000000000000007", "4294967296"};
  std::mt19937 random(20091002);
  for (int k = 0; k < 4000; ++k) {
    std::string t;
    if (random() % 4 == 0) t += "+-"[random() % 2];
    if (random() % 4 == 0) t += std::string(random() % 20, '0');
    const unsigned digits = 1 + random() % 22;
    for (unsigned i = 0; i < digits; ++i) t += static_cast<char>('0' + random() % 10);
    if (random() % 3 == 0) t += "x.e, \n"[random() % 6];
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    char* end = nullptr;
    const long long wide = std::strtoll(t.c_str(), &end, 10);  // held at 64 bits, still beyond 32
    const bool fits = wide >= std::numeric_limits<std::int32_t>::min() && wide <= std::numeric_limits<std::int32_t>::max();
    const auto held = static_cast<std::int32_t>(
        std::clamp<long long>(wide, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    EXPECT_EQ(leading_integer(t), held);
    EXPECT_EQ(checked_leading_integer(t), fits ? std::optional<std::int32_t>(held) : std::nullopt);
    const NumberAt<std::int32_t> at = integer_at(t.data(), t.data() + t.size());
    EXPECT_EQ(at.end, end) << "the byte after the digits";
    EXPECT_EQ(at.fits, fits);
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

std::string printf_of(const std::string& directive, double v) {
  char text[512];
  std::snprintf(text, sizeof text, directive.c_str(), v);
  return text;
}

// Shows that the conversions written without snprintf give its bytes: widths,
// the '-' flag, precisions, rounding of exact halves and of long fractions,
// negative zero, the largest and smallest doubles, and a NUL inside a text.
TEST(Format, AgreesWithPrintf) {
  std::vector<double> reals = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, -0.375, -0.0001, 1e-7, -123.456789,
                               2.675, 999999.999995, 9007199254740991.0, 9007199254740992.0, 1e22, 5e-324,
                               std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
  std::mt19937_64 random(20091001);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  for (int k = 0; k < 2000; ++k) reals.push_back(std::ldexp(mantissa(random), static_cast<int>(random() % 80) - 40));
  for (const char* directive :
       {"%f", "%10.5f", "%-10.5f", "%10.0f", "%6.1f", "%.0f", "%1.0f", "%.12f", "%.19f", "%.20f", "%F", "%3g"}) {
    const LineFormat line(directive);
    for (const double v : reals) {
      SCOPED_TRACE(std::string(directive) + " of " + printf_of("%.17g", v));
      ASSERT_EQ(format(directive, {v}), printf_of(directive, v));
      ASSERT_EQ(line({v}), printf_of(directive, v));
    }
  }
  for (const long long v : {0LL, -1LL, 7LL, 2147483647LL, -2147483648LL, std::numeric_limits<long long>::min()}) {
    for (const char* directive : {"%d", "%10d", "%-10d", "%2d", "%.3d"}) {
      SCOPED_TRACE(std::string(directive) + " of " + std::to_string(v));
      char text[64];
      std::snprintf(text, sizeof text, (std::string(directive).insert(std::string(directive).size() - 1, "ll")).c_str(), v);
      EXPECT_EQ(format(directive, {v}), text);
    }
  }
  const std::string with_nul("ab\0cd", 5);
  for (const char* directive : {"%s", "%10s", "%-10s", "%.1s", "%3s", "%1s"}) {
    for (const std::string& t : {std::string("NAME"), std::string(""), std::string("ノード"), with_nul}) {
      SCOPED_TRACE(std::string(directive) + " of " + t);
      char text[64];
      std::snprintf(text, sizeof text, directive, t.c_str());
      EXPECT_EQ(format(directive, {t}), text);
    }
  }
}

// printf's text of `directive` (a conversion without a length letter) of `v`,
// and the text of format() and of a LineFormat of it, which must be the same.
template <typename T>
void expect_as_printf(const std::string& directive, T v) {
  std::string c_directive = directive;
  if constexpr (std::is_integral_v<T>) c_directive.insert(c_directive.size() - 1, "ll");
  char text[512];
  std::snprintf(text, sizeof text, c_directive.c_str(), v);
  const LineFormat line(directive);
  ASSERT_EQ(format(directive, {v}), text) << directive << " of " << printf_of("%.17g", double(v));
  ASSERT_EQ(line({v}), text) << directive << " of " << printf_of("%.17g", double(v)) << " by a LineFormat";
}

// Random doubles over a wide range of magnitudes, with the values where the
// digit writing changes its way: zeros of either sign, denormals, the powers of
// two and ten about 2^-11, 2^53 and 2^64 (where |v|·10^P leaves 64 bits), the
// largest doubles, values that round to zero, and values whose digits fill a
// field or ten digits, or overflow them.
std::vector<double> test_reals(int count) {
  std::vector<double> reals = {0.0, -0.0, 5e-324, -5e-324, 2.2250738585072014e-308, 1e-300, -1e-20, -0.0004,
                               0.00048828125, 0.000488281249, 0.000488281251, 1.0, -1.0, 0.1, 0.2, 0.3, 9.5, 99.5,
                               9007199254740991.0, 9007199254740992.0, 9007199254740993.0, -9007199254740994.0,
                               1e15, 1e16, 1.8446744073709552e19, 1.8446744073709550e19, 1.8446744073709548e19,
                               9.223372036854775e18, 1.8446744073709552e13, 1.8446744073709550e13,
                               1.8446744073709552e12, 123456789.123456789, 1e22, 1e23,
                               // that fill a field of 10 to the byte, or just not
                               9999.99999, -9999.99999, 99999.99999, -999.99999, 999.999995, 0.000005, -0.000005,
                               99999.0, -99999.0, 999999999.0, 9999999999.0, -999999999.0, 99999999995.0,
                               std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
  std::mt19937_64 random(19950117);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  for (int k = 0; k < count; ++k) {
    reals.push_back(std::ldexp(mantissa(random), static_cast<int>(random() % 140) - 70));
  }
  for (int k = 0; k < count / 4; ++k) {  // values as data files and reports hold them: a few decimals
    const double decimals = std::pow(10.0, static_cast<double>(random() % 7));
    reals.push_back(std::round(mantissa(random) * 1e4 * decimals) / decimals);
  }
  return reals;
}

// Shows that %f gives printf's bytes in every width and precision that the
// tool's lines use, left and right aligned, and beyond them (a field wider than
// 64 bytes, more than 19 decimals) where the conversion goes another way.
TEST(Format, FixedAsPrintfInEveryWidthAndPrecision) {
  const std::vector<double> reals = test_reals(300);
  for (const char* flags : {"", "-"}) {
    for (const char* width : {"", "1", "2", "8", "10", "15", "31", "33", "64", "65"}) {
      for (const char* precision : {"", ".0", ".1", ".2", ".3", ".4", ".5", ".6", ".9", ".15", ".19", ".20"}) {
        const std::string directive = std::string("%") + flags + width + precision + "f";
        for (const double v : reals) expect_as_printf(directive, v);
      }
    }
  }
}

// Shows that %f rounds an exact half to even and a value a unit of the last
// place beside a half to the nearer side: the halves of P decimals are the odd
// multiples of 2^-(P+1), from below 2^-11 (P > 10) to beyond 2^64·10^-P; the
// data files' decimal texts with a 5 in the first digit dropped are not exact
// halves and round as their binary value lies.
TEST(Format, FixedRoundsHalvesToEvenAndNeighboursToTheNearer) {
  std::mt19937_64 random(20240229);
  for (int P = 0; P <= 19; ++P) {
    const std::string directive = "%10." + std::to_string(P) + "f";
    for (int k = 0; k < 300; ++k) {
      const int bits = k % 3 == 0 ? 4 : k % 3 == 1 ? 20 : 45;
      const auto odd = static_cast<double>((random() % (1ULL << bits)) * 2 + 1);
      const double half = std::ldexp(odd, -(P + 1)) * (k % 3 ? 1.0 : -1.0);
      for (const double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 2.0 * half)}) {
        expect_as_printf(directive, v);
      }
      char decimal[64];  // P digits after the point, then a 5
      std::snprintf(decimal, sizeof decimal, "%llu.%.*llu5", static_cast<unsigned long long>(random() % 100000), P,
                    static_cast<unsigned long long>(random() % static_cast<std::uint64_t>(std::pow(10.0, P))));
      expect_as_printf(directive, std::strtod(decimal, nullptr));
      expect_as_printf(directive, -std::strtod(decimal, nullptr));
    }
  }
}

// Shows that whole numbers go through %d as printf writes them, the lowest
// values included, that a real given to %d is truncated toward zero, and that
// an integer given to %f or %g is written as its double.
TEST(Format, IntegersAsPrintf) {
  const long long values[] = {0, 1, -1, 9, 10, -10, 99, 100, 123456789, -123456789, 2147483647, -2147483647 - 1,
                              4294967296LL, 999999999999999999LL, 1000000000000000000LL,
                              std::numeric_limits<long long>::max(), std::numeric_limits<long long>::min()};
  for (const long long v : values) {
    for (const char* directive : {"%d", "%i", "%1d", "%2d", "%10d", "%-10d", "%20d", "%-21d", "%64d", "%70d"}) {
      expect_as_printf(directive, v);
    }
  }
  for (long long v = 1; v > 0 && v < std::numeric_limits<long long>::max() / 3; v *= 3) {  // every digit count
    expect_as_printf("%10d", v);
    expect_as_printf("%-10d", -v);
    expect_as_printf("%d", v - 1);
  }
  struct RealCase {
    double v;
    const char* expected;
  } reals[] = {{2.9, "   2"}, {-2.9, "  -2"}, {-0.5, "   0"}, {-0.0, "   0"}, {1e15 + 0.5, "1000000000000000"}};
  for (const RealCase& c : reals) EXPECT_EQ(format("%4d", {c.v}), c.expected) << c.v;
  EXPECT_EQ(LineFormat("%2d|")({2.0}), " 2|") << "the echo's circuits, a real, in %2d";
  for (const long long v : values) {
    for (const char* directive : {"%10.0f", "%-12.3f", "%f", "%g", "%12G"}) {
      char text[512];
      std::snprintf(text, sizeof text, directive, static_cast<double>(v));
      EXPECT_EQ(format(directive, {v}), text) << directive << " of " << v;
    }
  }
}

// Shows that %g and %G give printf's bytes: whole numbers below 10^P (written
// as their digits), and at and beyond it, fractions and non-finite values,
// which go another way.
TEST(Format, ShortestAsPrintf) {
  std::vector<double> reals = test_reals(200);
  for (const double v : {0.0, -0.0, 1.0, -1.0, 7.0, 10.0, 275.0, 13659.0, 99999.0, 999999.0, 1000000.0,
                         -1000000.0, 1234567.0, 1e15, 99999999999999999.0, 1e17, 1e18, 0.5, 2.5, 1e-5}) {
    reals.push_back(v);
  }
  for (int k = 1; k < 1000000000; k *= 7) reals.push_back(static_cast<double>(k));
  for (const char* directive : {"%g", "%G", "%3g", "%-15G", "%10.0g", "%.1g", "%.2g", "%.10g", "%.17g", "%.18g",
                                "%20.17G", "%-6g", "%70g"}) {
    for (const double v : reals) expect_as_printf(directive, v);
  }
}

// Shows that a format read once gives format()'s text for every row of a table,
// appended after what the text holds, with its argument errors.
TEST(LineFormat, RowsEqualFormat) {
  const char* const row = "B %10d %-6s|%2d %10.5f %10.0f %6.1f(%%) %s\n";
  const LineFormat line(row);
  std::mt19937_64 random(20091001);
  std::uniform_real_distribution<double> real(-2000.0, 2000.0);
  std::string table = "head\n", expected = "head\n";
  for (int k = 0; k < 500; ++k) {
    const long long number = static_cast<long long>(random() % 200000) - 100000;
    const double a = real(random), b = std::ldexp(real(random), static_cast<int>(random() % 60) - 30);
    const std::string name(static_cast<size_t>(random() % 300), 'x');  // beyond the 256 bytes held on the stack
    line.append_to(table, {number, "ab", a, a, b, 100.0 * b, name});
    expected += format(row, {number, "ab", a, a, b, 100.0 * b, name});
  }
  EXPECT_EQ(table, expected);
  EXPECT_EQ(LineFormat("%%%d%%")({5}), "%5%");
  EXPECT_EQ(LineFormat("")({}), "");
  EXPECT_THROW(line({1}), std::logic_error) << "fewer values than conversions";
  EXPECT_THROW(LineFormat("%d")({1, 2}), std::logic_error) << "more values than conversions";
  EXPECT_THROW(LineFormat("%d")({"x"}), std::logic_error) << "a text for %d";
  EXPECT_THROW(LineFormat("%10"), std::logic_error) << "an unfinished conversion, found when the format is read";
}

}  // namespace
}  // namespace orv
