// Running chunks and handlers; global values and functions; the this stack.
#include <cstring>

#include "BTPLArray.h"
#include "FrameScriptInternal.h"
#include "FrameScriptObject.h"
#include "SErr.h"
#include "SFile.h"
#include "SStr.h"

namespace {

// Objects whose handlers are running, outermost first; entries from s_thisTop up are unused. These
// are plain pointers used again when a handler ends, so an object must outlive its own handler's
// run.
TSFixedArray<FrameScript_Object*> s_thisStack;
uint32_t s_thisTop = 0;

const char* const kRunNames[FRAMESCRIPT_NAMES] = {"this", "arg1", "arg2",          "arg3",
                                                  "arg4", "arg5", "arg6",          "arg7",
                                                  "arg8", "arg9", "_ERRORMESSAGE", "__framescript_meta"};
int s_runNameRefs[FRAMESCRIPT_NAMES] = {};

void SetGlobal(lua_State* L, const char* name) {
  // value on top: name below it, then store in the globals table
  lua_pushstring(L, name);
  lua_insert(L, -2);
  lua_settable(L, LUA_GLOBALSINDEX);
}

}  // namespace

// Lua does not call a protected call's error function for LUA_ERRMEM, so the handler at stack
// index `handler` is called by hand; for other failures it has already been called. Garbage is
// collected first because the message itself needs memory.
void FrameScriptReportMemoryError(lua_State* L, int status, int handler, const char* where) {
  if (status != LUA_ERRMEM) return;
  FrameScript_CollectGarbage();
  lua_pushvalue(L, handler);
  lua_pushfstring(L, "%s: not enough memory for the script", where);
  if (lua_pcall(L, 1, 0, 0) != 0) lua_pop(L, 1);
}

namespace {

// Runs the function on top with the handler below it; pops both.
int DoNothing(lua_State*) { return 0; }

// A handler that met the instruction limit would meet it again at its next call (an
// endless OnUpdate every frame): its function is replaced by one that does nothing, so
// the interface keeps its frame rate. Its owner still releases the reference.
void StopIfItMetTheLimit(lua_State* L, int reference) {
  // True only for a limit met at this run's own depth: a handler whose nested run met it keeps its
  // function. The check must therefore come before FrameScriptLeaveRun changes the depth.
  if (!FrameScriptRunMetLimit()) return;
  lua_pushcfunction(L, DoNothing);
  lua_rawseti(L, LUA_REGISTRYINDEX, reference);
}

void CallProtected(lua_State* L) {
  // With the handler at h and the function at h + 1, the copy that is called sits at h + 2.
  // lua_pcall consumes it, so h + 1 still holds the function afterwards.
  int handler = lua_gettop(L) - 1;
  lua_pushvalue(L, -1);  // kept to name the code in a memory error
  int status = lua_pcall(L, 0, 0, handler);
  if (status == LUA_ERRMEM) {
    lua_Debug ar;
    lua_pushvalue(L, handler + 1);
    lua_getinfo(L, ">S", &ar);
    FrameScriptReportMemoryError(L, status, handler, ar.short_src);
  }
  lua_settop(L, handler - 1);
}

}  // namespace

void FrameScript_RegisterFunction(const char* name, FrameScript_Function fn) {
  lua_State* L = FrameScript_GetContext();
  lua_pushcfunction(L, fn);
  SetGlobal(L, name);
}

void FrameScript_UnregisterFunction(const char* name) { FrameScript_ClearGlobal(name); }

void FrameScript_SetGlobalInt(const char* name, int value) {
  lua_State* L = FrameScript_GetContext();
  lua_pushnumber(L, value);
  SetGlobal(L, name);
}

void FrameScript_SetGlobalFloat(const char* name, float value) {
  lua_State* L = FrameScript_GetContext();
  lua_pushnumber(L, value);
  SetGlobal(L, name);
}

void FrameScript_SetGlobalString(const char* name, const char* text) {
  lua_State* L = FrameScript_GetContext();
  if (text && *text) {
    lua_pushstring(L, text);
  } else {
    lua_pushnil(L);
  }
  SetGlobal(L, name);
}

void FrameScript_ClearGlobal(const char* name) {
  lua_State* L = FrameScript_GetContext();
  lua_pushnil(L);
  SetGlobal(L, name);
}

// lua_isnumber also accepts text that converts, so a global holding "12" reads as 12. On failure
// *out is left alone.
static bool GetGlobalNumber(const char* name, lua_Number* out) {
  lua_State* L = FrameScript_GetContext();
  lua_pushstring(L, name);
  lua_gettable(L, LUA_GLOBALSINDEX);
  bool ok = lua_isnumber(L, -1) != 0;
  if (ok) *out = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return ok;
}

// The fraction is cut towards zero, so -2.9 gives -2. 3e9 gives 2147483647 and NaN gives 0, both
// with a true result.
bool FrameScript_GetGlobalInt(const char* name, int* out) {
  lua_Number n;
  if (!GetGlobalNumber(name, &n)) return false;
  // Saturating: a script's number never overflows the conversion.
  *out = n != n ? 0 : n >= 2147483647.0 ? 2147483647 : n <= -2147483648.0 ? (-2147483647 - 1) : int(n);
  return true;
}

bool FrameScript_GetGlobalFloat(const char* name, float* out) {
  lua_Number n;
  if (!GetGlobalNumber(name, &n)) return false;
  *out = float(n);
  return true;
}

bool FrameScript_GetGlobalString(const char* name, const char** out) {
  lua_State* L = FrameScript_GetContext();
  lua_pushstring(L, name);
  lua_gettable(L, LUA_GLOBALSINDEX);
  bool ok = lua_isstring(L, -1) != 0;
  // A string stays referenced by the global; a number's text lives in the
  // interpreter's string table until the next collection.
  if (ok) *out = lua_tostring(L, -1);
  lua_pop(L, 1);
  return ok;
}

// `top` must be the stack height at entry, because the handler pushed first is later addressed as
// top + 1. The result says whether the chunk compiled, `*ran` whether it also finished without an
// error. Handler, environment and any error value stay on the stack for the caller to remove.
bool FrameScriptRunChunk(lua_State* L, int top, const char* buffer, uint32_t size, const char* chunkName,
                         bool environment, bool* ran) {
  *ran = false;
  FrameScriptPushErrorHandler(L);
  if (FrameScriptLoad(L, buffer, size, chunkName) != 0) {
    // The handler sees the compiler's message, being its own error function too.
    lua_pushvalue(L, -2);
    lua_insert(L, -2);
    lua_pcall(L, 1, 0, -3);
    return false;
  }
  // The chunk gets a new empty table as its globals: it sees none of the registered functions, and
  // its global assignments land in that table. The table stays at top + 2 after the call.
  if (environment) {
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_insert(L, -3);  // handler, environment, chunk
    lua_setfenv(L, -2);
  }
  int status = lua_pcall(L, 0, 0, top + 1);
  if (status == 0)
    *ran = true;
  else
    FrameScriptReportMemoryError(L, status, top + 1, chunkName);
  return true;
}

int FrameScript_ExecuteBuffer(const char* buffer, uint32_t size, const char* chunkName) {
  lua_State* L = FrameScript_GetContext();
  int top = lua_gettop(L);
  FrameScriptEnterRun();
  bool ran = false;
  FrameScriptRunChunk(L, top, buffer, size, chunkName, false, &ran);
  lua_settop(L, top);
  FrameScriptLeaveRun();
  return ran ? 1 : 0;
}

int FrameScript_ExecuteText(const char* text, const char* chunkName) {
  return FrameScript_ExecuteBuffer(text, SStrLen(text), chunkName);
}

int FrameScript_ExecuteFile(const char* path) {
  FrameScript_GetContext();
  void* buffer = nullptr;
  uint32_t size = 0;
  if (!SFileLoadFile(path, &buffer, &size, 0, nullptr)) return 0;
  int result = FrameScript_ExecuteBuffer(static_cast<const char*>(buffer), size, path);
  SFileUnloadFile(buffer);
  return result;
}

// The caller owns the reference and gives it back through FrameScript_ReleaseFunction. Text that
// does not compile gives -1, and the compiler's message is dropped, not reported.
int FrameScript_CompileFunction(const char* text, const char* chunkName) {
  lua_State* L = FrameScript_GetContext();
  if (FrameScriptLoad(L, text, SStrLen(text), chunkName) != 0) {
    lua_pop(L, 1);
    return -1;
  }
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

void FrameScript_ReleaseFunction(int reference) { luaL_unref(FrameScript_GetContext(), LUA_REGISTRYINDEX, reference); }

// The arg globals are neither set nor cleared, so a handler run from inside another still sees the
// outer one's arguments.
void FrameScript_ExecuteNoArgs(int reference, FrameScript_Object* object) {
  lua_State* L = FrameScript_GetContext();
  BRASK_VALIDATE(reference, "function");
  BRASK_VALIDATE(object, "objectTHIS");
  FrameScriptEnterRun();
  FrameScriptPushThis(object);
  FrameScriptPushErrorHandler(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
  CallProtected(L);
  StopIfItMetTheLimit(L, reference);
  FrameScriptPopThis();
  FrameScriptLeaveRun();
}

// Sets arg1 to arg9 in format order and returns how many: "%s%d" with "one" and 2 sets arg1 and
// arg2 and returns 2. Specifiers after the ninth value are ignored.
int FrameScriptSetArgs(lua_State* L, const char* format, va_list args) {
  int taken = 0;
  for (const char* p = format; *p && taken < 9; ++p) {
    if (*p != '%') continue;
    const char kind = p[1];
    if (kind != 'd' && kind != 'u' && kind != 'f' && kind != 's') {
      // It takes no value, as before, but the program's fault is reported; the
      // next character is looked at again.
      FrameScript_ReportError("unknown argument format '%%%c' in \"%s\"", kind ? kind : ' ', format);
      // "%%d" comes here at its first %, then the second % and its d take an int argument.
      continue;
    }
    // The name first, so that the value needs no moving under it.
    FrameScriptPushRunName(L, FRAMESCRIPT_NAME_ARG1 + taken++);
    switch (kind) {
      case 'd': lua_pushnumber(L, va_arg(args, int)); break;
      case 'u': lua_pushnumber(L, va_arg(args, unsigned int)); break;
      case 'f': lua_pushnumber(L, va_arg(args, double)); break;
      default: {
        const char* text = va_arg(args, const char*);
        // Null still uses up its argument number: that global becomes nil and the next value goes
        // to the next one.
        if (text) {
          lua_pushstring(L, text);
        } else {
          lua_pushnil(L);
        }
        break;
      }
    }
    lua_settable(L, LUA_GLOBALSINDEX);
  }
  return taken;
}

// `count` is what FrameScriptSetArgs returned. Values left in place would be visible to the next
// handler and kept from collection.
void FrameScriptClearArgs(lua_State* L, int count) {
  for (int i = 0; i < count; ++i) {
    FrameScriptPushRunName(L, FRAMESCRIPT_NAME_ARG1 + i);
    lua_pushnil(L);
    lua_settable(L, LUA_GLOBALSINDEX);
  }
}

// The arg globals are not stacked: when a nested handler with arguments ends, those it set are nil
// for the outer one too. A null `object` leaves `this` as the enclosing handler has it.
void FrameScriptRunHandler(int reference, FrameScript_Object* object, const char* format, va_list args) {
  lua_State* L = FrameScript_GetContext();
  BRASK_VALIDATE(reference, "function");
  BRASK_VALIDATE(format, "args_fmt");
  FrameScriptEnterRun();
  int count = FrameScriptSetArgs(L, format, args);
  if (object) FrameScriptPushThis(object);
  FrameScriptPushErrorHandler(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
  CallProtected(L);
  StopIfItMetTheLimit(L, reference);
  if (object) FrameScriptPopThis();
  FrameScriptClearArgs(L, count);
  FrameScriptLeaveRun();
}

void FrameScript_Execute(int reference, FrameScript_Object* object, const char* format, ...) {
  va_list args;
  va_start(args, format);
  FrameScriptRunHandler(reference, object, format, args);
  va_end(args);
}

void FrameScript_RunFunction(int reference) {
  lua_State* L = FrameScript_GetContext();
  FrameScriptEnterRun();
  FrameScriptPushErrorHandler(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
  CallProtected(L);
  StopIfItMetTheLimit(L, reference);
  FrameScriptLeaveRun();
}

// lua_error unwinds to the nearest protected call and does not return; outside one, the panic
// function runs and the program ends.
void FrameScript_RaiseError(const char* format, ...) {
  lua_State* L = FrameScript_GetContext();
  char text[1024];
  va_list args;
  va_start(args, format);
  SStrVPrintf(text, sizeof(text), format, args);
  va_end(args);
  lua_pushstring(L, text);
  lua_error(L);
  SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, "lua_error returned", 0, 1);
}

// Unlike FrameScript_RaiseError this returns to its caller: the handler is called as an ordinary
// function with the text as its argument. An error inside the handler is dropped when the stack is
// cut back to `top`.
void FrameScript_ReportError(const char* format, ...) {
  lua_State* L = FrameScript_GetContext();
  char text[1024];
  va_list args;
  va_start(args, format);
  SStrVPrintf(text, sizeof(text), format, args);
  va_end(args);
  int top = lua_gettop(L);
  FrameScriptEnterRun();
  FrameScriptPushErrorHandler(L);
  lua_pushstring(L, text);
  lua_pcall(L, 1, 0, 0);
  lua_settop(L, top);
  FrameScriptLeaveRun();
}

void FrameScriptPushRunName(lua_State* L, int name) {
  int& ref = s_runNameRefs[name];
  if (ref <= 0) {
    lua_pushstring(L, kRunNames[name]);
    ref = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
}

// The references belong to the registry of the closed state; kept, they could name other values in
// the next one.
void FrameScriptForgetRunNames() {
  for (int& ref : s_runNameRefs) ref = 0;
}

// With A's handler running, pushing B unbinds A from `this` and binds B; FrameScriptPopThis
// unbinds B and binds A again. `object` must not be null.
void FrameScriptPushThis(FrameScript_Object* object) {
  lua_State* L = FrameScript_GetContext();
  if (s_thisTop == s_thisStack.Count()) s_thisStack.SetCount(s_thisTop + 1);
  if (s_thisTop > 0) {
    FrameScriptPushRunName(L, FRAMESCRIPT_NAME_THIS);
    s_thisStack[s_thisTop - 1]->UnbindPushedName(L);
  }
  s_thisStack[s_thisTop] = object;
  FrameScriptPushRunName(L, FRAMESCRIPT_NAME_THIS);
  object->BindPushedName(L);
  ++s_thisTop;
}

void FrameScriptPopThis() {
  lua_State* L = FrameScript_GetContext();
  // Lowered first, so that it indexes the entry being removed. The count is unsigned: each pop
  // needs its own earlier push.
  --s_thisTop;
  FrameScriptPushRunName(L, FRAMESCRIPT_NAME_THIS);
  s_thisStack[s_thisTop]->UnbindPushedName(L);
  if (s_thisTop > 0) {
    FrameScriptPushRunName(L, FRAMESCRIPT_NAME_THIS);
    s_thisStack[s_thisTop - 1]->BindPushedName(L);
  }
}

void FrameScriptFreeThisStack() {
  s_thisStack.Clear();
  s_thisTop = 0;
}
