// A small subset of HTML: headings, paragraphs with alignment, line breaks, links
// and images, laid out top to bottom in the frame's width, in the look of four
// font-string templates (body text and three heading levels). Text that is not an
// HTML document is shown as it stands. A link whose address holds a bar is shown
// as plain text: addresses from other players could otherwise forge links.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "CSimpleFontString.h"
#include "CSimpleHyperlinkedFrame.h"

class CStatus;

class CSimpleHTML : public CSimpleHyperlinkedFrame {
public:
  static const FrameScript_Class s_class;

  explicit CSimpleHTML(CSimpleFrame* parent) : CSimpleHyperlinkedFrame(parent) {}
  ~CSimpleHTML() override;
  const FrameScript_Class* GetScriptClass() const override { return &s_class; }
  int FindScriptMethod(lua_State* L, const char* name) override;
  void LoadXML(const XMLNode* node, CStatus* status) override;
  static void RegisterScriptMethods();
  static void UnregisterScriptMethods();

  // 1 when the text was read as an HTML document, 0 when shown as plain text.
  // Problems go to status (a shared collector when null).
  int SetText(const char* text, CStatus* status);
  void ClearContent();
  void SetTextColor(const CImVector& colour);

  TSGrowableArray<CSimpleRegion*> m_regions;
  CLayoutFrame* m_lastTextRegion = nullptr;
  float m_nextOffsetY = 0.0f;
  CSimpleFontStringAttributes m_fonts[4];
  TSGrowableArray<CSimpleHyperlinkButton*> m_activeButtons;

private:
  void AddTextRegion(const char* text, CSimpleFontStringAttributes& attributes);
  void AddParagraph(const XMLNode* node, uint32_t font, CStatus* status);
  void AddImage(const XMLNode* node);
};
