// The inbox: the list request's minute between requests, mail of ignored players,
// auction subjects, reading, the mail actions and their results, broken messages.
#include <gtest/gtest.h>

#include "DBCacheInstances.h"
#include "MailInfo.h"
#include "MailTestSupport.h"
#include "Net/Opcodes.h"
#include "NpcInteraction.h"

namespace mailtest {
namespace {

using Sent = std::vector<std::vector<uint8_t>>;

// The request is the opcode and the mailbox's guid, with nothing about what the inbox already
// holds.
std::vector<uint8_t> ListRequest() { return testupdate::Bytes().u32(CMSG_GET_MAIL_LIST).u64(kMailbox).b; }

TEST_F(MailTest, TheInboxIsAskedForAtMostOncePerMinute) {
  Run("CheckInbox() CheckInbox()");
  EXPECT_EQ(TakeSent(), Sent{ListRequest()});  // the second waits for the answer
  ReceiveList({});
  EXPECT_EQ(MailEvents(), "MAIL_INBOX_UPDATE;");
  // Too early for a new request, yet the update event is still raised, so the window can draw the
  // list it has.
  Advance(10000);
  Run("CheckInbox()");
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(MailEvents(), "MAIL_INBOX_UPDATE;");
  // 10000 and 50000 make 60000 milliseconds, a full minute, and at exactly that point the request
  // goes out again.
  Advance(50000);
  Run("CheckInbox()");
  EXPECT_EQ(TakeSent(), Sent{ListRequest()});
}

TEST_F(MailTest, MailOfAnIgnoredPlayerIsReturnedDeletedOrKept) {
  struct Case {
    uint32_t money, item, flags;
    uint32_t request;  // 0: none
    uint32_t count;
  } cases[] = {
      {50, 0, 0, CMSG_MAIL_RETURN_TO_SENDER, 2},  // goods go back
      {0, 0, 0, CMSG_MAIL_DELETE, 2},             // a bare letter is deleted
      {50, 0, 8, 0, 3},                           // a payment's money is never thrown away
      {0, 77, 2, 0, 3},                           // nor an item that may not go back
  };
  // The ignored player's mail stands in the middle, so when it goes the third mail must move up to
  // position 2. Each new list replaces the one before, so the counts do not grow from case to
  // case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    Mail first, ignored, third;
    first.subject = "First";
    ignored.subject = "Ignored";
    third.subject = "Third";
    ignored.id = 2;
    ignored.sender = kIgnored;
    ignored.money = c.money;
    ignored.item = c.item;
    ignored.flags = c.flags;
    third.id = 3;
    ReceiveList({first, ignored, third});
    // The request goes out on receiving the list, with no script call, and the mail leaves the
    // list without waiting for the answer.
    EXPECT_EQ(TakeSent(), c.request ? Sent{MailRequest(c.request, 2)} : Sent{});
    EXPECT_EQ(Value("GetInboxNumItems()"), std::to_string(c.count));
    EXPECT_EQ(Value("GetInboxHeaderInfo(1)", 4), "First");
    // Position 2 holds the third mail if the ignored one went. Otherwise it holds the ignored one,
    // with the payment text in front when flag 8 is set.
    EXPECT_EQ(Value("GetInboxHeaderInfo(2)", 4), c.count == 2    ? "Third"
                                                 : (c.flags & 8) ? "COD Payment: Ignored"
                                                                 : "Ignored");
  }
}

TEST_F(MailTest, AnAuctionMailSaysWhatBecameOfTheItem) {
  AddPricedItem(kAuctionItem, "Linen Cloth", 0);
  Mail sold;
  sold.kind = 2;
  sold.senderId = kAuctionHouse;
  // The number after the last colon picks the text: 2 gives "Auction successful: Linen Cloth",
  // while the 1 used below gives "Won: %d".
  sold.subject = "2589:0:2";
  Mail unknown = sold;
  unknown.id = 2;
  unknown.subject = "2589:0:7";
  // A text that asks for a number instead of the name is shown as it stands.
  Mail won = sold;
  won.id = 3;
  won.subject = "2589:0:1";
  Mail noHouse = sold;
  noHouse.id = 4;
  // No auction house is known under this number, so the sender's name is nil, but the mail is
  // still listed.
  noHouse.senderId = 6399;
  ReceiveList({sold, unknown, won, noHouse});
  EXPECT_EQ(Value("GetInboxHeaderInfo(1)", 4), "Auction successful: Linen Cloth");
  EXPECT_EQ(Value("GetInboxHeaderInfo(1)", 3), "Town Auction House");
  EXPECT_EQ(Value("GetInboxHeaderInfo(1)", 12), "nil");  // no reply to a house
  EXPECT_EQ(Value("GetInboxHeaderInfo(2)", 4), "");
  EXPECT_EQ(Value("GetInboxHeaderInfo(3)", 4), "Won: %d");
  EXPECT_EQ(Value("GetInboxHeaderInfo(4)", 3), "nil");
}

TEST_F(MailTest, APaymentMailNamesItsSubjectThroughTheCheckedText) {
  Mail payment;
  payment.subject = "Sword";
  payment.money = 40;
  payment.flags = 8;
  ReceiveList({payment});
  EXPECT_EQ(Value("GetInboxHeaderInfo(1)", 4), "COD Payment: Sword");
  // The text has more places than the one subject can fill, and %n makes a C formatter write to
  // memory, so it must be shown unformatted. The mail was received before this change, which shows
  // that the subject is built when asked for, not on arrival.
  Run("COD_PAYMENT = '%s %s %n'");
  EXPECT_EQ(Value("GetInboxHeaderInfo(1)", 4), "%s %s %n");
}

TEST_F(MailTest, ReadingMarksOnceAndShortensTheMailToThreeDays) {
  // The letter keeps the default id, which is 1, as the requests expected below show.
  Mail letter, cod;
  letter.days = 29.5f;
  cod.id = 2;
  cod.days = 29.5f;
  cod.item = 77;
  cod.cod = 100;
  ReceiveList({letter, cod});
  MailEvents();
  Run("GetInboxText(1)");
  EXPECT_EQ(TakeSent(), Sent{MailRequest(CMSG_MAIL_MARK_AS_READ, 1)});
  EXPECT_EQ(MailEvents(), "MAIL_INBOX_UPDATE;");
  EXPECT_EQ(Value("GetInboxHeaderInfo(1)", 7), "3");
  EXPECT_EQ(Value("GetInboxHeaderInfo(1)", 9), "1");
  // The mail is already marked as read, so a second reading sends nothing.
  Run("GetInboxText(1)");
  EXPECT_TRUE(TakeSent().empty());
  // Cash on delivery keeps its time.
  Run("GetInboxText(2)");
  EXPECT_EQ(Value("GetInboxHeaderInfo(2)", 7), "29.5");
  EXPECT_EQ(Value("GetInboxText(9)"), "nil");
}

// A mail with money can be returned but not deleted. Once the money is taken it can be deleted, so
// the test moves one letter through both states.
TEST_F(MailTest, DeletingAndReturningAreComplements) {
  Mail letter;
  letter.money = 50;
  ReceiveList({letter});
  TakeSent();
  Run("DeleteInboxItem(1)");
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(Value("InboxItemCanDelete(1)"), "nil");
  Run("ReturnInboxItem(1)");
  EXPECT_EQ(TakeSent(), Sent{MailRequest(CMSG_MAIL_RETURN_TO_SENDER, 1)});
  // Nothing more goes while the answer is awaited.
  Run("TakeInboxMoney(1)");
  EXPECT_TRUE(TakeSent().empty());
  Result(1, 0, 6);  // an answer about something else ends the wait
  MailEvents();
  Run("TakeInboxMoney(1)");
  EXPECT_EQ(TakeSent(), Sent{MailRequest(CMSG_MAIL_TAKE_MONEY, 1)});
  // The three numbers are the mail, the action and the outcome, with 0 for success. Action 1 is
  // money taken, 2 an item taken and 4 a mail deleted; the list changes on these answers, not on
  // the requests.
  Result(1, 1, 0);
  EXPECT_EQ(MailEvents(), "MAIL_INBOX_UPDATE;");
  EXPECT_EQ(Value("InboxItemCanDelete(1)"), "1");
  Run("DeleteInboxItem(1)");
  EXPECT_EQ(TakeSent(), Sent{MailRequest(CMSG_MAIL_DELETE, 1)});
  Result(1, 4, 0);
  EXPECT_EQ(Value("GetInboxNumItems()"), "0");
}

TEST_F(MailTest, APaymentMailGoesOnceItsMoneyIsTaken) {
  Mail first, payment, last;
  payment.id = 2;
  payment.money = 90;
  payment.flags = 8;
  last.id = 3;
  last.subject = "Last";
  ReceiveList({first, payment, last});
  Run("TakeInboxMoney(2)");
  EXPECT_EQ(TakeSent(), Sent{MailRequest(CMSG_MAIL_TAKE_MONEY, 2)});
  Result(2, 1, 0);
  // The delete request follows the taken money by itself, with no script call.
  EXPECT_EQ(TakeSent(), Sent{MailRequest(CMSG_MAIL_DELETE, 2)});
  // The payment stays listed until the server confirms the deletion. Then the last mail moves from
  // position 3 to 2.
  EXPECT_EQ(Value("GetInboxNumItems()"), "3");
  Result(2, 4, 0);
  EXPECT_EQ(Value("GetInboxNumItems()"), "2");
  EXPECT_EQ(Value("GetInboxHeaderInfo(2)", 4), "Last");
  // A result for a mail no longer listed changes nothing.
  MailEvents();
  Result(2, 4, 0);
  EXPECT_EQ(MailEvents(), "");
}

TEST_F(MailTest, TakingAnItemAsksForTheCashOnDelivery) {
  AddPricedItem(6340, "Parcel", 0);
  Mail cod;
  cod.item = 6340;
  cod.count = 3;
  cod.cod = 500;
  ReceiveList({cod});
  EXPECT_EQ(Value("GetInboxItem(1)"), "Parcel");
  EXPECT_EQ(Value("GetInboxItem(1)", 3), "3");
  EXPECT_EQ(Value("GetInboxItem(1)", 4), "2");
  // One coin short of the 500 asked: the request is stopped here with an error and nothing is
  // sent. Exactly 500 is enough.
  SetMoney(499);
  MailEvents();
  Run("TakeInboxItem(1)");
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ(MailEvents(), "UI_ERROR_MESSAGE:No money;");
  SetMoney(500);
  Run("TakeInboxItem(1)");
  EXPECT_EQ(TakeSent(), Sent{MailRequest(CMSG_MAIL_TAKE_ITEM, 1)});
  Result(1, 2, 0);
  // The mail stays in the list after its item is gone.
  EXPECT_EQ(Value("GetInboxHeaderInfo(1)", 8), "nil");
}

// No mail is sent beforehand, so the answer alone decides what is shown. A failure raises one
// error line, while success also signals that the form's money and cash on delivery changed.
TEST_F(MailTest, ErrorResultsShowTheirGameError) {
  struct Case {
    uint32_t result;
    const char* line;
  } cases[] = {{2, "UI_ERROR_MESSAGE:To self;"}, {3, "UI_ERROR_MESSAGE:No money;"}, {9, "UI_ERROR_MESSAGE:Db;"}};
  for (const Case& c : cases) {
    Result(0, 0, c.result);
    EXPECT_EQ(MailEvents(), c.line);
  }
  Result(0, 0, 0);
  EXPECT_EQ(MailEvents(),
            "UI_INFO_MESSAGE:Mail sent.;SEND_MAIL_MONEY_CHANGED;SEND_MAIL_COD_CHANGED;MAIL_SEND_SUCCESS;");
}

// No list was received, so position 1 is as far outside as 0. A bad position gives empty values,
// but a missing or wrong argument is a script error.
TEST_F(MailTest, ArgumentsOutsideTheInbox) {
  EXPECT_EQ(Value("GetInboxHeaderInfo(1)", 5), "0");
  EXPECT_EQ(Value("GetInboxHeaderInfo(0)", 12), "nil");
  EXPECT_EQ(Value("GetInboxItem(1)", 3), "0");
  EXPECT_EQ(Value("InboxItemCanDelete(1)"), "nil");
  for (const char* call : {"GetInboxHeaderInfo()", "GetInboxText('x')", "TakeInboxMoney()", "DeleteInboxItem()"})
    EXPECT_EQ(Value(call), "<error>") << call;
}

TEST_F(MailTest, ACutListChangesNothing) {
  Mail kept;
  kept.subject = "Kept";
  kept.money = 10;
  ReceiveList({kept});
  Mail a, b;
  a.id = 5;
  b.id = 6;
  // An auction mail, so the cuts also run through a mail of this kind.
  b.kind = 2;
  b.senderId = kAuctionHouse;
  b.subject = "1:2:3";
  const std::vector<uint8_t> full = ListBody({a, b}).b;
  // Tries each length from nothing to one byte short of the whole. Many cuts leave the first mail
  // complete, so the old list survives only if the message is read to its end before anything is
  // replaced.
  for (size_t cut = 0; cut < full.size(); ++cut) {
    testupdate::Bytes part;
    part.raw(full.data(), cut);
    Deliver(SMSG_MAIL_LIST_RESULT, part);
    ASSERT_EQ(Value("GetInboxNumItems()"), "1") << cut;
    ASSERT_EQ(Value("GetInboxHeaderInfo(1)", 4), "Kept") << cut;
  }
  // A count of 255 with one mail in the message.
  testupdate::Bytes beyond = ListBody({a});
  // The first byte of the body is the count of mails.
  beyond.b[0] = 255;
  Deliver(SMSG_MAIL_LIST_RESULT, beyond);
  EXPECT_EQ(Value("GetInboxNumItems()"), "1");
  // A cut result is dropped too, and ends the wait.
  Run("TakeInboxMoney(1)");
  EXPECT_EQ(TakeSent(), Sent{MailRequest(CMSG_MAIL_TAKE_MONEY, 1)});
  // Carries the mail and the action but stops before the outcome. The request sent again below
  // shows that the wait is over.
  Deliver(SMSG_SEND_MAIL_RESULT, testupdate::Bytes().u32(1).u32(3));
  EXPECT_EQ(Value("GetInboxNumItems()"), "1");
  Run("TakeInboxMoney(1)");
  EXPECT_EQ(TakeSent(), Sent{MailRequest(CMSG_MAIL_TAKE_MONEY, 1)});
}

TEST_F(MailTest, AFullListAndALongSubject) {
  // 255 is the highest number the count's single byte can hold.
  std::vector<Mail> mails(255);
  for (uint32_t i = 0; i < mails.size(); ++i) mails[i].id = i + 1;
  mails[254].subject = std::string(400, 's');
  ReceiveList(mails);
  EXPECT_EQ(Value("GetInboxNumItems()"), "255");
  // Of the 400 characters 255 are kept, and the rest of the list is unharmed by the long subject.
  EXPECT_EQ(Value("GetInboxHeaderInfo(255)", 4), std::string(255, 's'));
}

TEST_F(MailTest, ClosingEndsTheInteractionOnce) {
  EXPECT_EQ(NpcInteractionGetGuid(), kMailbox);
  // The second call finds no open mailbox, so one event is raised for the two.
  Run("CloseMail() CloseMail()");
  EXPECT_EQ(MailEvents(), "MAIL_CLOSED;");
  EXPECT_EQ(NpcInteractionGetGuid(), 0u);
  EXPECT_EQ(MailGetMailbox(), 0u);
  // Without a mailbox nothing is asked for.
  Run("CheckInbox()");
  EXPECT_TRUE(TakeSent().empty());
  // The hub's end of the interaction closes the window.
  MailShowMailbox(kMailbox);
  MailEvents();
  NpcInteractionEnd();
  EXPECT_EQ(MailEvents(), "MAIL_CLOSED;");
}

TEST_F(MailTest, TheTooltipReadsTheLettersItems) {
  Mail parcel, letter;
  parcel.item = 6340;
  letter.id = 2;
  ReceiveList({parcel, letter});
  MAILINBOXITEM item;
  // Positions count from 0 here, while the script functions count from 1.
  ASSERT_TRUE(MailInboxLetter(0, &item));
  EXPECT_EQ(item.itemId, 6340);
  // The second mail has no item, and position 2 lies past the end; both give false.
  EXPECT_FALSE(MailInboxLetter(1, &item));
  EXPECT_FALSE(MailInboxLetter(2, &item));
  EXPECT_EQ(MailInboxSendItem(), 0u);
}

}  // namespace
}  // namespace mailtest
