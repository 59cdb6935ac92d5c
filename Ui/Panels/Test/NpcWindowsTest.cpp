// The taxi map and the item-text reader: opening and closing with their events and
// the NPC interaction, an item's first reading asked of the server.
#include <gtest/gtest.h>

#include "CGItem_C.h"
#include "ItemTextFrame.h"
#include "Net/Opcodes.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PanelsTestSupport.h"
#include "PlayerPanelHooks.h"
#include "PlayerWords.h"
#include "TaxiMapFrame.h"

namespace {

const uint64_t kFlightMaster = meleetest::kWolf;
const uint64_t kOtherMaster = meleetest::kBoar;
const uint64_t kBook = 0x4000000000000020ull;

class NpcWindowsTest : public PanelsTest {
protected:
  void SetUp() override {
    PanelsTest::SetUp();
    AddUnit(kFlightMaster, 3, 2);
    Events();
    TakeSent();
  }
};

TEST_F(NpcWindowsTest, TaxiMapOpensOncePerFlightMaster) {
  const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
  ASSERT_TRUE(panels.taxiMapOpen && panels.taxiMapClose);
  panels.taxiMapOpen(0, 1, 0x5, 0);
  EXPECT_EQ(Events(), "");
  panels.taxiMapOpen(kFlightMaster, 1, 0x5, 0);
  panels.taxiMapOpen(kFlightMaster, 3, 0x5, 0);
  EXPECT_EQ(Events(), "TAXIMAP_OPENED;");
  EXPECT_EQ(NpcInteractionGetGuid(), kFlightMaster);
  // Another flight master closes the first map.
  panels.taxiMapOpen(kOtherMaster, 2, 0x2, 0);
  EXPECT_EQ(Events(), "TAXIMAP_CLOSED;TAXIMAP_OPENED;");
  // The interaction's end closes it once.
  NpcInteractionEnd();
  panels.taxiMapClose();
  EXPECT_EQ(Events(), "TAXIMAP_CLOSED;");
  EXPECT_EQ(TaxiMapFrameGetFlightMaster(), 0u);
}

TEST_F(NpcWindowsTest, ItemTextReaderAndTheFirstReading) {
  // A book in the backpack's first slot, never read.
  testupdate::Move nowhere;
  objtest::DispatchUpdate(&m_client, {testupdate::Create(kBook, 1, nowhere, {{6 + ITEM_WORD_CONTAINED, 7}}, 0)});
  ASSERT_NE(ClntObjMgrFindObject(kBook), nullptr);
  TakeSent();
  m_player->m_playerData[PLAYER_FIELD_PACK_SLOT_1] = uint32_t(kBook);
  m_player->m_playerData[PLAYER_FIELD_PACK_SLOT_1 + 1] = uint32_t(kBook >> 32);
  ItemTextSetObject(kBook, false);
  EXPECT_EQ(Events(), "ITEM_TEXT_BEGIN;");
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{{uint8_t(CMSG_READ_ITEM), 0, 0, 0, 255, 23}}));
  // The server's answer shows the page; another object's does nothing.
  PlayerPanelHooks().itemTextShowPage(kBook, true);
  PlayerPanelHooks().itemTextShowPage(kFlightMaster, true);
  EXPECT_EQ(Events(), "ITEM_TEXT_READY;");
  // A second use closes it once, keeping the object.
  ItemTextSetObject(kBook, false);
  EXPECT_EQ(Events(), "ITEM_TEXT_CLOSED;");
  EXPECT_EQ(PlayerPanelHooks().itemTextGetObject(), kBook);
  ItemTextSetObject(0, false);
  EXPECT_EQ(Events(), "ITEM_TEXT_CLOSED;");
  EXPECT_EQ(ItemTextFrameGetObject(), 0u);
}

}  // namespace
