// A loaded map object: the root image's chunks, each a pointer into the image the
// object owns and a record count, and the array of its groups. Filled by
// ReadMapObjRoot (MapObjRead.h); until the reader accepts an image every pointer is
// null and every count 0.
//
// Material textures are created through MAPOBJHOOKS::loadMapTexture. Handles do not fit
// the material records' 32-bit run-time slots on this machine, so they live in
// m_materialTextures, two per material.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "Base/Base.h"
#include "MapObjFile.h"
#include "MapObjGroup.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CRect.h"
#include "WorldFrustum.h"

// The fields the root reader fills from an image.
struct CMapObjRootData {
  const MOHEADER* m_header = nullptr;
  const char* m_textureNameList = nullptr;
  uint32_t m_textureNameSize = 0;
  MOMATERIAL* m_materialList = nullptr;
  uint32_t m_materialCount = 0;
  const char* m_groupNameList = nullptr;
  uint32_t m_groupNameSize = 0;
  const MOGROUPINFO* m_groupInfoList = nullptr;
  uint32_t m_groupInfoCount = 0;
  const char* m_skyBoxName = nullptr;
  const MOVEC3* m_portalVertexList = nullptr;
  uint32_t m_portalVertexCount = 0;
  const MOPORTAL* m_portalList = nullptr;
  uint32_t m_portalCount = 0;
  const MOPORTALREF* m_portalRefList = nullptr;
  uint32_t m_portalRefCount = 0;
  const MOVEC3* m_visVertexList = nullptr;
  uint32_t m_visVertexCount = 0;
  const MOWORD* m_visBlockList = nullptr;
  uint32_t m_visBlockCount = 0;
  const MOLIGHT* m_lightList = nullptr;
  uint32_t m_lightCount = 0;
  const MODOODADSET* m_doodadSetList = nullptr;
  uint32_t m_doodadSetCount = 0;
  const char* m_doodadNameList = nullptr;
  uint32_t m_doodadNameSize = 0;
  const MODOODADDEF* m_doodadDefList = nullptr;
  uint32_t m_doodadDefCount = 0;
  const MOFOG* m_fogList = nullptr;
  uint32_t m_fogCount = 0;
  const MOPLANE* m_convexVolumePlaneList = nullptr;
  uint32_t m_convexVolumePlaneCount = 0;

  uint32_t m_ambColor = 0;
  MOBOX m_bbox = {};
};

class CMapObj : public CMapObjRootData {
public:
  CMapObj() = default;
  CMapObj(const CMapObj&) = delete;
  CMapObj& operator=(const CMapObj&) = delete;
  // Releases the textures, frees the groups (unlinked first) and the image.
  ~CMapObj();

  // Creates the textures of material materialId unless its first handle is set. The
  // index must be below m_materialCount (fatal otherwise; the readers check file data).
  void LoadMaterialTextures(uint32_t materialId);

  // The world scene's calls, answered through WorldMapObjCalls.h until portal walks
  // and group drawing are built: the walks reach no group, nothing is drawn.
  static void SetGroupCallback(void (*callback)(uint32_t groupIndex, class CMapObjDef* def, uint32_t value),
                               class CMapObjDef* def);
  void CullPortalsInside(const uint32_t* groups, uint32_t groupCount, const NQuorrel::C44Matrix& world);
  void CullPortalsOutside(const NQuorrel::C44Matrix& world, const NQuorrel::CRect& rect);
  void RenderGroup(uint32_t groupIndex, uint32_t value, const NQuorrel::C44Matrix& invWorld,
                   const CWFrustumList& frustums);
  // The group object of a MOGI index, null past the count.
  CMapObjGroup* GetGroup(uint32_t index) const;

  // The portal walk's steps (MapObjPortal.cpp): a group reached through a portal
  // rectangle (device coordinates) at a depth, a group outside portal culling, and
  // the screen extent of one portal.
  void CullGroup(uint32_t groupIndex, uint32_t fromGroup, const NQuorrel::CRect& rect, uint32_t depth);
  void AddGroupNoPortals(uint32_t groupIndex);
  void ComputePortalExt(const MOPORTAL* portal, struct SPortalExt* ext);

  // Group drawing (MapObjRender.cpp): the batch renderers of exterior and interior
  // groups for one frustum of the group's list, the group's geometry handed to the
  // device (false when it has none to draw), the batch box against the current
  // frustum, and the night-glow colours of the materials (once per frame).
  void RenderGroupExterior(CMapObjGroup* group, uint32_t frustumIndex);
  void RenderGroupInterior(CMapObjGroup* group, uint32_t frustumIndex);
  bool SetGroupBuffers(CMapObjGroup* group, uint32_t vertexFormat);
  static bool IsBatchCulled(const MOBATCH* batch);
  // A strip when the map draws strips and the batch is one, else triangles.
  static struct CGxBatch MakeBatch(const MOBATCH* batch, bool strips);
  void UpdateMaterialColors();
  // The group's liquid surface (MapObjLiquidRender.cpp), one strip per call.
  void RenderGroupLiquid(CMapObjGroup* group);
  void RenderLiquidInterior(CMapObjGroup* group);
  void RenderLiquidExterior(CMapObjGroup* group);
  void RenderLiquidMagma(CMapObjGroup* group, uint32_t liquidType);
  static void BuildLiquidIndices(const CMapObjGroup* group, uint16_t* indices, uint32_t vertexBase, uint32_t* count);

  // The image (owned, SMemAlloc) and its size in bytes; the name is kept for messages.
  char m_fileName[260] = {};
  uint8_t* m_image = nullptr;
  uint32_t m_imageSize = 0;
  bool m_loaded = false;

  // Two handles per material (SMemAlloc), null until LoadMaterialTextures.
  HTEXTURE* m_materialTextures = nullptr;

  // One group object per MOGI record, made when the root is read.
  CMapObjGroup* m_groupPtrList[MAPOBJ_MAX_GROUPS] = {};
  uint32_t m_groupCount = 0;
  // The groups whose images are loaded, in the order they finished.
  TSList<CMapObjGroup> m_loadedGroups;
};

// What the map objects call outside this module, until the map texture loader is
// built beside it. Null entry: no texture (both handles of a material stay null).
struct MAPOBJHOOKS {
  HTEXTURE (*loadMapTexture)(const char* fileName);
};
// Copies the table; null restores the empty table.
void MapObjSetHooks(const MAPOBJHOOKS* hooks);
