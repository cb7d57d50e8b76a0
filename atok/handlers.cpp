// The ATOK 10 to 14 handlers: each finds where its version keeps its profile.
#include "atok/atok.h"
#include "atok/profiles.h"

namespace {

void SetupWithWindowsProfile(const SetupHandler& row) {
  if (!IsDictionaryPresent(row.dictionary_file))
    return;
  WindowsProfileText profile;
  NameWindowsProfile(row, &profile);
  AddToAuxiliarySlot(profile.c_str(), row.dictionary_file, row.version);
}

void SetupWithRegistryProfile(const SetupHandler& row) {
  const char* dictionary_file = row.dictionary_file;
  if (!IsDictionaryPresent(dictionary_file))
    return;
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, row.location, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    RemoveDictionary(dictionary_file);  // this version is not installed
    return;
  }
  RegistryProfileText profile;
  // An empty path names nothing, so the editor finds no profile and removes the dictionary.
  ReadActiveProfilePath(key, &profile);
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
  NameAtok14Profiles(row, &main_profile, &user_profile);
  if (GetFileAttributesA(main_profile.c_str()) == INVALID_FILE_ATTRIBUTES) {
    RemoveDictionary(dictionary_file);  // ATOK 14 is not installed for this user
    return;
  }
  // Once the main profile exists the dictionary stays, whatever the editors make of it.
  AddToSystemSlot(main_profile.c_str(), dictionary_file);
  AddToSystemSlot(user_profile.c_str(), dictionary_file);
}
