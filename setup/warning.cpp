// The setup's warnings: message boxes the user dismisses. The remover shows none.
#include "setup/setup.h"

namespace {

const char kCaption[] = "拡張辞書セットアップ";

bool quiet = false;
enum { kNotAsked, kSeen, kUnseen } station = kNotAsked;

// Whether a box would be seen by anyone: not in a window station without visible surfaces (a
// service's, or a deployment agent's running as LocalSystem), where it would wait for ever. A
// system without window stations (Windows 95, 98, Me) or a station that cannot be asked about
// shows its boxes as always.
bool BoxesCanBeSeen() {
  if (station == kNotAsked) {
    station = kSeen;
    HWINSTA process_station = GetProcessWindowStation();
    USEROBJECTFLAGS flags = {FALSE, FALSE, WSF_VISIBLE};
    DWORD needed = 0;
    if (process_station != nullptr &&
        GetUserObjectInformationA(process_station, UOI_FLAGS, &flags, sizeof flags, &needed) &&
        !(flags.dwFlags & WSF_VISIBLE)) {
      station = kUnseen;
    }
  }
  return station == kSeen;
}

}  // namespace

void SetQuiet(bool is_quiet) {
  quiet = is_quiet;
  station = kNotAsked;
}

void ShowWarning(const char* text) {
  if (quiet) {
    NoteWarning("warning, not shown (/quiet):", text);
  } else if (!BoxesCanBeSeen()) {
    NoteWarning("warning, not shown (no one could see it: no visible display):", text);
  } else {
    NoteWarning("warning shown:", text);
    MessageBoxA(nullptr, text, kCaption, MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL);
  }
}
