// Text blocks and shared font handles for callers that measure in screen diagonal
// units: each call converts to the font module's normalised units, maps the caller's
// style word to justifications and string flags, and converts results back.
// Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/CImVector.h"

class CGxFont;
class CGxString;

typedef struct HTEXTFONT__* HTEXTFONT;

// Caller font flags.
enum : uint32_t { TEXTBLOCK_FONT_OUTLINE = 0x1, TEXTBLOCK_FONT_MONOCHROME = 0x2, TEXTBLOCK_FONT_THICK = 0x4 };

// The shared font for (name, flags, height) with one more reference (HandleRelease
// drops it; the last release destroys the font). Null when the font cannot be made,
// and for a height that is not positive or reaches 1.0 after conversion.
HTEXTFONT TextBlockGenerateFont(const char* fontName, uint32_t fontFlags, float height);
CGxFont* TextBlockGetFontPtr(HTEXTFONT font);
const char* TextBlockGetFontName(HTEXTFONT font);
uint32_t TextBlockGetFontFlags(HTEXTFONT font);
float TextBlockGetFontHeight(HTEXTFONT font);

// A block owning one string, with one reference; the last HandleRelease destroys it.
HTEXTBLOCK TextBlockCreate(HTEXTFONT font, const char* text, const NQuorrel::CImVector* colour,
                           const NQuorrel::C3Vector* position, float fontHeight, float blockWidth, float blockHeight,
                           uint32_t style, float unused, float lineSpacing);
CGxString* TextBlockGetStringPtr(HTEXTBLOCK text);
void TextBlockSetStringPos(HTEXTBLOCK text, const NQuorrel::C3Vector* position);
void TextBlockSetColor(HTEXTBLOCK text, const NQuorrel::CImVector* colour);
void TextBlockSetShadow(HTEXTBLOCK text, const NQuorrel::CImVector* colour, const NQuorrel::C2Vector* offset);
int32_t TextBlockSetAlphaGradient(HTEXTBLOCK text, int32_t startChar, int32_t length);
void TextBlockRender(HTEXTBLOCK text);

void TextBlockGetTextExtent(HTEXTFONT font, const char* text, uint32_t length, float height, float* extent,
                            float unused, uint32_t style);
float TextBlockGetWrappedTextHeight(HTEXTFONT font, const char* text, float height, float maxWidth, float lineSpacing,
                                    uint32_t style);
uint32_t TextBlockGetMaxCharsWithinWidth(HTEXTFONT font, const char* text, float height, float maxWidth,
                                         uint32_t length, float* width, float unused, uint32_t style);
uint32_t TextBlockGetMaxCharsWithinWidthR(HTEXTFONT font, const char* text, float height, float maxWidth,
                                          uint32_t length, float* width, float unused, uint32_t style);
uint32_t TextBlockGetLineOffsets(HTEXTFONT font, const char* text, float height, float maxWidth, uint32_t* offsets,
                                 uint32_t maxOffsets, float unused, uint32_t style);
void TextBlockWordWrap(HTEXTFONT font, const char* text, float height, float maxWidth, uint32_t* lineBytes,
                       float* lineWidth, const char** nextLine, float spacing, uint32_t flags);

// The justifications and string flags of a style word.
uint32_t TextBlockHorzJustification(uint32_t style);
uint32_t TextBlockVertJustification(uint32_t style);
uint32_t TextBlockStringFlags(uint32_t style);
