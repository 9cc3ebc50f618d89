#!/usr/bin/env bash
# Writes a record-format network of N nodes for the network check benchmark: a
# ring through nodes 1..N plus 0.3·N chords between nodes drawn at random (fixed
# seed), about 1.3 branches per node, and a node record at every node.
# Usage: make-network.sh N sound|open > file. "open" puts both ring branches of
# node N out of service and keeps every chord off it, so the check names node N.
set -euo pipefail
n=$1
variant=$2
awk -v n="$n" -v open="$([ "$variant" = open ] && echo 1 || echo 0)" 'BEGIN {
  srand(20091001)
  b = 0
  for (k = 1; k <= n; k++) {
    to = k < n ? k + 1 : 1
    circuits = (open && (k == n || to == n)) ? 0 : 1
    printf "B %d %d %d %d 0.0010 0.0100 R%d\n", ++b, k, to, circuits, k
  }
  last = open ? n - 1 : n
  for (i = 1; i <= int(0.3 * n); i++) {
    from = 1 + int(rand() * last)
    to = 1 + int(rand() * last)
    if (to == from) to = from % last + 1
    printf "B %d %d %d 1 0.0020 0.0200 C%d\n", ++b, from, to, i
  }
  for (k = 1; k <= n; k++) printf "N %d 0.0 0.0010 N%d\n", k, k
}'
