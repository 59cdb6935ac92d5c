// One group of a map object: the geometry of one group image, every field pointing into
// the image the group owns. Filled by ReadMapObjGroup (MapObjRead.h); until the reader
// accepts an image every pointer is null and every count 0.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "MapObjFile.h"
#include "Quorrel/C3Vector.h"

class CMapObj;

// The fields the group reader fills from an image.
struct CMapObjGroupData {
  // From the header.
  const char* m_name = nullptr;  // in the parent's MOGN
  uint32_t m_flags = 0;
  MOBOX m_bbox = {};
  uint32_t m_portalStart = 0;
  uint32_t m_portalCount = 0;
  uint32_t m_transBatchCount = 0;
  uint32_t m_intBatchCount = 0;
  uint32_t m_extBatchCount = 0;
  uint8_t m_fogs[4] = {};
  uint32_t m_liquidType = 0;
  uint32_t m_groupId = 0;

  MOPOLY* m_polyList = nullptr;
  uint32_t m_polyCount = 0;
  const MOINDEX* m_indexList = nullptr;
  uint32_t m_indexCount = 0;
  const MOVEC3* m_vertexList = nullptr;
  uint32_t m_vertexCount = 0;
  const MOVEC3* m_normalList = nullptr;
  uint32_t m_normalCount = 0;
  const MOVEC2* m_texCoordList = nullptr;
  uint32_t m_texCoordCount = 0;
  MOBATCH* m_batchList = nullptr;
  uint32_t m_batchCount = 0;
  const MOINDEX* m_lightRefList = nullptr;
  uint32_t m_lightRefCount = 0;
  const MOINDEX* m_doodadRefList = nullptr;
  uint32_t m_doodadRefCount = 0;
  // The BSP tree's nodes and face lists; its bounds are m_bbox.
  const MOBSPNODE* m_bspNodeList = nullptr;
  uint32_t m_bspNodeCount = 0;
  const MOINDEX* m_bspFaceList = nullptr;
  uint32_t m_bspFaceCount = 0;
  MOCOLOR* m_colorVertexList = nullptr;
  uint32_t m_colorVertexCount = 0;
  // The liquid surface: header, xverts * yverts vertices, xtiles * ytiles tile bytes.
  const MOLIQUIDHEADER* m_liquid = nullptr;
  const MOLIQUIDVERT* m_liquidVerts = nullptr;
  const uint8_t* m_liquidTiles = nullptr;
  const MOINDEX* m_stripIndexList = nullptr;
  uint32_t m_stripIndexCount = 0;
  const MOSTRIPBATCH* m_stripBatchList = nullptr;

  // Device buffer sizes in bytes.
  uint32_t m_vertexBufferSize = 0;
  uint32_t m_indexBufferSize = 0;
};

// The node links the group into its parent's list of loaded groups.
class CMapObjGroup : public TSLinkedNode<CMapObjGroup>, public CMapObjGroupData {
public:
  CMapObj* m_parent = nullptr;
  // The image (owned, SMemAlloc) and its size in bytes.
  uint8_t* m_image = nullptr;
  uint32_t m_imageSize = 0;
  bool m_loaded = false;

  // The liquid type at a point in the map object's space (15: none).
  uint32_t GetLiquid(const NQuorrel::C3Vector& local);
  // The water sounds' question over this group's liquid tiles (WorldLiquid.h).
  void QueryLiquidSounds(const NQuorrel::C3Vector& local, const struct LIQUIDSOUNDS& out) const;
};

// A group object, empty and unlinked, until the map's group pool takes this job.
CMapObjGroup* MapObjGroupAlloc();
// Frees the group and its image; the group must be out of its parent's list. Null is ignored.
void MapObjGroupFree(CMapObjGroup* group);
