// The game sound interface: the one entry through which the client makes noise.
//
// Owns the sound layer's life (start-up from the game initialisation, entering
// and leaving the world, shutdown), the sound settings, the play operations by UI
// name, by id in 2-D, at a 3-D position, looping and attached to objects, the
// sound script functions and the once-per-second tick (day and night, the end of
// the zone intro). Main thread only.
//
// The game time, the objects and the active player are read from the world and the
// object mirror; the two calls into the unit and player code above come through
// SOUNDWORLDHOOKS.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

struct Sound;

// What the sound layer asks of the unit and player code above it.
struct SOUNDWORLDHOOKS {
  // The unit keeps the sound as a looping emitter at its place. Null: an emitter
  // sound of a unit plays nothing.
  void (*unitPlayEmitterSound)(uint64_t unit, int32_t id, int32_t argument);
  // The player code announces the active player's line of a category to the server.
  // Null: PlayVocalCategory sends nothing.
  void (*sendVocalCategory)(uint32_t category);
};
// Installs the table (copied); null restores the empty one.
void SoundWorldSetHooks(const SOUNDWORLDHOOKS* hooks);
const SOUNDWORLDHOOKS& SoundWorldHooks();

// ---- Life cycle
void SoundInterfaceRegisterCVars();
void SoundInterfaceInitialize();
void SoundInterfaceEnterWorld();
void SoundInterfaceLeaveWorld();
void SoundInterfaceShutdown();
void SoundInterfaceSuppressUISounds();
void SoundInterfaceAllowUISounds();
// True while the layer runs silent (-nosound, or no sound device).
bool SoundInterfaceIsSilent();

// ---- Playing (false / null when nothing started)
bool SoundInterfacePlayUISound(const char* name);
bool SoundInterfacePlaySoundById(int32_t id);
bool SoundInterfacePlaySoundByIdEx(int32_t category, int32_t id, int32_t fileIndex);
// True when started or when the listener is out of the definition's range.
bool SoundInterfacePlay3DSound(int32_t id, const NQuorrel::C3Vector& position, int32_t fileIndex, float scale);
bool SoundInterfacePlay3DSoundEx(int32_t category, int32_t id, const NQuorrel::C3Vector& position, int32_t fileIndex,
                                 float scale);
bool SoundInterfacePlay3DSoundAt(int32_t category, int32_t id, const NQuorrel::C3Vector& position, int32_t fileIndex,
                                 float scale);
bool SoundInterfacePlayVoiceSound3D(int32_t id, const NQuorrel::C3Vector& position, int32_t fileIndex);
// The returned sounds are the caller's: end them with OsSoundReleaseChannel or
// OsSoundStopWithFade.
Sound* SoundInterfacePlayLoopingSound(int32_t id, bool ambience, bool unscaled);
Sound* SoundInterfacePlayAmbienceLoop(int32_t id);
Sound* SoundInterfacePlayMusicLoop(int32_t id, bool unscaled);
Sound* SoundInterfacePlayMusicOnce(int32_t id, bool unscaled);
Sound* SoundInterfacePlayLooping3DSound(int32_t id, const NQuorrel::C3Vector& position);
Sound* SoundInterfacePlayObjectLoopSound(uint64_t guid, int32_t id, float fadeInSeconds, int32_t fileIndex);
void SoundInterfaceAttachToObject(Sound* sound, uint64_t guid);
int32_t SoundInterfacePickFileIndex(int32_t id);
bool SoundInterfaceIsEmitterSound(int32_t id, bool* emitter);
void SoundInterfaceSetUnderwater(bool on);
void SoundInterfaceSetGhost(bool on);
int32_t SoundInterfaceGetUnderwater();  // -1 not set, 0, 1
int32_t SoundInterfaceGetGhost();
// 0 day, 1 night.
int32_t SoundInterfaceGetDayNight();
// The four special sound ids, in the order of their names.
int32_t SoundInterfaceGetSpecialSoundId(int32_t which);
// The idle handler of the once-per-second tick.
int32_t SoundInterfaceOnIdle(const void* data, void* param);
// A spell's fizzle: the fizzle sound of its school at the object's position.
bool SoundInterfacePlaySpellFizzleSound(uint32_t spell, uint64_t guid);

// ---- Script functions: PlaySound, PlayMusic, PlaySoundFile, StopMusic, as globals
// of the interpreter's state.
void SoundInterfaceRegisterScriptFunctions();
void SoundInterfaceUnregisterScriptFunctions();
// True for a path a script may name: relative, no "..", no drive.
bool SoundInterfaceIsSafeDataPath(const char* path);
