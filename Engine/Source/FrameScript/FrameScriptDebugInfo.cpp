// `debuginfo`: a dump of the failing code's context for the script error
// handler, written to the standard error stream.
#include <cstdio>

#include "FrameScriptApi.h"
#include "FrameScriptInternal.h"
#include "FrameScriptObject.h"

namespace {

// While set, DumpValue prints the length of a string value in place of its characters.
bool s_secretText = false;

// The value at index as one line (or a table's lines) under name.
void DumpValue(lua_State* L, int index, const char* name, int depth) {
  // index must be absolute, since the table case pushes values and then reads through it again.
  const char* indent = depth ? " " : "";
  switch (lua_type(L, index)) {
    case LUA_TNIL: fprintf(stderr, "%s%s = <nil>\n", indent, name); break;
    case LUA_TUSERDATA:
    case LUA_TLIGHTUSERDATA: fprintf(stderr, "%s%s = <userdata>\n", indent, name); break;
    case LUA_TSTRING:
      if (s_secretText) {
        fprintf(stderr, "%s%s = <string of %u bytes>\n", indent, name, unsigned(lua_objlen(L, index)));
        break;
      }
      // fall through
    case LUA_TNUMBER: fprintf(stderr, "%s%s = %s\n", indent, name, lua_tostring(L, index)); break;
    case LUA_TTABLE: {
      const char* label = "<table>";
      lua_pushnumber(L, 0);
      lua_rawget(L, index);
      // An object's table holds a light userdata of the object at key 0. A table may hold some
      // other or stale pointer there, so it is looked up among the live objects before GetName is
      // called through it.
      if (lua_type(L, -1) == LUA_TLIGHTUSERDATA && FrameScriptIsLiveObject(L, lua_touserdata(L, -1))) {
        FrameScript_Object* object = static_cast<FrameScript_Object*>(lua_touserdata(L, -1));
        const char* objectName = object->GetName();
        label = objectName ? objectName : "<unnamed>";
      }
      lua_pop(L, 1);
      fprintf(stderr, "%s%s = %s {\n", indent, name, label);
      // Entries are listed only for the outer table; a table inside it prints its label and empty
      // braces. That keeps the recursion to two levels, so a table containing itself ends too.
      if (depth == 0) {
        lua_pushnil(L);
        while (lua_next(L, index)) {
          char key[64];
          const char* keyText = key;
          int keyType = lua_type(L, -2);
          if (keyType == LUA_TNUMBER) {
            // A number key is formatted from its value, because lua_tostring would turn the key
            // itself into a string on the stack and lua_next could not continue from it.
            snprintf(key, sizeof(key), "%d", FrameScriptApi_SaturateInt(lua_tonumber(L, -2)));
          } else if (keyType == LUA_TSTRING) {
            keyText = lua_tostring(L, -2);
          } else {
            snprintf(key, sizeof(key), "<%s key>", lua_typename(L, keyType));
          }
          DumpValue(L, lua_gettop(L), keyText, 1);
          lua_pop(L, 1);
        }
      }
      fprintf(stderr, "%s}\n", indent);
      break;
    }
    case LUA_TFUNCTION: {
      lua_Debug ar;
      lua_pushvalue(L, index);
      // The > option takes the function off the stack, so no pop follows.
      lua_getinfo(L, ">Sn", &ar);
      if (ar.name) {
        fprintf(stderr, "%s%s = %s() defined %s:%d\n", indent, name, ar.name, ar.short_src, ar.linedefined);
      } else {
        fprintf(stderr, "%s%s = <function> defined %s:%d\n", indent, name, ar.short_src, ar.linedefined);
      }
      break;
    }
    default: fprintf(stderr, "%s%s = <%s>\n", indent, name, lua_typename(L, lua_type(L, index))); break;
  }
}

void DumpGlobal(lua_State* L, const char* name, bool skipNil) {
  lua_getglobal(L, name);
  if (!(skipNil && lua_isnil(L, -1))) DumpValue(L, lua_gettop(L), name, 0);
  lua_pop(L, 1);
}

}  // namespace

bool FrameScriptSecretTextActive() { return s_secretText; }
void FrameScript_SetSecretTextActive(bool active) { s_secretText = active; }

int FrameScriptDebugInfo(lua_State* L) {
  // Counted before anything is pushed, so that the last loop finds the arguments at 1..args.
  int args = lua_gettop(L);
  fprintf(stderr, "// ==========================================================\n");
  lua_Debug ar;
  // Level 0 is debuginfo itself, level 1 the function that called it.
  bool caller = lua_getstack(L, 1, &ar) != 0;
  if (caller) {
    lua_getinfo(L, "S", &ar);
    fprintf(stderr, "// DEBUGINFO - %s:%d\n", ar.short_src, ar.linedefined);
  }
  DumpGlobal(L, "this", true);
  DumpGlobal(L, "event", true);
  for (int i = 1; i <= 9; ++i) {
    char name[8];
    snprintf(name, sizeof(name), "arg%d", i);
    lua_getglobal(L, name);
    bool nil = lua_isnil(L, -1);
    if (!nil) DumpValue(L, lua_gettop(L), name, 0);
    lua_pop(L, 1);
    // The first nil ends the list: with arg1 and arg3 set but arg2 nil, only arg1 is shown.
    if (nil) break;
  }
  if (caller) {
    for (int n = 1;; ++n) {
      const char* local = lua_getlocal(L, &ar, n);
      // Past the last local lua_getlocal pushes nothing, so the loop must leave before the pop.
      if (!local) break;
      // 5.1 lists its internal temporaries as locals too; they are no script's names.
      if (local[0] != '(') DumpValue(L, lua_gettop(L), local, 0);
      lua_pop(L, 1);
    }
  }
  for (int i = 1; i <= args; ++i) {
    char name[32];
    snprintf(name, sizeof(name), "debuginfo[%d]", i);
    DumpValue(L, i, name, 0);
  }
  lua_settop(L, args);
  return 0;
}
