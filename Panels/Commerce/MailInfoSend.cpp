// The send half of the mail module: the form (one attached item, money or cash on
// delivery, a stationery and a package), the stationeries the player may use, the
// postage and the request that sends the mail.
#include <algorithm>

#include "Base/CDataStore.h"
#include "CGBag_C.h"
#include "CGContainer_C.h"
#include "CGItem_C.h"
#include "CurrentLocale.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIServices.h"
#include "MailInfoInternal.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerWords.h"
#include "SMem.h"
#include "SStr.h"

namespace {

const uint32_t kItemFlagConjured = 0x2;
// Both bonding values count as quest items when RefusalOf picks its message.
const uint32_t kBondingQuest = 4, kBondingQuestToo = 5;
// The bit of m_col3 kept in the list's free field, which is therefore 0 or 1.
const uint32_t kStationeryFree = 0x1;

// Sorting, the stationery info and the postage all take the price from here, so they agree on it.
uint32_t BuyPrice(const ItemStats_C* record) { return record->m_values[3]; }
// Passes no callback, so a null answer brings no later notice. Code that needs one asks the cache
// with a function of its own.
const ItemStats_C* CachedItem(uint32_t entry) { return g_itemCache.GetRecord(int32_t(entry), nullptr, nullptr, 0); }

// Usable (counted), then owned, then with a cached record, then cheaper, then by
// name: a strict weak order, two uncached entries being equal past the first keys.
bool StationeryBefore(const STATIONERYINFO& a, const STATIONERYINFO& b) {
  // This key has to come first: the script functions treat the first usableStationeries entries of
  // the array as the usable ones.
  if (a.usable != b.usable) return a.usable;
  if ((a.ownedItem != 0) != (b.ownedItem != 0)) return a.ownedItem != 0;
  const ItemStats_C* ra = CachedItem(a.itemEntry);
  const ItemStats_C* rb = CachedItem(b.itemEntry);
  // True only when a alone has a record. With neither cached both directions give false, which
  // makes the two equal, as std::sort requires.
  if (!ra || !rb) return ra && !rb;
  if (BuyPrice(ra) != BuyPrice(rb)) return BuyPrice(ra) < BuyPrice(rb);
  const char* na = ra->m_name[0] ? ra->m_name[0] : "";
  const char* nb = rb->m_name[0] ? rb->m_name[0] : "";
  return SStrCmpI(na, nb) < 0;
}

int32_t OnStationeryItem(uint32_t, const uint64_t*, uintptr_t, int32_t) {
  // An answer after the count was reset (a late or repeated one) changes nothing.
  if (!g_mail.pendingStationeryCallbacks) return 0;
  // The list is rebuilt once, on the last answer: with three records missing the count goes 3, 2,
  // 1, 0 and the third call sorts. Failed answers count too, otherwise one unknown item would hold
  // the update back.
  if (--g_mail.pendingStationeryCallbacks == 0) MailUpdateStationeries();
  return 0;
}

// Called when the record of the attached item arrives, after GetSendMailItem had to answer without
// it. The event lets the form be read again.
int32_t OnSendItem(uint32_t, const uint64_t*, uintptr_t, int32_t found) {
  if (found) FrameScript_SignalEvent(MAIL_EVENT_SEND_INFO_UPDATE);
  return 0;
}

// Null for guid 0, for an object the client does not know and for one that is not an item, so
// callers need a single test. The type is checked before the cast.
CGItem_C* ItemObject(uint64_t guid) {
  CGObject_C* object = guid ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
  return object && object->IsA(TYPEMASK_ITEM) ? static_cast<CGItem_C*>(object) : nullptr;
}

// False means there is no player data, and the output is then left untouched. It is not the same
// as having 0 coins.
bool PlayerMoney(uint32_t* money) {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  if (!player || !player->m_playerData) return false;
  *money = player->m_playerData[PLAYER_FIELD_COINAGE];
  return true;
}

uint32_t UIntArg(lua_State* L, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", usage);
  return FrameScriptApi_SaturateUInt(FrameScriptApi_ToNumber(L, 1));
}

// The 1-based index argument as a 0-based one (-1 below 1).
int64_t IndexArg(lua_State* L, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", usage);
  // Index 1 becomes 0 and index 0 becomes -1. The upper end is not checked here, so each caller
  // tests the result against its own list.
  return int64_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1))) - 1;
}

const char* Localized(const char* const* texts) {
  const char* text = texts[g_currentLocale >= 0 && g_currentLocale < 8 ? g_currentLocale : 0];
  return text ? text : "";
}

// The refusal of an item that may not be sent, or 0.
uint32_t RefusalOf(CGItem_C* item) {
  // Quest items are a case within this branch and only change the message. Without a cached record
  // the item is refused as bound.
  if (item->IsFlaggedOrEnchanted()) {
    const ItemStats_C* record = item->GetRecord();
    const bool quest = record && (record->m_bonding == kBondingQuest || record->m_bonding == kBondingQuestToo);
    return quest ? MAIL_ERR_QUEST_ITEM : MAIL_ERR_BOUND_ITEM;
  }
  if (item->Word(ITEM_WORD_FLAGS) & kItemFlagConjured) return MAIL_ERR_CONJURED_ITEM;
  // A bag may be sent only when empty: the first filled slot refuses it. An item without a bag
  // object skips the loop and is accepted.
  if (item->IsA(TYPEMASK_CONTAINER)) {
    const CGBag_C* bag = item->GetBag();
    for (uint32_t slot = 0; bag && slot < bag->NumSlots(); ++slot)
      if (bag->SlotGUID(slot)) return MAIL_ERR_BAG;
  }
  return 0;
}

// The selection is held as an id because each update may reorder the array. Null when nothing is
// selected or the chosen stationery is no longer usable. The pointer holds only until the next
// sort or rebuild.
const STATIONERYINFO* SelectedUsableStationery() {
  for (uint32_t i = 0; i < g_mail.usableStationeries; ++i)
    if (g_mail.stationeries[i].id == g_mail.selectedStationery) return &g_mail.stationeries[i];
  return nullptr;
}

}  // namespace

void MailBuildStationeryList() {
  // Drops the former list first, so a second build leaks nothing. With an empty table the list
  // then stays null with all counts at 0.
  MailFreeStationeryList();
  const int32_t rows = g_stationeryDB.GetNumRecords();
  if (rows <= 0) return;
  g_mail.stationeries = static_cast<STATIONERYINFO*>(
      SMemAlloc(uint32_t(rows) * uint32_t(sizeof(STATIONERYINFO)), __FILE__, __LINE__, SMEM_FLAG_ZERO));
  // Copies what the table fixes. Ownership and usability start as 0 and false, and
  // MailUpdateStationeries fills them in once a player exists.
  for (int32_t i = 0; i < rows; ++i) {
    const StationeryRec* row = g_stationeryDB.GetRecordByIndex(i);
    g_mail.stationeries[i] =
        STATIONERYINFO{uint32_t(row->m_ID), uint32_t(row->m_col1), uint32_t(row->m_col3) & kStationeryFree, 0, false};
  }
  g_mail.stationeryCount = uint32_t(rows);
}

// Clears the counts with the pointer, so loops over the list run zero times afterwards. Calling it
// without a list is harmless.
void MailFreeStationeryList() {
  if (g_mail.stationeries) SMemFree(g_mail.stationeries, __FILE__, __LINE__);
  g_mail.stationeries = nullptr;
  g_mail.stationeryCount = 0;
  g_mail.usableStationeries = 0;
}

void MailRequestStationeryItems() {
  const uint64_t player = ClntObjMgrGetActivePlayer();
  for (uint32_t i = 0; i < g_mail.stationeryCount; ++i) {
    const int32_t entry = int32_t(g_mail.stationeries[i].itemEntry);
    // Rows without an item and records already cached need no request and must not be counted, as
    // the count stands for answers still to come.
    if (!entry || CachedItem(uint32_t(entry))) continue;
    if (!g_itemCache.GetRecord(entry, &player, OnStationeryItem, 0)) ++g_mail.pendingStationeryCallbacks;
  }
  // When nothing is waited for, no callback will come to build the order, so it is done at once.
  if (!g_mail.pendingStationeryCallbacks) MailUpdateStationeries();
}

void MailCancelStationeryItems() {
  for (uint32_t i = 0; i < g_mail.stationeryCount; ++i)
    g_itemCache.CancelCallback(int32_t(g_mail.stationeries[i].itemEntry), OnStationeryItem, 0);
  // The count must go back to 0 with the requests: while it is above 0, GetNumStationeries leaves
  // the list as it is and waits for the last answer.
  g_mail.pendingStationeryCallbacks = 0;
}

void MailUpdateStationeries() {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  // Without a player there are no bags to look in, and the former list and order stay as they
  // were.
  if (!player) return;
  const CGBag_C* bag = player->GetBag();
  g_mail.usableStationeries = 0;
  for (uint32_t i = 0; i < g_mail.stationeryCount; ++i) {
    STATIONERYINFO& entry = g_mail.stationeries[i];
    const StationeryRec* row = g_stationeryDB.GetRecord(int32_t(entry.id));
    const CGItem_C* owned = row && bag ? bag->FindItem(row->m_col1, 0) : nullptr;
    entry.ownedItem = owned ? owned->GetGUID() : 0;
    // Being free or owned is not enough: name, icon and price come from the item record, so an
    // uncached stationery is not offered.
    entry.usable = (entry.free || entry.ownedItem) && CachedItem(entry.itemEntry);
    if (entry.usable) ++g_mail.usableStationeries;
  }
  // Sorts after the loop because ownership and usability are its first keys. Indexes and pointers
  // into the array from before this call may now mean another entry.
  if (g_mail.stationeryCount)
    std::sort(g_mail.stationeries, g_mail.stationeries + g_mail.stationeryCount, StationeryBefore);
}

// Relies on the sort, which puts a usable entry at the front whenever there is one. Returns the
// row's id, not an index.
uint32_t MailFirstUsableStationery() { return g_mail.usableStationeries ? g_mail.stationeries[0].id : 0; }

const char* MailStationeryTexture(uint32_t stationeryId) {
  const StationeryRec* row = g_stationeryDB.GetRecord(int32_t(stationeryId));
  return row ? row->m_col2 : nullptr;
}

void MailClearSendInfo(bool withEvents) {
  // The lock goes before the guid is forgotten; afterwards nothing here would know which item to
  // unlock.
  if (g_mail.attachment) ItemClearLock(g_mail.attachment);
  g_mail.attachment = 0;
  g_mail.attachmentSource = 0;
  g_mail.attachmentSlot = 0;
  g_mail.money = 0;
  g_mail.cashOnDelivery = 0;
  g_mail.sending = false;
  // With no stationery selected SendMail refuses, so one has to be chosen again after each
  // clearing.
  g_mail.selectedStationery = 0;
  g_mail.selectedPackage = 0;
  if (!withEvents) return;
  FrameScript_SignalEvent(MAIL_EVENT_SEND_MONEY_CHANGED);
  FrameScript_SignalEvent(MAIL_EVENT_SEND_COD_CHANGED);
  // Fires on every clearing with events, also when the script merely asks for an empty form and no
  // mail was sent.
  FrameScript_SignalEvent(MAIL_EVENT_SEND_SUCCESS);
}

int MailScript_ClearSendMail(lua_State*) {
  MailClearSendInfo(true);
  return 0;
}

int MailScript_ClickSendMailItemButton(lua_State*) {
  uint64_t source = 0;
  uint32_t slot = 0;
  CursorGetItem(nullptr, &source, &slot);
  const uint64_t item = CursorGetItemGuid();
  // An empty cursor gives no object and skips the refusal test, as there is nothing to refuse.
  if (CGItem_C* object = ItemObject(item)) {
    if (const uint32_t refusal = RefusalOf(object)) {
      DisplayGameError(refusal);
      // Leaves before anything is changed: the refused item stays on the cursor and the form keeps
      // its attachment.
      return 0;
    }
  }
  // The cursor holds the attached item itself, or both are empty. There is nothing to exchange, so
  // only the cursor is cleared.
  if (item == g_mail.attachment) {
    CursorClear(false);
    return 0;
  }
  // Saved before the overwrite, because the cursor needs the former item's place too. With A
  // attached and B on the cursor, B is attached and A picked up; with an empty cursor the form is
  // left without an item and A is picked up.
  const uint64_t former = g_mail.attachment;
  const uint64_t formerSource = g_mail.attachmentSource;
  const uint32_t formerSlot = g_mail.attachmentSlot;
  g_mail.attachment = item;
  g_mail.attachmentSource = item ? source : 0;
  g_mail.attachmentSlot = item ? slot : 0;
  // The cursor's item stays locked as the attachment; the former one goes back to
  // the cursor still locked.
  const CGItem_C* formerObject = ItemObject(former);
  CursorPickupItem(former, formerSource, formerSlot, false, formerObject ? formerObject->GetStackCount() : 1);
  FrameScript_SignalEvent(MAIL_EVENT_SEND_INFO_UPDATE);
  return 0;
}

int MailScript_SetSendMailMoney(lua_State* L) {
  const uint32_t amount = UIntArg(L, "Usage: SetSendMailMoney(amount)");
  uint32_t money = 0;
  // A refusal shows the error, answers nil and keeps the amount entered before. Success answers 1.
  if (!PlayerMoney(&money) || money < amount) {
    DisplayGameError(MAIL_ERR_NOT_ENOUGH_MONEY);
    FrameScriptApi_PushNil(L);
    return 1;
  }
  g_mail.money = amount;
  FrameScript_SignalEvent(MAIL_EVENT_SEND_MONEY_CHANGED);
  FrameScriptApi_PushNumber(L, 1);
  return 1;
}

int MailScript_GetSendMailMoney(lua_State* L) {
  FrameScriptApi_PushNumber(L, g_mail.money);
  return 1;
}

int MailScript_SetSendMailCOD(lua_State* L) {
  const uint32_t amount = UIntArg(L, "Usage: SetSendMailCOD(amount)");
  // Cash on delivery is the price of the goods, so without an attachment the amount is ignored and
  // no event fires. The player's own coins are not compared, since the receiver pays.
  if (!g_mail.attachment) return 0;
  g_mail.cashOnDelivery = amount;
  FrameScript_SignalEvent(MAIL_EVENT_SEND_COD_CHANGED);
  return 0;
}

int MailScript_GetSendMailCOD(lua_State* L) {
  FrameScriptApi_PushNumber(L, g_mail.cashOnDelivery);
  return 1;
}

int MailScript_GetNumStationeries(lua_State* L) {
  // The bags may have changed since the last call, so ownership is looked up anew. This can
  // reorder the list, so scripts should read the entries after asking for the count. While records
  // are awaited, the last answer does the update.
  if (!g_mail.pendingStationeryCallbacks) MailUpdateStationeries();
  FrameScriptApi_PushNumber(L, g_mail.usableStationeries);
  return 1;
}

int MailScript_GetStationeryInfo(lua_State* L) {
  const int64_t index = IndexArg(L, "Usage: GetStationeryInfo(index)");
  // Entries past the usable ones are in the array but are not shown to scripts.
  const STATIONERYINFO* entry =
      index >= 0 && index < int64_t(g_mail.usableStationeries) ? &g_mail.stationeries[index] : nullptr;
  const ItemStats_C* record = entry ? CachedItem(entry->itemEntry) : nullptr;
  if (!record) {
    for (int i = 0; i < 3; ++i) FrameScriptApi_PushNil(L);
    return 3;
  }
  FrameScriptApi_PushString(L, record->m_name[0] ? record->m_name[0] : "");
  char path[MAIL_ICON_PATH_CHARS];
  MailIconPath(path, ItemGetInventoryIcon(record->m_values[0]), "");
  FrameScriptApi_PushString(L, path);
  // An owned stationery has no price to show and gives nil. Otherwise the third value is what
  // GetSendMailPrice will add for it.
  if (entry->ownedItem)
    FrameScriptApi_PushNil(L);
  else
    FrameScriptApi_PushNumber(L, BuyPrice(record));
  return 3;
}

int MailScript_SelectStationery(lua_State* L) {
  const int64_t index = IndexArg(L, "Usage: SelectStationery(index)");
  const bool inList = index >= 0 && index < int64_t(g_mail.usableStationeries);
  // Keeps the id, which survives a later sort. An index outside the usable entries clears the
  // selection.
  g_mail.selectedStationery = inList ? g_mail.stationeries[index].id : 0;
  return 0;
}

int MailScript_GetSelectedStationeryTexture(lua_State* L) {
  const char* texture = g_mail.selectedStationery ? MailStationeryTexture(g_mail.selectedStationery) : nullptr;
  return FrameScriptApi_PushStringOrNil(L, texture);
}

int MailScript_GetNumPackages(lua_State* L) {
  // Every row of the table is offered; unlike stationeries, packages are not filtered by
  // ownership.
  FrameScriptApi_PushNumber(L, g_packageDB.GetNumRecords());
  return 1;
}

int MailScript_GetPackageInfo(lua_State* L) {
  const int64_t index = IndexArg(L, "Usage: GetPackageInfo(index)");
  // Index 0 from a script arrives as -1 and does not reach the table. The upper test makes the
  // cast to 32 bits exact.
  const PackageRec* row = index >= 0 && index <= INT32_MAX ? g_packageDB.GetRecordByIndex(int32_t(index)) : nullptr;
  if (!row) {
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 0);
    return 3;
  }
  FrameScriptApi_PushString(L, Localized(row->m_col3));
  char path[MAIL_ICON_PATH_CHARS];
  MailIconPath(path, row->m_col1, "");
  FrameScriptApi_PushString(L, path);
  FrameScriptApi_PushNumber(L, uint32_t(row->m_col2));
  return 3;
}

int MailScript_SelectPackage(lua_State* L) {
  const int64_t index = IndexArg(L, "Usage: SelectPackage(index)");
  const PackageRec* row = index >= 0 && index <= INT32_MAX ? g_packageDB.GetRecordByIndex(int32_t(index)) : nullptr;
  // Stored as the row's id, with 0 for no package. SendMail passes it on only along with an
  // attachment.
  g_mail.selectedPackage = row ? uint32_t(row->m_ID) : 0;
  return 0;
}

int MailScript_GetSendMailItem(lua_State* L) {
  CGItem_C* item = ItemObject(g_mail.attachment);
  const ItemStats_C* record = item ? item->GetRecord() : nullptr;
  if (item && !record) {
    const uint64_t asker = item->GetGUID();
    // The form may ask again before the record arrives. Cancelling first keeps a single waiting
    // callback for the item.
    g_itemCache.CancelCallback(int32_t(item->GetEntryID()), OnSendItem, 0);
    record = g_itemCache.GetRecord(int32_t(item->GetEntryID()), &asker, OnSendItem, 0);
  }
  // Covers both an empty form and a record on its way; the second is followed by the event from
  // OnSendItem.
  if (!record) {
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNil(L);
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNumber(L, 0);
    return 4;
  }
  char name[MAIL_SUBJECT_CHARS];
  ObjectGetName(item, name, sizeof(name));
  FrameScriptApi_PushString(L, name);
  char path[MAIL_ICON_PATH_CHARS];
  MailIconPath(path, ItemGetInventoryIcon(record->m_values[0]), "");
  FrameScriptApi_PushString(L, path);
  FrameScriptApi_PushNumber(L, item->GetStackCount());
  FrameScriptApi_PushNumber(L, record->m_values[5] ? double(record->m_values[1]) : -1.0);
  return 4;
}

int MailScript_GetSendMailPrice(lua_State* L) {
  // Summed wide: postage, stationery, package and money together may pass 2^32.
  uint64_t price = MAIL_POSTAGE;
  if (const STATIONERYINFO* entry = SelectedUsableStationery()) {
    const ItemStats_C* record = CachedItem(entry->itemEntry);
    // A stationery from the player's own bags costs nothing extra; one not owned adds its item's
    // price.
    if (!entry->ownedItem && record) price += BuyPrice(record);
  }
  if (const PackageRec* package = g_packageDB.GetRecord(int32_t(g_mail.selectedPackage)))
    price += uint32_t(package->m_col2);
  // Cash on delivery is left out, as the receiver pays it. An unowned stationery at 10, a package
  // at 5 and 100 in money make 30 + 10 + 5 + 100 = 145.
  price += g_mail.money;
  // A double holds whole numbers exactly up to 2^53, far above the sum of four 32-bit amounts.
  FrameScriptApi_PushNumber(L, double(price));
  return 1;
}

int MailScript_SendMail(lua_State* L) {
  // Only the target must be a string. A missing subject or body becomes "", but an empty subject
  // is turned away below.
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: SendMail(target, subject, body)");
  if (g_mail.requestPending || !g_mail.mailbox || g_mail.sending) return 0;
  const char* target = FrameScriptApi_ToString(L, 1);
  const char* subject = FrameScriptApi_IsString(L, 2) ? FrameScriptApi_ToString(L, 2) : "";
  const char* body = FrameScriptApi_IsString(L, 3) ? FrameScriptApi_ToString(L, 3) : "";
  if (!target || !*target || !subject || !*subject || !g_mail.selectedStationery) return 0;
  // A mail either carries money or asks for it, not both. The refusal is silent, with no event or
  // error.
  if (g_mail.money && g_mail.cashOnDelivery) return 0;
  // Taking the attachment back leaves the amount on delivery in the form, so it can be set here
  // without any goods to pay for.
  if (!g_mail.money && g_mail.cashOnDelivery && !g_mail.attachment) return 0;
  CDataStore msg;
  // The fields are told apart by their order alone: mailbox, target, subject, body, stationery,
  // package, attachment, money, cash on delivery.
  msg.Put32(uint32_t(CMSG_SEND_MAIL))
      .Put64(g_mail.mailbox)
      .PutString(target)
      .PutString(subject)
      .PutString(body ? body : "");
  msg.Put32(g_mail.selectedStationery).Put32(g_mail.attachment ? g_mail.selectedPackage : 0u);
  msg.Put64(g_mail.attachment).Put32(g_mail.money).Put32(g_mail.cashOnDelivery);
  msg.Finalize();
  GameUISend(&msg);
  // Two flags with different reach: requestPending holds back every request of the window, while
  // sending blocks a second mail until the form is cleared. The form keeps its contents and the
  // item its lock until then.
  g_mail.sending = true;
  g_mail.requestPending = true;
  return 0;
}
