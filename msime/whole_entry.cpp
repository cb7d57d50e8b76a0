// Entries too large for the read a list's format prescribes.
#include "msime/msime.h"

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
