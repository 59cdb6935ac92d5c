// Text measurement and word wrap in a font's own pixels, scaled to the asked height.
// Measuring asks the font for each glyph, so it may render, place and evict glyphs.
#include <cmath>

#include "Gx/Font/CGxFont.h"
#include "Gx/Font/GxuFontInternal.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"
#include "SUni.h"

namespace {

float RoundHalfAway(float x) {
  BRASK_ASSERT(!std::isnan(x));
  return x > 0 ? std::floor(x + 0.5f) : -std::floor(-x + 0.5f);
}

// Token kinds that take room on a line. Colour, restore and hyperlink tokens fail this test and
// leave the pen where it is; both callers deal with line breaks before asking.
bool HasWidth(int32_t kind) { return kind == GxuFontToken_Char || kind == GxuFontToken_Bar; }

// The font's own height as a screen fraction.
float OwnHeight(CGxFont* font) { return GxuFontGetFixedSizeHeight(font); }

// The step from prev to c in font pixels (0 at a line start).
float Step(CGxFont* font, uint32_t prev, uint32_t c, uint32_t flags) {
  // No previous character means the line has just begun, so its first glyph sits at 0 and there is
  // no pair to kern.
  if (!prev) return 0.0f;
  return (flags & EGxStringFlags_FixedPitch) ? font->GetFixedCellAdvance(prev, c) : font->GetKernedAdvance(prev, c);
}

}  // namespace

// Rounds to whole pixels: a height of 0.02 on a screen 1080 pixels high is 21.6, so 22. With
// noConvert the value passes through unrounded.
float GxuFontHeightToPixels(bool noConvert, float height) {
  if (noConvert) return height;
  return RoundHalfAway(height * static_cast<float>(g_fontScreenHeight));
}

float GxuFontWidthToPixels(bool noConvert, float width) {
  if (noConvert) return width;
  return RoundHalfAway(width * static_cast<float>(g_fontScreenWidth));
}

float GxuFontPixelsToHeight(float pixels) { return pixels / static_cast<float>(g_fontScreenHeight); }

// The width of a line is the sum of steps up to its last glyph plus that glyph's own advance.
// Steps of 0, 7 and 8 with a last advance of 9 give 24 font pixels. The widest line wins, and
// extent stays unwritten when an argument is null.
void GxuFontMeasureText(CGxFont* font, const char* text, uint32_t maxBytes, float height, float* extent,
                        uint32_t flags) {
  if (!font || !text || !extent) {
    SErrSetLastError(87);
    return;
  }
  if (height == 0.0f || (flags & EGxStringFlags_FixedSize)) height = OwnHeight(font);
  float widest = 0.0f, sum = 0.0f, last = 0.0f;
  uint32_t prev = 0;
  for (uint32_t read = 0; read < maxBytes && text[read];) {
    uint32_t length = 0;
    int32_t code = 0;
    int32_t kind = GxuFontScanToken(text + read, &length, nullptr, flags, &code, maxBytes - read);
    read += length;
    if (kind == GxuFontToken_LineBreak) {
      // Close the line before resetting. Clearing prev makes the next line start at 0 instead of
      // kerning across the break.
      if (sum + last > widest) widest = sum + last;
      sum = last = 0.0f;
      prev = 0;
      continue;
    }
    // A negative code is a byte that could not be decoded; it adds no width.
    if (!HasWidth(kind) || code < 0) continue;
    CHARCODEDESC* desc = font->GetGlyph(uint32_t(code));
    // A character without a bitmap leaves prev alone, so the next step is taken from the last
    // glyph that was measured.
    if (!desc || !desc->bitmapData) continue;
    BRASK_ASSERT(desc->dataValid);
    sum += Step(font, prev, uint32_t(code), flags);
    last = std::ceil(font->GetCharAdvance(uint32_t(code)));
    prev = uint32_t(code);
  }
  // The last line has no break token to close it.
  if (sum + last > widest) widest = sum + last;
  bool world = flags & EGxStringFlags_WorldSpace;
  // Font pixels become screen pixels by the ratio of heights: 24 at a font size of 16, drawn 32
  // pixels high, is 48. Outside world space that is then divided by the screen width.
  float width = widest * (GxuFontHeightToPixels(world, height) / float(font->GetPixelSize()));
  if (!world) width /= float(g_fontScreenWidth);
  *extent = width;
}

// Takes characters of the first line until one would cross the limit. The return value counts
// characters, while bytesUsed also covers escapes and a closing line break, so the two differ as
// soon as the text holds either.
uint32_t GxuFontFitText(CGxFont* font, const char* text, float height, float maxWidth, uint32_t maxBytes, float* extent,
                        uint32_t flags, uint32_t* bytesUsed, float* positions, uint32_t positionsCount) {
  if (!font || !text || !extent) {
    SErrSetLastError(87);
    return 0;
  }
  bool world = flags & EGxStringFlags_WorldSpace;
  if (!world && (height == 0.0f || (flags & EGxStringFlags_FixedSize))) height = OwnHeight(font);
  float hpx = GxuFontHeightToPixels(world, height);
  float pixelSize = float(font->GetPixelSize());
  // The limit is moved into font pixels once, so the loop can add unscaled advances. With size 16,
  // a 1024-pixel screen, maxWidth 0.125 and a 32-pixel height it is 1 + 64 = 65. The floor of 1 on
  // the height keeps the division from blowing up.
  float limit = std::trunc(1.0f + pixelSize * float(g_fontScreenWidth) * maxWidth / (hpx > 1.0f ? hpx : 1.0f));
  float scale = hpx / pixelSize;
  float sum = 0.0f, last = 0.0f;
  uint32_t prev = 0, count = 0, read = 0, widthIndex = 0;
  while (read < maxBytes && text[read]) {
    uint32_t length = 0;
    int32_t code = 0;
    int32_t kind = GxuFontScanToken(text + read, &length, nullptr, flags, &code, maxBytes - read);
    // The break is consumed but not counted, so the caller's next line starts after it.
    if (kind == GxuFontToken_LineBreak) {
      read += length;
      break;
    }
    if (!HasWidth(kind)) {
      read += length;
      continue;
    }
    CHARCODEDESC* desc = code >= 0 ? font->GetGlyph(uint32_t(code)) : nullptr;
    // Characters with no bitmap are counted and consumed at zero width; no position is written for
    // them.
    if (!desc || !desc->bitmapData) {
      read += length;
      ++count;
      continue;
    }
    float step = Step(font, prev, uint32_t(code), flags);
    float w = std::ceil(font->GetCharAdvance(uint32_t(code)));
    // Tested before read moves, so the character that does not fit is left as the first byte of
    // the remainder.
    if (sum + step + w > limit) break;
    read += length;
    prev = uint32_t(code);
    ++count;
    sum += step;
    last = w;
    if (positions) {
      BRASK_ASSERT(widthIndex < positionsCount);
      // A position is where the glyph starts, its own step included, not where it ends.
      float position = sum * scale;
      positions[widthIndex++] = world ? position : position / float(g_fontScreenWidth);
    }
  }
  float width = (sum + last) * scale;
  *extent = world ? width : width / float(g_fontScreenWidth);
  if (bytesUsed) *bytesUsed = read;
  return count;
}

// Picks where to end a line of which fitBytes bytes fit. Returns the bytes to draw and points
// nextText at the start of the following line; the whitespace between them belongs to neither.
uint32_t GxuFontFindLineBreak(const char* text, uint32_t fitBytes, uint32_t flags, const char** nextText) {
  BRASK_ASSERT(nextText);
  if (!text || !*text || fitBytes == 0) {
    *nextText = text;
    return 0;
  }
  uint32_t breakAt = 0, read = 0;
  int32_t prev = 0;
  while (read < fitBytes && text[read]) {
    uint32_t length = 0;
    int32_t code = 0;
    int32_t kind = GxuFontScanToken(text + read, &length, nullptr, flags, &code, fitBytes - read);
    if (kind == GxuFontToken_LineBreak) {
      const char* after = text + read + length;
      *nextText = after;
      // The line ends after its last non-space character.
      uint32_t end = breakAt;
      // breakAt may lie before the last word, so walk on from it and remember the end of the last
      // non-space. In "ab cd\n" breakAt is 2 and the line ends at 5.
      for (uint32_t p = breakAt; text + p < after;) {
        uint32_t bytes = 0;
        uint32_t c = SUniDecodeUTF8Char(reinterpret_cast<const uint8_t*>(text + p), &bytes);
        if (!bytes) bytes = 1;
        if (text + p + bytes > after) bytes = uint32_t(after - (text + p));
        p += bytes;
        if (!(c < 0x80000000u && GxuFontIsSpace(int32_t(c)))) end = p;
      }
      return end;
    }
    if (kind == GxuFontToken_Char) {
      if (GxuFontCanBreak(prev, code, flags)) breakAt = read;
      prev = code;
    }
    read += length;
  }
  // The character just past the fit may itself allow a break before it. In "hello world" with 5
  // bytes fitting, the space does, and "hello" stays whole. The full remaining length is passed so
  // that an escape there is not seen as cut.
  if (text[read]) {
    uint32_t length = 0;
    int32_t code = 0;
    uint32_t left = SStrLen(text + read);
    int32_t kind = GxuFontScanToken(text + read, &length, nullptr, flags, &code, left);
    if (kind == GxuFontToken_Char && GxuFontCanBreak(prev, code, flags)) breakAt = read;
  }
  // No break was allowed anywhere, so a word longer than the line is split where the fit ended.
  if (breakAt == 0) breakAt = read;
  const char* next = text + breakAt;
  for (;;) {
    uint32_t bytes = 0;
    uint32_t c = SUniDecodeUTF8Char(reinterpret_cast<const uint8_t*>(next), &bytes);
    if (c >= 0x80000000u || !bytes || !GxuFontIsSpace(int32_t(c))) break;
    next += bytes;
  }
  *nextText = next;
  return breakAt;
}

// When the whole text fits, nextText becomes null and the width from the fit is kept. Otherwise
// the line is shortened to a break and measured again, because the fitted width included the
// characters moved to the next line.
void GxuFontGetWrappedLine(CGxFont* font, const char* text, float height, float maxWidth, uint32_t* lineBytes,
                           float* extent, const char** nextText, uint32_t flags) {
  uint32_t len = text ? SStrLen(text) : 0;
  uint32_t fit = 0;
  float width = 0.0f;
  GxuFontFitText(font, text, height, maxWidth, len, &width, flags, &fit, nullptr, 0);
  uint32_t bytes = len;
  const char* next = nullptr;
  if (fit < len) {
    bytes = GxuFontFindLineBreak(text, fit, flags, &next);
    GxuFontMeasureText(font, text, bytes, height, &width, flags);
  }
  if (lineBytes) *lineBytes = bytes;
  if (extent) *extent = width;
  if (nextText) *nextText = next;
}

int32_t GxuFontIsSpace(int32_t code) { return (code >= 9 && code <= 13) || code == 32; }

namespace {

bool InList(const uint16_t* list, uint32_t count, int32_t code) {
  for (uint32_t i = 0; i < count; ++i)
    if (list[i] == code) return true;
  return false;
}

// Characters that must not end a line; no break is allowed after them.
const uint16_t kOpening[] = {0x0024, 0x0028, 0x005B, 0x005C, 0x007B, 0x2018, 0x201C, 0x2035, 0x3008,
                             0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0x301D, 0xFE59, 0xFE5B, 0xFE5D,
                             0xFF04, 0xFF08, 0xFF3B, 0xFF5B, 0xFFE1, 0xFFE5, 0xFFE6};
// Characters that must not start a line; no break is allowed before them.
const uint16_t kClosing[] = {0x0021, 0x0025, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003F, 0x005D, 0x007D,
                             0x00B0, 0x00B7, 0x2013, 0x2014, 0x2019, 0x201D, 0x2022, 0x2026, 0x2027, 0x2032,
                             0x2033, 0x2103, 0x3001, 0x3002, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015,
                             0x301E, 0x30FC, 0xFE30, 0xFE50, 0xFE51, 0xFE52, 0xFE54, 0xFE55, 0xFE56, 0xFE57,
                             0xFE5A, 0xFE5C, 0xFE5E, 0xFF01, 0xFF05, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B,
                             0xFF1F, 0xFF3D, 0xFF5D, 0xFF70, 0xFF9E, 0xFF9F, 0xFFE0};

}  // namespace

// Opening (1) and closing (2) characters below 128, for the common case.
struct AsciiClasses {
  uint8_t cls[128] = {};
  AsciiClasses() {
    for (uint16_t c : kOpening)
      if (c < 128) cls[c] |= 1;
    for (uint16_t c : kClosing)
      if (c < 128) cls[c] |= 2;
  }
};
const AsciiClasses s_ascii;

// Says whether a line may end between prev and cur. The order of tests matters: a hyphen allows a
// break whatever follows, and spaces are settled before punctuation. The ASCII branch gives the
// same answers as the general one without searching the lists.
int32_t GxuFontCanBreak(int32_t prev, int32_t cur, uint32_t flags) {
  if (prev > 0 && prev < 128 && cur > 0 && cur < 128) {
    if (prev == '-') return 1;
    if (GxuFontIsSpace(prev)) return 0;
    if (GxuFontIsSpace(cur)) return 1;
    if (s_ascii.cls[prev] & 1) return 0;
    if (s_ascii.cls[cur] & 2) return 0;
    return (flags & EGxStringFlags_WrapAnywhere) ? 1 : 0;
  }
  // A prev of 0 is the start of the line, where a break would leave it empty.
  if (prev == 0) return 0;
  if (prev == '-') return 1;
  if (cur == -1) return 1;
  if (GxuFontIsSpace(prev)) return 0;
  if (GxuFontIsSpace(cur)) return 1;
  if (InList(kOpening, sizeof(kOpening) / 2, prev)) return 0;
  if (InList(kClosing, sizeof(kClosing) / 2, cur)) return 0;
  // Scripts written without spaces may break before a character, but the list checks come first:
  // 0x4E2D then 0x6587 can be split, 0x4E2D then the full stop 0x3002 cannot.
  if ((cur >= 0x1100 && cur <= 0x11FF) || (cur >= 0x3000 && cur <= 0xD7AF) || (cur >= 0xF900 && cur <= 0xFAFF) ||
      (cur >= 0xFF00 && cur <= 0xFFDC))
    return 1;
  return (flags & EGxStringFlags_WrapAnywhere) ? 1 : 0;
}

// These three are FreeType's memory hooks. They share one heap, so a block from here has to go
// back through GxuFontFTFree or GxuFontFTRealloc.
void* GxuFontFTAlloc(FT_Memory, long size) {
  BRASK_ASSERT(size > 0);
  return SMemAlloc(static_cast<uint32_t>(size), "FreeType", -2, 0);
}

void GxuFontFTFree(FT_Memory, void* block) {
  if (block) SMemFree(block, "FreeType", -2, 0);
}

void* GxuFontFTRealloc(FT_Memory, long, long newSize, void* block) {
  BRASK_ASSERT(newSize > 0);
  return SMemReAlloc(block, static_cast<uint32_t>(newSize), "FreeType", -2, 0);
}
