/*
 * Shares map objects by file name through a hash table and answers questions about their groups,
 * boxes, planes and doodad sets. Create returns the existing object or reads a new one, counting a
 * reference either way. When the last reference goes, Release starts a timer; Update runs it down
 * and deletes the object at its end, while PurgeUnused does not wait. The group and shape queries
 * check m_loaded first, so they can be called before the root has been read.
 */
#include "MapObj.h"

#include <cctype>

#include "Base/Handle.h"
#include "MapObjEndRead.h"
#include "MapObjWalk.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"

namespace {

// The table's entries come from the map objects' heap.
class CMapObjTable : public TSHashTable<CMapObj, HASHKEY_MAPOBJNAME> {
public:
  CMapObj* NewEntry(BucketList* list, uint32_t, uint32_t) override {
    CMapObj* mapObj = MapObjAlloc();
    list->LinkNode(mapObj, BTPL_LINK_AFTER, nullptr);
    return mapObj;
  }
  void DeleteEntry(CMapObj* mapObj) override { MapObjFree(mapObj); }
};

// Freed objects leave through PurgeUnused or the update; the table is emptied by
// MapObjShutdown.
CMapObjTable s_mapObjs;

// Seconds an unreferenced object lingers.
constexpr float kPurgeDelay = 30.0f;

// Names as the archive sees them: without case, "/" as "\".
char FoldNameChar(char c) { return c == '/' ? '\\' : char(toupper(uint8_t(c))); }

// The part of a name the object keeps (its file-name field's capacity).
constexpr uint32_t kNameChars = sizeof(CMapObj::m_fileName) - 1;

}  // namespace

// Cuts the name to the length Equals compares; otherwise a longer name could hash differently from
// the cut copy the object keeps, and Create would load it twice.
uint32_t HASHKEY_MAPOBJNAME::Hash(const char* name) {
  char kept[kNameChars + 1];
  SStrCopy(kept, name, sizeof(kept));
  return SStrHash(kept);
}

bool HASHKEY_MAPOBJNAME::Equals(const char* name) const {
  for (uint32_t i = 0; i < kNameChars; ++i) {
    if (FoldNameChar(m_name[i]) != FoldNameChar(name[i])) {
      return false;
    }
    if (!name[i]) {
      return true;
    }
  }
  // All kept characters agree, so the names count as equal even if the argument goes on: with a
  // 260-byte field, anything past character 259 is ignored.
  return true;
}

CMapObj::~CMapObj() {
  // The read is ended before the memory it could still deliver into is freed.
  MapObjEndRead(&m_asyncObject, &m_file);
  if (m_materialTextures) {
    for (uint32_t i = 0; i < m_materialCount * 2; ++i) {
      if (m_materialTextures[i]) {
        HandleRelease(m_materialTextures[i]);
      }
    }
    SMEM_FREE(m_materialTextures);
  }
  while (CMapObjGroup* group = m_loadedGroups.Head()) {
    m_loadedGroups.UnlinkNode(group);
  }
  for (uint32_t i = 0; i < m_groupCount; ++i) {
    MapObjGroupFree(m_groupPtrList[i]);
  }
  if (m_image) {
    SMEM_FREE(m_image);
  }
}

CMapObj* CMapObj::Create(const char* fileName) {
  BRASK_ASSERT(fileName);
  if (CMapObj* found = s_mapObjs.Ptr(fileName)) {
    ++found->m_refCount;
    return found;
  }
  CMapObj* mapObj = s_mapObjs.New(fileName);
  mapObj->m_refCount = 1;
  // A missing file is written to the log and leaves the object loaded without groups.
  mapObj->Read(fileName);
  // New was given the caller's string; the key is set again from the object's own name, which
  // lasts as long as the entry.
  mapObj->m_key.Set(mapObj->m_fileName);
  return mapObj;
}

void CMapObj::Release() {
  // The object stays in the table, so a Create within the delay gets it back without a read.
  if (--m_refCount <= 0) {
    m_purgeTimer = kPurgeDelay;
  }
}

void CMapObj::PurgeUnused() {
  CMapObj* mapObj = s_mapObjs.Head();
  while (mapObj) {
    // Fetched before the deletion, which takes the entry's link with it.
    CMapObj* next = s_mapObjs.Next(mapObj);
    if (mapObj->m_refCount <= 0) {
      s_mapObjs.Delete(mapObj);
    }
    mapObj = next;
  }
}

uint32_t CMapObj::Count() {
  uint32_t count = 0;
  for (CMapObj* mapObj = s_mapObjs.Head(); mapObj; mapObj = s_mapObjs.Next(mapObj)) {
    ++count;
  }
  return count;
}

void CMapObj::SetGroupCallback(MAPOBJGROUPCALLBACK callback, CMapObjDef* def) {
  g_mapObjScene.groupCallback = callback;
  g_mapObjScene.callbackDef = def;
}

void CMapObj::Update(float dt) {
  MapObjRenderBeginFrame();
  CMapObj* mapObj = s_mapObjs.Head();
  while (mapObj) {
    CMapObj* next = s_mapObjs.Next(mapObj);
    mapObj->UpdateMaterialColors();
    CMapObjGroup* group = mapObj->m_loadedGroups.Head();
    while (group) {
      // Read ahead because Unload may take the group off this list.
      CMapObjGroup* nextGroup = mapObj->m_loadedGroups.Next(group);
      VBBList::Block* blocks[2] = {group->m_vertexVB, group->m_indexVB};
      VBBList* lists[2] = {MapObjVertexBufferList(), MapObjIndexBufferList()};
      for (uint32_t k = 0; k < 2; ++k) {
        if (blocks[k] && (blocks[k]->m_timer -= dt) < 0.0f) {
          lists[k]->Free(blocks[k]);
        }
      }
      group->m_unloadTimer -= dt;
      if (group->m_unloadTimer <= 0.0f && group->m_image) {
        group->Unload();
      }
      group = nextGroup;
    }
    if (mapObj->m_refCount <= 0) {
      // In updates of 0.5 s, the 30 s are used up after 60 of them. An object taken again by
      // Create skips this, and its next last Release starts the full time again.
      mapObj->m_purgeTimer -= dt;
      if (mapObj->m_purgeTimer <= 0.0f) {
        s_mapObjs.Delete(mapObj);
      }
    }
    mapObj = next;
  }
}

CMapObjGroup* CMapObj::GetGroup(uint32_t index, bool evenIfNotLoaded) const {
  if (!m_loaded || index >= m_groupCount) {
    return nullptr;
  }
  CMapObjGroup* group = m_groupPtrList[index];
  return evenIfNotLoaded || group->m_loaded ? group : nullptr;
}

bool CMapObj::AllGroupsLoaded() const {
  if (!m_loaded) {
    return false;
  }
  for (uint32_t i = 0; i < m_groupCount; ++i) {
    // A failed group counts as finished, or a caller waiting for all groups would never be done.
    // An object without groups is complete as soon as it is loaded.
    if (!m_groupPtrList[i]->m_loaded && !m_groupPtrList[i]->m_failed) {
      return false;
    }
  }
  return true;
}

bool CMapObj::IsGroupLoaded(uint32_t index) const { return GetGroup(index) != nullptr; }

const char* CMapObj::GetGroupName(uint32_t index) const {
  const CMapObjGroup* group = GetGroup(index);
  return group ? group->m_name : nullptr;
}

const MOGROUPINFO* CMapObj::GetGroupInfo(uint32_t index) const {
  // Comes from the root's list, so it is there before the group's own image is loaded.
  return m_loaded && index < m_groupCount ? &m_groupInfoList[index] : nullptr;
}

uint32_t CMapObj::GetGroupFlags(uint32_t index) const {
  const MOGROUPINFO* info = GetGroupInfo(index);
  return info ? info->flags : 0;
}

namespace {

NQuorrel::CAaBox ToBox(const MOBOX& box) {
  return NQuorrel::CAaBox({box.min.x, box.min.y, box.min.z}, {box.max.x, box.max.y, box.max.z});
}

// The radius is half the diagonal: a box from (0,0,0) to (2,4,4) gives centre (1,2,2) and radius
// 3.
void SphereAround(const NQuorrel::CAaBox& box, NQuorrel::C3Vector* center, float* radius) {
  *center = (box.min + box.max) * 0.5f;
  *radius = (box.max - *center).Mag();
}

// Touching counts: on one axis, 0..1 and 1..2 overlap.
bool Overlap(const NQuorrel::CAaBox& a, const NQuorrel::CAaBox& b) {
  return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y && a.min.z <= b.max.z &&
         a.max.z >= b.min.z;
}

// The slab test: the segment start..end meets the box (touching counts).
bool SegmentMeetsBox(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, const NQuorrel::CAaBox& box) {
  const float s[3] = {start.x, start.y, start.z};
  const float e[3] = {end.x, end.y, end.z};
  const float lo[3] = {box.min.x, box.min.y, box.min.z};
  const float hi[3] = {box.max.x, box.max.y, box.max.z};
  // The two bound the part of the segment inside all slabs so far, as fractions of its length;
  // starting at 0 and 1 keeps out hits beyond either end.
  float enter = 0.0f;
  float leave = 1.0f;
  for (uint32_t k = 0; k < 3; ++k) {
    float d = e[k] - s[k];
    // The segment runs parallel to these faces, so there is nothing to divide by and the start
    // alone decides.
    if (d == 0.0f) {
      if (s[k] < lo[k] || s[k] > hi[k]) {
        return false;
      }
      continue;
    }
    float t0 = (lo[k] - s[k]) / d;
    float t1 = (hi[k] - s[k]) / d;
    // Travelling downward meets the high face first. From 10 to 0 through 2..4, t0 is 0.8 and t1
    // is 0.6, swapped to enter at 0.6 and leave at 0.8.
    if (t0 > t1) {
      float t = t0;
      t0 = t1;
      t1 = t;
    }
    enter = t0 > enter ? t0 : enter;
    leave = t1 < leave ? t1 : leave;
    if (enter > leave) {
      return false;
    }
  }
  return true;
}

}  // namespace

NQuorrel::CAaBox CMapObj::GetBoundingBox() const { return m_loaded ? ToBox(m_bbox) : NQuorrel::CAaBox(); }

void CMapObj::GetBoundingSphere(NQuorrel::C3Vector* center, float* radius) const {
  SphereAround(GetBoundingBox(), center, radius);
}

NQuorrel::CAaBox CMapObj::GetGroupBoundingBox(uint32_t index) const {
  const MOGROUPINFO* info = GetGroupInfo(index);
  return info ? ToBox(info->bbox) : NQuorrel::CAaBox();
}

void CMapObj::GetGroupBoundingSphere(uint32_t index, NQuorrel::C3Vector* center, float* radius) const {
  SphereAround(GetGroupBoundingBox(index), center, radius);
}

bool CMapObj::BoxOverlaps(const NQuorrel::CAaBox& box) const { return m_loaded && Overlap(box, ToBox(m_bbox)); }

bool CMapObj::SegmentHitsGroupBox(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end,
                                  uint32_t index) const {
  return IsGroupLoaded(index) && SegmentMeetsBox(start, end, GetGroupBoundingBox(index));
}

// With requireLoaded false the root's box is enough, so a group can be tested before its own image
// is in, unlike in SegmentHitsGroupBox.
bool CMapObj::BoxOverlapsGroup(const NQuorrel::CAaBox& box, uint32_t index, bool requireLoaded) const {
  if (!GetGroupInfo(index) || (requireLoaded && !IsGroupLoaded(index))) {
    return false;
  }
  return Overlap(box, GetGroupBoundingBox(index));
}

// A point in front of a plane is outside, one on it is inside: normal (0,0,1) with distance -5
// gives 1 at z = 6, outside, and 0 at z = 5. Without planes every point is inside.
bool CMapObj::InsideConvexVolume(const NQuorrel::C3Vector& point) const {
  if (!m_loaded) {
    return false;
  }
  for (uint32_t i = 0; i < m_convexVolumePlaneCount; ++i) {
    const MOPLANE& plane = m_convexVolumePlaneList[i];
    if (plane.normal.x * point.x + plane.normal.y * point.y + plane.normal.z * point.z + plane.distance > 0.0f) {
      return false;
    }
  }
  return true;
}

int32_t CMapObj::GetDoodadSet(uint32_t doodadIndex) const {
  if (!m_loaded || doodadIndex >= m_doodadDefCount) {
    return -1;
  }
  // The first set holding the index wins. Subtracting the start avoids an overflowing sum: with
  // start 10 and count 5, index 14 gives 4 and matches, while 15 gives 5 and does not.
  for (uint32_t i = 0; i < m_doodadSetCount; ++i) {
    const MODOODADSET& set = m_doodadSetList[i];
    // The reader checked that every set lies inside MODD.
    if (set.doodadCount && doodadIndex >= set.firstDoodad && doodadIndex - set.firstDoodad < set.doodadCount) {
      return int32_t(i);
    }
  }
  return -1;
}

void CMapObj::LoadMaterialTextures(uint32_t materialId) {
  BRASK_ASSERT(materialId < m_materialCount);
  HTEXTURE* handles = m_materialTextures + materialId * 2;
  // Only the first handle is looked at, so a material whose first handle came back null is tried
  // again on the next call.
  if (handles[0]) {
    return;
  }
  // The root reader checked that both offsets name terminated strings in MOTX.
  const MOMATERIAL& material = m_materialList[materialId];
  const char* first = m_textureNameList + material.texture1;
  const char* second = m_textureNameList + material.texture2;
  if (!*first) {
    return;
  }
  handles[0] = MapObjLoadTexture(first);
  handles[1] = *second ? MapObjLoadTexture(second) : nullptr;
}
