// Failure and warning texts of the numerical facility.
#include "runtime/failure.h"


namespace orv {

RuntimeFailure::RuntimeFailure(std::string message, std::string operation,
                               std::vector<Operand> operands)
    : message_(std::move(message)), operation_(std::move(operation)), operands_(std::move(operands)) {}

// Builds the report in a fixed order: the message line, an "  in <operation>" line only when an
// operation was given, one line per operand, and then the source line, which stays empty unless
// name_source_line was called. For example, operand A of 3 by 4 gives "  operand A [3 x 4]".
std::string RuntimeFailure::report() const {
  std::string text = "Error: " + message_ + "\n";
  if (!operation_.empty()) text += "  in " + operation_ + "\n";
  for (const Operand& op : operands_) {
    text += "  operand " + op.name + " [" + std::to_string(op.rows) + " x " +
            std::to_string(op.cols) + "]\n";
  }
  return text + source_line_;
}

void runtime_failure(std::string_view message, std::string_view operation,
                     std::initializer_list<Operand> operands) {
  // The views are copied into strings because the thrown failure outlives the caller's buffers.
  throw RuntimeFailure(std::string(message), std::string(operation), operands);
}

std::string warning_line(std::string_view message) {
  std::string text = "Warning: ";
  text += message;
  text += "\n";
  return text;
}

}  // namespace orv
