/*
 * Replaces the network layer and the clock with doubles held in this file, so a test can drive the
 * auction and item-text modules without a server. Messages the modules send land in the running
 * test's m_uiSent, while Deliver passes incoming ones to the handlers caught in s_handlers. The
 * doubles go in before the modules are initialised, so that registrations made from then on are
 * caught. TearDown takes the modules down first and the doubles' state last.
 */
#include "CommerceAuctionTextTestSupport.h"

#include <cstring>
#include <map>

#include "AuctionHouse.h"
#include "Base/CDataStore.h"
#include "CommercePanelsInstall.h"
#include "CommercePanelsTestJoins.h"
#include "DBCacheInstances.h"
#include "FrameScript.h"
#include "GameErrors.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "ItemTextFrame.h"
#include "SClock.h"
#include "SStr.h"

namespace {

// The net double's lambdas capture nothing, so they reach the running fixture through this
// pointer.
CommerceAuctionTextTest* s_test = nullptr;
std::map<uint32_t, MESSAGE_HANDLER> s_handlers;
// Kept in microseconds, while SetClock and Clock speak milliseconds: SetClock(1000000) stores
// 1000000000.
uint64_t s_micros = 0;

uint64_t TestClock() { return s_micros; }

}  // namespace

void CommerceAuctionTextTest::SetUp() {
  PanelsTest::SetUp();
  s_test = this;
  SetClock(1000000);
  SClockSetSource(TestClock);
  // Static because its address is handed over and must outlive SetUp. The lambdas read s_test when
  // called, so the one table serves whichever test is running.
  static const GAMEUINETDOUBLE net = {
      [](CDataStore* msg) {
        // The bytes are copied out, so a test can compare them after the message itself is gone.
        s_test->m_uiSent.emplace_back(msg->m_data, msg->m_data + msg->m_size);
        return int32_t(1);
      },
      [](NETMESSAGE id, MESSAGE_HANDLER handler, void*) { s_handlers[uint32_t(id)] = handler; },
      [](NETMESSAGE id) { s_handlers.erase(uint32_t(id)); }};
  GameUINetDoubleSet(&net);
  CommercePanelsTestInstall();
  AuctionHouseInitialize();
  ItemTextFrameInitialize();
  AuctionHouseRegisterScriptFunctions();
  ItemTextFrameRegisterScriptFunctions();
  AuctionHouseEnterWorld();
  ItemTextFrameEnterWorld();
  // Each game error's text is its key, so a test reads which one was shown.
  std::string keys;
  for (uint32_t type = 0; type < GERR_NUM_TYPES; ++type)
    if (const GAMEERRORENTRY* entry = GameErrorGetEntry(type))
      if (entry->key && std::strncmp(entry->key, "ERR_AUCTION", 11) == 0)
        keys += std::string(entry->key) + " = '" + entry->key + "' ";
  // Runs as one chunk in order, so the texts with %s given here replace the key-as-text
  // assignments made for the same names in keys. _ERRORMESSAGE collects script errors in the
  // global that Raises searches.
  Run(keys +
      "ERR_NOT_ENOUGH_MONEY = 'ERR_NOT_ENOUGH_MONEY' ERR_ITEM_NOT_FOUND = 'ERR_ITEM_NOT_FOUND' "
      "ERR_AUCTION_OUTBID_S = 'outbid %s' ERR_AUCTION_WON_S = 'won %s' ERR_AUCTION_SOLD_S = 'sold %s' "
      "ERR_AUCTION_EXPIRED_S = 'expired %s' "
      "function _ERRORMESSAGE(m) errors = errors .. m .. ';' end errors = ''");
  // Drops what the set-up itself sent and signalled, so a test starts from empty logs.
  TakeSent();
  m_events.Take();
}

void CommerceAuctionTextTest::TearDown() {
  AuctionHouseLeaveWorld();
  ItemTextFrameLeaveWorld();
  AuctionHouseUnregisterScriptFunctions();
  ItemTextFrameUnregisterScriptFunctions();
  AuctionHouseShutdown();
  ItemTextFrameShutdown();
  CommercePanelsRemove();
  // Each test writes its own pages and letters.
  g_pageTextCache.Clear();
  g_itemTextCache.Clear();
  SClockSetSource(nullptr);
  s_handlers.clear();
  // Cleared after the modules have shut down, since a message sent on the way out would still go
  // through s_test.
  s_test = nullptr;
  PanelsTest::TearDown();
}

std::string CommerceAuctionTextTest::WindowEvents() {
  // Takes the whole log, so events with other prefixes are lost to later calls, not kept for them.
  std::string all = m_events.Take(), kept;
  for (size_t at = 0; at < all.size();) {
    // Events must end in ';', as the scan steps on from that mark.
    size_t end = all.find(';', at);
    std::string one = all.substr(at, end - at + 1);
    if (one.rfind("AUCTION_", 0) == 0 || one.rfind("NEW_AUCTION", 0) == 0 || one.rfind("ITEM_TEXT_", 0) == 0)
      kept += one;
    at = end + 1;
  }
  return kept;
}

bool CommerceAuctionTextTest::Deliver(uint32_t opcode, const std::vector<uint8_t>& body) {
  auto found = s_handlers.find(opcode);
  if (found == s_handlers.end()) return false;
  CDataStore msg;
  if (!body.empty()) msg.PutData(body.data(), uint32_t(body.size()));
  // Finalize comes after the body is written, to make the message ready for the handler to read.
  msg.Finalize();
  found->second(nullptr, NETMESSAGE(opcode), 0, &msg);
  return true;
}

bool CommerceAuctionTextTest::Raises(const std::string& call, const std::string& text) {
  // Emptied first, so that text from an earlier error cannot match.
  Run("errors = ''");
  if (Run(call)) return false;
  const char* errors = nullptr;
  return FrameScript_GetGlobalString("errors", &errors) && errors &&
         std::string(errors).find(text) != std::string::npos;
}

std::string CommerceAuctionTextTest::LastError() { return GameUIGetLastErrorText(); }

void CommerceAuctionTextTest::SetClock(uint32_t ms) { s_micros = uint64_t(ms) * 1000; }

uint32_t CommerceAuctionTextTest::Clock() { return uint32_t(s_micros / 1000); }

void CommerceAuctionTextTest::AddItemRecord(uint32_t entry, const char* name, uint32_t quality, uint32_t level,
                                            uint32_t sellPrice, uint32_t inventoryType) {
  ItemStats_C record;
  // Fields not set below read as zero.
  std::memset(static_cast<void*>(&record), 0, sizeof(record));
  record.m_name[0] = const_cast<char*>(name);
  record.m_values[1] = quality;
  record.m_values[4] = sellPrice;
  record.m_values[5] = inventoryType;
  record.m_values[8] = level;
  g_itemCache.AddRecord(&record, int32_t(entry));
}

void CommerceAuctionTextTest::AddPage(uint32_t id, const char* text, uint32_t next) {
  PageTextCache_C page;
  std::memset(static_cast<void*>(&page), 0, sizeof(page));
  SStrCopy(page.m_text, text, sizeof(page.m_text));
  // Zero marks the last page of a book.
  page.m_nextPage = next;
  g_pageTextCache.AddRecord(&page, int32_t(id));
}
