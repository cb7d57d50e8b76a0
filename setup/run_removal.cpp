// The removal run: takes back what the setup registered for the folder's dictionaries. It shows
// nothing; the exit code tells the installer how it went.
#include "atok/atok.h"
#include "msime/msime.h"
#include "setup/setup.h"
#include "setup/versions.h"

namespace {

#define REMOVAL_ROW(version, file, location, stem) {version, file, location, nullptr, Remove##stem},
const SetupHandler RemovalHandlers[] = {DICTIONARY_VERSIONS(REMOVAL_ROW)};
#undef REMOVAL_ROW

}  // namespace

int RunRemoval(const char* command_line_tail) {
  Switches switches;  // /quiet changes nothing: the remover never shows anything
  const char* folder = ReadSwitches(command_line_tail, &switches);
  // Without the Windows directory the profiles of ATOK 10 and 11 cannot be found.
  const bool windows_dir_known = ReadFolders(folder);
  bool only_blanks = true;
  for (size_t i = 0; i < InstallDir.length; ++i)
    only_blanks = only_blanks && static_cast<unsigned char>(InstallDir.bytes[i]) <= 0x20;
  const bool no_folder = only_blanks && !InstallDir.overflowed;
  if (no_folder) {
    InstallDir.Clear();
  } else {
    InstallDir.EnsureTrailingBackslash();
  }
  StartLog(switches, "dicremove.exe", windows_dir_known);
  if (no_folder) {
    LogExitCode(2, "no folder given; nothing changed");
    return 2;
  }

  // Taken back in the reverse order of the setup, so that entries the setup added one after the
  // other to a shared list leave it from its end. Then every place is read again: what the first
  // pass could not see or change shows there.
  if (!windows_dir_known)
    LogLine("the Windows directory could not be named: the ATOK 10 and 11 profiles are not seen");
  const size_t count = sizeof RemovalHandlers / sizeof RemovalHandlers[0];
  for (size_t i = count; i-- > 0;) {
    LogVersion(RemovalHandlers[i]);
    RemovalHandlers[i].remove(RemovalHandlers[i], Removal::TakeBack);
  }
  // What a failed read or a refused change left in a list is tried once more.
  LogNoVersion();
  TakeBackWhatWasLeft();
  bool nothing_left = windows_dir_known;
  for (const SetupHandler& row : RemovalHandlers) {
    LogVersion(row);
    const bool clean = row.remove(row, Removal::Check);
    LogLine(clean ? "nothing of the folder's is registered" : "something is left (see above)");
    nothing_left = clean && nothing_left;
  }
  LogExitCode(nothing_left ? 0 : 1, nothing_left
                                        ? "no list or profile names a dictionary of the folder"
                                        : "something is left, or could not be read");
  return nothing_left ? 0 : 1;
}
