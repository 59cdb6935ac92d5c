// The equipped slots: slot checks, the item questions (icon, count, quality,
// guild), the moves between the cursor and the slots, and the events of an item's
// change.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CGItem_C.h"
#include "CharacterTestSupport.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "DBServerRecords.h"
#include "ItemClientHooks.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PaperDollInfoFrame.h"
#include "PlayerWords.h"

namespace {

const uint64_t kSword = 0x4000000000006101ull;
const uint64_t kPebble = 0x4000000000006102ull;
const uint64_t kBanked = 0x4000000000006103ull;
const uint64_t kArrows = 0x4000000000006104ull;
const uint32_t kSwordEntry = 6101, kPebbleEntry = 6102, kArrowEntry = 6103;

// Tests the equipped slots with three kinds of item: a sword, a pebble that cannot be worn and a
// stack of arrows. Give takes inventory slots counted from 0, while the script functions count
// from 1 and keep 0 for ammunition, so Give at slot 15 is read back as script slot 16.
class PaperDollInfoFrameTest : public CharacterTest {
protected:
  void SetUp() override {
    CharacterTest::SetUp();
    AddItem(kSwordEntry, "Sample Sword");
    AddRecord(kPebbleEntry, "Pebble", 0, 0);  // not equippable: inventory type 0
    AddRecord(kArrowEntry, "Arrow", 6, 24);   // a projectile
    // Whatever adding the records sent or raised is dropped here, so the tests count only their
    // own messages and events.
    TakeSent();
    m_events.Take();
  }
  static void AddRecord(uint32_t entry, const char* name, uint32_t itemClass, uint32_t inventoryType) {
    ItemStats_C record;
    // Cleared as raw bytes so that fields not set below read as zero; the cast tells the compiler
    // that this is meant for a class type.
    std::memset(static_cast<void*>(&record), 0, sizeof(record));
    record.m_class = itemClass;
    // The record takes the caller's pointer, not a copy of the text. The callers pass string
    // literals, which live as long as the program.
    record.m_name[0] = const_cast<char*>(name);
    record.m_values[1] = 2;
    record.m_values[5] = inventoryType;
    record.m_values[13] = 200;
    g_itemCache.AddRecord(&record, int32_t(entry));
  }
  // An item object of the player at an inventory slot.
  void Give(uint64_t guid, uint32_t entry, uint32_t slot, uint32_t stack = 1) {
    testupdate::Move nowhere;
    // The object is made through a create update, as one from the server would be, with the player
    // as both its owner and its container.
    objtest::DispatchUpdate(&m_client, {testupdate::Create(guid, 1, nowhere,
                                                           {{3, entry},
                                                            {6 + ITEM_WORD_OWNER, uint32_t(meleetest::kPlayer)},
                                                            {6 + ITEM_WORD_CONTAINED, uint32_t(meleetest::kPlayer)},
                                                            {6 + ITEM_WORD_STACK_COUNT, stack}},
                                                           0)});
    // Stops here if the object was not made, before a slot can name a guid that leads nowhere.
    ASSERT_NE(ClntObjMgrFindObject(guid), nullptr);
    // A guid fills two words, low half first, so slot 15 is at offsets 30 and 31. The words are
    // written directly and not through an update message.
    m_player->m_playerData[PLAYER_FIELD_INV_SLOT_HEAD + 2 * slot] = uint32_t(guid);
    m_player->m_playerData[PLAYER_FIELD_INV_SLOT_HEAD + 2 * slot + 1] = uint32_t(guid >> 32);
  }
  // The cast is unchecked, so pass only guids of items; an unknown guid gives null.
  CGItem_C* Item(uint64_t guid) { return static_cast<CGItem_C*>(ClntObjMgrFindObject(guid)); }
};

TEST_F(PaperDollInfoFrameTest, SlotArgumentsAreChecked) {
  // Script slots 24 to 39 are the backpack and are refused, while 40, the first bank slot, is
  // accepted and answers nil when empty. The bag functions refuse slots on either side of the
  // carried bags: 19 is too low and 24 too high.
  const struct {
    const char* call;
    const char* result;
  } kCases[] = {
      {"GetInventoryItemTexture('player', 24)", "<error>"},
      {"GetInventoryItemTexture('player', 39)", "<error>"},
      {"GetInventoryItemTexture('player', 70)", "<error>"},
      {"GetInventoryItemTexture('player')", "<error>"},
      {"GetInventoryItemTexture('player', 40)", "nil"},
      {"GetInventoryItemTexture('player', 0)", "nil"},  // no ammunition owned
      {"GetInventoryItemCount('player', 39)", "<error>"},
      {"GetInventoryItemQuality('player', 24)", "<error>"},
      {"PickupInventoryItem(24)", "<error>"},
      {"IsInventoryItemLocked(39)", "<error>"},
      {"PutItemInBag(1)", "<error>"},
      {"PutItemInBag(24)", "<error>"},
      {"PickupBagFromSlot(19)", "<error>"},
      {"GetInventorySlotInfo('mainhandslot')", "16"},
      {"GetInventorySlotInfo('NoSuchSlot')", "<error>"},
      {"GetInventorySlotInfo(5)", "<error>"},
      {"GetGuildInfo('player')", "nil"},
      {"GetGuildInfo()", "<error>"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Value(c.call), c.result) << c.call;
  EXPECT_EQ(Value("GetGuildInfo('player')", 3), "0");
  // The name lookup ignores case: 'mainhandslot' above finds the same row as this spelling.
  EXPECT_EQ(Value("GetInventorySlotInfo('MainHandSlot')", 2), "Interface\\PaperDoll\\UI-PaperDoll-Slot-MainHand");
}

TEST_F(PaperDollInfoFrameTest, CountsAndQualities) {
  Give(kSword, kSwordEntry, 15);
  Give(kPebble, kPebbleEntry, 23, 7);
  // A count of 1 does not prove that an item is there: the sword, an empty slot and a missing unit
  // give the same answer. The quality does tell them apart, being nil for the empty slot.
  EXPECT_EQ(Value("GetInventoryItemCount('player', 16)"), "1");
  EXPECT_EQ(Value("GetInventoryItemCount('player', 1)"), "1");   // empty
  EXPECT_EQ(Value("GetInventoryItemCount('target', 16)"), "1");  // no unit
  EXPECT_EQ(Value("GetInventoryItemQuality('player', 16)"), "1");
  EXPECT_EQ(Value("GetInventoryItemQuality('player', 1)"), "nil");
  EXPECT_NE(Value("GetInventoryItemTexture('player', 16)"), "nil");
  EXPECT_EQ(Value("GetInventoryItemCooldown('player', 16)", 3), "0");
  // The backpack is not reached by script slots; a non-equippable item's quality
  // is -1 where it is reached (here through the first equipment slot).
  Give(kPebble, kPebbleEntry, 0, 7);
  EXPECT_EQ(Value("GetInventoryItemQuality('player', 1)"), "-1");
  EXPECT_EQ(Value("GetInventoryItemCount('player', 1)"), "7");
  EXPECT_EQ(Value("IsInventoryItemLocked(1)"), "nil");
}

TEST_F(PaperDollInfoFrameTest, PickedUpAndDroppedBackOnItsSlot) {
  Give(kSword, kSwordEntry, 15);
  // Picking up only marks the item as locked and puts it on the cursor; the inventory slot keeps
  // naming it.
  Run("PickupInventoryItem(16)");
  EXPECT_EQ(CursorGetItemGuid(), kSword);
  EXPECT_TRUE(Item(kSword)->IsLocked());
  EXPECT_EQ(Value("IsInventoryItemLocked(16)"), "1");
  // A locked item is not picked up again by another slot's move; its own slot
  // clears the cursor and unlocks it.
  Run("PickupInventoryItem(16)");
  EXPECT_EQ(CursorGetItemGuid(), 0u);
  EXPECT_FALSE(Item(kSword)->IsLocked());
  // The item never left its slot, so the server has nothing to be told.
  EXPECT_TRUE(TakeSent().empty());
}

TEST_F(PaperDollInfoFrameTest, SwordFromTheBackpackOntoTheMainHand) {
  Give(kSword, kSwordEntry, 23);
  // Puts the sword on the cursor directly, as if taken from backpack slot 23, because the script
  // functions for equipped slots refuse the backpack.
  CursorPickupItem(kSword, meleetest::kPlayer, 23, false, 1);
  TakeSent();
  EXPECT_EQ(Value("CursorCanGoInSlot(16)"), "1");
  // The sword fits the main hand but not script slot 2.
  EXPECT_EQ(Value("CursorCanGoInSlot(2)"), "nil");
  Run("PickupInventoryItem(16)");
  const std::vector<std::vector<uint8_t>> sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  // After the four opcode bytes come the slot the sword left, 23, and its target, 15, which is
  // script slot 16 counted from 0.
  EXPECT_EQ(sent[0],
            (std::vector<uint8_t>{uint8_t(CMSG_SWAP_INV_ITEM), uint8_t(CMSG_SWAP_INV_ITEM >> 8), 0, 0, 23, 15}));
}

TEST_F(PaperDollInfoFrameTest, AmmunitionSlotSetsTheAmmo) {
  Give(kArrows, kArrowEntry, 24, 100);
  CursorPickupItem(kArrows, meleetest::kPlayer, 24, false, 1);
  TakeSent();
  Run("PickupInventoryItem(0)");
  const std::vector<std::vector<uint8_t>> sent = TakeSent();
  ASSERT_EQ(sent.size(), 1u);
  // The ammunition message names the item's entry and no slot: 6103 is sent as 215, 23, 0, 0.
  EXPECT_EQ(sent[0], (std::vector<uint8_t>{uint8_t(CMSG_SET_AMMO), uint8_t(CMSG_SET_AMMO >> 8), 0, 0,
                                           uint8_t(kArrowEntry), uint8_t(kArrowEntry >> 8), 0, 0}));
  // With the ammunition set, slot 0 answers its count and icon.
  m_player->m_playerData[PLAYER_AMMO_ID] = kArrowEntry;
  // The player's word holds only the entry, so the count of 100 has to come from the arrows
  // carried in the backpack. The test sets that word itself, as no server answers here.
  EXPECT_EQ(Value("GetInventoryItemCount('player', 0)"), "100");
  EXPECT_NE(Value("GetInventoryItemTexture('player', 0)"), "nil");
  EXPECT_EQ(Value("GetInventoryItemQuality('player', 0)"), "2");
}

TEST_F(PaperDollInfoFrameTest, NonContainerInABagSlotIsAnEmptySlot) {
  // The server put a sword where a bag goes: it is no bag to open or store into.
  Give(kSword, kSwordEntry, 19);
  // Script slot 20 is inventory slot 19, the first carried bag's place.
  Run("PickupBagFromSlot(20)");
  EXPECT_EQ(CursorGetItemGuid(), kSword);  // the slot's own pick-up
  // Clicking the slot the sword came from puts it back and empties the cursor.
  Run("PickupInventoryItem(20)");
  EXPECT_EQ(CursorGetItemGuid(), 0u);
  Give(kPebble, kPebbleEntry, 0, 3);
  CursorPickupItem(kPebble, meleetest::kPlayer, 0, false, 1);
  TakeSent();
  EXPECT_EQ(Value("PutItemInBag(20)"), "nil");
  // Other messages, or none at all, are allowed. Only the low byte of the opcode is compared.
  for (const std::vector<uint8_t>& sent : TakeSent()) EXPECT_NE(sent[0], uint8_t(CMSG_AUTOSTORE_BAG_ITEM));
}

TEST_F(PaperDollInfoFrameTest, BankSlotsNeedTheBank) {
  Give(kBanked, kSwordEntry, 39);
  // Script slot 40 is inventory slot 39, where the item lies, but with no bank open the cursor
  // stays empty.
  Run("PickupInventoryItem(40)");
  EXPECT_EQ(CursorGetItemGuid(), 0u);
  // Script slot 64 is the first bank bag's place, inventory slot 63.
  EXPECT_EQ(Value("PutItemInBag(64)"), "nil");
}

TEST_F(PaperDollInfoFrameTest, ItemChangesTellTheScripts) {
  Give(kSword, kSwordEntry, 15);
  Give(kBanked, kSwordEntry, 39);
  // Starts from an empty record, so each check below sees only the event of its own hook call.
  m_events.Take();
  // The hook is given just a guid; the slot that holds the item decides the event. Slot 15 is
  // equipment and gives the unit's event, slot 39 is in the bank and gives the bank's.
  ItemClientHooks().paperDollUpdateItem(kSword);
  EXPECT_EQ(EventsNamed({"UNIT_INVENTORY", "PLAYERBANK"}), "UNIT_INVENTORY_CHANGED:player;");
  ItemClientHooks().paperDollUpdateItem(kBanked);
  EXPECT_EQ(EventsNamed({"UNIT_INVENTORY", "PLAYERBANK"}), "PLAYERBANKSLOTS_CHANGED:player;");
  // An item nowhere in the inventory is no change of the character window.
  ItemClientHooks().paperDollUpdateItem(0x4000000000006199ull);
  EXPECT_EQ(EventsNamed({"UNIT_INVENTORY", "PLAYERBANK"}), "");
}

}  // namespace
