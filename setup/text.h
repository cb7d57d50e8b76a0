// Bounded code page 932 texts over fixed buffers.
//
// Every text the tool handles is a byte string in code page 932. A Text<N> holds at most N - 1
// bytes and is always zero-terminated; an append that does not fit stores nothing of the part that
// does not fit and sets `overflowed`, so a caller can refuse to use a path that was cut short.
#pragma once

#include <stddef.h>

#include "host/cp932.h"

namespace cp932 {

// Position of the first occurrence of `needle` in the first `length` bytes of `haystack` that
// starts on a character boundary, or -1. An empty needle is found at 0.
long FindInText(const char* haystack, size_t length, const char* needle);

// Position of the first occurrence of `needle` as plain bytes, on any byte, or -1.
long FindBytes(const char* haystack, size_t length, const char* needle);

// True when the two texts are the same path as Windows compares file names: ASCII letters in
// either case, every other byte exactly (the second byte of a double-byte character is never
// folded, whatever its value).
bool SamePath(const char* a, size_t a_length, const char* b, size_t b_length);

}  // namespace cp932

size_t TextLength(const char* s);
size_t TextLength(const char* s, size_t limit);  // up to the first zero byte, at most `limit`
// The length of the text a host read put in `buffer`: up to its first zero byte, within both
// the size the host reported and the buffer's own size, whichever is smaller.
inline size_t ReadTextLength(const char* buffer, size_t reported, size_t buffer_size) {
  return TextLength(buffer, reported < buffer_size ? reported : buffer_size);
}
// The first four bytes as a signed 32-bit little-endian integer.
long LittleEndianInt32(const unsigned char* bytes);
bool TextEquals(const char* a, const char* b);
void CopyBytes(void* dst, const void* src, size_t n);
void FillBytes(void* dst, unsigned char value, size_t n);

template <size_t Capacity>
struct Text {
  char bytes[Capacity];
  size_t length;
  bool overflowed;

  // All zero, so a process-wide Text takes no room in the executable file.
  constexpr Text() : bytes{}, length(0), overflowed(false) {}
  explicit Text(const char* s) {
    Clear();
    Append(s);
  }

  void Clear() {
    bytes[0] = 0;
    length = 0;
    overflowed = false;
  }
  const char* c_str() const { return bytes; }
  bool Empty() const { return length == 0; }
  static constexpr size_t capacity() { return Capacity; }

  Text& Append(const char* s, size_t n) {
    if (overflowed || n > Capacity - 1 - length) {
      overflowed = true;
      return *this;
    }
    CopyBytes(bytes + length, s, n);
    length += n;
    bytes[length] = 0;
    return *this;
  }
  Text& Append(const char* s) { return Append(s, TextLength(s)); }
  Text& AppendChar(char c) { return Append(&c, 1); }

  Text& AppendDecimal(long value) {
    char digits[24];
    size_t n = 0;
    unsigned long magnitude =
        value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
      digits[n++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
      digits[n++] = '-';
    char ordered[24];
    for (size_t i = 0; i < n; ++i)
      ordered[i] = digits[n - 1 - i];
    return Append(ordered, n);
  }

  // Appends `pattern` with each "%s" replaced by the next of `args` (an exhausted list gives "").
  template <size_t Count>
  Text& AppendFormat(const char* pattern, const char* const (&args)[Count]) {
    return AppendFormat(pattern, args, Count);
  }
  Text& AppendFormat(const char* pattern, const char* const* args, size_t count) {
    size_t used = 0;
    const char* run = pattern;
    for (const char* p = pattern; *p;) {
      if (p[0] == '%' && p[1] == 's') {
        Append(run, static_cast<size_t>(p - run));
        if (used < count)
          Append(args[used]);
        ++used;
        p += 2;
        run = p;
      } else {
        ++p;
      }
    }
    return Append(run);
  }

  // Makes the text end in a backslash unless its last character already is one.
  Text& EnsureTrailingBackslash() {
    if (!cp932::EndsWithBackslash(bytes, length))
      AppendChar('\\');
    return *this;
  }
};
