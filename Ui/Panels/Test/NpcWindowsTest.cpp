// The item-text reader: opening and closing with its events, an item's first
// reading asked of the server.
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

namespace {

const uint64_t kFlightMaster = meleetest::kWolf;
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
