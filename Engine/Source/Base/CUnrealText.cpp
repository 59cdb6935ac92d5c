// Decimal text conversions of CUnreal.
#include "Base/CUnreal.h"

#include <cstdio>

#include "SErr.h"

char* CUnreal::ToText(CUnreal x, char* buffer, uint32_t bufferChars, int32_t width, int32_t precision) {
  BRASK_ASSERT(buffer != nullptr && bufferChars != 0);
  float f = x.AsFloat();
  if (f >= 3.4028235e38f) {
    snprintf(buffer, bufferChars, "inf");
    return buffer;
  }
  if (!(f > -3.4028235e38f)) {
    snprintf(buffer, bufferChars, "-inf");
    return buffer;
  }
  CUnreal ax = FromBits(x.bits & 0x7FFFFFFFu);
  // Unsigned so that the carry below cannot overflow a signed value.
  uint32_t c = uint32_t(ToInt(ax));
  int32_t w = precision < 0 ? 6 : precision;
  if (w > 9) w = 9;
  int32_t d = IntPow(10, uint32_t(w));
  CUnreal frac = FromBits(Frac(x).bits & 0x7FFFFFFFu);
  int32_t digits = ToInt(Round(frac * FromInt(d)));
  if (digits >= d) {
    c += 1;
    digits -= d;
  }
  if (precision < 0) {
    while (w > 1 && digits % 10 == 0) {
      digits /= 10;
      --w;
    }
  }
  int32_t pad = width - w < 1 ? 1 : width - w;
  snprintf(buffer, bufferChars, "%s%*u.%0*d", f < 0 ? "-" : "", int(pad), unsigned(c), int(w), int(digits));
  return buffer;
}

CUnreal CUnreal::FromText(const char* text) {
  BRASK_ASSERT(text != nullptr);
  bool neg = false;
  if (*text == '-' || *text == '+') neg = *text++ == '-';
  int32_t value = 0;
  int32_t significant = 0;
  int32_t shift = 0;
  bool point = false;
  for (;; ++text) {
    char ch = *text;
    if (ch == '.' && !point) {
      point = true;
      continue;
    }
    if (ch < '0' || ch > '9') break;  // also the zero, tab, space and ';' that end a number
    int32_t digit = ch - '0';
    if (significant || digit) ++significant;
    if (significant <= 9) {
      value = value * 10 + digit;
      if (point) --shift;
    } else if (!point) {
      ++shift;
    }
    // Bounded so that endless digits cannot overflow the counter.
    if (shift > 1000000) shift = 1000000;
    if (shift < -1000000) shift = -1000000;
  }
  CUnreal result = FromInt(neg ? -value : value);
  // Scaled in steps of at most 10^30 (representable), stopping at zero or at the
  // largest finite single, so that no power overflows into a zero divisor.
  const CUnreal max = FromBits(0x7F7FFFFFu);
  while (shift > 0 && (result.bits & 0x7F800000u)) {
    int32_t step = shift < 30 ? shift : 30;
    CUnreal scale = PowInt(FromInt(10), uint32_t(step));
    if (FromBits(result.bits & 0x7FFFFFFFu) > max / scale) {
      result = FromBits((result.bits & 0x80000000u) | max.bits);
      break;
    }
    result = result * scale;
    shift -= step;
  }
  while (shift < 0 && (result.bits & 0x7F800000u)) {
    int32_t step = -shift < 30 ? -shift : 30;
    result = result / PowInt(FromInt(10), uint32_t(step));
    shift += step;
  }
  return result;
}
