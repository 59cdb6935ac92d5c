// What the panels answer the tooltip: the merchant's items and the partner's trade
// slots.
#include <gtest/gtest.h>

#include "Base/CDataStore.h"
#include "CommerceTestSupport.h"
#include "DBCacheInstances.h"
#include "MerchantFrame.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "PlayerSpells.h"
#include "Trade.h"
#include "TradeFrame.h"

namespace {

const uint32_t kTusk = 3005, kHide = 3011;

class PanelAccessorsTest : public CommerceTest {
protected:
  void SetUp() override {
    CommerceTest::SetUp();
    AddItem(kTusk, "Sample Tusk");
    AddItem(kHide, "Hide");
  }
  void TearDown() override {
    MerchantFrameEnterWorld();
    for (uint32_t item : {kTusk, kHide}) g_itemCache.RemoveRecord(int32_t(item));
    CommerceTest::TearDown();
  }
};

// MerchantItems counts from 0, while the rows' own numbers start at 1, so index 0 gives the tusk.
// The index 0xFFFFFFFF is what -1 becomes when unsigned; it must fall outside the list like index
// 2. Closing empties the list, so index 0 then gives 0 too.
TEST_F(PanelAccessorsTest, MerchantItemsFollowTheOpenList) {
  PLAYERVENDORROW rows[2] = {};
  rows[0].values[0] = 1, rows[0].values[1] = kTusk;
  rows[1].values[0] = 2, rows[1].values[1] = kHide;
  MerchantShow(meleetest::kWolf, rows, 2);
  EXPECT_EQ(MerchantItems(0), kTusk);
  EXPECT_EQ(MerchantItems(1), kHide);
  EXPECT_EQ(MerchantItems(2), 0u);
  EXPECT_EQ(MerchantItems(0xFFFFFFFFu), 0u);
  CloseMerchantWindow();
  EXPECT_EQ(MerchantItems(0), 0u);
}

TEST_F(PanelAccessorsTest, ThePartnersTradeSlotsInTheMessagesOrder) {
  CDataStore msg;
  msg.Put8(uint8_t(1)).Put32(1).Put32(0).Put32(0);
  // The values mostly differ from one another, so reading two fields in the wrong order shows up
  // in the checks below. The slot byte 6 is used as a 0-based index.
  msg.Put8(uint8_t(6)).Put32(kHide).Put32(9).Put32(2).Put32(1).Put64(uint64_t(0x31)).Put32(44).Put64(uint64_t(0x32));
  msg.Put32(3).Put32(55).Put32(66);
  msg.Finalize();
  TradeOnTradeStatusExtended(nullptr, SMSG_TRADE_STATUS_EXTENDED, 0, &msg);
  TRADETARGETSLOT slot;
  ASSERT_TRUE(TradeWindowSlotsTarget(6, &slot));
  EXPECT_EQ(slot.itemId, int32_t(kHide));
  EXPECT_TRUE(slot.wrapped);
  EXPECT_EQ(slot.giftCreator, 0x31u);
  EXPECT_EQ(slot.enchantment, 44);
  EXPECT_EQ(slot.creator, 0x32u);
  EXPECT_EQ(slot.charges, 3);
  EXPECT_EQ(slot.propertySeed, 55);
  EXPECT_EQ(slot.randomProperty, 66);
  // Index 7 is one past the last slot. The call fails and also clears the item id, so the hide
  // read before does not linger in the struct.
  EXPECT_FALSE(TradeWindowSlotsTarget(7, &slot));
  EXPECT_EQ(slot.itemId, 0);
  EXPECT_EQ(TradeWindowSlotsPlayerItem(0), 0u);
  EXPECT_EQ(TradeWindowSlotsPlayerItem(7), 0u);
}

}  // namespace
