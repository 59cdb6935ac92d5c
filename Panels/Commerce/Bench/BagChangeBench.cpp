// One bag slot changing while the bag windows watch 100 carried items (16 in the
// backpack, four bags of 20 and 4 more equipped): the server's field update, the
// slot's watch and the bag's update event; against a plain loop over the same 100
// item GUIDs counting one entry's stacks (what any bag refresh does at least).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BenchCompare.h"
#include "CGContainer_C.h"
#include "CGItem_C.h"
#include "ContainerFrame.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "Net/NetClient.h"
#include "Net/Opcodes.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerWords.h"
#include "ScriptEvents.h"
#include "UnitTestTables.h"
#include "UpdateBuilder.h"

namespace {

// The 100 items split as 16 in the backpack, 4 × 20 in bags and 4 equipped. An item's own words
// begin at 6, and a container's follow the whole item block, because a container carries the item
// fields as well.
const uint64_t kPlayer = 0x42;
const uint32_t kPlayerWord = 6 + 158, kItemWord = 6, kContainerWord = 6 + ITEM_NUM_WORDS;
const uint32_t kBags = 4, kBagSlots = 20, kBackpack = 16;

NetClient s_client;
std::vector<uint64_t> s_items;
// Both messages are built once in StartWorld, so the timed loop pays for dispatch and not for
// packing. Index 0 empties the slot and index 1 puts the item back.
testupdate::Bytes s_change[2];

// Items are numbered 1 to 100 and bags start 0x10000 higher, so the two ranges cannot meet.
uint64_t ItemGuid(uint32_t n) { return 0x4000000000000000ull + n; }
uint64_t BagGuid(uint32_t n) { return 0x4000000000010000ull + n; }

// A GUID fills two words, low half first. GUID 0 still writes two explicit zero words, which is
// how the emptying message carries a cleared slot.
void Put(testupdate::Fields& fields, uint32_t word, uint64_t guid) {
  fields[word] = uint32_t(guid);
  fields[word + 1] = uint32_t(guid >> 32);
}

// The fields come in by value, so a bag can pass its slot contents and have the common item words
// added to them.
testupdate::Bytes Item(uint64_t guid, uint64_t container, uint8_t type, testupdate::Fields fields = {}) {
  // Item n gets entry 7000 + (n + 4) % 5, since the GUID's high part leaves 4 when divided by 5.
  // Entry 7001 thus falls on n = 2, 7 and so on to 97, which is 20 of the 100 items.
  fields[OBJECT_FIELD_ENTRY] = 7000 + uint32_t(guid % 5);
  Put(fields, kItemWord + ITEM_WORD_OWNER, kPlayer);
  Put(fields, kItemWord + ITEM_WORD_CONTAINED, container);
  fields[kItemWord + ITEM_WORD_STACK_COUNT] = 1;
  return testupdate::Create(guid, type, testupdate::Move(), fields);
}

// Both benchmarks call this and share one world. The guard keeps a second call from creating the
// objects and filling s_items again.
void StartWorld() {
  static bool s_started = false;
  if (s_started) return;
  s_started = true;
  UnitTestLoadTables();
  objtest::EnterWorld(&s_client);
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  testupdate::Fields player = {{UNIT_FIELD_HEALTH, 100},
                               {UNIT_FIELD_MAXHEALTH, 100},
                               {UNIT_FIELD_DISPLAYID, TEST_DISPLAY},
                               {UNIT_FIELD_BYTES_0, 1}};
  std::vector<testupdate::Bytes> blocks;
  // One running number covers all places: 1 to 16 the backpack, 17 to 96 the bags (17 to 36 the
  // first one) and 97 to 100 the equipped items.
  uint32_t next = 1;
  for (uint32_t slot = 0; slot < kBackpack; ++slot) {
    uint64_t item = ItemGuid(next++);
    Put(player, kPlayerWord + PLAYER_FIELD_PACK_SLOT_1 + 2 * slot, item);
    blocks.push_back(Item(item, kPlayer, 1));
    s_items.push_back(item);
  }
  for (uint32_t bag = 0; bag < kBags; ++bag) {
    testupdate::Fields contents = {{kContainerWord + CONTAINER_WORD_NUM_SLOTS, kBagSlots}};
    for (uint32_t slot = 0; slot < kBagSlots; ++slot) {
      uint64_t item = ItemGuid(next++);
      Put(contents, kContainerWord + CONTAINER_WORD_SLOT_1 + 2 * slot, item);
      blocks.push_back(Item(item, BagGuid(bag), 1));
      s_items.push_back(item);
    }
    // Bags take inventory slots 19 to 22, clear of slots 0 to 3 used for the equipped items below.
    // The factor 2 is the two words of each GUID.
    Put(player, kPlayerWord + PLAYER_FIELD_INV_SLOT_HEAD + 2 * (19 + bag), BagGuid(bag));
    blocks.push_back(Item(BagGuid(bag), kPlayer, 2, contents));
  }
  for (uint32_t slot = 0; slot < 4; ++slot) {
    uint64_t item = ItemGuid(next++);
    Put(player, kPlayerWord + PLAYER_FIELD_INV_SLOT_HEAD + 2 * slot, item);
    blocks.push_back(Item(item, kPlayer, 1));
    s_items.push_back(item);
  }
  testupdate::Move move;
  move.z = 1;
  objtest::DispatchUpdate(&s_client, {testupdate::Create(kPlayer, 4, move, player, 0x1)});
  objtest::DispatchUpdate(&s_client, blocks);
  // The bag windows enter the world only after the player, bags and items have been dispatched.
  ContainerFrameEnterWorld();
  // The last slot of the first bag swaps between its item and nothing.
  for (uint32_t i = 0; i < 2; ++i) {
    testupdate::Fields slot;
    // Message 1 restores item 16 + 20 = 36, the one first placed in this slot, so the pair can be
    // replayed without end.
    Put(slot, kContainerWord + CONTAINER_WORD_SLOT_1 + 2 * (kBagSlots - 1), i ? ItemGuid(kBackpack + kBagSlots) : 0);
    s_change[i] =
        testupdate::Message(SMSG_UPDATE_OBJECT, testupdate::Update({testupdate::Values(BagGuid(0), slot)}, true));
  }
}

void BM_BagChange100Items(benchmark::State& state) {
  StartWorld();
  if (!ClntObjMgrGetActivePlayerObjectChecked()) state.SkipWithError("no active player");
  uint32_t flip = 0;
  for (auto _ : state) {
    objtest::Dispatch(&s_client, s_change[flip]);
    // Alternating makes each message undo the one before it, so the slot keeps changing instead of
    // receiving the value it already holds.
    flip ^= 1;
  }
}
BENCHMARK(BM_BagChange100Items);

void BM_CountItemsReference(benchmark::State& state) {
  StartWorld();
  for (auto _ : state) {
    uint32_t count = 0;
    for (uint64_t guid : s_items) {
      CGObject_C* object = ClntObjMgrFindObject(guid);
      // The type is tested before the cast, as the lookup returns any kind of object. With each
      // stack at 1, a full pass counts 20.
      if (object && object->GetTypeMask() & TYPEMASK_ITEM && static_cast<CGItem_C*>(object)->GetEntryID() == 7001)
        count += static_cast<CGItem_C*>(object)->GetStackCount();
    }
    // Without this use of the count the compiler could drop the whole loop.
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_CountItemsReference);

}  // namespace

BENCH_COMPARE(BM_BagChange100Items, BM_CountItemsReference);
