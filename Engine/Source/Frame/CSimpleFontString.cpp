// Font strings: font, text, layout into a text block, measures and the batch entry.
#include "CSimpleFontString.h"

#include <cmath>

#include "CRenderBatch.h"
#include "CSimpleFrame.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"
#include "SUni.h"
#include "Services/TextBlock/TextBlock.h"
#include "SimpleFrameRegistry.h"

using NQuorrel::C2Vector;
using NQuorrel::C3Vector;

const FrameScript_Class CSimpleFontString::s_class = {"FontString", &FrameScript_Object::s_class};
FrameScript_MethodTable CSimpleFontString::s_methods;

namespace {

// Written as a negated comparison so that a NaN difference counts as changed, as when two infinite
// coordinates are subtracted.
bool Changed(float a, float b) { return !(std::fabs(a - b) < 2.3841858e-7f); }

// Whether the text holds a colour escape ("|c", any case; "||" is a bar).
bool HasColorEscape(const char* text) {
  for (const char* p = text; *p; ++p) {
    if (*p != '|') continue;
    if (p[1] == '|') {
      ++p;
    } else if (p[1] == 'c' || p[1] == 'C') {
      return true;
    }
  }
  return false;
}

// The length of at most limit bytes of text that ends on a character boundary.
uint32_t CutAtCharacter(const char* text, uint32_t limit) {
  uint32_t n = SStrLen(text);
  if (n <= limit) return n;
  // Back off continuation bytes so a multi-byte character is never split.
  while (limit > 0 && (uint8_t(text[limit]) & 0xC0) == 0x80) --limit;
  return limit;
}

}  // namespace

CSimpleFontString::CSimpleFontString(CSimpleFrame* frame, uint32_t drawlayer, bool show)
    : CSimpleRegion(frame, drawlayer, show) {}

CSimpleFontString::~CSimpleFontString() {
  if (m_text) SMemFree(m_text, __FILE__, __LINE__, 0);
  m_text = nullptr;
  // Setting no font releases the laid-out string and the font handle. m_text is cleared beforehand
  // so that nothing on that path can read the freed text.
  SetFont(nullptr, 0.0f, 0);
  ClearName();
}

int CSimpleFontString::FindScriptMethod(lua_State* L, const char* name) {
  return FrameScript_PushObjectMethod(L, name, &s_methods);
}

// The old name is given up first, so after a false result (empty name, or refused by the registry)
// the string has no name. The name's memory is freed after both unregistering calls, which still
// read it, and m_nameContext must be the context it was registered under.
bool CSimpleFontString::SetName(const char* name, uint32_t context) {
  if (m_name) {
    UnregisterScriptObject(m_name);
    SimpleFrameRegistry_RemoveFontString(m_name, m_nameContext);
    SMemFree(m_name, __FILE__, __LINE__, 0);
    m_name = nullptr;
  }
  if (!name || !*name) return false;
  if (!SimpleFrameRegistry_AddFontString(name, this, context)) return false;
  m_name = SStrDup(name, __FILE__, __LINE__);
  m_nameContext = context;
  RegisterScriptObject(m_name);
  return true;
}

void CSimpleFontString::DropString() {
  if (m_string) HandleRelease(m_string);
  m_string = nullptr;
}

// Without a laid-out string there is nothing to refresh: the next LayoutString reads the current
// settings.
void CSimpleFontString::RelayoutIfLaidOut() {
  if (m_string) LayoutString(nullptr);
}

// An empty name or a zero height leaves the object without a font; the text is kept and is laid
// out once a font arrives.
void CSimpleFontString::SetFont(const char* fontName, float height, uint32_t fontFlags) {
  m_height = height;
  DropString();
  if (m_font) HandleRelease(m_font);
  m_font = nullptr;
  ClearCaches();
  OnRegionChanged();
  if (fontName && *fontName && height != 0.0f) {
    float s = m_layoutScale;
    // The font is made at the scaled height, while m_height stays in the frame's own units. With
    // scale 0.5 and height 0.02 it is asked for at 0.01; if FLAG_FONT_HEIGHT is set and the font
    // reports 0.011, m_height becomes 0.022.
    m_font = TextBlockGenerateFont(fontName, fontFlags, s * height);
    if (m_font && (m_flags & FLAG_FONT_HEIGHT)) m_height = TextBlockGetFontHeight(m_font) / s;
  }
  if (m_font && m_text && *m_text) {
    LayoutString(nullptr);
    // The natural size follows the font: a text kept while there was none, or a
    // new font, may need another rectangle.
    Resize(false);
  }
}

void CSimpleFontString::SetLayoutScale(float scale, bool force) {
  if (!force && !Changed(scale, m_layoutScale)) return;
  // Must precede SetFont, which multiplies the height by m_layoutScale.
  CLayoutFrame::SetLayoutScale(scale, force);
  if (!m_font) return;
  char name[128];
  // The name is copied because SetFont releases the font it belongs to before using the name.
  SStrCopy(name, TextBlockGetFontName(m_font), sizeof(name));
  SetFont(name, m_height, TextBlockGetFontFlags(m_font));
}

void CSimpleFontString::SetTextHeight(float height) {
  // The negated test also rejects NaN.
  if (!(height > 0.0f) || !std::isfinite(height)) return;
  if (!Changed(height, m_height)) return;
  ClearCaches();
  // The font handle stays and just the drawing height changes. With the flag cleared, a later
  // SetFont, for instance after a scale change, keeps the height it is given instead of reading
  // the font's.
  m_flags &= ~FLAG_FONT_HEIGHT;
  m_height = height;
  DropString();
  Resize(false);
}

// Sets a fixed buffer size for the text. Zero lifts the limit but keeps the present buffer, which
// StoreText goes on using until a longer text comes; negative sizes are ignored.
void CSimpleFontString::SetByteCapacity(int32_t size) {
  if (size == m_byteCapacity || size < 0) return;
  if (size != 0) {
    char* buffer = static_cast<char*>(SMemAlloc(uint32_t(size) + 1, __FILE__, __LINE__, 0));
    buffer[0] = '\0';
    // A text already held is kept as far as the new buffer takes it.
    if (m_text && *m_text) {
      // One byte less than the capacity is kept, as in StoreText: a size of 8 holds 7 bytes of
      // text.
      uint32_t n = CutAtCharacter(m_text, uint32_t(size - 1 > 0 ? size - 1 : 0));
      SStrCopy(buffer, m_text, n + 1);
    }
    if (m_text) SMemFree(m_text, __FILE__, __LINE__, 0);
    m_text = buffer;
    m_textCapacity = uint32_t(size);
  }
  m_byteCapacity = size;
}

// Copies text into m_text, reusing the buffer when it is large enough. With a byte capacity set,
// SetByteCapacity has already allocated the buffer, so the text is cut to fit. The text must not
// lie inside m_text, which may be freed before the copy.
void CSimpleFontString::StoreText(const char* text) {
  uint32_t n = SStrLen(text);
  if (m_byteCapacity) {
    n = CutAtCharacter(text, uint32_t(m_byteCapacity - 1));
  } else if (n > m_textCapacity || !m_text) {
    // Also a text that came out empty (its escapes resolved to nothing) needs a buffer.
    if (m_text) SMemFree(m_text, __FILE__, __LINE__, 0);
    m_text = static_cast<char*>(SMemAlloc(n + 1, __FILE__, __LINE__, 0));
    m_textCapacity = n;
  }
  SStrCopy(m_text, text, n + 1);
}

void CSimpleFontString::SetText(const char* text) {
  if (m_text) {
    // Compares with the stored text, after resolving and cutting, so a text altered by either is
    // processed again on each call.
    if (text && SStrCmp(text, m_text, SSTR_UNBOUNDED) == 0) return;
    m_text[0] = '\0';
  }
  ClearCaches();
  if (text && *text) {
    char resolved[4096];
    // Resolving works on a copy of at most 4095 bytes; when it returns false the full original is
    // stored instead.
    SStrCopy(resolved, text, sizeof(resolved));
    if (FontString_ResolveParticles(resolved, sizeof(resolved))) {
      StoreText(resolved);
    } else {
      StoreText(text);
    }
  }
  // The new string is not made here. It follows from OnRectChanged once the queued layout is
  // resolved, and until a string exists AddToBatch adds nothing.
  DropString();
  Resize(false);
}

void CSimpleFontString::SetSpacing(float spacing) {
  if (spacing == m_spacing) return;
  // Just the height cache is dropped, because the width measurement does not use the spacing.
  m_textHeight = 0.0f;
  m_spacing = spacing;
  RelayoutIfLaidOut();
}

void CSimpleFontString::SetShadow(const CImVector& color, const C2Vector& offset) {
  m_shadowColor = color;
  m_shadowOffset = offset;
  m_flags |= FLAG_SHADOW;
  RelayoutIfLaidOut();
}

void CSimpleFontString::ClearShadow() {
  // The colour and offset stay stored; only the flag decides whether LayoutString applies them.
  m_flags &= ~FLAG_SHADOW;
  RelayoutIfLaidOut();
}

// The values are stored in any case, and LayoutString applies them to later strings if start is
// not negative. While there is no string the answer is true for any values.
bool CSimpleFontString::SetAlphaGradient(int32_t start, int32_t length) {
  m_alphaGradientStart = start;
  m_alphaGradientLength = length;
  if (!m_string) return true;
  // The text system refuses a negative start or length and leaves the string as it was.
  TextBlockSetAlphaGradient(m_string, start, length);
  return start >= 0 && length >= 0;
}

void CSimpleFontString::SetTextOffset(float x, float y) {
  if (x == m_textOffset.x && y == m_textOffset.y) return;
  m_textOffset = C2Vector(x, y);
  CRect r;
  if (m_string && GetRect(&r)) {
    float s = m_layoutScale;
    // The offset moves the finished string without a new layout. It is in the frame's own units:
    // minx 0.30, scale 0.5 and x 0.02 give 0.31.
    C3Vector pos(r.minx + s * x, r.miny + s * y, 0.0f);
    TextBlockSetStringPos(m_string, &pos);
  }
}

void CSimpleFontString::SetFlags(uint32_t flags) {
  if (flags == m_flags) return;
  m_flags = flags;
  RelayoutIfLaidOut();
}

void CSimpleFontString::SetJustifyH(uint32_t value) {
  // Masking both sides keeps the other flags, and bits of value outside the field cannot leak into
  // them.
  SetFlags((m_flags & ~FLAG_JUSTIFY_H) | (value & FLAG_JUSTIFY_H));
}

void CSimpleFontString::SetJustifyV(uint32_t value) {
  SetFlags((m_flags & ~FLAG_JUSTIFY_V) | (value & FLAG_JUSTIFY_V));
}

// An explicit width of zero means unset, and the natural width of the text is used.
float CSimpleFontString::GetWidth() {
  float w = CLayoutFrame::GetWidth();
  return w != 0.0f ? w : GetStringWidth();
}

float CSimpleFontString::GetHeight() {
  float h = CLayoutFrame::GetHeight();
  return h != 0.0f ? h : GetTextHeight();
}

float CSimpleFontString::GetStringWidth() {
  // Zero marks an empty cache, so ClearCaches has to run when the text, font or height changes.
  if (m_stringWidth != 0.0f) return m_stringWidth;
  if (!m_font || !m_text || !*m_text) return 0.0f;
  float s = m_layoutScale, extent = 0.0f;
  TextBlockGetTextExtent(m_font, m_text, SStrLen(m_text), s * m_height, &extent, 0, m_flags);
  // Measured at the scaled height and converted back: with scale 0.5, an extent of 0.06 is a width
  // of 0.12.
  m_stringWidth = extent / s;
  return m_stringWidth;
}

float CSimpleFontString::GetTextHeight() {
  if (m_textHeight != 0.0f) return m_textHeight;
  if (!m_font || !m_text || !*m_text) return 0.0f;
  float s = m_layoutScale;
  // The text wraps at GetWidth, the explicit width or else the natural one, so the cached height
  // also depends on the width.
  float h = TextBlockGetWrappedTextHeight(m_font, m_text, s * m_height, s * GetWidth(), m_spacing, m_flags);
  m_textHeight = h / s;
  return m_textHeight;
}

// A length of 0 measures the whole text, and a font is required. GetSubstringWidth instead returns
// 0 for a length of 0 or a missing font.
float CSimpleFontString::GetTextWidth(const char* text, uint32_t length) {
  BRASK_VALIDATE(m_font, "m_font");
  float s = m_layoutScale, extent = 0.0f;
  TextBlockGetTextExtent(m_font, text, length ? length : SStrLen(text), s * m_height, &extent, 0, m_flags);
  return extent / s;
}

uint32_t CSimpleFontString::GetLineStarts(const char* text, float width, uint32_t* offsets, uint32_t count) {
  BRASK_VALIDATE(m_font, "m_font");
  float s = m_layoutScale;
  return TextBlockGetLineOffsets(m_font, text, s * m_height, s * width, offsets, count, 0, m_flags);
}

float CSimpleFontString::GetSubstringWidth(const char* text, uint32_t length) {
  if (!m_font || !text || !length) return 0.0f;
  float s = m_layoutScale, extent = 0.0f;
  TextBlockGetTextExtent(m_font, text, length, s * m_height, &extent, 0, m_flags);
  return extent / s;
}

// Does the same as GetLineStarts but returns 0 lines when there is no font or text, where
// GetLineStarts insists on a font.
uint32_t CSimpleFontString::BreakLines(const char* text, float width, uint32_t* offsets, uint32_t capacity) {
  if (!m_font || !text || !*text) return 0;
  float s = m_layoutScale;
  return TextBlockGetLineOffsets(m_font, text, s * m_height, s * width, offsets, capacity, 0, m_flags);
}

uint32_t CSimpleFontString::GetFitCount(const char* text, uint32_t length, float width) {
  BRASK_VALIDATE(m_font, "m_font");
  float s = m_layoutScale;
  return TextBlockGetMaxCharsWithinWidth(m_font, text, s * m_height, s * width, length ? length : SStrLen(text),
                                         nullptr, 0, m_flags);
}

uint32_t CSimpleFontString::GetFitCountFromEnd(const char* text, uint32_t length, float width) {
  BRASK_VALIDATE(m_font, "m_font");
  float s = m_layoutScale;
  return TextBlockGetMaxCharsWithinWidthR(m_font, text, s * m_height, s * width, length ? length : SStrLen(text),
                                          nullptr, 0, m_flags);
}

// Needs a laid-out string, so callers check m_string or have just made it.
void CSimpleFontString::ApplyShadow() {
  CImVector c = m_shadowColor;
  // The shadow fades with the frame: alpha 200 at frame alpha 128 gives 25600 / 255 = 100.
  c.a = uint8_t(uint32_t(c.a) * FrameAlpha() / 255u);
  float s = m_layoutScale;
  C2Vector offset(s * m_shadowOffset.x, s * m_shadowOffset.y);
  TextBlockSetShadow(m_string, &c, &offset);
}

// Rebuilds the string inside rect, or inside the current rectangle when rect is null. If that is
// undetermined, the existing string is left alone.
void CSimpleFontString::LayoutString(const CRect* rect) {
  CRect r;
  if (rect) {
    r = *rect;
  } else if (!GetRect(&r)) {
    return;
  }
  // Released before the conditions are tested, so an empty text or area ends with no string rather
  // than an outdated one.
  DropString();
  float s = m_layoutScale;
  float w = r.maxx - r.minx, h = r.maxy - r.miny;
  // The text system needs a font, a height and an area to lay out in.
  if (m_font && m_text && *m_text && w > 0.0f && h > 0.0f && m_height * s > 0.0f) {
    C3Vector pos(r.minx + s * m_textOffset.x, r.miny + s * m_textOffset.y, 0.0f);
    // The single-colour flag goes to this layout alone and is not stored in m_flags, since it
    // depends on the text.
    uint32_t flags = m_flags | (HasColorEscape(m_text) ? 0u : uint32_t(FLAG_SINGLE_COLOR));
    CImVector colour = m_colors.Count() ? m_colors[0] : CImVector(255, 255, 255, 255);
    m_string = TextBlockCreate(m_font, m_text, &colour, &pos, s * m_height, w, h, flags, 0, m_spacing);
    BRASK_VALIDATE(m_string, "m_string");
    if (m_flags & FLAG_SHADOW) ApplyShadow();
    // A negative start means no gradient.
    if (m_alphaGradientStart >= 0) TextBlockSetAlphaGradient(m_string, m_alphaGradientStart, m_alphaGradientLength);
  }
  OnRegionChanged();
}

void CSimpleFontString::OnRectChanged(const CRect& newRect) {
  // Saved before the base class handles the change, because the sizes are compared below.
  CRect old = m_rect;
  CLayoutFrame::OnRectChanged(newRect);
  // Line breaks depend on the size and not on the position, so a pure move keeps the layout. Going
  // from 0.10..0.30 to 0.15..0.35 leaves the width at 0.20 and just repositions the string.
  if (m_string && !Changed(old.maxx - old.minx, newRect.maxx - newRect.minx) &&
      !Changed(old.maxy - old.miny, newRect.maxy - newRect.miny)) {
    float s = m_layoutScale;
    C3Vector pos(newRect.minx + s * m_textOffset.x, newRect.miny + s * m_textOffset.y, 0.0f);
    TextBlockSetStringPos(m_string, &pos);
    return;
  }
  LayoutString(&newRect);
}

CLayoutFrame* CSimpleFontString::GetLayoutFrameByName(const char* name) {
  char expanded[1024];
  // The relativeTo names read by LoadXML pass through here, so they are expanded before the
  // lookup.
  ExpandParentName(name, expanded, sizeof(expanded));
  return CLayoutFrame::GetLayoutFrameByName(expanded);
}

void CSimpleFontString::OnFrameAlphaChanged(bool force) {
  CSimpleRegion::OnFrameAlphaChanged(force);
  if (!m_string) return;
  CImVector colour = m_colors.Count() == 1 ? m_colors[0] : CImVector(255, 255, 255, 255);
  TextBlockSetColor(m_string, &colour);
  // The shadow's alpha includes the frame's alpha, so it has to be computed again.
  if (m_flags & FLAG_SHADOW) ApplyShadow();
}

void CSimpleFontString::AddToBatch(CRenderBatch* batch) {
  // Without a laid-out string nothing is added and the batch's count stays as it was.
  if (m_font && m_text && *m_text && m_string) batch->AddString(TextBlockGetStringPtr(m_string));
}
