// Taking back the slots the setup wrote into ATOK profiles.
#include "atok/atok.h"
#include "atok/profiles.h"

namespace {

constexpr DWORD kNamesBufferSize = 32768;  // every section name of a profile

// Whether a profile call's error says the file could not be read: access denied, or held by
// another program. Any other (a missing key may leave ERROR_FILE_NOT_FOUND) is a read that
// went through.
bool IsReadRefused(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
         error == ERROR_LOCK_VIOLATION;
}

// The value of a slot, from the start or after its second comma, that names the dictionary.
const char* AuxiliaryPathPart(const char* value) {
  return value;
}
const char* SystemPathPart(const char* value) {
  for (int commas = 0; commas < 2; ++value) {
    if (*value == 0)
      return value;
    if (*value == ',')  // a comma is never part of a double-byte character
      ++commas;
  }
  return value;
}

// Takes back, in every dictionary set section of the profile ("辞書セット１" to "辞書セット９",
// whichever set is in use), the slots that name InstallDir + file: auxiliary slots whose value is
// that path (ATOK 10 to 13), system slots whose value after its second comma is that path (ATOK
// 14). A slot is emptied ("key="), kept in its place. True when the profile is absent, or was
// read and no slot named the dictionary.
bool TakeBackFromSlots(const char* profile_path, const char* dictionary_file,
                       const char* const* slot_keys, size_t slot_count,
                       const char* (*path_part)(const char* value), Removal mode) {
  PathText path;
  if (profile_path[0] == 0 || !InstallPath(dictionary_file, &path))
    return true;  // no profile named, or a path that does not fit: never registered
  const DWORD attributes = GetFileAttributesA(profile_path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (IsNothingThere(error))
      return true;
    LogProblem("could not read ", profile_path, static_cast<LONG>(error));
    return false;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    return true;  // a folder holds no slots
  // A profile that is there but cannot be read (held open by another program without sharing,
  // or denied) reads as empty through the profile calls: it is opened first to tell the two
  // apart, and each profile call's error is looked at.
  HANDLE file = CreateFileA(profile_path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    LogProblem("could not read ", profile_path, static_cast<LONG>(GetLastError()));
    return false;
  }
  CloseHandle(file);
  DWORD refused = ERROR_SUCCESS;  // the error of a profile call that could not read the file
  // The sets whose sections exist; when even this list is cut, all nine are read.
  static char names[kNamesBufferSize];
  SetLastError(ERROR_SUCCESS);
  const DWORD stored = GetPrivateProfileSectionNamesA(names, kNamesBufferSize, profile_path);
  if (IsReadRefused(GetLastError()))
    refused = GetLastError();
  const bool names_cut = stored >= kNamesBufferSize - 2;
  // Room for the longest value the setup writes; a longer one is cut and so differs.
  static char value[kPathCapacity + 8];
  bool clean = true;
  for (int set = 1; set <= 9; ++set) {
    Text<32> section;
    NameSetSection(set, &section);
    if (!names_cut && !ListHoldsSection(names, stored, section.c_str()))
      continue;
    for (size_t i = 0; refused == ERROR_SUCCESS && i < slot_count; ++i) {
      SetLastError(ERROR_SUCCESS);
      DWORD length = GetPrivateProfileStringA(section.c_str(), slot_keys[i], "", value,
                                              sizeof value, profile_path);
      if (IsReadRefused(GetLastError())) {
        refused = GetLastError();
        break;
      }
      value[ReadTextLength(value, length, sizeof value - 1)] = 0;
      const char* part = path_part(value);
      if (!IsPath(part, TextLength(part), path))
        continue;
      clean = false;
      if (mode == Removal::Check) {
        LogProfileSlot("still names the dictionary: ", slot_keys[i], section.c_str(), profile_path,
                       0);
      } else if (WritePrivateProfileStringA(section.c_str(), slot_keys[i], "", profile_path)) {
        LogProfileSlot("emptied ", slot_keys[i], section.c_str(), profile_path, 0);
      } else {
        LogProfileSlot("could not empty ", slot_keys[i], section.c_str(), profile_path,
                       static_cast<LONG>(GetLastError()));
      }
    }
  }
  if (refused != ERROR_SUCCESS) {
    LogProblem("could not read ", profile_path, static_cast<LONG>(refused));
    return false;
  }
  return clean;
}

bool TakeBackAuxiliarySlots(const char* profile_path, const char* dictionary_file, Removal mode) {
  return TakeBackFromSlots(profile_path, dictionary_file, kAuxiliarySlotKeys,
                           sizeof kAuxiliarySlotKeys / sizeof kAuxiliarySlotKeys[0],
                           AuxiliaryPathPart, mode);
}

bool TakeBackSystemSlots(const char* profile_path, const char* dictionary_file, Removal mode) {
  return TakeBackFromSlots(profile_path, dictionary_file, kSystemSlotKeys,
                           sizeof kSystemSlotKeys / sizeof kSystemSlotKeys[0], SystemPathPart,
                           mode);
}

bool RemoveFromWindowsProfile(const SetupHandler& row, Removal mode) {
  WindowsProfileText profile;
  NameWindowsProfile(row, &profile);
  return TakeBackAuxiliarySlots(profile.c_str(), row.dictionary_file, mode);
}

// The profile the setup would find. Reading is all the remover does with the key.
bool RemoveFromRegistryProfile(const SetupHandler& row, Removal mode) {
  HKEY key;
  LONG rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, row.location, 0, KEY_READ, &key);
  if (rc == ERROR_FILE_NOT_FOUND)
    return true;  // the version is not installed
  if (rc != ERROR_SUCCESS) {
    LogKey("could not open ", HKEY_LOCAL_MACHINE, row.location, rc);
    return false;
  }
  RegistryProfileText profile;
  rc = ReadActiveProfilePath(key, &profile);
  RegCloseKey(key);
  // A value that is missing, or larger than the setup reads, names no profile the setup used.
  if (rc == ERROR_FILE_NOT_FOUND || rc == ERROR_MORE_DATA)
    return true;
  if (rc != ERROR_SUCCESS) {
    LogKey("could not read the profile's name in ", HKEY_LOCAL_MACHINE, row.location, rc);
    return false;
  }
  return TakeBackAuxiliarySlots(profile.c_str(), row.dictionary_file, mode);
}

}  // namespace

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

// Both profiles, each on its own: the user may have removed the main one since. Where the
// system does not name the application-data folder, the profiles are out of sight: nothing can
// be taken back, and nothing said to be clean.
bool RemoveAtok14(const SetupHandler& row, Removal mode) {
  AppDataProfileText main_profile;
  AppDataProfileText user_profile;
  if (!NameAtok14Profiles(row, &main_profile, &user_profile)) {
    LogLine("the application-data folder could not be named: ATOK 14's profiles are not seen");
    return false;
  }
  bool main_clean = TakeBackSystemSlots(main_profile.c_str(), row.dictionary_file, mode);
  bool user_clean = TakeBackSystemSlots(user_profile.c_str(), row.dictionary_file, mode);
  return main_clean && user_clean;
}
