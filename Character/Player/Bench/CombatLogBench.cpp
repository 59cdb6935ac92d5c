// SMSG_PERIODICAURALOG and SMSG_SPELLLOGEXECUTE among 200 units near the active
// player, through the message layer, each entry range-checked and written as its
// combat-log line (periodic lines on), against a plain loop that reads the same
// fields from the same bytes into records kept per unit.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "BenchCompare.h"
#include "ClientDBRead.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "GameUITarget.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerSpellLog.h"
#include "ScriptEvents.h"
#include "TestClientDB.h"
#include "UnitCombat.h"
#include "UnitMovement.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 7;
const uint64_t kUnit = 0xF130000000000000ull;
const uint32_t kUnits = 200;
const uint32_t kMessages = 400;
const uint32_t kSpell = 300;

const char kStrings[] =
    "PERIODICAURADAMAGEOTHEROTHER = '%s suffers %d %s damage from %s\\'s %s.' "
    "HEALEDOTHEROTHER = '%s\\'s %s heals %s for %d.' ";

template <class T>
void Load(KelClientDB<T>* table, dbtest::KdbcWriter& w) {
  dbtest::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  if (!table->IsLoaded()) table->LoadFrom(&file);
}

// A row with the given integer columns and one text column; every other value 0.
void Row(dbtest::KdbcWriter& w, uint32_t id, size_t textColumn, const char* text) {
  w.Row();
  for (size_t c = 0; c < w.Kinds().size(); ++c) {
    if (w.Kinds()[c] == 's')
      w.Str(c == textColumn ? text : "");
    else
      w.I32(c == 0 ? int32_t(id) : 0);
  }
}

int32_t Dropped(CDataStore*) { return 1; }
uint64_t ActivePlayer() { return ClntObjMgrGetActivePlayer(); }

struct World {
  NetClient client;
  World() {
    objtest::EnterWorld(&client);
    ObjectClientSetHooks(nullptr);
    FrameScript_Initialize();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    FrameScript_ExecuteText(kStrings, "strings");
    dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
    Row(spells, kSpell, 111, "Sample Bolt");
    Load(&g_spellDB, spells);
    dbtest::KdbcWriter schools(ResistancesRec::kColumnKinds);
    Row(schools, 2, 3, "Fire");
    Load(&g_resistancesDB, schools);
    static GAMEUIWORLDHOOKS world = {};
    world.activePlayer = ActivePlayer;
    GameUIWorldSetHooks(&world);
    static const GAMEUINETHOOKS net = {Dropped, [](NETMESSAGE, MESSAGE_HANDLER, void*) {}, [](NETMESSAGE) {}};
    GameUINetSetHooks(&net);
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
    NetClientSetMessageHandler(&client, SMSG_SPELLLOGEXECUTE, PlayerOnSpellLogExecute, nullptr);
    CVar_Set(CVar_Lookup("CombatLogPeriodicSpells"), "1", true, false, false);
  }
  ~World() {
    NetClientClearMessageHandler(&client, SMSG_SPELLLOGEXECUTE);
    UnitCombatShutdown();
    GameUITargetReset();
    UnitClearActiveMover();
    objtest::LeaveWorld();
    GameUINetSetHooks(nullptr);
    GameUIWorldSetHooks(nullptr);
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
  }
};

// Message m: unit m's aura ticks on its neighbour, fire damage then a heal.
Bytes PeriodicMessage(uint32_t m) {
  Bytes b;
  b.u64(kUnit + (m + 1) % kUnits).u64(kUnit + m % kUnits).u32(kSpell).u32(2);
  b.u32(3).u32(12).u32(2).u32(0);
  b.u32(8).u32(5);
  return Message(SMSG_PERIODICAURALOG, b);
}

// Message m: unit m's spell heals its two neighbours.
Bytes ExecuteMessage(uint32_t m) {
  Bytes b;
  b.u64(kUnit + m % kUnits).u32(kSpell).u32(1).u32(10).u32(2);
  b.u64(kUnit + (m + 1) % kUnits).u32(7).u64(kUnit + (m + 2) % kUnits).u32(9);
  return Message(SMSG_SPELLLOGEXECUTE, b);
}

void Run(benchmark::State& state, Bytes (*make)(uint32_t)) {
  World world;
  std::vector<Bytes> messages;
  for (uint32_t m = 0; m < kMessages; ++m) messages.push_back(make(m));
  uint32_t i = 0;
  for (auto _ : state) objtest::Dispatch(&world.client, messages[i++ % kMessages]);
  state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_PeriodicAuraLog(benchmark::State& state) { Run(state, PeriodicMessage); }
BENCHMARK(BM_PeriodicAuraLog);

void BM_SpellLogExecute(benchmark::State& state) { Run(state, ExecuteMessage); }
BENCHMARK(BM_SpellLogExecute);

// Reference: the same fields read from the same bytes into a record per unit.
struct Entry {
  uint64_t source, target;
  uint32_t spell, kind;
  int32_t amount;
};

void BM_ReferenceReadLogs(benchmark::State& state, Bytes (*make)(uint32_t), uint32_t head) {
  std::vector<Bytes> messages;
  for (uint32_t m = 0; m < kMessages; ++m) messages.push_back(make(m));
  std::vector<Entry> last(kUnits);
  uint32_t i = 0;
  for (auto _ : state) {
    const Bytes& message = messages[i++ % kMessages];
    const uint8_t* p = message.b.data() + 2;
    const uint8_t* end = message.b.data() + message.b.size();
    Entry e = {};
    memcpy(&e.target, p, 8);
    memcpy(&e.spell, p + 8, 4);
    for (const uint8_t* q = p + head; q + 12 <= end; q += 12) {
      memcpy(&e.source, q, 8);
      memcpy(&e.amount, q + 8, 4);
      last[(e.source - kUnit) % kUnits] = e;
    }
    benchmark::DoNotOptimize(last.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_ReferenceReadPeriodic(benchmark::State& state) { BM_ReferenceReadLogs(state, PeriodicMessage, 24); }
BENCHMARK(BM_ReferenceReadPeriodic);
void BM_ReferenceReadExecute(benchmark::State& state) { BM_ReferenceReadLogs(state, ExecuteMessage, 20); }
BENCHMARK(BM_ReferenceReadExecute);
BENCH_COMPARE(BM_PeriodicAuraLog, BM_ReferenceReadPeriodic);
BENCH_COMPARE(BM_SpellLogExecute, BM_ReferenceReadExecute);

}  // namespace
