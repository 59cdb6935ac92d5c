// Footprints: the pool and its two rings, the splat laid on the ground facets under a
// step, and the faded draw grouped by texture.
#include "MapFootprint.h"

#include <cmath>
#include <cstring>

#include "Base/Handle.h"
#include "Base/Status.h"
#include "DBClient.h"
#include "Gx/CGxDevice/CGxTex.h"
#include "Gx/GxApi/GxApi.h"
#include "Os/OsTime.h"
#include "Quorrel/CFacet.h"
#include "Services/Texture/Texture.h"
#include "Shadow.h"
#include "WorldQueries.h"
#include "WorldQuery.h"
#include "WorldScene.h"
#include "WorldState.h"

using NQuorrel::C2Vector;
using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;

namespace {

constexpr uint32_t kVertexBytes = 44;  // vertex format 6: position, normal, colour, two texture coordinates
// Footprint ids are table data: the texture array is sized by them, within this.
constexpr uint32_t kMaxTextures = 0x10000;
// A batch takes 16-bit indices and fits the device's stream buffers; one footprint's
// facets fit one batch.
constexpr uint32_t kStreamVertices = Gx_StreamVertexPoolSize / kVertexBytes;
// Batch counts and indices are 16 bits wide, so one draw holds at most 65,535 vertices, or fewer
// if the stream pool is smaller.
constexpr uint32_t kBatchLimit = kStreamVertices < 0xFFFFu ? kStreamVertices : 0xFFFFu;
// Facets share no vertices, so each costs three: a limit of 65,535 gives 21,845 facets.
// MapFootprintAdd cuts a print to this, so a single print fits an empty batch.
constexpr uint32_t kMaxFacets = kBatchLimit / 3;

CMapFootprint s_pool[MAP_FOOTPRINT_COUNT];
// The next entry to overwrite in the player's ring, 0 to 63; s_otherCursor runs from 64 to 575 in
// the same way.
uint32_t s_ownCursor = 0;
uint32_t s_otherCursor = MAP_FOOTPRINT_OWN;
// Indexed directly by the table's ID, so gaps between IDs leave slots with a null texture.
TSGrowableArray<CMapFootprintTexture> s_textures;
CWorldFacetResult s_result;
uint32_t (*s_clock)() = OsGetTickCount;

// An ID without a row counts as ground that takes no prints; otherwise the low bit of m_col5
// decides.
bool TerrainTakesFootprints(int32_t terrainTypeId) {
  const TerrainTypeRec* rec = g_terrainTypeDB.GetRecord(terrainTypeId);
  return rec && (rec->m_col5 & 1);
}

C2Vector Project(const C3Vector& p, const C44Matrix& m) {
  C3Vector t = p * m;
  return C2Vector(t.x, t.y);
}

// Writes the listed footprints from first to last (exclusive) as one draw.
void DrawBatch(const CMapFootprintTexture& texture, uint32_t first, uint32_t last, uint32_t vertexCount,
               CGxTex* gxTexture) {
  // vertexCount must be the exact, nonzero sum of the range's vertices: it sizes both buffers the
  // loop fills, and vertexCount - 1 is passed as the highest index.
  CGxBuf* vtxBuf = GxBufStream(GxPoolTarget_Vertex, kVertexBytes, vertexCount);
  CGxBuf* idxBuf = GxBufStream(GxPoolTarget_Index, 2, vertexCount);
  uint8_t* out = static_cast<uint8_t*>(GxBufLock(vtxBuf));
  uint16_t* indices = static_cast<uint16_t*>(GxBufLock(idxBuf));
  const C3Vector normal(0, 0, 1);
  uint16_t next = 0;
  for (uint32_t k = first; k < last; ++k) {
    const CMapFootprint& fp = s_pool[texture.drawList[k]];
    // White with the print's alpha in the top byte, so ageing changes opacity and not colour.
    uint32_t colour = fp.alpha << 24 | 0x00FFFFFFu;
    for (uint32_t v = 0; v < fp.vertices.Count(); ++v) {
      const CGxVertexPT0T1& src = fp.vertices[v];
      std::memcpy(out, &src.p, 12);
      std::memcpy(out + 12, &normal, 12);
      std::memcpy(out + 24, &colour, 4);
      std::memcpy(out + 28, &src.tc0, 8);
      std::memcpy(out + 36, &src.tc1, 8);
      out += kVertexBytes;
      *indices++ = next++;
    }
  }
  GxBufUnlock(vtxBuf, vertexCount * kVertexBytes);
  GxBufUnlock(idxBuf, vertexCount * 2);
  GxPrimVertexBuf(vtxBuf, GxVBF_PNCT0T1);
  GxPrimIndexBuf(idxBuf);
  GxRsSet(GxRs_Texture0, static_cast<void*>(gxTexture));
  CGxBatch batch{GxPrim_Triangles, 0, uint16_t(vertexCount), 0, uint16_t(vertexCount - 1), 0};
  GxPrimDrawBatch(&batch);
}

}  // namespace

void MapFootprintInitialize() {
  s_otherCursor = MAP_FOOTPRINT_OWN;
  s_ownCursor = 0;
  int32_t maxId = g_footprintTexturesDB.GetMaxID();
  // IDs start at 0, so the highest ID needs one slot more than its value; a negative maximum gives
  // an empty array.
  uint32_t count = maxId < 0 ? 0u : uint32_t(maxId) + 1u;
  if (count > kMaxTextures) count = kMaxTextures;
  s_textures.SetCount(count);
  CGxTexFlags flags(GxTex_Linear, 0, 0, 0, 0, 0, 1);
  // Walking backwards lets the later of two rows with one ID win, as the earlier finds the slot
  // filled. A negative ID turns into a huge unsigned number and fails the range test.
  for (int32_t r = g_footprintTexturesDB.GetNumRecords() - 1; r >= 0; --r) {
    const FootprintTexturesRec* rec = g_footprintTexturesDB.GetRecordByIndex(r);
    if (uint32_t(rec->m_ID) >= count || s_textures[uint32_t(rec->m_ID)].texture || !rec->m_col1) continue;
    CStatus status;
    s_textures[uint32_t(rec->m_ID)].texture = TextureCreate(rec->m_col1, flags, &status, 0);
  }
}

// Emptying the vertices is what frees an entry. The cursors stay put, so the next print goes where
// it would have gone anyway.
void MapFootprintClear() {
  for (CMapFootprint& fp : s_pool) fp.vertices.SetCount(0);
}

void MapFootprintShutdown() {
  // Prints go before the textures, because MapFootprintRender uses a live print's textureIndex
  // without a range check.
  MapFootprintClear();
  for (uint32_t i = 0; i < s_textures.Count(); ++i) {
    if (s_textures[i].texture) HandleRelease(s_textures[i].texture);
  }
  s_textures.SetCount(0);
  ShadowReleaseFadeTexture();
}

CAaBox MapFootprintBounds(const C2Vector& size, const C3Vector& position) {
  // Half the diagonal, so the box holds the print at any facing: 0.5 by 1.0 gives about 0.56. The
  // 0.3 above and below keeps out ground at other heights.
  float r = std::sqrt(size.x * size.x + size.y * size.y) * 0.5f;
  return CAaBox(C3Vector(position.x - r, position.y - r, position.z - 0.3f),
                C3Vector(position.x + r, position.y + r, position.z + 0.3f));
}

// Both sizes must be above zero, as either may be the divisor. The axis with the larger size gets
// the ratio: 1 by 2 scales y by 2, 3 by 1 scales x by 3.
C44Matrix MapFootprintTexMatrix(int32_t mirror, float facing, const C2Vector& size) {
  C44Matrix m;
  if (mirror) m.Scale(C3Vector(-1, 1, 1));
  if (size.x < size.y)
    m.Scale(C3Vector(1, size.y / size.x, 1));
  else if (size.x > size.y)
    m.Scale(C3Vector(size.x / size.y, 1, 1));
  m.Rotate(-facing, C3Vector(0, 0, 1), true);
  return m;
}

void MapFootprintAdd(uint32_t textureIndex, const C2Vector& size, const C3Vector& position, float facing,
                     int32_t mirror, int32_t terrainTypeId, int32_t ownPlayer) {
  // Every rejection comes before a cursor moves, so a step that leaves no print never costs an
  // older one its entry.
  if (textureIndex >= s_textures.Count() || !s_textures[textureIndex].texture) return;
  if (!TerrainTakesFootprints(terrainTypeId)) return;
  // A step of no width or length has no splat (and would divide by zero).
  if (!(size.x > 0.0f) || !(size.y > 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y)) return;
  CAaBox box = MapFootprintBounds(size, position);
  // A print lies on whatever ground was found, even where part of the box is unloaded.
  CWorldQueries::QueryFacets(&box, &s_result, 0x122, nullptr);
  if (!s_result.facets.Count()) return;
  const TSGrowableArray<NQuorrel::CFacet>& found = s_result.facets;
  uint32_t index;
  if (ownPlayer) {
    index = s_ownCursor;
    s_ownCursor = s_ownCursor + 1 == MAP_FOOTPRINT_OWN ? 0 : s_ownCursor + 1;
  } else {
    index = s_otherCursor;
    s_otherCursor = s_otherCursor + 1 == MAP_FOOTPRINT_COUNT ? MAP_FOOTPRINT_OWN : s_otherCursor + 1;
  }
  CMapFootprint& fp = s_pool[index];
  fp.position = position;
  fp.textureIndex = textureIndex;
  // alpha is left stale here; MapFootprintRender works it out from this time before each draw.
  fp.creationTime = s_clock();
  C44Matrix footprint = MapFootprintTexMatrix(mirror, facing, size);
  C44Matrix t0, t1;
  // t0 gives the coordinates for the print's own texture and t1 those for the fade texture,
  // matching the two stages MapFootprintRender binds.
  ShadowComputeTexMatrices(&t0, &t1, box, &footprint, 0.5f, 1);
  uint32_t facets = found.Count() < kMaxFacets ? found.Count() : kMaxFacets;
  fp.vertices.SetCount(3 * facets);
  for (uint32_t f = 0; f < facets; ++f)
    for (uint32_t v = 0; v < 3; ++v) {
      const C3Vector& p = found[f].vertices[v];
      fp.vertices[3 * f + v] = CGxVertexPT0T1{p, Project(p, t0), Project(p, t1)};
    }
}

void MapFootprintRender() {
  if (!(CWorldState::s_enables & CWorldState::Enable_Footprints)) return;
  uint32_t now = s_clock();
  for (uint32_t i = 0; i < MAP_FOOTPRINT_COUNT; ++i) {
    CMapFootprint& fp = s_pool[i];
    if (!fp.vertices.Count()) continue;
    // Unsigned subtraction keeps the age right when the tick count wraps. The factor is 1/6000, so
    // f falls from 1 to 0 over a print's life.
    float f = 1.0f - float(now - fp.creationTime) * 0.00016666666f;
    if (f < 0.0f) {
      fp.vertices.SetCount(0);
      continue;
    }
    // The cap of 127 holds for the first half: at 3,000 ms f is 0.5 and alpha is 127, at 4,500 ms
    // it is 63. At f = 0 the -0.5 rounds to 0, so alpha never goes negative.
    int32_t alpha = int32_t(std::nearbyint(255.0f * f - 0.5f));
    fp.alpha = uint32_t(alpha < 127 ? alpha : 127);
    CMapFootprintTexture& texture = s_textures[fp.textureIndex];
    *texture.drawList.New() = int32_t(i);
    texture.vertexCount += fp.vertices.Count();
  }
  GxRsPush();
  GxRsSet(EGxRenderState(GxRs_Texture0 + 1), static_cast<void*>(ShadowGetFadeTexture()));
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Alpha));
  GxRsSet(GxRs_DepthWrite, 0);
  // Prints lie exactly on the ground's own triangles; the offset keeps the two from fighting over
  // depth.
  GxRsSet(GxRs_PolygonOffset, 3.0518044e-5f);
  C44Matrix world;
  const C3Vector& camera = WorldSceneCameraPosition();
  // Vertices are stored in world space; this translation makes them relative to the camera.
  world.d0 = -camera.x;
  world.d1 = -camera.y;
  world.d2 = -camera.z;
  GxXformPushSet(GxXform_World, world);
  for (uint32_t t = 0; t < s_textures.Count(); ++t) {
    CMapFootprintTexture& texture = s_textures[t];
    if (texture.vertexCount) {
      CGxTex* gxTexture = TextureGetGxTex(texture.texture, 1, nullptr);
      // Batches below 65,536 vertices: a footprint never straddles two.
      uint32_t first = 0, count = 0;
      for (uint32_t k = 0; k < texture.drawList.Count(); ++k) {
        uint32_t n = s_pool[texture.drawList[k]].vertices.Count();
        // Closes the batch before print k, which then opens the next one. count cannot be 0 here,
        // since one print never exceeds the limit.
        if (count + n > kBatchLimit) {
          DrawBatch(texture, first, k, count, gxTexture);
          first = k;
          count = 0;
        }
        count += n;
      }
      if (count) DrawBatch(texture, first, texture.drawList.Count(), count, gxTexture);
    }
    // Reset even for textures that drew nothing, since the next frame appends to these lists.
    texture.drawList.SetCount(0);
    texture.vertexCount = 0;
  }
  GxXformPop(GxXform_World);
  GxRsPop();
}

const CMapFootprint& MapFootprintEntry(uint32_t index) { return s_pool[index]; }

// Prints already laid keep the old clock's times, so change clocks before adding any.
void MapFootprintSetClock(uint32_t (*clock)()) { s_clock = clock ? clock : OsGetTickCount; }
