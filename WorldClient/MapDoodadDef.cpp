// Doodad placements: their transforms after the parent moved, and linking a placement
// to the building groups or terrain chunks it stands in.
#include "MapDoodadDef.h"

#include "AreaListHooks.h"
#include "Map.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapGeometry.h"
#include "MapGrid.h"
#include "MapPlaceInternal.h"
#include "Model/Render/ModelBounds.h"
#include "Model/Render/ModelCollision.h"
#include "SErr.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;

#define DOODADDEF_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "MapDoodadDef", __LINE__, text, 0, 1)

// The map's list of placements waiting for a transform, defined beside its element type.
CMapDoodadDefUpdateList CMap::s_doodadDefUpdateList;

CMapDoodadDef::CMapDoodadDef() { m_type |= MAPOBJ_TYPE_DOODADDEF; }

// The reference count must already be zero. Unlinking the update link and forgetting the key leave
// neither the waiting list nor the placement code with a pointer to a dead object.
CMapDoodadDef::~CMapDoodadDef() {
  DOODADDEF_CHECK(m_refCount == 0, "refCount==0");
  m_updateLink.Unlink();
  MapPlaceForgetKey(this);
}

// Without a model the call changes nothing, and the old matrix, position and bounds stay.
void CMapDoodadDef::SetTransform(const C44Matrix& parentMatrix) {
  if (!m_model) return;
  m_flags |= MAPOBJ_FLAG_RELIGHT;
  // Vectors multiply from the left, so the local matrix comes first and the product's translation
  // lies in d0..d2.
  m_mat = m_localMat * parentMatrix;
  m_position = C3Vector(m_mat.d0, m_mat.d1, m_mat.d2);
  // Its looping sound goes where it goes.
  if (m_soundEmitter && WorldSoundHooks().SoundDoodadMoveEmitter)
    WorldSoundHooks().SoundDoodadMoveEmitter(m_soundEmitter, m_position);
  MapPlaceDoodadBoundsFromModel(this);
}

// Drops the old parents, then tries building groups first; terrain chunks are linked only when no
// group took the placement.
bool CMapDoodadDef::LinkToMap() {
  while (CMapBaseObjLink* link = m_parentLinkList.Head()) CMap::FreeBaseObjLink(link);
  float t = 1.0f;
  CMapObjDef* def = nullptr;
  CMapObjDefGroup* defGroup = nullptr;
  bool found = LinkToMapObjGroups(&t, &def, &defGroup);
  if (!found) found = LinkToChunks(&t);
  m_lightFactor = 1.0f;
  m_flags |= MAPOBJ_FLAG_OUTDOOR_LIT;
  return found;
}

bool CMapDoodadDef::LinkToChunks(float* t) {
  if (CMap::s_bGlobalMapObj) return false;
  // Off the map there is nothing to stand on.
  int32_t gx0 = MapChunkIndexFromWorld(m_bounds.max.y);
  int32_t gx1 = MapChunkIndexFromWorld(m_bounds.min.y);
  int32_t gy0 = MapChunkIndexFromWorld(m_bounds.max.x);
  int32_t gy1 = MapChunkIndexFromWorld(m_bounds.min.x);
  if (gx1 < 0 || gy1 < 0 || gx0 >= MAP_CHUNKS_PER_SIDE || gy0 >= MAP_CHUNKS_PER_SIDE) return false;
  if (gx0 < 0) gx0 = 0;
  if (gy0 < 0) gy0 = 0;
  if (gx1 >= MAP_CHUNKS_PER_SIDE) gx1 = MAP_CHUNKS_PER_SIDE - 1;
  if (gy1 >= MAP_CHUNKS_PER_SIDE) gy1 = MAP_CHUNKS_PER_SIDE - 1;
  for (int32_t gy = gy0; gy <= gy1; ++gy) {
    for (int32_t gx = gx0; gx <= gx1; ++gx) {
      // An area is 16 chunks wide: gx 37 is chunk 5 of area 2.
      CMapArea* area = CMap::s_areaTable[(gy >> 4) * MAP_AREAS_PER_SIDE + (gx >> 4)];
      if (!area) continue;
      CMapChunk* chunk = area->m_chunkTable[(gy & 15) * MAP_CHUNKS_PER_AREA_SIDE + (gx & 15)];
      if (!chunk || chunk->m_bounds.min.z > m_bounds.max.z) continue;
      CMapBaseObjLink* link = CMap::AllocBaseObjLink(this);
      link->m_ref = chunk;
      chunk->m_doodadDefLinkList.LinkNode(link, BTPL_LINK_BEFORE);
    }
  }
  // The probe is 1000 units long, from 1.5 above the position to 998.5 below. The result tells
  // whether terrain was hit, so chunks may be linked even when it is false.
  C3Vector start = m_position + C3Vector(0.0f, 0.0f, 1.5f);
  C3Vector end = m_position - C3Vector(0.0f, 0.0f, 998.5f);
  return CMap::IntersectTerrainSegment(start, end, t, 0x100u, nullptr);
}
