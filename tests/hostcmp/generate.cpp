// The generator of operation sequences: starting states drawn from the shapes profiles and
// registry values take in users' systems, and calls with the names, sizes and flags the tool
// passes, and the wrong ones it must survive.
#include <stdint.h>

#include "host/sim_host.h"
#include "tests/hostcmp/sequence.h"

namespace hostcmp {
namespace {

class Random {
 public:
  // Neighbouring seeds start far apart: the seed is mixed before use.
  explicit Random(uint64_t seed) : state_(Mix(seed ^ 0x632BE59BD9B4E019ull)) {}
  uint64_t Next() { return Mix(state_ += 0x9E3779B97F4A7C15ull); }  // splitmix64
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }
  bool Percent(uint32_t p) { return Below(100) < p; }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[Below(static_cast<uint32_t>(items.size()))];
  }

 private:
  static uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t state_;
};

// ソ (83 5C) and 表 (95 5C) end in a backslash byte, ポ (83 7C) in '|', ゾ (83 5D) in ']',
// ア (83 41) and ヂ (83 61) differ only in a trail byte that looks like a letter's case; "a]b"
// holds a ']' of its own.
const std::vector<std::string> kSections = {"S",    "s",  "T",  "辞書", "ソフト", "ポ",
                                            "xゾy", "ア", "ヂ", "表",   "a]b"};
const std::vector<std::string>& kKeys = KeyNames();
const std::vector<std::string> kValues = {
    "v",      "1",        "42",         "-7",      "+7",
    "42abc",  "abc",      "4294967297", "\"abc\"", "'abc'",
    "\"abc'", "\"",       "\"\"",       "a\"b\"",  "C:\\ソ\\辞書.dic",
    "辞書辞", "  v  w  ", "１２",       "a=b",     "ポ"};

std::string Blanks(Random& r) {
  static const std::vector<std::string> kBlanks = {"", "", "", " ", "  ", "\t", " \t"};
  return r.Pick(kBlanks);
}

std::string Value(Random& r) {
  if (r.Percent(5)) {
    std::string long_value(100 + r.Below(200), 'x');
    long_value[r.Below(static_cast<uint32_t>(long_value.size()))] = 'y';
    return long_value;
  }
  return r.Pick(kValues);
}

// What the starting profiles hold: each key line's file, section and key, so that calls find
// what is there as often as what is not.
struct Entry {
  std::string file;
  std::string section;
  std::string key;
};

// One line of a profile, without its line break; `section` follows the headers, `keys` gets the
// key names written.
std::string ProfileLine(Random& r, std::string* section, std::vector<std::string>* keys) {
  const std::string name = r.Pick(kSections);
  const std::string key = r.Pick(kKeys);
  switch (r.Below(16)) {
    case 0:
    case 1:
    case 2:
      *section = name;
      return Blanks(r) + "[" + Blanks(r) + name + Blanks(r) + "]" + Blanks(r);
    case 3:
      *section = name;
      return "[" + name + "] junk";
    case 4:
      return "[" + name;  // no closing bracket
    case 5:
      return "";
    case 6:
      return Blanks(r) + Blanks(r);
    case 7:
      keys->push_back(";" + key);
      return (r.Percent(50) ? "; " : ";") + key + "=" + r.Pick(kValues);
    case 8:
      keys->push_back(key);
      return key;  // a line without '='
    case 9:
      keys->push_back(key);
      return key + "=" + r.Pick(kValues) + "\x1a";
    case 10:
      keys->push_back(key);
      return key + "=a" + std::string(1, '\0') + "b";
    default:
      keys->push_back(key);
      return Blanks(r) + key + Blanks(r) + "=" + Blanks(r) + Value(r) + Blanks(r);
  }
}

std::string ProfileBytes(Random& r, const std::string& file, std::vector<Entry>* entries) {
  static const std::vector<std::string> kBreaks = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
  const bool mixed = r.Percent(20);
  const std::string file_break = r.Pick(kBreaks);
  std::string bytes;
  // Now and then more sections than a name list of 1024 bytes holds.
  if (r.Percent(3)) {
    for (uint32_t i = 60 + r.Below(100); i > 0; --i)
      bytes += "[Section" + std::to_string(i) + "]" + file_break;
  }
  const uint32_t lines = r.Below(10);
  std::string section;
  for (uint32_t i = 0; i < lines; ++i) {
    std::vector<std::string> keys;
    bytes += ProfileLine(r, &section, &keys);
    // Keys before the first section are left out: Wine finds them under the section "", Windows
    // under "[]", and the tool names a section in every call.
    for (const std::string& key : keys) {
      if (!section.empty())
        entries->push_back(Entry{file, section, key});
    }
    if (i + 1 < lines || !r.Percent(20))
      bytes += mixed ? r.Pick(kBreaks) : file_break;
  }
  if (r.Percent(5))
    bytes += "\x1a";
  // A Unicode profile: FF FE, then UTF-16LE.
  if (r.Percent(8))
    return sim::UnicodeProfileBytes(bytes);
  return bytes;
}

// The files and folders of a sequence, below its own folder.
const std::vector<std::string> kFiles = {"a.ini", "B.INI", "ソ.ini", "ポ.ini", "sub\\c.ini"};

// A path to a file, in one of the forms callers write.
std::string PathForm(Random& r, bool for_write) {
  std::string name = r.Pick(kFiles);
  switch (r.Below(for_write ? 12 : 20)) {
    case 0:
      return "nope\\" + name;  // a missing folder
    case 1:
      return "sub";  // a folder
    case 2:
      return "missing.ini";
    case 3: {
      // Another case: an ASCII name in capitals, any other with its extension's.
      std::string other = name.substr(0, name.size() - 4) + ".INI";
      bool ascii = true;
      for (char c : name)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
      for (char& c : other) {
        if (ascii && c >= 'a' && c <= 'z')
          c = static_cast<char>(c - 32);
      }
      return other;
    }
    case 4:
      return "sub\\..\\" + name;
    case 12:
      return ".\\" + name;
    case 13:
      return name + "\\";  // a file named as a folder
    case 14: {
      std::string slashes = name;
      if (slashes.size() > 4 && slashes.compare(0, 4, "sub\\") == 0)
        slashes[3] = '/';
      return slashes;
    }
    case 15:
      return "a<b.ini";
    case 16:
      return "sub\\";
    default:
      return name;
  }
}

const std::vector<std::string> kKeyPaths = {
    "", "A", "a", "A\\B", "a\\b\\C", "ソフト", "ソフト\\表", "A\\", "\\A", "A\\\\B", "B"};
const std::vector<std::string> kValueNames = {"DIC0", "dic0", "DIC1", "", "ソ", "Active", "ア"};
const std::vector<uint32_t> kTypes = {1, 1, 1, 2, 7, 3, 3, 4, 0};  // REG_SZ ... REG_NONE

// Data of a value. A string value holds text: Windows keeps strings as UTF-16 and converts what
// an ANSI caller stores, so bytes that are not code page 932 text do not come back as they went
// in (nor does the tool ever store such a string).
std::string ValueData(Random& r, uint32_t type) {
  const bool is_string = type == 1 || type == 2 || type == 7;
  switch (r.Below(is_string ? 7 : 8)) {
    case 0:
      return "";
    case 1:
      return std::string("abcdef\0", 7);
    case 2:
      return "abc";  // a string without its terminator
    case 3:
      return std::string("C:\\ソ\\辞書.dic\0", 14);
    case 4:
      return std::string("\x01\x00\x00\x00", 4);
    case 5:
      return std::string(r.Percent(50) ? 260 : 1 + r.Below(30), 'y') + std::string(1, '\0');
    case 6:
      return std::string("a\0b\0\0", 5);
    default: {
      std::string bytes;
      for (uint32_t i = r.Below(12); i > 0; --i)
        bytes += static_cast<char>(r.Below(256));
      return bytes;
    }
  }
}

std::string Number(uint64_t n) {
  return std::to_string(n);
}

}  // namespace

Sequence Generate(uint64_t seed) {
  Random r(seed);
  Sequence sequence{seed, {}};
  auto add = [&](const std::string& tag, std::vector<std::string> args,
                 std::vector<bool> null = {}) {
    null.resize(args.size(), false);
    sequence.lines.push_back(Line{tag, args, null});
  };
  // Starting state.
  for (uint32_t i = r.Below(4); i > 0; --i) {
    std::string path = r.Pick(kKeyPaths);
    if (!path.empty() && path[0] != '\\' && path.find("\\\\") == std::string::npos)
      add("key", {path});
  }
  for (uint32_t i = r.Below(6); i > 0; --i) {
    const uint32_t type = r.Pick(kTypes);
    static const std::vector<std::string> kValueKeys = {"", "A", "ソフト"};
    add("val", {r.Pick(kValueKeys), r.Pick(kValueNames), Number(type), ValueData(r, type)});
  }
  if (r.Percent(30))
    add("dir", {"sub"});
  std::vector<std::string> files;
  std::vector<Entry> entries;
  for (uint32_t i = r.Below(4); i > 0; --i) {
    std::string name = r.Pick(kFiles);
    add("file", {name, ProfileBytes(r, name, &entries)});
    files.push_back(name);
  }
  if (!files.empty() && r.Percent(10))
    add("lock", {r.Pick(files)});
  if (!files.empty() && r.Percent(8))
    add("ro", {r.Pick(files)});

  // Calls. Slot 0 is the sequence's own key, opened with every access.
  std::vector<bool> slot_open = {true};
  const std::vector<uint32_t> kAccess = {0x20019u, 0xF003Fu, 0x0001u, 0x0002u, 0xF003Fu};
  const uint32_t calls = 1 + r.Below(12);
  for (uint32_t step = 1; step <= calls; ++step) {
    std::vector<size_t> open_slots;
    for (size_t i = 0; i < slot_open.size(); ++i) {
      if (slot_open[i])
        open_slots.push_back(i);
    }
    const std::string s = Number(step);
    auto slot = [&]() {
      return Number(open_slots[r.Below(static_cast<uint32_t>(open_slots.size()))]);
    };
    switch (r.Below(14)) {
      case 0:
      case 1: {
        const bool create = r.Percent(40);
        add("op", {s, create ? "RegCreateKeyExA" : "RegOpenKeyExA", slot(),
                   Number(slot_open.size()), r.Pick(kKeyPaths), Number(r.Pick(kAccess))});
        slot_open.push_back(true);
        break;
      }
      case 2:
      case 3: {
        // Flags: 1 a type pointer, 2 a data buffer, 4 a size pointer.
        static const std::vector<uint32_t> kFlags = {7, 7, 7, 5, 6, 3, 4, 0};
        static const std::vector<uint32_t> kCaps = {0,  1,  3,  4,   6,   7,   8,
                                                    13, 14, 64, 260, 261, 1024};
        add("op", {s, "RegQueryValueExA", slot(), r.Pick(kValueNames), Number(r.Pick(kFlags)),
                   Number(r.Pick(kCaps))});
        break;
      }
      case 4: {
        const uint32_t type = r.Pick(kTypes);
        std::string data = ValueData(r, type);
        // The size given: the whole, one less (a string's terminator left out), or none.
        uint32_t size = static_cast<uint32_t>(data.size());
        if (size > 0 && r.Percent(25))
          --size;
        // The byte after the data in memory: zero or not.
        add("op", {s, "RegSetValueExA", slot(), r.Pick(kValueNames), Number(type), data,
                   Number(size), r.Percent(50) ? "0" : "88"});
        break;
      }
      case 5:
        add("op", {s, "RegDeleteValueA", slot(), r.Pick(kValueNames)});
        break;
      case 6: {
        const size_t which = open_slots[r.Below(static_cast<uint32_t>(open_slots.size()))];
        if (which != 0) {
          add("op", {s, "RegCloseKey", Number(which)});
          slot_open[which] = false;
        } else {
          add("op", {s, "GetWindowsDirectoryA", Number(r.Below(14))});
        }
        break;
      }
      case 7:
      case 8: {
        static const std::vector<uint32_t> kSizes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 16, 64, 1024};
        static const std::vector<std::string> kDefaults = {"", "d", "DEF  ", "  x", "辞書"};
        std::string section = r.Pick(kSections);
        std::string key = r.Pick(kKeys);
        std::string file = PathForm(r, false);
        if (!entries.empty() && r.Percent(50)) {  // an entry that is there
          const Entry& entry = r.Pick(entries);
          section = entry.section;
          key = entry.key;
          file = entry.file;
        }
        if (r.Percent(10))
          section = " " + section + " ";
        if (r.Percent(10))
          key = " " + key;
        add("op", {s, "GetPrivateProfileStringA", section, key, r.Pick(kDefaults),
                   Number(r.Pick(kSizes)), file});
        break;
      }
      case 9: {
        static const std::vector<uint32_t> kSizes = {0, 1, 2, 3, 4, 5, 8, 9, 12, 16, 24, 64, 1024};
        add("op",
            {s, "GetPrivateProfileSectionNamesA", Number(r.Pick(kSizes)), PathForm(r, false)});
        break;
      }
      case 10:
        if (!entries.empty() && r.Percent(50)) {
          const Entry& entry = r.Pick(entries);
          add("op", {s, "GetPrivateProfileIntA", entry.section, entry.key, Number(r.Below(20)),
                     entry.file});
        } else {
          add("op", {s, "GetPrivateProfileIntA", r.Pick(kSections), r.Pick(kKeys),
                     Number(r.Below(20)), PathForm(r, false)});
        }
        break;
      case 11: {
        static const std::vector<std::string> kWritten = {"",  "v",    "C:\\ソ\\VezDat10.dic",
                                                          "2", "辞書", "x y"};
        if (!entries.empty() && r.Percent(50)) {  // over an entry that is there
          const Entry& entry = r.Pick(entries);
          add("op", {s, "WritePrivateProfileStringA", entry.section, entry.key, r.Pick(kWritten),
                     entry.file});
        } else {
          add("op", {s, "WritePrivateProfileStringA", r.Pick(kSections), r.Pick(kKeys),
                     r.Pick(kWritten), PathForm(r, true)});
        }
        break;
      }
      case 12:
        add("op", {s, "GetFileAttributesA", PathForm(r, false)});
        break;
      default:
        add("op", {s, "DeleteFileA", PathForm(r, false)});
        break;
    }
  }
  return sequence;
}

}  // namespace hostcmp
