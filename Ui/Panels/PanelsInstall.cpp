#include "PanelsInstall.h"

#include "BankFrame.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "GameUIServices.h"
#include "ItemClientHooks.h"
#include "ItemTextFrame.h"
#include "MerchantFrame.h"
#include "PlayerPanelHooks.h"
#include "TradeFrame.h"

namespace {

// Each window's script functions fill its slot of the interface's one order.
void SetScriptModules(bool installed) {
  const GAMEUISCRIPTMODULEFUNCS merchant = {MerchantFrameRegisterScriptFunctions,
                                            MerchantFrameUnregisterScriptFunctions};
  // ---- The merchant window
  GameUIScriptSetModule(GAMEUISCRIPT_MERCHANT, installed ? &merchant : nullptr);
}

// Each window's life-cycle hooks fill its module slot; those that belong to an NPC
// give the hub its GUID and close entry point.
void SetModules(bool installed) {
  auto set = [installed](GAMEUIMODULE module, const GAMEUIMODULEHOOKS& hooks) {
    GameUISetModule(module, installed ? &hooks : nullptr);
  };
  // ---- The trade window
  set(GAMEUIMODULE_TRADE,
      {nullptr, nullptr, TradeFrameEnterWorld, nullptr, TradeFrameGetTrader, [] { TradeFrameOpen(0); }});
  // ---- The merchant window
  set(GAMEUIMODULE_MERCHANT,
      {nullptr, nullptr, MerchantFrameEnterWorld, CloseMerchantWindow, MerchantFrameGetVendor, CloseMerchantWindow});
  // ---- The item-text reader
  set(GAMEUIMODULE_ITEM_TEXT,
      {nullptr, nullptr, nullptr, ItemTextFrameLeaveWorld, ItemTextFrameGetObject, ItemTextFrameInteractionEnded});
  // ---- The bank window
  set(GAMEUIMODULE_BANK, {nullptr, nullptr, nullptr, nullptr, BankFrameGetNpc, [] { BankFrameSetNpc(0); }});
}

}  // namespace

void PanelsInstall() {
  PLAYERPANELHOOKS player = PlayerPanelHooks();
  GAMEUIWORLDHOOKS world = GameUIWorld();

  // ---- The merchant window
  player.merchantShow = MerchantShow;
  player.merchantUpdateItemCount = MerchantUpdateItemCount;
  player.merchantUpdateAvailable = MerchantUpdateItemCount;

  // ---- The item-text reader
  player.itemTextShowPage = ItemTextShowPage;
  player.itemTextGetObject = ItemTextFrameGetObject;

  // ---- The bank and trade windows
  player.bankFrameSetNpc = BankFrameSetNpc;
  // Bags reach the bank's slots only while its window is open.
  ITEMCLIENTHOOKS items = ItemClientHooks();
  items.bankerGUID = BankFrameGetNpc;
  ItemClientSetHooks(&items);
  player.tradeFrameOnTradeStatus = TradeFrameOnTradeStatus;
  player.tradeFrameUpdate = TradeFrameUpdate;

  PlayerSetPanelHooks(&player);
  GameUIWorldSetHooks(&world);
  SetScriptModules(true);
  SetModules(true);
}

void PanelsRemove() {
  SetModules(false);
  SetScriptModules(false);
}
