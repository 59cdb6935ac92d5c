// A link-time double of what the minimap asks of the world and the texture manager
// (Minimap.h): a test linking MinimapDouble has those questions answered by the
// functions it sets (the linker wraps them). A null entry, and every entry while none
// are set, is the program's own answer.
#pragma once

#include <cstdint>

#include "Minimap.h"

struct MINIMAPDOUBLE {
  int32_t (*isInMapObject)(CMapEntity* entity);
  bool (*getMapObjIds)(CMapEntity* entity, int32_t* mapObjId, uint32_t* nameHash, int32_t* groupIndex);
  bool (*getMapObjMatrices)(CMapEntity* entity, NQuorrel::C44Matrix* world, NQuorrel::C44Matrix* inverse);
  bool (*getMapObjFileName)(CMapEntity* entity, const char** name);
  bool (*getMinimapQuads)(CMapEntity* entity, const NQuorrel::CAaBox& box, MAPOBJMINIMAPQUAD* quads, uint32_t capacity,
                          uint32_t* count);
  HTEXTURE (*textureCreate)(const char* name);
  void (*textureRelease)(HTEXTURE texture);
  bool (*textureReady)(HTEXTURE texture);
};
// Copies the table; null puts the world's and the texture manager's answers back.
void MinimapDoubleSet(const MINIMAPDOUBLE* calls);
