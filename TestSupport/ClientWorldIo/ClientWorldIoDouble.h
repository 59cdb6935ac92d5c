// A link-time double of the shell's world messages' sending and timers
// (ClientWorldInternal.h): a test linking ClientWorldIoDouble has them go to the
// functions it sets (the linker wraps them). A null entry, and every entry while
// none are set, is the program's own.
#pragma once

#include <cstdint>

#include "Evt/EvtApi.h"

class CDataStore;

struct CLIENTWORLDIODOUBLE {
  int32_t (*send)(CDataStore* msg);
  uint32_t (*addTimer)(uint32_t delayMs, EVENTTIMERFUNC handler, uintptr_t param);
};
// Copies the table; null puts the client services' sending and the event timers back.
void ClientWorldIoDoubleSet(const CLIENTWORLDIODOUBLE* io);
