// One-shot timers of an event context.
//
// Each context issues small timer ids (1 and up, the last released first) and keeps
// one EvtTimer record per id ever issued, reused whenever the id comes back, so a
// steady stream of timers allocates nothing. The due-time heap holds armed records
// and killed ones that have not yet reached its top. A handler that wants periodic
// work arms a new timer each time it runs.
//
// Every operation must run on the context's own turn ("IsCurrentContext()"), holds
// the context's lock while it touches the timers, and releases it around each
// handler call, so handlers may add and kill timers, their own included.
#pragma once

#include <cstdint>

#include "Evt/EvtApi.h"
#include "Evt/EvtPriority.h"

class EvtContext;

class EvtTimer {
public:
  // A killed record has neither handler.
  bool IsDead() const { return !m_handler && !m_guidHandler; }

  uint32_t m_id = 0;
  TSTimerPriority<uint32_t> m_priority;  // due tick
  float m_interval = 0.0f;
  EVENTTIMERFUNC m_handler = nullptr;
  uintptr_t m_param = 0;
  EVENTTIMERGUIDFUNC m_guidHandler = nullptr;
  uint64_t m_guid = 0;
  uintptr_t m_guidParam = 0;
};

typedef TSPriorityQueue<EvtTimer, TSTimerPriority<uint32_t>, &EvtTimer::m_priority> EvtTimerQueue;

// Arms a timer due delay ms from now, delay seconds from now (truncated to whole ms),
// or at a tick. Exactly one handler is meant to be given; both null returns 0.
uint32_t EvtTimerAddMs(EvtContext* context, uint32_t delay, EVENTTIMERFUNC handler, uintptr_t param,
                       EVENTTIMERGUIDFUNC guidHandler, uint64_t guid, uintptr_t guidParam);
uint32_t EvtTimerAddSeconds(EvtContext* context, float delay, EVENTTIMERFUNC handler, uintptr_t param,
                            EVENTTIMERGUIDFUNC guidHandler, uint64_t guid, uintptr_t guidParam);
uint32_t EvtTimerAddAt(EvtContext* context, uint32_t due, EVENTTIMERFUNC handler, uintptr_t param,
                       EVENTTIMERGUIDFUNC guidHandler, uint64_t guid, uintptr_t guidParam);
// Kills an armed timer; id 0, killed and fired timers are left alone. A handler
// other than the one the timer was armed with is fatal, the message naming name.
void EvtTimerKill(EvtContext* context, uint32_t id, const void* handler, const char* name);
// Seconds until the timer is due; 0 for id 0, dead, fired and overdue timers.
float EvtTimerRemaining(EvtContext* context, uint32_t id);
// Milliseconds from now until the earliest timer (0 when overdue), 0xFFFFFFFF for none.
uint32_t EvtTimerNextDue(EvtContext* context, uint32_t now);
// Runs every due timer with one shared tick; 1 when at least one handler ran.
int32_t EvtTimerProcess(EvtContext* context);
// Frees every record of a context being destroyed; pending handlers never run.
void EvtTimerDestroyAll(EvtContext* context);
