// What the widgets' script methods share: unit and colour conversions.
#pragma once

#include <cstdint>

struct lua_State;

// Script units (a 1024-wide screen) to layout units and back.
float WidgetScript_ToLayout(double v);
double WidgetScript_ToScript(float v);
// The colour of arguments index (r), +1 (g), +2 (b) and an optional +3 (a, default
// 1), each limited to 0..1 (NaN and values below 0 give 0), as 0xAARRGGBB.
// Raises "Usage: ..." when r, g or b is not a number.
uint32_t WidgetScript_ToColor(lua_State* L, int index);
// The colour as the four components 0..1.
void WidgetScript_PushColor(lua_State* L, uint32_t color);
