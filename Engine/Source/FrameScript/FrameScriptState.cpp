// The interpreter's life cycle and its collection policy.
//
// The state's memory comes from the script pool. The 5.0 interpreter this
// interface was written for collected when its memory reached a threshold; the
// 5.1 collector is incremental, so it is kept stopped and the binding collects
// in full when the pool reaches its threshold: on each run started by program
// code and every 1,000 instructions from the count hook.
#include <cstdio>
#include <cstdlib>

#include "FrameScriptInternal.h"
#include "FrameScriptObject.h"
#include "SErr.h"
#include "SFile.h"
#include "lmemPool.h"

lua_State* s_context = nullptr;

namespace {

LuaPoolState s_pool;
int32_t s_errorHandler = 0;
uint32_t s_runDepth = 0;
uint32_t s_instructionLimit = 0;
uint32_t s_instructions = 0;
uint32_t s_memoryLimit = 0;

const uint32_t kStartThreshold = 256u * 1024u;
// One request larger than this is refused: the script gets a memory error.
const size_t kLargestRequest = size_t(1) << 30;
const int kHookInterval = 1000;

void* ScriptAlloc(void* state, void* block, size_t osize, size_t nsize) {
  if (nsize > osize) {
    if (nsize > kLargestRequest) return nullptr;
    if (s_memoryLimit && uint64_t(s_pool.m_bytesInUse) + (nsize - osize) > s_memoryLimit) return nullptr;
  }
  return LuaPoolAlloc(state, block, osize, nsize);
}

void FullCollect(lua_State* L) {
  lua_gc(L, LUA_GCCOLLECT, 0);
  lua_gc(L, LUA_GCSTOP, 0);  // a full collection re-arms the automatic collector
  LuaPoolSetThreshold(&s_pool);
}

void CollectWhenDue(lua_State* L) {
  if (s_pool.m_bytesInUse >= s_pool.m_threshold) FullCollect(L);
}

void CountHook(lua_State* L, lua_Debug* ar) {
  CollectWhenDue(L);
  if (s_instructionLimit == 0) return;
  s_instructions += kHookInterval;
  if (s_instructions > s_instructionLimit) luaL_error(L, "script ran too long");
}

int Panic(lua_State* L) {
  const char* text = lua_tostring(L, -1);
  fprintf(stderr, "%s\n", text ? text : "script error outside a protected call");
  return 0;  // the interpreter then ends the program with status 1
}

// 5.1's table.setn raises "'setn' is obsolete"; scripts of this interface still
// call it, so it checks its arguments and does nothing.
int TableSetN(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checknumber(L, 2);
  return 0;
}

void OpenLibrary(lua_State* L, lua_CFunction open, const char* name) {
  lua_pushcfunction(L, open);
  lua_pushstring(L, name);
  lua_call(L, 1, 0);
}

void RunCompat(lua_State* L) {
  void* buffer = nullptr;
  uint32_t size = 0;
  if (!SFileLoadFile("Interface\\FrameXML\\compat.lua", &buffer, &size, 0, nullptr)) return;
  FrameScriptLoad(L, static_cast<const char*>(buffer), size, "compat.lua");
  SFileUnloadFile(buffer);
  if (lua_pcall(L, 0, 0, 0) != 0) {
    lua_pushstring(L, "Error executing compat script");
    lua_error(L);  // outside any protected call: the panic path ends the program
  }
}

}  // namespace

void FrameScriptEnterRun() {
  if (s_runDepth++ == 0) s_instructions = 0;
  CollectWhenDue(s_context);
}

void FrameScriptLeaveRun() { --s_runDepth; }

void FrameScriptPushErrorHandler(lua_State* L) {
  if (s_errorHandler <= 0) {
    FrameScriptPushRunName(L, FRAMESCRIPT_NAME_ERRORMESSAGE);
    lua_gettable(L, LUA_GLOBALSINDEX);
    s_errorHandler = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  if (s_errorHandler > 0) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, s_errorHandler);
  } else {
    lua_pushnil(L);
  }
}

int FrameScriptLoad(lua_State* L, const char* buffer, size_t size, const char* chunkName) {
  if (size > 0 && buffer[0] == LUA_SIGNATURE[0]) {
    lua_pushfstring(L, "%s: precompiled chunks are not accepted", chunkName);
    return LUA_ERRSYNTAX;
  }
  return luaL_loadbuffer(L, buffer, size, chunkName);
}

int FrameScript_Initialize() {
  BRASK_VALIDATE(!s_context, "!s_context");
  s_pool = LuaPoolState();
  lua_State* L = lua_newstate(ScriptAlloc, &s_pool);
  BRASK_VALIDATE(L, "lua_newstate");
  s_context = L;
  lua_atpanic(L, Panic);
  lua_gc(L, LUA_GCSTOP, 0);
  s_pool.m_threshold = kStartThreshold;
  lua_sethook(L, CountHook, LUA_MASKCOUNT, kHookInterval);
  s_errorHandler = 0;
  s_runDepth = 0;

  lua_newtable(L);
  lua_pushstring(L, "__index");
  lua_pushcfunction(L, FrameScriptObjectIndex);
  lua_rawset(L, -3);
  lua_setglobal(L, "__framescript_meta");
  lua_pushstring(L, FRAMESCRIPT_OBJECTS_KEY);
  lua_newtable(L);
  lua_rawset(L, LUA_REGISTRYINDEX);

  FrameScriptRegisterBaseFunctions(L);
  OpenLibrary(L, luaopen_string, LUA_STRLIBNAME);
  OpenLibrary(L, luaopen_table, LUA_TABLIBNAME);
  OpenLibrary(L, luaopen_math, LUA_MATHLIBNAME);
  lua_getglobal(L, LUA_TABLIBNAME);
  lua_pushstring(L, "setn");
  lua_pushcfunction(L, TableSetN);
  lua_rawset(L, -3);
  lua_pop(L, 1);

  RunCompat(L);
  lua_getglobal(L, "_ERRORMESSAGE");
  s_errorHandler = luaL_ref(L, LUA_REGISTRYINDEX);
  return 1;
}

void FrameScript_Destroy() {
  lua_State* L = FrameScript_GetContext();
  lua_close(L);
  s_context = nullptr;
  LuaPoolRelease(&s_pool);
  FrameScriptFreeThisStack();
  FrameScriptForgetRunNames();
}

void FrameScript_Reset() {
  if (!s_context) return;
  FrameScript_Destroy();
  FrameScript_Initialize();
}

lua_State* FrameScript_GetContext() {
  BRASK_VALIDATE(s_context, "s_context");
  return s_context;
}

void FrameScript_CollectGarbage() { FullCollect(FrameScript_GetContext()); }

uint32_t FrameScript_GetMemoryInUse() { return s_pool.m_bytesInUse; }
uint32_t FrameScript_GetCollectThreshold() { return s_pool.m_threshold; }

void FrameScript_SetInstructionLimit(uint32_t instructions) { s_instructionLimit = instructions; }
void FrameScript_SetMemoryLimit(uint32_t bytes) { s_memoryLimit = bytes; }
