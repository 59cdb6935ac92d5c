// Benchmarks of the object mirror, each beside a plain reference in the same run:
// applying values updates (500 units, 50 values blocks per message, 20 per-type
// handlers) against the plain version of the same work; the movement idle pass
// for 200 active movers against the same arithmetic on plain structs with each
// mover's unit found by GUID after its move; and the main
// thread's drain of queued bursts of 100 and 1,000 update messages.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "BenchCompare.h"
#include "Movement.h"
#include "Net/NetInternal.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "ObjectMirror.h"
#include "ObjectTestUtil.h"
#include "Os/OsTime.h"
#include "Services/SysMsg/SysMsg.h"

using namespace testupdate;

namespace {

const uint64_t kUnit = 0xF130000000000000ull;
const uint32_t kUnits = 500;
const uint32_t kBlocks = 50;

// 20 handlers on watched unit words (health, powers, max values, level, faction ...).
const uint32_t kWatchedWords[20] = {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 38, 122, 128, 129, 141};

int32_t Counting(uint64_t, uint32_t, uint32_t, const void*, void* param) {
  ++*static_cast<uint64_t*>(param);
  return 0;
}

// The tests' recorders off: the program's system-message callback (the error display)
// returns at once unless capturing, and a recorder would keep every line of the run.
void QuietWorld() {
  ObjectClientSetHooks(nullptr);
  SysMsgSetCallback(nullptr);
}

struct World {
  NetClient client;
  uint64_t handlerCalls = 0;
  World() {
    objtest::EnterWorld(&client);
    QuietWorld();
    for (uint32_t i = 0; i < kUnits; i += 50) {
      std::vector<Bytes> blocks;
      for (uint32_t k = i; k < i + 50; ++k) blocks.push_back(Create(kUnit + k, 3, Move(), {{20, 100}}));
      objtest::DispatchUpdate(&client, blocks, false);
    }
    for (uint32_t w : kWatchedWords) ClntObjMgrAddTypeFieldHandler(3, w * 4, 4, Counting, &handlerCalls, 0);
  }
  ~World() { objtest::LeaveWorld(); }
};

// Message m: 50 values blocks, each setting health and two powers of one unit.
Bytes ValuesMessage(uint32_t m) {
  std::vector<Bytes> blocks;
  for (uint32_t b = 0; b < kBlocks; ++b) {
    uint32_t unit = (m * kBlocks + b) % kUnits;
    blocks.push_back(Values(kUnit + unit, {{20, m + b}, {21, m}, {22, b}}));
  }
  return Message(169, Update(blocks, false));
}

void BM_ApplyValueUpdates(benchmark::State& state) {
  World world;
  std::vector<Bytes> messages;
  for (uint32_t m = 0; m < 64; ++m) messages.push_back(ValuesMessage(m));
  uint32_t i = 0;
  for (auto _ : state) objtest::Dispatch(&world.client, messages[i++ % messages.size()]);
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["handlerCalls"] = double(world.handlerCalls);
}
BENCHMARK(BM_ApplyValueUpdates);

// Reference: the plain version of the same work, in the passes the handlers need
// (they run once the whole message is applied, against the values from before it).
// First each block's unit found in a hash table of units, its mask words read, and
// each sent word stored over the old one, a watched word's old value kept first; then
// each block walked again, its unit found again, and where a handler watches a sent
// word whose value changed, the handler called through a pointer from a table by word.
struct PlainWatch {
  int32_t (*handler)(uint64_t, uint32_t, uint32_t, const void*, void*);
  void* param;
};

struct PlainFields {
  std::vector<uint32_t> fields = std::vector<uint32_t>(164);
  std::vector<uint32_t> old = std::vector<uint32_t>(164);
};

// Calls fn(guid, unit, field, the value's bytes) for each sent word of a known unit
// in every block of msg.
template <class Fn>
void PlainBlocks(const Bytes& msg, std::unordered_map<uint64_t, PlainFields>& units, Fn fn) {
  const uint8_t* p = msg.b.data() + 2 + 5;
  for (uint32_t b = 0; b < kBlocks; ++b) {
    uint64_t guid;
    memcpy(&guid, p + 1, 8);
    const uint32_t maskWords = p[9];
    const uint8_t* values = p + 10 + 4 * maskWords;
    auto it = units.find(guid);
    PlainFields* unit = it == units.end() ? nullptr : &it->second;
    for (uint32_t w = 0; w < maskWords; ++w) {
      uint32_t mask;
      memcpy(&mask, p + 10 + 4 * w, 4);
      for (; mask; mask &= mask - 1, values += 4) {
        const uint32_t field = w * 32 + uint32_t(__builtin_ctz(mask));
        if (unit && field < 164) fn(guid, *unit, field, values);
      }
    }
    p = values;
  }
}

void BM_ReferenceApplyValues(benchmark::State& state) {
  std::vector<Bytes> messages;
  for (uint32_t m = 0; m < 64; ++m) messages.push_back(ValuesMessage(m));
  std::unordered_map<uint64_t, PlainFields> units;
  for (uint32_t k = 0; k < kUnits; ++k) units[kUnit + k].fields[20] = 100;
  uint64_t calls = 0;
  std::vector<PlainWatch> watches(164, PlainWatch{nullptr, nullptr});
  for (uint32_t w : kWatchedWords) watches[w] = {Counting, &calls};
  uint32_t i = 0;
  for (auto _ : state) {
    const Bytes& msg = messages[i++ % messages.size()];
    PlainBlocks(msg, units, [&](uint64_t, PlainFields& unit, uint32_t field, const uint8_t* value) {
      if (watches[field].handler) unit.old[field] = unit.fields[field];
      memcpy(&unit.fields[field], value, 4);
    });
    PlainBlocks(msg, units, [&](uint64_t guid, PlainFields& unit, uint32_t field, const uint8_t*) {
      if (watches[field].handler && unit.old[field] != unit.fields[field])
        watches[field].handler(guid, field * 4, 4, &unit.old[field], watches[field].param);
    });
    benchmark::DoNotOptimize(calls);
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["handlerCalls"] = double(calls);
}
BENCHMARK(BM_ReferenceApplyValues);
BENCH_COMPARE(BM_ApplyValueUpdates, BM_ReferenceApplyValues);

void BM_MovementIdle200(benchmark::State& state) {
  NetClient client;
  objtest::EnterWorld(&client);
  QuietWorld();
  std::vector<Bytes> blocks;
  for (uint32_t k = 0; k < 200; ++k) {
    Move m;
    m.flags = MOVEFLAG_FORWARD | (k % 2 ? uint32_t(MOVEFLAG_TURN_LEFT) : 0u);
    m.x = float(k);
    blocks.push_back(Create(kUnit + k, 3, m, {}));
  }
  objtest::DispatchUpdate(&client, blocks, false);
  for (auto _ : state) {
    objtest::g_now += 16;
    MovementIdle();
  }
  state.counters["movers"] = double(MovementGetActiveCount());
  objtest::LeaveWorld();
}
BENCHMARK(BM_MovementIdle200)->Unit(benchmark::kMicrosecond);

struct PlainMover {
  float x, y, z, facing, anchorX, anchorY, anchorFacing, speed, turnRate;
  uint32_t timeMoved;
  bool turning;
  uint64_t guid;
};

// What the pass tells a unit after its move: its ground refreshed, and its swim check,
// which only the active mover and marked creatures go on with.
struct PlainUnit {
  int32_t groundType;
  uint32_t npcFlags;
  bool activeMover;
  float lastDepth;
};

// The movers' arithmetic, and after each move its unit found by GUID in a hash map
// for the after-move step, as the program's movers reach their units.
void BM_ReferenceMovers200(benchmark::State& state) {
  std::vector<PlainMover> movers(200);
  std::unordered_map<uint64_t, PlainUnit> units;
  for (uint32_t k = 0; k < 200; ++k) {
    movers[k] = {float(k), 0, 0, 0, float(k), 0, 0, 7.0f, 3.1415927f, 0, k % 2 == 1, kUnit + k};
    units[kUnit + k] = {0, 0, false, 0.0f};
  }
  for (auto _ : state) {
    for (PlainMover& m : movers) {
      m.timeMoved += 16;
      float s = float(m.timeMoved) * 0.001f;
      if (m.turning) {
        float w = m.turnRate * 0.75f, th = w * s, r = m.speed / w;
        m.facing = std::fmod(m.anchorFacing + w * s, 6.2831855f);
        m.x = m.anchorX + r * std::sin(th);
        m.y = m.anchorY + r * (1 - std::cos(th));
      } else {
        m.x = m.anchorX + std::cos(m.anchorFacing) * m.speed * s;
        m.y = m.anchorY + std::sin(m.anchorFacing) * m.speed * s;
      }
      auto found = units.find(m.guid);
      if (found == units.end()) continue;
      PlainUnit& unit = found->second;
      unit.groundType = -1;
      if (!unit.activeMover && !(unit.npcFlags & 0x1000)) continue;
      unit.lastDepth = 0.0f;
    }
    benchmark::DoNotOptimize(movers.data());
    benchmark::DoNotOptimize(units.size());
  }
}
BENCHMARK(BM_ReferenceMovers200)->Unit(benchmark::kMicrosecond);
BENCH_COMPARE(BM_MovementIdle200, BM_ReferenceMovers200);

// Bursts queued as the network threads would, drained by the main thread's poll.
void BM_DrainBurst(benchmark::State& state) {
  World world;
  world.client.m_netEventQueue = new NetEventQueue(&world.client);
  world.client.m_netState = NS_CONNECTED;
  // No ping falls due during the run: there is no real connection to send it on.
  world.client.m_lastPingTime = OsGetMilliseconds();
  std::vector<Bytes> messages;
  for (uint32_t m = 0; m < 64; ++m) messages.push_back(ValuesMessage(m));
  for (auto _ : state) {
    state.PauseTiming();
    for (int64_t i = 0; i < state.range(0); ++i) {
      const Bytes& msg = messages[size_t(i) % messages.size()];
      NetEventQueueAdd(world.client.m_netEventQueue, NETEVENT_MESSAGE, msg.b.data(), uint32_t(msg.b.size()));
    }
    state.ResumeTiming();
    NetClientPollEvents(&world.client);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
  world.client.m_netState = NS_UNINITIALIZED;
}
BENCHMARK(BM_DrainBurst)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
