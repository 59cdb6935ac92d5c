#include "ClientInterfaceJoins.h"

#include "ChatFrame.h"
#include "DBCacheInstances.h"
#include "GameUIParty.h"
#include "GameUITarget.h"
#include "GameUIWorldClick.h"
#include "LootFrame.h"
#include "LootPanelInstall.h"
#include "MinimapPOI.h"
#include "NpcInteraction.h"
#include "PlayerGameUIHooks.h"
#include "QuestPanelsInstall.h"
#include "QuestTextParser.h"
#include "SpellGameUIHooks.h"
#include "StableInfo.h"
#include "TradeFrame.h"
#include "WorldFrameGameUIHooks.h"
#include "WorldMap.h"

namespace {

const char* Text(const char* text) { return text && *text ? text : nullptr; }

// ---- The name cache.

// A name the interface asked for arrived: the unit's tokens hear of it.
int32_t OnInterfaceName(uint32_t, const uint64_t* guid, uintptr_t, int32_t found) {
  if (found && guid) GameUIUnitNameChanged(*guid);
  // ---- Outgoing chat and channels: chat, notices and listings waiting for the name
  // (an answer without one discards them).
  if (guid) ChatFrameNameArrived(*guid);
  return 0;
}

// A missing name is asked of the server, with one waiting request per name
// however often the interface asks.
const char* NameOf(uint64_t guid) {
  if (const NameCache* record = g_nameCache.GetRecord(guid, nullptr, nullptr, 0)) return Text(record->m_name);
  g_nameCache.CancelCallback(guid, OnInterfaceName, 0);
  const NameCache* record = g_nameCache.GetRecord(guid, &guid, OnInterfaceName, 0);
  return record ? Text(record->m_name) : nullptr;
}

}  // namespace

GAMEUIWORLDHOOKS ClientGameUIWorldHooks() {
  GAMEUIWORLDHOOKS hooks = {};
  // The player module's, the spell code's and the world frame's entries.
  PlayerFillGameUIWorldHooks(&hooks);
  SpellFillGameUIWorldHooks(&hooks);
  WorldFrameFillGameUIWorldHooks(&hooks);
  hooks.targetGuid = GameUIGetTarget;
  hooks.npcGuid = NpcInteractionGetGuid;
  // The object under the mouse in the world.
  hooks.mouseoverGuid = GameUIGetMouseOver;
  hooks.partyMemberGuid = PartyGetMemberGuid;
  hooks.nameOf = NameOf;
  hooks.playerSetMouseOver = nullptr;  // nothing reads the player unit's copy
  hooks.tradeAddCursorItem = TradeFrameAddCursorItem;
  hooks.stableSlotFamily = StableSlotFamily;
  // The loot window.
  hooks.lootGuid = LootFrameGetGuid;
  hooks.lootClose = LootFrameClose;
  hooks.lootOpen = LootFrameSetLoot;
  hooks.lootClearSlot = LootFrameClearSlot;
  hooks.lootIsEmpty = LootFrameIsEmpty;
  hooks.minimapSetCorpse = MinimapSetCorpsePOI;
  hooks.worldMapFollowZone = WorldMapSetToCurrentZone;
  // Chat text: the target tokens and the drunk slur.
  hooks.chatExpandTokens = ParseChatTargetTokens;
  hooks.slurDrunkText = QuestTextSlurDrunk;
  return hooks;
}
