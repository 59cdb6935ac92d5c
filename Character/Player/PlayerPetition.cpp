/*
 * Handles the petition messages through one entry point that picks a reader by message id. Each
 * reader takes its fields from the CDataStore and passes the outcome on as a game error, a script
 * event or a panel hook call. Charters are copied into a table that is cleared for every new list,
 * while signatures pass through local arrays. As in the party handlers, m_read above m_size marks
 * a message that was too short.
 */
#include "PlayerPetition.h"

#include "Base/CDataStore.h"
#include "ConsoleOutput.h"
#include "DBCacheInstances.h"
#include "FrameScriptEvents.h"
#include "FriendList/FriendList.h"
#include "GameErrors.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerPanelHooks.h"
#include "ScriptEventIds.h"

namespace {

enum PETITIONERROR : uint32_t {
  PERR_PETITION_SIGNED = 311,
  PERR_PETITION_SIGNED_S = 312,
  PERR_PETITION_DECLINED_S = 313,
  PERR_PETITION_ALREADY_SIGNED = 314,
  PERR_PETITION_IN_GUILD = 315,
  PERR_PETITION_CREATOR = 316,
  PERR_PETITION_NOT_ENOUGH_SIGNATURES = 317,
};

#define NPC_FLAG_PETITIONER 0x100u
#define NPC_FLAG_TABARD_VENDOR 0x200u
// Five 32-bit fields for a charter; a 64-bit signer and a 32-bit value for a signature. 255 is the
// most a one-byte count can announce.
#define PETITION_CHARTER_BYTES 20u
#define PETITION_SIGNATURE_BYTES 12u
#define PETITION_MAX_SIGNATURES 255u

PETITIONCHARTER s_charters[PETITION_MAX_CHARTERS];

const char* CachedName(uint64_t guid) {
  const NameCache* name = g_nameCache.GetRecord(guid, nullptr, nullptr, 0);
  return name ? name->m_name : nullptr;
}

void PetitionError() { ConsoleWrite("Petition error", 0); }

void OnShowList(CDataStore* msg, NETMESSAGE msgId) {
  // Cleared first so that a shorter list leaves no rows of the previous one behind.
  for (PETITIONCHARTER& charter : s_charters) charter = PETITIONCHARTER();
  uint64_t vendor = 0;
  uint8_t count = 0;
  msg->Get64(vendor).Get8(count);
  // The table holds ten charters: the excess of a longer list is skipped.
  uint32_t read = 0;
  // Stops at the announced count, the table size or the last whole row. A count of 12 with 240
  // bytes left reads 10 rows and leaves 40 bytes, which are skipped below.
  for (; read < count && read < PETITION_MAX_CHARTERS && msg->BytesLeft() >= PETITION_CHARTER_BYTES; ++read) {
    PETITIONCHARTER& charter = s_charters[read];
    msg->Get32(charter.index).Get32(charter.kept[0]).Get32(charter.kept[1]).Get32(charter.cost).Get32(charter.flags);
  }
  if (count > PETITION_MAX_CHARTERS)
    ObjectClientLogProtocol("player message %u: %u charters cut to %u", uint32_t(msgId), count, PETITION_MAX_CHARTERS);
  if (msg->m_read < msg->m_size) msg->m_read = msg->m_size;
  if (!read) return;
  CGObject_C* object = ClntObjMgrObjectPtr(vendor, __FILE__, __LINE__);
  // The object must be a unit before UNIT_NPC_FLAGS is read, since that index belongs to the unit
  // fields.
  if (!object || !object->m_obj || !object->IsA(TYPEMASK_UNIT)) return;
  uint32_t flags = object->m_obj[UNIT_NPC_FLAGS];
  const uint32_t kRegistrar = NPC_FLAG_PETITIONER | NPC_FLAG_TABARD_VENDOR;
  // Both bits are required, 0x300 together: a vendor with 0x100 alone opens nothing. The first
  // charter must also be marked as offered.
  if ((flags & kRegistrar) != kRegistrar || !(s_charters[0].flags & PETITION_CHARTER_OFFERED)) return;
  if (PlayerPanelHooks().guildRegistrarShow) PlayerPanelHooks().guildRegistrarShow(vendor, s_charters[0]);
}

void OnShowSignatures(CDataStore* msg) {
  uint64_t item = 0, owner = 0;
  uint32_t petitionId = 0;
  uint8_t count = 0;
  msg->Get64(item).Get64(owner).Get32(petitionId).Get8(count);
  if (msg->m_read > msg->m_size) return;
  // Sized for the largest one-byte count, so the loop needs no bound besides count and the bytes
  // left.
  uint64_t signers[PETITION_MAX_SIGNATURES];
  uint32_t values[PETITION_MAX_SIGNATURES];
  uint32_t read = 0;
  for (; read < count && msg->BytesLeft() >= PETITION_SIGNATURE_BYTES; ++read)
    msg->Get64(signers[read]).Get32(values[read]);
  if (read < count) {
    // The loop stops before reading past the end, so a short list is marked as over-read by hand.
    // With 3 signatures announced and 30 bytes left, two are read, 6 bytes remain and nothing is
    // shown.
    msg->m_read = msg->m_size + 1;
    return;
  }
  // Tested after the whole message is read, so an ignored owner's petition is still consumed.
  if (FriendListIsIgnored(owner)) return;
  const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
  // The petition is made current first, because the signatures that follow are for the one shown.
  if (panels.petitionSetCurrent) panels.petitionSetCurrent(item, petitionId);
  if (panels.petitionSetSignatures) panels.petitionSetSignatures(read, signers, values);
}

void OnSignResults(CDataStore* msg, uint64_t self) {
  uint64_t item = 0, signer = 0;
  uint32_t result = 0;
  msg->Get64(item).Get64(signer).Get32(result);
  if (msg->m_read > msg->m_size) return;
  // The player's own signing is answered with its result; anyone else's is reported as a new
  // signature on the item.
  if (signer == self) {
    switch (result) {
      case 0:
        DisplayGameError(PERR_PETITION_SIGNED);
        FrameScript_SignalEvent(EVENT_PETITION_CLOSED);
        break;
      case 1: DisplayGameError(PERR_PETITION_ALREADY_SIGNED); break;
      case 2: DisplayGameError(PERR_PETITION_IN_GUILD); break;
      case 3: DisplayGameError(PERR_PETITION_CREATOR); break;
      default: PetitionError(); break;
    }
    return;
  }
  // An uncached name drops the announcement, but the signature is still added below.
  if (const char* name = CachedName(signer)) DisplayGameError(PERR_PETITION_SIGNED_S, name);
  if (PlayerPanelHooks().petitionAddSignature) PlayerPanelHooks().petitionAddSignature(item, signer);
}

void OnDecline(CDataStore* msg) {
  uint64_t refuser = 0;
  msg->Get64(refuser);
  if (msg->m_read > msg->m_size) return;
  if (const char* name = CachedName(refuser)) DisplayGameError(PERR_PETITION_DECLINED_S, name);
}

void OnTurnInResults(CDataStore* msg) {
  uint32_t result = 0;
  msg->Get32(result);
  if (msg->m_read > msg->m_size) return;
  // Results other than 0, 2 and 4 are written to the console as a plain petition error.
  switch (result) {
    case 0: FrameScript_SignalEvent(EVENT_GUILD_REGISTRAR_CLOSED); break;
    case 2: DisplayGameError(PERR_PETITION_IN_GUILD); break;
    case 4: DisplayGameError(PERR_PETITION_NOT_ENOUGH_SIGNATURES); break;
    default: PetitionError(); break;
  }
}

}  // namespace

// Returns 0 without reading anything when there is no active player or the id is not one of these
// five; otherwise 1, even if the reader gave up on a short message.
int32_t PlayerOnPetitionResult(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  if (!player) return 0;
  switch (msgId) {
    case SMSG_PETITION_SHOWLIST: OnShowList(msg, msgId); break;
    case SMSG_PETITION_SHOW_SIGNATURES: OnShowSignatures(msg); break;
    case SMSG_PETITION_SIGN_RESULTS: OnSignResults(msg, player->GetGUID()); break;
    case MSG_PETITION_DECLINE: OnDecline(msg); break;
    case SMSG_TURN_IN_PETITION_RESULTS: OnTurnInResults(msg); break;
    default: return 0;
  }
  return 1;
}
