/*
 * Builds the panel tests' world on top of the melee one and tears it down again, and gives tests
 * both ends of the traffic: server messages built and handed to the player's handler, and sent
 * messages, window events and script results collected for checking. Taking events or sent
 * messages empties their buffers, so each check sees only what came since the last.
 */
#include "PanelsTestSupport.h"

#include <cstring>

#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "DBServerRecords.h"
#include "GameUIServices.h"
#include "Loot.h"
#include "Net/Opcodes.h"
#include "NpcInteraction.h"
#include "PlayerLoot.h"
#include "PlayerPanelHooks.h"
#include "UpdateBuilder.h"

void PanelsTest::SetUp() {
  MeleeWorld::SetUp();
  // The player's requests go through the client services' connection.
  ClientServices_Initialize(nullptr);
  m_player = AddActivePlayer();
  AddUnit(meleetest::kBoar, 3, 3);
  MoneyInitialize();
  Run("GOLD = 'Gold' SILVER = 'Silver' COPPER = 'Copper'");
}

void PanelsTest::TearDown() {
  // Runs while the panel hooks are still installed; the entry is null when no loot panel has been
  // joined.
  if (GameUIWorld().lootClose) GameUIWorld().lootClose();
  NpcInteractionEnd();
  CursorContentsReset();
  PlayerClearLootSlots();
  PlayerSetPanelHooks(nullptr);
  MoneyDestroy();
  ClientServices_Destroy();
  MeleeWorld::TearDown();
}

std::string PanelsTest::Events() {
  std::string all = m_events.Take(), kept;
  for (size_t at = 0; at < all.size();) {
    // For "LOOT_OPENED:1;" end is 13, so 14 characters are taken, separator included, and the next
    // event starts at 14.
    size_t end = all.find(';', at);
    std::string one = all.substr(at, end - at + 1);
    // Events matching no prefix are discarded, not kept for a later call.
    for (const char* window : {"LOOT_", "MERCHANT_", "QUEST_", "TRADE_", "BANKFRAME_", "TAXIMAP_", "ITEM_TEXT_"})
      if (one.rfind(window, 0) == 0) kept += one;
    at = end + 1;
  }
  return kept;
}

std::string PanelsTest::Value(const std::string& call, int result) {
  // The table gathers all the call's results; tostring makes a nil or absent one read "nil".
  if (!Run("local r = {" + call + "} probe = tostring(r[" + std::to_string(result) + "])")) return "<error>";
  const char* text = nullptr;
  return FrameScript_GetGlobalString("probe", &text) && text ? text : "nil";
}

std::vector<std::vector<uint8_t>> PanelsTest::TakeSent() {
  std::vector<std::vector<uint8_t>> sent;
  sent.swap(m_sent);
  // Interface messages follow all of m_sent, so the order between the two lists is not the order
  // of sending.
  for (std::vector<uint8_t>& message : m_uiSent) sent.push_back(message);
  m_uiSent.clear();
  return sent;
}

void PanelsTest::AddItem(uint32_t entry, const char* name, uint32_t bonding) {
  ItemStats_C record;
  std::memset(static_cast<void*>(&record), 0, sizeof(record));
  record.m_name[0] = const_cast<char*>(name);
  record.m_values[1] = 1;   // quality
  record.m_values[5] = 13;  // a one-handed weapon
  record.m_values[13] = 20;
  record.m_bonding = bonding;
  g_itemCache.AddRecord(&record, int32_t(entry));
}

void PanelsTest::ReceiveLoot(uint32_t money, const std::vector<LootItem>& items) {
  testupdate::Bytes body;
  // The header takes 14 bytes and each item 21, so two items make a 56-byte body.
  body.u64(meleetest::kBoar).u8(2).u32(money).u8(uint8_t(items.size()));
  for (const LootItem& item : items) body.u8(item.slot).u32(item.item).u32(item.quantity).u32(7).u32(0).u32(0);
  Receive(SMSG_LOOT_RESPONSE, body.b);
}

void PanelsTest::Receive(uint32_t opcode, const std::vector<uint8_t>& body) {
  CDataStore msg;
  if (!body.empty()) msg.PutData(body.data(), uint32_t(body.size()));
  msg.Finalize();
  PlayerOnSplitMoney(nullptr, NETMESSAGE(opcode), 0, &msg);
}
