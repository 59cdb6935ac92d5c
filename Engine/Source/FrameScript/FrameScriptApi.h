// What native functions use to read their arguments and push results, so that no
// code outside the interpreter binding includes the interpreter's headers.
// Indexes are stack positions (1 = the first argument, for a method the object).
#pragma once

#include <cstdint>

struct lua_State;

int FrameScriptApi_GetTop(lua_State* L);
bool FrameScriptApi_IsNumber(lua_State* L, int index);        // a number or a numeric string
bool FrameScriptApi_IsString(lua_State* L, int index);        // a string or a number
bool FrameScriptApi_IsStrictString(lua_State* L, int index);  // a string, not a number
bool FrameScriptApi_IsTable(lua_State* L, int index);
bool FrameScriptApi_IsNil(lua_State* L, int index);  // nil or absent
double FrameScriptApi_ToNumber(lua_State* L, int index);
const char* FrameScriptApi_ToString(lua_State* L, int index);
bool FrameScriptApi_ToBoolean(lua_State* L, int index);
void FrameScriptApi_PushNumber(lua_State* L, double value);
void FrameScriptApi_PushString(lua_State* L, const char* text);
void FrameScriptApi_PushBoolean(lua_State* L, bool value);
void FrameScriptApi_PushNil(lua_State* L);
// A script function's common results: the text, or nil for none (1 value); a flag,
// 1 when on and nil when off (1 value); count nils.
int FrameScriptApi_PushStringOrNil(lua_State* L, const char* text);
int FrameScriptApi_PushFlag(lua_State* L, bool on);
int FrameScriptApi_PushNils(lua_State* L, int count);

// Walking values from native code (the saved-variable writer): a value's kind,
// a string with its length (zero bytes kept), the next entry of the table at
// index (lua_next: pops a key, pushes the next key and value; false at the end),
// room for extra slots, and the identity of a table.
enum FRAMESCRIPTTYPE : int32_t {
  FRAMESCRIPT_TYPE_NIL,
  FRAMESCRIPT_TYPE_BOOLEAN,
  FRAMESCRIPT_TYPE_NUMBER,
  FRAMESCRIPT_TYPE_STRING,
  FRAMESCRIPT_TYPE_TABLE,
  FRAMESCRIPT_TYPE_FUNCTION,
  FRAMESCRIPT_TYPE_OTHER,  // user data, light user data, threads
};
FRAMESCRIPTTYPE FrameScriptApi_Type(lua_State* L, int index);
const char* FrameScriptApi_ToLString(lua_State* L, int index, uint32_t* length);
bool FrameScriptApi_Next(lua_State* L, int index);
void FrameScriptApi_Pop(lua_State* L, int count);
bool FrameScriptApi_CheckStack(lua_State* L, int extra);
const void* FrameScriptApi_ToPointer(lua_State* L, int index);

// Pushes the global called name.
void FrameScriptApi_PushGlobal(lua_State* L, const char* name);
// Raises a script error with the calling line's position in front of the
// formatted text (at most 1,023 characters). Never returns.
[[noreturn]] void FrameScriptApi_Error(lua_State* L, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Saturating conversions of script numbers: NaN gives 0, values beyond the range
// give its limit.
int32_t FrameScriptApi_SaturateInt(double value);
uint32_t FrameScriptApi_SaturateUInt(double value);
