// A trade with another player: the client's copy of both offers from the server's
// two trade messages, handed to the trade window after every status, and the
// requests the window and its script functions send. The handlers live from
// TradeRegisterMessages (world entry) to TradeUnregisterMessages (leaving).
// Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;

#define TRADE_SLOTS 7u  // slot 6 holds the item that is not traded
#define TRADE_SIDES 2u  // 0 this player, 1 the other player

// One slot's values in the order of the message; the window compares them to see
// which slots changed.
struct TRADEITEM {
  uint32_t itemId;  // 0 for an empty slot
  uint32_t value2;
  uint32_t stackCount;
  uint32_t value4;
  uint64_t guid1;
  uint32_t enchantment;  // a SpellItemEnchantment row
  uint64_t guid2;
  uint32_t value8;
  uint32_t value9;
  uint32_t randomProperty;  // an ItemRandomProperties row
};

struct TRADESIDE {
  uint32_t serial;  // the offer's serial, echoed by an acceptance
  uint32_t money;   // copper
  uint32_t enchantSpell;
  TRADEITEM items[TRADE_SLOTS];
};

struct TRADESTATE {
  bool pending;
  bool fromCursor;  // started by dropping the cursor's item or money on the other player
  uint64_t target;
  TRADESIDE sides[TRADE_SIDES];
};

// Clears pending, the cursor start and the other player, then registers 286 and 287.
void TradeRegisterMessages();
void TradeUnregisterMessages();
int32_t TradeOnTradeStatus(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t TradeOnTradeStatusExtended(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);

// Requests. TradeSendInitiate also marks the trade pending and names the other
// player in ERR_INITIATE_TRADE_S (when the name arrives, if it is not known yet).
void TradeSendInitiate(uint64_t target, bool fromCursor);
void TradeSendBegin();
void TradeSendBusy();
void TradeSendIgnore();
// Carries the other side's last serial, so an acceptance refers to the offer seen.
void TradeSendAccept();
void TradeSendUnaccept();
void TradeSendCancel();
// False without the active player or the item's object; bag is a container GUID.
bool TradeSendSetItem(uint64_t item, uint64_t bag, uint32_t bagSlot, uint32_t tradeSlot);
void TradeSendClearItem(uint32_t tradeSlot);
// The money offered: raised, lowered or set; nothing is sent for an amount the
// player does not have (or, lowering, that is not offered).
bool TradeAddMoney(uint32_t amount);
void TradeRemoveMoney(uint32_t amount);
bool TradeSetMoney(uint32_t amount);

uint32_t TradeGetPlayerMoney();
uint32_t TradeGetTargetMoney();
uint64_t TradeGetTargetGUID();
bool TradeIsPending();
bool TradeIsPendingFromCursor();
// The enchantment spell of a side (0 or 1; 0 for another side).
uint32_t TradeGetEnchantSpell(uint32_t side);
const TRADESTATE& TradeGetState();
