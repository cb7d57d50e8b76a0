// The Windows world of the scenarios: registry keys in the view the 32-bit tool sees, files,
// the tool started with an exact command line, its warning boxes found, read and dismissed.
#include <windows.h>
#include <msi.h>
#include <msiquery.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tests/expected_texts.h"
#include "tests/host_fixture.h"
#include "tests/scenario/win_world.h"

#include "tests/scenario/screenshot.h"

namespace scenario {
namespace {

// Every key the tool may write, cleared before each scenario so none leaks into the next.
const char* const kToolKeys[] = {
    "HKCU\\Software\\Microsoft\\Ime\\msime97",
    "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Ime\\Japan\\IME98",
    "HKU\\.DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion\\Ime\\Japan\\IMEJP",
    "HKU\\.DEFAULT\\Software\\Microsoft\\IMEJP",
    "HKLM\\Software\\Justsystem",
};

HKEY Root(const std::string& path, std::string* sub_key) {
  size_t slash = path.find('\\');
  std::string root = path.substr(0, slash);
  *sub_key = slash == std::string::npos ? "" : path.substr(slash + 1);
  if (root == "HKCU")
    return HKEY_CURRENT_USER;
  if (root == "HKLM")
    return HKEY_LOCAL_MACHINE;
  if (root == "HKU")
    return HKEY_USERS;
  return nullptr;
}

// The runner is a 64-bit program and the tool a 32-bit one: every key is reached in the view
// the tool sees (KEY_WOW64_32KEY), unless a scenario puts it in the 64-bit view.
REGSAM ViewFlag(View view) {
  return view == View::k64Bit ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
}

bool CreateOrOpen(const std::string& path, View view, HKEY* key) {
  std::string sub_key;
  HKEY root = Root(path, &sub_key);
  return root &&
         RegCreateKeyExA(root, sub_key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | ViewFlag(view),
                         nullptr, key, nullptr) == ERROR_SUCCESS;
}

bool Open(const std::string& path, View view, HKEY* key) {
  std::string sub_key;
  HKEY root = Root(path, &sub_key);
  return root &&
         RegOpenKeyExA(root, sub_key.c_str(), 0, KEY_READ | ViewFlag(view), key) == ERROR_SUCCESS;
}

void DeleteKeyTree(const std::string& path, View view) {
  std::string sub_key;
  HKEY root = Root(path, &sub_key);
  HKEY key;
  if (!root || RegOpenKeyExA(root, sub_key.c_str(), 0, KEY_ALL_ACCESS | ViewFlag(view), &key) !=
                   ERROR_SUCCESS) {
    return;
  }
  RegDeleteTreeA(key, nullptr);
  RegCloseKey(key);
  RegDeleteKeyExA(root, sub_key.c_str(), ViewFlag(view), 0);
}

void DeleteKeyTreeInBothViews(const std::string& path) {
  DeleteKeyTree(path, View::kTool);
  DeleteKeyTree(path, View::k64Bit);
}

void MakeParents(const std::string& path) {
  for (size_t i = 3; i < path.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (expected::IsCp932LeadByte(c)) {
      ++i;
    } else if (c == '\\') {
      CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
    }
  }
}

void RemovePath(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (!DeleteFileA(path.c_str()))
    RemoveDirectoryA(path.c_str());
}

struct BoxSearch {
  DWORD process_id;
  HWND box;
};

BOOL CALLBACK FindBox(HWND window, LPARAM param) {
  BoxSearch* search = reinterpret_cast<BoxSearch*>(param);
  DWORD owner_process = 0;
  GetWindowThreadProcessId(window, &owner_process);
  char window_class[64] = "";
  GetClassNameA(window, window_class, sizeof window_class);
  const bool ours = search->process_id != 0 ? owner_process == search->process_id
                                            : owner_process != GetCurrentProcessId();
  if (ours && IsWindowVisible(window) && lstrcmpA(window_class, "#32770") == 0) {
    search->box = window;
    return FALSE;
  }
  return TRUE;
}

struct BoxContent {
  std::string text;
  int buttons = 0;
  int ok_buttons = 0;
  int icons = 0;
};

std::string WindowText(HWND window) {
  char buffer[16384] = "";
  DWORD_PTR copied = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer),
                      SMTO_ABORTIFHUNG, 5000, &copied);
  return std::string(buffer, static_cast<size_t>(copied));
}

BOOL CALLBACK ReadControl(HWND control, LPARAM param) {
  BoxContent* content = reinterpret_cast<BoxContent*>(param);
  char control_class[64] = "";
  GetClassNameA(control, control_class, sizeof control_class);
  LONG style = GetWindowLongA(control, GWL_STYLE);
  if (lstrcmpiA(control_class, "Button") == 0) {
    ++content->buttons;
    content->ok_buttons += GetDlgCtrlID(control) == IDOK;
  } else if (lstrcmpiA(control_class, "Static") == 0) {
    if ((style & SS_TYPEMASK) == SS_ICON) {
      ++content->icons;
    } else {
      content->text += WindowText(control);
    }
  }
  return TRUE;
}

// Owner and style of each MessageBoxA call in a relay trace, in call order.
// Lines of the tool's main thread start with its id in hex, "01b8:Call user32.MessageBoxA(";
// thread 0 takes the calls of every thread (the tool started by an installer: its id is unknown).
// The size of the relay trace so far: each run reads only what was written after it.
std::streamoff TraceSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  return in ? static_cast<std::streamoff>(in.tellg()) : 0;
}

void ReadRelayTrace(const std::string& path, std::streamoff from, DWORD thread,
                    std::vector<World::Shown>* shown, std::string* problem) {
  if (path.empty()) {
    *problem += "DICSETUP_RELAY_LOG is not set; ";
    return;
  }
  std::ifstream in(path, std::ios::binary);
  in.seekg(from);
  char prefix[48];
  snprintf(prefix, sizeof prefix, "%04lx:Call user32.MessageBoxA(",
           static_cast<unsigned long>(thread));
  // A box that could not be shown at all (no display, say) returns 0 or -1 at once.
  char returned[48];
  snprintf(returned, sizeof returned,
           "%04lx:Ret  user32.MessageBoxA() retval=", static_cast<unsigned long>(thread));
  const size_t returned_length = strlen(returned);
  std::string line;
  size_t index = 0;
  size_t failures = 0;
  if (thread == 0) {
    // Every line begins with a four-digit thread id and a colon.
    for (char* p : {prefix, returned})
      memcpy(p, "????", 4);
  }
  auto starts_with = [&](const std::string& line, const char* start, size_t length) {
    if (line.size() < length)
      return false;
    for (size_t i = 0; i < length; ++i) {
      if (start[i] != '?' && start[i] != line[i])
        return false;
    }
    return true;
  };
  const size_t prefix_length = strlen(prefix);
  while (std::getline(in, line)) {
    if (starts_with(line, returned, returned_length)) {
      const std::string value = line.substr(returned_length, 8);
      if (value == "00000000" || value == "ffffffff")
        ++failures;
    }
    if (!starts_with(line, prefix, prefix_length))
      continue;
    size_t call = line.find("Call user32.MessageBoxA(");
    size_t args = call + 24;
    size_t end = line.rfind(") ret=");
    size_t last_comma = line.rfind(',', end);
    if (end == std::string::npos || last_comma == std::string::npos)
      continue;
    unsigned long owner =
        strtoul(line.substr(args, line.find(',', args) - args).c_str(), nullptr, 16);
    unsigned long style =
        strtoul(line.substr(last_comma + 1, end - last_comma - 1).c_str(), nullptr, 16);
    if (index < shown->size()) {
      (*shown)[index].has_owner = owner != 0;
      (*shown)[index].style = static_cast<uint32_t>(style);
    }
    ++index;
  }
  if (failures > 0) {
    *problem += std::to_string(failures) +
                " MessageBoxA calls failed instead of showing a box (is there a display?); ";
  }
  if (index != shown->size()) {
    *problem += "relay trace names " + std::to_string(index) + " MessageBoxA calls for " +
                std::to_string(shown->size()) + " boxes seen; ";
  }
}

// A window station of the runner's making, as a service has: its surfaces are not visible, so
// a box shown there waits for an answer that never comes. Made once, with a desktop in it; the
// name to start a process there ("station\\desktop"), or "" when it could not be made.
std::string HiddenDesktop() {
  static std::string name;
  static bool made = false;
  if (made)
    return name;
  made = true;
  HWINSTA own = GetProcessWindowStation();
  HWINSTA station = CreateWindowStationA("DicSetupHidden", 0, WINSTA_ALL_ACCESS, nullptr);
  if (station == nullptr || !SetProcessWindowStation(station))
    return name;
  HDESK desktop = CreateDesktopA("Default", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  SetProcessWindowStation(own);
  if (desktop != nullptr)
    name = "DicSetupHidden\\Default";
  return name;
}

// The ProductCode property of a Windows Installer package ("" if it cannot be read).
std::string ProductCode(const std::string& package) {
  std::string code;
  MSIHANDLE database = 0, view = 0, record = 0;
  if (MsiOpenDatabaseA(package.c_str(), MSIDBOPEN_READONLY, &database) == ERROR_SUCCESS &&
      MsiDatabaseOpenViewA(database,
                           "SELECT `Value` FROM `Property` WHERE `Property` = 'ProductCode'",
                           &view) == ERROR_SUCCESS &&
      MsiViewExecute(view, 0) == ERROR_SUCCESS && MsiViewFetch(view, &record) == ERROR_SUCCESS) {
    char value[64] = "";
    DWORD size = sizeof value;
    if (MsiRecordGetStringA(record, 1, value, &size) == ERROR_SUCCESS)
      code = value;
  }
  for (MSIHANDLE handle : {record, view, database}) {
    if (handle != 0)
      MsiCloseHandle(handle);
  }
  return code;
}

}  // namespace

WinWorld::WinWorld(const std::string& tool, const std::string& installer, InstallerKind kind)
    : tool_(tool), installer_(installer), kind_(kind) {
  // Only the tool's own MessageBoxA calls are traced.
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\Debug", 0, nullptr, 0, KEY_ALL_ACCESS,
                      nullptr, &key, nullptr) == ERROR_SUCCESS) {
    const char include[] = "user32.MessageBoxA";
    RegSetValueExA(key, "RelayInclude", 0, REG_SZ, reinterpret_cast<const BYTE*>(include),
                   sizeof include);
    RegCloseKey(key);
  }
  char log[MAX_PATH] = "";
  GetEnvironmentVariableA("DICSETUP_RELAY_LOG", log, MAX_PATH);
  trace_ = log;
}

std::string WinWorld::WindowsDir() {
  char buffer[MAX_PATH] = "";
  GetWindowsDirectoryA(buffer, MAX_PATH);
  return buffer;
}

std::string WinWorld::AppData() {
  char buffer[MAX_PATH] = "";
  SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, buffer);
  return buffer;
}

void WinWorld::Reset(const Scenario& s) {
  // A product the last scenario left installed goes first, so that each starts from nothing.
  UninstallLeftProduct();
  steps_ = s.steps;
  if (steps_.empty())
    steps_.push_back("install");
  if (s.steps.empty() && s.tool == "dicremove")
    steps_.push_back("uninstall");
  runs_ = 0;
  for (const char* key : kToolKeys)
    DeleteKeyTreeInBothViews(key);
  for (const std::string& path : NamedKeyPaths(s))
    DeleteKeyTreeInBothViews(path);
  for (const RegKey& key : s.keys_64bit)
    DeleteKeyTreeInBothViews(key.path);
  // The profiles the tool may edit, and the dictionaries in every folder the scenario uses.
  const std::string appdata = AppData() + "\\Justsystem\\Atok14\\";
  for (const std::string& profile : {WindowsDir() + "\\atok10w.ini", WindowsDir() + "\\atok11w.ini",
                                     appdata + "atok14w.ini", appdata + "user.ini"}) {
    RemovePath(profile);
  }
  std::vector<std::string> folders = {s.tail};
  for (const File& f : s.files)
    folders.push_back(f.path.substr(0, f.path.rfind('\\')));
  for (std::string folder : folders) {
    if (folder.empty() || folder.find('"') != std::string::npos)
      continue;
    if (folder.back() != '\\')
      folder += '\\';
    for (const char* name :
         {"VezDim97.dic", "VezDim98.dic", "VezDim20.dic", "VezDim22.dic", "VezDat10.dic",
          "VezDat11.dic", "VezDat12.dic", "VezDat13.dic", "VezDat14.dic"}) {
      RemovePath(folder + name);
    }
  }
  for (const std::string& path : NamedFilePaths(s))
    RemovePath(path);
}

void WinWorld::CreateKey(const std::string& path, View view) {
  HKEY key;
  if (CreateOrOpen(path, view, &key))
    RegCloseKey(key);
}

void WinWorld::SetValue(const std::string& path, const RegValue& value, View view) {
  HKEY key;
  if (!CreateOrOpen(path, view, &key))
    return;
  // A non-zero byte after the data, so a string stored without its terminator stays so.
  std::string data = value.data + "X";
  RegSetValueExA(key, value.name.c_str(), 0, value.type, reinterpret_cast<const BYTE*>(data.data()),
                 static_cast<DWORD>(value.data.size()));
  RegCloseKey(key);
}

void WinWorld::WriteFile(const File& file) {
  MakeParents(file.path);
  if (file.is_folder) {
    CreateDirectoryA(file.path.c_str(), nullptr);
    return;
  }
  HANDLE handle = CreateFileA(file.path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  ::WriteFile(handle, file.bytes.data(), static_cast<DWORD>(file.bytes.size()), &written, nullptr);
  CloseHandle(handle);
  if (file.read_only)
    SetFileAttributesA(file.path.c_str(), FILE_ATTRIBUTE_READONLY);
  if (!file.second_name.empty()) {
    MakeParents(file.second_name);
    CreateHardLinkA(file.second_name.c_str(), file.path.c_str(), nullptr);
  }
}

void WinWorld::UninstallLeftProduct() {
  if (!installed_.empty()) {
    RunStep("uninstall", installed_folder_);
    installed_.clear();
  }
}

World::RunResult WinWorld::Run(const std::string& tool, const std::string& tail, bool has_tail) {
  if (kind_ != InstallerKind::kNone)
    return RunSteps(tail);
  const std::string exe = tool_.substr(0, tool_.find_last_of('\\') + 1) + tool + ".exe";
  return RunCommand("\"" + exe + "\"" + (has_tail ? " " + tail : ""), false);
}

std::string WinWorld::StepCommand(const std::string& step, const std::string& folder) {
  const size_t blank = step.find(' ');
  const std::string verb = step.substr(0, blank);
  const std::string file = blank == std::string::npos ? "" : step.substr(blank + 1);
  const std::string installer =
      file.empty() ? installer_ : installer_.substr(0, installer_.find_last_of('\\') + 1) + file;
  const std::string dir = folder.back() == '\\' ? folder : folder + "\\";
  switch (kind_) {
    case InstallerKind::kNsis:
      if (verb == "install")
        return "\"" + installer + "\" /S /D=" + folder;
      if (verb == "uninstall")
        return "\"" + dir + "uninstall.exe\" /S _?=" + folder;
      break;
    case InstallerKind::kInno:
      if (verb == "install")
        return "\"" + installer + "\" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART /DIR=\"" + folder +
               "\"";
      if (verb == "uninstall")
        return "\"" + dir + "unins000.exe\" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART";
      break;
    case InstallerKind::kMsi:
      // The folder is given again on uninstallation and repair: Wine's msiexec does not find it
      // from the installed components.
      if (verb == "install")
        return "msiexec /i \"" + installer + "\" /qn DICDIR=\"" + folder + "\"";
      // With the basic user interface (progress only): no user interface sequence, but the
      // setup's warnings are boxes.
      if (verb == "install-basic-ui")
        return "msiexec /i \"" + installer + "\" /qb DICDIR=\"" + folder + "\"";
      if (verb == "uninstall")
        return "msiexec /x \"" + installed_ + "\" /qn DICDIR=\"" + folder + "\"";
      // The old version removed after the new one is installed, as Windows removes it when the
      // new package's RemoveExistingProducts runs after InstallFinalize: its uninstallation with
      // UPGRADINGPRODUCTCODE set to the new product's code. (Wine 8.0's own RemoveExistingProducts
      // sets no UPGRADINGPRODUCTCODE and gives the old product no DICDIR.)
      if (verb == "uninstall-replaced") {
        return "msiexec /x \"" + installer +
               "\" /qn UPGRADINGPRODUCTCODE=" + ProductCode(installed_) + " DICDIR=\"" + folder +
               "\"";
      }
      // A repair of every file, as msiexec /fa asks for it (Wine 8.0's msiexec /fa finds no
      // installed product for a package, exit code 1605).
      if (verb == "repair") {
        return "msiexec /i \"" + installed_ + "\" REINSTALL=ALL REINSTALLMODE=amus /qn DICDIR=\"" +
               folder + "\"";
      }
      break;
    case InstallerKind::kNone:
      break;
  }
  return "";
}

World::RunResult WinWorld::RunSteps(const std::string& folder) {
  // A second run repeats the last installation or repair over what is there; after an
  // uninstallation, every step.
  std::vector<std::string> steps = steps_;
  if (runs_++ > 0 && steps.back() != "uninstall") {
    size_t last = steps.size() - 1;
    while (last > 0 && steps[last].compare(0, 7, "install") != 0 && steps[last] != "repair")
      --last;
    steps = {steps[last]};
  }
  RunResult all{true, 0, {}, ""};
  for (size_t i = 0; i < steps.size(); ++i) {
    // "<step> exit <n>": the exit code this step must end with, where it is not the last.
    std::string step = steps[i];
    int expected = 0;
    const size_t exit = step.find(" exit ");
    if (exit != std::string::npos) {
      expected = atoi(step.c_str() + exit + 6);
      step.erase(exit);
    }
    RunResult result = RunStep(step, folder);
    all.shown.insert(all.shown.end(), result.shown.begin(), result.shown.end());
    if (!result.problem.empty())
      all.problem += step + ": " + result.problem;
    all.finished = result.finished;
    all.exit_code = result.exit_code;
    if (!result.finished)
      return all;
    if (i + 1 < steps.size() && result.exit_code != expected) {
      all.problem += step + ": exit code " + std::to_string(result.exit_code) + ", expected " +
                     std::to_string(expected) + "; ";
      return all;
    }
  }
  return all;
}

World::RunResult WinWorld::RunStep(const std::string& step, const std::string& folder) {
  const std::string command_line = StepCommand(step, folder);
  if (command_line.empty())
    return RunResult{false, -1, {}, "no such step for this installer; "};
  RunResult result = RunCommand(command_line, true);
  if (!result.finished)
    return result;
  const bool uninstall = step == "uninstall";
  if (uninstall) {
    installed_.clear();
  } else if (step.compare(0, 7, "install") == 0) {
    const size_t blank = step.find(' ');
    installed_ = blank == std::string::npos
                     ? installer_
                     : installer_.substr(0, installer_.rfind('\\') + 1) + step.substr(blank + 1);
    installed_folder_ = folder;
  }
  // Inno Setup's uninstaller ends before the copy of itself that it started from the temporary
  // folder has deleted it and the folder: wait for that, or it would delete the next
  // installation's uninstaller.
  const std::string leftover = (folder.back() == '\\' ? folder : folder + "\\") + "unins000.exe";
  for (int i = 0; kind_ == InstallerKind::kInno && uninstall && Exists(leftover); ++i) {
    if (i == 300) {
      result.problem += "the uninstaller was not deleted within 30 s; ";
      break;
    }
    Sleep(100);
  }
  return result;
}

World::RunResult WinWorld::RunCommand(std::string command_line, bool any_process) {
  RunResult result{false, -1, {}, ""};
  const std::streamoff trace_start = TraceSize(trace_);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  // Wine writes the relay trace of the tool to the Unix standard error it inherits, which the
  // wine-run wrapper sends to a file and names in DICSETUP_RELAY_LOG.
  // DICSETUP_TOOL_WINEDEBUG adds channels to the tool's trace (+loaddll, say).
  char extra[64] = "";
  GetEnvironmentVariableA("DICSETUP_TOOL_WINEDEBUG", extra, sizeof extra);
  SetEnvironmentVariableA("WINEDEBUG",
                          (std::string("-all,+relay") + (extra[0] ? "," : "") + extra).c_str());
  std::string desktop;
  if (hidden_station_) {
    desktop = HiddenDesktop();
    if (desktop.empty()) {
      result.problem = "no hidden window station could be made: " + std::to_string(GetLastError());
      return result;
    }
    startup.lpDesktop = &desktop[0];
  }
  PROCESS_INFORMATION process;
  BOOL started = CreateProcessA(nullptr, &command_line[0], nullptr, nullptr, FALSE, 0, nullptr,
                                nullptr, &startup, &process);
  SetEnvironmentVariableA("WINEDEBUG", "-all");
  if (!started) {
    result.problem = "CreateProcess failed: " + std::to_string(GetLastError());
    return result;
  }
  // A run normally ends in well under a second; an emulated one may take minutes.
  char limit[16] = "";
  GetEnvironmentVariableA("DICSETUP_RUN_TIMEOUT", limit, sizeof limit);
  const DWORD seconds = limit[0] ? static_cast<DWORD>(strtoul(limit, nullptr, 10)) : 60;
  const DWORD deadline = GetTickCount() + seconds * 1000;
  for (;;) {
    DWORD wait = WaitForSingleObject(process.hProcess, 50);
    BoxSearch search = {any_process ? 0 : process.dwProcessId, nullptr};
    EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
    if (search.box) {
      Sleep(100);  // let the box finish laying itself out
      BoxContent content;
      EnumChildWindows(search.box, ReadControl, reinterpret_cast<LPARAM>(&content));
      Shown shown = {false, content.text, WindowText(search.box), 0};
      result.shown.push_back(shown);
      if (!shots_.empty()) {
        SaveScreenshot(search.box,
                       shots_ + "\\warning-" + std::to_string(result.shown.size()) + ".bmp");
      }
      if (content.buttons != 1 || content.ok_buttons != 1) {
        result.problem += "a box without exactly one OK button; ";
      }
      if (content.icons != 1)
        result.problem += "a box without its icon; ";
      if (!(GetWindowLongA(search.box, GWL_EXSTYLE) & WS_EX_TOPMOST)) {
        result.problem += "a box that is not topmost; ";
      }
      PostMessageA(search.box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      while (IsWindow(search.box) && GetTickCount() < deadline)
        Sleep(20);
      continue;
    }
    if (wait == WAIT_OBJECT_0)
      break;
    if (GetTickCount() > deadline) {
      TerminateProcess(process.hProcess, 99);
      result.problem += "the tool did not end within " + std::to_string(seconds) + " s";
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
      return result;
    }
  }
  DWORD exit_code = 0;
  GetExitCodeProcess(process.hProcess, &exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  result.finished = true;
  result.exit_code = static_cast<int>(exit_code);
  ReadRelayTrace(trace_, trace_start, any_process ? 0 : process.dwThreadId, &result.shown,
                 &result.problem);
  return result;
}

void WinWorld::UseHiddenStation(bool hidden) {
  hidden_station_ = hidden;
}

bool WinWorld::KeyExists(const std::string& path, View view) {
  HKEY key;
  if (!Open(path, view, &key))
    return false;
  RegCloseKey(key);
  return true;
}

std::vector<RegValue> WinWorld::Values(const std::string& path, View view) {
  std::vector<RegValue> values;
  HKEY key;
  if (!Open(path, view, &key))
    return values;
  for (DWORD i = 0;; ++i) {
    char name[16384];
    DWORD name_size = sizeof name;
    std::string data(65536, '\0');
    DWORD data_size = static_cast<DWORD>(data.size());
    DWORD type = 0;
    if (RegEnumValueA(key, i, name, &name_size, nullptr, &type, reinterpret_cast<BYTE*>(&data[0]),
                      &data_size) != ERROR_SUCCESS) {
      break;
    }
    data.resize(data_size);
    values.push_back(RegValue{std::string(name, name_size), type, data});
  }
  RegCloseKey(key);
  return values;
}

bool WinWorld::ReadFile(const std::string& path, std::string* bytes) {
  return hosttest::ReadFileBytes(path, bytes);
}

bool WinWorld::Exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool WinWorld::RewritesProfiles() {
  return expected::RunningUnderWine();
}

void WinWorld::SaveScreenshotsTo(const std::string& folder) {
  shots_ = folder;
  // With no window manager on the virtual display, Wine draws the caption bar itself only
  // for windows it does not hand to a manager.
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\X11 Driver", 0, nullptr, 0,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS) {
    RegSetValueExA(key, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
    RegCloseKey(key);
  }
}

std::string WinWorld::TempDir() {
  const std::string folder = TempFolder();
  return folder.substr(0, folder.size() - 1);
}

std::string WinWorld::TempFolder() {
  char buffer[MAX_PATH] = "";
  GetTempPathA(MAX_PATH, buffer);
  return buffer;
}

}  // namespace scenario
