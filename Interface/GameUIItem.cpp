/*
 * Resolves a GUID to its object on each call and reads item, container or inventory data from it,
 * so no object pointer is kept between calls. GameUIItem makes the type check for the item reads,
 * and SlotItem makes the bounds check for containers and the inventory alike.
 */
#include "GameUIItem.h"

#include "CGBag_C.h"
#include "CGContainer_C.h"
#include "CGItem_C.h"
#include "GameUIServices.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"

namespace {

const CGBag_C* ContainerBag(uint64_t guid) {
  CGItem_C* item = GameUIItem(guid);
  // The static_cast checks nothing itself, so the mask test must come first; a plain item gives
  // null, which counts as zero slots.
  return item && item->IsA(TYPEMASK_CONTAINER) ? &static_cast<CGContainer_C*>(item)->m_bag : nullptr;
}

const CGBag_C* InventoryBag() {
  CGObject_C* object = GameUIObject(ClntObjMgrGetActivePlayerIfPresent());
  return object && object->GetTypeID() == ID_PLAYER ? &static_cast<CGPlayer_C*>(object)->m_bag : nullptr;
}

uint64_t SlotItem(const CGBag_C* bag, uint32_t slot) { return bag && slot < bag->NumSlots() ? bag->SlotGUID(slot) : 0; }

}  // namespace

CGItem_C* GameUIItem(uint64_t guid) {
  CGObject_C* object = GameUIObject(guid);
  return object && object->IsA(TYPEMASK_ITEM) ? static_cast<CGItem_C*>(object) : nullptr;
}

uint64_t GameUIItemOwner(uint64_t item) {
  const CGItem_C* object = GameUIItem(item);
  return object ? object->GetOwnerGUID() : 0;
}

uint32_t GameUIItemFlags(uint64_t item) {
  const CGItem_C* object = GameUIItem(item);
  return object ? object->Word(ITEM_WORD_FLAGS) : 0;
}

const char* GameUIItemName(uint64_t item) {
  // One buffer serves every call: the next call overwrites the name returned before, so a caller
  // that keeps a name must copy it.
  static char s_name[256];
  const CGItem_C* object = GameUIItem(item);
  if (!object) return nullptr;
  ItemGetName(s_name, sizeof(s_name), int32_t(object->GetEntryID()), 0);
  return s_name[0] ? s_name : nullptr;
}

uint32_t GameUIItemEnchantment(uint64_t item, uint32_t kind) {
  const CGItem_C* object = GameUIItem(item);
  // Enchantments lie three words apart, so kind 1 reads ITEM_WORD_ENCHANTMENT + 3; a kind out of
  // range gives 0.
  return object && kind < NUM_ITEM_ENCHANTMENTS ? object->Word(ITEM_WORD_ENCHANTMENT + 3 * kind) : 0;
}

void GameUIItemSetLock(uint64_t item, bool on) {
  if (CGItem_C* object = GameUIItem(item)) object->SetLocked(on);
}

bool GameUIItemHasUseSpell(uint64_t item) {
  const CGItem_C* object = GameUIItem(item);
  return object && object->HasUseSpell();
}

uint32_t GameUIContainerSlotCount(uint64_t bag) {
  const CGBag_C* slots = ContainerBag(bag);
  return slots ? slots->NumSlots() : 0;
}

uint64_t GameUIContainerSlotItem(uint64_t bag, uint32_t slot) { return SlotItem(ContainerBag(bag), slot); }

uint32_t GameUIInventorySlotCount() {
  const CGBag_C* slots = InventoryBag();
  return slots ? slots->NumSlots() : 0;
}

uint64_t GameUIInventorySlotItem(uint32_t slot) { return SlotItem(InventoryBag(), slot); }
