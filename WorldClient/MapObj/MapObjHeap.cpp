// The map objects' and groups' heaps, with the release checks of their objects.
#include "MapObj.h"
#include "MapObjGroup.h"
#include "MapPool.h"
#include "SErr.h"

// The release checks report the members by their record's names.
#define MAPOBJHEAP_CHECK(expr, text) \
  if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, "MapMem", __LINE__, text, 0, 1)

namespace {

// Made by the first map initialisation, or by the first map object read without a map
// (the readers' tests), and kept: an object read then is freed from the heap it came
// from, whenever that comes.
struct SMapObjHeaps {
  bool created = false;
  uint32_t group = 0;
  uint32_t mapObj = 0;
};
SMapObjHeaps s_heaps;

const SMapObjHeaps& Heaps() {
  MapObjCreateHeaps();
  return s_heaps;
}

}  // namespace

void MapObjCreateHeaps() {
  if (s_heaps.created) return;
  s_heaps.group = ObjectHeapCreate(PoolObjectSize(sizeof(CMapObjGroup)), 128, "WMAPOBJGROUP");
  s_heaps.mapObj = ObjectHeapCreate(PoolObjectSize(sizeof(CMapObj)), 32, "WMAPOBJ");
  s_heaps.created = true;
}

CMapObj* MapObjAlloc() { return PoolAlloc<CMapObj>(Heaps().mapObj); }

void MapObjFree(CMapObj* mapObj) {
  MAPOBJHEAP_CHECK(mapObj, "mapObj");
  mapObj->m_linktoslot.Unlink();
  mapObj->m_linktofull.Unlink();
  // The destructor releases the groups, textures and image.
  PoolFree(Heaps().mapObj, mapObj);
}

CMapObjGroup* MapObjGroupAlloc() { return PoolAlloc<CMapObjGroup>(Heaps().group); }

void MapObjGroupFree(CMapObjGroup* group) {
  MAPOBJHEAP_CHECK(group, "group");
  group->m_link.Unlink();
  group->Unload();
  PoolFree(Heaps().group, group);
}
