#include "CommercePanelsInstall.h"

#include "AuctionHouse.h"
#include "BankFrame.h"
#include "GameObjectClientHooks.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "GameUIServices.h"
#include "ItemClientHooks.h"
#include "ItemTextFrame.h"
#include "MailInfo.h"
#include "MerchantFrame.h"
#include "PanelJoins.h"
#include "PlayerPanelHooks.h"
#include "TradeFrame.h"

namespace {

// ---- The bags, bank, merchant and trade
// The merchant, trade and bank windows' slots: their hooks, script functions and
// the entries of the player's, the items' and the hub's tables.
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

void SetTradeWindowEntries(const PANELJOINS& joins) {
  PLAYERPANELHOOKS* player = joins.player;
  player->merchantShow = MerchantShow;
  player->merchantUpdateItemCount = MerchantUpdateItemCount;
  player->merchantUpdateAvailable = MerchantUpdateItemCount;
  player->bankFrameSetNpc = BankFrameSetNpc;
  player->tradeFrameOnStatus = TradeFrameOnStatus;
  player->tradeFrameOnTargetItems = TradeFrameOnTargetItems;
  // Bags reach the bank's slots only while its window is open.
  joins.items->bankerGUID = BankFrameGetNpc;
  joins.items->tradeFrameClearItem = TradeFrameItemRemoved;
  joins.items->tradeFrameRefreshItem = TradeFrameItemChanged;
  joins.world->tradeAddCursorItem = TradeFrameAddCursorItem;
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

void SetAuctionAndItemTextEntries(const PANELJOINS& joins) {
  joins.player->itemTextShowPage = ItemTextShowPage;
  joins.player->itemTextGetObject = ItemTextFrameGetObject;
  joins.items->itemTextGetObject = ItemTextFrameGetObject;
  joins.items->itemTextSetObject = [](uint64_t guid) { ItemTextSetObject(guid, false); };
  joins.gameObjects->itemTextGetObject = ItemTextFrameGetObject;
  joins.gameObjects->itemTextSetObject = ItemTextSetObject;
}

}  // namespace

void CommercePanelsInstall(const PANELJOINS& joins) {
  // ---- The bags, bank, merchant and trade
  SetTradeWindowEntries(joins);
  SetTradeWindows(true);
  // ---- The mail
  MailInfoJoins(joins.gameObjects);
  MailInfoInstall(true);
  // ---- The auction house and the item text
  SetAuctionAndItemTextEntries(joins);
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
