// s(a:b) with the facility's index rules; text-to-number by leading part.
#include "runtime/text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "runtime/failure.h"

namespace orv {

std::string_view byte_range(std::string_view s, long a, long b, std::string_view name) {
  const long length = static_cast<long>(s.size());
  const std::string where =
      "substring (" + std::to_string(a) + ":" + std::to_string(b) + ")";
  if (a < 1 || b > length) {
    runtime_failure(msg::kIndexOutOfRange, where, {{std::string(name), 1, length}});
  }
  if (a > b + 1) {
    runtime_failure(msg::kNotSuitableIndex, where, {{std::string(name), 1, length}});
  }
  return s.substr(static_cast<size_t>(a - 1), static_cast<size_t>(b - a + 1));
}

bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static bool is_digit(char c) { return c >= '0' && c <= '9'; }

namespace {

constexpr long long kLowest = std::numeric_limits<std::int32_t>::min();
constexpr long long kHighest = std::numeric_limits<std::int32_t>::max();

// The leading integer with its sign, its magnitude held just beyond the 32-bit
// range, so that a value out of range stays out of range without overflowing.
long long wide_leading_integer(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && is_white_space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr long long kBeyond = -kLowest + 1;
  long long value = 0;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > kBeyond) value = kBeyond;
  }
  return negative ? -value : value;
}

// A number of a data file has a few digits. Of at most 19 significant digits, as
// m·10^e with m ≤ 2^53 and |e| ≤ 22, both m and 10^e are exact doubles, and the
// one rounded product or quotient is the nearest double, as from_chars gives it.
// `number` is checked already: sign, digits with one point, an exponent.
std::optional<double> short_decimal(std::string_view number) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* p = number.data();
  const char* const last = p + number.size();
  bool negative = false;
  if (p != last && (*p == '+' || *p == '-')) negative = *p++ == '-';
  std::uint64_t m = 0;
  int significant = 0, exponent = 0;
  bool point = false;
  for (; p != last && (is_digit(*p) || (*p == '.' && !point)); ++p) {
    if (*p == '.') {
      point = true;
      continue;
    }
    if (m != 0 || *p != '0') {
      if (++significant > 19) return std::nullopt;
      m = m * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    if (point) --exponent;
  }
  if (p != last) {  // the exponent
    ++p;
    bool below = false;
    if (*p == '+' || *p == '-') below = *p++ == '-';
    int e = 0;
    for (; p != last; ++p) {
      if (e > 10000) return std::nullopt;
      e = e * 10 + (*p - '0');
    }
    exponent += below ? -e : e;
  }
  if (m > (1ULL << 53)) return std::nullopt;
  double value = 0.0;
  if (m == 0) {
    value = 0.0;
  } else if (exponent >= 0 && exponent <= 22) {
    value = static_cast<double>(m) * kPowers[exponent];
  } else if (exponent < 0 && exponent >= -22) {
    value = static_cast<double>(m) / kPowers[-exponent];
  } else {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

std::int32_t leading_integer(std::string_view text) {
  const long long value = wide_leading_integer(text);
  return static_cast<std::int32_t>(value < kLowest ? kLowest : value > kHighest ? kHighest : value);
}

std::optional<std::int32_t> checked_leading_integer(std::string_view text) {
  const long long value = wide_leading_integer(text);
  if (value < kLowest || value > kHighest) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

double leading_real(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && is_white_space(text[i])) ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    size_t exponent_digits = 0;
    while (j < text.size() && is_digit(text[j])) ++j, ++exponent_digits;
    if (exponent_digits > 0) end = j;
  }
  // Only the bytes checked above are converted, so no hexadecimal, "inf" or
  // "nan". from_chars rounds as strtod does; a value beyond the range of double
  // takes strtod's answer (an infinity, or a denormal or zero).
  if (const std::optional<double> quick = short_decimal(text.substr(start, end - start))) return *quick;
  const char* first = text.data() + start;
  if (*first == '+') ++first;  // from_chars takes '-' only
  double value = 0.0;
  if (std::from_chars(first, text.data() + end, value).ec == std::errc::result_out_of_range) {
    const std::string number(text.substr(start, end - start));
    return std::strtod(number.c_str(), nullptr);
  }
  return value;
}

std::optional<double> checked_leading_real(std::string_view text) {
  const double value = leading_real(text);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace orv
