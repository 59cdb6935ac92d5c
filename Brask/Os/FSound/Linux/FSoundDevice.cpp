// Set-up, the device, the stream thread, the listener, master volume, reverb and
// the loopback output.
#include <AL/alext.h>
#include <pthread.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Os/FSound/Linux/FSoundState.h"

namespace {
// The state is built in place in this storage, so no destructor is run for it at program exit and
// g_fs stays usable by code that runs that late.
alignas(FsState) unsigned char s_stateStorage[sizeof(FsState)];
}  // namespace
FsState& g_fs = *new (s_stateStorage) FsState;

namespace {

const char* const kDriverNames[] = {"OpenAL Soft"};

// The loopback entry points are looked up by the first OpenDevice that needs them and kept after
// the device is closed.
LPALCLOOPBACKOPENDEVICESOFT s_loopbackOpen = nullptr;
LPALCISRENDERFORMATSUPPORTEDSOFT s_loopbackFormatOk = nullptr;
LPALCRENDERSAMPLESSOFT s_loopbackRender = nullptr;

// Gate of the set-up calls: they are accepted only while the library is not initialised, and a
// busy library is reported before a bad argument. Callers store their value only after this
// returns true, so a refused call changes nothing but the error.
bool SetupCall(bool ok) {
  if (g_fs.initialized) return FsFail(FSOUND_ERR_BUSY);
  if (!ok) return FsFail(FSOUND_ERR_INVALID_PARAM);
  g_fs.error = FSOUND_ERR_NONE;
  return true;
}

// Body of the thread started by FSOUND_Init. It owns g_fs.lock except while it waits on g_fs.wake,
// so each service runs with the state to itself. A wake-up sent during a service is not
// remembered, but the 10 ms limit on the wait bounds the delay.
void StreamThread() {
  pthread_setname_np(pthread_self(), "FSound Stream");
  std::unique_lock<std::recursive_mutex> hold(g_fs.lock);
  auto windowStart = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration busy{};
  while (g_fs.running) {
    auto start = std::chrono::steady_clock::now();
    FsServiceAll();
    auto end = std::chrono::steady_clock::now();
    busy += end - start;
    // The load is averaged over windows of at least a second: 20 ms spent in services during a 1 s
    // window gives 100 * 0.02 / 1 = 2 percent. Between windows the last figure stands.
    if (end - windowStart >= std::chrono::seconds(1)) {
      g_fs.cpuUsage =
          100.0f * std::chrono::duration<float>(busy).count() / std::chrono::duration<float>(end - windowStart).count();
      busy = {};
      windowStart = end;
    }
    // A few services per buffer keep every queue full.
    g_fs.wake.wait_for(hold, std::chrono::milliseconds(10));
  }
}

// Opens the device and makes its context current. On failure g_fs.device or g_fs.context may
// already be set, so the caller must run CloseDevice.
bool OpenDevice(int32_t mixRate) {
  if (g_fs.output == FSOUND_OUTPUT_NOSOUND_NONREALTIME) {
    if (!s_loopbackOpen) {
      // Asked with a null device because the extension must be known before any device is open.
      if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
      s_loopbackOpen =
          reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
      s_loopbackFormatOk = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
          alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
      s_loopbackRender = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
      if (!s_loopbackOpen || !s_loopbackFormatOk || !s_loopbackRender) return false;
    }
    g_fs.device = s_loopbackOpen(nullptr);
    if (!g_fs.device || !s_loopbackFormatOk(g_fs.device, mixRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) return false;
    // The attributes are pairs ended by a single 0. Stereo and 16-bit samples fix the layout that
    // FSOUND_Loopback_Render writes; HRTF is turned off, so no such filtering is applied to the
    // output.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_SHORT_SOFT,
                            ALC_FREQUENCY,
                            mixRate,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            0};
    g_fs.context = alcCreateContext(g_fs.device, attrs);
    g_fs.loopback = true;
  } else {
    g_fs.device = alcOpenDevice(nullptr);
    if (!g_fs.device) return false;
    // The rate is only a request here; FSOUND_Init reads back what the device really runs at.
    const ALCint attrs[] = {ALC_FREQUENCY, mixRate, 0};
    g_fs.context = alcCreateContext(g_fs.device, attrs);
  }
  return g_fs.context && alcMakeContextCurrent(g_fs.context);
}

// Also cleans up after an OpenDevice that stopped halfway, hence the null checks. The order
// matters: a context should not be current when it is destroyed, and OpenAL refuses to close a
// device that still has contexts.
void CloseDevice() {
  alcMakeContextCurrent(nullptr);
  if (g_fs.context) alcDestroyContext(g_fs.context);
  if (g_fs.device) alcCloseDevice(g_fs.device);
  g_fs.context = nullptr;
  g_fs.device = nullptr;
  g_fs.loopback = false;
}

}  // namespace

// A block from here must go back through FsFree. FSOUND_SetMemorySystem is refused while the
// library is initialised, so the pair of functions cannot change during a session.
void* FsAlloc(uint32_t bytes) { return g_fs.alloc ? g_fs.alloc(bytes) : std::malloc(bytes); }

void FsFree(void* block) {
  if (!block) return;
  if (g_fs.free)
    g_fs.free(block);
  else
    std::free(block);
}

// Only FSOUND_OUTPUT_NOSOUND_NONREALTIME changes what OpenDevice opens; every other accepted
// value, -1 included, leads to the default OpenAL device.
bool FSOUND_SetOutput(int32_t output) {
  if (!SetupCall(output >= -1 && output <= FSOUND_OUTPUT_NOSOUND_NONREALTIME)) return false;
  g_fs.output = output;
  return true;
}

bool FSOUND_SetDriver(int32_t driver) {
  if (!SetupCall(driver >= 0 && driver < FSOUND_GetNumDrivers())) return false;
  g_fs.driver = driver;
  return true;
}

bool FSOUND_SetMixer(int32_t mixer) {
  if (!SetupCall(mixer >= 0 && mixer < FSOUND_MIXER_MAX)) return false;
  g_fs.mixer = mixer;
  return true;
}

bool FSOUND_SetBufferSize(int32_t ms) {
  if (!SetupCall(ms >= 25 && ms <= 2000)) return false;
  g_fs.bufferMs = ms;
  return true;
}

bool FSOUND_SetMinHardwareChannels(int32_t count) { return SetupCall(count >= 0); }
bool FSOUND_SetMaxHardwareChannels(int32_t count) { return SetupCall(count >= 0); }

bool FSOUND_SetMemorySystem(void* pool, int32_t poolBytes, FSOUND_ALLOCCALLBACK alloc, FSOUND_REALLOCCALLBACK realloc,
                            FSOUND_FREECALLBACK free) {
  // Either all three hooks or none; a fixed pool is not offered.
  if (!SetupCall(!pool && poolBytes == 0 && (!alloc == !free) && (!alloc == !realloc))) return false;
  g_fs.alloc = alloc;
  g_fs.realloc = realloc;
  g_fs.free = free;
  return true;
}

bool FSOUND_File_SetCallbacks(FSOUND_OPENCALLBACK open, FSOUND_CLOSECALLBACK close, FSOUND_READCALLBACK read,
                              FSOUND_SEEKCALLBACK seek, FSOUND_TELLCALLBACK tell) {
  // Unlike the set-up calls, this is allowed while the library runs. The lock keeps the stream
  // thread from seeing a half-replaced table. Five nulls are valid and clear the callbacks; a
  // partial set is refused.
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  bool all = open && close && read && seek && tell;
  bool none = !open && !close && !read && !seek && !tell;
  if (!all && !none) return FsFail(FSOUND_ERR_INVALID_PARAM);
  g_fs.files = {open, close, read, seek, tell};
  return true;
}

int32_t FSOUND_GetNumDrivers() { return 1; }

const char* FSOUND_GetDriverName(int32_t driver) {
  return driver >= 0 && driver < FSOUND_GetNumDrivers() ? kDriverNames[driver] : nullptr;
}

bool FSOUND_GetDriverCaps(int32_t driver, uint32_t* caps) {
  if (driver < 0 || driver >= FSOUND_GetNumDrivers() || !caps) return FsFail(FSOUND_ERR_INVALID_PARAM);
  *caps = 0;  // software mixing only
  return true;
}

bool FSOUND_Init(int32_t mixRate, int32_t maxSoftwareChannels, uint32_t flags) {
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  if (g_fs.initialized) return FsFail(FSOUND_ERR_BUSY);
  if (mixRate < 4000 || mixRate > 192000 || maxSoftwareChannels < 1 || maxSoftwareChannels > FS_MAX_CHANNELS)
    return FsFail(FSOUND_ERR_INVALID_PARAM);
  if (!OpenDevice(mixRate)) {
    CloseDevice();
    return FsFail(FSOUND_ERR_INIT);
  }
  // Starts as the requested rate, so that value remains if the query writes nothing.
  ALCint rate = mixRate;
  alcGetIntegerv(g_fs.device, ALC_FREQUENCY, 1, &rate);
  g_fs.mixRate = rate;
  g_fs.channels = new FsChannel[maxSoftwareChannels];
  int32_t made = 0;
  // Clears any older error; otherwise the first check in the loop could blame it on a source that
  // was made correctly.
  alGetError();
  // OpenAL may run out of sources before the requested count. The loop then stops and keeps the
  // complete channels: if 64 are asked for and the 33rd source fails, made stays 32, and
  // FSOUND_GetMaxChannels reports 32.
  for (; made < maxSoftwareChannels; ++made) {
    FsChannel& ch = g_fs.channels[made];
    alGenSources(1, &ch.source);
    if (alGetError() != AL_NO_ERROR) break;
    alGenBuffers(FS_NUM_BUFFERS, ch.buffers);
    if (alGetError() != AL_NO_ERROR) {
      // A channel without buffers is not counted in made, so FSOUND_Close would never delete its
      // source; it is given back here.
      alDeleteSources(1, &ch.source);
      break;
    }
    for (int32_t b = 0; b < FS_NUM_BUFFERS; ++b) ch.freeBuffers[b] = ch.buffers[b];
    ch.numFree = FS_NUM_BUFFERS;
  }
  g_fs.numChannels = made;
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  g_fs.initialized = true;
  FsTraceStart();
  // Must be set before the thread starts, or its loop could end at once. The thread then blocks on
  // the lock held here until this function returns.
  g_fs.running = true;
  g_fs.thread = std::thread(StreamThread);
  g_fs.error = FSOUND_ERR_NONE;
  return made > 0 || FsFail(FSOUND_ERR_INIT);
}

void FSOUND_Close() {
  {
    // The lock is released before the join: the thread has to take it again to leave its wait and
    // see running cleared. Joining with it held would deadlock, so the caller must not hold it
    // either.
    std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
    if (!g_fs.initialized) return;
    g_fs.running = false;
    g_fs.wake.notify_all();
  }
  g_fs.thread.join();
  // Streams go first, while the channels and the context still exist. The loop relies on
  // FsStreamDestroy taking the head off g_fs.streams.
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  while (g_fs.streams) FsStreamDestroy(g_fs.streams);
  for (int32_t i = 0; i < g_fs.numChannels; ++i) {
    // The source goes before its buffers because OpenAL will not delete a buffer still attached to
    // a source. Both need the context, so CloseDevice comes later.
    alDeleteSources(1, &g_fs.channels[i].source);
    alDeleteBuffers(FS_NUM_BUFFERS, g_fs.channels[i].buffers);
  }
  delete[] g_fs.channels;
  g_fs.channels = nullptr;
  g_fs.numChannels = 0;
  CloseDevice();
  FsTraceStop();
  g_fs.initialized = false;
  // The master volume returns to full, while choices such as output and mixer are kept for the
  // next FSOUND_Init.
  g_fs.sfxMaster = 255;
  g_fs.cpuUsage = 0.0f;
}

int32_t FSOUND_GetError() { return g_fs.error; }
// A negative output means none was chosen, and is reported as ALSA.
int32_t FSOUND_GetOutput() { return g_fs.output < 0 ? FSOUND_OUTPUT_ALSA : g_fs.output; }
int32_t FSOUND_GetDriver() { return g_fs.driver; }
int32_t FSOUND_GetMixer() { return g_fs.mixer; }
int32_t FSOUND_GetMaxChannels() { return g_fs.numChannels; }
int32_t FSOUND_GetOutputRate() { return g_fs.mixRate; }
float FSOUND_GetCPUUsage() { return g_fs.cpuUsage; }

bool FSOUND_GetNumHWChannels(int32_t* num2d, int32_t* num3d, int32_t* total) {
  if (num2d) *num2d = 0;
  if (num3d) *num3d = 0;
  if (total) *total = 0;
  return true;
}

void FSOUND_3D_SetDistanceFactor(float scale) {
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  // Units per metre: only the speed of sound (Doppler) depends on it.
  if (g_fs.initialized && scale > 0.0f) alSpeedOfSound(343.3f * scale);
}

void FSOUND_3D_SetDopplerFactor(float scale) {
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  if (g_fs.initialized && scale >= 0.0f) alDopplerFactor(scale);
}

void FSOUND_3D_SetRolloffFactor(float scale) {
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  // Written as a negated comparison so that NaN is refused along with negative values. Before
  // FSOUND_Init there are no channels, and the factor is only stored.
  if (!(scale >= 0.0f)) return;
  g_fs.rolloff = scale;
  for (int32_t i = 0; i < g_fs.numChannels; ++i) alSourcef(g_fs.channels[i].source, AL_ROLLOFF_FACTOR, scale);
}

// A null pos or vel keeps the previous value, while the orientation is always replaced. Values are
// stored as the caller gave them, so FSOUND_3D_Listener_GetAttributes returns them unchanged; only
// the copies sent to OpenAL pass through FsToAl.
void FSOUND_3D_Listener_SetAttributes(const FSOUND_VECTOR3* pos, const FSOUND_VECTOR3* vel, float fx, float fy,
                                      float fz, float tx, float ty, float tz) {
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  if (pos) g_fs.listenerPos = *pos;
  if (vel) g_fs.listenerVel = *vel;
  const float orient[6] = {fx, fy, fz, tx, ty, tz};
  std::memcpy(g_fs.listenerOrient, orient, sizeof(orient));
  if (!g_fs.initialized) return;
  float p[3], v[3], f[3], u[3];
  FsToAl(g_fs.listenerPos, p);
  FsToAl(g_fs.listenerVel, v);
  FsToAl({fx, fy, fz}, f);
  FsToAl({tx, ty, tz}, u);
  // OpenAL takes the forward and up vectors as one array of six floats, forward first.
  const float alOrient[6] = {f[0], f[1], f[2], u[0], u[1], u[2]};
  alListenerfv(AL_POSITION, p);
  alListenerfv(AL_VELOCITY, v);
  alListenerfv(AL_ORIENTATION, alOrient);
}

void FSOUND_3D_Listener_GetAttributes(FSOUND_VECTOR3* pos, FSOUND_VECTOR3* vel, float* fx, float* fy, float* fz,
                                      float* tx, float* ty, float* tz) {
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  if (pos) *pos = g_fs.listenerPos;
  if (vel) *vel = g_fs.listenerVel;
  float* outs[6] = {fx, fy, fz, tx, ty, tz};
  for (int32_t i = 0; i < 6; ++i)
    if (outs[i]) *outs[i] = g_fs.listenerOrient[i];
}

void FSOUND_SetSFXMasterVolume(int32_t volume) {
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  // Clamped to 0..255: 300 becomes 255 and -5 becomes 0. The new value is then applied at once to
  // the channels that are playing a stream.
  g_fs.sfxMaster = volume < 0 ? 0 : volume > 255 ? 255 : volume;
  for (int32_t i = 0; i < g_fs.numChannels; ++i)
    if (g_fs.channels[i].stream) FsChannelApplyGain(&g_fs.channels[i]);
}

// Does not take g_fs.lock, so the caller is not held up by a service in progress.
void FSOUND_Update() {
  // Streams are served by their thread; an update only hurries it along.
  g_fs.wake.notify_all();
}

bool FSOUND_Reverb_SetProperties(const FSOUND_REVERB_PROPERTIES* props) {
  if (!props) return FsFail(FSOUND_ERR_INVALID_PARAM);
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  g_fs.reverb = *props;
  return true;
}

bool FSOUND_Reverb_GetProperties(FSOUND_REVERB_PROPERTIES* props) {
  if (!props) return FsFail(FSOUND_ERR_INVALID_PARAM);
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  *props = g_fs.reverb;
  return true;
}

bool FSOUND_Reverb_SetChannelProperties(int32_t channel, const FSOUND_REVERB_CHANNELPROPERTIES* props) {
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  // Looked up with the lock held, since FSOUND_Close deletes the channel array under the same
  // lock; the pointer must not be used after it is released.
  FsChannel* ch = FsChannelGet(channel);
  if (!ch || !props) return FsFail(FSOUND_ERR_INVALID_PARAM);
  ch->reverb = *props;
  return true;
}

bool FSOUND_Reverb_GetChannelProperties(int32_t channel, FSOUND_REVERB_CHANNELPROPERTIES* props) {
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  FsChannel* ch = FsChannelGet(channel);
  if (!ch || !props) return FsFail(FSOUND_ERR_INVALID_PARAM);
  *props = ch->reverb;
  return true;
}

// Renders on the caller's thread, and only for a loopback device. The buffer must hold two samples
// per frame. The lock is held throughout, so the stream thread cannot step in between pieces.
bool FSOUND_Loopback_Render(int16_t* out, int32_t frames) {
  std::lock_guard<std::recursive_mutex> hold(g_fs.lock);
  if (!g_fs.initialized || !g_fs.loopback || !out || frames < 0) return FsFail(FSOUND_ERR_INVALID_PARAM);
  // Serve the streams between small pieces, as the thread does between periods of
  // a real device, so that queues never run dry inside one render.
  const int32_t piece = 256;
  for (int32_t done = 0; done < frames; done += piece) {
    // The last piece may be short: 600 frames are rendered as 256, 256 and 88, written at sample
    // offsets 0, 512 and 1024.
    int32_t n = frames - done < piece ? frames - done : piece;
    FsServiceAll();
    s_loopbackRender(g_fs.device, out + done * 2, n);
  }
  // Serves the streams once more after the last piece, so the queues it drained are attended to
  // before returning.
  FsServiceAll();
  return true;
}
