#include "CommercePanelsInstall.h"

#include "BankFrame.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "GameUIServices.h"
#include "ItemClientHooks.h"
#include "MailInfo.h"
#include "MerchantFrame.h"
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

  PLAYERPANELHOOKS player = PlayerPanelHooks();
  player.merchantShow = installed ? MerchantShow : nullptr;
  player.merchantUpdateItemCount = installed ? MerchantUpdateItemCount : nullptr;
  player.merchantUpdateAvailable = installed ? MerchantUpdateItemCount : nullptr;
  player.bankFrameSetNpc = installed ? BankFrameSetNpc : nullptr;
  player.tradeFrameOnStatus = installed ? TradeFrameOnStatus : nullptr;
  player.tradeFrameOnTargetItems = installed ? TradeFrameOnTargetItems : nullptr;
  PlayerSetPanelHooks(&player);
  // Bags reach the bank's slots only while its window is open.
  ITEMCLIENTHOOKS items = ItemClientHooks();
  items.bankerGUID = installed ? BankFrameGetNpc : nullptr;
  items.tradeFrameClearItem = installed ? TradeFrameItemRemoved : nullptr;
  items.tradeFrameRefreshItem = installed ? TradeFrameItemChanged : nullptr;
  ItemClientSetHooks(&items);
  GAMEUIWORLDHOOKS world = GameUIWorld();
  world.tradeAddCursorItem = installed ? TradeFrameAddCursorItem : nullptr;
  GameUIWorldSetHooks(&world);
}

}  // namespace

void CommercePanelsInstall() {
  // ---- The bags, bank, merchant and trade
  SetTradeWindows(true);
  // ---- The mail
  MailInfoInstall(true);
  // ---- The auction house and the item text
}

void CommercePanelsRemove() {
  // ---- The bags, bank, merchant and trade
  SetTradeWindows(false);
  // ---- The mail
  MailInfoInstall(false);
  // ---- The auction house and the item text
}
