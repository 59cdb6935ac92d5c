// The liquid surfaces and vertex colours of map-object groups, and the map object's
// liquid entries over its groups.
#include <cfloat>
#include <cmath>

#include "MapObj.h"
#include "MapObjGroup.h"
#include "WorldQueryHull.h"
#include "WorldQueryResults.h"

namespace {

// A vertex more than this below the query box does not reach it.
constexpr float kFacetReach = 0.019444445f;
// Outcode of a vertex too low for the query box. CollectLiquidFacets drops a triangle only when
// its three vertices all carry it, so one vertex that reaches keeps the triangle.
constexpr uint8_t kBelowBox = 36;

// The tile of a coordinate relative to the liquid corner; false outside 0..tiles - 1.
bool TileOf(float relative, uint32_t tiles, uint32_t* tile, float* fraction) {
  // In tile units the whole part is the tile and the rest is the way across it: 2.75 gives tile 2
  // and fraction 0.75. On false neither output is written.
  float t = relative * MAPOBJ_LIQUID_TILES_PER_UNIT;
  // Also refuses NaN.
  if (!(t >= 0.0f) || !(t < float(tiles))) {
    return false;
  }
  *tile = uint32_t(t);
  if (*tile >= tiles) {
    return false;
  }
  *fraction = t - float(*tile);
  return true;
}

}  // namespace

// Keeps only the kind of GetLiquidLevel's answer, so a point above the surface also gives
// LIQUID_NONE.
uint32_t CMapObjGroup::GetLiquid(const NQuorrel::C3Vector& local) {
  uint32_t liquid = LIQUID_NONE;
  float level = 0.0f;
  NQuorrel::C3Vector current;
  return GetLiquidLevel(local, &liquid, &level, &current) ? liquid : LIQUID_NONE;
}

// A type set for the whole group wins over the grid and is returned uncut, while a grid answer is
// the low two bits of the tile's kind, so kind 6 answers 2. The outputs are written only on true.
bool CMapObjGroup::GetLiquidLevel(const NQuorrel::C3Vector& point, uint32_t* liquid, float* level,
                                  NQuorrel::C3Vector* vector) const {
  // No position is tested here: the liquid fills the group, and the level FLT_MAX puts the surface
  // above any ordinary point.
  if (m_liquidType != LIQUID_NONE) {
    *liquid = m_liquidType;
    *level = FLT_MAX;
    *vector = NQuorrel::C3Vector(0.0f, 0.0f, 0.0f);
    return true;
  }
  if (!m_liquid) {
    return false;
  }
  const MOLIQUIDHEADER& h = *m_liquid;
  uint32_t tx = 0;
  uint32_t ty = 0;
  float fx = 0.0f;
  float fy = 0.0f;
  if (!TileOf(point.x - h.corner.x, h.xtiles, &tx, &fx) || !TileOf(point.y - h.corner.y, h.ytiles, &ty, &fy)) {
    return false;
  }
  uint32_t kind = m_liquidTiles[ty * h.xtiles + tx] & 0xF;
  // The second test refuses the kinds 1, 5, 9 and 13, whose low two bits are 1.
  if (kind == LIQUID_NONE || (kind & 3) == 1) {
    return false;
  }
  // The reader checked that a grid with tiles has a vertex more per side.
  const MOLIQUIDVERT* row0 = m_liquidVerts + ty * h.xverts + tx;
  // Bilinear height: along x on both rows, then along y between them. With heights 2 and 4 on
  // row0, 6 and 8 on row1, fx 0.5 and fy 0.25, a is 3, b is 7 and the level is 4.
  const MOLIQUIDVERT* row1 = row0 + h.xverts;
  float a = row0[0].height + fx * (row0[1].height - row0[0].height);
  float b = row1[0].height + fx * (row1[1].height - row1[0].height);
  float at = a + fy * (b - a);
  // A point exactly at the surface counts as out of the liquid, and a NaN height or point is
  // refused too.
  if (!(point.z < at)) {
    return false;
  }
  *liquid = kind & 3;
  *level = at;
  *vector = NQuorrel::C3Vector(0.0f, 0.0f, 0.0f);
  return true;
}

// Returns true on every path. Without a grid the flag is 0; for a point off the grid *flag keeps
// the value the caller put in.
bool CMapObjGroup::GetLiquidTileFlag(const NQuorrel::C3Vector& point, uint32_t* flag) const {
  if (!m_liquid) {
    *flag = 0;
    return true;
  }
  uint32_t tx = 0;
  uint32_t ty = 0;
  float fx = 0.0f;
  float fy = 0.0f;
  if (TileOf(point.x - m_liquid->corner.x, m_liquid->xtiles, &tx, &fx) &&
      TileOf(point.y - m_liquid->corner.y, m_liquid->ytiles, &ty, &fy)) {
    *flag = (m_liquidTiles[ty * m_liquid->xtiles + tx] & 0x40) ? 1 : 0;
  }
  return true;
}

// The first tile in row order that holds liquid decides for the group. It gives the full four-bit
// kind, unlike GetLiquidLevel, and does not look at m_liquidType.
uint32_t CMapObjGroup::GetLiquidType() const {
  if (m_liquid) {
    uint32_t tiles = m_liquid->xtiles * m_liquid->ytiles;
    for (uint32_t i = 0; i < tiles; ++i) {
      if ((m_liquidTiles[i] & 0xF) != LIQUID_NONE) {
        return m_liquidTiles[i] & 0xF;
      }
    }
  }
  return LIQUID_NONE;
}

namespace {

// A tile range of the box's extent on one axis, clamped to the grid; false when the
// box misses the grid on that axis.
bool TileRange(float lo, float hi, uint32_t tiles, uint32_t* first, uint32_t* last) {
  // Floor, not truncation: a box ending at -0.5 tiles gives -1 and misses the grid, where a plain
  // cast would give tile 0. On 8 tiles, -1.5 to 3.2 becomes the range 0 to 3.
  float a = std::floor(lo * MAPOBJ_LIQUID_TILES_PER_UNIT);
  float b = std::floor(hi * MAPOBJ_LIQUID_TILES_PER_UNIT);
  if (!(b >= 0.0f) || !(a < float(tiles))) {
    return false;
  }
  *first = a > 0.0f ? uint32_t(a) : 0;
  *last = b < float(tiles - 1) ? uint32_t(b) : tiles - 1;
  // Refuses an inverted extent, such as 5 down to 3.
  return *first <= *last;
}

}  // namespace

// Appends to facets without clearing it. The box is in the group's own space; xform, when given,
// moves only the vertices stored. Tiles are picked by the box's x and y extent and its bottom, so
// a surface above the box is listed as well.
bool CMapObjGroup::CollectLiquidFacets(TSGrowableArray<NQuorrel::CFacet>* facets, const NQuorrel::CAaBox& box,
                                       const NQuorrel::C44Matrix* xform) const {
  // TileRange subtracts one from the tile count, which would wrap on an empty grid.
  if (!m_liquid || !m_liquid->xtiles || !m_liquid->ytiles) {
    return false;
  }
  const MOLIQUIDHEADER& h = *m_liquid;
  uint32_t c0 = 0;
  uint32_t c1 = 0;
  uint32_t r0 = 0;
  uint32_t r1 = 0;
  if (!TileRange(box.min.x - h.corner.x, box.max.x - h.corner.x, h.xtiles, &c0, &c1) ||
      !TileRange(box.min.y - h.corner.y, box.max.y - h.corner.y, h.ytiles, &r0, &r1)) {
    return false;
  }
  float floor = box.min.z - kFacetReach;
  // The outcode is taken from the local height, before xform, because floor is in local space too.
  auto vertex = [&](uint32_t i, uint32_t j, uint8_t* outcode) {
    NQuorrel::C3Vector v(h.corner.x + float(i) * MAPOBJ_LIQUID_STEP, h.corner.y + float(j) * MAPOBJ_LIQUID_STEP,
                         m_liquidVerts[j * h.xverts + i].height);
    *outcode = v.z < floor ? kBelowBox : 0;
    return xform ? v * *xform : v;
  };
  bool any = false;
  for (uint32_t j = r0; j <= r1; ++j) {
    for (uint32_t i = c0; i <= c1; ++i) {
      if ((m_liquidTiles[j * h.xtiles + i] & 0xF) == LIQUID_NONE) {
        continue;
      }
      uint8_t o[4];
      NQuorrel::C3Vector v00 = vertex(i, j, &o[0]);
      NQuorrel::C3Vector v10 = vertex(i + 1, j, &o[1]);
      NQuorrel::C3Vector v01 = vertex(i, j + 1, &o[2]);
      NQuorrel::C3Vector v11 = vertex(i + 1, j + 1, &o[3]);
      // Both halves share the diagonal v00 to v11 and wind the same way, so on a level tile their
      // normals point along +z before xform.
      const NQuorrel::C3Vector tris[2][3] = {{v00, v11, v01}, {v00, v10, v11}};
      const uint8_t codes[2][3] = {{o[0], o[3], o[2]}, {o[0], o[1], o[3]}};
      for (uint32_t t = 0; t < 2; ++t) {
        if (codes[t][0] == kBelowBox && codes[t][1] == kBelowBox && codes[t][2] == kBelowBox) {
          continue;
        }
        NQuorrel::CFacet facet;
        // A triangle flattened by the placement's transform has no plane: skipped.
        if (facet.Set(tris[t][0], tris[t][1], tris[t][2])) {
          *facets->New() = facet;
          any = true;
        }
      }
    }
  }
  return any;
}

// Blends the face's vertex colours at the point; color and faceFlag are written only on true. The
// face index is widened to 64 bits for the bounds check, so a huge one cannot wrap past it.
bool CMapObjGroup::GetColorAtPoint(const NQuorrel::C3Vector& point, uint32_t face, NQuorrel::CImVector* color,
                                   uint32_t* faceFlag) const {
  // Without MOCV a group has no colours to answer with.
  if (!m_colorVertexList || face >= m_polyCount || uint64_t(face) * 3 + 2 >= m_indexCount) {
    return false;
  }
  uint32_t idx[3];
  NQuorrel::C3Vector p[3];
  for (uint32_t k = 0; k < 3; ++k) {
    idx[k] = m_indexList[face * 3 + k].value;
    p[k] = NQuorrel::C3Vector(m_vertexList[idx[k]].x, m_vertexList[idx[k]].y, m_vertexList[idx[k]].z);
  }
  NQuorrel::C3Vector normal = NQuorrel::Cross(p[1] - p[0], p[2] - p[0]);
  // Refuses a triangle without area, and NaN vertices.
  if (!(normal.Mag() > 1.1920929e-7f)) {
    return false;
  }
  // Projected on the plane of the two axes other than the normal's major axis.
  uint32_t major = normal.MajorAxis();
  // The axes stay in cyclic order (1,2), (2,0) or (0,1), which makes det equal to the normal's
  // component on the major axis.
  uint32_t ua = major == 0 ? 1 : major == 1 ? 2 : 0;
  uint32_t va = major == 0 ? 2 : major == 1 ? 0 : 1;
  float au = p[0][ua], av = p[0][va];
  float bu = p[1][ua] - au, bv = p[1][va] - av;
  float cu = p[2][ua] - au, cv = p[2][va] - av;
  float pu = point[ua] - au, pv = point[va] - av;
  float det = bu * cv - bv * cu;
  if (det == 0.0f) {
    return false;
  }
  float w = 1.0f / det;
  // Weights of the second and third vertex; the first has the rest. With b (4,0), c (0,4) and the
  // point (1,2), det is 16, wb 0.25 and wc 0.5. Dividing by the signed det makes either winding
  // work.
  float wb = w * (cv * pu - pv * cu);
  float wc = w * (bu * pv - bv * pu);
  // Points on an edge are inside. The distance from the face's plane is not tested.
  if (!(wb >= 0.0f) || !(wc >= 0.0f) || !(wb + wc <= 1.0f)) {
    return false;
  }
  const MOCOLOR* c[3] = {&m_colorVertexList[idx[0]], &m_colorVertexList[idx[1]], &m_colorVertexList[idx[2]]};
  auto channel = [&](uint8_t MOCOLOR::*field) {
    // From the first vertex's channel, so that equal colours and the vertices
    // themselves come out exact before truncation.
    float first = float(c[0]->*field);
    float v = first + wb * (float(c[1]->*field) - first) + wc * (float(c[2]->*field) - first);
    // The upper limit keeps the cast within a byte, as rounding could otherwise reach 256.
    v = v < 0.0f ? 0.0f : v > 255.9999f ? 255.9999f : v;
    return uint8_t(v);
  };
  *color = NQuorrel::CImVector(channel(&MOCOLOR::b), channel(&MOCOLOR::g), channel(&MOCOLOR::r), channel(&MOCOLOR::a));
  *faceFlag = m_polyList[face].flags & 0x1;
  return true;
}

// For an exterior group this returns true with color and faceFlag untouched, so the caller must
// tell that case apart itself.
bool CMapObjGroup::GetColorUnderSegment(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end,
                                        NQuorrel::CImVector* color, uint32_t* faceFlag) {
  if (m_flags & (MOGP_EXTERIOR | MOGP_EXTERIOR_LIT)) {
    return true;
  }
  // Without the reset, batch 0 could belong to an earlier query.
  QueryBatchReset();
  // 1 is the segment's end, so hits beyond it do not count. IntersectSegment lowers t to the hit's
  // fraction: from z 10 to z 0, 0.3 is the point at z 7.
  float t = 1.0f;
  if (!IntersectSegment(start, end, &t, nullptr, nullptr, 0x8) || g_queryBatchList.nBatches == 0) {
    return false;
  }
  // The hit face is the first triangle of the first batch; its attribute is its index.
  const SQueryBatch& batch = QueryBatchAt(0);
  if (batch.triangleCount == 0 || !batch.faceAttrs) {
    return false;
  }
  return GetColorAtPoint(start + (end - start) * t, batch.faceAttrs[0], color, faceFlag);
}

namespace {

// A point on a face of the box is outside.
bool StrictlyInside(const MOBOX& box, const NQuorrel::C3Vector& p) {
  return p.x > box.min.x && p.x < box.max.x && p.y > box.min.y && p.y < box.max.y && p.z > box.min.z && p.z < box.max.z;
}

}  // namespace

// Groups with any flag of groupFlagMask are left out. The search goes on past a group whose box
// holds the point but which has no liquid there, and the first to answer wins.
bool CMapObj::QueryLiquid(uint32_t groupFlagMask, const NQuorrel::C3Vector& point, uint32_t* liquid, float* level,
                          NQuorrel::C3Vector* vector) const {
  for (uint32_t i = 0; m_loaded && i < m_groupCount; ++i) {
    const MOGROUPINFO& info = m_groupInfoList[i];
    const CMapObjGroup* group = GetGroup(i);
    if (!(info.flags & groupFlagMask) && StrictlyInside(info.bbox, point) && group &&
        group->GetLiquidLevel(point, liquid, level, vector)) {
      return true;
    }
  }
  return false;
}

bool CMapObj::QueryLiquidTileFlag(uint32_t groupFlagMask, const NQuorrel::C3Vector& point, uint32_t* flag) const {
  for (uint32_t i = 0; m_loaded && i < m_groupCount; ++i) {
    const MOGROUPINFO& info = m_groupInfoList[i];
    const CMapObjGroup* group = GetGroup(i);
    if (!(info.flags & groupFlagMask) && StrictlyInside(info.bbox, point) && group) {
      // Unlike QueryLiquid, the first group whose box holds the point settles the answer.
      return group->GetLiquidTileFlag(point, flag);
    }
  }
  return false;
}

bool CMapObj::QueryLiquidFacets(TSGrowableArray<NQuorrel::CFacet>* facets, const NQuorrel::CAaBox& box,
                                const NQuorrel::C44Matrix* xform) const {
  bool any = false;
  for (uint32_t i = 0; m_loaded && i < m_groupCount; ++i) {
    const CMapObjGroup* group = GetGroup(i);
    if (group && BoxOverlapsGroup(box, i, true)) {
      // The call stands before the || so that groups after the first success still add their
      // facets.
      any = group->CollectLiquidFacets(facets, box, xform) || any;
    }
  }
  return any;
}
