// Operation sequences over the host functions the tool calls, as text that both hosts read: the
// simulated one natively, the real API in the Windows build. A sequence is a starting state (keys
// and values, files and folders, files held open elsewhere or read-only) and numbered calls.
//
// Every field is one token: printable ASCII stands for itself, any other byte (and '%', '~') is
// written %XX, an empty text is "%" and a null pointer "~".
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace hostcmp {

struct Line {
  std::string tag;                // "seq", "key", "val", "file", "dir", "lock", "ro", "op", "end"
  std::vector<std::string> args;  // decoded fields
  std::vector<bool> null;         // per field: a null pointer
};

std::string Escape(const std::string& bytes);
std::string EscapeNullable(const std::string& bytes, bool is_null);
// Decodes one token; false when it is malformed.
bool Unescape(const std::string& token, std::string* bytes, bool* is_null);
std::string FormatLine(const Line& line);
bool ParseLine(const std::string& text, Line* line);

// Splits a file of lines into sequences, each from its "seq" line to its "end" line.
struct Sequence {
  uint64_t seed;
  std::vector<Line> lines;  // between "seq" and "end"
};
bool ReadSequences(const std::string& path, std::vector<Sequence>* sequences, std::string* error);

// A name as Windows compares names: ASCII letters folded to upper case, double-byte characters
// kept as they are.
std::string Fold(const std::string& s);

// The generator: one sequence per seed, the same on every machine.
Sequence Generate(uint64_t seed);

// Names of keys the generator draws from; the runners read every profile through them at the
// end of a sequence.
const std::vector<std::string>& KeyNames();

// Runs one sequence on this host and appends what each call gave, and the state left, as lines:
//   "r <step> <op> field=value..."   a call's results
//   "s <kind> <name> <content>"      the state after the last call
void Run(const Sequence& sequence, std::vector<std::string>* out);

}  // namespace hostcmp
