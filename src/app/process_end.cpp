// The ends of a run and their exit statuses.
#include "app/process_end.h"

#include <exception>

#include "platform/process_exit.h"
#include "runtime/failure.h"

namespace orv {

namespace {

int fail(Session& s, const RuntimeFailure& failure) {
  s.err(failure.report());
  s.console.beep();
  return -1;
}

}  // namespace

int run_to_end(Session& s, const std::function<void()>& run) {
  try {
    run();
  } catch (const ProcessExit& end) {
    s.console.flush_out();
    return end.status;
  } catch (const RuntimeFailure& failure) {
    return fail(s, failure);
  } catch (const std::exception& e) {
    // Not the facility's own failure, but the run cannot go on either: end it
    // the same way, so a script sees -1 and the message, not an abort.
    return fail(s, RuntimeFailure(e.what(), "", {}));
  } catch (...) {
    return fail(s, RuntimeFailure("unknown exception", "", {}));
  }
  s.console.flush_out();  // `run` should not return, but if it does the run did its work
  return 0;
}

}  // namespace orv
