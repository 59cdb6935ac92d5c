/*
 * Turns party messages into changes of the party store, game errors, script events and sounds. A
 * handler takes its fields from the CDataStore in wire order, and m_read above m_size afterwards
 * means that the message was too short. Member statistics go to records reached through the panel
 * hooks, not to the party store. The member list is handled by comparing the old party with the
 * new one, so the old one is copied before the store is rebuilt. Each handler returns 1, for a
 * short message too.
 */
#include "PlayerParty.h"

#include "Base/CDataStore.h"
#include "DBCacheInstances.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIParty.h"
#include "GameUIPlayerState.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "PlayerPanelHooks.h"
#include "SStr.h"
#include "ScriptEvents.h"
#include "Sound/SoundInterface.h"

namespace {

// Ids ending in _S are shown with a player name as their argument, the others without one.
enum PARTYERROR : uint32_t {
  PERR_INVITE_PLAYER_S = 50,
  PERR_INVITED_TO_GROUP_S = 52,
  PERR_ALREADY_IN_GROUP_S = 53,
  PERR_NEW_LEADER_S = 55,
  PERR_NEW_LEADER_YOU = 56,
  PERR_LEFT_GROUP_S = 57,
  PERR_LEFT_GROUP_YOU = 58,
  PERR_GROUP_DISBANDED = 59,
  PERR_DECLINE_GROUP_S = 60,
  PERR_JOINED_GROUP_S = 61,
  PERR_UNINVITE_YOU = 62,
  PERR_BAD_PLAYER_NAME_S = 63,
  PERR_NOT_IN_GROUP = 64,
  PERR_TARGET_NOT_IN_GROUP_S = 65,
  PERR_GROUP_FULL = 66,
  PERR_NOT_LEADER = 67,
  PERR_PLAYER_WRONG_FACTION = 245,
  PERR_IGNORING_YOU_S = 306,
};

// Buffer sizes include the terminator: at most 47 characters of a name are kept, or 31 in the
// member list.
#define PARTY_NAME_SIZE 48u
#define PARTY_LIST_NAME_SIZE 32u
// Mana, rage, focus, energy, happiness: the power types with unit events.
#define PARTY_POWER_TYPES 5u
#define PARTY_REMEMBERED 5u
#define PARTY_COMMAND_INVITE 0u
#define PARTY_COMMAND_LEAVE 2u
// GUID, online byte and the shortest name: an entry of the member list.
#define PARTY_LIST_ENTRY_MIN 10u

// Null when the cache has no record. No callback is passed, so a caller has to manage without the
// name at once.
const char* CachedName(uint64_t guid) {
  const NameCache* name = g_nameCache.GetRecord(guid, nullptr, nullptr, 0);
  return name ? name->m_name : nullptr;
}

// A name longer than its buffer is cut and the rest of it skipped; a name without
// its terminator over-reads.
void ReadCutName(CDataStore* msg, char* name, uint32_t size) {
  uint32_t kept = 0;
  for (;;) {
    char c = 0;
    // c is set to 0 before each read, and the over-read test ends the loop even if no terminator
    // ever comes.
    msg->Get8(c);
    if (msg->m_read > msg->m_size || c == 0) break;
    // One place stays free for the terminator. With size 32 a name of 40 characters keeps 31; the
    // other 9 are still read, so the next field starts at the right byte.
    if (kept + 1 < size) name[kept++] = c;
  }
  name[kept] = 0;
}

void ReadName(CDataStore* msg, char (&name)[PARTY_NAME_SIZE]) { ReadCutName(msg, name, PARTY_NAME_SIZE); }

// Shared by removal, disbanding and the player's own leaving, so all three leave the store in the
// same state.
void LeaveParty() {
  PartyMembersChanged();
  PartySetLeader(0);
}

}  // namespace

int32_t PlayerOnGroupInvite(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  char name[PARTY_NAME_SIZE];
  ReadName(msg, name);
  if (msg->m_read > msg->m_size) return 1;
  GameUIFirePartyInviteRequest(name);
  DisplayGameError(PERR_INVITED_TO_GROUP_S, name);
  return 1;
}

int32_t PlayerOnGroupCancel(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  char name[PARTY_NAME_SIZE];
  // Read to move past the name; its text is not used, so the cancel goes through even if the name
  // is cut short.
  ReadName(msg, name);
  GameUIFirePartyInviteCancel();
  return 1;
}

int32_t PlayerOnGroupDecline(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  char name[PARTY_NAME_SIZE];
  ReadName(msg, name);
  if (msg->m_read > msg->m_size) return 1;
  DisplayGameError(PERR_DECLINE_GROUP_S, name);
  return 1;
}

int32_t PlayerOnGroupUninvite(void*, NETMESSAGE, uint32_t, CDataStore*) {
  LeaveParty();
  DisplayGameError(PERR_UNINVITE_YOU);
  return 1;
}

int32_t PlayerOnGroupSetLeader(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  char name[PARTY_NAME_SIZE];
  ReadName(msg, name);
  if (msg->m_read > msg->m_size) return 1;
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  const char* own = player ? CachedName(player->GetGUID()) : nullptr;
  // The message names the leader instead of giving a GUID, so the name is compared, ignoring case,
  // with the player's own cached one. While that is not cached, the leader is announced by name.
  // The stored leader GUID is not touched here; the member list sets it.
  if (player && (!own || SStrCmpI(own, name, PARTY_NAME_SIZE) != 0))
    DisplayGameError(PERR_NEW_LEADER_S, name);
  else
    DisplayGameError(PERR_NEW_LEADER_YOU);
  return 1;
}

int32_t PlayerOnGroupDestroyed(void*, NETMESSAGE, uint32_t, CDataStore*) {
  bool hadMembers = false;
  // Has to look before LeaveParty changes the store. With no member stored, the disbanding is not
  // announced.
  for (uint32_t i = 0; i < PARTY_MEMBERS; ++i) hadMembers = hadMembers || PartyGetMemberGuid(i) != 0;
  if (hadMembers) DisplayGameError(PERR_GROUP_DISBANDED);
  LeaveParty();
  return 1;
}

int32_t PlayerOnGroupList(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  // Snapshot of the old party, taken before PartyMembersChanged and the adding of new members;
  // joins, leaves and members going offline are all worked out from it.
  uint64_t remembered[PARTY_REMEMBERED] = {};
  bool wasOnline[PARTY_REMEMBERED] = {};
  bool hadParty = false;
  for (uint32_t i = 0; i < PARTY_REMEMBERED; ++i) {
    remembered[i] = PartyGetMemberGuid(i);
    const PARTYMEMBERDATA* data = PartyGetMemberData(i);
    // An empty slot never counts as online, whatever its data says.
    wasOnline[i] = data && remembered[i] && data->enabled;
    hadParty = hadParty || remembered[i] != 0;
  }
  uint32_t count = 0;
  msg->Get32(count);
  // Every entry takes at least its GUID, online byte and terminator: a count the
  // bytes cannot hold is cut to what they can.
  uint32_t fits = msg->BytesLeft() / PARTY_LIST_ENTRY_MIN;
  // With 45 bytes left fits is 4, so a count of 6 becomes 4. Those bytes also include the leader
  // and loot fields and longer names, so this is an upper bound and the loop still tests every
  // entry.
  if (count > fits) {
    ObjectClientLogProtocol("player message %u: member count %u cut to %u", uint32_t(msgId), count, fits);
    count = fits;
  }
  PartyMembersChanged();
  // Joins and leaves are computed over every entry; the party keeps the first four.
  bool stays[PARTY_REMEMBERED] = {};
  bool joined = false;
  for (uint32_t i = 0; i < count; ++i) {
    char name[PARTY_LIST_NAME_SIZE] = {};
    uint64_t guid = 0;
    uint8_t online = 0;
    ReadCutName(msg, name, sizeof(name));
    msg->Get64(guid).Get8(online);
    // An entry that is not complete is dropped before it can be compared or added.
    if (msg->m_read > msg->m_size) break;
    bool known = false;
    bool onlineBefore = false;
    for (uint32_t j = 0; j < PARTY_REMEMBERED; ++j) {
      if (remembered[j] != guid) continue;
      stays[j] = true;
      known = true;
      onlineBefore = onlineBefore || wasOnline[j];
    }
    // Without an old party everyone in the list would look new, so the first list after joining
    // announces nobody and plays no sound.
    if (hadParty && !known) {
      DisplayGameError(PERR_JOINED_GROUP_S, name);
      joined = true;
    }
    PartyAddMember(guid, online != 0);
    // A member the list now says is offline: the party frames hear of it.
    if (onlineBefore && !online) PartySetMemberEnabled(guid, false);
  }
  uint64_t leader = 0;
  msg->Get64(leader);
  PartySetLeader(leader);
  // Played once, however many members joined.
  if (joined) SoundInterfacePlayUISound("igPlayerInviteAccept");
  uint64_t self = ClntObjMgrGetActivePlayer();
  for (uint32_t j = 0; j < PARTY_REMEMBERED; ++j) {
    // Leaves out empty slots, the player itself and members the new list still has.
    if (!remembered[j] || remembered[j] == self || stays[j]) continue;
    if (const char* name = CachedName(remembered[j])) DisplayGameError(PERR_LEFT_GROUP_S, name);
  }
  // The loot fields are read only behind a list with members; an empty one leaves the loot method
  // alone.
  if (count == 0) return 1;
  uint8_t method = 0;
  uint64_t master = 0;
  msg->Get8(method).Get64(master);
  if (msg->m_read > msg->m_size) return 1;
  PartySetLootMethod(method, master);
  return 1;
}

int32_t PlayerOnPartyMemberStats(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  uint64_t guid = 0;
  msg->Get64(guid);
  const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
  PARTYMEMBERSTATS* record = guid && panels.partyGetMemberData ? panels.partyGetMemberData(guid) : nullptr;
  if (!record) {
    // Skips the rest of a message about someone who is no member. An m_read already past the end
    // is not pulled back, so the over-read stays visible.
    if (msg->m_read < msg->m_size) msg->m_read = msg->m_size;
    return 1;
  }
  // Fields are read into a copy that replaces the record after the length check, so a short
  // message leaves the record as it was.
  PARTYMEMBERSTATS read = *record;
  // The power type is one byte in the message but 32 bits in the record, so it cannot be read
  // straight into the field.
  uint8_t powerType = 0;
  msg->Get32(read.health).Get32(read.maxHealth).Get8(powerType).Get32(read.power).Get32(read.maxPower);
  msg->Get32(read.level).Get32(read.mapId).Get32(read.areaId);
  msg->GetFloat(read.position[0]).GetFloat(read.position[1]).GetFloat(read.position[2]).Get32(read.status);
  if (msg->m_read > msg->m_size) return 1;
  read.powerType = powerType;
  // The old values are taken before the record is overwritten; the comparisons further down need
  // them.
  uint32_t oldMaxPower = record->maxPower;
  bool oldPvp = (record->status & PARTY_STATUS_PVP) != 0;
  *record = read;
  ScriptEventsSignalUnitEvent(guid, EVENT_UNIT_HEALTH);
  ScriptEventsSignalUnitEvent(guid, EVENT_UNIT_MAXHEALTH);
  if (read.powerType < PARTY_POWER_TYPES) {
    // Relies on the power events being numbered in power type order: type 3 signals
    // EVENT_UNIT_MANA + 3. A type of 5 or more would reach unrelated events, hence the range test.
    ScriptEventsSignalUnitEvent(guid, EVENT_UNIT_MANA + read.powerType);
    ScriptEventsSignalUnitEvent(guid, EVENT_UNIT_MAXMANA + read.powerType);
  }
  if (read.maxPower != oldMaxPower) FrameScript_SignalEvent(EVENT_PARTY_MEMBERS_CHANGED);
  if (((read.status & PARTY_STATUS_PVP) != 0) != oldPvp) ScriptEventsSignalUnitEvent(guid, EVENT_UNIT_PVP_UPDATE);
  return 1;
}

int32_t PlayerOnPartyCommandResult(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  uint32_t operation = 0, result = 0;
  char name[PARTY_NAME_SIZE];
  msg->Get32(operation);
  ReadName(msg, name);
  msg->Get32(result);
  if (msg->m_read > msg->m_size) return 1;
  switch (result) {
    case 0:
      // The operation matters for result 0 alone; the other results are shown the same way for
      // every operation.
      if (operation == PARTY_COMMAND_INVITE) {
        DisplayGameError(PERR_INVITE_PLAYER_S, name);
      } else if (operation == PARTY_COMMAND_LEAVE) {
        LeaveParty();
        DisplayGameError(PERR_LEFT_GROUP_YOU);
      }
      break;
    case 1: DisplayGameError(PERR_BAD_PLAYER_NAME_S, name); break;
    case 2: DisplayGameError(PERR_TARGET_NOT_IN_GROUP_S, name); break;
    case 3: DisplayGameError(PERR_GROUP_FULL); break;
    case 4: DisplayGameError(PERR_ALREADY_IN_GROUP_S, name); break;
    case 5: DisplayGameError(PERR_NOT_IN_GROUP); break;
    case 6: DisplayGameError(PERR_NOT_LEADER); break;
    case 7: DisplayGameError(PERR_PLAYER_WRONG_FACTION); break;
    case 8: DisplayGameError(PERR_IGNORING_YOU_S, name); break;
    default: break;
  }
  return 1;
}
