// Water sounds: one looping 3-D sound per liquid type (0..3) near the active
// player's world entity, its variant chosen by the fluid's speed (still, slow,
// rapid), gliding toward the nearest surface the world reports; at most two liquid types sound at once. Off
// underwater, by the MapWaterSounds setting and with the ambience. Main thread
// only.
#pragma once

#include <cstdint>

enum : uint32_t {
  SOUNDWATER_LIQUIDS = 4,
  SOUNDWATER_SUBTYPES = 3,
  SOUNDWATER_REPORTS = 12,  // entry i: liquid i & 3, sub type (i >> 2) & 3
};

// Entering and leaving the world; entering reads the sound of each liquid type
// and speed from the SoundWaterType rows (the first row of a kind wins; a row of
// an unknown speed is skipped with a console line).
void SoundWaterInitialize();
void SoundWaterLoadRecords();
void SoundWaterShutdown();
// The player went under water or surfaced.
void SoundWaterUnderwaterChanged(bool underwater);
// The ambience was switched off (true) or on.
void SoundWaterSetDisabled(bool disabled);
// Stops the liquid type's sound: faded over 5 s while it plays unless immediate.
void SoundWaterStop(int32_t liquid, bool immediate);
// The idle handler.
int32_t SoundWaterOnIdle(const void* data, void* param);
