// Running a chunk in globals of its own and taking chosen names out of them.
#include "FrameScriptInternal.h"

int FrameScript_ExecuteBufferIsolated(const char* buffer, uint32_t size, const char* chunkName,
                                      const char* const* names, uint32_t count) {
  lua_State* L = FrameScript_GetContext();
  int top = lua_gettop(L);
  FrameScriptEnterRun();
  FrameScriptPushErrorHandler(L);
  int result = 0;
  if (FrameScriptLoad(L, buffer, size, chunkName) == 0) {
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_insert(L, -3);  // handler, environment, chunk
    lua_setfenv(L, -2);
    int status = lua_pcall(L, 0, 0, -3);
    if (status == 0)
      result = 1;
    else
      FrameScriptReportMemoryError(L, status, top + 1, chunkName);
    lua_settop(L, top + 2);
    // Raw: no metamethod of either table runs outside the protected call.
    for (uint32_t i = 0; i < count; ++i) {
      lua_pushstring(L, names[i]);
      lua_pushvalue(L, -1);
      lua_rawget(L, top + 2);
      if (lua_isnil(L, -1))
        lua_pop(L, 2);
      else
        lua_rawset(L, LUA_GLOBALSINDEX);
    }
  } else {
    lua_pushvalue(L, -2);
    lua_insert(L, -2);
    lua_pcall(L, 1, 0, -3);
  }
  lua_settop(L, top);
  FrameScriptLeaveRun();
  return result;
}
