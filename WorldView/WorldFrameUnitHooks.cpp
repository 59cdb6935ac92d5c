#include "WorldFrameUnitHooks.h"

#include "UnitClientHooks.h"
#include "WorldFrame.h"

void WorldFrameFillUnitHooks(UNITCLIENTHOOKS* hooks) {
  hooks->worldFrameAddFadeOutObject = CGWorldFrame::AddFadeOutObject;
}
