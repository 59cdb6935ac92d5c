// Short-lived messages in a fixed number of text rows: the newest in the insertion
// row, older ones pushed away from it; a message stays for its hold time, then
// fades out, or stays until pushed out. Rows exist only with a font and a line
// height; at most kMaxRows rows, and at most kMaxPending messages wait for them.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "CSimpleFontString.h"
#include "CSimpleFrame.h"

class CSimpleMessageFrame : public CSimpleFrame {
public:
  static constexpr uint32_t kMaxRows = 1000;
  static constexpr uint32_t kMaxPending = 1000;
  static const FrameScript_Class s_class;

  struct MessageData {
    char* text;
    CImVector colour;
    float holdSeconds;
    uint32_t noFade;
  };
  // One row's line; rows trade lines as messages push each other along.
  struct LineNode {
    CImVector colour;
    CSimpleFontString* fontString;
    float holdSecondsLeft;
    float fadeSecondsLeft;
    uint8_t noFade;
    uint8_t isVisible;
  };
  struct Line {
    float x, y;
    LineNode* node;
  };

  explicit CSimpleMessageFrame(CSimpleFrame* parent) : CSimpleFrame(parent) {}
  ~CSimpleMessageFrame() override;
  const FrameScript_Class* GetScriptClass() const override { return &s_class; }
  int FindScriptMethod(lua_State* L, const char* name) override;
  void LoadXML(const XMLNode* node, CStatus* status) override;
  void RunOnUpdate(float elapsed) override;
  void OnRectChanged(const CRect& rect) override;
  virtual void AddMessage(const char* text, const CImVector& colour, float holdSeconds, bool noFade);
  static void RegisterScriptMethods();
  static void UnregisterScriptMethods();

  // Insets in frame units.
  void SetTextInsets(float left, float right, float top, float bottom);
  // 1: new messages at the bottom row, 0: at the top row.
  void SetInsertMode(uint32_t mode);
  void Clear();
  void SetMaxLetters(int32_t max) { m_maxLetters = max; }
  CSimpleFontStringAttributes& FontAttributes() { return m_fontAttributes; }

  uint32_t m_rows = 0;
  uint32_t m_numVisible = 0;
  float m_textArea[4] = {};    // bottom, left, top, right
  float m_textInsets[4] = {};  // bottom, left, top, right
  int32_t m_maxLetters = 0;
  CSimpleFontStringAttributes m_fontAttributes;
  float m_fadeDuration = 3.0f;
  uint32_t m_insertMode = 1;
  TSGrowableArray<MessageData> m_pending;
  TSGrowableArray<Line> m_lines;

private:
  void Relayout();
  void ShiftLines(uint32_t row);
  void HideLine(LineNode* node);
  void PlaceMessage(const MessageData& message);
  void Anchor(const Line& line);
};
