// A link-time double of what the minimap's party blips ask of the object mirror and
// the name cache (MinimapParty.h): a test linking MinimapPartyDouble has those
// questions answered by the functions it sets (the linker wraps them). A null entry,
// and every entry while none are set, is the program's own answer.
#pragma once

#include <cstdint>

#include "MinimapParty.h"

struct MINIMAPPARTYDOUBLE {
  bool (*hasActivePlayer)();
  uint64_t (*getPetGUID)();
  bool (*getObjectPosition)(uint64_t guid, NQuorrel::C3Vector* position);
  const char* (*getName)(uint64_t guid, bool pet);
  int32_t (*getCurrentMapId)();
};
// Copies the table; null puts the object mirror's answers back.
void MinimapPartyDoubleSet(const MINIMAPPARTYDOUBLE* calls);
