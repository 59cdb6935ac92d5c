/*
 * Creates and tears down event contexts and keeps the scheduled ones in eight id buckets, picked
 * by the low three bits of the id, so id 13 sits in bucket 5. EvtContextTableAdd gives an id and
 * links the context, EvtContextRef finds it again and pins it with a shared bucket lock, and
 * EvtContextTableDelete waits for those readers before it deletes. Where both locks are needed,
 * s_idLock is taken before a bucket's lock.
 */
#include "Evt/EvtContext.h"

#include "Evt/EvtQueue.h"
#include "Os/OsProp.h"
#include "Os/OsTime.h"
#include "SErr.h"

namespace {

#define EVT_ID_BUCKETS 8u

struct ContextBucket {
  SRWLock m_lock;
  TSList<EvtContext> m_list;
};

// The id table. Ids are handed out under s_idLock; each bucket's list is guarded by
// its reader/writer lock.
CCritSect s_idLock;
uint32_t s_idCounter = 0;
bool s_idWrapped = false;
ContextBucket s_buckets[EVT_ID_BUCKETS];

// The caller must hold the bucket's lock, and the result stays valid only while it does.
EvtContext* FindInBucket(ContextBucket& bucket, uint32_t id) {
  for (EvtContext* context = bucket.m_list.Head(); context; context = bucket.m_list.Next(context)) {
    if (context->m_id == id) return context;
  }
  return nullptr;
}

bool IdInUse(uint32_t id) {
  ContextBucket& bucket = s_buckets[id & (EVT_ID_BUCKETS - 1)];
  bucket.m_lock.Enter(0, __FILE__, __LINE__);
  bool used = FindInBucket(bucket, id) != nullptr;
  bucket.m_lock.Leave(0, __FILE__, __LINE__);
  return used;
}

}  // namespace

EvtContext::EvtContext(bool interactive, uint32_t idleTime, uint32_t options)
    : m_lastIdle(OsGetTickCount()),
      m_flags(interactive ? uint32_t(EVT_CONTEXT_INTERACTIVE) : 0u),
      m_idleTime(idleTime ? idleTime : 1),
      m_creationIdleTime(idleTime ? idleTime : 1),
      m_weight(interactive ? 1000 : 1),
      m_requestedWeight(interactive ? 1000 : 1),
      m_properties(PropCreateTable()),
      m_option(options & 2) {}

EvtContext::~EvtContext() {
  // Head() is read afresh after each free, so a free function must unlink its node or the loop
  // would not end.
  for (uint32_t id = 0; id < EVENTIDS; ++id) {
    while (EvtHandler* handler = m_handlers[id].Head()) EvtFreeHandler(handler);
  }
  while (EvtKeyDown* record = m_keyDown.Head()) EvtFreeKeyDown(record);
  while (EvtMessage* message = m_messages.Head()) EvtMessageFree(message);
  EvtTimerDestroyAll(this);
  PropDestroyTable(m_properties);
  m_properties = nullptr;
  // The id-table link unlinks itself when the base goes.
}

bool EvtContext::IsCurrentContext() const { return m_id == 0 || m_id == EvtCurrentContextId(); }

uint32_t EvtContext::GetClosing() {
  m_lock.Enter();
  uint32_t state = m_closing;
  m_lock.Leave();
  return state;
}

void EvtContext::PostClose() {
  m_lock.Enter();
  // The test keeps a late close request from turning a closed context back into a closing one.
  if (m_closing == EVT_CONTEXT_OPEN) m_closing = EVT_CONTEXT_CLOSING;
  m_lock.Leave();
}

uint32_t EvtCurrentContextId() { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(PropGet(0))); }

uint32_t EvtContextTableAdd(EvtContext* context) {
  BRASK_VALIDATE(context, "context");
  // Held until the context is linked, so no other thread can pick the same id between the check
  // and the link.
  s_idLock.Enter();
  uint32_t id;
  for (;;) {
    id = ++s_idCounter;
    if (id == 0) {
      s_idWrapped = true;
      continue;
    }
    // Ids cannot repeat before the first wrap, so the search is skipped until then. After
    // 0xFFFFFFFF the counter gives 0, which is passed over, and 1 is then tried against the table.
    if (!s_idWrapped || !IdInUse(id)) break;
  }
  context->m_id = id;
  ContextBucket& bucket = s_buckets[id & (EVT_ID_BUCKETS - 1)];
  bucket.m_lock.Enter(1, __FILE__, __LINE__);
  bucket.m_list.LinkNode(context, BTPL_LINK_BEFORE, nullptr);
  bucket.m_lock.Leave(1, __FILE__, __LINE__);
  s_idLock.Leave();
  return id;
}

void EvtContextTableDelete(EvtContext* context) {
  BRASK_VALIDATE(context, "context");
  // Id 0 means the context was never linked, so there is no bucket to lock.
  if (context->m_id == 0) {
    delete context;
    return;
  }
  ContextBucket& bucket = s_buckets[context->m_id & (EVT_ID_BUCKETS - 1)];
  bucket.m_lock.Enter(1, __FILE__, __LINE__);
  delete context;
  bucket.m_lock.Leave(1, __FILE__, __LINE__);
}

EvtContextRef::EvtContextRef(HEVENTCONTEXT id)
    : m_id(id ? EvtContextId(id) : EvtCurrentContextId()), m_context(nullptr) {
  // A non-zero m_id also records that the bucket lock is held; a failed lookup clears it so that
  // the destructor does not leave a lock twice.
  if (!m_id) return;
  ContextBucket& bucket = s_buckets[m_id & (EVT_ID_BUCKETS - 1)];
  bucket.m_lock.Enter(0, __FILE__, __LINE__);
  m_context = FindInBucket(bucket, m_id);
  if (!m_context) {
    bucket.m_lock.Leave(0, __FILE__, __LINE__);
    m_id = 0;
  }
}

EvtContextRef::~EvtContextRef() {
  if (m_id) s_buckets[m_id & (EVT_ID_BUCKETS - 1)].m_lock.Leave(0, __FILE__, __LINE__);
}
