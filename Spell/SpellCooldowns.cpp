// Spell and item cooldowns: two history tables of plain lists with a free list,
// the item casts waiting for their item record, the server's cooldown messages.
#include "SpellCooldowns.h"

#include <climits>

#include "BTPLHash.h"
#include "Base/CDataStore.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "Os/OsTime.h"
#include "SMem.h"
#include "ScriptEventIds.h"
#include "SpellInternal.h"
#include "SpellPlayerHooks.h"
#include "SpellValues.h"

// m_spell is indexed by row first and by spell slot second; this is the number of slots. The code
// here reads row 0 as the spell id, row 1 as zero for a use spell, row 3 as the cooldown, row 4 as
// the category and row 5 as the category cooldown.
#define NUM_ITEM_SPELLS 5u
#define INVSLOT_MAINHAND 15
#define INVSLOT_RANGED 17
// Every server item cooldown lasts this long here.
#define ITEM_SERVER_COOLDOWN 30000u
#define SPELLCATEGORY_WEAPON_SCALED 0x1
// While an entry of such a category has a category cooldown running, SpellHistoryGetCooldown
// applies it to whatever spell is asked about in the same table, not just to spells of that
// category.
#define SPELLCATEGORY_SHARED 0x2

// An entry sits on one of the two lists at a time. SpellHistoryAdd takes from free before it
// allocates and Release puts entries back there, so memory is given up only when the table is
// destroyed.
struct SPELLHISTORYTABLE {
  TSList<SPELLHISTORY> active;
  TSList<SPELLHISTORY> free;
  // The table owns its entries, the recycled ones included.
  ~SPELLHISTORYTABLE() {
    for (TSList<SPELLHISTORY>* list : {&active, &free}) {
      while (SPELLHISTORY* entry = list->Head()) {
        list->UnlinkNode(entry);
        // Entries are made by placement new on SMemAlloc memory, so the destructor is called by
        // hand and the block freed separately. Unlinking has to come before both, while the links
        // are still valid.
        entry->~SPELLHISTORY();
        SMemFree(entry, "SPELLHISTORY", -2, 0);
      }
    }
  }
};

// A cast from an item whose record was not cached yet, keyed by the item id. It keeps the time of
// the cast so that the cooldown later counts from there and not from the record's arrival.
struct ITEMCOOLDOWNHASHNODE : TSHashObject<ITEMCOOLDOWNHASHNODE, HASHKEY_NONE> {
  uint32_t spellId;
  uint32_t castTime;
  uint8_t held;
};

static SPELLHISTORYTABLE s_spellHistory[NUM_SPELLHISTORY_TABLES];
// Frees the waiting casts left at the program's end.
struct ITEMCOOLDOWNHASH : TSHashTable<ITEMCOOLDOWNHASHNODE, HASHKEY_NONE> {
  ~ITEMCOOLDOWNHASH() override { Clear(); }
};
static ITEMCOOLDOWNHASH s_itemCooldownHash;

// end is at or after b on the wrapping clock.
static bool AtOrAfter(uint32_t end, uint32_t b) { return int32_t(end - b) >= 0; }

// A zero duration counts as ended whatever the start is. The signed difference keeps this right
// across the clock's wrap: start 0xFFFFFF00 with duration 0x200 ends at 0x100, so at now 0x50
// there are 0xB0 ticks left. It holds only for spans below half the clock's range.
static bool Ended(uint32_t start, uint32_t duration, uint32_t now) {
  return !duration || int32_t(start + duration - now) <= 0;
}

static void FirePlayerCooldownEvents(bool bag) {
  FrameScript_SignalEvent(EVENT_ACTIONBAR_UPDATE_COOLDOWN);
  FrameScript_SignalEvent(EVENT_SPELL_UPDATE_COOLDOWN);
  if (bag) FrameScript_SignalEvent(EVENT_BAG_UPDATE_COOLDOWN);
}

// The entry's links move to the free list here, so a loop over active must fetch the next entry
// before calling this. The fields keep their old values until SpellHistoryAdd overwrites them.
static void Release(SPELLHISTORYTABLE& table, SPELLHISTORY* entry) {
  table.active.UnlinkNode(entry);
  table.free.LinkNode(entry, BTPL_LINK_BEFORE, nullptr);
}

static bool CategoryShared(uint32_t category) {
  const SpellCategoryRec* row = category ? g_spellCategoryDB.GetRecord(int32_t(category)) : nullptr;
  return row && (row->m_col1 & SPELLCATEGORY_SHARED);
}

static const ItemStats_C* CachedItem(uint32_t itemId) {
  // The cache takes a signed id, so 0 and ids above 0x7FFFFFFF are turned away before the cast. No
  // callback is passed: a caller that gets null is not told when the record arrives.
  return itemId && itemId <= 0x7FFFFFFFu ? g_itemCache.GetRecord(int32_t(itemId), nullptr, nullptr, 0) : nullptr;
}

// The index (0..4) of the item's spell, or -1.
static int32_t ItemSpellIndex(const ItemStats_C* item, uint32_t spell) {
  // A null item skips the loop and gives -1, so callers may read the record without a null check
  // once the index is 0 or more.
  for (uint32_t k = 0; item && k < NUM_ITEM_SPELLS; ++k)
    if (item->m_spell[0][k] == spell) return int32_t(k);
  return -1;
}

// The spell's category, or the item's for it when the item record says so.
static uint32_t CooldownCategory(const SpellRec* spell, uint32_t item) {
  uint32_t category = uint32_t(spell->m_col2);
  const ItemStats_C* record = item ? CachedItem(item) : nullptr;
  int32_t k = ItemSpellIndex(record, uint32_t(spell->m_ID));
  // Only a positive category in the item record replaces the spell's; 0 or a value that is
  // negative when read as signed leaves m_col2 in force.
  if (k >= 0 && int32_t(record->m_spell[4][k]) > 0) category = record->m_spell[4][k];
  return category;
}

// Adds without looking for an earlier entry of the same spell and item. Duplicates may therefore
// coexist, and SpellHistoryGetCooldown settles them by taking the one that ends last.
void SpellHistoryAdd(uint32_t table, uint32_t spell, uint32_t item, uint32_t start, uint32_t duration,
                     uint32_t category, uint32_t categoryStart, uint32_t categoryDuration, bool held,
                     uint32_t startRecoveryCategory, uint32_t startRecoveryDuration) {
  if (table >= NUM_SPELLHISTORY_TABLES) return;
  // A held entry is kept even when all its durations are zero, because the hold alone makes the
  // spell unavailable until the cooldown event comes.
  if (!duration && !categoryDuration && !startRecoveryDuration && !held) return;
  SPELLHISTORYTABLE& t = s_spellHistory[table];
  SPELLHISTORY* entry = t.free.Head();
  if (entry) {
    t.free.UnlinkNode(entry);
  } else {
    entry = new (SMemAlloc(sizeof(SPELLHISTORY), "SPELLHISTORY", -2, SMEM_FLAG_ZERO)) SPELLHISTORY;
  }
  // A recycled entry still carries its former values, so each data field has to be written here; a
  // field added to SPELLHISTORY needs its line too.
  entry->spellId = spell;
  entry->itemId = item;
  entry->start = start;
  entry->duration = duration;
  entry->category = category;
  entry->categoryStart = categoryStart;
  entry->categoryDuration = categoryDuration;
  entry->held = held ? 1 : 0;
  entry->startRecoveryCategory = startRecoveryCategory;
  entry->startRecoveryDuration = startRecoveryDuration;
  t.active.LinkNode(entry, BTPL_LINK_BEFORE, nullptr);
}

// Looks through all active entries for the cooldown that ends last among three kinds: the spell's
// own, its category's and the start recovery. On false, duration and start are left untouched and
// enabled is 1. An enabled of 0 means that the winning cooldown is held and has not begun to
// count.
bool SpellHistoryGetCooldown(uint32_t table, uint32_t spell, uint32_t item, uint32_t* duration, uint32_t* start,
                             int32_t* enabled) {
  if (enabled) *enabled = 1;
  const SpellRec* rec = SpellRecord(spell);
  if (!rec || table >= NUM_SPELLHISTORY_TABLES) return false;
  uint32_t category = CooldownCategory(rec, item);
  uint32_t startRecoveryCategory = uint32_t(rec->m_col148);
  uint32_t now = OsGetTickCount();
  // Starting from now makes expired entries lose the comparison without a separate test.
  uint32_t best = now;
  uint32_t bestDuration = 0, bestStart = 0;
  int32_t bestEnabled = 1;
  const TSList<SPELLHISTORY>& list = s_spellHistory[table].active;
  for (SPELLHISTORY* e = list.Head(); e; e = list.Next(e)) {
    if (e->spellId == spell && e->itemId == item && (e->duration || e->held)) {
      // The extra tick lets a held entry with no duration still end after now. At now 5000 with
      // duration 0 the end is 5001, and the caller gets start 5000, duration 1 and enabled 0. With
      // duration 10000 the end is 15001, but the reported duration is still 1.
      uint32_t end = e->held ? now + e->duration + 1 : e->start + e->duration;
      if (AtOrAfter(end, best)) {
        best = end;
        bestStart = e->held ? now : e->start;
        bestDuration = e->held ? 1 : e->duration;
        bestEnabled = e->held ? 0 : 1;
      }
    }
    // Category 0 means none and must not match another 0, hence the first test. A shared category
    // matches regardless of the spell asked about.
    bool categoryMatch = (e->category && e->category == category) || CategoryShared(e->category);
    if (categoryMatch && e->categoryDuration) {
      // While held, the category cooldown is measured from now on each query, so it reports its
      // full length and does not shrink until the hold is lifted.
      uint32_t end = e->held ? now + e->categoryDuration : e->categoryStart + e->categoryDuration;
      if (AtOrAfter(end, best)) {
        best = end;
        bestStart = e->held ? now : e->categoryStart;
        bestDuration = e->categoryDuration;
        bestEnabled = e->held ? 0 : 1;
      }
    }
    if (e->startRecoveryCategory == startRecoveryCategory && e->startRecoveryDuration) {
      // Start recovery counts from the entry's start even while the entry is held, so it runs out
      // by itself and is reported as enabled.
      uint32_t end = e->start + e->startRecoveryDuration;
      if (AtOrAfter(end, best)) {
        best = end;
        bestStart = e->start;
        bestDuration = e->startRecoveryDuration;
        bestEnabled = 1;
      }
    }
  }
  // An entry ending exactly now passes AtOrAfter and may have filled the best values, but best
  // still equals now, so it is correctly reported as no cooldown.
  if (best == now) return false;
  if (duration) *duration = bestDuration;
  if (start) *start = bestStart;
  if (enabled) *enabled = bestEnabled;
  return true;
}

bool SpellGetCooldown(uint32_t spell, bool pet, uint32_t* duration, uint32_t* start, int32_t* enabled) {
  return SpellHistoryGetCooldown(pet ? SPELLHISTORY_PET : SPELLHISTORY_PLAYER, spell, 0, duration, start, enabled);
}

// The item record was asked for a query; its arrival needs no action.
static int32_t IgnoreItemRecord(uint32_t, const uint64_t*, uintptr_t, int32_t) { return 0; }

// The item's first use spell, or 0; null record: asked for.
static uint32_t ItemUseSpell(uint32_t itemId) {
  if (!itemId || itemId > 0x7FFFFFFFu) return 0;
  const ItemStats_C* item = CachedItem(itemId);
  if (!item) {
    // Buttons ask every frame: one waiting request per item, not one per question.
    g_itemCache.CancelCallback(int32_t(itemId), IgnoreItemRecord, 0);
    // The callback and its argument are the same as in the cancel above, which is how the earlier
    // request is identified. The record may also be returned at once, in which case the search
    // below runs on it.
    item = g_itemCache.GetRecord(int32_t(itemId), nullptr, IgnoreItemRecord, 0);
  }
  // The lowest slot with a positive id and a zero in row 1 wins; later use spells of the same item
  // are not considered.
  for (uint32_t k = 0; item && k < NUM_ITEM_SPELLS; ++k)
    if (int32_t(item->m_spell[0][k]) > 0 && item->m_spell[1][k] == 0) return item->m_spell[0][k];
  return 0;
}

bool ItemGetCooldown(uint32_t itemId, uint32_t* duration, uint32_t* start, int32_t* enabled) {
  // Without a use spell, or before the item record is there, this returns false and writes none of
  // the outputs, not even enabled.
  uint32_t spell = ItemUseSpell(itemId);
  return spell && SpellHistoryGetCooldown(SPELLHISTORY_PLAYER, spell, itemId, duration, start, enabled);
}

bool SpellHistoryIsHeld(uint32_t table, uint32_t spell, uint32_t item) {
  const SpellRec* rec = SpellRecord(spell);
  if (!rec || table >= NUM_SPELLHISTORY_TABLES) return false;
  uint32_t category = CooldownCategory(rec, item);
  const TSList<SPELLHISTORY>& list = s_spellHistory[table].active;
  for (SPELLHISTORY* e = list.Head(); e; e = list.Next(e)) {
    // An entry whose hold has been lifted no longer counts here, even while its cooldown is still
    // running.
    if (!e->held) continue;
    if ((e->spellId == spell && e->itemId == item) || (e->category == category && e->categoryDuration)) return true;
  }
  return false;
}

bool SpellIsCooldownHeld(const SpellRec* spell, bool pet) {
  return spell && SpellHistoryIsHeld(pet ? SPELLHISTORY_PET : SPELLHISTORY_PLAYER, uint32_t(spell->m_ID), 0);
}

bool ItemIsCooldownHeld(uint32_t itemId) {
  uint32_t spell = ItemUseSpell(itemId);
  return spell && SpellHistoryIsHeld(SPELLHISTORY_PLAYER, spell, itemId);
}

// Acts on all entries of the spell in the table without comparing item ids, so a cooldown gained
// through an item is affected as well.
void SpellHistoryCooldownEvent(uint32_t table, uint32_t spell, uint32_t time, bool clear) {
  if (table >= NUM_SPELLHISTORY_TABLES) return;
  SPELLHISTORYTABLE& t = s_spellHistory[table];
  for (SPELLHISTORY* e = t.active.Head(); e;) {
    // Taken before Release can move the entry to the free list, where its next link would lead the
    // loop out of active.
    SPELLHISTORY* next = t.active.Next(e);
    if (e->spellId == spell) {
      if (clear) {
        Release(t, e);
      } else if (e->held) {
        // The durations stay and only the starts move. An entry held since 1000 with duration
        // 10000 whose event comes at 61000 now ends at 71000. Entries that are not held keep their
        // start, so a repeated event does not restart them.
        e->start = time;
        e->categoryStart = time;
        e->held = 0;
      }
    }
    e = next;
  }
}

void SpellCooldownEvent(uint32_t spell, uint32_t time, bool pet, bool clear) {
  SpellHistoryCooldownEvent(pet ? SPELLHISTORY_PET : SPELLHISTORY_PLAYER, spell, time, clear);
  // The events go out whether or not an entry matched. For the pet only its bar is refreshed.
  if (pet) {
    FrameScript_SignalEvent(EVENT_PET_BAR_UPDATE_COOLDOWN);
    return;
  }
  FrameScript_SignalEvent(EVENT_ACTIONBAR_UPDATE_COOLDOWN);
  FrameScript_SignalEvent(EVENT_ACTIONBAR_UPDATE_USABLE);
  FrameScript_SignalEvent(EVENT_SPELL_UPDATE_COOLDOWN);
  FrameScript_SignalEvent(EVENT_SPELL_UPDATE_USABLE);
  FrameScript_SignalEvent(EVENT_BAG_UPDATE_COOLDOWN);
}

void SpellHistoryClear(uint32_t table) {
  if (table >= NUM_SPELLHISTORY_TABLES) return;
  SPELLHISTORYTABLE& t = s_spellHistory[table];
  while (SPELLHISTORY* e = t.active.Head()) Release(t, e);
}

void SpellClearAllCooldowns(bool pet) {
  SpellHistoryClear(pet ? SPELLHISTORY_PET : SPELLHISTORY_PLAYER);
  if (pet)
    FrameScript_SignalEvent(EVENT_PET_BAR_UPDATE_COOLDOWN);
  else
    FirePlayerCooldownEvents(true);
}

void SpellClearAllHistory() {
  // Waiting casts have to go as well, otherwise an item record arriving later would put a cooldown
  // back into the cleared player table. Without its node, ItemCooldownOnItemRecord does nothing.
  s_itemCooldownHash.Clear();
  for (uint32_t table = 0; table < NUM_SPELLHISTORY_TABLES; ++table) SpellHistoryClear(table);
}

void SpellHistoryPurge(uint32_t table, uint32_t now) {
  if (table >= NUM_SPELLHISTORY_TABLES) return;
  SPELLHISTORYTABLE& t = s_spellHistory[table];
  for (SPELLHISTORY* e = t.active.Head(); e;) {
    SPELLHISTORY* next = t.active.Next(e);
    // Both the spell's and the category's cooldown must be over. Held entries stay however old
    // their start is, since their time has not begun to count.
    if (!e->held && Ended(e->start, e->duration, now) && Ended(e->categoryStart, e->categoryDuration, now))
      Release(t, e);
    e = next;
  }
}

void SpellHistoryClearStartRecovery(uint32_t table, uint32_t spell) {
  if (table >= NUM_SPELLHISTORY_TABLES) return;
  bool had = false;
  const TSList<SPELLHISTORY>& list = s_spellHistory[table].active;
  for (SPELLHISTORY* e = list.Head(); e; e = list.Next(e)) {
    if (e->spellId != spell) continue;
    // Remembers whether there was anything to clear, so that a spell without start recovery causes
    // neither a purge nor events.
    had = had || e->startRecoveryCategory || e->startRecoveryDuration;
    e->startRecoveryCategory = 0;
    e->startRecoveryDuration = 0;
  }
  if (!had) return;
  SpellHistoryPurge(table, OsGetTickCount());
  FirePlayerCooldownEvents(false);
}

// The weapon record in an inventory slot of the active player, when cached.
static const ItemStats_C* EquippedItem(int32_t slot) {
  CGUnit_C* unit = SpellCasterUnit(false);
  // The type test is what makes the cast to CGPlayer_C below valid.
  if (!unit || !unit->IsA(TYPEMASK_PLAYER)) return nullptr;
  const CGItem_C* item = static_cast<CGPlayer_C*>(unit)->GetBag()->GetItemInSlot(slot);
  return item ? CachedItem(item->m_obj[OBJECT_FIELD_ENTRY]) : nullptr;
}

// Scales first, then adds the ranged delay, then applies the modifiers, so the modifiers act on
// the adjusted value. With an empty slot or an uncached weapon record the matching step is left
// out. Pet callers pass noModifiers as true.
int32_t SpellAdjustCategoryCooldown(int32_t value, const SpellRec* spell, bool noModifiers) {
  if (!spell) return value;
  const SpellCategoryRec* category = g_spellCategoryDB.GetRecord(spell->m_col2);
  // Weapon delays are server data: the arithmetic is wide and saturates.
  int64_t wide = value;
  if (category && (category->m_col1 & SPELLCATEGORY_WEAPON_SCALED)) {
    // The weapon's delay is used in thousandths: a value of 1500 with a delay of 2600 becomes 2600
    // * 1500 / 1000 = 3900.
    if (const ItemStats_C* weapon = EquippedItem(INVSLOT_MAINHAND)) wide = int64_t(weapon->m_values3[0]) * wide / 1000;
  }
  if (spell->m_col5 & 0x2) {
    // This is added rather than multiplied, so it takes effect even on a value of 0: a delay of
    // 2800 gives 2300.
    if (const ItemStats_C* ranged = EquippedItem(INVSLOT_RANGED)) wide += int64_t(ranged->m_values3[0]) - 500;
  }
  value = int32_t(wide < INT32_MIN ? INT32_MIN : wide > INT32_MAX ? INT32_MAX : wide);
  if (!noModifiers) SpellApplyModifier(spell, &value, SPELLMOD_COOLDOWN);
  return value;
}

// The item's own cooldown values for the spell, else the spell's.
struct ITEMCOOLDOWN {
  int32_t duration;
  uint32_t category;
  int32_t categoryDuration;
};
static ITEMCOOLDOWN ItemCooldownOf(const ItemStats_C* item, const SpellRec* spell) {
  ITEMCOOLDOWN c = {spell->m_col15, uint32_t(spell->m_col2), spell->m_col16};
  int32_t k = ItemSpellIndex(item, uint32_t(spell->m_ID));
  if (k < 0) return c;
  // A duration of 0 in the item record is a real value and overrides the spell's, while a negative
  // one means unset. The category below needs at least 1, since 0 stands for no category.
  if (int32_t(item->m_spell[3][k]) >= 0) c.duration = int32_t(item->m_spell[3][k]);
  if (int32_t(item->m_spell[4][k]) >= 1) c.category = item->m_spell[4][k];
  if (int32_t(item->m_spell[5][k]) >= 0) c.categoryDuration = int32_t(item->m_spell[5][k]);
  return c;
}

// The pet: a unit charmed, or else summoned, by the active player.
static bool IsActivePlayersPet(const CGUnit_C* unit) {
  uint64_t player = ClntObjMgrGetActivePlayer();
  uint64_t owner = SpellUnitGuidField(unit, UNIT_FIELD_CHARMEDBY);
  // The summoner is looked at only when nobody charms the unit, so a unit the player summoned but
  // someone else charms is not the player's pet.
  if (!owner) owner = SpellUnitGuidField(unit, UNIT_FIELD_SUMMONEDBY);
  // The test for a non-zero player keeps an ownerless unit from matching when there is no active
  // player, as both guids would then be 0.
  return player && owner == player;
}

// Records the cooldown of a completed cast in one of three ways: the pet's spell, the player's own
// spell, where source and caster are the same, or a spell from one of the player's items. Casts by
// other units are ignored.
void SpellHistoryOnSpellGo(const SpellRec* spell, uint64_t casterGuid, uint64_t sourceGuid, uint32_t now) {
  if (!spell) return;
  // Spells with this bit start held: their cooldown counts only once SpellHistoryCooldownEvent
  // gives it a start time.
  bool held = spell->m_col5 & 0x2000000;
  uint32_t id = uint32_t(spell->m_ID);
  const CGUnit_C* caster = SpellFindUnit(casterGuid);
  if (caster && casterGuid != ClntObjMgrGetActivePlayer() && IsActivePlayersPet(caster)) {
    SpellHistoryAdd(SPELLHISTORY_PET, id, 0, now, uint32_t(spell->m_col15), uint32_t(spell->m_col2), now,
                    uint32_t(spell->m_col16), held, uint32_t(spell->m_col148), uint32_t(spell->m_col149));
    FrameScript_SignalEvent(EVENT_PET_BAR_UPDATE_COOLDOWN);
    return;
  }
  if (!casterGuid || casterGuid != ClntObjMgrGetActivePlayer()) return;
  if (sourceGuid == casterGuid) {
    int32_t categoryDuration = SpellAdjustCategoryCooldown(spell->m_col16, spell, false);
    int32_t duration = spell->m_col15;
    SpellApplyModifier(spell, &duration, SPELLMOD_COOLDOWN);
    SpellHistoryAdd(SPELLHISTORY_PLAYER, id, 0, now, uint32_t(duration), uint32_t(spell->m_col2), now,
                    uint32_t(categoryDuration), held, 0, 0);
    FirePlayerCooldownEvents(false);
    return;
  }
  CGObject_C* source = sourceGuid ? ClntObjMgrFindObject(sourceGuid) : nullptr;
  if (!source || !source->IsA(TYPEMASK_ITEM)) return;
  uint32_t itemId = source->m_obj[OBJECT_FIELD_ENTRY];
  const ItemStats_C* item =
      itemId <= 0x7FFFFFFFu ? g_itemCache.GetRecord(int32_t(itemId), nullptr, ItemCooldownOnItemRecord, 0) : nullptr;
  if (!item) {
    // No entry is added and no event is fired yet; ItemCooldownOnItemRecord, passed as the
    // callback above, does both when the record comes.
    ItemCooldownPendingAdd(itemId, id, now, held);
    return;
  }
  ITEMCOOLDOWN c = ItemCooldownOf(item, spell);
  SpellHistoryAdd(SPELLHISTORY_PLAYER, id, itemId, now, uint32_t(c.duration), c.category, now,
                  uint32_t(c.categoryDuration), held, 0, 0);
  FirePlayerCooldownEvents(true);
}

void ItemCooldownPendingAdd(uint32_t itemId, uint32_t spell, uint32_t time, bool held) {
  // There is one node per item, so a second cast before the record arrives replaces the first
  // one's spell, time and hold.
  ITEMCOOLDOWNHASHNODE* node = s_itemCooldownHash.Ptr(itemId);
  if (!node) node = s_itemCooldownHash.New(itemId);
  node->spellId = spell;
  node->castTime = time;
  node->held = held ? 1 : 0;
}

int32_t ItemCooldownOnItemRecord(uint32_t itemId, const uint64_t*, uintptr_t, int32_t) {
  ITEMCOOLDOWNHASHNODE* node = s_itemCooldownHash.Ptr(itemId);
  if (!node) return 0;
  const SpellRec* spell = SpellRecord(node->spellId);
  const ItemStats_C* item = CachedItem(itemId);
  // If the spell or item is unknown, or the item does not carry the spell, no cooldown is added,
  // but the events and the removal of the node still follow.
  if (spell && item && ItemSpellIndex(item, node->spellId) >= 0) {
    ITEMCOOLDOWN c = ItemCooldownOf(item, spell);
    if (c.duration || c.categoryDuration)
      SpellHistoryAdd(SPELLHISTORY_PLAYER, node->spellId, itemId, node->castTime, uint32_t(c.duration), c.category,
                      node->castTime, uint32_t(c.categoryDuration), node->held, 0, 0);
  }
  FirePlayerCooldownEvents(true);
  // Deleted last because the node's spell, time and hold are read above.
  s_itemCooldownHash.Delete(node);
  return 0;
}

// Rebuilds a cooldown that is already partly over from the time it has left. The end is always now
// plus the remaining time; the total only decides how far back the start lies. It fires no events
// itself.
void SpellSetInitialCooldown(uint32_t spell, uint32_t item, uint32_t category, int32_t spellRemaining,
                             int32_t categoryRemaining, bool held, bool pet) {
  const SpellRec* rec = SpellRecord(spell);
  if (!rec) return;
  uint32_t now = OsGetTickCount();
  const ItemStats_C* itemRec = item ? CachedItem(item) : nullptr;
  int32_t k = ItemSpellIndex(itemRec, spell);
  uint32_t start = 0, duration = 0, categoryStart = 0, categoryDuration = 0;
  if (spellRemaining > 0) {
    int32_t total = k >= 0 && int32_t(itemRec->m_spell[3][k]) >= 0 ? int32_t(itemRec->m_spell[3][k]) : rec->m_col15;
    if (total < spellRemaining) total = spellRemaining;
    if (!pet) SpellApplyModifier(rec, &total, SPELLMOD_COOLDOWN);
    // With now 100000, 20000 left and a total of 60000, the start is 60000 and the end 120000.
    // Soon after the clock's zero the subtraction wraps below it, which is harmless because start
    // plus duration wraps back to the same end.
    start = now + uint32_t(spellRemaining) - uint32_t(total);
    duration = uint32_t(total);
  }
  if (categoryRemaining > 0) {
    int32_t total = k >= 0 && int32_t(itemRec->m_spell[5][k]) >= 0
                        ? int32_t(itemRec->m_spell[5][k])
                        : SpellAdjustCategoryCooldown(rec->m_col16, rec, pet);
    // The total may be shorter than what is left, for example when the weapon or modifiers differ
    // now. Raising it keeps the start from lying after now.
    if (total < categoryRemaining) total = categoryRemaining;
    categoryStart = now + uint32_t(categoryRemaining) - uint32_t(total);
    categoryDuration = uint32_t(total);
  }
  SpellHistoryAdd(pet ? SPELLHISTORY_PET : SPELLHISTORY_PLAYER, spell, item, start, duration, category, categoryStart,
                  categoryDuration, held, 0, 0);
}

// A message that does not read as its layout: one connection.log line, no action.
static bool Short(CDataStore* msg, const char* what) {
  // Relies on reads past the end leaving m_read beyond m_size, so handlers read all their fields
  // first and test once, before using any of them.
  if (msg->m_read <= msg->m_size) return false;
  ObjectClientLogProtocol("%s: short message (%u bytes)", what, msg->m_size);
  msg->m_read = msg->m_size;
  return true;
}

// Gives 0 when the hook is not installed, so callers must rule out a zero guid before comparing.
static uint64_t PetGuid() { return SpellPlayerHooks().petGuid ? SpellPlayerHooks().petGuid() : 0; }

int32_t SpellOnSpellCooldown(void*, NETMESSAGE, uint32_t time, CDataStore* msg) {
  uint32_t spell = 0;
  uint64_t guid = 0;
  uint16_t cooldown = 0;
  msg->Get32(spell).Get64(guid).Get16(cooldown);
  if (Short(msg, "SMSG_SPELL_COOLDOWN")) return 1;
  bool pet;
  if (guid && guid == ClntObjMgrGetActivePlayer())
    pet = false;
  else if (guid && guid == PetGuid())
    pet = true;
  else
    return 1;
  if (const SpellRec* rec = SpellRecord(spell)) {
    // A non-zero cooldown in the message is taken as it is, without modifiers. Zero means to use
    // the record's own value, which is modified for the player but not for the pet.
    int32_t duration = cooldown ? int32_t(cooldown) : rec->m_col15;
    if (!cooldown && !pet) SpellApplyModifier(rec, &duration, SPELLMOD_COOLDOWN);
    // With a cooldown from the message the category's base is 0, but it still passes through the
    // adjustment, where a ranged weapon's delay can make it non-zero.
    int32_t categoryDuration = SpellAdjustCategoryCooldown(cooldown ? 0 : rec->m_col16, rec, pet);
    SpellHistoryAdd(pet ? SPELLHISTORY_PET : SPELLHISTORY_PLAYER, spell, 0, time, uint32_t(duration),
                    uint32_t(rec->m_col2), time, uint32_t(categoryDuration), rec->m_col5 & 0x2000000,
                    uint32_t(rec->m_col148), uint32_t(rec->m_col149));
  }
  if (pet)
    FrameScript_SignalEvent(EVENT_PET_BAR_UPDATE_COOLDOWN);
  else
    FirePlayerCooldownEvents(false);
  return 1;
}

int32_t SpellOnItemCooldown(void*, NETMESSAGE, uint32_t time, CDataStore* msg) {
  uint64_t guid = 0;
  uint32_t spell = 0;
  msg->Get64(guid).Get32(spell);
  if (Short(msg, "SMSG_ITEM_COOLDOWN")) return 1;
  CGObject_C* item = guid ? ClntObjMgrFindObject(guid) : nullptr;
  // The entry is stored under the item's entry id, not its guid, so it covers all items of that
  // kind. It has no category and therefore does not affect other items.
  if (SpellRecord(spell) && item && item->IsA(TYPEMASK_ITEM))
    SpellHistoryAdd(SPELLHISTORY_PLAYER, spell, item->m_obj[OBJECT_FIELD_ENTRY], time, ITEM_SERVER_COOLDOWN, 0, 0, 0,
                    false, 0, 0);
  FirePlayerCooldownEvents(true);
  return 1;
}

int32_t SpellOnCooldownEvent(void*, NETMESSAGE msgId, uint32_t time, CDataStore* msg) {
  uint32_t spell = 0;
  uint64_t guid = 0;
  msg->Get32(spell).Get64(guid);
  if (Short(msg, msgId == SMSG_CLEAR_COOLDOWN ? "SMSG_CLEAR_COOLDOWN" : "SMSG_COOLDOWN_EVENT")) return 1;
  // Any guid other than the pet's, 0 included, is handled as the player's.
  bool pet = guid && guid == PetGuid();
  SpellCooldownEvent(spell, time, pet, msgId == SMSG_CLEAR_COOLDOWN);
  return 1;
}

int32_t SpellOnCooldownCheat(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  uint64_t guid = 0;
  msg->Get64(guid);
  // The zero test also protects the pet comparison below, as PetGuid is 0 without a pet hook.
  // Guids of other units are ignored.
  if (Short(msg, "SMSG_COOLDOWN_CHEAT") || !guid) return 1;
  if (guid == ClntObjMgrGetActivePlayer())
    SpellClearAllCooldowns(false);
  else if (guid == PetGuid())
    SpellClearAllCooldowns(true);
  return 1;
}
