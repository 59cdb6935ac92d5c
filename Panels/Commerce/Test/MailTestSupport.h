// The mail tests' world: the panels' test world with the mail module installed
// over its own tables (stationeries, packages, an auction house), a handler table
// that delivers the server's messages, an injected clock and the ignore list.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Net/NetClient.h"
#include "PanelsTestSupport.h"
#include "UpdateBuilder.h"

namespace mailtest {

const uint64_t kMailbox = 0xF110001899000101ull;
const uint64_t kFriend = 0x0000000000000031ull;
const uint64_t kIgnored = 0x0000000000000032ull;
const uint32_t kAuctionHouse = 6301;
// Stationeries by row id: free ones priced 0, 5 and 10, one that must be owned.
const uint32_t kPlain = 6310, kCheap = 6311, kAlpha = 6312, kBeta = 6313, kFancy = 6314;
const uint32_t kPlainItem = 6320, kCheapItem = 6321, kAlphaItem = 6322, kBetaItem = 6323, kFancyItem = 6324;
const uint32_t kPackage = 6330;
const uint32_t kAuctionItem = 2589;

// One entry of SMSG_MAIL_LIST_RESULT as the server writes it.
struct Mail {
  uint32_t id = 1;
  uint8_t kind = 0;
  uint64_t sender = kFriend;
  uint32_t senderId = 0;
  std::string subject = "Hello";
  uint32_t textId = 0;
  uint32_t package = 0;
  uint32_t stationery = 0;
  uint32_t item = 0;
  uint8_t count = 0;
  uint32_t money = 0;
  uint32_t cod = 0;
  uint32_t flags = 0;
  float days = 30.0f;
};

testupdate::Bytes ListBody(const std::vector<Mail>& mails);
// The bytes a request of the mail window is sent as.
std::vector<uint8_t> MailRequest(uint32_t opcode, uint32_t mailId);

class MailTest : public PanelsTest {
protected:
  void SetUp() override;
  void TearDown() override;
  // The mail window's events and game-error lines since the last call.
  std::string MailEvents();
  void Deliver(uint32_t opcode, const testupdate::Bytes& body);
  void ReceiveList(const std::vector<Mail>& mails) { Deliver(569, ListBody(mails)); }
  void Result(uint32_t mailId, uint32_t action, uint32_t result, uint32_t inventory = 0);
  void Advance(uint32_t ms);
  // An item record with a buy price and an inventory type.
  static void AddPricedItem(uint32_t entry, const char* name, uint32_t price, uint32_t inventoryType = 13,
                            uint32_t bonding = 0);
  // An item object in backpack slot n (0-based) of the player.
  void AddPackItem(uint64_t guid, uint32_t entry, uint32_t slot, uint8_t typeId = 1, testupdate::Fields fields = {});
  void SetMoney(uint32_t copper);

  std::map<uint32_t, MESSAGE_HANDLER> m_handlers;
};

}  // namespace mailtest
