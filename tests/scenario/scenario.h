// End-to-end scenarios: a starting state (registry keys and values, files, profiles), the
// command-line tail, and what must hold after the run. One description drives both the simulated
// host and the real tool under Wine; each is checked against the same expectations.
//
// Scenario files are UTF-8 text, converted to code page 932 when read. In text fields
// {nl} {cr} {tab} {sp} stand for those bytes, {xHH} for any byte, {fill N C} for N copies of C,
// %WINDIR%, %APPDATA% and %TEMP% for the host's Windows, application-data and temporary folders
// (where installers put their logs); in the lines of an expected log, {any} stands for any text
// within the line.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace scenario {

struct RegValue {
  std::string name;
  uint32_t type;
  std::string data;
};

struct RegKey {
  std::string path;  // "HKCU\...", "HKLM\...", "HKU\..."
  std::vector<RegValue> values;
  std::vector<std::string> deleted;  // expected: value names gone after the run
};

// Which registry view a key lives in. The tool is a 32-bit program: on 64-bit Windows it sees
// the 32-bit view, where HKLM\Software is redirected (to HKLM\Software\Wow6432Node) while
// HKCU\Software and HKU\.DEFAULT\Software are shared by both views. Scenario keys are in the
// view the tool sees unless a scenario says otherwise.
enum class View { kTool, k64Bit };

struct File {
  std::string path;
  std::string bytes;
  bool is_folder;
  bool is_profile;  // written as content lines: compared by content where the host rewrites
  bool read_only = false;
  std::string second_name = std::string();  // the same file also under this name (a hard link)
  bool brought_by_run = false;  // put in place by the run itself (an installer), not beforehand
  // A log the run writes: compared line by line, {any} in an expected line standing for any
  // text within it (a time, the exe's own path); left out of the second run's comparison, where
  // it must only grow.
  bool is_log = false;
};

struct Warning {
  std::string text;
};

struct Scenario {
  std::string name;
  std::string tool = "dicsetup";  // the exe run: dicsetup or dicremove
  int exit_code = 0;              // its expected exit code
  int second_exit_code = -1;      // the second run's, where it differs (-1: the same)
  std::string tail;
  bool has_tail = true;
  std::vector<RegKey> keys;           // before the run
  std::vector<RegKey> keys_64bit;     // before the run, in the 64-bit view only; kept as they are
  std::vector<File> files;            // before the run
  std::vector<RegKey> expected_keys;  // values that are new or changed after the run
  std::vector<std::string> absent_keys;
  std::vector<std::string> removed;  // files gone after the run
  std::vector<File> expected_files;  // files whose content changes
  std::vector<Warning> warnings;     // in order; none means no warning at all
  // Started in a window station whose surfaces nobody sees (a service's): no box may be shown.
  bool hidden_station = false;
  // With an installer: what one run is, step by step ("install", "install <package>", "repair",
  // "uninstall"); see WinWorld. None: an installation, or for the remover an installation and
  // an uninstallation.
  std::vector<std::string> steps;
};

// What a host must offer to set a scenario up, run the tool and look at the result.
class World {
 public:
  virtual ~World() = default;
  virtual std::string WindowsDir() = 0;  // without a trailing backslash
  virtual std::string AppData() = 0;
  // The temporary folder of the programs a run starts, without a trailing backslash.
  virtual std::string TempDir() { return "C:\\TEMP"; }
  virtual void Reset(const Scenario& s) = 0;
  virtual void CreateKey(const std::string& path, View view = View::kTool) = 0;
  virtual void SetValue(const std::string& key, const RegValue& value, View view = View::kTool) = 0;
  virtual void WriteFile(const File& file) = 0;
  struct Shown {
    bool has_owner;
    std::string text;
    std::string caption;
    uint32_t style;
  };
  struct RunResult {
    bool finished;
    int exit_code;
    std::vector<Shown> shown;
    std::string problem;  // why the run could not be observed, if it could not
  };
  // Runs the exe named `tool` (dicsetup, dicremove) with the command-line tail.
  virtual RunResult Run(const std::string& tool, const std::string& tail, bool has_tail) = 0;
  // Whether the runs that follow start in a window station without visible surfaces.
  virtual void UseHiddenStation(bool hidden) = 0;
  virtual bool KeyExists(const std::string& path, View view = View::kTool) = 0;
  virtual std::vector<RegValue> Values(const std::string& path, View view = View::kTool) = 0;
  virtual bool ReadFile(const std::string& path, std::string* bytes) = 0;
  virtual bool Exists(const std::string& path) = 0;
  // Wine rewrites a whole profile file whenever it writes one entry (blank lines dropped, blanks
  // around names and values removed, CRLF line ends); Windows edits the file in place.
  virtual bool RewritesProfiles() { return false; }

  int second_runs = 0;  // second runs made by Check, each of which changed nothing
};

// A profile's text in the form Wine writes it.
std::string CanonicalProfile(const std::string& bytes);

// Every key a scenario names in the view the tool sees (before, expected, absent), and every file
// it names (before, expected, removed): what a host must clear before it and compare after it.
std::vector<std::string> NamedKeyPaths(const Scenario& s);
std::vector<std::string> NamedFilePaths(const Scenario& s);

// Parses a scenario file; false with a message naming the line on error.
bool Parse(const std::string& utf8_text, const std::string& name, World& world, Scenario* out,
           std::string* error);

// Sets the scenario up, runs the tool and returns every difference from what must hold. Then
// runs the tool a second time on what the first run left: that run must end with the same exit
// code and change no key, value or file the scenario names (its warnings may repeat where their
// cause remains).
// `observed`, when given, receives what the first run showed.
std::vector<std::string> Check(const Scenario& s, World& world,
                               World::RunResult* observed = nullptr);

std::string Utf8ToCp932(const std::string& utf8);
std::string Printable(const std::string& bytes);  // for messages: non-ASCII bytes as \xHH

}  // namespace scenario
