/*
 * Lets a test catch outgoing world messages and timer requests instead of having the program
 * handle them. Both wrappers consult one shared table on each call and fall back to the real
 * function when their entry is null.
 */
#include "ClientWorldIoDouble.h"

namespace {

CLIENTWORLDIODOUBLE s_double = {};

}  // namespace

void ClientWorldIoDoubleSet(const CLIENTWORLDIODOUBLE* io) { s_double = io ? *io : CLIENTWORLDIODOUBLE{}; }

// The linker's names of the wrapped functions (see CMakeLists.txt); __real_ is the
// program's own.
extern "C" {

int32_t __real__Z15ClientWorldSendP10CDataStore(CDataStore* msg);
uint32_t __real__Z19ClientWorldAddTimerjPFiPK16EVENT_DATA_TIMERmEm(uint32_t delayMs, EVENTTIMERFUNC handler,
                                                                   uintptr_t param);

int32_t __wrap__Z15ClientWorldSendP10CDataStore(CDataStore* msg) {
  return s_double.send ? s_double.send(msg) : __real__Z15ClientWorldSendP10CDataStore(msg);
}

// In the name, PFi...mE is the handler's type and the last m is param, an unsigned long; this fits
// only where uintptr_t is that type. With addTimer set no real timer is started, so the handler
// runs only if the test calls it.
uint32_t __wrap__Z19ClientWorldAddTimerjPFiPK16EVENT_DATA_TIMERmEm(uint32_t delayMs, EVENTTIMERFUNC handler,
                                                                   uintptr_t param) {
  return s_double.addTimer ? s_double.addTimer(delayMs, handler, param)
                           : __real__Z19ClientWorldAddTimerjPFiPK16EVENT_DATA_TIMERmEm(delayMs, handler, param);
}

}  // extern "C"
