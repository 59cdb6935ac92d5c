// The active player and NPCs: which service a right click opens, whether the
// player can use a unit now, melee reach, the quest-giver and flight-master status
// questions, the taxi answers, and the tracking display's tests.
#include <cstring>

#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "ConsoleOutput.h"
#include "CurrentLocale.h"
#include "DBClient.h"
#include "GameErrors.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "PlayerPanelHooks.h"
#include "PlayerRequests.h"
#include "PlayerWords.h"
#include "UnitReaction.h"
#include "UnitTracking.h"

namespace {

// UNIT_NPC_FLAGS.
enum NPCFLAG : uint32_t {
  NPCFLAG_GOSSIP = 0x1,
  NPCFLAG_QUESTGIVER = 0x2,
  NPCFLAG_VENDOR = 0x4,
  NPCFLAG_FLIGHTMASTER = 0x8,
  NPCFLAG_TRAINER = 0x10,
  NPCFLAG_SPIRITHEALER = 0x20,
  NPCFLAG_BINDER = 0x40,
  NPCFLAG_BANKER = 0x80,
  NPCFLAG_PETITIONER = 0x100,
  NPCFLAG_TABARDVENDOR = 0x200,
  NPCFLAG_BATTLEFIELD = 0x400,
  NPCFLAG_AUCTIONEER = 0x800,
  NPCFLAG_STABLEMASTER = 0x2000,
};

constexpr uint32_t kErrTaxiNoPaths = 176;
constexpr uint32_t kErrCantInteractShapeshifted = 335;
// SMSG_ACTIVATETAXIREPLY results 1-12.
constexpr uint32_t kTaxiReplyErrors[] = {167, 166, 168, 169, 170, 171, 172, 173, 174, 175, 165, 177};
// Also the highest result code that has an error, since the codes start at 1.
constexpr uint32_t kNumTaxiReplyErrors = sizeof(kTaxiReplyErrors) / sizeof(kTaxiReplyErrors[0]);

constexpr uint32_t kTrackInteract = 5;
constexpr uint32_t kInteractIconKnownTaxi = 4;
constexpr uint32_t kAnimationLoot = 50;
constexpr uint32_t kUnitFlagNoReach = 0x10000000;  // UNIT_FIELD_FLAGS: no reaching animation
constexpr uint32_t kUnitFlagStunned = 0x40000;
constexpr uint32_t kDynamicTracked = 0x2;  // UNIT_DYNAMIC_FLAGS
constexpr uint32_t kLockKindSkill = 2;
constexpr float kMeleeBase = 1.3333334f;
constexpr float kMeleeFactor = 1.05f;
// The reach an interaction allows: melee reach times 1.05 times 0.9.
constexpr float kInteractFactor = 0.945f;

#define PLAYER_TRACK_CREATURES 602u
#define PLAYER_TRACK_RESOURCES 603u

// Object fields are raw words, so the bits are copied, not converted: 0x3F800000 becomes 1.0,
// where a cast would give 1065353216.0.
float WordFloat(uint32_t word) {
  float value;
  memcpy(&value, &word, sizeof(value));
  return value;
}

float Reach(const CGUnit_C& unit) {
  return WordFloat(unit.m_obj[UNIT_FIELD_WEAPONREACH]) + WordFloat(unit.m_obj[UNIT_FIELD_COMBATREACH]);
}

// Gives null for a zero GUID, an object not present and an object that isn't a unit, so callers
// need just one test before using the unit.
CGUnit_C* FindUnit(uint64_t guid) {
  CGObject_C* object = guid ? ClntObjMgrFindObject(guid) : nullptr;
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

float DistanceSq(const CGObject_C& a, const CGObject_C& b) {
  NQuorrel::C3Vector p = a.GetPosition(), q = b.GetPosition();
  float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
  return dx * dx + dy * dy + dz * dz;
}

// Enumeration callback that asks the server about one possible quest giver. Units need the NPC
// flag and game objects their interact flag; both need a reaction of at least 2. Players are
// excluded explicitly because they pass the unit test too. It returns 1 on every path, even when
// nothing was asked.
int32_t QueryQuestGiver(uint64_t guid, void*) {
  CGObject_C* object = ClntObjMgrFindObject(guid);
  if (!object) return 1;
  uint64_t player = ClntObjMgrGetActivePlayer();
  if (object->IsA(TYPEMASK_UNIT) && !object->IsA(TYPEMASK_PLAYER)) {
    const CGUnit_C* unit = static_cast<const CGUnit_C*>(object);
    if ((unit->m_obj[UNIT_NPC_FLAGS] & NPCFLAG_QUESTGIVER) && UnitGetReaction(guid, player) >= 2)
      PlayerQueryQuestGiverStatus(guid);
  } else if (object->IsA(TYPEMASK_GAMEOBJECT)) {
    const CGGameObject_C* gameObject = static_cast<const CGGameObject_C*>(object);
    if ((gameObject->Word(GAMEOBJECT_WORD_FLAGS) & GO_FLAG_INTERACT_COND) && gameObject->GetReaction(player) > 1)
      PlayerQueryQuestGiverStatus(guid);
  }
  return 1;
}

int32_t QueryTaxiNode(uint64_t guid, void*) {
  CGUnit_C* unit = FindUnit(guid);
  // The reaction test is left to PlayerQueryTaxiNodeStatus, so it also holds for its other
  // callers.
  if (unit && (unit->m_obj[UNIT_NPC_FLAGS] & NPCFLAG_FLIGHTMASTER)) PlayerQueryTaxiNodeStatus(unit);
  return 1;
}

// The request a unit's NPC flags name, first match wins.
void SendServiceRequest(const CGUnit_C& unit) {
  // The order of the tests decides what a unit with several services opens. Flags 0x5, gossip and
  // vendor, send only the gossip request. Flags 0x6, quest giver and vendor, open the quest giver
  // while its status is above 1 and the vendor's list otherwise. A unit without a matching flag
  // sends nothing.
  uint32_t flags = unit.m_obj[UNIT_NPC_FLAGS];
  uint64_t guid = unit.m_guid;
  if (flags & NPCFLAG_GOSSIP)
    PlayerGossipHello(guid);
  else if (UnitIsQuestGiverWithStatus(&unit))
    PlayerQuestGiverHello(guid);
  else if (flags & NPCFLAG_VENDOR)
    PlayerListInventory(guid);
  else if (flags & NPCFLAG_FLIGHTMASTER)
    PlayerQueryAvailableTaxiNodes(guid);
  else if (flags & NPCFLAG_TRAINER)
    PlayerTrainerList(guid);
  else if (flags & NPCFLAG_SPIRITHEALER) {
    if (CGPlayer_C* player = ClntObjMgrGetActivePlayerObject()) PlayerSpiritHealerActivate(player, guid);
  } else if (flags & NPCFLAG_BINDER)
    PlayerBinderActivate(guid);
  else if (flags & NPCFLAG_BANKER)
    PlayerBankerActivate(guid);
  else if (flags & NPCFLAG_PETITIONER)
    PlayerPetitionShowList(guid);
  else if (flags & NPCFLAG_TABARDVENDOR)
    PlayerTabardVendorActivate(guid);
  else if (flags & NPCFLAG_BATTLEFIELD)
    PlayerBattlefieldList(guid);
  else if (flags & NPCFLAG_AUCTIONEER)
    PlayerAuctionHello(guid);
  else if (flags & NPCFLAG_STABLEMASTER)
    PlayerListStabledPets(guid);
}

const char* TaxiNodeName(const TaxiNodesRec& row) {
  // A locale outside the table falls back to column 0, since it is used as an array index. A
  // missing name becomes an empty string because the result goes to a %s format.
  uint32_t locale = g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? uint32_t(g_currentLocale) : 0;
  return row.m_col5[locale] ? row.m_col5[locale] : "";
}

}  // namespace

bool UnitIsQuestGiverWithStatus(const CGUnit_C* unit) {
  return unit && (unit->m_obj[UNIT_NPC_FLAGS] & NPCFLAG_QUESTGIVER) && unit->m_questGiverStatus > 1;
}

// Adds both units' weapon and combat reaches to a fixed 1.3333. With sums of 2.0 and 3.0 the range
// is 6.3333.
float UnitGetMeleeRange(uint64_t victimGuid) {
  const CGUnit_C* player = FindUnit(ClntObjMgrGetActivePlayer());
  const CGUnit_C* victim = FindUnit(victimGuid);
  // A GUID from outside that names no unit has no reach.
  if (!player || !victim) return 0.0f;
  return Reach(*player) + kMeleeBase + Reach(*victim);
}

// Adds five percent before squaring, so callers can compare it with a squared distance and need no
// square root. A range of 6.3333 gives 6.65 and then 44.22; an unknown unit gives 0.
float UnitGetMeleeRangeSquared(uint64_t victimGuid) {
  float range = kMeleeFactor * UnitGetMeleeRange(victimGuid);
  return range * range;
}

void PlayerQueryQuestGiverStatuses() { ClntObjMgrEnumObjects(QueryQuestGiver, nullptr); }

void PlayerQueryTaxiNodeStatuses() { ClntObjMgrEnumObjects(QueryTaxiNode, nullptr); }

void PlayerQueryTaxiNodeStatus(const CGUnit_C* unit) {
  if (!unit || UnitGetReaction(unit->m_guid, ClntObjMgrGetActivePlayer()) <= 1) return;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_TAXINODE_STATUS_QUERY)).Put64(unit->m_guid);
  msg.Finalize();
  ClientServices_SendMessage(&msg);
}

// The player must not be null. When the unit is too far and tracking starts, no request is sent by
// this call. If tracking can't start, or walkIfFar is false, the request goes out whatever the
// distance.
void PlayerInteractWithUnit(CGPlayer_C* player, CGUnit_C* unit, bool walkIfFar) {
  if (!unit) return;
  if (player->IsShapeshifted()) {
    DisplayGameError(kErrCantInteractShapeshifted);
    return;
  }
  if (walkIfFar && DistanceSq(*player, *unit) > NPC_INTERACTION_DISTANCE_SQ &&
      player->StartTracking(unit->m_guid, kTrackInteract))
    return;
  SendServiceRequest(*unit);
}

bool PlayerCanInteractNow(const CGPlayer_C* player, const CGUnit_C* unit) {
  if (!unit) return false;
  // The distance matters only while auto-interact is off. A melee range of 6.3333 then allows
  // about 5.98, less than the range used for melee.
  if (!UnitIsAutoInteractOn()) {
    float reach = kInteractFactor * UnitGetMeleeRange(unit->m_guid);
    if (DistanceSq(*player, *unit) > reach * reach) return false;
  }
  // Refuses the unit already being looted, and any unit at all while some object is in use.
  if (unit->m_guid == player->m_lootGUID || player->m_objectInUse) return false;
  if (player->IsDeadOrGhost() || (player->m_move.m_flags & MOVEFLAG_FALLING) ||
      (player->m_obj[UNIT_FIELD_FLAGS] & kUnitFlagStunned))
    return false;
  return player->IsControlledByActivePlayer();
}

void PlayerOnSpellStartAt(CGPlayer_C* player, uint64_t guid) {
  // Until this is reset, PlayerCanInteractNow refuses every unit.
  player->m_objectInUse = guid;
  if (!(player->m_obj[UNIT_FIELD_FLAGS] & kUnitFlagNoReach)) player->PlayAnimation(kAnimationLoot);
}

bool PlayerIsCreatureTracked(const CGPlayer_C* player, const CGUnit_C* unit) {
  if (!unit) return false;
  // The unit's own tracked flag is enough, whatever its creature type and even without an active
  // player.
  if (unit->m_obj[UNIT_DYNAMIC_FLAGS] & kDynamicTracked) return true;
  const CGPlayer_C* active = ClntObjMgrGetActivePlayerObject();
  uint32_t type = unit->GetCreatureType();
  // Types start at 1, so type 7 tests bit 6. Type 0 or one above 32 would shift by more than the
  // word holds and has to be turned away first.
  if (!active || type == 0 || type > 32) return false;
  return active->m_playerData[PLAYER_TRACK_CREATURES] >> (type - 1) & 1;
}

// Looks through the lock's four entries for one of the skill kind whose index is set in the active
// player's resource mask; index 3 tests bit 2. An object without a lock record is never tracked.
bool PlayerIsResourceTracked(const CGPlayer_C* player, const CGGameObject_C* gameObject) {
  const CGPlayer_C* active = ClntObjMgrGetActivePlayerObject();
  const LockRec* lock = gameObject ? gameObject->GetLockRecord() : nullptr;
  if (!active || !lock) return false;
  uint32_t tracked = active->m_playerData[PLAYER_TRACK_RESOURCES];
  for (uint32_t i = 0; i < 4; ++i) {
    int32_t index = lock->m_col5[i];
    // Table data: an index outside the mask's 32 bits tracks nothing.
    if (lock->m_col1[i] == int32_t(kLockKindSkill) && index >= 1 && index <= 32 && (tracked >> (index - 1) & 1))
      return true;
  }
  return false;
}

bool PlayerOnTaxiNodeStatus(CDataStore* msg) {
  uint64_t guid = 0;
  uint8_t known = 0;
  msg->Get64(guid).Get8(known);
  if (msg->m_read > msg->m_size) return false;
  // A unit that isn't present is no failure: the message was read in full, so the result is still
  // true. Only a short message returns false.
  if (CGUnit_C* unit = FindUnit(guid)) unit->ShowInteractIcon(known ? kInteractIconKnownTaxi : 0);
  return true;
}

bool PlayerOnShowTaxiNodes(CDataStore* msg) {
  uint32_t flag = 0, currentNode = 0;
  uint64_t flightMaster = 0, known = 0, second = 0;
  msg->Get32(flag);
  // The flag changes the layout. When it is set, the flight master and current node come before
  // the two masks, 32 bytes in all instead of 20, so it must be read first.
  if (flag) msg->Get64(flightMaster).Get32(currentNode);
  msg->Get64(known).Get64(second);
  if (msg->m_read > msg->m_size) return false;
  // No known node ends the NPC interaction in both forms, with a game error when the flag is set
  // and a console line when it isn't.
  if (!known) {
    if (flag)
      DisplayGameError(kErrTaxiNoPaths);
    else
      ConsoleWrite("No taxi nodes for you!", 0);
    NpcInteractionEnd();
    return true;
  }
  if (flag) {
    const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
    if (panels.taxiMapOpen) panels.taxiMapOpen(flightMaster, currentNode, known, second);
    return true;
  }
  // Bit n stands for record n + 1, so a mask of 0x5 prints nodes 1 and 3. Bits without a record
  // are skipped.
  for (uint32_t n = 0; n < 64; ++n) {
    if (!(known >> n & 1)) continue;
    if (const TaxiNodesRec* row = g_taxiNodesDB.GetRecord(int32_t(n + 1)))
      ConsoleWriteFormat("[%02d]: %s", row->m_ID, TaxiNodeName(*row));
  }
  return true;
}

void PlayerOnActivateTaxiReply(uint32_t result) {
  if (result == 0) {
    const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
    if (panels.taxiMapClose) panels.taxiMapClose();
  } else if (result <= kNumTaxiReplyErrors) {
    // Results start at 1 and the table at 0: result 1 shows error 167 and result 12 shows 177.
    // Higher results show nothing.
    DisplayGameError(kTaxiReplyErrors[result - 1]);
  }
}
