/*
 * Fills the game interface's table with spell entry points, directly where the signatures agree
 * and through small adapters where a GUID or a coordinate array must first become an object or a
 * vector.
 */
#include "SpellGameUIHooks.h"

#include "GameUIServices.h"
#include "ObjectMgrClient.h"
#include "SpellCast.h"
#include "SpellTargeting.h"

void SpellFillGameUIWorldHooks(GAMEUIWORLDHOOKS* hooks) {
  hooks->spellIsTargetingActive = SpellIsTargetingActive;
  hooks->spellCastAtUnit = [](uint64_t guid) {
    SpellCastAtUnit(guid && ClntObjMgrGetCurrent() ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr);
  };
  hooks->spellTargetPoint = [](const float xyz[3]) {
    // False means the point was not used: no pending spell wants a location.
    if (!SpellIsTargetingActive() || !SpellTargetingWantsLocation()) return false;
    SpellCastAtLocation(NQuorrel::C3Vector(xyz[0], xyz[1], xyz[2]));
    return true;
  };
  hooks->spellTargetingRightPress = SpellStopTargetingMode;
  hooks->spellTargetTradeItem = SpellTargetTradeItem;
  hooks->spellCurrentCastId = SpellGetCurrentCastId;
  hooks->spellCancelCurrent = SpellCancelCurrent;
}
