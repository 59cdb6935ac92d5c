/*
 * Looks after a loaded map object's textures, groups and image: the destructor releases them,
 * GetGroup gives out groups by index, and LoadMaterialTextures fills handle pairs on demand
 * through the installed hook. Without a hook the handles stay null, and a later call tries again.
 */
#include "MapObj.h"

#include "Base/Handle.h"
#include "SErr.h"
#include "SMem.h"

namespace {

MAPOBJHOOKS s_hooks = {};

}  // namespace

void MapObjSetHooks(const MAPOBJHOOKS* hooks) { s_hooks = hooks ? *hooks : MAPOBJHOOKS{}; }

CMapObj::~CMapObj() {
  if (m_materialTextures) {
    for (uint32_t i = 0; i < m_materialCount * 2; ++i) {
      if (m_materialTextures[i]) {
        HandleRelease(m_materialTextures[i]);
      }
    }
    SMEM_FREE(m_materialTextures);
  }
  // Unlinks only; the groups are freed below through m_groupPtrList, which also holds those not
  // loaded.
  while (CMapObjGroup* group = m_loadedGroups.Head()) {
    m_loadedGroups.UnlinkNode(group);
  }
  for (uint32_t i = 0; i < m_groupCount; ++i) {
    MapObjGroupFree(m_groupPtrList[i]);
  }
  // Last, since the chunk pointers lead into it.
  if (m_image) {
    SMEM_FREE(m_image);
  }
}

CMapObjGroup* CMapObj::GetGroup(uint32_t index, bool evenIfNotLoaded) const {
  if (!m_loaded || index >= m_groupCount) {
    return nullptr;
  }
  CMapObjGroup* group = m_groupPtrList[index];
  return evenIfNotLoaded || group->m_loaded ? group : nullptr;
}

void CMapObj::LoadMaterialTextures(uint32_t materialId) {
  BRASK_ASSERT(materialId < m_materialCount);
  // Material 3 uses handles 6 and 7.
  HTEXTURE* handles = m_materialTextures + materialId * 2;
  if (handles[0]) {
    return;
  }
  // The root reader checked that both offsets name terminated strings in MOTX.
  const MOMATERIAL& material = m_materialList[materialId];
  const char* first = m_textureNameList + material.texture1;
  const char* second = m_textureNameList + material.texture2;
  if (!*first || !s_hooks.loadMapTexture) {
    return;
  }
  handles[0] = s_hooks.loadMapTexture(first);
  handles[1] = *second ? s_hooks.loadMapTexture(second) : nullptr;
}
