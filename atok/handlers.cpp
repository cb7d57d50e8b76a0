// The ATOK 10 to 14 handlers: each finds where its version keeps its profile.
#include "atok/atok.h"
#include "setup/setup.h"

namespace {

constexpr DWORD kRegistryBufferSize = 1024;

// The path of a shell folder ending in a backslash, or "" when the host cannot name it.
void GetSpecialFolderPath(int folder, Text<262>* path) {
  char buffer[261];
  FillBytes(buffer, 0, sizeof buffer);
  LPITEMIDLIST item = nullptr;
  if (SHGetSpecialFolderLocation(nullptr, folder, &item) >= 0) {
    SHGetPathFromIDListA(item, buffer);
    CoTaskMemFree(item);
  }
  path->Clear();
  path->Append(buffer, TextLength(buffer, MAX_PATH));
  if (!path->Empty())
    path->EnsureTrailingBackslash();
}

typedef Text<kWindowsDirCapacity + 32> WindowsProfileText;

// ATOK 10 and 11 keep their profile in the Windows directory.
void SetupWithWindowsProfile(const SetupHandler& row) {
  if (!IsDictionaryPresent(row.dictionary_file))
    return;
  WindowsProfileText profile(WindowsDir.c_str());
  profile.Append(row.location);
  AddToAuxiliarySlot(profile.c_str(), row.dictionary_file, row.version);
}

bool RemoveFromWindowsProfile(const SetupHandler& row, Removal mode) {
  WindowsProfileText profile(WindowsDir.c_str());
  profile.Append(row.location);
  return TakeBackAuxiliarySlots(profile.c_str(), row.dictionary_file, mode);
}

typedef Text<kRegistryBufferSize + 1> RegistryProfileText;

// ATOK 12 and 13 name their profile in the registry: "Active" holds the number n of the profile
// in use (4 bytes, little-endian), "File<n>" its path. Reads that path from the open key; on
// failure the path stays empty and the code of the read that failed is returned.
LONG ReadActiveProfilePath(HKEY key, RegistryProfileText* profile) {
  profile->Clear();
  unsigned char buffer[kRegistryBufferSize];
  FillBytes(buffer, 0, sizeof buffer);
  DWORD size = kRegistryBufferSize;
  LONG rc = RegQueryValueExA(key, "Active", nullptr, nullptr, buffer, &size);
  if (rc != ERROR_SUCCESS)
    return rc;
  Text<32> file_value("File");
  file_value.AppendDecimal(LittleEndianInt32(buffer));
  FillBytes(buffer, 0, sizeof buffer);
  size = kRegistryBufferSize;
  rc = RegQueryValueExA(key, file_value.c_str(), nullptr, nullptr, buffer, &size);
  if (rc != ERROR_SUCCESS)
    return rc;
  const char* text = reinterpret_cast<const char*>(buffer);
  profile->Append(text, ReadTextLength(text, size, kRegistryBufferSize));
  return ERROR_SUCCESS;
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

// The profile the setup would find. Reading is all the remover does with the key.
bool RemoveFromRegistryProfile(const SetupHandler& row, Removal mode) {
  HKEY key;
  LONG rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, row.location, 0, KEY_READ, &key);
  if (rc == ERROR_FILE_NOT_FOUND)
    return true;  // the version is not installed
  if (rc != ERROR_SUCCESS)
    return false;
  RegistryProfileText profile;
  rc = ReadActiveProfilePath(key, &profile);
  RegCloseKey(key);
  // A value that is missing, or larger than the setup reads, names no profile the setup used.
  if (rc == ERROR_FILE_NOT_FOUND || rc == ERROR_MORE_DATA)
    return true;
  if (rc != ERROR_SUCCESS)
    return false;
  return TakeBackAuxiliarySlots(profile.c_str(), row.dictionary_file, mode);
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
bool RemoveAtok10(const SetupHandler& row, Removal mode) {
  return RemoveFromWindowsProfile(row, mode);
}
bool RemoveAtok11(const SetupHandler& row, Removal mode) {
  return RemoveFromWindowsProfile(row, mode);
}
bool RemoveAtok12(const SetupHandler& row, Removal mode) {
  return RemoveFromRegistryProfile(row, mode);
}
bool RemoveAtok13(const SetupHandler& row, Removal mode) {
  return RemoveFromRegistryProfile(row, mode);
}

namespace {

typedef Text<262 + 32> AppDataProfileText;

// ATOK 14 keeps two profiles in its folder of the user's application-data folder.
void NameAtok14Profiles(const SetupHandler& row, AppDataProfileText* main_profile,
                        AppDataProfileText* user_profile) {
  Text<262> app_data;
  GetSpecialFolderPath(CSIDL_APPDATA, &app_data);
  main_profile->Clear();
  main_profile->Append(app_data.c_str()).Append(row.location);
  user_profile->Clear();
  user_profile->Append(main_profile->c_str()).Append("user.ini");
  main_profile->Append("atok14w.ini");
}

}  // namespace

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

// Both profiles, each on its own: the user may have removed the main one since.
bool RemoveAtok14(const SetupHandler& row, Removal mode) {
  AppDataProfileText main_profile;
  AppDataProfileText user_profile;
  NameAtok14Profiles(row, &main_profile, &user_profile);
  bool main_clean = TakeBackSystemSlots(main_profile.c_str(), row.dictionary_file, mode);
  bool user_clean = TakeBackSystemSlots(user_profile.c_str(), row.dictionary_file, mode);
  return main_clean && user_clean;
}
