// The measuring front: extents, one line of word wrap, fitting from either end,
// wrapped heights and line offsets.
#include "Gx/Font/CGxFont.h"
#include "Gx/Font/GxuFontInternal.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"

// The unnamed float is accepted and ignored, as in the other functions here that take one.
void GxuFontGetTextExtent(CGxFont* font, const char* text, uint32_t length, float fontHeight, float* extent, float,
                          uint32_t flags) {
  GxuFontMeasureText(font, text, length, fontHeight, extent, flags);
}

void GxuFontWordWrap(CGxFont* font, const char* text, float fontHeight, float maxWidth, uint32_t* lineBytes,
                     float* lineWidth, const char** nextLine, float, uint32_t flags) {
  BRASK_ASSERT(font);
  BRASK_ASSERT(text);
  GxuFontGetWrappedLine(font, text, fontHeight, maxWidth, lineBytes, lineWidth, nextLine, flags);
}

// Counts from the start of the text and stops after the first line break.
uint32_t GxuFontGetMaxCharsWithinWidth(CGxFont* font, const char* text, float fontHeight, float maxWidth,
                                       uint32_t length, float* width, float, uint32_t flags) {
  float extent = 0.0f;
  uint32_t count = GxuFontFitText(font, text, fontHeight, maxWidth, length, &extent, flags, nullptr, nullptr, 0);
  if (width) *width = extent;
  return count;
}

// Counts how many characters from the end of the first line fit in maxWidth. The line is fitted
// once with a very large width to get its total and the glyph starts, then the first start close
// enough to the end is taken. The early return leaves width unwritten.
uint32_t GxuFontGetMaxCharsWithinWidthR(CGxFont* font, const char* text, float fontHeight, float maxWidth,
                                        uint32_t length, float* width, float, uint32_t flags) {
  BRASK_ASSERT(font);
  if (!text || !*text || length == 0 || maxWidth == 0.0f) return 0;
  // One slot per byte is enough, since a character takes at least one byte.
  float* positions = static_cast<float*>(SMEM_ALLOC(length * sizeof(float)));
  float total = 0.0f;
  uint32_t n = GxuFontFitText(font, text, fontHeight, 10000.0f, length, &total, flags, nullptr, positions, length);
  uint32_t result = 0;
  float w = 0.0f;
  if (total <= maxWidth) {
    result = n;
    w = total;
  } else {
    for (uint32_t i = 0; i < n; ++i) {
      // With glyphs starting at 0, 0.125, 0.25 and 0.375, a total of 0.5 and maxWidth 0.25, the
      // first start beyond 0.25 is the fourth, so the result is 1 and the width 0.125.
      if (positions[i] > total - maxWidth) {
        result = n - i;
        w = total - positions[i];
        break;
      }
    }
  }
  SMEM_FREE(positions);
  if (width) *width = w;
  return result;
}

namespace {

// Walks the line starts of text: calls visit(offset) for each and returns the count.
template <class Visit>
uint32_t WalkLines(CGxFont* font, const char* text, uint32_t limit, float height, float maxWidth, uint32_t flags,
                   Visit visit) {
  uint32_t lines = 0;
  const char* p = text;
  // p becomes null once the rest fits on one line, which ends the walk. The limit applies to where
  // a line starts, not to where it ends.
  while (p && *p && uint32_t(p - text) < limit) {
    visit(uint32_t(p - text));
    ++lines;
    if (flags & EGxStringFlags_SingleLine) break;
    uint32_t length = 0;
    int32_t code = 0;
    int32_t kind = GxuFontScanToken(p, &length, nullptr, flags, &code, SStrLen(p));
    // A break at the start of a line is a blank line: "a\n\nb" visits offsets 0, 2 and 3.
    if (kind == GxuFontToken_LineBreak) {
      p += length;
      continue;
    }
    const char* next = nullptr;
    uint32_t bytes = 0;
    float width = 0.0f;
    GxuFontGetWrappedLine(font, p, height, maxWidth, &bytes, &width, &next, flags);
    // A block narrower than one character still moves on.
    if (next == p) next = p + length;
    p = next;
  }
  return lines;
}

}  // namespace

float GxuFontGetWrappedTextHeight(CGxFont* font, const char* text, float fontHeight, float maxWidth, float lineSpacing,
                                  uint32_t flags) {
  BRASK_ASSERT(font);
  BRASK_ASSERT(text);
  // The height is replaced here as well as in the measuring code, because it is multiplied by the
  // line count below.
  if (flags & EGxStringFlags_FixedSize) fontHeight = GxuFontGetFixedSizeHeight(font);
  uint32_t lines = WalkLines(font, text, 0xFFFFFFFFu, fontHeight, maxWidth, flags, [](uint32_t) {});
  if (!lines) return 0.0f;
  // Spacing goes between lines, so there is one less: three lines of 0.02 with 0.005 between them
  // are 0.07.
  return float(lines) * fontHeight + float(lines - 1) * lineSpacing;
}

// Returns the full number of lines even when offsets is too small; at most maxOffsets entries are
// written.
uint32_t GxuFontGetLineOffsets(CGxFont* font, const char* text, uint32_t length, float fontHeight, float maxWidth,
                               uint32_t* offsets, uint32_t maxOffsets, float, uint32_t flags) {
  BRASK_ASSERT(font);
  BRASK_ASSERT(maxOffsets);
  if (!text || !*text || length == 0 || fontHeight == 0.0f || maxWidth == 0.0f) return 0;
  if (flags & EGxStringFlags_FixedSize) fontHeight = GxuFontGetFixedSizeHeight(font);
  uint32_t textLength = SStrLen(text);
  // The clamp also keeps the read of text[length - 1] inside the string.
  if (length > textLength) length = textLength;
  uint32_t written = 0;
  uint32_t lines = WalkLines(font, text, length, fontHeight, maxWidth, flags, [&](uint32_t offset) {
    if (written < maxOffsets) offsets[written++] = offset;
  });
  // WalkLines does not visit the empty line after a final newline. For "a\n" it reports offset 0,
  // and this adds offset 2.
  if (text[length - 1] == '\n' && !(flags & EGxStringFlags_SingleLine)) {
    if (written < maxOffsets) offsets[written++] = length;
    ++lines;
  }
  return lines;
}
