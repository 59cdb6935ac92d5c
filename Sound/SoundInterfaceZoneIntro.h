// The zone intro: music played once on entering a zone, with a per-intro delay
// before it may play again. Main thread only.
#pragma once

#include <cstdint>

void SoundZoneIntroInitialize();
// True while an intro plays.
bool SoundZoneIntroPlay(int32_t introId);
// From the once-per-second tick: an ended intro gives way to the pending zone music.
void SoundZoneIntroCheck();
// Releases the intro at once.
void SoundZoneIntroRelease();
bool SoundZoneIntroIsPlaying();
// The tick count at which an intro id last started, 0 = never.
uint32_t SoundZoneIntroHistory(int32_t introId);
