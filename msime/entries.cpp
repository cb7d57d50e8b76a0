// What the setup and the remover both need of the numbered lists: entry names, the NonManage
// key, and entries too large for the read a list's format prescribes.
#include "msime/msime.h"

const char kNonManageKey[] =
    ".DEFAULT\\Software\\Microsoft\\Windows\\CurrentVersion\\Ime\\Japan\\IMEJP\\NonManage";

const char* const kNonManageDictionaries[2] = {"VezDim20.dic", "VezDim22.dic"};

void NameSlot(int i, SlotName* slot) {
  slot->Clear();
  slot->Append("DIC").AppendDecimal(i);
}

const char* ReadWholeEntry(HKEY key, const char* slot, DWORD reported_size, DWORD* type,
                           DWORD* size) {
  // One entry at a time is looked at, so one buffer serves every list.
  static char whole[kLongestOwnEntry];
  if (reported_size > kLongestOwnEntry)
    return nullptr;  // larger than anything the tool writes: another program's
  *size = reported_size;
  if (RegQueryValueExA(key, slot, nullptr, type, reinterpret_cast<BYTE*>(whole), size) !=
      ERROR_SUCCESS) {
    return nullptr;
  }
  return whole;
}
