// Handler lists, dispatch and the message queue of event contexts (inside the
// event system; the public entry points are in EvtApi.h).
//
// Dispatch walks an id's handler list behind an iteration marker that moves before
// each call, so handlers may register and unregister any handler of that list while
// it runs. Before each dispatch the context tracks held keys and mouse buttons; a
// key-down of a key already held becomes a repeat.
//
// Messages come from a shared recycler of blocks, guarded by its own lock because
// posting is allowed from any thread.
#pragma once

#include <cstdint>

#include "Evt/EvtApi.h"

class EvtContext;
struct EvtHandler;
struct EvtKeyDown;
struct EvtMessage;

// Inserts a handler after every entry of higher priority and before every real
// entry of equal or lower priority. On the context's turn only.
void EvtRegister(EvtContext* context, int32_t id, EVENTHANDLERFUNC handler, void* param, float priority);
// Removes every real handler that matches (EVENT_MATCH_ID, _HANDLER, _PARAM).
void EvtUnregister(EvtContext* context, int32_t id, EVENTHANDLERFUNC handler, void* param, uint32_t matchFlags);
// Tracks keys and buttons, then calls the handlers of id (possibly changed to a
// repeat) until one returns 0. On the context's turn only.
void EvtDispatch(EvtContext* context, int32_t id, const void* data);
// Dispatches and frees every message queued before the call.
void EvtDispatchMessages(EvtContext* context);

void EvtFreeHandler(EvtHandler* handler);
void EvtFreeKeyDown(EvtKeyDown* record);

// A message block for size bytes of data (at least 4 bytes of room). Any thread.
EvtMessage* EvtMessageAlloc(uint32_t size);
void EvtMessageFree(EvtMessage* message);
// Frees every pooled block; no other thread may use the recycler meanwhile.
void EvtMessageRecyclerClear();
// Largest block (header included) that the recycler pools.
#define EVT_MESSAGE_POOLED_BYTES 256u
