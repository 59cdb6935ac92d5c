/*
 * Builds the world in which the merchant, trade and bank windows are tested, on top of the panels'
 * fixture. Setup loads the price table, defines the error texts, installs the windows and
 * registers their script functions; teardown closes the windows before taking these away. The
 * helpers change the player and its items by dispatching object updates to the test client, so the
 * state arrives as update fields and is not poked into the objects.
 */
#include "CommerceTestSupport.h"

#include "BankFrame.h"
#include "CGContainer_C.h"
#include "CGItem_C.h"
#include "ClientDBRead.h"
#include "CommercePanelsInstall.h"
#include "CommercePanelsTestJoins.h"
#include "DBClient.h"
#include "GameUI.h"
#include "GameUIScriptModules.h"
#include "GameUIServices.h"
#include "MerchantFrame.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerWords.h"
#include "TestClientDB.h"
#include "TradeFrame.h"

namespace {

const GAMEUISCRIPTMODULE kModules[] = {GAMEUISCRIPT_MERCHANT, GAMEUISCRIPT_TRADE, GAMEUISCRIPT_BANK};
// The game errors the windows show, each text its own key.
const char* const kErrors[] = {"ERR_GENERIC_NO_TARGET", "ERR_TRADE_TOO_FAR",         "ERR_PLAYER_WRONG_FACTION",
                               "ERR_TRADE_TARGET_DEAD", "ERR_TRADE_CANCELLED",       "ERR_TRADE_COMPLETE",
                               "ERR_TRADE_BOUND_ITEM",  "ERR_TRADE_QUEST_ITEM",      "ERR_TRADE_BAG",
                               "ERR_TRADE_BAG_FULL",    "ERR_TRADE_TARGET_BAG_FULL", "ERR_BANKSLOT_INSUFFICIENT_FUNDS"};

// Splits a 64-bit guid over two words, low half first: 0x0000000100000002 stores 2 at word and 1
// at word + 1.
void Put(testupdate::Fields& fields, uint32_t word, uint64_t guid) {
  fields[word] = uint32_t(guid);
  fields[word + 1] = uint32_t(guid >> 32);
}

}  // namespace

void CommerceLoadBankSlotPrices() {
  // The table is global and stays loaded between tests, so only the first call builds it.
  if (g_bankBagSlotPricesDB.IsLoaded()) return;
  dbtest::KdbcWriter prices(BankBagSlotPricesRec::kColumnKinds);
  const uint32_t rows[] = {10, 100, 1000, 5000, 10000, 25000};
  for (uint32_t i = 0; i < 6; ++i) prices.Row().U32(i + 1).U32(rows[i]);
  dbtest::Bytes bytes = prices.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  // A failed ASSERT_TRUE returns from this function only; SetUp would carry on after it.
  ASSERT_TRUE(g_bankBagSlotPricesDB.LoadFrom(&file));
}

void CommerceTest::SetUp() {
  PanelsTest::SetUp();
  CommerceLoadBankSlotPrices();
  // Runs a script assignment such as ERR_TRADE_BAG = 'ERR_TRADE_BAG', so a test can recognise an
  // error by its key.
  for (const char* error : kErrors) Run(std::string(error) + " = '" + error + "'");
  // The cursor takes items only while the player has control.
  GameUISetPlayerHasControl(1);
  CommercePanelsTestInstall();
  for (GAMEUISCRIPTMODULE module : kModules) GameUIScriptModule(module).registerFunctions();
  TradeFrameEnterWorld();
  MerchantFrameEnterWorld();
}

// The windows are closed while their script functions and the base fixture still exist; the base
// TearDown comes last, mirroring SetUp.
void CommerceTest::TearDown() {
  CloseMerchantWindow();
  TradeFrameOpen(0);
  BankFrameSetNpc(0);
  BankFrameLeaveWorld();
  for (GAMEUISCRIPTMODULE module : kModules) GameUIScriptModule(module).unregisterFunctions();
  CommercePanelsRemove();
  GameUISetPlayerHasControl(0);
  PanelsTest::TearDown();
}

std::string CommerceTest::EventsOf(std::initializer_list<const char*> prefixes) {
  // Takes the recorded events out, so those that match no prefix are dropped and a later call will
  // not find them.
  std::string all = m_events.Take(), kept;
  for (size_t at = 0; at < all.size();) {
    // Cuts at each semicolon and keeps it with the event. From "TRADE_SHOW;BANKFRAME_OPENED;" the
    // first piece is characters 0 to 10, and the next search starts at 11.
    size_t end = all.find(';', at);
    if (end == std::string::npos) break;
    std::string one = all.substr(at, end - at + 1);
    for (const char* prefix : prefixes)
      if (one.rfind(prefix, 0) == 0) {
        kept += one;
        // Stops at the first matching prefix, so an event that fits two prefixes is kept once.
        break;
      }
    at = end + 1;
  }
  return kept;
}

void CommerceTest::SetPlayerWords(const testupdate::Fields& words) {
  testupdate::Fields fields;
  // Shifts indices from the player level to the whole object: kPlayerWord is 164, so word 3
  // becomes field 167.
  for (const auto& word : words) fields[kPlayerWord + word.first] = word.second;
  objtest::DispatchUpdate(&m_client, {testupdate::Values(meleetest::kPlayer, fields)});
}

void CommerceTest::CreateItem(uint64_t guid, uint32_t entry, uint64_t container, uint32_t stack) {
  testupdate::Fields fields = {{OBJECT_FIELD_ENTRY, entry}};
  Put(fields, kItemWord + ITEM_WORD_OWNER, meleetest::kPlayer);
  Put(fields, kItemWord + ITEM_WORD_CONTAINED, container);
  fields[kItemWord + ITEM_WORD_STACK_COUNT] = stack;
  objtest::DispatchUpdate(&m_client, {testupdate::Create(guid, 1, testupdate::Move(), fields)});
}

void CommerceTest::CreateBag(uint64_t guid, uint32_t entry, uint32_t slots, const std::vector<uint64_t>& contents) {
  // The container's own words follow directly after the item's words.
  const uint32_t cont = kItemWord + ITEM_NUM_WORDS;
  testupdate::Fields fields = {{OBJECT_FIELD_ENTRY, entry}, {cont + CONTAINER_WORD_NUM_SLOTS, slots}};
  Put(fields, kItemWord + ITEM_WORD_OWNER, meleetest::kPlayer);
  Put(fields, kItemWord + ITEM_WORD_CONTAINED, meleetest::kPlayer);
  fields[kItemWord + ITEM_WORD_STACK_COUNT] = 1;
  // A guid takes two words, so the third item, i = 2, starts 4 words after the first slot. Slots
  // beyond contents get no field at all.
  for (size_t i = 0; i < contents.size(); ++i) Put(fields, cont + CONTAINER_WORD_SLOT_1 + 2 * uint32_t(i), contents[i]);
  objtest::DispatchUpdate(&m_client, {testupdate::Create(guid, 2, testupdate::Move(), fields)});
}

void CommerceTest::PutInSlot(uint32_t inventorySlot, uint64_t guid) {
  // Slot 5 uses the words 10 and 11 past the head. Both halves travel in one update, so the slot
  // is not changed in two steps.
  SetPlayerWords({{PLAYER_FIELD_INV_SLOT_HEAD + 2 * inventorySlot, uint32_t(guid)},
                  {PLAYER_FIELD_INV_SLOT_HEAD + 2 * inventorySlot + 1, uint32_t(guid >> 32)}});
}
