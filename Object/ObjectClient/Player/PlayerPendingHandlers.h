// The player messages whose modules are not part of the client yet: each handler
// takes its message whole and does nothing, so that the dispatcher reports no short
// read. One group per module; a module that lands empties its group. Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;

#define PLAYER_PENDING_HANDLER(name) int32_t name(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);

// The merchant's and the trainer's messages.
#define PLAYER_PENDING_MERCHANT(X)

// The party's messages.
#define PLAYER_PENDING_PARTY(X)

// The petitions' messages.
#define PLAYER_PENDING_PETITION(X)

// The loot's messages.
#define PLAYER_PENDING_LOOT(X)

// The quest giver's messages.
#define PLAYER_PENDING_QUEST(X)

// The item-text reader's messages.
#define PLAYER_PENDING_READITEM(X)

// The spell log's messages.
#define PLAYER_PENDING_SPELLLOG(X)

#define PLAYER_PENDING_HANDLERS(X) \
  PLAYER_PENDING_MERCHANT(X)       \
  PLAYER_PENDING_PARTY(X)          \
  PLAYER_PENDING_PETITION(X)       \
  PLAYER_PENDING_LOOT(X)           \
  PLAYER_PENDING_QUEST(X)          \
  PLAYER_PENDING_READITEM(X)       \
  PLAYER_PENDING_SPELLLOG(X)

PLAYER_PENDING_HANDLERS(PLAYER_PENDING_HANDLER)
