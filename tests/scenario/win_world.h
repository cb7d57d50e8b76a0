// Scenarios on Windows (run under Wine): the real registry and files, and the real tool started
// as its own process with an exact command line. Its warnings are real message boxes on a
// (virtual) display: each is found, read back and dismissed. The style each box was asked for
// comes from Wine's relay trace of the tool's MessageBoxA calls.
#pragma once

#include <string>
#include <vector>

#include "tests/scenario/scenario.h"

namespace scenario {

class WinWorld : public World {
 public:
  // `tool` is the setup's exe; the remover is dicremove.exe beside it. With an installer, each
  // run is that installer, silent, into the scenario's folder ("installer /S /D=<folder>"), and
  // the tool is whatever it starts; a run of the remover installs so and then runs the
  // uninstaller the installer wrote, silently, in place ("uninstall.exe /S _?=<folder>"). An
  // installer ending in .msi is a Windows Installer package, run by msiexec: /i and /x, /qn,
  // the folder as DICDIR.
  WinWorld(const std::string& tool, const std::string& installer);
  std::string WindowsDir() override;
  std::string AppData() override;
  void Reset(const Scenario& s) override;
  void CreateKey(const std::string& path, View view) override;
  void SetValue(const std::string& path, const RegValue& value, View view) override;
  void WriteFile(const File& file) override;
  RunResult Run(const std::string& tool, const std::string& tail, bool has_tail) override;
  void UseHiddenStation(bool hidden) override;
  bool KeyExists(const std::string& path, View view) override;
  std::vector<RegValue> Values(const std::string& path, View view) override;
  bool ReadFile(const std::string& path, std::string* bytes) override;
  bool Exists(const std::string& path) override;
  bool RewritesProfiles() override;

  // Saves each warning box it sees as a bitmap in `folder` (the demo's screenshots).
  void SaveScreenshotsTo(const std::string& folder);

 private:
  static std::string TempFolder();
  std::string tool_;
  std::string installer_;
  std::string trace_;
  std::string shots_;
  bool hidden_station_ = false;
};

}  // namespace scenario
