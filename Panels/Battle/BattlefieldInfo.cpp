/*
 * Keeps the battlefield list the server last sent for one battlemaster and answers the UI scripts
 * from it. Messages enter through BattlefieldInfoOnMessage; a list passes its checks in OnList,
 * replaces the stored entries and signals the UI, which reads them back through the script
 * functions. All state sits in the one object B() returns: the battlemaster's GUID, the entries
 * and the selected map. Opening and closing both go through BattlefieldSetNpc, which keeps the NPC
 * interaction in step with the stored GUID. Closing leaves the entries in place until a new list
 * arrives or the player leaves the world.
 */
#include "BattlefieldInfo.h"

#include <cstring>

#include "BTPLArray.h"
#include "Base/CDataStore.h"
#include "ClientDBRecords.h"
#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "CurrentLocale.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ScriptEventIds.h"

namespace {

// One entry in the message: map id (4), instance id (4) and a flag byte (1). It must match the
// reads in OnList, whose count check divides by it.
const uint32_t kEntryBytes = 9;

struct BATTLEFIELDINFO {
  uint64_t battlemaster;
  TSGrowableArray<BATTLEFIELDENTRY> list;
  // A map id and not an index, so the selection survives a list in another order; 0 means no
  // selection.
  uint32_t selectedMap;
};

BATTLEFIELDINFO& B() {
  static BATTLEFIELDINFO s_state;
  return s_state;
}

const NETMESSAGE kMessages[] = {SMSG_BATTLEFIELD_LIST, SMSG_BATTLEFIELD_WIN, SMSG_BATTLEFIELD_LOSE};

// A locale outside the range falls back to 0, so the index stays inside the localized columns.
uint32_t Locale() { return g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? uint32_t(g_currentLocale) : 0; }

// A null column pushes nil, which still fills its place among the results.
void PushText(lua_State* L, const char* const* column) {
  const char* text = column ? column[Locale()] : nullptr;
  FrameScriptApi_PushStringOrNil(L, text);
}

// The Map table keeps these columns as integers: their bits are floats.
float AsFloat(int32_t bits) {
  // Copying the bytes avoids reading an integer through a float pointer, which is undefined;
  // 0x3F800000 gives 1.0.
  float value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

// The checks come before the first change of state, so a dropped message leaves the earlier list
// and battlemaster as they were.
void OnList(CDataStore* msg) {
  uint64_t guid = 0;
  uint32_t count = 0;
  // The check below divides the bytes left, since count * 9 could overflow 32 bits. With 18 bytes
  // left a count of 2 passes and 3 is dropped.
  msg->Get64(guid).Get32(count);
  // The list's memory is bounded by the message's bytes, never by its count.
  if (msg->IsOverread() || count > msg->BytesLeft() / kEntryBytes) {
    ConsoleWriteFormat("SMSG_BATTLEFIELD_LIST: %u battlefields beyond the message, dropped", count);
    msg->m_read = msg->m_size;
    return;
  }
  BattlefieldSetNpc(guid);
  BATTLEFIELDINFO& b = B();
  b.list.SetCount(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t flag = 0;
    msg->Get32(b.list[i].mapId).Get32(b.list[i].instanceId).Get8(flag);
    b.list[i].flag = flag ? 1 : 0;
  }
  // Signalled last, because a handler may ask for the count and the entries at once.
  FrameScript_SignalEvent(EVENT_BATTLEFIELDS_SHOW);
}

// A script index (from 1) in the list, or -1.
int32_t ArgIndex(lua_State* L) {
  // The range is tested on the double, before the cast, so NaN and huge numbers give -1 and are
  // not converted. With 2 entries, 2.9 becomes index 1 and 3 is refused.
  double index = FrameScriptApi_ToNumber(L, 1);
  return index >= 1 && index < double(B().list.Count()) + 1 ? int32_t(index) - 1 : -1;
}

int Script_GetNumBattlefields(lua_State* L) {
  FrameScriptApi_PushNumber(L, B().list.Count());
  return 1;
}

int Script_GetBattlefieldInfo(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", "Usage: GetBattlefieldInfo(index)");
  int32_t index = ArgIndex(L);
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  if (index < 0 || !player) return 0;
  const BATTLEFIELDENTRY& entry = B().list[uint32_t(index)];
  const MapRec* row = g_mapDB.GetRecord(int32_t(entry.mapId));
  if (!row) return 0;
  int32_t side = CGPlayer_C::GetRaceSide(player);
  PushText(L, row->m_col3);
  // A race of neither side has no description.
  PushText(L, side == 0 ? row->m_col18 : (side == 1 ? row->m_col27 : nullptr));
  FrameScriptApi_PushNumber(L, row->m_col12);
  FrameScriptApi_PushNumber(L, row->m_col13);
  FrameScriptApi_PushNumber(L, row->m_col14);
  FrameScriptApi_PushNumber(L, AsFloat(row->m_col15));
  FrameScriptApi_PushNumber(L, AsFloat(row->m_col16));
  FrameScriptApi_PushFlag(L, entry.flag);
  // Two texts, three integers, two floats and the flag: the count has to match the pushes.
  return 8;
}

// Sends the entry's instance id, not its place in the list. An index outside the list sends
// nothing.
int Script_JoinBattlefield(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", "Usage: JoinBattlefield(index)");
  int32_t index = ArgIndex(L);
  if (index < 0) return 0;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_BATTLEFIELD_JOIN)).Put64(B().battlemaster).Put32(B().list[uint32_t(index)].instanceId);
  msg.Finalize();
  GameUISend(&msg);
  return 0;
}

int Script_SetSelectedBattlefield(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", "Usage: SetSelectedBattlefield(index)");
  int32_t index = ArgIndex(L);
  // An index outside the list clears the selection.
  B().selectedMap = index < 0 ? 0 : B().list[uint32_t(index)].mapId;
  return 0;
}

// Gives the first entry with the selected map, counted from 1, or 0 for none. With two instances
// of one map, selecting the second reports 1.
int Script_GetSelectedBattlefield(lua_State* L) {
  uint32_t found = 0;
  for (uint32_t i = 0; B().selectedMap && i < B().list.Count() && !found; ++i)
    if (B().list[i].mapId == B().selectedMap) found = i + 1;
  FrameScriptApi_PushNumber(L, found);
  return 1;
}

int Script_CloseBattlefield(lua_State*) {
  BattlefieldSetNpc(0);
  return 0;
}

const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"GetNumBattlefields", Script_GetNumBattlefields},
    {"GetBattlefieldInfo", Script_GetBattlefieldInfo},
    {"JoinBattlefield", Script_JoinBattlefield},
    {"SetSelectedBattlefield", Script_SetSelectedBattlefield},
    {"GetSelectedBattlefield", Script_GetSelectedBattlefield},
    {"CloseBattlefield", Script_CloseBattlefield},
};
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 6, "the battlefield list has 6 script functions");

}  // namespace

void BattlefieldInfoInitialize() {
  for (NETMESSAGE opcode : kMessages) GameUISetMessageHandler(opcode, BattlefieldInfoOnMessage, nullptr);
}

void BattlefieldInfoShutdown() {
  for (NETMESSAGE opcode : kMessages) GameUIClearMessageHandler(opcode);
}

// Leaving the world clears the list but not the selection, so that is reset here.
void BattlefieldInfoEnterWorld() { B().selectedMap = 0; }

void BattlefieldInfoLeaveWorld() {
  BattlefieldSetNpc(0);
  B().list.Clear();
}

void BattlefieldSetNpc(uint64_t guid) {
  BATTLEFIELDINFO& b = B();
  if (guid) {
    NpcInteractionSet(guid, NPC_INTERACTION_DISTANCE_SQ);
    // Stored after the interaction is set, so a close called back from there could not wipe the
    // new GUID.
    b.battlemaster = guid;
    return;
  }
  FrameScript_SignalEvent(EVENT_BATTLEFIELDS_CLOSED);
  // Cleared first: ending the interaction calls back into this close.
  uint64_t battlemaster = b.battlemaster;
  // The local copy carries the GUID to the call below, as the field is already 0 by then.
  b.battlemaster = 0;
  NpcInteractionEndIfGuid(battlemaster);
}

uint64_t BattlefieldGetNpc() { return B().battlemaster; }

int32_t BattlefieldInfoOnMessage(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  switch (msgId) {
    case SMSG_BATTLEFIELD_LIST: OnList(msg); break;
    case SMSG_BATTLEFIELD_WIN: ConsoleCommandExecute("script message(\"PvP Won!\");", false); break;
    case SMSG_BATTLEFIELD_LOSE: ConsoleCommandExecute("script message(\"PvP Lost!\");", false); break;
    default: break;
  }
  return 1;
}

uint32_t BattlefieldCount() { return B().list.Count(); }

// Null past the end. The pointer leads into the list's own storage, so don't keep it across a new
// list or a leave of the world.
const BATTLEFIELDENTRY* BattlefieldEntry(uint32_t index) {
  return index < B().list.Count() ? &B().list[index] : nullptr;
}

void BattlefieldInfoRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void BattlefieldInfoUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
