// What the world module's files share.
#pragma once

#include <cstdint>

#include "Evt/EvtApi.h"

class CDataStore;

// The map the shell believes the player is on (set at entry and transfer).
void ClientWorldSetCurrentMap(uint32_t mapId);
uint32_t ClientWorldCurrentMap();
void ClientWorldSetNewPlace(uint32_t mapId, const float position[3], float facing);

// Sending and timers: the client services' and the event context's
// (ClientWorldIo.cpp). A test that watches them links a double in their place
// (TestSupport/ClientWorldIo).
int32_t ClientWorldSend(CDataStore* msg);
uint32_t ClientWorldAddTimer(uint32_t delayMs, EVENTTIMERFUNC handler, uintptr_t param);

// The world idle step (while in the world): the active player's area check, which
// acts on every tenth call.
int32_t ClientIdleInWorld(const void* data, void* param);
void PlayerAreaCheckTick();
