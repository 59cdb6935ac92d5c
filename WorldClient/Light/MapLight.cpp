/*
 * Keeps map lights in an object heap and ties them to what they light through link objects.
 * Updating a point light on an active map drops its old links, derives box and sphere from the
 * record, then links it to building groups and map chunks, whose light choices are marked stale. A
 * directional light instead gets one link without a container, in a list of its own. The heap has
 * to exist before the first light is created.
 */
#include "MapLight.h"

#include <new>

#include "Base/Activity.h"
#include "DayNight.h"
#include "Gx/GxApi/GxApi.h"
#include "Gx/GxuLight.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapGrid.h"
#include "MapLightLink.h"
#include "MapState.h"
#include "ObjectAlloc.h"

namespace {

// A point light without fading still reaches this far.
const float kUnfadedRadius = 5.0f;

uint32_t s_lightHeap = 0;

// Directional lights, through links whose container is null.
CMapBaseObjChildList s_directionalLights;

// Rounds the record size up to a multiple of the strictest fundamental alignment: with an
// alignment of 16, a size of 100 gives (100 + 15) / 16 * 16 = 112.
uint32_t HeapObjectSize() {
  const size_t align = alignof(std::max_align_t);
  return static_cast<uint32_t>((sizeof(CMapLight) + align - 1) / align * align);
}

void UpdateBounds(CMapLight* light) {
  float radius = light->m_outerRadius;
  // Without falloff the stored outer radius is overwritten too, not just ignored. Such a light at
  // (10, 20, 30) gets the box (5, 15, 25) to (15, 25, 35).
  if (light->m_falloffScale == 0.0f) {
    radius = kUnfadedRadius;
    light->m_outerRadius = kUnfadedRadius;
  }
  const NQuorrel::C3Vector& p = light->m_light.m_position;
  light->m_position = p;
  light->m_bounds.min = NQuorrel::C3Vector(p.x - radius, p.y - radius, p.z - radius);
  light->m_bounds.max = NQuorrel::C3Vector(p.x + radius, p.y + radius, p.z + radius);
  light->m_sphereCenter = p;
  light->m_sphereRadius = radius;
}

int32_t ClampChunkIndex(int32_t index) {
  if (index < 0) return 0;
  return index >= MAP_CHUNKS_PER_SIDE ? MAP_CHUNKS_PER_SIDE - 1 : index;
}

// Every existing chunk of the rectangle the box covers. A box leaving the map
// square is linked to the chunks inside it only; one wholly outside to none.
void LinkToChunks(CMapLight* light) {
  const NQuorrel::CAaBox& box = light->m_bounds;
  // Chunk x comes from world y and chunk y from world x, and an index falls as its coordinate
  // grows, so the box's maximum gives the low index.
  int32_t minx = MapChunkIndexFromWorld(box.max.y);
  int32_t maxx = MapChunkIndexFromWorld(box.min.y);
  int32_t miny = MapChunkIndexFromWorld(box.max.x);
  int32_t maxy = MapChunkIndexFromWorld(box.min.x);
  // Has to come before the clamping, which would pull a box wholly off the map onto the edge
  // chunks: -3 to -1 returns here, -3 to 2 becomes 0 to 2.
  if (maxx < 0 || maxy < 0 || minx >= MAP_CHUNKS_PER_SIDE || miny >= MAP_CHUNKS_PER_SIDE) return;
  minx = ClampChunkIndex(minx);
  maxx = ClampChunkIndex(maxx);
  miny = ClampChunkIndex(miny);
  maxy = ClampChunkIndex(maxy);
  for (int32_t gy = miny; gy <= maxy; ++gy) {
    for (int32_t gx = minx; gx <= maxx; ++gx) {
      const CMapArea* area =
          CMapState::s_areaTable[(gy / MAP_CHUNKS_PER_AREA_SIDE) * MAP_AREAS_PER_SIDE + gx / MAP_CHUNKS_PER_AREA_SIDE];
      if (!area) continue;
      CMapChunk* chunk = area->m_chunkTable[(gy % MAP_CHUNKS_PER_AREA_SIDE) * MAP_CHUNKS_PER_AREA_SIDE +
                                            gx % MAP_CHUNKS_PER_AREA_SIDE];
      if (!chunk) continue;
      // No search for an existing link is needed: the update freed the old ones, and the loops
      // visit a chunk once.
      CMapBaseObjLink* link = CMapState::AllocBaseObjLink(light);
      link->m_ref = chunk;
      chunk->m_lightLinkList.LinkNode(link, BTPL_LINK_BEFORE);
      chunk->InvalidateLights();
    }
  }
}

void FreeParentLinks(CMapLight* light, bool invalidate) {
  while (CMapBaseObjLink* link = light->m_parentLinkList.Head()) {
    if (invalidate) MapLightInvalidateContainer(link->m_ref);
    CMapState::FreeBaseObjLink(link);
  }
}

}  // namespace

CMapLight* MapLightCreate(uint8_t a, uint8_t b) {
  uint32_t handle = 0;
  if (!ObjectHeapAlloc(s_lightHeap, &handle)) return nullptr;
  void* memory = ObjectHeapGetPtr(s_lightHeap, handle);
  if (!memory) return nullptr;
  CMapLight* light = new (memory) CMapLight();
  GxLightInit(&light->m_light);
  light->m_memHandle = handle;
  light->m_a = a;
  light->m_b = b;
  CMapState::s_lightList.LinkNode(light, BTPL_LINK_BEFORE);
  return light;
}

void MapLightDestroy(CMapLight* light) {
  if (!light) return;
  FreeParentLinks(light, true);
  // Copied out first, because the destructor ends the life of the record that holds it.
  const uint32_t handle = light->m_memHandle;
  light->~CMapLight();
  ObjectHeapFree(s_lightHeap, handle);
}

void MapLightUpdate(CMapLight* light) {
  if (!light->m_parentLinkList.Head() && !light->m_light.m_isPoint) {
    CMapBaseObjLink* link = CMapState::AllocBaseObjLink(light);
    s_directionalLights.LinkNode(link, BTPL_LINK_BEFORE);
  }
  if (!CMapState::s_bActive || !light->m_light.m_isPoint) return;
  ActivityPush(ACTIVITY_LIGHTING);
  // The containers left behind keep their caches; the ones linked below mark theirs.
  FreeParentLinks(light, false);
  // Both linking steps below read the box set here.
  UpdateBounds(light);
  MapLightLinkToMapObjGroups(light);
  LinkToChunks(light);
  ActivityPop(ACTIVITY_LIGHTING);
}

void MapLightInitialize() {
  s_lightHeap = ObjectHeapCreate(HeapObjectSize(), 128, "WLIGHT");
  MapLightInstallHooks();
}

void MapLightShutdown() { GxuLightSetHooks(g_gxuLightDefaultProcs); }

const CMapBaseObjChildList& MapLightDirectionalList() { return s_directionalLights; }

void MapLightUpdateGlobal(const DNState& state) {
  CMapLight* global = CMapState::s_globalLight;
  if (!global) return;
  global->m_light.m_position = state.lightDir;
  global->m_light.m_ambColor = state.ambientColor;
  global->m_light.m_dirColor = state.directColor;
  global->m_light.m_specColor = state.light.trackColors[9];
  global->m_light.m_specIntensity = 1.0f;
}
