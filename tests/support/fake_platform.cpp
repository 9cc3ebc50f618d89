#include "support/fake_platform.h"

#include <gtest/gtest.h>

namespace orv::test {

FakeSession::FakeSession(std::string input) : console(std::move(input)), s(console, runner, clock) {
  set_run_settings(s.settings);
}

int exit_status_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const ProcessExit& end) {
    return end.status;
  }
  ADD_FAILURE() << "the action returned instead of ending the process";
  return 1000;
}

std::string failure_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeFailure& failure) {
    return failure.message();
  }
  return "";
}

}  // namespace orv::test
