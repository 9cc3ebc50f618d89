#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <optional>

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

namespace {

std::optional<RuntimeFailure> caught_failure(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeFailure& failure) {
    return failure;
  }
  return std::nullopt;
}

}  // namespace

std::string failure_of(const std::function<void()>& action) {
  const std::optional<RuntimeFailure> failure = caught_failure(action);
  return failure ? failure->message() : "";
}

std::string failure_report_of(const std::function<void()>& action) {
  const std::optional<RuntimeFailure> failure = caught_failure(action);
  return failure ? failure->report() : "";
}

}  // namespace orv::test
