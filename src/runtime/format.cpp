// printf conversions, non-finite reals as text. The conversions the tool's lines
// use (%d, %f, %g and %s, with a width, a precision and the '-' flag at most) are
// written here directly, with printf's digits; anything else goes through
// snprintf. Loading a network formats every record of it and a report a row for
// every node and branch, so this is a hot path: LineFormat reads a row's format
// once for the whole table and decides there how each conversion is written; a
// number's digits come one multiplication for each one or two of them, and a
// short number's field goes into the line in one move, without a branch on its
// digits.
#include "runtime/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace orv {

namespace {

using Conversion = LineFormat::Conversion;
using Path = LineFormat::Path;
using Piece = LineFormat::Piece;

template <typename T>
std::string snprintf_one(const std::string& directive, T value) {
  char small[128];
  int n = std::snprintf(small, sizeof small, directive.c_str(), value);
  if (n < 0) throw std::logic_error("bad format conversion " + directive);
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::vector<char> big(static_cast<size_t>(n) + 1);
  std::snprintf(big.data(), big.size(), directive.c_str(), value);
  return std::string(big.data(), static_cast<size_t>(n));
}

using Wide = unsigned __int128;

constexpr std::uint64_t kPowers[] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL,
                                     10000000ULL, 100000000ULL, 1000000000ULL, 10000000000ULL,
                                     100000000000ULL, 1000000000000ULL, 10000000000000ULL,
                                     100000000000000ULL, 1000000000000000ULL, 10000000000000000ULL,
                                     100000000000000000ULL, 1000000000000000000ULL,
                                     10000000000000000000ULL};

// The conversions written directly: a field of at most kMaxWidth bytes, %f with
// at most kMaxFixedPrecision decimals, %g with at most kMaxShortestPrecision
// significant digits. A number's field then fits in kNumberRoom bytes: at most
// kMaxWidth, or a sign, 20 digits, the point and the decimals' leading zeros.
constexpr int kMaxWidth = 64;
constexpr int kMaxFixedPrecision = 19;
constexpr int kMaxShortestPrecision = 17;
constexpr size_t kNumberRoom = 96;
constexpr size_t kBlankRun = 32;
constexpr char kBlanks[kBlankRun + 1] = "                                ";

// The pieces of a line are a few bytes each: two copies of a fixed size that
// overlap in the middle beat a call of memcpy.
inline void copy_bytes(char* to, const char* from, size_t count) {
  if (count >= 16 && count <= 32) {
    std::memcpy(to, from, 16);
    std::memcpy(to + count - 16, from + count - 16, 16);
  } else if (count >= 8 && count < 16) {
    std::memcpy(to, from, 8);
    std::memcpy(to + count - 8, from + count - 8, 8);
  } else if (count >= 4 && count < 8) {
    std::memcpy(to, from, 4);
    std::memcpy(to + count - 4, from + count - 4, 4);
  } else if (count > 32) {
    std::memcpy(to, from, count);
  } else {
    for (size_t k = 0; k < count; ++k) to[k] = from[k];
  }
}

// Blanks over a field's first `width` bytes; `at` has room for at least
// kBlankRun bytes, which a narrow field takes in one fixed-size move (the digits
// are written over the surplus).
inline void blank_field(char* at, int width) {
  if (width <= static_cast<int>(kBlankRun)) {
    std::memcpy(at, kBlanks, kBlankRun);
  } else {
    std::memset(at, ' ', static_cast<size_t>(width));
  }
}

// The formatted text, gathered on the stack and appended to the caller's string
// in pieces of up to kSize bytes. The writers take room() for the most they may
// write, write there and say how much they wrote.
class Text {
 public:
  static constexpr size_t kSize = 512;

  explicit Text(std::string& target) : target_(target) {}
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  ~Text() { spill(); }
  /// Room for `count` bytes after what is held; `count` ≤ kSize.
  char* room(size_t count) {
    if (count > kSize - size_) spill();
    return buffer_ + size_;
  }
  void wrote(size_t count) { size_ += count; }
  /// A piece's literal: one move of 16 bytes when it has no more.
  void append_literal(const Piece& piece) {
    if (piece.literal.size() > sizeof piece.head) {
      append(piece.literal);
      return;
    }
    std::memcpy(room(sizeof piece.head), piece.head, sizeof piece.head);
    size_ += piece.literal.size();
  }
  void append(std::string_view text) {
    if (text.size() > kSize - size_) spill();
    if (text.size() > kSize) {
      target_.append(text);
    } else {
      copy_bytes(buffer_ + size_, text.data(), text.size());
      size_ += text.size();
    }
  }
  /// `text` in a field of `width` bytes: blanks before it, or after it when `left`.
  void append_padded(std::string_view text, int width, bool left) {
    const size_t pad = static_cast<int>(text.size()) < width ? static_cast<size_t>(width) - text.size() : 0;
    if (!left) blanks(pad);
    append(text);
    if (left) blanks(pad);
  }
  void spill() {
    target_.append(buffer_, size_);
    size_ = 0;
  }

 private:
  void blanks(size_t count) {
    while (count > 0) {
      const size_t n = std::min(count, kBlankRun);
      append(std::string_view(kBlanks, n));
      count -= n;
    }
  }
  std::string& target_;
  char buffer_[kSize];
  size_t size_ = 0;
};

// Pairs of decimal digits, "00" to "99": two digits for one division.
struct DigitPairs {
  char text[200];
  constexpr DigitPairs() : text() {
    for (int i = 0; i < 100; ++i) {
      text[2 * i] = static_cast<char>('0' + i / 10);
      text[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr DigitPairs kPairs;

// The last `count` decimal digits of `value`, zeros before it where it has
// fewer, written right to left before `end`; `value` keeps the digits before
// them. Gives the first byte written.
inline char* digits_before(char* end, std::uint64_t& value, int count) {
  for (; count >= 2; count -= 2) {
    end -= 2;
    std::memcpy(end, kPairs.text + 2 * (value % 100), 2);
    value /= 100;
  }
  if (count == 1) {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return end;
}

// ⌈2^64 / 10^(n-1)⌉ for n = 2 to 10 digits.
struct DigitScales {
  std::uint64_t of[11];
  constexpr DigitScales() : of() {
    for (int n = 2; n <= 10; ++n) of[n] = ~0ULL / kPowers[n - 1] + 1;  // 10^(n-1) does not divide 2^64
  }
};
constexpr DigitScales kDigitScales;

// The decimal digits of x < 10^n, 1 ≤ n ≤ 10, from the first, zeros before it
// included, at one multiplication for one or two digits. x·⌈2^64/10^(n-1)⌉ is
// x/10^(n-1) in 64.64 fixed point: the first digit in the high word, the rest as
// a binary fraction in the low word, whose product by 10 or 100 brings the next
// digit or two up into its high word. The scale rounded up adds less than
// x·2^-64 < 10^n·2^-64, which for n ≤ 10 stays below 10^-(n-1), the spacing of
// the values that x/10^(n-1) can take; each product scales both alike, so no
// digit comes out one too high.
class DigitsFromFirst {
 public:
  DigitsFromFirst(std::uint64_t x, int n) {
    if (n == 1) {
      first_ = x;
      return;
    }
    const Wide y = static_cast<Wide>(x) * kDigitScales.of[n];
    first_ = static_cast<std::uint64_t>(y >> 64);
    rest_ = static_cast<std::uint64_t>(y);
  }
  char* first(char* at) const {
    *at = static_cast<char>('0' + first_);
    return at + 1;
  }
  /// The digits of a binary fraction `rest` (the low word of such a product).
  static DigitsFromFirst of_fraction(std::uint64_t rest) {
    DigitsFromFirst digits(0, 1);
    digits.rest_ = rest;
    return digits;
  }
  /// The next `count` digits at `at`; gives the byte after them.
  char* next(char* at, int count) {
    for (; count >= 2; count -= 2, at += 2) {
      const Wide y = static_cast<Wide>(rest_) * 100;
      std::memcpy(at, kPairs.text + 2 * static_cast<size_t>(y >> 64), 2);
      rest_ = static_cast<std::uint64_t>(y);
    }
    if (count == 1) {
      const Wide y = static_cast<Wide>(rest_) * 10;
      *at++ = static_cast<char>('0' + static_cast<int>(y >> 64));
      rest_ = static_cast<std::uint64_t>(y);
    }
    return at;
  }

 private:
  std::uint64_t first_ = 0;
  std::uint64_t rest_ = 0;
};

// x < 10^(whole + decimals) at `at` as `whole` digits, then when `decimals` > 0
// a point and that many digits.
inline void put_digits(char* at, std::uint64_t x, int whole, int decimals) {
  if (whole + decimals <= 10) {
    DigitsFromFirst digits(x, whole + decimals);
    at = digits.next(digits.first(at), whole - 1);
    if (decimals > 0) {
      *at++ = '.';
      digits.next(at, decimals);
    }
    return;
  }
  char* p = at + whole + (decimals > 0 ? decimals + 1 : 0);  // a long number, right to left
  if (decimals > 0) {
    p = digits_before(p, x, decimals);
    *--p = '.';
  }
  digits_before(p, x, whole);
}

// The number of decimal digits of `value` (1 for 0). Of b bits, it has
// ⌊b·log10 2⌋ or one more digits; 1233/4096 is log10 2 closely enough for
// every b ≤ 64.
inline int digit_count(std::uint64_t value) {
  value |= 1;
  const int bits = 64 - __builtin_clzll(value);
  const int guess = (bits * 1233) >> 12;
  return guess + (value >= kPowers[guess] ? 1 : 0);
}

// |v|·10^P rounded to the nearest integer, a tie to even, as printf rounds the
// exact value: |v| = m·2^-shift with m < 2^53 taken from the bits of the double
// (a denormal has no hidden bit), so |v|·10^P = m·10^P·2^-shift, an exact
// product below 2^117 shifted right with the bits shifted out as the remainder.
// False when the result is 2^64 or more, or `v` is not finite. P ≤ 19.
inline bool scaled_integer(double v, int P, std::uint64_t& q) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t m = bits & ((1ULL << 52) - 1);
  if (biased != 0) m |= 1ULL << 52;
  const int shift = 1075 - (biased != 0 ? biased : 1);
  const Wide scaled = static_cast<Wide>(m) * kPowers[P];
  if (shift <= 0) {  // an integer (an infinity or a NaN has the largest exponent, out of reach)
    const int up = -shift;
    if (up >= 64 || (scaled >> (64 - up)) != 0) return false;
    q = static_cast<std::uint64_t>(scaled) << up;
    return true;
  }
  if (shift < 64) {  // |v| ≥ 2^-11: the quotient and the remainder in 64-bit words
    const auto high = static_cast<std::uint64_t>(scaled >> 64), low = static_cast<std::uint64_t>(scaled);
    if ((high >> shift) != 0) return false;
    std::uint64_t whole = (low >> shift) | (high << (64 - shift));
    const std::uint64_t rest = low & ((1ULL << shift) - 1), half = 1ULL << (shift - 1);
    // Rounded without a branch on the digits: which way a value goes is a toss.
    const std::uint64_t up =
        (static_cast<std::uint64_t>(rest > half) | (static_cast<std::uint64_t>(rest == half) & whole)) & 1;
    if (whole == ~0ULL && up != 0) return false;  // no double comes here, but the sum must not wrap
    q = whole + up;
    return true;
  }
  if (shift >= 118) {  // below 2^117·2^-118: less than a half
    q = 0;
    return true;
  }
  Wide whole = scaled >> shift;
  const Wide rest = scaled - (whole << shift), half = static_cast<Wide>(1) << (shift - 1);
  if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
  if ((whole >> 64) != 0) return false;
  q = static_cast<std::uint64_t>(whole);
  return true;
}

// put_number's way for a number of at most ten digits in a field of at most
// kShortField bytes, the numbers of the tool's tables. Whatever the value, the
// ten digits of its whole part, zeros before it included, go into a small text
// between blanks, then the point and the decimals; one move of blanks turns the
// zeros before the first digit shown into blanks, the sign goes before it, and
// one move of 32 bytes takes the field out (with blanks after it). The
// branches depend on the conversion, not on the value's digits.
constexpr std::uint64_t kTenDigits = 10000000000ULL;
constexpr int kShortField = 26;

[[gnu::always_inline]] inline size_t put_short_number(char* at, bool negative, std::uint64_t magnitude, int digits,
                                                      int decimals, int width, bool left) {
  char text[2 * kBlankRun];  // blanks; the number ends at 26, or at 27 with a point
  std::memcpy(text, kBlanks, kBlankRun);
  std::memcpy(text + kBlankRun, kBlanks, kBlankRun);
  int end = 26;
  std::uint64_t whole = magnitude;
  if (decimals > 0) {
    // x·⌈2^64/10^P⌉: x/10^P in the high word, the decimals as a binary fraction
    // in the low word (exact as in DigitsFromFirst: the scale's rounding adds
    // less than 10^10·2^-64 < 10^-9), two runs of digits apart.
    const Wide y = static_cast<Wide>(magnitude) * kDigitScales.of[decimals + 1];
    whole = static_cast<std::uint64_t>(y >> 64);
    text[26 - decimals] = '.';
    DigitsFromFirst::of_fraction(static_cast<std::uint64_t>(y)).next(text + 27 - decimals, decimals);
    end = 27;
  }
  char* const first = text + 16 - decimals;  // the whole part's ten digits
  DigitsFromFirst high(whole / 100000, 5), low(whole % 100000, 5);
  high.next(high.first(first), 4);
  low.next(low.first(first + 5), 4);
  const int shown = digits + (decimals > 0 ? decimals + 1 : 0);
  std::memcpy(text + end - shown - 16, kBlanks, 16);
  text[end - shown - 1] = negative ? '-' : ' ';
  const int length = shown + (negative ? 1 : 0);
  const int field = std::max(width, length);
  std::memcpy(at, text + end - (left ? length : field), kBlankRun);
  return static_cast<size_t>(field);
}

// A sign, then `digits` digits of `magnitude`, then when `decimals` > 0 a point
// and that many more, in a field of `width` bytes at `at`, which has room for
// kNumberRoom bytes. Gives the bytes written.
[[gnu::always_inline]] inline size_t put_number(char* at, bool negative, std::uint64_t magnitude, int digits,
                                                int decimals, int width, bool left) {
  if (magnitude < kTenDigits && decimals < 10 && width <= kShortField) {
    return put_short_number(at, negative, magnitude, digits, decimals, width, left);
  }
  const int length = (negative ? 1 : 0) + digits + (decimals > 0 ? decimals + 1 : 0);
  const int field = std::max(width, length);
  if (width > length) blank_field(at, width);
  char* p = at + (left ? 0 : field - length);
  if (negative) *p++ = '-';
  put_digits(p, magnitude, digits, decimals);
  return static_cast<size_t>(field);
}

// %W.Pf of `v`: printf's digits, the sign of -0.0 and of a value that rounds to
// zero kept. Gives the bytes written, or 0 when |v|·10^P is out of reach.
[[gnu::always_inline]] inline size_t put_fixed(char* at, double v, const Piece& piece) {
  std::uint64_t q = 0;
  if (!scaled_integer(v, piece.precision, q)) return 0;
  const int P = piece.precision;
  const int n = digit_count(q);
  return put_number(at, std::signbit(v), q, n > P ? n - P : 1, P, piece.width, piece.left);
}

// %W.Pg of a `v` that is a whole number below 10^P: its digits alone, as the
// shortest form drops a fraction of zeros and its point. Gives the bytes
// written, or 0 for any other value.
size_t put_shortest(char* at, double v, const Piece& piece) {
  const double magnitude = std::fabs(v);
  if (!(magnitude < static_cast<double>(kPowers[piece.precision]))) return 0;  // a NaN too
  const auto whole = static_cast<std::uint64_t>(magnitude);
  if (static_cast<double>(whole) != magnitude) return 0;
  return put_number(at, std::signbit(v), whole, digit_count(whole), 0, piece.width, piece.left);
}

[[gnu::always_inline]] inline size_t put_integer(char* at, long long v, const Piece& piece) {
  const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  return put_number(at, v < 0, magnitude, digit_count(magnitude), 0, piece.width, piece.left);
}

// As printf's %s: the text ends at a NUL byte, and a precision cuts it.
[[gnu::always_inline]] inline void put_text(Text& out, std::string_view text, const Piece& piece) {
  // A name is a few bytes: a plain loop finds its end sooner than a call of memchr.
  size_t length = 0;
  if (text.size() <= 32) {
    while (length < text.size() && text[length] != '\0') ++length;
  } else {
    length = std::min(text.find('\0'), text.size());
  }
  text = text.substr(0, length);
  if (piece.precision >= 0) text = text.substr(0, std::min(static_cast<size_t>(piece.precision), text.size()));
  const size_t field = std::max(static_cast<size_t>(piece.width), text.size());
  if (field > Text::kSize - kBlankRun) {
    out.append_padded(text, piece.width, piece.left);
    return;
  }
  char* const at = out.room(std::max(field, kBlankRun));
  if (static_cast<size_t>(piece.width) > text.size()) blank_field(at, piece.width);
  copy_bytes(at + (piece.left ? 0 : field - text.size()), text.data(), text.size());
  out.wrote(field);
}

// The conversions of every other form, and the values out of the reach of the
// writers above: the flags and the precision as given, through snprintf, but the
// non-finite forms in the conversion's width and the %f of a large value (whose
// digits std::to_chars gives as printf does) written here.

// The conversion for snprintf, with `length` before its letter.
std::string directive(const Conversion& c, const char* length) {
  std::string s = "%";
  s += c.flags;
  if (c.width > 0) s += std::to_string(c.width);
  s += c.precision_text;
  s += length;
  s += c.letter;
  return s;
}

bool plain_flags(std::string_view flags) { return flags.empty() || flags == "-"; }

void append_non_finite(Text& out, double v, const Conversion& c) {
  const char* text = std::isnan(v) ? (std::signbit(v) ? "-NAN" : "+NAN") : (v < 0 ? "-INF" : "+INF");
  out.append_padded(text, c.width, c.flags.find('-') != std::string_view::npos);
}

void append_real(Text& out, const Conversion& c, double v) {
  if (!std::isfinite(v)) {
    append_non_finite(out, v, c);
    return;
  }
  if (plain_flags(c.flags) && (c.letter == 'f' || c.letter == 'F')) {
    char digits[400];  // the largest double has 309 digits before the point
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed,
                                                 c.precision < 0 ? 6 : c.precision);
    if (r.ec == std::errc()) {
      out.append_padded(std::string_view(digits, static_cast<size_t>(r.ptr - digits)), c.width, c.flags == "-");
      return;
    }
  }
  out.append(snprintf_one(directive(c, ""), v));
}

[[noreturn]] void wrong_value(const char* what) { throw std::logic_error(what); }

double real_value(const FormatArg& arg) {
  if (arg.kind() == FormatArg::Kind::kText) wrong_value("text given to a real conversion");
  return arg.kind() == FormatArg::Kind::kReal ? arg.real() : static_cast<double>(arg.integer());
}

long long integer_value(const FormatArg& arg) {
  if (arg.kind() == FormatArg::Kind::kText) wrong_value("text given to %d");
  return arg.kind() == FormatArg::Kind::kInteger ? arg.integer() : static_cast<long long>(arg.real());  // truncated
}

std::string_view text_value(const FormatArg& arg) {
  if (arg.kind() != FormatArg::Kind::kText) wrong_value("number given to %s");
  return arg.text();
}

void append_general(Text& out, const Conversion& c, const FormatArg& arg) {
  switch (c.letter) {
    case 'd':
    case 'i':
      out.append(snprintf_one(directive(c, "ll"), integer_value(arg)));
      break;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
      append_real(out, c, real_value(arg));
      break;
    case 's':
      out.append(snprintf_one(directive(c, ""), std::string(text_value(arg)).c_str()));
      break;
    default:
      throw std::logic_error(std::string("unsupported conversion %") + c.letter);
  }
}

// Inlined into the loops over a line's pieces, with the writers of %d, %f and %s:
// as calls of their own, saving and restoring registers costs as much as a short
// conversion.
[[gnu::always_inline]] inline void put_conversion(Text& out, const Piece& piece, const FormatArg& arg) {
  switch (piece.path) {
    case Path::kInteger:
      out.wrote(put_integer(out.room(kNumberRoom), integer_value(arg), piece));
      return;
    case Path::kFixed:
    case Path::kShortest: {
      const double v = real_value(arg);
      char* const at = out.room(kNumberRoom);
      const size_t n = piece.path == Path::kFixed ? put_fixed(at, v, piece) : put_shortest(at, v, piece);
      if (n > 0) {
        out.wrote(n);
      } else {
        append_real(out, piece.conversion, v);  // out of reach: the other way
      }
      return;
    }
    case Path::kText:
      put_text(out, text_value(arg), piece);
      return;
    case Path::kGeneral:
      append_general(out, piece.conversion, arg);
      return;
    case Path::kNone:
      return;
  }
}

// How a conversion read from a format is written.
Piece piece_of(std::string_view literal, const Conversion* c) {
  Piece piece;
  piece.literal = literal;
  if (literal.size() <= sizeof piece.head) std::memcpy(piece.head, literal.data(), literal.size());
  if (c == nullptr) return piece;
  piece.conversion = *c;
  piece.path = Path::kGeneral;
  piece.left = c->flags == "-";
  piece.width = c->width;
  if (!plain_flags(c->flags)) return piece;
  const bool narrow = c->width <= kMaxWidth;  // a number's field fits in kNumberRoom
  switch (c->letter) {
    case 'd':
    case 'i':
      if (narrow && c->precision < 0) piece.path = Path::kInteger;
      break;
    case 'f':
    case 'F':  // 'F' differs in the words for the non-finite values, which are the facility's own here
      piece.precision = c->precision < 0 ? 6 : c->precision;
      if (narrow && piece.precision <= kMaxFixedPrecision) piece.path = Path::kFixed;
      break;
    case 'g':
    case 'G':  // the letter's case shows only in an exponent, which the whole numbers written here lack
      piece.precision = c->precision < 0 ? 6 : std::max(c->precision, 1);
      if (narrow && piece.precision <= kMaxShortestPrecision) piece.path = Path::kShortest;
      break;
    case 's':
      piece.precision = c->precision;
      piece.path = Path::kText;
      break;
    default:
      break;
  }
  return piece;
}

// Reads the conversion that follows the '%' at fmt[i]; gives the index of its letter.
size_t parse_conversion(std::string_view fmt, size_t i, Conversion& c) {
  size_t j = i + 1;
  const size_t flags_start = j;
  const auto is_flag = [](char f) { return f == '-' || f == '+' || f == ' ' || f == '#' || f == '0'; };
  while (j < fmt.size() && is_flag(fmt[j])) ++j;
  c.flags = fmt.substr(flags_start, j - flags_start);
  while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') c.width = c.width * 10 + (fmt[j++] - '0');
  const size_t precision_start = j;
  if (j < fmt.size() && fmt[j] == '.') {
    ++j;
    c.precision = 0;
    while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') c.precision = c.precision * 10 + (fmt[j++] - '0');
  }
  c.precision_text = fmt.substr(precision_start, j - precision_start);
  while (j < fmt.size() && std::string_view("hlLqjzt").find(fmt[j]) != std::string_view::npos) ++j;
  if (j >= fmt.size()) throw std::logic_error("unfinished conversion in format");
  c.letter = fmt[j];
  return j;
}

// Reads `fmt` from the start: `visit(literal, conversion)` for each run of bytes
// written as they are, with the conversion that follows it (nullptr for none).
template <class Visit>
void read_format(std::string_view fmt, Visit visit) {
  size_t i = 0;
  while (i < fmt.size()) {
    const size_t percent = std::min(fmt.find('%', i), fmt.size());
    const std::string_view literal = fmt.substr(i, percent - i);
    i = percent;
    if (i >= fmt.size()) {
      visit(literal, nullptr);
      break;
    }
    if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
      visit(literal, nullptr);
      visit(fmt.substr(i, 1), nullptr);
      i += 2;
      continue;
    }
    Conversion c;
    i = parse_conversion(fmt, i, c) + 1;
    visit(literal, &c);
  }
}

const char* const kMoreConversions = "format has more conversions than values";
const char* const kFewerConversions = "format has fewer conversions than values";

}  // namespace

std::string format(std::string_view fmt, std::initializer_list<FormatArg> args) {
  std::string text;
  {
    Text out(text);
    const FormatArg* next = args.begin();
    read_format(fmt, [&](std::string_view literal, const Conversion* c) {
      out.append(literal);
      if (c == nullptr) return;
      if (next == args.end()) throw std::logic_error(kMoreConversions);
      put_conversion(out, piece_of(literal, c), *next++);
    });
    if (next != args.end()) throw std::logic_error(kFewerConversions);
  }  // the rest of the text goes over here
  return text;
}

LineFormat::LineFormat(std::string_view format) : format_(format) {
  read_format(format_, [this](std::string_view literal, const Conversion* c) {
    pieces_.push_back(piece_of(literal, c));
    if (c != nullptr) ++conversions_;
  });
}

void LineFormat::append_to(std::string& text, std::initializer_list<FormatArg> args) const {
  if (args.size() != conversions_) {
    throw std::logic_error(args.size() < conversions_ ? kMoreConversions : kFewerConversions);
  }
  Text out(text);
  const FormatArg* next = args.begin();
  for (const Piece& piece : pieces_) {
    out.append_literal(piece);
    if (piece.path != Path::kNone) put_conversion(out, piece, *next++);
  }
}

std::string LineFormat::operator()(std::initializer_list<FormatArg> args) const {
  std::string text;
  append_to(text, args);
  return text;
}

}  // namespace orv
