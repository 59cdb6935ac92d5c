// The player services of the test world on 127.0.0.1 (Tools/TestServer/
// test_world_services.py), carried on from the fight's loopback: the client logs the
// sample character in with the program's own hook tables, on the sample's client
// tables and global strings. The boar one bolt kills (mode services) is looted: the
// loot answer fills the slot table and the loot window with the money and the tusk,
// the tusk's click sends CMSG_AUTOSTORE_LOOT_ITEM with its slot, the money's
// CMSG_LOOT_MONEY, and the emptied loot is released. The merchant targeted by name
// lists its three wares; CMSG_BUY_ITEM carries the vendor, the item, count 1 and the
// constant 1, and a sold-out ware shows the sold-out error. KEL_LOOPBACK_MODE=
// bad_services sends malformed service messages first (the run is also one under
// the address sanitizer).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ClassTrainerFrame.h"
#include "ClientServices/ClientServices.h"
#include "DBCacheInstances.h"
#include "FrameScript.h"
#include "GameUIServices.h"
#include "GameUITarget.h"
#include "LootFrame.h"
#include "MerchantFrame.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Player.h"
#include "PlayerLoopback.h"
#include "PlayerLoot.h"
#include "PlayerMerchant.h"
#include "PlayerRequests.h"
#include "PlayerWords.h"
#include "SamplePanelLoot.h"
#include "SampleServices.h"
#include "SampleSpells.h"
#include "SpellCast.h"
#include "SpellMessages.h"
#include "UnitCombat.h"

namespace {

const uint64_t kBoar = SAMPLE_BOAR_GUID;
const uint64_t kMerchant = SAMPLE_MERCHANT_GUID;

// A script expression's value as text ("" for nil).
std::string ScriptValue(const char* expression) {
  std::string chunk = std::string("probe = tostring(") + expression + " or '')";
  FrameScript_ExecuteText(chunk.c_str(), "probe");
  const char* text = nullptr;
  return FrameScript_GetGlobalString("probe", &text) && text ? text : "";
}

class ServicesLoopback : public PlayerLoopback {
protected:
  ServicesLoopback() : PlayerLoopback("services") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartClient("services"));
    // The windows' script functions, as an interface load registers them.
    LootFrameRegisterScriptFunctions();
    MerchantFrameRegisterScriptFunctions();
    m_events.Start({"LOOT_OPENED", "LOOT_SLOT_CLEARED", "LOOT_CLOSED", "LOOT_BIND_CONFIRM", "MERCHANT_SHOW",
                    "MERCHANT_UPDATE", "UI_ERROR_MESSAGE", "CHAT_MSG_LOOT", "CHAT_MSG_COMBAT_SELF_HITS"});
  }
  void TearDown() override {
    StopWorld();
    LootFrameSetLoot(0, 0, 0);
    CloseMerchantWindow();
    // The bad services' trainer list stays with the trainer window until the interface
    // shuts down, which this test never starts.
    ClassTrainerFrameShutdown();
    StopClient();
    LootFrameUnregisterScriptFunctions();
    MerchantFrameUnregisterScriptFunctions();
    FrameScript_Destroy();
    std::remove(m_log.c_str());
  }

  void InTheWorld();
  CGUnit_C* Unit(uint64_t guid) { return static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid)); }
  uint32_t Money() { return Player() ? Player()->m_playerData[PLAYER_FIELD_COINAGE] : 0; }
};

}  // namespace

// The world entered with the boar and the merchant there; in mode bad_services
// after the server's bad messages, which leave the world going on.
void ServicesLoopback::InTheWorld() {
  ASSERT_NO_FATAL_FAILURE(EnterTheWorld());
  ASSERT_TRUE(Poll([this] { return Player() && ClientServices_IsInWorld() && Unit(kBoar) && Unit(kMerchant); }));
  EXPECT_EQ(Unit(kBoar)->m_obj[UNIT_FIELD_HEALTH], SAMPLE_BOAR_HEALTH_SERVICES);
  EXPECT_EQ(Unit(kMerchant)->m_obj[UNIT_NPC_FLAGS], SAMPLE_MERCHANT_NPC_FLAGS);
  ASSERT_TRUE(Poll([this] { return Money() == SAMPLE_PLAYER_MONEY; }));
  if (Mode() == "bad_services") {
    ASSERT_TRUE(ServerSaid("services: bad service messages sent"));
    Wait(1500);
    ASSERT_NE(Player(), nullptr);
    EXPECT_TRUE(ClientServices_IsInWorld());
    GameUISetTarget(0, false);
    CloseMerchantWindow();
    // The checks after this see only the events of the good messages.
    m_events.Take();
  }
}

TEST_F(ServicesLoopback, TheSlainBoarIsLooted) {
  ASSERT_NO_FATAL_FAILURE(InTheWorld());
  // One bolt kills the boar; its loot arrives unasked with the kill's experience.
  ASSERT_TRUE(SpellCastSpell(SAMPLE_SPELL_BOLT, nullptr, kBoar));
  ASSERT_TRUE(ServerSaid("services: loot of the boar (unasked): 10203 copper, 2 items"));
  ASSERT_TRUE(Poll([this] { return Player()->GetLootGUID() == kBoar; }));
  EXPECT_TRUE(Seen(":" SAMPLE_KILL_XP_TEXT)) << m_events.Seen();
  EXPECT_EQ(PlayerGetLootSlotValue0(SAMPLE_LOOT_SLOT_TUSK), SAMPLE_ITEM_ENTRY_TUSK);
  EXPECT_EQ(PlayerGetLootSlotValue1(SAMPLE_LOOT_SLOT_TUSK), SAMPLE_ITEM_DISPLAY_TUSK);
  EXPECT_EQ(PlayerGetLootSlotValue2(SAMPLE_LOOT_SLOT_TUSK), SAMPLE_LOOT_COUNT_TUSK);
  // The bind-on-pickup ring after the tusk.
  EXPECT_EQ(PlayerGetLootSlotValue0(SAMPLE_RING_LOOT_SLOT), SAMPLE_RING_ENTRY);
  EXPECT_EQ(PlayerGetLootSlotValue0(SAMPLE_RING_LOOT_SLOT + 1), 0u);
  EXPECT_TRUE(Unit(kBoar)->m_obj[UNIT_DYNAMIC_FLAGS] & 0x1u);

  // The window opens once the tusk's and the ring's records are known: the money
  // slot, the tusk, the ring.
  ASSERT_TRUE(Seen("LOOT_OPENED")) << m_events.Seen();
  EXPECT_EQ(LootFrameGetGuid(), kBoar);
  EXPECT_EQ(ScriptValue("GetNumLootItems()"), "3");
  EXPECT_EQ(ScriptValue("({GetLootSlotInfo(3)})[2]"), SAMPLE_RING_NAME);
  EXPECT_EQ(ScriptValue("LootSlotIsCoin(1)"), "1");
  EXPECT_EQ(ScriptValue("LootSlotIsItem(2)"), "1");
  {
    std::string name = ScriptValue("({GetLootSlotInfo(2)})[2]");
    EXPECT_EQ(name, SAMPLE_ITEM_NAME_TUSK);
  }

  // The tusk's click: CMSG_AUTOSTORE_LOOT_ITEM (06 01 00 00) with its slot; the
  // server's removal clears the slot and the push result writes the loot line.
  LootFrameClickSlot(1);
  ASSERT_TRUE(ServerSaid("services: autostore loot slot 0"));
  EXPECT_TRUE(ServerSaid("services: loot slot 0: the tusk taken"));
  EXPECT_TRUE(Poll([] { return PlayerGetLootSlotValue0(SAMPLE_LOOT_SLOT_TUSK) == 0; }));
  EXPECT_TRUE(Seen("LOOT_SLOT_CLEARED:2")) << m_events.Seen();
  EXPECT_TRUE(Seen("CHAT_MSG_LOOT:" SAMPLE_LOOT_RECEIVE_TEXT)) << m_events.Seen();
  EXPECT_NE(m_events.Seen().find("[" SAMPLE_ITEM_NAME_TUSK "]"), std::string::npos) << m_events.Seen();

  // The money's click: CMSG_LOOT_MONEY, the player's money grows.
  LootFrameClickSlot(0);
  ASSERT_TRUE(ServerSaid("services: loot money 10203 taken"));
  EXPECT_TRUE(Poll([this] { return Money() == SAMPLE_PLAYER_MONEY + SAMPLE_LOOT_MONEY; }));

  // The ring's click asks first (its number counts the loot's items only); the
  // confirmation takes it, and the emptied loot is released: the release answer
  // leaves no loot target.
  LootFrameClickSlot(2);
  ASSERT_TRUE(Seen("LOOT_BIND_CONFIRM:2")) << m_events.Seen();
  FrameScript_ExecuteText("LootSlot(2)", "confirm");
  ASSERT_TRUE(ServerSaid("services: autostore loot slot 1"));
  EXPECT_TRUE(ServerSaid("services: loot slot 1: the ring taken"));
  ASSERT_TRUE(ServerSaid("services: loot release 0xf130000000000b01 (emptied)"));
  EXPECT_TRUE(Seen("LOOT_CLOSED")) << m_events.Seen();
  EXPECT_TRUE(Poll([this] { return Player()->GetLootGUID() == 0; }));
  EXPECT_EQ(LootFrameGetGuid(), 0u);
  EXPECT_TRUE(Poll([this] { return !(Unit(kBoar)->m_obj[UNIT_DYNAMIC_FLAGS] & 0x1u); }));
}

TEST_F(ServicesLoopback, TheMerchantSellsItsWares) {
  ASSERT_NO_FATAL_FAILURE(InTheWorld());
  // Targeted by its name (the creature record's), the merchant lists its wares.
  ASSERT_TRUE(Poll([] { return GameUIFindObjectByName(SAMPLE_MERCHANT_NAME, GAMEUI_TYPEMASK_UNIT) == kMerchant; }));
  GameUITargetByName(SAMPLE_MERCHANT_NAME);
  ASSERT_TRUE(ServerSaid("services: selection of the merchant 0xf130000000000c01"));
  ASSERT_TRUE(Seen("MERCHANT_SHOW")) << m_events.Seen();
  EXPECT_EQ(PlayerMerchantVendor(), kMerchant);
  EXPECT_EQ(MerchantFrameGetVendor(), kMerchant);
  struct Ware {
    uint32_t slot, item, available, price;
  };
  const Ware kRows[] = {
      {SAMPLE_WARE_SLOT_APPLE, SAMPLE_ITEM_ENTRY_APPLE, SAMPLE_WARE_AVAILABLE_APPLE, SAMPLE_WARE_PRICE_APPLE},
      {SAMPLE_WARE_SLOT_WATER, SAMPLE_ITEM_ENTRY_WATER, SAMPLE_WARE_AVAILABLE_WATER, SAMPLE_WARE_PRICE_WATER},
      {SAMPLE_WARE_SLOT_CANDLE, SAMPLE_ITEM_ENTRY_CANDLE, SAMPLE_WARE_AVAILABLE_CANDLE, SAMPLE_WARE_PRICE_CANDLE}};
  const PLAYERVENDORROW* rows = PlayerMerchantItems();
  ASSERT_NE(rows, nullptr);
  for (uint32_t i = 0; i < SAMPLE_MERCHANT_ROWS; ++i) {
    // After the three named wares come the provisions, one per slot.
    const uint32_t provision = i - (SAMPLE_WARE_SLOT_PROVISION_FIRST - 1);
    const Ware row =
        i < 3 ? kRows[i]
              : Ware{SAMPLE_WARE_SLOT_PROVISION_FIRST + provision, SAMPLE_ITEM_ENTRY_PROVISION_FIRST + provision,
                     SAMPLE_WARE_AVAILABLE_PROVISION, SAMPLE_WARE_PRICE_PROVISION};
    EXPECT_EQ(rows[i].values[0], row.slot) << i;
    EXPECT_EQ(rows[i].values[1], row.item) << i;
    EXPECT_EQ(rows[i].values[3], row.available) << i;
    EXPECT_EQ(rows[i].values[4], row.price) << i;
  }
  EXPECT_EQ(rows[SAMPLE_MERCHANT_ROWS].values[0], 0u);
  EXPECT_EQ(ScriptValue("GetMerchantNumItems()"), std::to_string(SAMPLE_MERCHANT_ROWS));

  // CMSG_BUY_ITEM (A0 01 00 00): the vendor, the apple, count 1 and the constant 1;
  // the row's number and the money drop.
  PlayerBuyItem(kMerchant, SAMPLE_ITEM_ENTRY_APPLE, 1);
  ASSERT_TRUE(ServerSaid("services: buy request a0010000010c0000000030f1be0b00000101"));
  EXPECT_TRUE(Seen("MERCHANT_UPDATE")) << m_events.Seen();
  EXPECT_TRUE(Poll([&] { return rows[0].values[3] == SAMPLE_WARE_AVAILABLE_APPLE - 1; }));
  EXPECT_TRUE(Poll([this] { return Money() == SAMPLE_PLAYER_MONEY - SAMPLE_WARE_PRICE_APPLE; }));

  // The sold-out candle: the buy fails with the sold-out error.
  PlayerBuyItem(kMerchant, SAMPLE_ITEM_ENTRY_CANDLE, 1);
  ASSERT_TRUE(ServerSaid("services: buy 1 of 3008: failed (1)"));
  EXPECT_TRUE(Poll([this] { return m_events.Seen().find("UI_ERROR_MESSAGE") != std::string::npos; }))
      << m_events.Seen();
  EXPECT_EQ(rows[2].values[3], 0u);
  EXPECT_EQ(Money(), SAMPLE_PLAYER_MONEY - SAMPLE_WARE_PRICE_APPLE);
}
