// The input source over the OS layer's window input (OsInput.h), for
// EvtInputSetHooks. Lives in the EvtOsInput target so that the event system itself
// does not need the window system.
#pragma once

#include "Evt/EvtInput.h"

const EVTINPUTHOOKS* EvtInputOsHooks();
