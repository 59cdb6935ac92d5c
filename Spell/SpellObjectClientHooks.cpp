/*
 * Adapts the spell code to the hook tables of game objects and items, whose entries take GUIDs and
 * plain integers. The adapters resolve GUIDs to objects, turn integer flags into booleans and
 * reduce a range to its maximum.
 */
#include "SpellObjectClientHooks.h"

#include "DBClient.h"
#include "GameObjectClientHooks.h"
#include "ItemClientHooks.h"
#include "ObjectMgrClient.h"
#include "SpellCast.h"
#include "SpellTargeting.h"
#include "SpellValues.h"

namespace {

CGObject_C* Object(uint64_t guid) { return guid ? ClntObjMgrFindObject(guid) : nullptr; }

// The outputs are written only on success; an unknown spell or an effect index above 2 leaves them
// untouched.
bool Effect(uint32_t spell, uint32_t effect, uint32_t* type, int32_t* misc, int32_t* minPoints) {
  const SpellRec* row = g_spellDB.GetRecord(int32_t(spell));
  if (!row || effect >= 3) return false;
  *type = uint32_t(row->m_col56[effect]);
  *misc = row->m_effectMiscValue[effect];
  int32_t maxPoints = 0;
  SpellGetEffectPointsRange(row, effect, minPoints, &maxPoints, 0, false, false);
  return true;
}

float MaxRange(uint32_t spell) {
  float minRange = 0.0f, maxRange = 0.0f;
  SpellGetRange(spell, &minRange, &maxRange);
  return maxRange;
}

// The item whose spell waits for its target, else the one being cast.
uint64_t CastItem() {
  const SpellCastTargets& pending = SpellGetPendingCast();
  // Equal source and caster GUIDs mean that no item is the source of the pending spell.
  if (SpellIsTargetingActive() && pending.sourceGuid != pending.casterGuid) return pending.sourceGuid;
  return SpellGetCurrentCastItem();
}

}  // namespace

void SpellFillGameObjectHooks(GAMEOBJECTCLIENTHOOKS* hooks) {
  hooks->spellGetEffect = Effect;
  hooks->spellGetRange = MaxRange;
  // A zero or unresolved item GUID becomes null, and the cast is still attempted.
  hooks->spellCastSpell = [](uint32_t spell, uint64_t item) { return SpellCastSpell(spell, Object(item), 0); };
  hooks->spellCastAtObject = [](uint64_t guid) {
    // Here an unresolved GUID does nothing instead of passing null on.
    if (CGObject_C* object = Object(guid)) SpellCastAtUnit(object);
  };
}

void SpellFillItemHooks(ITEMCLIENTHOOKS* hooks) {
  hooks->spellGetCastItemGUID = CastItem;
  hooks->spellCancelCurrent = [](uint32_t fireEvent, uint32_t sendCancel, uint32_t reason) {
    SpellCancelCurrent(fireEvent != 0, sendCancel != 0, reason);
  };
  hooks->spellCancelAura = SpellCancelAura;
  hooks->spellCastSpell = [](uint32_t spell, uint64_t item, uint64_t target) {
    return SpellCastSpell(spell, Object(item), target);
  };
}
