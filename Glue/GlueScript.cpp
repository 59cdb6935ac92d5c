// The glue script functions (rows 1 to 30 of the glue table; the character-creation
// table is not part of this build) and their registration with the frame system's
// classes, the add-on screen's functions, the character list's table and the sound
// functions.
#include "AddOns/AddOns.h"
#include "CGlueMgrInternal.h"
#include "CSimpleFrame.h"
#include "CharacterCreation.h"
#include "CharacterSelection.h"
#include "ClientServices/ClientServices.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameXMLValues.h"
#include "Os/OsSystem.h"
#include "Patch.h"
#include "SReg.h"
#include "SStr.h"
#include "Services/Screen/Screen.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceGlueMusic.h"

namespace {

int Script_GetBuildInfo(lua_State* L) {
  FrameScriptApi_PushString(L, GlueText("BETA_BUILD"));
  FrameScriptApi_PushString(L, GlueText("ASSERTIONS_ENABLED_BUILD"));
  FrameScriptApi_PushString(L, "0.9.1");
  FrameScriptApi_PushString(L, "3810");
  FrameScriptApi_PushString(L, "Aug 23 2004");
  return 5;
}

int Script_GetLocale(lua_State* L) {
  FrameScriptApi_PushString(L, CGlueMgr::LocaleCode(CGlueMgr::GetLocaleIndex()));
  return 1;
}

int Script_SetCurrentScreen(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: SetCurrentScreen(\"screen\")");
  CGlueMgr::SetCurrentScreen(FrameScriptApi_ToString(L, 1));
  return 0;
}

int Script_QuitGame(lua_State*) {
  CGlueMgr::QuitGame();
  return 0;
}

int Script_PlayGlueMusic(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: PlayGlueMusic(\"filename\")");
  GlueMusicPlay(FrameScriptApi_ToString(L, 1));
  return 0;
}

int Script_StopGlueMusic(lua_State*) {
  GlueMusicStop(0.3f);
  return 0;
}

// The browser is started without a shell and only for web addresses.
int Script_LaunchURL(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: LaunchURL(\"URL\")");
  OsLaunchUrl(FrameScriptApi_ToString(L, 1));
  return 0;
}

int Script_GetLastAccountName(lua_State* L) {
  char name[GLUE_NAME_CHARS] = {};
  SRegLoadString(GLUE_REGISTRY_KEY, "AccountName", 0, name, sizeof(name));
  FrameScriptApi_PushString(L, name);
  return 1;
}

int Script_ShowTOSNotice(lua_State* L) {
  FrameScriptApi_PushFlag(L, CGlueMgr::GetShowTOSNotice());
  return 1;
}

int Script_TOSRead(lua_State* L) {
  FrameScriptApi_PushFlag(L, CGlueMgr::GetTOSRead());
  return 1;
}

int Script_TOSAccepted(lua_State* L) {
  FrameScriptApi_PushFlag(L, CGlueMgr::GetTOSAccepted());
  return 1;
}

int Script_AcceptTOS(lua_State*) {
  CGlueMgr::AcceptTOS();
  return 0;
}

int Script_DefaultServerLogin(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1) || !FrameScriptApi_IsString(L, 2))
    FrameScriptApi_Error(L, "Usage: DefaultServerLogin(\"accountName\", \"password\")");
  CGlueMgr::DefaultServerLogin(FrameScriptApi_ToString(L, 1), FrameScriptApi_ToString(L, 2));
  return 0;
}

int Script_StatusDialogClick(lua_State*) {
  CGlueMgr::StatusDialogClick();
  return 0;
}

int Script_GetServerName(lua_State* L) {
  FrameScriptApi_PushString(L, ClientServices_GetRealmName());
  return 1;
}

int Script_DisconnectFromServer(lua_State*) {
  CGlueMgr::DisconnectFromServer();
  return 0;
}

int Script_IsConnectedToServer(lua_State* L) {
  FrameScriptApi_PushFlag(L, ClientServices_IsConnected());
  return 1;
}

int Script_GetRealmList(lua_State* L) {
  bool show = false;
  if (FrameScriptApi_IsNil(L, 1))
    show = false;
  else if (FrameScriptApi_IsString(L, 1) && !FrameScriptApi_IsNumber(L, 1))
    show = FrameXML_StringToBool(FrameScriptApi_ToString(L, 1));
  else if (FrameScriptApi_IsNumber(L, 1))
    show = FrameScriptApi_ToNumber(L, 1) != 0.0;
  CGlueMgr::GetRealmList(show);
  return 0;
}

int Script_CancelRealmListQuery(lua_State*) {
  CGlueMgr::CancelRealmListQuery();
  return 0;
}

int Script_GetNumRealms(lua_State* L) {
  FrameScriptApi_PushNumber(L, ClientServices_GetNumRealms());
  return 1;
}

int32_t IndexArg(lua_State* L, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", usage);
  return FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1)) - 1;
}

int Script_GetRealmInfo(lua_State* L) {
  int32_t index = IndexArg(L, "Usage: GetRealmInfo(index)");
  const REALM_INFO* realm = index >= 0 ? ClientServices_GetRealmInfo(uint32_t(index)) : nullptr;
  if (!realm) {
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    return 5;
  }
  FrameScriptApi_PushNumber(L, realm->kind);
  FrameScriptApi_PushString(L, realm->name);
  FrameScriptApi_PushNumber(L, realm->value);
  FrameScriptApi_PushFlag(L, (realm->flags & 1) != 0);
  FrameScriptApi_PushFlag(L, SStrCmpI(realm->name, ClientServices_GetRealmName(), SSTR_UNBOUNDED) == 0);
  return 5;
}

int Script_ChangeRealm(lua_State* L) {
  int32_t index = IndexArg(L, "Usage: ChangeRealm(index)");
  if (index >= 0) CGlueMgr::ChangeRealm(ClientServices_GetRealmInfo(uint32_t(index)));
  return 0;
}

int Script_EnterWorld(lua_State*) {
  CGlueMgr::EnterWorld();
  return 0;
}

int Script_Screenshot(lua_State*) {
  ScrnSetScreenshotCallback(CGlueMgr::ScreenshotCallback);
  return 0;
}

int Script_PatchDownloadProgress(lua_State* L) {
  FrameScriptApi_PushNumber(L, Patch::Progress());
  return 1;
}

int Script_PatchDownloadCancel(lua_State*) {
  Patch::Cancel();
  return 0;
}

int Script_PatchDownloadApply(lua_State*) {
  Patch::Apply();
  return 0;
}

// Movies need the movie frame, which the frame system does not have yet.
int Script_StartMovie(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1) || !FrameScriptApi_IsString(L, 2))
    FrameScriptApi_Error(L, "Usage: StartMovie(\"movie\", \"movieFrame\")");
  FrameScriptApi_PushNil(L);
  return 1;
}

int Script_GetCodeInterface(lua_State* L) {
  FrameScriptApi_PushNumber(L, GetCodeInterfaceVersion());
  return 1;
}

int Script_GetDataInterface(lua_State* L) {
  FrameScriptApi_PushNumber(L, GetDataInterfaceVersion());
  return 1;
}

const FrameScript_Method kGlueFunctions[] = {
    {"GetBuildInfo", Script_GetBuildInfo},
    {"GetLocale", Script_GetLocale},
    {"SetCurrentScreen", Script_SetCurrentScreen},
    {"QuitGame", Script_QuitGame},
    {"PlayGlueMusic", Script_PlayGlueMusic},
    {"StopGlueMusic", Script_StopGlueMusic},
    {"LaunchURL", Script_LaunchURL},
    {"GetLastAccountName", Script_GetLastAccountName},
    {"ShowTOSNotice", Script_ShowTOSNotice},
    {"TOSRead", Script_TOSRead},
    {"TOSAccepted", Script_TOSAccepted},
    {"AcceptTOS", Script_AcceptTOS},
    {"DefaultServerLogin", Script_DefaultServerLogin},
    {"StatusDialogClick", Script_StatusDialogClick},
    {"GetServerName", Script_GetServerName},
    {"DisconnectFromServer", Script_DisconnectFromServer},
    {"IsConnectedToServer", Script_IsConnectedToServer},
    {"GetRealmList", Script_GetRealmList},
    {"CancelRealmListQuery", Script_CancelRealmListQuery},
    {"GetNumRealms", Script_GetNumRealms},
    {"GetRealmInfo", Script_GetRealmInfo},
    {"ChangeRealm", Script_ChangeRealm},
    {"EnterWorld", Script_EnterWorld},
    {"Screenshot", Script_Screenshot},
    {"PatchDownloadProgress", Script_PatchDownloadProgress},
    {"PatchDownloadCancel", Script_PatchDownloadCancel},
    {"PatchDownloadApply", Script_PatchDownloadApply},
    {"StartMovie", Script_StartMovie},
    {"GetCodeInterface", Script_GetCodeInterface},
    {"GetDataInterface", Script_GetDataInterface},
};

}  // namespace

void GlueRegisterScriptFunctions() {
  if (g_glue.functionsRegistered) return;
  g_glue.functionsRegistered = 1;
  FrameScript_RegisterFrameClasses();
  for (const FrameScript_Method& row : kGlueFunctions) FrameScript_RegisterFunction(row.name, row.method);
  AddOnsRegisterScriptFunctions();
  CharacterSelection::RegisterScriptFunctions();
  CharacterCreation::RegisterScriptFunctions();
  SoundInterfaceRegisterScriptFunctions();
}

void GlueUnregisterScriptFunctions() {
  if (!g_glue.functionsRegistered) return;
  g_glue.functionsRegistered = 0;
  FrameScript_UnregisterFrameClasses();
  for (const FrameScript_Method& row : kGlueFunctions) FrameScript_UnregisterFunction(row.name);
  AddOnsUnregisterScriptFunctions();
  CharacterSelection::UnregisterScriptFunctions();
  CharacterCreation::UnregisterScriptFunctions();
  SoundInterfaceUnregisterScriptFunctions();
}
