/*
 * Puts invisible buttons over the links of laid-out font strings and passes the mouse events on
 * them to script handlers. AddHyperlinkButtons reads the link rectangles from a string, takes a
 * button for each from the pool, and SetHyperlink copies the link data and places the button; an
 * event then goes from the button to its owner frame and on to the script. Buttons are anchored to
 * the string they cover, so a string must be laid out before they are added, and they must be
 * added again when it changes.
 */
#include "CSimpleHyperlinkedFrame.h"

#include <cstring>

#include "Base/ScreenUnits.h"
#include "CSimpleFontString.h"
#include "FrameScript.h"
#include "Gx/Font/GxuFont.h"
#include "SMem.h"
#include "Services/TextBlock/TextBlock.h"
#include "SimpleInputEvents.h"
#include "WidgetScript.h"
#include "XMLTree.h"

CSimpleHyperlinkedFrame::~CSimpleHyperlinkedFrame() {
  m_freeButtons.SetCount(0);
  FrameScript_Object::SetScriptHandler(m_onHyperlinkEnter, nullptr, nullptr);
  FrameScript_Object::SetScriptHandler(m_onHyperlinkLeave, nullptr, nullptr);
  FrameScript_Object::SetScriptHandler(m_onHyperlinkClick, nullptr, nullptr);
}

void CSimpleHyperlinkedFrame::LoadScripts(const XMLNode* node, CStatus* status) {
  CSimpleFrame::LoadScripts(node, status);
  for (const XMLNode* child = node->m_child; child; child = child->m_next) {
    // The chain stops at the first loader that accepts the child, so one XML element sets at most
    // one handler.
    WidgetScript_LoadHandler(child, "OnHyperlinkEnter", "OnHyperlinkEnter", m_onHyperlinkEnter, m_name) ||
        WidgetScript_LoadHandler(child, "OnHyperlinkLeave", "OnHyperlinkLeave", m_onHyperlinkLeave, m_name) ||
        WidgetScript_LoadHandler(child, "OnHyperlinkClick", "OnHyperlinkClick", m_onHyperlinkClick, m_name);
  }
}

void CSimpleHyperlinkedFrame::OnHyperlinkEnter(const char* link) {
  // The link goes in as an argument to a fixed format, so percent signs in the link data have no
  // effect.
  if (m_onHyperlinkEnter) FrameScript_Execute(m_onHyperlinkEnter, this, "%s", link);
}

void CSimpleHyperlinkedFrame::OnHyperlinkLeave(const char* link) {
  if (m_onHyperlinkLeave) FrameScript_Execute(m_onHyperlinkLeave, this, "%s", link);
}

void CSimpleHyperlinkedFrame::OnHyperlinkClick(const char* link, uint32_t mouseButton) {
  if (m_onHyperlinkClick) FrameScript_Execute(m_onHyperlinkClick, this, "%s%s", link, GetButtonName(mouseButton));
}

// Hands out the button that has been in the pool longest and moves the others down one place.
// m_buttonsMade counts only the buttons really created.
CSimpleHyperlinkButton* CSimpleHyperlinkedFrame::AcquireHyperlinkButton() {
  uint32_t n = m_freeButtons.Count();
  if (n) {
    CSimpleHyperlinkButton* button = m_freeButtons[0];
    for (uint32_t i = 1; i < n; ++i) m_freeButtons[i - 1] = m_freeButtons[i];
    m_freeButtons.SetCount(n - 1);
    return button;
  }
  ++m_buttonsMade;
  return new CSimpleHyperlinkButton(this);
}

void CSimpleHyperlinkedFrame::ReleaseHyperlinkButton(CSimpleHyperlinkButton* button) {
  button->SetHyperlink(nullptr, nullptr);
  *m_freeButtons.New() = button;
}

void CSimpleHyperlinkedFrame::AddHyperlinkButtons(CSimpleFontString* text,
                                                  TSGrowableArray<CSimpleHyperlinkButton*>& inUse) {
  if (!text || !text->m_string) return;
  CGxString* string = TextBlockGetStringPtr(text->m_string);
  const GXUFONTHYPERLINKINFO* links = nullptr;
  // The link records stay with the string and are only borrowed here, which is why SetHyperlink
  // copies the link text.
  uint32_t count = string ? GxuFontGetHyperlinks(string, &links) : 0;
  for (uint32_t i = 0; i < count; ++i) {
    CSimpleHyperlinkButton* button = AcquireHyperlinkButton();
    button->SetHyperlink(text, &links[i]);
    *inUse.New() = button;
  }
}

// The list is emptied as well, so a second call does nothing and no button enters the pool twice.
void CSimpleHyperlinkedFrame::ReleaseHyperlinkButtons(TSGrowableArray<CSimpleHyperlinkButton*>& inUse) {
  for (uint32_t i = 0; i < inUse.Count(); ++i) ReleaseHyperlinkButton(inUse[i]);
  inUse.SetCount(0);
}

CSimpleHyperlinkButton::~CSimpleHyperlinkButton() {
  if (m_link) SMemFree(m_link, __FILE__, __LINE__);
}

void CSimpleHyperlinkButton::SetHyperlink(CSimpleFontString* text, const GXUFONTHYPERLINKINFO* link) {
  // Hiding leaves m_link allocated: the next use resizes the same block, and the destructor frees
  // it.
  if (!text || !link) {
    m_shown = 0;
    Hide();
    return;
  }
  // The link text comes with a length, so one more byte is needed for the terminator that the
  // script call relies on.
  m_link = static_cast<char*>(SMemReAlloc(m_link, link->linkLength + 1, __FILE__, __LINE__));
  memcpy(m_link, link->linkText, link->linkLength);
  m_link[link->linkLength] = 0;
  float left, bottom, right, top;
  ScreenNormToDiagonal(link->left, link->bottom, &left, &bottom);
  ScreenNormToDiagonal(link->right, link->top, &right, &top);
  // Rectangles are divided by the layout scale because points and sizes are set in frame units: a
  // width of 0.3 at scale 1.5 is set as 0.2. A scale of zero counts as 1 to avoid dividing by
  // zero.
  float s = m_layoutScale != 0.0f ? m_layoutScale : 1.0f;
  ClearAllPoints(false);
  SetPoint(FRAMEPOINT_TOPLEFT, text, FRAMEPOINT_TOPLEFT, left / s, top / s, false);
  SetWidth((right - left) / s);
  SetHeight((top - bottom) / s);
  m_shown = 1;
  Show();
}

void CSimpleHyperlinkButton::OnEnter() {
  if (m_link) m_owner->OnHyperlinkEnter(m_link);
}

void CSimpleHyperlinkButton::OnLeave(bool) {
  if (m_link) m_owner->OnHyperlinkLeave(m_link);
}

void CSimpleHyperlinkButton::OnClick(uint32_t mouseButton, bool) {
  if (m_link) m_owner->OnHyperlinkClick(m_link, mouseButton);
}
