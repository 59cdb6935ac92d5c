// The trainer's re-judging of 100 services (a trade-skill trainer of the player's
// own, so no NPC is needed): every service's effects, skills and requirements
// judged, the header counters rebuilt, the entries filtered and sorted; against a
// plain loop that looks up the same 100 spells, tests their three effects against
// a known-spell set and sorts them by name.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <set>
#include <vector>

#include "BenchCompare.h"
#include "ClassTrainerFrame.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "Net/NetClient.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerMerchant.h"
#include "SStr.h"
#include "ScriptEvents.h"
#include "UnitTestTables.h"
#include "UpdateBuilder.h"

namespace {

const uint64_t kPlayer = 0x42;
const uint32_t kServices = 100;
// The sample tables' services and what they teach.
const uint32_t kSpells[] = {6501, 6502, 6503, 6504, 6505, 6506, 6508, 6510, 6512};

NetClient s_client;
// The ids are kept outside StartWorld because the plain loop looks up the same ones.
std::vector<uint32_t> s_spells;

// Both benchmarks call this, and the library may enter a benchmark function several times; without
// the flag a second run would append another 100 ids to s_spells.
void StartWorld() {
  static bool s_started = false;
  if (s_started) return;
  s_started = true;
  UnitTestLoadTables();
  objtest::EnterWorld(&s_client);
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  testupdate::Fields fields = {{UNIT_FIELD_HEALTH, 100},
                               {UNIT_FIELD_MAXHEALTH, 100},
                               {UNIT_FIELD_DISPLAYID, TEST_DISPLAY},
                               {UNIT_FIELD_BYTES_0, 1},
                               {UNIT_FIELD_LEVEL, 10}};
  testupdate::Move move;
  move.z = 1;
  objtest::DispatchUpdate(&s_client, {testupdate::Create(kPlayer, 4, move, fields, 0x1)});
  // Nine ids are repeated in turn to make 100: 11 full rounds and one more, so 6501 occurs 12
  // times and the others 11 times.
  for (uint32_t i = 0; i < kServices; ++i) s_spells.push_back(kSpells[i % (sizeof(kSpells) / sizeof(kSpells[0]))]);
  std::vector<uint32_t> zeros(kServices, 0), values(kServices);
  std::vector<uint8_t> states(kServices, 0), levels(kServices);
  // 37 shares no factor with 300, so the 100 values all differ and are out of order. The levels
  // run from 0 to 59, and 22 of the services ask for no more than the player's level 10.
  for (uint32_t i = 0; i < kServices; ++i) {
    values[i] = (i * 37) % 300;
    levels[i] = uint8_t(i % 60);
  }
  // The type has to be in place before the list arrives, because the list setter picks headers and
  // sort keys by it.
  ClassTrainerSetNpc(kPlayer, 2);
  TRAINERSERVICES list = {kServices,     s_spells.data(),
                          zeros.data(),  zeros.data(),
                          zeros.data(),  levels.data(),
                          zeros.data(),  values.data(),
                          zeros.data(),  {zeros.data(), zeros.data(), zeros.data()},
                          states.data(), ""};
  ClassTrainerSetServiceList(list);
}

void BM_TrainerRejudge100(benchmark::State& state) {
  StartWorld();
  // Without a player or a trainer the update returns at once and would time nothing. The 102
  // expected entries are the 100 services plus the two headers of a trade-skill trainer.
  if (!ClntObjMgrGetActivePlayerObjectChecked() || ClassTrainerGetEntryCount() != kServices + 2)
    state.SkipWithError("no trainer list");
  for (auto _ : state) ClassTrainerUpdateList();
}
BENCHMARK(BM_TrainerRejudge100);

struct ROW {
  const SpellRec* spell;
  int32_t state;
};

void BM_PlainJudgeReference(benchmark::State& state) {
  StartWorld();
  std::set<int32_t> known = {6507};
  for (auto _ : state) {
    // The rows are refilled on each pass, so this sort starts from the same order every time,
    // while the trainer's entries keep the order of the pass before.
    ROW rows[kServices];
    for (uint32_t i = 0; i < kServices; ++i) {
      const SpellRec* spell = g_spellDB.GetRecord(int32_t(s_spells[i]));
      int32_t judged = 0;
      for (uint32_t e = 0; spell && e < 3; ++e)
        if (spell->m_col56[e] == 36 && known.count(spell->m_col101[e])) judged = 2;
      rows[i] = {spell, judged};
    }
    std::sort(rows, rows + kServices,
              [](const ROW& a, const ROW& b) { return SStrCmp(a.spell->m_col111[0], b.spell->m_col111[0]) < 0; });
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_PlainJudgeReference);

}  // namespace

BENCH_COMPARE(BM_TrainerRejudge100, BM_PlainJudgeReference);
