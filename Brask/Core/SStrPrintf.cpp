// Bounded formatted printing and count formatting of the string module.
#include "SStr.h"

#include <cstdio>
#include <cstring>

#include "SErr.h"
#include "SMem.h"
#include "SOption.h"
#include "SStrPos.h"

namespace {

// Copies format to out, turning the 64-bit length prefix "I64" of every
// conversion directive into "ll". Only prefixes inside a directive are
// touched, so "%08I64x" is rewritten and the literal text of "%%I64d" is not.
// out must hold strlen(format) + 1 characters (the result is never longer).
void RewriteI64(const char* format, char* out) {
  while (*format) {
    if (*format != '%') {
      *out++ = *format++;
      continue;
    }
    *out++ = *format++;
    if (*format == '%') {
      *out++ = *format++;
      continue;
    }
    while (*format && strchr("-+ #0123456789.*$'", *format)) *out++ = *format++;
    if (format[0] == 'I' && format[1] == '6' && format[2] == '4') {
      *out++ = 'l';
      *out++ = 'l';
      format += 3;
    }
  }
  *out = 0;
}

}  // namespace

uint32_t SStrVPrintf(char* dest, uint32_t destchars, const char* format, va_list args) {
  BRASK_VALIDATE(dest, "dest");
  BRASK_VALIDATE(format, "format");
  const bool positional = SOptionPositionalFormat();
  char localFormat[4096];
  char* heapFormat = nullptr;
  if (!positional && strstr(format, "I64")) {
    // A format too long for the local copy gets a block of its own rather than a
    // fatal report: the text may come from data.
    uint32_t length = SStrLen(format);
    char* copy = localFormat;
    if (length >= sizeof(localFormat)) copy = heapFormat = static_cast<char*>(SMEM_ALLOC(length + 1));
    RewriteI64(format, copy);
    format = copy;
  }

  uint32_t result = 0;
  if (!destchars) {
    result = 0;
  } else if (positional) {
    if (destchars == SSTR_UNBOUNDED)
      result = SStrPosVSprintf(dest, format, args);
    else
      result = SStrPosVPrintf(dest, destchars, format, args);
  } else if (destchars == SSTR_UNBOUNDED) {
    int count = vsprintf(dest, format, args);
    // An encoding error must not come back as a huge count.
    if (count < 0) {
      dest[0] = 0;
      count = 0;
    }
    result = static_cast<uint32_t>(count);
  } else {
    int count = vsnprintf(dest, destchars, format, args);
    if (count >= 0 && static_cast<uint32_t>(count) < destchars) {
      result = static_cast<uint32_t>(count);
    } else {
      dest[destchars - 1] = 0;
      result = destchars - 1;
    }
  }
  if (heapFormat) SMEM_FREE(heapFormat);
  return result;
}

uint32_t SStrPrintf(char* dest, uint32_t destchars, const char* format, ...) {
  BRASK_VALIDATE(dest, "dest");
  BRASK_VALIDATE(format, "format");
  va_list args;
  va_start(args, format);
  uint32_t result = SStrVPrintf(dest, destchars, format, args);
  va_end(args);
  return result;
}

char* SStrFormatCount(int64_t count, char* dest, uint32_t destchars) {
  BRASK_VALIDATE(dest, "dest");
  if (!destchars) return dest;
  if (destchars > 32) destchars = 32;

  // Built backwards from the last digit; 19 digits and 6 separators fit.
  char text[32];
  uint32_t length = 0;
  bool fits = count >= 0;
  if (count == 0) {
    text[length++] = '0';
  } else if (fits) {
    uint64_t rest = static_cast<uint64_t>(count);
    uint32_t digits = 0;
    while (rest) {
      if (digits && digits % 3 == 0) text[length++] = ',';
      text[length++] = static_cast<char>('0' + rest % 10);
      rest /= 10;
      ++digits;
    }
  }
  if (!fits || length > destchars - 1) {
    memset(dest, '*', destchars - 1);
    dest[destchars - 1] = 0;
    return dest;
  }
  for (uint32_t i = 0; i < length; ++i) dest[i] = text[length - 1 - i];
  dest[length] = 0;
  return dest;
}
