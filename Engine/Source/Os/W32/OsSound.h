// The OS sound layer: the only code that talks to the sound library (fsound).
//
// Plays every sound file as a stream and keeps one `Sound` per playing file: once
// or looping, 2-D or 3-D, limited per category (0..10); volumes, frequency,
// position, velocity, cutoff distance, fades, pause reasons, attachment to a world
// object, the listener; the per-category master volumes and the effects mute. Once
// per frame (idle event) it advances fades, moves attached sounds, applies the
// cutoff and updates the library. Every sound-file read goes through the
// sound-file cache (OsSoundCache.h).
//
// Positions are engine axes (x north, y west, z up); the conversion to the
// library's axes is made in one place inside.
//
// Threads: main thread only, except OsSoundStreamEndCallback, which the library's
// stream thread calls; it only queues the ended sound under the layer's lock.
// Argument checks quoted in the comments are fatal.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

struct Sound;

// Caller's flag byte of a play call.
enum : uint32_t {
  ISOUNDFLAG_UNIQUE = 0x1,       // refused while a live sound of the same file name is not fading
  ISOUNDFLAG_MUSIC = 0x2,        // music master volume; exempt from the effects mute
  ISOUNDFLAG_KEEP = 0x4,         // an ended stream or fade only stops the sound; the owner releases it
  ISOUNDFLAG_AMBIENCE = 0x8,     // ambience master volume
  ISOUNDFLAG_NOCATEGORY = 0x10,  // no master volume applied
};

enum { OS_SOUND_NUM_CATEGORIES = 11 };

// Setting getters: (key, value in/out) -> nonzero when the value was set.
typedef int32_t (*OSSOUNDGETINT)(const char* key, int32_t* value);
typedef int32_t (*OSSOUNDGETFLOAT)(const char* key, float* value);
typedef int32_t (*OSSOUNDGETSTRING)(const char* key, const char** value);
// What the layer needs of the world above it; null members do nothing.
struct OSSOUNDHOOKS {
  // Where the object a sound is attached to is now: (GUID low, GUID high, position
  // out, flags) -> true when filled. Null: attached sounds stay where they started.
  bool (*objectPosition)(uint32_t guidLow, uint32_t guidHigh, NQuorrel::C3Vector* position, uint32_t flags);
};

// ---- Set-up and queries
// Reads the settings through the getters (null getters are fatal) and starts the
// library. 0 on success or when already set up; else the library's error code (14
// for a setting out of range), logged in "Logs\Sound.log": the layer then stays
// silent and every play returns null.
int32_t OsSoundInitialize(OSSOUNDGETINT getInt, OSSOUNDGETFLOAT getFloat, OSSOUNDGETSTRING getString);
// Destroys every sound; when set up, stops and closes the library and the cache.
void OsSoundShutdown();
bool OsSoundIsInitialized();
int32_t OsSoundGetMixRate();
// The library's CPU usage as a whole percentage.
int32_t OsSoundGetCPUUsage();
bool OsSoundGetReverbProperties(struct FSOUND_REVERB_PROPERTIES* props);
int32_t OsSoundGetNumOutputs();
const char* OsSoundGetOutputName(int32_t index);
int32_t OsSoundGetNumDrivers();
const char* OsSoundGetDriverName(int32_t index);
int32_t OsSoundGetNumMixers();
const char* OsSoundGetMixerName(int32_t index);
int32_t OsSoundGetCategoryLimit(int32_t category);
int32_t OsSoundGetCategoryCount(int32_t category);
int32_t OsSoundGetLiveCount();

// ---- Playing: the new sound or null (category full, unique file playing, effects
// muted for a one-shot that is not music, file missing or damaged, no channel).
Sound* OsSoundPlay(int32_t category, const char* filename, uint32_t flags, bool startPaused);
Sound* OsSoundPlay3D(int32_t category, const char* filename, uint32_t flags, bool startPaused);
// playCount 0 loops for ever; 1 plays once.
Sound* OsSoundPlayLooping(int32_t category, const char* filename, uint32_t flags, int32_t playCount, bool startPaused);
Sound* OsSoundPlayLooping3D(int32_t category, const char* filename, uint32_t flags, int32_t playCount,
                            bool startPaused);
bool OsSoundIsLimited(int32_t category, const char* filename, uint32_t flags);

// ---- One sound
// Destroys *sound (when not null) and sets the pointer to null.
void OsSoundReleaseChannel(Sound** sound);
// Fades out and destroys; the caller forgets the sound.
void OsSoundStopWithFade(Sound* sound, float seconds);
bool OsSoundFadeOut(Sound* sound, float seconds);
void OsSoundFadeIn(Sound* sound, float seconds, float volume);
void OsSoundSetStartFade(Sound* sound, uint32_t milliseconds, float volume);
void OsSoundSetVolume(Sound* sound, float volume);
void OsSoundSetVolume255(Sound* sound, int32_t volume);
int32_t OsSoundGetVolume255(Sound* sound);
void OsSoundApplyVolume(Sound* sound);
void OsSoundSetFrequency(Sound* sound, int32_t hertz);
// The file's own sample rate (0 without a stream).
int32_t OsSoundGetDefaultFrequency(Sound* sound);
int32_t OsSoundGetFrequency(Sound* sound);
int32_t OsSoundSetPosition(Sound* sound, const NQuorrel::C3Vector& position, const NQuorrel::C3Vector* velocity);
bool OsSoundSetCutoffDistance(Sound* sound, float distance);
void OsSoundAttachToObject(Sound* sound, uint64_t guid);
void OsSoundSetSpread(Sound* sound, float spread);
bool OsSoundSetPaused(Sound* sound, bool paused);
bool OsSoundSetPauseReason(Sound* sound, int32_t reason, bool on);
bool OsSoundIsPlaying(Sound* sound);
bool OsSoundIsOutOfRange(Sound* sound);
bool OsSoundIsFadingOut(Sound* sound);
bool OsSoundIs3D(Sound* sound);
int32_t OsSoundGetChannel(Sound* sound);
struct FSOUND_STREAM* OsSoundGetStream(Sound* sound);
int32_t OsSoundGetPauseReasons(Sound* sound);
float OsSoundGetCutoffAttenuation(Sound* sound);
int32_t OsSoundGetLengthMs(Sound* sound);
void OsSoundSetTime(Sound* sound, int32_t ms);
void OsSoundSetMarked(Sound* sound, bool on);

// ---- Global controls
void OsSoundSetSoundVolume(float volume);
void OsSoundSetMusicVolume(float volume);
void OsSoundSetAmbienceVolume(float volume);
void OsSoundSetMasterVolume(float volume);
void OsSoundSetEffectsMuted(bool muted);
void OsSoundSetListener(const NQuorrel::C3Vector& position, const NQuorrel::C3Vector* velocity,
                        const NQuorrel::C3Vector& forward, const NQuorrel::C3Vector& up);
void OsSoundGetListenerPosition(NQuorrel::C3Vector* position);
// Installs the table (copied); null restores the empty one.
void OsSoundSetHooks(const OSSOUNDHOOKS* hooks);
const OSSOUNDHOOKS& OsSoundHooks();

// ---- Per frame
// The idle-event handler (registered by OsSoundInitialize) and the update it runs.
int32_t OsSoundOnIdle(const void* data, void* param);
void OsSoundUpdate();
// The library's end callback (stream thread): queues the sound for the next update.
int32_t OsSoundStreamEndCallback(struct FSOUND_STREAM* stream, void* buffer, int32_t length, void* sound);
