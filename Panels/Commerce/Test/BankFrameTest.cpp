// The bank window: its buttons' inventory slots, the bank bag slots bought and the
// price of the next, buying one, closing and leaving the world.
#include <gtest/gtest.h>

#include "BankFrame.h"
#include "CommerceTestSupport.h"
#include "GameUI.h"
#include "Net/Opcodes.h"
#include "NpcInteraction.h"
#include "PlayerWords.h"

namespace {

const uint64_t kBanker = meleetest::kWolf;

class BankFrameTest : public CommerceTest {
protected:
  void SetUp() override {
    CommerceTest::SetUp();
    AddUnit(kBanker, 3, 2);
    BankFrameEnterWorld();
    EventsOf({"PLAYERBANKBAGSLOTS_CHANGED"});
  }
  // Byte 2 of PLAYER_BYTES_2 holds the slots bought.
  void SetSlots(uint32_t bought, uint32_t copper) {
    SetPlayerWords({{PLAYER_BYTES_2, bought << 16}, {PLAYER_FIELD_COINAGE, copper}});
  }
  static std::vector<uint8_t> BuySlot() {
    std::vector<uint8_t> m = {uint8_t(CMSG_BUY_BANK_SLOT), uint8_t(CMSG_BUY_BANK_SLOT >> 8), 0, 0};
    for (int i = 0; i < 8; ++i) m.push_back(uint8_t(kBanker >> (8 * i)));
    return m;
  }
};

}  // namespace

TEST_F(BankFrameTest, ButtonsNameTheBanksInventorySlots) {
  EXPECT_EQ(Value("BankButtonIDToInvSlotID(1)"), "40");
  EXPECT_EQ(Value("BankButtonIDToInvSlotID(1, 1)"), "60");
  EXPECT_EQ(Value("BankButtonIDToInvSlotID()"), "<error>");
}

TEST_F(BankFrameTest, TheSlotsBoughtAndTheNextPrice) {
  const struct {
    uint32_t bought;
    const char* count;
    const char* full;
    const char* cost;
  } cases[] = {
      {0, "0", "nil", "10"},
      {2, "2", "nil", "1000"},
      {6, "6", "1", "0"},
      // A server count past the six slots is full and has no price.
      {9, "9", "1", "0"},
  };
  for (const auto& c : cases) {
    SetSlots(c.bought, 0);
    EXPECT_EQ(Value("GetNumBankSlots()", 1), c.count) << c.bought;
    EXPECT_EQ(Value("GetNumBankSlots()", 2), c.full) << c.bought;
    EXPECT_EQ(Value("GetBankSlotCost()"), c.cost) << c.bought;
  }
  // The field watch tells the scripts of every change.
  EXPECT_NE(EventsOf({"PLAYERBANKBAGSLOTS_CHANGED"}), "");
}

TEST_F(BankFrameTest, BuyingASlotNeedsTheBankerAndThePrice) {
  GameUIEnterWorld();
  BankFrameSetNpc(kBanker);
  TakeSent();
  SetSlots(2, 999);
  Run("PurchaseSlot()");
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(EventsOf({"UI_ERROR_MESSAGE"}), "UI_ERROR_MESSAGE:ERR_BANKSLOT_INSUFFICIENT_FUNDS;");
  SetSlots(2, 1000);
  Run("PurchaseSlot()");
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{BuySlot()}));
  for (uint32_t bought : {6u, 7u}) {
    SetSlots(bought, 1000000);
    Run("PurchaseSlot()");
    EXPECT_TRUE(TakeSent().empty()) << bought;
  }
  // Without an open bank nothing is bought.
  SetSlots(2, 1000);
  BankFrameSetNpc(0);
  Run("PurchaseSlot()");
  EXPECT_TRUE(TakeSent().empty());
  GameUILeaveWorld();
}

TEST_F(BankFrameTest, ClosingAlwaysSignalsAndLeavingTheWorldForgetsTheBanker) {
  Run("CloseBankFrame()");
  EXPECT_EQ(EventsOf({"BANKFRAME_"}), "BANKFRAME_CLOSED;");
  BankFrameSetNpc(kBanker);
  EXPECT_EQ(EventsOf({"BANKFRAME_"}), "BANKFRAME_OPENED;");
  BankFrameLeaveWorld();
  EXPECT_EQ(EventsOf({"BANKFRAME_"}), "BANKFRAME_CLOSED;");
  EXPECT_EQ(BankFrameGetNpc(), 0u);
  EXPECT_EQ(NpcInteractionGetGuid(), 0u);
}
