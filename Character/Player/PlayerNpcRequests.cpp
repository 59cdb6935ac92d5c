// The NPC service requests a right click chooses, the spirit healer's
// confirmation, answering a resurrection, asking for a corpse's loot.
#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "CursorContents.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUILoot.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "Player.h"
#include "PlayerEvents.h"
#include "PlayerGuild.h"
#include "PlayerPanelHooks.h"
#include "PlayerRequests.h"
#include "PlayerWords.h"
#include "ScriptEventIds.h"

namespace {

constexpr uint32_t kErrNoTabardGeoset = 293;
constexpr uint32_t kAnimationLoot = 50;
constexpr uint32_t kTrackCorpse = 6;
// Moving, turning or falling: no loot request.
constexpr uint32_t kLootBlockingMoves = 0x10FF;
constexpr uint32_t kPlayerNextLevelXp = 155;  // player word
constexpr float kXpLossShare = 0.05f;

// Two NPCs remembered between a request and what follows it; 0 means none.
struct NPCREQUESTS {
  uint64_t trainerAsked;
  uint64_t spiritHealer;
};
NPCREQUESTS s_npc;

// Every request built in this file passes through here, so none is sent before it is finalized.
void Send(CDataStore& msg) {
  msg.Finalize();
  ClientServices_SendMessage(&msg);
}

void SendGuid(NETMESSAGE opcode, uint64_t guid) {
  CDataStore msg;
  msg.Put32(uint32_t(opcode)).Put64(guid);
  Send(msg);
}

CGUnit_C* FindUnit(uint64_t guid) {
  CGObject_C* object = guid ? ClntObjMgrFindObject(guid) : nullptr;
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

float DistanceSq(const CGObject_C& a, const CGObject_C& b) {
  NQuorrel::C3Vector p = a.GetPosition(), q = b.GetPosition();
  float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

void PlayerInspect(uint64_t guid) {
  if (guid) SendGuid(CMSG_INSPECT, guid);
}

void PlayerGossipHello(uint64_t guid) { SendGuid(CMSG_GOSSIP_HELLO, guid); }
void PlayerQuestGiverHello(uint64_t guid) { SendGuid(CMSG_QUESTGIVER_HELLO, guid); }
void PlayerBinderActivate(uint64_t guid) { SendGuid(CMSG_BINDER_ACTIVATE, guid); }
void PlayerBankerActivate(uint64_t guid) { SendGuid(CMSG_BANKER_ACTIVATE, guid); }
void PlayerPetitionShowList(uint64_t guid) { SendGuid(CMSG_PETITION_SHOWLIST, guid); }
void PlayerBattlefieldList(uint64_t guid) { SendGuid(CMSG_BATTLEFIELD_LIST, guid); }
void PlayerAuctionHello(uint64_t guid) { SendGuid(MSG_AUCTION_HELLO, guid); }
void PlayerListStabledPets(uint64_t guid) { SendGuid(MSG_LIST_STABLED_PETS, guid); }

void PlayerListInventory(uint64_t guid) {
  // With an item on the cursor, a click on a vendor sells that item instead of asking for the
  // list. The GUID is taken before the cursor is cleared.
  if (uint64_t item = CursorGetItemGuid()) {
    PlayerSellItem(guid, item, 0);
    CursorClear(true);
    return;
  }
  SendGuid(CMSG_LIST_INVENTORY, guid);
}

void PlayerTrainerList(uint64_t guid) {
  // Recorded before sending because OnTrainerList accepts a list only from this trainer or from
  // the NPC whose window is open. The window's trainer is reset to 0 until that list arrives.
  s_npc.trainerAsked = guid;
  const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
  if (panels.classTrainerSetNpc) panels.classTrainerSetNpc(0, 0);
  SendGuid(CMSG_TRAINER_LIST, guid);
}

void PlayerTabardVendorActivate(uint64_t guid) {
  // Nothing is sent again for the tabard vendor that is already current.
  if (guid && guid == PlayerGetTabardVendor()) return;
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  if (!player || !player->HasTabardGeoset()) {
    DisplayGameError(kErrNoTabardGeoset);
    return;
  }
  SendGuid(MSG_TABARDVENDOR_ACTIVATE, guid);
}

void PlayerSendResurrectResponse(bool accept) {
  uint64_t resurrecter = PlayerGetResurrectOffer();
  if (!resurrecter) return;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_RESURRECT_RESPONSE)).Put64(resurrecter).Put8(uint8_t(accept ? 1 : 0));
  Send(msg);
  // Clearing the offer makes a second answer do nothing, whether the first one accepted or
  // declined.
  PlayerClearResurrectOffer();
}

// Works in two steps, both only for a ghost near the healer. A nonzero GUID stores the healer and
// raises the XP loss question; a later call with 0 sends the request for the stored healer. The
// distance is tested both times, since the player may have moved in between.
void PlayerSpiritHealerActivate(CGPlayer_C* player, uint64_t guid) {
  if (!(player->m_playerData[PLAYER_BYTES_2] & PLAYERBYTES2_GHOST)) return;
  uint64_t healerGuid = guid ? guid : s_npc.spiritHealer;
  CGObject_C* healer = healerGuid ? ClntObjMgrFindObject(healerGuid) : nullptr;
  if (!healer || DistanceSq(*player, *healer) > NPC_INTERACTION_DISTANCE_SQ) return;
  if (guid) {
    s_npc.spiritHealer = guid;
    // Five percent of the next level's XP, with the fraction dropped: 1990 gives 99.
    int32_t loss =
        player->IsActivePlayer() ? int32_t(float(int32_t(player->m_playerData[kPlayerNextLevelXp])) * kXpLossShare) : 0;
    FrameScript_SignalEventArgs(EVENT_CONFIRM_XP_LOSS, "%d", loss);
    return;
  }
  SendGuid(CMSG_SPIRIT_HEALER_ACTIVATE, s_npc.spiritHealer);
}

void PlayerRequestLoot(CGPlayer_C* player, CGUnit_C* unit, bool walkIfFar) {
  if (!unit || !PlayerCanInteractNow(player, unit) || !unit->IsLootable(MovementNow()) ||
      (player->m_move.m_flags & kLootBlockingMoves))
    return;
  // With auto-interact off, PlayerCanInteractNow has already refused anything beyond 0.945 of the
  // melee range. This walk, for distances above 1.05 of it, therefore happens only with
  // auto-interact on.
  if (walkIfFar && DistanceSq(*player, *unit) > UnitGetMeleeRangeSquared(unit->m_guid) &&
      player->StartTracking(unit->m_guid, kTrackCorpse))
    return;
  // The current loot is released before new loot is requested, so the two don't overlap.
  LootReleaseCurrent(true, false);
  SendGuid(CMSG_LOOT, unit->m_guid);
  player->SetObjectInUse(unit->m_guid);
  player->PlayAnimation(kAnimationLoot);
}

void PlayerShowResurrectRequest(CGPlayer_C* player, const char* text) {
  // The text is passed as an argument and not as the format, so a percent sign in it is harmless.
  // Null or empty text raises no event.
  if (text && text[0] && player->IsDeadOrGhost()) FrameScript_SignalEventArgs(EVENT_RESURRECT_REQUEST, "%s", text);
}

void PlayerInteractWithUnitOf(uint64_t guid) {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  CGUnit_C* unit = FindUnit(guid);
  // PlayerInteractWithUnit uses the player without testing it, so the test belongs here.
  if (player && unit) PlayerInteractWithUnit(player, unit, true);
}

void PlayerRequestLootOf(uint64_t guid) {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  CGUnit_C* unit = FindUnit(guid);
  if (player && unit) PlayerRequestLoot(player, unit, true);
}

uint64_t PlayerGetAskedTrainer() { return s_npc.trainerAsked; }

uint64_t PlayerGetSpiritHealer() { return s_npc.spiritHealer; }

// Afterwards a late trainer list is refused unless its NPC's window is open, and a spirit healer
// confirmation finds no healer.
void PlayerNpcRequestsClear() {
  s_npc.trainerAsked = 0;
  s_npc.spiritHealer = 0;
}
