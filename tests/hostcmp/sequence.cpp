#include "tests/hostcmp/sequence.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "host/cp932.h"

namespace hostcmp {

const std::vector<std::string>& KeyNames() {
  static const std::vector<std::string> names = {"k",  "K",  "j",   ";k",    "#k",
                                                 "ソ", "ポ", "a b", "name3", "表"};
  return names;
}

std::string Escape(const std::string& bytes) {
  if (bytes.empty())
    return "%";
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (c > 0x20 && c < 0x7F && c != '%' && c != '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string EscapeNullable(const std::string& bytes, bool is_null) {
  return is_null ? "~" : Escape(bytes);
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

bool Unescape(const std::string& token, std::string* bytes, bool* is_null) {
  bytes->clear();
  *is_null = token == "~";
  if (*is_null || token == "%")
    return true;
  for (size_t i = 0; i < token.size(); ++i) {
    if (token[i] != '%') {
      *bytes += token[i];
      continue;
    }
    if (i + 2 >= token.size())
      return false;
    int high = HexDigit(token[i + 1]);
    int low = HexDigit(token[i + 2]);
    if (high < 0 || low < 0)
      return false;
    *bytes += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

std::string FormatLine(const Line& line) {
  std::string text = line.tag;
  for (size_t i = 0; i < line.args.size(); ++i)
    text += " " + EscapeNullable(line.args[i], i < line.null.size() && line.null[i]);
  return text;
}

bool ParseLine(const std::string& text, Line* line) {
  std::istringstream in(text);
  std::string token;
  if (!(in >> line->tag))
    return false;
  line->args.clear();
  line->null.clear();
  while (in >> token) {
    std::string bytes;
    bool is_null;
    if (!Unescape(token, &bytes, &is_null))
      return false;
    line->args.push_back(bytes);
    line->null.push_back(is_null);
  }
  return true;
}

bool ReadSequences(const std::string& path, std::vector<Sequence>* sequences, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::string text;
  size_t number = 0;
  bool inside = false;
  while (std::getline(in, text)) {
    ++number;
    if (!text.empty() && text.back() == '\r')
      text.pop_back();
    if (text.empty())
      continue;
    Line line;
    if (!ParseLine(text, &line)) {
      *error = path + ":" + std::to_string(number) + ": malformed line";
      return false;
    }
    if (line.tag == "seq") {
      if (inside || line.args.size() != 1) {
        *error = path + ":" + std::to_string(number) + ": unexpected seq";
        return false;
      }
      sequences->push_back(Sequence{strtoull(line.args[0].c_str(), nullptr, 10), {}});
      inside = true;
    } else if (line.tag == "end") {
      inside = false;
    } else if (inside) {
      sequences->back().lines.push_back(line);
    } else {
      *error = path + ":" + std::to_string(number) + ": line outside a sequence";
      return false;
    }
  }
  if (inside) {
    *error = path + ": the last sequence has no end";
    return false;
  }
  return true;
}

std::string Fold(const std::string& s) {
  std::string folded = s;
  for (size_t i = 0; i < folded.size();) {
    size_t n = cp932::CharLength(folded.data(), i, folded.size());
    if (n == 1 && folded[i] >= 'a' && folded[i] <= 'z')
      folded[i] = static_cast<char>(folded[i] - 32);
    i += n;
  }
  return folded;
}

}  // namespace hostcmp
