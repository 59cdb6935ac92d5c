// The sound script functions: PlaySound, PlayMusic, PlaySoundFile, StopMusic.
#include <lua.hpp>

#include <cstring>

#include "Os/W32/OsSound.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceZoneMusic.h"

namespace {

// Scripts come from add-ons as well as from the game: a path they name must stay
// a relative data path of the installation.
int32_t CheckPath(lua_State* L, const char* path, const char* function) {
  if (!SoundInterfaceIsSafeDataPath(path)) return luaL_error(L, "%s: not a data file path: %s", function, path);
  return 0;
}

int Script_PlaySound(lua_State* L) {
  if (!lua_isstring(L, 1)) return luaL_error(L, "Usage: PlaySound(\"sound\")");
  SoundInterfacePlayUISound(lua_tostring(L, 1));
  return 0;
}

int Script_PlayMusic(lua_State* L) {
  if (!lua_isstring(L, 1)) return luaL_error(L, "Usage: PlayMusic(\"music\")");
  const char* path = lua_tostring(L, 1);
  if (path[0]) CheckPath(L, path, "PlayMusic");
  SoundScriptMusicPlay(path);
  return 0;
}

int Script_PlaySoundFile(lua_State* L) {
  if (!lua_isstring(L, 1)) return luaL_error(L, "Usage: PlaySoundFile(\"soundfile\")");
  const char* path = lua_tostring(L, 1);
  CheckPath(L, path, "PlaySoundFile");
  if (OsSoundPlay(3, path, 0, false))
    lua_pushnumber(L, 1);
  else
    lua_pushnil(L);
  return 1;
}

int Script_StopMusic(lua_State* L) {
  SoundScriptMusicPlay(nullptr);
  return 0;
}

const luaL_Reg kFunctions[] = {{"PlaySound", Script_PlaySound},
                               {"PlayMusic", Script_PlayMusic},
                               {"PlaySoundFile", Script_PlaySoundFile},
                               {"StopMusic", Script_StopMusic}};

}  // namespace

bool SoundInterfaceIsSafeDataPath(const char* path) {
  if (!path || !path[0] || path[0] == '/' || path[0] == '\\' || std::strchr(path, ':')) return false;
  // No ".." component, with either separator.
  for (const char* p = path; *p;) {
    const char* end = p;
    while (*end && *end != '/' && *end != '\\') ++end;
    if (end - p == 2 && p[0] == '.' && p[1] == '.') return false;
    p = *end ? end + 1 : end;
  }
  return true;
}

void SoundInterfaceRegisterScriptFunctions(lua_State* L) {
  for (const luaL_Reg& f : kFunctions) lua_register(L, f.name, f.func);
}

void SoundInterfaceUnregisterScriptFunctions(lua_State* L) {
  for (const luaL_Reg& f : kFunctions) {
    lua_pushnil(L);
    lua_setglobal(L, f.name);
  }
}
