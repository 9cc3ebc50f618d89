// printf conversions, non-finite reals as text. The conversions the tool's lines
// use (%d, %f and %s, with a width and the '-' flag at most) are written here
// directly, by std::to_chars, which gives printf's digits (exact value, rounded
// to nearest); anything else goes through snprintf. Loading a network formats
// every record of it, so this is a hot path: LineFormat reads a row's format once
// for the whole table, and the digits of %f go straight into the line.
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
std::string snprintf_one(const std::string& directive, T value) {
  char small[128];
  int n = std::snprintf(small, sizeof small, directive.c_str(), value);
  if (n < 0) throw std::logic_error("bad format conversion " + directive);
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::vector<char> big(static_cast<size_t>(n) + 1);
  std::snprintf(big.data(), big.size(), directive.c_str(), value);
  return std::string(big.data(), static_cast<size_t>(n));
}

// The formatted text, gathered on the stack and appended to the caller's string
// in pieces of up to 256 bytes.
class Text {
 public:
  explicit Text(std::string& target) : target_(target) {}
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  ~Text() { spill(); }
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
  static constexpr size_t kSize = 256;
  // The pieces of a line are a few bytes each: two copies of a fixed size that
  // overlap in the middle beat a call of memcpy.
  static void copy_bytes(char* to, const char* from, size_t count) {
    if (count >= 8 && count <= 16) {
      std::memcpy(to, from, 8);
      std::memcpy(to + count - 8, from + count - 8, 8);
    } else if (count >= 4 && count < 8) {
      std::memcpy(to, from, 4);
      std::memcpy(to + count - 4, from + count - 4, 4);
    } else if (count > 16) {
      std::memcpy(to, from, count);
    } else {
      for (size_t k = 0; k < count; ++k) to[k] = from[k];
    }
  }
  void blanks(size_t count) {
    if (count <= 16 && kSize - size_ >= 16) {  // the blanks beyond `count` are written over next
      std::memset(buffer_ + size_, ' ', 16);
      size_ += count;
      return;
    }
    while (count > 0) {
      if (size_ == kSize) spill();
      const size_t n = std::min(count, kSize - size_);
      for (size_t k = 0; k < n; ++k) buffer_[size_ + k] = ' ';
      size_ += n;
      count -= n;
    }
  }
  std::string& target_;
  char buffer_[kSize];
  size_t size_ = 0;
};

// The non-finite forms keep the conversion's width and its '-' flag.
void append_non_finite(Text& out, double v, std::string_view flags, int width) {
  const char* text = std::isnan(v) ? (std::signbit(v) ? "-NAN" : "+NAN") : (v < 0 ? "-INF" : "+INF");
  out.append_padded(text, width, flags.find('-') != std::string_view::npos);
}

using Conversion = LineFormat::Conversion;

// Only '-' among the flags: the conversions written here directly.
bool plain(const Conversion& c) { return c.flags.empty() || c.flags == "-"; }
bool left(const Conversion& c) { return c.flags == "-"; }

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
  if (!plain(c) || c.precision >= 0) {
    out.append(snprintf_one(directive(c, "ll"), v));
    return;
  }
  char digits[24];
  const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, v);
  out.append_padded(std::string_view(digits, static_cast<size_t>(r.ptr - digits)), c.width, left(c));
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
  // |v| = m·2^-shift from the bits of the double (a denormal has no hidden bit).
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t m = bits & ((1ULL << 52) - 1);
  if (biased != 0) m |= 1ULL << 52;
  const int shift = 1075 - (biased != 0 ? biased : 1);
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
  // The digits split N from the right, with zeros before them up to N + 1 digits.
  const size_t p = static_cast<size_t>(precision);
  size_t n = 0;
  if ((bits >> 63) != 0) out[n++] = '-';  // printf keeps the sign of -0.0 and of what rounds to zero
  size_t k = 0;
  if (count > p) {
    for (; k < count - p; ++k) out[n++] = digits[k];
  } else {
    out[n++] = '0';
  }
  if (p > 0) {
    out[n++] = '.';
    for (size_t z = count; z < p; ++z) out[n++] = '0';
    for (; k < count; ++k) out[n++] = digits[k];
  }
  return n;
}

void append_real(Text& out, const Conversion& c, double v) {
  if (!std::isfinite(v)) {
    append_non_finite(out, v, c.flags, c.width);
    return;
  }
  if (plain(c) && (c.letter == 'f' || c.letter == 'F')) {
    const int precision = c.precision < 0 ? 6 : c.precision;
    char digits[400];  // the largest double has 309 digits before the point
    size_t length = fixed_digits(v, precision, digits);
    if (length == 0) {
      const std::to_chars_result r =
          std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, precision);
      if (r.ec == std::errc()) length = static_cast<size_t>(r.ptr - digits);
    }
    if (length > 0) {
      out.append_padded(std::string_view(digits, length), c.width, left(c));
      return;
    }
  }
  out.append(snprintf_one(directive(c, ""), v));
}

void append_text(Text& out, const Conversion& c, std::string_view text) {
  if (!plain(c)) {
    out.append(snprintf_one(directive(c, ""), std::string(text).c_str()));
    return;
  }
  // As printf's %s: the text ends at a NUL byte, and a precision cuts it.
  text = text.substr(0, std::min(text.find('\0'), text.size()));
  if (c.precision >= 0) text = text.substr(0, std::min(static_cast<size_t>(c.precision), text.size()));
  out.append_padded(text, c.width, left(c));
}

void append_conversion(Text& out, const Conversion& c, const FormatArg& arg) {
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
  Text out(text);
  const FormatArg* next = args.begin();
  read_format(fmt, [&](std::string_view literal, const Conversion* c) {
    out.append(literal);
    if (c == nullptr) return;
    if (next == args.end()) throw std::logic_error(kMoreConversions);
    append_conversion(out, *c, *next++);
  });
  if (next != args.end()) throw std::logic_error(kFewerConversions);
  out.spill();
  return text;
}

LineFormat::LineFormat(std::string_view format) : format_(format) {
  read_format(format_, [this](std::string_view literal, const Conversion* c) {
    Piece piece;
    piece.literal = literal;
    if (c != nullptr) {
      piece.has_conversion = true;
      piece.conversion = *c;
    }
    pieces_.push_back(piece);
  });
}

void LineFormat::append_to(std::string& text, std::initializer_list<FormatArg> args) const {
  Text out(text);
  const FormatArg* next = args.begin();
  for (const Piece& piece : pieces_) {
    out.append(piece.literal);
    if (!piece.has_conversion) continue;
    if (next == args.end()) throw std::logic_error(kMoreConversions);
    append_conversion(out, piece.conversion, *next++);
  }
  if (next != args.end()) throw std::logic_error(kFewerConversions);
}

std::string LineFormat::operator()(std::initializer_list<FormatArg> args) const {
  std::string text;
  append_to(text, args);
  return text;
}

}  // namespace orv
