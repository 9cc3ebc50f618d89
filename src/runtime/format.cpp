// printf conversions, non-finite reals as text. The conversions the tool's lines
// use (%d, %f and %s, with a width and the '-' flag at most) are written here
// directly, by std::to_chars, which gives printf's digits (exact value, rounded
// to nearest); anything else goes through snprintf. Loading a network formats
// every record of it, so this is a hot path.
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

template <typename T>
std::string snprintf_one(const std::string& spec, T value) {
  char small[128];
  int n = std::snprintf(small, sizeof small, spec.c_str(), value);
  if (n < 0) throw std::logic_error("bad format conversion " + spec);
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::vector<char> big(static_cast<size_t>(n) + 1);
  std::snprintf(big.data(), big.size(), spec.c_str(), value);
  return std::string(big.data(), static_cast<size_t>(n));
}

// The formatted text, gathered on the stack and moved into a string in pieces
// only when it grows long.
class Text {
 public:
  void append(std::string_view text) {
    if (text.size() > kSize - size_) spill();
    if (text.size() > kSize) {
      spilled_.append(text);
    } else if (!text.empty()) {
      std::memcpy(buffer_ + size_, text.data(), text.size());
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
  std::string take() {
    spill();
    return std::move(spilled_);
  }

 private:
  static constexpr size_t kSize = 256;
  void blanks(size_t count) {
    while (count > 0) {
      if (size_ == kSize) spill();
      const size_t n = std::min(count, kSize - size_);
      std::memset(buffer_ + size_, ' ', n);
      size_ += n;
      count -= n;
    }
  }
  void spill() {
    spilled_.append(buffer_, size_);
    size_ = 0;
  }
  char buffer_[kSize];
  size_t size_ = 0;
  std::string spilled_;
};

// The non-finite forms keep the conversion's width and its '-' flag.
void append_non_finite(Text& out, double v, std::string_view flags, int width) {
  const char* text = std::isnan(v) ? (std::signbit(v) ? "-NAN" : "+NAN") : (v < 0 ? "-INF" : "+INF");
  out.append_padded(text, width, flags.find('-') != std::string_view::npos);
}

struct Conversion {
  std::string_view flags;
  int width = 0;
  int precision = -1;  // -1: none given
  std::string_view precision_text;
  char letter = 0;

  // Only '-' among the flags: the conversions written here directly.
  bool plain() const { return flags.empty() || flags == "-"; }
  bool left() const { return flags == "-"; }
  std::string spec(const char* length) const {
    std::string s = "%";
    s += flags;
    if (width > 0) s += std::to_string(width);
    s += precision_text;
    s += length;
    s += letter;
    return s;
  }
};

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

void append_integer(Text& out, const Conversion& c, long long v) {
  if (!c.plain() || c.precision >= 0) {
    out.append(snprintf_one(c.spec("ll"), v));
    return;
  }
  char digits[24];
  const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, v);
  out.append_padded(std::string_view(digits, static_cast<size_t>(r.ptr - digits)), c.width, c.left());
}

// %.Nf of a finite `v` in exact integer arithmetic, for the short values of the
// tool's tables: |v| = m·2^e with m < 2^53, so |v|·10^N = m·10^N·2^e, which is
// rounded to the nearest integer, a tie to even, as printf rounds the exact
// value. Gives the length written into `out`, or 0 when the value is out of
// this reach (|v| ≥ 2^53, N > 19, or more than 19 digits).
size_t fixed_digits(double v, int precision, char* out) {
  static constexpr std::uint64_t kPowers[] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL,
                                              10000000ULL, 100000000ULL, 1000000000ULL, 10000000000ULL,
                                              100000000000ULL, 1000000000000ULL, 10000000000000ULL,
                                              100000000000000ULL, 1000000000000000ULL, 10000000000000000ULL,
                                              100000000000000000ULL, 1000000000000000000ULL,
                                              10000000000000000000ULL};
  if (precision > 19) return 0;
  int e = 0;
  const double fraction = std::frexp(std::fabs(v), &e);  // |v| = fraction·2^e, fraction in [0.5, 1)
  const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int shift = 53 - e;  // |v| = m·2^-shift
  if (shift < 0) return 0;
  using Wide = unsigned __int128;
  const Wide scaled = static_cast<Wide>(m) * kPowers[precision];  // below 2^117
  Wide q = 0;
  if (shift == 0) {
    q = scaled;
  } else if (shift < 118) {
    q = scaled >> shift;
    const Wide rest = scaled - (q << shift);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    if (rest > half || (rest == half && (q & 1) != 0)) ++q;
  }  // a larger shift leaves less than a half: 0
  if ((q >> 64) != 0) return 0;
  char digits[20];
  const size_t count =
      static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(q)).ptr - digits);
  // The digits with leading zeros up to N + 1 of them, split N from the right.
  const size_t p = static_cast<size_t>(precision);
  const size_t length = std::max(count, p + 1);
  char padded[24];
  std::memset(padded, '0', length - count);
  std::memcpy(padded + (length - count), digits, count);
  size_t n = 0;
  if (std::signbit(v)) out[n++] = '-';  // printf keeps the sign of -0.0 and of what rounds to zero
  std::memcpy(out + n, padded, length - p);
  n += length - p;
  if (p > 0) {
    out[n++] = '.';
    std::memcpy(out + n, padded + (length - p), p);
    n += p;
  }
  return n;
}

void append_real(Text& out, const Conversion& c, double v) {
  if (!std::isfinite(v)) {
    append_non_finite(out, v, c.flags, c.width);
    return;
  }
  if (c.plain() && (c.letter == 'f' || c.letter == 'F')) {
    const int precision = c.precision < 0 ? 6 : c.precision;
    char digits[400];  // the largest double has 309 digits before the point
    size_t length = fixed_digits(v, precision, digits);
    if (length == 0) {
      const std::to_chars_result r =
          std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, precision);
      if (r.ec == std::errc()) length = static_cast<size_t>(r.ptr - digits);
    }
    if (length > 0) {
      out.append_padded(std::string_view(digits, length), c.width, c.left());
      return;
    }
  }
  out.append(snprintf_one(c.spec(""), v));
}

void append_text(Text& out, const Conversion& c, std::string_view text) {
  if (!c.plain()) {
    out.append(snprintf_one(c.spec(""), std::string(text).c_str()));
    return;
  }
  // As printf's %s: the text ends at a NUL byte, and a precision cuts it.
  text = text.substr(0, std::min(text.find('\0'), text.size()));
  if (c.precision >= 0) text = text.substr(0, std::min(static_cast<size_t>(c.precision), text.size()));
  out.append_padded(text, c.width, c.left());
}

}  // namespace

std::string format(std::string_view fmt, std::initializer_list<FormatArg> args) {
  Text out;
  const FormatArg* next = args.begin();
  size_t i = 0;
  while (i < fmt.size()) {
    const size_t percent = std::min(fmt.find('%', i), fmt.size());
    out.append(fmt.substr(i, percent - i));
    i = percent;
    if (i >= fmt.size()) break;
    if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
      out.append("%");
      i += 2;
      continue;
    }
    Conversion c;
    const size_t j = parse_conversion(fmt, i, c);
    if (next == args.end()) throw std::logic_error("format has more conversions than values");
    const FormatArg& arg = *next++;
    switch (c.letter) {
      case 'd':
      case 'i':
        if (arg.kind() == FormatArg::Kind::kText) throw std::logic_error("text given to %d");
        append_integer(out, c,
                       arg.kind() == FormatArg::Kind::kInteger ? arg.integer()
                                                                : static_cast<long long>(std::trunc(arg.real())));
        break;
      case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
        if (arg.kind() == FormatArg::Kind::kText) throw std::logic_error("text given to a real conversion");
        append_real(out, c, arg.kind() == FormatArg::Kind::kReal ? arg.real() : static_cast<double>(arg.integer()));
        break;
      case 's':
        if (arg.kind() != FormatArg::Kind::kText) throw std::logic_error("number given to %s");
        append_text(out, c, arg.text());
        break;
      default:
        throw std::logic_error(std::string("unsupported conversion %") + c.letter);
    }
    i = j + 1;
  }
  if (next != args.end()) throw std::logic_error("format has fewer conversions than values");
  return out.take();
}

}  // namespace orv
