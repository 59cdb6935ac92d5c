// Particle escapes: "|1A;B;" picks A after a word whose last sound is a consonant
// and B otherwise (for grammars whose particles depend on the preceding sound).
#include "CSimpleFontString.h"
#include "SStr.h"
#include "SUni.h"

namespace {

const uint32_t kMaxUnits = 4095;

bool IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }

// Whether the written output ends in a consonant, read backwards from its end.
bool EndsInConsonant(const uint32_t* out, uint32_t n) {
  while (n-- > 0) {
    uint32_t c = out[n];
    if (IsDigit(c)) {
      // The digit's reading: 0, 1, 3, 6, 7 and 8 end in a consonant.
      static const bool kDigit[10] = {true, true, false, true, false, false, true, true, true, false};
      return kDigit[c - '0'];
    }
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      uint32_t l = c | 0x20;
      return l == 'b' || l == 'c' || l == 'k' || l == 'l' || l == 'm' || l == 'n' || l == 'p' || l == 'q' || l == 'x';
    }
    if (c >= 0xAC00 && c <= 0xD7A3) return (c - 0xAC00) % 28 != 0;
  }
  return false;
}

// The code points of text, as many as fit in kMaxUnits UTF-16 units.
uint32_t Decode(const char* text, uint32_t* out) {
  uint32_t n = 0, units = 0;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
  while (*p) {
    uint32_t bytes = 0;
    uint32_t c = SUniDecodeUTF8Char(p, &bytes);
    if (c == 0xFFFFFFFFu || bytes == 0) break;
    if (c & 0x80000000u) c = 0xFFFD;
    uint32_t need = c > 0xFFFF ? 2 : 1;
    if (units + need > kMaxUnits) break;
    units += need;
    out[n++] = c;
    p += bytes;
  }
  return n;
}

// One rewrite of the whole text: every "|1" escape replaced by its option.
uint32_t Rewrite(const uint32_t* in, uint32_t n, uint32_t* out) {
  uint32_t w = 0;
  for (uint32_t i = 0; i < n;) {
    uint32_t c = in[i];
    if (c != '|') {
      out[w++] = in[i++];
      continue;
    }
    if (i + 1 < n && in[i + 1] == '1' && !(i + 2 < n && IsDigit(in[i + 2]))) {
      uint32_t a = i + 2, aEnd = a;
      while (aEnd < n && in[aEnd] != ';') ++aEnd;
      uint32_t b = aEnd < n ? aEnd + 1 : n, bEnd = b;
      while (bEnd < n && in[bEnd] != ';') ++bEnd;
      bool consonant = EndsInConsonant(out, w);
      uint32_t from = consonant ? a : b, to = consonant ? aEnd : bEnd;
      for (uint32_t k = from; k < to; ++k) out[w++] = in[k];
      i = bEnd < n ? bEnd + 1 : n;
      continue;
    }
    // Any other bar keeps the character after it.
    out[w++] = in[i++];
    if (i < n) out[w++] = in[i++];
  }
  return w;
}

// Whether text holds a bar, digits reading exactly 1 ("||" pairs skipped).
bool HasParticleEscape(const uint32_t* cps, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    if (cps[i] != '|') continue;
    if (i + 1 < n && cps[i + 1] == '|') {
      ++i;
      continue;
    }
    uint32_t j = i + 1, value = 0, digits = 0;
    while (j < n && IsDigit(cps[j])) {
      if (value < 10) value = value * 10 + (cps[j] - '0');
      ++j;
      ++digits;
    }
    if (digits && value == 1) return true;
    if (digits) i = j - 1;
  }
  return false;
}

}  // namespace

bool FontString_ResolveParticles(char* text, uint32_t textChars) {
  static uint32_t s_in[kMaxUnits], s_out[kMaxUnits];
  bool rewritten = false;
  uint32_t n = Decode(text, s_in);
  // Each rewrite removes at least the two characters of an escape; one that
  // removes nothing ("|01" reads 1 but is no "|1") ends the loop.
  while (HasParticleEscape(s_in, n)) {
    uint32_t w = Rewrite(s_in, n, s_out);
    if (w == n) break;
    for (uint32_t i = 0; i < w; ++i) s_in[i] = s_out[i];
    n = w;
    rewritten = true;
  }
  if (!rewritten) return false;
  // Back to UTF-8, cut at a character boundary when the buffer is full.
  uint32_t used = 0;
  for (uint32_t i = 0; i < n; ++i) {
    uint8_t bytes[8];
    uint32_t len = uint32_t(SUniEncodeUTF8Char(s_in[i], bytes) - bytes);
    if (used + len + 1 > textChars) break;
    for (uint32_t k = 0; k < len; ++k) text[used++] = char(bytes[k]);
  }
  text[used] = '\0';
  return true;
}
