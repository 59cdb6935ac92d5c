// The stable master's window: the pet with the player and the pets kept in the
// stable, the purchased stable slots, putting pets in and taking them out, swapping
// them by dragging, buying slots, and the selected pet's details. The list comes
// from the server on opening and after each change. Main thread only.
#pragma once

#include <cstdint>

#include "Net/NetClient.h"

// At most this many stabled pets are kept of a list; the rest are dropped (logged).
#define STABLE_MAX_PETS 32u
#define STABLE_NAME_BYTES 48u

struct STABLEPET {
  uint32_t petNumber;  // 0 = empty
  uint32_t level;
  uint32_t creatureEntry;
  uint32_t loyalty;
  char name[STABLE_NAME_BYTES];
  uint8_t flags;  // 0x2 = in the stable
};

// The module's hooks; the 13 script functions the hub registers last.
void StableInfoInitialize();
void StableInfoShutdown();
void StableInfoEnterWorld();
void StableInfoLeaveWorld();
void StableInfoRegisterScriptFunctions();
void StableInfoUnregisterScriptFunctions();

// Opens the window on the stable master; closes it (PET_STABLE_CLOSED when open).
void StableSetNpc(uint64_t master);
void StableClose();
uint64_t StableGetNpc();

// A stable place's creature family (place n the stabled pet n); false when empty
// or its creature record is not known yet.
bool StableSlotFamily(uint32_t place, uint32_t* family);

// The server's messages: MSG_LIST_STABLED_PETS, SMSG_STABLE_RESULT.
int32_t StableInfoOnList(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t StableInfoOnResult(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);

uint32_t StableInfoPetCount();
const STABLEPET* StableInfoPet(uint32_t index);  // 0 the current pet, 1.. the stabled
