// The switches an installer may put before the folder.
#include "setup/setup.h"

namespace {

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) >= 0x01 && static_cast<unsigned char>(c) <= 0x20;
}

// Whether `text` begins with `word` (lower-case ASCII), letters in either case.
bool BeginsWith(const char* text, const char* word) {
  for (; *word != 0; ++text, ++word) {
    char c = *text;
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    if (c != *word)
      return false;
  }
  return true;
}

// The end of the switch at `text`, or nullptr when `text` does not begin with one. A switch ends
// at a blank or at the end of the tail. Neither a blank nor a double quote is ever part of a
// double-byte character, so the bytes can be looked at one by one.
const char* ReadSwitch(const char* text, Switches* switches) {
  const char* end = nullptr;
  const char* name = nullptr;
  size_t name_length = 0;
  if (BeginsWith(text, "/quiet")) {
    end = text + 6;
  } else if (BeginsWith(text, "/log=")) {
    name = text + 5;
    if (*name == '"') {
      ++name;
      end = name;
      while (*end != 0 && *end != '"')
        ++end;
      if (*end == 0)
        return nullptr;  // no closing quote: not a switch
      name_length = static_cast<size_t>(end - name);
      ++end;
    } else {
      end = name;
      while (*end != 0 && !IsBlank(*end))
        ++end;
      name_length = static_cast<size_t>(end - name);
    }
  }
  if (end == nullptr || (*end != 0 && !IsBlank(*end)))
    return nullptr;
  if (name == nullptr) {
    switches->quiet = true;
  } else {
    // The last /log= counts; an empty name names no log.
    switches->log = name_length > 0 ? name : nullptr;
    switches->log_length = name_length;
  }
  return end;
}

}  // namespace

const char* ReadSwitches(const char* tail, Switches* switches) {
  switches->quiet = false;
  switches->log = nullptr;
  switches->log_length = 0;
  if (tail == nullptr)
    return nullptr;
  for (;;) {
    const char* end = ReadSwitch(tail, switches);
    if (end == nullptr)
      return tail;
    while (IsBlank(*end))
      ++end;
    tail = end;
  }
}
