// Runs sequences on this host: the real API in the Windows build, the simulated host natively.
// Each sequence has a registry key and a folder of its own, named after its seed, so nothing of
// one sequence (not even a host's cache of a profile) reaches the next.
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/cp932.h"
#include "host/host.h"
#include "tests/host_fixture.h"
#include "tests/hostcmp/sequence.h"

#ifndef _WIN32
#include <unistd.h>

#include "host/sim_host.h"
#endif

namespace hostcmp {
namespace {

const char kRegistryRoot[] = "Software\\DicsetupHostCompare";

bool FoldedLess(const std::string& a, const std::string& b) {
  return Fold(a) < Fold(b);
}

struct Entry {
  std::string name;  // relative path, or value name
  unsigned type;
  std::string bytes;
};

// ---- The host's own side: starting state and what is left -------------------------------------

#ifdef _WIN32

std::string FolderOf(uint64_t seed) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  std::string folder = temp;
  if (folder.back() != '\\')
    folder += '\\';
  return folder + "dicsetup-hostcmp\\" + std::to_string(seed) + "\\";
}

void MakeFolders(const std::string& path) {
  for (size_t i = 3; i < path.size(); ++i) {
    if (path[i] == '\\' && !cp932::IsLeadByte(static_cast<unsigned char>(path[i - 1])))
      CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
  }
}

void PutFile(const std::string& path, const std::string& bytes) {
  MakeFolders(path);
  hosttest::WriteFileBytes(path, bytes);
}

void ListFiles(const std::string& folder, const std::string& relative, std::vector<Entry>* out) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + relative + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return;
  do {
    std::string name = found.cFileName;
    if (name == "." || name == "..")
      continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      ListFiles(folder, relative + name + "\\", out);
      continue;
    }
    std::string bytes;
    HANDLE file = CreateFileA((folder + relative + name).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    char chunk[4096];
    DWORD got = 0;
    while (file != INVALID_HANDLE_VALUE && ReadFile(file, chunk, sizeof chunk, &got, nullptr) &&
           got > 0) {
      bytes.append(chunk, got);
    }
    if (file != INVALID_HANDLE_VALUE)
      CloseHandle(file);
    out->push_back(Entry{relative + name, 0, bytes});
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

void ListKeys(HKEY key, const std::string& relative, std::vector<Entry>* keys,
              std::vector<Entry>* values) {
  for (DWORD i = 0;; ++i) {
    char name[1024];
    DWORD name_size = sizeof name;
    static BYTE data[65536];
    DWORD data_size = sizeof data;
    DWORD type = 0;
    if (RegEnumValueA(key, i, name, &name_size, nullptr, &type, data, &data_size) != ERROR_SUCCESS)
      break;
    values->push_back(Entry{relative + "|" + std::string(name, name_size), type,
                            std::string(reinterpret_cast<char*>(data), data_size)});
  }
  for (DWORD i = 0;; ++i) {
    char name[1024];
    DWORD name_size = sizeof name;
    if (RegEnumKeyExA(key, i, name, &name_size, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    const std::string child = relative.empty() ? name : relative + "\\" + name;
    keys->push_back(Entry{child, 0, ""});
    HKEY sub;
    if (RegOpenKeyExA(key, name, 0, KEY_READ, &sub) == ERROR_SUCCESS) {
      ListKeys(sub, child, keys, values);
      RegCloseKey(sub);
    }
  }
}

struct Place {
  std::string folder;
  std::string key_path;  // below HKEY_CURRENT_USER
  HKEY key = nullptr;

  explicit Place(uint64_t seed)
      : folder(FolderOf(seed)), key_path(std::string(kRegistryRoot) + "\\" + std::to_string(seed)) {
    hosttest::DeleteTree(folder.substr(0, folder.size() - 1));
    MakeFolders(folder);
    RegDeleteTreeA(HKEY_CURRENT_USER, key_path.c_str());
    RegCreateKeyExA(HKEY_CURRENT_USER, key_path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &key, nullptr);
  }
  void Registry(std::vector<Entry>* keys, std::vector<Entry>* values) {
    ListKeys(key, "", keys, values);
  }
  void Files(std::vector<Entry>* files) { ListFiles(folder, "", files); }
  void End() {
    RegCloseKey(key);
    RegDeleteTreeA(HKEY_CURRENT_USER, key_path.c_str());
    hosttest::DeleteTree(folder.substr(0, folder.size() - 1));
  }
};

#else

std::string FilesRoot() {
  const char* tmp = getenv("TMPDIR");
  return std::string(tmp ? tmp : "/tmp") + "/dicsetup-hostcmp-" +
         std::to_string(static_cast<long>(getpid()));
}

void PutFile(const std::string& path, const std::string& bytes) {
  hosttest::WriteFileBytes(path, bytes);
}

struct Place {
  std::string folder;
  std::string key_path;
  HKEY key = nullptr;

  explicit Place(uint64_t seed)
      : folder("C:\\hostcmp\\" + std::to_string(seed) + "\\"),
        key_path(std::string(kRegistryRoot) + "\\" + std::to_string(seed)) {
    sim::Reset(FilesRoot());
    sim::MakeDirectory(folder);
    RegCreateKeyExA(HKEY_CURRENT_USER, key_path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &key, nullptr);
  }
  void Registry(std::vector<Entry>* keys, std::vector<Entry>* values) {
    const std::string prefix = "HKCU\\" + key_path;
    for (const std::string& path : sim::AllKeyPaths()) {
      if (path.size() < prefix.size() || Fold(path.substr(0, prefix.size())) != Fold(prefix))
        continue;
      std::string relative = path.size() > prefix.size() ? path.substr(prefix.size() + 1) : "";
      if (!relative.empty())
        keys->push_back(Entry{relative, 0, ""});
      for (const sim::Value& value : sim::Values(path))
        values->push_back(Entry{relative + "|" + value.name, value.type, value.data});
    }
  }
  void Files(std::vector<Entry>* files) {
    for (const std::string& path : sim::AllFiles()) {
      if (path.size() > folder.size() && Fold(path.substr(0, folder.size())) == Fold(folder)) {
        std::string bytes;
        sim::ReadFile(path, &bytes);
        files->push_back(Entry{path.substr(folder.size()), 0, bytes});
      }
    }
  }
  void End() { RegCloseKey(key); }
};

#endif

// ---- The calls ----------------------------------------------------------------------------------

class Results {
 public:
  Results(std::vector<std::string>* out, const std::string& step, const std::string& op)
      : out_(out), text_("r " + step + " " + op) {}
  ~Results() { out_->push_back(text_); }
  void Add(const char* field, const std::string& value) {
    text_ += std::string(" ") + field + "=" + Escape(value);
  }
  void Add(const char* field, unsigned long value) { Add(field, std::to_string(value)); }

 private:
  std::vector<std::string>* out_;
  std::string text_;
};

unsigned long Number(const std::string& text) {
  return strtoul(text.c_str(), nullptr, 10);
}

const char* Text(const Line& line, size_t i) {
  return line.null[i] ? nullptr : line.args[i].c_str();
}

void Call(const Line& line, Place& place, std::vector<HKEY>& slots, std::vector<std::string>* out) {
  const std::vector<std::string>& a = line.args;
  const std::string& op = a[1];
  Results r(out, a[0], op);
  auto slot = [&](size_t i) -> HKEY {
    size_t n = Number(a[i]);
    return n < slots.size() ? slots[n] : nullptr;
  };
  auto path = [&](size_t i) { return place.folder + a[i]; };
  if (op == "RegOpenKeyExA" || op == "RegCreateKeyExA") {
    HKEY parent = slot(2);
    size_t target = Number(a[3]);
    if (slots.size() <= target)
      slots.resize(target + 1, nullptr);
    if (parent == nullptr) {
      r.Add("skipped", "1");
      return;
    }
    HKEY key = nullptr;
    LONG rc;
    DWORD disposition = 0;
    if (op == "RegOpenKeyExA") {
      rc = RegOpenKeyExA(parent, a[4].c_str(), 0, static_cast<REGSAM>(Number(a[5])), &key);
    } else {
      rc = RegCreateKeyExA(parent, a[4].c_str(), 0, nullptr, 0, static_cast<REGSAM>(Number(a[5])),
                           nullptr, &key, &disposition);
    }
    r.Add("rc", static_cast<unsigned long>(rc));
    if (rc == ERROR_SUCCESS && op == "RegCreateKeyExA")
      r.Add("disposition", disposition);
    slots[target] = rc == ERROR_SUCCESS ? key : nullptr;
  } else if (op == "RegQueryValueExA") {
    HKEY key = slot(2);
    if (key == nullptr) {
      r.Add("skipped", "1");
      return;
    }
    const unsigned long flags = Number(a[4]);
    DWORD capacity = static_cast<DWORD>(Number(a[5]));
    std::vector<BYTE> buffer(capacity + 16, 0xCC);
    DWORD type = 0xDEAD;
    DWORD size = capacity;
    LONG rc =
        RegQueryValueExA(key, a[3].c_str(), nullptr, (flags & 1) ? &type : nullptr,
                         (flags & 2) ? buffer.data() : nullptr, (flags & 4) ? &size : nullptr);
    r.Add("rc", static_cast<unsigned long>(rc));
    if ((flags & 1) && (rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA))
      r.Add("type", type);
    if (flags & 4)
      r.Add("size", size);
    if ((flags & 2) && rc == ERROR_SUCCESS)
      r.Add("data", std::string(reinterpret_cast<char*>(buffer.data()), capacity));
  } else if (op == "RegSetValueExA") {
    HKEY key = slot(2);
    if (key == nullptr) {
      r.Add("skipped", "1");
      return;
    }
    std::string data = a[5] + static_cast<char>(Number(a[7]));
    LONG rc = RegSetValueExA(key, a[3].c_str(), 0, static_cast<DWORD>(Number(a[4])),
                             reinterpret_cast<const BYTE*>(data.data()),
                             static_cast<DWORD>(Number(a[6])));
    r.Add("rc", static_cast<unsigned long>(rc));
  } else if (op == "RegDeleteValueA") {
    HKEY key = slot(2);
    if (key == nullptr) {
      r.Add("skipped", "1");
      return;
    }
    r.Add("rc", static_cast<unsigned long>(RegDeleteValueA(key, a[3].c_str())));
  } else if (op == "RegCloseKey") {
    HKEY key = slot(2);
    if (key == nullptr) {
      r.Add("skipped", "1");
      return;
    }
    r.Add("rc", static_cast<unsigned long>(RegCloseKey(key)));
    slots[Number(a[2])] = nullptr;
  } else if (op == "GetPrivateProfileStringA") {
    DWORD size = static_cast<DWORD>(Number(a[5]));
    std::vector<char> buffer(size + 16, static_cast<char>(0xCC));
    SetLastError(0);
    DWORD ret = GetPrivateProfileStringA(Text(line, 2), Text(line, 3), Text(line, 4), buffer.data(),
                                         size, path(6).c_str());
    DWORD error = GetLastError();
    r.Add("ret", ret);
    r.Add("buf", std::string(buffer.data(), std::min<size_t>(ret + 1, size)));
    r.Add("err", error);
  } else if (op == "GetPrivateProfileSectionNamesA") {
    DWORD size = static_cast<DWORD>(Number(a[2]));
    std::vector<char> buffer(size + 16, static_cast<char>(0xCC));
    SetLastError(0);
    DWORD ret = GetPrivateProfileSectionNamesA(buffer.data(), size, path(3).c_str());
    DWORD error = GetLastError();
    r.Add("ret", ret);
    r.Add("buf", std::string(buffer.data(), std::min<size_t>(ret + 1, size)));
    r.Add("err", error);
  } else if (op == "GetPrivateProfileIntA") {
    SetLastError(0);
    UINT ret = GetPrivateProfileIntA(Text(line, 2), Text(line, 3), static_cast<INT>(Number(a[4])),
                                     path(5).c_str());
    DWORD error = GetLastError();
    r.Add("ret", ret);
    r.Add("err", error);
  } else if (op == "WritePrivateProfileStringA") {
    const DWORD attributes = GetFileAttributesA(path(5).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
      r.Add("readonly", "1");
    SetLastError(0);
    BOOL ret =
        WritePrivateProfileStringA(Text(line, 2), Text(line, 3), Text(line, 4), path(5).c_str());
    DWORD error = GetLastError();
    r.Add("ret", ret ? 1ul : 0ul);
    if (!ret)
      r.Add("err", error);
  } else if (op == "GetFileAttributesA") {
    SetLastError(0);
    DWORD ret = GetFileAttributesA(path(2).c_str());
    DWORD error = GetLastError();
    r.Add("ret", ret);
    if (ret == INVALID_FILE_ATTRIBUTES)
      r.Add("err", error);
  } else if (op == "DeleteFileA") {
    SetLastError(0);
    BOOL ret = DeleteFileA(path(2).c_str());
    DWORD error = GetLastError();
    r.Add("ret", ret ? 1ul : 0ul);
    if (!ret)
      r.Add("err", error);
  } else if (op == "GetWindowsDirectoryA") {
    UINT size = static_cast<UINT>(Number(a[2]));
    std::vector<char> buffer(size + 16, 'Z');
    UINT ret = GetWindowsDirectoryA(buffer.data(), size);
    r.Add("ret", ret);
    if (ret < size)
      r.Add("windir", std::string(buffer.data(), ret + 1));
  } else {
    r.Add("unknown", "1");
  }
}

}  // namespace

void Run(const Sequence& sequence, std::vector<std::string>* out) {
  Place place(sequence.seed);
  std::vector<HKEY> slots = {place.key};
  out->push_back("seq " + std::to_string(sequence.seed));
  // The starting state, made through the host's own calls.
  for (const Line& line : sequence.lines) {
    const std::vector<std::string>& a = line.args;
    if (line.tag == "key") {
      HKEY key;
      if (RegCreateKeyExA(place.key, a[0].c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                          nullptr) == ERROR_SUCCESS) {
        RegCloseKey(key);
      }
    } else if (line.tag == "val") {
      HKEY key;
      if (RegCreateKeyExA(place.key, a[0].c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                          nullptr) == ERROR_SUCCESS) {
        // Stored exactly: the byte after the data in memory is not a zero.
        const std::string data = a[3] + "X";
        RegSetValueExA(key, a[1].c_str(), 0, static_cast<DWORD>(Number(a[2])),
                       reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(a[3].size()));
        RegCloseKey(key);
      }
    } else if (line.tag == "dir") {
      PutFile(place.folder + a[0] + "\\x.txt", "");
      DeleteFileA((place.folder + a[0] + "\\x.txt").c_str());
    } else if (line.tag == "file") {
      PutFile(place.folder + a[0], a[1]);
    } else if (line.tag == "lock") {
      hosttest::HoldOpen(place.folder + a[0]);
    } else if (line.tag == "ro") {
      hosttest::MakeReadOnly(place.folder + a[0]);
    }
  }
  for (const Line& line : sequence.lines) {
    if (line.tag == "op" && line.args.size() >= 2)
      Call(line, place, slots, out);
  }
  for (size_t i = 1; i < slots.size(); ++i) {
    if (slots[i] != nullptr)
      RegCloseKey(slots[i]);
  }
  slots.clear();

  // What is left: keys and values, file bytes, and each profile as its reader sees it once no
  // other program holds it.
  hosttest::Release();  // files held open elsewhere
  std::vector<Entry> keys;
  std::vector<Entry> values;
  place.Registry(&keys, &values);
  auto by_name = [](const Entry& x, const Entry& y) { return FoldedLess(x.name, y.name); };
  std::stable_sort(keys.begin(), keys.end(), by_name);
  std::stable_sort(values.begin(), values.end(), by_name);
  for (const Entry& key : keys)
    out->push_back("s key " + Escape(key.name));
  for (const Entry& value : values) {
    out->push_back("s value " + Escape(value.name) + " " + std::to_string(value.type) + " " +
                   Escape(value.bytes));
  }
  std::vector<Entry> files;
  place.Files(&files);
  std::stable_sort(files.begin(), files.end(), by_name);
  for (const Entry& file : files) {
    out->push_back("s file " + Escape(file.name) + " " + Escape(file.bytes));
    const std::string path = place.folder + file.name;
    std::vector<char> names(8192);
    DWORD stored = GetPrivateProfileSectionNamesA(names.data(), 8192, path.c_str());
    std::string list(names.data(), std::min<size_t>(stored, names.size()));
    out->push_back("s sections " + Escape(file.name) + " " + Escape(list));
    // Every key of the first 16 sections and of the last 16 (a profile of a hundred sections
    // would cost more reads than all its sequence's calls; the sections with entries in it come
    // after the many empty ones).
    std::set<std::string> seen;
    std::vector<std::string> sections;
    for (size_t i = 0; i < list.size();) {
      std::string section = list.c_str() + i;
      i += section.size() + 1;
      if (seen.insert(Fold(section)).second)
        sections.push_back(section);
    }
    for (size_t n = 0; n < sections.size(); ++n) {
      if (n >= 16 && n + 16 < sections.size())
        continue;
      const std::string& section = sections[n];
      for (const std::string& key : KeyNames()) {
        char value[1024];
        GetPrivateProfileStringA(section.c_str(), key.c_str(), "\x01", value, sizeof value,
                                 path.c_str());
        if (strcmp(value, "\x01") != 0) {
          out->push_back("s entry " + Escape(file.name) + " " + Escape(section) + " " +
                         Escape(key) + " " + Escape(value));
        }
      }
    }
  }
  place.End();
  out->push_back("end");
}

}  // namespace hostcmp
