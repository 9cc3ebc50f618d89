// The ends of a run: the exit status of each road, standard output written out
// on every one, and the report of an exception that is not the facility's own.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "app/process_end.h"
#include "runtime/format.h"
#include "support/fake_platform.h"

namespace orv {
namespace {

using test::FakeSession;

TEST(ProcessEnd, StatusAndReportOfEachRoad) {
  struct Case {
    std::function<void()> run;
    int status;
    std::string err;
    const char* why;
  } cases[] = {
      {[] { end_process(0); }, 0, "", "a normal end"},
      {[] { end_process(1); }, 1, "", "the interrupt key"},
      {[] { runtime_failure(msg::kDivideByZero, "a / b", {{"b", 1, 1}}); }, -1,
       "Error: Can't divide by zero\n  in a / b\n  operand b [1 x 1]\n\a", "the facility's failure"},
      {[] { throw std::bad_alloc(); }, -1, "Error: std::bad_alloc\n\a", "memory runs out"},
      {[] { (void)format("%d", {"text"}); }, -1, "Error: text given to %d\n\a", "the formatter's logic_error"},
      {[] { throw 42; }, -1, "Error: unknown exception\n\a", "anything else thrown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    FakeSession f;
    const int status = run_to_end(f.s, [&] {
      f.s.out("printed before the end\n");
      c.run();
    });
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(f.console.err, c.err);
    // Standard output went out: by a flush, or by the write to standard error.
    if (c.err.empty()) {
      EXPECT_EQ(f.console.flushed, f.console.out.size());
    }
  }
}

}  // namespace
}  // namespace orv
