// Times the two fill-reducing orders of the sparse factorization, SuiteSparse AMD
// and the build's own minimum degree, on the pattern of Y of networks loaded
// once from record-format files, and prints the entries of L that each order
// gives. Usage: ordering_bench FILE... [benchmark flags]
#include <amd.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "calc/network_solve.h"
#include "loaded_model.h"
#include "numeric/matrix_ops.h"
#include "numeric/minimum_degree.h"
#include "numeric/sparse_matrix.h"

namespace {

// Y of the network in `path`, with every branch's admittance.
orv::SparseMatrix* nodal_pattern(const std::string& path) {
  const orv::NetworkModel m = orv::bench::loaded_model(path);
  return new orv::SparseMatrix(orv::nodal_admittance_columns(m, orv::invert_diagonal(m.ZB).value));
}

std::vector<int> amd(const orv::SparseMatrix& A) {
  std::vector<int> P(static_cast<size_t>(A.n));
  amd_order(A.n, A.p.data(), A.i.data(), P.data(), nullptr, nullptr);
  return P;
}

std::vector<int> minimum_degree(const orv::SparseMatrix& A) { return orv::minimum_degree_order(A.n, A.p, A.i); }

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("%-24s %8s %12s %12s %8s\n", "network", "nodes", "L by AMD", "L by mindeg", "ratio");
  for (int i = 1; i < argc; ++i) {
    const orv::SparseMatrix* A = nodal_pattern(argv[i]);
    const long by_amd = orv::analyse_ldl(*A, amd(*A)).Lp.back();
    const long by_md = orv::analyse_ldl(*A, minimum_degree(*A)).Lp.back();
    const std::string name = std::string(argv[i]).substr(std::string(argv[i]).find_last_of('/') + 1);
    std::printf("%-24s %8d %12ld %12ld %8.3f\n", name.c_str(), A->n, by_amd, by_md, double(by_md) / double(by_amd));
    benchmark::RegisterBenchmark(("amd/" + name).c_str(), [A](benchmark::State& state) {
      for (auto _ : state) benchmark::DoNotOptimize(amd(*A));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("minimum_degree/" + name).c_str(), [A](benchmark::State& state) {
      for (auto _ : state) benchmark::DoNotOptimize(minimum_degree(*A));
    })->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
