// The game UI's sounds: the game sound layer. Its own object, so a test's double
// can take its place at link time.
#include "GameUIServices.h"
#include "Sound/SoundInterface.h"
#include "Sound/SoundInterfaceObject.h"
#include "Sound/SoundInterfaceVoice.h"

bool GameUIPlayUISound(const char* name) { return SoundInterfacePlayUISound(name); }

void GameUISuspendUISounds() { SoundInterfaceSuppressUISounds(); }

void GameUIResumeUISounds() { SoundInterfaceAllowUISounds(); }

void GameUIPlayObjectItemSound(uint32_t kind, uint64_t item) { SoundInterfacePlayObjectItemSound(kind, item); }

void GameUIPlayItemSound(uint32_t kind, int32_t displayId) { SoundInterfacePlayItemSound(kind, displayId); }

bool GameUIPlaySoundById(int32_t id) { return SoundInterfacePlaySoundById(id); }

bool GameUIPlay3DSound(int32_t id, const float position[3], int32_t channel, float volume) {
  return SoundInterfacePlay3DSound(id, NQuorrel::C3Vector(position[0], position[1], position[2]), channel, volume);
}

void GameUIPlayErrorSpeech(uint32_t sex, uint32_t kind) { SoundInterfacePlayErrorSpeech(sex, kind); }
