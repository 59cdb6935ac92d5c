// Linking point lights into the exterior group placements of buildings, and the
// stale-light marks of the containers a light joins or leaves.
#include "MapLightLink.h"
#include "MapChunk.h"
#include "MapLight.h"

void MapLightLinkToMapObjGroups(CMapLight*) {}

void MapLightInvalidateContainer(void* container) {
  if (!container) return;
  CMapBaseObj* obj = static_cast<CMapBaseObj*>(container);
  if (obj->m_type & MAPOBJ_TYPE_CHUNK) static_cast<CMapChunk*>(obj)->InvalidateLights();
}
