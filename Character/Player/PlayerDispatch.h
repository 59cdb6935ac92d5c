// The one handler of the player's 40 small server messages (debug flags, inventory
// failures, containers, bind points, mounting, taxi, bank, fishing, level-up, rolls,
// GM tickets, exploration, quest sharing …) and the state it keeps. A message too
// short for its fields is a protocol error: one connection.log line, nothing done.
// Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;

int32_t PlayerOnMessage(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);

// The console lines of the two debug force-flag words.
void PlayerPrintForceFlags(uint32_t selfFlags, uint32_t victimFlags);

// The bind point of the last SMSG_BINDPOINTUPDATE (false before one arrived).
struct PLAYERBINDPOINT {
  float position[3];
  uint32_t mapId;
  uint32_t areaId;
};
bool PlayerGetBindPoint(PLAYERBINDPOINT* out);
// The binder of the last SMSG_PLAYERBOUND.
uint64_t PlayerGetBinder();
// A cinematic that arrived before the world was loaded (0: none).
uint32_t PlayerGetPendingCinematic();
// The held cinematic started, once; false when none was held.
bool PlayerStartPendingCinematic();

// Leaving the world: the binder, the bind point and the rolls waiting for names are forgotten.
void PlayerDispatchClear();
