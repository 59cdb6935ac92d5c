// The font module's front: module state, fonts, strings, batches and drawing.
#include "Gx/Font/GxuFont.h"

#include <cmath>

#include <freetype/ftmodapi.h>

#include "Gx/Font/CGxFont.h"
#include "Gx/Font/CGxString.h"
#include "Gx/Font/GxuFontInternal.h"
#include "Gx/GxApi/GxApi.h"
#include "SErr.h"

using NQuorrel::C2Vector;
using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CImVector;

FT_Library g_FTLibrary = nullptr;
uint32_t g_fontScreenWidth = 0;
uint32_t g_fontScreenHeight = 0;

namespace {
// FreeType keeps a pointer to this record, so it has to live as long as the library does.
FT_MemoryRec_ s_memory = {nullptr, GxuFontFTAlloc, GxuFontFTFree, GxuFontFTRealloc};
CGxRect s_windowRect;
CGxFont* s_fontHead = nullptr;
CGxFont* s_fontTail = nullptr;
// A string sits in at most one of the live list and the pool at a time, because both use the same
// m_listPrev and m_listNext links.
CGxString* s_liveStrings = nullptr;
CGxString* s_stringPool = nullptr;
CGxStringBatch* s_batchPool = nullptr;
CGxStringBatch* s_globalBatch = nullptr;

void ListPush(CGxString** head, CGxString* s) {
  s->m_listPrev = nullptr;
  s->m_listNext = *head;
  if (*head) (*head)->m_listPrev = s;
  *head = s;
}

// The head passed in must belong to the list that holds s: a first element has no predecessor, so
// it is *head that moves on to the next one.
void ListRemove(CGxString** head, CGxString* s) {
  (s->m_listPrev ? s->m_listPrev->m_listNext : *head) = s->m_listNext;
  if (s->m_listNext) s->m_listNext->m_listPrev = s->m_listPrev;
  s->m_listPrev = s->m_listNext = nullptr;
}

// The string returned is in no list. The caller either pushes it on the live list or hands it back
// through ReleaseToPool.
CGxString* TakeString() {
  if (CGxString* s = s_stringPool) {
    ListRemove(&s_stringPool, s);
    // A reused string starts as a new one would (its shadow and page mask included).
    s->ResetDefaults();
    return s;
  }
  return new CGxString;
}

// Expects s to be out of the live list already, since ListPush overwrites its links and would
// leave its old neighbours pointing at it.
void ReleaseToPool(CGxString* s) {
  s->Release();
  ListPush(&s_stringPool, s);
}

void FreeStringList(CGxString** head) {
  while (CGxString* s = *head) {
    ListRemove(head, s);
    delete s;
  }
}
}  // namespace

uint32_t GxuFontScreenWidth() { return g_fontScreenWidth; }
uint32_t GxuFontScreenHeight() { return g_fontScreenHeight; }

// Has to run before the first GxuFontCreateFont, which asserts that the library exists.
void GxuFontInitialize() {
  int32_t error = FT_New_Library(&s_memory, &g_FTLibrary);
  BRASK_ASSERT(!error);
  BRASK_ASSERT(g_FTLibrary);
  // FT_New_Library registers no modules by itself; without this call there would be no font driver
  // to open a face with.
  FT_Add_Default_Modules(g_FTLibrary);
  if (!s_globalBatch) s_globalBatch = new CGxStringBatch;
  // The stored rectangle is reset together with the sizes. One kept from an earlier run could
  // compare equal in GxuFontWindowSizeChanged, which would then return with both sizes still 0.
  s_windowRect = CGxRect();
  g_fontScreenWidth = g_fontScreenHeight = 0;
  GxuFontWindowSizeChanged();
}

// Live strings go before the fonts they point to through m_currentFace. The library goes last,
// because FT_Done_Library discards any face still open and a later FT_Done_Face on it would touch
// freed memory.
void GxuFontDestroy() {
  FreeStringList(&s_liveStrings);
  while (CGxFont* font = s_fontHead) {
    s_fontHead = font->m_next;
    delete font;
  }
  s_fontTail = nullptr;
  while (CGxStringBatch* batch = s_batchPool) {
    s_batchPool = batch->m_poolNext;
    delete batch;
  }
  delete s_globalBatch;
  s_globalBatch = nullptr;
  FreeStringList(&s_stringPool);
  GxuFontFreeLinePools();
  if (g_FTLibrary) FT_Done_Library(g_FTLibrary);
  g_FTLibrary = nullptr;
}

void GxuFontWindowSizeChanged() {
  CGxRect rect;
  GxDevWindowRect(&rect);
  // A window without width or height counts as 640 x 480, which keeps the screen size, a divisor
  // in GxuFontGetFixedSizeHeight, off zero.
  if (rect.maxX - rect.minX == 0.0f || rect.maxY - rect.minY == 0.0f) {
    rect.minY = 0.0f, rect.minX = 0.0f, rect.maxY = 480.0f, rect.maxX = 640.0f;
  }
  // Fonts are reset only when the rectangle changes; one that moves without changing size counts
  // as a change too.
  if (rect.minX == s_windowRect.minX && rect.minY == s_windowRect.minY && rect.maxX == s_windowRect.maxX &&
      rect.maxY == s_windowRect.maxY)
    return;
  s_windowRect = rect;
  g_fontScreenWidth = static_cast<uint32_t>(rect.maxX - rect.minX);
  g_fontScreenHeight = static_cast<uint32_t>(rect.maxY - rect.minY);
  for (CGxFont* font = s_fontHead; font; font = font->m_next) font->Reset();
}

// Returns 1 with the font in *out, or 0 with *out set to null when Initialize fails. The height is
// a fraction of the screen, above 0 and below 1.
int32_t GxuFontCreateFont(const char* name, float fontHeight, CGxFont** out, uint32_t fontFlags) {
  BRASK_ASSERT(name);
  BRASK_ASSERT(*name);
  BRASK_ASSERT((fontHeight < 1.0f) && (fontHeight > 0));
  BRASK_ASSERT(g_FTLibrary);
  CGxFont* font = new CGxFont;
  // Linked in before Initialize so that a failure can go through GxuFontDestroyFont, which unlinks
  // the font as well as deleting it.
  font->m_prev = s_fontTail;
  (s_fontTail ? s_fontTail->m_next : s_fontHead) = font;
  s_fontTail = font;
  // A thick outline implies an outline, so Initialize receives both bits.
  if (fontFlags & EGxFontFlags_ThickOutline) fontFlags |= EGxFontFlags_Outline;
  if (!font->Initialize(name, fontFlags, fontHeight)) {
    GxuFontDestroyFont(&font);
    *out = nullptr;
    return 0;
  }
  *out = font;
  return 1;
}

// Where the font has no neighbour on one side, the list's head or tail moves instead; removing the
// only font leaves both null. The caller's pointer is nulled as well.
void GxuFontDestroyFont(CGxFont** font) {
  if (!font || !*font) return;
  CGxFont* f = *font;
  (f->m_prev ? f->m_prev->m_next : s_fontHead) = f->m_next;
  (f->m_next ? f->m_next->m_prev : s_fontTail) = f->m_prev;
  delete f;
  *font = nullptr;
}

const char* GxuFontGetFontName(CGxFont* font) { return font ? font->GetFaceName() : nullptr; }
uint32_t GxuFontGetFontFlags(CGxFont* font) { return font ? font->m_styleFlags : 0; }

float GxuFontGetFixedSizeHeight(CGxFont* font) {
  BRASK_ASSERT(font);
  BRASK_ASSERT(font->m_cellHeight);
  BRASK_ASSERT(font->m_cellHeight <= (32 + (4 * 1)));
  // Pixels become a fraction of the screen height: 24 pixels on a screen 480 high give 0.05.
  return float(font->GetPixelSize()) / float(g_fontScreenHeight);
}

// A fontHeight of 0 is accepted only with the fixed-size flag, and both block sizes must be
// nonzero. The string stays in the live list until GxuFontDestroyString or GxuFontDestroy takes it
// out.
int32_t GxuFontCreateString(CGxFont* face, const char* text, float fontHeight, const C3Vector* position,
                            float blockWidth, float blockHeight, float lineSpacing, CGxString** out,
                            uint32_t vertJustification, uint32_t horzJustification, uint32_t flags,
                            const CImVector* colour) {
  BRASK_ASSERT(face);
  BRASK_ASSERT(text);
  BRASK_ASSERT(fontHeight || (flags & EGxStringFlags_FixedSize));
  BRASK_ASSERT(blockWidth);
  BRASK_ASSERT(blockHeight);
  BRASK_ASSERT(vertJustification < GxVJ_Last);
  BRASK_ASSERT(horzJustification < GxHJ_Last);
  // World-space strings and strings in outlined fonts get no drop shadow; the flag is removed
  // before Initialize sees it.
  if ((flags & EGxStringFlags_WorldSpace) || (face->m_styleFlags & (EGxFontFlags_Outline | EGxFontFlags_ThickOutline)))
    flags &= ~EGxStringFlags_DropShadow;
  CGxString* s = TakeString();
  ListPush(&s_liveStrings, s);
  s->Initialize(fontHeight, position, blockWidth, blockHeight, face, text, vertJustification, horzJustification,
                lineSpacing, flags, colour);
  *out = s;
  return 1;
}

// The object lives on in the pool and may come back from TakeString as a different string, so the
// caller's pointer is nulled and other copies of it must not be used.
void GxuFontDestroyString(CGxString** string) {
  if (!string || !*string) return;
  ListRemove(&s_liveStrings, *string);
  ReleaseToPool(*string);
  *string = nullptr;
}

// The copy is a live string of its own and needs its own GxuFontDestroyString call. A null source
// gives null.
CGxString* GxuFontCopyString(const CGxString* source) {
  if (!source) return nullptr;
  CGxString* copy = nullptr;
  GxuFontCreateString(source->m_currentFace, source->m_text, source->m_fontHeight, &source->m_position,
                      source->m_blockWidth, source->m_blockHeight, source->m_lineSpacing, &copy,
                      source->m_vertJustification, source->m_horzJustification, source->m_flags, &source->m_colour);
  return copy;
}

int32_t GxuFontSetStringColor(CGxString* string, const CImVector* colour) {
  BRASK_ASSERT(string);
  string->SetColor(colour);
  return 1;
}

void GxuFontSetStringShadow(CGxString* string, const CImVector* shadowColour, const C2Vector* offset) {
  if (!string || (string->m_flags & EGxStringFlags_WorldSpace)) return;
  CImVector c = *shadowColour;
  // Caps the shadow's alpha at the text's: text at 128 with a shadow at 255 gives a shadow of 128.
  // The colour passed in is left unchanged, as c is a copy.
  if (string->m_colour.a < c.a) c.a = string->m_colour.a;
  string->m_shadowColour = c;
  string->m_shadowOffset = *offset;
  string->m_flags |= EGxStringFlags_DropShadow;
  // With a colour gradient the string is rebuilt under the new shadow settings; without one,
  // shadow gradients left from before are simply discarded.
  if (string->m_flags & EGxStringFlags_ColorGradient)
    string->Rebuild();
  else
    string->m_shadowGradients.clear();
}

// The origin is recomputed only after the new position is stored, since it depends on it. A string
// in a batch also has its view matrices dropped; the text itself is not rebuilt.
int32_t GxuFontSetStringPosition(CGxString* string, const C3Vector* position) {
  BRASK_ASSERT(string);
  string->m_position = *position;
  string->ComputeOrigin();
  if (string->m_batchDesc) string->DropViewMatrices();
  return 1;
}

int32_t GxuFontSetAlphaGradient(CGxString* string, int32_t startChar, int32_t length) {
  return string ? string->SetGradient(startChar, length) : -1;
}

// Hands out a pointer into the string's own vector, not a copy, so it holds only until that vector
// changes or the string is destroyed. When the result is 0, *out is left untouched; test the count
// before using it.
uint32_t GxuFontGetHyperlinks(const CGxString* string, const GXUFONTHYPERLINKINFO** out) {
  if (!string || string->m_hyperlinks.empty() || !g_fontScreenWidth || !g_fontScreenHeight) return 0;
  *out = string->m_hyperlinks.data();
  return uint32_t(string->m_hyperlinks.size());
}

float GxuFontGetStringHeight(const CGxString* string) { return string ? string->m_textHeight : 0.0f; }

// Lets the caller tell a null string from a height of 0, which GxuFontGetStringHeight cannot: null
// returns 0 here and leaves *height as it was.
int32_t GxuFontStringHeight(const CGxString* string, float* height) {
  BRASK_ASSERT(height);
  if (!string) return 0;
  *height = string->m_textHeight;
  return 1;
}

// Reports the widest line of the laid-out text, not the block width the string was created with.
int32_t GxuFontStringWidth(const CGxString* string, float* width) {
  BRASK_ASSERT(width);
  if (!string) return 0;
  *width = string->m_widestLine;
  return 1;
}

void GxuFontRenderString(CGxString* string) {
  if (string) string->Render();
}

void GxuFontRenderStringWorld(CGxString* string, const C44Matrix* world) {
  if (!string || string->m_lines.empty()) return;
  string->CheckGeometry();
  // The matrix applies to Draw alone. The push and the pop must stay paired, so nothing between
  // them may return early.
  GxXformPushSet(GxXform_World, *world);
  string->Draw();
  GxXformPop(GxXform_World);
}

// Draws at once: the string is taken, laid out, rendered and pooled within the call, so it does
// not enter the live list and the caller has nothing to destroy. The next TakeString picks up this
// same object, as the pool hands out its newest entry first.
int32_t GxuFontRenderText(CGxFont* font, const char* text, float fontHeight, const C3Vector* position,
                          const CImVector* colour, float blockWidth, float blockHeight, uint32_t vertJustification,
                          uint32_t horzJustification, uint32_t flags, float lineSpacing) {
  BRASK_ASSERT(fontHeight || (flags & EGxStringFlags_FixedSize));
  BRASK_ASSERT(font);
  BRASK_ASSERT(text);
  CGxString* s = TakeString();
  s->Initialize(fontHeight, position, blockWidth, blockHeight, font, text, vertJustification, horzJustification,
                lineSpacing, flags, colour);
  s->Render();
  ReleaseToPool(s);
  return 1;
}

// The pool works as a stack, so the batch destroyed last is handed out first. GxuFontDestroyBatch
// cleared it on the way in, and its pool link is cut here.
CGxStringBatch* GxuFontCreateBatch() {
  if (CGxStringBatch* batch = s_batchPool) {
    s_batchPool = batch->m_poolNext;
    batch->m_poolNext = nullptr;
    return batch;
  }
  return new CGxStringBatch;
}

int32_t GxuFontAddToBatch(CGxStringBatch* batch, CGxString* string) {
  if (!batch || !string) return 0;
  batch->AddString(string);
  return 1;
}

// The string itself leads to the batch it is in, so the caller need not name one.
int32_t GxuFontRemoveFromBatch(CGxString* string) {
  if (!string) return 0;
  string->LeaveBatch();
  return 1;
}

int32_t GxuFontRenderBatch(CGxStringBatch* batch) {
  if (!batch) return 0;
  batch->Render();
  return 1;
}

int32_t GxuFontClearBatch(CGxStringBatch* batch) {
  if (!batch) return 0;
  batch->Clear();
  return 1;
}

// Cleared first so that its strings do not stay tied to a pooled batch. The caller's pointer is
// not nulled and must be dropped, because the next GxuFontCreateBatch returns this same object.
int32_t GxuFontDestroyBatch(CGxStringBatch* batch) {
  if (!batch) return 0;
  batch->Clear();
  batch->m_poolNext = s_batchPool;
  s_batchPool = batch;
  return 1;
}

// Returns 0 before GxuFontInitialize and after GxuFontDestroy, when there is no global batch.
int32_t GxuFontAddToGlobalBatch(CGxString* string) {
  if (!string || !s_globalBatch) return 0;
  s_globalBatch->AddString(string);
  return 1;
}

// The batch is emptied once drawn, so a string must be added again for each later render.
void GxuFontRenderGlobalBatch() {
  if (!s_globalBatch) return;
  s_globalBatch->Render();
  s_globalBatch->Clear();
}
