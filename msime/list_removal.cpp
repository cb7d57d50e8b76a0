// Taking the setup's entries back from the numbered dictionary lists of Microsoft IME.
#include "msime/msime.h"

namespace {

constexpr int kLongestList = kImeListSlots;

}  // namespace

bool TakeBackFromList(HKEY root, const char* sub_key, int slot_count, EntryNamesPath names_path,
                      const PathText& path, Removal mode) {
  HKEY key;
  const REGSAM access = mode == Removal::TakeBack ? KEY_QUERY_VALUE | KEY_SET_VALUE : KEY_READ;
  LONG rc = RegOpenKeyExA(root, sub_key, 0, access, &key);
  if (rc == ERROR_FILE_NOT_FOUND)
    return true;  // the version is not installed: nothing was registered
  if (rc != ERROR_SUCCESS) {
    LogKey("could not open ", root, sub_key, rc);
    return false;
  }

  // One entry at a time is read, so one buffer serves every list: room for the longest entry
  // the setup writes; anything larger is another program's.
  static char entry[kLongestOwnEntry];
  bool present[kLongestList] = {};
  bool own[kLongestList] = {};
  DWORD types[kLongestList] = {};
  bool clean = true;
  for (int i = 0; i < slot_count; ++i) {
    SlotName slot;
    NameSlot(i, &slot);
    DWORD size = kLongestOwnEntry;
    rc = RegQueryValueExA(key, slot.c_str(), nullptr, &types[i], reinterpret_cast<BYTE*>(entry),
                          &size);
    present[i] = rc != ERROR_FILE_NOT_FOUND;
    if (rc == ERROR_SUCCESS) {
      own[i] = names_path(types[i], entry, size, path);
    } else if (rc != ERROR_FILE_NOT_FOUND && rc != ERROR_MORE_DATA) {
      clean = false;  // unreadable: it may be a registration
      LogListEntry("could not read ", slot.c_str(), root, sub_key, rc);
    }
    if (own[i]) {
      clean = false;
      if (mode == Removal::Check)
        LogListEntry("still names the dictionary: ", slot.c_str(), root, sub_key, 0);
    }
  }

  if (mode == Removal::TakeBack) {
    int highest = slot_count - 1;  // the highest entry still present
    for (int i = slot_count - 1; i >= 0; --i) {
      while (highest >= 0 && !present[highest])
        --highest;
      if (!own[i])
        continue;
      SlotName slot;
      NameSlot(i, &slot);
      if (i == highest) {
        rc = RegDeleteValueA(key, slot.c_str());
        if (rc == ERROR_SUCCESS)
          present[i] = false;
        LogListEntry(rc == ERROR_SUCCESS ? "deleted " : "could not delete ", slot.c_str(), root,
                     sub_key, rc);
      } else {
        const BYTE empty = 0;
        rc = RegSetValueExA(key, slot.c_str(), 0, types[i], &empty, 1);
        LogListEntry(rc == ERROR_SUCCESS ? "emptied " : "could not empty ", slot.c_str(), root,
                     sub_key, rc);
      }
    }
  }
  RegCloseKey(key);
  return clean;
}

namespace {

// A registration is a REG_SZ entry whose text up to its last comma (all of it when it has none)
// is the path, whatever its flag: an entry the user turned off is the tool's all the same.
bool ImeListEntryNamesPath(DWORD type, const char* data, DWORD size, const PathText& path) {
  if (type != REG_SZ)
    return false;
  size_t length = ReadTextLength(data, size, kLongestOwnEntry);
  size_t path_end = length;
  for (size_t i = 0; i < length; ++i) {
    if (data[i] == ',')  // a comma is never part of a double-byte character
      path_end = i;
  }
  return IsPath(data, path_end, path);
}

bool RemoveFromImeList(const SetupHandler& row, Removal mode) {
  PathText path;
  if (!InstallPath(row.dictionary_file, &path))
    return true;  // a path that does not fit was never registered
  return TakeBackFromList(HKEY_CURRENT_USER, row.location, kImeListSlots, ImeListEntryNamesPath,
                          path, mode);
}

// A dictionary-list registration, of whatever type: its text (up to its first zero byte) has the
// path before its last comma.
bool ListEntryNamesPath(DWORD, const char* data, DWORD size, const PathText& path) {
  size_t length = ReadTextLength(data, size, kLongestOwnEntry);
  for (size_t i = length; i-- > 0;) {
    if (data[i] == ',')  // a comma is never part of a double-byte character
      return IsPath(data, i, path);
  }
  return false;
}

// A NonManage registration: its path part, from offset 4 to its first zero byte, is the path.
bool NonManageEntryNamesPath(DWORD, const char* data, DWORD size, const PathText& path) {
  if (size <= kNonManagePathOffset)
    return false;
  const char* entry_path = data + kNonManagePathOffset;
  return IsPath(entry_path,
                ReadTextLength(entry_path, size - kNonManagePathOffset,
                               kLongestOwnEntry - kNonManagePathOffset),
                path);
}

// Both lists of the version, its own dictionary list and the NonManage list it shares.
bool RemoveImeJpDictionary(const SetupHandler& row, Removal mode) {
  PathText path;
  if (!InstallPath(row.dictionary_file, &path))
    return true;  // a path that does not fit was never registered
  bool list_clean =
      TakeBackFromList(HKEY_USERS, row.location, kImeJpListSlots, ListEntryNamesPath, path, mode);
  bool non_manage_clean = TakeBackFromList(HKEY_USERS, kNonManageKey, kImeJpListSlots,
                                           NonManageEntryNamesPath, path, mode);
  return list_clean && non_manage_clean;
}

}  // namespace

bool RemoveIme97(const SetupHandler& row, Removal mode) {
  return RemoveFromImeList(row, mode);
}
bool RemoveIme98(const SetupHandler& row, Removal mode) {
  return RemoveFromImeList(row, mode);
}
bool RemoveIme2000(const SetupHandler& row, Removal mode) {
  return RemoveImeJpDictionary(row, mode);
}
bool RemoveIme2002(const SetupHandler& row, Removal mode) {
  return RemoveImeJpDictionary(row, mode);
}
