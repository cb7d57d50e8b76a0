// Taking the setup's entries back from the numbered dictionary lists of Microsoft IME.
#include "msime/msime.h"

namespace {

// Whether an entry of a numbered list, `size` bytes of the given type, is a registration of `path`.
typedef bool (*EntryNamesPath)(DWORD type, const char* data, DWORD size, const PathText& path);

// A numbered list as the remover knows it: where it is, how many entries it has, how to tell a
// registration, and the folder's dictionaries it may name (the NonManage list holds both IME 2000
// and IME 2002 entries).
struct NumberedList {
  HKEY root;
  const char* sub_key;
  int slot_count;
  EntryNamesPath names_path;
  const char* files[2];  // the second nullptr where the list holds one version's entries
};

// The lists where this run left a registration as it was, for its last pass over them.
NumberedList lists_with_leftovers[5];
size_t lists_with_leftovers_count = 0;

void NoteLeftOver(const NumberedList& list) {
  for (size_t i = 0; i < lists_with_leftovers_count; ++i) {
    if (lists_with_leftovers[i].root == list.root &&
        lists_with_leftovers[i].sub_key == list.sub_key) {
      return;
    }
  }
  if (lists_with_leftovers_count < sizeof lists_with_leftovers / sizeof lists_with_leftovers[0])
    lists_with_leftovers[lists_with_leftovers_count++] = list;
}

// One entry at a time is read, so one buffer serves every list: room for the longest entry the
// setup writes; anything larger is another program's.
char entry[kLongestOwnEntry];

// What a read of entry `slot` found: nothing there, an entry (its type and size), or nothing the
// remover can tell (a read the host refused).
enum class Found { kNothing, kEntry, kUnreadable };

Found ReadEntry(HKEY key, const SlotName& slot, DWORD* type, DWORD* size, LONG* rc) {
  *size = kLongestOwnEntry;
  *rc = RegQueryValueExA(key, slot.c_str(), nullptr, type, reinterpret_cast<BYTE*>(entry), size);
  if (*rc == ERROR_FILE_NOT_FOUND)
    return Found::kNothing;
  if (*rc == ERROR_MORE_DATA)
    *size = 0;  // larger than any registration: another program's, whatever it holds
  return *rc == ERROR_SUCCESS || *rc == ERROR_MORE_DATA ? Found::kEntry : Found::kUnreadable;
}

// The paths of the list's dictionaries in the folder, for the list at hand; empty where a path
// does not fit (it was never registered).
PathText list_paths[2];

void NameListPaths(const NumberedList& list) {
  for (size_t i = 0; i < 2; ++i) {
    if (list.files[i] == nullptr || !InstallPath(list.files[i], &list_paths[i]))
      list_paths[i].Clear();
  }
}

// Whether the entry just read is a registration of one of the list's dictionaries.
bool IsRegistration(const NumberedList& list, DWORD type, DWORD size) {
  for (const PathText& path : list_paths) {
    if (!path.Empty() && size > 0 && list.names_path(type, entry, size, path))
      return true;
  }
  return false;
}

// Finds the entries of the list that name the folder's dictionaries and, with
// Removal::TakeBack, takes each back, from the highest number down, so that the numbered sequence
// keeps no hole: one with no entry after it is deleted; one with another program's entry after
// it is emptied (one zero byte, its type kept). One with nothing after it but entries that could
// not be read, or registrations whose deletion was refused, is left as it is: emptied, it could
// end the list for good once those turn out to be gone. The run's last pass over the list's end
// (TakeBackWhatWasLeft), or a later run, takes it back from the top. The key is
// opened, never created. True when the list is absent, or was read whole and named the folder's
// dictionaries nowhere.
bool TakeBackFromList(const NumberedList& list, Removal mode) {
  HKEY key;
  const REGSAM access = mode == Removal::TakeBack ? KEY_QUERY_VALUE | KEY_SET_VALUE : KEY_READ;
  LONG rc = RegOpenKeyExA(list.root, list.sub_key, 0, access, &key);
  if (rc == ERROR_FILE_NOT_FOUND)
    return true;  // the version is not installed: nothing was registered
  if (rc != ERROR_SUCCESS) {
    LogKey("could not open ", list.root, list.sub_key, rc);
    return false;
  }

  NameListPaths(list);
  Found found[kImeListSlots] = {};
  bool own[kImeListSlots] = {};
  DWORD types[kImeListSlots] = {};
  bool clean = true;
  for (int i = 0; i < list.slot_count; ++i) {
    SlotName slot;
    NameSlot(i, &slot);
    DWORD size = 0;
    found[i] = ReadEntry(key, slot, &types[i], &size, &rc);
    if (found[i] == Found::kUnreadable) {
      clean = false;  // it may be a registration
      LogListEntry("could not read ", slot.c_str(), list.root, list.sub_key, rc);
    }
    own[i] = found[i] == Found::kEntry && IsRegistration(list, types[i], size);
    if (own[i]) {
      clean = false;
      if (mode == Removal::Check)
        LogListEntry("still names the dictionary: ", slot.c_str(), list.root, list.sub_key, 0);
    }
  }

  bool entry_after = false;    // an entry of a higher number is still there
  bool another_after = false;  // and one of them is another program's, read and kept
  bool left_over = false;      // a registration left as it was, or an entry that may be one
  for (int i = list.slot_count - 1; mode == Removal::TakeBack && i >= 0; --i) {
    if (found[i] == Found::kNothing)
      continue;
    SlotName slot;
    NameSlot(i, &slot);
    if (own[i] && !entry_after) {
      rc = RegDeleteValueA(key, slot.c_str());
      LogListEntry(rc == ERROR_SUCCESS ? "deleted " : "could not delete ", slot.c_str(), list.root,
                   list.sub_key, rc);
      entry_after = rc != ERROR_SUCCESS;
      left_over = left_over || rc != ERROR_SUCCESS;
    } else if (own[i] && another_after) {
      const BYTE empty = 0;
      rc = RegSetValueExA(key, slot.c_str(), 0, types[i], &empty, 1);
      LogListEntry(rc == ERROR_SUCCESS ? "emptied " : "could not empty ", slot.c_str(), list.root,
                   list.sub_key, rc);
      left_over = left_over || rc != ERROR_SUCCESS;
    } else if (own[i]) {
      left_over = true;  // only entries that could not be read or deleted follow it
    } else {
      entry_after = true;
      another_after = another_after || found[i] == Found::kEntry;
      left_over = left_over || found[i] == Found::kUnreadable;
    }
  }
  if (left_over)
    NoteLeftOver(list);
  RegCloseKey(key);
  return clean;
}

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

bool RemoveFromImeList(const SetupHandler& row, Removal mode) {
  return TakeBackFromList(NumberedList{HKEY_CURRENT_USER,
                                       row.location,
                                       kImeListSlots,
                                       ImeListEntryNamesPath,
                                       {row.dictionary_file, nullptr}},
                          mode);
}

// Both lists of the version: its own dictionary list, and the NonManage list it shares, where
// both versions' entries are taken back together, so that neither is emptied for the other.
bool RemoveImeJpDictionary(const SetupHandler& row, Removal mode) {
  bool list_clean = TakeBackFromList(NumberedList{HKEY_USERS,
                                                  row.location,
                                                  kImeJpListSlots,
                                                  ListEntryNamesPath,
                                                  {row.dictionary_file, nullptr}},
                                     mode);
  bool non_manage_clean =
      TakeBackFromList(NumberedList{HKEY_USERS,
                                    kNonManageKey,
                                    kImeJpListSlots,
                                    NonManageEntryNamesPath,
                                    {kNonManageDictionaries[0], kNonManageDictionaries[1]}},
                       mode);
  return list_clean && non_manage_clean;
}

}  // namespace

void TakeBackWhatWasLeft() {
  const size_t count = lists_with_leftovers_count;
  lists_with_leftovers_count = 0;
  for (size_t i = 0; i < count; ++i)
    TakeBackFromList(lists_with_leftovers[i], Removal::TakeBack);
  lists_with_leftovers_count = 0;  // what this walk left is for a later run
}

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
