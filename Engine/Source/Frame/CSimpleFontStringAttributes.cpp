/*
 * Carries a font string's font, flags, color, shadow and spacing in a record that can be written
 * to other font strings. Capture fills the record and marks every group dirty, Merge takes over
 * the groups that differ in another record and marks those, and Apply calls the setters for the
 * marked groups, then clears the mask.
 */
#include "CSimpleFontString.h"
#include "SErr.h"
#include "Services/TextBlock/TextBlock.h"

CSimpleFontStringAttributes::CSimpleFontStringAttributes(const CSimpleFontStringAttributes* source) {
  if (source) Merge(*source);
  // Merge marks only what differs from the defaults; the full mask makes the first Apply write the
  // default values too.
  m_dirty = 0x1F;
}

void CSimpleFontStringAttributes::Capture(const CSimpleFontString* fontString) {
  m_fontName.Copy(fontString->m_font ? TextBlockGetFontName(fontString->m_font) : "");
  m_fontFlags = fontString->m_font ? TextBlockGetFontFlags(fontString->m_font) : 0;
  m_fontHeight = fontString->m_height;
  m_flags = fontString->m_flags;
  m_color = fontString->GetVertexColor();
  bool shadow = (fontString->m_flags & CSimpleFontString::FLAG_SHADOW) != 0;
  // A string without FLAG_SHADOW is stored with a zero offset, which Apply turns into ClearShadow.
  m_shadowColor = shadow ? fontString->m_shadowColor : CImVector(0, 0, 0, 0);
  m_shadowOffset = shadow ? fontString->m_shadowOffset : NQuorrel::C2Vector(0.0f, 0.0f);
  m_spacing = fontString->m_spacing;
  m_dirty = 0x1F;
}

void CSimpleFontStringAttributes::Merge(const CSimpleFontStringAttributes& o) {
  // Name, height and flags share one bit because SetFont takes all three together.
  if (m_fontName != o.m_fontName || m_fontHeight != o.m_fontHeight || m_fontFlags != o.m_fontFlags) {
    m_fontName.Assign(o.m_fontName);
    m_fontHeight = o.m_fontHeight;
    m_fontFlags = o.m_fontFlags;
    m_dirty |= DIRTY_FONT;
  }
  if (m_flags != o.m_flags) {
    m_flags = o.m_flags;
    m_dirty |= DIRTY_FLAGS;
  }
  if (m_color.r != o.m_color.r || m_color.g != o.m_color.g || m_color.b != o.m_color.b || m_color.a != o.m_color.a) {
    m_color = o.m_color;
    m_dirty |= DIRTY_COLOR;
  }
  const CImVector& a = m_shadowColor;
  const CImVector& b = o.m_shadowColor;
  if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a || m_shadowOffset.x != o.m_shadowOffset.x ||
      m_shadowOffset.y != o.m_shadowOffset.y) {
    m_shadowColor = o.m_shadowColor;
    m_shadowOffset = o.m_shadowOffset;
    m_dirty |= DIRTY_SHADOW;
  }
  if (m_spacing != o.m_spacing) {
    m_spacing = o.m_spacing;
    // Bits are added, not replaced, so several merges before one Apply add up: a font change, then
    // a spacing change, leave 0x11.
    m_dirty |= DIRTY_SPACING;
  }
}

void CSimpleFontStringAttributes::Apply(CSimpleFontString* fontString, bool force) {
  BRASK_VALIDATE(fontString, "string");
  if (force) m_dirty = 0x1F;
  if (m_dirty & DIRTY_FONT) fontString->SetFont(m_fontName.GetString(), m_fontHeight, m_fontFlags);
  // SetFlags replaces the whole word, FLAG_SHADOW included, so it comes before the shadow step.
  if (m_dirty & DIRTY_FLAGS) fontString->SetFlags(m_flags);
  if (m_dirty & DIRTY_COLOR) fontString->SetVertexColor(m_color);
  if (m_dirty & DIRTY_SHADOW) {
    if (m_shadowOffset.x != 0.0f || m_shadowOffset.y != 0.0f) {
      fontString->SetShadow(m_shadowColor, m_shadowOffset);
    } else {
      fontString->ClearShadow();
    }
  }
  if (m_dirty & DIRTY_SPACING) fontString->SetSpacing(m_spacing);
  m_dirty = 0;
}
