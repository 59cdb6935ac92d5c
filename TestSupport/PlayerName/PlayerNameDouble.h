// A link-time double of what the names over units ask of units, their models, the
// world frame and the clock (PlayerName.h): a test linking PlayerNameDouble has
// those questions answered by the functions it sets (the linker wraps them). A null
// entry, and every entry while none are set, is the program's own answer.
#pragma once

#include <cstdint>

#include "PlayerName.h"

struct PLAYERNAMEDOUBLE {
  HMODEL (*getModel)(CGUnit_C* unit);
  uint32_t (*getMountDisplayId)(CGUnit_C* unit);
  bool (*getAttachmentPosition)(HMODEL model, uint32_t attachment, NQuorrel::C3Vector* position);
  void (*addCustomGeoset)(HMODEL model, const NQuorrel::C3Vector* position, void* record, uint32_t* geosetId);
  void (*setCustomGeosetPosition)(HMODEL model, uint32_t geosetId, const NQuorrel::C3Vector* position);
  void (*removeCustomGeoset)(HMODEL model, uint32_t geosetId);
  void (*releaseModel)(HMODEL model);
  bool (*isSelectableFor)(CGUnit_C* unit, uint32_t mode);
  void (*setNameShown)(CGUnit_C* unit, bool shown);
  bool (*getNameColor)(CGUnit_C* unit, uint32_t* argb);
  uint32_t (*formatNameText)(CGUnit_C* unit, uint32_t playerMask, uint32_t unitMask, char* buffer, uint32_t size);
  const NQuorrel::C44Matrix* (*getViewMatrix)();
  uint32_t (*getTickCount)();
  uintptr_t (*getCreateFlag)();
};
// Copies the table; null puts the object mirror's, the models' and the world frame's answers back.
void PlayerNameDoubleSet(const PLAYERNAMEDOUBLE* calls);
