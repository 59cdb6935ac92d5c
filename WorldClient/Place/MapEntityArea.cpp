// What the area tables and the building say about where an entity stands inside a
// map object: its area rows and names, ids, matrices, file name and minimap tiles,
// and the map-object area table's lookup.
#include "CurrentLocale.h"
#include "DBClient.h"
#include "MapEntity.h"
#include "MapGeometry.h"
#include "MapObj.h"
#include "MapObjDef.h"
#include "MapObjGroup.h"
#include "SErr.h"

namespace {

// The whole map object's row rather than one group's.
const int32_t kWholeObject = -1;

// Locate fills all four pointers together, and they are read only after it has returned true, so
// the methods below use them without testing for null.
struct Location {
  CMapObjDef* def = nullptr;
  CMapObj* mapObj = nullptr;
  CMapObjDefGroup* defGroup = nullptr;
  CMapObjGroup* group = nullptr;
};

bool Locate(const CMapEntity* entity, Location* at) {
  return entity->GetMapObjectLocation(&at->def, &at->mapObj, &at->defGroup, &at->group);
}

// A map object without a header gives id 0, and the lookups then search under key 0.
int32_t MapObjId(const Location& at) {
  return at.mapObj->m_header ? static_cast<int32_t>(at.mapObj->m_header->mapObjId) : 0;
}

// A locale outside the table's range falls back to column 0, and a null column becomes an empty
// string, so a caller may read the first character without a null test.
const char* LocalName(const char* const names[8]) {
  const int32_t locale = g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? g_currentLocale : 0;
  return names[locale] ? names[locale] : "";
}

// A later key counts only when the earlier ones are equal. Row (5, 0, -1) against keys (5, 0, 12)
// leaves differences 0, 0 and -13, so the row sorts before the key and the result is -1.
int32_t CompareKeys(const WMOAreaTableRec& row, int32_t k1, int32_t k2, int32_t k3) {
  // Differences as 64-bit values: file keys may lie far apart.
  int64_t d = int64_t(row.m_col1) - k1;
  if (!d) d = int64_t(row.m_col2) - k2;
  if (!d) d = int64_t(row.m_col3) - k3;
  return d < 0 ? -1 : d > 0 ? 1 : 0;
}

}  // namespace

// Binary search, so the table must be in ascending signed order of its first three columns; a
// whole-object row (-1) then stands before the rows of groups 0 and up. On a miss *record is null.
bool WMOAreaTableLookup(int32_t key1, int32_t key2, int32_t key3, const WMOAreaTableRec** record) {
  *record = nullptr;
  // An empty table starts with hi at -1, so the loop is skipped and the lookup fails.
  int32_t lo = 0, hi = g_wMOAreaTableDB.GetNumRecords() - 1;
  while (lo <= hi) {
    int32_t mid = lo + (hi - lo) / 2;
    const WMOAreaTableRec* row = g_wMOAreaTableDB.GetRecordByIndex(mid);
    int32_t c = CompareKeys(*row, key1, key2, key3);
    if (!c) {
      *record = row;
      return true;
    }
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return false;
}

// A missing row and a row without a name both give an empty string; a caller that must tell them
// apart needs WMOAreaTableLookup.
const char* WMOAreaTableGetName(int32_t key1, int32_t key2, int32_t key3) {
  const WMOAreaTableRec* row;
  if (!WMOAreaTableLookup(key1, key2, key3, &row)) return "";
  int32_t locale = g_currentLocale >= 0 && g_currentLocale < NUM_LOCALES ? g_currentLocale : 0;
  const char* name = row->m_col11[locale];
  return name ? name : "";
}

// Both rows must exist for true. If the group's row is missing, *mapObjRecord is not written; if
// only the whole-object row is missing, *groupRecord is already set although the result is false.
bool CMapEntity::GetMapObjectAreaRecords(const WMOAreaTableRec** groupRecord,
                                         const WMOAreaTableRec** mapObjRecord) const {
  Location at;
  if (!Locate(this, &at)) return false;
  const int32_t id = MapObjId(at);
  if (!WMOAreaTableLookup(id, at.def->m_nameSet, static_cast<int32_t>(at.group->m_groupId), groupRecord)) return false;
  return WMOAreaTableLookup(id, at.def->m_nameSet, kWholeObject, mapObjRecord);
}

// The row's own name wins; only when it is empty does the name come from the area table. *name is
// written only on success.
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
  // The link in m_col2 is followed one step only: a row holding 12 there takes the name of row 12,
  // whatever row 12 itself links to.
  if (area->m_col2 != 0) {
    area = g_areaTableDB.GetRecord(area->m_col2);
    if (!area) return false;
  }
  *name = LocalName(area->m_col11);
  return true;
}

// The name is looked up once and kept on the group placement. A failed lookup stores an empty
// string, which is not null, so it is not repeated.
bool CMapEntity::GetMapObjectGroupName(const char** name, int32_t* groupIndex) const {
  Location at;
  if (!Locate(this, &at)) return false;
  if (!at.defGroup->m_areaName)
    at.defGroup->m_areaName =
        WMOAreaTableGetName(MapObjId(at), at.def->m_nameSet, static_cast<int32_t>(at.group->m_groupId));
  *groupIndex = at.defGroup->m_groupIndex;
  *name = at.defGroup->m_areaName;
  // An empty name returns false, yet both outputs have been written by then.
  return **name != '\0';
}

bool CMapEntity::CollectMinimapQuads(const NQuorrel::CAaBox& box, MAPOBJMINIMAPQUAD* quads, uint32_t capacity,
                                     uint32_t* count) const {
  Location at;
  if (!Locate(this, &at)) return false;
  NQuorrel::CAaBox local;
  // The caller's box is in world space while the quads are collected in the map object's own
  // space, hence the inverse matrix.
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

// No copy is made; the caller receives the map object's own string.
bool CMapEntity::GetMapObjectFileName(const char** name) const {
  Location at;
  if (!Locate(this, &at)) return false;
  *name = at.mapObj->m_fileName;
  return true;
}
