#include "tests/invariants.h"

#include <algorithm>

#include "host/sim_internal.h"
#include "setup/text.h"
#include "tests/expected_texts.h"
#include "tests/sim_run.h"

namespace invariants {
namespace {

using simrun::kDictionaries;

const char kIme97[] = "HKCU\\SOFTWARE\\MICROSOFT\\IME\\MSIME97\\DICTIONARIES";
const char kIme98[] =
    "HKCU\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\IME\\JAPAN\\IME98\\DICTIONARIES";
const char kIme2000[] =
    "HKU\\.DEFAULT\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\IME\\JAPAN\\IMEJP\\DICTIONARIES";
const char kIme2002[] = "HKU\\.DEFAULT\\SOFTWARE\\MICROSOFT\\IMEJP\\8.0\\DICTIONARIES";
const char kNonManage[] =
    "HKU\\.DEFAULT\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\IME\\JAPAN\\IMEJP\\NONMANAGE";

const char* const kSlotKeys[] = {"補助辞書１",     "補助辞書２",     "補助辞書３",
                                 "補助辞書４",     "システム辞書６", "システム辞書７",
                                 "システム辞書８", "システム辞書９", "システム辞書０"};

std::string Z(const std::string& s) {
  return s + std::string(1, '\0');
}

bool IsSlotName(const std::string& name, int count) {
  std::string folded = sim::FoldCase(name);
  for (int i = 0; i < count; ++i) {
    if (folded == "DIC" + std::to_string(i))
      return true;
  }
  return false;
}

// The text of an entry up to its first zero byte.
std::string TextOf(const std::string& data, size_t from = 0) {
  if (data.size() <= from)
    return "";
  std::string text = data.substr(from);
  return text.substr(0, text.find('\0'));
}

// Whether the tool may have written `after` over `before` (nullptr: the value was missing) at
// this key and name: only its own entry, and only over a missing, reusable or own entry.
std::string CheckWrite(const std::string& key, const sim::Value* before, const sim::Value& after,
                       const std::string& install_dir) {
  struct List {
    const char* key;
    const char* file;
    int slots;
    bool string_list;  // IME 97/98: REG_SZ, empty entries reused
    bool nonmanage;
  } lists[] = {
      {kIme97, "VezDim97.dic", 255, true, false},    {kIme98, "VezDim98.dic", 255, true, false},
      {kIme2000, "VezDim20.dic", 99, false, false},  {kIme2002, "VezDim22.dic", 99, false, false},
      {kNonManage, "VezDim20.dic", 99, false, true}, {kNonManage, "VezDim22.dic", 99, false, true}};
  for (const List& list : lists) {
    if (sim::FoldCase(key) != list.key)
      continue;
    std::string expected = list.nonmanage
                               ? std::string("\x01\0\0\0", 4) + Z(install_dir + list.file)
                               : Z(install_dir + list.file + ",1");
    DWORD type = list.string_list ? REG_SZ : REG_BINARY;
    if (!IsSlotName(after.name, list.slots) || after.type != type || after.data != expected) {
      continue;
    }
    if (before == nullptr)
      return "";
    std::string old = TextOf(before->data, list.nonmanage ? 4 : 0);
    if (old.find(list.file) != std::string::npos)
      return "";  // its own entry
    if (list.string_list && before->type == REG_SZ && old.empty())
      return "";
  }
  return key + " " + after.name + " written with " + after.data.substr(0, 80) +
         (before ? " over " + before->data.substr(0, 80) : "");
}

// The lines of a file's text (a Unicode profile's, decoded).
std::vector<std::string> SplitLines(const std::string& file_bytes) {
  const std::string bytes = sim::ProfileText(file_bytes);
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      lines.push_back(line);
      line.clear();
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
        ++i;
    } else {
      line += bytes[i];
    }
  }
  if (!line.empty())
    lines.push_back(line);
  return lines;
}

std::string KeyOfLine(const std::string& line) {
  size_t equals = line.find('=');
  std::string key = line.substr(0, equals);
  while (!key.empty() && (key.back() == ' ' || key.back() == '\t'))
    key.pop_back();
  size_t start = key.find_first_not_of(" \t");
  return start == std::string::npos ? "" : key.substr(start);
}

// A profile may change only in slot lines, and every line added is the tool's own entry.
std::string CheckProfile(const std::string& path, const std::string& before,
                         const std::string& after, const std::string& install_dir) {
  std::vector<std::string> old_lines = SplitLines(before);
  std::vector<std::string> new_lines = SplitLines(after);
  std::vector<std::string> removed;
  std::vector<std::string> added = new_lines;
  for (const std::string& line : old_lines) {
    auto it = std::find(added.begin(), added.end(), line);
    if (it != added.end()) {
      added.erase(it);
    } else {
      removed.push_back(line);
    }
  }
  auto is_slot = [](const std::string& line) {
    for (const char* key : kSlotKeys) {
      if (KeyOfLine(line) == key)
        return true;
    }
    return false;
  };
  for (const std::string& line : removed) {
    if (!is_slot(line))
      return path + ": lost line " + line;
  }
  for (const std::string& line : added) {
    size_t equals = line.find('=');
    std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
    bool own = false;
    for (const char* file : {"VezDat10.dic", "VezDat11.dic", "VezDat12.dic", "VezDat13.dic"}) {
      own = own || value == install_dir + file;
    }
    own = own || value == "ON,0," + install_dir + "VezDat14.dic";
    if (!is_slot(line) || !own)
      return path + ": added line " + line;
  }
  return "";
}

// Paths as Windows compares them: ASCII letters in either case, double-byte characters exactly.
bool SamePathAs(const std::string& a, const std::string& b) {
  return a.size() == b.size() && sim::FoldCase(a) == sim::FoldCase(b);
}

std::string PathPartAfterCommas(const std::string& value, int commas) {
  size_t at = 0;
  for (int i = 0; i < commas; ++i) {
    size_t comma = value.find(',', at);
    if (comma == std::string::npos)
      return "";
    at = comma + 1;
  }
  return value.substr(at);
}

// Whether a list entry is a registration of `path`, by the list's format.
bool EntryNames(const char* list_key, const sim::Value& v, const std::string& path) {
  const std::string key(list_key);
  if (key == kIme97 || key == kIme98) {
    if (v.type != REG_SZ)
      return false;
    std::string text = TextOf(v.data);
    size_t comma = text.rfind(',');
    return SamePathAs(comma == std::string::npos ? text : text.substr(0, comma), path);
  }
  if (key == kNonManage)
    return v.data.size() > 4 && SamePathAs(TextOf(v.data, 4), path);
  std::string text = TextOf(v.data);
  size_t comma = text.rfind(',');
  return comma != std::string::npos && SamePathAs(text.substr(0, comma), path);
}

struct OwnList {
  const char* key;
  const char* file;
  int slots;
};
const OwnList kOwnLists[] = {{kIme97, "VezDim97.dic", 255},    {kIme98, "VezDim98.dic", 255},
                             {kIme2000, "VezDim20.dic", 99},   {kIme2002, "VezDim22.dic", 99},
                             {kNonManage, "VezDim20.dic", 99}, {kNonManage, "VezDim22.dic", 99}};

bool IsOwnEntry(const std::string& key, const sim::Value& v, const std::string& install_dir) {
  for (const OwnList& list : kOwnLists) {
    if (sim::FoldCase(key) == list.key && IsSlotName(v.name, list.slots) &&
        EntryNames(list.key, v, install_dir + list.file)) {
      return true;
    }
  }
  return false;
}

// Whether a profile line "key=value" is a dictionary-set slot that names one of the folder's
// ATOK dictionaries (with `empty_too`, or is an empty slot).
bool IsOwnOrEmptySlotLine(const std::string& line, const std::string& install_dir, bool empty_too) {
  const std::string key = KeyOfLine(line);
  size_t equals = line.find('=');
  if (equals == std::string::npos)
    return false;
  std::string value = line.substr(equals + 1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
    value.pop_back();
  value.erase(0, std::min(value.find_first_not_of(" \t"), value.size()));
  for (size_t k = 0; k < sizeof kSlotKeys / sizeof kSlotKeys[0]; ++k) {
    if (key != kSlotKeys[k])
      continue;
    if (empty_too && value.empty())
      return true;
    if (k >= 4)
      return SamePathAs(PathPartAfterCommas(value, 2), install_dir + "VezDat14.dic");
    for (const char* file : {"VezDat10.dic", "VezDat11.dic", "VezDat12.dic", "VezDat13.dic"}) {
      if (SamePathAs(value, install_dir + file))
        return true;
    }
  }
  return false;
}

bool IsProfile(const std::string& path) {
  return path.size() > 4 && sim::FoldCase(path.substr(path.size() - 4)) == ".INI";
}

bool IsToolText(const std::string& text) {
  if (text == expected::kMissingFolderWarning)
    return true;
  for (const char* version : {"IME97", "IME98"}) {
    if (text == expected::ImeListFullWarning(version))
      return true;
  }
  for (const char* version : {"IME2000", "IME2002"}) {
    if (text == expected::ImeJpTooManyWarning(version))
      return true;
  }
  for (const char* version : {"ATOK10", "ATOK11", "ATOK12", "ATOK13"}) {
    // The edit-failed warning begins with the profile's path, which may be anything.
    const std::string tail = expected::AtokEditFailedWarning("", version);
    if (text.size() >= tail.size() &&
        text.compare(text.size() - tail.size(), tail.size(), tail) == 0) {
      return true;
    }
    if (text == expected::AtokSetFullWarning(version))
      return true;
  }
  return false;
}

// The slots of the nine dictionary set sections a profile has, with their values, read through
// the simulated host's own profile calls.
struct SlotValue {
  std::string section;
  std::string key;
  std::string value;
};
std::vector<SlotValue> SetSlots(const std::string& profile) {
  static char value[70000];
  std::vector<SlotValue> slots;
  DWORD n = GetPrivateProfileSectionNamesA(value, sizeof value, profile.c_str());
  std::vector<std::string> sections;
  for (size_t at = 0; at < n && value[at] != 0; at += sections.back().size() + 1)
    sections.push_back(value + at);
  for (int set = 1; set <= 9; ++set) {
    const std::string section = std::string("辞書セット\x82") + static_cast<char>(0x4F + set);
    if (std::find(sections.begin(), sections.end(), section) == sections.end())
      continue;
    for (const char* key : kSlotKeys) {
      DWORD length =
          GetPrivateProfileStringA(section.c_str(), key, "", value, sizeof value, profile.c_str());
      slots.push_back({section, key, std::string(value, length)});
    }
  }
  return slots;
}

}  // namespace

Snapshot Take() {
  Snapshot s;
  s.keys = sim::AllKeyPaths();
  for (const std::string& key : s.keys)
    s.values[key] = sim::Values(key);
  for (const std::string& file : sim::AllFiles())
    sim::ReadFile(file, &s.files[file]);
  return s;
}

std::vector<std::string> Check(const Snapshot& before, const Snapshot& after,
                               const std::string& install_dir) {
  std::vector<std::string> problems;
  // Keys: none removed; the only one the tool creates is the NonManage key (and its parents).
  for (const std::string& key : before.keys) {
    if (std::find(after.keys.begin(), after.keys.end(), key) == after.keys.end()) {
      problems.push_back("key removed: " + key);
    }
  }
  for (const std::string& key : after.keys) {
    bool existed = std::find(before.keys.begin(), before.keys.end(), key) != before.keys.end();
    std::string folded = sim::FoldCase(key);
    if (!existed && std::string(kNonManage).compare(0, folded.size(), folded) != 0) {
      problems.push_back("key created: " + key);
    }
  }
  // Values: none removed, changed or added but the tool's own entries in allowed slots.
  for (const auto& item : after.values) {
    auto old = before.values.find(item.first);
    for (const sim::Value& v : item.second) {
      const sim::Value* previous = nullptr;
      if (old != before.values.end()) {
        for (const sim::Value& o : old->second) {
          if (sim::EqualNoCase(o.name, v.name))
            previous = &o;
        }
      }
      if (previous && previous->type == v.type && previous->data == v.data)
        continue;
      std::string problem = CheckWrite(item.first, previous, v, install_dir);
      if (!problem.empty())
        problems.push_back(problem);
    }
  }
  for (const auto& item : before.values) {
    auto now = after.values.find(item.first);
    for (const sim::Value& v : item.second) {
      bool kept = false;
      if (now != after.values.end()) {
        for (const sim::Value& n : now->second)
          kept = kept || sim::EqualNoCase(n.name, v.name);
      }
      if (!kept)
        problems.push_back("value removed: " + item.first + " " + v.name);
    }
  }
  // Files: only the tool's own dictionaries in InstallDir are deleted, only profiles change.
  for (const auto& item : before.files) {
    auto now = after.files.find(item.first);
    if (now == after.files.end()) {
      bool own = false;
      // Compared as the files they name: "C:\\a\\\\b\\" and "C:\\A\\b\\" are one folder.
      for (const char* name : kDictionaries) {
        own = own || sim::HostPath(item.first) == sim::HostPath(install_dir + name);
      }
      if (!own)
        problems.push_back("file deleted: " + item.first);
    } else if (now->second != item.second) {
      std::string problem = CheckProfile(item.first, item.second, now->second, install_dir);
      if (!problem.empty())
        problems.push_back(problem);
    }
  }
  for (const auto& item : after.files) {
    if (!before.files.count(item.first))
      problems.push_back("file created: " + item.first);
  }
  for (const sim::Message& m : sim::Messages()) {
    if (!IsToolText(m.text))
      problems.push_back("not one of the tool's warnings: " + m.text.substr(0, 80));
    if (m.caption != expected::kCaption || m.style != expected::kWarningStyle || m.has_owner) {
      problems.push_back("warning box of the wrong kind");
    }
  }
  if (sim::OpenKeyCount() != 0)
    problems.push_back("registry keys left open");
  if (sim::LiveShellItems() != 0)
    problems.push_back("shell items not released");
  return problems;
}

std::vector<std::string> Differences(const Snapshot& before, const Snapshot& after) {
  std::vector<std::string> differences;
  if (before.keys != after.keys)
    differences.push_back("the set of registry keys changed");
  for (const auto& item : after.values) {
    auto old = before.values.find(item.first);
    bool same = old != before.values.end() && old->second.size() == item.second.size();
    for (size_t i = 0; same && i < item.second.size(); ++i) {
      const sim::Value& a = old->second[i];
      const sim::Value& b = item.second[i];
      same = a.name == b.name && a.type == b.type && a.data == b.data;
    }
    if (!same)
      differences.push_back("values of " + item.first + " changed");
  }
  for (const auto& item : before.files) {
    auto now = after.files.find(item.first);
    if (now == after.files.end()) {
      differences.push_back("file gone: " + item.first);
    } else if (now->second != item.second) {
      differences.push_back("file changed: " + item.first);
    }
  }
  for (const auto& item : after.files) {
    if (before.files.count(item.first) == 0)
      differences.push_back("file appeared: " + item.first);
  }
  return differences;
}

std::vector<std::string> Registrations(const std::string& install_dir) {
  sim::ClearFaults();
  std::vector<std::string> found;
  for (const OwnList& list : kOwnLists) {
    for (const sim::Value& v : sim::Values(list.key)) {
      if (IsSlotName(v.name, list.slots) && EntryNames(list.key, v, install_dir + list.file))
        found.push_back(std::string(list.key) + " " + v.name);
    }
  }
  for (const std::string& file : sim::AllFiles()) {
    if (!IsProfile(file))
      continue;
    for (const SlotValue& slot : SetSlots(file)) {
      if (IsOwnOrEmptySlotLine(slot.key + "=" + slot.value, install_dir, false))
        found.push_back(file + " " + slot.section + " " + slot.key);
    }
  }
  return found;
}

namespace {

bool ListNames(const char* key, int slots, const std::string& path) {
  for (const sim::Value& v : sim::Values(key)) {
    if (IsSlotName(v.name, slots) && EntryNames(key, v, path))
      return true;
  }
  return false;
}

// Whether a dictionary set section of the profile has a slot naming `path`: an auxiliary slot
// whose value is the path, or a system slot whose value after its second comma is.
bool ProfileNames(const std::string& profile, bool system_slots, const std::string& path) {
  for (const SlotValue& slot : SetSlots(profile)) {
    const bool is_system = slot.key.compare(0, 12, "システム辞書") == 0;
    if (is_system == system_slots &&
        SamePathAs(system_slots ? PathPartAfterCommas(slot.value, 2) : slot.value, path)) {
      return true;
    }
  }
  return false;
}

// The profile ATOK 12 or 13 names in the registry, "" when it names none the setup can read:
// "Active" (its first four bytes, little-endian) and "File<n>", each read in 1024 bytes.
std::string RegistryProfile(const std::string& key) {
  sim::Value active;
  sim::Value file;
  if (!sim::GetValue(key, "Active", &active) || active.data.size() > 1024)
    return "";
  std::string bytes = active.data + std::string(4, '\0');
  const uint32_t n = static_cast<uint8_t>(bytes[0]) | static_cast<uint8_t>(bytes[1]) << 8 |
                     static_cast<uint8_t>(bytes[2]) << 16 |
                     static_cast<uint32_t>(static_cast<uint8_t>(bytes[3])) << 24;
  if (!sim::GetValue(key, "File" + std::to_string(static_cast<int32_t>(n)), &file) ||
      file.data.size() > 1024) {
    return "";
  }
  return TextOf(file.data);
}

}  // namespace

std::vector<std::string> LeftUndone(const std::vector<std::string>& present_before,
                                    const std::string& install_dir) {
  sim::ClearFaults();
  const sim::World& w = sim::TheWorld();
  std::string windows_dir = w.windows_directory;
  if (windows_dir.empty() || windows_dir.size() >= MAX_PATH)
    windows_dir = "";  // not named
  else if (!cp932::EndsWithBackslash(windows_dir.data(), windows_dir.size()))
    windows_dir += '\\';
  const std::string app_data = w.app_data.empty() ? "" : w.app_data + "\\Justsystem\\Atok14\\";
  std::vector<std::string> undone;
  for (size_t v = 0; v < 9; ++v) {
    const std::string path = install_dir + kDictionaries[v];
    if (std::find(present_before.begin(), present_before.end(), path) == present_before.end())
      continue;
    bool installed = false;
    bool registered = false;
    bool known = true;  // the system named where the version keeps its profiles
    if (v < 4) {
      const char* const lists[] = {kIme97, kIme98, kIme2000, kIme2002};
      installed = sim::KeyExists(lists[v]);
      registered =
          ListNames(lists[v], v < 2 ? 255 : 99, path) && (v < 2 || ListNames(kNonManage, 99, path));
    } else if (v < 6) {
      known = !windows_dir.empty();
      const std::string profile = windows_dir + (v == 4 ? "atok10w.ini" : "atok11w.ini");
      installed = sim::Exists(profile);
      registered = ProfileNames(profile, false, path);
    } else if (v < 8) {
      const std::string key = std::string("HKLM\\Software\\Justsystem\\ATOK\\") +
                              (v == 6 ? "12.0" : "13.0") + "\\Profile";
      const std::string profile = sim::KeyExists(key) ? RegistryProfile(key) : "";
      installed = !profile.empty() && sim::Exists(profile);
      registered = installed && ProfileNames(profile, false, path);
    } else {
      known = !app_data.empty();
      const std::string main = app_data + "atok14w.ini";
      const std::string user = app_data + "user.ini";
      installed = sim::Exists(main);
      registered =
          ProfileNames(main, true, path) && (!sim::Exists(user) || ProfileNames(user, true, path));
    }
    const bool there = sim::Exists(path);
    if (!known || (there ? !(installed && registered) : installed))
      undone.push_back(path +
                       (there ? " is there, not registered" : " is gone, its version installed"));
  }
  return undone;
}

std::vector<std::string> CheckRemoval(const Snapshot& before, const Snapshot& after,
                                      const std::string& install_dir) {
  std::vector<std::string> problems;
  if (before.keys != after.keys)
    problems.push_back("keys created or removed");
  for (const auto& entry : before.values) {
    const std::string& key = entry.first;
    auto now = after.values.find(key);
    const std::vector<sim::Value> none;
    const std::vector<sim::Value>& after_values = now == after.values.end() ? none : now->second;
    for (const sim::Value& old : entry.second) {
      const sim::Value* kept = nullptr;
      for (const sim::Value& v : after_values)
        kept = v.name == old.name ? &v : kept;
      if (kept && kept->type == old.type && kept->data == old.data)
        continue;
      const bool emptied = kept && kept->type == old.type && kept->data == std::string(1, '\0');
      if (!IsOwnEntry(key, old, install_dir) || (kept && !emptied))
        problems.push_back("value changed: " + key + " " + old.name);
    }
    if (after_values.size() > entry.second.size())
      problems.push_back("value added under " + key);
    // A list never ends in an entry the removal emptied: the input method would read it as a
    // last, empty dictionary, and no later setup reuses it.
    for (const OwnList& list : kOwnLists) {
      if (sim::FoldCase(key) != list.key)
        continue;
      const sim::Value* last = nullptr;
      int last_number = -1;
      for (const sim::Value& v : after_values) {
        for (int n = list.slots - 1; n > last_number; --n) {
          if (sim::FoldCase(v.name) == "DIC" + std::to_string(n)) {
            last = &v;
            last_number = n;
          }
        }
      }
      const sim::Value* old = nullptr;
      for (const sim::Value& v : entry.second)
        old = last && v.name == last->name ? &v : old;
      if (last && old && old->data != last->data && last->data == std::string(1, '\0') &&
          IsOwnEntry(key, *old, install_dir)) {
        problems.push_back("list " + key + " ends in " + last->name +
                           ", which the removal emptied");
        break;
      }
    }
  }
  for (const auto& file : before.files) {
    auto now = after.files.find(file.first);
    if (now == after.files.end()) {
      problems.push_back("file removed: " + file.first);
      continue;
    }
    if (now->second == file.second)
      continue;
    std::vector<std::string> old_lines = SplitLines(file.second);
    std::vector<std::string> new_lines = SplitLines(now->second);
    if (!IsProfile(file.first) || old_lines.size() != new_lines.size()) {
      problems.push_back("file changed: " + file.first);
      continue;
    }
    for (size_t i = 0; i < old_lines.size(); ++i) {
      if (old_lines[i] != new_lines[i] &&
          (!IsOwnOrEmptySlotLine(old_lines[i], install_dir, false) ||
           new_lines[i] != KeyOfLine(old_lines[i]) + "=")) {
        problems.push_back(file.first + ": line " + old_lines[i] + " became " + new_lines[i]);
      }
    }
  }
  if (after.files.size() != before.files.size())
    problems.push_back("files created");
  return problems;
}

std::vector<std::string> CheckRoundTrip(const Snapshot& original, const Snapshot& setup,
                                        const Snapshot& removed, const std::string& install_dir) {
  std::vector<std::string> problems;
  if (removed.keys != setup.keys)
    problems.push_back("keys created or removed by the remover");
  // Values: what the setup did not write is as it was; what it wrote is gone or emptied.
  auto find = [](const Snapshot& s, const std::string& key, const std::string& name) {
    const sim::Value* found = nullptr;
    auto values = s.values.find(key);
    if (values != s.values.end()) {
      for (const sim::Value& v : values->second)
        found = v.name == name ? &v : found;
    }
    return found;
  };
  auto same = [](const sim::Value* a, const sim::Value* b) {
    return a == b || (a && b && a->type == b->type && a->data == b->data);
  };
  for (const Snapshot* s : {&original, &setup, &removed}) {
    for (const auto& entry : s->values) {
      for (const sim::Value& v : entry.second) {
        const sim::Value* o = find(original, entry.first, v.name);
        const sim::Value* w = find(setup, entry.first, v.name);
        const sim::Value* r = find(removed, entry.first, v.name);
        // An entry of an earlier installation in the same folder goes too, written over by the
        // setup or not.
        const bool earlier = o && IsOwnEntry(entry.first, *o, install_dir);
        const bool taken_back = !r || (w && r->type == w->type && r->data == std::string(1, '\0'));
        if (earlier ? !taken_back : same(o, w) ? !same(r, o) : !taken_back) {
          problems.push_back("value " + entry.first + " " + v.name + " not as before the setup");
        }
      }
    }
  }
  // Files: the remover touches none but profiles, whose other lines are as before the setup:
  // all but the slots now empty or naming the folder's dictionaries, and the lines the setup
  // wrote over.
  auto strip = [&](const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
      if (!IsOwnOrEmptySlotLine(line, install_dir, true))
        kept.push_back(line);
    }
    return kept;
  };
  for (const auto& file : removed.files) {
    auto left = setup.files.find(file.first);
    auto first = original.files.find(file.first);
    if (left == setup.files.end()) {
      problems.push_back("file created: " + file.first);
      continue;
    }
    if (!IsProfile(file.first) || first == original.files.end()) {
      if (file.second != left->second)
        problems.push_back("file changed by the remover: " + file.first);
      continue;
    }
    std::vector<std::string> before = SplitLines(first->second);
    std::vector<std::string> written_over = before;
    for (const std::string& line : SplitLines(left->second)) {
      auto it = std::find(written_over.begin(), written_over.end(), line);
      if (it != written_over.end())
        written_over.erase(it);
    }
    for (const std::string& line : written_over)
      before.erase(std::find(before.begin(), before.end(), line));
    if (strip(before) != strip(SplitLines(file.second)))
      problems.push_back("profile not as before the setup: " + file.first);
  }
  if (removed.files.size() != setup.files.size())
    problems.push_back("files removed by the remover");
  return problems;
}

}  // namespace invariants
