// The profile facts shared by the ATOK setup and its take-back.
#include "atok/profiles.h"

namespace {

const char kSetSectionPrefix[] = "辞書セット";  // followed by the full-width digit of the set

}  // namespace

const char* const kAuxiliarySlotKeys[4] = {"補助辞書１", "補助辞書２", "補助辞書３", "補助辞書４"};
const char* const kSystemSlotKeys[5] = {"システム辞書６", "システム辞書７", "システム辞書８",
                                        "システム辞書９", "システム辞書０"};

void NameSetSection(int set, Text<32>* section) {
  section->Clear();
  section->Append(kSetSectionPrefix).AppendChar('\x82').AppendChar(static_cast<char>(0x4F + set));
}

bool ListHoldsSection(const char* list, DWORD stored, const char* section) {
  size_t i = 0;
  while (i < stored && list[i] != 0) {
    size_t length = TextLength(list + i, stored - i);
    if (i + length < stored && TextEquals(list + i, section))
      return true;
    i += length + 1;
  }
  return false;
}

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

void NameWindowsProfile(const SetupHandler& row, WindowsProfileText* profile) {
  profile->Clear();
  profile->Append(WindowsDir.c_str()).Append(row.location);
}

bool NameAtok14Profiles(const SetupHandler& row, AppDataProfileText* main_profile,
                        AppDataProfileText* user_profile) {
  Text<262> app_data;
  GetSpecialFolderPath(CSIDL_APPDATA, &app_data);
  main_profile->Clear();
  main_profile->Append(app_data.c_str()).Append(row.location);
  user_profile->Clear();
  user_profile->Append(main_profile->c_str()).Append("user.ini");
  main_profile->Append("atok14w.ini");
  return !app_data.Empty();
}
