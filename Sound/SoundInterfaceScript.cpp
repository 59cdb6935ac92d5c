// The sound script functions: PlaySound, PlayMusic, PlaySoundFile, StopMusic.
#include <cstring>

#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "Os/W32/OsSound.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceZoneMusic.h"

namespace {

// Scripts come from add-ons as well as from the game: a path they name must stay
// a relative data path of the installation.
void CheckPath(lua_State* L, const char* path, const char* function) {
  if (!SoundInterfaceIsSafeDataPath(path)) FrameScriptApi_Error(L, "%s: not a data file path: %s", function, path);
}

// Nothing is returned to the script, so a name without a sound goes unnoticed there.
int Script_PlaySound(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: PlaySound(\"sound\")");
  SoundInterfacePlayUISound(FrameScriptApi_ToString(L, 1));
  return 0;
}

int Script_PlayMusic(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: PlayMusic(\"music\")");
  const char* path = FrameScriptApi_ToString(L, 1);
  // The path check refuses an empty string, so an empty name skips it and reaches the music code
  // as it is.
  if (path[0]) CheckPath(L, path, "PlayMusic");
  SoundScriptMusicPlay(path);
  return 0;
}

int Script_PlaySoundFile(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: PlaySoundFile(\"soundfile\")");
  const char* path = FrameScriptApi_ToString(L, 1);
  // Here an empty path is an error, unlike in PlayMusic.
  CheckPath(L, path, "PlaySoundFile");
  // Starts the sound unpaused, as there is no definition to apply, and tells the script whether
  // one was started.
  return FrameScriptApi_PushFlag(L, OsSoundPlay(3, path, 0, false));
}

// Shares the entry point of PlayMusic, with null in place of a path.
int Script_StopMusic(lua_State* L) {
  SoundScriptMusicPlay(nullptr);
  return 0;
}

// Registering and unregistering both walk this table, so a new function needs only one line here.
const FrameScript_Method kFunctions[] = {{"PlaySound", Script_PlaySound},
                                         {"PlayMusic", Script_PlayMusic},
                                         {"PlaySoundFile", Script_PlaySoundFile},
                                         {"StopMusic", Script_StopMusic}};

}  // namespace

bool SoundInterfaceIsSafeDataPath(const char* path) {
  // Refuses a leading separator and any colon, which rules out rooted paths and drive letters.
  if (!path || !path[0] || path[0] == '/' || path[0] == '\\' || std::strchr(path, ':')) return false;
  // No ".." component, with either separator.
  for (const char* p = path; *p;) {
    const char* end = p;
    while (*end && *end != '/' && *end != '\\') ++end;
    // Only a component of exactly two dots is refused: "a/../b" fails, while "a/..b" passes
    // because its second component has three characters.
    if (end - p == 2 && p[0] == '.' && p[1] == '.') return false;
    // Steps over one separator, or stays on the terminator so that the loop ends. A doubled
    // separator yields an empty component, which passes.
    p = *end ? end + 1 : end;
  }
  return true;
}

void SoundInterfaceRegisterScriptFunctions() {
  for (const FrameScript_Method& f : kFunctions) FrameScript_RegisterFunction(f.name, f.method);
}

void SoundInterfaceUnregisterScriptFunctions() {
  for (const FrameScript_Method& f : kFunctions) FrameScript_UnregisterFunction(f.name);
}
