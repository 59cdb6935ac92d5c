// SMSG_ATTACKERSTATEUPDATE with 200 units in range, through the message layer and
// to the handler directly, each swing held on its attacker and landed on its victim
// when the attacker's next swing arrives (with its combat-log line), against a plain
// loop that reads the same fields from the same bytes into records kept per unit.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Base/CDataStore.h"
#include "BenchCompare.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "GameUITarget.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "ScriptEvents.h"
#include "UnitCombat.h"

using namespace testupdate;

namespace {

const uint64_t kUnit = 0xF130000000000000ull;
const uint32_t kUnits = 200;
const uint32_t kMessages = 400;

uint64_t NoPlayer() { return 0; }
int32_t Dropped(CDataStore*) { return 1; }

struct World {
  NetClient client;
  World() {
    objtest::EnterWorld(&client);
    ObjectClientSetHooks(nullptr);
    FrameScript_Initialize();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    static GAMEUIWORLDHOOKS world = {};
    world.activePlayer = NoPlayer;
    GameUIWorldSetHooks(&world);
    static const GAMEUINETHOOKS net = {Dropped, [](NETMESSAGE, MESSAGE_HANDLER, void*) {}, [](NETMESSAGE) {}};
    GameUINetSetHooks(&net);
    for (uint32_t i = 0; i < kUnits; i += 50) {
      std::vector<Bytes> blocks;
      for (uint32_t k = i; k < i + 50; ++k) {
        Move move;
        move.x = float(k % 20);
        move.y = float(k / 20);
        blocks.push_back(Create(kUnit + k, 3, move, {{UNIT_FIELD_HEALTH, 1000}, {UNIT_FIELD_MAXHEALTH, 1000}}));
      }
      objtest::DispatchUpdate(&client, blocks, false);
    }
    UnitCombatInitialize();
  }
  ~World() {
    UnitCombatShutdown();
    GameUITargetReset();
    objtest::LeaveWorld();
    GameUINetSetHooks(nullptr);
    GameUIWorldSetHooks(nullptr);
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
  }
};

// Message m: unit m hits its neighbour with two damage parts.
Bytes SwingMessage(uint32_t m) {
  uint64_t attacker = kUnit + m % kUnits, victim = kUnit + (m + 1) % kUnits;
  Bytes b;
  b.u32(0x2).u64(attacker).u64(victim).u32(7).u8(2);
  b.u32(0).f32(5).u32(5).u32(0);
  b.u32(2).f32(2).u32(2).u32(0);
  b.u32(1).u32(0).u32(0).u32(0).u32(0);
  return Message(328, b);
}

void BM_AttackerStateUpdate(benchmark::State& state) {
  World world;
  std::vector<Bytes> messages;
  for (uint32_t m = 0; m < kMessages; ++m) messages.push_back(SwingMessage(m));
  uint32_t i = 0;
  for (auto _ : state) objtest::Dispatch(&world.client, messages[i++ % kMessages]);
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_AttackerStateUpdate);

// The handler alone, without the message layer's dispatch and its activity clock.
void BM_AttackerStateHandler(benchmark::State& state) {
  World world;
  std::vector<Bytes> messages;
  for (uint32_t m = 0; m < kMessages; ++m) messages.push_back(SwingMessage(m));
  uint32_t i = 0;
  for (auto _ : state) {
    Bytes& message = messages[i++ % kMessages];
    CDataStore msg;
    msg.m_data = message.b.data() + 2;
    msg.m_alloc = CDataStore::BORROWED;
    msg.m_size = uint32_t(message.b.size() - 2);
    msg.m_read = 0;
    UnitCombatOnMessage(nullptr, SMSG_ATTACKERSTATEUPDATE, 0, &msg);
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_AttackerStateHandler);

// Reference: the same fields read from the same bytes into a record per attacker.
struct Swing {
  uint64_t attacker, victim;
  uint32_t hitInfo, state;
  int32_t damage;
  float parts[5];
};

void BM_ReferenceReadSwings(benchmark::State& state) {
  std::vector<Bytes> messages;
  for (uint32_t m = 0; m < kMessages; ++m) messages.push_back(SwingMessage(m));
  std::vector<Swing> pending(kUnits);
  uint32_t i = 0;
  for (auto _ : state) {
    const uint8_t* p = messages[i++ % kMessages].b.data() + 2;
    Swing s = {};
    memcpy(&s.hitInfo, p, 4);
    memcpy(&s.attacker, p + 4, 8);
    memcpy(&s.victim, p + 12, 8);
    memcpy(&s.damage, p + 20, 4);
    uint8_t count = p[24];
    const uint8_t* part = p + 25;
    for (uint32_t k = 0; k < count && k < 5; ++k, part += 16) memcpy(&s.parts[k], part + 4, 4);
    memcpy(&s.state, part, 4);
    pending[(s.attacker - kUnit) % kUnits] = s;
    benchmark::DoNotOptimize(pending.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_ReferenceReadSwings);
BENCH_COMPARE(BM_AttackerStateUpdate, BM_ReferenceReadSwings);
BENCH_COMPARE(BM_AttackerStateHandler, BM_ReferenceReadSwings);

}  // namespace
