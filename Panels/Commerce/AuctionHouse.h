// The auction window: the browse, owner and bidder lists the server sends 50 at a
// time, each sorted on a chain of seven keys the scripts reorder, kept current by the
// bid, outbid, win, sale and expiry notifications; and the selling and bidding half
// (the sell slot and its deposit, starting auctions, bids, the command results).
// Main thread only.
#pragma once

#include <cstdint>

// Life-cycle hooks: the seven message handlers; leaving the world closes the window.
void AuctionHouseInitialize();
void AuctionHouseShutdown();
void AuctionHouseEnterWorld();
void AuctionHouseLeaveWorld();
void AuctionHouseRegisterScriptFunctions();
void AuctionHouseUnregisterScriptFunctions();

// Opens the window of an auctioneer on an auction house (AUCTION_HOUSE_SHOW): the
// lists emptied, both refreshes allowed, the sell slot cleared.
void AuctionShowWindow(uint64_t auctioneer, uint32_t house);
// Closes an open window (AUCTION_HOUSE_CLOSED) and ends its NPC interaction.
void AuctionCloseWindow();
// The auctioneer of the open window, 0 while closed.
uint64_t AuctionHouseGetAuctioneer();

// What the tooltip reads: the item in the sell slot (0 for none), and an entry of a
// list by the scripts' type and a 0-based index (false for none).
struct AUCTIONITEMDATA {
  uint32_t itemEntry;
  uint32_t enchantment;
  uint32_t charges;
  uint32_t propertySeed;
  uint32_t randomProperty;
};
uint64_t AuctionSellItemGUID();
bool AuctionListItem(const char* type, uint32_t index, AUCTIONITEMDATA* out);
