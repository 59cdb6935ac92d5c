// The world's own answers about an object's world entity (ObjectPresentation.h).
#include "MapEntity.h"
#include "ObjectPresentation.h"
#include "World.h"

// Without an entity the answer is false and neither output is written.
bool ObjectEntityLiquid(void* entity, int32_t* liquidType, float* level) {
  if (!entity) return false;
  int32_t flag;
  NQuorrel::C3Vector surface;
  return CWorld::GetEntityLiquid(static_cast<CMapEntity*>(entity), liquidType, level, &surface, &flag);
}

// A null entity ends the && before the world is asked.
bool ObjectEntityGroundType(void* entity, int32_t* groundType) {
  return entity && CWorld::GetEntityGroundType(static_cast<CMapEntity*>(entity), groundType);
}

// No entity counts as outside, so here the default is true.
bool ObjectEntityOutsideFlaggedGroup(void* entity) {
  return !entity || CWorld::IsEntityOutsideFlaggedGroup(static_cast<CMapEntity*>(entity)) != 0;
}
