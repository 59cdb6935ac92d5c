#include "OverlaysUnitHooks.h"

#include "PlayerName.h"
#include "UnitClientHooks.h"

void OverlaysFillUnitHooks(UNITCLIENTHOOKS* hooks) {
  // A unit's floating name follows its name point as it mounts and dismounts.
  hooks->nameRecordSetAnchor = [](void* record, HMODEL model, uint32_t attachment) {
    PlayerNameSetAnchor(static_cast<HPLAYERNAME>(record), model, attachment);
  };
}
