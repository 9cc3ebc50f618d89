#include "support/fake_platform.h"

#include <gtest/gtest.h>

namespace orv::test {

namespace {
ScriptedConsole* g_warning_console = nullptr;
void to_fake_stderr(std::string_view text) {
  if (g_warning_console) g_warning_console->write_err(text);
}
}  // namespace

FakeSession::FakeSession(std::string input) : console(std::move(input)), s(console, runner, clock) {
  set_run_settings(s.settings);
  g_warning_console = &console;
  set_warning_sink(to_fake_stderr);
}

FakeSession::~FakeSession() {
  g_warning_console = nullptr;
  set_warning_sink(nullptr);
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
