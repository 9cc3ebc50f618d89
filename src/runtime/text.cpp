// s(a:b) with the facility's index rules; text-to-number by leading part.
#include "runtime/text.h"

#include <algorithm>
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

namespace {

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

constexpr long long kLowest = std::numeric_limits<std::int32_t>::min();
constexpr long long kHighest = std::numeric_limits<std::int32_t>::max();

const char* after_white_space(const char* p, const char* last) {
  while (p != last && is_white_space(*p)) ++p;
  return p;
}

// The digits from p on, as far as they go, into m (m·10 + d for each; m wraps
// beyond 19 digits, which the callers then do not use); returns the first byte
// after them.
const char* gather_digits(const char* p, const char* last, std::uint64_t& m) {
  for (; p != last; ++p) {
    const unsigned d = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (d > 9) break;
    m = m * 10 + d;
  }
  return p;
}

// The real of [start, end), the bytes that real_at checked, when it is not
// short: from_chars rounds as strtod does, and a value beyond the range of
// double takes strtod's answer (an infinity, or a denormal or zero). Only the
// checked bytes are converted, so no hexadecimal, "inf" or "nan".
[[gnu::noinline]] double long_decimal(const char* start, const char* end) {
  const char* first = start;
  if (*first == '+') ++first;  // from_chars takes '-' only
  double value = 0.0;
  if (std::from_chars(first, end, value).ec == std::errc::result_out_of_range) {
    value = std::strtod(std::string(start, end).c_str(), nullptr);
  }
  return value;
}

}  // namespace

NumberAt<std::int32_t> integer_at(const char* p, const char* last) {
  bool negative = false;
  if (p != last && (*p == '+' || *p == '-')) negative = *p++ == '-';
  std::uint64_t m = 0;
  const char* const digits = p;
  p = gather_digits(p, last, m);
  // Of at most 18 digits m is exact. Beyond, the magnitude is held just beyond
  // the 32-bit range, so that a value out of range stays out of range.
  constexpr long long kBeyond = -kLowest + 1;
  long long value = static_cast<long long>(m);
  if (p - digits > 18) {
    value = 0;
    for (const char* d = digits; d != p; ++d) value = std::min(value * 10 + (*d - '0'), kBeyond);
  }
  if (negative) value = -value;
  const bool fits = value >= kLowest && value <= kHighest;
  return {static_cast<std::int32_t>(value < kLowest ? kLowest : value > kHighest ? kHighest : value), fits, p};
}

NumberAt<double> real_at(const char* p, const char* last) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* const start = p;
  bool negative = false;
  if (p != last && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // The digits are gathered as m·10^exponent in the same pass that checks them,
  // leading zeros left out of m and of the count of significant digits.
  std::uint64_t m = 0;
  const char* const integer_digits = p;
  while (p != last && *p == '0') ++p;
  const char* significant_from = p;
  p = gather_digits(p, last, m);
  long digits = p - integer_digits;
  long significant = p - significant_from;
  long exponent = 0;
  if (p != last && *p == '.') {
    const char* const fraction = ++p;
    if (significant == 0) {
      while (p != last && *p == '0') ++p;
      significant_from = p;
    } else {
      significant_from = fraction;
    }
    p = gather_digits(p, last, m);
    digits += p - fraction;
    significant += p - significant_from;
    exponent = -(p - fraction);
  }
  if (digits == 0) return {0.0, true, p};
  const char* end = p;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    bool below = false;
    if (q != last && (*q == '+' || *q == '-')) below = *q++ == '-';
    long e = 0;
    for (; q != last && is_digit(*q); ++q) {
      if (e < 100000) e = e * 10 + (*q - '0');  // far beyond any double's exponent; held there
      end = q + 1;
    }
    if (end != p) exponent += below ? -e : e;
  }
  // A number of a data file has a few digits. Of at most 19 significant digits,
  // as m·10^e with m ≤ 2^53 and |e| ≤ 22, both m and 10^e are exact doubles, and
  // the one rounded product or quotient is the nearest double, as from_chars
  // gives it. Zero is zero whatever its exponent.
  auto with_sign = [&](double magnitude) { return NumberAt<double>{negative ? -magnitude : magnitude, true, end}; };
  if (significant <= 19 && m <= (1ULL << 53)) {
    if (m == 0) return with_sign(0.0);
    if (exponent >= 0 && exponent <= 22) return with_sign(static_cast<double>(m) * kPowers[exponent]);
    if (exponent < 0 && exponent >= -22) return with_sign(static_cast<double>(m) / kPowers[-exponent]);
  }
  const double value = long_decimal(start, end);
  return {value, std::isfinite(value), end};
}

std::int32_t leading_integer(std::string_view text) {
  const char* const last = text.data() + text.size();
  return integer_at(after_white_space(text.data(), last), last).value;
}

std::optional<std::int32_t> checked_leading_integer(std::string_view text) {
  const char* const last = text.data() + text.size();
  const NumberAt<std::int32_t> number = integer_at(after_white_space(text.data(), last), last);
  if (!number.fits) return std::nullopt;
  return number.value;
}

double leading_real(std::string_view text) {
  const char* const last = text.data() + text.size();
  return real_at(after_white_space(text.data(), last), last).value;
}

std::optional<double> checked_leading_real(std::string_view text) {
  const char* const last = text.data() + text.size();
  const NumberAt<double> number = real_at(after_white_space(text.data(), last), last);
  if (!number.fits) return std::nullopt;
  return number.value;
}

}  // namespace orv
