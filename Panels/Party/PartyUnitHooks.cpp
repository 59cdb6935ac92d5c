/*
 * Points the partyIsMemberOrSelf entry of the units' table at PartyIsMemberOrSelf and leaves its
 * other entries untouched.
 */
#include "PartyUnitHooks.h"

#include "PartyFrame.h"
#include "UnitClientHooks.h"

void PartyFillUnitHooks(UNITCLIENTHOOKS* hooks) { hooks->partyIsMemberOrSelf = PartyIsMemberOrSelf; }
