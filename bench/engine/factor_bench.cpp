// Where the time of the network factor goes, step by step, on networks loaded
// once from record-format files and tied to ground as the DC power flow ties
// them (the reference tie at node 1, or at the first node where no node has
// that number, and the resistances dropped): inv(ZB),
// the ground check, Y assembled in compressed columns, AMD's order, the
// elimination order, the analysis, the numeric factor, the whole NetworkFactor,
// and the selected inverse that the fault at every node asks for. Before the
// timings it prints the heap that one NetworkFactor takes through operator new
// (counted here; AMD's own workspace, taken by malloc, is not): its peak, what
// it keeps, and the blocks it asks for.
//   factor_bench FILE... [benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "calc/network_solve.h"
#include "loaded_model.h"
#include "numeric/matrix_ops.h"
#include "numeric/sparse_matrix.h"
#include "platform/process_start.h"

namespace {

// The heap through operator new: bytes held now, their peak, blocks asked for.
struct HeapCount {
  size_t held = 0;
  size_t peak = 0;
  size_t blocks = 0;
};
HeapCount g_heap;

}  // namespace

// Each block carries its size in front, so that delete can count it off.
void* operator new(size_t size) {
  void* block = std::malloc(size + 16);
  if (!block) throw std::bad_alloc();
  *static_cast<size_t*>(block) = size;
  g_heap.held += size;
  g_heap.blocks += 1;
  if (g_heap.held > g_heap.peak) g_heap.peak = g_heap.held;
  return static_cast<char*>(block) + 16;
}

void operator delete(void* p) noexcept {
  if (!p) return;
  void* block = static_cast<char*>(p) - 16;
  g_heap.held -= *static_cast<size_t*>(block);
  std::free(block);
}

void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {

// The model of the network in `path`, tied as the DC power flow ties it.
orv::NetworkModel* dc_flow_model(const std::string& path) {
  auto* m = new orv::NetworkModel(orv::bench::loaded_model(path));
  orv::tie_to_ground(*m, m->node_row(1) ? m->node_row(1) : 1);  // as "7 1 0 0 0"
  for (orv::Complex& z : m->ZB) z = orv::Complex(0, z.imag());
  return m;
}

void print_heap(const std::string& name, const orv::NetworkModel& m) {
  const size_t before = g_heap.held, blocks = g_heap.blocks;
  g_heap.peak = before;
  size_t kept = 0;
  {
    const orv::NetworkFactor factor(m);
    kept = g_heap.held - before;
  }
  std::printf("%-24s %8d %8d %10zu %10zu %8zu\n", name.c_str(), m.node_count(), m.branch_count(),
              (g_heap.peak - before) / 1024, kept / 1024, g_heap.blocks - blocks);
}

template <typename Step>
void add(const std::string& step, const std::string& name, Step run) {
  benchmark::RegisterBenchmark((step + "/" + name).c_str(), [run](benchmark::State& state) {
    for (auto _ : state) run();
  })->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
  orv::prepare_process();  // the heap as the tool has it
  benchmark::Initialize(&argc, argv);
  std::printf("Heap of one NetworkFactor through operator new (KiB; AMD's workspace not counted):\n");
  std::printf("%-24s %8s %8s %10s %10s %8s\n", "network", "nodes", "branches", "peak", "kept", "blocks");
  for (int i = 1; i < argc; ++i) {
    const std::string name = std::string(argv[i]).substr(std::string(argv[i]).find_last_of('/') + 1);
    const orv::NetworkModel* m = dc_flow_model(argv[i]);
    print_heap(name, *m);

    const auto* y = new std::vector<orv::Complex>(orv::invert_diagonal(m->ZB).value);
    const auto* A = new orv::SparseMatrix(orv::nodal_admittance_columns(*m, *y));
    const auto* fill = new std::vector<int>(orv::fill_reducing_order(*A));
    const auto* S = new orv::SymbolicLDL(orv::analyse_ldl(*A, orv::elimination_order(*A, *fill)));
    const auto* F = new orv::NumericLDL(orv::factor_ldl(*A, *S));
    add("invert_diagonal", name, [m] { benchmark::DoNotOptimize(orv::invert_diagonal(m->ZB)); });
    add("has_ungrounded_group", name, [m] { benchmark::DoNotOptimize(orv::has_ungrounded_group(*m)); });
    add("nodal_admittance_columns", name, [m, y] { benchmark::DoNotOptimize(orv::nodal_admittance_columns(*m, *y)); });
    add("fill_reducing_order", name, [A] { benchmark::DoNotOptimize(orv::fill_reducing_order(*A)); });
    add("elimination_order", name, [A, fill] { benchmark::DoNotOptimize(orv::elimination_order(*A, *fill)); });
    add("analyse_ldl", name, [A, S] { benchmark::DoNotOptimize(orv::analyse_ldl(*A, S->P)); });
    add("factor_ldl", name, [A, S] { benchmark::DoNotOptimize(orv::factor_ldl(*A, *S)); });
    add("NetworkFactor", name, [m] { const orv::NetworkFactor factor(*m); });
    add("selected_inverse", name, [S, F] { benchmark::DoNotOptimize(orv::selected_inverse(*S, *F)); });
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
