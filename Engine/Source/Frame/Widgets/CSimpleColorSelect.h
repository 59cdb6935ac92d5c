// A colour picker: a colour wheel chooses hue and saturation, a value bar the
// brightness, two thumbs mark the choice. The colour is kept as hue, saturation
// and value; OnColorSelect runs with the RGB colour after every change.
#pragma once

#include <cstdint>

#include "CSimpleFrame.h"
#include "Quorrel/CImVector.h"

class CSimpleTexture;

class CSimpleColorSelect : public CSimpleFrame {
public:
  static const FrameScript_Class s_class;

  explicit CSimpleColorSelect(CSimpleFrame* parent);
  ~CSimpleColorSelect() override;
  const FrameScript_Class* GetScriptClass() const override { return &s_class; }
  int FindScriptMethod(lua_State* L, const char* name) override;
  void LoadXML(const XMLNode* node, CStatus* status) override;
  void LoadScripts(const XMLNode* node, CStatus* status) override;
  void RunOnHide() override;
  bool OnMouseMove(const CMouseEvent& e) override;
  bool OnMouseDown(const CMouseEvent& e) override;
  bool OnMouseUp(const CMouseEvent& e) override;
  static void RegisterScriptMethods();
  static void UnregisterScriptMethods();

  void SetColorWheelTexture(CSimpleTexture* texture);
  void SetColorWheelThumbTexture(CSimpleTexture* texture);
  void SetColorValueTexture(CSimpleTexture* texture);
  void SetColorValueThumbTexture(CSimpleTexture* texture);
  void SetColorHSV(float h, float s, float v);
  // Alpha is not used.
  void SetColorRGB(const CImVector& color);
  void GetColorRGB(float* r, float* g, float* b) const;

  uint8_t m_wheelDragging = 0;
  uint8_t m_valueDragging = 0;
  CSimpleTexture* m_wheelTexture = nullptr;
  CSimpleTexture* m_wheelThumb = nullptr;
  CSimpleTexture* m_valueTexture = nullptr;
  CSimpleTexture* m_valueThumb = nullptr;
  float m_hue = 0.0f;
  float m_saturation = 0.0f;
  float m_value = 1.0f;
  CImVector m_valueColor;
  int32_t m_onColorSelect = 0;

private:
  void UpdateColor();
  void UpdateValueTexture();
  void UpdateWheelThumb();
  void UpdateValueThumb();
};
