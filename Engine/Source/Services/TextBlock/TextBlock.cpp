/*
 * Wraps the font module for callers that use diagonal units and their own style bits. Fonts are
 * shared through a table keyed by name, flags and converted height; a text block owns one string
 * built from such a font. Both are reference counted objects behind handles, and their destructors
 * free the font module's objects. The measuring calls convert sizes on the way in and widths or
 * heights on the way out, while character counts and offsets pass unchanged.
 */
#include "Services/TextBlock/TextBlock.h"

#include <string>
#include <unordered_map>

#include "Base/ScreenUnits.h"
#include "Gx/Font/GxuFont.h"
#include "SErr.h"
#include "SStr.h"

using NQuorrel::C2Vector;
using NQuorrel::C3Vector;
using NQuorrel::CImVector;

namespace {

// One shared font. It keeps its own key because the destructor needs it to find and remove its
// table entry.
struct FONTHASHOBJ : public CHandleObject {
  ~FONTHASHOBJ() override;
  std::string m_key;
  CGxFont* font = nullptr;
};

// Holds the string made by TextBlockCreate and destroys it when the last handle goes.
struct TEXTBLOCK : public CHandleObject {
  ~TEXTBLOCK() override { GxuFontDestroyString(&string); }
  CGxString* string = nullptr;
};

// Holds no reference: an entry lives while handles to it exist.
std::unordered_map<std::string, FONTHASHOBJ*>& FontTable() {
  // Allocated once and never deleted, so a font released during static destruction still finds a
  // live table.
  static auto* table = new std::unordered_map<std::string, FONTHASHOBJ*>;
  return *table;
}

// Removing the entry is what keeps the table free of dangling pointers, since the table has no
// reference of its own. A later request for the same key then builds a new font.
FONTHASHOBJ::~FONTHASHOBJ() {
  GxuFontDestroyFont(&font);
  FontTable().erase(m_key);
}

// The cast is unchecked: the handle must come from TextBlockGenerateFont.
FONTHASHOBJ* FontObj(HTEXTFONT font) {
  BRASK_ASSERT(font);
  return static_cast<FONTHASHOBJ*>(HandleGetObject(font));
}

// As with FontObj, the cast relies on the handle having come from TextBlockCreate.
TEXTBLOCK* Block(HTEXTBLOCK text) {
  BRASK_ASSERT(text);
  return static_cast<TEXTBLOCK*>(HandleGetObject(text));
}

// Common entry check of the measuring calls: handle, text and the font itself must be present. The
// text is checked here but not otherwise used.
CGxFont* MeasureFont(HTEXTFONT font, const char* text) {
  BRASK_ASSERT(font);
  BRASK_ASSERT(text);
  FONTHASHOBJ* obj = FontObj(font);
  BRASK_ASSERT(obj->font);
  return obj->font;
}

}  // namespace

// Tested from right to left, so the higher bit wins when several are set: 0x3 is centre and 0x7 is
// right. No bit at all also means centre.
uint32_t TextBlockHorzJustification(uint32_t style) {
  if (style & 0x4) return GxHJ_Right;
  if (style & 0x2) return GxHJ_Center;
  if (style & 0x1) return GxHJ_Left;
  return GxHJ_Center;
}

// Top wins over bottom, so 0x28 is top; with neither bit the text is in the middle.
uint32_t TextBlockVertJustification(uint32_t style) {
  if (style & 0x8) return GxVJ_Top;
  if (style & 0x20) return GxVJ_Bottom;
  return GxVJ_Middle;
}

// Translates bit by bit, as the two sets of values are independent. Bits without an entry, such as
// the justification bits, are ignored: 0x109 yields just the drop shadow.
uint32_t TextBlockStringFlags(uint32_t style) {
  static const uint32_t kMap[][2] = {
      {0x40, EGxStringFlags_SingleLine},       {0x80, EGxStringFlags_UnscaledOrigin},
      {0x100, EGxStringFlags_DropShadow},      {0x200, EGxStringFlags_FixedSize},
      {0x400, EGxStringFlags_SingleColor},     {0x800, EGxStringFlags_FixedPitch},
      {0x1000, EGxStringFlags_WrapAnywhere},   {0x2000, EGxStringFlags_NoColorCodes},
      {0x4000, EGxStringFlags_NoNewlineCodes}, {0x8000, EGxStringFlags_NoHyperlinkCodes},
      {0x10000, EGxStringFlags_NoEscapes},
  };
  uint32_t flags = 0;
  for (const auto& m : kMap)
    if (style & m[0]) flags |= m[1];
  return flags;
}

// The range is tested on the converted height, before the table is searched. Written as a
// negation, the lower test also refuses a NaN.
HTEXTFONT TextBlockGenerateFont(const char* fontName, uint32_t fontFlags, float height) {
  BRASK_ASSERT(fontName);
  BRASK_ASSERT(*fontName);
  float h = ScreenDiagonalToNormY(height);
  if (h > 1.0f) h = 1.0f;
  // The font module takes heights strictly between 0 and 1 only; a height from
  // data outside that range gives no font rather than ending the program.
  if (!(h > 0.0f) || h >= 1.0f) return nullptr;
  char key[276];
  // The height is printed with six decimals, so heights that agree to that precision share a font.
  // On a 4:3 screen 0.02 / 0.6 ends the key as "-0-0.033333" for flags 0. The caller's flag word
  // is used, not the translated one.
  SStrPrintf(key, sizeof(key), "%s-%d-%f", fontName, int(fontFlags), double(h));
  auto found = FontTable().find(key);
  if (found != FontTable().end()) {
    BRASK_ASSERT(found->second->font);
    // The new handle adds a reference to the existing object, so each successful call needs its
    // own HandleRelease.
    return HandleFromObject<HTEXTFONT>(found->second);
  }
  // Caller bits and font module bits are separate sets; TextBlockGetFontFlags does the reverse
  // mapping.
  uint32_t flags = (fontFlags & 0x1 ? uint32_t(EGxFontFlags_Outline) : 0u) |
                   (fontFlags & 0x2 ? uint32_t(EGxFontFlags_Monochrome) : 0u) |
                   (fontFlags & 0x4 ? uint32_t(EGxFontFlags_ThickOutline) : 0u);
  CGxFont* font = nullptr;
  // Nothing has been entered in the table yet, so a failure leaves no trace and the next call
  // tries again.
  if (!GxuFontCreateFont(fontName, h, &font, flags)) return nullptr;
  FONTHASHOBJ* obj = new FONTHASHOBJ;
  obj->m_key = key;
  obj->font = font;
  // The stored key must equal m_key, or the destructor would leave this entry behind.
  FontTable()[key] = obj;
  return HandleFromObject<HTEXTFONT>(obj);
}

CGxFont* TextBlockGetFontPtr(HTEXTFONT font) { return FontObj(font)->font; }

const char* TextBlockGetFontName(HTEXTFONT font) { return GxuFontGetFontName(FontObj(font)->font); }

// Reports what the font module holds, which can be more than was asked for: a font made with 0x4
// reads back as 0x5.
uint32_t TextBlockGetFontFlags(HTEXTFONT font) {
  uint32_t f = GxuFontGetFontFlags(FontObj(font)->font);
  return (f & EGxFontFlags_Outline ? 0x1 : 0) | (f & EGxFontFlags_Monochrome ? 0x2 : 0) |
         (f & EGxFontFlags_ThickOutline ? 0x4 : 0);
}

// Converts the font's fixed size back to diagonal units, so the result follows the font as made
// and may differ from the height requested.
float TextBlockGetFontHeight(HTEXTFONT font) {
  FONTHASHOBJ* obj = FontObj(font);
  BRASK_ASSERT(obj->font);
  return ScreenNormToDiagonalY(GxuFontGetFixedSizeHeight(obj->font));
}

// Builds the string at once from converted values; on a 4:3 screen a block of 0.8 by 0.6 becomes
// 1.0 by 1.0. The unnamed float is ignored. A null position means a default-constructed vector.
HTEXTBLOCK TextBlockCreate(HTEXTFONT font, const char* text, const CImVector* colour, const C3Vector* position,
                           float fontHeight, float blockWidth, float blockHeight, uint32_t style, float,
                           float lineSpacing) {
  BRASK_ASSERT(font);
  BRASK_ASSERT(text);
  TEXTBLOCK* block = new TEXTBLOCK;
  C3Vector pos = position ? *position : C3Vector();
  ScreenDiagonalToNorm(pos.x, pos.y, &pos.x, &pos.y);
  float w = 0.0f, h = 0.0f;
  ScreenDiagonalToNorm(blockWidth, blockHeight, &w, &h);
  // Font height and line spacing are both vertical measures and use the Y conversion. The vertical
  // justification comes before the horizontal one in this call.
  GxuFontCreateString(FontObj(font)->font, text, ScreenDiagonalToNormY(fontHeight), &pos, w, h,
                      ScreenDiagonalToNormY(lineSpacing), &block->string, TextBlockVertJustification(style),
                      TextBlockHorzJustification(style), TextBlockStringFlags(style), colour);
  BRASK_ASSERT(block->string);
  return HandleFromObject<HTEXTBLOCK>(block);
}

CGxString* TextBlockGetStringPtr(HTEXTBLOCK text) { return Block(text)->string; }

// Unlike in TextBlockCreate, the position is required. It is copied because the conversion writes
// in place; z stays in the caller's units.
void TextBlockSetStringPos(HTEXTBLOCK text, const C3Vector* position) {
  TEXTBLOCK* block = Block(text);
  BRASK_ASSERT(block->string);
  C3Vector pos = *position;
  ScreenDiagonalToNorm(pos.x, pos.y, &pos.x, &pos.y);
  GxuFontSetStringPosition(block->string, &pos);
}

void TextBlockSetColor(HTEXTBLOCK text, const CImVector* colour) { GxuFontSetStringColor(Block(text)->string, colour); }

// The offset is required and converted per axis, so equal x and y in diagonal units differ after
// conversion on a screen that is not square.
void TextBlockSetShadow(HTEXTBLOCK text, const CImVector* colour, const C2Vector* offset) {
  C2Vector o;
  ScreenDiagonalToNorm(offset->x, offset->y, &o.x, &o.y);
  GxuFontSetStringShadow(Block(text)->string, colour, &o);
}

// Start and length count characters, so there is nothing to convert.
int32_t TextBlockSetAlphaGradient(HTEXTBLOCK text, int32_t startChar, int32_t length) {
  return GxuFontSetAlphaGradient(Block(text)->string, startChar, length);
}

void TextBlockRender(HTEXTBLOCK text) { GxuFontRenderString(Block(text)->string); }

// The extent is first written in normalised units and then converted in place: 0.5 becomes 0.4 on
// a 4:3 screen.
void TextBlockGetTextExtent(HTEXTFONT font, const char* text, uint32_t length, float height, float* extent,
                            float unused, uint32_t style) {
  CGxFont* f = MeasureFont(font, text);
  BRASK_ASSERT(extent);
  *extent = 0.0f;
  GxuFontGetTextExtent(f, text, length, ScreenDiagonalToNormY(height), extent, unused, TextBlockStringFlags(style));
  *extent = ScreenNormToDiagonalX(*extent);
}

// The wrap width uses the X factor, while height, spacing and the result use the Y factor. Mixing
// them would move the line breaks.
float TextBlockGetWrappedTextHeight(HTEXTFONT font, const char* text, float height, float maxWidth, float lineSpacing,
                                    uint32_t style) {
  CGxFont* f = MeasureFont(font, text);
  float h = GxuFontGetWrappedTextHeight(f, text, ScreenDiagonalToNormY(height), ScreenDiagonalToNormX(maxWidth),
                                        ScreenDiagonalToNormY(lineSpacing), TextBlockStringFlags(style));
  return ScreenNormToDiagonalY(h);
}

// The limit goes in normalised and the measured width comes back in diagonal units. The width
// pointer may be null; the returned count needs no conversion.
uint32_t TextBlockGetMaxCharsWithinWidth(HTEXTFONT font, const char* text, float height, float maxWidth,
                                         uint32_t length, float* width, float unused, uint32_t style) {
  CGxFont* f = MeasureFont(font, text);
  uint32_t n = GxuFontGetMaxCharsWithinWidth(f, text, ScreenDiagonalToNormY(height), ScreenDiagonalToNormX(maxWidth),
                                             length, width, unused, TextBlockStringFlags(style));
  if (width) *width = ScreenNormToDiagonalX(*width);
  return n;
}

// Same conversions as TextBlockGetMaxCharsWithinWidth, around the font module's R variant.
uint32_t TextBlockGetMaxCharsWithinWidthR(HTEXTFONT font, const char* text, float height, float maxWidth,
                                          uint32_t length, float* width, float unused, uint32_t style) {
  CGxFont* f = MeasureFont(font, text);
  uint32_t n = GxuFontGetMaxCharsWithinWidthR(f, text, ScreenDiagonalToNormY(height), ScreenDiagonalToNormX(maxWidth),
                                              length, width, unused, TextBlockStringFlags(style));
  if (width) *width = ScreenNormToDiagonalX(*width);
  return n;
}

// Measures the whole text up to its terminator. The result can exceed maxOffsets, so a caller must
// bound its reads of the array by both.
uint32_t TextBlockGetLineOffsets(HTEXTFONT font, const char* text, float height, float maxWidth, uint32_t* offsets,
                                 uint32_t maxOffsets, float unused, uint32_t style) {
  CGxFont* f = MeasureFont(font, text);
  return GxuFontGetLineOffsets(f, text, SStrLen(text), ScreenDiagonalToNormY(height), ScreenDiagonalToNormX(maxWidth),
                               offsets, maxOffsets, unused, TextBlockStringFlags(style));
}

// The flags go to the font module unmapped, so they are its own string flags and not a style word
// as in the other measuring calls. A local receives the width, which lets lineWidth be null.
void TextBlockWordWrap(HTEXTFONT font, const char* text, float height, float maxWidth, uint32_t* lineBytes,
                       float* lineWidth, const char** nextLine, float spacing, uint32_t flags) {
  CGxFont* f = MeasureFont(font, text);
  float width = 0.0f;
  GxuFontWordWrap(f, text, ScreenDiagonalToNormY(height), ScreenDiagonalToNormX(maxWidth), lineBytes, &width, nextLine,
                  spacing, flags);
  if (lineWidth) *lineWidth = ScreenNormToDiagonalX(width);
}
