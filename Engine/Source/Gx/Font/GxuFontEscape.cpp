// The text escape scanner and the escape utilities. Texts come from servers and UI
// files, so every look past the bar stays within the bytes the caller allows: an
// escape cut by the limit is drawn as an ordinary bar.
#include "Gx/Font/GxuFont.h"

#include <cstdlib>

#include "SErr.h"
#include "SStr.h"
#include "SUni.h"

using NQuorrel::CImVector;

namespace {

// One hexadecimal pair, read the way the C library's base-16 conversion reads it: the
// pair counts when the conversion consumes both characters.
bool ReadHexPair(const char* p, uint32_t* value) {
  char pair[3] = {p[0], p[1], 0};
  char* end = nullptr;
  long v = strtol(pair, &end, 16);
  if (end != pair + 2) return false;
  *value = static_cast<uint32_t>(v) & 0xFFu;
  return true;
}

// Length of the hyperlink run "|H<link>|h" starting at text, or 0 when the run is
// not a hyperlink (no closing "|h" within the limit, empty link, empty visible text).
uint32_t HyperlinkRun(const char* text, uint32_t bytesLeft) {
  uint32_t p = 2;
  while (p < bytesLeft && text[p] && text[p] != '|') ++p;
  if (p + 1 >= bytesLeft || text[p] != '|' || text[p + 1] != 'h') return 0;
  uint32_t run = p + 2;
  if (run <= 4) return 0;
  if (run + 1 < bytesLeft && text[run] == '|' && text[run + 1] == 'h') return 0;
  return run;
}

// Bytes a sequence with this lead byte claims (1 for anything that is no lead byte).
uint32_t SequenceLength(uint8_t lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  if (lead < 0xFC) return 5;
  return lead < 0xFE ? 6 : 1;
}

}  // namespace

int32_t GxuFontScanToken(const char* text, uint32_t* tokenLength, CImVector* colour, uint32_t flags, int32_t* codePoint,
                         uint32_t bytesLeft) {
  BRASK_ASSERT(text);
  BRASK_ASSERT(*text);
  if (bytesLeft == 0) bytesLeft = 1;
  uint8_t first = uint8_t(text[0]);
  // Plain ASCII, the common case.
  if (first < 0x80 && first != '|' && first != '\n') {
    *tokenLength = 1;
    *codePoint = first;
    return GxuFontToken_Char;
  }
  uint32_t bytes = 0;
  uint32_t code = 0x80000000u;
  // A sequence cut by the limit is never read past it.
  if (SequenceLength(uint8_t(text[0])) <= bytesLeft)
    code = SUniDecodeUTF8Char(reinterpret_cast<const uint8_t*>(text), &bytes);
  if (code >= 0x80000000u || bytes == 0 || bytes > bytesLeft) {
    // Malformed or cut by the limit: one ordinary byte the wrap may break at.
    *tokenLength = 1;
    *codePoint = -1;
    return GxuFontToken_Char;
  }
  *tokenLength = bytes;
  *codePoint = static_cast<int32_t>(code);
  if (code == '\n') return GxuFontToken_LineBreak;
  if (code != '|' || (flags & EGxStringFlags_NoEscapes) || bytesLeft < 2) return GxuFontToken_Char;

  char next = text[1];
  bool noColor = flags & EGxStringFlags_NoColorCodes;
  bool noLinks = flags & EGxStringFlags_NoHyperlinkCodes;
  switch (next) {
    case 'C':
    case 'c': {
      if (noColor || bytesLeft < 10) break;
      uint32_t argb[4];
      bool ok = true;
      for (uint32_t i = 0; i < 4 && ok; ++i) {
        // A pair never reaches past a terminator: the conversion stops there.
        ok = text[2 + 2 * i] && ReadHexPair(text + 2 + 2 * i, &argb[i]);
      }
      if (!ok) break;
      *tokenLength = 10;
      *codePoint = next;
      if (colour) *colour = CImVector(uint8_t(argb[3]), uint8_t(argb[2]), uint8_t(argb[1]), 0xFF);
      return GxuFontToken_Color;
    }
    case 'R':
    case 'r':
      if (noColor) break;
      *tokenLength = 2;
      *codePoint = next;
      return GxuFontToken_Restore;
    case 'N':
    case 'n':
      if (flags & EGxStringFlags_NoNewlineCodes) break;
      *tokenLength = 2;
      *codePoint = next;
      return GxuFontToken_LineBreak;
    case 'H': {
      if (noLinks) break;
      uint32_t run = HyperlinkRun(text, bytesLeft);
      if (!run) break;
      *tokenLength = run;
      *codePoint = next;
      return GxuFontToken_HyperlinkStart;
    }
    case 'h':
      if (noLinks) break;
      *tokenLength = 2;
      *codePoint = next;
      return GxuFontToken_HyperlinkEnd;
    case '|':
      *tokenLength = 2;
      *codePoint = '|';
      return GxuFontToken_Bar;
    default: break;
  }
  *tokenLength = 1;
  *codePoint = '|';
  return GxuFontToken_Char;
}

const char* GxuFontRemoveEscapes(const char* source, uint32_t sourceLength, uint32_t removeMask, char* buffer,
                                 uint32_t bufferSize) {
  BRASK_ASSERT(buffer);
  BRASK_ASSERT(bufferSize);
  buffer[0] = 0;
  if (!source) return buffer;
  if (!*source || sourceLength == 0) {
    SStrCopy(buffer, source, bufferSize);
    return source;
  }
  static const uint32_t kMaskOfKind[7] = {0x100, 0x100, 0x200, 0x800, 0x400, 0x400, 0};
  uint32_t read = 0;
  uint32_t written = 0;
  while (read < sourceLength && source[read]) {
    uint32_t length = 0;
    int32_t code = 0;
    int32_t kind = GxuFontScanToken(source + read, &length, nullptr, 0, &code, sourceLength - read);
    if (!(removeMask & kMaskOfKind[kind])) {
      const char* out = source + read;
      uint32_t outLength = length;
      if (kind == GxuFontToken_LineBreak)
        out = "\n", outLength = 1;
      else if (kind == GxuFontToken_Bar)
        out = "|", outLength = 1;
      else if (kind == GxuFontToken_HyperlinkEnd)
        out = "|h", outLength = 2;
      if (outLength >= bufferSize - written) break;
      for (uint32_t i = 0; i < outLength; ++i) buffer[written++] = out[i];
    }
    read += length;
  }
  buffer[written] = 0;
  return buffer;
}

bool GxuFontGetTrailingColor(const char* text, uint32_t length, CImVector* colour) {
  if (!text || !*text || length == 0) return false;
  bool found = false;
  CImVector last;
  for (uint32_t read = 0; read < length && text[read];) {
    uint32_t tokenLength = 0;
    int32_t code = 0;
    CImVector c;
    int32_t kind = GxuFontScanToken(text + read, &tokenLength, &c, 0, &code, length - read);
    if (kind == GxuFontToken_Color)
      found = true, last = c;
    else if (kind == GxuFontToken_Restore)
      found = false;
    read += tokenLength;
  }
  if (!found) return false;
  last.a = 0xFF;
  if (colour) *colour = last;
  return true;
}

bool GxuFontWriteColorCode(char* buffer, uint32_t bufferSize, const CImVector* colour) {
  if (!buffer || bufferSize <= 10 || !colour) return false;
  SStrPrintf(buffer, bufferSize, "|C%2.2x%2.2x%2.2x%2.2x", colour->a, colour->r, colour->g, colour->b);
  return true;
}
