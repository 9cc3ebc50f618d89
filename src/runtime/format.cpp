// printf conversions, non-finite reals as text. The conversions the tool's lines
// use (%d, %f and %s, with a width and the '-' flag at most) are written here
// directly, by std::to_chars, which gives printf's digits (exact value, rounded
// to nearest); anything else goes through snprintf. Loading a network formats
// every record of it, so this is a hot path.
#include "runtime/format.h"

#include <charconv>
#include <cmath>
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

// `text` in a field of `width` bytes: blanks before it, or after it with '-'.
void append_padded(std::string& out, std::string_view text, int width, bool left) {
  const size_t pad = static_cast<int>(text.size()) < width ? static_cast<size_t>(width) - text.size() : 0;
  const size_t at = out.size();
  out.resize(at + pad + text.size(), ' ');
  if (!text.empty()) std::memcpy(&out[at + (left ? 0 : pad)], text.data(), text.size());
}

// The non-finite forms keep the conversion's width and its '-' flag.
void append_non_finite(std::string& out, double v, std::string_view flags, int width) {
  const char* text = std::isnan(v) ? (std::signbit(v) ? "-NAN" : "+NAN") : (v < 0 ? "-INF" : "+INF");
  append_padded(out, text, width, flags.find('-') != std::string_view::npos);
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

void append_integer(std::string& out, const Conversion& c, long long v) {
  if (!c.plain() || c.precision >= 0) {
    out += snprintf_one(c.spec("ll"), v);
    return;
  }
  char digits[24];
  const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, v);
  append_padded(out, std::string_view(digits, static_cast<size_t>(r.ptr - digits)), c.width, c.left());
}

void append_real(std::string& out, const Conversion& c, double v) {
  if (!std::isfinite(v)) {
    append_non_finite(out, v, c.flags, c.width);
    return;
  }
  if (c.plain() && (c.letter == 'f' || c.letter == 'F')) {
    char digits[400];  // the largest double has 309 digits before the point
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed,
                                                 c.precision < 0 ? 6 : c.precision);
    if (r.ec == std::errc()) {
      append_padded(out, std::string_view(digits, static_cast<size_t>(r.ptr - digits)), c.width, c.left());
      return;
    }
  }
  out += snprintf_one(c.spec(""), v);
}

void append_text(std::string& out, const Conversion& c, std::string_view text) {
  if (!c.plain()) {
    out += snprintf_one(c.spec(""), std::string(text).c_str());
    return;
  }
  // As printf's %s: the text ends at a NUL byte, and a precision cuts it.
  text = text.substr(0, std::min(text.find('\0'), text.size()));
  if (c.precision >= 0) text = text.substr(0, std::min(static_cast<size_t>(c.precision), text.size()));
  append_padded(out, text, c.width, c.left());
}

}  // namespace

std::string format(std::string_view fmt, std::initializer_list<FormatArg> args) {
  std::string out;
  out.reserve(fmt.size() + 16 * args.size());
  const FormatArg* next = args.begin();
  size_t i = 0;
  while (i < fmt.size()) {
    const size_t percent = std::min(fmt.find('%', i), fmt.size());
    out.append(fmt.substr(i, percent - i));
    i = percent;
    if (i >= fmt.size()) break;
    if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
      out += '%';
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
  return out;
}

}  // namespace orv
