// Scenarios on Windows (run under Wine): the real registry and files, and the real tool started
// as its own process with an exact command line. Its warnings are real message boxes on a
// (virtual) display: each is found, read back and dismissed. The style each box was asked for
// comes from Wine's relay trace of the tool's MessageBoxA calls.
#pragma once

#include <string>
#include <vector>

#include "tests/scenario/scenario.h"

namespace scenario {

// How an installer of the examples is run, silently, into the scenario's folder.
enum class InstallerKind {
  kNone,  // no installer: the tool itself is run with the scenario's command line
  kNsis,  // "installer /S /D=<folder>"; "<folder>\uninstall.exe /S _?=<folder>"
  kInno,  // "installer /VERYSILENT /SUPPRESSMSGBOXES /DIR="<folder>""; "<folder>\unins000.exe ..."
  kMsi,   // "msiexec /i <package> /qn DICDIR="<folder>""; /x to uninstall, /fa to repair
};

class WinWorld : public World {
 public:
  // `tool` is the setup's exe; the remover is dicremove.exe beside it. With an installer, a run
  // is the scenario's steps, each an installer's run (the tool is whatever it starts): "install"
  // runs the installer, "install <file>" another one from the same folder (a newer version),
  // "uninstall" the uninstaller the installation left; for Windows Installer also "repair",
  // "install-basic-ui" (a progress window, no questions) and "uninstall-replaced <file>" (that
  // older version's uninstallation during an upgrade). "<step> exit <n>": a step before the last
  // that must end with n (else 0; the last one's is the run's). A scenario without steps
  // installs, or for the remover installs and uninstalls. The second run of a scenario repeats
  // the last installation or repair (a reinstallation over what is there), or every step when
  // they end with an uninstallation. A product a scenario leaves installed is uninstalled before
  // the next one is set up.
  WinWorld(const std::string& tool, const std::string& installer, InstallerKind kind);
  std::string WindowsDir() override;
  std::string AppData() override;
  std::string TempDir() override;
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

  // Uninstalls the product the last scenario left installed, if any (each scenario starts from
  // nothing, and so does the next run of the runner: Windows Installer products share a component).
  void UninstallLeftProduct();

  // Saves each warning box it sees as a bitmap in `folder` (the demo's screenshots).
  void SaveScreenshotsTo(const std::string& folder);

 private:
  static std::string TempFolder();
  // Starts a command line and waits for it, finding, reading and dismissing every warning box of
  // that process (of any process but this one, when `any_process`) until it ends.
  RunResult RunCommand(std::string command_line, bool any_process);
  RunResult RunSteps(const std::string& folder);
  RunResult RunStep(const std::string& step, const std::string& folder);
  std::string StepCommand(const std::string& step, const std::string& folder);
  std::string tool_;
  std::string installer_;
  InstallerKind kind_;
  std::vector<std::string> steps_;
  int runs_ = 0;
  std::string installed_;         // the package or folder of the product installed, if any
  std::string installed_folder_;  // where it is installed
  std::string trace_;
  std::string shots_;
  bool hidden_station_ = false;
};

}  // namespace scenario
