/*
 * Gives the action rows one place for checked arguments, pushed results, object lookups and small
 * messages. The argument helpers raise the caller's usage error before they convert anything. The
 * senders write the opcode first, then the fields, finalize, and only then pass the message to
 * GameUISend.
 */
#include "ScriptActions.h"
#include "ObjectMgrClient.h"

#include "Base/CDataStore.h"
#include "CurrentLocale.h"
#include "FrameScriptApi.h"
#include "GameUIObjects.h"
#include "GameUIServices.h"
#include "ScriptEvents.h"

namespace scriptaction {

const char* String(lua_State* L, int index, SCRIPTUSAGE usage) {
  if (!FrameScriptApi_IsString(L, index)) ScriptUsageError(L, usage);
  return FrameScriptApi_ToString(L, index);
}

int32_t Int(lua_State* L, int index, SCRIPTUSAGE usage) {
  if (!FrameScriptApi_IsNumber(L, index)) ScriptUsageError(L, usage);
  return FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, index));
}

uint64_t UnitGuid(lua_State* L, int index, SCRIPTUSAGE usage) { return GetGUIDFromName(String(L, index, usage)); }

// Returns 1, the count of values pushed, so a row can return this call directly.
int Number(lua_State* L, double value) {
  FrameScriptApi_PushNumber(L, value);
  return 1;
}

int Text(lua_State* L, const char* text) {
  // Null becomes an empty string, so the script still receives a string.
  FrameScriptApi_PushString(L, text ? text : "");
  return 1;
}

bool Present(uint64_t guid) { return GameUIObject(guid); }

bool IsPlayer(uint64_t guid) { return (GameUIObjectTypeMask(guid) & GAMEUI_TYPEMASK_PLAYER) != 0; }

uint32_t LevelWord(uint64_t guid, uint32_t level, uint32_t word) { return GameUIObjectLevelWord(guid, level, word); }

bool Position(uint64_t guid, float xyz[3]) { return GameUIObjectPosition(guid, xyz); }

// An index outside 0 to NUM_LOCALES - 1 falls back to slot 0.
uint32_t Locale() { return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? uint32_t(g_currentLocale) : 0; }

void Send(NETMESSAGE opcode) {
  CDataStore msg;
  msg.Put32(uint32_t(opcode));
  msg.Finalize();
  GameUISend(&msg);
}

void SendString(NETMESSAGE opcode, const char* text) {
  CDataStore msg;
  msg.Put32(uint32_t(opcode)).PutString(text ? text : "");
  msg.Finalize();
  GameUISend(&msg);
}

void SendGuid(NETMESSAGE opcode, uint64_t guid) {
  CDataStore msg;
  msg.Put32(uint32_t(opcode)).Put64(guid);
  msg.Finalize();
  GameUISend(&msg);
}

}  // namespace scriptaction
