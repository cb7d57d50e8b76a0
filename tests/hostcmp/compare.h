#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/hostcmp/sequence.h"

namespace hostcmp {

struct Counts {
  size_t sequences = 0;
  size_t calls = 0;
  size_t disagreements = 0;                  // sequences whose first difference no rule explains
  std::map<std::string, size_t> exclusions;  // sequences set aside, by rule
};

// Compares the results two runs wrote for `sequences`; the disagreements go to `report`.
bool Compare(const std::vector<Sequence>& sequences, const std::string& sim_path,
             const std::string& win_path, Counts* counts, std::string* report);

}  // namespace hostcmp
