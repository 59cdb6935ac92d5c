// The interpreter's life cycle and its collection policy.
//
// The state's memory comes from the script pool. The 5.0 interpreter this
// interface was written for collected when its memory reached a threshold; the
// 5.1 collector is incremental, so it is kept stopped and the binding collects
// in full when the pool reaches its threshold: on each run started by program
// code and every 1,000 instructions from the count hook. A request that takes the
// pool across its collection point brings the hook forward to the next
// instruction when a memory limit is set (collecting inside an allocation is not
// safe in 5.1), so garbage made quickly is collected before it fills the limit; so
// does one that takes the run past its instruction limit, which then ends it. The
// hook also ends any run while the program is asked to close (SIGTERM), so that a
// script cannot keep it from ending.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FrameScriptInternal.h"
#include "FrameScriptObject.h"
#include "Os/OsInput.h"
#include "SErr.h"
#include "SFile.h"
#include "lmemPool.h"

lua_State* s_context = nullptr;
int s_objectsRef = LUA_NOREF;
int s_tablesRef = LUA_NOREF;
uint32_t s_stateSerial = 0;
uint32_t s_collections = 0;

namespace {

LuaPoolState s_pool;
int32_t s_errorHandler = 0;
uint32_t s_runDepth = 0;
uint32_t s_instructionLimit = 0;
uint32_t s_instructions = 0;
uint64_t s_requested = 0;  // bytes the current outermost run has asked for
bool s_tooLongRaised = false;
uint32_t s_tooLongDepth = 0;  // the run depth of the code that met the limit
uint32_t s_memoryLimit = 0;
uint32_t s_collectPoint = 0;
bool s_collectSoon = false;
int32_t s_reportErrorRef = 0;
FrameScript_ErrorSink s_errorSink = nullptr;

const uint32_t kStartThreshold = 256u * 1024u;
// One request larger than this is refused: the script gets a memory error.
const size_t kLargestRequest = size_t(1) << 30;
const int kHookInterval = 1000;
// A run is charged an instruction for this many bytes it requests, so that one
// spending its time in the string functions' copies is bounded too.
const uint32_t kBytesPerInstruction = 32;
const char kClosing[] = "script stopped: the program is closing";

void CountHook(lua_State* L, lua_Debug* ar);

bool OverLimit() {
  return s_instructionLimit && s_instructions + s_requested / kBytesPerInstruction > s_instructionLimit;
}

// Only the run's first crossing: once it is ended, the error handler that hears of
// it still runs, and nested code that caught the error ends at the regular hooks.
bool CrossedLimit() { return !s_tooLongRaised && OverLimit(); }

// The hook comes at the next instruction.
void BringHookForward() {
  if (s_collectSoon || !s_context) return;
  s_collectSoon = true;
  lua_sethook(s_context, CountHook, LUA_MASKCOUNT, 1);
}

// The point at which a request brings the hook forward: halfway from the bytes in
// use to the memory limit, but at least an eighth of the limit on, so that a heap
// kept nearly full by live data is not collected every few requests.
void SetCollectPoint() {
  if (!s_memoryLimit) {
    s_collectPoint = UINT32_MAX;
    return;
  }
  uint32_t used = s_pool.m_bytesInUse < s_memoryLimit ? s_pool.m_bytesInUse : s_memoryLimit;
  uint32_t room = (s_memoryLimit - used) / 2;
  if (room < s_memoryLimit / 8) room = s_memoryLimit / 8;
  s_collectPoint = uint64_t(used) + room > UINT32_MAX ? UINT32_MAX : used + room;
}

void* ScriptAlloc(void* state, void* block, size_t osize, size_t nsize) {
  if (nsize > osize) {
    if (nsize > kLargestRequest) return nullptr;
    uint64_t after = uint64_t(s_pool.m_bytesInUse) + (nsize - osize);
    if (s_memoryLimit && after > s_memoryLimit) return nullptr;
    s_requested += nsize - osize;
    // Only sets the hook's fields, which is safe at any point of the interpreter.
    if (after >= s_collectPoint || CrossedLimit()) BringHookForward();
  }
  return LuaPoolAlloc(state, block, osize, nsize);
}

// The collector rests between cycles, so one step without a work limit (a step
// multiplier of 0, set at start-up) runs a whole cycle from its start: everything
// unreachable is freed, as by LUA_GCCOLLECT, without the extra pass over every
// object with which that one first ends a cycle it might be in.
void FullCollect(lua_State* L) {
  lua_gc(L, LUA_GCSTEP, 0);
  ++s_collections;
  lua_gc(L, LUA_GCSTOP, 0);  // a step re-arms the automatic collector
  LuaPoolSetThreshold(&s_pool);
  SetCollectPoint();
}

void CollectWhenDue(lua_State* L) {
  if (s_collectSoon) {
    s_collectSoon = false;
    lua_sethook(L, CountHook, LUA_MASKCOUNT, kHookInterval);
  }
  if (s_pool.m_bytesInUse >= s_pool.m_threshold || s_pool.m_bytesInUse >= s_collectPoint) FullCollect(L);
}

// Ends the run with "<chunk>:<line>: <reason>" naming the running code (the script
// that called the library function running now).
[[noreturn]] void RaiseTooLong(lua_State* L, const char* reason) {
  // Only the first is reported: the later ones end what nested runs left going.
  if (s_tooLongRaised) {
    lua_pushlightuserdata(L, &s_tooLongRaised);
    lua_error(L);
  }
  s_tooLongRaised = true;
  s_tooLongDepth = s_runDepth;
  lua_Debug ar;
  for (int level = 0; level < 2; ++level) {
    if (lua_getstack(L, level, &ar) && lua_getinfo(L, "Sl", &ar) && ar.currentline > 0) {
      lua_pushfstring(L, "%s:%d: %s", ar.short_src, ar.currentline, reason);
      lua_error(L);
    }
  }
  lua_pushstring(L, reason);
  lua_error(L);
  SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, "lua_error returned", 0, 1);
}

void CountHook(lua_State* L, lua_Debug* ar) {
  // A brought-forward hook has run fewer instructions than the interval.
  bool early = s_collectSoon;
  CollectWhenDue(L);
  if (OsInputClosePending()) RaiseTooLong(L, kClosing);
  if (s_instructionLimit == 0) return;
  if (!early) s_instructions += kHookInterval;
  // Past the limit the run fails at every hook, so the code of a nested run that
  // caught the first error cannot go on either.
  if (OverLimit()) RaiseTooLong(L, "script ran too long");
}

// The error function of every protected run: the program's sink hears the message
// first, then the interface's captured `_ERRORMESSAGE`, whose result it returns.
// The program's log names the script file and line of every error: one raised by
// a native function (a usage text) has no position of its own, so it gets that of
// the innermost script code still on the stack.
void SinkError(lua_State* L, const char* text) {
  lua_Debug ar;
  for (int level = 0; lua_getstack(L, level, &ar); ++level) {
    if (!lua_getinfo(L, "Sl", &ar) || ar.currentline <= 0) continue;
    char where[LUA_IDSIZE + 16];
    snprintf(where, sizeof(where), "%s:%d:", ar.short_src, ar.currentline);
    if (strncmp(text, where, strlen(where)) == 0) break;
    char located[1024];
    snprintf(located, sizeof(located), "%s %s", where, text);
    s_errorSink(located);
    return;
  }
  s_errorSink(text);
}

int ReportError(lua_State* L) {
  if (lua_touserdata(L, 1) == &s_tooLongRaised) return 1;
  if (s_errorSink) {
    const char* text = lua_tostring(L, 1);
    SinkError(L, text ? text : "(a script error whose value is not a text)");
  }
  if (s_errorHandler <= 0) return 1;
  lua_rawgeti(L, LUA_REGISTRYINDEX, s_errorHandler);
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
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
  if (s_runDepth++ == 0) {
    s_instructions = 0;
    s_requested = 0;
    s_tooLongRaised = false;
  }
  CollectWhenDue(s_context);
}

void FrameScriptCharge(lua_State* L, double bytes) {
  // Beyond any limit, and far from the counter's range.
  const double kMost = double(uint64_t(1) << 52);
  s_requested += uint64_t(bytes < kMost ? bytes : kMost);
  if (CrossedLimit()) RaiseTooLong(L, "script ran too long");
}

void FrameScriptStopIfClosing(lua_State* L) {
  if (OsInputClosePending()) RaiseTooLong(L, kClosing);
}

bool FrameScriptRunMetLimit() { return s_tooLongRaised && s_tooLongDepth == s_runDepth; }

void FrameScriptLeaveRun() {
  // A nested run ended by the limit: the hook comes at the next instruction of the
  // run that called it, so that one ends too instead of calling it again.
  if (--s_runDepth > 0 && s_tooLongRaised) {
    s_collectSoon = true;
    lua_sethook(s_context, CountHook, LUA_MASKCOUNT, 1);
  }
}

void FrameScriptPushErrorHandler(lua_State* L) {
  if (s_errorHandler <= 0) {
    FrameScriptPushRunName(L, FRAMESCRIPT_NAME_ERRORMESSAGE);
    lua_gettable(L, LUA_GLOBALSINDEX);
    s_errorHandler = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, s_reportErrorRef);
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
  ++s_stateSerial;
  lua_atpanic(L, Panic);
  lua_gc(L, LUA_GCSTOP, 0);
  lua_gc(L, LUA_GCSETSTEPMUL, 0);
  s_pool.m_threshold = kStartThreshold;
  SetCollectPoint();
  s_collectSoon = false;
  lua_sethook(L, CountHook, LUA_MASKCOUNT, kHookInterval);
  s_errorHandler = 0;
  s_runDepth = 0;
  lua_pushcfunction(L, ReportError);
  s_reportErrorRef = luaL_ref(L, LUA_REGISTRYINDEX);

  lua_newtable(L);
  lua_pushstring(L, "__index");
  lua_pushcfunction(L, FrameScriptObjectIndex);
  lua_rawset(L, -3);
  lua_setglobal(L, "__framescript_meta");
  lua_newtable(L);
  s_objectsRef = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_newtable(L);
  lua_createtable(L, 0, 1);
  lua_pushstring(L, "__mode");
  lua_pushstring(L, "v");
  lua_rawset(L, -3);
  lua_setmetatable(L, -2);
  s_tablesRef = luaL_ref(L, LUA_REGISTRYINDEX);

  FrameScriptRegisterBaseFunctions(L);
  OpenLibrary(L, luaopen_string, LUA_STRLIBNAME);
  OpenLibrary(L, luaopen_table, LUA_TABLIBNAME);
  OpenLibrary(L, luaopen_math, LUA_MATHLIBNAME);
  lua_getglobal(L, LUA_TABLIBNAME);
  lua_pushstring(L, "setn");
  lua_pushcfunction(L, TableSetN);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  FrameScriptChargeLibraries(L);

  RunCompat(L);
  lua_getglobal(L, "_ERRORMESSAGE");
  s_errorHandler = luaL_ref(L, LUA_REGISTRYINDEX);
  return 1;
}

void FrameScript_Destroy() {
  lua_State* L = FrameScript_GetContext();
  lua_close(L);
  s_context = nullptr;
  s_objectsRef = LUA_NOREF;
  s_tablesRef = LUA_NOREF;
  FrameScriptForgetTableSlots();
  LuaPoolRelease(&s_pool);
  FrameScriptFreeThisStack();
  FrameScriptForgetRunNames();
  FrameScriptForgetMissingTexts();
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
void FrameScript_SetMemoryLimit(uint32_t bytes) {
  s_memoryLimit = bytes;
  SetCollectPoint();
}
void FrameScript_SetErrorSink(FrameScript_ErrorSink sink) { s_errorSink = sink; }
