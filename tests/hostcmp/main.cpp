// host_compare: random operation sequences run on the simulated host and on Windows, compared.
//
//   host_compare generate <first seed> <count> <sequence file>
//   host_compare run <sequence file> <results file>          (on the host it was built for)
//   host_compare compare <sequence file> <simulated results> <Windows results>
//
// The Windows build only runs sequences; generating and comparing happen on the build machine.
// `compare` prints the first difference of each disagreeing sequence and the counts, and fails
// when a sequence disagrees or when nothing was compared.
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "tests/hostcmp/sequence.h"
#ifndef _WIN32
#include "tests/hostcmp/compare.h"
#endif

namespace {

int Usage() {
  fprintf(stderr,
          "usage: host_compare generate <first seed> <count> <sequence file>\n"
          "       host_compare run <sequence file> <results file>\n"
          "       host_compare compare <sequence file> <simulated results> <Windows results>\n");
  return 2;
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  FILE* out = fopen(path.c_str(), "wb");
  if (out == nullptr)
    return false;
  for (const std::string& line : lines) {
    fwrite(line.data(), 1, line.size(), out);
    fputc('\n', out);
  }
  return fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2)
    return Usage();
  const std::string command = argv[1];
#ifndef _WIN32
  if (command == "generate" && argc == 5) {
    const uint64_t first = strtoull(argv[2], nullptr, 10);
    const uint64_t count = strtoull(argv[3], nullptr, 10);
    std::vector<std::string> lines;
    for (uint64_t seed = first; seed < first + count; ++seed) {
      hostcmp::Sequence sequence = hostcmp::Generate(seed);
      lines.push_back("seq " + std::to_string(seed));
      for (const hostcmp::Line& line : sequence.lines)
        lines.push_back(hostcmp::FormatLine(line));
      lines.push_back("end");
    }
    return WriteLines(argv[4], lines) ? 0 : 1;
  }
#endif
  std::vector<hostcmp::Sequence> sequences;
  std::string error;
  if ((command == "run" && argc == 4) || (command == "compare" && argc == 5)) {
    if (!hostcmp::ReadSequences(argv[2], &sequences, &error)) {
      fprintf(stderr, "host_compare: %s\n", error.c_str());
      return 1;
    }
  } else {
    return Usage();
  }
  if (command == "run") {
    std::vector<std::string> lines;
    for (const hostcmp::Sequence& sequence : sequences)
      hostcmp::Run(sequence, &lines);
    return WriteLines(argv[3], lines) ? 0 : 1;
  }
#ifdef _WIN32
  return Usage();
#else
  hostcmp::Counts counts;
  std::string report;
  if (!hostcmp::Compare(sequences, argv[3], argv[4], &counts, &report)) {
    fprintf(stderr, "host_compare: %s", report.c_str());
    return 1;
  }
  fputs(report.c_str(), stdout);
  size_t excluded = 0;
  std::string rules;
  for (const auto& rule : counts.exclusions) {
    excluded += rule.second;
    rules += "\n  excluded by rule: " + std::to_string(rule.second) + " " + rule.first;
  }
  printf("host comparison: %zu sequences, %zu calls, %zu disagreements, %zu exclusions%s\n",
         counts.sequences, counts.calls, counts.disagreements, excluded, rules.c_str());
  if (counts.sequences == 0 || counts.calls == 0) {
    fprintf(stderr, "host_compare: nothing was compared\n");
    return 1;
  }
  return counts.disagreements == 0 ? 0 : 1;
#endif
}
