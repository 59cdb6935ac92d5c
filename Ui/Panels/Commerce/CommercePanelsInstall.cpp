#include "CommercePanelsInstall.h"

// ---- The auction house and the item text
#include "AuctionHouse.h"
#include "GameObjectClientHooks.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "ItemClientHooks.h"
#include "ItemTextFrame.h"
#include "PlayerPanelHooks.h"

namespace {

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

  PLAYERPANELHOOKS player = PlayerPanelHooks();
  player.itemTextShowPage = installed ? ItemTextShowPage : nullptr;
  player.itemTextGetObject = installed ? ItemTextFrameGetObject : nullptr;
  PlayerSetPanelHooks(&player);
  ITEMCLIENTHOOKS items = ItemClientHooks();
  items.itemTextGetObject = installed ? ItemTextFrameGetObject : nullptr;
  items.itemTextSetObject = nullptr;
  if (installed) items.itemTextSetObject = [](uint64_t guid) { ItemTextSetObject(guid, false); };
  ItemClientSetHooks(&items);
  GAMEOBJECTCLIENTHOOKS objects = GameObjectClientHooks();
  objects.itemTextGetObject = installed ? ItemTextFrameGetObject : nullptr;
  objects.itemTextSetObject = installed ? ItemTextSetObject : nullptr;
  GameObjectClientSetHooks(&objects);
}

}  // namespace

void CommercePanelsInstall() {
  // ---- The bags, bank, merchant and trade
  // ---- The mail
  // ---- The auction house and the item text
  SetAuctionAndItemText(true);
}

void CommercePanelsRemove() {
  // ---- The bags, bank, merchant and trade
  // ---- The mail
  // ---- The auction house and the item text
  SetAuctionAndItemText(false);
}
