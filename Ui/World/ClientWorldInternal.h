// What the world module's files share, and the seams its tests use.
#pragma once

#include <cstdint>

#include "Evt/EvtApi.h"

class CDataStore;

// The map the shell believes the player is on (set at entry and transfer).
void ClientWorldSetCurrentMap(uint32_t mapId);
uint32_t ClientWorldCurrentMap();
void ClientWorldSetNewPlace(uint32_t mapId, const float position[3], float facing);

// Sending and timers go through this table so tests can watch them. A null member
// is the program's own: ClientServices_SendMessage and EventAddTimer, which the
// world links, so the program installs nothing here.
struct CLIENTWORLDIOHOOKS {
  int32_t (*send)(CDataStore* msg);
  uint32_t (*addTimer)(uint32_t delayMs, EVENTTIMERFUNC handler, uintptr_t param);
};
// Installs the table (copied); null restores the program's own.
void ClientWorldIoSetHooks(const CLIENTWORLDIOHOOKS* hooks);
int32_t ClientWorldSend(CDataStore* msg);
uint32_t ClientWorldAddTimer(uint32_t delayMs, EVENTTIMERFUNC handler, uintptr_t param);

// The world idle step (while in the world): the active player's area check, which
// acts on every tenth call.
int32_t ClientIdleInWorld(const void* data, void* param);
void PlayerAreaCheckTick();
