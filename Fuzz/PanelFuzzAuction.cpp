// The commerce fuzzer's families "auction" and "pages". "auction": records of the
// auction window's seven server messages (hello, lists, notifications, command results)
// through its handlers, each followed by the script functions that read, sort, page and
// bid on what was kept. "pages": page-text and item-text answers through the record
// caches' handlers, then a book and a letter read, paged and refreshed.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "AuctionHouse.h"
#include "CGItem_C.h"
#include "CommercePanelsInstall.h"
#include "CommercePanelsTestJoins.h"
#include "DBCacheInstances.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "ItemTextFrame.h"
#include "Net/Opcodes.h"
#include "ObjectFields.h"
#include "ObjectFuzzMirror.h"
#include "PanelFuzzFamily.h"
#include "PlayerPanelHooks.h"
#include "PlayerWords.h"
#include "SClock.h"
#include "UpdateBuilder.h"

namespace {

using namespace objfuzz;

const uint64_t kPlayer = 0x0000000000000043ull;
const uint64_t kAuctioneer = 0xF130000D05000101ull;
const uint64_t kBook = 0x4000000000006430ull;
const uint64_t kLetter = 0x4000000000006431ull;
const uint32_t kBookEntry = 6430;
const uint32_t kItemEntry = 6431;

const NETMESSAGE kAuctionMessages[] = {MSG_AUCTION_HELLO,
                                       SMSG_AUCTION_COMMAND_RESULT,
                                       SMSG_AUCTION_LIST_RESULT,
                                       SMSG_AUCTION_OWNER_LIST_RESULT,
                                       SMSG_AUCTION_BIDDER_LIST_RESULT,
                                       SMSG_AUCTION_BIDDER_NOTIFICATION,
                                       SMSG_AUCTION_OWNER_NOTIFICATION};

const char kAuctionReads[] =
    "GetNumAuctionItems('list') GetAuctionItemInfo('list', 1) GetAuctionItemInfo('owner', 50) "
    "GetAuctionItemInfo('bidder', 2) GetAuctionItemTimeLeft('list', 1) GetAuctionItemTimeLeft('bidder', 50) "
    "SortAuctionItems('list', 'name') SortAuctionItems('owner', 'status') SortAuctionItems('bidder', 'level') "
    "GetOwnerAuctionItems(1) GetBidderAuctionItems(0) PlaceAuctionBid('list', 1, 100) "
    "SetSelectedAuctionItem('owner', 1) GetSelectedAuctionItem('owner') IsAuctionSortReversed('list', 'bid') "
    "QueryAuctionItems('a', 1, 60, 3, 2, 1, 1, 1, 0) CalculateAuctionDeposit(480) GetAuctionSellItemInfo()";

const char kPageReads[] =
    "ItemTextGetItem() ItemTextGetCreator() ItemTextGetMaterial() ItemTextGetPage() ItemTextGetText() "
    "ItemTextHasNextPage()";

uint64_t s_micros = 1000000;
uint64_t Micros() { return s_micros; }
bool s_ownMirror = false;

// Everything SetUp made goes, so the leak check sees a clean end.
void Teardown() {
  AuctionHouseUnregisterScriptFunctions();
  ItemTextFrameUnregisterScriptFunctions();
  AuctionHouseShutdown();
  ItemTextFrameShutdown();
  CommercePanelsRemove();
  SClockSetSource(nullptr);
  if (s_ownMirror) StopMirror();
}

void AddRecords() {
  static char s_apple[] = "Fuzz Apple";
  static char s_book[] = "Fuzz Book";
  ItemStats_C record;
  std::memset(static_cast<void*>(&record), 0, sizeof(record));
  record.m_name[0] = s_apple;
  record.m_values[1] = 2;
  record.m_values[4] = 25;
  record.m_values[5] = 13;
  g_itemCache.AddRecord(&record, int32_t(kItemEntry));
  record.m_name[0] = s_book;
  record.m_values4[0] = 1;
  g_itemCache.AddRecord(&record, int32_t(kBookEntry));
}

void SetUp() {
  static bool s_ready = false;
  if (s_ready) return;
  s_ready = true;
  // The families share the fuzzer's one mirror (the first to run makes it and ends it).
  if (!g_client) {
    StartHome(PanelFuzzName());
    StartMirror();
    s_ownMirror = true;
  }
  PanelFuzzStartScripts();
  atexit(Teardown);
  SClockSetSource(Micros);
  PanelFuzzRecordHandlers();
  CommercePanelsTestInstall();
  AuctionHouseInitialize();
  ItemTextFrameInitialize();
  AuctionHouseRegisterScriptFunctions();
  ItemTextFrameRegisterScriptFunctions();
  AddRecords();
}

void MakeWorld() {
  using namespace testupdate;
  Bytes player = Create(kPlayer, 4, Move(), {{UNIT_FIELD_HEALTH, 100}, {UNIT_FIELD_MAXHEALTH, 100}}, 0x1);
  Bytes book = Create(kBook, 1, Move(), {{3, kBookEntry}, {6 + ITEM_WORD_CONTAINED, uint32_t(kPlayer)}}, 0);
  Bytes letter = Create(kLetter, 1, Move(),
                        {{3, kBookEntry}, {6 + ITEM_WORD_FLAGS, ITEM_FLAG_LOCAL}, {6 + ITEM_WORD_ITEM_TEXT_ID, 2}}, 0);
  Bytes message = Message(169, Update({player, book, letter}, false));
  Dispatch(169, message.b.data() + 2, message.b.size() - 2);
  AuctionHouseEnterWorld();
  ItemTextFrameEnterWorld();
}

void EndWorld() {
  AuctionHouseLeaveWorld();
  ItemTextFrameLeaveWorld();
  // The outbid list and the sort chains start afresh for the next input.
  AuctionHouseShutdown();
  AuctionHouseInitialize();
  g_pageTextCache.Clear();
  g_itemTextCache.Clear();
  ClntObjMgrFreeAllObjects();
  ClntObjMgrRegisterHandlers();
}

// Runs the records (selector, 16-bit length, body); each goes to step.
template <class STEP>
void Records(const uint8_t* data, size_t size, STEP step) {
  MakeWorld();
  while (size >= 3) {
    const uint8_t selector = data[0];
    size_t bytes = size_t(data[1]) | (size_t(data[2]) << 8);
    data += 3;
    size -= 3;
    if (bytes > size) bytes = size;
    step(selector, data, bytes);
    data += bytes;
    size -= bytes;
    g_now += 1597;
    s_micros += 1597000;
  }
  EndWorld();
}

void RunAuction(const uint8_t* data, size_t size) {
  SetUp();
  // The window opens on a good hello first, so the reads have something to act on.
  const std::vector<uint8_t> hello = testupdate::Bytes().u64(kAuctioneer).u32(1).b;
  Records(data, size, [&hello](uint8_t selector, const uint8_t* body, size_t bytes) {
    if (selector & 0x80) {
      PanelFuzzDeliver(MSG_AUCTION_HELLO, hello.data(), hello.size());
      return;
    }
    PanelFuzzDeliver(kAuctionMessages[selector % 7], body, bytes);
    FrameScript_ExecuteText(kAuctionReads, "PanelFuzzAuction");
  });
}

void RunPages(const uint8_t* data, size_t size) {
  SetUp();
  Records(data, size, [](uint8_t selector, const uint8_t* body, size_t bytes) {
    CDataStore msg;
    switch (selector % 8) {
      case 0:
        PageTextQueryResponseHandler(nullptr, SMSG_PAGE_TEXT_QUERY_RESPONSE, 0, PanelFuzzBorrow(msg, body, bytes));
        break;
      case 1:
        ItemTextQueryResponseHandler(nullptr, SMSG_ITEM_TEXT_QUERY_RESPONSE, 0, PanelFuzzBorrow(msg, body, bytes));
        break;
      case 2: ItemTextSetObject(selector & 8 ? kLetter : kBook, false); break;
      case 3: FrameScript_ExecuteText("ItemTextNextPage()", "PanelFuzzPages"); break;
      case 4: FrameScript_ExecuteText("ItemTextPrevPage()", "PanelFuzzPages"); break;
      case 5: ItemTextSetObject(selector & 8 ? kLetter : kBook, true); break;
      case 6: ItemTextShowPage(kBook, (selector & 8) != 0); break;
      default: FrameScript_ExecuteText("CloseItemText()", "PanelFuzzPages"); break;
    }
    FrameScript_ExecuteText(kPageReads, "PanelFuzzPages");
  });
}

const bool s_auction = PanelFuzzRegister("auction", RunAuction);
const bool s_pages = PanelFuzzRegister("pages", RunPages);

}  // namespace
