// The guild roster's sort as the roster window causes it: 500 members (half of them
// offline) re-sorted on the seven-key chain each time a column is chosen, against
// std::sort of the same 500 records on their level alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Base/CDataStore.h"
#include "BenchCompare.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GuildInfo.h"
#include "Net/Opcodes.h"
#include "ScriptEvents.h"
#include "TestConsole.h"

namespace {

const uint32_t kMembers = 500;

uint32_t Scramble(uint32_t i) { return (i * 2654435761u) >> 7; }

void LoadRoster() {
  static bool s_loaded = false;
  if (s_loaded) return;
  s_loaded = true;
  ConsoleTestPrefPath();  // the OS layer's roots the interpreter needs
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  CDataStore msg;
  msg.Put32(kMembers).PutString("").Put32(6u);
  for (uint32_t r = 0; r < 6; ++r) msg.Put32(r);
  for (uint32_t i = 0; i < kMembers; ++i) {
    char name[16];
    std::snprintf(name, sizeof(name), "M%05u", Scramble(i) % 100000u);
    bool online = i % 2 == 0;
    msg.Put64(uint64_t(i + 1)).Put8(uint8_t(online)).PutString(name).Put32(Scramble(i) % 6);
    msg.Put8(uint8_t(1 + Scramble(i + 7) % 60)).Put8(uint8_t(1 + i % 9)).Put32(12u);
    if (online)
      msg.Put8(uint8_t(i % 3));
    else
      msg.PutFloat(float(Scramble(i) % 1000) / 7.0f);
    msg.PutString("").PutString("");
  }
  msg.Finalize();
  GuildInfoOnRoster(nullptr, SMSG_GUILD_ROSTER, 0, &msg);
  GuildInfoSetShowOffline(true);
}

void BM_GuildRosterSort500(benchmark::State& state) {
  LoadRoster();
  if (GuildInfoVisibleCount() != kMembers) state.SkipWithError("the roster did not load");
  for (auto _ : state) {
    GuildInfoSortBy(GUILDSORT_LEVEL);  // each call reverses the level and re-sorts
    benchmark::DoNotOptimize(GuildInfoMember(0));
  }
}
BENCHMARK(BM_GuildRosterSort500);

void BM_OneKeySortReference(benchmark::State& state) {
  struct ROW {
    uint32_t level;
    char name[48];
  };
  std::vector<ROW> rows(kMembers);
  for (uint32_t i = 0; i < kMembers; ++i) rows[i].level = 1 + Scramble(i + 7) % 60;
  std::vector<const ROW*> order(kMembers);
  bool up = true;
  for (auto _ : state) {
    for (uint32_t i = 0; i < kMembers; ++i) order[i] = &rows[i];
    up = !up;
    std::sort(order.begin(), order.end(),
              [up](const ROW* a, const ROW* b) { return up ? a->level < b->level : a->level > b->level; });
    benchmark::DoNotOptimize(order[0]);
  }
}
BENCHMARK(BM_OneKeySortReference);

BENCH_COMPARE(BM_GuildRosterSort500, BM_OneKeySortReference);

}  // namespace
