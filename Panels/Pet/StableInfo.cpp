/*
 * Keeps the state of the stable window in g_stable and changes it from two server messages.
 * StableInfoOnList parses a list into s_incoming and copies it over only when it was read to the
 * end, then signals the show event; StableInfoOnResult turns a result code into an error text, a
 * request for a new list or an update event. The master's GUID doubles as the open flag, which
 * StableClose clears. Creature families come from the creature cache, and a late record signals
 * its event through StableRecordArrived.
 */
#include "StableInfo.h"

#include "Base/CDataStore.h"
#include "DBCacheInstances.h"
#include "DBServerRecords.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIServices.h"
#include "Net/Opcodes.h"
#include "NpcInteraction.h"
#include "ObjectClientServices.h"
#include "StableInfoInternal.h"

STABLESTATE g_stable;

namespace {

const float kNpcDistanceSq = 30.8642f;
const uint32_t kErrNotEnoughMoney = 31;
const uint8_t kFlagInStable = 0x2;

enum : uint8_t {
  STABLE_RESULT_NO_MONEY = 1,
  STABLE_RESULT_STABLED = 8,
  STABLE_RESULT_UNSTABLED = 9,
  STABLE_RESULT_SLOT_BOUGHT = 10,
  STABLE_RESULT_SWAPPED = 11,
};

// A list read in full before it replaces the shown one: a cut message changes nothing.
struct INCOMING {
  uint64_t master;
  uint32_t slots;
  STABLEPET current;
  STABLEPET pets[STABLE_MAX_PETS];
  uint32_t count;
  uint32_t dropped;
};

// Scratch space shared between calls, kept off the stack; ReadList resets it first, so nothing of
// an earlier list survives.
INCOMING s_incoming;

bool Need(CDataStore* msg, uint32_t bytes) { return msg->BytesLeft() >= bytes; }

// The fixed parts are measured before they are read: 12 bytes for three 32-bit fields, then 5 for
// loyalty and flags.
bool ReadPet(CDataStore* msg, STABLEPET* pet) {
  *pet = STABLEPET{};
  if (!Need(msg, 12)) return false;
  msg->Get32(pet->petNumber).Get32(pet->creatureEntry).Get32(pet->level);
  uint32_t used = 0;
  for (;;) {
    if (!Need(msg, 1)) return false;
    uint8_t c = 0;
    msg->Get8(c);
    if (!c) break;
    // A name keeps at most 47 characters plus the zero. Longer ones are still consumed up to their
    // terminator, or loyalty and flags would be read from the name's tail.
    if (used + 1 < STABLE_NAME_BYTES) pet->name[used++] = char(c);
  }
  pet->name[used] = 0;
  if (!Need(msg, 5)) return false;
  msg->Get32(pet->loyalty).Get8(pet->flags);
  return true;
}

bool ReadList(CDataStore* msg, INCOMING* in) {
  *in = INCOMING{};
  // The header is 10 bytes: an 8-byte GUID, then one byte each for count and slots.
  if (!Need(msg, 10)) return false;
  uint8_t count = 0, slots = 0;
  msg->Get64(in->master).Get8(count).Get8(slots);
  in->slots = slots;
  for (uint32_t i = 0; i < count; ++i) {
    STABLEPET pet;
    if (!ReadPet(msg, &pet)) return false;
    // A pet without the 0x2 bit is the one with the player and takes no stabled place. If several
    // lack it, the last one read stays.
    if (!(pet.flags & kFlagInStable))
      in->current = pet;
    else if (in->count < STABLE_MAX_PETS)
      in->pets[in->count++] = pet;
    else
      ++in->dropped;
  }
  return true;
}

}  // namespace

void StableSendList() { StableSend(MSG_LIST_STABLED_PETS, nullptr); }

void StableSend(uint32_t opcode, const uint32_t* petNumber) {
  CDataStore msg;
  msg.Put32(opcode).Put64(g_stable.master);
  if (petNumber) msg.Put32(*petNumber);
  msg.Finalize();
  GameUISend(&msg);
}

void StableInfoInitialize() {
  GameUISetMessageHandler(MSG_LIST_STABLED_PETS, StableInfoOnList, nullptr);
  GameUISetMessageHandler(SMSG_STABLE_RESULT, StableInfoOnResult, nullptr);
}

void StableInfoShutdown() {
  GameUIClearMessageHandler(MSG_LIST_STABLED_PETS);
  GameUIClearMessageHandler(SMSG_STABLE_RESULT);
}

void StableInfoEnterWorld() { g_stable = STABLESTATE{}; }

void StableInfoLeaveWorld() { StableClose(); }

// A fresh list from the same stable master keeps the window and the interaction.
void StableSetNpc(uint64_t master) {
  if (!(master && master == g_stable.master && NpcInteractionGetGuid() == master)) {
    NpcInteractionSet(master, kNpcDistanceSq);
  }
  g_stable.master = master;
  // Each accepted list passes through here, so a refresh also drops the selection.
  g_stable.selection = 0;
}

void StableClose() {
  uint64_t master = g_stable.master;
  if (!master) return;
  FrameScript_SignalEvent(STABLE_EVENT_CLOSED);
  // Cleared before the interaction ends, so a StableClose reached from that call returns at the
  // check above.
  g_stable.master = 0;
  NpcInteractionEndIfGuid(master);
}

uint64_t StableGetNpc() { return g_stable.master; }

uint32_t StableInfoPetCount() { return g_stable.count; }

const STABLEPET* StableInfoPet(uint32_t index) {
  if (index == 0) return g_stable.current.petNumber ? &g_stable.current : nullptr;
  // Place 1 is pets[0]. The pointer leads into g_stable, and the next list overwrites what it
  // shows.
  return index <= g_stable.count ? &g_stable.pets[index - 1] : nullptr;
}

int32_t StableInfoOnList(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  if (!ReadList(msg, &s_incoming)) {
    ObjectClientLogProtocol("Message ID %d: cut stable list dropped", int(msgId));
    return 1;
  }
  if (s_incoming.dropped)
    ObjectClientLogProtocol("Message ID %d: stable list cut to %u pets", int(msgId), STABLE_MAX_PETS);
  StableSetNpc(s_incoming.master);
  g_stable.slots = s_incoming.slots;
  g_stable.current = s_incoming.current;
  g_stable.count = s_incoming.count;
  // Entries past the new count keep old data, but StableInfoPet's bound hides them.
  for (uint32_t i = 0; i < s_incoming.count; ++i) g_stable.pets[i] = s_incoming.pets[i];
  FrameScript_SignalEvent(STABLE_EVENT_SHOW);
  return 1;
}

int32_t StableInfoOnResult(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  if (!Need(msg, 1)) {
    ObjectClientLogProtocol("Message ID %d: empty stable result dropped", int(msgId));
    return 1;
  }
  uint8_t result = 0;
  msg->Get8(result);
  switch (result) {
    case STABLE_RESULT_NO_MONEY: DisplayGameError(kErrNotEnoughMoney); break;
    case STABLE_RESULT_SLOT_BOUGHT:
      // Counted at once so scripts see the slot before the requested list arrives and overwrites
      // the number.
      ++g_stable.slots;
      if (g_stable.master) StableSendList();
      break;
    case STABLE_RESULT_STABLED:
    case STABLE_RESULT_UNSTABLED:
      if (g_stable.master) StableSendList();
      break;
    case STABLE_RESULT_SWAPPED: FrameScript_SignalEvent(STABLE_EVENT_UPDATE); break;
    default: break;
  }
  return 1;
}

// The creature record's family; an unknown record is asked for and its arrival
// refreshes the window.
bool StableCreatureFamily(const STABLEPET* pet, uint32_t event, uint32_t* family) {
  // Null is accepted so callers can pass StableInfoPet's result unchecked; family is written only
  // on success.
  if (!pet) return false;
  uint64_t asker = g_stable.master;
  // One waiting request per record and event, however often the scripts ask.
  g_creatureCache.CancelCallback(int32_t(pet->creatureEntry), StableRecordArrived, uintptr_t(event));
  const CreatureStats_C* record =
      g_creatureCache.GetRecord(int32_t(pet->creatureEntry), &asker, StableRecordArrived, uintptr_t(event));
  if (!record) return false;
  *family = record->m_family;
  return true;
}

int32_t StableRecordArrived(uint32_t, const uint64_t*, uintptr_t event, int32_t found) {
  if (found) FrameScript_SignalEvent(uint32_t(event));
  return 1;
}

bool StableSlotFamily(uint32_t place, uint32_t* family) {
  return place >= 1 && StableCreatureFamily(StableInfoPet(place), STABLE_EVENT_UPDATE, family);
}
