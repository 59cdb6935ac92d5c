/*
 * Carries values between Lua arguments and the widgets. Lengths and number arguments go through
 * the regionscript helpers, so they follow the same rules as the regions' own script methods.
 * Colours are packed into one word and unpacked again, and handlers are compiled from XML and
 * later run with a value.
 */
#include "WidgetScript.h"

#include "CSimpleRegionScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptObject.h"
#include "SStr.h"
#include "XMLTree.h"

float WidgetScript_ToLayout(double v) { return regionscript::ToLayout(v); }
double WidgetScript_ToScript(float v) { return regionscript::ToScript(v); }

namespace {

// Components are limited to 0..1 first (NaN and values below 0 give 0).
uint32_t Component(double v) {
  // The negated test also catches NaN, which must not reach the integer conversion below.
  if (!(v > 0.0)) return 0;
  if (v >= 1.0) return 255;
  // Adding a half rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
  return uint32_t(v * 255.0 + 0.5);
}

}  // namespace

uint32_t WidgetScript_ToColor(lua_State* L, int index) {
  auto arg = [&](int i) { return FrameScriptApi_IsNumber(L, index + i) ? FrameScriptApi_ToNumber(L, index + i) : 0.0; };
  uint32_t r = Component(arg(0));
  uint32_t g = Component(arg(1));
  uint32_t b = Component(arg(2));
  // A missing alpha means opaque, whereas a missing colour component counts as 0.
  uint32_t a = FrameScriptApi_IsNumber(L, index + 3) ? Component(FrameScriptApi_ToNumber(L, index + 3)) : 255;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

void WidgetScript_PushColor(lua_State* L, uint32_t color) {
  FrameScriptApi_PushNumber(L, ((color >> 16) & 0xFF) / 255.0);
  FrameScriptApi_PushNumber(L, ((color >> 8) & 0xFF) / 255.0);
  FrameScriptApi_PushNumber(L, (color & 0xFF) / 255.0);
  FrameScriptApi_PushNumber(L, (color >> 24) / 255.0);
}

bool WidgetScript_LoadHandler(const XMLNode* child, const char* element, const char* chunk, int32_t& field,
                              const char* frameName) {
  // False tells the caller that the element is a different one, so it can try its next handler.
  if (SStrCmpI(child->m_name, element, SSTR_UNBOUNDED) != 0) return false;
  char name[1024];
  SStrPrintf(name, sizeof(name), "%s:%s", frameName ? frameName : "", chunk);
  FrameScript_Object::SetScriptHandler(field, child->m_body, name);
  return true;
}

void WidgetScript_RunValueHandler(int32_t handler, FrameScript_Object* object, double value) {
  // Zero means that no handler is set.
  if (handler) FrameScript_Execute(handler, object, "%f", value);
}

double WidgetScript_Number(lua_State* L, int index, const char* usage) { return regionscript::Number(L, index, usage); }
