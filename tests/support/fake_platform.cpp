/*
 * Builds the fake session and answers file lookups, first from the paths the test added and only
 * then from the disk, for paths that on_disk lets through. exit_status_of catches a ProcessExit.
 * failure_of and failure_report_of share caught_failure to catch a RuntimeFailure and return its
 * message or its whole report, or "" when none is thrown.
 */
#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/tool_run.h"

namespace orv::test {

// s is declared after the four fakes, so they exist before the session takes them; the run
// settings are applied once it is built.
FakeSession::FakeSession(std::string input, Workers& workers)
    : console(std::move(input)), s(console, runner, clock, files, workers) {
  set_run_settings(s.settings);
}

const FakeFileSystem::Kind* FakeFileSystem::added(const std::string& path) const {
  const auto it = paths.find(path);
  return it == paths.end() ? nullptr : &it->second;
}

bool FakeFileSystem::on_disk(const std::string& path) {
  // Example: "" and "net.dat" go to the disk, "/usr/bin/x" does not, and a path that starts with
  // TempDir::prefix() does.
  return path.empty() || path[0] != '/' || path.rfind(TempDir::prefix(), 0) == 0;
}

bool FakeFileSystem::path_exists(const std::string& path) {
  // A path the test added decides alone: kMissing hides a file that is on the disk.
  if (const Kind* kind = added(path)) return *kind != Kind::kMissing;
  return on_disk(path) && host_file_system().path_exists(path);
}

bool FakeFileSystem::path_readable(const std::string& path) {
  if (const Kind* kind = added(path)) return *kind == Kind::kFile || *kind == Kind::kSpecialFile;
  return on_disk(path) && host_file_system().path_readable(path);
}

bool FakeFileSystem::regular_file(const std::string& path) {
  if (const Kind* kind = added(path)) return *kind == Kind::kFile || *kind == Kind::kUnreadableFile;
  return on_disk(path) && host_file_system().regular_file(path);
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
