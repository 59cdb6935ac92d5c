// The screen, its resolutions, the pointer and the performance readings.
#include "ScriptResolutions.h"

#include <cstdio>

#include "BTPLArray.h"
#include "Base/ScreenUnits.h"
#include "CSimpleTop.h"
#include "ClientServices/ClientServices.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "FrameScriptApi.h"
#include "GameUI.h"
#include "GameUIScriptRows.h"
#include "Gx/CGxDevice/CGxDevice.h"
#include "Gx/CGxDeviceOpenGL/GxApiOpenGl.h"
#include "Gx/GxApi/GxApi.h"
#include "SStr.h"
#include "Services/PERF/Perf.h"
#include "World.h"

namespace {

// Fallback sizes, smallest first. Scripts address a size by its one-based place in the list, so
// with this list 3 means 1280x1024 and reordering the rows would change what a stored index
// selects.
const SCRIPTRESOLUTION kFixed[] = {{800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};

// A count of 0 means the list is not built yet. The builder falls back to four sizes when nothing
// else passes, so a built list never looks unbuilt.
struct RESOLUTIONS {
  SCRIPTRESOLUTION list[SCRIPT_RESOLUTIONS_MAX];
  uint32_t count;
};

RESOLUTIONS s_resolutions;

// gxResolution as width, one separator, height; false when missing or unreadable.
bool CurrentResolution(SCRIPTRESOLUTION* out) {
  CVar* var = CVar_Lookup("gxResolution");
  *out = {0, 0};
  if (!var) return false;
  char separator = 0;
  // A failed parse may already have written the width, as "1024x" does, so both fields go back to
  // 0 and half a size is never compared.
  if (!var->m_stringValue || sscanf(var->m_stringValue, "%d%c%d", &out->width, &separator, &out->height) != 3)
    *out = {0, 0};
  return true;
}

// The least value serves twice: as the answer without a device and as the floor with one. With a
// floor of 1024, a window 800 wide answers 1024 and one 1280 wide answers 1280.
int32_t WindowExtent(bool width, int32_t least) {
  if (!g_theGxDevicePtr) return least;
  CGxRect rect;
  g_theGxDevicePtr->WindowScreenRect(&rect);
  int32_t extent = int32_t(width ? rect.maxX - rect.minX : rect.maxY - rect.minY);
  return extent > least ? extent : least;
}

int Number(lua_State* L, double value) {
  FrameScriptApi_PushNumber(L, value);
  return 1;
}

}  // namespace

uint32_t ScriptResolutionsFromModes(bool widescreen, const CGxMonitorMode* modes, uint32_t count,
                                    SCRIPTRESOLUTION out[SCRIPT_RESOLUTIONS_MAX]) {
  uint32_t kept = 0;
  SCRIPTRESOLUTION last = {0, 0};
  // With widescreen off the loop never runs, so modes is not read and the fixed sizes follow.
  for (uint32_t i = 0; widescreen && i < count && kept < SCRIPT_RESOLUTIONS_MAX; ++i) {
    int32_t width = modes[i].m_size.x;
    int32_t height = modes[i].m_size.y;
    // Tested ahead of the ratio, which also keeps a height of 0 out of the division.
    if (width <= 799 || height <= 599) continue;
    float ratio = float(width) / float(height);
    // 1280x1024 gives 1.25 and 1920x1080 gives 1.7778, so both pass; 2560x1080 gives 2.37 and is
    // dropped.
    if (ratio < 1.248f || ratio > 1.7797778f) continue;
    // Only the last kept size is compared. Modes that differ in something other than size collapse
    // when they stand together, but 1024x768, 1280x1024, 1024x768 would keep all three.
    if (width == last.width && height == last.height) continue;
    last = {width, height};
    out[kept++] = last;
  }
  if (kept) return kept;
  for (const SCRIPTRESOLUTION& fixed : kFixed) out[kept++] = fixed;
  return kept;
}

const SCRIPTRESOLUTION* ScriptResolutions(uint32_t* count) {
  // "widescreen" is read only while the list is unbuilt; a later change to it shows only after
  // ScriptResolutionsReset.
  if (!s_resolutions.count) {
    CVar* widescreen = CVar_Lookup("widescreen");
    TSGrowableArray<CGxMonitorMode> modes;
    bool wide = widescreen && widescreen->m_intValue != 0;
    if (wide) GxMonitorModesGet(modes);
    s_resolutions.count = ScriptResolutionsFromModes(wide, modes.Ptr(), modes.Count(), s_resolutions.list);
  }
  *count = s_resolutions.count;
  return s_resolutions.list;
}

void ScriptResolutionsReset() { s_resolutions.count = 0; }

int Script_GetScreenWidth(lua_State* L) { return Number(L, WindowExtent(true, 1024)); }

int Script_GetScreenHeight(lua_State* L) { return Number(L, WindowExtent(false, 768)); }

int Script_GetScreenResolutions(lua_State* L) {
  uint32_t count = 0;
  const SCRIPTRESOLUTION* list = ScriptResolutions(&count);
  // Up to 64 strings go onto the script stack at once, so room is asked for first; without it the
  // script gets no values.
  if (!FrameScriptApi_CheckStack(L, int(count))) return 0;
  for (uint32_t i = 0; i < count; ++i) {
    char text[32];
    SStrPrintf(text, sizeof(text), "%dx%d", list[i].width, list[i].height);
    FrameScriptApi_PushString(L, text);
  }
  return int(count);
}

// Answers a one-based index, the same numbering Script_SetScreenResolution takes. A current size
// that is not in the list answers 1.
int Script_GetCurrentResolution(lua_State* L) {
  uint32_t count = 0;
  const SCRIPTRESOLUTION* list = ScriptResolutions(&count);
  SCRIPTRESOLUTION current;
  CurrentResolution(&current);
  for (uint32_t i = 0; i < count; ++i)
    if (list[i].width == current.width && list[i].height == current.height) return Number(L, i + 1);
  return Number(L, 1);
}

// An index outside the list names no resolution: the call changes nothing.
int Script_SetScreenResolution(lua_State* L) {
  uint32_t count = 0;
  const SCRIPTRESOLUTION* list = ScriptResolutions(&count);
  int32_t index = FrameScriptApi_IsNumber(L, 1) ? FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1)) : 1;
  // The lower bound is tested while the index is still signed, so a negative number cannot turn
  // into a large unsigned one.
  if (index < 1 || uint32_t(index) > count) return 0;
  const SCRIPTRESOLUTION& chosen = list[index - 1];
  SCRIPTRESOLUTION current;
  if (!CurrentResolution(&current)) return 0;
  // Choosing the size already in use ends here and spares a restart of the graphics.
  if (chosen.width == current.width && chosen.height == current.height) return 0;
  char text[32];
  SStrPrintf(text, sizeof(text), "%dx%d", chosen.width, chosen.height);
  // The new size is stored before the restart command runs, so the restart finds it in place.
  CVar_Set(CVar_Lookup("gxResolution"), text, true, false, false);
  ConsoleCommandExecute("gxRestart", true);
  return 0;
}

// Both axes are scaled to a screen 768 units high, x also by the aspect. With an aspect of 4/3, a
// pointer at 0.5, 0.5 answers 512, 384. Without a root both are 0.
int Script_GetCursorPosition(lua_State* L) {
  CSimpleTop* root = GameUIGetRoot();
  float x = root ? root->m_lastMouseEvent.x : 0.0f;
  float y = root ? root->m_lastMouseEvent.y : 0.0f;
  FrameScriptApi_PushNumber(L, x * ScreenGetAspect() * 768.0f);
  FrameScriptApi_PushNumber(L, y * 768.0f);
  return 2;
}

int Script_GetFramerate(lua_State* L) { return Number(L, CWorld::GetFramerate()); }

int Script_TogglePerformanceDisplay(lua_State*) {
  PerfSetDisplay(!PerfGetDisplay());
  return 0;
}

int Script_TogglePerformanceValues(lua_State*) {
  PerfNextMode();
  return 0;
}

int Script_ResetPerformanceValues(lua_State*) {
  PerfResetValues();
  return 0;
}

// Outside the world the three zeros are still pushed, so a script can unpack three numbers in
// either case.
int Script_GetNetStats(lua_State* L) {
  float in = 0.0f;
  float out = 0.0f;
  uint32_t latency = 0;
  // Only a connection in the world has statistics to give.
  if (ClientServices_IsInWorld()) ClientServices_GetNetStats(&in, &out, &latency);
  FrameScriptApi_PushNumber(L, in);
  FrameScriptApi_PushNumber(L, out);
  FrameScriptApi_PushNumber(L, latency);
  return 3;
}
