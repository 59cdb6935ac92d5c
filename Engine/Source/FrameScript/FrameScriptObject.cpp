// Script objects: their tables, the object index function, the class check and
// the method tables.
//
// A table's key 0 holds the object's address. One weak-valued array keeps every
// table made for a live object, each object knowing its own slots in it, so that a
// destroyed object's tables are emptied of the address: a script keeping an old
// table can then never reach a freed object (the next table of the same object is a
// new one, by design). One array rather than one per object: a handler run of an
// unnamed object stores its table in a slot of a table every run touches.
#include "FrameScriptObject.h"
#include "FrameScriptInternal.h"
#include "SErr.h"
#include "SStr.h"

const FrameScript_Class FrameScript_Object::s_class = {"Object", nullptr};

namespace {

// Slots of the array of every object table that destroyed objects gave back, and
// the highest slot handed out, in the current state.
TSGrowableArray<int32_t> s_freeSlots;
int32_t s_slotCount = 0;

int32_t TakeSlot() {
  uint32_t free = s_freeSlots.Count();
  if (free == 0) return ++s_slotCount;
  int32_t slot = s_freeSlots[free - 1];
  s_freeSlots.SetCount(free - 1);
  return slot;
}

// The object's first table in this state: the object is entered as live, and what
// it kept of an older state is dropped.
void StartTables(lua_State* L, FrameScript_Object* object) {
  FrameScriptPushObjects(L);
  lua_pushlightuserdata(L, object);
  lua_pushboolean(L, 1);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  object->m_tableState = s_stateSerial;
  object->m_tableSlots.SetCount(0);
  object->m_tableCursor = 0;
  object->m_tableCollection = s_collections;
  object->m_bindSlot = LUA_NOREF;
}

// Puts the table on top into one of the object's slots: the first from the cursor
// that the last collection emptied, or a new one.
void AddToTables(lua_State* L, FrameScript_Object* object) {
  if (object->m_tableState != s_stateSerial) StartTables(L, object);
  if (object->m_tableCollection != s_collections) {
    object->m_tableCollection = s_collections;
    object->m_tableCursor = 0;
  }
  TSGrowableArray<int32_t>& slots = object->m_tableSlots;
  FrameScriptPushTables(L);
  while (object->m_tableCursor < slots.Count()) {
    lua_rawgeti(L, -1, slots[object->m_tableCursor]);
    bool kept = !lua_isnil(L, -1);  // a table a script still holds
    lua_pop(L, 1);
    if (!kept) break;
    ++object->m_tableCursor;
  }
  if (object->m_tableCursor == slots.Count()) *slots.New() = TakeSlot();
  lua_pushvalue(L, -2);
  lua_rawseti(L, -2, slots[object->m_tableCursor]);
  ++object->m_tableCursor;
  lua_pop(L, 1);
}

void PushNewTable(lua_State* L, FrameScript_Object* object) {
  lua_createtable(L, 0, 1);  // key 0 is the only one it starts with
  lua_pushlightuserdata(L, object);
  lua_rawseti(L, -2, 0);
  FrameScriptPushRunName(L, FRAMESCRIPT_NAME_META);
  lua_gettable(L, LUA_GLOBALSINDEX);
  if (lua_istable(L, -1)) {
    lua_setmetatable(L, -2);
  } else {
    lua_pop(L, 1);  // scripts replaced it with something that is no metatable
  }
  AddToTables(L, object);
}

}  // namespace

void FrameScriptForgetTableSlots() {
  s_freeSlots.Clear();
  s_slotCount = 0;
}

bool FrameScriptIsLiveObject(lua_State* L, void* address) {
  FrameScriptPushObjects(L);
  lua_pushlightuserdata(L, address);
  lua_rawget(L, -2);
  bool live = lua_toboolean(L, -1) != 0;
  lua_pop(L, 2);
  return live;
}

FrameScript_Object::FrameScript_Object() {}

FrameScript_Object::~FrameScript_Object() {
  BRASK_VALIDATE(!lua_registered, "!lua_registered");
  UnregisterAllScriptEvents();
  if (!s_context) return;
  lua_State* L = s_context;
  if (m_onEvent) FrameScript_ReleaseFunction(m_onEvent);
  if (m_tableState != s_stateSerial) return;
  FrameScriptPushTables(L);
  for (uint32_t i = 0; i < m_tableSlots.Count(); ++i) {
    int32_t slot = m_tableSlots[i];
    lua_rawgeti(L, -1, slot);
    if (lua_istable(L, -1)) {
      lua_pushnumber(L, 0);
      lua_pushnil(L);
      lua_rawset(L, -3);
    }
    lua_pop(L, 1);
    lua_pushnil(L);
    lua_rawseti(L, -2, slot);
    *s_freeSlots.New() = slot;
  }
  lua_pop(L, 1);
  m_tableSlots.Clear();
  FrameScriptPushObjects(L);
  lua_pushlightuserdata(L, this);
  lua_pushnil(L);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  luaL_unref(L, LUA_REGISTRYINDEX, m_bindSlot);
  m_bindSlot = LUA_NOREF;
}

const char* FrameScript_Object::GetName() { return nullptr; }

bool FrameScript_Object::IsScriptClass(const FrameScript_Class* cls) const {
  for (const FrameScript_Class* c = GetScriptClass(); c; c = c->base) {
    if (c == cls) return true;
  }
  return false;
}

void FrameScript_Object::PushScriptObject(lua_State* L) {
  if (lua_registered > 0) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, lua_objectRef);
  } else {
    PushNewTable(L, this);
  }
}

void FrameScript_Object::RegisterScriptObject(const char* name) {
  lua_State* L = FrameScript_GetContext();
  if (!name) {
    PushScriptObject(L);
    return;
  }
  lua_pushstring(L, name);
  BindPushedName(L);
}

void FrameScript_Object::UnregisterScriptObject(const char* name) {
  if (!name) return;
  lua_State* L = FrameScript_GetContext();
  lua_pushstring(L, name);
  UnbindPushedName(L);
}

void FrameScript_Object::BindPushedName(lua_State* L) {
  PushScriptObject(L);  // a new table: the binding's slot is of this state
  if (lua_registered == 0) {
    lua_pushvalue(L, -1);
    if (m_bindSlot == LUA_NOREF) {
      m_bindSlot = luaL_ref(L, LUA_REGISTRYINDEX);
    } else {
      lua_rawseti(L, LUA_REGISTRYINDEX, m_bindSlot);
    }
    lua_objectRef = m_bindSlot;
  }
  ++lua_registered;
  lua_settable(L, LUA_GLOBALSINDEX);
}

void FrameScript_Object::UnbindPushedName(lua_State* L) {
  BRASK_VALIDATE(lua_registered > 0, "lua_registered > 0");
  if (--lua_registered == 0) {
    lua_pushboolean(L, 0);  // keeps the slot from the free list
    lua_rawseti(L, LUA_REGISTRYINDEX, lua_objectRef);
    lua_objectRef = -2;
  }
  lua_pushnil(L);
  lua_settable(L, LUA_GLOBALSINDEX);
}

void FrameScript_Object::SetScriptHandler(int& handler, const char* text, const char* chunkName) {
  if (handler) FrameScript_ReleaseFunction(handler);
  handler = (text && *text) ? FrameScript_CompileFunction(text, chunkName) : 0;
}

int FrameScriptObjectIndex(lua_State* L) {
  lua_pushnumber(L, 0);
  lua_rawget(L, 1);
  if (lua_type(L, -1) == LUA_TLIGHTUSERDATA) {
    void* address = lua_touserdata(L, -1);
    lua_pop(L, 1);
    int type = lua_type(L, 2);
    if ((type != LUA_TSTRING && type != LUA_TNUMBER) || !FrameScriptIsLiveObject(L, address)) {
      lua_pushnil(L);
      return 1;
    }
    const char* key = lua_tostring(L, 2);
    int top = lua_gettop(L);
    if (!static_cast<FrameScript_Object*>(address)->FindScriptMethod(L, key)) lua_pushnil(L);
    lua_settop(L, top + 1);
    return 1;
  }
  lua_pop(L, 1);
  lua_pushvalue(L, 2);
  lua_rawget(L, 1);
  return 1;
}

FrameScript_Object* FrameScript_GetObjectThis(lua_State* L, const FrameScript_Class* cls) {
  if (lua_type(L, 1) != LUA_TTABLE) {
    FrameScript_RaiseError("Attempt to find 'this' in non-table object (used '.' instead of ':' ?)");
  }
  lua_pushnumber(L, 0);
  lua_rawget(L, 1);
  void* address = lua_type(L, -1) == LUA_TLIGHTUSERDATA ? lua_touserdata(L, -1) : nullptr;
  lua_pop(L, 1);
  if (!address || !FrameScriptIsLiveObject(L, address))
    FrameScript_RaiseError("Attempt to use an object that no longer exists");
  FrameScript_Object* object = static_cast<FrameScript_Object*>(address);
  if (cls && !object->IsScriptClass(cls)) {
    FrameScript_RaiseError("Wrong object type for member function (a %s, not a %s)", object->GetScriptClass()->name,
                           cls->name);
  }
  return object;
}

FrameScript_Object* FrameScript_GetObjectArg(lua_State* L, int index, const FrameScript_Class* cls) {
  if (lua_type(L, index) != LUA_TTABLE) return nullptr;
  lua_pushnumber(L, 0);
  lua_rawget(L, index < 0 && index > LUA_REGISTRYINDEX ? index - 1 : index);
  void* address = lua_type(L, -1) == LUA_TLIGHTUSERDATA ? lua_touserdata(L, -1) : nullptr;
  lua_pop(L, 1);
  if (!address || !FrameScriptIsLiveObject(L, address)) return nullptr;
  FrameScript_Object* object = static_cast<FrameScript_Object*>(address);
  return !cls || object->IsScriptClass(cls) ? object : nullptr;
}

void FrameScript_RegisterObjectMethods(const FrameScript_Method* rows, uint32_t count, FrameScript_MethodTable* table) {
  lua_State* L = FrameScript_GetContext();
  for (uint32_t i = 0; i < count; ++i) {
    BRASK_VALIDATE(!table->m_hash.Ptr(rows[i].name), "!entry");
    FrameScriptObject_Variable* entry = table->m_hash.New(rows[i].name);
    lua_pushcfunction(L, rows[i].method);
    entry->m_ref = luaL_ref(L, LUA_REGISTRYINDEX);
  }
}

void FrameScript_UnregisterObjectMethods(FrameScript_MethodTable* table) {
  lua_State* L = s_context;
  for (FrameScriptObject_Variable* e = table->m_hash.Head(); e; e = table->m_hash.Next(e)) {
    if (L) luaL_unref(L, LUA_REGISTRYINDEX, e->m_ref);
  }
  table->m_hash.Clear();
}

int FrameScript_PushObjectMethod(lua_State* L, const char* name, FrameScript_MethodTable* table) {
  FrameScriptObject_Variable* entry = table->m_hash.Ptr(name);
  if (!entry) return 0;
  lua_rawgeti(L, LUA_REGISTRYINDEX, entry->m_ref);
  return 1;
}
