/*
 * Builds and tears down groups by placement new over SMemAlloc; teardown frees the BSP tree before
 * the image its nodes point into.
 */
#include "MapObjGroup.h"

#include <new>

#include "SErr.h"
#include "SMem.h"

CMapObjGroup* MapObjGroupAlloc() {
  void* block = SMemAlloc(sizeof(CMapObjGroup), __FILE__, __LINE__);
  return new (block) CMapObjGroup();
}

void MapObjGroupFree(CMapObjGroup* group) {
  if (!group) {
    return;
  }
  BRASK_ASSERT(!group->m_link.IsLinked());
  group->m_bsp.Free();
  if (group->m_image) {
    SMEM_FREE(group->m_image);
  }
  group->~CMapObjGroup();
  SMEM_FREE(group);
}
