#include "ClientHubHooks.h"

#include "AreaListHooks.h"
#include "CGContainer_C.h"
#include "CGItem_C.h"
#include "GameUIServices.h"
#include "GameUIZone.h"
#include "ObjectMgrClient.h"
#include "SpellCast.h"

namespace {

CGItem_C* ItemOf(uint64_t guid) {
  if (!guid || !ClntObjMgrGetCurrent()) return nullptr;
  CGObject_C* object = ClntObjMgrFindObject(guid);
  return object && object->IsA(TYPEMASK_ITEM) ? static_cast<CGItem_C*>(object) : nullptr;
}

CGContainer_C* ContainerOf(uint64_t guid) {
  CGItem_C* item = ItemOf(guid);
  return item && item->IsA(TYPEMASK_CONTAINER) ? static_cast<CGContainer_C*>(item) : nullptr;
}

void SetLock(uint64_t guid, bool on) {
  if (CGItem_C* item = ItemOf(guid)) item->SetLocked(on);
}

const char* ItemName(uint64_t guid) {
  static char s_name[256];
  CGItem_C* item = ItemOf(guid);
  if (!item) return nullptr;
  ItemGetName(s_name, sizeof(s_name), int32_t(item->GetEntryID()), 0);
  return s_name[0] ? s_name : nullptr;
}

}  // namespace

void ClientHubMessagesUiHooks(GAMEUIWORLDHOOKS* ui) {
  ui->setItemLock = [](uint64_t guid) { SetLock(guid, true); };
  ui->clearItemLock = [](uint64_t guid) { SetLock(guid, false); };
  ui->itemHasUseSpell = [](uint64_t guid) {
    CGItem_C* item = ItemOf(guid);
    return item && item->HasUseSpell();
  };
  ui->itemOwner = [](uint64_t guid) -> uint64_t {
    CGItem_C* item = ItemOf(guid);
    return item ? item->GetOwnerGUID() : 0;
  };
  ui->itemFlags = [](uint64_t guid) -> uint32_t {
    CGItem_C* item = ItemOf(guid);
    return item ? item->m_item[ITEM_WORD_FLAGS] : 0;
  };
  ui->itemName = ItemName;
  ui->itemEnchantment = [](uint64_t guid, uint32_t kind) -> uint32_t {
    CGItem_C* item = ItemOf(guid);
    return item && kind < NUM_ITEM_ENCHANTMENTS ? item->m_item[ITEM_WORD_ENCHANTMENT + 3 * kind] : 0;
  };
  ui->containerSlotCount = [](uint64_t guid) -> uint32_t {
    CGContainer_C* bag = ContainerOf(guid);
    return bag ? bag->m_bag.NumSlots() : 0;
  };
  ui->containerSlotItem = [](uint64_t guid, uint32_t slot) -> uint64_t {
    CGContainer_C* bag = ContainerOf(guid);
    return bag && slot < bag->m_bag.NumSlots() ? bag->m_bag.SlotGUID(slot) : 0;
  };
  ui->spellCurrentCastId = SpellGetCurrentCastId;
  ui->spellCancelCurrent = SpellCancelCurrent;
  const WORLDGAMEUIHOOKS zone = {GameUISetZoneText, GameUISetMinimapZoneText};
  WorldSetGameUIHooks(&zone);
}
