// Zone ambience (day, night, ghost and underwater variants, cross-faded) and the
// environmental reverb of the current area. Main thread only.
#pragma once

#include <cstdint>

void SoundAmbienceInitialize();
void SoundAmbienceSetZone(int32_t soundAmbienceId);
void SoundAmbienceUpdate(bool immediate);
void SoundAmbienceUpdateNow();
void SoundAmbienceUpdateFade();
void SoundAmbienceStop();
// The EnableAmbience callback: disabled = value 0.
void SoundAmbienceEnable(bool disabled);
bool SoundAmbienceIsDisabled();
// The sound id the ambience plays, 0 for none.
int32_t SoundAmbiencePlayingId();
void SoundReverbSetZone(int32_t normalId, int32_t underwaterId);
void SoundReverbUpdate();
void SoundReverbClear();
