// Right-click use of an item of the inventory: quests, page texts, containers to
// open, gifts and charters first, then the item's use spell after the equipment,
// disarm, shapeshift, aura and bind-on-use rules. Refusals are game errors.
#include "CGBag_C.h"
#include "CGItem_C.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScript/FrameScriptEvents.h"
#include "ItemClientHooks.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ScriptEventIds.h"

namespace {

const uint32_t kNoError = 372;
const uint32_t kErrCantEquipLevel = 1;
const uint32_t kErrMustEquipItem = 145;
const uint32_t kErrCantUseDisarmed = 347;
const uint32_t kErrNoItemsWhileShapeshifted = 334;
const uint32_t kUnitFlagDisarmed = 0x200000;
const uint32_t kUnitFieldAuraFlags = OBJECT_FIELD_WORDS + 115;
const uint32_t kAuraSlotsChecked = 40;

// Record flags.
const uint32_t kRecordOpenable = 0x4;
const uint32_t kRecordGiftWrapper = 0x200;
const uint32_t kRecordCharter = 0x2000;

// The bind-on-use item waiting for the player's confirmation.
uint64_t s_pendingBindOnUse;

bool Refuse(uint32_t error, int32_t number = 0) {
  if (ItemClientHooks().displayGameError) ItemClientHooks().displayGameError(error, number);
  return false;
}

// Whether a hand's item (of the player's equipment) is a weapon: class 2.
bool HoldsWeapon(const CGBag_C* bag, uint32_t slot) {
  CGItem_C* item = bag->GetItemInSlot(int32_t(slot));
  return item && item->GetItemClass() == 2;
}

// The worn item's slot must be usable: held by the player itself, in a slot the
// disarm does not take away.
bool CheckEquipped(const CGItem_C* item, const CGUnit_C* player) {
  if (item->GetContainedGUID() != player->GetGUID()) return Refuse(kErrMustEquipItem);
  const CGBag_C* bag = player->GetBag();
  if (!bag) return Refuse(kErrMustEquipItem);
  uint32_t slot = bag->NumSlots();
  for (uint32_t s = 0; s < bag->NumSlots(); ++s) {
    if (bag->SlotGUID(s) != item->GetGUID()) continue;
    slot = s;
    break;
  }
  if (player->m_obj[UNIT_FIELD_FLAGS] & kUnitFlagDisarmed) {
    bool mainWeapon = HoldsWeapon(bag, 15);
    if ((slot == 15 && mainWeapon) || (slot == 16 && !mainWeapon && HoldsWeapon(bag, 16)))
      return Refuse(kErrCantUseDisarmed);
  }
  if (slot > INVSLOT_BAGLAST) return Refuse(kErrMustEquipItem);
  return true;
}

// An aura of the spell among the first 40 slots with aura flag bit 0.
bool CarriesCancellableAura(const CGUnit_C* player, uint32_t spell) {
  for (uint32_t slot = 0; slot < kAuraSlotsChecked; ++slot) {
    if (player->m_obj[UNIT_FIELD_AURA + slot] != spell) continue;
    uint32_t nibble = player->m_obj[kUnitFieldAuraFlags + slot / 8] >> ((slot % 8) * 4);
    if (nibble & 0x1) return true;
  }
  return false;
}

}  // namespace

bool UseItem(CGItem_C* item, bool confirmed) {
  if (!item || item->IsA(TYPEMASK_CONTAINER) || item->IsLocked()) return false;
  const ItemStats_C* record = item->GetRecord();
  CGObject_C* object = ClntObjMgrFindObject(ClntObjMgrGetActivePlayer());
  if (!record || !object || !object->IsA(TYPEMASK_UNIT)) return false;
  const CGUnit_C* player = static_cast<const CGUnit_C*>(object);
  const ITEMCLIENTHOOKS& hooks = ItemClientHooks();
  uint64_t guid = item->GetGUID();
  if (uint32_t quest = record->m_values4[3]) {
    if (hooks.questGiverQueryQuest) hooks.questGiverQueryQuest(player->GetGUID(), guid, quest);
    return false;
  }
  uint32_t error = hooks.playerCanUseItem ? hooks.playerCanUseItem(player->GetGUID(), guid) : kNoError;
  if (error != kNoError) return Refuse(error, error == kErrCantEquipLevel ? int32_t(record->m_values[9]) : 0);
  if (record->m_values4[0] || item->Word(ITEM_WORD_ITEM_TEXT_ID)) {
    if (hooks.itemTextSetObject) hooks.itemTextSetObject(guid);
    return false;
  }
  uint32_t flags = record->m_values[2];
  if (flags & kRecordOpenable) {
    if (hooks.playerOpenItem) hooks.playerOpenItem(guid);
    return false;
  }
  if (flags & kRecordGiftWrapper) {
    if (item->Word(ITEM_WORD_FLAGS) & ITEM_FLAG_WRAPPED) {
      if (hooks.playerUnwrapGift) hooks.playerUnwrapGift(guid);
    } else if (hooks.playerStartGiftWrap) {
      hooks.playerStartGiftWrap(guid);
    }
    return false;
  }
  if (flags & kRecordCharter) {
    if (hooks.playerShowPetitionSignatures) hooks.playerShowPetitionSignatures(guid);
    return false;
  }
  uint32_t spell = item->GetUseSpell();
  if (!spell) return false;
  if (record->m_values[5] && !CheckEquipped(item, player)) return false;
  // A form the server names without a row is not a form that forbids items.
  uint32_t form = (player->m_obj[UNIT_FIELD_BYTES_1] >> 16) & 0xFF;
  const SpellShapeshiftFormRec* formRow = form ? g_spellShapeshiftFormDB.GetRecord(int32_t(form)) : nullptr;
  if (formRow && !(formRow->m_col11 & 0x1)) return Refuse(kErrNoItemsWhileShapeshifted);
  const SpellRec* spellRow = g_spellDB.GetRecord(int32_t(spell));
  if (spellRow && spellRow->m_col109 && CarriesCancellableAura(player, spell)) {
    if (hooks.spellCancelAura) hooks.spellCancelAura(spell);
    return false;
  }
  if (record->m_bonding == 3 && !item->IsFlaggedOrEnchanted() && !confirmed) {
    s_pendingBindOnUse = guid;
    FrameScript_SignalEvent(EVENT_USE_BIND_CONFIRM);
    return false;
  }
  return hooks.spellCastSpell && hooks.spellCastSpell(spell, guid, 0);
}

void ConfirmBindOnUse() {
  uint64_t guid = s_pendingBindOnUse;
  s_pendingBindOnUse = 0;
  CGObject_C* object = guid ? ClntObjMgrFindObject(guid) : nullptr;
  if (object && object->IsA(TYPEMASK_ITEM)) UseItem(static_cast<CGItem_C*>(object), true);
}
