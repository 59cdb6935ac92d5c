#include "ClientUnitOverlayJoins.h"

#include "DBClient.h"
#include "PetInfo.h"
#include "SpellBookFrame.h"
#include "SpellValues.h"
#include "UnitOverlayHooks.h"

namespace {

// The least points of the spell's first effect of a kind; 0 without a Spell row or
// without such an effect.
int32_t EffectPointsMin(uint32_t spell, uint32_t effectType) {
  const SpellRec* row = g_spellDB.GetRecord(int32_t(spell));
  if (!row) return 0;
  for (uint32_t effect = 0; effect < 3; ++effect) {
    if (uint32_t(row->m_col56[effect]) != effectType) continue;
    int32_t minPoints = 0, maxPoints = 0;
    SpellGetEffectPointsRange(row, effect, &minPoints, &maxPoints, 0, false, false);
    return minPoints;
  }
  return 0;
}

}  // namespace

void ClientUnitJoinOverlays(UNITOVERLAYHOOKS* overlays) {
  // The order goes to the pet the pet bar holds; without one there is none to give.
  overlays->petAction = [](uint32_t action, uint64_t target) {
    if (PetInfoGetPet()) PetInfoCommand(action, target);
  };
  overlays->skinningSpell = SpellBookGetSkinningSpell;
  overlays->spellEffectPointsMin = EffectPointsMin;
}
