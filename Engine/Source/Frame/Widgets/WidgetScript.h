// What the widgets' script methods share: unit and colour conversions.
#pragma once

#include <cstdint>

struct lua_State;
class XMLNode;
class FrameScript_Object;

// Script units (a 1024-wide screen) to layout units and back.
float WidgetScript_ToLayout(double v);
double WidgetScript_ToScript(float v);
// The colour of arguments index (r), +1 (g), +2 (b) and an optional +3 (a, default
// 1), each limited to 0..1 (non-numbers, NaN and values below 0 give 0), as
// 0xAARRGGBB with each component v as v * 255 + 0.5 truncated.
uint32_t WidgetScript_ToColor(lua_State* L, int index);
// The colour as the four components 0..1.
void WidgetScript_PushColor(lua_State* L, uint32_t color);

// When child is the Scripts element called element (any case): compiles its body
// into field under the chunk name "<frameName>:<chunk>" and answers true.
bool WidgetScript_LoadHandler(const XMLNode* child, const char* element, const char* chunk, int32_t& field,
                              const char* frameName);
// Runs a handler (when set) with arg1 = value ("%f").
void WidgetScript_RunValueHandler(int32_t handler, FrameScript_Object* object, double value);
// A number argument (NaN passes) or the usage error.
double WidgetScript_Number(lua_State* L, int index, const char* usage);
