// Chat-style logs: the last maxLines messages in a ring, as many shown as fit,
// stacked upward from the current line at the bottom; scrolling by lines and
// pages; lines fading some seconds after they appeared while the view is at the
// newest message; colours changed by message id; hyperlink buttons over the links
// of the shown lines. At most kMaxLines messages are kept.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "CSimpleFontString.h"
#include "CSimpleHyperlinkedFrame.h"

class CSimpleMessageScrollFrame : public CSimpleHyperlinkedFrame {
public:
  static constexpr int32_t kMaxLines = 65535;
  static const FrameScript_Class s_class;

  struct Line {
    char* text = nullptr;
    CSimpleFontStringAttributes attributes;
    uint32_t visible = 0;
    float displaySecondsLeft = 0.0f;
    float fadeSecondsLeft = 0.0f;
    int32_t id = 0;
  };
  struct DisplayNode {
    CSimpleFontString* fontString = nullptr;
    Line* line = nullptr;
    CSimpleFontStringAttributes attributes;
  };

  // maxLines is limited to 1..kMaxLines.
  CSimpleMessageScrollFrame(CSimpleFrame* parent, int32_t maxLines);
  ~CSimpleMessageScrollFrame() override;
  const FrameScript_Class* GetScriptClass() const override { return &s_class; }
  int FindScriptMethod(lua_State* L, const char* name) override;
  void LoadXML(const XMLNode* node, CStatus* status) override;
  void LoadScripts(const XMLNode* node, CStatus* status) override;
  void RunOnUpdate(float elapsed) override;
  void OnRectChanged(const CRect& rect) override;
  static void RegisterScriptMethods();
  static void UnregisterScriptMethods();

  void AddMessage(const char* text, const CSimpleFontStringAttributes* attributes, int32_t id);
  // The number of messages added; the caller's text is never written.
  int32_t AddWrappedMessage(const char* text, const CSimpleFontStringAttributes* attributes, int32_t id);
  bool ScrollUp();
  bool ScrollDown();
  void PageUp();
  void PageDown();
  void ScrollToTop();
  void ScrollToBottom();
  void SetScrollFromBottom(int32_t offset);
  int32_t GetCurrentScroll() const;
  void UpdateColorByID(int32_t id, const CImVector& colour);
  void SetFontHeight(float height);
  void SetFont(const char* fontName, float height, uint32_t fontFlags);
  void SetMaxLines(int32_t lines);
  void SetMaxLetters(int32_t letters) { m_maxLetters = letters; }
  void SetTextInsets(float left, float right, float top, float bottom);
  void Clear();

  int32_t m_numLines = 0;
  int32_t m_maxLines = 1;
  int32_t m_lastLine = -1;
  int32_t m_currentLine = 0;
  int32_t m_numDisplayed = 0;
  uint32_t m_atTop = 0;
  uint32_t m_atBottom = 1;
  int32_t m_maxLetters = 0;
  CSimpleFontStringAttributes m_fontAttributes;
  uint32_t m_fade = 1;
  float m_fadeDuration = 3.0f;
  float m_displayDuration = 10.0f;
  float m_textArea[4] = {};    // bottom, left, top, right
  float m_textInsets[4] = {};  // bottom, left, top, right
  TSGrowableArray<Line*> m_lines;
  TSGrowableArray<DisplayNode*> m_displayNodes;
  TSGrowableArray<CSimpleHyperlinkButton*> m_activeButtons;
  int32_t m_onMessageScrollChanged = 0;

private:
  void RefreshDisplay(int32_t line);
  void SetDisplayNode(DisplayNode* node, Line* line, bool refresh);
  void WakeLine(Line* line);
  void ResetDisplayedLines();
  void UpdateHyperlinkButtons();
  void DestroyRows();
  void DestroyLines();
};
