#include "WidgetScript.h"

#include "Base/ScreenUnits.h"
#include "FrameScriptApi.h"

float WidgetScript_ToLayout(double v) {
  return ScreenNormToDiagonalX(float(v) / (ScreenGetAspectCompensation() * 1024.0f));
}

double WidgetScript_ToScript(float v) { return ScreenDiagonalToNormX(ScreenGetAspectCompensation() * v * 1024.0f); }

namespace {

uint32_t Component(double v) {
  // NaN fails both comparisons and gives 0.
  if (!(v > 0.0)) return 0;
  if (v >= 1.0) return 255;
  return uint32_t(v * 255.0);
}

}  // namespace

uint32_t WidgetScript_ToColor(lua_State* L, int index) {
  for (int i = 0; i < 3; ++i) {
    if (!FrameScriptApi_IsNumber(L, index + i)) FrameScriptApi_Error(L, "Usage: SetColor(r, g, b [, a])");
  }
  uint32_t r = Component(FrameScriptApi_ToNumber(L, index));
  uint32_t g = Component(FrameScriptApi_ToNumber(L, index + 1));
  uint32_t b = Component(FrameScriptApi_ToNumber(L, index + 2));
  uint32_t a = FrameScriptApi_IsNumber(L, index + 3) ? Component(FrameScriptApi_ToNumber(L, index + 3)) : 255;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

void WidgetScript_PushColor(lua_State* L, uint32_t color) {
  FrameScriptApi_PushNumber(L, ((color >> 16) & 0xFF) / 255.0);
  FrameScriptApi_PushNumber(L, ((color >> 8) & 0xFF) / 255.0);
  FrameScriptApi_PushNumber(L, (color & 0xFF) / 255.0);
  FrameScriptApi_PushNumber(L, (color >> 24) / 255.0);
}
