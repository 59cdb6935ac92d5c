// The unit script functions the interface's unit frames read: presence, name,
// health, death and level, from the mirror of the server's fields.
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "GameUIServices.h"
#include "ScriptEvents.h"

namespace {

// Words of the unit block as GAMEUIWORLDHOOKS::unitField reads them.
const uint32_t kUnitHealth = 14;
const uint32_t kUnitMaxHealth = 20;
const uint32_t kUnitLevel = 26;
const uint32_t kUnitFlags = 38;
const uint32_t kFlagDead = 0x4000;
const uint32_t kFlagNotSelectable = 0x2000000;

const GAMEUIWORLDHOOKS& W() { return GameUIWorld(); }

// The unit token argument, or the usage error.
const char* Token(lua_State* L, const char* usage) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScript_RaiseError("%s", usage);
  return FrameScriptApi_ToString(L, 1);
}

// GUID 0 or an unset hook gives mask 0, so callers need not test for either.
uint32_t TypeMask(uint64_t guid) { return guid && W().objectTypeMask ? W().objectTypeMask(guid) : 0; }

bool IsUnit(uint64_t guid) { return TypeMask(guid) & GAMEUI_TYPEMASK_UNIT; }

uint32_t Field(uint64_t guid, uint32_t word) { return W().unitField ? W().unitField(guid, word) : 0; }

// The test of guid keeps 0 from matching while there is no active player.
bool IsSelf(uint64_t guid) { return guid && W().activePlayer && W().activePlayer() == guid; }

// GUID 0 ends the loop at once, so it cannot match an empty party slot.
bool IsPartyMember(uint64_t guid) {
  for (uint32_t slot = 0; guid && W().partyMemberGuid && slot < 4; ++slot)
    if (W().partyMemberGuid(slot) == guid) return true;
  return false;
}

// Pushes 1 or nil, because Lua takes nil as false but a 0 as true.
int PushFlag(lua_State* L, bool on) {
  if (on)
    FrameScriptApi_PushNumber(L, 1);
  else
    FrameScriptApi_PushNil(L);
  return 1;
}

// Shared body of the number functions: value is asked only for a unit, and anything else pushes 0.
// It is a plain function pointer, so the lambdas passed in cannot capture.
int PushUnitValue(lua_State* L, const char* usage, uint32_t (*value)(uint64_t guid)) {
  uint64_t guid = GetGUIDFromName(Token(L, usage));
  FrameScriptApi_PushNumber(L, IsUnit(guid) ? double(value(guid)) : 0.0);
  return 1;
}

int Script_UnitExists(lua_State* L) {
  uint64_t guid = GetGUIDFromName(Token(L, "Usage: UnitExists(\"unit\")"));
  // The flag hides a unit from this test only; the player and party members still exist below,
  // even with no object in view.
  bool present = IsUnit(guid) && !(Field(guid, kUnitFlags) & kFlagNotSelectable);
  return PushFlag(L, present || IsSelf(guid) || IsPartyMember(guid));
}

int Script_UnitName(lua_State* L) {
  uint64_t guid = GetGUIDFromName(Token(L, "Usage: UnitName(\"unit\")"));
  // An unresolved token gives nil, while a GUID whose name is not known gives an empty string.
  if (!guid) {
    FrameScriptApi_PushNil(L);
    return 1;
  }
  const char* name = nullptr;
  // An object in view names itself first; nameOf covers the rest, such as someone out of range.
  if (TypeMask(guid) && W().objectName) name = W().objectName(guid);
  if (!name && W().nameOf) name = W().nameOf(guid);
  FrameScriptApi_PushString(L, name ? name : "");
  return 1;
}

int Script_UnitHealth(lua_State* L) {
  return PushUnitValue(L, "Usage: UnitHealth(\"unit\")", [](uint64_t guid) {
    // The dead flag wins over the health word: health 1 with flag 0x4000 reads as 0.
    return (Field(guid, kUnitFlags) & kFlagDead) ? 0u : Field(guid, kUnitHealth);
  });
}

int Script_UnitHealthMax(lua_State* L) {
  return PushUnitValue(L, "Usage: UnitHealthMax(\"unit\")", [](uint64_t guid) { return Field(guid, kUnitMaxHealth); });
}

int Script_UnitIsDead(lua_State* L) {
  uint64_t guid = GetGUIDFromName(Token(L, "Usage: UnitIsDead(\"unit\")"));
  // Health is compared as signed, so a word of 0xFFFFFFFF counts as -1 and dead. A token that is
  // no unit gives nil, the same as a living one.
  return PushFlag(L, IsUnit(guid) && (int32_t(Field(guid, kUnitHealth)) <= 0 || (Field(guid, kUnitFlags) & kFlagDead)));
}

int Script_UnitLevel(lua_State* L) {
  return PushUnitValue(L, "Usage: UnitLevel(\"unit\")", [](uint64_t guid) { return Field(guid, kUnitLevel); });
}

// Registering and unregistering both walk this table, so a function added here is also taken out
// again.
const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"UnitExists", Script_UnitExists},       {"UnitName", Script_UnitName},     {"UnitHealth", Script_UnitHealth},
    {"UnitHealthMax", Script_UnitHealthMax}, {"UnitIsDead", Script_UnitIsDead}, {"UnitLevel", Script_UnitLevel},
};

}  // namespace

void ScriptEventsRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void ScriptEventsUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
