// One group of a map object: the geometry of one group image, every field pointing into
// the image the group owns. Filled by ReadMapObjGroup (MapObjRead.h); until the reader
// accepts an image every pointer is null and every count 0.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "BTPLList.h"
#include "MapObjBsp.h"
#include "MapObjBuffer.h"
#include "MapObjFile.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CAaBox.h"
#include "Quorrel/CFacet.h"
#include "Quorrel/CImVector.h"

class CMapObj;
class CMapBaseObj;
struct CWorldQueryHull;
struct CAsyncObject;
struct SFileObject;

// A liquid tile's kind (low four bits of its tile byte); LIQUID_NONE: no liquid.
constexpr uint32_t LIQUID_NONE = 15;
// The liquid grid's step in units, and its reciprocal as the tile lookup uses it.
constexpr float MAPOBJ_LIQUID_STEP = 4.1666665f;
constexpr float MAPOBJ_LIQUID_TILES_PER_UNIT = 0.24f;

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

  // The index buffer holds the strip indices (MORI) rather than the list (MOVI).
  bool m_stripIndices = false;
  // Device buffer sizes in bytes.
  uint32_t m_vertexBufferSize = 0;
  uint32_t m_indexBufferSize = 0;
};

// The node links the group into its parent's list of loaded groups.
class CMapObjGroup : public TSLinkedNode<CMapObjGroup>, public CMapObjGroupData {
public:
  // Its handle in the groups' heap (MapObjGroupAlloc).
  uint32_t m_memHandle = 0;
  CMapObj* m_parent = nullptr;
  // The image (owned, SMemAlloc) and its size in bytes.
  uint8_t* m_image = nullptr;
  uint32_t m_imageSize = 0;
  bool m_loaded = false;
  // The file was missing or refused: the group stays empty, is not requested again and
  // counts as done for CMapObj::AllGroupsLoaded.
  bool m_failed = false;
  // The pending read and its open file.
  CAsyncObject* m_asyncObject = nullptr;
  SFileObject* m_file = nullptr;
  // Seconds until the group is unloaded; the placement update keeps it at 30 while
  // the camera is near.
  float m_unloadTimer = 0.0f;
  // The device blocks of the vertices and indices (null: none; the group is then drawn
  // from its image), owned by the two buffer lists.
  VBBList::Block* m_vertexVB = nullptr;
  VBBList::Block* m_indexVB = nullptr;
  // The last minimap walk that visited the group.
  uint32_t m_minimapWalk = 0;

  // Cancels a pending read, frees the buffer blocks and the image, clears the
  // geometry and the loaded flag; the group may be read again.
  void Unload();

  // ---- buffers
  // Writes every vertex into the vertex block's buffer: position, normal, colour (not
  // for exterior groups; white opaque without MOCV) and texture coordinate.
  void FillVertexBuffer();
  // Uploads the strip or list indices into the index block's buffer.
  void FillIndexBuffer();

  // ---- liquid (object space)
  // The liquid and its level at a point: the header's type at every point when it is
  // not LIQUID_NONE (level FLT_MAX), else from the surface where the point lies under
  // it. The vector is always zero.
  bool GetLiquidLevel(const NQuorrel::C3Vector& point, uint32_t* liquid, float* level,
                      NQuorrel::C3Vector* vector) const;
  // Always true: 0 without a surface, unchanged outside the grid, else the tile's 0x40 bit.
  bool GetLiquidTileFlag(const NQuorrel::C3Vector& point, uint32_t* flag) const;
  // The kind of the first tile with liquid; LIQUID_NONE when the surface has none (or
  // the group has no surface).
  uint32_t GetLiquidType() const;
  // Appends the surface's triangles over the box (object space), transformed by xform
  // (null: object space). True when any was appended.
  bool CollectLiquidFacets(TSGrowableArray<NQuorrel::CFacet>* facets, const NQuorrel::CAaBox& box,
                           const NQuorrel::C44Matrix* xform) const;

  // ---- vertex colours (object space)
  // The colour interpolated at a point on face's plane and the face's 0x1 flag. False
  // without MOCV, for a degenerate face or a point outside it.
  bool GetColorAtPoint(const NQuorrel::C3Vector& point, uint32_t face, NQuorrel::CImVector* color,
                       uint32_t* faceFlag) const;
  // The colour of the nearest face (faces with flag 0x8 ignored) the segment hits;
  // false without a hit or a colour. An exterior group answers true and writes nothing.
  // Uses the query batch list.
  bool GetColorUnderSegment(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, NQuorrel::CImVector* color,
                            uint32_t* faceFlag);

  // The liquid type at a point in the map object's space (15: none).
  uint32_t GetLiquid(const NQuorrel::C3Vector& local);

  // ---- BSP tree and face queries (MapObjBsp.h, MapObjGroupQuery.cpp)
  // Set by the group reader from MOBN and MOBR (empty without group flag 0x1: the
  // walks, and so the face queries, find nothing); Unload and destruction Free it
  // before the image goes, then Reset it.
  CAaBsp m_bsp;
  // The queries take object space and a face mask (MapObjGroupQuery.h: 0x80 always in
  // it; a face is skipped when its flags meet it). The faces found become one batch
  // of the query batch list, owned by owner and placed by xform (null: object
  // space). Each answers whether it found any face. Not reentrant.
  // Faces that may touch the box (only triangles wholly beyond one box face are left).
  bool QueryFaces(const NQuorrel::CAaBox& box, const NQuorrel::C44Matrix* xform, CMapBaseObj* owner, uint32_t mask);
  // The nearest face hit within *t of the segment; *t is lowered to it.
  bool IntersectSegment(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* t,
                        const NQuorrel::C44Matrix* xform, CMapBaseObj* owner, uint32_t mask);
  // Faces that may lie inside the hull.
  bool QueryFacesVolume(const CWorldQueryHull& hull, const NQuorrel::C44Matrix* xform, CMapBaseObj* owner,
                        uint32_t mask);
  // Appends the current query's hit faces as one batch and ORs overflow into the
  // list's overflow word.
  void StoreQueryResult(const NQuorrel::C44Matrix* xform, CMapBaseObj* owner, uint32_t overflow);
};
