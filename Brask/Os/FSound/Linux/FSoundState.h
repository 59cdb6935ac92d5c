// The library's shared state: the device, the channels and the open streams.
//
// Lock: g_fs.lock guards everything below, is taken by every public call and by
// the stream thread for a whole service pass, and is released while a stream's
// header is read in FSOUND_Stream_Open (so the file hooks really are called from
// two threads at once). End callbacks run on the stream thread under the lock: a
// callback must not call back into the library.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>

#include "Os/FSound/fsound.h"

enum { FS_NUM_BUFFERS = 4, FS_MAX_CHANNELS = 1024 };

struct FSOUND_SAMPLE {
  float minDistance = 1.0f;
  float maxDistance = 1000000000.0f;
  int32_t rate = 0;
};

struct FSOUND_STREAM {
  SNDFILE* file = nullptr;
  SF_INFO info = {};
  uint32_t handle = 0;  // the open hook's handle
  uint32_t mode = 0;
  int32_t loopCount = 0;  // repeats still to play; -1 forever
  FSOUND_STREAMCALLBACK endCallback = nullptr;
  void* userData = nullptr;
  int32_t channel = -1;
  uint64_t passFrames = 0;  // frames decoded since the last start of the data
  bool eof = false;         // the decoder has delivered its last frame
  bool ended = false;       // the end callback has been called for this play
  FSOUND_SAMPLE sample;
  char traceName[256] = {};  // the name it was opened by, kept only while tracing
  int16_t* pcm = nullptr;    // decode buffer of bufferFrames × channels
  uint32_t bufferFrames = 0;
  FSOUND_STREAM* next = nullptr;
};

struct FsChannel {
  ALuint source = 0;
  ALuint buffers[FS_NUM_BUFFERS] = {};
  ALuint freeBuffers[FS_NUM_BUFFERS] = {};
  int32_t numFree = 0;
  FSOUND_STREAM* stream = nullptr;
  int32_t volume = 255;
  int32_t frequency = 0;
  bool paused = false;
  bool muted = false;
  bool reserved = false;
  FSOUND_VECTOR3 pos = {};
  FSOUND_VECTOR3 vel = {};
  FSOUND_REVERB_CHANNELPROPERTIES reverb = {};
};

struct FsFileHooks {
  FSOUND_OPENCALLBACK open = nullptr;
  FSOUND_CLOSECALLBACK close = nullptr;
  FSOUND_READCALLBACK read = nullptr;
  FSOUND_SEEKCALLBACK seek = nullptr;
  FSOUND_TELLCALLBACK tell = nullptr;
};

struct FsState {
  std::recursive_mutex lock;
  std::condition_variable_any wake;
  std::thread thread;
  bool running = false;

  bool initialized = false;
  int32_t error = 0;
  int32_t output = -1;
  int32_t driver = 0;
  int32_t mixer = FSOUND_MIXER_AUTODETECT;
  int32_t bufferMs = 400;
  int32_t mixRate = 44100;
  FsFileHooks files;
  FSOUND_ALLOCCALLBACK alloc = nullptr;
  FSOUND_REALLOCCALLBACK realloc = nullptr;
  FSOUND_FREECALLBACK free = nullptr;

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  int32_t numChannels = 0;
  FsChannel* channels = nullptr;
  FSOUND_STREAM* streams = nullptr;
  int32_t sfxMaster = 255;
  float rolloff = 1.0f;
  float cpuUsage = 0.0f;

  FSOUND_VECTOR3 listenerPos = {}, listenerVel = {};
  float listenerOrient[6] = {0, 0, 1, 0, 1, 0};
  FSOUND_REVERB_PROPERTIES reverb = {};
  std::FILE* trace = nullptr;  // null when untraced
};

// Never destroyed: the stream thread may still run while the process exits.
extern FsState& g_fs;

inline bool FsFail(int32_t code) {
  g_fs.error = code;
  return false;
}

void* FsAlloc(uint32_t bytes);
void FsFree(void* block);

// The one place where the library's left-handed axes meet OpenAL's right-handed ones.
inline void FsToAl(const FSOUND_VECTOR3& v, float out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

// Channel helpers (lock held).
FsChannel* FsChannelGet(int32_t channel);
void FsChannelApplyGain(FsChannel* ch);
void FsChannelRelease(FsChannel* ch);
// One service pass over every playing channel: refill, restart after an
// underrun, end detection (lock held).
void FsServiceAll();
void FsStreamDestroy(FSOUND_STREAM* stream);

// The trace (lock held): opened at FSOUND_Init from the environment, closed at
// FSOUND_Close; FsTrace writes one line, and nothing while untraced.
void FsTraceStart();
void FsTraceStop();
void FsTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
