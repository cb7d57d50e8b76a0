// Scenarios on the simulated host: the tool's entry point runs in this process.
#pragma once

#include <map>

#include "tests/scenario/scenario.h"

namespace scenario {

class SimWorld : public World {
 public:
  std::string WindowsDir() override;
  std::string AppData() override;
  void Reset(const Scenario& s) override;
  void CreateKey(const std::string& path, View view) override;
  void SetValue(const std::string& key, const RegValue& value, View view) override;
  void WriteFile(const File& file) override;
  RunResult Run(const std::string& tool, const std::string& tail, bool has_tail) override;
  void UseHiddenStation(bool hidden) override;
  bool KeyExists(const std::string& path, View view) override;
  std::vector<RegValue> Values(const std::string& path, View view) override;
  bool ReadFile(const std::string& path, std::string* bytes) override;
  bool Exists(const std::string& path) override;

 private:
  // The simulated host is a Windows with one registry view, the tool's. Keys of the 64-bit view
  // exist only here, out of the tool's reach, as they are out of a 32-bit program's reach.
  std::map<std::string, std::vector<RegValue>> keys_64bit_;
  bool hidden_station_ = false;
};

}  // namespace scenario
