/*
 * Wraps the Lua C API, mostly one call at a time, so native functions can read arguments and push
 * results through plain types and an opaque lua_State. Nearly all functions forward straight to
 * the interpreter and follow its stack rules. Three push helpers also return how many values they
 * pushed, which a script function can return as its own result count. Two saturating conversions
 * turn script doubles into integers, and one function raises script errors.
 */
#include "FrameScriptApi.h"

#include <cstdarg>

#include "FrameScriptInternal.h"
#include "SErr.h"
#include "SStr.h"

int FrameScriptApi_GetTop(lua_State* L) { return lua_gettop(L); }
bool FrameScriptApi_IsNumber(lua_State* L, int index) { return lua_isnumber(L, index) != 0; }
bool FrameScriptApi_IsString(lua_State* L, int index) { return lua_isstring(L, index) != 0; }
bool FrameScriptApi_IsStrictString(lua_State* L, int index) { return lua_type(L, index) == LUA_TSTRING; }
bool FrameScriptApi_IsTable(lua_State* L, int index) { return lua_istable(L, index); }
bool FrameScriptApi_IsNil(lua_State* L, int index) { return lua_isnoneornil(L, index); }
double FrameScriptApi_ToNumber(lua_State* L, int index) { return lua_tonumber(L, index); }
const char* FrameScriptApi_ToString(lua_State* L, int index) { return lua_tostring(L, index); }
bool FrameScriptApi_ToBoolean(lua_State* L, int index) { return lua_toboolean(L, index) != 0; }
void FrameScriptApi_PushNumber(lua_State* L, double value) { lua_pushnumber(L, value); }
void FrameScriptApi_PushString(lua_State* L, const char* text) { lua_pushstring(L, text); }
void FrameScriptApi_PushBoolean(lua_State* L, bool value) { lua_pushboolean(L, value); }
void FrameScriptApi_PushNil(lua_State* L) { lua_pushnil(L); }

int FrameScriptApi_PushStringOrNil(lua_State* L, const char* text) {
  if (text)
    lua_pushstring(L, text);
  else
    lua_pushnil(L);
  return 1;
}

int FrameScriptApi_PushFlag(lua_State* L, bool on) {
  if (on)
    lua_pushnumber(L, 1);
  else
    lua_pushnil(L);
  return 1;
}

int FrameScriptApi_PushNils(lua_State* L, int count) {
  for (int i = 0; i < count; ++i) lua_pushnil(L);
  return count;
}

FRAMESCRIPTTYPE FrameScriptApi_Type(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL: return FRAMESCRIPT_TYPE_NIL;
    case LUA_TBOOLEAN: return FRAMESCRIPT_TYPE_BOOLEAN;
    case LUA_TNUMBER: return FRAMESCRIPT_TYPE_NUMBER;
    case LUA_TSTRING: return FRAMESCRIPT_TYPE_STRING;
    case LUA_TTABLE: return FRAMESCRIPT_TYPE_TABLE;
    case LUA_TFUNCTION: return FRAMESCRIPT_TYPE_FUNCTION;
    default: return FRAMESCRIPT_TYPE_OTHER;
  }
}

// A number is turned into a string in its own stack slot, as lua_tolstring does, so using this on
// a key during a table walk would confuse lua_next. A value that is neither string nor number
// gives null and length 0.
const char* FrameScriptApi_ToLString(lua_State* L, int index, uint32_t* length) {
  size_t n = 0;
  const char* text = lua_tolstring(L, index, &n);
  *length = text ? uint32_t(n) : 0;
  return text;
}

bool FrameScriptApi_Next(lua_State* L, int index) { return lua_next(L, index) != 0; }
void FrameScriptApi_Pop(lua_State* L, int count) { lua_pop(L, count); }
bool FrameScriptApi_CheckStack(lua_State* L, int extra) { return lua_checkstack(L, extra) != 0; }
const void* FrameScriptApi_ToPointer(lua_State* L, int index) { return lua_topointer(L, index); }

int32_t FrameScriptApi_SaturateInt(double value) {
  // NaN is the only value unequal to itself. The range tests must come before the cast, because
  // casting a double outside the int32_t range is undefined; inside it the cast drops the
  // fraction, so -2.9 gives -2.
  if (value != value) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return int32_t(value);
}

uint32_t FrameScriptApi_SaturateUInt(double value) {
  if (value != value || value <= 0.0) return 0;
  if (value >= 4294967295.0) return 4294967295u;
  return uint32_t(value);
}

void FrameScriptApi_PushGlobal(lua_State* L, const char* name) { lua_getglobal(L, name); }

void FrameScriptApi_Error(lua_State* L, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  // Formatting finishes and va_end runs before lua_error, which leaves this function without
  // returning. Lua copies the text, so the message outlives the local buffer.
  SStrVPrintf(text, sizeof(text), format, args);
  va_end(args);
  luaL_where(L, 1);
  lua_pushstring(L, text);
  lua_concat(L, 2);
  lua_error(L);
  SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, "lua_error returned", 0, 1);
}
