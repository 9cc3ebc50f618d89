// Share rows of the distribution factors.
#include "calc/distribution_shares.h"

#include "runtime/format.h"

namespace orv {

// Uses the modulus, so the real part counts too: f = 0.03 + j0.004 is listed, though its row shows
// 0.4 %.
bool reaches_one_percent(Complex f) { return std::abs(100.0 * f) >= 1.0; }

std::string share_row(const NetworkModel& m, size_t j, const std::vector<Complex>& f) {
  static const LineFormat kRow("%15s (%10.0f) %3g %6.1f(%%)\n");
  // The branch number goes in as a double to match %10.0f.
  return kRow({m.NAME[j], double(m.CC[j].number), m.LL[j], 100.0 * f[j].imag()});
}

}  // namespace orv
