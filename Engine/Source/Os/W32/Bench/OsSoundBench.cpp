// The per-frame update with 200 live sounds against a plain loop doing the same
// arithmetic, and the sound-file cache's reads against the file system's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "Os/FSound/fsound.h"
#include "Os/W32/OsSound.h"
#include "Os/W32/OsSoundCache.h"
#include "SClock.h"
#include "SFile.h"
#include "TestOsSound.h"

namespace {

using NQuorrel::C3Vector;

// A clock moved by hand, so each measured update sees the same time step however fast the machine
// is.
uint64_t s_now = 1000000;
uint64_t Clock() { return s_now; }
// Returns 1 and fills value for the two settings listed; for other keys it returns 0 and leaves
// value alone. The output needs no sound device, and 256 software channels leave room for the 200
// sounds.
int32_t GetInt(const char* key, int32_t* value) {
  const struct {
    const char* key;
    int32_t value;
  } settings[] = {{"SoundOutputSystem", FSOUND_OUTPUT_NOSOUND_NONREALTIME}, {"SoundSoftwareChannels", 256}};
  for (const auto& s : settings)
    if (std::string(key) == s.key) {
      *value = s.value;
      return 1;
    }
  return 0;
}
int32_t GetFloat(const char*, float*) { return 0; }
int32_t GetString(const char*, const char**) { return 0; }

// Attached objects circle slowly around the listener, between 90 % and 100 % of the cutoff.
bool ObjectPosition(uint32_t low, uint32_t, C3Vector* position, uint32_t) {
  // Neighbouring objects are 0.031 rad apart, so 200 of them cover nearly the whole circle. The
  // remainder keeps the time's share of the angle below 0.1 rad.
  float a = float(low) * 0.031f + float(s_now % 100000000) * 1e-9f;
  *position = {95.0f * std::cos(a), 95.0f * std::sin(a), 0.0f};
  return true;
}

void BM_OsSoundUpdate200(benchmark::State& state) {
  OsSoundTestInstall();
  SClockSetSource(Clock);
  OsSoundInitialize(GetInt, GetFloat, GetString);
  const OSSOUNDHOOKS hooks = {ObjectPosition};
  OsSoundSetHooks(&hooks);
  std::vector<Sound*> sounds;
  for (uint32_t i = 0; i < 200; ++i) {
    // The 200 sounds share 16 files.
    std::string file = "Sound\\Loop" + std::to_string(i % 16) + ".wav";
    // Category 0 has no practical limit, and a play count of 0 means endless looping. The sound
    // starts paused so that its volume and position are in place before it is heard.
    Sound* s = OsSoundPlayLooping3D(0, file.c_str(), ISOUNDFLAG_KEEP, 0, true);
    if (!s) {
      // After SkipWithError the measured loop does not run, and the sounds already created are
      // still released below.
      state.SkipWithError("a sound did not start");
      break;
    }
    OsSoundSetVolume(s, 1.0f);
    C3Vector p;
    ObjectPosition(i, 0, &p, 0);
    OsSoundSetPosition(s, p, nullptr);
    // Needs the position set above. At 95 of 100 units the sound is inside the cutoff, so it is
    // not paused for range.
    OsSoundSetCutoffDistance(s, 100.0f);
    // Ids start at 1 because 0 would detach the sound.
    OsSoundAttachToObject(s, i + 1);
    OsSoundSetPaused(s, false);
    OsSoundFadeIn(s, 100000.0f, 1.0f);  // a fade that runs through the whole benchmark
    sounds.push_back(s);
  }
  for (auto _ : state) {
    s_now += 10000;
    OsSoundUpdate();
  }
  // Taken by reference because the release sets the pointer to null.
  for (Sound*& s : sounds) OsSoundReleaseChannel(&s);
  OsSoundShutdown();
  SClockSetSource(nullptr);
}
BENCHMARK(BM_OsSoundUpdate200);

// The same per-sound arithmetic on plain records: fade level, object position,
// cutoff attenuation.
struct Plain {
  float fadeRate;
  int32_t fadeLevel;
  uint32_t fadeStart;
  float volume, attenuation, cutoff;
  C3Vector position;
};

void BM_PlainLoop200(benchmark::State& state) {
  std::vector<Plain> sounds(200);
  // The rate is in levels per millisecond: 255 over 100000 seconds, the same fade as in the
  // benchmark above.
  for (uint32_t i = 0; i < 200; ++i) sounds[i] = {255.0f / 100000000.0f, 255, 0, 1.0f, 1.0f, 100.0f, {}};
  uint32_t now = 0;
  for (auto _ : state) {
    now += 10;
    for (uint32_t i = 0; i < 200; ++i) {
      Plain& s = sounds[i];
      double level = double(s.fadeRate) * double(now - s.fadeStart);
      s.volume = float(int32_t(level)) * (1.0f / 255.0f);
      ObjectPosition(i, 0, &s.position, 0);
      float d2 = s.position.x * s.position.x + s.position.y * s.position.y + s.position.z * s.position.z;
      float over = std::sqrt(d2) - 0.9f * s.cutoff;
      // Clamped to the outer tenth of the cutoff, so the attenuation stays within 0 to 1. At
      // distance 95 with cutoff 100, over is 5 and the attenuation 1 - 5 / 10 = 0.5.
      over = over < 0.0f ? 0.0f : over > 0.1f * s.cutoff ? 0.1f * s.cutoff : over;
      s.attenuation = 1.0f - over / (0.1f * s.cutoff);
      // Without a use of the result the compiler could drop the arithmetic being measured.
      benchmark::DoNotOptimize(int32_t(s.volume * s.attenuation * 255.0f));
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainLoop200);

// Reads a whole file in 4 KB pieces through the cache (its blocks already loaded
// for a small file; reloaded piece by piece for a large one).
void CacheRead(benchmark::State& state, const char* name) {
  OsSoundTestInstall();
  OsISoundCacheInitialize(1);
  std::vector<uint8_t> buffer(4096);
  uint64_t bytes = 0;
  for (auto _ : state) {
    // Opening and closing are part of each measured pass, here as in FileRead, so the two can be
    // compared.
    uint32_t h = OsISoundCacheOpen(name);
    int32_t n;
    while ((n = OsISoundCacheRead(buffer.data(), 4096, h)) > 0) bytes += uint64_t(n);
    OsISoundCacheClose(h);
  }
  state.SetBytesProcessed(int64_t(bytes));
  OsISoundCacheShutdown();
}

// The same loop as CacheRead without the cache. It ends on a failed read as well as at the end of
// the file.
void FileRead(benchmark::State& state, const char* name) {
  OsSoundTestInstall();
  std::vector<uint8_t> buffer(4096);
  uint64_t bytes = 0;
  for (auto _ : state) {
    SFileObject* f = nullptr;
    SFileOpenFile(name, &f);
    uint32_t n = 0;
    while (SFileReadFile(f, buffer.data(), 4096, &n, nullptr) && n > 0) bytes += n;
    SFileCloseFile(f);
  }
  state.SetBytesProcessed(int64_t(bytes));
}

// Each cache benchmark has a partner that reads the same file directly.
void BM_CacheReadSmall(benchmark::State& state) { CacheRead(state, "Sound\\Big.bin"); }
void BM_SFileReadSmall(benchmark::State& state) { FileRead(state, "Sound\\Big.bin"); }
void BM_CacheReadLarge(benchmark::State& state) { CacheRead(state, "Sound\\Large.bin"); }
void BM_SFileReadLarge(benchmark::State& state) { FileRead(state, "Sound\\Large.bin"); }
BENCHMARK(BM_CacheReadSmall);
BENCHMARK(BM_SFileReadSmall);
BENCHMARK(BM_CacheReadLarge);
BENCHMARK(BM_SFileReadLarge);

}  // namespace
