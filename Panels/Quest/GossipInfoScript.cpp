// The gossip's script functions.
#include "Base/CDataStore.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "GameUIServices.h"
#include "GossipInfo.h"
#include "GossipInfoInternal.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PlayerRequests.h"

namespace {

// The 1-based index argument as a 0-based one (-1 below 1); a missing number raises
// the usage error.
int64_t IndexArg(lua_State* L, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", usage);
  // The number is limited to the int range and widened before 1 is taken off, so even the lowest
  // int does not overflow.
  return int64_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1))) - 1;
}

// The index-th quest (0-based) of the active or the available list; null past it.
const GOSSIPQUEST* QuestAt(int64_t index, bool active) {
  if (index < 0) return nullptr;
  for (const GOSSIPQUEST& quest : g_gossip.quests) {
    if (!quest.id) break;
    if (GossipQuestIsActive(quest.status) != active) continue;
    // Counts down over the quests of the wanted kind alone. With statuses 3, 0, 4 the active index
    // 1 skips the middle quest and returns the third. PushQuests filters the same way, so an index
    // matches the position in the list the scripts were given.
    if (index-- == 0) return &quest;
  }
  return nullptr;
}

// Returns the number of values pushed, a title and a level for each quest: three quests give 6.
int PushQuests(lua_State* L, bool active) {
  int pushed = 0;
  for (const GOSSIPQUEST& quest : g_gossip.quests) {
    if (!quest.id) break;
    if (GossipQuestIsActive(quest.status) != active) continue;
    FrameScriptApi_CheckStack(L, 2);
    FrameScriptApi_PushString(L, quest.title);
    FrameScriptApi_PushNumber(L, quest.level);
    pushed += 2;
  }
  return pushed;
}

// Closing the conversation does not empty this text; it stays until the next greeting replaces it
// or the world is left.
int Script_GetGossipText(lua_State* L) {
  FrameScriptApi_PushString(L, g_gossip.text);
  return 1;
}

int Script_GetGossipOptions(lua_State* L) {
  int pushed = 0;
  for (const GOSSIPOPTION& option : g_gossip.options) {
    if (option.id == -1) continue;
    // Room is asked for pair by pair, as a full table pushes 32 values.
    FrameScriptApi_CheckStack(L, 2);
    FrameScriptApi_PushString(L, option.text);
    FrameScriptApi_PushString(L, GossipOptionTypeName(option.icon));
    pushed += 2;
  }
  return pushed;
}

int Script_GetGossipAvailableQuests(lua_State* L) { return PushQuests(L, false); }
int Script_GetGossipActiveQuests(lua_State* L) { return PushQuests(L, true); }

int Script_SelectGossipOption(lua_State* L) {
  const int64_t index = IndexArg(L, "Usage: SelectGossipOption(index)");
  // The range is tested before the slot is read. Options are stored from slot 0 without gaps, so
  // the script's index is also the slot.
  if (index < 0 || index >= int64_t(GOSSIP_MAX_OPTIONS) || g_gossip.options[index].id == -1) return 0;
  CDataStore msg;
  // The server gets back its own option id, not the index. The conversation stays open here; a
  // later gossip message replaces it or a complete message closes it.
  msg.Put32(uint32_t(CMSG_GOSSIP_SELECT_OPTION)).Put64(g_gossip.npc).Put32(uint32_t(g_gossip.options[index].id));
  msg.Finalize();
  GameUISend(&msg);
  return 0;
}

int Script_SelectGossipAvailableQuest(lua_State* L) {
  // Points into g_gossip.quests, so it is valid as long as that list is not refilled or cleared.
  const GOSSIPQUEST* quest = QuestAt(IndexArg(L, "Usage: SelectGossipAvailableQuest(index)"), false);
  if (!quest) return 0;
  if (ClntObjMgrGetActivePlayerObject()) {
    // A quest of status 0 is one to turn in; any other is asked about.
    if (quest->status)
      PlayerQuestGiverRequest(CMSG_QUESTGIVER_QUERY_QUEST, g_gossip.npc, quest->id);
    else
      PlayerQuestGiverRequest(CMSG_QUESTGIVER_COMPLETE_QUEST, g_gossip.npc, quest->id);
  }
  // Closes after the request is made, because closing sets g_gossip.npc to 0 and the request needs
  // it. The window closes even without an active player.
  GossipSetNpc(0);
  return 0;
}

// An active quest is asked to be completed whichever of its two statuses it has.
int Script_SelectGossipActiveQuest(lua_State* L) {
  const GOSSIPQUEST* quest = QuestAt(IndexArg(L, "Usage: SelectGossipActiveQuest(index)"), true);
  if (!quest) return 0;
  if (ClntObjMgrGetActivePlayerObject())
    PlayerQuestGiverRequest(CMSG_QUESTGIVER_COMPLETE_QUEST, g_gossip.npc, quest->id);
  GossipSetNpc(0);
  return 0;
}

int Script_CloseGossip(lua_State*) {
  GossipSetNpc(0);
  return 0;
}

// Registering and unregistering both walk this table, so a new script function needs just a row
// here.
const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"GetGossipText", Script_GetGossipText},
    {"GetGossipOptions", Script_GetGossipOptions},
    {"GetGossipAvailableQuests", Script_GetGossipAvailableQuests},
    {"GetGossipActiveQuests", Script_GetGossipActiveQuests},
    {"SelectGossipOption", Script_SelectGossipOption},
    {"SelectGossipAvailableQuest", Script_SelectGossipAvailableQuest},
    {"SelectGossipActiveQuest", Script_SelectGossipActiveQuest},
    {"CloseGossip", Script_CloseGossip},
};

}  // namespace

void GossipInfoRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void GossipInfoUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
