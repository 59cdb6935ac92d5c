// The trade-skill list's rebuild after a bag change: 300 known recipes of 8 reagents
// each, the made items' records cached, 100 items in the backpack and four bags;
// against a plain nested loop counting the same reagents over the same 100 items
// (the least any craftable count needs).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "BenchCompare.h"
#include "CGItem_C.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "Net/NetClient.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerCastUI.h"
#include "ScriptEvents.h"
#include "SpellTable.h"
#include "TableRows.h"
#include "TradeSkillFrame.h"
#include "UnitSpellHooks.h"
#include "UpdateBuilder.h"

namespace {

using namespace testupdate;

const uint64_t kPlayer = 0x42;
// Index of the first of the player's own field words, counted from the start of the object; the
// slot and skill offsets further down add to it.
const uint32_t kPlayerWord = 6 + 158;
const uint32_t kClass = 1;
const int32_t kLine = 6600;
const uint32_t kRecipes = 300;
const uint32_t kReagents = 8;
const uint32_t kItems = 100;
const uint32_t kReagentKinds = 50;
const uint32_t kBags = 4;
const uint32_t kBagSlots = 21;  // 16 in the backpack, 84 in the bags
const int32_t kFirstRecipe = 10000;
const int32_t kFirstMade = 20000;
const int32_t kFirstReagent = 30000;
const int32_t kBagEntry = 29999;

NetClient s_client;

// The eight steps of 3 span at most 21, less than the 50 kinds, so a recipe never names one
// reagent twice. Recipe 10, k 2 gives (70 + 6) % 50 = 26, entry 30026.
int32_t ReagentOf(uint32_t recipe, uint32_t k) { return kFirstReagent + int32_t((recipe * 7 + k * 3) % kReagentKinds); }
// One to three pieces, never zero, so the reference loop can divide by it.
int32_t NeededOf(uint32_t recipe, uint32_t k) { return int32_t(1 + (recipe + k) % 3); }
// 100 items over 50 kinds put each kind in two stacks of 20, which is 40 pieces. Every recipe asks
// for 3 of some reagent, so each can be made 40 / 3 = 13 times.
int32_t EntryOfItem(uint32_t i) { return kFirstReagent + int32_t(i % kReagentKinds); }

void Put(Fields& fields, uint32_t word, uint64_t guid) {
  fields[word] = uint32_t(guid);
  fields[word + 1] = uint32_t(guid >> 32);
}

void LoadTables() {
  dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
  dbtest::KdbcWriter abilities(SkillLineAbilityRec::kColumnKinds);
  for (uint32_t r = 0; r < kRecipes; ++r) {
    // Keys are column numbers. The reagent entries start at column 38 and their counts at 46,
    // eight of each, with the same k tying a pair together.
    std::map<size_t, int32_t> c = {{0, kFirstRecipe + int32_t(r)}, {5, 0x20}, {56, 24}, {95, kFirstMade + int32_t(r)}};
    for (uint32_t k = 0; k < kReagents; ++k) {
      c[38 + k] = ReagentOf(r, k);
      c[46 + k] = NeededOf(r, k);
    }
    char name[32];
    // 37 shares no factor with 300, so each name occurs once and the table is not in name order:
    // row 1 is Recipe 037, row 9 is Recipe 033.
    snprintf(name, sizeof(name), "Recipe %03u", (r * 37) % kRecipes);
    tablerows::Row(spells, c, {{111, name}});
    tablerows::Row(abilities, {{0, int32_t(r + 1)},
                               {1, kLine},
                               {2, kFirstRecipe + int32_t(r)},
                               {10, int32_t(50 + r % 100)},
                               {11, int32_t(r % 60)}});
  }
  tablerows::Load(&g_spellDB, spells);
  tablerows::Load(&g_skillLineAbilityDB, abilities);
  dbtest::KdbcWriter lines(SkillLineRec::kColumnKinds);
  tablerows::Row(lines, {{0, kLine}}, {{3, "Tinkering"}});
  tablerows::Load(&g_skillLineDB, lines);
  dbtest::KdbcWriter infos(SkillRaceClassInfoRec::kColumnKinds);
  tablerows::Row(infos, {{0, 1}, {1, kLine}});
  tablerows::Load(&g_skillRaceClassInfoDB, infos);
  dbtest::KdbcWriter classes(ChrClassesRec::kColumnKinds);
  tablerows::Row(classes, {{0, kClass}});
  tablerows::Load(&g_chrClassesDB, classes);
  dbtest::KdbcWriter pairs(CharBaseInfoRec::kColumnKinds);
  pairs.Row().U8(TEST_PLAYER_RACE).U8(kClass);
  tablerows::Load(&g_charBaseInfoDB, pairs);
}

// Makes the create block of one item; more is a copy, into which the shared item words are
// written. A bag passes its type and slot words through the last two arguments.
Bytes Item(uint64_t guid, int32_t entry, uint64_t container, uint32_t count, uint8_t typeId = 1, Fields more = {}) {
  more[OBJECT_FIELD_ENTRY] = uint32_t(entry);
  Put(more, OBJECT_FIELD_WORDS + ITEM_WORD_OWNER, kPlayer);
  Put(more, OBJECT_FIELD_WORDS + ITEM_WORD_CONTAINED, container);
  more[OBJECT_FIELD_WORDS + ITEM_WORD_STACK_COUNT] = count;
  return Create(guid, typeId, Move(), more);
}

// The player with 100 items (16 in the backpack, 21 in each of four bags), knowing
// every recipe, the window open.
void StartWorld() {
  static bool s_started = false;
  if (s_started) return;
  s_started = true;
  objtest::EnterWorld(&s_client);
  LoadTables();
  SpellTableInitialize();
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  UNITSPELLHOOKS hooks = {};
  hooks.skillLineAbilityByRace = SpellTableGetSkillLineAbility;
  UnitSpellSetHooks(&hooks);
  Fields player = {
      {UNIT_FIELD_HEALTH, 100}, {UNIT_FIELD_MAXHEALTH, 100}, {UNIT_FIELD_BYTES_0, TEST_PLAYER_RACE | kClass << 8}};
  player[kPlayerWord + 156] = uint32_t(kLine);
  // The skill's value 40 sits in the low half and its maximum 300 in the high half, the packing
  // ClassTrainerFindSkill reads.
  player[kPlayerWord + 157] = 40u | 300u << 16;
  std::vector<Bytes> blocks;
  uint32_t item = 0;
  // Item guids count up from 0x4000000000010000 and bag guids from 0x4000000000020000, so 100
  // items cannot run into the bags.
  auto guidOf = [](uint32_t n) { return 0x4000000000010000ull + n; };
  for (uint32_t slot = 0; slot < 16; ++slot, ++item) {
    // Slots take two words each; 19 to 22 hold the four bags and 23 onwards the backpack.
    Put(player, kPlayerWord + 12 + 2 * (23 + slot), guidOf(item));
    blocks.push_back(Item(guidOf(item), EntryOfItem(item), kPlayer, 20));
  }
  for (uint32_t b = 0; b < kBags; ++b) {
    uint64_t bag = 0x4000000000020000ull + b;
    Put(player, kPlayerWord + 12 + 2 * (19 + b), bag);
    Fields container = {{OBJECT_FIELD_WORDS + ITEM_NUM_WORDS, kBagSlots}};
    for (uint32_t slot = 0; slot < kBagSlots; ++slot, ++item) {
      // The first container word is the slot count; the guids begin two words after it.
      Put(container, OBJECT_FIELD_WORDS + ITEM_NUM_WORDS + 2 + 2 * slot, guidOf(item));
      blocks.push_back(Item(guidOf(item), EntryOfItem(item), bag, 20));
    }
    blocks.push_back(Item(bag, kBagEntry, kPlayer, 1, 2, container));
  }
  objtest::DispatchUpdate(&s_client, {Create(kPlayer, 4, Move(), player, 0x1)});
  objtest::DispatchUpdate(&s_client, blocks);
  CGPlayer_C* self = static_cast<CGPlayer_C*>(ClntObjMgrFindObject(kPlayer));
  for (uint32_t r = 0; r < kRecipes; ++r) {
    ItemStats_C record;
    std::memset(static_cast<void*>(&record), 0, sizeof(record));
    // 5 and 3 share no factor, so r % 5 with r % 3 yields all 15 class and subclass pairs, 20
    // recipes in each.
    record.m_class = r % 5;
    record.m_subclass = r % 3;
    record.m_values[5] = r % 20;
    record.m_values[8] = r % 40;
    g_itemCache.AddRecord(&record, kFirstMade + int32_t(r));
    PlayerAddSpellToCastUI(self, uint32_t(kFirstRecipe) + r, 0, 0, false, false);
  }
  TradeSkillSetSkillLine(kLine);
}

void BM_TradeSkillRebuild300(benchmark::State& state) {
  StartWorld();
  uint32_t visible = 0, rows = 0;
  TradeSkillList(&visible, &rows);
  // 300 recipes plus one header for each of the 15 pairs made in StartWorld give 315 rows; with
  // another number the timing would measure something else.
  if (rows != kRecipes + 15) state.SkipWithError("the list is not built");
  // What a bag change runs: the rows rebuilt, the groups kept.
  for (auto _ : state) TradeSkillUpdateList(false);
}
BENCHMARK(BM_TradeSkillRebuild300);

// One pass makes 300 * 8 * 100 = 240000 entry comparisons.
void BM_NestedCountReference(benchmark::State& state) {
  struct HELD {
    int32_t entry;
    uint32_t count;
  };
  std::vector<HELD> held(kItems);
  for (uint32_t i = 0; i < kItems; ++i) held[i] = HELD{EntryOfItem(i), 20};
  std::vector<int32_t> craftable(kRecipes);
  for (auto _ : state) {
    for (uint32_t r = 0; r < kRecipes; ++r) {
      // -1 marks that no reagent has been counted yet, since 0 is a real result: nothing can be
      // made.
      int64_t best = -1;
      for (uint32_t k = 0; k < kReagents; ++k) {
        int32_t reagent = ReagentOf(r, k);
        uint32_t have = 0;
        for (const HELD& h : held)
          if (h.entry == reagent) have += h.count;
        int64_t n = have / uint32_t(NeededOf(r, k));
        if (best < 0 || n < best) best = n;
      }
      craftable[r] = int32_t(best < 0 ? 0 : best);
    }
    benchmark::DoNotOptimize(craftable.data());
  }
}
BENCHMARK(BM_NestedCountReference);

}  // namespace

BENCH_COMPARE(BM_TradeSkillRebuild300, BM_NestedCountReference);
