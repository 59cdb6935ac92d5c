// The edit box's layout: which part of the text is shown, the lines of a
// multi-line box, and the change flags consumed once per update.
#include "CSimpleEditBox.h"

void CSimpleEditBox::SetTextInsets(float left, float right, float top, float bottom) {
  m_textInsets[0] = bottom;
  m_textInsets[1] = left;
  m_textInsets[2] = top;
  m_textInsets[3] = right;
  LayoutText();
}

void CSimpleEditBox::LayoutText() { m_dirtyFlags |= DIRTY_TEXT | DIRTY_HIGHLIGHT | DIRTY_CURSOR; }

void CSimpleEditBox::OnRectChanged(const CRect& rect) {
  CSimpleFrame::OnRectChanged(rect);
  LayoutText();
}

void CSimpleEditBox::SetTextColor(uint32_t color) { m_textColor = color; }

void CSimpleEditBox::SetHighlightColor(uint32_t color) { m_highlightColor = color; }

void CSimpleEditBox::LoadFontStringXML(const XMLNode*, CStatus*) {}

void CSimpleEditBox::UpdateDirty() {
  uint32_t dirty = m_dirtyFlags;
  if (dirty & DIRTY_TEXT) {
    m_visiblePos = 0;
    m_visibleLen = m_textLength;
    m_lines.SetCount(2);
    m_lines[0] = 0;
    m_lines[1] = uint32_t(m_textLength);
  }
  m_dirtyFlags = 0;
  if (dirty & DIRTY_TEXT) RunEditHandler(EDIT_ONTEXTCHANGED);
}

void CSimpleEditBox::RunOnUpdate(float elapsed) {
  CSimpleFrame::RunOnUpdate(elapsed);
  UpdateDirty();
}

bool CSimpleEditBox::CharIndexAt(float, float, int32_t*) { return false; }
