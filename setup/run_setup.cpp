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

}  // namespace

int RunSetup(const char* command_line_tail) {
  ReadFolders(command_line_tail);
  // A tail too long to hold is not a missing one: it names no dictionary, so nothing is found.
  if (InstallDir.Empty() && !InstallDir.overflowed) {
    ShowWarning(kMissingInstallDirWarning);
    return 0;
  }
  InstallDir.EnsureTrailingBackslash();

  for (const SetupHandler& row : SetupHandlers)
    row.run(row);
  return 0;
}
