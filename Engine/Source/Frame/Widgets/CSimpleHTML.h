// A small subset of HTML: headings, paragraphs with alignment, line breaks, links
// and images, laid out top to bottom in the frame's width, in the look of four
// font-string templates (body text and three heading levels). Text that is not an
// HTML document is shown as it stands. A link whose address holds a bar is shown
// as plain text: addresses from other players could otherwise forge links. For
// the same reason images and the "file" page come from the interface folder only.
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

  // 1 when the text was read as an HTML document, 0 when shown as plain text or
  // refused (a text arriving while the content is built or destroyed: a handler
  // run by a hiding or shown button). Problems go to status (SharedStatus when null).
  int SetText(const char* text, CStatus* status);
  // The collector of callers that give no status: nothing reads it, so it is
  // emptied before each use instead of growing with every text.
  static CStatus* SharedStatus();
  void ClearContent();
  void SetTextColor(const CImVector& colour);

  TSGrowableArray<CSimpleRegion*> m_regions;
  CLayoutFrame* m_lastTextRegion = nullptr;
  float m_nextOffsetY = 0.0f;
  CSimpleFontStringAttributes m_fonts[4];
  TSGrowableArray<CSimpleHyperlinkButton*> m_activeButtons;
  uint32_t m_building = 0;

private:
  int Build(const char* text, CStatus* status);
  void AddTextRegion(const char* text, CSimpleFontStringAttributes& attributes);
  void AddParagraph(const XMLNode* node, uint32_t font, CStatus* status);
  void AddImage(const XMLNode* node);
};
