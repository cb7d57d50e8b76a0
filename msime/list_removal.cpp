// Taking entries back from the numbered dictionary lists of Microsoft IME.
#include "msime/msime.h"

namespace {

constexpr int kLongestList = 255;

}  // namespace

void NameSlot(int i, SlotName* slot) {
  slot->Clear();
  slot->Append("DIC").AppendDecimal(i);
}

bool TakeBackFromList(HKEY root, const char* sub_key, int slot_count, EntryNamesPath names_path,
                      const PathText& path, Removal mode) {
  HKEY key;
  const REGSAM access = mode == Removal::TakeBack ? KEY_QUERY_VALUE | KEY_SET_VALUE : KEY_READ;
  LONG rc = RegOpenKeyExA(root, sub_key, 0, access, &key);
  if (rc == ERROR_FILE_NOT_FOUND)
    return true;  // the version is not installed: nothing was registered
  if (rc != ERROR_SUCCESS)
    return false;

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
    if (rc == ERROR_SUCCESS)
      own[i] = names_path(types[i], entry, size, path);
    else if (rc != ERROR_FILE_NOT_FOUND && rc != ERROR_MORE_DATA)
      clean = false;  // unreadable: it may be a registration
    if (own[i])
      clean = false;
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
        if (RegDeleteValueA(key, slot.c_str()) == ERROR_SUCCESS)
          present[i] = false;
      } else {
        const BYTE empty = 0;
        RegSetValueExA(key, slot.c_str(), 0, types[i], &empty, 1);
      }
    }
  }
  RegCloseKey(key);
  return clean;
}
