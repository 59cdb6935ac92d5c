/*
 * Keeps the client's copy of both trade offers in one shared state, s_trade, and sends the
 * player's trade requests. A status message looks up its effects in a table, clears or resets the
 * offers, tells the trade window and only then ends the trade. An extended message replaces the
 * whole offer of one side. Requests for items and money do not touch the stored offers; a change
 * shows up once the server sends it back. Only TradeSendInitiate marks a trade pending, and
 * registering the messages or a status that ends the trade takes that back.
 */
#include "Trade.h"

#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "DBCacheInstances.h"
#include "GameErrors.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "PlayerPanelHooks.h"
#include "PlayerWords.h"
#include "SErr.h"

namespace {

#define TRADE_ERR_INITIATE_TRADE_S 180u
#define TRADE_STATUS_BEGIN 1u
#define TRADE_STATUS_OPEN 2u
#define TRADE_STATUS_FAILED 12u
// 1 + 8 x 4 + 2 x 8 = 49. This must agree with what ReadItem consumes, or the whole-record check
// in TradeOnTradeStatusExtended refuses good messages.
#define TRADE_ITEM_BYTES 49u  // the slot byte and the ten values
#define TRADE_SIDE_BYTES 13u  // side, serial, money, enchantment spell

// What each status does to the state: the item records and money cleared, and
// whether it ends the trade.
enum : uint8_t { TRADE_CLEARS = 0x1, TRADE_ENDS = 0x2 };
// Indexed by the status number, so the order of the rows matters. One byte per entry lets sizeof
// serve as the number of entries in the bounds check.
const uint8_t s_statusEffects[16] = {
    TRADE_ENDS,                 // 0 busy
    0,                          // 1 asked to trade
    0,                          // 2 opens (cleared below)
    TRADE_CLEARS | TRADE_ENDS,  // 3 cancelled
    0,                          // 4 the other side accepted
    TRADE_ENDS,                 // 5 busy
    TRADE_ENDS,                 // 6 no target
    0,                          // 7 back to trading
    TRADE_CLEARS | TRADE_ENDS,  // 8 completed
    0,                          // 9 acceptance reset
    TRADE_ENDS,                 // 10 too far
    TRADE_ENDS,                 // 11 wrong faction
    TRADE_CLEARS | TRADE_ENDS,  // 12 failed
    TRADE_ENDS,                 // 13 target dead
    TRADE_CLEARS | TRADE_ENDS,  // 14 closed
    TRADE_ENDS,                 // 15 ignored
};

TRADESTATE s_trade;

// Logs the reason and moves the read position to the end, so nothing more is read from a refused
// message.
void Protocol(CDataStore* msg, NETMESSAGE msgId, const char* why) {
  ObjectClientLogProtocol("trade message %u: %s", uint32_t(msgId), why);
  msg->m_read = msg->m_size;
}

void Send(NETMESSAGE msgId) {
  CDataStore request;
  request.Put32(uint32_t(msgId));
  request.Finalize();
  ClientServices_SendMessage(&request);
}

// Takes the new total of the offer, not the difference; the callers work out the sum.
void SendMoney(uint32_t total) {
  CDataStore request;
  request.Put32(uint32_t(CMSG_SET_TRADE_GOLD)).Put32(total);
  request.Finalize();
  ClientServices_SendMessage(&request);
}

// Leaves serial and enchantSpell alone. The opening status resets those two itself; the other
// clearing statuses keep them.
void ClearItemsAndMoney() {
  for (TRADESIDE& side : s_trade.sides) {
    side.money = 0;
    for (TRADEITEM& item : side.items) item = TRADEITEM();
  }
}

// The active player's money; 0 without one.
uint32_t PlayerMoney() {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  return player && player->m_playerData ? player->m_playerData[PLAYER_FIELD_COINAGE] : 0;
}

// Runs when a name that was not yet known arrives. By then the trade may have ended, which sets
// the target to 0, or another may have begun, so a name for any GUID but the current target is
// dropped without a message.
int32_t OnTargetName(uint32_t, const uint64_t* guid, uintptr_t, int32_t found) {
  if (!found || !guid || *guid != s_trade.target) return 1;
  if (const NameCache* name = g_nameCache.GetRecord(*guid, nullptr, nullptr, 0))
    DisplayGameError(TRADE_ERR_INITIATE_TRADE_S, name->m_name);
  return 1;
}

// Reads 48 bytes in message order; the slot byte in front is read by the caller.
void ReadItem(CDataStore* msg, TRADEITEM* item) {
  msg->Get32(item->itemId)
      .Get32(item->value2)
      .Get32(item->stackCount)
      .Get32(item->value4)
      .Get64(item->guid1)
      .Get32(item->enchantment)
      .Get64(item->guid2)
      .Get32(item->value8)
      .Get32(item->value9)
      .Get32(item->randomProperty);
}

}  // namespace

void TradeRegisterMessages() {
  // The offers of an earlier trade are not cleared here; that happens when the status that opens a
  // trade arrives.
  s_trade.pending = false;
  s_trade.fromCursor = false;
  s_trade.target = 0;
  ClientServices_SetMessageHandler(SMSG_TRADE_STATUS, TradeOnTradeStatus, nullptr);
  ClientServices_SetMessageHandler(SMSG_TRADE_STATUS_EXTENDED, TradeOnTradeStatusExtended, nullptr);
}

void TradeUnregisterMessages() {
  ClientServices_ClearMessageHandler(SMSG_TRADE_STATUS);
  ClientServices_ClearMessageHandler(SMSG_TRADE_STATUS_EXTENDED);
}

int32_t TradeOnTradeStatus(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  if (msg->BytesLeft() < 4) {
    Protocol(msg, msgId, "cut body dropped");
    return 1;
  }
  uint32_t status = 0, value = 0, value2 = 0;
  uint8_t flag = 0;
  msg->Get32(status);
  if (status == TRADE_STATUS_BEGIN) {
    if (msg->BytesLeft() < 8) {
      Protocol(msg, msgId, "cut body dropped");
      return 1;
    }
    msg->Get64(s_trade.target);
  } else if (status == TRADE_STATUS_FAILED) {
    // 4 + 1 + 4 = 9 bytes: two words with the flag between them. For other statuses these values
    // stay 0 and reach the window that way.
    if (msg->BytesLeft() < 9) {
      Protocol(msg, msgId, "cut body dropped");
      return 1;
    }
    msg->Get32(value).Get8(flag).Get32(value2);
  }
  // A status past the table, such as 16, changes nothing in the state but is still passed to the
  // window.
  uint8_t effects = status < sizeof(s_statusEffects) ? s_statusEffects[status] : 0;
  if (status == TRADE_STATUS_OPEN) {
    ClearItemsAndMoney();
    for (TRADESIDE& side : s_trade.sides) {
      side.enchantSpell = 0;
      side.serial = 1;
    }
  }
  // Done before the window is called, so the window finds the offers already empty.
  if (effects & TRADE_CLEARS) ClearItemsAndMoney();
  if (PlayerPanelHooks().tradeFrameOnStatus) PlayerPanelHooks().tradeFrameOnStatus(status, value, flag != 0, value2);
  // The window has seen the other player; now the trade is over.
  if (effects & TRADE_ENDS) {
    s_trade.pending = false;
    s_trade.target = 0;
  }
  return 1;
}

int32_t TradeOnTradeStatusExtended(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  if (msg->BytesLeft() < TRADE_SIDE_BYTES) {
    Protocol(msg, msgId, "cut body dropped");
    return 1;
  }
  uint8_t sideIndex = 0;
  msg->Get8(sideIndex);
  if (sideIndex >= TRADE_SIDES) {
    Protocol(msg, msgId, "unknown side");
    return 1;
  }
  // Item records come whole or the message is refused before anything changes; a
  // record for a slot past the seven has no place in the state and is skipped.
  if ((msg->BytesLeft() - 12) % TRADE_ITEM_BYTES) {
    Protocol(msg, msgId, "cut item record");
    return 1;
  }
  TRADESIDE& side = s_trade.sides[sideIndex];
  msg->Get32(side.serial).Get32(side.money);
  // The message describes the whole side, so a slot without a record must end up empty rather than
  // keep its old item.
  for (TRADEITEM& item : side.items) item = TRADEITEM();
  msg->Get32(side.enchantSpell);
  while (msg->m_read < msg->m_size) {
    uint8_t slot = 0;
    TRADEITEM item;
    msg->Get8(slot);
    ReadItem(msg, &item);
    // The record is read in full even if its slot is not kept, so the next one starts at the right
    // byte. If a slot comes twice, the later record stands.
    if (slot < TRADE_SLOTS) side.items[slot] = item;
  }
  if (PlayerPanelHooks().tradeFrameOnTargetItems) PlayerPanelHooks().tradeFrameOnTargetItems(&s_trade);
  return 1;
}

void TradeSendInitiate(uint64_t target, bool fromCursor) {
  CDataStore request;
  request.Put32(uint32_t(CMSG_INITIATE_TRADE)).Put64(target);
  request.Finalize();
  ClientServices_SendMessage(&request);
  s_trade.fromCursor = fromCursor;
  // Set before the name is requested, because OnTargetName ignores a name that does not belong to
  // the current target.
  s_trade.target = target;
  s_trade.pending = true;
  if (const NameCache* name = g_nameCache.GetRecord(target, &target, OnTargetName, 0))
    DisplayGameError(TRADE_ERR_INITIATE_TRADE_S, name->m_name);
}

void TradeSendBegin() { Send(CMSG_BEGIN_TRADE); }
void TradeSendBusy() { Send(CMSG_BUSY_TRADE); }
void TradeSendIgnore() { Send(CMSG_IGNORE_TRADE); }
void TradeSendUnaccept() { Send(CMSG_UNACCEPT_TRADE); }
void TradeSendCancel() { Send(CMSG_CANCEL_TRADE); }

void TradeSendAccept() {
  CDataStore request;
  request.Put32(uint32_t(CMSG_ACCEPT_TRADE)).Put32(s_trade.sides[1].serial);
  request.Finalize();
  ClientServices_SendMessage(&request);
}

bool TradeSendSetItem(uint64_t item, uint64_t bag, uint32_t bagSlot, uint32_t tradeSlot) {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  if (!player || !ClntObjMgrFindObject(item)) return false;
  CDataStore request;
  request.Put32(uint32_t(CMSG_SET_TRADE_ITEM))
      .Put8(uint8_t(tradeSlot))
      .Put8(player->FindContainerIndex(bag))
      .Put8(uint8_t(bagSlot));
  request.Finalize();
  ClientServices_SendMessage(&request);
  return true;
}

void TradeSendClearItem(uint32_t tradeSlot) {
  CDataStore request;
  request.Put32(uint32_t(CMSG_CLEAR_TRADE_ITEM)).Put8(uint8_t(tradeSlot));
  request.Finalize();
  ClientServices_SendMessage(&request);
}

// The sum is made in 64 bits: 4,000,000,000 offered plus 500,000,000 would wrap to 205,032,704 in
// 32 bits and pass the check. Once it is within the player's money it fits 32 bits again. Adding 0
// succeeds without a message.
bool TradeAddMoney(uint32_t amount) {
  if (!amount) return true;
  uint64_t total = uint64_t(s_trade.sides[0].money) + amount;
  if (PlayerMoney() < total) return false;
  SendMoney(uint32_t(total));
  return true;
}

void TradeRemoveMoney(uint32_t amount) {
  // An amount above the offer would wrap the subtraction below to a huge total. With 500 offered,
  // removing 200 sends 300.
  if (!amount || amount > s_trade.sides[0].money) return;
  SendMoney(s_trade.sides[0].money - amount);
}

// An amount of 0 passes the check and is sent, which withdraws the money.
bool TradeSetMoney(uint32_t amount) {
  if (PlayerMoney() < amount) return false;
  SendMoney(amount);
  return true;
}

uint32_t TradeGetPlayerMoney() { return s_trade.sides[0].money; }
uint32_t TradeGetTargetMoney() { return s_trade.sides[1].money; }
uint64_t TradeGetTargetGUID() { return s_trade.target; }
bool TradeIsPending() { return s_trade.pending; }
// fromCursor keeps its value after a trade ends, so it only counts together with pending.
bool TradeIsPendingFromCursor() { return s_trade.pending && s_trade.fromCursor; }
uint32_t TradeGetEnchantSpell(uint32_t side) { return side < TRADE_SIDES ? s_trade.sides[side].enchantSpell : 0; }
const TRADESTATE& TradeGetState() { return s_trade; }
