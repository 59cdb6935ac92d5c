// What the world module's files share, and the seams its tests use.
#pragma once

#include <cstdint>

#include "Evt/EvtApi.h"

class CDataStore;

// The map the shell believes the player is on (set at entry and transfer).
void ClientWorldSetCurrentMap(uint32_t mapId);
uint32_t ClientWorldCurrentMap();
void ClientWorldSetNewPlace(uint32_t mapId, const float position[3], float facing);

// Sending and timers go through these so tests can watch them; the program's are
// ClientServices_SendMessage and EventAddTimer.
typedef int32_t (*CLIENTWORLDSENDPROC)(CDataStore* msg);
typedef uint32_t (*CLIENTWORLDTIMERPROC)(uint32_t delayMs, EVENTTIMERFUNC handler, uintptr_t param);
void ClientWorldSetSendProc(CLIENTWORLDSENDPROC proc);
void ClientWorldSetTimerProc(CLIENTWORLDTIMERPROC proc);
int32_t ClientWorldSend(CDataStore* msg);
uint32_t ClientWorldAddTimer(uint32_t delayMs, EVENTTIMERFUNC handler, uintptr_t param);
