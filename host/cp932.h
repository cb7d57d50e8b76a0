// The character rules of code page 932, the ANSI code page of a Japanese Windows: which bytes
// begin a double-byte character, and so where characters start and end. The platform's encoding,
// used by the simulated host and by the logic alike.
#pragma once

#include <stddef.h>

namespace cp932 {

// Lead bytes of a double-byte character: 0x81-0x9F and 0xE0-0xFC.
inline bool IsLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Length of the character starting at s[i] within a text of `length` bytes: 2 for a lead byte
// followed by another byte, else 1 (a lone lead byte at the end counts as one character).
inline size_t CharLength(const char* s, size_t i, size_t length) {
  return (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < length) ? 2 : 1;
}

// True when the last character of s is a single-byte backslash. A double-byte character whose
// second byte is 0x5C (ソ is 83 5C) is not a backslash.
inline bool EndsWithBackslash(const char* s, size_t length) {
  bool last_is_backslash = false;
  for (size_t i = 0; i < length;) {
    size_t n = CharLength(s, i, length);
    last_is_backslash = (n == 1 && s[i] == '\\');
    i += n;
  }
  return last_is_backslash;
}

}  // namespace cp932
