// Font-string regions: one font, a UTF-8 text with the text system's escapes,
// justification inside the rectangle, line spacing, an optional shadow and alpha
// gradient. The text is laid out into a text block when the text, the font or the
// rectangle's size changes; a pure move only repositions it. Scriptable
// ("FontString" objects) and read from the "FontString" elements of a frame's
// layers. Lengths are in the string's own layout units (before its layout scale).
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Base/RCString.h"
#include "CSimpleRegion.h"
#include "FrameScriptObject.h"
#include "Quorrel/C2Vector.h"

typedef struct HTEXTFONT__* HTEXTFONT;

class CSimpleFontString : public FrameScript_Object, public CSimpleRegion {
public:
  // Flag word: justification bits, the shadow, a height that follows the font; the
  // other bits go to the text system unchanged.
  enum : uint32_t {
    FLAG_JUSTIFY_H = 0x7,
    FLAG_JUSTIFY_V = 0x38,
    FLAG_SHADOW = 0x100,
    FLAG_FONT_HEIGHT = 0x200,
    FLAG_SINGLE_COLOR = 0x400,
    FLAG_WRAP_ON_SPACES = 0x1000,
    FLAG_NO_NEWLINES = 0x4000,
    FLAG_DEFAULT = 0x292
  };
  static const FrameScript_Class s_class;
  static FrameScript_MethodTable s_methods;

  CSimpleFontString(CSimpleFrame* frame, uint32_t drawlayer, bool show);
  ~CSimpleFontString() override;

  const char* GetName() override { return m_name; }
  const char* GetLayoutName() override { return m_name; }
  int FindScriptMethod(lua_State* L, const char* name) override;
  const FrameScript_Class* GetScriptClass() const override { return &s_class; }

  void OnRectChanged(const CRect& newRect) override;
  void LoadXML(const XMLNode* node, CStatus* status) override;
  void SetLayoutScale(float scale, bool force) override;
  float GetWidth() override;
  float GetHeight() override;
  CLayoutFrame* GetLayoutFrameByName(const char* name) override;
  void OnFrameAlphaChanged(bool force) override;
  void AddToBatch(CRenderBatch* batch) override;
  void ClearName() override { SetName(nullptr, 0); }

  bool SetName(const char* name, uint32_t context);
  // A null name or a zero height leaves the string without a font. Font flags:
  // 1 outline, 2 monochrome, 5 thick outline.
  void SetFont(const char* fontName, float height, uint32_t fontFlags);
  // A height that is not above 0 is ignored (script methods refuse it first).
  void SetTextHeight(float height);
  // A fixed buffer: texts are cut to size - 1 bytes (at a character boundary).
  // Negative sizes are ignored; a text held is kept within the new size.
  void SetByteCapacity(int32_t size);
  // Without a font the text is kept and laid out once a font is set.
  void SetText(const char* text);
  const char* GetText() const { return m_text; }
  void SetSpacing(float spacing);
  void SetShadow(const CImVector& color, const NQuorrel::C2Vector& offset);
  void ClearShadow();
  bool SetAlphaGradient(int32_t start, int32_t length);
  void SetTextOffset(float x, float y);
  void SetJustifyH(uint32_t value);
  void SetJustifyV(uint32_t value);
  // Replaces the whole flag word (lays out again when it changed).
  void SetFlags(uint32_t flags);
  float GetStringWidth();
  float GetTextHeight();
  // Measures with this string's font (fatal without one); length 0: the whole text.
  float GetTextWidth(const char* text, uint32_t length);
  uint32_t GetLineStarts(const char* text, float width, uint32_t* offsets, uint32_t count);
  // The width of the first length bytes of text; 0 without a font or for length 0.
  float GetSubstringWidth(const char* text, uint32_t length);
  // The number of lines text breaks into at width (may exceed capacity); the first
  // capacity line starts are written. 0 without a font and for an empty text.
  uint32_t BreakLines(const char* text, float width, uint32_t* offsets, uint32_t capacity);
  uint32_t GetFitCount(const char* text, uint32_t length, float width);
  uint32_t GetFitCountFromEnd(const char* text, uint32_t length, float width);
  // Lays the text out in rect (the current rectangle when null: nothing when that
  // is not valid).
  void LayoutString(const CRect* rect);

  static void RegisterScriptMethods();
  static void UnregisterScriptMethods();

  char* m_name = nullptr;
  uint32_t m_nameContext = 0;
  HTEXTFONT m_font = nullptr;
  float m_height = 0.0f;
  int32_t m_byteCapacity = 0;
  uint32_t m_textCapacity = 0;
  char* m_text = nullptr;
  float m_spacing = 0.0f;
  HTEXTBLOCK m_string = nullptr;
  float m_stringWidth = 0.0f;
  float m_textHeight = 0.0f;
  CImVector m_shadowColor = CImVector(0, 0, 0, 255);
  NQuorrel::C2Vector m_shadowOffset = NQuorrel::C2Vector(0.0f, 0.0f);
  NQuorrel::C2Vector m_textOffset = NQuorrel::C2Vector(0.0f, 0.0f);
  int32_t m_alphaGradientStart = -1;
  int32_t m_alphaGradientLength = 0;
  uint32_t m_flags = FLAG_DEFAULT;

private:
  void DropString();
  void ClearCaches() { m_stringWidth = m_textHeight = 0.0f; }
  void RelayoutIfLaidOut();
  void StoreText(const char* text);
  void ApplyShadow();
};

// The particle escape "|1A;B;": A after a word ending in a consonant, else B.
// Rewrites text in place when it holds one (text of at most 4,095 bytes + 1).
// Returns false when nothing was rewritten.
bool FontString_ResolveParticles(char* text, uint32_t textChars);

// A font string's settings carried between frames and font strings.
class CSimpleFontStringAttributes {
public:
  enum : uint32_t { DIRTY_FONT = 0x1, DIRTY_FLAGS = 0x2, DIRTY_COLOR = 0x4, DIRTY_SHADOW = 0x8, DIRTY_SPACING = 0x10 };
  CSimpleFontStringAttributes() = default;
  explicit CSimpleFontStringAttributes(const CSimpleFontStringAttributes* source);
  void Capture(const CSimpleFontString* fontString);
  void Merge(const CSimpleFontStringAttributes& other);
  void Apply(CSimpleFontString* fontString, bool force);
  void CopyDirtyBits(const CSimpleFontStringAttributes& other) { m_dirty = other.m_dirty; }

  uint32_t m_dirty = 0x1F;
  RCString m_fontName;
  float m_fontHeight = 0.0f;
  uint32_t m_fontFlags = 0;
  float m_spacing = 0.0f;
  uint32_t m_flags = CSimpleFontString::FLAG_DEFAULT;
  CImVector m_color = CImVector(255, 255, 255, 255);
  CImVector m_shadowColor = CImVector(0, 0, 0, 0);
  NQuorrel::C2Vector m_shadowOffset = NQuorrel::C2Vector(0.0f, 0.0f);
};
