// A fill-reducing elimination order of a symmetric pattern, by minimum degree:
// the build's own, for a build without SuiteSparse AMD (the Windows one).
#pragma once

#include <vector>

namespace orv {

/// The elimination order of the pattern of A + Aᵀ for a square A of order n in
/// compressed columns, 0-based: the rows of column j are Ai[Ap[j]] ..
/// Ai[Ap[j + 1] - 1], in any order, the diagonal and repeated rows allowed.
/// P[k] is the row eliminated k-th; every row comes once.
std::vector<int> minimum_degree_order(int n, const std::vector<int>& Ap, const std::vector<int>& Ai);

}  // namespace orv
