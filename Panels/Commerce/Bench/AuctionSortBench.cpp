// The auction window's sort of a full page: 50 browse entries of 10 cached items on
// the seven-key chain (level, quality, bid, duration, buyout, status, name), against
// std::sort of the same 50 entries on one integer key (the bid).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "AuctionHouseInternal.h"
#include "BenchCompare.h"
#include "DBCacheInstances.h"
#include "DBServerRecords.h"
#include "SStr.h"

namespace {

const uint32_t kAuctions = MAX_AUCTION_LIST_RESULTS;
const uint32_t kItems = 10;

char s_names[kItems][32];

// A browse page: entries spread over the keys so every one of them decides some pairs.
void FillPage(AUCTIONLIST* list) {
  static const AUCTIONSORT kChain[AUCTION_NUM_SORT_KEYS] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};
  std::memcpy(list->chain, kChain, sizeof(kChain));
  for (uint32_t i = 0; i < kAuctions; ++i) {
    AUCTIONENTRY& e = list->pool[i];
    e = AUCTIONENTRY{};
    e.auctionId = i + 1;
    e.itemEntry = 6400 + (i * 7) % kItems;
    e.bid = (i * 37) % 13 * 100;
    e.endTime = 1000 + (i * 53) % 17 * 1000;
    e.buyout = (i * 11) % 5 * 1000;
    e.highBidder = i % 3 ? 0x99 : 0;
    list->entries[i] = &e;
  }
  list->count = kAuctions;
}

// The item records the keys read (no world: no player holds a bid).
void StartWorld() {
  static bool s_started = false;
  if (s_started) return;
  s_started = true;
  for (uint32_t i = 0; i < kItems; ++i) {
    ItemStats_C record;
    std::memset(static_cast<void*>(&record), 0, sizeof(record));
    SStrPrintf(s_names[i], sizeof(s_names[i]), "Auction item %u", (i * 3) % kItems);
    record.m_name[0] = s_names[i];
    record.m_values[1] = i % 4;
    record.m_values[8] = 10 + i % 3;
    g_itemCache.AddRecord(&record, int32_t(6400 + i));
  }
}

void BM_AuctionSortChain50(benchmark::State& state) {
  StartWorld();
  static AUCTIONLIST list;
  FillPage(&list);
  AUCTIONENTRY* unsorted[kAuctions];
  std::memcpy(unsorted, list.entries, sizeof(unsorted));
  for (auto _ : state) {
    std::memcpy(list.entries, unsorted, sizeof(unsorted));
    AuctionSortList(&list);
    benchmark::DoNotOptimize(list.entries);
  }
}
BENCHMARK(BM_AuctionSortChain50);

void BM_OneKeySortReference(benchmark::State& state) {
  static AUCTIONLIST list;
  FillPage(&list);
  AUCTIONENTRY* unsorted[kAuctions];
  std::memcpy(unsorted, list.entries, sizeof(unsorted));
  for (auto _ : state) {
    AUCTIONENTRY* entries[kAuctions];
    std::memcpy(entries, unsorted, sizeof(unsorted));
    std::sort(entries, entries + kAuctions,
              [](const AUCTIONENTRY* a, const AUCTIONENTRY* b) { return a->bid < b->bid; });
    benchmark::DoNotOptimize(entries);
  }
}
BENCHMARK(BM_OneKeySortReference);

}  // namespace

BENCH_COMPARE(BM_AuctionSortChain50, BM_OneKeySortReference);
