// Event contexts and the context id table (inside the event system).
//
// A context owns its handler lists, key-down list, message queue and timers. Its
// lock guards the closing state, the message queue, the key-down list and the
// timers; everything else is used only on the context's own turn.
//
// The id table hands out ids when a context is first scheduled and finds contexts
// by id: a lookup holds the id's bucket for reading while the caller uses the
// context (EvtContextRef); a context is deleted while its bucket is held for writing.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "BTPLList.h"
#include "Evt/EvtApi.h"
#include "Evt/EvtPriority.h"
#include "Evt/EvtTimer.h"
#include "SLock.h"

// One handler registration, or an iteration marker that a dispatch keeps in the list.
struct EvtHandler : public TSLinkedNode<EvtHandler> {
  EVENTHANDLERFUNC m_func = nullptr;
  void* m_param = nullptr;
  float m_priority = 0.0f;
  uint32_t m_marker = 0;
};

struct EvtKeyDown : public TSLinkedNode<EvtKeyDown> {
  uint32_t m_key = 0;
};

// A posted message; its data follows the header in the same block.
struct EvtMessage : public TSLinkedNode<EvtMessage> {
  uint32_t m_capacity = 0;  // bytes of the whole block
  uint32_t m_id = 0;
  uint8_t* Data() { return reinterpret_cast<uint8_t*>(this + 1); }
};

// Closing states.
enum : uint32_t {
  EVT_CONTEXT_OPEN = 0,
  EVT_CONTEXT_CLOSING = 1,
  EVT_CONTEXT_CLOSED = 2,
};

// Context flags.
enum : uint32_t {
  EVT_CONTEXT_INITIALIZED = 0x1,
  EVT_CONTEXT_INTERACTIVE = 0x2,
  EVT_CONTEXT_PAINT_PENDING = 0x4,
};

class EvtContext : public TSLinkedNode<EvtContext> {
public:
  EvtContext(bool interactive, uint32_t idleTime, uint32_t options);
  // Frees every handler, message, key-down record and timer and the property table.
  virtual ~EvtContext();
  EvtContext(const EvtContext&) = delete;
  EvtContext& operator=(const EvtContext&) = delete;

  // True on the context's own turn, or while it is not yet scheduled (id 0).
  bool IsCurrentContext() const;
  bool IsInteractive() const { return (m_flags & EVT_CONTEXT_INTERACTIVE) != 0; }
  // The closing state, read under the lock.
  uint32_t GetClosing();
  // Open -> closing under the lock; other states stay.
  void PostClose();
  bool SchedGetClosed() { return GetClosing() == EVT_CONTEXT_CLOSING; }

  uint32_t m_id = 0;
  CCritSect m_lock;
  uint32_t m_closing = EVT_CONTEXT_OPEN;
  TSTimerPriority<uint32_t> m_wake;  // wake tick, place in the thread's queue
  uint32_t m_lastIdle;
  uint32_t m_flags;
  uint32_t m_idleTime;
  uint32_t m_creationIdleTime;
  uint32_t m_weight;
  uint32_t m_requestedWeight;
  uint32_t m_weightChanged = 0;
  TSList<EvtHandler> m_handlers[EVENTIDS];
  TSList<EvtKeyDown> m_keyDown;
  uint32_t m_mouseButtons = 0;
  TSList<EvtMessage> m_messages;
  TSGrowableArray<EvtTimer*> m_timerIdTable;
  TSGrowableArray<uint32_t> m_freeTimerIds;
  EvtTimerQueue m_timerQueue;
  void** m_properties;
  void* m_log = nullptr;  // debug logs are not made on this platform
  uint32_t m_option;
};

typedef TSPriorityQueue<EvtContext, TSTimerPriority<uint32_t>, &EvtContext::m_wake> EvtContextQueue;

// Gives the context an id (never 0, skipping ids in use after the counter wrapped)
// and links it into the id table.
uint32_t EvtContextTableAdd(EvtContext* context);
// Deletes the context while its bucket is held for writing.
void EvtContextTableDelete(EvtContext* context);

// A context found by id (0: the calling thread's current context), with its bucket
// held for reading until the reference ends. Get() is null when there is none.
class EvtContextRef {
public:
  explicit EvtContextRef(HEVENTCONTEXT id);
  ~EvtContextRef();
  EvtContextRef(const EvtContextRef&) = delete;
  EvtContextRef& operator=(const EvtContextRef&) = delete;

  EvtContext* Get() const { return m_context; }

private:
  uint32_t m_id;
  EvtContext* m_context;
};

// The calling thread's current context id (property slot 0).
uint32_t EvtCurrentContextId();
// A handle carries its context's id.
inline uint32_t EvtContextId(HEVENTCONTEXT context) { return uint32_t(reinterpret_cast<uintptr_t>(context)); }
inline HEVENTCONTEXT EvtContextHandle(uint32_t id) { return reinterpret_cast<HEVENTCONTEXT>(uintptr_t(id)); }
