// The program's own base functions, stored as globals in place of the
// interpreter's base library: the 5.0 base functions scripts rely on, two for
// globals by name, and the diagnostic dump.
//
// Where 5.1 shows: `unpack` (and table.getn) take the length operator, never a
// field "n"; argument errors quote names with ' as 5.1 words them.
#include "FrameScriptApi.h"
#include "FrameScriptInternal.h"
#include "lmemPool.h"

namespace {

int SetGlobal(lua_State* L) {
  int n = lua_gettop(L);
  if (n == 0) return luaL_error(L, "Usage: setglobal(name [, value])");
  const char* name = luaL_checkstring(L, 1);
  lua_pushvalue(L, n);
  lua_setfield(L, LUA_GLOBALSINDEX, name);
  return 0;
}

int GetGlobal(lua_State* L) {
  if (!lua_isstring(L, 1)) {
    lua_pushnil(L);
    return 1;
  }
  lua_pushvalue(L, 1);
  lua_gettable(L, LUA_GLOBALSINDEX);
  return 1;
}

int Error(lua_State* L) {
  int level = FrameScriptApi_SaturateInt(luaL_optnumber(L, 2, 1));
  // The level is read before the stack is cut down to the message. The position goes in front of a
  // string or number only; a table or other error value is raised as it is, and level 0 leaves the
  // text unchanged too.
  lua_settop(L, 1);
  if (lua_isstring(L, 1) && level != 0) {
    luaL_where(L, level);
    lua_pushvalue(L, 1);
    lua_concat(L, 2);
  }
  return lua_error(L);
}

int GetMetatable(lua_State* L) {
  luaL_checkany(L, 1);
  if (!lua_getmetatable(L, 1)) {
    lua_pushnil(L);
    return 1;
  }
  // Pushes the __metatable field over the metatable when there is one and nothing otherwise, so
  // the top value is either that field or the real metatable.
  luaL_getmetafield(L, 1, "__metatable");
  return 1;
}

int SetMetatable(lua_State* L) {
  // Taken before the stack is resized: a missing second argument is LUA_TNONE here and fails the
  // check below, while an explicit nil passes and removes the metatable.
  int t = lua_type(L, 2);
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_argcheck(L, t == LUA_TNIL || t == LUA_TTABLE, 2, "nil or table expected");
  if (luaL_getmetafield(L, 1, "__metatable")) luaL_error(L, "cannot change a protected metatable");
  lua_settop(L, 2);
  lua_setmetatable(L, 1);
  return 1;
}

int Next(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  // Fills a missing key with nil, which starts the walk, and drops extra arguments so that
  // lua_next finds the key on top.
  lua_settop(L, 2);
  if (lua_next(L, 1)) return 2;
  lua_pushnil(L);
  return 1;
}

int IPairs(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  // One function serves both roles. Called with the table alone it returns the global ipairs, the
  // table and 0; the for loop then calls it with the table and the last index. For {"a", "b"} the
  // calls yield 1, then 2, then nothing at index 3, which ends the loop.
  if (lua_gettop(L) < 2) {
    lua_pushstring(L, "ipairs");
    lua_rawget(L, LUA_GLOBALSINDEX);
    lua_pushvalue(L, 1);
    lua_pushnumber(L, 0);
    return 3;
  }
  // The generator: a control value that is no number counts as 0.
  double i = lua_isnumber(L, 2) ? lua_tonumber(L, 2) : 0.0;
  int next = FrameScriptApi_SaturateInt(i);
  // Stops before the increment could overflow.
  if (next == 2147483647) return 0;
  ++next;
  lua_pushnumber(L, next);
  lua_rawgeti(L, 1, next);
  if (lua_isnil(L, -1)) return 0;
  return 2;
}

int Pairs(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_pushstring(L, "next");
  lua_rawget(L, LUA_GLOBALSINDEX);
  lua_pushvalue(L, 1);
  lua_pushnil(L);
  return 3;
}

int GcInfo(lua_State* L) {
  lua_pushnumber(L, FrameScript_GetMemoryInUse() / 1024);
  lua_pushnumber(L, FrameScript_GetCollectThreshold() / 1024);
  return 2;
}

int Type(lua_State* L) {
  luaL_checkany(L, 1);
  lua_pushstring(L, lua_typename(L, lua_type(L, 1)));
  return 1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

int ToNumber(lua_State* L) {
  int base = FrameScriptApi_SaturateInt(luaL_optnumber(L, 2, 10));
  if (base == 10) {
    luaL_checkany(L, 1);
    if (lua_isnumber(L, 1)) {
      lua_pushnumber(L, lua_tonumber(L, 1));
      return 1;
    }
  } else {
    const char* s = luaL_checkstring(L, 1);
    luaL_argcheck(L, 2 <= base && base <= 36, 2, "base out of range");
    while (IsSpace(*s)) ++s;
    double value = 0.0;
    bool digits = false;
    for (;; ++s) {
      int c = *s;
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'z' ? c - 'a' + 10
              : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                                     : 99;
      // The marker 99 exceeds every allowed base, so a sign, point or other character ends the
      // digits. With base 16, "fF" gives 15, then 15 * 16 + 15 = 255; with base 8, "19" stops at
      // the 9 and the result is nil.
      if (d >= base) break;
      value = value * base + d;
      digits = true;
    }
    while (IsSpace(*s)) ++s;
    if (digits && *s == '\0') {
      lua_pushnumber(L, value);
      return 1;
    }
  }
  lua_pushnil(L);
  return 1;
}

int ToString(lua_State* L) {
  luaL_checkany(L, 1);
  // A __tostring metamethod comes first, and its result is returned as it is.
  if (luaL_callmeta(L, 1, "__tostring")) return 1;
  switch (lua_type(L, 1)) {
    case LUA_TNUMBER:
    case LUA_TSTRING: lua_pushstring(L, lua_tostring(L, 1)); break;
    case LUA_TBOOLEAN: lua_pushstring(L, lua_toboolean(L, 1) ? "true" : "false"); break;
    case LUA_TNIL: lua_pushstring(L, "nil"); break;
    case LUA_TLIGHTUSERDATA: lua_pushfstring(L, "userdata: %p", lua_topointer(L, 1)); break;
    default: lua_pushfstring(L, "%s: %p", lua_typename(L, lua_type(L, 1)), lua_topointer(L, 1)); break;
  }
  return 1;
}

int Assert(lua_State* L) {
  luaL_checkany(L, 1);
  if (!lua_toboolean(L, 1)) return luaL_error(L, "%s", luaL_optstring(L, 2, "assertion failed!"));
  lua_settop(L, 1);
  return 1;
}

int Unpack(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  int n = int(lua_objlen(L, 1));
  if (n <= 0) return 0;
  // The size limit is tested first, so lua_checkstack is asked only for counts below 1000000; each
  // element then takes its own stack slot.
  if (n >= 1000000 || !lua_checkstack(L, n)) return luaL_error(L, "table too big to unpack");
  for (int i = 1; i <= n; ++i) lua_rawgeti(L, 1, i);
  return n;
}

const luaL_Reg kBaseFunctions[] = {
    {"setglobal", SetGlobal},
    {"getglobal", GetGlobal},
    {"debuginfo", FrameScriptDebugInfo},
    {"error", Error},
    {"getmetatable", GetMetatable},
    {"setmetatable", SetMetatable},
    {"next", Next},
    {"ipairs", IPairs},
    {"pairs", Pairs},
    {"gcinfo", GcInfo},
    {"type", Type},
    {"tonumber", ToNumber},
    {"tostring", ToString},
    {"assert", Assert},
    {"unpack", Unpack},
    {nullptr, nullptr},
};

}  // namespace

void FrameScriptRegisterBaseFunctions(lua_State* L) {
  // The null row ends the loop, so new entries go above it. A global that already has one of these
  // names is overwritten.
  for (const luaL_Reg* row = kBaseFunctions; row->name; ++row) {
    lua_pushcfunction(L, row->func);
    lua_setfield(L, LUA_GLOBALSINDEX, row->name);
  }
}
