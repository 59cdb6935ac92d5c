/*
 * Keeps one statistics record per party slot and the player's looking-for-group value, and passes
 * that value between scripts and server. A record is started on first request, when the slot's
 * GUID no longer matches the owner stored beside it, so no join or leave message has to reset it.
 * Initialising clears this state before the message handler is installed, and entering the world
 * then asks the server for its value.
 */
#include "PartyFrame.h"

#include "Base/CDataStore.h"
#include "ConsoleOutput.h"
#include "FrameScriptEvents.h"
#include "GameUIObjects.h"
#include "GameUIParty.h"
#include "GameUIServices.h"
#include "MinimapParty.h"
#include "PlayerParty.h"
#include "ScriptEventIds.h"

namespace {

struct PARTYFRAME {
  uint64_t owner[PARTY_MEMBERS];  // the member each record was started for
  PARTYMEMBERSTATS stats[PARTY_MEMBERS];
  uint32_t lookingForGroup;
};
PARTYFRAME s_partyFrame;

// The query is the bare opcode; the change is a different opcode followed by the value.
void SendLookingForGroup(bool withValue, uint32_t value) {
  CDataStore msg;
  msg.Put32(uint32_t(withValue ? CMSG_SET_LOOKING_FOR_GROUP : MSG_LOOKING_FOR_GROUP));
  if (withValue) msg.Put32(value);
  msg.Finalize();
  GameUISend(&msg);
}

// The server's value is sent back when it differs from the stored one.
int32_t OnLookingForGroup(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  uint32_t value = 0;
  msg->Get32(value);
  // A read position past the end shows that the value wasn't fully there, so it must not be
  // stored.
  if (msg->m_read > msg->m_size) {
    ConsoleWriteFormat("MSG_LOOKING_FOR_GROUP: cut message dropped");
    return 1;
  }
  PartySetLookingForGroup(value);
  // Signalled after the value is stored, so that script handlers read the new one; it fires even
  // when nothing changed.
  FrameScript_SignalEvent(EVENT_UPDATE_LFG);
  return 1;
}

}  // namespace

void PartyFrameInitialize() {
  s_partyFrame = PARTYFRAME{};
  GameUISetMessageHandler(MSG_LOOKING_FOR_GROUP, OnLookingForGroup, nullptr);
}

void PartyFrameShutdown() { GameUIClearMessageHandler(MSG_LOOKING_FOR_GROUP); }

void PartyFrameEnterWorld() { SendLookingForGroup(false, 0); }

bool PartyIsMemberOrSelf(uint64_t guid) { return GameUIIsPartyMemberOrSelf(guid); }

uint32_t PartyCountMembers() {
  uint32_t count = 0;
  for (uint32_t i = 0; i < PARTY_MEMBERS; ++i) count += PartyGetMemberGuid(i) != 0;
  return count;
}

PARTYMEMBERSTATS* PartyFrameGetMemberData(uint64_t guid) {
  // Empty slots hold GUID 0, so a 0 must be refused here or it would match one.
  for (uint32_t i = 0; guid && i < PARTY_MEMBERS; ++i) {
    if (PartyGetMemberGuid(i) != guid) continue;
    // Someone else had the slot before, so the old statistics are wiped. Callers get a pointer
    // into this slot and shouldn't keep it beyond the member's stay.
    if (s_partyFrame.owner[i] != guid) {
      s_partyFrame.owner[i] = guid;
      s_partyFrame.stats[i] = PARTYMEMBERSTATS();
      const PARTYMEMBERDATA* member = PartyGetMemberData(i);
      if (member && member->enabled) s_partyFrame.stats[i].status = PARTY_STATUS_ONLINE;
    }
    return &s_partyFrame.stats[i];
  }
  return nullptr;
}

void PartyRemoveMember(uint64_t guid) {
  if (!guid) return;
  // The slot is emptied before the event, so handlers that count members already see the smaller
  // party.
  PartyClearMember(guid);
  FrameScript_SignalEvent(EVENT_PARTY_MEMBERS_CHANGED);
  GameUIUnitNameDirty(guid);
}

void PartySetLookingForGroup(uint32_t value) {
  if (value == s_partyFrame.lookingForGroup) return;
  SendLookingForGroup(true, value);
  s_partyFrame.lookingForGroup = value;
}

uint32_t PartyGetLookingForGroup() { return s_partyFrame.lookingForGroup; }

uint64_t PartyFrameMemberGuid(uint32_t index) { return PartyGetMemberGuid(index); }

bool PartyFrameMemberState(uint64_t guid, PARTYMEMBERSTATE* state) {
  const PARTYMEMBERSTATS* stats = guid && state ? PartyFrameGetMemberData(guid) : nullptr;
  if (!stats) return false;
  state->mapId = int32_t(stats->mapId);
  state->position = NQuorrel::C3Vector(stats->position[0], stats->position[1], stats->position[2]);
  // Until a statistics message places the member its place is unknown.
  bool placed = stats->position[0] != 0.0f || stats->position[1] != 0.0f || stats->position[2] != 0.0f;
  state->flags = placed ? PARTYMEMBER_POSITION_KNOWN : 0;
  return true;
}
