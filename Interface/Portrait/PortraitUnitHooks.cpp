#include "PortraitUnitHooks.h"

#include "Portrait.h"
#include "UnitClientHooks.h"

void PortraitFillUnitHooks(UNITCLIENTHOOKS* hooks) {
  // A unit's new look renews its portrait.
  hooks->portraitMarkDirty = [](uint64_t guid) { PortraitMarkDirty(&guid); };
}
