// Where the time of one calculation goes, through the library: the file read
// with its echo, the model build, the factorization of Y, the solve that the
// calculation makes (a solve, a column of inv(Y) or its entries on the pattern
// of Y), and the whole calculation (its model changes, solve and report); "rest"
// is the whole calculation less the factor and the solve. The factor and solve
// are timed on a copy of the model with the calculation's ties to ground, then
// checked by the residual ||Y·e − g|| / (||Y||_F·||e|| + ||g||) of one solve.
// A factor is made once before the timed one: the first touch of fresh memory
// costs a page fault per 4 KiB, which the whole-process times include and these
// phases do not, so that their parts add up.
//
//   phase_bench DATAFILE CALC P1 P2 P3 P4   (the batch arguments; record format)
//
// Prints one line on standard error, after "phases": nodes, branches, engine, the phases in milliseconds, residual.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/main_program.h"
#include "calc/dc_power_flow.h"
#include "calc/generator_connection_factors.h"
#include "calc/line_outage_factors.h"
#include "calc/loop_coefficients.h"
#include "calc/network_solve.h"
#include "calc/short_circuit_capacity.h"
#include "calc/voltage_distribution.h"
#include "front/model_build.h"
#include "front/record_reader.h"
#include "platform/process_exit.h"
#include "platform/process_start.h"
#include "runtime/text_file.h"

namespace orv {
namespace {

double now_ms() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// ||Y·e − g|| / (||Y||_F·||e|| + ||g||) with Y from its entries.
double residual(const MatrixEntries& Y, const std::vector<Complex>& e, const std::vector<Complex>& g) {
  std::vector<Complex> r(g.size());
  double normY = 0.0;
  for (const MatrixEntry& entry : Y.entries) {
    r[static_cast<size_t>(entry.i - 1)] += entry.value * e[static_cast<size_t>(entry.j - 1)];
    normY += std::norm(entry.value);
  }
  double rr = 0.0, ee = 0.0, gg = 0.0;
  for (size_t k = 0; k < g.size(); ++k) {
    rr += std::norm(r[k] - g[k]);
    ee += std::norm(e[k]);
    gg += std::norm(g[k]);
  }
  return std::sqrt(rr) / (std::sqrt(normY) * std::sqrt(ee) + std::sqrt(gg));
}

// The calculation's own ties to ground on a copy of the model, so that the timed
// factor is the one the calculation makes, and the injection of a solve that
// checks it: calculations 1 to 4 and 7 their reference tie, 5 and 6 every
// generator with a node in the network through Xd'' (the calculation's own
// rules of service decide a few more or less; the factor's work is the same).
std::vector<Complex> tie_as_calculation(NetworkModel& m, int calc, int p1, int p2, int p3) {
  std::vector<Complex> g(static_cast<size_t>(m.node_count()));
  auto row_of_branch_end = [&](int branch, bool receiving) {
    const Branch& b = m.CC[static_cast<size_t>(m.branch_row(branch) - 1)];
    return m.node_row(receiving ? b.receiving : b.sending);
  };
  int reference = 0, injected = 1;
  switch (calc) {
    case 1:
    case 3:
      reference = row_of_branch_end(p1, true), injected = row_of_branch_end(p1, false);
      break;
    case 2:
      reference = m.node_row(p1), injected = m.node_row(p2);
      break;
    case 4:
      reference = m.node_row(p2), injected = m.node_row(p1);
      break;
    case 5:
    case 6:
      for (const Generator& G : m.GEN) {
        const int k = m.node_row(G.node);
        if (k && G.rating > 0.0) m.ZN[static_cast<size_t>(k - 1)] = 1.0 / Complex(0, G.xd_subtransient * 1000.0 / G.rating);
      }
      injected = m.node_row(calc == 5 ? p2 : p3);
      if (injected == 0) injected = 1;
      break;
    default:  // 7
      reference = m.node_row(p1);
      for (Complex& z : m.ZB) z = Complex(0, z.imag());
  }
  if (reference) tie_to_ground(m, reference);
  g[static_cast<size_t>(injected - 1)] = Complex(0, 1);
  return g;
}

// What the calculation asks of the factor: one solve (1 to 4, 7), a column of
// ZS (5 at one node), ZS on the pattern of Y (5 at every node), a column and a
// solve (6, a fault) or a solve (6, the others).
void solve_as_calculation(const NetworkFactor& factor, int calc, int p2, const std::vector<Complex>& g) {
  const int node = static_cast<int>(std::find(g.begin(), g.end(), Complex(0, 1)) - g.begin()) + 1;
  if (calc == 5 && p2 == 0) {
    factor.pattern_impedances();
  } else if (calc == 5) {
    factor.impedance_column(node);
  } else if (calc == 6 && p2 == 1) {
    factor.impedance_column(node);
    factor.solve(g);
  } else {
    factor.solve(g);
  }
}

int run(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: phase_bench DATAFILE CALC P1 P2 P3 P4\n");
    return 2;
  }
  const std::string path = argv[1];
  const int calc = std::atoi(argv[2]), p1 = std::atoi(argv[3]), p2 = std::atoi(argv[4]), p3 = std::atoi(argv[5]),
            p4 = std::atoi(argv[6]);
  Session s(process_console(), shell_runner(), system_clock(), host_file_system(), process_workers());
  set_run_settings(s.settings);
  s.settings.mWAIT = 0.5;
  make_output_dir(s);

  const double t0 = now_ms();
  std::vector<Complex> BB;
  {
    s.model.xfname = path;
    OutputFile echo(s.settings.mDIR + "data_chk.out");
    TextLines lines = TextLines::open(path);
    parse_token_records(s, lines, echo, BB);
    echo.close();
  }
  const double t1 = now_ms();
  build_network_model(s, BB);
  const double t2 = now_ms();

  NetworkModel copy = s.model;
  const std::vector<Complex> g = tie_as_calculation(copy, calc, p1, p2, p3);
  {  // the phases below all run on memory the process has touched
    const NetworkFactor warm_up(copy);
    solve_as_calculation(warm_up, calc, p2, g);
  }
  const double t3 = now_ms();
  const NetworkFactor factor(copy);
  const double t4 = now_ms();
  solve_as_calculation(factor, calc, p2, g);
  const double t5 = now_ms();
  const double accuracy = residual(nodal_admittance(copy, factor.branch_admittances()), factor.solve(g).e, g);

  const double t6 = now_ms();
  switch (calc) {
    case 1: line_outage_factors(s, p1, p2); break;
    case 2: generator_connection_factors(s, p1, p2); break;
    case 3: loop_at_branch(s, p1); break;
    case 4: loop_between_nodes(s, p1, p2); break;
    case 5: short_circuit_capacity(s, p1, p2, p3); break;
    case 6: voltage_distribution(s, p1, p2, p3, p4); break;
    case 7: dc_power_flow(s, p1); break;
    default: std::fprintf(stderr, "phase_bench: no calculation %d\n", calc); return 2;
  }
  const double t7 = now_ms();
  const double whole = t7 - t6, factored = t4 - t3, solved = t5 - t4;
  std::fprintf(stderr, "phases %d %d %s %.1f %.1f %.1f %.1f %.1f %.1f %.1e\n", s.model.node_count(),
               s.model.branch_count(), factor.dense() ? "dense" : "sparse", t1 - t0, t2 - t1, factored, solved,
               whole - factored - solved, whole, accuracy);
  return 0;
}

}  // namespace
}  // namespace orv

int main(int argc, char** argv) {
  orv::prepare_process();  // the heap as the tool has it
  try {
    return orv::run(argc, argv);
  } catch (const orv::ProcessExit& end) {
    return end.status;
  }
}
