/*
 * Handles the open loot and the announcement of received items. A received item needs its cached
 * record: GameUIItemPushed either announces it at once or parks the call in a fixed pool, and the
 * cache's callback repeats the call when the record arrives. Loot itself is reached through the
 * world hooks, and removing the last slot leads into the same release path as closing the loot.
 */
#include "GameUILoot.h"

#include <cstdarg>

#include "Base/CDataStore.h"
#include "CGItem_C.h"
#include "ChatFrame.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIFormat.h"
#include "GameUIObjects.h"
#include "GameUIPlayer.h"
#include "GameUIServices.h"
#include "GameUITarget.h"
#include "GameUITooltipHooks.h"
#include "Net/Opcodes.h"
#include "ObjectMgrClient.h"
#include "SStr.h"
#include "ScriptEventIds.h"
#include "Tutorials.h"

namespace {

const uint32_t kChatLoot = 23;
const uint32_t kTypeMaskItem = 0x2;
const uint32_t kUnitHealth = 14;
const uint32_t kBagSlotNone = 255;
const uint32_t kQualityPlain = 2;
const uint32_t kEquipmentSlotBits = 0x7FFFFF;  // slots 0..22
const int32_t kTutorialItemSpecial = 6948;
const uint32_t kItemSpells = 5;

// The arguments of one GameUIItemPushed call, kept so that it can be repeated unchanged.
struct PENDINGPUSH {
  uint64_t receiver;
  uint32_t bagSlot;
  int32_t itemId;  // 0: free
  uint32_t count;
  int32_t suffixId;
  bool pushed;
  bool show;
};

// Pushes whose item record is still being asked for wait in a fixed pool: a flood
// of unknown items cannot grow it, and nothing is left behind when the cache never
// answers. A full pool gives up its oldest wait.
#define MAX_PENDING_PUSHES 32u
PENDINGPUSH s_pendingPushes[MAX_PENDING_PUSHES];
// The slot given up next when the pool is full; it goes round from 31 back to 0 and does not move
// while free slots are found.
uint32_t s_nextPendingPush;

uint32_t TypeMask(uint64_t guid) { return GameUIObjectTypeMask(guid); }

int32_t ItemPushedCallback(uint32_t key, const uint64_t*, uintptr_t userArg, int32_t found) {
  if (userArg >= MAX_PENDING_PUSHES) return 1;
  // Copied out because the slot is freed before the call is repeated and may be filled again.
  PENDINGPUSH pending = s_pendingPushes[userArg];
  // The slot may be free by now or hold another item's wait; an answer for a different item must
  // not release it.
  if (!pending.itemId || pending.itemId != int32_t(key)) return 1;
  s_pendingPushes[userArg].itemId = 0;
  // The record is checked first, so the repeated call finds it and does not start waiting again.
  if (found && g_itemCache.GetRecord(int32_t(key), nullptr, nullptr, 0))
    GameUIItemPushed(pending.receiver, pending.bagSlot, pending.itemId, pending.count, pending.suffixId, pending.pushed,
                     pending.show);
  return 1;
}

void WaitForItemRecord(const PENDINGPUSH& push) {
  uint32_t slot = MAX_PENDING_PUSHES;
  for (uint32_t i = 0; i < MAX_PENDING_PUSHES && slot == MAX_PENDING_PUSHES; ++i)
    if (!s_pendingPushes[i].itemId) slot = i;
  if (slot == MAX_PENDING_PUSHES) {
    slot = s_nextPendingPush;
    s_nextPendingPush = (s_nextPendingPush + 1) % MAX_PENDING_PUSHES;
    // Cancelled before the slot is reused, while it still holds the old item id that the request
    // was made with.
    g_itemCache.CancelCallback(s_pendingPushes[slot].itemId, ItemPushedCallback, slot);
  }
  // Filled before the request is made, so the callback finds its data however early the answer
  // comes.
  s_pendingPushes[slot] = push;
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  g_itemCache.GetRecord(push.itemId, &player, ItemPushedCallback, slot);
}

// Formats a loot line from the interface's global string; a string the add-ons
// replaced with other conversions is shown as it stands.
void AddLootLine(const char* key, const char* kinds, ...) {
  const char* format = nullptr;
  if (!FrameScript_GetGlobalString(key, &format) || !format) return;
  char text[512];
  va_list args;
  va_start(args, kinds);
  GameUIVFormat(text, sizeof(text), format, kinds, args);
  va_end(args);
  AddChatMessage(text, kChatLoot, nullptr, 0, nullptr, nullptr, nullptr);
}

void ItemTutorials(const ItemStats_C* record, int32_t itemId) {
  TriggerTutorial(7);
  for (uint32_t i = 0; i < kItemSpells; ++i) {
    // One matching spell is enough; stopping here keeps the tutorial from being triggered once per
    // spell.
    if (record->m_spell[0][i] && record->m_spell[1][i] == 0) {
      TriggerTutorial(8);
      break;
    }
  }
  if (ItemInventoryTypeSlotMask(record->m_values[5]) & kEquipmentSlotBits) TriggerTutorial(23);
  if (record->m_class == 1) TriggerTutorial(9);
  if (itemId == kTutorialItemSpecial) TriggerTutorial(30);
}

}  // namespace

void LootReleaseCurrent(bool send, bool keepItemLoot) {
  const GAMEUIWORLDHOOKS& w = GameUIWorld();
  // Done before any return, so the player's loot GUID is cleared even when no loot is open.
  GameUIPlayerClearLootGuid();
  uint64_t loot = w.lootGuid ? w.lootGuid() : 0;
  if (!loot) return;
  // Leaves before both the message and the close, so an item's loot stays open on both sides.
  if (keepItemLoot && (TypeMask(loot) & kTypeMaskItem)) return;
  if (send) {
    CDataStore msg;
    msg.Put32(uint32_t(CMSG_LOOT_RELEASE)).Put64(loot);
    msg.Finalize();
    GameUISend(&msg);
  }
  if (w.lootClose) w.lootClose();
  // The GUID was copied before the close and is still usable here. Health is compared as signed,
  // and the type is tested first because the field belongs to units. A dead unit stops being the
  // target once its loot is released.
  if ((TypeMask(loot) & GAMEUI_TYPEMASK_UNIT) && int32_t(GameUIUnitField(loot, kUnitHealth)) <= 0)
    GameUIClearTargetIfGuid(loot, true);
}

void LootRemoveSlot(uint32_t slot) {
  const GAMEUIWORLDHOOKS& w = GameUIWorld();
  uint32_t position = w.lootClearSlot ? w.lootClearSlot(slot) : 0;
  // 0 means that no shown place was cleared; other values go to the event as they are.
  if (!position) return;
  FrameScript_SignalEventArgs(EVENT_LOOT_SLOT_CLEARED, "%d", int32_t(position));
  if (w.lootIsEmpty && w.lootIsEmpty()) LootReleaseCurrent(true, false);
}

void LootOpen(uint64_t guid, uint32_t money, uint32_t kind) {
  // Targets the unit before the window opens, so code run by the opening already sees the new
  // target.
  if (TypeMask(guid) & GAMEUI_TYPEMASK_UNIT) GameUISetTarget(guid, false);
  if (GameUIWorld().lootOpen) GameUIWorld().lootOpen(guid, money, kind);
}

void GameUIItemPushed(uint64_t receiver, uint32_t bagSlot, int32_t itemId, uint32_t count, int32_t suffixId,
                      bool pushed, bool show) {
  const ItemStats_C* record = g_itemCache.GetRecord(itemId, nullptr, nullptr, 0);
  if (!record) {
    if (!itemId) return;
    WaitForItemRecord(PENDINGPUSH{receiver, bagSlot, itemId, count, suffixId, pushed, show});
    return;
  }
  // Tested on the repeated call too: a receiver that went away during the wait is not announced.
  if (!(TypeMask(receiver) & GAMEUI_TYPEMASK_UNIT)) return;
  uint32_t quality = record->m_values[1];
  // Only qualities from 3 up are coloured; at 2 or below both the colour code and its closing mark
  // are empty.
  const char* color = quality > kQualityPlain && GameUITooltip().itemQualityColorCode
                          ? GameUITooltip().itemQualityColorCode(quality)
                          : "";
  const char* closing = quality > kQualityPlain ? "|r" : "";
  char name[256];
  ItemGetName(name, sizeof(name), itemId, suffixId);
  if (receiver != ClntObjMgrGetActivePlayerIfPresent()) {
    // Other units get a chat line only for items they looted; the item event and tutorials below
    // are for the active player alone.
    if (pushed || !show) return;
    const char* who = GameUIObjectName(receiver);
    AddLootLine("LOOT_ITEM", "SSIIIISS", who ? who : "", color, itemId, 0, suffixId, int32_t(count), name, closing);
    return;
  }
  const char* folder = ClientDBGetStringLookup(3);
  char path[260];
  SStrPrintf(path, sizeof(path), "%s\\%s", folder ? folder : "", ItemGetInventoryIcon(record->m_values[0]));
  // 255 (no bag slot) is sent as 0 and real slots move up by one: slot 0 becomes 1, slot 3 becomes
  // 4.
  FrameScript_SignalEventArgs(EVENT_ITEM_PUSH, "%d%s", bagSlot == kBagSlotNone ? 0 : int32_t(bagSlot + 1), path);
  if (show)
    AddLootLine(pushed ? "LOOT_ITEM_PUSHED_SELF" : "LOOT_ITEM_SELF", "SIIIISS", color, itemId, 0, suffixId,
                int32_t(count), name, closing);
  ItemTutorials(record, itemId);
}
