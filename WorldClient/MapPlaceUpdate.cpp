// The per-frame placement passes (doodads whose models arrived, map objects near the
// camera, entities outside buildings), placing the world's objects again and linking
// a doodad placement to what it stands in.
#include <cmath>

#include "Map.h"
#include "MapArea.h"
#include "MapChunk.h"
#include "MapEntity.h"
#include "MapGeometry.h"
#include "MapGrid.h"
#include "MapLight.h"
#include "MapLightLink.h"
#include "MapObj.h"
#include "MapPlace.h"
#include "MapPlaceShared.h"
#include "MapStream.h"
#include "Model/Render/ModelBounds.h"
#include "Model/Render/ModelRender.h"
#include "SErr.h"
#include "World.h"
#include "WorldScene.h"
#include "WorldSceneView.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;

// The macro expands to a bare if, so an else written after a use would bind to it; __LINE__ gives
// the line of the use, not of this definition.
#define UPDATE_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "MapUpdate", __LINE__, text, 0, 1)

namespace {

// A group the camera is near stays loaded this long after it leaves.
const float kGroupKeepAlive = 30.0f;

// The comparisons are inclusive, so boxes that only touch still meet, and so does a box shrunk to
// one point by SetPointBounds when that point lies in or on the other.
bool BoxesMeet(const CAaBox& a, const CAaBox& b) {
  return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y && a.min.z <= b.max.z &&
         a.max.z >= b.min.z;
}

void SetPointBounds(CMapBaseObj* object) {
  object->m_bounds = CAaBox(object->m_position, object->m_position);
  object->m_sphereCenter = object->m_position;
  object->m_sphereRadius = 0.0f;
}

// Links the placement to the terrain chunks its bounds overlap; whether the terrain
// lies under it (t its fraction).
bool LinkDoodadDefToChunks(CMapDoodadDef* def, float* t) {
  // With a global map object no chunk is linked and t keeps the caller's value.
  if (CMap::s_bGlobalMapObj) return false;
  // Off the map there is nothing to stand on.
  int32_t gx0 = MapChunkIndexFromWorld(def->m_bounds.max.y);
  // Chunk indices rise as world coordinates fall, and world Y gives the column, so the box's
  // largest Y yields the first column and its smallest Y the last.
  int32_t gx1 = MapChunkIndexFromWorld(def->m_bounds.min.y);
  int32_t gy0 = MapChunkIndexFromWorld(def->m_bounds.max.x);
  int32_t gy1 = MapChunkIndexFromWorld(def->m_bounds.min.x);
  if (gx1 < 0 || gy1 < 0 || gx0 >= MAP_CHUNKS_PER_SIDE || gy0 >= MAP_CHUNKS_PER_SIDE) return false;
  // Only a box wholly off the map was turned away above; one that straddles the edge is cut to the
  // valid indices, which keeps the table lookups below in range.
  if (gx0 < 0) gx0 = 0;
  if (gy0 < 0) gy0 = 0;
  if (gx1 >= MAP_CHUNKS_PER_SIDE) gx1 = MAP_CHUNKS_PER_SIDE - 1;
  if (gy1 >= MAP_CHUNKS_PER_SIDE) gy1 = MAP_CHUNKS_PER_SIDE - 1;
  for (int32_t gy = gy0; gy <= gy1; ++gy) {
    for (int32_t gx = gx0; gx <= gx1; ++gx) {
      // The high bits choose the area and the low four bits the chunk in it: gx 37, gy 18 gives
      // area column 2, row 1, then chunk column 5, row 2.
      CMapArea* area = CMap::s_areaTable[(gy >> 4) * MAP_AREAS_PER_SIDE + (gx >> 4)];
      if (!area) continue;
      CMapChunk* chunk = area->m_chunkTable[(gy & 15) * MAP_CHUNKS_PER_AREA_SIDE + (gx & 15)];
      // A chunk whose lowest point is above the doodad's top cannot hold it, so it gets no link.
      if (!chunk || chunk->m_bounds.min.z > def->m_bounds.max.z) continue;
      CMapBaseObjLink* link = CMap::AllocBaseObjLink(def);
      link->m_ref = chunk;
      chunk->m_doodadDefLinkList.LinkNode(link, BTPL_LINK_BEFORE);
    }
  }
  // The segment is 1000 units long and starts 1.5 above the position, so ground exactly at the
  // position gives t = 0.0015 and ground 10 units lower gives 0.0115.
  C3Vector start = def->m_position + C3Vector(0.0f, 0.0f, 1.5f);
  C3Vector end = def->m_position - C3Vector(0.0f, 0.0f, 998.5f);
  return CMap::IntersectTerrainSegment(start, end, t, 0x100u, nullptr);
}

// Brings in the groups near the camera and fills each with its lights and doodads once its data is
// there. A group still loading is passed over and tried again on the next pass.
void UpdateGroups(CMapObjDef* def, CMapObj* mapObj) {
  for (CMapObjDefGroup* defGroup = def->m_groupLinkList.Head(); defGroup;
       defGroup = def->m_groupLinkList.Next(defGroup)) {
    const uint32_t index = static_cast<uint32_t>(defGroup->m_groupIndex);
    CMapObjGroup* group = mapObj->GetGroup(index, true);
    UPDATE_CHECK(group, "mapObjGroup");
    if (!BoxesMeet(defGroup->m_bounds, CWorld::s_mapObjQueryBox)) continue;
    // Set on every pass while the box meets the query box, before the load test, so a group still
    // being read has its time renewed too.
    group->m_unloadTimer = kGroupKeepAlive;
    if (!group->m_loaded) {
      mapObj->RequestGroup(index);
      // Blocks only for a group that also reaches the doodad query box; one farther off may finish
      // its read in the background. The load state is therefore tested again below.
      if (group->m_asyncObject && BoxesMeet(defGroup->m_bounds, CWorld::s_doodadQueryBox)) mapObj->WaitLoadGroup(index);
    }
    if (!group->m_loaded) continue;
    // Lights and doodads have separate flags, so a group that already has one still gets the
    // other, and neither is added twice once its flag is set.
    if (!(defGroup->m_flags & MAPOBJDEFGROUP_FLAG_LIGHTS)) AddMapObjGroupLights(mapObj, group, def, defGroup);
    if (!(defGroup->m_flags & MAPOBJDEFGROUP_FLAG_DOODADS)) AddMapObjGroupDoodads(mapObj, group, def, defGroup);
  }
}

}  // namespace

void UpdateDoodadDefs() {
  CMapDoodadDef* def = g_doodadDefUpdateList.Head();
  while (def) {
    // Taken before the placement can be unlinked below, since Unlink would lose the way to the
    // next one.
    CMapDoodadDef* next = g_doodadDefUpdateList.Next(def);
    // Only a model still loading holds a placement back, and it stays on the list for a later
    // pass; a placement with no model goes straight on.
    if (def->m_model && !ModelIsLoaded(def->m_model, 1)) {
      def = next;
      continue;
    }
    UpdateDoodadDefBounds(def);
    if (!(def->m_flags & MAPOBJ_FLAG_GROUP_LIT) && CMap::IsInTerrainShadow(def->m_position)) def->m_shadowFactor = 0.5f;
    // Raises the top of each chunk holding the doodad to the doodad's own: a chunk topping out at
    // 40 with a doodad reaching 55 becomes 55. This needs the bounds computed above, and the top
    // is never lowered here.
    for (CMapBaseObjLink* link = def->m_parentLinkList.Head(); link; link = def->m_parentLinkList.Next(link)) {
      auto* container = static_cast<CMapBaseObj*>(link->m_ref);
      if (!container || !(container->m_type & MAPOBJ_TYPE_CHUNK)) continue;
      if (container->m_bounds.max.z < def->m_bounds.max.z) container->m_bounds.max.z = def->m_bounds.max.z;
    }
    def->m_flags |= MAPOBJ_FLAG_COMPLETE | MAPOBJ_FLAG_RELIGHT;
    def->m_updateLink.Unlink();
    def = next;
  }
}

void UpdateMapObjDefs(int32_t update) {
  for (CMapBaseObj* o = CMap::s_mapObjDefHash.Head(); o; o = CMap::s_mapObjDefHash.Next(o)) {
    auto* def = static_cast<CMapObjDef*>(o);
    CMapObj* mapObj = def->m_mapObj;
    UPDATE_CHECK(mapObj, "mapObj");
    if (BoxesMeet(def->m_bounds, CWorld::s_mapObjQueryBox)) {
      // A building near the camera is waited for, so the completion test on the next line can
      // usually pass in this same frame.
      if (!mapObj->m_loaded && mapObj->m_asyncObject) mapObj->WaitLoad();
      if (mapObj->m_loaded && !(def->m_flags & MAPOBJ_FLAG_COMPLETE)) FinishMapObjDef(def, mapObj);
    }
    // Runs whatever the value of update, so groups keep loading on passes that add nothing to the
    // scene.
    UpdateGroups(def, mapObj);
    if (update && (def->m_flags & MAPOBJ_FLAG_COMPLETE) && BoxesMeet(def->m_bounds, g_worldSceneView.viewBox))
      WorldSceneAddMapObjDef(def);
  }
}

// A pass without update leaves the location bits as they are.
void UpdateEntities(int32_t update) {
  if (!update) return;
  for (CMapBaseObj* o = CMap::s_entityList.Head(); o; o = CMap::s_entityList.Next(o)) {
    auto* entity = static_cast<CMapEntity*>(o);
    entity->m_location &= uint8_t(~0x2u);
    if (!(entity->m_location & STATICENTITY_LOC_INSIDE)) WorldSceneAddEntity(entity);
  }
}

// Old links go first, so a doodad placed again does not stay listed where it stood before.
// Map-object groups are tried before the terrain, which is asked only if they do not take it.
// Chunk links made on the way remain even when the result is false.
bool MapDoodadDefLinkToMap(CMapDoodadDef* def) {
  while (CMapBaseObjLink* link = def->m_parentLinkList.Head()) CMap::FreeBaseObjLink(link);
  float t = 1.0f;
  CMapObjDef* mapObjDef = nullptr;
  CMapObjDefGroup* defGroup = nullptr;
  bool found = def->LinkToMapObjGroups(&t, &mapObjDef, &defGroup);
  if (!found) found = LinkDoodadDefToChunks(def, &t);
  def->m_lightFactor = 1.0f;
  def->m_flags |= MAPOBJ_FLAG_OUTDOOR_LIT;
  return found;
}

void PlaceDoodadDef(CMapDoodadDef* def, const C3Vector& position, float angle) {
  UPDATE_CHECK(def, "doodadDef");
  def->m_position = position;
  def->m_scale = 1.0f;
  def->m_mat = MapPlaceFacingTransform(position, angle);
  // Assigned rather than or-ed: earlier flags, COMPLETE among them, are dropped and must be earned
  // again below.
  def->m_flags = MAPOBJ_FLAG_RELIGHT;
  if (def->m_model && ModelIsLoaded(def->m_model, 1)) {
    UpdateDoodadDefBounds(def);
    def->m_flags |= MAPOBJ_FLAG_COMPLETE;
  } else {
    SetPointBounds(def);
  }
  // Must follow the bounds, because the chunks to link are chosen from them; with point bounds
  // that is at most the one chunk under the position.
  MapDoodadDefLinkToMap(def);
}

void PlaceMapObjDef(CMapObjDef* def, const C3Vector& position, float angle) {
  UPDATE_CHECK(def, "mapObjDef");
  def->m_position = position;
  def->m_mat = MapPlaceFacingTransform(position, angle);
  def->m_invMat = def->m_mat.AffineInverse();
  CMapObj* mapObj = def->m_mapObj;
  UPDATE_CHECK(mapObj, "mapObj");
  // The matrices are already set here, but the remaining bounds, lights and doodads need data that
  // only a loaded map object has.
  if (!mapObj->m_loaded) {
    SetPointBounds(def);
    return;
  }
  float radius = 0.0f;
  mapObj->GetBoundingSphere(&def->m_sphereCenter, &radius);
  // Only the centre goes through the matrix; the radius is carried over as it is, which holds as
  // long as the matrix does not scale.
  def->m_sphereCenter = def->m_sphereCenter * def->m_mat;
  def->m_sphereRadius = radius;
  TransformBoundingBox(def->m_mat, mapObj->GetBoundingBox(), &def->m_bounds);
  for (CMapObjDefGroup* defGroup = def->m_groupLinkList.Head(); defGroup;
       defGroup = def->m_groupLinkList.Next(defGroup)) {
    const uint32_t index = static_cast<uint32_t>(defGroup->m_groupIndex);
    CMapObjGroup* group = mapObj->GetGroup(index);
    if (!group) continue;
    for (uint32_t r = 0; r < group->m_lightRefCount; ++r) {
      const uint32_t light = group->m_lightRefList[r].value;
      // The index comes from the group's data, so it must fit both the placement's lights and the
      // map object's list, and the slot must hold a light.
      if (light >= def->m_lights.Count() || light >= mapObj->m_lightCount || !def->m_lights[light]) continue;
      const MOVEC3& p = mapObj->m_lightList[light].position;
      CMapLight* mapLight = def->m_lights[light];
      // Computed from the map object's own light position, not from the last world position, so
      // repeated moves do not add up errors.
      mapLight->m_position = C3Vector(p.x, p.y, p.z) * def->m_mat;
      mapLight->m_light.m_position = mapLight->m_position;
      // An exterior group's light follows to the chunks it now reaches; the update
      // drops its old links, so the group listing it takes it back.
      if (!(defGroup->m_flags & MAPOBJDEFGROUP_FLAG_INTERIOR)) {
        MapLightUpdate(mapLight);
        MapLightLinkToGroup(mapLight, defGroup);
      }
    }
    mapObj->GetGroupBoundingSphere(index, &defGroup->m_sphereCenter, &radius);
    defGroup->m_sphereCenter = defGroup->m_sphereCenter * def->m_mat;
    defGroup->m_sphereRadius = radius;
    TransformBoundingBox(def->m_mat, mapObj->GetGroupBoundingBox(index), &defGroup->m_bounds);
    defGroup->UpdateDoodads(def->m_mat);
  }
}

void SnapPlacementToCellGrid(CMapBaseObj* placement, C3Vector* position, float angle) {
  C44Matrix m;
  m.Rotate(angle, C3Vector(0.0f, 0.0f, 1.0f), true);
  CAaBox box;
  if (placement->m_type & MAPOBJ_TYPE_MAPOBJDEF) {
    CMapObj* mapObj = static_cast<CMapObjDef*>(placement)->m_mapObj;
    if (mapObj) box = mapObj->GetBoundingBox();
  } else {
    HMODEL model = static_cast<CMapDoodadDef*>(placement)->m_model;
    if (model) ModelGetBoundingBox(model, &box);
  }
  const C3Vector middle = (box.min + box.max) * 0.5f;
  // Centring makes the box symmetric, so after turning, its max corner is the half size. A box
  // from (2, 0) to (10, 4) becomes ±4 by ±2, and a quarter turn gives a max of (2, 4).
  CAaBox centred(box.min - middle, box.max - middle);
  CAaBox rotated;
  TransformBoundingBox(m, centred, &rotated);
  auto snap = [](float p, float corner) {
    const float a = p + corner;
    const float cells = static_cast<float>((a + MAP_CELL_EDGE) * 0.24f);
    // Taking off a half before rounding leaves the whole part: 3.4 gives 2.9, then 3. The returned
    // position puts the box's far side exactly on cell line n.
    const float n = std::nearbyint(cells - 0.5f);
    return p - (a - n * MAP_CELL_EDGE);
  };
  // X and Y are snapped separately, with the position taken as the middle of the box; Z is left
  // alone.
  position->x = snap(position->x, rotated.max.x);
  position->y = snap(position->y, rotated.max.y);
}
