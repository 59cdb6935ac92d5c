// The quest log's rebuild as the field changes cause it: 20 quests in the player's
// 20 slots, their records cached, under five zone headers, headers sorted and the
// rows sorted by header, level and title; against sorting the same 20 rows by level
// and title in a plain array (what any list window must do at least).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "BenchCompare.h"
#include "DBCacheInstances.h"
#include "DBQuestRecord.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "Net/NetClient.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "QuestLog.h"
#include "SStr.h"
#include "ScriptEvents.h"
#include "UnitTestTables.h"
#include "UpdateBuilder.h"

namespace {

const uint64_t kPlayer = 0x42;
const uint32_t kQuests = 20;

struct ROW {
  int32_t level;
  char title[32];
};

NetClient s_client;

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
                               {UNIT_FIELD_BYTES_0, 1}};
  // The player words follow the object's 6 and the unit's 158.
  for (uint32_t i = 0; i < kQuests; ++i) fields[164 + PLAYER_QUEST_LOG_1_1 + 3 * i] = 100 + i;
  testupdate::Move move;
  move.z = 1;
  objtest::DispatchUpdate(&s_client, {testupdate::Create(kPlayer, 4, move, fields, 0x1)});
  for (uint32_t i = 0; i < kQuests; ++i) {
    QuestCache record;
    record.m_questId = int32_t(100 + i);
    record.m_sort = int32_t(1 + i % 5);
    record.m_value2 = int32_t((i * 7) % 11);
    SStrPrintf(record.m_title, sizeof(record.m_title), "Quest number %u", (i * 13) % kQuests);
    g_questCache.AddRecord(&record, record.m_questId);
  }
}

void BM_QuestLogRebuild20(benchmark::State& state) {
  StartWorld();
  if (!ClntObjMgrGetActivePlayerObjectChecked()) state.SkipWithError("no active player");
  for (auto _ : state) QuestLogRebuild(1);
}
BENCHMARK(BM_QuestLogRebuild20);

void BM_PlainSortReference(benchmark::State& state) {
  ROW rows[kQuests];
  for (uint32_t i = 0; i < kQuests; ++i) {
    rows[i].level = int32_t((i * 7) % 11);
    snprintf(rows[i].title, sizeof(rows[i].title), "Quest number %u", (i * 13) % kQuests);
  }
  for (auto _ : state) {
    ROW copy[kQuests];
    std::memcpy(copy, rows, sizeof(rows));
    std::sort(copy, copy + kQuests, [](const ROW& a, const ROW& b) {
      return a.level != b.level ? a.level < b.level : SStrCmpI(a.title, b.title) < 0;
    });
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_PlainSortReference);

}  // namespace

BENCH_COMPARE(BM_QuestLogRebuild20, BM_PlainSortReference);
