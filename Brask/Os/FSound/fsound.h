// fsound: the project's own small sound library, over OpenAL Soft (mixing, 3-D
// attenuation, listener, playback) and libsndfile (decoding WAV, Ogg Vorbis, FLAC
// and MP3 from memory through file hooks).
//
// It offers the calls the OS sound layer makes, with the meanings that layer
// relies on: set-up and close, file hooks, streams with their modes and end
// callback, channels (volume 0..255, frequency, pause, mute, reserve, stop,
// is-playing, 3-D attributes), the listener, the master volume, per-frame update
// and reverb properties (stored and reported only). Output kinds, driver and mixer
// numbers are accepted and reported without acting, except that output
// FSOUND_OUTPUT_NOSOUND_NONREALTIME opens OpenAL Soft's loopback device: nothing is
// played and the mix is pulled with FSOUND_Loopback_Render (headless tests).
//
// Axes are left-handed (x right, y up, z forward); the conversion to OpenAL's
// right-handed axes is done inside, once.
//
// Threads: a stream thread of the library's own ("FSound Stream") decodes and
// queues audio and calls a stream's end callback when it has played out. Every
// other call is meant for one thread (the main thread); all calls are safe against
// the stream thread. The file hooks are called from both threads. Failures return
// false / null / -1 and set the code FSOUND_GetError returns.
//
// Trace: when the environment's KEL_FSOUND_TRACE names a file at FSOUND_Init, every
// stream opened ("open NAME") and every stream started on a channel ("play NAME
// channel N", " paused" when it starts paused) appends a line to it, written at once.
// A file that does not open is reported once on stderr and the library runs untraced.
#pragma once

#include <cstdint>

// Error codes of FSOUND_GetError.
enum {
  FSOUND_ERR_NONE = 0,
  FSOUND_ERR_BUSY = 1,           // a set-up call after FSOUND_Init
  FSOUND_ERR_UNINITIALIZED = 2,  // a call that needs FSOUND_Init first
  FSOUND_ERR_INIT = 3,           // the output device could not be opened
  FSOUND_ERR_PLAY = 5,           // no free channel
  FSOUND_ERR_FILE_NOTFOUND = 8,
  FSOUND_ERR_FILE_FORMAT = 10,  // unreadable, damaged or unsupported sound data
  FSOUND_ERR_MEMORY = 12,
  FSOUND_ERR_INVALID_PARAM = 14,
};

// Output kinds 0..12 (accepted and reported; 12 selects the loopback device).
enum { FSOUND_OUTPUT_NOSOUND = 0, FSOUND_OUTPUT_ALSA = 6, FSOUND_OUTPUT_NOSOUND_NONREALTIME = 12 };
enum { FSOUND_MIXER_AUTODETECT = 4, FSOUND_MIXER_MAX = 10 };

// Stream open modes (bits).
enum : uint32_t {
  FSOUND_LOOP_NORMAL = 0x2,   // loop; the loop count limits the repeats
  FSOUND_HW3D = 0x1000,       // positioned in 3-D (mono data is positioned; wider data plays unpositioned)
  FSOUND_2D = 0x2000,         // unpositioned
  FSOUND_SOFTWARE = 0x80000,  // accepted; every voice is mixed in software
};

// Channel arguments.
enum { FSOUND_FREE = -1, FSOUND_ALL = -3 };

// Driver caps bit 0: hardware mixing (never reported: all mixing is software).
enum { FSOUND_CAPS_HARDWARE = 0x1 };

struct FSOUND_STREAM;
struct FSOUND_SAMPLE;

// File hooks: open (name) -> handle, 0 = failure; close (handle); read (buffer,
// bytes, handle) -> bytes read; seek (handle, offset, mode 0 start / 1 current /
// 2 end) -> new position or -1; tell (handle) -> position.
typedef uint32_t (*FSOUND_OPENCALLBACK)(const char* name);
typedef void (*FSOUND_CLOSECALLBACK)(uint32_t handle);
typedef int32_t (*FSOUND_READCALLBACK)(void* buffer, int32_t bytes, uint32_t handle);
typedef int32_t (*FSOUND_SEEKCALLBACK)(uint32_t handle, int32_t offset, int32_t mode);
typedef int32_t (*FSOUND_TELLCALLBACK)(uint32_t handle);

// Stream callback (stream, buffer, length, user data); the result is ignored.
typedef int32_t (*FSOUND_STREAMCALLBACK)(FSOUND_STREAM* stream, void* buffer, int32_t length, void* userData);

// Memory hooks: allocate (bytes), reallocate (block, bytes), free (block).
typedef void* (*FSOUND_ALLOCCALLBACK)(uint32_t bytes);
typedef void* (*FSOUND_REALLOCCALLBACK)(void* block, uint32_t bytes);
typedef void (*FSOUND_FREECALLBACK)(void* block);

// Environment reverb of the listener's room; stored and reported, not rendered.
struct FSOUND_REVERB_PROPERTIES {
  uint32_t Environment;
  float EnvSize, EnvDiffusion;
  int32_t Room, RoomHF, RoomLF;
  float DecayTime, DecayHFRatio, DecayLFRatio;
  int32_t Reflections;
  float ReflectionsDelay;
  float ReflectionsPan[3];
  int32_t Reverb;
  float ReverbDelay;
  float ReverbPan[3];
  float EchoTime, EchoDepth, ModulationTime, ModulationDepth, AirAbsorptionHF, HFReference, LFReference,
      RoomRolloffFactor, Diffusion, Density;
  uint32_t Flags;
};
static_assert(sizeof(FSOUND_REVERB_PROPERTIES) == 120, "reverb record layout");

// Per-voice reverb; stored and reported, not rendered.
struct FSOUND_REVERB_CHANNELPROPERTIES {
  int32_t Direct, DirectHF, Room, RoomHF, Obstruction;
  float ObstructionLFRatio;
  int32_t Occlusion;
  float OcclusionLFRatio, OcclusionRoomRatio, OcclusionDirectRatio;
  int32_t Exclusion;
  float ExclusionLFRatio;
  int32_t OutsideVolumeHF;
  float DopplerFactor, RolloffFactor, RoomRolloffFactor, AirAbsorptionFactor;
  uint32_t Flags;
};
static_assert(sizeof(FSOUND_REVERB_CHANNELPROPERTIES) == 72, "channel reverb record layout");

struct FSOUND_VECTOR3 {
  float x, y, z;
};

// ---- Set-up (before FSOUND_Init; false with FSOUND_ERR_BUSY after it, or
// FSOUND_ERR_INVALID_PARAM for a value out of range)
bool FSOUND_SetOutput(int32_t output);  // -1..12; -1 = autodetect
bool FSOUND_SetDriver(int32_t driver);  // 0..FSOUND_GetNumDrivers()-1
bool FSOUND_SetMixer(int32_t mixer);    // 0..9
bool FSOUND_SetBufferSize(int32_t ms);  // 25..2000; the stream thread's queue length
bool FSOUND_SetMinHardwareChannels(int32_t count);
bool FSOUND_SetMaxHardwareChannels(int32_t count);
// Memory hooks for the library's own buffers (nulls restore the C heap).
bool FSOUND_SetMemorySystem(void* pool, int32_t poolBytes, FSOUND_ALLOCCALLBACK alloc, FSOUND_REALLOCCALLBACK realloc,
                            FSOUND_FREECALLBACK free);
// Every read of a sound file goes through these hooks; nulls restore plain disk reads.
bool FSOUND_File_SetCallbacks(FSOUND_OPENCALLBACK open, FSOUND_CLOSECALLBACK close, FSOUND_READCALLBACK read,
                              FSOUND_SEEKCALLBACK seek, FSOUND_TELLCALLBACK tell);
int32_t FSOUND_GetNumDrivers();
const char* FSOUND_GetDriverName(int32_t driver);  // null outside the range
bool FSOUND_GetDriverCaps(int32_t driver, uint32_t* caps);

// Opens the device (the environment's ALSOFT_DRIVERS chooses OpenAL Soft's back end)
// and starts the stream thread. maxSoftwareChannels 1..1024 is the number of voices.
// False (FSOUND_ERR_INIT) when no device opens; the library then stays closed.
bool FSOUND_Init(int32_t mixRate, int32_t maxSoftwareChannels, uint32_t flags);
// Stops everything, closes every stream, stops the thread and the device. Streams
// still open are closed (their handles become invalid).
void FSOUND_Close();
int32_t FSOUND_GetError();

int32_t FSOUND_GetOutput();
int32_t FSOUND_GetDriver();
int32_t FSOUND_GetMixer();
int32_t FSOUND_GetMaxChannels();
bool FSOUND_GetNumHWChannels(int32_t* num2d, int32_t* num3d, int32_t* total);  // always 0, 0, 0
int32_t FSOUND_GetOutputRate();
float FSOUND_GetCPUUsage();  // share of one processor the stream thread used, in percent

// ---- 3-D settings
void FSOUND_3D_SetDistanceFactor(float scale);
void FSOUND_3D_SetDopplerFactor(float scale);
void FSOUND_3D_SetRolloffFactor(float scale);
void FSOUND_3D_Listener_SetAttributes(const FSOUND_VECTOR3* pos, const FSOUND_VECTOR3* vel, float fx, float fy,
                                      float fz, float tx, float ty, float tz);
void FSOUND_3D_Listener_GetAttributes(FSOUND_VECTOR3* pos, FSOUND_VECTOR3* vel, float* fx, float* fy, float* fz,
                                      float* tx, float* ty, float* tz);

// ---- Streams
// Opens name through the file hooks and reads its header. offset and length are
// accepted and must be 0. Null on failure (FSOUND_ERR_FILE_NOTFOUND / _FORMAT).
FSOUND_STREAM* FSOUND_Stream_Open(const char* name, uint32_t mode, int32_t offset, int32_t length);
// Starts the stream on a channel (FSOUND_FREE = any free one) and returns the
// channel, -1 when none is free or the stream already plays.
int32_t FSOUND_Stream_PlayEx(int32_t channel, FSOUND_STREAM* stream, void* dsp, bool paused);
bool FSOUND_Stream_Stop(FSOUND_STREAM* stream);   // frees its channel; the stream can play again from the start
bool FSOUND_Stream_Close(FSOUND_STREAM* stream);  // stops and frees it
// Called once from the stream thread after the last loop has played out.
bool FSOUND_Stream_SetEndCallback(FSOUND_STREAM* stream, FSOUND_STREAMCALLBACK callback, void* userData);
bool FSOUND_Stream_SetLoopCount(FSOUND_STREAM* stream, int32_t count);  // repeats after the first play; -1 forever
int32_t FSOUND_Stream_GetLengthMs(FSOUND_STREAM* stream);
bool FSOUND_Stream_SetTime(FSOUND_STREAM* stream, int32_t ms);
FSOUND_SAMPLE* FSOUND_Stream_GetSample(FSOUND_STREAM* stream);
bool FSOUND_Sample_SetMinMaxDistance(FSOUND_SAMPLE* sample, float min, float max);
int32_t FSOUND_Sample_GetDefaultFrequency(FSOUND_SAMPLE* sample);  // the file's own rate, 0 for null

// ---- Channels (false for a channel without a stream)
bool FSOUND_SetVolume(int32_t channel, int32_t volume);  // 0..255
bool FSOUND_SetFrequency(int32_t channel, int32_t hertz);
bool FSOUND_SetPaused(int32_t channel, bool paused);
bool FSOUND_SetMute(int32_t channel, bool mute);
bool FSOUND_SetReserved(int32_t channel, bool reserved);
bool FSOUND_StopSound(int32_t channel);  // FSOUND_ALL stops every channel
bool FSOUND_IsPlaying(int32_t channel);
bool FSOUND_3D_SetAttributes(int32_t channel, const FSOUND_VECTOR3* pos, const FSOUND_VECTOR3* vel);
void FSOUND_SetSFXMasterVolume(int32_t volume);  // 0..255 over every channel
void FSOUND_Update();

// ---- Reverb (stored and reported)
bool FSOUND_Reverb_SetProperties(const FSOUND_REVERB_PROPERTIES* props);
bool FSOUND_Reverb_GetProperties(FSOUND_REVERB_PROPERTIES* props);
bool FSOUND_Reverb_SetChannelProperties(int32_t channel, const FSOUND_REVERB_CHANNELPROPERTIES* props);
bool FSOUND_Reverb_GetChannelProperties(int32_t channel, FSOUND_REVERB_CHANNELPROPERTIES* props);

// ---- Loopback output (FSOUND_OUTPUT_NOSOUND_NONREALTIME)
// Mixes frames of interleaved 16-bit stereo at the output rate into out, serving
// the streams between pieces. False when the loopback device is not in use.
bool FSOUND_Loopback_Render(int16_t* out, int32_t frames);
