// The records behind model handles: the model (CModel, its load state and its
// deferred operations), the instance data in its two layouts (CModelSimple with
// inline arrays, CModelComplex with containers) and the shared model read once per
// file (CModelShared), with the geoset block they draw from.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "BTPLList.h"
#include "Base/Base.h"
#include "Gx/CGxDevice/CGxTypes.h"
#include "Model/Anim/AnimEvalData.h"
#include "Model/Collision/CollisionData.h"
#include "Model/Render/ModelMaterial.h"
#include "Model/Render/ModelQueue.h"
#include "Model/Render/ModelRender.h"
#include "Model/Render/ModelTransform.h"
#include "Quorrel/C44Matrix.h"

using NQuorrel::C44Matrix;

class CGxBuf;
class CGxPool;
class CParticleEmitter2;
class CRibbonEmitter;
struct CModelModItem;
struct CAsyncObject;
typedef struct HMODELSHARED__* HMODELSHARED;

enum : uint32_t {
  CMODEL_UNINITIALIZED = 0,
  CMODEL_LOADED = 1,
  CMODEL_ASYNC_WAIT = 2,
  CMODEL_COPY_WAIT = 3,
  CMODEL_COPY_WAIT_STATE = 4,
  CMODEL_COPY_WAIT_FRESH = 5,
};

// Instance flags.
enum : uint32_t {
  MODELUNIQUE_BOUNDS_SHOWN = 0x1,
  MODELUNIQUE_SCALED = 0x2,
  MODELUNIQUE_COPY_STATE = 0x4,
  MODELUNIQUE_HITTEST_SHOWN = 0x8,
  MODELUNIQUE_GEOSETS_HIDDEN = 0x10,
  MODELUNIQUE_COMPLEX = 0x20,
  MODELUNIQUE_BONES_VALID = 0x40,
  MODELUNIQUE_TEXMTX_VALID = 0x80,
};

struct CBoundsData {
  C3Vector min;
  C3Vector max;
  C3Vector centre;
  float radius = 0.0f;
};

struct CHitTest {
  uint32_t kind = 0;  // 0 box, 1 cylinder, 2 sphere, 3 plane
  float data[7] = {};
};

struct CModelTexture {
  HTEXTURE texture = nullptr;  // one reference
  uint32_t replaceableId = 0;  // 0: a fixed texture of the file
};

struct LINKUNIQUE {
  TSLink<LINKUNIQUE> link;
  HMODEL child = nullptr;  // one reference
  float scale = 1.0f;
};
typedef TSExplicitList<LINKUNIQUE, offsetof(LINKUNIQUE, link)> LINKUNIQUELIST;

// One vertex of the device's vertex format 12.
struct CModelVertex {
  C3Vector position;
  uint8_t weights[4];
  uint8_t bones[4];
  C3Vector normal;
  float texCoord0[2];
  float texCoord1[2];
};
static_assert(sizeof(CModelVertex) == 48, "vertex format 12");

// The run-time geoset header, the file's 64 bytes. The three address words are byte
// offsets from the start of the block holding the geoset (the shared model's block,
// or an added geoset's own), so the layout stays 64 bytes on every platform.
struct CGeosetShared {
  uint32_t materialId;
  C3Vector centre;
  float radius;
  uint32_t selectionGroup;
  uint32_t geosetId;
  uint32_t flags;
  uint32_t verticesOffset;
  uint32_t numVertices;
  uint32_t batchesOffset;
  uint32_t numBatches;
  uint32_t indicesOffset;
  uint32_t numPrimitiveIndices;
  uint32_t pad[2];
};
static_assert(sizeof(CGeosetShared) == 64, "file geoset header");

// A geoset's arrays in its block.
inline CModelVertex* GeosetVertices(uint8_t* block, const CGeosetShared& g) {
  return reinterpret_cast<CModelVertex*>(block + g.verticesOffset);
}
inline CGxBatch* GeosetBatches(uint8_t* block, const CGeosetShared& g) {
  return reinterpret_cast<CGxBatch*>(block + g.batchesOffset);
}
inline uint16_t* GeosetIndices(uint8_t* block, const CGeosetShared& g) {
  return reinterpret_cast<uint16_t*>(block + g.indicesOffset);
}

// A geoset added to one instance, with its own block.
struct CAddedGeoset {
  CGeosetShared header;
  uint8_t* block = nullptr;  // ModelAlignedAlloc
};

// A caller's draw at a point of one instance; a null callback marks a free slot.
struct CCustomGeoset {
  C3Vector position;  // model space
  MODELCUSTOMGEOSETCALLBACK callback = nullptr;
  void* user = nullptr;
};

class CModelShared : public CHandleObject {
public:
  ~CModelShared() override;

  TSFixedArray<CBoundsData> sequenceBounds;
  TSFixedArray<uint32_t> attachmentIndex;  // attachment id to point index, 0xFFFFFFFF none
  TSFixedArray<C3Vector> pivots;           // per animated object
  TSFixedArray<CHitTest> hitTests;
  uint8_t* geosets = nullptr;  // headers, then each geoset's vertices, batches, indices
  uint32_t numGeosets = 0;
  uint32_t geosetBytes = 0;
  TSFixedArray<uint32_t> emitterObjects;
  TSFixedArray<uint32_t> ribbonObjects;
  uint32_t numBones = 0;     // objects with matrices
  uint32_t numTexBones = 0;  // texture matrices
  uint32_t groundTrack = 0;
  HCOLLISIONDATA collision = nullptr;
  CBoundsData bounds;
  CGxPool* indexPool = nullptr;
  CGxBuf* indexBuf = nullptr;
  uint32_t numIndices = 0;

  CGeosetShared* Geoset(uint32_t i) const { return reinterpret_cast<CGeosetShared*>(geosets) + i; }
};

// The head both instance layouts begin with.
class CModelUnique {
public:
  virtual ~CModelUnique();

  MODELENVCALLBACK callback = ModelDefaultEnvironmentCallback;
  void* callbackUser = nullptr;
  uint32_t m_flags = 0;
  C44Matrix worldMatrix;
  MODELMATRIXHANDLE boneMatrices;     // frame matrix-pool handle
  MODELMATRIXHANDLE textureMatrices;  // frame matrix-pool handle
  HANIM m_anim = nullptr;
  HMODEL boundsDisplay = nullptr;
  int32_t collisionGeoset = -1;
  HMODEL collisionDisplay = nullptr;

  bool IsComplex() const { return (m_flags & MODELUNIQUE_COMPLEX) != 0; }
};

// An inline array with a fixed capacity; filling it past the capacity is a broken
// program assumption (the loader chooses the layout by the capacities).
template <class T, uint32_t N>
struct TSInlineArray {
  uint32_t count = 0;
  T slots[N] = {};
  T& operator[](uint32_t i);
  void SetCount(uint32_t n);
  uint32_t Count() const { return count; }
};

class CModelSimple : public CModelUnique {
public:
  ~CModelSimple() override;

  TSInlineArray<CGeosetColor, 5> geosetColors;
  TSInlineArray<CCustomGeoset, 1> custGeosets;
  TSInlineArray<HMATERIAL, 4> materials;
  TSInlineArray<CModelTexture, 4> m_textures;
};

class CModelComplex : public CModelUnique {
public:
  CModelComplex() { m_flags = MODELUNIQUE_COMPLEX; }
  ~CModelComplex() override;

  TSGrowableArray<CAddedGeoset> addedGeosets;
  TSGrowableArray<CGeosetColor> geosetColors;
  TSGrowableArray<CCustomGeoset> m_custGeosets;
  TSGrowableArray<HMATERIAL> materials;
  TSGrowableArray<CModelTexture> m_textures;
  TSFixedArray<HGXULIGHT> lights;
  TSFixedArray<LINKUNIQUELIST> attachments;  // one list per attachment point
  TSFixedArray<uint8_t> attachmentVisible;   // bit 0 known this frame, bit 1 visible
  TSFixedArray<CParticleEmitter2*> emitters2;
  TSFixedArray<CRibbonEmitter*> ribbons;
  TSFixedArray<HCAMERA> m_cameras;
  TSFixedArray<uint32_t> cameraOrder;
  TSFixedArray<C44Matrix> hitTestMatrices;
};

// The arrays of either layout, for code that walks them alike.
struct MODELARRAYS {
  CGeosetColor* geosetColors;
  uint32_t numGeosetColors;
  HMATERIAL* materials;
  uint32_t numMaterials;
  CModelTexture* textures;
  uint32_t numTextures;
};
MODELARRAYS ModelUniqueArrays(CModelUnique* unique);

// The caller's create options, kept until a load or copy completes.
struct CModelCreateNode {
  MODELCREATEOPTIONS options;
  CModelCreateNode* next = nullptr;  // free list
};

typedef TSExplicitList<CModelModItem, 0> CModelModList;

class CModel : public CHandleObject {
public:
  CModel();
  ~CModel() override;

  void* data = nullptr;  // by state: CModelUnique, CAsyncObject, or the source HMODEL
  CModelCreateNode* createNode = nullptr;
  HMODELSHARED shared = nullptr;  // one reference
  uint32_t state = CMODEL_UNINITIALIZED;
  CModelModList modList;
  uint32_t depth = 0;  // attachment levels above a copy made for a parent's copy

  CModelUnique* Unique() const { return state == CMODEL_LOADED ? static_cast<CModelUnique*>(data) : nullptr; }
  CModelShared* Shared() const { return static_cast<CModelShared*>(HandleGetObject(shared)); }
};

inline CModel* ModelFromHandle(HMODEL model) { return static_cast<CModel*>(HandleGetObject(model)); }

// Instance data and shared model of a model; 1 when loaded (unique is then set).
int32_t ModelGetData(HMODEL model, CModelUnique** unique, CModelShared** shared);
int32_t ModelGetUnique(HMODEL model, CModelUnique** unique);
int32_t ModelGetShared(HMODEL model, CModelShared** shared);

// 16-byte aligned blocks of the model code (frame matrix pool, geoset blocks).
void* ModelAlignedAlloc(uint32_t bytes, const char* file, int32_t line);
void ModelAlignedFree(void* block);
