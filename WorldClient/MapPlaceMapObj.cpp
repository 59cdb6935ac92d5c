// Map-object placements: made from tile and world-table records or by name, completed
// once their map object has loaded (bounds, light slots, one group placement per
// group), and given their groups' doodads and lights when the group files arrive.
#include <cstring>

#include "Map.h"
#include "MapGeometry.h"
#include "MapLight.h"
#include "MapLightLink.h"
#include "MapMemInternal.h"
#include "MapObj.h"
#include "MapPlace.h"
#include "MapPlaceShared.h"
#include "MapPool.h"
#include "SErr.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;
using NQuorrel::CImVector;

#define PLACE_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "MapPlace", __LINE__, text, 0, 1)

namespace {

// The caller must have ruled out a placement with this id, and still has to fill in transforms,
// bounds and map object.
CMapObjDef* NewMapObjDef(uint32_t uniqueId) {
  CMapObjDef* def = PoolAlloc<CMapObjDef>(g_mapPools.mapObjDef);
  PLACE_CHECK(def, "mapObjDef");
  def->m_uniqueId = uniqueId;
  MapPlaceEnterKey(def, uniqueId, 0);
  CMap::s_mapObjDefHash.LinkNode(def, BTPL_LINK_BEFORE);
  return def;
}

// Takes the low byte first: 0xFF804020 is passed on as 0x20, 0x40, 0x80, 0xFF.
CImVector ColorFromWord(uint32_t argb) {
  return CImVector(uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24));
}

// The doodad's name in the map object's MODN, null when the offset or its end lies
// past the names.
const char* DoodadName(const CMapObj* mapObj, const MODOODADDEF& record) {
  // An offset equal to the size is refused too, so the search below has at least one byte. With 10
  // bytes of names and offset 7, the terminator must lie in the last 3.
  if (!mapObj->m_doodadNameList || record.nameOffset >= mapObj->m_doodadNameSize) return nullptr;
  const char* name = mapObj->m_doodadNameList + record.nameOffset;
  return memchr(name, 0, mapObj->m_doodadNameSize - record.nameOffset) ? name : nullptr;
}

}  // namespace

CMapObjDef* CreateMapObjDefFromName(const char* fileName, const C3Vector* position, float facing, int32_t waitForLoad) {
  PLACE_CHECK(fileName, "fileName");
  uint32_t uniqueId = static_cast<uint32_t>(CMap::s_nextLocalUniqueId--);
  PLACE_CHECK(!FindMapObjDef(uniqueId), "mapObjDef == __null");
  CMapObjDef* def = NewMapObjDef(uniqueId);
  def->m_type |= MAPOBJ_TYPE_GAMEOBJECT;
  def->m_mapObj = CMapObj::Create(fileName);
  PLACE_CHECK(def->m_mapObj, "mapObj");
  // Waits only while a load is pending; without an async object there is nothing to wait on, and
  // an unloaded map object gets the point bounds below.
  if (waitForLoad && !def->m_mapObj->m_loaded && def->m_mapObj->m_asyncObject) def->m_mapObj->WaitLoad();
  def->m_position = *position;
  def->m_mat = MapPlaceFacingTransform(*position, facing);
  def->m_invMat = def->m_mat.AffineInverse();
  if (def->m_mapObj->m_loaded) {
    float radius = 0.0f;
    def->m_mapObj->GetBoundingSphere(&def->m_sphereCenter, &radius);
    def->m_sphereCenter = def->m_sphereCenter * def->m_mat;
    def->m_sphereRadius = radius;
    TransformBoundingBox(def->m_mat, def->m_mapObj->GetBoundingBox(), &def->m_bounds);
  } else {
    def->m_bounds = CAaBox(*position, *position);
    def->m_sphereCenter = *position;
    def->m_sphereRadius = 0.0f;
  }
  return def;
}

CMapObjDef* CreateMapObjDefFromFile(const char* fileName, const SMMapObjDef& record, const C3Vector* origin) {
  // A building that spans several tiles is placed once.
  if (CMapObjDef* existing = FindMapObjDef(record.uniqueId)) return existing;
  CMapObjDef* def = NewMapObjDef(record.uniqueId);
  def->m_position = MapPlaceFromFileSpace(record.pos, origin);
  def->m_nameId = record.nameId;
  def->m_doodadSet = record.doodadSet;
  def->m_nameSet = record.nameSet;
  def->m_mat = MapPlaceRecordTransform(def->m_position, record.rot);
  def->m_invMat = def->m_mat.AffineInverseScaled(1.0f);
  // The extents' corners swap as the axes turn into world space.
  const C3Vector a = MapPlaceFromFileSpace(record.extMax, origin);
  // World X and Y are 17066.666 minus a file coordinate, so the file's maximum gives their
  // minimum: 50 to 100 becomes 16966.666 to 17016.666. Z isn't negated, which is why a.z ends up
  // in the maximum corner.
  const C3Vector b = MapPlaceFromFileSpace(record.extMin, origin);
  def->m_bounds = CAaBox(C3Vector(a.x, a.y, b.z), C3Vector(b.x, b.y, a.z));
  def->m_sphereCenter = (def->m_bounds.min + def->m_bounds.max) * 0.5f;
  def->m_sphereRadius = (def->m_bounds.max - def->m_sphereCenter).Mag();
  // The load is not awaited here, so the record's extents serve as bounds until FinishMapObjDef
  // replaces them.
  def->m_mapObj = CMapObj::Create(fileName);
  return def;
}

// Run this once per placement and with a loaded map object: MAPOBJ_FLAG_COMPLETE is set but not
// tested, and a second run would null the light slots and add the groups again.
void FinishMapObjDef(CMapObjDef* def, CMapObj* mapObj) {
  PLACE_CHECK(def, "mapObjDef");
  PLACE_CHECK(mapObj, "mapObj");
  def->m_flags |= MAPOBJ_FLAG_COMPLETE;
  float radius = 0.0f;
  mapObj->GetBoundingSphere(&def->m_sphereCenter, &radius);
  def->m_sphereCenter = def->m_sphereCenter * def->m_mat;
  // The radius is taken over unscaled, which is right only while m_mat carries no scale.
  def->m_sphereRadius = radius;
  TransformBoundingBox(def->m_mat, mapObj->GetBoundingBox(), &def->m_bounds);
  // Must precede CreateMapObjDefGroups, which copies this colour into each group placement.
  def->m_ambColor = ColorFromWord(mapObj->m_ambColor);
  def->m_lights.SetCount(mapObj->m_lightCount);
  // Null marks a light not made yet; AddMapObjGroupLights fills the slot when a group first lists
  // it.
  for (uint32_t i = 0; i < def->m_lights.Count(); ++i) def->m_lights[i] = nullptr;
  CreateMapObjDefGroups(mapObj, def);
}

void CreateMapObjDefGroups(CMapObj* mapObj, CMapObjDef* def) {
  PLACE_CHECK(mapObj, "mapObj");
  PLACE_CHECK(def, "mapObjDef");
  for (uint32_t i = 0; i < mapObj->m_groupCount; ++i) {
    const CAaBox box = mapObj->GetGroupBoundingBox(i);
    // A group without extent has nothing to place, draw or hit.
    if (box.min.x == box.max.x && box.min.y == box.max.y && box.min.z == box.max.z) continue;
    CMapObjDefGroup* group = PoolAlloc<CMapObjDefGroup>(g_mapPools.mapObjDefGroup);
    CMap::s_mapObjDefGroupList.LinkNode(group, BTPL_LINK_BEFORE);
    group->m_parent = def;
    def->m_groupLinkList.LinkNode(group, BTPL_LINK_BEFORE);
    float radius = 0.0f;
    mapObj->GetGroupBoundingSphere(i, &group->m_sphereCenter, &radius);
    group->m_sphereCenter = group->m_sphereCenter * def->m_mat;
    group->m_sphereRadius = radius;
    TransformBoundingBox(def->m_mat, box, &group->m_bounds);
    // Skipped groups leave gaps: if group 1 has no extent, the list holds indices 0 and 2, so a
    // group must be found by m_groupIndex and not by its place in the list.
    group->m_groupIndex = static_cast<int32_t>(i);
    group->m_ambColor = def->m_ambColor;
    // Either bit of 0x48 makes the group exterior. The assignment also starts the DOODADS and
    // LIGHTS bits clear.
    group->m_flags = (mapObj->GetGroupFlags(i) & 0x48u) ? MAPOBJDEFGROUP_FLAG_EXTERIOR : MAPOBJDEFGROUP_FLAG_INTERIOR;
  }
}

void AddMapObjGroupDoodads(CMapObj* mapObj, CMapObjGroup* group, CMapObjDef* def, CMapObjDefGroup* defGroup) {
  PLACE_CHECK(mapObj, "mapObj");
  PLACE_CHECK(group, "mapObjGroup");
  PLACE_CHECK(def, "mapObjDef");
  PLACE_CHECK(defGroup, "mapObjDefGroup");
  for (uint32_t r = 0; r < group->m_doodadRefCount; ++r) {
    const uint32_t index = group->m_doodadRefList[r].value;
    if (index >= mapObj->m_doodadDefCount) continue;
    const int32_t set = mapObj->GetDoodadSet(index);
    // Set 0 is placed whatever the placement chose, another set only when it was chosen: with
    // m_doodadSet 2, sets 0 and 2 appear and set 1 does not. A negative set is skipped.
    if (set < 0 || (set != 0 && set != def->m_doodadSet)) continue;
    const MODOODADDEF& record = mapObj->m_doodadDefList[index];
    const char* name = DoodadName(mapObj, record);
    if (!name) continue;
    // A doodad listed by several groups is created once; later groups get the same placement back
    // and add their own link.
    CMapDoodadDef* doodad = CreateMapObjDoodadDef(index, record, name, def->m_uniqueId + 1, &def->m_mat);
    CMapBaseObjLink* link = CMap::AllocBaseObjLink(doodad);
    link->m_ref = defGroup;
    defGroup->m_doodadDefLinkList.LinkNode(link, BTPL_LINK_BEFORE);
    if (defGroup->m_flags & MAPOBJDEFGROUP_FLAG_INTERIOR) {
      // Outdoor light wins in either order: an interior group leaves alone a doodad already marked
      // by an exterior one, and an exterior group clears a GROUP_LIT mark set earlier.
      if (doodad->m_flags & MAPOBJ_FLAG_OUTDOOR_LIT) {
        doodad->m_lightFactor = 1.0f;
      } else {
        doodad->m_flags |= MAPOBJ_FLAG_GROUP_LIT;
      }
    } else {
      doodad->m_lightFactor = 1.0f;
      doodad->m_flags = uint16_t((doodad->m_flags | MAPOBJ_FLAG_OUTDOOR_LIT) & ~MAPOBJ_FLAG_GROUP_LIT);
    }
  }
  defGroup->m_flags |= MAPOBJDEFGROUP_FLAG_DOODADS;
}

// Lights live in the placement's slots, so groups listing the same index share one light.
// FinishMapObjDef must have sized the slots first, or the indices are passed over.
void AddMapObjGroupLights(CMapObj* mapObj, CMapObjGroup* group, CMapObjDef* def, CMapObjDefGroup* defGroup) {
  PLACE_CHECK(mapObj, "mapObj");
  PLACE_CHECK(group, "mapObjGroup");
  PLACE_CHECK(def, "mapObjDef");
  PLACE_CHECK(defGroup, "mapObjDefGroup");
  for (uint32_t r = 0; r < group->m_lightRefCount; ++r) {
    const uint32_t index = group->m_lightRefList[r].value;
    if (index >= mapObj->m_lightCount || index >= def->m_lights.Count()) continue;
    const MOLIGHT& record = mapObj->m_lightList[index];
    if (record.type != 0) continue;
    CMapLight*& light = def->m_lights[index];
    if (!light) {
      // An exhausted light pool leaves the group without this light.
      light = MapLightCreate(0, 1);
      // The slot stays null, so a later group that lists this light tries again.
      if (!light) continue;
      light->m_position = C3Vector(record.position.x, record.position.y, record.position.z) * def->m_mat;
      light->m_innerRadius = record.attenStart;
      light->m_outerRadius = record.attenEnd;
      const float range = record.attenEnd - record.attenStart;
      // Radii 4 and 12 give 1 / 8 = 0.125; an empty or reversed range gives 0 instead of dividing
      // by zero or turning negative.
      light->m_falloffScale = range > 0.0f ? 1.0f / range : 0.0f;
      light->m_flags |= MAPLIGHT_FLAG_ENABLED;
      CGxLight& gx = light->m_light;
      gx.m_isEnabled = 1;
      gx.m_isPoint = 1;
      gx.m_position = light->m_position;
      gx.m_linearAttenuation = 0.0f;
      gx.m_quadraticAttenuation = 0.7f;
      // The two flags are independent, and with both set the same colour and intensity fill both
      // terms.
      if (record.useDirect) {
        gx.m_dirColor = ColorFromWord(record.color);
        gx.m_dirIntensity = record.intensity;
      }
      if (record.useThird) {
        gx.m_specColor = ColorFromWord(record.color);
        gx.m_specIntensity = record.intensity;
      }
      // An exterior group's light also reaches the chunks and exterior groups around it.
      if (!(defGroup->m_flags & MAPOBJDEFGROUP_FLAG_INTERIOR)) MapLightUpdate(light);
    }
    MapLightLinkToGroup(light, defGroup);
  }
  defGroup->InvalidateLights();
  defGroup->m_flags |= MAPOBJDEFGROUP_FLAG_LIGHTS;
}
