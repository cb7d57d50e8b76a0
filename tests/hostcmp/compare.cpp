// The comparator: the results of the same sequences on the simulated host and on Windows (run
// under Wine), sequence by sequence. The first difference of a sequence is its disagreement,
// named by seed and step with what a table row needs: the starting state, the call, both results.
// Differences that come from Wine behaving unlike Windows are excluded by rule (host/README.md
// lists them with their reasons); a sequence whose first difference is excluded is compared no
// further, since every later step may follow from it.
#include "tests/hostcmp/compare.h"

#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <set>

#include "host/cp932.h"

namespace hostcmp {
namespace {

struct Block {
  std::vector<std::string> results;  // "r" lines
  std::vector<std::string> state;    // "s" lines
};

bool ReadBlocks(const std::string& path, std::map<uint64_t, Block>* blocks, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::string text;
  Block* current = nullptr;
  while (std::getline(in, text)) {
    if (!text.empty() && text.back() == '\r')
      text.pop_back();
    if (text.compare(0, 4, "seq ") == 0) {
      current = &(*blocks)[strtoull(text.c_str() + 4, nullptr, 10)];
    } else if (text == "end") {
      current = nullptr;
    } else if (current && text.compare(0, 2, "r ") == 0) {
      current->results.push_back(text);
    } else if (current && text.compare(0, 2, "s ") == 0) {
      current->state.push_back(text);
    }
  }
  return true;
}

// "r <step> <op> field=value ..." as its fields, decoded.
struct Result {
  std::string step;
  std::string op;
  std::map<std::string, std::string> fields;
};

Result ParseResult(const std::string& text) {
  Result result;
  std::vector<std::string> tokens;
  size_t start = 2;
  while (start < text.size()) {
    size_t space = text.find(' ', start);
    if (space == std::string::npos)
      space = text.size();
    tokens.push_back(text.substr(start, space - start));
    start = space + 1;
  }
  if (tokens.size() >= 2) {
    result.step = tokens[0];
    result.op = tokens[1];
  }
  for (size_t i = 2; i < tokens.size(); ++i) {
    size_t equals = tokens[i].find('=');
    std::string value;
    bool is_null;
    Unescape(tokens[i].substr(equals + 1), &value, &is_null);
    result.fields[tokens[i].substr(0, equals)] = value;
  }
  return result;
}

// A text as a C string literal, ready for a table row (code page 932 bytes as escapes).
std::string Literal(const std::string& bytes, bool is_null = false) {
  if (is_null)
    return "nullptr";
  std::string out = "\"";
  char hex[8];
  bool after_hex = false;
  for (unsigned char c : bytes) {
    bool plain = c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
    if (plain && !(after_hex && isxdigit(c))) {
      out += static_cast<char>(c);
      after_hex = false;
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      after_hex = false;
    } else if (c == '\r') {
      out += "\\r";
      after_hex = false;
    } else if (c == '\n') {
      out += "\\n";
      after_hex = false;
    } else {
      snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
      after_hex = true;
    }
  }
  return out + "\"";
}

std::string ShowFields(const Result& r) {
  std::string out;
  for (const auto& field : r.fields)
    out += " " + field.first + "=" + Literal(field.second);
  return out;
}

std::string ShowCall(const Sequence& sequence, const std::string& step) {
  for (const Line& line : sequence.lines) {
    if (line.tag != "op" || line.args.empty() || line.args[0] != step)
      continue;
    std::string out = line.args[1] + "(";
    for (size_t i = 2; i < line.args.size(); ++i)
      out += (i > 2 ? ", " : "") + Literal(line.args[i], line.null[i]);
    return out + ")";
  }
  return "?";
}

std::string ShowStart(const Sequence& sequence) {
  std::string out;
  for (size_t i = 0; i < sequence.lines.size(); ++i) {
    const Line& line = sequence.lines[i];
    if (line.tag == "op")
      break;
    bool written_again = false;  // a later "file" line of the same name replaces this one
    for (size_t j = i + 1; line.tag == "file" && j < sequence.lines.size(); ++j) {
      written_again = written_again || (sequence.lines[j].tag == "file" &&
                                        sequence.lines[j].args[0] == line.args[0]);
    }
    if (written_again)
      continue;
    out += "    " + line.tag;
    for (size_t i = 0; i < line.args.size(); ++i)
      out += " " + Literal(line.args[i], line.null[i]);
    out += "\n";
  }
  return out;
}

// Argument `index` of the call at `step`, "" when there is none.
std::string CallArgument(const Sequence& sequence, const std::string& step, size_t index) {
  for (const Line& line : sequence.lines) {
    if (line.tag == "op" && line.args[0] == step && index < line.args.size())
      return line.args[index];
  }
  return "";
}

// A path's last part, folded: the name of the file it names.
std::string LastPart(const std::string& path) {
  std::string last;
  for (size_t i = 0; i < path.size();) {
    size_t n = cp932::CharLength(path.data(), i, path.size());
    if (n == 1 && (path[i] == '\\' || path[i] == '/'))
      last.clear();
    else
      last.append(path, i, n);
    i += n;
  }
  return Fold(last);
}

// ---- Rules: where Wine is known to answer unlike Windows ---------------------------------------

// The Windows directory: Wine names it "C:\windows", Windows "C:\Windows", the simulated host
// "C:\WINDOWS"; file names compare without case, so only the case may differ.
bool WindowsDirectoryCase(const Result& sim, const Result& win) {
  if (sim.op != "GetWindowsDirectoryA" || sim.fields.size() != win.fields.size())
    return false;
  for (const auto& field : sim.fields) {
    auto other = win.fields.find(field.first);
    if (other == win.fields.end())
      return false;
    if (field.first == "windir" ? Fold(field.second) != Fold(other->second)
                                : field.second != other->second) {
      return false;
    }
  }
  return true;
}

// RegCreateKeyExA with an empty sub-key opens the key itself; Wine says it was created, every
// time. What Windows says is not settled, and the tool names a sub-key whenever it creates one.
const char kEmptySubKeyDisposition[] = "disposition of a key created with an empty sub-key";
bool EmptySubKeyDisposition(const Sequence& sequence, Result* sim, Result* win) {
  if (sim->op != "RegCreateKeyExA")
    return false;
  for (const Line& line : sequence.lines) {
    if (line.tag == "op" && line.args[0] == sim->step && line.args.size() > 4 &&
        line.args[4].empty()) {
      sim->fields.erase("disposition");
      win->fields.erase("disposition");
      return true;
    }
  }
  return false;
}

// A section-name list that does not fit is cut, and its return value says so (the size less 2).
// Windows ends the cut last name with two zeros (its documentation says so); Wine leaves the last
// bytes of the cut name where the second zero belongs, and says ERROR_INSUFFICIENT_BUFFER (seen
// with single-byte names as well as double-byte ones, which it cuts in characters). What
// Windows leaves as the last error is not settled. The tool takes such a list as cut and uses no
// name of it that is not whole, so the return value and the whole names are compared, and the
// simulated host must end its list as Windows' documentation says.
const char kCutNameList[] = "the last name of a cut section-name list";
bool CutNameList(const Sequence& sequence, Result* sim, Result* win) {
  if (sim->op != "GetPrivateProfileSectionNamesA" || sim->fields["ret"] != win->fields["ret"])
    return false;
  unsigned long size = 0;
  for (const Line& line : sequence.lines) {
    if (line.tag == "op" && line.args[0] == sim->step)
      size = strtoul(line.args[2].c_str(), nullptr, 10);
  }
  const unsigned long ret = strtoul(sim->fields["ret"].c_str(), nullptr, 10);
  if (size < 3 || ret != size - 2)
    return false;
  const std::string& own = sim->fields["buf"];
  if (own.size() <= ret || own[ret] != '\0')
    return false;
  for (Result* r : {sim, win}) {
    std::string& list = r->fields["buf"];
    size_t whole = list.rfind('\0', ret - 1);
    list = whole == std::string::npos ? "" : list.substr(0, whole + 1);
    r->fields.erase("err");
  }
  return true;
}

// A quoted value cut by the buffer: Wine cuts it with its quotes and removes them after, so it
// gives one character less than fits ("abc" in 4 bytes: ab; "" in 1 byte: nothing, and
// ERROR_INVALID_PARAMETER). What Windows does is not settled;
// the tool reads with buffers far larger than any value it looks for, and takes a value of the
// size less one as cut.
const char kQuotedValueCut[] = "a quoted value cut by the buffer (Wine cuts before unquoting)";

// A name with each character that is not ASCII as one byte 0x01, so that code page 932 text and
// the same text in a Unicode (FF FE) profile compare alike without converting either.
std::string AsciiShape(const std::string& cp932_text) {
  std::string shape;
  for (size_t i = 0; i < cp932_text.size();) {
    const size_t n = cp932::CharLength(cp932_text.data(), i, cp932_text.size());
    const unsigned char c = static_cast<unsigned char>(cp932_text[i]);
    shape += n == 1 && c < 0x80 ? static_cast<char>(c) : '\x01';
    i += n;
  }
  return shape;
}
std::string AsciiShapeOfUnicode(const std::string& utf16le) {
  std::string shape;
  for (size_t i = 0; i + 1 < utf16le.size(); i += 2)
    shape +=
        utf16le[i + 1] == 0 && static_cast<unsigned char>(utf16le[i]) < 0x80 ? utf16le[i] : '\x01';
  return shape;
}

// Whether a key of this name (letters in either case, blanks around it) is given a value that
// begins with a quote anywhere in the sequence: in a starting profile, ANSI or Unicode, or by a
// write.
bool KeyMayHoldAQuotedValue(const Sequence& sequence, const std::string& asked) {
  auto trim = [](const std::string& t) {
    const size_t b = t.find_first_not_of(" \t");
    const size_t e = t.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
  };
  const std::string key = Fold(AsciiShape(trim(asked)));
  auto quoted = [](const std::string& value) {
    return !value.empty() && (value[0] == '"' || value[0] == '\'');
  };
  for (const Line& line : sequence.lines) {
    if (line.tag == "op" && line.args.size() > 4 && line.args[1] == "WritePrivateProfileStringA" &&
        Fold(AsciiShape(trim(line.args[3]))) == key && quoted(trim(line.args[4])))
      return true;
    if (line.tag != "file" || line.args.size() < 2)
      continue;
    const std::string bytes = line.args[1].compare(0, 2, "\xFF\xFE") == 0
                                  ? AsciiShapeOfUnicode(line.args[1].substr(2))
                                  : AsciiShape(line.args[1]);
    for (size_t start = 0; start < bytes.size();) {
      size_t end = bytes.find_first_of("\r\n", start);
      if (end == std::string::npos)
        end = bytes.size();
      const std::string text = bytes.substr(start, end - start);
      const size_t equals = text.find('=');
      if (equals != std::string::npos && Fold(trim(text.substr(0, equals))) == key &&
          quoted(trim(text.substr(equals + 1))))
        return true;
      start = end + 1;
    }
  }
  return false;
}

bool QuotedValueCut(const Sequence& sequence, const Result& sim, const Result& win) {
  if (sim.op != "GetPrivateProfileStringA" ||
      !KeyMayHoldAQuotedValue(sequence, CallArgument(sequence, sim.step, 3)))
    return false;
  const unsigned long size = strtoul(CallArgument(sequence, sim.step, 5).c_str(), nullptr, 10);
  const unsigned long sim_ret = strtoul(sim.fields.at("ret").c_str(), nullptr, 10);
  const unsigned long win_ret = strtoul(win.fields.at("ret").c_str(), nullptr, 10);
  const std::string& a = sim.fields.at("buf");
  const std::string& b = win.fields.at("buf");
  if (size == 0 || sim_ret != size - 1)
    return false;  // not cut on the simulated host
  // Wine gives one character less than fits; cut to nothing, its conversion of no characters
  // says ERROR_INVALID_PARAMETER.
  if (size == 1)
    return win_ret == 0 && win.fields.at("err") == "87";
  return win_ret == size - 2 && a.compare(0, win_ret, b, 0, win_ret) == 0;
}

// Under Wine as root a read-only profile is written all the same (Unix permissions do not stop
// root, and Wine checks the read-only attribute only when deleting).
bool ReadOnlyProfileWritten(const Result& sim, const Result& win) {
  return sim.op == "WritePrivateProfileStringA" && sim.fields.count("readonly") &&
         win.fields.count("readonly") && win.fields.at("ret") == "1";
}

}  // namespace

bool Compare(const std::vector<Sequence>& sequences, const std::string& sim_path,
             const std::string& win_path, Counts* counts, std::string* report) {
  std::map<uint64_t, Block> sim;
  std::map<uint64_t, Block> win;
  std::string error;
  if (!ReadBlocks(sim_path, &sim, &error) || !ReadBlocks(win_path, &win, &error)) {
    *report += error + "\n";
    return false;
  }
  for (const Sequence& sequence : sequences) {
    ++counts->sequences;
    auto s = sim.find(sequence.seed);
    auto w = win.find(sequence.seed);
    if (s == sim.end() || w == win.end()) {
      ++counts->disagreements;
      *report += "seed " + std::to_string(sequence.seed) + ": no results from " +
                 (s == sim.end() ? "the simulated host" : "Windows") + "\n";
      continue;
    }
    const Block& a = s->second;
    const Block& b = w->second;
    std::string difference;
    std::string excluded;
    std::set<std::string> set_aside;  // rules that set a field aside and let the comparison go on
    std::set<std::string> written;    // file names (last part, folded) of profiles written
    for (size_t i = 0; i < a.results.size() || i < b.results.size(); ++i) {
      if (i >= a.results.size() || i >= b.results.size()) {
        difference = "step count: " + std::to_string(a.results.size()) + " against " +
                     std::to_string(b.results.size());
        break;
      }
      ++counts->calls;
      Result x = ParseResult(a.results[i]);
      Result y = ParseResult(b.results[i]);
      if (x.op == "WritePrivateProfileStringA" && x.fields["ret"] == "1" && y.fields["ret"] == "1")
        written.insert(LastPart(CallArgument(sequence, x.step, 5)));
      if (x.fields == y.fields)
        continue;
      if (WindowsDirectoryCase(x, y))
        continue;  // not a difference at all: counted nowhere
      if (EmptySubKeyDisposition(sequence, &x, &y) && x.fields == y.fields) {
        set_aside.insert(kEmptySubKeyDisposition);
        continue;
      }
      if (CutNameList(sequence, &x, &y) && x.fields == y.fields) {
        set_aside.insert(kCutNameList);
        continue;
      }
      if (QuotedValueCut(sequence, x, y)) {
        excluded = kQuotedValueCut;
        break;
      }
      if (ReadOnlyProfileWritten(x, y)) {
        excluded = "read-only profile written by Wine as root";
        break;
      }
      difference = "step " + x.step + ": " + ShowCall(sequence, x.step) +
                   "\n    simulated:" + ShowFields(x) + "\n    windows:  " + ShowFields(y);
      break;
    }
    if (difference.empty() && excluded.empty()) {
      // The state left. A profile Wine has written is its own rewrite of the whole file: those
      // bytes are not compared, what a reader sees in them is.
      // (Every file of a sequence has a name of its own, so its last part tells which it is.)
      // Such a file's encoding still counts: a Unicode profile (FF FE) stays Unicode.
      auto kept = [&](const std::string& line) {
        if (line.compare(0, 7, "s file ") != 0)
          return line;
        const size_t space = line.find(' ', 7);
        std::string name;
        bool is_null;
        Unescape(line.substr(7, space - 7), &name, &is_null);
        if (written.count(LastPart(name)) == 0)
          return line;
        const bool unicode = line.compare(space + 1, 6, "%FF%FE") == 0;
        return line.substr(0, space) + (unicode ? " (Unicode, rewritten)" : " (rewritten)");
      };
      std::vector<std::string> x;
      std::vector<std::string> y;
      for (const std::string& line : a.state)
        x.push_back(kept(line));
      for (const std::string& line : b.state)
        y.push_back(kept(line));
      if (a.state != b.state && x == y)
        ++counts->exclusions["profile bytes after a write (Wine rewrites the whole file)"];
      for (size_t i = 0; i < x.size() || i < y.size(); ++i) {
        if (i < x.size() && i < y.size() && x[i] == y[i])
          continue;
        difference = "state after the last step:\n    simulated: " +
                     (i < x.size() ? x[i] : std::string("(nothing)")) +
                     "\n    windows:   " + (i < y.size() ? y[i] : std::string("(nothing)"));
        break;
      }
    }
    for (const std::string& rule : set_aside)
      ++counts->exclusions[rule];
    if (!excluded.empty()) {
      ++counts->exclusions[excluded];
    } else if (!difference.empty()) {
      ++counts->disagreements;
      *report += "DISAGREE seed " + std::to_string(sequence.seed) + " " + difference +
                 "\n  starting state:\n" + ShowStart(sequence);
    }
  }
  return true;
}

}  // namespace hostcmp
