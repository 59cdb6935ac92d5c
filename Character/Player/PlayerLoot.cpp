/*
 * Turns the server's loot messages into the state and calls the loot window works from.
 * PlayerOnSplitMoney is the entry: it picks out its opcodes, finds the active player, checks the
 * fixed body length and hands the message to one handler. A loot answer fills s_slots and
 * m_lootGUID before opening the window, and later removals and releases are checked against that
 * GUID. Money notices and splits only become chat lines.
 */
#include "PlayerLoot.h"

#include <cstdarg>

#include "Base/CDataStore.h"
#include "ChatFrame.h"
#include "ClientServices/ClientServices.h"
#include "DBCacheInstances.h"
#include "DBServerRecords.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIFormat.h"
#include "GameUILoot.h"
#include "Loot.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "PlayerPanelHooks.h"
#include "SErr.h"
#include "SStr.h"

namespace {

enum LOOTERROR : uint32_t {
  LERR_LOOT_LOCKED = 119,
  LERR_LOOT_TOO_FAR = 120,
  LERR_LOOT_DIDNT_KILL = 121,
  LERR_LOOT_BAD_FACING = 122,
  LERR_LOOT_NOTSTANDING = 123,
  LERR_LOOT_STUNNED = 124,
};

#define LOOT_TYPE_FAILED 0u
#define LOOT_ANIM_ONE_SHOT 50u
#define LOOT_MOVING_FLAGS 0xFFu
// One index byte and five 4-byte numbers: 1 + 5 * 4 = 21.
#define LOOT_ENTRY_BYTES 21u
#define LOOT_ITEM_NOTIFY_BYTES 14u
#define LOOT_ITEM_NOTIFY_TEXT 64u
#define MONEY_NAME_CHARS 32u
#define MONEY_TEXT_CHARS 64u
#define MONEY_TEMPLATE_CHARS 128u
#define MONEY_LINE_CHARS 256u

// Indexed by the server's slot number, not by order of arrival, so there can be empty slots
// between filled ones.
LOOTSLOT s_slots[MAX_LOOT_ITEMS];

// False (logged, the rest skipped) when the body holds fewer than bytes.
bool Need(CDataStore* msg, NETMESSAGE msgId, uint32_t bytes) {
  if (msg->m_read <= msg->m_size && msg->BytesLeft() >= bytes) return true;
  ObjectClientLogProtocol("loot message %u: cut body dropped", uint32_t(msgId));
  msg->m_read = msg->m_size;
  return false;
}

CGObject_C* InView(uint64_t guid) { return guid ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr; }

void SendRelease(uint64_t guid) {
  CDataStore request;
  request.Put32(uint32_t(CMSG_LOOT_RELEASE)).Put64(guid);
  request.Finalize();
  ClientServices_SendMessage(&request);
}

// Reasons without a case of their own, such as 7, give LERR_LOOT_DIDNT_KILL.
uint32_t FailureError(uint8_t reason) {
  switch (reason) {
    case 4: return LERR_LOOT_TOO_FAR;
    case 5: return LERR_LOOT_BAD_FACING;
    case 6: return LERR_LOOT_LOCKED;
    case 8: return LERR_LOOT_NOTSTANDING;
    case 9: return LERR_LOOT_STUNNED;
    default: return LERR_LOOT_DIDNT_KILL;
  }
}

// The loot types the server sends without being asked (fishing, skinning, ...).
bool ArrivesUnasked(uint8_t type) { return type >= 2 && type <= 4; }

void OnLootResponse(CGPlayer_C* player, CDataStore* msg, NETMESSAGE msgId) {
  if (!Need(msg, msgId, 9)) return;
  uint64_t guid = 0;
  uint8_t type = 0;
  msg->Get64(guid).Get8(type);
  // An answer is expected for the object in use or, while none is in use, for an unasked type:
  // with m_objectInUse 0, type 3 passes and type 1 with a nonzero GUID does not.
  bool expected = player->m_objectInUse == guid || (!player->m_objectInUse && ArrivesUnasked(type));
  if (!expected) {
    // Loot that will not be shown is released at once; a failure carries no loot to release.
    if (type != LOOT_TYPE_FAILED) SendRelease(guid);
    player->m_objectInUse = 0;
    msg->m_read = msg->m_size;
    return;
  }
  player->m_objectInUse = 0;
  if (type == LOOT_TYPE_FAILED) {
    if (!Need(msg, msgId, 1)) return;
    uint8_t reason = 0;
    msg->Get8(reason);
    DisplayGameError(FailureError(reason));
    player->UpdateBaseAnimation();
    return;
  }
  if (!Need(msg, msgId, 5)) return;
  uint32_t money = 0;
  uint8_t count = 0;
  msg->Get32(money).Get8(count);
  CGObject_C* object = InView(guid);
  if (!object) {
    msg->m_read = msg->m_size;
    DisplayGameError(LERR_LOOT_DIDNT_KILL);
    return;
  }
  // A count of 20 is cut to 16, and the check below then asks for 16 * 21 = 336 bytes.
  uint32_t entries = count < MAX_LOOT_ITEMS ? count : MAX_LOOT_ITEMS;
  // Checked before m_lootGUID and the table are touched, so a cut list leaves the earlier loot as
  // it was.
  if (!Need(msg, msgId, entries * LOOT_ENTRY_BYTES)) return;
  player->m_lootGUID = guid;
  PlayerClearLootSlots();
  for (uint32_t i = 0; i < entries; ++i) {
    uint8_t index = 0;
    LOOTSLOT slot{};
    // The message carries quantity before display id, the reverse of LOOTSLOT, so the reads must
    // keep this order rather than the struct's.
    msg->Get8(index)
        .Get32(slot.itemId)
        .Get32(slot.quantity)
        .Get32(slot.displayId)
        .Get32(slot.uniqueValue)
        .Get32(slot.suffixId);
    // The index comes from the message, so it is bounded before use; a repeated index overwrites
    // the earlier entry.
    if (index < MAX_LOOT_ITEMS) s_slots[index] = slot;
  }
  // Must follow the loop, because the window takes its copy of the table on opening.
  LootOpen(guid, money, type);
  // A player already moving when the answer comes does not keep the loot: it is opened and
  // released straight away.
  if (player->m_move.m_flags & LOOT_MOVING_FLAGS) LootReleaseCurrent(true, true);
}

// Acts only when the server confirms the release of the loot now held, so a late answer for an
// earlier object cannot close a newer one.
void OnReleaseResponse(CGPlayer_C* player, CDataStore* msg) {
  uint64_t guid = 0;
  uint8_t released = 0;
  msg->Get64(guid).Get8(released);
  if (!released || guid != player->m_lootGUID) return;
  player->m_lootGUID = 0;
  player->RemoveAnimation(LOOT_ANIM_ONE_SHOT);
  player->UpdateBaseAnimation();
  LootReleaseCurrent(false, false);
}

void OnLootRemoved(CGPlayer_C* player, CDataStore* msg) {
  uint8_t slot = 0;
  msg->Get8(slot);
  // Ignored when the looted object is gone from view, which includes m_lootGUID being 0.
  if (!InView(player->m_lootGUID) || slot >= MAX_LOOT_ITEMS) return;
  s_slots[slot] = LOOTSLOT{};
  LootRemoveSlot(slot);
}

// A global string cut to the buffer; empty when the interface has none.
void GlobalText(const char* key, char* text, uint32_t size) {
  const char* value = FrameScript_GetText(key, -1, 0);
  SStrCopy(text, value ? value : "", size);
}

// kinds holds one letter per variable argument, as in "SSS" for three strings; the two must agree,
// since a va_list carries no types.
void AddSystemLine(const char* key, const char* kinds, ...) {
  char format[MONEY_TEMPLATE_CHARS];
  GlobalText(key, format, sizeof(format));
  char line[MONEY_LINE_CHARS];
  va_list args;
  va_start(args, kinds);
  GameUIVFormat(line, sizeof(line), format, kinds, args);
  va_end(args);
  AddChatMessage(line, CHAT_SYSTEM, nullptr, 0, nullptr, nullptr, nullptr);
}

void OnMoneyNotify(CDataStore* msg) {
  uint32_t copper = 0;
  msg->Get32(copper);
  if (!copper) return;
  char text[MONEY_TEXT_CHARS];
  PlayerFormatMoneyText(int32_t(copper), text, sizeof(text));
  AddSystemLine("LOOT_MONEY_SPLIT", "S", text);
}

void OnSplitMoney(CDataStore* msg) {
  uint64_t looter = 0;
  uint32_t total = 0, share = 0;
  msg->Get64(looter).Get32(total).Get32(share);
  if (!total || !share) return;
  char totalText[MONEY_TEXT_CHARS], shareText[MONEY_TEXT_CHARS];
  PlayerFormatMoneyText(int32_t(total), totalText, sizeof(totalText));
  PlayerFormatMoneyText(int32_t(share), shareText, sizeof(shareText));
  const NameCache* name = g_nameCache.GetRecord(looter, nullptr, nullptr, 0);
  if (!name) return;
  if (looter == ClntObjMgrGetActivePlayer())
    AddSystemLine("SPLIT_MONEY_SPLIT_SELF", "S", totalText);
  else
    AddSystemLine("SPLIT_MONEY_SPLIT", "SSS", name->m_name, totalText, shareText);
}

// The bytes each message's fixed body needs; the loot answer checks its own.
uint32_t FixedBody(NETMESSAGE msgId) {
  switch (msgId) {
    case SMSG_LOOT_RELEASE_RESPONSE: return 9;
    case SMSG_LOOT_REMOVED: return 1;
    case SMSG_LOOT_MONEY_NOTIFY: return 4;
    case SMSG_LOOT_ITEM_NOTIFY: return LOOT_ITEM_NOTIFY_BYTES;
    case MSG_SPLIT_MONEY: return 16;
    default: return 0;
  }
}

}  // namespace

LOOTSLOT PlayerGetLootSlot(uint32_t slot) { return slot < MAX_LOOT_ITEMS ? s_slots[slot] : LOOTSLOT{}; }
uint32_t PlayerGetLootSlotValue0(uint32_t slot) { return PlayerGetLootSlot(slot).itemId; }
uint32_t PlayerGetLootSlotValue1(uint32_t slot) { return PlayerGetLootSlot(slot).displayId; }
uint32_t PlayerGetLootSlotValue2(uint32_t slot) { return PlayerGetLootSlot(slot).quantity; }
int32_t PlayerGetLootSlotValue3(uint32_t slot) { return PlayerGetLootSlot(slot).uniqueValue; }
uint32_t PlayerGetLootSlotValue4(uint32_t slot) { return PlayerGetLootSlot(slot).suffixId; }

void PlayerClearLootSlots() {
  for (LOOTSLOT& slot : s_slots) slot = LOOTSLOT{};
}

// Walks from the highest denomination down and skips empty ones: with coins[2] 2, coins[1] 0 and
// coins[0] 5 the text is "2 " and its name, then ", 5 " and its name.
void PlayerFormatMoneyText(int32_t amount, char* text, uint32_t size) {
  BRASK_VALIDATE(text && size, "text");
  text[0] = 0;
  if (!amount) return;
  int32_t coins[MAX_CURRENCY_TYPES] = {};
  MoneySplitCoins(amount, coins);
  uint32_t used = 0;
  for (int32_t d = MAX_CURRENCY_TYPES - 1; d >= 0; --d) {
    if (!coins[d]) continue;
    char name[MONEY_NAME_CHARS];
    GlobalText(MoneyDenominationName(d), name, sizeof(name));
    used += SStrPrintf(text + used, size - used, used ? ", %d %s" : "%d %s", coins[d], name);
    // Stops once only the terminator's byte is left: at size 64 that is used 63.
    if (used + 1 >= size) break;
  }
}

int32_t PlayerOnSplitMoney(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  switch (msgId) {
    case SMSG_LOOT_RESPONSE:
    case SMSG_LOOT_RELEASE_RESPONSE:
    case SMSG_LOOT_REMOVED:
    case SMSG_LOOT_MONEY_NOTIFY:
    case SMSG_LOOT_ITEM_NOTIFY:
    case SMSG_LOOT_CLEAR_MONEY:
    case MSG_SPLIT_MONEY: break;
    default: return 0;
  }
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  if (!player) {
    // Without an active player the body is skipped, yet the message still counts as handled.
    msg->m_read = msg->m_size;
    return 1;
  }
  if (!Need(msg, msgId, FixedBody(msgId))) return 1;
  switch (msgId) {
    case SMSG_LOOT_RESPONSE: OnLootResponse(player, msg, msgId); break;
    case SMSG_LOOT_RELEASE_RESPONSE: OnReleaseResponse(player, msg); break;
    case SMSG_LOOT_REMOVED: OnLootRemoved(player, msg); break;
    case SMSG_LOOT_MONEY_NOTIFY: OnMoneyNotify(msg); break;
    case SMSG_LOOT_ITEM_NOTIFY: {
      // Read and ignored: GUID, two bytes, a number and a text.
      uint64_t guid = 0;
      uint8_t first = 0, second = 0;
      uint32_t value = 0;
      char text[LOOT_ITEM_NOTIFY_TEXT];
      msg->Get64(guid).Get8(first).Get8(second).Get32(value).GetString(text, sizeof(text));
      break;
    }
    case SMSG_LOOT_CLEAR_MONEY:
      if (PlayerPanelHooks().lootFrameMoneyCleared) PlayerPanelHooks().lootFrameMoneyCleared();
      break;
    case MSG_SPLIT_MONEY: OnSplitMoney(msg); break;
    default: break;
  }
  return 1;
}
