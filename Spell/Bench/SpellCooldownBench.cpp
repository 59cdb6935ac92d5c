// A cooldown query over a table of 100 entries (the queried spell's last), against
// a plain scan of the same 100 entries in a std::vector, in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchCompare.h"
#include "Os/OsTime.h"
#include "SpellCooldowns.h"
#include "SpellTestTables.h"

namespace {

// Both benchmarks hold this many entries, so their times compare the lookup and not the table
// size.
const uint32_t kEntries = 100;
const uint32_t kOtherSpell = 1000;

// The history is global, so it is emptied before the run and again after it. Entries left behind
// would change what a later query has to walk.
void BM_SpellCooldownQuery(benchmark::State& state) {
  SpellTestLoadTables();
  SpellClearAllHistory();
  uint32_t now = OsGetTickCount();
  // The bound i + 1 < kEntries gives 99 fillers, spells 1000 to 1098 with categories 20 to 118,
  // and leaves the hundredth place to the queried spell.
  for (uint32_t i = 0; i + 1 < kEntries; ++i)
    SpellHistoryAdd(SPELLHISTORY_PLAYER, kOtherSpell + i, 0, now, 60000, 20 + i, now, 60000, false, 0, 0);
  SpellHistoryAdd(SPELLHISTORY_PLAYER, TEST_PLAIN, 0, now, 60000, 0, now, 0, false, 0, 0);
  uint32_t duration = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SpellGetCooldown(TEST_PLAIN, false, &duration, nullptr, nullptr));
    benchmark::DoNotOptimize(duration);
  }
  SpellClearAllHistory();
}
BENCHMARK(BM_SpellCooldownQuery);

struct PLAINENTRY {
  uint32_t spell, start, duration, category, categoryStart, categoryDuration;
};

void BM_VectorScan(benchmark::State& state) {
  uint32_t now = OsGetTickCount();
  std::vector<PLAINENTRY> entries;
  for (uint32_t i = 0; i + 1 < kEntries; ++i) entries.push_back({kOtherSpell + i, now, 60000, 20 + i, now, 60000});
  entries.push_back({TEST_PLAIN, now, 60000, 0, now, 0});
  uint32_t spell = TEST_PLAIN;
  for (auto _ : state) {
    // Makes the compiler treat the spell as unknown in each iteration, so the comparison in the
    // loop cannot be folded away.
    benchmark::DoNotOptimize(spell);
    uint32_t clock = OsGetTickCount();
    uint32_t best = clock, duration = 0;
    for (const PLAINENTRY& e : entries) {
      uint32_t end = e.start + e.duration;
      // The signed difference survives a wrap of the tick count: with best 0xFFFFFFF0 and end 0x10
      // it is 32, so end counts as later.
      if (e.spell == spell && int32_t(end - best) >= 0) {
        best = end;
        duration = e.duration;
      }
      end = e.categoryStart + e.categoryDuration;
      if (e.category == 0 && e.categoryDuration && int32_t(end - best) >= 0) {
        best = end;
        duration = e.categoryDuration;
      }
    }
    benchmark::DoNotOptimize(duration);
  }
}
BENCHMARK(BM_VectorScan);
BENCH_COMPARE(BM_SpellCooldownQuery, BM_VectorScan);

}  // namespace
