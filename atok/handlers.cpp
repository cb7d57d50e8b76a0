// The ATOK 10 to 14 handlers: each finds where its version keeps its profile.
#include "atok/atok.h"
#include "atok/profiles.h"

namespace {

void SetupWithWindowsProfile(const SetupHandler& row) {
  if (!IsDictionaryPresent(row.dictionary_file))
    return;
  // Then the profile is looked for at the root: whatever comes of it, the system may hold one
  // where the tool cannot see it.
  if (!WindowsDirNamed)
    ReportRefused("naming the Windows directory", "", 0);
  WindowsProfileText profile;
  NameWindowsProfile(row, &profile);
  AddToAuxiliarySlot(profile.c_str(), row.dictionary_file, row.version);
}

void SetupWithRegistryProfile(const SetupHandler& row) {
  const char* dictionary_file = row.dictionary_file;
  if (!IsDictionaryPresent(dictionary_file))
    return;
  HKEY key;
  const LONG opened = RegOpenKeyExA(HKEY_LOCAL_MACHINE, row.location, 0, KEY_ALL_ACCESS, &key);
  if (opened != ERROR_SUCCESS) {
    ReportKeyNotOpened(HKEY_LOCAL_MACHINE, row.location, opened);  // this version is not installed
    RemoveDictionary(dictionary_file);
    return;
  }
  RegistryProfileText profile;
  // An empty path names nothing, so the editor finds no profile and removes the dictionary.
  const LONG read = ReadActiveProfilePath(key, &profile);
  if (read != ERROR_SUCCESS) {
    Text<160> where(RootName(HKEY_LOCAL_MACHINE));
    where.AppendChar('\\').Append(row.location);
    // A name larger than the read names no profile the tool can use, as good as none.
    if (read == ERROR_FILE_NOT_FOUND || read == ERROR_MORE_DATA) {
      ReportNotInstalled("no profile named in ", where.c_str(), read);
    } else {
      ReportRefused("reading the profile's name in ", where.c_str(), read);
    }
  }
  AddToAuxiliarySlot(profile.c_str(), dictionary_file, row.version);
  RegCloseKey(key);
}

}  // namespace

void SetupAtok10(const SetupHandler& row) {
  SetupWithWindowsProfile(row);
}
void SetupAtok11(const SetupHandler& row) {
  SetupWithWindowsProfile(row);
}
void SetupAtok12(const SetupHandler& row) {
  SetupWithRegistryProfile(row);
}
void SetupAtok13(const SetupHandler& row) {
  SetupWithRegistryProfile(row);
}

void SetupAtok14(const SetupHandler& row) {
  const char* dictionary_file = row.dictionary_file;
  if (!IsDictionaryPresent(dictionary_file))
    return;
  AppDataProfileText main_profile;
  AppDataProfileText user_profile;
  // Then the profiles are looked for in the current folder: whatever comes of it, the user's
  // application-data folder may hold them where the tool cannot see it.
  if (!NameAtok14Profiles(row, &main_profile, &user_profile))
    ReportRefused("naming the application-data folder", "", 0);
  if (GetFileAttributesA(main_profile.c_str()) == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (IsNothingThere(error)) {
      ReportNotInstalled("no profile ", main_profile.c_str(), static_cast<LONG>(error));
    } else {
      ReportRefused("reading ", main_profile.c_str(), static_cast<LONG>(error));
    }
    RemoveDictionary(dictionary_file);  // ATOK 14 is not installed for this user
    return;
  }
  // Once the main profile exists the dictionary stays, whatever the editors make of it.
  AddToSystemSlot(main_profile.c_str(), dictionary_file);
  AddToSystemSlot(user_profile.c_str(), dictionary_file);
}
