// The setup run: each version's handler in turn registers its dictionary, deletes it, or warns.
#include "atok/atok.h"
#include "msime/msime.h"
#include "setup/setup.h"
#include "setup/versions.h"

namespace {

const char kMissingInstallDirWarning[] =
    "起動オプションに拡張辞書インストール先のパスを指定して下さい。";

#define SETUP_ROW(version, file, location, stem) {version, file, location, Setup##stem, nullptr},
const SetupHandler SetupHandlers[] = {DICTIONARY_VERSIONS(SETUP_ROW)};
#undef SETUP_ROW

// Exit codes of a run with /quiet; without it the exit code is 0 on every path.
enum QuietExitCode {
  kDone = 0,            // each dictionary registered, or removed as its version is not installed
  kNeedsAttention = 1,  // a warning not shown, or a registration the host refused
  kNoFolder = 2,
  kNoSuchFolder = 3,  // nothing looked up, nothing changed
};

int Finish(const Switches& switches, QuietExitCode code, const char* meaning) {
  const int exit_code = switches.quiet ? code : 0;
  LogExitCode(exit_code, switches.quiet ? meaning : "always 0 without /quiet");
  return exit_code;
}

}  // namespace

int RunSetup(const char* command_line_tail) {
  Switches switches;
  const char* folder = ReadSwitches(command_line_tail, &switches);
  SetQuiet(switches.quiet);
  const bool windows_dir_named = ReadFolders(folder);
  // A tail too long to hold is not a missing one: it names no dictionary, so nothing is found.
  const bool no_folder = InstallDir.Empty() && !InstallDir.overflowed;
  if (!no_folder)
    InstallDir.EnsureTrailingBackslash();
  StartLog(switches, "dicsetup.exe", windows_dir_named);
  if (no_folder) {
    ShowWarning(kMissingInstallDirWarning);
    return Finish(switches, kNoFolder, "no folder given");
  }

  // With a switch, a folder that is not there is said so at once; without one, the run goes on
  // as it always has, every handler finding nothing. Only an answer that the folder is not there
  // counts: where the system refuses to say (access denied, a network error), the run goes on and
  // each dictionary's own lookup tells.
  if (switches.quiet || switches.log != nullptr) {
    bool absent = InstallDir.overflowed;
    LONG error = 0;
    if (!absent) {
      SetLastError(0);
      const DWORD attributes = GetFileAttributesA(InstallDir.c_str());
      if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = static_cast<LONG>(GetLastError());
        // Also a drive or network share that is not there (a mistyped letter or share name).
        const DWORD kNoSuchDrive = 15, kNoSuchNetworkPath = 53, kNoSuchShare = 67;
        absent = IsNothingThere(static_cast<DWORD>(error)) || error == kNoSuchDrive ||
                 error == kNoSuchNetworkPath || error == kNoSuchShare;
        if (!absent)
          LogProblem("the folder could not be looked at, going on: ", InstallDir.c_str(), error);
      } else {
        absent = !(attributes & FILE_ATTRIBUTE_DIRECTORY);
      }
    }
    if (absent) {
      LogProblem("the folder does not exist: ", InstallDir.c_str(), error);
      if (switches.quiet)
        return Finish(switches, kNoSuchFolder, "the folder does not exist; nothing changed");
    }
  }

  for (const SetupHandler& row : SetupHandlers) {
    LogVersion(row);
    row.run(row);
  }
  return SomethingNeedsAttention()
             ? Finish(switches, kNeedsAttention, "something needs attention (see above)")
             : Finish(switches, kDone, "done");
}
