// A loaded map object: the root image's chunks, each a pointer into the image the
// object owns and a record count, and the array of its groups. Filled by
// ReadMapObjRoot (MapObjRead.h); until the reader accepts an image every pointer is
// null and every count 0.
//
// Objects are shared by file name: CMapObj::Create gives the object of a name (names
// equal without case and with "/" as "\") with one more reference; Release takes it
// back, and an object nobody references lingers 30 seconds (or until PurgeUnused) so
// that a placement coming back soon finds it. A root or group file that is missing or
// refused leaves the object (or the group) empty, with one line in World.log.
//
// Material textures are created through MapObjLoadTexture. Handles do not fit
// the material records' 32-bit run-time slots on this machine, so they live in
// m_materialTextures, two per material.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "BTPLHash.h"
#include "BTPLList.h"
#include "Base/Base.h"
#include "MapObjFile.h"
#include "MapObjGroup.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CAaBox.h"
#include "Quorrel/CFacet.h"
#include "Quorrel/CRect.h"
#include "WorldFrustum.h"

struct CAsyncObject;
struct SFileObject;
class CMapBaseObj;
class CMapObjDef;
struct CMapObjSegmentHit;
struct CWorldQueryHull;

// The table key of a map object: its file name, kept by the object. The hash folds
// case and "/" to "\"; a hash match is confirmed by comparing the names the same way,
// so two names sharing a hash stay two objects.
class HASHKEY_MAPOBJNAME {
public:
  using Arg = const char*;
  static uint32_t Hash(const char* name);
  bool Equals(const char* name) const;
  void Set(const char* name) { m_name = name; }

private:
  const char* m_name = nullptr;
};

// One minimap tile a map object's group contributes around a point.
struct MAPOBJMINIMAPQUAD {
  int32_t groupIndex;
  int32_t column;
  int32_t row;
  NQuorrel::CAaBox box;  // object space
};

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

class CMapObj : public TSHashObject<CMapObj, HASHKEY_MAPOBJNAME>, public CMapObjRootData {
public:
  CMapObj() = default;
  CMapObj(const CMapObj&) = delete;
  CMapObj& operator=(const CMapObj&) = delete;
  // Cancels a pending read, releases the textures, frees the groups (unlinked first)
  // and the image.
  ~CMapObj();

  // ---- sharing
  // The object of this file name with one more reference; a new one is read first
  // (at once while CMap::s_bSyncLoad, else queued). Never null.
  static CMapObj* Create(const char* fileName);
  // One reference less; at 0 the object lingers for 30 seconds.
  void Release();
  // Frees every object nobody references.
  static void PurgeUnused();
  // Once a frame: ages the groups' buffers, unloads groups not wanted for 30 seconds,
  // frees objects unreferenced for 30 seconds.
  static void Update(float dt);
  // The number of objects in the table (referenced or lingering).
  static uint32_t Count();

  // ---- reading
  // Opens the file and reads the root (at once or queued). False when the file cannot
  // be opened: the object is then loaded without groups.
  bool Read(const char* fileName);
  // Blocks until the pending root read has completed (fatal without one).
  void WaitLoad();
  // Reads group index's file, at once (sync) or queued. A missing file leaves the
  // group empty. Indices past the groups are fatal.
  void LoadGroup(uint32_t index, bool sync);
  // Queues the read of a group that has neither an image nor a pending read.
  void RequestGroup(uint32_t index);
  // Blocks until the group's pending read has completed (fatal without one).
  void WaitLoadGroup(uint32_t index);

  // Creates the textures of material materialId unless its first handle is set. The
  // index must be below m_materialCount (fatal otherwise; the readers check file data).
  void LoadMaterialTextures(uint32_t materialId);

  // The world scene's calls: the portal walks (MapObjPortal.cpp) report the groups
  // seen to the callback; RenderGroup (MapObjRender.cpp) draws one of them.
  static void SetGroupCallback(void (*callback)(uint32_t groupIndex, class CMapObjDef* def, uint32_t value),
                               class CMapObjDef* def);
  void CullPortalsInside(const uint32_t* groups, uint32_t groupCount, const NQuorrel::C44Matrix& world);
  void CullPortalsOutside(const NQuorrel::C44Matrix& world, const NQuorrel::CRect& rect);
  void RenderGroup(uint32_t groupIndex, uint32_t value, const NQuorrel::C44Matrix& invWorld,
                   const CWFrustumList& frustums);

  // ---- access: each answers null, 0, false or the zero box while the root is not
  // loaded; group indices past the groups answer the same.
  // The group when its file is loaded; with evenIfNotLoaded, the group object whatever
  // its state.
  CMapObjGroup* GetGroup(uint32_t index, bool evenIfNotLoaded = false) const;
  bool AllGroupsLoaded() const;
  bool IsGroupLoaded(uint32_t index) const;
  // The group's name from MOGN, only while that group is loaded.
  const char* GetGroupName(uint32_t index) const;
  const MOGROUPINFO* GetGroupInfo(uint32_t index) const;
  uint32_t GetGroupFlags(uint32_t index) const;
  NQuorrel::CAaBox GetBoundingBox() const;
  // The box's middle and the distance from there to its maximum corner.
  void GetBoundingSphere(NQuorrel::C3Vector* center, float* radius) const;
  NQuorrel::CAaBox GetGroupBoundingBox(uint32_t index) const;
  void GetGroupBoundingSphere(uint32_t index, NQuorrel::C3Vector* center, float* radius) const;
  // Touching faces count as overlap.
  bool BoxOverlaps(const NQuorrel::CAaBox& box) const;
  // The group is loaded and the segment meets its MOGI box.
  bool SegmentHitsGroupBox(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, uint32_t index) const;
  // The box overlaps the group's MOGI box; with requireLoaded the group must be loaded.
  bool BoxOverlapsGroup(const NQuorrel::CAaBox& box, uint32_t index, bool requireLoaded) const;
  // Inside every MCVP plane (normal . point + distance <= 0); true without planes.
  bool InsideConvexVolume(const NQuorrel::C3Vector& point) const;
  // The first doodad set with doodads whose range holds the doodad, else -1.
  int32_t GetDoodadSet(uint32_t doodadIndex) const;
  // The nearest portal the segment crosses within *fraction of it: *fraction becomes
  // the crossing's, groups[0] the group left and groups[1] the group entered.
  bool IntersectPortals(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* fraction,
                        uint32_t groups[2]) const;
  // The minimap tiles of the groups reachable through portals from groupIndex that
  // overlap the box (object space). Past capacity quads are dropped.
  bool CollectMinimapQuads(uint32_t groupIndex, const NQuorrel::CAaBox& box, MAPOBJMINIMAPQUAD* quads,
                           uint32_t capacity, uint32_t* count) const;

  // ---- face queries (MapObjGroupQuery.cpp), object space, over the loaded groups
  // whose MOGI box the query meets; results in the query batch list (WorldQuery.h).
  // flags are CWorld::WQF_* words. The picking entry: groups whose flags meet
  // groupMask are skipped; the batch list keeps only the last group's batch unless
  // recordTriangle, when it holds the nearest hit triangle alone. hit and face (the
  // hit's MOPY record) may be null.
  bool IntersectSegment(const NQuorrel::C44Matrix* xform, CMapBaseObj* owner, const NQuorrel::C3Vector& start,
                        const NQuorrel::C3Vector& end, uint32_t flags, uint32_t groupMask, float* t,
                        CMapObjSegmentHit* hit, MOPOLY* face, bool recordTriangle);
  bool QueryFaces(const NQuorrel::CAaBox& box, const NQuorrel::C44Matrix* xform, CMapBaseObj* owner, uint32_t flags);
  bool IntersectSegmentGroups(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* t,
                              const NQuorrel::C44Matrix* xform, CMapBaseObj* owner, uint32_t flags);
  bool QueryFacesVolume(const CWorldQueryHull& hull, const NQuorrel::C44Matrix* xform, CMapBaseObj* owner,
                        uint32_t flags);

  // ---- liquids and colours (object space)
  // The first loaded group whose flags miss groupFlagMask and whose MOGI box strictly
  // holds the point and which reports a liquid level there.
  bool QueryLiquid(uint32_t groupFlagMask, const NQuorrel::C3Vector& point, uint32_t* liquid, float* level,
                   NQuorrel::C3Vector* vector) const;
  // The tile flag from the first such loaded group; false when none.
  bool QueryLiquidTileFlag(uint32_t groupFlagMask, const NQuorrel::C3Vector& point, uint32_t* flag) const;
  // The liquid triangles (world space through xform) of the loaded groups whose
  // MOGI box overlaps the box.
  bool QueryLiquidFacets(TSGrowableArray<NQuorrel::CFacet>* facets, const NQuorrel::CAaBox& box,
                         const NQuorrel::C44Matrix* xform) const;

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

  // The image (owned, SMemAlloc) and its size in bytes; the name is the table key.
  char m_fileName[260] = {};
  // Its handle in the map objects' heap (MapObjAlloc).
  uint32_t m_memHandle = 0;
  uint8_t* m_image = nullptr;
  uint32_t m_imageSize = 0;
  bool m_loaded = false;
  int32_t m_refCount = 0;
  float m_purgeTimer = 0.0f;
  // The pending root read and its open file.
  CAsyncObject* m_asyncObject = nullptr;
  SFileObject* m_file = nullptr;

  // Two handles per material (SMemAlloc), null until LoadMaterialTextures.
  HTEXTURE* m_materialTextures = nullptr;

  // One group object per MOGI record, made when the root is read.
  CMapObjGroup* m_groupPtrList[MAPOBJ_MAX_GROUPS] = {};
  uint32_t m_groupCount = 0;
  // The groups whose images are loaded, in the order they finished.
  TSList<CMapObjGroup> m_loadedGroups;
};

// A material's texture: the map's loader (MapTexture.h) from the map's initialisation
// to its destruction, none (null) outside it. Tests of the map objects link
// MapObjTextureDouble (TestSupport/MapObjTexture) in its place.
HTEXTURE MapObjLoadTexture(const char* fileName);

// The map objects' and groups' heaps, made once (by the map's pools, first, so the
// heaps' report lists them first) and kept. The objects' table (MapObj.cpp) takes its
// entries from here; the release takes the object out of the table and frees its
// groups, textures and image. A group comes empty; its release takes it out of its
// parent's list of loaded groups and unloads it. A null release is fatal.
void MapObjCreateHeaps();
CMapObj* MapObjAlloc();
void MapObjFree(CMapObj* mapObj);
CMapObjGroup* MapObjGroupAlloc();
void MapObjGroupFree(CMapObjGroup* group);

// The map objects' statics, from the map's initialisation to its destruction: the
// depth-to-alpha table of the liquids and the two buffer lists (MapObjBuffer.h).
// Shutdown frees every unreferenced object first.
void MapObjInitialize();
void MapObjShutdown();
// Alpha of a liquid vertex's depth byte: 128 + depth / 2.
extern uint8_t g_mapObjDepthAlpha[256];
// The group renderer's pixel shaders.
enum : uint32_t {
  MAPOBJ_SHADER_OVERBRIGHT,
  MAPOBJ_SHADER_SPECULAR,
  MAPOBJ_SHADER_METAL,
  MAPOBJ_SHADER_EXTWATER0,
  MAPOBJ_SHADER_TRANSDIFFUSE,
  MAPOBJ_SHADER_TRANSSPECULAR,
  MAPOBJ_SHADER_COUNT
};
extern class CGxPixelShader* g_mapObjShaders[MAPOBJ_SHADER_COUNT];

// The file of group index: the root's name with "_%03d.wmo" written over its last "."
// and what follows (Bar.wmo: Bar_000.wmo, Bar_001.wmo ...).
void MapObjGroupFileName(const char* rootName, uint32_t index, char* name, uint32_t capacity);
