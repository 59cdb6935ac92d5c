// The stable module's state, shared by its messages and its script functions.
#pragma once

#include <cstdint>

#include "StableInfo.h"

enum : uint32_t {
  STABLE_EVENT_SHOW = 402,
  STABLE_EVENT_UPDATE = 403,
  STABLE_EVENT_UPDATE_PAPERDOLL = 404,
  STABLE_EVENT_CLOSED = 405,
};

struct STABLESTATE {
  uint64_t master;  // 0 = closed
  STABLEPET pets[STABLE_MAX_PETS];
  uint32_t count;
  uint32_t slots;
  STABLEPET current;  // the pet with the player
  int64_t selection;  // 0 none, -1 the current pet, else a pet number
};

extern STABLESTATE g_stable;

// A request with the stable master's GUID, and the pet number when given.
void StableSend(uint32_t opcode, const uint32_t* petNumber);
void StableSendList();
// The creature family of a pet's record; false while the record is not known (it is
// asked for, and event fires on its arrival).
bool StableCreatureFamily(const STABLEPET* pet, uint32_t event, uint32_t* family);
int32_t StableRecordArrived(uint32_t key, const uint64_t* guid, uintptr_t event, int32_t found);
