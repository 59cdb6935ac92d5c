// Detail doodads: the kinds, the pooled instance sets and geometry, the device
// buffers each slot bakes its instances into, and the faded draw.
#include "DetailDoodad.h"

#include <cstring>

#include "DBClient.h"
#include "DetailDoodadInternal.h"
#include "Gx/CGxDevice/CGxTex.h"
#include "Gx/GxApi/GxApi.h"
#include "MapChunk.h"
#include "MapState.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CImVector.h"
#include "Services/Texture/Texture.h"
#include "WorldState.h"

namespace {

// Collects the instances of each chunk's detail doodads, bakes them into device buffers and draws
// them faded with distance. DetailDoodadInstAdd starts a kind's model read on first use and files
// the instance under a slot. DetailDoodadInstRender waits for the set's kinds to load, sets the
// blend and fade states, and has each slot acquire and fill its buffers at its first draw.
// Released sets, geometry and buffer pairs wait in free lists until reuse or shutdown.
// DetailDoodadInitialize must run first: it builds the kind table that doodad ids index, and the
// fade ramp.
constexpr uint32_t kVertexBytes = 36;  // vertex format 4: position, normal, colour, one texture coordinate
constexpr uint32_t kRampWidth = 64;
constexpr uint32_t kRampHeight = 8;
// Grey and white read the same in either colour byte order.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Each colour byte is 0xC0, 192 of 255, so a shadowed instance has about three quarters of full
// brightness.
constexpr uint32_t kShadowed = 0xFFC0C0C0u;
// Doodads nearer the eye than this are left out of the draw: the fade only thins the
// far ones, and a flower between the camera and the player would fill the view.
constexpr float kNearDistance = 2.0f;

// Indexed by doodad id; an entry is null when no usable row claimed that id.
TSGrowableArray<CDetailDoodadData*> s_doodadList;
TSList<CDetailDoodadInst> s_instFreeList;
TSList<CDetailDoodadGeom> s_geomFreeList;
TSGrowableArray<CGxBuf*> s_freeBuffers;  // pairs: a vertex buffer, then its index buffer
CGxTex* s_alphaRampTexture = nullptr;
uint32_t s_bufCreateCount = 0;
uint32_t s_bufDestroyCount = 0;
// Static because FillAlphaRamp hands out a pointer to these texels instead of copying them.
uint32_t s_rampTexels[kRampWidth * kRampHeight];

// Answers the latch command alone; for a width of 64 the pitch is 256 bytes.
void FillAlphaRamp(EGxTexCommand command, uint32_t width, uint32_t, uint32_t, uint32_t, void*, uint32_t& pitch,
                   const void*& pixels) {
  if (command != GxTex_Latch) return;
  pixels = s_rampTexels;
  pitch = width * 4;
}

// Reuses the pair released last, or makes a new one. Either way the contents still have to be
// written, which Render does when it finds the buffers not valid.
void BufAcquire(uint32_t vertexCount, uint32_t indexCount, CGxBuf** vtxBuf, CGxBuf** idxBuf) {
  uint32_t vertexBytes = vertexCount * kVertexBytes;
  uint32_t indexBytes = indexCount * 2;
  uint32_t n = s_freeBuffers.Count();
  if (n) {
    *vtxBuf = s_freeBuffers[n - 2];
    *idxBuf = s_freeBuffers[n - 1];
    s_freeBuffers.SetCount(n - 2);
    CGxPool* vtxPool = GxBufPool(*vtxBuf);
    CGxPool* idxPool = GxBufPool(*idxBuf);
    // A pool grows when it is too small and is never shrunk here, so a recycled pair keeps the
    // largest size it has needed.
    if (GxPoolSize(vtxPool) < vertexBytes) GxPoolSizeSet(vtxPool, vertexBytes);
    if (GxPoolSize(idxPool) < indexBytes) GxPoolSizeSet(idxPool, indexBytes);
    GxBufChange(*vtxBuf, kVertexBytes, vertexCount);
    GxBufChange(*idxBuf, 2, indexCount);
    // The recycled buffers still hold another slot's data; without this Render could take them as
    // filled and draw the old doodads.
    GxBufInvalidate(*vtxBuf);
    GxBufInvalidate(*idxBuf);
    return;
  }
  // Each buffer gets a pool of its own, so BufAcquire can resize it alone and shutdown can destroy
  // the two together.
  CGxPool* vtxPool = GxPoolCreate(GxPoolTarget_Vertex, GxPoolUsage_Static, vertexBytes);
  CGxPool* idxPool = GxPoolCreate(GxPoolTarget_Index, GxPoolUsage_Static, indexBytes);
  *vtxBuf = GxBufCreate(vtxPool, kVertexBytes, vertexCount, 0);
  *idxBuf = GxBufCreate(idxPool, 2, indexCount, 0);
  // Counts buffers made, two per pair; taking a pair from the free list leaves the count as it is.
  s_bufCreateCount += 2;
}

// Pushes the vertex buffer before the index buffer, the order BufAcquire pops them in. Nulling the
// slot's pointers is what makes its next Render compute the counts and acquire buffers again.
void BufRelease(CGxBuf** vtxBuf, CGxBuf** idxBuf) {
  DETAIL_DOODAD_CHECK(*vtxBuf, "vtxBuf");
  DETAIL_DOODAD_CHECK(*idxBuf, "idxBuf");
  *s_freeBuffers.New() = *vtxBuf;
  *s_freeBuffers.New() = *idxBuf;
  *vtxBuf = nullptr;
  *idxBuf = nullptr;
}

// The slot must be in use: an id of -1 would turn into a huge index.
const CDetailDoodadData* SlotData(const CDetailDoodadSlot& slot) { return s_doodadList[uint32_t(slot.m_doodadId)]; }

}  // namespace

CDetailDoodadGeom* DetailDoodadGeomCreate() {
  CDetailDoodadGeom* geom = s_geomFreeList.Head();
  if (!geom) return new CDetailDoodadGeom;
  s_geomFreeList.UnlinkNode(geom);
  geom->m_vertices.SetCount(0);
  geom->m_indices.SetCount(0);
  return geom;
}

void DetailDoodadGeomRelease(CDetailDoodadGeom* geom) {
  DETAIL_DOODAD_CHECK(geom, "geom");
  s_geomFreeList.LinkNode(geom, BTPL_LINK_BEFORE);
}

void DetailDoodadInitialize() {
  s_bufCreateCount = 0;
  s_bufDestroyCount = 0;
  // The table has one entry per row, and tags index it directly: with 3 rows, tags 0 to 2 are
  // accepted and a tag of 3 is left out.
  s_doodadList.SetCount(uint32_t(g_groundEffectDoodadDB.GetNumRecords()));
  for (uint32_t i = 0; i < s_doodadList.Count(); ++i) s_doodadList[i] = nullptr;
  for (int32_t r = 0; r < g_groundEffectDoodadDB.GetNumRecords(); ++r) {
    const GroundEffectDoodadRec* rec = g_groundEffectDoodadDB.GetRecordByIndex(r);
    DETAIL_DOODAD_CHECK(rec, "doodadInfo");
    // A tag outside the table or taken twice is table damage: that row is left out.
    uint32_t tag = uint32_t(rec->m_col1);
    if (tag >= s_doodadList.Count() || s_doodadList[tag] || !rec->m_col2) continue;
    CDetailDoodadData* data = new CDetailDoodadData;
    data->m_fileName = rec->m_col2;
    s_doodadList[tag] = data;
  }
  for (uint32_t c = 0; c < kRampWidth; ++c) {
    // Alpha falls by 4 per column, from 252 in column 0 through 124 in column 32 to 0 in column
    // 63. The rows are identical, so v has no effect on the fade.
    uint32_t texel = (4u * (63u - c)) << 24 | 0x00FFFFFFu;
    for (uint32_t r = 0; r < kRampHeight; ++r) s_rampTexels[r * kRampWidth + c] = texel;
  }
  CGxTexFlags flags(GxTex_Linear, 0, 0, 0, 0, 0, 1);
  GxTexCreate(kRampWidth, kRampHeight, GxTex_Argb8888, flags, nullptr, FillAlphaRamp, &s_alphaRampTexture);
  DETAIL_DOODAD_CHECK(s_alphaRampTexture, "alphaRampTexture");
}

void DetailDoodadShutdown() {
  for (uint32_t i = 0; i < s_doodadList.Count(); ++i) {
    CDetailDoodadData* data = s_doodadList[i];
    if (!data) continue;
    // Unload passes the geometry to s_geomFreeList, so the kinds must go before that list is
    // emptied below.
    data->Unload();
    delete data;
    s_doodadList[i] = nullptr;
  }
  s_doodadList.SetCount(0);
  while (CDetailDoodadInst* inst = s_instFreeList.Head()) {
    s_instFreeList.UnlinkNode(inst);
    delete inst;
  }
  while (CDetailDoodadGeom* geom = s_geomFreeList.Head()) {
    s_geomFreeList.UnlinkNode(geom);
    delete geom;
  }
  for (uint32_t i = 0; i < s_freeBuffers.Count(); ++i) {
    // The pool is looked up through the buffer, so it has to be fetched before the buffer is
    // destroyed.
    CGxPool* pool = GxBufPool(s_freeBuffers[i]);
    GxBufDestroy(s_freeBuffers[i]);
    GxPoolDestroy(pool);
    ++s_bufDestroyCount;
  }
  s_freeBuffers.SetCount(0);
  // A slot that still holds its buffers keeps them out of the free list, so one such pair leaves
  // the created count two ahead.
  DETAIL_DOODAD_CHECK(s_bufCreateCount == s_bufDestroyCount, "g_gxBufCreateCount==g_gxBufDestroyCount");
  GxTexDestroy(s_alphaRampTexture);
  s_alphaRampTexture = nullptr;
}

void DetailDoodadResetMissing() {
  for (uint32_t i = 0; i < s_doodadList.Count(); ++i) {
    CDetailDoodadData* data = s_doodadList[i];
    // Covers refused images as well as missing files. With m_loaded back at 0, the next
    // DetailDoodadInstAdd of the kind calls Load again.
    if (data && data->m_refused && !data->m_geom) {
      data->m_refused = 0;
      data->m_loaded = 0;
    }
  }
}

void DetailDoodadSetFrillDensity(int32_t density) {
  CWorldState::s_frillDensity = density;
  // Destroying a set leaves its chunk linked in the list, so stepping on from obj stays valid.
  for (CMapBaseObj* obj = CMapState::s_chunkList.Head(); obj; obj = CMapState::s_chunkList.Next(obj))
    DetailDoodadChunkDestroy(static_cast<CMapChunk*>(obj));
}

int32_t DetailDoodadFrillDensity() { return CWorldState::s_frillDensity; }

void DetailDoodadChunkDestroy(CMapChunk* chunk) {
  if (!chunk->m_detailDoodadInst) return;
  DetailDoodadInstDestroy(chunk->m_detailDoodadInst);
  chunk->m_detailDoodadInst = nullptr;
}

void DetailDoodadChunkIdle(CMapChunk* chunk) {
  CDetailDoodadInst* inst = chunk->m_detailDoodadInst;
  if (!inst) return;
  // The longer limit is tested first, since a time past 10 is also past 5. At 7 seconds a set
  // loses its buffers but keeps its instances; at 12 the instances go too.
  if (chunk->m_idleSeconds > 10.0f) {
    DetailDoodadChunkDestroy(chunk);
  } else if (chunk->m_idleSeconds > 5.0f && (inst->m_slots[0].m_vtxBuf || inst->m_slots[1].m_vtxBuf)) {
    DetailDoodadInstReleaseBuffers(inst);
  }
}

// A pooled set needs no reset here, because DetailDoodadInstDestroy cleared its slots before
// linking it.
CDetailDoodadInst* DetailDoodadInstCreate() {
  CDetailDoodadInst* inst = s_instFreeList.Head();
  if (!inst) return new CDetailDoodadInst;
  s_instFreeList.UnlinkNode(inst);
  return inst;
}

void DetailDoodadInstDestroy(CDetailDoodadInst* inst) {
  DETAIL_DOODAD_CHECK(inst, "inst");
  for (CDetailDoodadSlot& slot : inst->m_slots) slot.Clear();
  s_instFreeList.LinkNode(inst, BTPL_LINK_BEFORE);
}

// The slots keep their ids and instances, which is all Render needs to bake them again.
void DetailDoodadInstReleaseBuffers(CDetailDoodadInst* inst) {
  DETAIL_DOODAD_CHECK(inst, "inst");
  for (CDetailDoodadSlot& slot : inst->m_slots)
    if (slot.m_vtxBuf) BufRelease(&slot.m_vtxBuf, &slot.m_idxBuf);
}

// Files the instance under the slot that already holds its kind, else under the first free slot; a
// third kind in the same set is dropped. Instances are collected while the model is still being
// read. Add them before the slot has buffers: the counts are computed when buffers are acquired,
// so later ones are not drawn until those are released.
void DetailDoodadInstAdd(CDetailDoodadInst* inst, uint32_t doodadId, const NQuorrel::C3Vector& position,
                         uint32_t shadowed, const NQuorrel::C4Plane& plane) {
  DETAIL_DOODAD_CHECK(inst, "inst");
  // Ids come from the ground-effect table: one without a kind adds nothing.
  if (doodadId >= s_doodadList.Count()) return;
  CDetailDoodadData* data = s_doodadList[doodadId];
  if (!data) return;
  // Load can refuse the kind at once, for a missing file or a bad size, so m_refused is tested
  // after it.
  if (!data->m_loaded) data->Load();
  // A missing or damaged model shows nothing, and does not hide the chunk's other kind.
  if (data->m_refused) return;
  CDetailDoodadSlot* slot = nullptr;
  for (CDetailDoodadSlot& s : inst->m_slots) {
    if (s.m_doodadId == int32_t(doodadId)) {
      slot = &s;
      break;
    }
  }
  for (uint32_t i = 0; !slot && i < DETAIL_DOODAD_SLOTS; ++i)
    if (inst->m_slots[i].m_doodadId == -1) slot = &inst->m_slots[i];
  if (!slot) return;
  // Every instance takes at least one vertex: more could never be drawn in one batch.
  if (slot->m_instances.Count() >= DETAIL_DOODAD_SLOT_LIMIT - 1) return;
  slot->m_doodadId = int32_t(doodadId);
  // Doubling keeps a large slot's growth linear.
  uint32_t n = slot->m_instances.Count();
  if (n == slot->m_instances.Capacity()) slot->m_instances.Reserve(n + 8, false);
  *slot->m_instances.New() = CDetailDoodadInstAdd{shadowed, doodadId, position, plane};
}

// Draws nothing until every kind in use has finished loading. A refused kind counts as loaded, so
// it cannot hold back the other one.
void DetailDoodadInstRender(CDetailDoodadInst* inst) {
  DETAIL_DOODAD_CHECK(inst, "inst");
  bool used = false;
  for (const CDetailDoodadSlot& slot : inst->m_slots) {
    if (slot.m_doodadId < 0) continue;
    used = true;
    if (!SlotData(slot)->m_loaded) return;
  }
  if (!used) return;
  GxRsSet(GxRs_ColorOp0, int32_t(GxTexBlend_Modulate));
  // Without culling, the triangles show from both sides.
  GxRsSet(GxRs_Culling, 0);
  GxRsSet(GxRs_MatDiffuse, NQuorrel::CImVector(0xFF, 0xFF, 0xFF, 0xFF));
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Alpha));
  GxRsSet(GxRs_AlphaRef, CWorldState::s_detailDoodadAlpha);
  GxRsSet(GxRs_DepthWrite, 1);
  GxRsSet(EGxRenderState(GxRs_Texture0 + 1), static_cast<void*>(s_alphaRampTexture));
  // The ramp's colour is white, so modulating by it leaves the doodad's own colour unchanged.
  GxRsSet(EGxRenderState(GxRs_ColorOp0 + 1), int32_t(GxTexBlend_Modulate));
  // Stage 1 takes its coordinates from the eye-space position, which the matrix pushed below turns
  // into ramp coordinates; the baked vertices carry none for it.
  GxRsSet(EGxRenderState(GxRs_TexGen0 + 1), int32_t(GxTexGen_EyeLinear));
  GxRsSet(EGxRenderState(GxRs_TexTransform0 + 1), 1);
  GxXformPushSet(EGxXform(GxXform_Tex0 + 1), DetailDoodadFadeMatrix());
  for (CDetailDoodadSlot& slot : inst->m_slots) slot.Render();
  GxXformPop(EGxXform(GxXform_Tex0 + 1));
  GxRsSet(GxRs_DepthWrite, 1);
  GxRsSet(GxRs_Culling, 1);
}

void CDetailDoodadSlot::Clear() {
  // Either pointer alone leads to BufRelease, whose checks make a half pair a fatal error.
  if (m_vtxBuf || m_idxBuf) BufRelease(&m_vtxBuf, &m_idxBuf);
  // -1 marks the slot free for DetailDoodadInstAdd.
  m_doodadId = -1;
  m_vertexCount = 0;
  m_indexCount = 0;
  m_instances.SetCount(0);
}

// Caps the instances so that both totals stay below 65,536. With 8 vertices and 12 indices each,
// 10,000 instances are cut to 8,191 by the vertices and then to 5,461 by the indices, giving
// 43,688 vertices and 65,532 indices. The geometry must be loaded; ParseModel guarantees at least
// one vertex, so the division is defined.
void CDetailDoodadSlot::ComputeCounts() {
  const CDetailDoodadGeom* geom = SlotData(*this)->m_geom;
  uint32_t perVertices = geom->m_vertices.Count();
  uint32_t perIndices = geom->m_indices.Count();
  // Instances beyond a 16-bit batch are left out.
  uint32_t n = m_instances.Count();
  if (uint64_t(n) * perVertices >= DETAIL_DOODAD_SLOT_LIMIT) n = (DETAIL_DOODAD_SLOT_LIMIT - 1) / perVertices;
  if (perIndices && uint64_t(n) * perIndices >= DETAIL_DOODAD_SLOT_LIMIT)
    n = (DETAIL_DOODAD_SLOT_LIMIT - 1) / perIndices;
  m_vertexCount = n * perVertices;
  m_indexCount = n * perIndices;
}

// Bakes each instance by adding its position to the model's vertices, with no rotation or scale.
// The loop runs over the capped count from ComputeCounts, not over m_instances.Count(), which may
// be larger than the buffer.
void CDetailDoodadSlot::FillVertices() {
  const CDetailDoodadGeom* geom = SlotData(*this)->m_geom;
  uint32_t per = geom->m_vertices.Count();
  uint8_t* out = static_cast<uint8_t*>(GxBufLock(m_vtxBuf));
  for (uint32_t i = 0; i < m_vertexCount / per; ++i) {
    const CDetailDoodadInstAdd& add = m_instances[i];
    uint32_t colour = add.shadowed ? kShadowed : kWhite;
    for (uint32_t v = 0; v < per; ++v) {
      const CDetailDoodadVertex& src = geom->m_vertices[v];
      NQuorrel::C3Vector p(add.position.x + src.position.x, add.position.y + src.position.y,
                           add.position.z + src.position.z);
      std::memcpy(out, &p, 12);
      // The normal is that of the plane given with the instance; the model's own is not used.
      std::memcpy(out + 12, &add.plane.normal, 12);
      std::memcpy(out + 24, &colour, 4);
      std::memcpy(out + 28, &src.u, 4);
      std::memcpy(out + 32, &src.v, 4);
      out += kVertexBytes;
    }
  }
  GxBufUnlock(m_vtxBuf, m_vertexCount * kVertexBytes);
}

// Shifts the model's indices by the vertices of the instances before: with 8 vertices per model,
// index 3 of the third instance becomes 19. The cap in ComputeCounts keeps the sums within 16
// bits.
void CDetailDoodadSlot::FillIndices() {
  const CDetailDoodadGeom* geom = SlotData(*this)->m_geom;
  uint32_t perVertices = geom->m_vertices.Count();
  uint32_t perIndices = geom->m_indices.Count();
  uint16_t* out = static_cast<uint16_t*>(GxBufLock(m_idxBuf));
  uint16_t base = 0;
  // Testing perIndices first avoids dividing by zero for a model without indices.
  for (uint32_t i = 0; perIndices && i < m_indexCount / perIndices; ++i) {
    for (uint32_t k = 0; k < perIndices; ++k) *out++ = uint16_t(base + geom->m_indices[k]);
    base = uint16_t(base + perVertices);
  }
  GxBufUnlock(m_idxBuf, m_indexCount * 2);
}

// Draws one slot, building its buffers when it has none. A refused kind has no geometry and is
// skipped.
void CDetailDoodadSlot::Render() {
  if (m_doodadId < 0) return;
  const CDetailDoodadData* data = SlotData(*this);
  if (!data->m_geom) return;
  CGxTex* texture = TextureGetGxTex(data->m_texture, 0, nullptr);
  if (!texture) return;
  if (!m_vtxBuf) {
    ComputeCounts();
    // Leaves before any buffer is acquired, so a slot with buffers has a nonzero index count and
    // the divisions below are defined.
    if (!m_indexCount) return;
    BufAcquire(m_vertexCount, m_indexCount, &m_vtxBuf, &m_idxBuf);
  }
  GxRsSet(GxRs_Texture0, static_cast<void*>(texture));
  // Each buffer is checked on its own at every draw, so one that has become invalid is refilled
  // from the instances kept in the slot.
  if (!GxBufValid(m_vtxBuf)) FillVertices();
  GxPrimVertexBuf(m_vtxBuf, GxVBF_PNCT0);
  if (!GxBufValid(m_idxBuf)) FillIndices();
  GxPrimIndexBuf(m_idxBuf);
  // The world transform moves the chunk by its offset from the eye, so the eye sits
  // at minus its translation in the chunk's frame. Each instance's indices follow the
  // previous one's: the near ones split the draw into the runs between them.
  NQuorrel::C44Matrix world;
  GxXformGet(GxXform_World, &world);
  const NQuorrel::C3Vector eye(-world.d0, -world.d1, -world.d2);
  const uint32_t drawn = m_indexCount / SlotData(*this)->m_geom->m_indices.Count();
  const uint32_t perIndices = m_indexCount / drawn;
  uint32_t runStart = 0;
  // Runs one step past the last instance to flush the final run. With 5 instances of 12 indices
  // and the third too near, step 2 draws indices 0 to 23 and moves runStart to 36, and step 5
  // draws 36 to 59. Adjacent near instances give empty runs, which are not drawn.
  for (uint32_t i = 0; i <= drawn; ++i) {
    if (i < drawn) {
      const NQuorrel::C3Vector d = m_instances[i].position - eye;
      // Compares squares, 4 here, to avoid a root; an instance at exactly 2 units is drawn.
      if (d.x * d.x + d.y * d.y + d.z * d.z >= kNearDistance * kNearDistance) continue;
    }
    const uint32_t runEnd = i * perIndices;
    if (runEnd > runStart) {
      CGxBatch batch{GxPrim_Triangles, runStart, uint16_t(runEnd - runStart), 0, uint16_t(m_vertexCount - 1), 0};
      GxPrimDrawBatch(&batch);
    }
    runStart = runEnd + perIndices;
  }
}

// The size of the table, so entries left null by skipped rows are counted too.
uint32_t DetailDoodadKindCount() { return s_doodadList.Count(); }

CDetailDoodadData* DetailDoodadKind(uint32_t doodadId) {
  return doodadId < s_doodadList.Count() ? s_doodadList[doodadId] : nullptr;
}

NQuorrel::C44Matrix DetailDoodadFadeMatrix() {
  const float s = 1.0f / (0.33f * 100.0f);
  // Vectors are rows: u = z * s - 2, so a depth of 66 gives 0, 82.5 gives 0.5 and 99 gives 1.
  return NQuorrel::C44Matrix(0, 0, -s, 0, 0, s, 0, 0, s, 0, 0, 0, -2.0f, 0, 0, 1);
}

CGxTex* DetailDoodadAlphaRamp() { return s_alphaRampTexture; }

uint32_t DetailDoodadBufCreateCount() { return s_bufCreateCount; }

uint32_t DetailDoodadBufDestroyCount() { return s_bufDestroyCount; }
