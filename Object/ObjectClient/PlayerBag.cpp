/*
 * Searches the player's bag in two ways: by GUID for a slot number, and by a predicate for a
 * soulstone. The predicate judges an item from its cached record and the spell table, and the
 * bag's Enumerate applies it.
 */
#include "BTPLArray.h"
#include "CGBag_C.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "ObjectClasses.h"

namespace {

#define NO_BAG 255u
#define SPELL_EFFECT_SOULSTONE 94

// An item one of whose use spells (trigger 0) has the soulstone effect.
int32_t IsSoulstone(CGItem_C* item, void*) {
  // An item whose record is not at hand counts as no soulstone.
  const ItemStats_C* record = g_itemCache.GetRecord(int32_t(item->GetEntryID()), nullptr, nullptr, 0);
  if (!record) return 0;
  for (uint32_t k = 0; k < NUM_ITEM_SPELLS; ++k) {
    if (record->m_spell[1][k] != 0) continue;
    const SpellRec* spell = g_spellDB.GetRecord(int32_t(record->m_spell[0][k]));
    if (!spell) continue;
    for (int32_t effect : spell->m_col56)
      if (effect == SPELL_EFFECT_SOULSTONE) return 1;
  }
  return 0;
}

}  // namespace

uint8_t CGPlayer_C::FindContainerIndex(uint64_t guid) const {
  // A zero GUID is refused here, or it would match the first slot that holds none.
  if (!guid) return NO_BAG;
  // Stopping below 255 keeps the cast to uint8_t exact and a found slot distinct from NO_BAG.
  for (uint32_t slot = 0; slot < m_bag.NumSlots() && slot < NO_BAG; ++slot)
    if (m_bag.SlotGUID(slot) == guid) return uint8_t(slot);
  return NO_BAG;
}

CGItem_C* CGPlayer_C::FindSoulstone() const { return m_bag.Enumerate(IsSoulstone, nullptr, nullptr, nullptr, 0); }
