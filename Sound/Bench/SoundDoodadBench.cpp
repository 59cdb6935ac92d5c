// The emitter update with a full table, 32 ids of 256 positions each, every loop
// beyond its cutoff so that no id counts as sounding and the update never stops
// early, against a plain nearest-point loop over the positions it searches. The
// sound device opens 16 loops at once: the other 16 ids are refused, and the
// update passes over them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "BenchCompare.h"
#include "ClientDBRead.h"
#include "DBClient.h"
#include "KdbcWriter.h"
#include "Os/FSound/fsound.h"
#include "Os/W32/OsSound.h"
#include "SClock.h"
#include "Sound/SoundDefinitions.h"
#include "Sound/SoundInterfaceDoodad.h"
#include "TestOsSound.h"

namespace {

using NQuorrel::C3Vector;

const uint32_t kIds = SOUNDDOODAD_SLOTS;
const uint32_t kPositions = SOUNDDOODAD_POSITIONS;
const uint32_t kLoops = 16;

uint64_t s_now = 1000000;
uint64_t Clock() { return s_now; }
int32_t GetInt(const char* key, int32_t* value) {
  const struct {
    const char* key;
    int32_t value;
  } settings[] = {{"SoundOutputSystem", FSOUND_OUTPUT_NOSOUND_NONREALTIME}, {"SoundSoftwareChannels", 64}};
  for (const auto& s : settings)
    if (std::string(key) == s.key) {
      *value = s.value;
      return 1;
    }
  return 0;
}
int32_t GetFloat(const char*, float*) { return 0; }
int32_t GetString(const char*, const char**) { return 0; }

// Position p of id i: rings 50..60 units from the listener, well beyond the 10-unit cutoff.
C3Vector Place(uint32_t i, uint32_t p) {
  const float angle = float(i * kPositions + p) * 0.0137f;
  const float radius = 50.0f + float(p % 11);
  return {radius * std::cos(angle), radius * std::sin(angle), float(i % 5)};
}

void LoadEntries() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  KdbcWriter entries(SoundEntriesRec::kColumnKinds);
  for (uint32_t id = 1; id <= kIds; ++id) {
    entries.Row().I32(int32_t(id)).I32(0).Str("");
    for (uint32_t f = 0; f < 10; ++f) entries.Str(f == 0 ? "Tone.wav" : "");
    for (uint32_t f = 0; f < 10; ++f) entries.I32(f == 0 ? 1 : 0);
    entries.Str("Sound").F32(1.0f).U32(SOUNDDEF_EMITTER).F32(2.0f).F32(10.0f).I32(0);
  }
  const KdbcWriter::Bytes bytes = entries.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  g_soundEntriesDB.LoadFrom(&file);
}

void BM_SoundDoodadOnIdle(benchmark::State& state) {
  OsSoundTestInstall();
  SClockSetSource(Clock);
  OsSoundInitialize(GetInt, GetFloat, GetString);
  LoadEntries();
  SoundDefinitionsLoad();
  OsSoundSetListener({0, 0, 0}, nullptr, {1, 0, 0}, {0, 0, 1});
  std::vector<uint32_t> handles;
  // One id at a time, each loop suspended by its cutoff before the next starts, so
  // that the category's channel limit refuses none of them.
  for (uint32_t i = 0; i < kIds; ++i) {
    for (uint32_t p = 0; p < kPositions; ++p) handles.push_back(SoundDoodadAddEmitter(int32_t(i + 1), Place(i, p)));
    SoundDoodadOnIdle(nullptr, nullptr);
    OsSoundUpdate();
  }
  for (uint32_t i = 0; i < kIds; ++i)
    if ((SoundDoodadGetSoundId(handles[i * kPositions]) > 0) != (i < kLoops)) state.SkipWithError("unexpected loops");
  for (auto _ : state) benchmark::DoNotOptimize(SoundDoodadOnIdle(nullptr, nullptr));
  SoundDoodadShutdown();
  for (uint32_t h : handles) SoundDoodadRemoveEmitter(h);
  SoundDefinitionsDestroy();
  OsSoundShutdown();
  SClockSetSource(nullptr);
}
BENCHMARK(BM_SoundDoodadOnIdle);

// The nearest used position of every id with a loop, on plain arrays.
void BM_NearestPointLoop(benchmark::State& state) {
  std::vector<C3Vector> positions(kIds * kPositions);
  std::vector<uint8_t> used(kIds * kPositions, 1);
  for (uint32_t i = 0; i < kIds; ++i)
    for (uint32_t p = 0; p < kPositions; ++p) positions[i * kPositions + p] = Place(i, p);
  const C3Vector listener = {0, 0, 0};
  for (auto _ : state) {
    for (uint32_t i = 0; i < kLoops; ++i) {
      int32_t nearest = -1;
      float best = 0.0f;
      for (uint32_t p = 0; p < kPositions; ++p) {
        const uint32_t k = i * kPositions + p;
        if (!used[k]) continue;
        const float x = positions[k].x - listener.x, y = positions[k].y - listener.y, z = positions[k].z - listener.z;
        const float d = x * x + y * y + z * z;
        if (nearest < 0 || d < best) {
          nearest = int32_t(p);
          best = d;
        }
      }
      benchmark::DoNotOptimize(nearest);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_NearestPointLoop);

BENCH_COMPARE(BM_SoundDoodadOnIdle, BM_NearestPointLoop);

}  // namespace
