// State and helpers shared by the font module's files (not for other folders).
#pragma once

#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Gx/Font/GxuFont.h"

class CGxFont;

extern FT_Library g_FTLibrary;
extern uint32_t g_fontScreenWidth;
extern uint32_t g_fontScreenHeight;

// Height and width (fractions of the screen) to pixels, rounded half away from
// zero; unchanged with noConvert (world-space strings).
float GxuFontHeightToPixels(bool noConvert, float height);
float GxuFontWidthToPixels(bool noConvert, float width);
float GxuFontPixelsToHeight(float pixels);

void GxuFontMeasureText(CGxFont* font, const char* text, uint32_t maxBytes, float height, float* extent,
                        uint32_t flags);
uint32_t GxuFontFitText(CGxFont* font, const char* text, float height, float maxWidth, uint32_t maxBytes, float* extent,
                        uint32_t flags, uint32_t* bytesUsed, float* positions, uint32_t positionsCount);
uint32_t GxuFontFindLineBreak(const char* text, uint32_t fitBytes, uint32_t flags, const char** nextText);
void GxuFontGetWrappedLine(CGxFont* font, const char* text, float height, float maxWidth, uint32_t* lineBytes,
                           float* extent, const char** nextText, uint32_t flags);
int32_t GxuFontIsSpace(int32_t code);
int32_t GxuFontCanBreak(int32_t prev, int32_t cur, uint32_t flags);

void* GxuFontFTAlloc(FT_Memory memory, long size);
void GxuFontFTFree(FT_Memory memory, void* block);
void* GxuFontFTRealloc(FT_Memory memory, long currentSize, long newSize, void* block);
