// What the panels answer the tooltip: loot slots (with and without the money slot,
// and past the slots), the merchant's items, the partner's trade slots, the
// player's buff table.
#include <gtest/gtest.h>

#include "Base/CDataStore.h"
#include "BuffFrame.h"
#include "DBCacheInstances.h"
#include "LootFrame.h"
#include "MerchantFrame.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "Os/OsTime.h"
#include "PanelsTestSupport.h"
#include "PlayerSpells.h"
#include "Trade.h"
#include "TradeFrame.h"

namespace {

const uint32_t kTusk = 3005, kHide = 3011;

// Adds two cached items to the panels fixture, so that loot, merchant and trade rows have known
// entries to name.
class PanelAccessorsTest : public PanelsTest {
protected:
  void SetUp() override {
    PanelsTest::SetUp();
    AddItem(kTusk, "Sample Tusk");
    AddItem(kHide, "Hide");
  }
  void TearDown() override {
    // Loot, merchant list and buff end times live outside the fixture object, so they are reset
    // here before the next test can see them.
    LootFrameSetLoot(0, 0, 0);
    MerchantFrameEnterWorld();
    BuffFrameClear();
    for (uint32_t item : {kTusk, kHide}) g_itemCache.RemoveRecord(int32_t(item));
    PanelsTest::TearDown();
  }
  // A loot answer whose slots carry a seed and a random property.
  void ReceiveLootWithProperties(uint32_t money) {
    // After the money and the row count, each row gives its slot number, item, count, a word these
    // tests do not read, the seed and the random property. The rows are numbered 0 and 5, yet the
    // tests find them at 0 and 1: the panel counts rows in order of arrival.
    testupdate::Bytes body;
    body.u64(meleetest::kBoar).u8(2).u32(money).u8(2);
    body.u8(0).u32(kTusk).u32(1).u32(7).u32(11).u32(21);
    body.u8(5).u32(kHide).u32(2).u32(7).u32(12).u32(22);
    Receive(SMSG_LOOT_RESPONSE, body.b);
  }
};

TEST_F(PanelAccessorsTest, LootSlotsGiveTheirItemSeedAndPropertyAndNothingPastThem) {
  ReceiveLootWithProperties(0);
  ASSERT_EQ(LootFrameGetGuid(), meleetest::kBoar);
  EXPECT_EQ(LootFrameGetSlotItem(0), kTusk);
  EXPECT_EQ(LootFrameGetSlotItem(1), kHide);
  EXPECT_EQ(LootFrameGetSlotPropertySeed(1), 12);
  EXPECT_EQ(LootFrameGetSlotRandomProperty(1), 22);
  // 2 is the first index after the two rows, and 0xFFFFFFFF is what a script's index 0 becomes
  // once 1 is taken off.
  for (uint32_t past : {2u, 15u, 16u, 17u, 0xFFFFFFFFu}) {
    EXPECT_EQ(LootFrameGetSlotItem(past), 0u) << past;
    EXPECT_EQ(LootFrameGetSlotPropertySeed(past), 0) << past;
    EXPECT_EQ(LootFrameGetSlotRandomProperty(past), 0) << past;
  }
  LootFrameSetLoot(0, 0, 0);
  EXPECT_EQ(LootFrameGetSlotItem(0), 0u);
}

TEST_F(PanelAccessorsTest, WithMoneyTheFirstSlotHoldsNoItem) {
  ReceiveLootWithProperties(50);
  // The money takes slot 0 and moves each item up by one: the tusk from 0 to 1, the hide from 1 to
  // 2.
  EXPECT_EQ(LootFrameGetSlotItem(0), 0u);
  EXPECT_EQ(LootFrameGetSlotItem(1), kTusk);
  EXPECT_EQ(LootFrameGetSlotPropertySeed(1), 11);
  EXPECT_EQ(LootFrameGetSlotRandomProperty(1), 21);
  EXPECT_EQ(LootFrameGetSlotItem(2), kHide);
  // Less the money slot, 16 and 17 ask for rows 15 and 16, and neither holds an item.
  EXPECT_EQ(LootFrameGetSlotItem(16), 0u);
  EXPECT_EQ(LootFrameGetSlotItem(17), 0u);
}

TEST_F(PanelAccessorsTest, MerchantItemsFollowTheOpenList) {
  PLAYERVENDORROW rows[2] = {};
  // values[1] is the item the lookup returns; values[0] counts from 1 while the lookup's index
  // counts from 0.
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
  // The row of slot 6 in wire order: item, two words not checked here, wrapped, gift creator,
  // enchantment, creator, then charges, seed and random property.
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
  // slot still holds the hide from the call before, so an itemId of 0 shows that a refused call
  // clears the entry.
  EXPECT_FALSE(TradeWindowSlotsTarget(7, &slot));
  EXPECT_EQ(slot.itemId, 0);
  EXPECT_EQ(TradeWindowSlotsPlayerItem(0), 0u);
  EXPECT_EQ(TradeWindowSlotsPlayerItem(7), 0u);
}

TEST_F(PanelAccessorsTest, TheBuffTableReadsThePlayersAuraSlots) {
  // The spell has a word of its own for each slot, while levels and applications are packed four
  // to a word, one byte each: slot 1 sits in bits 8 to 15. Flags take a nibble, so 0x90 gives slot
  // 1 the value 9.
  m_player->m_obj[UNIT_FIELD_AURA + 1] = 133;
  m_player->m_obj[UNIT_FIELD_AURALEVELS] = 20u << 8;
  m_player->m_obj[UNIT_FIELD_AURAAPPLICATIONS] = 2u << 8;
  m_player->m_obj[UNIT_FIELD_AURAFLAGS] = 0x90;  // slot 1 in the high nibble
  BUFFENTRY buff;
  ASSERT_TRUE(BuffFrameGetBuff(1, &buff));
  EXPECT_EQ(buff.spell, 133);
  EXPECT_EQ(buff.level, 20u);
  EXPECT_EQ(buff.applications, 2u);
  EXPECT_EQ(buff.auraFlags, 9u);
  // Without an end time the time left is also 0, so noEnd is what tells a lasting buff from one
  // that has run out.
  EXPECT_TRUE(buff.noEnd);
  EXPECT_EQ(BuffFrameGetTimeLeft(1), 0u);
  BuffFrameSetEndTime(1, OsGetTickCount() + 90000);
  ASSERT_TRUE(BuffFrameGetBuff(1, &buff));
  EXPECT_FALSE(buff.noEnd);
  // A range instead of 90000 exactly, because the clock may move on between setting and reading.
  EXPECT_GT(BuffFrameGetTimeLeft(1), 80000u);
  EXPECT_LE(BuffFrameGetTimeLeft(1), 90000u);
  // The table has slots 0 to 55. A refused call also clears the spell left in buff by the call
  // before.
  for (uint32_t past : {56u, 57u, 0xFFFFFFFFu}) {
    EXPECT_FALSE(BuffFrameGetBuff(past, &buff)) << past;
    EXPECT_EQ(buff.spell, 0) << past;
    EXPECT_EQ(BuffFrameGetTimeLeft(past), 0u) << past;
  }
  // The last slot is answered even though no aura was put there.
  ASSERT_TRUE(BuffFrameGetBuff(55, &buff));
}

}  // namespace
