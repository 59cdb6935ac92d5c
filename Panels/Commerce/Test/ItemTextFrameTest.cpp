// The item-text reader: opening and closing with its events, an item's first reading
// asked of the server, books read page by page, a letter's single text, and a page
// that arrives after the use.
#include <gtest/gtest.h>

#include <cstring>

#include "CGItem_C.h"
#include "CommerceAuctionTextTestSupport.h"
#include "DBCacheInstances.h"
#include "ItemTextFrame.h"
#include "Net/Opcodes.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerPanelHooks.h"
#include "PlayerWords.h"
#include "SStr.h"

namespace {

const uint64_t kFlightMaster = meleetest::kWolf;
const uint64_t kBook = 0x4000000000006420ull;
const uint64_t kLetter = 0x4000000000006421ull;
// The item record, the pages and the objects are tied by number: the record under this entry names
// kFirstPage, and the pages after it take the numbers that follow.
const uint32_t kBookEntry = 6400;
const uint32_t kFirstPage = 6401;

// Gives the tests one item record whose first page is kFirstPage, but writes no page. A test adds
// pages itself, before or after the use, and so decides whether the text is at hand.
class ItemTextFrameTest : public CommerceAuctionTextTest {
protected:
  void SetUp() override {
    CommerceAuctionTextTest::SetUp();
    AddUnit(kFlightMaster, 3, 2);
    ItemStats_C record;
    std::memset(static_cast<void*>(&record), 0, sizeof(record));
    record.m_name[0] = const_cast<char*>("Sample Book");
    // Links the item to its text: the page with this number is what the reader shows first.
    record.m_values4[0] = kFirstPage;
    g_itemCache.AddRecord(&record, int32_t(kBookEntry));
    WindowEvents();
    TakeSent();
  }
  // A book (or letter) in the backpack's first slot; read: the server already answered.
  void AddBook(uint64_t guid, bool read, uint32_t itemTextId = 0) {
    testupdate::Move nowhere;
    objtest::DispatchUpdate(&m_client, {testupdate::Create(guid, 1, nowhere,
                                                           {{3, kBookEntry},
                                                            {6 + ITEM_WORD_CONTAINED, 7},
                                                            {6 + ITEM_WORD_FLAGS, read ? ITEM_FLAG_LOCAL : 0},
                                                            {6 + ITEM_WORD_ITEM_TEXT_ID, itemTextId}},
                                                           0)});
    // A failed ASSERT here leaves this helper but not the test that called it.
    ASSERT_NE(ClntObjMgrFindObject(guid), nullptr);
    // The guid is split into two words, low half first: 0x4000000000006420 gives 0x00006420 and
    // then 0x40000000.
    m_player->m_playerData[PLAYER_FIELD_PACK_SLOT_1] = uint32_t(guid);
    m_player->m_playerData[PLAYER_FIELD_PACK_SLOT_1 + 1] = uint32_t(guid >> 32);
    TakeSent();
  }
};

TEST_F(ItemTextFrameTest, ReaderAndTheFirstReading) {
  AddPage(kFirstPage, "Once upon a time.", 0);
  AddBook(kBook, false);
  ItemTextSetObject(kBook, false);
  EXPECT_EQ(WindowEvents(), "ITEM_TEXT_BEGIN;");
  // The opcode fills four bytes, low byte first, and two more bytes follow. The book's guid is not
  // part of the request.
  EXPECT_EQ(TakeSent(), (std::vector<std::vector<uint8_t>>{{uint8_t(CMSG_READ_ITEM), 0, 0, 0, 255, 23}}));
  // The server's answer shows the page; another object's does nothing.
  PlayerPanelHooks().itemTextShowPage(kBook, true);
  // Follows the valid answer on purpose: were it accepted, a second ITEM_TEXT_READY would stand in
  // the log.
  PlayerPanelHooks().itemTextShowPage(kFlightMaster, true);
  EXPECT_EQ(WindowEvents(), "ITEM_TEXT_READY;");
  EXPECT_EQ(Value("ItemTextGetText()"), "Once upon a time.");
  EXPECT_EQ(Value("ItemTextGetItem()"), "Sample Book");
  // A second use closes it once, keeping the object.
  ItemTextSetObject(kBook, false);
  EXPECT_EQ(WindowEvents(), "ITEM_TEXT_CLOSED;");
  EXPECT_EQ(PlayerPanelHooks().itemTextGetObject(), kBook);
  // Unlike the second use above, setting zero also forgets the object.
  ItemTextSetObject(0, false);
  EXPECT_EQ(WindowEvents(), "ITEM_TEXT_CLOSED;");
  EXPECT_EQ(ItemTextFrameGetObject(), 0u);
}

// The pages form a chain through their next numbers: 6401, 6402, 6403, then 0. The book is already
// read, so it opens with both events at once and asks the server nothing.
TEST_F(ItemTextFrameTest, BookOfThreePagesPagesForwardAndBack) {
  AddPage(kFirstPage, "Page one.", kFirstPage + 1);
  AddPage(kFirstPage + 1, "Page two.", kFirstPage + 2);
  AddPage(kFirstPage + 2, "Page three.", 0);
  AddBook(kBook, true);
  ItemTextSetObject(kBook, false);
  EXPECT_EQ(WindowEvents(), "ITEM_TEXT_BEGIN;ITEM_TEXT_READY;");
  EXPECT_TRUE(TakeSent().empty());
  // On the first page there is nothing before it, so no event is raised and the page stays.
  Run("ItemTextPrevPage()");
  EXPECT_EQ(WindowEvents(), "");
  const char* const texts[] = {"Page one.", "Page two.", "Page three."};
  const char* const next[] = {"1", "1", "nil"};
  // The third ItemTextNextPage is called on the last page and does nothing, so three calls leave
  // two ITEM_TEXT_READY events and page 3.
  for (int page = 0; page < 3; ++page) {
    EXPECT_EQ(Value("ItemTextGetPage()"), std::to_string(page + 1));
    EXPECT_EQ(Value("ItemTextGetText()"), texts[page]);
    EXPECT_EQ(Value("ItemTextHasNextPage()"), next[page]) << page;
    Run("ItemTextNextPage()");
  }
  EXPECT_EQ(WindowEvents(), "ITEM_TEXT_READY;ITEM_TEXT_READY;");
  EXPECT_EQ(Value("ItemTextGetPage()"), "3");
  Run("ItemTextPrevPage()");
  EXPECT_EQ(Value("ItemTextGetText()"), "Page two.");
  // The hub's end of the interaction closes the window and keeps the object.
  NpcInteractionEnd();
  // The ready event comes from the step back to page two, the closed one from the interaction's
  // end.
  EXPECT_EQ(WindowEvents(), "ITEM_TEXT_READY;ITEM_TEXT_CLOSED;");
  EXPECT_EQ(ItemTextFrameGetObject(), kBook);
  Run("CloseItemText()");
  EXPECT_EQ(WindowEvents(), "ITEM_TEXT_CLOSED;");
}

TEST_F(ItemTextFrameTest, LetterHasOneTextAndNoPages) {
  // The item's record still points at this page, which has a next one. The letter's own text must
  // win over it, or ItemTextHasNextPage would give 1.
  AddPage(kFirstPage, "Page one.", kFirstPage + 1);
  ItemTextCache_C letter;
  std::memset(static_cast<void*>(&letter), 0, sizeof(letter));
  SStrCopy(letter.m_text, "Dear friend.", sizeof(letter.m_text));
  // The number 6402 also follows kFirstPage, but letters and pages lie in separate caches and do
  // not meet.
  g_itemTextCache.AddRecord(&letter, 6402);
  AddBook(kLetter, false, 6402);
  ItemTextSetObject(kLetter, false);
  EXPECT_EQ(WindowEvents(), "ITEM_TEXT_BEGIN;ITEM_TEXT_READY;");
  EXPECT_EQ(Value("ItemTextGetText()"), "Dear friend.");
  EXPECT_EQ(Value("ItemTextHasNextPage()"), "nil");
  Run("ItemTextNextPage()");
  EXPECT_EQ(Value("ItemTextGetPage()"), "1");
  EXPECT_EQ(WindowEvents(), "");
}

// The use finds no page, so the reader remembers the object and stays silent. Adding the record
// then wakes it, which is why AddPage must come after ItemTextSetObject here.
TEST_F(ItemTextFrameTest, PageNotCachedOpensWhenItArrives) {
  AddBook(kBook, true);
  ItemTextSetObject(kBook, false);
  EXPECT_EQ(WindowEvents(), "");
  EXPECT_EQ(ItemTextFrameGetObject(), kBook);
  AddPage(kFirstPage, "Late page.", 0);
  EXPECT_EQ(WindowEvents(), "ITEM_TEXT_BEGIN;ITEM_TEXT_READY;");
  EXPECT_EQ(Value("ItemTextGetText()"), "Late page.");
  // An object without any text opens nothing.
  ItemTextSetObject(kFlightMaster, false);
  EXPECT_EQ(WindowEvents(), "");
}

TEST_F(ItemTextFrameTest, PageTextWithoutItsZeroIsCut) {
  PageTextCache_C page;
  std::memset(static_cast<void*>(&page), 'x', sizeof(page.m_text));
  page.m_nextPage = 0;
  g_pageTextCache.AddRecord(&page, int32_t(kFirstPage));
  AddBook(kBook, true);
  ItemTextSetObject(kBook, false);
  EXPECT_EQ(WindowEvents(), "ITEM_TEXT_BEGIN;ITEM_TEXT_READY;");
  // The last byte gives way to the closing zero: 1023 characters and the zero make 1024 bytes.
  EXPECT_EQ(Value("string.len(ItemTextGetText())"), "1023");
}

}  // namespace
