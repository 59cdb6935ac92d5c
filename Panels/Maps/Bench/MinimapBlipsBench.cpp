// The minimap's blip refresh beside its reference in the same run: 1,000 mirrored
// creatures the player tracks, all within the radius, sorted into the blip lists
// (the object walk, the field reads, the building test, the frame position); against
// the plain version of the same work: a walk over 1,000 separately allocated objects
// reading the same fields, the same tests and the frame position, each blip appended
// to its kind's list. Without a device the paint draws nothing, so the refresh is what
// is measured.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "BenchCompare.h"
#include "CSimpleTop.h"
#include "MinimapFrame.h"
#include "MinimapFrameBlips.h"
#include "Net/NetClient.h"
#include "ObjectFields.h"
#include "ObjectTestUtil.h"
#include "UnitTestTables.h"

using namespace testupdate;

namespace {

const uint32_t kObjects = 1000;
const uint64_t kPlayer = 7;
const uint64_t kFirst = 0xF130000000000100ull;
const uint32_t kTracked = 0x2;

float X(uint32_t i) { return float(i % 40) * 2.5f - 50.0f; }
float Y(uint32_t i) { return float(i / 40) * 2.5f - 30.0f; }

void BM_BlipRefresh(benchmark::State& state) {
  UnitTestLoadTables();
  NetClient client;
  objtest::EnterWorld(&client);
  Move self;
  objtest::DispatchUpdate(&client, {Create(kPlayer, 4, self, {{UNIT_FIELD_HEALTH, 10}}, 0x1)});
  std::vector<Bytes> blocks;
  for (uint32_t i = 0; i < kObjects; ++i) {
    Move m;
    m.x = X(i);
    m.y = Y(i);
    blocks.push_back(Create(kFirst + i, 3, m, {{UNIT_FIELD_HEALTH, 10}, {UNIT_DYNAMIC_FLAGS, kTracked}}));
  }
  objtest::DispatchUpdate(&client, blocks);
  CSimpleTop* top = new CSimpleTop;
  CGMinimapFrame* frame = new CGMinimapFrame(nullptr);
  uint32_t tick = 1;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    MinimapFrameRefreshBlips(frame, true, tick++);
    MinimapFrameRenderBlips();
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  if (MinimapFrameBlipList(MINIMAPBLIP_TRACKED).Count() != kObjects)
    state.SkipWithError("not every tracked creature became a blip");
  MinimapFrameClearBlips();
  delete frame;
  delete top;
  objtest::LeaveWorld();
}

// The plain version's object: the fields the refresh reads, in one allocation.
struct PlainObject {
  uint64_t guid;
  uint32_t typeMask;
  NQuorrel::C3Vector position;
  uint64_t charmedBy, summonedBy;
  uint32_t health, bytes1, dynamicFlags, questGiverStatus, creatureType;
  void* entity;
};

struct PlainBlip {
  uint64_t guid;
  float x, y;
  uint8_t elsewhere;
};

void BM_PlainBlipRefresh(benchmark::State& state) {
  std::vector<PlainObject*> objects;
  for (uint32_t i = 0; i < kObjects; ++i)
    objects.push_back(
        new PlainObject{kFirst + i, 0x9, NQuorrel::C3Vector(X(i), Y(i), 0.0f), 0, 0, 10, 0, kTracked, 0, 0, nullptr});
  std::vector<PlainBlip> blips[5];
  const uint32_t trackedTypes = 0;
  const NQuorrel::C3Vector at;
  const float radius = 133.33333f;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (std::vector<PlainBlip>& list : blips) list.clear();
    for (const PlainObject* o : objects) {
      if (o->guid == kPlayer) continue;
      const NQuorrel::C3Vector d = o->position - at;
      if (!(d.x * d.x + d.y * d.y + d.z * d.z <= radius * radius)) continue;
      if (o->typeMask != 0x9) continue;
      const uint64_t controller = o->charmedBy ? o->charmedBy : o->summonedBy;
      uint32_t kind;
      if (controller == kPlayer) {
        kind = MINIMAPBLIP_PET;
      } else {
        if (o->health < 1 || ((o->bytes1 >> 24) & 0x04)) continue;
        bool tracked = (o->dynamicFlags & kTracked) ||
                       (o->creatureType && o->creatureType <= 32 && (trackedTypes >> (o->creatureType - 1) & 1));
        if (o->questGiverStatus == 5)
          kind = MINIMAPBLIP_QUEST;
        else if (tracked)
          kind = MINIMAPBLIP_TRACKED;
        else
          continue;
      }
      if (o->entity) continue;  // the building test: outside, like the player
      const NQuorrel::C2Vector p = MinimapWorldToFrame(o->position.x, o->position.y, at.x, at.y, radius, 1.0f);
      blips[kind].push_back({o->guid, p.x, p.y, 0});
    }
    benchmark::DoNotOptimize(blips[MINIMAPBLIP_TRACKED].data());
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  if (blips[MINIMAPBLIP_TRACKED].size() != kObjects) state.SkipWithError("not every object became a blip");
  for (PlainObject* o : objects) delete o;
}

}  // namespace

BENCHMARK(BM_BlipRefresh)->UseManualTime();
BENCHMARK(BM_PlainBlipRefresh)->UseManualTime();
BENCH_COMPARE(BM_BlipRefresh, BM_PlainBlipRefresh);
