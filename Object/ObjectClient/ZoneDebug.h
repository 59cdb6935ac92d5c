// The zone map debugging aid: a 256 x 256 grid of zone ids over the whole map,
// filled by SMSG_ZONE_MAP and asked by the terrain renderer whether a place lies in
// the player's zone. Lives from game initialisation to game teardown (not per world
// entry). Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;

#define ZONEDEBUG_CELLS 256u

// Zeroes the map and registers the SMSG_ZONE_MAP handler; Shutdown removes it.
void ZoneDebugInitialize();
void ZoneDebugShutdown();

// SMSG_ZONE_MAP: runs of (8-bit zone id, 32-bit count) that must cover the map
// exactly. Runs that pass its end or stop short of it are a protocol error: the
// bytes written stay, nothing is written past the map. Returns 1.
int32_t ZoneDebugOnZoneMap(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);

// Whether the cell of (x, y) holds the same zone id as the active player's cell;
// true without an active player, false when either cell lies outside the map.
bool ZoneDebugIsInPlayerZone(int32_t x, int32_t y);

// The stored zone id of a cell (0 outside the map).
uint8_t ZoneDebugGetCell(int32_t cellX, int32_t cellY);
