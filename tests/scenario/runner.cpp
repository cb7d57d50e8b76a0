// scenario_runner: the scenarios against the real tool under Wine, and the demo's account of
// one scenario's run (what it wrote, removed and showed).
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tests/scenario/win_world.h"

namespace {

std::string WindowsPath(std::string path) {
  for (char& c : path) {
    if (c == '/')
      c = '\\';
  }
  return path.size() > 0 && path[0] == '\\' ? "Z:" + path : path;
}

}  // namespace

namespace {

std::string Hex(const std::string& bytes) {
  std::string out;
  char hex[4];
  for (unsigned char c : bytes) {
    snprintf(hex, sizeof hex, "%02X ", c);
    out += hex;
  }
  return out;
}

// A value as a person reads it: text where it is text, with the bytes that are not.
std::string Describe(const scenario::RegValue& v) {
  const char* type = v.type == REG_SZ       ? "REG_SZ"
                     : v.type == REG_BINARY ? "REG_BINARY"
                     : v.type == REG_DWORD  ? "REG_DWORD"
                                            : "type";
  std::string text;
  size_t i = 0;
  if (v.type == REG_BINARY && v.data.size() > 4 && v.data[0] == 1 && v.data[1] == 0) {
    text = Hex(v.data.substr(0, 4));
    i = 4;
  }
  std::string rest = v.data.substr(i);
  size_t zero = rest.find('\0');
  text += "\"" + rest.substr(0, zero) + "\"";
  if (zero != std::string::npos)
    text += " " + Hex(rest.substr(zero));
  return std::string(type) + " " + text;
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : bytes) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  if (!line.empty())
    lines.push_back(line);
  return lines;
}

// Runs one scenario and tells what the run did: values written or deleted, files removed, profile
// lines changed, warnings shown; then whether the scenario's expectations hold.
int Show(scenario::WinWorld& win_world, const std::string& path, const std::string& shots) {
  scenario::World& world = win_world;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  scenario::Scenario s;
  std::string error;
  if (!scenario::Parse(text.str(), path, world, &s, &error)) {
    printf("%s\n", error.c_str());
    return 1;
  }
  // Set up once to look at the state before the run; Check sets it up again and runs.
  world.Reset(s);
  for (const scenario::RegKey& key : s.keys) {
    world.CreateKey(key.path);
    for (const scenario::RegValue& value : key.values)
      world.SetValue(key.path, value);
  }
  for (const scenario::File& file : s.files)
    world.WriteFile(file);
  std::vector<std::string> keys;  // each once, in the order the scenario names them
  for (const std::string& path : scenario::NamedKeyPaths(s)) {
    if (std::find(keys.begin(), keys.end(), path) == keys.end())
      keys.push_back(path);
  }
  std::vector<std::vector<scenario::RegValue>> before;
  for (const std::string& k : keys)
    before.push_back(world.Values(k));
  std::vector<std::string> profiles_before;
  for (const scenario::File& f : s.files) {
    std::string bytes;
    world.ReadFile(f.path, &bytes);
    profiles_before.push_back(bytes);
  }

  if (!shots.empty())
    win_world.SaveScreenshotsTo(shots);
  printf("command line: \"%s.exe\"%s%s\n", s.tool.c_str(), s.has_tail ? " " : "", s.tail.c_str());
  scenario::World::RunResult observed;
  std::vector<std::string> problems = scenario::Check(s, world, &observed);

  printf("\nregistry values written:\n");
  bool any = false;
  for (size_t i = 0; i < keys.size(); ++i) {
    for (const scenario::RegValue& v : world.Values(keys[i])) {
      bool same = false;
      for (const scenario::RegValue& old : before[i]) {
        same = same || (old.name == v.name && old.type == v.type && old.data == v.data);
      }
      if (same)
        continue;
      printf("  %s\n    %s = %s\n", keys[i].c_str(), v.name.c_str(), Describe(v).c_str());
      any = true;
    }
  }
  if (!any)
    printf("  (none)\n");

  printf("\nregistry values deleted:\n");
  any = false;
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::vector<scenario::RegValue> after = world.Values(keys[i]);
    for (const scenario::RegValue& old : before[i]) {
      bool kept = false;
      for (const scenario::RegValue& v : after)
        kept = kept || v.name == old.name;
      if (!kept) {
        printf("  %s\n    %s (was %s)\n", keys[i].c_str(), old.name.c_str(), Describe(old).c_str());
        any = true;
      }
    }
  }
  if (!any)
    printf("  (none)\n");

  printf("\nfiles removed:\n");
  any = false;
  for (const scenario::File& f : s.files) {
    if (!f.is_profile && !world.Exists(f.path)) {
      printf("  %s\n", f.path.c_str());
      any = true;
    }
  }
  if (!any)
    printf("  (none)\n");

  printf("\nprofile lines changed:\n");
  any = false;
  for (size_t i = 0; i < s.files.size(); ++i) {
    if (!s.files[i].is_profile)
      continue;
    std::string after;
    world.ReadFile(s.files[i].path, &after);
    const std::vector<std::string> old_lines = SplitLines(profiles_before[i]);
    const std::vector<std::string> new_lines = SplitLines(after);
    auto holds = [](const std::vector<std::string>& lines, const std::string& line) {
      for (const std::string& l : lines) {
        if (l == line)
          return true;
      }
      return false;
    };
    for (const std::string& line : old_lines) {
      if (!holds(new_lines, line)) {
        printf("  %s\n    - %s\n", s.files[i].path.c_str(), line.c_str());
        any = true;
      }
    }
    for (const std::string& line : new_lines) {
      if (!holds(old_lines, line)) {
        printf("  %s\n    + %s\n", s.files[i].path.c_str(), line.c_str());
        any = true;
      }
    }
  }
  if (!any)
    printf("  (none)\n");

  printf("\nwarnings shown: %u\n", static_cast<unsigned>(observed.shown.size()));
  for (const scenario::World::Shown& w : observed.shown) {
    printf("  [%s, style 0x%04X]\n%s\n\n", w.caption.c_str(), static_cast<unsigned>(w.style),
           w.text.c_str());
  }
  for (const scenario::File& f : s.expected_files) {
    std::string bytes;
    if (!f.is_log || !world.ReadFile(f.path, &bytes))
      continue;
    // Check ran the tool twice: the first run's lines are those before the second header.
    const size_t second = bytes.find("\r\n==== ");
    printf("\nlog %s (first run):\n%s", f.path.c_str(),
           bytes.substr(0, second == std::string::npos ? bytes.size() : second + 2).c_str());
  }
  printf("\nexit code %d\n", observed.exit_code);
  printf("%s\n", problems.empty() ? "every expected effect holds" : "NOT as expected:");
  for (const std::string& p : problems)
    printf("  %s\n", p.c_str());
  return problems.empty() ? 0 : 1;
}

}  // namespace

// scenario_runner <dicsetup.exe> <scenario folder>: every *.scn of the folder, run against the
// real tool. Prints one line per scenario and the totals; exits non-zero if any failed.
int main(int argc, char** argv) {
  const bool show = argc >= 2 && std::string(argv[1]) == "--show";
  if (show) {
    --argc;
    ++argv;
  }
  std::string installer;
  scenario::InstallerKind kind = scenario::InstallerKind::kNone;
  if (!show && argc >= 3 &&
      (std::string(argv[1]) == "--installer" || std::string(argv[1]) == "--inno-installer")) {
    installer = WindowsPath(argv[2]);
    const bool package = installer.size() > 4 && installer.substr(installer.size() - 4) == ".msi";
    kind = std::string(argv[1]) == "--inno-installer" ? scenario::InstallerKind::kInno
           : package                                  ? scenario::InstallerKind::kMsi
                                                      : scenario::InstallerKind::kNsis;
    argc -= 2;
    argv += 2;
  }
  if (argc != 3 && !(show && argc == 4)) {
    printf(
        "usage: scenario_runner <dicsetup.exe> <scenario folder>\n"
        "       scenario_runner --installer <setup.exe|package.msi> <dicsetup.exe> <scenario "
        "folder>\n"
        "       scenario_runner --inno-installer <setup.exe> <dicsetup.exe> <scenario folder>\n"
        "       scenario_runner --show <dicsetup.exe> <scenario file> [screenshot folder]\n");
    return 2;
  }
  if (GetACP() != 932) {
    printf("the ANSI code page is %u, not 932: run with a Japanese locale\n", GetACP());
    return 2;
  }
  const std::string tool = WindowsPath(argv[1]);
  const std::string folder = WindowsPath(argv[2]);
  scenario::WinWorld world(tool, installer, kind);
  if (show)
    return Show(world, folder, argc == 4 ? WindowsPath(argv[3]) : "");
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*.scn").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  std::sort(names.begin(), names.end());
  int passed = 0;
  int failed = 0;
  for (const std::string& name : names) {
    std::ifstream in(folder + "\\" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    scenario::Scenario s;
    std::string error;
    std::vector<std::string> problems;
    if (!scenario::Parse(text.str(), name, world, &s, &error)) {
      problems.push_back(error);
    } else {
      problems = scenario::Check(s, world);
    }
    printf("%s %s\n", problems.empty() ? "PASS" : "FAIL", name.c_str());
    for (const std::string& p : problems)
      printf("    %s\n", p.c_str());
    fflush(stdout);
    (problems.empty() ? passed : failed)++;
  }
  world.UninstallLeftProduct();
  char summary[64];
  snprintf(summary, sizeof summary, "second runs: %d, each changed nothing", world.second_runs);
  printf("%s\n%d passed, %d failed\n", summary, passed, failed);
  // A summary for the test script, which shows it whatever the test runner prints.
  char summary_file[MAX_PATH] = "";
  if (GetEnvironmentVariableA("DICSETUP_SUMMARY", summary_file, MAX_PATH) > 0) {
    std::ofstream out(WindowsPath(summary_file), std::ios::app);
    out << (installer.empty() ? "" : "installer ") << folder << ": " << passed << " passed, "
        << failed << " failed, " << summary << "\n";
  }
  return failed == 0 && passed > 0 ? 0 : 1;
}
