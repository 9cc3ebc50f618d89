// Times the network check alone on networks loaded once from record-format files:
// find_zero_pivot on the loaded model, and check_network with its messages and
// timer (console output discarded). Usage: check_bench FILE... [benchmark flags]
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/main_program.h"
#include "null_console.h"
#include "front/network_check.h"
#include "front/record_reader.h"
#include "platform/process_exit.h"

namespace {

orv::bench::NullConsole g_console;

orv::Session* loaded(const std::string& path) {
  auto* s = new orv::Session(g_console, orv::shell_runner(), orv::system_clock(), orv::host_file_system());
  orv::set_run_settings(s->settings);
  s->settings.mDIR = "./";  // the echo file lands in the working directory
  orv::read_token_data(*s, path);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    orv::Session* s = loaded(argv[i]);
    const std::string label = std::string(argv[i]) + " (" + std::to_string(s->model.node_count()) + " nodes, " +
                              std::to_string(s->model.branch_count()) + " branches)";
    benchmark::RegisterBenchmark(("find_zero_pivot/" + label).c_str(), [s](benchmark::State& state) {
      for (auto _ : state) benchmark::DoNotOptimize(orv::find_zero_pivot(s->model.node_count(), s->model.C));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("check_network/" + label).c_str(), [s](benchmark::State& state) {
      for (auto _ : state) orv::check_network(*s);
    })->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
