/*
 * Holds the party roster, its leader and loot rules in one shared record and signals the interface
 * about changes. Slots are found by GUID, with 0 marking a free one. Live members are watched
 * through their unit objects; when one is disabled or leaves the world, its last values are copied
 * into the slot's data. Members should be added before the leader is set, because the leader's
 * slot is looked up only at that moment.
 */
#include "GameUIParty.h"

#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIObjects.h"
#include "GameUIServices.h"
#include "ObjectMgrClient.h"
#include "ScriptEventIds.h"

namespace {

const uint32_t kErrLootMethod[3] = {224, 225, 226};  // free for all, round robin, master
const uint32_t kErrNewLootMaster = 227;
const uint32_t kLootMaster = 2;
// Words of the unit block.
const uint32_t kUnitHealth = 14;
const uint32_t kUnitMaxHealth = 20;
const uint32_t kUnitLevel = 26;

struct PARTY {
  uint64_t leader = 0;
  int32_t leaderIndex = -1;
  uint64_t members[PARTY_MEMBERS] = {};
  PARTYMEMBERDATA data[PARTY_MEMBERS] = {};
  uint32_t lootMethod = 0;
  uint64_t lootMaster = 0;
};

PARTY s_party;

const GAMEUIWORLDHOOKS& W() { return GameUIWorld(); }

bool Exists(uint64_t guid) { return GameUIObjectTypeMask(guid) != 0; }

void Watch(uint64_t guid, bool watch) {
  // A watch is changed only on a unit whose object exists; later arrivals are covered by
  // PartyFrameUpdateMember, which enables the member.
  if (Exists(guid)) GameUIUnitScriptWatch(guid, watch);
}

void NameDirty(uint64_t guid) { GameUIUnitNameDirty(guid); }

int32_t Slot(uint64_t guid) {
  // GUID 0 is refused because it would match the first free slot.
  for (uint32_t i = 0; guid && i < PARTY_MEMBERS; ++i)
    if (s_party.members[i] == guid) return int32_t(i);
  return -1;
}

void Snapshot(uint32_t slot, uint64_t guid) {
  PARTYMEMBERDATA& d = s_party.data[slot];
  // Without an object nothing is overwritten, so the values of an earlier snapshot survive.
  if (!Exists(guid)) return;
  d.health = GameUIUnitField(guid, kUnitHealth);
  d.maxHealth = GameUIUnitField(guid, kUnitMaxHealth);
  d.level = GameUIUnitField(guid, kUnitLevel);
  GameUIObjectPosition(guid, d.position);
}

}  // namespace

void PartySetLeader(uint64_t guid) {
  if (guid == s_party.leader) return;
  s_party.leader = guid;
  // -1 when the leader is not in a slot, as when the player leads. Adding that member afterwards
  // does not update it.
  s_party.leaderIndex = Slot(guid);
  FrameScript_SignalEvent(EVENT_PARTY_LEADER_CHANGED);
}

void PartyAddMember(uint64_t guid, bool enabled) {
  int32_t slot = -1;
  for (uint32_t i = 0; guid && slot < 0 && i < PARTY_MEMBERS; ++i)
    if (!s_party.members[i]) slot = int32_t(i);
  if (slot < 0) return;
  Watch(guid, true);
  s_party.members[slot] = guid;
  // Cleared so that nothing from the slot's previous member shows through.
  s_party.data[slot] = PARTYMEMBERDATA{};
  s_party.data[slot].enabled = enabled;
  FrameScript_SignalEvent(EVENT_PARTY_MEMBERS_CHANGED);
  NameDirty(guid);
}

void PartyMembersChanged() {
  // Runs before the slots are emptied, since the GUIDs are needed to release the watches. The loot
  // method and master are left as they are.
  for (uint64_t guid : s_party.members) {
    NameDirty(guid);
    Watch(guid, false);
  }
  for (uint32_t i = 0; i < PARTY_MEMBERS; ++i) {
    s_party.members[i] = 0;
    s_party.data[i] = PARTYMEMBERDATA{};
  }
  s_party.leader = 0;
  s_party.leaderIndex = -1;
  FrameScript_SignalEvent(EVENT_PARTY_MEMBERS_CHANGED);
}

void PartySetMemberEnabled(uint64_t guid, bool enabled) {
  int32_t slot = Slot(guid);
  if (slot < 0) return;
  s_party.data[slot].enabled = enabled;
  // Taken while the object may still exist, to leave the frames something to show for the disabled
  // member.
  if (!enabled) Snapshot(uint32_t(slot), guid);
  Watch(guid, enabled);
  // The event counts slots from 1: slot 0 is sent as 1, slot 3 as 4.
  FrameScript_SignalEventArgs(enabled ? EVENT_PARTY_MEMBER_ENABLE : EVENT_PARTY_MEMBER_DISABLE, "%d", slot + 1);
}

void PartySetLootMethod(uint32_t method, uint64_t master) {
  if (method != s_party.lootMethod) {
    s_party.lootMethod = method;
    // A method above 2 is stored without a message, which keeps the index inside the table.
    if (method < 3) DisplayGameError(kErrLootMethod[method]);
  }
  if (master != s_party.lootMaster) {
    // The new master is named only under method 2 and when a name is known; the GUID is stored in
    // either case.
    const char* name = master && method == kLootMaster && W().nameOf ? W().nameOf(master) : nullptr;
    if (name) DisplayGameError(kErrNewLootMaster, name);
    s_party.lootMaster = master;
  }
  // Fires on every call, even when neither value changed.
  FrameScript_SignalEvent(EVENT_PARTY_LOOT_METHOD_CHANGED);
}

uint64_t PartyGetMemberGuid(uint32_t index) { return index < PARTY_MEMBERS ? s_party.members[index] : 0; }

const PARTYMEMBERDATA* PartyGetMemberData(uint32_t index) {
  return index < PARTY_MEMBERS ? &s_party.data[index] : nullptr;
}

uint64_t PartyGetLeader() { return s_party.leader; }

int32_t PartyGetLeaderIndex() { return s_party.leaderIndex; }

uint32_t PartyGetLootMethod() { return s_party.lootMethod; }

uint64_t PartyGetLootMaster() { return s_party.lootMaster; }

bool PartyClearMember(uint64_t guid) {
  int32_t slot = Slot(guid);
  if (slot < 0) return false;
  Watch(guid, false);
  s_party.members[slot] = 0;
  s_party.data[slot] = PARTYMEMBERDATA{};
  // Only the index is dropped; the leader's GUID stays, and no event is fired here.
  if (s_party.leaderIndex == slot) s_party.leaderIndex = -1;
  return true;
}

void PartyFrameUpdateMember(uint64_t guid, bool present) {
  // A member whose object is in the world is online: the party frames hear of it.
  if (present) {
    // Players outside the party are ignored there, as they have no slot.
    PartySetMemberEnabled(guid, true);
    return;
  }
  int32_t slot = Slot(guid);
  // Only the values are saved; the enabled flag stays as it was and no event fires.
  if (slot >= 0) Snapshot(uint32_t(slot), guid);
}

bool GameUIIsPartyMemberOrSelf(uint64_t guid) {
  // Keeps GUID 0 from matching an absent active player.
  if (!guid) return false;
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  return guid == player || Slot(guid) >= 0;
}
