#include "tests/scenario/sim_world.h"

#include "host/sim_host.h"
#include "setup/setup.h"
#include "tests/sim_run.h"

namespace scenario {

std::string SimWorld::WindowsDir() {
  return "C:\\WINDOWS";
}
std::string SimWorld::AppData() {
  return "C:\\Documents and Settings\\user\\Application Data";
}

void SimWorld::Reset(const Scenario&) {
  simrun::FreshHost();
  keys_64bit_.clear();
  sim::SetWindowsDirectory(WindowsDir());
  sim::SetAppDataFolder(AppData());
}

void SimWorld::CreateKey(const std::string& path, View view) {
  if (view == View::k64Bit) {
    keys_64bit_[path];
  } else {
    sim::CreateKey(path);
  }
}

void SimWorld::SetValue(const std::string& key, const RegValue& value, View view) {
  if (view == View::k64Bit) {
    keys_64bit_[key].push_back(value);
  } else {
    sim::SetValue(key, value.name, value.type, value.data);
  }
}

void SimWorld::WriteFile(const File& file) {
  if (file.is_folder) {
    sim::MakeDirectory(file.path);
  } else {
    sim::WriteFile(file.path, file.bytes);
    if (file.read_only)
      sim::SetReadOnly(file.path, true);
    if (!file.second_name.empty())
      sim::HardLink(file.path, file.second_name);
  }
}

World::RunResult SimWorld::Run(const std::string& tool, const std::string& tail, bool has_tail) {
  RunResult result;
  const std::string command_line =
      "\"C:\\Setup\\" + tool + ".exe\"" + (has_tail ? " " + tail : std::string());
  const size_t messages = sim::Messages().size();
  sim::SetWindowStation(hidden_station_ ? sim::Station::kInvisible : sim::Station::kVisible);
  result.exit_code = tool == "dicremove" ? simrun::RunRemoverWithCommandLine(command_line)
                                         : simrun::RunToolWithCommandLine(command_line);
  result.finished = true;
  for (size_t i = messages; i < sim::Messages().size(); ++i) {
    const sim::Message& m = sim::Messages()[i];
    result.shown.push_back(Shown{m.has_owner, m.text, m.caption, m.style});
  }
  if (sim::OpenKeyCount() != 0 || sim::LiveShellItems() != 0) {
    result.finished = false;
    result.problem = "the run left registry keys or shell items open";
  }
  return result;
}

void SimWorld::UseHiddenStation(bool hidden) {
  hidden_station_ = hidden;
}

bool SimWorld::KeyExists(const std::string& path, View view) {
  return view == View::k64Bit ? keys_64bit_.count(path) > 0 : sim::KeyExists(path);
}

std::vector<RegValue> SimWorld::Values(const std::string& path, View view) {
  if (view == View::k64Bit)
    return keys_64bit_.count(path) ? keys_64bit_[path] : std::vector<RegValue>();
  std::vector<RegValue> values;
  for (const sim::Value& v : sim::Values(path))
    values.push_back(RegValue{v.name, v.type, v.data});
  return values;
}

bool SimWorld::ReadFile(const std::string& path, std::string* bytes) {
  return sim::ReadFile(path, bytes);
}

bool SimWorld::Exists(const std::string& path) {
  return sim::Exists(path);
}

}  // namespace scenario
