// Simulated profile (INI) files, read and written as Windows does for code page 932 files:
// section and key names match case-insensitively (ASCII letters only; double-byte characters
// compare exactly), blanks around names and values are ignored, the first of duplicate sections
// or keys wins, and a write edits the file in place, leaving every other byte as it was.
#include <errno.h>
#include <iconv.h>
#include <string.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "host/cp932.h"
#include "host/sim_internal.h"

namespace sim {

DWORD MissingPathError(const std::string& host);

namespace {

struct Line {
  size_t begin;  // first byte of the line
  size_t end;    // end of its text, before the line break
  size_t next;   // first byte of the next line
  enum Kind { kOther, kSection, kKey } kind;
  std::string name;   // section or key name, trimmed
  std::string value;  // key value, trimmed, quotes removed, up to a zero byte
  bool has_value;     // false for a line without '=': a key with no value
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\x1a';
}

std::string Trim(const std::string& s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && IsBlank(s[b]))
    ++b;
  while (e > b && IsBlank(s[e - 1]))
    --e;
  return s.substr(b, e - b);
}

// Position of the first (or last) single-byte `c` in s, character-aware; npos if none.
size_t FindChar(const std::string& s, char c, bool last) {
  size_t found = std::string::npos;
  for (size_t i = 0; i < s.size();) {
    size_t n = cp932::CharLength(s.data(), i, s.size());
    if (n == 1 && s[i] == c) {
      found = i;
      if (!last)
        return found;
    }
    i += n;
  }
  return found;
}

std::vector<Line> ParseLines(const std::string& bytes) {
  std::vector<Line> lines;
  size_t i = 0;
  while (i < bytes.size()) {
    Line line{i, i, i, Line::kOther, "", "", false};
    size_t end = i;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
      ++end;
    line.end = end;
    size_t next = end;
    if (next < bytes.size() && bytes[next] == '\r')
      ++next;
    if (next < bytes.size() && bytes[next] == '\n' && (next == end || bytes[next - 1] == '\r')) {
      ++next;
    }
    line.next = next;
    std::string text = bytes.substr(i, end - i);
    text = text.substr(0, text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    std::string trimmed = Trim(text);
    if (!trimmed.empty() && trimmed[0] == '[') {
      size_t close = FindChar(trimmed, ']', true);
      if (close != std::string::npos) {
        line.kind = Line::kSection;
        line.name = Trim(trimmed.substr(1, close - 1));
      }
    } else if (!trimmed.empty()) {
      // A line beginning with ';' is a comment to people; looked up by its name (";k"), it is a
      // key like any other, as Wine has it. No key the tool looks up begins with ';'.
      size_t equals = FindChar(trimmed, '=', false);
      line.kind = Line::kKey;
      if (equals == std::string::npos) {
        // A line without '=' names a key that has no value: looked up, it gives the default,
        // and a later line of the same name is not reached.
        line.name = trimmed;
      } else {
        line.name = Trim(trimmed.substr(0, equals));
        std::string value = Trim(trimmed.substr(equals + 1));
        if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') &&
            value.back() == value[0]) {
          value = value.substr(1, value.size() - 2);
        }
        line.value = value;
        line.has_value = true;
      }
    }
    lines.push_back(line);
    i = next;
  }
  return lines;
}

// Index of the first line of the first section named `section`, or npos; `end` receives the
// index just past that section's last line.
size_t FindSection(const std::vector<Line>& lines, const std::string& section, size_t* end) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == Line::kSection && EqualNoCase(lines[i].name, section)) {
      size_t j = i + 1;
      while (j < lines.size() && lines[j].kind != Line::kSection)
        ++j;
      *end = j;
      return i;
    }
  }
  return std::string::npos;
}

size_t FindKey(const std::vector<Line>& lines, size_t section, size_t end, const std::string& key) {
  for (size_t i = section + 1; i < end; ++i) {
    if (lines[i].kind == Line::kKey && EqualNoCase(lines[i].name, key))
      return i;
  }
  return std::string::npos;
}

// The file a profile name stands for: a bare name lives in the Windows directory. "" with the
// error of opening it when the name names no file: empty (ERROR_ACCESS_DENIED), or with
// characters no file name holds (ERROR_INVALID_NAME).
std::string ProfileHostPath(const char* file, DWORD* error) {
  std::string name = file ? file : "";
  if (name.empty()) {
    *error = ERROR_ACCESS_DENIED;
    return "";
  }
  bool bare = name.find('\\') == std::string::npos && name.find('/') == std::string::npos &&
              name.find(':') == std::string::npos;
  if (bare)
    name = TheWorld().windows_directory + "\\" + name;
  std::string host = HostPath(name);
  if (host.empty()) {
    *error = ERROR_INVALID_NAME;
    return "";
  }
  return host;
}

// A profile that begins with the bytes FF FE is a Unicode one (UTF-16LE): it is read as its text
// in code page 932 and written back in UTF-16LE, its first two bytes kept. (A character code
// page 932 has no bytes for is read as '?' here; no comparison with Windows has settled that.)
const char kUnicodeMark[] = "\xFF\xFE";

std::string Convert(const std::string& in, const char* to, const char* from, size_t unit) {
  iconv_t cd = iconv_open(to, from);
  std::string out;
  if (cd == reinterpret_cast<iconv_t>(-1))
    return out;
  char chunk[64];
  for (size_t i = 0; i < in.size();) {
    char* src = const_cast<char*>(in.data()) + i;
    size_t src_left = in.size() - i;
    char* dst = chunk;
    size_t dst_left = sizeof chunk;
    size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(chunk, dst - chunk);
    i = in.size() - src_left;
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      out += unit == 2 ? std::string("?") : std::string("?\0", 2);  // no such character
      i += unit == 2 ? 2 : cp932::CharLength(in.data(), i, in.size());
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

bool IsUnicode(const std::string& bytes) {
  return bytes.compare(0, 2, kUnicodeMark) == 0;
}
std::string FromUnicode(const std::string& bytes) {
  return Convert(bytes.substr(2, (bytes.size() - 2) & ~static_cast<size_t>(1)), "CP932", "UTF-16LE",
                 2);
}
std::string ToUnicode(const std::string& text) {
  return kUnicodeMark + Convert(text, "UTF-16LE", "CP932", 1);
}

// Reads the profile; false (with the Windows error) when there is no readable file.
bool LoadProfile(const char* file, std::string* bytes, DWORD* error, bool* unicode = nullptr) {
  struct stat info;
  const std::string host = ProfileHostPath(file, error);
  if (host.empty())
    return false;
  if (stat(host.c_str(), &info) != 0) {
    *error = MissingPathError(host);
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    *error = ERROR_ACCESS_DENIED;
    return false;
  }
  // A file named with a trailing separator, as if it were a folder.
  const std::string name = file;
  if (cp932::EndsWithBackslash(name.data(), name.size()) || name.back() == '/') {
    *error = ERROR_INVALID_NAME;
    return false;
  }
  // The file's permissions are checked before other programs' sharing.
  if (TheWorld().unreadable.count(host)) {
    *error = ERROR_ACCESS_DENIED;
    return false;
  }
  if (TheWorld().locked.count(host)) {
    *error = ERROR_SHARING_VIOLATION;
    return false;
  }
  std::ifstream in(host, std::ios::binary);
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (unicode)
    *unicode = IsUnicode(*bytes);
  if (IsUnicode(*bytes))
    *bytes = FromUnicode(*bytes);
  return true;
}

std::string Target(const char* file, const char* section, const char* key) {
  return std::string(file ? file : "") + "|" + (section ? section : "") + "|" + (key ? key : "");
}

// A read that fails: an empty text where there is room for one, the error, and 0.
DWORD EmptyText(LPSTR buffer, DWORD size, DWORD error) {
  if (buffer && size > 0)
    buffer[0] = 0;
  SetLastError(error);
  return 0;
}

// Copies `text` into the caller's buffer, cut to size - 1 characters, and terminates it; returns
// the bytes copied. Cut text is counted in characters and then written as bytes: where its
// double-byte characters do not fit, the last one that does not fit is left out (its bytes in
// the buffer stay as they were), the text ends at size - 1 all the same, and the error is
// ERROR_INSUFFICIENT_BUFFER.
DWORD CopyOut(const std::string& text, LPSTR buffer, DWORD size) {
  if (buffer == nullptr || size == 0)
    return 0;
  size_t bytes = 0;
  for (DWORD chars = 0; bytes < text.size() && chars < size - 1; ++chars)
    bytes += cp932::CharLength(text.data(), bytes, text.size());
  if (bytes <= size - 1) {
    memcpy(buffer, text.data(), bytes);
    buffer[bytes] = 0;
    return static_cast<DWORD>(bytes);
  }
  size_t fits = 0;
  while (fits + cp932::CharLength(text.data(), fits, text.size()) <= size - 1)
    fits += cp932::CharLength(text.data(), fits, text.size());
  memcpy(buffer, text.data(), fits);
  buffer[size - 1] = 0;
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size - 1;
}

// A list of zero-terminated names ended by one more zero. When it does not fit (an exact fit
// counts as not fitting) the list is cut to size - 2 bytes and ended by two zeros; a buffer of
// two bytes or less gets an empty text only.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
  if (buffer == nullptr || size == 0)
    return 0;
  std::string list;
  for (const std::string& name : names)
    list += name + std::string(1, '\0');
  if (list.size() + 2 <= size) {
    memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = 0;
    return static_cast<DWORD>(list.size());
  }
  if (size <= 2) {  // no room for a name: an empty text
    buffer[0] = 0;
    return 0;
  }
  memcpy(buffer, list.data(), size - 2);
  buffer[size - 2] = 0;
  buffer[size - 1] = 0;
  return size - 2;
}

std::string TrimTrailingBlanks(const char* text) {
  std::string s = text ? text : "";
  while (!s.empty() && IsBlank(s.back()))
    s.pop_back();
  return s;
}

// The value of section/key, or false when the file, the section or the key is missing.
bool LookUp(const char* file, const std::string& section, const std::string& key,
            std::string* value) {
  std::string bytes;
  DWORD error;
  if (!LoadProfile(file, &bytes, &error)) {
    SetLastError(error);
    return false;
  }
  std::vector<Line> lines = ParseLines(bytes);
  size_t end;
  size_t s = FindSection(lines, Trim(section), &end);
  if (s == std::string::npos)
    return false;
  size_t k = FindKey(lines, s, end, Trim(key));
  if (k == std::string::npos)
    return false;
  if (!lines[k].has_value)
    return false;
  *value = lines[k].value;
  return true;
}

}  // namespace
}  // namespace sim

namespace sim {

std::string ProfileText(const std::string& bytes) {
  return IsUnicode(bytes) ? FromUnicode(bytes) : bytes;
}
std::string UnicodeProfileBytes(const std::string& text) {
  return ToUnicode(text);
}

}  // namespace sim

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT default_value, LPCSTR file) {
  DWORD error;
  if (sim::CallMustFail(sim::Op::GetPrivateProfileIntA, sim::Target(file, section, key), &error)) {
    SetLastError(error);
    return static_cast<UINT>(default_value);
  }
  std::string value;
  if (section == nullptr || key == nullptr || !sim::LookUp(file, section, key, &value) ||
      value.empty()) {
    return static_cast<UINT>(default_value);
  }
  // Decimal digits after an optional sign; anything else ends the number. Wraps modulo 2^32.
  size_t i = 0;
  bool negative = false;
  if (value[i] == '+' || value[i] == '-')
    negative = value[i++] == '-';
  uint32_t n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    n = n * 10u + static_cast<uint32_t>(value[i] - '0');
  }
  return negative ? 0u - n : n;
}

DWORD GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR file) {
  DWORD error;
  if (sim::CallMustFail(sim::Op::GetPrivateProfileSectionNamesA,
                        sim::Target(file, nullptr, nullptr), &error)) {
    return sim::EmptyText(buffer, size, error);
  }
  std::string bytes;
  if (!sim::LoadProfile(file, &bytes, &error)) {
    return sim::EmptyText(buffer, size, error);
  }
  std::vector<std::string> names;
  for (const sim::Line& line : sim::ParseLines(bytes)) {
    if (line.kind == sim::Line::kSection)
      names.push_back(line.name);
  }
  return sim::CopyList(names, buffer, size);
}

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer,
                               DWORD size, LPCSTR file) {
  DWORD error;
  if (sim::CallMustFail(sim::Op::GetPrivateProfileStringA, sim::Target(file, section, key),
                        &error)) {
    return sim::EmptyText(buffer, size, error);
  }
  if (size == 0)
    return 0;  // no room for anything: the file is not even looked at
  // Lists of sections or keys (a null section or key) are not something this tool asks for.
  if (section == nullptr || key == nullptr) {
    return sim::EmptyText(buffer, size, ERROR_INVALID_PARAMETER);
  }
  std::string value;
  if (sim::LookUp(file, section, key, &value))
    return sim::CopyOut(value, buffer, size);
  return sim::CopyOut(sim::TrimTrailingBlanks(default_value), buffer, size);
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  DWORD error;
  if (sim::CallMustFail(sim::Op::WritePrivateProfileStringA, sim::Target(file, section, key),
                        &error)) {
    SetLastError(error);
    return FALSE;
  }
  if (section == nullptr || key == nullptr || value == nullptr) {
    // Deleting keys and sections is not something this tool does.
    SetLastError(section == nullptr ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string host = sim::ProfileHostPath(file, &error);
  std::string bytes;
  bool unicode = false;
  if (!sim::LoadProfile(file, &bytes, &error, &unicode)) {
    if (error != ERROR_FILE_NOT_FOUND) {
      SetLastError(error);
      return FALSE;
    }
    bytes.clear();  // a new file
  } else if (sim::TheWorld().read_only.count(host)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  const std::string wanted_section = sim::Trim(section);
  const std::string wanted_key = sim::Trim(key);
  std::vector<sim::Line> lines = sim::ParseLines(bytes);
  size_t end;
  size_t s = sim::FindSection(lines, wanted_section, &end);
  std::string updated;
  if (s == std::string::npos) {
    // A new section at the end, on a line of its own.
    updated = bytes;
    if (!updated.empty() && updated.back() != '\n' && updated.back() != '\r')
      updated += "\r\n";
    updated += "[" + wanted_section + "]\r\n" + wanted_key + "=" + value + "\r\n";
  } else {
    size_t k = sim::FindKey(lines, s, end, wanted_key);
    if (k != std::string::npos) {
      // Replaced in place: the key keeps the spelling the file gave it, the line its ending.
      const sim::Line& line = lines[k];
      updated = bytes.substr(0, line.begin) + line.name + "=" + value + bytes.substr(line.end);
    } else {
      // Added after the last non-blank line of the section.
      size_t last = s;
      for (size_t i = s + 1; i < end; ++i) {
        if (!sim::Trim(bytes.substr(lines[i].begin, lines[i].end - lines[i].begin)).empty()) {
          last = i;
        }
      }
      const sim::Line& after = lines[last];
      std::string head = bytes.substr(0, after.next);
      if (after.next == after.end)
        head += "\r\n";  // the file's last line had no line break
      updated = head + wanted_key + "=" + value + "\r\n" + bytes.substr(after.next);
    }
  }
  if (unicode)
    updated = sim::ToUnicode(updated);
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  if (!out) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  out.write(updated.data(), static_cast<std::streamsize>(updated.size()));
  return TRUE;
}
