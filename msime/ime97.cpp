// IME 97 and IME 98: a numbered list of REG_SZ values "DIC0", "DIC1", ... under the current
// user, each "<path>,<flag>". The tool's own entry is "<InstallDir><file>,1".
#include "msime/msime.h"
#include "setup/setup.h"

namespace {

const char kTooManyWarning[] =
    "%sの「変換に使用するシステム辞書」には\n"
    "既に各種辞書が登録されており これ以上登録できません。\n"
    "\n"
    "以下のどちらかの方法で拡張辞書を登録して下さい。\n"
    "\n"
    "①%sのプロパティを操作して 手動で拡張辞書を登録する。\n"
    "②%sのプロパティを操作して 使用するシステム辞書のチェックを\n"
    "　１つ以上外してから 拡張辞書のセットアップを再実行する。";

constexpr DWORD kEntryBufferSize = 260;
constexpr int kActiveLimit = 6;  // active entries that may come before the chosen slot

bool IsFlagBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// An entry is active when the text after its first comma, without surrounding blanks, is "1" or
// "2"; an entry with no comma counts as "1".
bool IsActiveEntry(const char* text, size_t length) {
  long comma = cp932::FindBytes(text, length, ",");
  if (comma < 0)
    return true;
  size_t begin = static_cast<size_t>(comma) + 1;
  size_t end = length;
  while (begin < end && IsFlagBlank(text[begin]))
    ++begin;
  while (end > begin && IsFlagBlank(text[end - 1]))
    --end;
  return end - begin == 1 && (text[begin] == '1' || text[begin] == '2');
}

void ShowTooManyWarning(const char* version) {
  const char* const args[] = {version, version, version};
  Text<1024> message;
  message.AppendFormat(kTooManyWarning, args);
  ShowWarning(message.c_str());
}

// Enters InstallDir + dictionary file into the string list of the open key `key`: the entry that
// already names the file, else the first missing or empty slot. Fails, after the too-many warning,
// when more than `active_limit` active entries come before the slot or when no slot of the
// `slot_count` can be used.
bool AddToImeDictionaryList(HKEY key, const char* dictionary_file, const char* version,
                            int slot_count, int active_limit, const char* list_key);

void SetupImeWithList(const SetupHandler& row) {
  if (!IsDictionaryPresent(row.dictionary_file))
    return;
  HKEY key;
  const LONG rc = RegOpenKeyExA(HKEY_CURRENT_USER, row.location, 0, KEY_ALL_ACCESS, &key);
  if (rc != ERROR_SUCCESS) {
    // This input method is not installed for the user, or its list is out of reach.
    ReportKeyNotOpened(HKEY_CURRENT_USER, row.location, rc);
    RemoveDictionary(row.dictionary_file);
    return;
  }
  if (!AddToImeDictionaryList(key, row.dictionary_file, row.version, kImeListSlots, kActiveLimit,
                              row.location))
    RemoveDictionary(row.dictionary_file);
  RegCloseKey(key);
}

bool AddToImeDictionaryList(HKEY key, const char* dictionary_file, const char* version,
                            int slot_count, int active_limit, const char* list_key) {
  SlotName chosen;
  bool rewritten = false;  // the chosen entry is the tool's own of an earlier run
  int active = 0;
  for (int i = 0; i < slot_count; ++i) {
    SlotName slot;
    NameSlot(i, &slot);
    char entry[kEntryBufferSize];
    DWORD type = REG_NONE;
    DWORD size = kEntryBufferSize;
    LONG rc =
        RegQueryValueExA(key, slot.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(entry), &size);
    if (rc == ERROR_FILE_NOT_FOUND) {
      chosen = slot;
      break;
    }
    // An entry too large for the read belongs to someone else, unless read whole it names the
    // dictionary: then it is the tool's own from an earlier run in a deep folder, rewritten in
    // place like any earlier entry. Another program's is never overwritten, and as its flag is
    // unknown it is not counted; so is an entry the host refuses to read.
    if (rc == ERROR_MORE_DATA) {
      DWORD whole_size = 0;
      const char* whole = ReadWholeEntry(key, slot.c_str(), size, &type, &whole_size);
      if (whole != nullptr && type == REG_SZ &&
          cp932::FindInText(whole, TextLength(whole, whole_size), dictionary_file) >= 0) {
        chosen = slot;
        rewritten = true;
        break;
      }
      continue;
    }
    if (rc != ERROR_SUCCESS || type != REG_SZ)
      continue;
    size_t length = ReadTextLength(entry, size, kEntryBufferSize);
    if (length == 0 || cp932::FindInText(entry, length, dictionary_file) >= 0) {
      chosen = slot;
      rewritten = length != 0;
      break;
    }
    if (IsActiveEntry(entry, length) && ++active > active_limit) {
      ShowTooManyWarning(version);
      return false;
    }
  }
  if (chosen.Empty()) {
    // Every slot holds another program's entry: the list cannot take another dictionary.
    ShowTooManyWarning(version);
    return false;
  }
  PathText value;
  if (!InstallPath(dictionary_file, &value) || value.Append(",1").overflowed) {
    ReportNotRegistered("the folder is too long for an entry of the list", "");
    return false;
  }
  // A write that fails keeps the dictionary (the list may take it later); it is only told.
  const LONG rc =
      RegSetValueExA(key, chosen.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>(value.length + 1));
  if (rc == ERROR_SUCCESS) {
    ReportRegistered(rewritten, chosen.c_str(), HKEY_CURRENT_USER, list_key, value.c_str());
  } else {
    ReportEntryRefused(chosen.c_str(), HKEY_CURRENT_USER, list_key, rc);
  }
  return true;
}

}  // namespace

void SetupIme97(const SetupHandler& row) {
  SetupImeWithList(row);
}
void SetupIme98(const SetupHandler& row) {
  SetupImeWithList(row);
}
