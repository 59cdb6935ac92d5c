// Game events by name: the table of names with each event's listeners, delivery
// to OnEvent handlers, and the interface's localised text.
//
// Handlers may register, unregister and destroy listeners while an event is being
// delivered; each delivery keeps a cursor on the next listener, and removing a
// node moves every cursor that points at it on to the node after it. A listener
// registered during a delivery hears the next event, not the one being delivered:
// nodes carry the order of their registration, and a delivery stops at the first
// node newer than itself (new nodes go to the tail).
#include <new>

#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "FrameScriptInternal.h"
#include "FrameScriptObject.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"

namespace {

struct EVENTLISTENERNODE {
  EVENTLISTENERNODE* m_prev;
  EVENTLISTENERNODE* m_next;
  FrameScript_Object* m_listener;
  uint64_t m_serial;
};

struct FrameScript_EventObject {
  char* m_name;
  EVENTLISTENERNODE* m_head;
  EVENTLISTENERNODE* m_tail;
};

struct DeliveryCursor {
  EVENTLISTENERNODE* m_next;
  DeliveryCursor* m_outer;
};

FrameScript_EventObject* s_scriptEvents = nullptr;
uint32_t s_eventCount = 0;
DeliveryCursor* s_cursors = nullptr;
// The serial of the newest node; 64 bits never wrap.
uint64_t s_lastSerial = 0;

void RemoveNode(FrameScript_EventObject& entry, EVENTLISTENERNODE* node) {
  for (DeliveryCursor* c = s_cursors; c; c = c->m_outer) {
    if (c->m_next == node) c->m_next = node->m_next;
  }
  (node->m_prev ? node->m_prev->m_next : entry.m_head) = node->m_next;
  (node->m_next ? node->m_next->m_prev : entry.m_tail) = node->m_prev;
  SMemFree(node, "EVENTLISTENERNODE", -2, 0);
}

EVENTLISTENERNODE* FindNode(const FrameScript_EventObject& entry, const FrameScript_Object* object) {
  for (EVENTLISTENERNODE* n = entry.m_head; n; n = n->m_next) {
    if (n->m_listener == object) return n;
  }
  return nullptr;
}

FrameScript_EventObject& CheckedEntry(uint32_t id) {
  BRASK_ASSERTF(id < s_eventCount, "index < s_scriptEvents.Count(): index (0x%08X), array size (0x%08X)", id,
                s_eventCount);
  BRASK_VALIDATE(s_scriptEvents[id].m_name, "s_scriptEvents[index].name");
  return s_scriptEvents[id];
}

template <class Run>
void Deliver(FrameScript_EventObject& entry, Run run) {
  DeliveryCursor cursor = {entry.m_head, s_cursors};
  s_cursors = &cursor;
  const uint64_t newest = s_lastSerial;
  while (EVENTLISTENERNODE* node = cursor.m_next) {
    if (node->m_serial > newest) break;
    cursor.m_next = node->m_next;
    run(node->m_listener);
  }
  s_cursors = cursor.m_outer;
}

}  // namespace

void FrameScript_SetEventNames(const char** names, uint32_t count) {
  for (uint32_t i = 0; i < s_eventCount; ++i) {
    BRASK_VALIDATE(!s_scriptEvents[i].m_head, "list.IsEmpty()");
    if (s_scriptEvents[i].m_name) SMemFree(s_scriptEvents[i].m_name, __FILE__, __LINE__, 0);
  }
  if (s_scriptEvents) SMemFree(s_scriptEvents, __FILE__, __LINE__, 0);
  s_scriptEvents = nullptr;
  s_eventCount = count;
  if (count == 0) return;
  s_scriptEvents = static_cast<FrameScript_EventObject*>(
      SMemAlloc(count * uint32_t(sizeof(FrameScript_EventObject)), __FILE__, __LINE__, SMEM_FLAG_ZERO));
  for (uint32_t i = 0; i < count; ++i) {
    if (names && names[i] && *names[i]) s_scriptEvents[i].m_name = SStrDup(names[i], __FILE__, __LINE__);
  }
}

int FrameScript_Object::RegisterScriptEvent(const char* name) {
  if (!name || !*name) return 0;
  for (uint32_t i = 0; i < s_eventCount; ++i) {
    FrameScript_EventObject& entry = s_scriptEvents[i];
    if (!entry.m_name || SStrCmpI(entry.m_name, name, SSTR_UNBOUNDED) != 0) continue;
    if (FindNode(entry, this)) return 1;
    auto* node = static_cast<EVENTLISTENERNODE*>(SMemAlloc(sizeof(EVENTLISTENERNODE), "EVENTLISTENERNODE", -2, 0));
    node->m_listener = this;
    node->m_serial = ++s_lastSerial;
    node->m_next = nullptr;
    node->m_prev = entry.m_tail;
    (entry.m_tail ? entry.m_tail->m_next : entry.m_head) = node;
    entry.m_tail = node;
  }
  return 0;
}

void FrameScript_Object::UnregisterScriptEvent(const char* name) {
  if (!name || !*name) return;
  for (uint32_t i = 0; i < s_eventCount; ++i) {
    FrameScript_EventObject& entry = s_scriptEvents[i];
    if (!entry.m_name || SStrCmpI(entry.m_name, name, SSTR_UNBOUNDED) != 0) continue;
    if (EVENTLISTENERNODE* node = FindNode(entry, this)) RemoveNode(entry, node);
    return;
  }
}

void FrameScript_Object::UnregisterAllScriptEvents() {
  for (uint32_t i = 0; i < s_eventCount; ++i) {
    if (EVENTLISTENERNODE* node = FindNode(s_scriptEvents[i], this)) RemoveNode(s_scriptEvents[i], node);
  }
}

void FrameScript_Object::RunOnEvent(const char* name) {
  if (!m_onEvent) return;
  FrameScript_SetGlobalString("event", name);
  FrameScript_ExecuteNoArgs(m_onEvent, this);
  FrameScript_ClearGlobal("event");
}

void FrameScript_Object::RunOnEventArgs(const char* name, const char* format, va_list args) {
  if (!m_onEvent) return;
  FrameScript_SetGlobalString("event", name);
  FrameScriptRunHandler(m_onEvent, this, format, args);
  FrameScript_ClearGlobal("event");
}

void FrameScript_SignalEvent(uint32_t id) {
  if (!s_eventCount) return;
  FrameScript_EventObject& entry = CheckedEntry(id);
  Deliver(entry, [&](FrameScript_Object* o) { o->RunOnEvent(entry.m_name); });
}

void FrameScript_SignalEventArgs(uint32_t id, const char* format, ...) {
  if (!s_eventCount) return;
  FrameScript_EventObject& entry = CheckedEntry(id);
  va_list args;
  va_start(args, format);
  Deliver(entry, [&](FrameScript_Object* o) {
    va_list copy;
    va_copy(copy, args);
    o->RunOnEventArgs(entry.m_name, format, copy);
    va_end(copy);
  });
  va_end(args);
}

// Pushes the interface's function of that name, over the error handler on top;
// when the interface defines none, the handler hears which one is missing (the
// interpreter's own message names nothing, the call coming from the program).
static bool PushInterfaceFunction(lua_State* L, const char* name) {
  lua_getglobal(L, name);
  if (lua_isfunction(L, -1)) return true;
  lua_pop(L, 1);
  lua_pushvalue(L, -1);
  lua_pushfstring(L, "%s: the interface defines no such function", name);
  if (lua_pcall(L, 1, 0, 0) != 0) lua_pop(L, 1);
  return false;
}

// The text on top, popped and kept alive for the caller: a string the interface
// computed or a number turned to text is held by nothing else, and the next
// collection would free it under the caller. The last kKeptTexts texts are kept, so
// that a caller may hold a few at once.
static const char* KeepText(lua_State* L) {
  const int kKeptTexts = 16;
  static int s_next = 0;
  const char* text = lua_tostring(L, -1);
  lua_getfield(L, LUA_REGISTRYINDEX, "FrameScriptKeptTexts");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, "FrameScriptKeptTexts");
  }
  lua_pushvalue(L, -2);
  lua_rawseti(L, -2, s_next + 1);
  s_next = (s_next + 1) % kKeptTexts;
  lua_pop(L, 2);
  return text;
}

const char* FrameScript_FindText(const char* token) {
  if (!s_context || !token) return nullptr;
  lua_State* L = s_context;
  lua_getglobal(L, token);
  if (!lua_isstring(L, -1)) {
    lua_pop(L, 1);
    return nullptr;
  }
  // A string the global holds stays alive while it holds it.
  if (lua_type(L, -1) == LUA_TSTRING) {
    const char* text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }
  return KeepText(L);
}

const char* FrameScript_GetText(const char* token, int count, unsigned sexCode) {
  const char* text = "";
  if (!s_context) return text;
  lua_State* L = s_context;
  if (count < 0 && sexCode == 0) {
    const char* found = FrameScript_FindText(token);
    if (found) return found;
    FrameScriptReportMissingText(token);
    return text;
  }
  FrameScriptEnterRun();
  FrameScriptPushErrorHandler(L);
  if (!PushInterfaceFunction(L, "GetText")) {
    lua_pop(L, 1);
    FrameScriptLeaveRun();
    return text;
  }
  lua_pushstring(L, token);
  if (sexCode) {
    lua_pushnumber(L, sexCode);
  } else {
    lua_pushnil(L);
  }
  if (count >= 0) {
    lua_pushnumber(L, count);
  } else {
    lua_pushnil(L);
  }
  int status = lua_pcall(L, 3, 1, -5);
  if (status == 0 && lua_isstring(L, -1)) {
    text = KeepText(L);
    lua_pushnil(L);  // in the result's place, for the pops below
  } else if (status == 0) {
    FrameScriptReportMissingText(token);
  }
  FrameScriptReportMemoryError(L, status, -2, "GetText");
  lua_pop(L, 2);
  FrameScriptLeaveRun();
  return text;
}

int FrameScript_GetPluralIndex(int n) {
  lua_State* L = FrameScript_GetContext();
  FrameScriptEnterRun();
  FrameScriptPushErrorHandler(L);
  int result = 0;
  if (!PushInterfaceFunction(L, "GetPluralIndex")) {
    lua_pop(L, 1);
    FrameScriptLeaveRun();
    return result;
  }
  lua_pushnumber(L, n);
  int status = lua_pcall(L, 1, 1, -3);
  FrameScriptReportMemoryError(L, status, -2, "GetPluralIndex");
  if (status == 0 && lua_type(L, -1) == LUA_TNUMBER) {
    result = FrameScriptApi_SaturateInt(lua_tonumber(L, -1));
    result = result == -2147483647 - 1 ? result : result - 1;
  }
  lua_pop(L, 2);
  FrameScriptLeaveRun();
  return result;
}
