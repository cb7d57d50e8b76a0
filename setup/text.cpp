#include "setup/text.h"

namespace cp932 {

static bool MatchesAt(const char* haystack, size_t length, size_t at, const char* needle,
                      size_t needle_length) {
  if (needle_length > length - at)
    return false;
  for (size_t k = 0; k < needle_length; ++k) {
    if (haystack[at + k] != needle[k])
      return false;
  }
  return true;
}

long FindInText(const char* haystack, size_t length, const char* needle) {
  size_t needle_length = TextLength(needle);
  for (size_t i = 0; i <= length;) {
    if (MatchesAt(haystack, length, i, needle, needle_length))
      return static_cast<long>(i);
    if (i == length)
      break;
    i += CharLength(haystack, i, length);
  }
  return -1;
}

long FindBytes(const char* haystack, size_t length, const char* needle) {
  size_t needle_length = TextLength(needle);
  for (size_t i = 0; i <= length; ++i) {
    if (MatchesAt(haystack, length, i, needle, needle_length))
      return static_cast<long>(i);
  }
  return -1;
}

static unsigned char FoldAscii(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

bool SamePath(const char* a, size_t a_length, const char* b, size_t b_length) {
  if (a_length != b_length)
    return false;
  for (size_t i = 0; i < a_length;) {
    size_t n = CharLength(a, i, a_length);
    if (n == 2) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1])
        return false;
    } else if (FoldAscii(static_cast<unsigned char>(a[i])) !=
               FoldAscii(static_cast<unsigned char>(b[i]))) {
      return false;
    }
    i += n;
  }
  return true;
}

}  // namespace cp932

long LittleEndianInt32(const unsigned char* bytes) {
  const unsigned long value =
      static_cast<unsigned long>(bytes[0]) | static_cast<unsigned long>(bytes[1]) << 8 |
      static_cast<unsigned long>(bytes[2]) << 16 | static_cast<unsigned long>(bytes[3]) << 24;
  // Bit 31 is the sign.
  return value & 0x80000000UL ? -static_cast<long>(0xFFFFFFFFUL - value) - 1
                              : static_cast<long>(value);
}

size_t TextLength(const char* s) {
  size_t n = 0;
  while (s[n])
    ++n;
  return n;
}

size_t TextLength(const char* s, size_t limit) {
  size_t n = 0;
  while (n < limit && s[n])
    ++n;
  return n;
}

bool TextEquals(const char* a, const char* b) {
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

void CopyBytes(void* dst, const void* src, size_t n) {
  unsigned char* d = static_cast<unsigned char*>(dst);
  const unsigned char* s = static_cast<const unsigned char*>(src);
  for (size_t i = 0; i < n; ++i)
    d[i] = s[i];
}

void FillBytes(void* dst, unsigned char value, size_t n) {
  unsigned char* d = static_cast<unsigned char*>(dst);
  for (size_t i = 0; i < n; ++i)
    d[i] = value;
}
