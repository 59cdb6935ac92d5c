// A frame with a draggable thumb that selects a number in a range, with an
// optional step; OnValueChanged runs with each new value.
#pragma once

#include <cstdint>

#include "CSimpleFrame.h"

class CSimpleTexture;

class CSimpleSlider : public CSimpleFrame {
public:
  enum : uint8_t { SLIDER_PLACE_THUMB = 0x1, SLIDER_RANGE = 0x2, SLIDER_VALUE = 0x4, SLIDER_DRAGGING = 0x8 };
  enum : uint32_t { SLIDER_HORIZONTAL = 0, SLIDER_VERTICAL = 1 };
  static const FrameScript_Class s_class;

  explicit CSimpleSlider(CSimpleFrame* parent);
  ~CSimpleSlider() override;
  const FrameScript_Class* GetScriptClass() const override { return &s_class; }
  int FindScriptMethod(lua_State* L, const char* name) override;
  void LoadXML(const XMLNode* node, CStatus* status) override;
  void LoadScripts(const XMLNode* node, CStatus* status) override;
  void RunOnHide() override;
  void RunOnUpdate(float elapsed) override;
  bool OnMouseMove(const CMouseEvent& e) override;
  void OnRectChanged(const CRect& rect) override;
  bool OnMouseDown(const CMouseEvent& e) override;
  bool OnMouseUp(const CMouseEvent& e) override;
  static void RegisterScriptMethods();
  static void UnregisterScriptMethods();

  // False, with nothing changed, when min is above max or either is not finite.
  bool SetMinMaxValues(float min, float max);
  // False, with nothing changed, for a negative or non-finite step.
  bool SetValueStep(float step);
  // Ignored before a range is set.
  void SetValue(float value);
  void SetOrientation(uint32_t orientation);
  void SetThumbTexture(CSimpleTexture* texture, int32_t drawLayer);
  float GetMaximum() const { return m_minimum + m_range; }

  uint8_t m_sliderFlags = 0;
  float m_minimum = 0.0f;
  float m_range = 0.0f;
  float m_value = 0.0f;
  float m_step = 0.0f;
  CSimpleTexture* m_thumb = nullptr;
  uint32_t m_orientation = SLIDER_VERTICAL;
  int32_t m_onValueChanged = 0;

private:
  void PlaceThumb();
  void ThumbSize(float* width, float* height) const;
};
