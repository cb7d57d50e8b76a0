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
  // Without the Windows directory the profiles of ATOK 10 and 11 cannot be found.
  const bool windows_dir_known = ReadFolders(command_line_tail);
  bool only_blanks = true;
  for (size_t i = 0; i < InstallDir.length; ++i)
    only_blanks = only_blanks && static_cast<unsigned char>(InstallDir.bytes[i]) <= 0x20;
  if (only_blanks && !InstallDir.overflowed)
    return 2;
  InstallDir.EnsureTrailingBackslash();

  // Taken back in the reverse order of the setup, so that entries the setup added one after the
  // other to a shared list leave it from its end. Then every place is read again: what the first
  // pass could not see or change shows there.
  const size_t count = sizeof RemovalHandlers / sizeof RemovalHandlers[0];
  for (size_t i = count; i-- > 0;)
    RemovalHandlers[i].remove(RemovalHandlers[i], Removal::TakeBack);
  bool nothing_left = windows_dir_known;
  for (const SetupHandler& row : RemovalHandlers)
    nothing_left = row.remove(row, Removal::Check) && nothing_left;
  return nothing_left ? 0 : 1;
}
