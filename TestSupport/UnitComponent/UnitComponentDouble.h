// A unit's character component (UnitComponent.h) for a test: a test that links this
// library has the unit code's calls of the component's dressing pass through it (the
// linker wraps them); each entry of the test's table answers in place of the
// component, and a null entry (or no table) leaves the call to the component itself.
#pragma once

#include "UnitComponent.h"

struct UNITCOMPONENTDOUBLE {
  bool (*finishTextures)(uint64_t guid);
  void (*setHandItem)(uint64_t guid, uint32_t componentSlot, const ItemDisplayInfoRec* item, uint32_t sheathType,
                      bool sheathed, bool shield);
  void (*setItemDisplay)(uint64_t guid, uint32_t index, uint32_t displayId);
  void (*showQuiver)(uint64_t guid, uint32_t displayId);
};

// Installs a test's table (copied); null removes it.
void UnitComponentDoubleInstall(const UNITCOMPONENTDOUBLE* table);
