// Set-up, shutdown, queries and the global controls of the OS sound layer.
#include <cmath>

#include "Base/Activity.h"
#include "Evt/EvtApi.h"
#include "Os/OsFile.h"
#include "Os/OsSystem.h"
#include "Os/W32/OsSoundCache.h"
#include "Os/W32/OsSoundInternal.h"
#include "SErr.h"

// Shared state of the layer: the log, the initialized flag, the volumes, the mute state, the
// category counters and the hooks.
OsSoundState g_osSound;

namespace {

// Indexed by the library's output number, 0 to 12, so the order must not change.
// OsSoundGetNumOutputs returns the same count as a literal and has to follow the table.
const char* const kOutputNames[] = {"No Sound",
                                    "Windows Mulimedia",
                                    "Direct Sound",
                                    "A3D",
                                    "Open Sound System",
                                    "Enlightment Sound Daemon",
                                    "Alsa",
                                    "ASIO",
                                    "XBox",
                                    "PlayStation 2",
                                    "Mac Sound Manager",
                                    "Gamecube",
                                    "No Sound (non-realtime)"};
// Indexed by the library's mixer number, 0 to 9; Configure accepts the same range, plus -1.
const char* const kMixerNames[] = {"Low quality autodetect",
                                   "Blend mode (obsolete)",
                                   "MMXP5 (obsolete)",
                                   "MMXP6 (obsolete)",
                                   "Autodetect",
                                   "FPU",
                                   "MMXP5",
                                   "MMXP6",
                                   "Low quality mono",
                                   "Mono"};

// Defaults that hold when a getter sets nothing. For output, driver and mixer, -1 leaves the
// choice open; for the two hardware channel limits it means that the library is not told; a
// bufferSize of 0 keeps the library's own size.
struct Settings {
  int32_t output = -1, driver = -1, mixer = -1, bufferSize = 0, minHw = -1, maxHw = 12;
  int32_t mixRate = 44100, softwareChannels = 12, initFlags = 128, memoryCache = 1;
  float distanceFactor = 1.0f, dopplerFactor = 1.0f, rolloffFactor = 4.0f;
};

// A set-up call that failed: logged with the library's code, which is returned.
int32_t SetupFailed(const char* call, int32_t value) {
  int32_t code = FSOUND_GetError();
  SLogWrite(g_osSound.log, "Error: %s(%i) returned %i", call, value, code);
  return code;
}

// Passes the settings on that the library needs before FSOUND_Init. The output comes first because
// the drivers that can be counted and chosen depend on it. The first bad value or failed call ends
// the sequence, and the settings already made are left as they are.
int32_t Configure(const Settings& s) {
  if (s.output < -1 || s.output > FSOUND_OUTPUT_NOSOUND_NONREALTIME) return FSOUND_ERR_INVALID_PARAM;
  if (!FSOUND_SetOutput(s.output)) return SetupFailed("FSOUND_SetOutput", s.output);
  if (s.driver < -1 || s.driver >= FSOUND_GetNumDrivers()) return FSOUND_ERR_INVALID_PARAM;
  // The default driver is number 0; the real number is needed for the capability query below.
  int32_t driver = s.driver == -1 ? 0 : s.driver;
  if (!FSOUND_SetDriver(driver)) return SetupFailed("FSOUND_SetDriver", driver);
  uint32_t caps = 0;
  FSOUND_GetDriverCaps(driver, &caps);
  // A driver without hardware mixing gets a limit of 0, so the default of 12 is not requested
  // there. The test for -1 further down looks at the setting, not at this value, so -1 still skips
  // the call.
  int32_t maxHw = (caps & FSOUND_CAPS_HARDWARE) ? s.maxHw : 0;
  if (s.mixer < -1 || s.mixer > 9) return FSOUND_ERR_INVALID_PARAM;
  int32_t mixer = s.mixer == -1 ? FSOUND_MIXER_AUTODETECT : s.mixer;
  if (!FSOUND_SetMixer(mixer)) return SetupFailed("FSOUND_SetMixer", mixer);
  if (s.bufferSize < 0) return FSOUND_ERR_INVALID_PARAM;
  if (s.bufferSize > 0 && !FSOUND_SetBufferSize(s.bufferSize)) return SetupFailed("FSOUND_SetBufferSize", s.bufferSize);
  if (s.minHw < -1 || s.maxHw < -1) return FSOUND_ERR_INVALID_PARAM;
  if (s.minHw != -1 && !FSOUND_SetMinHardwareChannels(s.minHw))
    return SetupFailed("FSOUND_SetMinHardwareChannels", s.minHw);
  if (s.maxHw != -1 && !FSOUND_SetMaxHardwareChannels(maxHw))
    return SetupFailed("FSOUND_SetMaxHardwareChannels", maxHw);
  return 0;
}

void ReadSettings(OSSOUNDGETINT getInt, OSSOUNDGETFLOAT getFloat, Settings* s) {
  struct {
    const char* key;
    int32_t* value;
  } const ints[] = {{"SoundOutputSystem", &s->output},
                    {"SoundDriver", &s->driver},
                    {"SoundMixer", &s->mixer},
                    {"SoundBufferSize", &s->bufferSize},
                    {"SoundMinHardwareChannels", &s->minHw},
                    {"SoundMaxHardwareChannels", &s->maxHw},
                    {"SoundMixRate", &s->mixRate},
                    {"SoundSoftwareChannels", &s->softwareChannels},
                    {"SoundInitFlags", &s->initFlags},
                    {"SoundMemoryCache", &s->memoryCache}};
  // The getters' results are ignored: a key that is not set leaves the default in place.
  for (const auto& i : ints) getInt(i.key, i.value);
  getFloat("SoundDistanceFactor", &s->distanceFactor);
  getFloat("SoundDopplerFactor", &s->dopplerFactor);
  getFloat("SoundRolloffFactor", &s->rolloffFactor);
  // These two bits are removed whatever the setting says: 0x282 becomes 0x80, while the default of
  // 128 is unchanged.
  s->initFlags &= ~0x202;
}

// Does the set-up in the order the library needs: settings, memory functions, file cache, file
// hooks, then FSOUND_Init. The idle handler is registered and initialized set only after that
// succeeds, so a failed attempt can simply be repeated. A call when already set up changes
// nothing, which keeps the category counters in step with the sounds still alive.
int32_t Start(OSSOUNDGETINT getInt, OSSOUNDGETFLOAT getFloat) {
  HSLOG log = g_osSound.log;
  if (g_osSound.initialized) {
    SLogWrite(log, "Already Initialized");
    return 0;
  }
  Settings s;
  ReadSettings(getInt, getFloat, &s);
  if (int32_t code = Configure(s)) return code;
  if (!FSOUND_SetMemorySystem(nullptr, 0, OsSoundMemAlloc, OsSoundMemRealloc, OsSoundMemFree)) {
    int32_t code = FSOUND_GetError();
    SLogWrite(log, "Error: FSOUND_SetMemorySystem(NULL, 0, <SMem wrappers>) returned %i", code);
    return code;
  }
  SLogWrite(log, "memory system configured: SMem wrappers");
  // The cache must exist before its hooks are installed, since an open without it returns 0.
  OsISoundCacheInitialize(s.memoryCache);
  FSOUND_File_SetCallbacks(OsISoundCacheOpen, OsISoundCacheClose, OsISoundCacheRead, OsISoundCacheSeek,
                           OsISoundCacheTell);
  if (!FSOUND_Init(s.mixRate, s.softwareChannels, s.initFlags)) {
    int32_t code = FSOUND_GetError();
    SLogWrite(log, "Error: FSOUND_Init(%i, %i, %i) returned %i", s.mixRate, s.softwareChannels, s.initFlags, code);
    // Undoes the two steps above in reverse, so the library has no hook left into the cache when
    // its memory is freed.
    FSOUND_File_SetCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
    OsISoundCacheShutdown();
    return code;
  }
  // This is the rate that was asked for; the rate reported by the library is only logged below.
  g_osSound.mixRate = s.mixRate;
  // Asked back from the library because the settings may have left the choice to it.
  int32_t output = FSOUND_GetOutput(), driver = FSOUND_GetDriver(), mixer = FSOUND_GetMixer();
  uint32_t caps = 0;
  FSOUND_GetDriverCaps(driver, &caps);
  SLogWrite(log, "Output system: %i '%s'", output, OsSoundGetOutputName(output));
  SLogWrite(log, "Driver: %i '%s' %08x", driver, FSOUND_GetDriverName(driver), caps);
  SLogWrite(log, "Mixer: %i '%s'", mixer, OsSoundGetMixerName(mixer));
  if (s.bufferSize > 0)
    SLogWrite(log, "Buffer size: %ims", s.bufferSize);
  else
    SLogWrite(log, "Buffer size: default");
  g_osSound.numChannels = FSOUND_GetMaxChannels();
  int32_t hw2d = 0, hw3d = 0, hwTotal = 0;
  FSOUND_GetNumHWChannels(&hw2d, &hw3d, &hwTotal);
  // The hardware counts must add up, since the software count in the log is the remainder: 24
  // channels with 4 for 2-D and 8 for 3-D leave 12 in software.
  BRASK_VALIDATE(hwTotal == hw2d + hw3d, "totalHWChannels == ( s_num2dHardwareChannels + s_num3dHardwareChannels )");
  BRASK_VALIDATE(hwTotal <= g_osSound.numChannels, "totalHWChannels <= s_numChannels");
  SLogWrite(log, "Channels: %i (%i software, %i 2D hardware(dsound), %i 3D hardware)", g_osSound.numChannels,
            g_osSound.numChannels - hwTotal, hw2d, hw3d);
  SLogWrite(log, "Output rate: %i Hz", FSOUND_GetOutputRate());
  SLogWrite(log, "Initialization flags: %08x", static_cast<uint32_t>(s.initFlags));
  EventRegister(EVENT_ID_IDLE, OsSoundOnIdle);
  SLogWrite(log, "Sound::Initialize() complete");
  g_osSound.initialized = true;
  for (int32_t& c : g_osSound.counters) c = 0;
  FSOUND_3D_SetDistanceFactor(s.distanceFactor);
  FSOUND_3D_SetDopplerFactor(s.dopplerFactor);
  FSOUND_3D_SetRolloffFactor(s.rolloffFactor);
  return 0;
}

}  // namespace

int32_t OsSoundInitialize(OSSOUNDGETINT getInt, OSSOUNDGETFLOAT getFloat, OSSOUNDGETSTRING getString) {
  BRASK_VALIDATE(getInt, "GetParamInt");
  BRASK_VALIDATE(getFloat, "GetParamFloat");
  BRASK_VALIDATE(getString, "GetParamString");
  OsCreateDirectory("Logs", false);
  // A log left open by a failed attempt is used again, so a retry writes to the same one.
  if (!g_osSound.log) SLogCreate("Logs\\Sound.log", 0, &g_osSound.log);
  SLogWrite(g_osSound.log, "Sound::Initialize()");
  int32_t result = Start(getInt, getFloat);
  // Flushed after success and failure alike, so that the outcome is in the file while the program
  // runs on.
  SLogFlush(g_osSound.log);
  return result;
}

// Sounds go first, while the library they play through is still open. The rest follows only after
// a successful set-up; a failed one has already taken down its hooks and cache in Start.
void OsSoundShutdown() {
  OsSoundDestroyAll();
  // The log is closed after a failed set-up too, so that none is left open at exit.
  if (g_osSound.log) SLogClose(g_osSound.log);
  g_osSound.log = 0;
  if (!g_osSound.initialized) return;
  EventUnregister(EVENT_ID_IDLE, OsSoundOnIdle);
  FSOUND_StopSound(FSOUND_ALL);
  // The library is closed before its hooks and the cache go, because until then its stream thread
  // may still read through them.
  FSOUND_Close();
  FSOUND_File_SetCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
  OsISoundCacheShutdown();
  g_osSound.initialized = false;
  // Matches neither muted nor unmuted, so the next OsSoundSetEffectsMuted takes effect whichever
  // value it brings.
  g_osSound.effectsMuted = -1;
  // Comes after FSOUND_Close, which still hands memory back through the OsSoundMem functions.
  OsSoundAllocatorDestroy();
}

bool OsSoundIsInitialized() { return g_osSound.initialized; }
int32_t OsSoundGetMixRate() { return g_osSound.mixRate; }
int32_t OsSoundGetCPUUsage() { return static_cast<int32_t>(FSOUND_GetCPUUsage()); }
bool OsSoundGetReverbProperties(FSOUND_REVERB_PROPERTIES* props) { return FSOUND_Reverb_GetProperties(props); }
int32_t OsSoundGetNumOutputs() { return 13; }

const char* OsSoundGetOutputName(int32_t index) {
  BRASK_VALIDATE(index >= 0 && index <= FSOUND_OUTPUT_NOSOUND_NONREALTIME,
                 "index >= 0 && index <= FSOUND_OUTPUT_NOSOUND_NONREALTIME");
  return kOutputNames[index];
}

int32_t OsSoundGetNumDrivers() { return FSOUND_GetNumDrivers(); }

const char* OsSoundGetDriverName(int32_t index) {
  BRASK_VALIDATE(index >= 0 && index < FSOUND_GetNumDrivers(), "index >= 0 && index < FSOUND_GetNumDrivers()");
  return FSOUND_GetDriverName(index);
}

int32_t OsSoundGetNumMixers() { return FSOUND_MIXER_MAX; }

const char* OsSoundGetMixerName(int32_t index) {
  BRASK_VALIDATE(index >= 0 && index < FSOUND_MIXER_MAX, "index >= 0 && index < FSOUND_MIXER_MAX");
  return kMixerNames[index];
}

// A category out of range counts as 0 here instead of being fatal.
int32_t OsSoundGetCategoryCount(int32_t category) {
  return category >= 0 && category < OS_SOUND_NUM_CATEGORIES ? g_osSound.counters[category] : 0;
}

int32_t OsSoundGetLiveCount() { return g_osSound.liveCount; }

namespace {

float Clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }

// Sets the volume again on each sound whose music and ambience bits equal cls; 0 picks the sounds
// with neither bit. Other flags do not matter: 0xC, keep plus ambience, is masked to 0x8 and
// matches ambience. Sounds without a channel are passed over.
void ReapplyClass(uint32_t cls) {
  for (Sound* s = s_soundListAll.Head(); s; s = s_soundListAll.Next(s))
    if (s->m_channel != -1 && (s->m_flags & (ISOUNDFLAG_MUSIC | ISOUNDFLAG_AMBIENCE)) == cls) OsSoundApplyVolume(s);
}

}  // namespace

// The new volume must be stored before ReapplyClass runs, so that the sounds are recalculated from
// it; the same holds for music and ambience.
void OsSoundSetSoundVolume(float volume) {
  g_osSound.soundVolume = Clamp01(volume);
  ReapplyClass(0);
}

void OsSoundSetMusicVolume(float volume) {
  g_osSound.musicVolume = Clamp01(volume);
  ReapplyClass(ISOUNDFLAG_MUSIC);
}

void OsSoundSetAmbienceVolume(float volume) {
  g_osSound.ambienceVolume = Clamp01(volume);
  ReapplyClass(ISOUNDFLAG_AMBIENCE);
}

void OsSoundSetMasterVolume(float volume) {
  // Maps 0..1 to the library's 0..255, rounding to nearest: 0.5 gives 127.5 and becomes 128. The
  // library applies it, so the sounds need no update here and nothing is stored.
  FSOUND_SetSFXMasterVolume(static_cast<int32_t>(std::lround(Clamp01(volume) * 255.0f)));
}

// Looping and ambience sounds are paused for the mute reason and have it lifted again on unmute.
// One-shots are ended and do not come back: a kept one is only stopped, because its owner still
// holds it and releases it later; the others are destroyed. Music is left alone.
void OsSoundSetEffectsMuted(bool muted) {
  int32_t state = muted ? 1 : 0;
  if (g_osSound.effectsMuted == state) return;
  g_osSound.effectsMuted = state;
  for (Sound *s = s_soundListAll.Head(), *next; s; s = next) {
    // Taken before the body runs, because s may be destroyed there.
    next = s_soundListAll.Next(s);
    if (s->m_flags & ISOUNDFLAG_MUSIC) continue;
    if (s->m_flags & (SOUNDFLAG_LOOPING | ISOUNDFLAG_AMBIENCE))
      OsSoundSetPauseReason(s, PAUSE_MUTED, muted);
    else if (muted && (s->m_flags & ISOUNDFLAG_KEEP))
      OsSoundStop(s);
    else if (muted)
      OsSoundDestroy(s);
  }
}

void OsSoundSetListener(const NQuorrel::C3Vector& position, const NQuorrel::C3Vector* velocity,
                        const NQuorrel::C3Vector& forward, const NQuorrel::C3Vector& up) {
  FSOUND_VECTOR3 p = OsSoundToLibrary(position);
  FSOUND_VECTOR3 v = velocity ? OsSoundToLibrary(*velocity) : FSOUND_VECTOR3{0, 0, 0};
  FSOUND_VECTOR3 f = OsSoundToLibrary(forward), u = OsSoundToLibrary(up);
  // A null velocity is passed on as null, not as a speed of zero; v is then just a filler.
  FSOUND_3D_Listener_SetAttributes(&p, velocity ? &v : nullptr, f.x, f.y, f.z, u.x, u.y, u.z);
}

void OsSoundGetListenerPosition(NQuorrel::C3Vector* position) {
  FSOUND_VECTOR3 p = {};
  // The null arguments are the listener values not wanted here.
  FSOUND_3D_Listener_GetAttributes(&p, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  *position = OsSoundFromLibrary(p);
}

// Null stores an empty table whose members are null, so code that uses a hook has to test the
// member first.
void OsSoundSetHooks(const OSSOUNDHOOKS* hooks) { g_osSound.hooks = hooks ? *hooks : OSSOUNDHOOKS(); }

// Refers to the stored table itself, so a later OsSoundSetHooks changes what a kept reference
// shows.
const OSSOUNDHOOKS& OsSoundHooks() { return g_osSound.hooks; }
