#include "Evt/EvtQueue.h"

#include <cstring>
#include <new>

#include "Base/Activity.h"
#include "Base/CDataRecycler.h"
#include "Evt/EvtContext.h"
#include "SErr.h"
#include "SMem.h"

namespace {

// The shared pool of message blocks. Blocks of at most EVT_MESSAGE_POOLED_BYTES are
// pooled at that size, so a reused block never needs growing; larger messages get
// blocks of their own. Posting may happen on any thread, so every use of the pool
// goes under one lock.
class EvtMessageRecycler : public CDataRecycler {
public:
  EvtMessageRecycler() : CDataRecycler(64, 64) {}

  EvtMessage* New(uint32_t bytes) {
    void* block;
    uint32_t capacity;
    if (bytes <= EVT_MESSAGE_POOLED_BYTES) {
      m_lock.Enter();
      Get(&block, &capacity);
      if (!block) block = Alloc(EVT_MESSAGE_POOLED_BYTES, &capacity, "EvtMessage", -2);
      m_lock.Leave();
    } else {
      block = Alloc(bytes, &capacity, "EvtMessage", -2);
    }
    EvtMessage* message = new (block) EvtMessage;
    message->m_capacity = capacity;
    return message;
  }

  void Delete(EvtMessage* message) {
    uint32_t capacity = message->m_capacity;
    message->~EvtMessage();
    if (capacity <= EVT_MESSAGE_POOLED_BYTES) {
      m_lock.Enter();
      Put(message, capacity, "EvtMessage", -2);
      m_lock.Leave();
    } else {
      Free(message, "EvtMessage", -2);
    }
  }

  void ClearAll() {
    m_lock.Enter();
    Clear();
    m_lock.Leave();
  }

private:
  CCritSect m_lock;
};

EvtMessageRecycler s_messageRecycler;

ACTIVITY ActivityForEvent(int32_t id) {
  switch (id) {
    case EVENT_ID_CHAR:
    case EVENT_ID_KEYDOWN:
    case EVENT_ID_KEYUP:
    case EVENT_ID_KEYDOWN_REPEATING:
    case EVENT_ID_IME: return ACTIVITY_EVENT_5;
    case EVENT_ID_IDLE: return ACTIVITY_EVENT_IDLE;
    case EVENT_ID_POLL: return ACTIVITY_EVENT_POLL;
    case EVENT_ID_PAINT: return ACTIVITY_EVENT_PAINT;
    default:
      if (id >= EVENT_ID_MOUSEDOWN && id <= EVENT_ID_MOUSEWHEEL) return ACTIVITY_EVENT_6;
      if (id >= EVENT_ID_NET_DATA && id <= EVENT_ID_NET_DESTROY) return ACTIVITY_EVENT_NET;
      return ACTIVITY_EVENT_3;
  }
}

// Removes every record of key; true when one was found. Under the context's lock.
bool RemoveKey(EvtContext* context, uint32_t key) {
  bool found = false;
  EvtKeyDown* record = context->m_keyDown.Head();
  while (record) {
    EvtKeyDown* next = context->m_keyDown.Next(record);
    if (record->m_key == key) {
      EvtFreeKeyDown(record);
      found = true;
    }
    record = next;
  }
  return found;
}

int32_t TrackInput(EvtContext* context, int32_t id, const void* data) {
  switch (id) {
    case EVENT_ID_FOCUS:
      context->m_mouseButtons = 0;
      context->m_lock.Enter();
      while (EvtKeyDown* record = context->m_keyDown.Head()) EvtFreeKeyDown(record);
      context->m_lock.Leave();
      break;
    case EVENT_ID_KEYDOWN: {
      uint32_t key = static_cast<const uint32_t*>(data)[0];
      context->m_lock.Enter();
      if (RemoveKey(context, key)) id = EVENT_ID_KEYDOWN_REPEATING;
      EvtKeyDown* record = new (SMemAlloc(sizeof(EvtKeyDown), "EvtKeyDown", -2, 0)) EvtKeyDown;
      record->m_key = key;
      context->m_keyDown.LinkNode(record, BTPL_LINK_BEFORE, nullptr);
      context->m_lock.Leave();
      break;
    }
    case EVENT_ID_KEYUP:
      context->m_lock.Enter();
      RemoveKey(context, static_cast<const uint32_t*>(data)[0]);
      context->m_lock.Leave();
      break;
    case EVENT_ID_MOUSEDOWN: context->m_mouseButtons |= static_cast<const uint32_t*>(data)[1]; break;
    case EVENT_ID_MOUSEUP: context->m_mouseButtons &= ~static_cast<const uint32_t*>(data)[1]; break;
    default: break;
  }
  return id;
}

void CheckId(int32_t id) {
  BRASK_VALIDATE(id >= 0, "id >= 0");
  BRASK_VALIDATE(id < EVENTIDS, "id < EVENTIDS");
}

}  // namespace

void EvtFreeHandler(EvtHandler* handler) {
  handler->~EvtHandler();
  SMemFree(handler, "EvtHandler", -2, 0);
}

void EvtFreeKeyDown(EvtKeyDown* record) {
  record->~EvtKeyDown();
  SMemFree(record, "EvtKeyDown", -2, 0);
}

EvtMessage* EvtMessageAlloc(uint32_t size) {
  uint32_t room = size < 4 ? 4 : size;
  BRASK_VALIDATE(room <= UINT32_MAX - sizeof(EvtMessage), "size");
  return s_messageRecycler.New(static_cast<uint32_t>(sizeof(EvtMessage) + room));
}

void EvtMessageFree(EvtMessage* message) { s_messageRecycler.Delete(message); }

void EvtMessageRecyclerClear() { s_messageRecycler.ClearAll(); }

void EvtRegister(EvtContext* context, int32_t id, EVENTHANDLERFUNC handler, void* param, float priority) {
  BRASK_VALIDATE(context, "context");
  CheckId(id);
  BRASK_VALIDATE(handler, "handler");
  BRASK_VALIDATE(context->IsCurrentContext(), "IsCurrentContext()");
  EvtHandler* record = new (SMemAlloc(sizeof(EvtHandler), "EvtHandler", -2, 0)) EvtHandler;
  record->m_func = handler;
  record->m_param = param;
  record->m_priority = priority;
  TSList<EvtHandler>& list = context->m_handlers[id];
  EvtHandler* at = list.Head();
  while (at && (at->m_marker || at->m_priority > priority)) at = list.Next(at);
  list.LinkNode(record, BTPL_LINK_BEFORE, at);
}

void EvtUnregister(EvtContext* context, int32_t id, EVENTHANDLERFUNC handler, void* param, uint32_t matchFlags) {
  BRASK_VALIDATE(context, "context");
  BRASK_VALIDATE(context->IsCurrentContext(), "IsCurrentContext()");
  int32_t first = 0;
  int32_t last = EVENTIDS - 1;
  if (matchFlags & EVENT_MATCH_ID) {
    CheckId(id);
    first = last = id;
  }
  for (int32_t i = first; i <= last; ++i) {
    TSList<EvtHandler>& list = context->m_handlers[i];
    EvtHandler* record = list.Head();
    while (record) {
      EvtHandler* next = list.Next(record);
      bool match = !record->m_marker && (!(matchFlags & EVENT_MATCH_HANDLER) || record->m_func == handler) &&
                   (!(matchFlags & EVENT_MATCH_PARAM) || record->m_param == param);
      if (match) EvtFreeHandler(record);
      record = next;
    }
  }
}

void EvtDispatch(EvtContext* context, int32_t id, const void* data) {
  BRASK_VALIDATE(context, "context");
  id = TrackInput(context, id, data);
  bool interactive = context->IsInteractive();
  ACTIVITY activity = ActivityForEvent(id);
  if (interactive) ActivityPush(activity);
  BRASK_VALIDATE(context->IsCurrentContext(), "IsCurrentContext()");
  BRASK_VALIDATE(id >= 0 && id < EVENTIDS, "id >= 0 && id < EVENTIDS");
  TSList<EvtHandler>& list = context->m_handlers[id];
  EvtHandler marker;
  marker.m_marker = 1;
  list.LinkNode(&marker, BTPL_LINK_AFTER, nullptr);
  while (EvtHandler* entry = list.Next(&marker)) {
    // The marker moves first, so the handler may unlink itself or its neighbours.
    list.LinkNode(&marker, BTPL_LINK_AFTER, entry);
    if (entry->m_marker) continue;
    if (entry->m_func(data, entry->m_param) == 0) break;
  }
  list.UnlinkNode(&marker);
  if (interactive) ActivityPop(activity);
}

void EvtDispatchMessages(EvtContext* context) {
  TSList<EvtMessage> local;
  context->m_lock.Enter();
  while (EvtMessage* message = context->m_messages.Head()) local.LinkNode(message, BTPL_LINK_BEFORE, nullptr);
  context->m_lock.Leave();
  while (EvtMessage* message = local.Head()) {
    local.UnlinkNode(message);
    EvtDispatch(context, static_cast<int32_t>(message->m_id), message->Data());
    EvtMessageFree(message);
  }
}

void EventRegisterEx(int32_t id, EVENTHANDLERFUNC handler, void* param, float priority) {
  CheckId(id);
  BRASK_VALIDATE(handler, "handler");
  EvtContextRef ref(0);
  if (ref.Get()) EvtRegister(ref.Get(), id, handler, param, priority);
}

void EventRegister(int32_t id, EVENTHANDLERFUNC handler) { EventRegisterEx(id, handler, nullptr, 0.0f); }

void EventUnregisterEx(int32_t id, EVENTHANDLERFUNC handler, void* param, uint32_t matchFlags) {
  EvtContextRef ref(0);
  if (ref.Get()) EvtUnregister(ref.Get(), id, handler, param, matchFlags);
}

void EventUnregister(int32_t id, EVENTHANDLERFUNC handler) { EventUnregisterEx(id, handler, nullptr, EVENT_MATCH_ALL); }

bool EventIsKeyDown(uint32_t key) {
  EvtContextRef ref(0);
  EvtContext* context = ref.Get();
  if (!context) return false;
  context->m_lock.Enter();
  bool down = false;
  for (EvtKeyDown* record = context->m_keyDown.Head(); record && !down; record = context->m_keyDown.Next(record))
    down = record->m_key == key;
  context->m_lock.Leave();
  return down;
}

bool EventIsMouseButtonDown(uint32_t buttons) {
  EvtContextRef ref(0);
  return ref.Get() && (ref.Get()->m_mouseButtons & buttons) != 0;
}

bool EventPostMessage(HEVENTCONTEXT contextId, uint32_t id, const void* data, uint32_t size) {
  BRASK_VALIDATE(id < EVENTIDS, "id < EVENTIDS");
  BRASK_VALIDATE(data || size == 0, "data");
  EvtContextRef ref(contextId);
  EvtContext* context = ref.Get();
  if (!context || context->GetClosing() == EVT_CONTEXT_CLOSED) return false;
  EvtMessage* message = EvtMessageAlloc(size);
  message->m_id = id;
  if (size) memcpy(message->Data(), data, size);
  context->m_lock.Enter();
  // Closing may have finished between the check and the append; a closed context
  // never drains again, so the message must not be queued.
  bool queued = context->m_closing != EVT_CONTEXT_CLOSED;
  if (queued) context->m_messages.LinkNode(message, BTPL_LINK_BEFORE, nullptr);
  context->m_lock.Leave();
  if (!queued) EvtMessageFree(message);
  return queued;
}

bool EventScanMessages(EVENTMSGSCANFUNC scanner, void* param) {
  BRASK_VALIDATE(scanner, "scanner");
  EvtContextRef ref(0);
  EvtContext* context = ref.Get();
  if (!context) return false;
  BRASK_VALIDATE(context->IsCurrentContext(), "context->IsCurrentContext()");
  if (context->GetClosing() == EVT_CONTEXT_CLOSED) return false;
  TSList<EvtMessage> local;
  context->m_lock.Enter();
  while (EvtMessage* message = context->m_messages.Head()) local.LinkNode(message, BTPL_LINK_BEFORE, nullptr);
  context->m_lock.Leave();
  for (EvtMessage* message = local.Head(); message; message = local.Next(message))
    scanner(message->m_id, message->Data(), param, 0);
  context->m_lock.Enter();
  // The scanned messages go back in front of whatever arrived meanwhile.
  while (EvtMessage* message = context->m_messages.Head()) local.LinkNode(message, BTPL_LINK_BEFORE, nullptr);
  while (EvtMessage* message = local.Head()) context->m_messages.LinkNode(message, BTPL_LINK_BEFORE, nullptr);
  context->m_lock.Leave();
  return true;
}
