// Observers: reference-counted objects that deliver reference-counted event objects
// by 32-bit type code to callbacks and to other observers.
//
// Per type code an observer keeps one EventReg with a callback list and a dispatch
// list, both in registration order. A dispatch pass locks the EventReg; removals
// during a pass only clear their nodes, which are purged when the last pass ends.
// Used on the thread running the interactive context; only the three process-wide
// block allocators of the records are locked.
#pragma once

#include <cstdint>

#include "BTPLHash.h"
#include "BTPLList.h"
#include "Base/RefCount.h"
#include "Evt/EvtApi.h"

// An event object. Built on the stack its count is 0 and nobody releases it.
class CEvent : public TRefCnt {
public:
  uint32_t m_type = 0;  // the dispatcher writes each target's dispatch code here
  uint32_t m_extra = 0;
};

class CCharEvent : public CEvent, public EVENT_DATA_CHAR {};
class CKeyEvent : public CEvent, public EVENT_DATA_KEY {};
// As EVENT_DATA_MOUSE, with positions in the screen's diagonal units (a relative
// move keeps its pixels).
class CMouseEvent : public CEvent, public EVENT_DATA_MOUSE {};
class CImeEvent : public CEvent, public EVENT_DATA_IME {};
class CSizeEvent : public CEvent, public EVENT_DATA_SIZE {};
class CFocusEvent : public CEvent, public EVENT_DATA_FOCUS {};

class CObserver;

// A callback: (event, parameter) -> non-zero when it handled the event.
typedef int32_t (*EVENTCALLBACK)(CEvent* event, uintptr_t param);

class EventReg : public TSHashObject<EventReg, HASHKEY_NONE> {
public:
  struct EVENTCALLBACKREG : public TSLinkedNode<EVENTCALLBACKREG> {
    EVENTCALLBACK m_callback;  // null once removed
    uintptr_t m_param;
  };
  struct EVENTDISPATCHREG : public TSLinkedNode<EVENTDISPATCHREG> {
    CObserver* m_target;  // holds a reference; null once removed
    uint32_t m_code;
  };

  static constexpr uint32_t LOCK_COUNT_MASK = 0x0FFFFFFFu;
  static constexpr uint32_t LOCK_PURGE = 0x80000000u;

  bool Locked() const { return (m_lock & LOCK_COUNT_MASK) != 0; }
  uint32_t Code() const { return m_hashval; }

  uint32_t m_lock = 0;
  TSList<EVENTCALLBACKREG> m_callbacks;
  TSList<EVENTDISPATCHREG> m_dispatches;
};

// The registrations of one observer, keyed by type code. Its records come from the
// process-wide allocator.
class EventRegistry : public TSHashTable<EventReg, HASHKEY_NONE> {
public:
  ~EventRegistry() override;
  EventReg* NewEntry(BucketList* list, uint32_t extrabytes, uint32_t flags) override;
  void DeleteEntry(EventReg* entry) override;
};

class CObserver : public TRefCnt {
public:
  CObserver() = default;
  // Removes every registration; fatal ("!m_pEventRegistry") from inside one of its
  // own dispatch passes.
  ~CObserver() override;
  CObserver(const CObserver&) = delete;
  CObserver& operator=(const CObserver&) = delete;

  void AddRef() { ++m_refcnt; }
  // Drops a reference; the observer is deleted with the last.
  void Release();

  // The same callback again for a code keeps one node, with the last parameter.
  virtual void AddCallback(uint32_t code, EVENTCALLBACK callback, uintptr_t param);
  // The same target again for a code keeps one node, with the last dispatch code.
  virtual void AddDispatch(uint32_t code, uint32_t dispatchCode, CObserver* target);
  // What a dispatch target does with an event; the base does nothing.
  virtual int32_t OnEvent(CEvent* event);
  // Calls every callback, then every target, of code; 1 when any returned non-zero,
  // 0 also when the code has no registrations.
  virtual int32_t DispatchEvent(uint32_t code, CEvent* event);
  virtual int32_t DispatchEvent(CEvent* event);

  EventRegistry* GetRegistry(bool create);
  EventReg* FindReg(uint32_t code, bool create);
  // Removes callback (null: all) of code; 0 when code has no registration.
  int32_t RemoveCallback(uint32_t code, EVENTCALLBACK callback);
  // Removes target (null: all) of code.
  void RemoveDispatch(uint32_t code, CObserver* target);
  bool HasRegistration(uint32_t code);
  bool HasDispatchTarget(uint32_t code, CObserver* target);

  EventRegistry* m_pEventRegistry = nullptr;

private:
  // Deletes reg when both its lists are empty and no pass holds it.
  void DeleteIfEmpty(EventReg* reg);
  void Purge(EventReg* reg);
};

// Destroys the three record allocators (scheduler end), reporting leaked blocks.
void ObserverDestroyAllocators();
// Records handed out by the allocators and not returned (for tests).
uint32_t ObserverRecordsInUse();
