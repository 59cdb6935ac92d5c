/*
 * Builds and dismantles the environment the mail tests run in, and encodes the bytes they feed to
 * the mail module or expect from it. SetUp routes the module's network calls into the running
 * fixture: sent messages collect in m_uiSent and registered handlers in m_handlers, keyed by
 * opcode. Deliver then looks a handler up in that map and calls it directly, with Result and
 * ReceiveList building bodies on top of it. The network callbacks and the clock are plain
 * functions, so they work through the file-level s_test and s_now, which makes SetUp and TearDown
 * order-sensitive.
 */
#include "MailTestSupport.h"

#include <cstring>

#include "Base/CDataStore.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "FriendList/FriendList.h"
#include "GameUI.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "MailInfo.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectTestUtil.h"
#include "PlayerWords.h"
#include "SClock.h"
#include "TableRows.h"

namespace mailtest {

namespace {

// The network callbacks capture nothing, so this pointer is how they reach the fixture. It has to
// be set before the module can send or register, and stay set until its shutdown is done.
MailTest* s_test = nullptr;
// Counted in microseconds, as Advance shows. SetUp does not reset it, so time carries on from one
// test to the next within a process.
uint64_t s_now = 7000000000ull;
uint64_t Clock() { return s_now; }

// The tables are globals that outlive a fixture, so the static flag fills them once per process
// and later calls return at once.
void LoadTables() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  using tablerows::Row;
  dbtest::KdbcWriter stationery(StationeryRec::kColumnKinds);
  // Each Row pairs a column index with its value, numbers first and strings second. The ids are
  // added out of order (6313, 6314, 6312, 6311, 6310), so row order matches neither id nor price.
  Row(stationery, {{0, int32_t(kBeta)}, {1, int32_t(kBetaItem)}, {3, 1}}, {{2, "Beta"}});
  Row(stationery, {{0, int32_t(kFancy)}, {1, int32_t(kFancyItem)}, {3, 0}}, {{2, "Fancy"}});
  Row(stationery, {{0, int32_t(kAlpha)}, {1, int32_t(kAlphaItem)}, {3, 1}}, {{2, "Alpha"}});
  Row(stationery, {{0, int32_t(kCheap)}, {1, int32_t(kCheapItem)}, {3, 1}}, {{2, "Cheap"}});
  Row(stationery, {{0, int32_t(kPlain)}, {1, int32_t(kPlainItem)}, {3, 1}}, {{2, "Plain"}});
  tablerows::Load(&g_stationeryDB, stationery);
  dbtest::KdbcWriter packages(PackageRec::kColumnKinds);
  Row(packages, {{0, int32_t(kPackage)}, {2, 7}}, {{1, "Box"}, {3, "Brown box"}});
  tablerows::Load(&g_packageDB, packages);
  dbtest::KdbcWriter houses(AuctionHouseRec::kColumnKinds);
  Row(houses, {{0, int32_t(kAuctionHouse)}, {2, 15}}, {{4, "Town Auction House"}});
  tablerows::Load(&g_auctionHouseDB, houses);
}

}  // namespace

// The count is one byte, so a list can describe at most 255 mails.
testupdate::Bytes ListBody(const std::vector<Mail>& mails) {
  testupdate::Bytes body;
  body.u8(uint8_t(mails.size()));
  for (const Mail& m : mails) {
    body.u32(m.id).u8(m.kind);
    // The sender's width depends on the kind: eight bytes for 0, four for 1 and 2, nothing for
    // other kinds. A mismatch would shift every field after it.
    if (m.kind == 0) body.u64(m.sender);
    if (m.kind == 1 || m.kind == 2) body.u32(m.senderId);
    // The extra byte is the string's terminating zero.
    body.raw(m.subject.c_str(), m.subject.size() + 1);
    body.u32(m.textId).u32(m.package).u32(m.stationery).u32(m.item).u32(0).u32(0).u32(0).u8(m.count).u32(0);
    body.u32(m.money).u32(m.cod).u32(m.flags).f32(m.days);
  }
  return body;
}

std::vector<uint8_t> MailRequest(uint32_t opcode, uint32_t mailId) {
  return testupdate::Bytes().u32(opcode).u64(kMailbox).u32(mailId).b;
}

void MailTest::SetUp() {
  PanelsTest::SetUp();
  s_test = this;
  SClockSetSource(Clock);
  LoadTables();
  static const GAMEUINETDOUBLE net = {
      [](CDataStore* msg) {
        s_test->m_uiSent.emplace_back(msg->m_data, msg->m_data + msg->m_size);
        return int32_t(1);
      },
      [](NETMESSAGE msgId, MESSAGE_HANDLER handler, void*) { s_test->m_handlers[uint32_t(msgId)] = handler; },
      [](NETMESSAGE msgId) { s_test->m_handlers.erase(uint32_t(msgId)); }};
  // The table is static because its address is handed over and used after SetUp returns. It goes
  // in before the mail module starts, so that handlers registered from then on land in m_handlers.
  GameUINetDoubleSet(&net);
  GameUISetPlayerHasControl(1);
  FriendListInitialize();
  g_friendList->m_ignore[0] = kIgnored;
  MailInfoInstall(true);
  GameUIModule(GAMEUIMODULE_MAIL).initialize();
  GameUIScriptModule(GAMEUISCRIPT_MAIL).registerFunctions();
  GameUIModule(GAMEUIMODULE_MAIL).enterWorld();
  Run("AUCTION_SOLD_MAIL_SUBJECT = 'Auction successful: %s' AUCTION_WON_MAIL_SUBJECT = 'Won: %d'"
      " COD_PAYMENT = 'COD Payment: %s' ERR_MAIL_SENT = 'Mail sent.' ERR_MAIL_TO_SELF = 'To self'"
      " ERR_NOT_ENOUGH_MONEY = 'No money' ERR_MAIL_BAG = 'Bag' ERR_MAIL_BOUND_ITEM = 'Bound'"
      " ERR_MAIL_QUEST_ITEM = 'Quest' ERR_MAIL_CONJURED_ITEM = 'Conjured' ERR_MAIL_DATABASE_ERROR = 'Db'");
  // Opening the mailbox causes events and requests of its own. The next two calls discard them, so
  // a test sees just what it triggers itself.
  MailShowMailbox(kMailbox);
  MailEvents();
  TakeSent();
}

void MailTest::TearDown() {
  MailCloseMailbox(false);
  GameUIModule(GAMEUIMODULE_MAIL).leaveWorld();
  GameUIScriptModule(GAMEUISCRIPT_MAIL).unregisterFunctions();
  GameUIModule(GAMEUIMODULE_MAIL).shutdown();
  MailInfoInstall(false);
  FriendListShutdown();
  GameUISetPlayerHasControl(0);
  SClockSetSource(nullptr);
  // Cleared after the module's shutdown, since unregistering a handler still goes through s_test.
  s_test = nullptr;
  PanelsTest::TearDown();
}

// Splits the log at ';' and keeps the events that start with a listed prefix, so
// "MAIL_SHOW;BAG_UPDATE;" becomes "MAIL_SHOW;". Other events taken from the log are dropped for
// good. Each event has to end in ';', because the next start is computed from it.
std::string MailTest::MailEvents() {
  std::string all = m_events.Take(), kept;
  for (size_t at = 0; at < all.size();) {
    size_t end = all.find(';', at);
    std::string one = all.substr(at, end - at + 1);
    for (const char* prefix : {"MAIL_", "SEND_MAIL_", "UI_ERROR_MESSAGE", "UI_INFO_MESSAGE"})
      if (one.rfind(prefix, 0) == 0) kept += one;
    at = end + 1;
  }
  return kept;
}

void MailTest::Deliver(uint32_t opcode, const testupdate::Bytes& body) {
  // Without this check, the lookup below would insert a null handler and call it.
  ASSERT_TRUE(m_handlers.count(opcode));
  CDataStore msg;
  if (!body.b.empty()) msg.PutData(body.b.data(), uint32_t(body.b.size()));
  msg.Finalize();
  m_handlers[opcode](nullptr, NETMESSAGE(opcode), 0, &msg);
}

void MailTest::Result(uint32_t mailId, uint32_t action, uint32_t result, uint32_t inventory) {
  testupdate::Bytes body;
  body.u32(mailId).u32(action).u32(result);
  // The inventory code is on the wire for result 1 alone; with other results the argument is
  // ignored.
  if (result == 1) body.u32(inventory);
  Deliver(567, body);
}

// Milliseconds in, microseconds stored: Advance(2000) adds 2,000,000.
void MailTest::Advance(uint32_t ms) { s_now += uint64_t(ms) * 1000; }

void MailTest::AddPricedItem(uint32_t entry, const char* name, uint32_t price, uint32_t inventoryType,
                             uint32_t bonding) {
  ItemStats_C record;
  std::memset(static_cast<void*>(&record), 0, sizeof(record));
  record.m_name[0] = const_cast<char*>(name);
  record.m_values[1] = 2;  // quality
  record.m_values[3] = price;
  record.m_values[5] = inventoryType;
  record.m_bonding = bonding;
  g_itemCache.AddRecord(&record, int32_t(entry));
}

void MailTest::AddPackItem(uint64_t guid, uint32_t entry, uint32_t slot, uint8_t typeId, testupdate::Fields fields) {
  testupdate::Move nowhere;
  // emplace leaves an existing key alone, so an entry or stack count passed in by the caller wins
  // over these defaults.
  fields.emplace(3, entry);  // OBJECT_FIELD_ENTRY
  fields.emplace(6 + 8, 1);  // a stack of one
  objtest::DispatchUpdate(&m_client, {testupdate::Create(guid, typeId, nowhere, fields, 0)});
  // A guid fills two consecutive words, low half first, so slot 1 uses the words at offsets 2 and
  // 3.
  m_player->m_playerData[PLAYER_FIELD_PACK_SLOT_1 + 2 * slot] = uint32_t(guid);
  m_player->m_playerData[PLAYER_FIELD_PACK_SLOT_1 + 2 * slot + 1] = uint32_t(guid >> 32);
}

// Writes the player's field directly; no object update is dispatched for it.
void MailTest::SetMoney(uint32_t copper) { m_player->m_playerData[PLAYER_FIELD_COINAGE] = copper; }

}  // namespace mailtest
