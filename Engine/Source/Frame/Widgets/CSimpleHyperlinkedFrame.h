// Frames whose font strings show hyperlinks ("|H" link data "|h" text "|h"): an
// invisible button over each link's text runs the frame's OnHyperlinkEnter,
// OnHyperlinkLeave and OnHyperlinkClick with the link data. The base of the simple
// HTML frame and the scrolling message frame, which decide when buttons are placed.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "CSimpleButton.h"

class CSimpleFontString;
struct GXUFONTHYPERLINKINFO;

class CSimpleHyperlinkButton;

class CSimpleHyperlinkedFrame : public CSimpleFrame {
public:
  explicit CSimpleHyperlinkedFrame(CSimpleFrame* parent) : CSimpleFrame(parent) {}
  ~CSimpleHyperlinkedFrame() override;
  void LoadScripts(const XMLNode* node, CStatus* status) override;
  virtual void OnHyperlinkEnter(const char* link);
  virtual void OnHyperlinkLeave(const char* link);
  virtual void OnHyperlinkClick(const char* link, uint32_t mouseButton);

  // A pooled button, or a new one (a child of this frame). Never null.
  CSimpleHyperlinkButton* AcquireHyperlinkButton();
  // Hides the button and returns it to the pool.
  void ReleaseHyperlinkButton(CSimpleHyperlinkButton* button);
  // Places a button over every hyperlink of the laid-out font string, appended to inUse.
  void AddHyperlinkButtons(CSimpleFontString* text, TSGrowableArray<CSimpleHyperlinkButton*>& inUse);
  void ReleaseHyperlinkButtons(TSGrowableArray<CSimpleHyperlinkButton*>& inUse);

  // The pool; the buttons are child frames, deleted with this frame.
  TSGrowableArray<CSimpleHyperlinkButton*> m_freeButtons;
  uint32_t m_buttonsMade = 0;
  int32_t m_onHyperlinkEnter = 0;
  int32_t m_onHyperlinkLeave = 0;
  int32_t m_onHyperlinkClick = 0;
};

class CSimpleHyperlinkButton : public CSimpleButton {
public:
  explicit CSimpleHyperlinkButton(CSimpleHyperlinkedFrame* parent) : CSimpleButton(parent), m_owner(parent) {}
  ~CSimpleHyperlinkButton() override;
  void OnEnter() override;
  void OnLeave(bool cancelDrag) override;
  void OnClick(uint32_t mouseButton, bool fromScript) override;
  // Over the link's rectangle of text and shown; null arguments hide the button.
  void SetHyperlink(CSimpleFontString* text, const GXUFONTHYPERLINKINFO* link);

  CSimpleHyperlinkedFrame* m_owner;
  char* m_link = nullptr;
};
