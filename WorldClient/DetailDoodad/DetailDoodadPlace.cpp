// The placement of a chunk's detail doodads: a random sample of its cells, each
// sampled cell's ground effect scattering doodads on the terrain triangle under them.
// The chunk's own generator makes a chunk's placement the same each time it is first
// built, and different when it is built again.
#include <cmath>
#include <cstring>

#include "ChunkLayer.h"
#include "DBClient.h"
#include "DetailDoodad.h"
#include "DetailDoodadInternal.h"
#include "MapChunk.h"
#include "MapChunkFormat.h"

using NQuorrel::C3Vector;
using NQuorrel::C4Plane;

namespace {

constexpr float kCell = 4.1666665f;
constexpr float kHalfCell = 2.0833333f;
constexpr float kShadowTexelsPerUnit = 1.92f;
constexpr uint32_t kMaxSamples = 128;
// Densities are table data; beyond this every slot is full long before.
constexpr uint32_t kMaxDensity = DETAIL_DOODAD_SLOT_LIMIT - 1;

struct Sample {
  uint8_t x;
  uint8_t y;
};

Sample s_samples[kMaxSamples];
C4Plane s_planes[256];  // four per cell of the 8 x 8 grid

float SignedUnit(uint32_t r) {
  uint32_t bits = (r & 0x7FFFFFu) | 0x3F800000u;
  float m;
  std::memcpy(&m, &bits, 4);
  return (r & 0x80000000u) ? 2.0f - m : m - 2.0f;
}

// The plane through c with the normal of u x v; heights that are not finite give the
// level plane through the origin, which still has a normal to rest on.
C4Plane PlaneOf(const C3Vector& u, const C3Vector& v, const C3Vector& c) {
  C3Vector n = NQuorrel::Cross(u, v);
  float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (!(length > 1.1920929e-7f) || !std::isfinite(length) || !std::isfinite(c.z))
    return C4Plane(C3Vector(0.0f, 0.0f, 1.0f), 0.0f);
  n = C3Vector(n.x / length, n.y / length, n.z / length);
  return C4Plane(n, -NQuorrel::Dot(n, c));
}

void CellPlanes(const CMapChunk* chunk, uint32_t x, uint32_t y, C4Plane* planes) {
  const C3Vector* vtx = chunk->m_vertices;
  const C3Vector& c = vtx[17 * y + 9 + x];
  C3Vector a = vtx[17 * y + x] - c;
  C3Vector b = vtx[17 * y + x + 1] - c;
  C3Vector d = vtx[17 * (y + 1) + x] - c;
  C3Vector e = vtx[17 * (y + 1) + x + 1] - c;
  planes[0] = PlaneOf(a, d, c);
  planes[1] = PlaneOf(b, a, c);
  planes[2] = PlaneOf(d, e, c);
  planes[3] = PlaneOf(e, b, c);
}

uint16_t Read16(const uint8_t* at) {
  uint16_t v;
  std::memcpy(&v, at, 2);
  return v;
}

// The ground effect of the cell, or null when the cell takes no doodads.
const GroundEffectTextureRec* CellEffect(const CMapChunk* chunk, uint32_t x, uint32_t y) {
  if (chunk->m_detailDoodadMask && (chunk->m_detailDoodadMask[y] >> x) & 1) return nullptr;
  if ((chunk->Holes() >> ((x / 2) + 4 * (y / 2))) & 1) return nullptr;
  uint32_t layer = 0;
  if (chunk->m_cellLayerMap)
    layer = (Read16(reinterpret_cast<const uint8_t*>(chunk->m_cellLayerMap + y)) >> (2 * x)) & 3;
  // The layer map may name a layer the chunk does not have.
  if (layer >= chunk->m_nLayers || layer >= MAP_CHUNK_MAX_LAYERS || !chunk->m_layerList[layer]) return nullptr;
  uint16_t effect = chunk->m_layerList[layer]->m_effect;
  if (effect == 0xFFFF) return nullptr;
  return g_groundEffectTextureDB.GetRecord(effect);
}

uint32_t Shadowed(const CMapChunk* chunk, float u, float v) {
  if (!chunk->m_mcsh || chunk->m_mcshSize < MAP_SHADOW_MAP_BYTES) return 0;
  // The far edge of the chunk rounds to texel 64: it reads the last texel.
  int32_t sx = int32_t(std::nearbyint(u * kShadowTexelsPerUnit - 0.5f));
  int32_t sy = int32_t(std::nearbyint(v * kShadowTexelsPerUnit - 0.5f));
  sx = sx < 0 ? 0 : sx > 63 ? 63 : sx;
  sy = sy < 0 ? 0 : sy > 63 ? 63 : sy;
  return (chunk->m_mcsh[8 * sy + (sx >> 3)] >> (sx & 7)) & 1u;
}

}  // namespace

void DetailDoodadChunkCreate(CMapChunk* chunk) {
  DETAIL_DOODAD_CHECK(!chunk->m_detailDoodadInst, "chunk->detailDoodadInst == __null");
  if (!chunk->m_nLayers) return;
  CDetailDoodadInst* inst = DetailDoodadInstCreate();
  chunk->m_detailDoodadInst = inst;

  uint32_t samples = uint32_t(DetailDoodadFrillDensity());
  if (samples > kMaxSamples) samples = kMaxSamples;
  uint64_t planned = 0;
  for (uint32_t k = 0; k < samples; ++k) {
    uint32_t x = NQuorrel::CRandomNextUInt32(chunk->m_random) & 7;
    uint32_t y = NQuorrel::CRandomNextUInt32(chunk->m_random) & 7;
    s_samples[k] = Sample{uint8_t(x), uint8_t(y)};
    uint64_t bit = uint64_t(1) << (8 * y + x);
    if (!(planned & bit)) {
      planned |= bit;
      CellPlanes(chunk, x, y, &s_planes[4 * (8 * y + x)]);
    }
  }

  for (uint32_t k = 0; k < samples; ++k) {
    uint32_t x = s_samples[k].x;
    uint32_t y = s_samples[k].y;
    const GroundEffectTextureRec* effect = CellEffect(chunk, x, y);
    if (!effect) continue;
    uint32_t count = uint32_t(effect->m_col9);
    if (!count) count = 8;
    if (count > kMaxDensity) count = kMaxDensity;
    float x0 = float(x) * kCell;
    float y0 = float(y) * kCell;
    const C4Plane* planes = &s_planes[4 * (8 * y + x)];
    for (uint32_t i = 0; i < count; ++i) {
      float u = SignedUnit(NQuorrel::CRandomNextUInt32(chunk->m_random));
      float v = SignedUnit(NQuorrel::CRandomNextUInt32(chunk->m_random));
      int32_t id = effect->m_col5[(k + i) & 3];
      if (id == -1) continue;
      float ox = u * kHalfCell + kHalfCell;
      float oy = v * kHalfCell + kHalfCell;
      uint32_t shadowed = Shadowed(chunk, ox + x0, oy + y0);
      uint32_t t = (oy < ox ? 1u : 0u) + (ox + oy > kCell ? 2u : 0u);
      const C4Plane& plane = planes[t];
      float px = -(oy + y0);
      float py = -(ox + x0);
      float pz = -(plane.normal.x * px + plane.normal.y * py + plane.distance) / plane.normal.z;
      DetailDoodadInstAdd(inst, uint32_t(id), C3Vector(px, py, pz), shadowed, plane);
    }
  }
}
