/*
 * Plays one looping track at a time while the glue screens are active and remembers its path apart
 * from the sound itself. Stopping drops only the sound, so an empty path can restart the track
 * later; null, inactive screens or shutdown also forget the path.
 */
#include "Sound/SoundInterfaceGlueMusic.h"

#include "ConsoleVar.h"
#include "Os/W32/OsSound.h"
#include "SErr.h"
#include "SStr.h"
#include "Sound/SoundInterface.h"

namespace {

Sound* s_glueMusic = nullptr;
char s_path[260] = {};
bool s_screensActive = false;

bool MusicEnabled() {
  CVar* var = CVar_Lookup("EnableMusic");
  return var && var->m_intValue != 0;
}

void Start(bool musicEnabled) {
  if (!musicEnabled) return;
  BRASK_VALIDATE(!s_glueMusic, "!s_glueMusic");
  // No volume class; kept by this layer, so opened with the keep flag.
  s_glueMusic = OsSoundPlayLooping(0, s_path, ISOUNDFLAG_NOCATEGORY | ISOUNDFLAG_KEEP, 0, true);
}

}  // namespace

void GlueMusicSetScreensActive(bool active) { s_screensActive = active; }

bool GlueMusicPlay(const char* path) { return GlueMusicPlayEx(path, MusicEnabled()); }

bool GlueMusicPlayEx(const char* path, bool musicEnabled) {
  if (!path || !s_screensActive) {
    GlueMusicStop(3.0f);
    s_path[0] = 0;
    return true;
  }
  if (path[0]) {
    if (!SoundInterfaceIsSafeDataPath(path)) return false;
    // Asking for the track already playing leaves it running instead of restarting it.
    if (SStrCmp(path, s_path, 0x7FFFFFFF) == 0 && s_glueMusic && OsSoundIsPlaying(s_glueMusic)) return true;
    GlueMusicStop(3.0f);
    // Remembered even when music is disabled, so switching it on later can start this track.
    SStrCopy(s_path, path, sizeof(s_path));
    Start(musicEnabled);
  } else if (!s_glueMusic && s_path[0]) {
    Start(musicEnabled);
  }
  // Nothing to play, such as with music disabled, still counts as success; only a refused path
  // returns false.
  if (!s_glueMusic) return true;
  OsSoundSetVolume(s_glueMusic, 0.7f);
  if (!OsSoundSetPaused(s_glueMusic, false)) OsSoundReleaseChannel(&s_glueMusic);
  return true;
}

void GlueMusicStop(float fadeSeconds) {
  if (s_glueMusic) OsSoundStopWithFade(s_glueMusic, fadeSeconds);
  s_glueMusic = nullptr;
}

void GlueMusicShutdown() {
  GlueMusicStop(0.0f);
  s_path[0] = 0;
}

bool GlueMusicIsPlaying() { return s_glueMusic && OsSoundIsPlaying(s_glueMusic); }
