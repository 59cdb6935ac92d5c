#include "CommercePanelsInstall.h"

#include "AuctionHouse.h"
#include "BankFrame.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "ItemTextFrame.h"
#include "MailInfo.h"
#include "MerchantFrame.h"
#include "TradeFrame.h"

namespace {

// ---- The bags, bank, merchant and trade
// The merchant, trade and bank windows' slots: their hooks and script functions.
void SetTradeWindows(bool installed) {
  const GAMEUISCRIPTMODULEFUNCS merchantScript = {MerchantFrameRegisterScriptFunctions,
                                                  MerchantFrameUnregisterScriptFunctions};
  const GAMEUISCRIPTMODULEFUNCS tradeScript = {TradeFrameRegisterScriptFunctions, TradeFrameUnregisterScriptFunctions};
  const GAMEUISCRIPTMODULEFUNCS bankScript = {BankFrameRegisterScriptFunctions, BankFrameUnregisterScriptFunctions};
  GameUIScriptSetModule(GAMEUISCRIPT_MERCHANT, installed ? &merchantScript : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_TRADE, installed ? &tradeScript : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_BANK, installed ? &bankScript : nullptr);
  const GAMEUIMODULEHOOKS merchant = {
      nullptr, nullptr, MerchantFrameEnterWorld, CloseMerchantWindow, MerchantFrameGetVendor, CloseMerchantWindow};
  const GAMEUIMODULEHOOKS trade = {
      nullptr, nullptr, TradeFrameEnterWorld, TradeFrameLeaveWorld, TradeFrameGetTrader, [] { TradeFrameOpen(0); }};
  const GAMEUIMODULEHOOKS bank = {
      nullptr, nullptr, BankFrameEnterWorld, BankFrameLeaveWorld, BankFrameGetNpc, [] { BankFrameSetNpc(0); }};
  GameUISetModule(GAMEUIMODULE_MERCHANT, installed ? &merchant : nullptr);
  GameUISetModule(GAMEUIMODULE_TRADE, installed ? &trade : nullptr);
  GameUISetModule(GAMEUIMODULE_BANK, installed ? &bank : nullptr);
}

// ---- The auction house and the item text
// The two windows' hooks and script functions in their slots; the items, text objects
// and the player's read answers reach the reader through their tables.
void SetAuctionAndItemText(bool installed) {
  static const GAMEUIMODULEHOOKS auction = {AuctionHouseInitialize, AuctionHouseShutdown,      AuctionHouseEnterWorld,
                                            AuctionHouseLeaveWorld, AuctionHouseGetAuctioneer, AuctionCloseWindow};
  static const GAMEUIMODULEHOOKS itemText = {ItemTextFrameInitialize, ItemTextFrameShutdown,
                                             ItemTextFrameEnterWorld, ItemTextFrameLeaveWorld,
                                             ItemTextFrameGetObject,  ItemTextFrameInteractionEnded};
  static const GAMEUISCRIPTMODULEFUNCS auctionScript = {AuctionHouseRegisterScriptFunctions,
                                                        AuctionHouseUnregisterScriptFunctions};
  static const GAMEUISCRIPTMODULEFUNCS itemTextScript = {ItemTextFrameRegisterScriptFunctions,
                                                         ItemTextFrameUnregisterScriptFunctions};
  GameUISetModule(GAMEUIMODULE_AUCTION_HOUSE, installed ? &auction : nullptr);
  GameUISetModule(GAMEUIMODULE_ITEM_TEXT, installed ? &itemText : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_AUCTION_HOUSE, installed ? &auctionScript : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_ITEM_TEXT, installed ? &itemTextScript : nullptr);
}

}  // namespace

void ItemTextShowItem(uint64_t guid) { ItemTextSetObject(guid, false); }

void CommercePanelsInstall() {
  // ---- The bags, bank, merchant and trade
  SetTradeWindows(true);
  // ---- The mail
  MailInfoInstall(true);
  // ---- The auction house and the item text
  SetAuctionAndItemText(true);
}

void CommercePanelsRemove() {
  // ---- The bags, bank, merchant and trade
  SetTradeWindows(false);
  // ---- The mail
  MailInfoInstall(false);
  // ---- The auction house and the item text
  SetAuctionAndItemText(false);
}
