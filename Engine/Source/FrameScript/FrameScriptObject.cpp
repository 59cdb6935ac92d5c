// Script objects: their tables, the object index function, the class check and
// the method tables.
//
// A table's key 0 holds the object's address. The registry keeps, per live object,
// a weak-valued array of every table made for it, so that a destroyed object's
// tables are emptied of the address: a script keeping an old table can then never
// reach a freed object (the next table of the same object is a new one, by design).
#include "FrameScriptObject.h"
#include "FrameScriptInternal.h"
#include "SErr.h"
#include "SStr.h"

const FrameScript_Class FrameScript_Object::s_class = {"Object", nullptr};

namespace {

// Pushes the table array of object (creating it with create), or nothing and false.
bool PushTableSet(lua_State* L, FrameScript_Object* object, bool create) {
  if (object->m_tableSet != LUA_NOREF && object->m_tableSetState == s_stateSerial) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, object->m_tableSet);
    return true;
  }
  if (!create) return false;
  lua_newtable(L);
  lua_newtable(L);
  lua_pushstring(L, "__mode");
  lua_pushstring(L, "v");
  lua_rawset(L, -3);
  lua_setmetatable(L, -2);
  FrameScriptPushObjects(L);
  lua_pushlightuserdata(L, object);
  lua_pushvalue(L, -3);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  lua_pushvalue(L, -1);
  object->m_tableSet = luaL_ref(L, LUA_REGISTRYINDEX);
  object->m_tableSetState = s_stateSerial;
  object->m_tableCount = 0;
  object->m_tableCursor = 1;
  object->m_tableCollection = s_collections;
  object->m_bindSlot = LUA_NOREF;  // one of a closed state
  return true;
}

// Puts the table on top into the object's array: into the first slot from the
// cursor that the last collection emptied, or at its end.
void AddToTableSet(lua_State* L, FrameScript_Object* object) {
  PushTableSet(L, object, true);
  if (object->m_tableCollection != s_collections) {
    object->m_tableCollection = s_collections;
    object->m_tableCursor = 1;
  }
  while (object->m_tableCursor <= object->m_tableCount) {
    lua_rawgeti(L, -1, int(object->m_tableCursor));
    bool kept = !lua_isnil(L, -1);  // a table a script still holds
    lua_pop(L, 1);
    if (!kept) break;
    ++object->m_tableCursor;
  }
  lua_pushvalue(L, -2);
  lua_rawseti(L, -2, int(object->m_tableCursor));
  if (object->m_tableCursor > object->m_tableCount) object->m_tableCount = object->m_tableCursor;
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
  AddToTableSet(L, object);
}

}  // namespace

bool FrameScriptIsLiveObject(lua_State* L, void* address) {
  FrameScriptPushObjects(L);
  lua_pushlightuserdata(L, address);
  lua_rawget(L, -2);
  bool live = lua_istable(L, -1);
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
  if (!PushTableSet(L, this, false)) return;
  for (uint32_t i = 1; i <= m_tableCount; ++i) {
    lua_rawgeti(L, -1, int(i));
    if (lua_istable(L, -1)) {
      lua_pushnumber(L, 0);
      lua_pushnil(L);
      lua_rawset(L, -3);
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  FrameScriptPushObjects(L);
  lua_pushlightuserdata(L, this);
  lua_pushnil(L);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  luaL_unref(L, LUA_REGISTRYINDEX, m_tableSet);
  m_tableSet = LUA_NOREF;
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
  PushScriptObject(L);  // a new table: the array and the slot are of this state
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
