/*
 * Keeps items in step with their object words and their cached records, and tells the interface
 * when either changes. A new item asks for its record; while it waits, an owner that is a player
 * holds a count for it, given back once by the answer or by the destructor. One table of field
 * handlers turns changed words into refreshes of the trade, action bar, bag, paper doll and quest
 * views, mostly for items of the active player. The interface is reached through hooks that may be
 * null, so each is tested before its call.
 */
#include "CGItem_C.h"

#include <cstring>

#include "Base/CDataStore.h"
#include "CGBag_C.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScript/FrameScriptEvents.h"
#include "ItemClientHooks.h"
#include "Movement.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectMirror.h"
#include "ScriptEventIds.h"
#include "UnitComponent.h"

namespace {

ITEMCLIENTHOOKS s_hooks;

// Script events the item code fires.

// Slots each inventory type may occupy, one bit per slot.
const uint32_t kSlotMasks[] = {
    0,          1u << 0,  1u << 1,  1u << 2,  1u << 3,  1u << 4,  1u << 5,  1u << 6,  1u << 7,
    1u << 8,    1u << 9,  3u << 10, 3u << 12, 3u << 15, 1u << 16, 1u << 17, 1u << 14, 1u << 15,
    0xFu << 19, 1u << 18, 1u << 4,  1u << 15, 1u << 16, 1u << 16, 0,        1u << 17, 1u << 17,
};

// Passes no callback: a record not at hand gives null, and nothing here hears of its later
// arrival.
const ItemStats_C* RecordOf(uint32_t entry) { return g_itemCache.GetRecord(int32_t(entry), nullptr, nullptr, 0); }

// Callbacks carry a GUID and look the item up afresh, since it may be gone by then; the type test
// must come before the downcast.
CGItem_C* ItemOf(uint64_t guid) {
  CGObject_C* object = ClntObjMgrFindObject(guid);
  return object && object->IsA(TYPEMASK_ITEM) ? static_cast<CGItem_C*>(object) : nullptr;
}

// A zero GUID is refused first, or an item without an owner would count as the player's whenever
// the active player is 0 as well.
bool IsActivePlayer(uint64_t guid) { return guid && guid == ClntObjMgrGetActivePlayer(); }

// The player object of a GUID, or null (an owner that is no player counts nothing).
CGPlayer_C* PlayerOf(uint64_t guid) {
  CGObject_C* object = guid ? ClntObjMgrFindObject(guid) : nullptr;
  return object && object->GetTypeID() == ID_PLAYER ? static_cast<CGPlayer_C*>(object) : nullptr;
}

// Gives back one count taken by AddPendingItemRecord in OnCreated; an owner that is gone has
// nothing to update.
void OwnerRecordArrived(uint64_t owner) {
  if (CGPlayer_C* player = PlayerOf(owner)) player->OnItemRecordArrived();
}

// The record answer for an item (the user value is its GUID, so each item cancels
// only its own request).
int32_t InventoryRecordArrived(uint32_t, const uint64_t*, uintptr_t guid, int32_t found) {
  CGItem_C* item = ItemOf(uint64_t(guid));
  if (!item) return 1;
  if (found) item->OnRecordAvailable();
  // The owner counted when the request went out is the one told, found or not: a
  // missing record must not keep the owner waiting, nor another owner lose a count.
  if (uint64_t owner = item->m_awaitingOwner) {
    // Cleared before the owner is told, so a repeated answer or the destructor finds no owner left
    // and the count goes back only once.
    item->m_awaitingOwner = 0;
    OwnerRecordArrived(owner);
  }
  return 1;
}

// The refreshes of an item of the active player.
void UpdateTradeSkills() {
  if (s_hooks.tradeSkillUpdateList) s_hooks.tradeSkillUpdateList(0);
  if (s_hooks.craftUpdateList) s_hooks.craftUpdateList();
}
void UpdateActionBar(uint32_t entry) {
  if (s_hooks.actionBarUpdateItemCount) s_hooks.actionBarUpdateItemCount(entry);
}
void UpdateQuestLog(uint32_t entry) {
  if (s_hooks.questLogUpdateItemCount) s_hooks.questLogUpdateItemCount(entry);
}
void UpdateBagFrame(uint64_t item) {
  if (s_hooks.containerFrameUpdateItem) s_hooks.containerFrameUpdateItem(item);
}
void UpdatePaperDoll(uint64_t item) {
  if (s_hooks.paperDollUpdateItem) s_hooks.paperDollUpdateItem(item);
}

// The active player's bag, or null.
const CGBag_C* ActivePlayerBag() {
  CGObject_C* player = ClntObjMgrFindObject(ClntObjMgrGetActivePlayer());
  return player ? player->GetBag() : nullptr;
}

// A stackable entry unlocks every item of it the player holds; any other only itself.
void UnlockForActivePlayer(CGItem_C* item, const ItemStats_C* record, uint32_t walkFlags) {
  const CGBag_C* bag = ActivePlayerBag();
  // Without a bag to walk, even a stackable item unlocks only itself. The bag walk is followed by
  // a single lock event for all the items it unlocked.
  if (record->m_values[13] > 1 && bag) {
    bag->UnlockItems(int32_t(item->GetEntryID()), walkFlags);
    FrameScript_SignalEvent(EVENT_ITEM_LOCK_CHANGED);
  } else {
    item->SetLocked(false);
  }
}

// The change handlers; a GUID of no item (the manager calls them for what it
// holds) changes nothing.
int32_t OnOwnerChanged(uint64_t guid, uint32_t, uint32_t, const void* oldBytes, void*) {
  CGItem_C* item = ItemOf(guid);
  // Without the old bytes there is no former owner to compare with, so nothing is refreshed.
  if (!item || !oldBytes) return 1;
  // Only the owner's low word keeps an old copy: the high word is taken as it is now.
  uint32_t oldLow;
  memcpy(&oldLow, oldBytes, 4);
  // An old low word of 0x5 and a present owner of 0x0000000100000009 give 0x0000000100000005 as
  // the former owner.
  uint64_t oldOwner = uint64_t(oldLow) | (item->GetOwnerGUID() & 0xFFFFFFFF00000000ull);
  bool wasActive = IsActivePlayer(oldOwner);
  bool isActive = IsActivePlayer(item->GetOwnerGUID());
  // Only an item that leaves the active player is taken out of the trade window and refreshed on
  // the action bar and paper doll.
  if (wasActive && !isActive) {
    UpdateActionBar(item->GetEntryID());
    if (s_hooks.tradeFrameClearItem) s_hooks.tradeFrameClearItem(guid);
    UpdatePaperDoll(guid);
  }
  // Trade skill and quest counts depend on what the player holds, so a gain matters here as much
  // as a loss.
  if (wasActive || isActive) {
    UpdateTradeSkills();
    UpdateQuestLog(item->GetEntryID());
  }
  return 1;
}

int32_t OnStackCountChanged(uint64_t guid, uint32_t, uint32_t, const void*, void*) {
  CGItem_C* item = ItemOf(guid);
  if (!item || !IsActivePlayer(item->GetOwnerGUID())) return 1;
  // Without a record it is unknown whether the item stacks, so nothing is unlocked, but the views
  // below are refreshed all the same.
  if (const ItemStats_C* record = item->GetRecord())
    UnlockForActivePlayer(item, record, BAGWALK_EQUIPMENT | BAGWALK_BAGS | BAGWALK_BACKPACK | BAGWALK_BANK);
  UpdateTradeSkills();
  UpdateActionBar(item->GetEntryID());
  if (s_hooks.tradeFrameRefreshItem) s_hooks.tradeFrameRefreshItem(guid);
  UpdateBagFrame(guid);
  UpdatePaperDoll(guid);
  UpdateQuestLog(item->GetEntryID());
  return 1;
}

int32_t OnChargesChanged(uint64_t guid, uint32_t, uint32_t, const void*, void*) {
  CGItem_C* item = ItemOf(guid);
  if (!item || !IsActivePlayer(item->GetOwnerGUID())) return 1;
  UpdateActionBar(item->GetEntryID());
  if (s_hooks.containerFrameUpdateCooldowns) s_hooks.containerFrameUpdateCooldowns();
  return 1;
}

int32_t OnEnchantmentWordsChanged(uint64_t guid, uint32_t, uint32_t, const void*, void*) {
  if (CGItem_C* item = ItemOf(guid)) item->OnEnchantmentChanged();
  return 1;
}

int32_t EntryRecordArrived(uint32_t, const uint64_t*, uintptr_t guid, int32_t found) {
  CGItem_C* item = ItemOf(uint64_t(guid));
  // Redraws the whole container the item lies in, as the new entry brings another record with it.
  if (item && found && s_hooks.containerFrameUpdateBag) s_hooks.containerFrameUpdateBag(item->GetContainedGUID());
  return 1;
}

// Registered for every object: only items react.
int32_t OnEntryChanged(uint64_t guid, uint32_t, uint32_t, const void*, void*) {
  CGItem_C* item = ItemOf(guid);
  if (!item || !IsActivePlayer(item->GetOwnerGUID())) return 1;
  // A record at hand is handled like an answer by calling the callback directly; otherwise the
  // cache calls it later.
  if (g_itemCache.GetRecord(int32_t(item->GetEntryID()), &guid, EntryRecordArrived, uintptr_t(guid)))
    EntryRecordArrived(0, &guid, uintptr_t(guid), 1);
  return 1;
}

// The level picks the words that offset counts from: 1 for the item words, 0 for the object words.
// Offset and size are in bytes, hence the factors of 4 in the table.
struct HANDLERROW {
  uint32_t level;
  uint32_t offset;
  uint32_t bytes;
  MIRRORHANDLER handler;
};
// Registration and removal both walk this table, so a new row needs no other change. An
// enchantment slot takes 12 bytes, which is three words, matching the 3 * i steps by which the ids
// are read.
const HANDLERROW s_handlers[] = {
    {1, ITEM_WORD_OWNER * 4, 4, OnOwnerChanged},
    {1, ITEM_WORD_STACK_COUNT * 4, 4, OnStackCountChanged},
    {1, ITEM_WORD_SPELL_CHARGES * 4, NUM_ITEM_SPELLS * 4, OnChargesChanged},
    {1, ITEM_WORD_ENCHANTMENT * 4, NUM_ITEM_ENCHANTMENTS * 12, OnEnchantmentWordsChanged},
    {0, OBJECT_FIELD_ENTRY * 4, 4, OnEntryChanged},
};

uint32_t TickAfter(int32_t seconds) {
  // Zero or negative seconds mean no timer, so setting such a time also clears a running one.
  if (seconds < 1) return 0;
  // Ticks are milliseconds: 30 seconds from tick 5000 end at tick 35000. The sum may wrap around,
  // and a result of exactly 0 is moved to 1.
  uint32_t tick = MovementNow() + uint32_t(seconds) * 1000u;
  return tick ? tick : 1;  // 0 means none
}

uint32_t Remaining(uint32_t tick) {
  if (!tick) return 0;
  // The signed difference holds across a wrap of the tick count: tick 200 seen from 4294967196 has
  // 300 ms left. A tick already passed gives a negative number and so 0.
  int32_t left = int32_t(tick - MovementNow());
  return left > 0 ? uint32_t(left) : 0;
}

}  // namespace

// The struct is copied, so the caller need not keep it; null puts the empty hooks back.
void ItemClientSetHooks(const ITEMCLIENTHOOKS* hooks) { s_hooks = hooks ? *hooks : ITEMCLIENTHOOKS{}; }
const ITEMCLIENTHOOKS& ItemClientHooks() { return s_hooks; }

CGItem_C::CGItem_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init)
    : CGObject_C(storage, time, init),
      m_item(m_obj + OBJECT_FIELD_WORDS),
      m_itemSaved(m_objSaved + MirrorWords(ID_OBJECT, false)) {
  // The record may be cached already; if not, these bytes stay 0 until OnRecordAvailable runs.
  RefreshRecordBytes();
}

CGItem_C::~CGItem_C() {
  if (m_awaitingOwner) {
    uint64_t guid = GetGUID();
    // The request is cancelled before the count goes back, so no later answer arrives for an item
    // that is gone.
    g_itemCache.CancelCallback(int32_t(GetEntryID()), InventoryRecordArrived, uintptr_t(guid));
    // The owner is still waiting for this item, so an item destroyed before its answer must hand
    // its count back itself.
    OwnerRecordArrived(m_awaitingOwner);
    m_awaitingOwner = 0;
  }
}

void CGItem_C::RefreshRecordBytes() {
  const ItemStats_C* record = GetRecord();
  m_recClass = record ? uint8_t(record->m_class) : 0;
  m_recSubClass = record ? uint8_t(record->m_subclass) : 0;
  m_recInventoryType = record ? uint8_t(record->m_values[5]) : 0;
  m_recMaterial = record ? uint8_t(record->m_values4[5]) : 0;
  m_recAttachKind = record ? uint8_t(record->m_values4[6]) : 0;
  // Class 2, subclass 7, material 1 and inventory type 13 pack into 0x0D010702, with the class in
  // the lowest byte.
  m_infoBlock[0] = uint32_t(m_recClass) | uint32_t(m_recSubClass) << 8 | uint32_t(m_recMaterial) << 16 |
                   uint32_t(m_recInventoryType) << 24;
  m_infoBlock[1] = m_recAttachKind;
}

const ItemStats_C* CGItem_C::GetRecord() const { return RecordOf(GetEntryID()); }

void CGItem_C::OnCreated(uint32_t time, const CMovementInit& init) {
  CGObject_C::OnCreated(time, init);
  uint64_t guid = GetGUID();
  // Items are never drawn (the manager lists the object once it is constructed).
  ClntObjMgrRemoveFromVisibleList(guid);
  // With the record at hand everything is done at once and no count is taken.
  if (g_itemCache.GetRecord(int32_t(GetEntryID()), &guid, InventoryRecordArrived, uintptr_t(guid))) {
    OnRecordAvailable();
    return;
  }
  uint64_t owner = GetOwnerGUID();
  if (CGPlayer_C* player = PlayerOf(owner)) {
    // The owner is remembered as it is now, since it may change before the answer comes. Only an
    // owner found as a player is counted; in other cases m_awaitingOwner stays 0 and nothing is
    // owed.
    m_awaitingOwner = owner;
    player->AddPendingItemRecord();
  }
}

void CGItem_C::OnRecordAvailable() {
  // The bytes are refreshed before the record is tested, so a missing record sets them to 0
  // instead of leaving old values.
  RefreshRecordBytes();
  const ItemStats_C* record = GetRecord();
  if (!record) return;
  const ItemDisplayInfoRec* display = g_itemDisplayInfoDB.GetRecord(int32_t(record->m_values[0]));
  m_soundGroup = display ? g_itemGroupSoundsDB.GetRecord(display->m_col11) : nullptr;
  uint64_t guid = GetGUID();
  uint64_t owner = GetOwnerGUID();
  CGObject_C* ownerObject = owner ? ClntObjMgrFindObject(owner) : nullptr;
  if (const CGBag_C* bag = ownerObject ? ownerObject->GetBag() : nullptr) {
    // A worn item changes how its owner looks, whoever the owner is. The first equipment slot that
    // holds it is enough, because the call refreshes the owner's visible items as a whole.
    for (uint32_t slot = INVSLOT_EQUIPFIRST; slot <= INVSLOT_EQUIPLAST; ++slot) {
      if (bag->SlotGUID(slot) != guid) continue;
      UnitComponentAttachVisibleItems(owner);
      break;
    }
  }
  // Everything from here on concerns the active player's own interface.
  if (!ownerObject || !IsActivePlayer(owner)) return;
  if (s_hooks.playerApplyItemExpiration) s_hooks.playerApplyItemExpiration(owner, guid);
  // This walk leaves the bank out, unlike the one after a change of stack count.
  UnlockForActivePlayer(this, record, BAGWALK_EQUIPMENT | BAGWALK_BAGS | BAGWALK_BACKPACK);
  UpdateTradeSkills();
  UpdateActionBar(GetEntryID());
  UpdateQuestLog(GetEntryID());
  UpdateBagFrame(guid);
  if (s_hooks.containerFrameUpdateBag) s_hooks.containerFrameUpdateBag(GetContainedGUID());
  FrameScript_SignalEventArgs(EVENT_UNIT_INVENTORY_CHANGED, "%s", "player");
}

void CGItem_C::Disable() {
  uint64_t guid = GetGUID();
  // Loot, a running cast, the cursor and the text window let go of the item before it is disabled.
  // Each is touched only if it holds this very item, and only when the hooks to ask and to release
  // are both set.
  if (s_hooks.lootGetCurrent && s_hooks.lootReleaseCurrent && s_hooks.lootGetCurrent() == guid)
    s_hooks.lootReleaseCurrent(1, 0);
  if (s_hooks.spellGetCastItemGUID && s_hooks.spellCancelCurrent && s_hooks.spellGetCastItemGUID() == guid)
    s_hooks.spellCancelCurrent(1, 0, 19);
  if (s_hooks.cursorGetItem && s_hooks.cursorClear && s_hooks.cursorGetItem() == guid) s_hooks.cursorClear(1);
  if (s_hooks.itemTextGetObject && s_hooks.itemTextSetObject && s_hooks.itemTextGetObject() == guid)
    s_hooks.itemTextSetObject(0);
  CGObject_C::Disable();
  // The views are refreshed only after the base class has disabled the item, and only if it
  // belonged to the active player.
  if (!IsActivePlayer(GetOwnerGUID())) return;
  UpdateTradeSkills();
  UpdateActionBar(GetEntryID());
  if (s_hooks.tradeFrameClearItem) s_hooks.tradeFrameClearItem(guid);
  UpdateQuestLog(GetEntryID());
  UpdatePaperDoll(guid);
}

bool CGItem_C::GetNameColor(uint32_t* out) const {
  // White for every item; out may be null when only the return value matters.
  if (out) *out = 0xFFFFFFFFu;
  return true;
}

void CGItem_C::Use() {
  CGObject_C* player = ClntObjMgrFindObject(ClntObjMgrGetActivePlayer());
  // Nothing is sent for a missing, dead or ghost player. Otherwise the item's GUID goes to the
  // server, and no local state changes here.
  if (!player || !player->IsA(TYPEMASK_UNIT) || static_cast<CGUnit_C*>(player)->IsDeadOrGhost()) return;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_AUTOSTORE_GROUND_ITEM)).Put64(GetGUID());
  msg.Finalize();
  ClntObjMgrSend(&msg);
}

const char* CGItem_C::GetName() const {
  const ItemStats_C* record = GetRecord();
  // Gives null without a record, where a game object gives an empty string, so callers must test
  // the result.
  return record ? record->m_name[0] : nullptr;
}

uint32_t CGItem_C::GetPageTextID() const {
  const ItemStats_C* record = GetRecord();
  return record ? record->m_values4[0] : 0;
}

// This getter and those below ask the cache at each call and return the full value, while the
// m_rec bytes hold the last refresh cut to 8 bits. Without a record all of them give 0.
uint32_t CGItem_C::GetItemClass() const {
  const ItemStats_C* record = GetRecord();
  return record ? record->m_class : 0;
}
uint32_t CGItem_C::GetItemSubClass() const {
  const ItemStats_C* record = GetRecord();
  return record ? record->m_subclass : 0;
}
uint32_t CGItem_C::GetDisplayID() const {
  const ItemStats_C* record = GetRecord();
  return record ? record->m_values[0] : 0;
}
uint32_t CGItem_C::GetInventoryType() const {
  const ItemStats_C* record = GetRecord();
  return record ? record->m_values[5] : 0;
}
uint32_t CGItem_C::GetMaterial() const {
  const ItemStats_C* record = GetRecord();
  return record ? record->m_values4[5] : 0;
}
uint32_t CGItem_C::GetAttachKind() const {
  const ItemStats_C* record = GetRecord();
  return record ? record->m_values4[6] : 0;
}

bool CGItem_C::CanGoInSlot(int32_t slot) const {
  if (slot == -1) return GetItemClass() == 6;
  if (slot < 0) return false;
  // Slots from the pack on take any item. Leaving here also keeps those slot numbers out of the
  // shift below.
  if (slot >= int32_t(INVSLOT_PACKFIRST)) return true;
  uint32_t type = GetInventoryType();
  // Inventory type 11 has the mask 3 << 10, so slots 10 and 11 pass and slot 12 fails. Type 0 has
  // no bits and fits no slot below the pack.
  return type < sizeof(kSlotMasks) / sizeof(kSlotMasks[0]) && (kSlotMasks[type] & (1u << slot));
}

uint32_t ItemInventoryTypeSlotMask(uint32_t inventoryType) {
  return inventoryType < sizeof(kSlotMasks) / sizeof(kSlotMasks[0]) ? kSlotMasks[inventoryType] : 0;
}

bool CGItem_C::HasUseSpell() const { return GetUseSpell() != 0; }

uint32_t CGItem_C::GetUseSpell() const {
  uint64_t player = ClntObjMgrGetActivePlayer();
  const ItemStats_C* record = g_itemCache.GetRecord(int32_t(GetEntryID()), &player, nullptr, 0);
  if (!record) return 0;
  // The first spell whose value in the second row is 0 wins: spells 0, 300, 400 with values 0, 1,
  // 0 give 400.
  for (uint32_t i = 0; i < NUM_ITEM_SPELLS; ++i)
    if (record->m_spell[0][i] && record->m_spell[1][i] == 0) return record->m_spell[0][i];
  return 0;
}

bool CGItem_C::IsFlaggedOrEnchanted() const {
  uint32_t flags = m_item[ITEM_WORD_FLAGS];
  // The order of the two flags decides: the first answers true even when the second is set too,
  // and the second answers false before any enchantment is looked at.
  if (flags & ITEM_FLAG_BOUND) return true;
  if (flags & ITEM_FLAG_SOULBOUND) return false;
  for (uint32_t i = 0; i < NUM_ITEM_ENCHANTMENTS; ++i) {
    const SpellItemEnchantmentRec* row =
        g_spellItemEnchantmentDB.GetRecord(int32_t(m_item[ITEM_WORD_ENCHANTMENT + 3 * i]));
    if (row && (row->m_col23 & 0x1)) return true;
  }
  return false;
}

int32_t CGItem_C::GetEnchantVisual() const {
  const ItemDisplayInfoRec* display = g_itemDisplayInfoDB.GetRecord(int32_t(GetDisplayID()));
  if (!display) return 0;
  // A visual of the display itself goes before any enchantment, and -1 tells the caller so.
  if (g_itemVisualsDB.GetRecord(display->m_col22)) return -1;
  for (uint32_t i = 0; i < NUM_ITEM_ENCHANTMENTS; ++i) {
    const SpellItemEnchantmentRec* row =
        g_spellItemEnchantmentDB.GetRecord(int32_t(m_item[ITEM_WORD_ENCHANTMENT + 3 * i]));
    // The first slot whose enchantment has a row decides, even if its visual is 0; later slots are
    // not asked.
    if (row) return row->m_col22;
  }
  return 0;
}

void CGItem_C::SetExpiration(int32_t seconds) { m_expirationTick = TickAfter(seconds); }
uint32_t CGItem_C::GetExpirationRemaining() const { return Remaining(m_expirationTick); }

void CGItem_C::SetEnchantExpiration(int32_t slot, int32_t seconds) {
  // A slot out of range is ignored here and reads as 0 in the getter.
  if (slot >= 0 && slot < int32_t(NUM_ITEM_ENCHANTMENTS)) m_enchantExpirationTicks[slot] = TickAfter(seconds);
}

uint32_t CGItem_C::GetEnchantExpirationRemaining(int32_t slot) const {
  return slot >= 0 && slot < int32_t(NUM_ITEM_ENCHANTMENTS) ? Remaining(m_enchantExpirationTicks[slot]) : 0;
}

void CGItem_C::OnEnchantmentChanged() {
  if (m_item[ITEM_WORD_FLAGS] & ITEM_FLAG_SOULBOUND) return;
  uint64_t guid = GetGUID();
  uint64_t owner = GetOwnerGUID();
  CGObject_C* ownerObject = owner ? ClntObjMgrFindObject(owner) : nullptr;
  if (!ownerObject) return;
  // The interface views concern only the active player, but the item's visual below is updated for
  // any player who owns it.
  if (ownerObject->IsA(TYPEMASK_PLAYER) && IsActivePlayer(owner)) {
    UpdateTradeSkills();
    UpdateActionBar(GetEntryID());
    if (s_hooks.tradeFrameRefreshItem) s_hooks.tradeFrameRefreshItem(guid);
    UpdateBagFrame(guid);
    UpdatePaperDoll(guid);
  }
  if (ownerObject->GetTypeID() == ID_PLAYER) static_cast<CGPlayer_C*>(ownerObject)->UpdateItemVisualForItem(this);
}

const char* CGItem_C::GetInventoryIcon() const { return ItemGetInventoryIcon(GetDisplayID()); }

uint32_t ClientDBMaterialFlagBit0(uint32_t material) {
  const MaterialRec* row = g_materialDB.GetRecord(int32_t(material));
  // A material without a row reads the same as one whose bit is clear.
  return row ? uint32_t(row->m_col1) & 0x1 : 0;
}

void ItemRegisterFieldHandlers() {
  for (const HANDLERROW& row : s_handlers)
    ClntObjMgrAddTypeFieldHandler(row.level, row.offset, row.bytes, row.handler, nullptr, 0);
}

void ItemInitialize() {
  ItemRegisterFieldHandlers();
  ItemIconsEnterWorld();
}

void ItemShutdown() {
  // Rows are removed by level, offset and handler, so these must be the same values they were
  // registered with.
  for (const HANDLERROW& row : s_handlers)
    ClntObjMgrRemoveTypeFieldHandler(row.level, row.offset, row.handler, nullptr);
  ItemIconsLeaveWorld();
}
