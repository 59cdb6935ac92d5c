/*
 * Stores two reputation functions in the caller's table and leaves its other entries untouched.
 */
#include "ReputationUnitHooks.h"

#include "ReputationInfo.h"
#include "UnitClientHooks.h"

void ReputationFillUnitHooks(UNITCLIENTHOOKS* hooks) {
  hooks->reputationIsAtWar = ReputationIsAtWar;
  hooks->reputationGetStanding = ReputationGetStanding;
}
