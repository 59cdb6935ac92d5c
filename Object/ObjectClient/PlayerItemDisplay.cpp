// A player's equipment on its model: armour and the tabard through the character
// component, weapons and the ranged item as models in hand or sheathed; the weapon
// queries the unit code asks of a player, and the weapons' enchantment visuals.
#include "CharacterComponent.h"
#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "UnitClientHooks.h"
#include "UnitComponent.h"

namespace {

// The three weapon slots must stay consecutive: weapon kinds 0, 1 and 2 are added to kSlotMainHand
// to give 15, 16 and 17, and hand numbers come from subtracting it.
const uint32_t kSlotMainHand = 15;
const uint32_t kSlotOffHand = 16;
const uint32_t kSlotRanged = 17;
const uint32_t kSlotTabard = 18;
const uint32_t kNumEquipSlots = 19;
// Equipment slots shown on the model: 0, 2-9 and 14-18.
const uint32_t kVisibleSlotMask = 0x7C3FDu;
const uint32_t kFlagDisarmed = 0x200000u;
const uint32_t kFlagSheathed = 0x40000000u;
const uint32_t kItemClassWeapon = 2;
const uint32_t kInvTypeShield = 14;

// Joins the first two info words, word 0 in the low half.
uint64_t InfoOf(const CGItem_C* item) { return uint64_t(item->m_infoBlock[0]) | uint64_t(item->m_infoBlock[1]) << 32; }
// Bytes count from the low end: byte 4 is the lowest byte of m_infoBlock[1]. The index must stay
// within 0 to 7, since a shift by 64 or more is undefined.
uint32_t InfoByte(uint64_t info, uint32_t byte) { return uint32_t(info >> (8 * byte)) & 0xFF; }
bool IsWeapon(const CGItem_C* item) { return item && item->m_recClass == kItemClassWeapon; }

}  // namespace

// The item of a weapon kind's slot, hidden by the disarm rules unless raw.
static CGItem_C* WeaponItem(const CGPlayer_C& player, uint32_t kind, bool raw) {
  if (kind > 2) return nullptr;
  CGItem_C* item = player.GetBag()->GetItemInSlot(int32_t(kSlotMainHand + kind));
  // Without the disarmed flag, or with raw set, the slot's item is returned as it is.
  if (!item || raw || !(player.m_obj[UNIT_FIELD_FLAGS] & kFlagDisarmed)) return item;
  // Disarming hides one weapon: the main hand's if that slot holds a weapon, otherwise the off
  // hand's. With a sword in each hand, kind 0 gives null and kind 1 still gives its sword; with
  // the main hand empty, kind 1 gives null. A shield is no weapon and stays, and kind 2 is not
  // touched.
  CGItem_C* mainHand = kind == 0 ? item : player.GetBag()->GetItemInSlot(int32_t(kSlotMainHand));
  if (kind == 0 && IsWeapon(mainHand)) return nullptr;
  if (kind == 1 && !IsWeapon(mainHand) && IsWeapon(item)) return nullptr;
  return item;
}

// Writes info only when it returns true, so a caller must test the result before reading it.
bool CGPlayer_C::GetWeaponInfo(uint32_t kind, bool raw, uint64_t* info) const {
  const CGItem_C* item = WeaponItem(*this, kind, raw);
  if (!item) return false;
  *info = InfoOf(item);
  return true;
}

uint32_t CGPlayer_C::GetWeaponDisplayId(uint32_t kind) const {
  const CGItem_C* item = WeaponItem(*this, kind, false);
  return item ? item->GetDisplayID() : 0;
}

const ItemDisplayInfoRec* CGPlayer_C::GetWeaponDisplayRecord(uint32_t kind) const {
  uint32_t displayId = GetWeaponDisplayId(kind);
  // Display id 0 stands for no visible weapon and is not looked up.
  return displayId ? g_itemDisplayInfoDB.GetRecord(int32_t(displayId)) : nullptr;
}

const uint32_t* CGPlayer_C::GetVisibleItemData() const {
  const CGBag_C* list = GetVisibleItemList();
  // The slot count is checked first, so a shorter list gives null instead of a read past its end.
  const CGItem_C* item = list && list->NumSlots() > 4 ? list->GetItemInSlot(4) : nullptr;
  return item ? item->m_infoBlock : nullptr;
}

// Finds the equipment slots that hold this item by GUID and shows it in the way each slot needs:
// the ranged and hand slots attach a model, the others set a display on the component. An item
// that is not equipped changes nothing. It only adds; ShowInventorySlot takes the old item away
// first.
void CGPlayer_C::UpdateItemDisplay(CGItem_C* item) {
  if (!item || !m_component || int32_t(item->GetDisplayID()) <= 0) return;
  int32_t displayId = int32_t(item->GetDisplayID());
  HMODEL model = m_component->m_desc.hModel;
  bool disarmed = (m_obj[UNIT_FIELD_FLAGS] & kFlagDisarmed) != 0;
  bool sheathed = (m_obj[UNIT_FIELD_FLAGS] & kFlagSheathed) != 0;
  for (uint32_t slot = 0; slot < kNumEquipSlots; ++slot) {
    if (!(kVisibleSlotMask & (1u << slot)) || m_bag.SlotGUID(slot) != item->GetGUID()) continue;
    uint64_t info = InfoOf(item);
    // The argument that carries sheathed for the hand slots is a constant true here, so the ranged
    // item is placed the same way whatever the sheathed flag says.
    if (slot == kSlotRanged) {
      if (model)
        CharacterComponentAddItemModel(model, g_itemDisplayInfoDB.GetRecord(displayId), slot, InfoByte(info, 4), true,
                                       false, false);
    } else if (slot == kSlotTabard) {
      CharacterComponentSetItemDisplay(m_component, slot, displayId);
    } else if (slot == kSlotMainHand || slot == kSlotOffHand) {
      CGItem_C* mainHand = GetBag()->GetItemInSlot(int32_t(kSlotMainHand));
      // The same disarm rule as in WeaponItem, written out for both hands; the two must change
      // together, or the model shown and the weapon info would disagree.
      bool hidden =
          slot == kSlotMainHand ? disarmed && IsWeapon(mainHand) : disarmed && !IsWeapon(mainHand) && IsWeapon(item);
      if (hidden) {
        // A hidden weapon still gets its display set on the component, but no model is attached.
        CharacterComponentSetItemDisplay(m_component, slot, displayId);
      } else if (model) {
        CharacterComponentAddItemModel(model, g_itemDisplayInfoDB.GetRecord(displayId), slot, InfoByte(info, 4),
                                       sheathed, slot == kSlotOffHand && item->m_recInventoryType == kInvTypeShield,
                                       false);
        // Comes after the model is attached, because the visual is set on what hangs at the
        // attachment point.
        UpdateItemVisualForItem(item);
      }
    } else {
      CharacterComponentSetItemDisplay(m_component, slot, displayId);
    }
  }
}

// Swaps what a slot shows, with previous as the GUID that was there before, or 0. The old item is
// taken off first, then the slot's present item is put on, so the new model is not removed along
// with the old.
void CGPlayer_C::ShowInventorySlot(uint32_t slot, uint64_t previous) {
  if (!m_component || slot >= kNumEquipSlots) return;
  HMODEL model = m_component->m_desc.hModel;
  bool hand = slot == kSlotMainHand || slot == kSlotOffHand;
  CGObject_C* old = previous ? ClntObjMgrFindObject(previous) : nullptr;
  // An old item whose object is gone, or is not an item, counts as unknown from here on.
  const CGItem_C* oldItem = old && old->IsA(TYPEMASK_ITEM) ? static_cast<const CGItem_C*>(old) : nullptr;
  CGItem_C* item = GetBag()->GetItemInSlot(int32_t(slot));
  if (oldItem) {
    if (hand && model) {
      // Slot 15 gives hand 0 and slot 16 gives hand 1.
      DestroyWeaponTrail(slot - kSlotMainHand);
      // Info byte 4 and the shield test come from the old item, the same values UpdateItemDisplay
      // passes when it attaches one.
      CharacterComponentRemoveHeldItem(model, slot, InfoByte(InfoOf(oldItem), 4),
                                       slot == kSlotOffHand && oldItem->m_recInventoryType == kInvTypeShield);
    } else if (!hand) {
      CharacterComponentClearEquipSlot(m_component, slot);
    }
  }
  if (item) {
    // Without an old item nothing was cleared above; this relies on the display update alone.
    UpdateItemDisplay(item);
  } else if (!oldItem) {
    // Neither item is known, for example when the old object has already left the manager, so the
    // slot is cleared by its number, without the item's info.
    if (hand && model)
      CharacterComponentDetachHandItems(model, slot - kSlotMainHand);
    else if (!hand)
      CharacterComponentClearEquipSlot(m_component, slot);
  }
  // Runs for any equipment slot, even if nothing changed on the model; the hook may be null.
  if (UnitClientHooks().portraitMarkDirty) UnitClientHooks().portraitMarkDirty(m_guid);
}

void CGPlayer_C::UpdateWeaponVisual(uint32_t attachment, uint32_t hand) {
  if (hand > 1) return;
  if (CGItem_C* item = GetBag()->GetItemInSlot(int32_t(kSlotMainHand + hand))) ApplyItemVisual(item, attachment);
}

void CGPlayer_C::UpdateItemVisualForItem(CGItem_C* item) {
  if (!item) return;
  for (uint32_t hand = 0; hand < 2; ++hand) {
    // Only the two hand slots are searched, so an item worn elsewhere gets no visual here.
    if (m_bag.SlotGUID(kSlotMainHand + hand) != item->GetGUID()) continue;
    uint64_t info;
    // Fails when disarming hides the weapon, which then has no model to carry a visual.
    if (!GetWeaponInfo(hand, false, &info)) return;
    int32_t attachment;
    // Sheathed, the point follows from info byte 4 and the hand, and may be negative for none. In
    // hand it is 1 for the main hand, 0 for a shield and 2 for another off-hand item.
    if (m_obj[UNIT_FIELD_FLAGS] & kFlagSheathed)
      attachment = CharacterComponentSheathPoint(InfoByte(info, 4), hand == 0);
    else
      attachment = hand == 0 ? 1 : item->m_recInventoryType == kInvTypeShield ? 0 : 2;
    if (attachment >= 0) ApplyItemVisual(item, uint32_t(attachment));
    return;
  }
}

void CGPlayer_C::ApplyItemVisual(CGItem_C* item, uint32_t attachment) {
  // A null item is treated like one without an enchantment visual.
  int32_t visual = item ? item->GetEnchantVisual() : -1;
  // -1: the display row's own visual stays.
  if (visual == -1 || !m_component) return;
  CharacterComponentSetAttachedItemVisual(m_component->m_desc.hModel, attachment, visual);
}

bool CGPlayer_C::HasTabardGeoset() const {
  HMODEL model = UnitComponentActive() ? GetModel() : nullptr;
  bool has = model && CharacterComponentModelHasGeoset(model, 1202);
  // The model obtained above is released once the question is answered, whether or not it has the
  // geoset.
  if (model) ObjectModelRelease(model);
  return has;
}
