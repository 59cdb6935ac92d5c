// The bag windows: container ids and their slot counts, bags replaced and their
// slots watched, splitting stacks, selling with a click at a vendor, and bag slots
// the server fills with what is no bag.
#include <gtest/gtest.h>

#include "BankFrame.h"
#include "CGContainer_C.h"
#include "CharacterPanelsInstall.h"
#include "CharacterPanelsTestJoins.h"
#include "CommerceTestSupport.h"
#include "ContainerFrame.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "GameUIScriptModules.h"
#include "ItemClientHooks.h"
#include "MerchantFrame.h"
#include "Net/Opcodes.h"
#include "ObjectTestUtil.h"
#include "PlayerPanelHooks.h"

namespace {

const uint32_t kBagEntry = 4001, kArrowEntry = 4002, kPotionEntry = 4003;
uint64_t ItemGuid(uint32_t n) { return 0x4000000000000100ull + n; }
const uint64_t kBagA = ItemGuid(1), kBagB = ItemGuid(2), kPotions = ItemGuid(3), kInBag = ItemGuid(4);
const uint64_t kVendor = meleetest::kWolf;

// The player starts with five potions in inventory slot 23, which scripts see as container 0, slot
// 1, and with a six-slot bag in inventory slot 20, which is container 2. That bag holds a single
// potion. Inventory slots count from 0 here, while a container's slots count from 1 in scripts.
class ContainerFrameTest : public CommerceTest {
protected:
  void SetUp() override {
    CommerceTest::SetUp();
    CharacterPanelsTestInstall();
    GameUIScriptModule(GAMEUISCRIPT_CONTAINERS).registerFunctions();
    // The script global that GetBagName(0) answers with.
    Run("BACKPACK_TOOLTIP = 'Backpack'");
    AddItem(kBagEntry, "Small Bag");
    AddItem(kPotionEntry, "Potion");
    AddUnit(kVendor, 3, 2);
    CreateItem(kPotions, kPotionEntry, meleetest::kPlayer, 5);
    PutInSlot(23, kPotions);
    CreateItem(kInBag, kPotionEntry, kBagA, 1);
    CreateBag(kBagA, kBagEntry, 6, {kInBag});
    PutInSlot(20, kBagA);
    // Entered only once the bag is in its slot, so the window starts out knowing it. The events
    // and messages of the setup are then thrown away.
    ContainerFrameEnterWorld();
    EventsOf({"BAG_"});
    TakeSent();
  }
  void TearDown() override {
    ContainerFrameLeaveWorld();
    GameUIScriptModule(GAMEUISCRIPT_CONTAINERS).unregisterFunctions();
    CharacterPanelsRemove();
    // The item cache is global and outlives the fixture, so its records are removed by hand.
    for (uint32_t entry : {kBagEntry, kArrowEntry, kPotionEntry}) g_itemCache.RemoveRecord(int32_t(entry));
    CommerceTest::TearDown();
  }
};

// The opcode as four bytes, low byte first; the upper two are fixed at zero, so the id must fit in
// 16 bits.
std::vector<uint8_t> Opcode(NETMESSAGE id) { return {uint8_t(id), uint8_t(id >> 8), 0, 0}; }

}  // namespace

TEST_F(ContainerFrameTest, ContainerIdsAndTheirSlots) {
  // The middle number picks which return value is compared. ContainerIDToInventoryID counts from
  // 1: container 3 sits in inventory slot 21 and answers 22. Bank bags start at inventory slot 63
  // with container 5, so container 7 is slot 65 and answers 66. An unknown container answers 0 or
  // nil, while a missing argument is an error.
  const struct {
    const char* call;
    int result;
    const char* value;
  } cases[] = {
      {"GetContainerNumSlots(0)", 1, "16"},
      {"GetContainerNumSlots(-1)", 1, "24"},
      {"GetContainerNumSlots(2)", 1, "6"},
      {"GetContainerNumSlots(1)", 1, "0"},
      {"GetContainerNumSlots(5)", 1, "0"},
      {"GetContainerNumSlots(11)", 1, "0"},
      {"ContainerIDToInventoryID(3)", 1, "22"},
      {"ContainerIDToInventoryID(7)", 1, "66"},
      {"GetBagName(0)", 1, "Backpack"},
      {"GetBagName(2)", 1, "Small Bag"},
      {"GetBagName(1)", 1, "nil"},
      {"GetContainerItemInfo(0, 1)", 2, "5"},
      {"GetContainerItemInfo(2, 1)", 2, "1"},
      {"GetContainerItemInfo(0, 17)", 1, "nil"},
      {"GetContainerItemInfo(2, 7)", 1, "nil"},
      {"GetContainerItemInfo(-1, 1)", 1, "nil"},
      {"GetContainerNumSlots()", 1, "<error>"},
      {"GetContainerItemInfo(0)", 1, "<error>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Value(c.call, c.result), c.value) << c.call;
  // This function counts bags from 0 without the backpack, so 1 means container 2.
  EXPECT_EQ(ContainerFrameGetBagGUID(1), kBagA);
  EXPECT_EQ(ContainerFrameGetBagGUID(10), 0u);
}

TEST_F(ContainerFrameTest, AReplacedBagClosesAndTheNewOneIsWatched) {
  const uint64_t kNewItem = ItemGuid(5);
  CreateBag(kBagB, kBagEntry, 4);
  CreateItem(kNewItem, kPotionEntry, kBagB);
  // Clears what creating the objects raised, so that the next check sees only the swap.
  EventsOf({"BAG_"});
  PutInSlot(20, kBagB);
  EXPECT_EQ(EventsOf({"BAG_"}), "BAG_CLOSED:2;");
  EXPECT_EQ(ContainerFrameGetBagGUID(1), kBagB);
  testupdate::Fields slot;
  // The container's own words follow the item's words. Each slot takes two of them, the low half
  // of the guid first.
  const uint32_t cont = kItemWord + ITEM_NUM_WORDS + CONTAINER_WORD_SLOT_1;
  slot[cont] = uint32_t(kNewItem);
  slot[cont + 1] = uint32_t(kNewItem >> 32);
  objtest::DispatchUpdate(&m_client, {testupdate::Values(kBagB, slot)});
  EXPECT_EQ(EventsOf({"BAG_"}), "BAG_UPDATE:2;");
  // A backpack slot's change updates the backpack.
  PutInSlot(24, kNewItem);
  EXPECT_EQ(EventsOf({"BAG_"}), "BAG_UPDATE:0;");
  // The item code's hooks reach the window.
  ASSERT_NE(ItemClientHooks().containerFrameUpdateItem, nullptr);
  ItemClientHooks().containerFrameUpdateItem(kPotions);
  EXPECT_EQ(EventsOf({"BAG_"}), "BAG_UPDATE:0;");
  ItemClientHooks().containerFrameUpdateCooldowns();
  EXPECT_EQ(EventsOf({"BAG_"}), "BAG_UPDATE_COOLDOWN;");
}

TEST_F(ContainerFrameTest, SplittingAStack) {
  // Asking for all five takes the stack itself, which the cursor shows as a count of 0.
  Run("SplitContainerItem(0, 1, 5)");
  EXPECT_EQ(CursorGetItemGuid(), kPotions);
  EXPECT_EQ(CursorGetItemCount(), 0u);  // the whole stack
  CursorClear(true);
  // Six is more than the stack holds, so nothing is picked up.
  Run("SplitContainerItem(0, 1, 6)");
  EXPECT_EQ(CursorGetItemGuid(), 0u);
  Run("SplitContainerItem(0, 1, 2)");
  EXPECT_EQ(CursorGetItemCount(), 2u);
  TakeSent();
  Run("PickupContainerItem(0, 5)");
  std::vector<uint8_t> split = Opcode(CMSG_SPLIT_ITEM);
  // Source and then target, each as a bag and a slot, then the count. 255 stands for the player's
  // own inventory, and the backpack's fifth slot is 23 + 5 - 1 = 27.
  for (uint8_t b : {uint8_t(255), uint8_t(23), uint8_t(255), uint8_t(27), uint8_t(2)}) split.push_back(b);
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{split}));
  EXPECT_EQ(CursorGetItemGuid(), 0u);
  // The count is required; leaving it out is a script error.
  EXPECT_FALSE(Run("SplitContainerItem(0, 1)"));
}

TEST_F(ContainerFrameTest, AClickAtAVendorSells) {
  const PLAYERVENDORROW rows[] = {{{1, kPotionEntry, 1, 5, 25, 0, 1}}};
  MerchantShow(kVendor, rows, 1);
  // Drops anything sent by opening the vendor, so the sale must be the only message.
  TakeSent();
  Run("UseContainerItem(0, 1)");
  std::vector<uint8_t> sell = Opcode(CMSG_SELL_ITEM);
  // Both guids are written low byte first, the vendor's before the item's.
  for (int i = 0; i < 8; ++i) sell.push_back(uint8_t(kVendor >> (8 * i)));
  for (int i = 0; i < 8; ++i) sell.push_back(uint8_t(kPotions >> (8 * i)));
  sell.push_back(0);
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{sell}));
  EXPECT_EQ(Value("GetContainerItemInfo(0, 1)", 3), "1");  // locked until the answer
}

TEST_F(ContainerFrameTest, BankBagsNeedTheOpenBank) {
  const uint64_t kBankBag = ItemGuid(6);
  CreateBag(kBankBag, kBagEntry, 8);
  PutInSlot(63, kBankBag);
  // The bag is already in slot 63, yet container 5 answers as empty until a bank NPC is set.
  EXPECT_EQ(Value("GetContainerNumSlots(5)"), "0");
  EXPECT_EQ(ContainerFrameGetBagGUID(4), 0u);
  BankFrameSetNpc(kVendor);
  EXPECT_EQ(Value("GetContainerNumSlots(5)"), "8");
  EXPECT_EQ(ContainerFrameGetBagGUID(4), kBankBag);
  // Closes the bank again, since this test itself starts by relying on a closed one.
  BankFrameSetNpc(0);
}

TEST_F(ContainerFrameTest, ABagSlotHoldingNoBagIsEmpty) {
  // The server names a plain item, and then an unknown object, as the bag of slot 1.
  PutInSlot(19, kPotions);
  EXPECT_EQ(Value("GetContainerNumSlots(1)"), "0");
  EXPECT_EQ(Value("GetContainerItemInfo(1, 1)"), "nil");
  PutInSlot(19, ItemGuid(99));
  EXPECT_EQ(Value("GetContainerNumSlots(1)"), "0");
  // A bag claiming 4,000 slots holds the 20 a container can.
  const uint64_t kHuge = ItemGuid(7);
  CreateBag(kHuge, kBagEntry, 4000);
  PutInSlot(21, kHuge);
  // The claimed 4,000 is cut to 20, which makes slot 21 the first one past the end.
  EXPECT_EQ(Value("GetContainerNumSlots(3)"), "20");
  EXPECT_EQ(Value("GetContainerItemInfo(3, 21)"), "nil");
}
