// The add-on screen's script functions. They index the screen's own sorted copy
// of the names, which outlives the table between SaveAddOns and LoadAddOns.
#include <algorithm>

#include "AddOnsInternal.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "SStr.h"

namespace {

// Each entry is a heap copy owned by this list and released only by FreeNames. A script index is a
// position here plus one, so it stays valid until the next RebuildNames; enabling or disabling
// moves nothing.
TSGrowableArray<char*> s_addOnNames;

void FreeNames() {
  for (uint32_t i = 0; i < s_addOnNames.Count(); ++i) SMemFree(s_addOnNames[i], __FILE__, __LINE__, 0);
  s_addOnNames.SetCount(0);
}

// AddOnsGetList hands out pointers to the table's own keys, which die with their records, so each
// name is duplicated. The sort ignores case, as the table's keys do.
void RebuildNames() {
  FreeNames();
  TSGrowableArray<const char*> names;
  AddOnsGetList(&names);
  for (uint32_t i = 0; i < names.Count(); ++i) *s_addOnNames.New() = SStrDup(names[i], __FILE__, __LINE__);
  std::sort(s_addOnNames.Ptr(), s_addOnNames.Ptr() + s_addOnNames.Count(),
            [](const char* a, const char* b) { return SStrCmpI(a, b) < 0; });
}

// The name at the script's 1-based index; anything but an index of the list is
// the usage error.
const char* IndexedName(lua_State* L, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", usage);
  double index = FrameScriptApi_ToNumber(L, 1);
  // Written as a negated range so that NaN fails too. With three names, 1 up to just under 4
  // passes and 3.7 gives entry 2; with an empty list nothing passes.
  if (!(index >= 1.0 && index < double(s_addOnNames.Count()) + 1.0)) FrameScriptApi_Error(L, "%s", usage);
  return s_addOnNames[uint32_t(index) - 1];
}

int Script_LoadAddOns(lua_State*) {
  // Does nothing while the table is filled, so a repeated call keeps unsaved changes and only
  // rebuilds the names.
  AddOnsInitialize();
  RebuildNames();
  return 0;
}

int Script_SaveAddOns(lua_State*) {
  // Until the next LoadAddOns, the kept names find no record: GetAddOnInfo then reports them as
  // MISSING, without title or notes.
  AddOnsShutdown(true);
  return 0;
}

int Script_GetNumAddOns(lua_State* L) {
  FrameScriptApi_PushNumber(L, s_addOnNames.Count());
  return 1;
}

int Script_GetAddOnInfo(lua_State* L) {
  const char* name = IndexedName(L, "Usage: GetAddOnInfo(index)");
  // For a missing add-on AddOnCanLoad sets only the first reason, so both must start as LOADABLE.
  ADDON_REASON reason = ADDON_REASON_LOADABLE;
  ADDON_REASON dependencyReason = ADDON_REASON_LOADABLE;
  bool loadable = AddOnCanLoad(name, &reason, &dependencyReason);
  FrameScriptApi_PushString(L, name);
  FrameScriptApi_PushStringOrNil(L, AddOnGetTitle(name));
  FrameScriptApi_PushStringOrNil(L, AddOnGetNotes(name));
  FrameScriptApi_PushFlag(L, !AddOnIsDisabled(name));
  FrameScriptApi_PushFlag(L, loadable);
  if (loadable) {
    FrameScriptApi_PushNil(L);
  } else if (reason != ADDON_REASON_LOADABLE) {
    FrameScriptApi_PushString(L, AddOnReasonText(reason));
  } else {
    // An enabled add-on of the right version that needs a disabled one gives "DEP_DISABLED".
    char text[128];
    SStrPrintf(text, sizeof(text), "DEP_%s", AddOnReasonText(dependencyReason));
    FrameScriptApi_PushString(L, text);
  }
  return 6;
}

int Script_EnableAddOn(lua_State* L) {
  AddOnSetDisabled(IndexedName(L, "Usage: EnableAddOn(index)"), false);
  return 0;
}

int Script_DisableAddOn(lua_State* L) {
  AddOnSetDisabled(IndexedName(L, "Usage: DisableAddOn(index)"), true);
  return 0;
}

int Script_ResetAddOns(lua_State*) {
  AddOnsReset();
  return 0;
}

int Script_DeleteInterface(lua_State*) {
  AddOnsDeleteInterface();
  return 0;
}

int Script_DeleteAddOn(lua_State* L) {
  // The name points into s_addOnNames, so the rebuild, which frees it, must come after the
  // deletion. Later add-ons then move down one index.
  AddOnDelete(IndexedName(L, "Usage: DeleteAddOn(index)"));
  RebuildNames();
  return 0;
}

const FrameScript_Method kAddOnFunctions[] = {
    {"LoadAddOns", Script_LoadAddOns},     {"SaveAddOns", Script_SaveAddOns},
    {"GetNumAddOns", Script_GetNumAddOns}, {"GetAddOnInfo", Script_GetAddOnInfo},
    {"EnableAddOn", Script_EnableAddOn},   {"DisableAddOn", Script_DisableAddOn},
    {"ResetAddOns", Script_ResetAddOns},   {"DeleteInterface", Script_DeleteInterface},
    {"DeleteAddOn", Script_DeleteAddOn},
};

}  // namespace

void AddOnsRegisterScriptFunctions() {
  for (const FrameScript_Method& row : kAddOnFunctions) FrameScript_RegisterFunction(row.name, row.method);
}

void AddOnsUnregisterScriptFunctions() {
  for (const FrameScript_Method& row : kAddOnFunctions) FrameScript_UnregisterFunction(row.name);
  FreeNames();
  // A screen left without OK keeps no table behind it: its changes are dropped, and
  // the game's interface load reads the folders afresh.
  AddOnsShutdown(false);
}
