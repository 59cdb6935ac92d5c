// The user interface's script interpreter: one Lua state on the main thread.
//
// It owns the state's life cycle, runs chunks and compiled handlers with the
// globals `this` and arg1..arg9, exposes native functions as globals, binds engine
// objects (FrameScript_Object) to script tables and routes every script error to
// the program's error sink and the script-defined `_ERRORMESSAGE`. Nothing outside this folder includes the
// interpreter's headers; native functions read their arguments through
// FrameScriptApi.h.
//
// The interpreter is Debian's Lua 5.1 used the 5.0 way: the state is created with
// the script pool's allocator, the automatic collector stays stopped and a full
// collection runs whenever the pool reaches its threshold (checked on each entry
// from program code and every 1,000 instructions). Binary chunks are refused.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "BTPLHash.h"

struct lua_State;
class FrameScript_Object;

// A native function callable from scripts: returns the number of results pushed.
typedef int (*FrameScript_Function)(lua_State* L);

struct FrameScript_Method {
  const char* name;
  FrameScript_Function method;
};

// Life cycle. Initialize returns 1; an existing state is fatal.
int FrameScript_Initialize();
void FrameScript_Destroy();
// Destroy then Initialize when a state exists; otherwise nothing.
void FrameScript_Reset();
// The state; fatal ("s_context") when there is none.
lua_State* FrameScript_GetContext();
// An immediate full collection; the next threshold follows from the pool.
void FrameScript_CollectGarbage();
// The bytes the interpreter holds now and the collection threshold.
uint32_t FrameScript_GetMemoryInUse();
uint32_t FrameScript_GetCollectThreshold();

// Global functions and values.
void FrameScript_RegisterFunction(const char* name, FrameScript_Function fn);
void FrameScript_UnregisterFunction(const char* name);
void FrameScript_SetGlobalInt(const char* name, int value);
void FrameScript_SetGlobalFloat(const char* name, float value);
// A null or empty text sets nil.
void FrameScript_SetGlobalString(const char* name, const char* text);
void FrameScript_ClearGlobal(const char* name);
bool FrameScript_GetGlobalInt(const char* name, int* out);
bool FrameScript_GetGlobalFloat(const char* name, float* out);
// A number's converted text is valid only until the next script activity.
bool FrameScript_GetGlobalString(const char* name, const char** out);

// Running code: 1 on success, 0 on any failure (reported to the error handler).
int FrameScript_ExecuteBuffer(const char* buffer, uint32_t size, const char* chunkName);
int FrameScript_ExecuteText(const char* text, const char* chunkName);
// Runs a buffer as a chunk whose globals are a fresh table of its own, so that
// nothing it sets or clears reaches the interface's globals; afterwards the values
// it left under names[0..count) (those not nil) become those globals. A chunk
// stopped by a run-time error hands over what it set before it. 1 when it ran
// without error.
int FrameScript_ExecuteBufferIsolated(const char* buffer, uint32_t size, const char* chunkName,
                                      const char* const* names, uint32_t count);
// Reads the file through the archive-aware file system; its path is the chunk name.
int FrameScript_ExecuteFile(const char* path);

// Function references: > 0 a stored function, 0 none, -1 failed compilation.
int FrameScript_CompileFunction(const char* text, const char* chunkName);
void FrameScript_ReleaseFunction(int reference);
// Runs a handler with `this` = object (fatal "function"/"objectTHIS" on 0/null).
void FrameScript_ExecuteNoArgs(int reference, FrameScript_Object* object);
// Runs a handler with `this` = object (none when null) and arg1..arg9 from format:
// after each '%' the next character decides: 'd' int, 'u' unsigned, 'f' double,
// 's' text; at most nine values are taken. Any other character after a '%' takes
// none and is reported as a script error. The globals set are cleared afterwards.
void FrameScript_Execute(int reference, FrameScript_Object* object, const char* format, ...);
void FrameScriptRunHandler(int reference, FrameScript_Object* object, const char* format, va_list args);
void FrameScript_RunFunction(int reference);

// From a native function: raises a script error whose message is the formatted
// text (at most 1,023 characters). Never returns.
[[noreturn]] void FrameScript_RaiseError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// From program code outside any run: reports the formatted text (at most 1,023
// characters) as a script error is reported, to the error sink and `_ERRORMESSAGE`.
void FrameScript_ReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Method tables, one per script-visible class: method name (exact case) to the
// registry reference of its native function.
struct FrameScriptObject_Variable : TSHashObject<FrameScriptObject_Variable, HASHKEY_STR> {
  int32_t m_ref;
};
struct FrameScript_MethodTable {
  TSHashTable<FrameScriptObject_Variable, HASHKEY_STR> m_hash;
};
// A name registered twice is fatal ("!entry").
void FrameScript_RegisterObjectMethods(const FrameScript_Method* rows, uint32_t count, FrameScript_MethodTable* table);
void FrameScript_UnregisterObjectMethods(FrameScript_MethodTable* table);
// Pushes the method and returns 1, or returns 0 and pushes nothing.
int FrameScript_PushObjectMethod(lua_State* L, const char* name, FrameScript_MethodTable* table);

// Limits each outermost script run (a chunk, a handler, a script function called
// from program code, with every run nested in it) to about this many instructions,
// one more charged for every 32 bytes it requests and for the work of the string
// and table functions, by its size, before they start, and for every eight steps
// of the pattern matcher as it goes (0: none); beyond it the run
// fails with the script error "<chunk>:<line>: script ran too long", and the handler
// whose own code met the limit is stopped: its later calls do nothing. While the
// program is asked to close (OsInputClosePending), every run fails in the same way
// with "script stopped: the program is closing", limit or none.
void FrameScript_SetInstructionLimit(uint32_t instructions);
// Limits the bytes the interpreter may hold (0: only the 1 GiB limit of a single
// request); a request beyond it fails the run with a script memory error. The
// heap is collected in full before it can fill with garbage, and again before the
// error is reported.
void FrameScript_SetMemoryLimit(uint32_t bytes);
// The limits the interfaces set: far above what any interface script needs (its
// largest start-up file runs well under a million instructions), low enough that
// an endless loop costs a fraction of a second.
#define FRAMESCRIPT_INTERFACE_INSTRUCTIONS 10000000u
#define FRAMESCRIPT_INTERFACE_MEMORY (256u << 20)
// Hears the text of every script error before `_ERRORMESSAGE` does (null: none);
// the interfaces write them to their logs.
typedef void (*FrameScript_ErrorSink)(const char* message);
void FrameScript_SetErrorSink(FrameScript_ErrorSink sink);
// Hears, once per key while the interpreter lives, each global string the program
// looks up (FrameScript_GetText) and the interface does not define (null: none);
// the interfaces write them to their logs.
void FrameScript_SetMissingTextSink(FrameScript_ErrorSink sink);
// While set, `debuginfo` dumps string values as their length only (a password is
// being typed somewhere).
void FrameScript_SetSecretTextActive(bool active);
