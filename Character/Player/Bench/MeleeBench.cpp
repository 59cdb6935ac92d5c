// SMSG_ATTACKERSTATEUPDATE with 200 units in range of the active player, through the
// message layer and to the handler directly, each swing held on its attacker and
// landed on its victim when the attacker's next swing arrives, with its combat-log
// line, against the plain version of the same work.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "Base/CDataStore.h"
#include "BenchCompare.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "GameUITarget.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "ScriptEvents.h"
#include "UnitCombat.h"
#include "UnitMovement.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 7;
const uint64_t kUnit = 0xF130000000000000ull;
const uint32_t kUnits = 200;
const uint32_t kMessages = 400;

const char kStrings[] = "COMBATHITOTHEROTHER = '%s hits %s for %d.' ";

int32_t Dropped(CDataStore*) { return 1; }

struct World {
  NetClient client;
  World() {
    objtest::EnterWorld(&client);
    ObjectClientSetHooks(nullptr);
    FrameScript_Initialize();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    FrameScript_ExecuteText(kStrings, "strings");
    static GAMEUIWORLDHOOKS world = {};
    GameUIWorldSetHooks(&world);
    static const GAMEUINETDOUBLE net = {Dropped, [](NETMESSAGE, MESSAGE_HANDLER, void*) {}, [](NETMESSAGE) {}};
    GameUINetDoubleSet(&net);
    Move here;
    objtest::DispatchUpdate(&client, {Create(kPlayer, 4, here, {{UNIT_FIELD_HEALTH, 100}}, 0x1)});
    UnitSetActiveMover(kPlayer);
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
    UnitClearActiveMover();
    objtest::LeaveWorld();
    GameUINetDoubleSet(nullptr);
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

// Reference: the plain version of the same work. The same fields read from the same
// bytes; both sides found in a hash table of units (name, position, health); the
// attacker's held swing landed on its victim and the new one held; the pair
// range-checked against the player; the line's text found by its token in a hash
// table of strings and formatted with snprintf into a ring of chat lines.
struct Swing {
  uint64_t attacker, victim;
  uint32_t hitInfo, state;
  int32_t damage;
  float parts[5];
};

struct PlainUnit {
  std::string name;
  float x, y;
  int32_t health;
  Swing pending;
  bool holding;
};

struct Plain {
  std::unordered_map<uint64_t, PlainUnit> units;
  std::unordered_map<std::string, std::string> strings;
  std::vector<std::array<char, 512>> chat = std::vector<std::array<char, 512>>(64);
  uint32_t next = 0;

  Plain() {
    for (uint32_t k = 0; k < kUnits; ++k)
      units[kUnit + k] = {"Unknown Being", float(k % 20), float(k / 20), 1000, {}, false};
    strings["COMBATHITOTHEROTHER"] = "%s hits %s for %d.";
  }
  PlainUnit* Find(uint64_t guid) {
    auto it = units.find(guid);
    return it == units.end() ? nullptr : &it->second;
  }
  static bool Near(const PlainUnit& u) { return u.x * u.x + u.y * u.y < 30.0f * 30.0f; }

  void OnSwing(const Swing& s) {
    PlainUnit* attacker = Find(s.attacker);
    PlainUnit* victim = Find(s.victim);
    if (attacker) {
      if (attacker->holding)
        if (PlainUnit* earlier = Find(attacker->pending.victim)) earlier->health -= attacker->pending.damage;
      attacker->pending = s;
      attacker->holding = true;
    } else if (victim) {
      victim->health -= s.damage;
    }
    if (!attacker || !victim || !(Near(*attacker) || Near(*victim))) return;
    char token[64];
    snprintf(token, sizeof(token), "%s%s", "COMBATHIT", "OTHEROTHER");
    auto it = strings.find(token);
    if (it != strings.end())
      snprintf(chat[next++ % chat.size()].data(), 512, it->second.c_str(), attacker->name.c_str(), victim->name.c_str(),
               s.damage);
  }
};

void BM_ReferenceReadSwings(benchmark::State& state) {
  std::vector<Bytes> messages;
  for (uint32_t m = 0; m < kMessages; ++m) messages.push_back(SwingMessage(m));
  Plain plain;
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
    plain.OnSwing(s);
    benchmark::DoNotOptimize(plain.chat.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_ReferenceReadSwings);
BENCH_COMPARE(BM_AttackerStateUpdate, BM_ReferenceReadSwings);
BENCH_COMPARE(BM_AttackerStateHandler, BM_ReferenceReadSwings);

}  // namespace
