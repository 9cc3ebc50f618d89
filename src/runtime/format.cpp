// printf conversions one at a time through snprintf, non-finite reals as text.
#include "runtime/format.h"

#include <cmath>
#include <cstdio>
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

// The non-finite forms keep the conversion's width and its '-' flag.
std::string non_finite(double v, std::string_view flags, int width) {
  std::string text = std::isnan(v) ? (std::signbit(v) ? "-NAN" : "+NAN")
                                   : (v < 0 ? "-INF" : "+INF");
  if (static_cast<int>(text.size()) < width) {
    const std::string pad(static_cast<size_t>(width) - text.size(), ' ');
    text = flags.find('-') != std::string_view::npos ? text + pad : pad + text;
  }
  return text;
}

}  // namespace

std::string format(std::string_view fmt, std::initializer_list<FormatArg> args) {
  std::string out;
  const FormatArg* next = args.begin();
  size_t i = 0;
  while (i < fmt.size()) {
    const char c = fmt[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    size_t j = i + 1;
    const size_t flags_start = j;
    while (j < fmt.size() && std::string_view("-+ #0").find(fmt[j]) != std::string_view::npos) ++j;
    const std::string_view flags = fmt.substr(flags_start, j - flags_start);
    int width = 0;
    while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') width = width * 10 + (fmt[j++] - '0');
    const size_t precision_start = j;
    if (j < fmt.size() && fmt[j] == '.') {
      ++j;
      while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') ++j;
    }
    const std::string_view precision = fmt.substr(precision_start, j - precision_start);
    while (j < fmt.size() && std::string_view("hlLqjzt").find(fmt[j]) != std::string_view::npos) ++j;
    if (j >= fmt.size()) throw std::logic_error("unfinished conversion in format");
    const char conv = fmt[j];
    if (next == args.end()) throw std::logic_error("format has more conversions than values");
    const FormatArg& arg = *next++;
    std::string spec = "%";
    spec += flags;
    if (width > 0) spec += std::to_string(width);
    spec += precision;
    switch (conv) {
      case 'd':
      case 'i': {
        if (arg.kind() == FormatArg::Kind::kText) throw std::logic_error("text given to %d");
        const long long v = arg.kind() == FormatArg::Kind::kInteger
                                ? arg.integer()
                                : static_cast<long long>(std::trunc(arg.real()));
        out += snprintf_one(spec + "lld", v);
        break;
      }
      case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': {
        if (arg.kind() == FormatArg::Kind::kText) throw std::logic_error("text given to a real conversion");
        const double v = arg.kind() == FormatArg::Kind::kReal ? arg.real()
                                                              : static_cast<double>(arg.integer());
        out += std::isfinite(v) ? snprintf_one(spec + conv, v) : non_finite(v, flags, width);
        break;
      }
      case 's': {
        if (arg.kind() != FormatArg::Kind::kText) throw std::logic_error("number given to %s");
        const std::string text(arg.text());
        out += snprintf_one(spec + 's', text.c_str());
        break;
      }
      default:
        throw std::logic_error(std::string("unsupported conversion %") + conv);
    }
    i = j + 1;
  }
  if (next != args.end()) throw std::logic_error("format has fewer conversions than values");
  return out;
}

}  // namespace orv
