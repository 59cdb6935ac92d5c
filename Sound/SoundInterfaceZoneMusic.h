// Zone music (stretches separated by silences, the ghost music) and script music.
// Main thread only; lives between entering and leaving the world.
#pragma once

#include <cstdint>

void SoundZoneMusicInitialize();
void SoundZoneMusicShutdown();
// From the world code on every change of area.
void SoundZoneMusicSetZone(int32_t zoneMusicId, int32_t introId);
void SoundZoneMusicSetRow(int32_t zoneMusicId);
void SoundZoneMusicSuppress(bool suppressed);
bool SoundZoneMusicIsSuppressed();
void SoundZoneMusicGhostChanged();
// PlayMusic (path) and StopMusic (null or empty).
void SoundScriptMusicPlay(const char* path);
int32_t SoundZoneMusicOnIdle(const void* data, void* param);
// The pending zone music id (the area's, kept while an intro plays).
int32_t SoundZoneMusicPendingId();
// For tests: whether zone or script music exists, the row it plays, the next start.
bool SoundZoneMusicIsPlaying();
bool SoundScriptMusicExists();
int32_t SoundZoneMusicPlayingRow();
int64_t SoundZoneMusicNextStart();
// Seeds the zone music's own random state.
void SoundZoneMusicSeed(uint32_t seed);
