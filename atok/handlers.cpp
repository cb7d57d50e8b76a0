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

// ATOK 10 and 11 keep their profile in the Windows directory.
void SetupWithWindowsProfile(const SetupHandler& row) {
  if (!IsDictionaryPresent(row.dictionary_file))
    return;
  Text<kWindowsDirCapacity + 32> profile(WindowsDir.c_str());
  profile.Append(row.location);
  AddToAuxiliarySlot(profile.c_str(), row.dictionary_file, row.version);
}

// ATOK 12 and 13 name their profile in the registry: "Active" holds the number n of the profile
// in use (4 bytes, little-endian), "File<n>" its path.
void SetupWithRegistryProfile(const SetupHandler& row) {
  const char* dictionary_file = row.dictionary_file;
  if (!IsDictionaryPresent(dictionary_file))
    return;
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, row.location, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    RemoveDictionary(dictionary_file);  // this version is not installed
    return;
  }
  Text<kRegistryBufferSize + 1> profile;
  unsigned char buffer[kRegistryBufferSize];
  FillBytes(buffer, 0, sizeof buffer);
  DWORD size = kRegistryBufferSize;
  if (RegQueryValueExA(key, "Active", nullptr, nullptr, buffer, &size) == ERROR_SUCCESS) {
    Text<32> file_value("File");
    file_value.AppendDecimal(LittleEndianInt32(buffer));
    FillBytes(buffer, 0, sizeof buffer);
    size = kRegistryBufferSize;
    if (RegQueryValueExA(key, file_value.c_str(), nullptr, nullptr, buffer, &size) ==
        ERROR_SUCCESS) {
      const char* text = reinterpret_cast<const char*>(buffer);
      profile.Append(text, ReadTextLength(text, size, kRegistryBufferSize));
    }
  }
  // An empty path names nothing, so the editor finds no profile and removes the dictionary.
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

// ATOK 14 keeps two profiles in its folder of the user's application-data folder.
void SetupAtok14(const SetupHandler& row) {
  const char* dictionary_file = row.dictionary_file;
  if (!IsDictionaryPresent(dictionary_file))
    return;
  Text<262> app_data;
  GetSpecialFolderPath(CSIDL_APPDATA, &app_data);
  Text<262 + 32> main_profile(app_data.c_str());
  main_profile.Append(row.location);
  Text<262 + 32> user_profile(main_profile.c_str());
  main_profile.Append("atok14w.ini");
  user_profile.Append("user.ini");
  if (GetFileAttributesA(main_profile.c_str()) == INVALID_FILE_ATTRIBUTES) {
    RemoveDictionary(dictionary_file);  // ATOK 14 is not installed for this user
    return;
  }
  // Once the main profile exists the dictionary stays, whatever the editors make of it.
  AddToSystemSlot(main_profile.c_str(), dictionary_file);
  AddToSystemSlot(user_profile.c_str(), dictionary_file);
}
