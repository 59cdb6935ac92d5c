// Inventory moves: every request byte for byte, the bind confirmation of items
// that bind when equipped, moves waiting for their item record, the use checks,
// and item times held until the item's object arrives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "CGItem_C.h"
#include "ClientServices/ClientServices.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "Net/NetClient.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Player.h"
#include "PlayerDispatch.h"
#include "PlayerFields.h"
#include "PlayerInventory.h"
#include "PlayerMessages.h"
#include "PlayerWords.h"
#include "ScriptEventRecorder.h"
#include "ScriptEvents.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 0x0000000000000007ull;
// Holds three items, in its slots 1, 2 and 3.
const uint64_t kBag = 0x4000000000000100ull;       // in inventory slot 19, four slots
const uint64_t kStranger = 0x4000000000000200ull;  // a container in no inventory slot
// Never created as an object: it is named by GUID alone in the requests.
const uint64_t kGround = 0x4000000000000300ull;    // an item from outside the inventory
// The player's own words follow 6 object words and 158 unit words.
const uint32_t kPlayerWord = 6 + 158;
// The item entries. SetUp caches a record for each except kUncached, which the waiting test adds
// itself.
const uint32_t kPlain = 5000, kBindOnEquip = 5001, kArrow = 5002, kUncached = 5003, kQuiverEntry = 5004,
               kBindOnEquipHigh = 5005;
const uint64_t kQuiver = 0x4000000000000400ull;  // in inventory slot 20
const uint32_t kClass = 2;

// The items: backpack 23 and 24, equipment 5 (already bound), bag slots 1 (binds
// when equipped) and 2, a projectile in backpack 25.
uint64_t ItemGuid(uint32_t n) { return 0x4000000000000000ull + n; }
const uint64_t kPackA = ItemGuid(1), kPackB = ItemGuid(2), kWorn = ItemGuid(3), kBoE = ItemGuid(4),
               kBagPlain = ItemGuid(5), kArrows = ItemGuid(6), kWaiting = ItemGuid(7), kTooHigh = ItemGuid(8);

// Item words follow the object words, and container words follow the item words, as a container is
// an item with more fields.
#define ITEM(word) (OBJECT_FIELD_WORDS + (word))
#define CONT(word) (OBJECT_FIELD_WORDS + ITEM_NUM_WORDS + (word))

std::vector<std::vector<uint8_t>> s_sent;

// One argument is enough here: for the bind questions it is the index of the waiting move, for an
// error the text.
const char kRecord[] = "recorded = (recorded or '') .. event .. ':' .. tostring(arg1) .. ';'";

// A GUID field takes two words, low half first.
void Put(Fields& fields, uint32_t word, uint64_t guid) {
  fields[word] = uint32_t(guid);
  fields[word + 1] = uint32_t(guid >> 32);
}

// The extra fields come by value and are completed here, so the entry, owner, container and stack
// count given below win over any passed in.
Bytes Item(uint64_t guid, uint32_t entry, uint64_t container, Fields more = {}) {
  more[OBJECT_FIELD_ENTRY] = entry;
  Put(more, ITEM(ITEM_WORD_OWNER), kPlayer);
  Put(more, ITEM(ITEM_WORD_CONTAINED), container);
  more[ITEM(ITEM_WORD_STACK_COUNT)] = 1;
  return Create(guid, 1, Move(), more);
}

// An item record any class and race of level 1 and above may use.
ItemStats_C Record(uint32_t itemClass, uint32_t bonding) {
  // Everything else is zero, so level and skill requirements are off until a test sets them.
  ItemStats_C r{};
  r.m_class = itemClass;
  r.m_values[6] = 0xFFFFFFFFu;  // allowed classes
  r.m_values[7] = 0xFFFFFFFFu;  // allowed races
  r.m_bonding = bonding;
  return r;
}

// The start of an expected message, the opcode in four bytes; the rows chain the body onto it.
Bytes Request(NETMESSAGE msgId) { return Bytes().u32(uint32_t(msgId)); }

// SetUp builds one inventory for all tests, with the slots listed at the constants above. Moves
// are called directly, requests are compared as bytes from s_sent, and questions and errors are
// read from m_events.
class PlayerInventoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    objtest::EnterWorld(&m_client);
    FrameScript_Initialize();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    // The text the quiver refusal fills in; the last test looks for its first word.
    FrameScript_ExecuteText("ERR_WRONG_BAG_TYPE_SUBCLASS = 'Only %s.'", "texts");
    m_events.Start({"EQUIP_BIND_CONFIRM", "AUTOEQUIP_BIND_CONFIRM", "UI_ERROR_MESSAGE"}, kRecord);
    ClientServices_Initialize(nullptr);
    PlayerInitialize();
    PlayerClientInitialize();
    NETCLIENTDOUBLE net = {};
    net.send = [](const CDataStore* msg) { s_sent.emplace_back(msg->m_data, msg->m_data + msg->m_size); };
    NetClientDoubleSet(&net);
    CursorContentsReset();
    for (uint32_t entry : {kPlain, kBindOnEquip}) {
      // Both records are of class 4 and differ in bonding: 2 makes the item bind when equipped, 0
      // does not.
      ItemStats_C record = Record(4, entry == kBindOnEquip ? 2 : 0);
      g_itemCache.AddRecord(&record, int32_t(entry));
    }
    ItemStats_C arrow = Record(6, 0);
    g_itemCache.AddRecord(&arrow, int32_t(kArrow));
    ItemStats_C high = Record(4, 2);
    // Out of reach for the level 10 player, so the item binds when equipped but cannot be used.
    high.m_values[9] = 60;  // required level
    g_itemCache.AddRecord(&high, int32_t(kBindOnEquipHigh));
    ItemStats_C quiver = Record(11, 0);
    g_itemCache.AddRecord(&quiver, int32_t(kQuiverEntry));
    // The records are cached before the items are made, and whatever making them sent is dropped
    // afterwards.
    MakeInventory();
    s_sent.clear();
  }
  void TearDown() override {
    CursorContentsReset();
    NetClientDoubleSet(nullptr);
    GameUIWorldSetHooks(nullptr);
    PlayerClientShutdown();
    PlayerShutdown();
    ClientServices_Destroy();
    m_events.Stop();
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
    objtest::LeaveWorld();
    // The cache is global. Without this the record for kUncached would survive its test, and a
    // later move of that item would no longer wait.
    g_itemCache.Clear();
  }
  void MakeInventory() {
    // The player's unit flag that lets the cursor take items without control.
    Fields player = {
        {UNIT_FIELD_LEVEL, 10}, {UNIT_FIELD_BYTES_0, TEST_PLAYER_RACE | kClass << 8}, {UNIT_FIELD_FLAGS, 0x100000}};
    // Slot n starts at word 2 * n from here, because a GUID takes two words: slot 19 is at 38.
    const uint32_t slots = kPlayerWord + PLAYER_FIELD_INV_SLOT_HEAD;
    Put(player, slots + 2 * 5, kWorn);
    Put(player, slots + 2 * 19, kBag);
    Put(player, slots + 2 * 20, kQuiver);
    Put(player, slots + 2 * 23, kPackA);
    Put(player, slots + 2 * 24, kPackB);
    Put(player, slots + 2 * 25, kArrows);
    Put(player, slots + 2 * 26, kWaiting);
    // Word 0 of the container block is the number of slots and the GUIDs begin at word 2, so slot
    // 1 is at 2 + 2 * 1 = 4.
    Fields bag = {{OBJECT_FIELD_ENTRY, kPlain}, {CONT(0), 4}};
    Put(bag, CONT(2 + 2 * 1), kBoE);
    Put(bag, CONT(2 + 2 * 2), kBagPlain);
    Put(bag, CONT(2 + 2 * 3), kTooHigh);
    // No inventory slot is given its GUID, so the object exists but cannot be named in a request.
    Fields stranger = {{OBJECT_FIELD_ENTRY, kPlain}, {CONT(0), 2}};
    // The player goes into the world first, in an update of its own, before the items that name it
    // as owner.
    objtest::DispatchUpdate(&m_client, {Create(kPlayer, 4, Move(), player, 0x1)});
    objtest::DispatchUpdate(
        &m_client,
        {Item(kPackA, kPlain, kPlayer), Item(kPackB, kPlain, kPlayer),
         Item(kWorn, kPlain, kPlayer, {{ITEM(ITEM_WORD_FLAGS), ITEM_FLAG_BOUND}}), Item(kBoE, kBindOnEquip, kBag),
         Item(kBagPlain, kPlain, kBag), Item(kArrows, kArrow, kPlayer), Item(kWaiting, kUncached, kPlayer),
         Item(kTooHigh, kBindOnEquipHigh, kBag), Create(kBag, 2, Move(), bag), Create(kStranger, 2, Move(), stranger),
         Create(kQuiver, 2, Move(), {{OBJECT_FIELD_ENTRY, kQuiverEntry}, {CONT(0), 1}})});
  }
  CGPlayer_C* Self() { return static_cast<CGPlayer_C*>(ClntObjMgrFindObject(kPlayer)); }
  // Takes the messages and leaves the list empty for the next step.
  std::vector<std::vector<uint8_t>> Take() {
    std::vector<std::vector<uint8_t>> sent;
    sent.swap(s_sent);
    return sent;
  }
  // Puts an item on the cursor along with the container and slot it came from; a source of 0 goes
  // with an item from the ground.
  void Hold(uint64_t item, uint64_t source, uint32_t slot) { CursorPickupItem(item, source, slot, false, 1); }

  NetClient m_client;
  ScriptEventRecorder m_events;
};

}  // namespace

TEST_F(PlayerInventoryTest, ContainersAreNamedByTheSlotTheySitIn) {
  EXPECT_EQ(Self()->FindContainerIndex(kBag), 19u);
  // 255 is both the number for the player's own inventory and the answer for an unknown container.
  // The index alone cannot tell the two apart, so moves must check the container's GUID too.
  EXPECT_EQ(Self()->FindContainerIndex(kPlayer), 255u);
  EXPECT_EQ(Self()->FindContainerIndex(kStranger), 255u);
  // An empty slot holds GUID 0, which names no container.
  EXPECT_EQ(Self()->FindContainerIndex(0), 255u);
}

// Each move as the server reads it; a move that cannot be expressed sends nothing.
TEST_F(PlayerInventoryTest, MovesBecomeRequestsByteForByte) {
  struct Case {
    const char* what;
    // The lambdas capture nothing, so they convert to plain function pointers; the player is
    // passed in.
    void (*move)(CGPlayer_C* self);
    std::vector<Bytes> sent;
  };
  // CMSG_SWAP_ITEM names the destination before the source: from bag slot 2 to backpack 30 is 255,
  // 30, 19, 2. CMSG_SPLIT_ITEM has the source first. Slots and counts travel as single bytes, so
  // 256 is refused instead of becoming 0. The GUID after the player is set when the item comes
  // from outside the inventory and is 0 otherwise.
  const Case cases[] = {
      {"two backpack slots swap in the inventory",
       [](CGPlayer_C* p) { PlayerPlaceCursorItem(p, 0, kPlayer, 23, kPlayer, 24, false); },
       {Request(CMSG_SWAP_INV_ITEM).u8(23).u8(24)}},
      {"bag to backpack names both containers",
       [](CGPlayer_C* p) { PlayerPlaceCursorItem(p, 0, kBag, 2, kPlayer, 30, false); },
       {Request(CMSG_SWAP_ITEM).u8(255).u8(30).u8(19).u8(2)}},
      {"a plain item into an equipment slot goes unasked",
       [](CGPlayer_C* p) { PlayerPlaceCursorItem(p, 0, kBag, 2, kPlayer, 5, false); },
       {Request(CMSG_SWAP_ITEM).u8(255).u8(5).u8(19).u8(2)}},
      {"a bag outside the inventory",
       [](CGPlayer_C* p) { PlayerPlaceCursorItem(p, 0, kPlayer, 23, kStranger, 0, false); },
       {}},
      {"an item from outside the inventory is picked up",
       [](CGPlayer_C* p) { PlayerPlaceCursorItem(p, kGround, 0, 0, kBag, 3, false); },
       {Request(CMSG_PICKUP_ITEM).u64(kGround).u8(19).u8(3)}},
      {"a slot a byte cannot carry",
       [](CGPlayer_C* p) { PlayerPlaceCursorItem(p, 0, kPlayer, 256, kPlayer, 24, false); },
       {}},
      {"split",
       [](CGPlayer_C* p) { PlayerSplitItem(p, kPlayer, 23, kBag, 3, 5); },
       {Request(CMSG_SPLIT_ITEM).u8(255).u8(23).u8(19).u8(3).u8(5)}},
      {"split of nothing", [](CGPlayer_C* p) { PlayerSplitItem(p, kPlayer, 23, kBag, 3, 0); }, {}},
      {"split of 256", [](CGPlayer_C* p) { PlayerSplitItem(p, kPlayer, 23, kBag, 3, 256); }, {}},
      {"split from no container", [](CGPlayer_C* p) { PlayerSplitItem(p, 0, 23, kBag, 3, 1); }, {}},
      {"store into the inventory",
       [](CGPlayer_C* p) { PlayerAutoStoreBagItem(p, kBag, 2, kPlayer); },
       {Request(CMSG_AUTOSTORE_BAG_ITEM).u8(19).u8(2).u8(255)}},
      {"store into a bag outside the inventory",
       [](CGPlayer_C* p) { PlayerAutoStoreBagItem(p, kBag, 2, kStranger); },
       {}},
      {"store from no container", [](CGPlayer_C* p) { PlayerAutoStoreBagItem(p, 0, 2, kPlayer); }, {}},
      {"open a bag's item",
       [](CGPlayer_C* p) { PlayerOpenItem(p, static_cast<CGItem_C*>(ClntObjMgrFindObject(kBagPlain))); },
       {Request(CMSG_OPEN_ITEM).u8(19).u8(2)}},
      {"open a backpack item",
       [](CGPlayer_C* p) { PlayerOpenItem(p, static_cast<CGItem_C*>(ClntObjMgrFindObject(kPackB))); },
       {Request(CMSG_OPEN_ITEM).u8(255).u8(24)}},
      {"wrap a bag's item with a backpack one",
       [](CGPlayer_C* p) {
         // Wrapping takes two steps: the wrapper becomes the pending use, then the wrap names the
         // wrapper first (255, 23) and the wrapped item second (19, 2).
         PlayerBeginPendingItemUse(p, static_cast<CGItem_C*>(ClntObjMgrFindObject(kPackA)));
         PlayerWrapItem(p, static_cast<CGItem_C*>(ClntObjMgrFindObject(kBagPlain)));
       },
       {Request(CMSG_WRAP_ITEM).u8(255).u8(23).u8(19).u8(2)}},
      {"wrap without a pending use",
       [](CGPlayer_C* p) { PlayerWrapItem(p, static_cast<CGItem_C*>(ClntObjMgrFindObject(kBagPlain))); },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one player, so their order counts: the last row has no pending use because
    // the wrap before it ended that use.
    c.move(Self());
    std::vector<std::vector<uint8_t>> sent = Take();
    // Stops here on a different count, so the loop below cannot index past either list.
    ASSERT_EQ(sent.size(), c.sent.size());
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i], c.sent[i].b);
  }
  EXPECT_FALSE(PlayerHasPendingItemUse());
  // The item opened last is still marked as in use; the wrap rows after it did not change that.
  EXPECT_EQ(Self()->m_objectInUse, kPackB);
}

TEST_F(PlayerInventoryTest, AutoEquipRequestsByTheCursorsItem) {
  struct Case {
    const char* what;
    uint64_t item, source;
    uint32_t slot;
    std::vector<Bytes> sent;
  };
  // The ammunition request carries the item's entry, 5002, and no slot. An item from the ground is
  // named by its GUID, as it has no container.
  const Case cases[] = {
      {"a backpack item", kPackA, kPlayer, 23, {Request(CMSG_AUTOEQUIP_ITEM).u8(255).u8(23)}},
      {"a bag's item", kBagPlain, kBag, 2, {Request(CMSG_AUTOEQUIP_ITEM).u8(19).u8(2)}},
      {"already equipped", kWorn, kPlayer, 5, {}},
      {"an item from the ground", kGround, 0, 0, {Request(CMSG_AUTOEQUIP_GROUND_ITEM).u64(kGround)}},
      {"a projectile becomes the ammunition", kArrows, kPlayer, 25, {Request(CMSG_SET_AMMO).u32(kArrow)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hold(c.item, c.source, c.slot);
    // True means the cursor's item was dealt with, even where nothing had to be sent because it is
    // already worn.
    EXPECT_TRUE(PlayerAutoEquipCursorItem(Self(), false));
    // The cursor is emptied in every row, so the next Hold starts clean.
    EXPECT_EQ(CursorGetItemGuid(), 0u);
    std::vector<std::vector<uint8_t>> sent = Take();
    ASSERT_EQ(sent.size(), c.sent.size());
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i], c.sent[i].b);
  }
  // With nothing on the cursor there is nothing to equip.
  EXPECT_FALSE(PlayerAutoEquipCursorItem(Self(), false));
}

// An unbound item that binds when equipped asks first, whichever side it is on;
// accepting sends the move, declining sends nothing.
TEST_F(PlayerInventoryTest, BindOnEquipAsksBeforeTheMove) {
  PlayerPlaceCursorItem(Self(), 0, kBag, 1, kPlayer, 5, false);
  EXPECT_TRUE(Take().empty());
  // The argument 0 is the index of the waiting move, and the answer below has to give it back.
  EXPECT_EQ(m_events.Take(), "EQUIP_BIND_CONFIRM:0;");
  PlayerResolveItemSwap(Self(), 0, true);
  std::vector<std::vector<uint8_t>> sent = Take();
  ASSERT_EQ(sent.size(), 1u);
  // The accepted move goes out exactly as an unasked one would.
  EXPECT_EQ(sent[0], Request(CMSG_SWAP_ITEM).u8(255).u8(5).u8(19).u8(1).b);
  // The equipped item onto the bag's: the bag's item would become equipped.
  PlayerPlaceCursorItem(Self(), 0, kPlayer, 5, kBag, 1, false);
  EXPECT_EQ(m_events.Take(), "EQUIP_BIND_CONFIRM:0;");
  PlayerResolveItemSwap(Self(), 0, false);
  // No question was asked under index 7, so accepting it must do nothing.
  PlayerResolveItemSwap(Self(), 7, true);
  EXPECT_TRUE(Take().empty());
  ASSERT_NE(PlayerGetSwapRecord(0), nullptr);
  // A declined record is cleared, with no source and slot -1, and can be used again: the questions
  // below get index 0 once more.
  EXPECT_EQ(PlayerGetSwapRecord(0)->src, 0u);
  EXPECT_EQ(PlayerGetSwapRecord(0)->srcSlot, -1);
  // One the player cannot use goes unasked; the server refuses it.
  PlayerPlaceCursorItem(Self(), 0, kBag, 3, kPlayer, 6, false);
  // The item needs level 60 and the player is level 10.
  EXPECT_EQ(m_events.Take(), "");
  sent = Take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], Request(CMSG_SWAP_ITEM).u8(255).u8(6).u8(19).u8(3).b);
  // Auto-equipping it asks too; accepting equips from the bag.
  Hold(kBoE, kBag, 1);
  EXPECT_TRUE(PlayerAutoEquipCursorItem(Self(), false));
  // A different event but the same record table, so one function answers both questions.
  EXPECT_EQ(m_events.Take(), "AUTOEQUIP_BIND_CONFIRM:0;");
  EXPECT_TRUE(Take().empty());
  PlayerResolveItemSwap(Self(), 0, true);
  sent = Take();
  ASSERT_EQ(sent.size(), 1u);
  // The record remembers which kind of move it holds: here accepting sends the auto-equip request
  // and not a swap.
  EXPECT_EQ(sent[0], Request(CMSG_AUTOEQUIP_ITEM).u8(19).u8(1).b);
}

// Without its item record a move waits; the record's arrival runs it.
TEST_F(PlayerInventoryTest, AMoveWaitsForItsItemRecord) {
  // The item in slot 26 has the entry kUncached, so whether it binds cannot be told yet.
  PlayerPlaceCursorItem(Self(), 0, kPlayer, 26, kPlayer, 5, false);
  // Nothing is lost and nothing is asked: the move is kept until the record is there.
  EXPECT_TRUE(Take().empty());
  ItemStats_C plain = Record(4, 0);
  // The move runs inside this call, so the request is there for the Take that follows.
  g_itemCache.AddRecord(&plain, int32_t(kUncached));
  std::vector<std::vector<uint8_t>> sent = Take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], Request(CMSG_SWAP_INV_ITEM).u8(26).u8(5).b);
  // The record is free again after the move has gone out.
  EXPECT_EQ(PlayerGetSwapRecord(0)->itemId, 0u);
}

// Level is tested first, then class and race (class 0 wraps to bit 31 instead of
// shifting by -1), proficiency (a zero mask accepts).
TEST_F(PlayerInventoryTest, UseChecksInOrder) {
  struct Case {
    const char* what;
    uint32_t level, bytes0, requiredLevel, classes, races;
    // 372 is what comes back when nothing is wrong, together with a return value of 1.
    uint32_t error;
  };
  // A class or race uses the bit one below its number: class 2 is bit 1, the value 2.
  const uint32_t kMine = 1u << (kClass - 1), kRace = 1u << (TEST_PLAYER_RACE - 1);
  // The race sits in the lowest byte and the class in the next, so class 2 adds 0x200.
  const uint32_t kBytes = TEST_PLAYER_RACE | kClass << 8;
  // The second row fails both on level (9 against 10) and on class (an empty mask) and reports 1,
  // the level's error. That is what proves the order.
  const Case cases[] = {
      {"usable", 10, kBytes, 10, kMine, kRace, 372},
      {"level before class", 9, kBytes, 10, 0, kRace, 1},
      {"another class", 10, kBytes, 1, ~kMine, kRace, 3},
      {"another race", 10, kBytes, 1, kMine, ~kRace, 3},
      {"class 0 reads bit 31", 10, TEST_PLAYER_RACE, 1, 0x80000000u, kRace, 372},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The player's fields are overwritten in place, so a row needs no update from the server.
    Self()->m_obj[UNIT_FIELD_LEVEL] = c.level;
    Self()->m_obj[UNIT_FIELD_BYTES_0] = c.bytes0;
    ItemStats_C record = Record(4, 0);
    record.m_values[9] = c.requiredLevel;
    record.m_values[6] = c.classes;
    record.m_values[7] = c.races;
    uint32_t error = 0;
    EXPECT_EQ(PlayerCanUseItem(Self(), &record, &error), c.error == 372 ? 1 : 0);
    EXPECT_EQ(error, c.error);
  }
  uint32_t error = 0;
  EXPECT_EQ(PlayerCanUseItem(Self(), nullptr, &error), 0);
  // A missing record is refused with an error of its own, and the pointer is not followed.
  EXPECT_EQ(error, 17u);
  // A skill the player does not have is below any rank.
  ItemStats_C skilled = Record(4, 0);
  // The player still has class 0 from the last row above. The record's full masks include bit 31,
  // so the class test passes and the skill test is reached.
  skilled.m_values[10] = 164;
  skilled.m_values[11] = 1;
  EXPECT_EQ(PlayerCanUseItem(Self(), &skilled, &error), 0);
  EXPECT_EQ(error, 144u);
}

TEST_F(PlayerInventoryTest, ProficiencyMaskNeedsTheSubclassBit) {
  CDataStore msg;
  // Allows just subclass 3 of item class 4.
  msg.Put8(uint8_t(4)).Put32(uint32_t(1u << 3));
  msg.Finalize();
  PlayerOnSetProficiency(nullptr, SMSG_SET_PROFICIENCY, 0, &msg);
  struct Case {
    uint32_t itemClass, subclass, error;
  };
  // Subclass 40 lies past the 32 bits of the mask and must be refused, not wrapped round to
  // another bit. For class 2 no mask was sent here, so it accepts subclass 2.
  const Case cases[] = {{4, 3, 372}, {4, 2, 4}, {4, 40, 4}, {2, 2, 372}};
  for (const Case& c : cases) {
    ItemStats_C record = Record(c.itemClass, 0);
    record.m_subclass = c.subclass;
    uint32_t error = 0;
    PlayerCanUseItem(Self(), &record, &error);
    EXPECT_EQ(error, c.error) << c.itemClass << "/" << c.subclass;
  }
}

// Times for items not there yet wait, at most 256 (the oldest go), and reach the
// item when its object is made.
TEST_F(PlayerInventoryTest, ItemTimesWaitForTheirObject) {
  // No object has this GUID yet, so the times cannot be applied when they come.
  const uint64_t kLater = ItemGuid(90);
  CDataStore msg;
  msg.Put64(kLater).Put32(uint32_t(600));
  msg.Finalize();
  PlayerOnItemTimeUpdate(nullptr, SMSG_ITEM_TIME_UPDATE, 0, &msg);
  CDataStore enchant;
  // The enchantment's slot, 2, comes before its time.
  enchant.Put64(kLater).Put32(uint32_t(2)).Put32(uint32_t(30));
  enchant.Finalize();
  PlayerOnItemTimeUpdate(nullptr, SMSG_ITEM_ENCHANT_TIME_UPDATE, 0, &enchant);
  // Both messages went into one entry, as entries are kept by item GUID.
  EXPECT_EQ(PlayerItemExpirationCount(), 1u);
  objtest::DispatchUpdate(&m_client, {Item(kLater, kPlain, kPlayer)});
  PlayerApplyItemExpiration(kLater);
  auto* item = static_cast<CGItem_C*>(ClntObjMgrFindObject(kLater));
  ASSERT_NE(item, nullptr);
  // Compared with zero and not with 600, because time runs on between the message and this line.
  EXPECT_GT(item->GetExpirationRemaining(), 0u);
  EXPECT_GT(item->GetEnchantExpirationRemaining(2), 0u);
  // The time went to slot 2 and to no neighbour.
  EXPECT_EQ(item->GetEnchantExpirationRemaining(1), 0u);
  // Once handed to the item the entry is gone, so it cannot be applied twice.
  EXPECT_EQ(PlayerItemExpirationCount(), 0u);
  // A flood of unknown items keeps the newest 256.
  for (uint32_t i = 0; i < 300; ++i) PlayerFindOrAddItemExpiration(ItemGuid(1000 + i))->duration = int32_t(i + 1);
  // Of the 300 entries the first 44 were dropped, leaving i = 44 to 299.
  EXPECT_EQ(PlayerItemExpirationCount(), 256u);
  EXPECT_EQ(PlayerFindOrAddItemExpiration(ItemGuid(1299))->duration, 300);
  // The oldest was dropped, so this lookup makes a new entry with a duration of 0. It changes the
  // list, which is why the count and the newest entry are checked first.
  EXPECT_EQ(PlayerFindOrAddItemExpiration(ItemGuid(1000))->duration, 0);
}

TEST_F(PlayerInventoryTest, BagsWithContentsOnlyGoIntoBagSlots) {
  // Slot 30 is in the backpack, and the bag holds three items.
  EXPECT_FALSE(PlayerCanItemGoInSlot(Self(), 30, kBag));
  // A GUID without an object fits nowhere.
  EXPECT_FALSE(PlayerCanItemGoInSlot(Self(), 30, ItemGuid(999)));
}

// A refusal naming a quiver shows what the quiver takes instead of the plain error.
TEST_F(PlayerInventoryTest, AWrongBagTypeNamesTheQuiversKind) {
  const uint32_t kResultWrongBagType = 15;
  // Slot 20 holds the quiver, slot 19 an ordinary bag, and 255 is the inventory itself, which is
  // no bag object.
  for (uint8_t bag : {uint8_t(20), uint8_t(19), uint8_t(255)}) {
    CDataStore msg;
    // The body is the result, two item GUIDs, of which the second is left empty, and the bag's
    // slot.
    msg.Put8(uint8_t(kResultWrongBagType)).Put64(kPackA).Put64(uint64_t(0)).Put8(bag);
    msg.Finalize();
    PlayerOnMessage(nullptr, SMSG_INVENTORY_CHANGE_FAILURE, 0, &msg);
    std::string shown = m_events.Take();
    // rfind from position 0 tests how the text starts. What follows "Only" is not compared, and
    // for the other two bags any different error will do.
    EXPECT_EQ(shown.rfind("UI_ERROR_MESSAGE:Only", 0) == 0, bag == 20) << int(bag) << " " << shown;
  }
}
