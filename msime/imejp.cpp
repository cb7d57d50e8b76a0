// IME 2000 and IME 2002: under the default user profile, a dictionary list of REG_BINARY entries
// "<path>,<flag>" and zero, and the NonManage list of entries "01 00 00 00 <path> 00". Both lists
// are numbered "DIC0" to "DIC98".
#include "msime/msime.h"
#include "setup/setup.h"

namespace {

// Both "%s" are the version's name (IME2000, IME2002).
const char kTooManyWarning[] =
    "%sには既に７個以上の辞書が登録されています。\n"
    "\n"
    "拡張辞書のコピーはできていますが、\n"
    "%sのプロパティを開き、使用する辞書を６個以下に\n"
    "設定しないと使用できません。";

constexpr int kActiveLimit = 6;
constexpr int kNewDictionary = 1;  // the dictionary being registered counts as active
constexpr DWORD kListBufferSize = 1024;
constexpr DWORD kListReadSize = 1022;
constexpr DWORD kNonManageBufferSize = 1028;
constexpr DWORD kNonManageReadSize = 1026;

// Names slot i and reads it, whatever its type, with `*size` as the size given to the host.
LONG ReadSlot(HKEY key, int i, SlotName* slot, char* entry, DWORD* size) {
  NameSlot(i, slot);
  return RegQueryValueExA(key, slot->c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(entry),
                          size);
}

// Whether a NonManage entry too large for the read, read whole, names the dictionary: then it is
// the tool's own from an earlier run in a deep folder; otherwise another program's.
bool IsOwnNonManageEntryReadWhole(HKEY key, const SlotName& slot, DWORD reported_size,
                                  const char* dictionary_file) {
  DWORD type;
  DWORD size = 0;
  const char* whole = ReadWholeEntry(key, slot.c_str(), reported_size, &type, &size);
  if (whole == nullptr || size <= kNonManagePathOffset)
    return false;
  const char* path = whole + kNonManagePathOffset;
  return cp932::FindBytes(path, TextLength(path, size - kNonManagePathOffset), dictionary_file) >=
         0;
}

// Which entry a scan chose: none (the list has no room), a missing one, or the tool's own from an
// earlier run, rewritten in place.
enum Choice { kNoEntry, kMissingEntry, kOwnEntry };

// Scans the dictionary list for the slot to write, counting the active entries it examines.
// Entries that cannot be read are another program's: never chosen, not counted.
Choice ChooseListSlot(HKEY key, const char* dictionary_file, SlotName* slot, int* active) {
  for (int i = 0; i < kImeJpListSlots; ++i) {
    char entry[kListBufferSize];
    DWORD size = kListReadSize;
    LONG rc = ReadSlot(key, i, slot, entry, &size);
    if (rc == ERROR_FILE_NOT_FOUND)
      return kMissingEntry;
    if (rc == ERROR_MORE_DATA) {
      // Another program's, unless read whole it names the dictionary: the tool's own entry from
      // an earlier run in a deep folder, which counts as it does when it fits the read.
      DWORD type;
      DWORD whole_size = 0;
      const char* whole = ReadWholeEntry(key, slot->c_str(), size, &type, &whole_size);
      size_t length = whole ? TextLength(whole, whole_size) : 0;
      if (length == 0 || cp932::FindInText(whole, length, dictionary_file) < 0)
        continue;
      if (whole[length - 1] == '1')
        ++*active;
      return kOwnEntry;
    }
    if (rc != ERROR_SUCCESS)
      continue;
    size_t length = ReadTextLength(entry, size, kListReadSize);
    if (length > 0 && entry[length - 1] == '1')
      ++*active;
    if (cp932::FindInText(entry, length, dictionary_file) >= 0)
      return kOwnEntry;
  }
  return kNoEntry;
}

Choice ChooseNonManageSlot(HKEY key, const char* dictionary_file, SlotName* slot) {
  for (int i = 0; i < kImeJpListSlots; ++i) {
    char entry[kNonManageBufferSize];
    DWORD size = kNonManageReadSize;
    LONG rc = ReadSlot(key, i, slot, entry, &size);
    if (rc == ERROR_FILE_NOT_FOUND)
      return kMissingEntry;
    if (rc == ERROR_MORE_DATA && IsOwnNonManageEntryReadWhole(key, *slot, size, dictionary_file))
      return kOwnEntry;
    // Unreadable, or too short to hold a path: someone else's entry.
    if (rc != ERROR_SUCCESS || size <= kNonManagePathOffset)
      continue;
    const char* path = entry + kNonManagePathOffset;
    size_t length = ReadTextLength(path, size - kNonManagePathOffset,
                                   kNonManageReadSize - kNonManagePathOffset);
    if (cp932::FindBytes(path, length, dictionary_file) >= 0)
      return kOwnEntry;
  }
  return kNoEntry;
}

// What a write of an entry returns when the folder makes the entry too long for its buffer.
constexpr LONG kEntryTooLong = -1;

// Writes "<InstallDir><file>,1" and a zero byte; the host's result, or kEntryTooLong.
LONG WriteListEntry(HKEY key, const char* dictionary_file, const SlotName& slot, PathText* path) {
  if (!InstallPath(dictionary_file, path) || path->length + 3 > kListBufferSize)
    return kEntryTooLong;
  char entry[kListBufferSize];
  FillBytes(entry, 0, sizeof entry);
  CopyBytes(entry, path->c_str(), path->length);
  CopyBytes(entry + path->length, ",1", 2);
  path->Append(",1");
  return RegSetValueExA(key, slot.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(entry),
                        static_cast<DWORD>(path->length + 1));
}

// Writes 01 00 00 00, "<InstallDir><file>" and a zero byte: the host's result.
LONG WriteNonManageEntry(HKEY key, const char* dictionary_file, const SlotName& slot,
                         PathText* path) {
  // The dictionary list's entry, written first, has the tighter limit: a path that fitted there
  // fits here. This only keeps the buffer safe.
  if (!InstallPath(dictionary_file, path) ||
      path->length + kNonManagePathOffset + 1 > kNonManageBufferSize) {
    return kEntryTooLong;
  }
  char entry[kNonManageBufferSize];
  FillBytes(entry, 0, sizeof entry);
  entry[0] = 1;
  CopyBytes(entry + kNonManagePathOffset, path->c_str(), path->length);
  return RegSetValueExA(key, slot.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(entry),
                        static_cast<DWORD>(path->length + kNonManagePathOffset + 1));
}

// Tells what became of a write of entry `slot` of root\sub_key.
void ReportWrite(LONG rc, Choice choice, const SlotName& slot, const char* sub_key,
                 const PathText& entry) {
  if (rc == ERROR_SUCCESS) {
    ReportRegistered(choice == kOwnEntry, slot.c_str(), HKEY_USERS, sub_key, entry.c_str());
  } else if (rc == kEntryTooLong) {
    ReportNotRegistered("the folder is too long for an entry of ", sub_key);
  } else {
    ReportEntryRefused(slot.c_str(), HKEY_USERS, sub_key, rc);
  }
}

// Records the dictionary in the NonManage list, where it can. Whether it did is only told: the
// dictionary is registered once its list names it.
void RecordInNonManage(const char* dictionary_file) {
  HKEY key = nullptr;
  const LONG opened =
      RegCreateKeyExA(HKEY_USERS, kNonManageKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (opened != ERROR_SUCCESS) {
    ReportKeyNotOpened(HKEY_USERS, kNonManageKey, opened);
    return;
  }
  SlotName slot;
  const Choice choice = ChooseNonManageSlot(key, dictionary_file, &slot);
  if (choice == kNoEntry) {
    ReportNotRegistered("every entry of the list is taken: ", kNonManageKey);
  } else {
    PathText entry;
    ReportWrite(WriteNonManageEntry(key, dictionary_file, slot, &entry), choice, slot,
                kNonManageKey, entry);
  }
  RegCloseKey(key);
}

// The IME 2000 / IME 2002 procedure: the dictionary list, then the NonManage list, then the
// warning when more than six dictionaries are active.
void RegisterImeJpDictionary(const SetupHandler& row) {
  const char* dictionary_file = row.dictionary_file;
  if (!IsDictionaryPresent(dictionary_file))
    return;
  int active = kNewDictionary;
  HKEY key;
  const LONG opened = RegOpenKeyExA(HKEY_USERS, row.location, 0, KEY_ALL_ACCESS, &key);
  if (opened != ERROR_SUCCESS) {
    ReportKeyNotOpened(HKEY_USERS, row.location, opened);  // this version is not installed
    RemoveDictionary(dictionary_file);
    return;
  }
  SlotName slot;
  const Choice choice = ChooseListSlot(key, dictionary_file, &slot, &active);
  LONG written = ERROR_SUCCESS;
  PathText entry;
  if (choice != kNoEntry)
    written = WriteListEntry(key, dictionary_file, slot, &entry);
  RegCloseKey(key);
  if (choice == kNoEntry) {
    ReportNotRegistered("every entry of the list is taken: ", row.location);
    RemoveDictionary(dictionary_file);
    return;
  }
  ReportWrite(written, choice, slot, row.location, entry);
  if (written != ERROR_SUCCESS) {
    RemoveDictionary(dictionary_file);
    return;
  }
  // The dictionary is registered and usable from here on: a missing NonManage record is no
  // reason to delete the file the list now names.
  RecordInNonManage(dictionary_file);
  if (active > kActiveLimit) {
    const char* const args[] = {row.version, row.version};
    Text<512> message;
    message.AppendFormat(kTooManyWarning, args);
    ShowWarning(message.c_str());
  }
}

}  // namespace

void SetupIme2000(const SetupHandler& row) {
  RegisterImeJpDictionary(row);
}
void SetupIme2002(const SetupHandler& row) {
  RegisterImeJpDictionary(row);
}
