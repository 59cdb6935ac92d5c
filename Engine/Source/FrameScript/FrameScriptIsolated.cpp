// Running a chunk in globals of its own and taking chosen names out of them.
#include "FrameScriptInternal.h"

int FrameScript_ExecuteBufferIsolated(const char* buffer, uint32_t size, const char* chunkName,
                                      const char* const* names, uint32_t count) {
  lua_State* L = FrameScript_GetContext();
  int top = lua_gettop(L);
  FrameScriptEnterRun();
  bool ran = false;
  if (FrameScriptRunChunk(L, top, buffer, size, chunkName, true, &ran)) {
    lua_settop(L, top + 2);
    // Raw: no metamethod of either table runs outside the protected call. A run that
    // failed part-way still gives the names it had set.
    for (uint32_t i = 0; i < count; ++i) {
      lua_pushstring(L, names[i]);
      lua_pushvalue(L, -1);
      lua_rawget(L, top + 2);
      if (lua_isnil(L, -1))
        lua_pop(L, 2);
      else
        lua_rawset(L, LUA_GLOBALSINDEX);
    }
  }
  lua_settop(L, top);
  FrameScriptLeaveRun();
  return ran ? 1 : 0;
}
