// The interface itself, debugging, keys, the build's facts and the name plates.
#include "CGObject_C.h"
#include "CSimpleTop.h"
#include "ClientServices/ClientServices.h"
#include "CurrentLocale.h"
#include "Evt/EvtApi.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "FrameXML.h"
#include "GameUI.h"
#include "GameUIPlayerState.h"
#include "GameUIScriptRows.h"
#include "GameUIServices.h"
#include "Model/Render/ModelBounds.h"
#include "Model/Render/ModelInstance.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "SStr.h"
#include "SavedVariables.h"
#include "ScriptUsage.h"
#include "Services/Screen/Screen.h"

namespace {

const char* const kLocaleCodes[] = {"enUS", "koKR", "frFR", "deDE", "zhCN", "zhTW"};

int KeyDown(lua_State* L, uint32_t key) { return FrameScriptApi_PushFlag(L, EventIsKeyDown(key)); }

}  // namespace

// Answers the level as it was before the call.
int Script_FrameXML_Debug(lua_State* L) {
  int level = FrameXML_GetDebugLevel();
  if (FrameScriptApi_IsNumber(L, 1)) FrameXML_SetDebugLevel(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1)));
  FrameScriptApi_PushNumber(L, level);
  return 1;
}

int Script_ReloadUI(lua_State*) {
  GameUIRequestReload();
  return 0;
}

int Script_RegisterForSave(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) ScriptUsageError(L, SCRIPTUSAGE_REGISTERFORSAVE);
  SavedVariablesRegister(FrameScriptApi_ToString(L, 1));
  return 0;
}

int Script_SetLayoutMode(lua_State* L) {
  int32_t mode = FrameScriptApi_IsNumber(L, 1) ? FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1)) : 1;
  if (CSimpleTop* root = GameUIGetRoot()) root->m_layoutMode = mode;
  return 0;
}

int Script_IsShiftKeyDown(lua_State* L) { return KeyDown(L, 0); }
int Script_IsControlKeyDown(lua_State* L) { return KeyDown(L, 1); }
int Script_IsAltKeyDown(lua_State* L) { return KeyDown(L, 2); }

// The server hears of it; the compositor writes the file after the next frame and
// SCREENSHOT_SUCCEEDED or SCREENSHOT_FAILED follows.
int Script_Screenshot(lua_State*) {
  if (ClientServices_IsInWorld()) ClientServices_SendScreenshotNotice();
  ScrnSetScreenshotCallback(GameUIScreenshotDone);
  return 0;
}

// The debug displays these rows name are not part of this client.
int Script_GetDebugStats(lua_State*) { return 0; }
int Script_ToggleTris(lua_State*) { return 0; }
int Script_TogglePortals(lua_State*) { return 0; }
int Script_ToggleCollision(lua_State*) { return 0; }
int Script_ToggleCollisionDisplay(lua_State*) { return 0; }

// The bounds display of the active player's model switches over.
int Script_TogglePlayerBounds(lua_State*) {
  CGObject_C* object = GameUIObject(ClntObjMgrGetActivePlayerIfPresent());
  HMODEL model = object ? object->GetModel() : nullptr;
  if (!model) return 0;
  (ModelIsShowingBounds(model) ? ModelHideBounds : ModelShowBounds)(model);
  ObjectModelRelease(model);
  return 0;
}

// The chunk runs in the interface's own interpreter, under the same guarded
// functions as the caller (no console path: the deny list of the console and of
// SetCVar holds inside it too).
int Script_RunScript(lua_State* L) {
  if (!FrameScriptApi_IsStrictString(L, 1)) return 0;
  const char* text = FrameScriptApi_ToString(L, 1);
  if (*text) FrameScript_ExecuteText(text, text);
  return 0;
}

int Script_GetBuildVersion(lua_State* L) {
  char text[256];
  SStrPrintf(text, sizeof(text), "%s 0.9.1", FrameScript_GetText("BETA_BUILD", -1, 0));
  FrameScriptApi_PushString(L, text);
  return 1;
}

int Script_GetDate(lua_State* L) {
  FrameScriptApi_PushString(L, "Aug 23 2004");
  return 1;
}

int Script_GetLocale(lua_State* L) {
  int32_t index = g_currentLocale;
  FrameScriptApi_PushString(L, index >= 0 && index < 6 ? kLocaleCodes[index] : "xxYY");
  return 1;
}

int Script_IsMacClient(lua_State* L) {
  FrameScriptApi_PushNil(L);
  return 1;
}

int Script_ReadFile(lua_State* L) { FrameScriptApi_Error(L, "Access Denied"); }
int Script_DeleteFile(lua_State* L) { FrameScriptApi_Error(L, "Access Denied"); }
int Script_AppendToFile(lua_State* L) { FrameScriptApi_Error(L, "Access Denied"); }
int Script_GMRequestPlayerInfo(lua_State* L) { FrameScriptApi_Error(L, "Access Denied"); }

int Script_ShowNameplates(lua_State*) {
  UnitGlobalsSetFlagBit0(true);
  return 0;
}

int Script_HideNameplates(lua_State*) {
  UnitGlobalsSetFlagBit0(false);
  return 0;
}
