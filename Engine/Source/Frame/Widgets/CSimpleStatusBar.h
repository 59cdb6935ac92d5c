// A frame that shows a value within a range as a bar filling it from the left:
// the bar texture shows the same fraction of its image, cut rather than squeezed.
// Bars of the game interface derive from it and override SetValue and
// SetStatusBarColor.
#pragma once

#include <cstdint>

#include "CSimpleFrame.h"

class CSimpleTexture;

class CSimpleStatusBar : public CSimpleFrame {
public:
  enum : uint8_t { BAR_UPDATE_COORDS = 0x1, BAR_RANGE = 0x2, BAR_VALUE = 0x4 };
  static const FrameScript_Class s_class;

  explicit CSimpleStatusBar(CSimpleFrame* parent);
  ~CSimpleStatusBar() override;
  const FrameScript_Class* GetScriptClass() const override { return &s_class; }
  int FindScriptMethod(lua_State* L, const char* name) override;
  void LoadXML(const XMLNode* node, CStatus* status) override;
  void LoadScripts(const XMLNode* node, CStatus* status) override;
  void RunOnUpdate(float elapsed) override;
  static void RegisterScriptMethods();
  static void UnregisterScriptMethods();

  // Ignored before a range is set.
  virtual void SetValue(float value);
  virtual void SetStatusBarColor(uint32_t color);
  virtual float GetFillFraction();
  // False, with nothing changed, when min is above max or either is not finite.
  bool SetMinMaxValues(float min, float max);
  void SetStatusBarTexture(CSimpleTexture* texture, int32_t drawLayer);
  bool SetStatusBarTextureFile(const char* file, int32_t drawLayer);

  uint8_t m_barFlags = 0;
  float m_min = 0.0f;
  float m_max = 0.0f;
  float m_value = 0.0f;
  CSimpleTexture* m_barTexture = nullptr;
  int32_t m_onValueChanged = 0;
};
