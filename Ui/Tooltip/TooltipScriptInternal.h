// Helpers the tooltip's script-method files share. Not for other folders.
// Main thread only.
#pragma once

#include "FrameScript.h"
#include "Tooltip.h"

// The live frame behind argument index, or null for anything else.
CSimpleFrame* TooltipScriptFrameArg(lua_State* L, int index);
// Pushes 1 or nil.
void TooltipScriptPushFlag(lua_State* L, bool on);
// Reads r, g, b [, a] from index when it holds a number (non-numbers count as 0,
// alpha defaults to 1; components below 0 give 0); returns the index after them,
// or index unchanged when no colour is there.
int TooltipScriptColorArgs(lua_State* L, int index, CImVector* color);
// Sets the shown flag and shows.
void TooltipScriptShow(CGTooltip* tooltip);
