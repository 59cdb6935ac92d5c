// What the interpreter binding's own sources share; includes the interpreter.
#pragma once

#include <lua.hpp>

#include "FrameScript.h"

// The registry reference of the table of live objects: light userdata of each
// object that has had a table -> true. A reference rather than a string key: every
// method call reaches it, and an array slot is found without interning a name.
extern int s_objectsRef;
inline void FrameScriptPushObjects(lua_State* L) { lua_rawgeti(L, LUA_REGISTRYINDEX, s_objectsRef); }
// The registry reference of the weak-valued array of every table made for a live
// object, in the slots the objects hold.
extern int s_tablesRef;
inline void FrameScriptPushTables(lua_State* L) { lua_rawgeti(L, LUA_REGISTRYINDEX, s_tablesRef); }
// Drops the free slots of that array with the state.
void FrameScriptForgetTableSlots();
// Counts the states made: a reference an object kept is good only in the state of
// its serial.
extern uint32_t s_stateSerial;
// Counts the full collections of the state: an object's slots have lost the tables
// that died when this moved on.
extern uint32_t s_collections;

extern lua_State* s_context;

// Before running scripts from program code: collects when the pool is due and
// starts the instruction count of an outermost run. Leave pairs with it.
void FrameScriptEnterRun();
void FrameScriptLeaveRun();
// Charges the running script for work a library function is about to do, in
// bytes of its budget; a run past its instruction limit ends here.
void FrameScriptCharge(lua_State* L, double bytes);
// Ends the run when the program is asked to close, as the count hook does: for
// library work that runs long between two instructions.
void FrameScriptStopIfClosing(lua_State* L);
// Replaces the string library's pattern functions by ones whose matcher charges
// the run for its steps.
void FrameScriptRegisterPatterns(lua_State* L);
// Replaces the string and table functions whose work grows with their arguments by
// ones that charge it first.
void FrameScriptChargeLibraries(lua_State* L);
// True, before its Leave, when the run at the current depth met the instruction limit
// itself (not only through a nested run that met it).
bool FrameScriptRunMetLimit();
// Pushes the captured `_ERRORMESSAGE` (capturing it first when none is yet).
void FrameScriptPushErrorHandler(lua_State* L);
// 5.1 skips the error function for memory errors: after a protected call that
// ended with status, the handler (at the stack index given) hears of one too,
// named after where, once the failed run's garbage is collected so that the
// report has room.
void FrameScriptReportMemoryError(lua_State* L, int status, int handler, const char* where);
// luaL_loadbuffer that refuses precompiled chunks as a syntax error.
int FrameScriptLoad(lua_State* L, const char* buffer, size_t size, const char* chunkName);
// Loads and runs a chunk under the error handler (pushed first, at top + 1), which
// hears a compile error or a failure. With environment, the chunk runs in a new
// table of globals, left at top + 2 for the caller when the chunk loaded. Returns
// whether it loaded; ran tells whether it ran to its end.
bool FrameScriptRunChunk(lua_State* L, int top, const char* buffer, uint32_t size, const char* chunkName,
                         bool environment, bool* ran);
// Stores the base functions as globals.
void FrameScriptRegisterBaseFunctions(lua_State* L);
int FrameScriptDebugInfo(lua_State* L);
bool FrameScriptSecretTextActive();
// Whether address is an object that lives and has had a table.
bool FrameScriptIsLiveObject(lua_State* L, void* address);
// The object index function of "__framescript_meta".
int FrameScriptObjectIndex(lua_State* L);
// Pushes one of the global names every run sets (FRAMESCRIPT_NAME_*), kept in the
// registry so that a run reads it instead of interning it again. Forget drops them
// with the state.
enum {
  FRAMESCRIPT_NAME_THIS = 0,
  FRAMESCRIPT_NAME_ARG1 = 1,
  FRAMESCRIPT_NAME_ERRORMESSAGE = 10,
  FRAMESCRIPT_NAME_META = 11,  // read for every new object table
  FRAMESCRIPT_NAMES
};
void FrameScriptPushRunName(lua_State* L, int name);
void FrameScriptForgetRunNames();
// Tells the missing-text sink of a key not defined (once per key); Forget starts
// over with a new interpreter.
void FrameScriptReportMissingText(const char* token);
void FrameScriptForgetMissingTexts();
// The this stack.
void FrameScriptPushThis(FrameScript_Object* object);
void FrameScriptPopThis();
void FrameScriptFreeThisStack();
// Stores arg1..arg9 from format; returns how many were set.
int FrameScriptSetArgs(lua_State* L, const char* format, va_list args);
void FrameScriptClearArgs(lua_State* L, int count);
