/*
 * Fills the input hook table with the Os layer's functions; the table is static, so the pointer
 * handed out stays valid.
 */
#include "Evt/EvtInputOs.h"

#include "Os/OsInput.h"

namespace {

void GetMousePos(int32_t* x, int32_t* y) { OsInputGetMouseState(x, y); }
uint32_t ImeQuery() { return 0; }

const EVTINPUTHOOKS s_osSource = {OsInputInitialize, OsInputShutdown,    OsInputGetEvent, OsInputSetMouseMode,
                                  GetMousePos,       OsInputSetMousePos, OsGetWindowRect, ImeQuery};

}  // namespace

const EVTINPUTHOOKS* EvtInputOsHooks() { return &s_osSource; }
