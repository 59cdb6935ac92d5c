// Detail doodads: small ground-cover models scattered over the terrain near the
// camera from its layers' ground effects. Each chunk holds at most two kinds; all
// instances of one kind in one chunk are baked into one vertex and one index buffer
// and drawn with one call, faded out by eye depth between 66 and 99 units through a
// second texture stage. Models, instance sets, geometry and device buffers are pooled.
//
// Model files and table rows are outside data: a model that is not one texture and
// one geoset of one batch within its bytes is refused (one system message, the kind
// shows nothing); a missing model is tried once per map load. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "BTPLList.h"
#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/C4Plane.h"

class CGxBuf;
class CGxTex;
class CMapChunk;
struct CAsyncObject;
struct SFileObject;

// Eye-depth fade: full alpha to the near distance, none from the far one.
constexpr float DETAIL_DOODAD_FADE_NEAR = 66.0f;
constexpr float DETAIL_DOODAD_FADE_FAR = 99.0f;
// The placement runs for chunks closer than this.
constexpr float DETAIL_DOODAD_DISTANCE = 100.0f;
// Vertices and indices of one slot stay below this (16-bit batches).
constexpr uint32_t DETAIL_DOODAD_SLOT_LIMIT = 0x10000;

struct CDetailDoodadVertex {
  NQuorrel::C3Vector position;
  NQuorrel::C3Vector normal;  // kept, not drawn
  float u;
  float v;
};
static_assert(sizeof(CDetailDoodadVertex) == 32);

struct CDetailDoodadGeom : TSLinkedNode<CDetailDoodadGeom> {
  TSGrowableArray<CDetailDoodadVertex> m_vertices;
  TSGrowableArray<uint16_t> m_indices;  // a triangle list, every index below the vertex count
};

// One kind of detail doodad: its model, read on first use.
class CDetailDoodadData {
public:
  // Starts the read of the model (true while it is pending or started); false when
  // the file is missing, once per map load (the kind is then refused).
  int32_t Load();
  // The read's completion: parses and frees the image; the kind is loaded either way.
  static void PostLoad(void* userArg);
  // Parses a whole model image (starting at its "MDLX" tag) into the geometry and the
  // texture. False, with nothing kept, when the image is not one texture and one geoset
  // of one batch whose vertices and indices lie within their section.
  bool ParseModel(const void* image, uint32_t size);
  // Releases the texture, a pending read, the buffer and the geometry.
  void Unload();

  const char* m_fileName = nullptr;  // the table's string, not owned
  uint32_t m_loaded = 0;             // the read completed (parsed or refused)
  CAsyncObject* m_pendingRead = nullptr;
  void* m_fileBuffer = nullptr;
  HTEXTURE m_texture = nullptr;
  CDetailDoodadGeom* m_geom = nullptr;
  // Set by a missing file or a refused image; cleared for the next map load.
  uint32_t m_refused = 0;
  SFileObject* m_file = nullptr;  // the open file of the pending read
};

struct CDetailDoodadInstAdd {
  uint32_t shadowed;
  uint32_t doodadId;
  NQuorrel::C3Vector position;  // chunk-local
  NQuorrel::C4Plane plane;
};

struct CDetailDoodadSlot {
  // Empties the slot and gives its buffers back.
  void Clear();
  // Vertices and indices the slot's instances need.
  void ComputeCounts();
  void FillVertices();
  void FillIndices();
  void Render();

  int32_t m_doodadId = -1;
  uint32_t m_vertexCount = 0;
  uint32_t m_indexCount = 0;
  CGxBuf* m_vtxBuf = nullptr;
  CGxBuf* m_idxBuf = nullptr;
  TSGrowableArray<CDetailDoodadInstAdd> m_instances;
};

constexpr uint32_t DETAIL_DOODAD_SLOTS = 2;

struct CDetailDoodadInst : TSLinkedNode<CDetailDoodadInst> {
  CDetailDoodadSlot m_slots[DETAIL_DOODAD_SLOTS];
};

void DetailDoodadInitialize();
// Fatal unless every instance set was destroyed before.
void DetailDoodadShutdown();
// Lets missing models be tried again (a new map is loading).
void DetailDoodadResetMissing();
// The frill density (samples per chunk, 1..128, default 16). A change destroys every
// chunk's set, so the placement runs again at the new density.
void DetailDoodadSetFrillDensity(int32_t density);
int32_t DetailDoodadFrillDensity();
// Scatters the chunk's detail doodads over its ground-effect cells into a new set
// (none when it has no layers); the chunk must have no set yet.
void DetailDoodadChunkCreate(CMapChunk* chunk);
// Destroys the chunk's set, if any, and clears it.
void DetailDoodadChunkDestroy(CMapChunk* chunk);
// The chunk update's timer: buffers go after 5 seconds outside the view box, the set
// after 10.
void DetailDoodadChunkIdle(CMapChunk* chunk);

CDetailDoodadInst* DetailDoodadInstCreate();
// Clears the set's slots and returns it to the pool (null is fatal).
void DetailDoodadInstDestroy(CDetailDoodadInst* inst);
// Gives the slots' device buffers back; the next draw builds them again.
void DetailDoodadInstReleaseBuffers(CDetailDoodadInst* inst);
void DetailDoodadInstAdd(CDetailDoodadInst* inst, uint32_t doodadId, const NQuorrel::C3Vector& position,
                         uint32_t shadowed, const NQuorrel::C4Plane& plane);
// Draws the set with the world transform at the chunk's camera-relative position.
void DetailDoodadInstRender(CDetailDoodadInst* inst);

// The kinds known (one per ground-effect doodad row) and one of them, or null.
uint32_t DetailDoodadKindCount();
CDetailDoodadData* DetailDoodadKind(uint32_t doodadId);
// The stage-1 texture matrix of the fade: eye (x, y, z) gives u = (z - 66) / 33 and
// v = y / 33 on the ramp.
NQuorrel::C44Matrix DetailDoodadFadeMatrix();
// The fade texture (null outside Initialize/Shutdown).
CGxTex* DetailDoodadAlphaRamp();
// Device buffers this module made and destroyed.
uint32_t DetailDoodadBufCreateCount();
uint32_t DetailDoodadBufDestroyCount();
