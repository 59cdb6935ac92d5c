/*
 * Reads a slot's stored value and sorts it by range into spell, item or neither; an empty slot and
 * one past the bar both read as 0.
 */
#include "ActionBar.h"

#include "ClientDBRecords.h"
#include "DBClient.h"
#include "PlayerSpells.h"
#include "SpellCooldowns.h"

namespace {

const int32_t kEffectAttack = 78;

}  // namespace

uint32_t ActionBarSlots(uint32_t slot) {
  return slot < NUM_ACTION_BUTTONS ? uint32_t(PlayerStoredActionButton(slot)) : 0;
}

bool ActionBarIsAttackAction(uint32_t slot) {
  uint32_t value = ActionBarSlots(slot);
  if (!value || value >= ACTION_BAR_SPELL_LIMIT) return false;
  const SpellRec* spell = g_spellDB.GetRecord(int32_t(value));
  return spell && spell->m_col56[0] == kEffectAttack;
}

void ActionBarGetCooldown(uint32_t slot, uint32_t* start, uint32_t* duration, int32_t* enabled) {
  *start = 0;
  *duration = 0;
  *enabled = 0;
  uint32_t value = ActionBarSlots(slot);
  // 0x80000005 is past the spell limit and of the item kind, so it asks for item 5; a macro
  // matches neither branch and keeps the zeros.
  if (value && value < ACTION_BAR_SPELL_LIMIT)
    SpellGetCooldown(value, false, duration, start, enabled);
  else if ((value & ACTION_BAR_KIND_MASK) == ACTION_BAR_KIND_ITEM)
    ItemGetCooldown(value & 0x7FFFFFFFu, duration, start, enabled);
}
