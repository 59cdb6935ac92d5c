// What the area tables and the building say about where an entity stands inside a
// map object: its area rows and names, ids, matrices, file name and minimap tiles.
#include "CurrentLocale.h"
#include "DBClient.h"
#include "MapEntity.h"
#include "MapGeometry.h"
#include "MapObj.h"
#include "MapObjGroup.h"
#include "MapSceneObjs.h"
#include "WorldQuery.h"

namespace {

// The whole map object's row rather than one group's.
const int32_t kWholeObject = -1;

// The four results of GetMapObjectLocation together; its members may be used only after Locate has
// answered true.
struct Location {
  CMapObjDef* def = nullptr;
  CMapObj* mapObj = nullptr;
  CMapObjDefGroup* defGroup = nullptr;
  CMapObjGroup* group = nullptr;
};

bool Locate(const CMapEntity* entity, Location* at) {
  return entity->GetMapObjectLocation(&at->def, &at->mapObj, &at->defGroup, &at->group);
}

// A map object without a header gives id 0, and the table lookups then run with that id.
int32_t MapObjId(const Location& at) {
  return at.mapObj->m_header ? static_cast<int32_t>(at.mapObj->m_header->mapObjId) : 0;
}

// A locale out of range falls back to the first name, and a null entry becomes an empty string, so
// callers can read the result without a null test.
const char* LocalName(const char* const names[8]) {
  const int32_t locale = g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? g_currentLocale : 0;
  return names[locale] ? names[locale] : "";
}

}  // namespace

// The group's row is looked up first, and if it is missing the object's row is not tried. True
// therefore means both were found.
bool CMapEntity::GetMapObjectAreaRecords(const WMOAreaTableRec** groupRecord,
                                         const WMOAreaTableRec** mapObjRecord) const {
  Location at;
  if (!Locate(this, &at)) return false;
  const int32_t id = MapObjId(at);
  if (!WMOAreaTableLookup(id, at.def->m_nameSet, static_cast<int32_t>(at.group->m_groupId), groupRecord)) return false;
  return WMOAreaTableLookup(id, at.def->m_nameSet, kWholeObject, mapObjRecord);
}

// The name comes from the first source that has one: the whole object's own row, then the area row
// it refers to.
bool CMapEntity::GetMapObjectAreaName(const char** name) const {
  Location at;
  if (!Locate(this, &at)) return false;
  const WMOAreaTableRec* row;
  if (!WMOAreaTableLookup(MapObjId(at), at.def->m_nameSet, kWholeObject, &row)) return false;
  const char* own = LocalName(row->m_col11);
  if (*own) {
    *name = own;
    return true;
  }
  const AreaTableRec* area = row->m_col10 > 0 ? g_areaTableDB.GetRecord(row->m_col10) : nullptr;
  if (!area) return false;
  // A nonzero m_col2 replaces the row by the one it refers to, one step only; the name then comes
  // from that second row, and a missing one fails the call.
  if (area->m_col2 != 0) {
    area = g_areaTableDB.GetRecord(area->m_col2);
    if (!area) return false;
  }
  *name = LocalName(area->m_col11);
  return true;
}

bool CMapEntity::GetMapObjectGroupName(const char** name, int32_t* groupIndex) const {
  Location at;
  if (!Locate(this, &at)) return false;
  // The name is looked up once and kept on the group placement, so later calls for any entity in
  // it reuse the pointer.
  if (!at.defGroup->m_areaName)
    at.defGroup->m_areaName =
        WMOAreaTableGetName(MapObjId(at), at.def->m_nameSet, static_cast<int32_t>(at.group->m_groupId));
  *groupIndex = at.defGroup->m_groupIndex;
  *name = at.defGroup->m_areaName;
  // An empty name answers false, though both outputs have been written by then.
  return **name != '\0';
}

bool CMapEntity::CollectMinimapQuads(const NQuorrel::CAaBox& box, MAPOBJMINIMAPQUAD* quads, uint32_t capacity,
                                     uint32_t* count) const {
  Location at;
  if (!Locate(this, &at)) return false;
  NQuorrel::CAaBox local;
  // The tiles are collected in the building's own space, so the world box is brought there with
  // the inverse matrix.
  TransformBoundingBox(at.def->m_invMat, box, &local);
  return at.mapObj->CollectMinimapQuads(static_cast<uint32_t>(at.defGroup->m_groupIndex), local, quads, capacity,
                                        count);
}

bool CMapEntity::GetMapObjectIds(int32_t* mapObjId, uint32_t* nameHash, int32_t* groupIndex) const {
  Location at;
  if (!Locate(this, &at)) return false;
  *mapObjId = MapObjId(at);
  *nameHash = HASHKEY_MAPOBJNAME::Hash(at.mapObj->m_fileName);
  *groupIndex = at.defGroup->m_groupIndex;
  return true;
}

// Either output may be null when the caller wants only the other matrix.
bool CMapEntity::GetMapObjectMatrices(NQuorrel::C44Matrix* world, NQuorrel::C44Matrix* inverse) const {
  Location at;
  if (!Locate(this, &at)) return false;
  if (world) *world = at.def->m_mat;
  if (inverse) *inverse = at.def->m_invMat;
  return true;
}

// The name is handed out as a pointer into the map object, not as a copy, so it must not outlive
// that object.
bool CMapEntity::GetMapObjectFileName(const char** name) const {
  Location at;
  if (!Locate(this, &at)) return false;
  *name = at.mapObj->m_fileName;
  return true;
}
