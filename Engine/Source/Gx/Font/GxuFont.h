// The font module's public interface: fonts (a face at one height and style),
// strings laid out once and drawn every frame, batches that draw many strings per
// font page, text measurement and word wrap, and the text escape utilities.
//
// Units: font heights and line spacings are fractions of the screen height, block
// widths fractions of the screen width, positions normalised screen coordinates
// (0..1, y up). Everything runs on the main thread. Bad arguments from the program
// itself are fatal assertions; texts (chat, UI files) are outside data and never are.
#pragma once

#include <cstdint>

#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CImVector.h"

class CGxFont;
class CGxString;
class CGxStringBatch;

enum EGxStringFlags : uint32_t {
  EGxStringFlags_DropShadow = 0x1,
  EGxStringFlags_SingleLine = 0x2,
  EGxStringFlags_FixedSize = 0x4,
  EGxStringFlags_SingleColor = 0x8,
  EGxStringFlags_FixedPitch = 0x10,
  EGxStringFlags_UnscaledOrigin = 0x20,
  EGxStringFlags_WrapAnywhere = 0x40,
  EGxStringFlags_WorldSpace = 0x80,
  EGxStringFlags_NoColorCodes = 0x100,
  EGxStringFlags_NoNewlineCodes = 0x200,
  EGxStringFlags_NoHyperlinkCodes = 0x400,
  EGxStringFlags_NoEscapes = 0x800,
  EGxStringFlags_ColorGradient = 0x1000,
};

enum EGxFontFlags : uint32_t {
  EGxFontFlags_Outline = 0x1,
  EGxFontFlags_Monochrome = 0x2,
  EGxFontFlags_Filtered = 0x4,
  EGxFontFlags_ThickOutline = 0x8,
};

enum EGxFontHJusts : uint32_t { GxHJ_Left = 0, GxHJ_Center = 1, GxHJ_Right = 2, GxHJ_Last = 3 };
enum EGxFontVJusts : uint32_t { GxVJ_Top = 0, GxVJ_Middle = 1, GxVJ_Bottom = 2, GxVJ_Last = 3 };

// Token kinds of the escape scanner.
enum EGxuFontToken : int32_t {
  GxuFontToken_Color = 0,
  GxuFontToken_Restore = 1,
  GxuFontToken_LineBreak = 2,
  GxuFontToken_Bar = 3,
  GxuFontToken_HyperlinkStart = 4,
  GxuFontToken_HyperlinkEnd = 5,
  GxuFontToken_Char = 6,
};

// One hyperlink on one line: x as fractions of the screen width, y of its height,
// relative to the string's origin; the link text points into the string's own copy.
struct GXUFONTHYPERLINKINFO {
  float top, left, bottom, right;
  const char* linkText;
  uint32_t linkLength;
};

// ---- module
// Creates the FreeType library and reads the window size. Paired with GxuFontDestroy.
void GxuFontInitialize();
// Frees every font, string, batch and pool; the module can be initialised again.
void GxuFontDestroy();
// Reads the device's window rectangle (0 x 0 counts as 640 x 480); a new size resets
// every font and rebuilds every string.
void GxuFontWindowSizeChanged();
// The screen size in pixels the module works with.
uint32_t GxuFontScreenWidth();
uint32_t GxuFontScreenHeight();

// ---- fonts
// 0 with *out null when the file cannot be read, FreeType refuses it, it has no
// Unicode map, or the face refuses the pixel size. Height must lie in (0, 1).
int32_t GxuFontCreateFont(const char* fileName, float fontHeight, CGxFont** out, uint32_t fontFlags);
void GxuFontDestroyFont(CGxFont** font);
const char* GxuFontGetFontName(CGxFont* font);
uint32_t GxuFontGetFontFlags(CGxFont* font);
float GxuFontGetFixedSizeHeight(CGxFont* font);

// ---- strings
int32_t GxuFontCreateString(CGxFont* font, const char* text, float fontHeight, const NQuorrel::C3Vector* position,
                            float blockWidth, float blockHeight, float lineSpacing, CGxString** out,
                            uint32_t vertJustification, uint32_t horzJustification, uint32_t flags,
                            const NQuorrel::CImVector* colour);
void GxuFontDestroyString(CGxString** string);
CGxString* GxuFontCopyString(const CGxString* source);
int32_t GxuFontSetStringColor(CGxString* string, const NQuorrel::CImVector* colour);
void GxuFontSetStringShadow(CGxString* string, const NQuorrel::CImVector* shadowColour,
                            const NQuorrel::C2Vector* offset);
int32_t GxuFontSetStringPosition(CGxString* string, const NQuorrel::C3Vector* position);
// -1 for a null string; else 0 (faded to nothing or unchanged), 1 (the fade ran
// to the end of the text) or 2 (nothing to fade, or a negative argument).
int32_t GxuFontSetAlphaGradient(CGxString* string, int32_t startChar, int32_t length);
uint32_t GxuFontGetHyperlinks(const CGxString* string, const GXUFONTHYPERLINKINFO** out);
float GxuFontGetStringHeight(const CGxString* string);
int32_t GxuFontStringHeight(const CGxString* string, float* height);
int32_t GxuFontStringWidth(const CGxString* string, float* width);

// ---- drawing
void GxuFontRenderString(CGxString* string);
void GxuFontRenderStringWorld(CGxString* string, const NQuorrel::C44Matrix* world);
int32_t GxuFontRenderText(CGxFont* font, const char* text, float fontHeight, const NQuorrel::C3Vector* position,
                          const NQuorrel::CImVector* colour, float blockWidth, float blockHeight,
                          uint32_t vertJustification, uint32_t horzJustification, uint32_t flags, float lineSpacing);

// ---- batches
CGxStringBatch* GxuFontCreateBatch();
int32_t GxuFontAddToBatch(CGxStringBatch* batch, CGxString* string);
int32_t GxuFontRemoveFromBatch(CGxString* string);
int32_t GxuFontRenderBatch(CGxStringBatch* batch);
int32_t GxuFontClearBatch(CGxStringBatch* batch);
int32_t GxuFontDestroyBatch(CGxStringBatch* batch);
int32_t GxuFontAddToGlobalBatch(CGxString* string);
// Draws the global batch, then empties it.
void GxuFontRenderGlobalBatch();

// ---- measuring (widths are fractions of the screen width)
void GxuFontGetTextExtent(CGxFont* font, const char* text, uint32_t length, float fontHeight, float* extent,
                          float unused, uint32_t flags);
void GxuFontWordWrap(CGxFont* font, const char* text, float fontHeight, float maxWidth, uint32_t* lineBytes,
                     float* lineWidth, const char** nextLine, float unused, uint32_t flags);
uint32_t GxuFontGetMaxCharsWithinWidth(CGxFont* font, const char* text, float fontHeight, float maxWidth,
                                       uint32_t length, float* width, float unused, uint32_t flags);
uint32_t GxuFontGetMaxCharsWithinWidthR(CGxFont* font, const char* text, float fontHeight, float maxWidth,
                                        uint32_t length, float* width, float unused, uint32_t flags);
float GxuFontGetWrappedTextHeight(CGxFont* font, const char* text, float fontHeight, float maxWidth, float lineSpacing,
                                  uint32_t flags);
// The number of lines (may exceed maxOffsets); the first maxOffsets line starts
// are written.
uint32_t GxuFontGetLineOffsets(CGxFont* font, const char* text, uint32_t length, float fontHeight, float maxWidth,
                               uint32_t* offsets, uint32_t maxOffsets, float unused, uint32_t flags);

// ---- escapes (texts are UTF-8 with "|c", "|r", "|n", "||", "|H...|h", "|h")
// The token at the start of text, never longer than bytesLeft: an escape cut by
// the limit is an ordinary bar. text must be non-empty.
int32_t GxuFontScanToken(const char* text, uint32_t* tokenLength, NQuorrel::CImVector* colour, uint32_t flags,
                         int32_t* codePoint, uint32_t bytesLeft);
// Copies the first sourceLength bytes of source into buffer without the escapes
// whose flag bits are in removeMask. A null source gives "".
const char* GxuFontRemoveEscapes(const char* source, uint32_t sourceLength, uint32_t removeMask, char* buffer,
                                 uint32_t bufferSize);
bool GxuFontGetTrailingColor(const char* text, uint32_t length, NQuorrel::CImVector* colour);
// False when buffer is null or bufferSize <= 10.
bool GxuFontWriteColorCode(char* buffer, uint32_t bufferSize, const NQuorrel::CImVector* colour);
