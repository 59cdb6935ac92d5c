#include "Evt/CObserver.h"

#include <cstring>
#include <new>

#include "Base/CDataAllocator.h"
#include "SErr.h"
#include "SLock.h"

namespace {

// A block allocator shared by every observer; the allocator itself has no lock.
class LockedAllocator {
public:
  LockedAllocator(uint32_t blockSize, uint32_t blocksPerChunk, const char* name)
      : m_allocator(blockSize, blocksPerChunk), m_name(name) {}

  void* Get(bool zero) {
    m_lock.Enter();
    void* block = m_allocator.GetData(zero ? 1 : 0, m_name, -2);
    m_lock.Leave();
    return block;
  }
  void Put(void* block) {
    memset(block, 0xDD, m_allocator.m_blockSize);
    m_lock.Enter();
    m_allocator.PutData(block);
    m_lock.Leave();
  }
  void Destroy() {
    m_lock.Enter();
    m_allocator.Destroy(m_name, -2);
    m_lock.Leave();
  }
  uint32_t InUse() {
    m_lock.Enter();
    uint32_t used = m_allocator.m_dataUsed;
    m_lock.Leave();
    return used;
  }

private:
  CCritSect m_lock;
  CDataAllocator m_allocator;
  const char* m_name;
};

LockedAllocator s_regAllocator(sizeof(EventReg), 1024, "EventReg");
LockedAllocator s_callbackAllocator(sizeof(EventReg::EVENTCALLBACKREG), 256, "EventReg::EVENTCALLBACKREG");
LockedAllocator s_dispatchAllocator(sizeof(EventReg::EVENTDISPATCHREG), 1024, "EventReg::EVENTDISPATCHREG");

void FreeCallbackNode(EventReg::EVENTCALLBACKREG* node) {
  node->~EVENTCALLBACKREG();
  s_callbackAllocator.Put(node);
}

void FreeDispatchNode(EventReg::EVENTDISPATCHREG* node) {
  node->~EVENTDISPATCHREG();
  s_dispatchAllocator.Put(node);
}

}  // namespace

void ObserverDestroyAllocators() {
  s_regAllocator.Destroy();
  s_callbackAllocator.Destroy();
  s_dispatchAllocator.Destroy();
}

uint32_t ObserverRecordsInUse() {
  return s_regAllocator.InUse() + s_callbackAllocator.InUse() + s_dispatchAllocator.InUse();
}

EventRegistry::~EventRegistry() { InternalClear(false); }

EventReg* EventRegistry::NewEntry(BucketList* list, uint32_t extrabytes, uint32_t flags) {
  BRASK_ASSERT(extrabytes == 0);
  void* block = s_regAllocator.Get(false);
  memset(block, 0xEE, sizeof(EventReg));
  EventReg* reg = new (block) EventReg;
  list->LinkNode(reg, BTPL_LINK_AFTER, nullptr);
  return reg;
}

void EventRegistry::DeleteEntry(EventReg* pReg) {
  BRASK_ASSERT(!pReg->Locked());
  while (EventReg::EVENTCALLBACKREG* node = pReg->m_callbacks.Head()) FreeCallbackNode(node);
  while (EventReg::EVENTDISPATCHREG* node = pReg->m_dispatches.Head()) {
    if (node->m_target) node->m_target->Release();
    FreeDispatchNode(node);
  }
  pReg->~EventReg();
  s_regAllocator.Put(pReg);
}

void CObserver::Release() {
  if (--m_refcnt <= 0) Delete();
}

CObserver::~CObserver() {
  if (m_pEventRegistry) {
    TSGrowableArray<uint32_t> codes;
    for (EventReg* reg = m_pEventRegistry->Head(); reg; reg = m_pEventRegistry->Next(reg)) *codes.New() = reg->Code();
    for (uint32_t i = 0; i < codes.Count(); ++i) {
      RemoveCallback(codes[i], nullptr);
      RemoveDispatch(codes[i], nullptr);
    }
    if (!m_pEventRegistry->Head()) {
      delete m_pEventRegistry;
      m_pEventRegistry = nullptr;
    }
  }
  BRASK_ASSERT(!m_pEventRegistry);
}

EventRegistry* CObserver::GetRegistry(bool create) {
  if (!m_pEventRegistry && create) m_pEventRegistry = new EventRegistry;
  return m_pEventRegistry;
}

EventReg* CObserver::FindReg(uint32_t code, bool create) {
  EventRegistry* registry = GetRegistry(create);
  if (!registry) return nullptr;
  EventReg* reg = registry->Ptr(code);
  if (!reg && create) {
    reg = registry->New(code);
    reg->m_lock = 0;
  }
  return reg;
}

void CObserver::AddCallback(uint32_t code, EVENTCALLBACK callback, uintptr_t param) {
  EventReg* pReg = FindReg(code, true);
  BRASK_ASSERT(pReg);
  EventReg::EVENTCALLBACKREG* node = pReg->m_callbacks.Head();
  while (node && node->m_callback != callback) node = pReg->m_callbacks.Next(node);
  if (!node) {
    EventReg::EVENTCALLBACKREG* pCallbackReg = new (s_callbackAllocator.Get(true)) EventReg::EVENTCALLBACKREG;
    BRASK_ASSERT(pCallbackReg);
    node = pCallbackReg;
    pReg->m_callbacks.LinkNode(node, BTPL_LINK_BEFORE, nullptr);
  }
  node->m_callback = callback;
  node->m_param = param;
}

void CObserver::AddDispatch(uint32_t code, uint32_t dispatchCode, CObserver* target) {
  EventReg* pReg = FindReg(code, true);
  BRASK_ASSERT(pReg);
  EventReg::EVENTDISPATCHREG* node = pReg->m_dispatches.Head();
  while (node && node->m_target != target) node = pReg->m_dispatches.Next(node);
  if (!node) {
    EventReg::EVENTDISPATCHREG* pDispatchReg = new (s_dispatchAllocator.Get(false)) EventReg::EVENTDISPATCHREG;
    BRASK_ASSERT(pDispatchReg);
    pDispatchReg->m_target = nullptr;
    pDispatchReg->m_code = 0xFFFFFFFFu;
    node = pDispatchReg;
    pReg->m_dispatches.LinkNode(node, BTPL_LINK_BEFORE, nullptr);
  }
  if (target) target->AddRef();
  if (node->m_target) node->m_target->Release();
  node->m_target = target;
  node->m_code = dispatchCode;
}

int32_t CObserver::OnEvent(CEvent*) { return 0; }

int32_t CObserver::DispatchEvent(CEvent* event) { return DispatchEvent(event->m_type, event); }

int32_t CObserver::DispatchEvent(uint32_t code, CEvent* event) {
  EventReg* reg = FindReg(code, false);
  if (!reg) return 0;
  AddRef();
  int32_t handled = 0;
  ++reg->m_lock;
  // Nodes appended during the pass land behind the marker and wait for the next one.
  EventReg::EVENTCALLBACKREG callbackMarker;
  callbackMarker.m_callback = nullptr;
  reg->m_callbacks.LinkNode(&callbackMarker, BTPL_LINK_BEFORE, nullptr);
  for (EventReg::EVENTCALLBACKREG* node = reg->m_callbacks.Head(); node != &callbackMarker;
       node = reg->m_callbacks.Next(node)) {
    if (node->m_callback && node->m_callback(event, node->m_param)) handled = 1;
  }
  reg->m_callbacks.UnlinkNode(&callbackMarker);
  EventReg::EVENTDISPATCHREG dispatchMarker;
  dispatchMarker.m_target = nullptr;
  reg->m_dispatches.LinkNode(&dispatchMarker, BTPL_LINK_BEFORE, nullptr);
  for (EventReg::EVENTDISPATCHREG* node = reg->m_dispatches.Head(); node != &dispatchMarker;
       node = reg->m_dispatches.Next(node)) {
    if (!node->m_target) continue;
    event->m_type = node->m_code;
    if (node->m_target->OnEvent(event)) handled = 1;
  }
  reg->m_dispatches.UnlinkNode(&dispatchMarker);
  --reg->m_lock;
  if (!reg->Locked() && (reg->m_lock & EventReg::LOCK_PURGE)) Purge(reg);
  Release();
  return handled;
}

void CObserver::Purge(EventReg* reg) {
  EventReg::EVENTCALLBACKREG* callback = reg->m_callbacks.Head();
  while (callback) {
    EventReg::EVENTCALLBACKREG* next = reg->m_callbacks.Next(callback);
    if (!callback->m_callback) FreeCallbackNode(callback);
    callback = next;
  }
  EventReg::EVENTDISPATCHREG* dispatch = reg->m_dispatches.Head();
  while (dispatch) {
    EventReg::EVENTDISPATCHREG* next = reg->m_dispatches.Next(dispatch);
    if (!dispatch->m_target) FreeDispatchNode(dispatch);
    dispatch = next;
  }
  reg->m_lock &= ~EventReg::LOCK_PURGE;
  DeleteIfEmpty(reg);
}

void CObserver::DeleteIfEmpty(EventReg* reg) {
  if (reg->Locked() || !reg->m_callbacks.IsEmpty() || !reg->m_dispatches.IsEmpty()) return;
  m_pEventRegistry->Delete(reg);
}

int32_t CObserver::RemoveCallback(uint32_t code, EVENTCALLBACK callback) {
  EventReg* reg = FindReg(code, false);
  if (!reg) return 0;
  EventReg::EVENTCALLBACKREG* node = reg->m_callbacks.Head();
  while (node) {
    EventReg::EVENTCALLBACKREG* next = reg->m_callbacks.Next(node);
    if (node->m_callback && (!callback || node->m_callback == callback)) {
      node->m_callback = nullptr;
      if (reg->Locked()) {
        reg->m_lock |= EventReg::LOCK_PURGE;
      } else {
        FreeCallbackNode(node);
      }
      if (callback) break;
    }
    node = next;
  }
  DeleteIfEmpty(reg);
  return 1;
}

void CObserver::RemoveDispatch(uint32_t code, CObserver* target) {
  EventReg* reg = FindReg(code, false);
  if (!reg) return;
  EventReg::EVENTDISPATCHREG* node = reg->m_dispatches.Head();
  while (node) {
    EventReg::EVENTDISPATCHREG* next = reg->m_dispatches.Next(node);
    if (node->m_target && (!target || node->m_target == target)) {
      CObserver* old = node->m_target;
      node->m_target = nullptr;
      if (reg->Locked()) {
        reg->m_lock |= EventReg::LOCK_PURGE;
      } else {
        FreeDispatchNode(node);
      }
      old->Release();
      if (target) break;
    }
    node = next;
  }
  DeleteIfEmpty(reg);
}

bool CObserver::HasRegistration(uint32_t code) { return FindReg(code, false) != nullptr; }

bool CObserver::HasDispatchTarget(uint32_t code, CObserver* target) {
  EventReg* reg = FindReg(code, false);
  if (!reg) return false;
  for (EventReg::EVENTDISPATCHREG* node = reg->m_dispatches.Head(); node; node = reg->m_dispatches.Next(node)) {
    if (node->m_target && node->m_target == target) return true;
  }
  return false;
}
