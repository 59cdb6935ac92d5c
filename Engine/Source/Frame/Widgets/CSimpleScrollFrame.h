// A viewport onto one other frame, its scroll child: the child hangs by its
// top-left corner from the scroll frame's with the scroll offsets and is drawn
// clipped to the scroll frame. The ranges say how far the child's content reaches
// beyond the frame; scripts read them and set the offsets.
#pragma once

#include <cstdint>

#include "CSimpleFrame.h"

class CSimpleScrollFrame : public CSimpleFrame {
public:
  static const FrameScript_Class s_class;

  explicit CSimpleScrollFrame(CSimpleFrame* parent);
  ~CSimpleScrollFrame() override;
  const FrameScript_Class* GetScriptClass() const override { return &s_class; }
  int FindScriptMethod(lua_State* L, const char* name) override;
  void LoadXML(const XMLNode* node, CStatus* status) override;
  void LoadScripts(const XMLNode* node, CStatus* status) override;
  void RunOnUpdate(float elapsed) override;
  void RunOnSizeChanged(float width, float height) override;
  void BuildLayerBatch(CRenderBatch* batch, uint32_t layer) override;
  static void RegisterScriptMethods();
  static void UnregisterScriptMethods();

  void SetScrollChild(CSimpleFrame* child);
  // Offsets in layout units.
  void SetHorizontalScroll(float offset);
  void SetVerticalScroll(float offset);
  void UpdateScrollRange(float width, float height);

  uint32_t m_updateScrollChildRect = 0;
  CSimpleFrame* m_scrollChild = nullptr;
  float m_horizontalScrollRange = 0.0f;
  float m_verticalScrollRange = 0.0f;
  float m_horizontalScroll = 0.0f;
  float m_verticalScroll = 0.0f;
  int32_t m_onHorizontalScroll = 0;
  int32_t m_onVerticalScroll = 0;
  int32_t m_onScrollRangeChanged = 0;

private:
  void AnchorChild();
  // Draws the child clipped to the frame: a viewport onto the frame's rectangle.
  static void RenderScrollChild(void* param);
};
