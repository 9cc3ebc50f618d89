// Byte strings as the readers use them: inclusive 1-based sub-ranges that fail
// like the facility's index checks, and numbers taken from the leading part of
// a text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orv {

/// Bytes a to b of `s`, both 1-based and inclusive. Fails with "Index is out of
/// range" when a < 1 or b lies past the last byte, with "Not a suitable index"
/// when a > b + 1; a = b + 1 gives the empty string. `name` is the variable's
/// name in the failure message.
std::string_view byte_range(std::string_view s, long a, long b, std::string_view name);

/// Integer at the start of `text`: leading white space skipped, an optional sign,
/// then decimal digits up to the first other byte. No digits give 0; a value
/// beyond 32 bits is held at the nearest 32-bit bound.
std::int32_t leading_integer(std::string_view text);

/// Real at the start of `text`: leading white space, an optional sign, digits
/// with an optional '.', an optional exponent after 'e' or 'E'. No number gives 0.
double leading_real(std::string_view text);

/// leading_integer's value, or nothing when its digits lie beyond the 32-bit
/// range (99999999999), which leading_integer holds at the nearest bound.
std::optional<std::int32_t> checked_leading_integer(std::string_view text);

/// leading_real's value, or nothing when it is not finite (an exponent beyond
/// the range of a double: 1e999).
std::optional<double> checked_leading_real(std::string_view text);

/// A number read where it starts: its value as leading_integer or leading_real
/// gives it, whether it fits (an integer within 32 bits, a finite real: the
/// checked forms' test), and the first byte after the bytes it was read from.
template <class T>
struct NumberAt {
  T value;
  bool fits;
  const char* end;
};

/// The integer that starts at `first`, in [first, last): an optional sign and
/// digits, no white space skipped (the leading forms skip it first).
NumberAt<std::int32_t> integer_at(const char* first, const char* last);

/// The real that starts at `first`, in [first, last), no white space skipped.
NumberAt<double> real_at(const char* first, const char* last);

/// True for the bytes the number conversions skip as white space: ' ', '\t',
/// '\n', '\v', '\f', '\r'.
inline bool is_white_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace orv
