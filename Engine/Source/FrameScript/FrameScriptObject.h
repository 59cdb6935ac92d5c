// The base of every engine object scripts can see.
//
// An object is visible to scripts as a table whose key 0 holds the object's
// address and whose metatable is "__framescript_meta"; the table lives while at
// least one global name (its name, or `this` during a handler) binds it. Script
// methods first ask FrameScript_GetObjectThis for the object behind argument 1,
// which refuses anything but a live object of the method's class.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "BTPLArray.h"
#include "FrameScript.h"

// What a class is for the class check of script methods: a name and its base.
struct FrameScript_Class {
  const char* name;
  const FrameScript_Class* base;
};

class FrameScript_Object {
public:
  static const FrameScript_Class s_class;

  FrameScript_Object();
  FrameScript_Object(const FrameScript_Object&) = delete;
  FrameScript_Object& operator=(const FrameScript_Object&) = delete;
  // Requires no remaining binding ("!lua_registered"); releases OnEvent, leaves
  // every event list, and makes every table scripts still hold for it refer to
  // nothing.
  virtual ~FrameScript_Object();
  // The object's name or null.
  virtual const char* GetName();
  // Pushes the method called name and returns non-zero, or returns 0.
  virtual int FindScriptMethod(lua_State* L, const char* name) = 0;
  // The most derived class, for the class check.
  virtual const FrameScript_Class* GetScriptClass() const { return &s_class; }
  bool IsScriptClass(const FrameScript_Class* cls) const;

  // Binds and unbinds a global name to the object's table. A null name in
  // Register leaves the table pushed without keeping it; in Unregister does nothing.
  void RegisterScriptObject(const char* name);
  void UnregisterScriptObject(const char* name);
  // The same with the name already pushed (popped).
  void BindPushedName(lua_State* L);
  void UnbindPushedName(lua_State* L);
  // Pushes the object's table (making one when none is bound); the caller pops it.
  void PushScriptObject(lua_State* L);

  // Events (by name, any case). Register returns 1 when already registered.
  int RegisterScriptEvent(const char* name);
  void UnregisterScriptEvent(const char* name);
  void UnregisterAllScriptEvents();
  void RunOnEvent(const char* name);
  void RunOnEventArgs(const char* name, const char* format, va_list args);

  // Replaces a handler field with the compiled text (0 for a null or empty text).
  static void SetScriptHandler(int& handler, const char* text, const char* chunkName);

  int32_t lua_registered = 0;
  int32_t lua_objectRef = -2;
  int32_t m_onEvent = 0;
  // The slots of the object's tables in the state's array of every object table,
  // in the state of serial m_tableState (0 before the object's first table). After
  // a collection (m_tableCollection behind the state's count) the next tables go
  // into the slots it emptied, from m_tableCursor on, so a table made per handler
  // run takes a slot without a search or a new allocation.
  TSGrowableArray<int32_t> m_tableSlots;
  uint32_t m_tableState = 0;
  uint32_t m_tableCursor = 0;
  uint32_t m_tableCollection = 0;
  // The registry slot that holds the table while a name binds it, kept for the
  // next binding (false in it between them) so that an unnamed object's handler
  // runs take no new reference each; -2 until its first binding in the state.
  int32_t m_bindSlot = -2;
};

// The object behind argument 1 of a method call, checked to be live and of class
// cls (any class when null); anything else raises a script error. Never null.
FrameScript_Object* FrameScript_GetObjectThis(lua_State* L, const FrameScript_Class* cls);

// The live object of class cls (any class when null) behind the table at index, or
// null for anything else (no script error: the caller decides).
FrameScript_Object* FrameScript_GetObjectArg(lua_State* L, int index, const FrameScript_Class* cls);

template <class T>
T* FrameScript_GetThis(lua_State* L) {
  return static_cast<T*>(FrameScript_GetObjectThis(L, &T::s_class));
}
