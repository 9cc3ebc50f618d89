// The echo of examples/ring12.dat and of its card and deck forms, worked out from
// the network's description by hand: branch 5 has two circuits, so its R 0.008 and
// X 0.08 are halved; branch 14 has none (out of service) and keeps R 0.006 and
// X 0.06 as written. G-NORTH has type code 2 and no G3 card in the card form, so
// the built-in 1.70, 0.35, 0.25; the other two generators carry their own.
#pragma once

#include <string>
#include <vector>

namespace orv::test {

/// Branch echo lines without their record letter, as the deck writes them.
inline const std::vector<std::string> kRing12BranchFields = {
    "         1        101        102  1    0.00200    0.02000 NORTH-EAST\n",
    "         2        102        103  1    0.00200    0.02500 EAST-SOUTH\n",
    "         3        103        104  1    0.00300    0.03000 SOUTH-WEST\n",
    "         4        104        101  1    0.00200    0.02000 WEST-NORTH\n",
    "         5        101        105  2    0.00400    0.04000 NORTH-HILL\n",
    "         6        105        106  1    0.00500    0.05000 HILL-LAKE\n",
    "         7        106        107  1    0.00600    0.06000 LAKE-PORT\n",
    "         8        107        108  1    0.00800    0.08000 PORT-CAPE\n",
    "         9        103        109  1    0.00300    0.03500 SOUTH-MINE\n",
    "        10        109        110  1    0.00400    0.04000 MINE-FORD\n",
    "        11        110        111  1    0.00400    0.04500 FORD-GLEN\n",
    "        12        111        103  1    0.00300    0.03000 GLEN-SOUTH\n",
    "        13        102        112  1    0.00500    0.05000 EAST-MILL\n",
    "        14        112        104  0    0.00600    0.06000 MILL-WEST\n",
};

inline const char* const kRing12GeneratorAndNodeLines =
    "G        101     1000.0    1.70000    0.35000    0.25000 G-NORTH\n"
    "G        109      500.0    1.60000    0.30000    0.24000 G-MINE\n"
    "G        112      300.0    1.20000    0.30000    0.23000 G-MILL\n"
    "N        101    1.20000    0.30000 NORTH\n"
    "N        102    0.00000    0.40000 EAST\n"
    "N        103    0.00000    0.50000 SOUTH\n"
    "N        104    0.00000    0.30000 WEST\n"
    "N        105    0.00000    0.20000 HILL\n"
    "N        106    0.00000    0.10000 LAKE\n"
    "N        107    0.00000    0.10000 PORT\n"
    "N        108    0.00000    0.05000 CAPE\n"
    "N        109    0.60000    0.10000 MINE\n"
    "N        110    0.00000    0.20000 FORD\n"
    "N        111    0.00000    0.15000 GLEN\n"
    "N        112    0.30000    0.10000 MILL\n";

/// The lines joined, each behind `prefix` ("B " for the record and card forms).
inline std::string ring12_branch_lines(const std::string& prefix) {
  std::string text;
  for (const std::string& line : kRing12BranchFields) text += prefix + line;
  return text;
}

/// The whole echo file of the record and card forms.
inline std::string ring12_echo() { return ring12_branch_lines("B ") + kRing12GeneratorAndNodeLines; }

}  // namespace orv::test
