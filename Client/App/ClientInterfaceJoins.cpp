#include "ClientInterfaceJoins.h"

#include "CGContainer_C.h"
#include "CGItem_C.h"
#include "Camera/Camera.h"
#include "ChatFrame.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "GameUIParty.h"
#include "GameUITarget.h"
#include "GameUIWorldClick.h"
#include "LootFrame.h"
#include "LootPanelInstall.h"
#include "MinimapPOI.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerDispatch.h"
#include "PlayerInventory.h"
#include "PlayerMelee.h"
#include "PlayerRequests.h"
#include "QuestPanelsInstall.h"
#include "QuestTextParser.h"
#include "SpellCast.h"
#include "SpellTargeting.h"
#include "StableInfo.h"
#include "Trade.h"
#include "TradeFrame.h"
#include "WorldFrame.h"
#include "WorldMap.h"

namespace {

constexpr uint32_t kErrTradeBoundItem = 34;
constexpr uint32_t kErrTradeQuestItem = 35;
constexpr uint32_t kErrTradeBag = 37;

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

// ---- Spell targeting: the pending cast at a unit or a point.

void CastAtUnit(uint64_t guid) {
  SpellCastAtUnit(guid && ClntObjMgrGetCurrent() ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr);
}

bool SpellTargetPoint(const float xyz[3]) {
  if (!SpellIsTargetingActive() || !SpellTargetingWantsLocation()) return false;
  SpellCastAtLocation(NQuorrel::C3Vector(xyz[0], xyz[1], xyz[2]));
  return true;
}

// ---- The cinematic's flight: the world frame's camera follows the camera of the
// model, and the hub hears when its sequence has played.
void (*s_flightDone)() = nullptr;

int32_t FlightDone(uint32_t, void*) {
  void (*done)() = s_flightDone;
  s_flightDone = nullptr;
  if (done) done();
  return 1;
}

bool CinematicCameraStart(HMODEL model, const float position[3], float facing, void (*done)()) {
  CGCamera* camera = CGWorldFrame::GetActiveCamera();
  if (!camera || !model) return false;
  s_flightDone = done;
  if (camera->SetModelCamera(model, NQuorrel::C3Vector{position[0], position[1], position[2]}, facing, FlightDone,
                             nullptr))
    return true;
  s_flightDone = nullptr;
  return false;
}

void CinematicCameraEnd() {
  s_flightDone = nullptr;
  if (CGCamera* camera = CGWorldFrame::GetActiveCamera()) camera->ReleaseModelCamera();
}

// A cinematic that came before the world was loaded keeps the zone channels still.
bool CinematicWaiting() { return PlayerGetPendingCinematic() != 0; }

// ---- Trades (a cursor's drop on another player starts one).

void InitiateTrade(uint64_t guid) { TradeSendInitiate(guid, true); }

CGObject_C* Find(uint64_t guid, uint32_t typeMask) {
  CGObject_C* object = guid && ClntObjMgrGetCurrent() ? ClntObjMgrFindObject(guid) : nullptr;
  return object && object->IsA(typeMask) ? object : nullptr;
}

// A bound item (a quest item when its record binds as one) or a bag that is not
// empty cannot be traded.
uint32_t CursorItemTradeError() {
  auto* item = static_cast<CGItem_C*>(Find(CursorGetItemGuid(), TYPEMASK_ITEM));
  if (!item) return 0;
  if (item->IsFlaggedOrEnchanted()) {
    const ItemStats_C* record = item->GetRecord();
    return record && (record->m_bonding == 4 || record->m_bonding == 5) ? kErrTradeQuestItem : kErrTradeBoundItem;
  }
  if (const CGBag_C* bag = item->GetBag()) {
    for (uint32_t slot = 0; slot < bag->NumSlots(); ++slot)
      if (bag->SlotGUID(slot)) return kErrTradeBag;
  }
  return 0;
}

uint32_t TradeTargetItemEnchantment() {
  return TradeGetTargetGUID() ? TradeGetState().sides[1].items[TRADE_SLOTS - 1].enchantment : 0u;
}

// ---- Outgoing chat: the active player's text emotes.

void SendTextEmote(uint32_t emote, uint64_t target) {
  CGPlayer_C* player = ClntObjMgrGetCurrent() ? ClntObjMgrGetActivePlayerObject() : nullptr;
  const EmotesTextRec* row = g_emotesTextDB.GetRecord(int32_t(emote));
  if (player && row) UnitSendTextEmote(player, row, target);
}

}  // namespace

GAMEUIWORLDHOOKS ClientGameUIWorldHooks() {
  GAMEUIWORLDHOOKS hooks = {};
  hooks.targetGuid = GameUIGetTarget;
  hooks.npcGuid = NpcInteractionGetGuid;
  // The object under the mouse in the world.
  hooks.mouseoverGuid = GameUIGetMouseOver;
  hooks.partyMemberGuid = PartyGetMemberGuid;
  hooks.nameOf = NameOf;
  // The active player's auto-attack.
  hooks.playerIsAttacking = PlayerIsAttacking;
  hooks.playerStartAttack = PlayerMeleeStartAttack;
  hooks.playerStopAttack = PlayerMeleeStopAttack;
  hooks.playerAttackTarget = PlayerMeleeAttackTarget;
  hooks.spellIsTargetingActive = SpellIsTargetingActive;
  hooks.spellCastAtUnit = CastAtUnit;
  hooks.cinematicCameraStart = CinematicCameraStart;
  hooks.cinematicCameraEnd = CinematicCameraEnd;
  hooks.playerSetMouseOver = nullptr;  // nothing reads the player unit's copy
  hooks.spellTargetPoint = SpellTargetPoint;
  hooks.spellTargetingRightPress = SpellStopTargetingMode;
  hooks.tradePartner = TradeGetTargetGUID;
  hooks.tradeAddCursorItem = TradeFrameAddCursorItem;
  hooks.playerInitiateTrade = InitiateTrade;
  hooks.cursorItemTradeError = CursorItemTradeError;
  hooks.tradeTargetItemEnchantment = TradeTargetItemEnchantment;
  hooks.spellTargetTradeItem = SpellTargetTradeItem;
  hooks.tradeSendCancel = TradeSendCancel;
  // The item use that waits for its target.
  hooks.playerHasPendingItemUse = PlayerHasPendingItemUse;
  hooks.playerCancelPendingItemUse = PlayerEndPendingItemUse;
  hooks.stableSlotFamily = StableSlotFamily;
  // The loot window.
  hooks.lootGuid = LootFrameGetGuid;
  hooks.lootClose = LootFrameClose;
  hooks.lootOpen = LootFrameSetLoot;
  hooks.lootClearSlot = LootFrameClearSlot;
  hooks.lootIsEmpty = LootFrameIsEmpty;
  hooks.minimapSetCorpse = MinimapSetCorpsePOI;
  hooks.worldMapFollowZone = WorldMapSetToCurrentZone;
  hooks.cinematicWaiting = CinematicWaiting;
  hooks.spellCurrentCastId = SpellGetCurrentCastId;
  hooks.spellCancelCurrent = SpellCancelCurrent;
  hooks.playerSendTextEmote = SendTextEmote;
  // Chat text: the target tokens and the drunk slur.
  hooks.chatExpandTokens = ParseChatTargetTokens;
  hooks.slurDrunkText = QuestTextSlurDrunk;
  return hooks;
}
