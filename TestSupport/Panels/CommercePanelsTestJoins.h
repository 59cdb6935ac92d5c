// The commerce panels installed for a test, with their answers in the lower layers'
// tables as the program's whole tables name them (a test in the program's folder holds
// the two together): the merchant, the bank, trade, the mailbox and the item-text
// reader.
#pragma once

#include "BankFrame.h"
#include "CommercePanelsInstall.h"
#include "ItemTextFrame.h"
#include "MailInfo.h"
#include "MerchantFrame.h"
#include "PanelsTestInstall.h"
#include "TradeFrame.h"

inline void CommercePanelsTestJoin(PANELTESTTABLES& t) {
  t.player.merchantShow = MerchantShow;
  t.player.merchantUpdateItemCount = MerchantUpdateItemCount;
  t.player.merchantUpdateAvailable = MerchantUpdateItemCount;
  t.player.bankFrameSetNpc = BankFrameSetNpc;
  t.player.tradeFrameOnStatus = TradeFrameOnStatus;
  t.player.tradeFrameOnTargetItems = TradeFrameOnTargetItems;
  t.items.bankerGUID = BankFrameGetNpc;
  t.items.tradeFrameClearItem = TradeFrameItemRemoved;
  t.items.tradeFrameRefreshItem = TradeFrameItemChanged;
  t.world.tradeAddCursorItem = TradeFrameAddCursorItem;
  t.gameObjects.mailOpenMailbox = MailShowMailbox;
  t.player.itemTextShowPage = ItemTextShowPage;
  t.player.itemTextGetObject = ItemTextFrameGetObject;
  t.items.itemTextGetObject = ItemTextFrameGetObject;
  t.items.itemTextSetObject = ItemTextShowItem;
  t.gameObjects.itemTextGetObject = ItemTextFrameGetObject;
  t.gameObjects.itemTextSetObject = ItemTextSetObject;
}

inline void CommercePanelsTestInstall() { PanelsTestInstall(CommercePanelsInstall, CommercePanelsTestJoin); }
