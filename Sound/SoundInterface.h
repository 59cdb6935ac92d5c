// The game sound interface: the one entry through which the client makes noise.
//
// Owns the sound layer's life (start-up from the game initialisation, entering
// and leaving the world, shutdown), the sound settings, the play operations by UI
// name, by id in 2-D, at a 3-D position, looping and attached to objects, the
// sound script functions and the once-per-second tick (day and night, the end of
// the zone intro). Main thread only.
//
// The world, the objects and the active player are reached through
// SOUNDWORLDHOOKS; without them the game time is day, objects have no
// position and the player is never silenced.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

struct Sound;
struct ItemGroupSoundsRec;

// What the sound layer asks of the world and the objects.
struct SOUNDWORLDHOOKS {
  // Game time as minutes after midnight (0..1439); null: always day.
  int32_t (*gameMinutes)();
  // Position of the object with the GUID; false when it does not exist. Sounds
  // attached to objects start there (the OS sound layer's own table, OSSOUNDHOOKS,
  // moves them after). Null: no object has a position.
  bool (*objectPosition)(uint64_t guid, NQuorrel::C3Vector* position);
  // True when the active player's sounds are silenced (its PLAYER_BYTES_2 flag 0x10).
  // Null: never silenced.
  bool (*playerSilenced)();

  // ---- Object sounds and voices (null: that sound plays nothing)
  // OBJECT_FIELD_TYPE of the object; 0 when it does not exist.
  uint32_t (*objectTypeMask)(uint64_t guid);
  // An item's gift-wrapped flag and the ItemGroupSounds row it keeps (null for
  // none); false when there is no such item.
  bool (*itemSounds)(uint64_t item, bool* wrapped, const ItemGroupSoundsRec** group);
  // The unit keeps the sound as a looping emitter at its place.
  void (*unitPlayEmitterSound)(uint64_t unit, int32_t id, int32_t argument);
  // The active player (0 for none); a present player's race (UNIT_FIELD_BYTES_0's
  // first byte) and sex, false for anything else.
  uint64_t (*activePlayer)();
  bool (*playerRaceSex)(uint64_t player, uint32_t* race, uint32_t* sex);
  // The player code announces the active player's line of a category to the server.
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
