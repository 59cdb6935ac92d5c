// The shell's world messages' sending and timers. Its own object, so a test's
// double can take its place at link time.
#include "ClientServices/ClientServices.h"
#include "ClientWorldInternal.h"

int32_t ClientWorldSend(CDataStore* msg) { return ClientServices_SendMessage(msg); }

uint32_t ClientWorldAddTimer(uint32_t delayMs, EVENTTIMERFUNC handler, uintptr_t param) {
  return EventAddTimer(delayMs, handler, param);
}
