// The player's bag over its inventory words: equipment, bag slots, backpack and
// bank, one GUID a slot from PLAYER_FIELD_INV_SLOT_HEAD on.
#include "CGBag_C.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"

namespace {

// PLAYER_FIELD_INV_SLOT_HEAD within the player level, and the slots every player
// holds (the 46 shared words: equipment and bag slots).
const uint32_t kInventoryWord = 12;
const uint32_t kSharedSlots = INVSLOT_BAGLAST + 1;

}  // namespace

CGPlayer_C::CGPlayer_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init)
    : CGUnit_C(storage, time, init) {
  uint32_t first = ObjectLevelByteBase(LEVEL_PLAYER) / 4 + kInventoryWord;
  uint32_t slots = m_fieldWords >= first + 2 * PLAYER_BAG_SLOTS ? PLAYER_BAG_SLOTS : kSharedSlots;
  m_bag.Init(slots, m_obj + first, GetGUID(), true);
}
