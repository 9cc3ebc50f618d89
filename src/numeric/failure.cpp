// Failure and warning texts of the numerical facility.
#include "numeric/failure.h"

#include <cstdio>

namespace orv {

RuntimeFailure::RuntimeFailure(std::string message, std::string operation,
                               std::vector<Operand> operands)
    : message_(std::move(message)), operation_(std::move(operation)), operands_(std::move(operands)) {}

// The header line always comes first; the "  in" line appears only when an operation was given;
// each operand then adds one line with its size, e.g. "  operand A [3 x 4]".
std::string RuntimeFailure::report() const {
  std::string text = "Error: " + message_ + "\n";
  if (!operation_.empty()) text += "  in " + operation_ + "\n";
  for (const Operand& op : operands_) {
    text += "  operand " + op.name + " [" + std::to_string(op.rows) + " x " +
            std::to_string(op.cols) + "]\n";
  }
  return text;
}

void runtime_failure(std::string_view message, std::string_view operation,
                     std::initializer_list<Operand> operands) {
  // Throws instead of returning, so a caller's size check needs no else branch; the initializer
  // list of operands becomes the stored vector.
  throw RuntimeFailure(std::string(message), std::string(operation), operands);
}

namespace {
void default_sink(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  // Flushes so that each warning is written out in full before the caller goes on.
  std::fflush(stderr);
}
WarningSink g_sink = default_sink;
}  // namespace

// A null sink restores the default, so g_sink is never null when runtime_warning calls it.
void set_warning_sink(WarningSink sink) { g_sink = sink ? sink : default_sink; }

void runtime_warning(std::string_view message) {
  std::string text = "Warning: ";
  text += message;
  text += "\n\a";  // the beep of the facility's warnings
  g_sink(text);
}

}  // namespace orv
