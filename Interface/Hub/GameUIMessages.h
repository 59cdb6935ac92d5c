// The server messages the hub handles itself: the corpse position, the reclaim
// delay, music and object sounds, and the game master's player-info pair
// (accepted and dropped). A body too short for its fields changes nothing.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Net/NetClient.h"

int32_t GameUIHubMessageHandler(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
