// Music of the pre-game screens. Main thread only.
#pragma once

// The glue screens tell whether they are set up (and not unloaded); glue music
// plays only then.
void GlueMusicSetScreensActive(bool active);
// A path starts it (refused with false when not a relative data path); an empty
// path restarts the remembered one; null stops it.
bool GlueMusicPlay(const char* path);
// GlueMusicPlay with the state of the music switch given: the switch's own change
// callback runs before the new value is stored.
bool GlueMusicPlayEx(const char* path, bool musicEnabled);
void GlueMusicStop(float fadeSeconds);
void GlueMusicShutdown();
bool GlueMusicIsPlaying();
