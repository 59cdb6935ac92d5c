// The commerce fuzzer's families of the vendor and trade windows: "inventory" hands
// SMSG_LIST_INVENTORY and the purchase answers to the player's vendor handler and
// the merchant's entry points a list of any claimed count; "trade" hands
// SMSG_TRADE_STATUS and SMSG_TRADE_STATUS_EXTENDED bodies to the trade code, which
// drives the trade window. After each the windows' script functions read what was
// kept.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Base/CDataStore.h"
#include "CommercePanelsInstall.h"
#include "CommercePanelsTestJoins.h"
#include "CursorContents.h"
#include "FrameScript.h"
#include "MerchantFrame.h"
#include "Net/Opcodes.h"
#include "NpcInteraction.h"
#include "PanelFuzzFamily.h"
#include "PlayerMerchant.h"
#include "Trade.h"
#include "TradeFrame.h"

namespace {

const uint64_t kVendor = 0xF130000000000500ull;
const NETMESSAGE kVendorMessages[] = {SMSG_LIST_INVENTORY, SMSG_SELL_ITEM, SMSG_BUY_ITEM, SMSG_BUY_FAILED};

const char kMerchantReads[] =
    "for i = 0, GetMerchantNumItems() + 1 do GetMerchantItemInfo(i) GetMerchantItemLink(i) "
    "GetMerchantItemMaxStack(i) ShowMerchantSellCursor(i) PickupMerchantItem(i) BuyMerchantItem(i, 300) end "
    "CloseMerchant()";
const char kTradeReads[] =
    "for i = 0, 8 do GetTradeTargetItemInfo(i) GetTradeTargetItemLink(i) GetTradePlayerItemInfo(i) "
    "GetTradePlayerItemLink(i) ClickTradeButton(i) ClickTargetTradeButton(i) end "
    "GetPlayerTradeMoney() GetTargetTradeMoney() PickupTradeMoney(4294967295) SetTradeMoney(-1) AddTradeMoney() "
    "AcceptTrade() CancelTradeAccept()";

void SetUp() {
  static bool s_ready = false;
  if (s_ready) return;
  s_ready = true;
  PanelFuzzStartScripts();
  CommercePanelsTestInstall();
  MerchantFrameRegisterScriptFunctions();
  TradeFrameRegisterScriptFunctions();
  MerchantFrameEnterWorld();
  TradeFrameEnterWorld();
}

void RunInventory(const uint8_t* data, size_t size) {
  SetUp();
  if (size < 1) return;
  std::vector<uint8_t> body(data + 1, data + size);
  CDataStore msg;
  PlayerOnMerchantMessage(nullptr, kVendorMessages[data[0] % 4], 0, PanelFuzzBorrow(msg, body.data(), body.size()));
  // The entry point with the rows the data holds and a count that may claim more.
  std::vector<PLAYERVENDORROW> rows((size - 1) / sizeof(PLAYERVENDORROW) + 1);
  std::memcpy(rows.data(), data + 1, size - 1);
  uint32_t claimed = data[0] < 128 ? uint32_t(rows.size()) : uint32_t(data[0]);
  MerchantShow(kVendor, rows.data(), claimed < rows.size() ? claimed : uint32_t(rows.size()));
  if (size >= 9) MerchantUpdateItemCount(kVendor, data[1], data[2]);
  FrameScript_ExecuteText(kMerchantReads, "fuzz");
  CloseMerchantWindow();
  CursorContentsReset();
  NpcInteractionEnd();
}

void RunTrade(const uint8_t* data, size_t size) {
  SetUp();
  // Records of a selector byte, a length byte and the body.
  while (size >= 2) {
    size_t length = data[1] < size - 2 ? data[1] : size - 2;
    std::vector<uint8_t> body(data + 2, data + 2 + length);
    CDataStore msg;
    if (data[0] & 1)
      TradeOnTradeStatusExtended(nullptr, SMSG_TRADE_STATUS_EXTENDED, 0,
                                 PanelFuzzBorrow(msg, body.data(), body.size()));
    else
      TradeOnTradeStatus(nullptr, SMSG_TRADE_STATUS, 0, PanelFuzzBorrow(msg, body.data(), body.size()));
    FrameScript_ExecuteText(kTradeReads, "fuzz");
    data += 2 + length;
    size -= 2 + length;
  }
  TradeFrameOpen(0);
  TradeFrameEnterWorld();
  CursorContentsReset();
  NpcInteractionEnd();
}

const bool s_inventory = PanelFuzzRegister("inventory", RunInventory);
const bool s_trade = PanelFuzzRegister("trade", RunTrade);

}  // namespace
