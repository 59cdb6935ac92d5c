// The scheduler's inside: thread slots, their context queues, load balancing and
// the per-turn steps. The public entry points are in EvtApi.h.
//
// Lock order: the busy counter (interlocked), then the scheduler lock, then a slot's
// lock. A context's own lock is taken alone.
#pragma once

#include <cstdint>

class EvtContext;

// Schedules a new context on the least loaded thread; its id, or 0 (context
// deleted) when no scheduler thread exists.
uint32_t EvtSchedAddContext(EvtContext* context);
// Sets the shutdown event and wakes every scheduler thread.
void EvtSchedSignalShutdown();
// True between IEvtSchedulerInitialize and IEvtSchedulerDestroy.
bool EvtSchedIsInitialized();
