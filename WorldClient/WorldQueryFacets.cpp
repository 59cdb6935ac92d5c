// The world's facet query over the terrain: the four triangles of every cell of the
// loaded chunks that reach into the box, holes left out.
#include "Map.h"
#include "MapChunk.h"
#include "World.h"
#include "WorldQuery.h"

using NQuorrel::C3Vector;
using NQuorrel::CAaBox;
using NQuorrel::CFacet;

namespace {

// Boxes that only touch count as meeting.
bool BoxesMeet(const CAaBox& a, const CAaBox& b) {
  return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y && a.min.z <= b.max.z &&
         a.max.z >= b.min.z;
}

void AddFacet(const C3Vector& a, const C3Vector& b, const C3Vector& c, const CAaBox& box,
              TSGrowableArray<CFacet>* facets) {
  if (box.TriangleOutside(a, b, c)) return;
  CFacet facet;
  if (!facet.Set(a, b, c)) return;
  // A facet facing down is built again with two corners swapped, so the facets kept do not face
  // down.
  if (facet.plane.normal.z < 0.0f && !facet.Set(a, c, b)) return;
  *facets->New() = facet;
}

}  // namespace

// Old results are dropped first, and facets and owners end with equal counts. The flags are not
// looked at, and the answer is true even when no facet was found.
bool CWorld::QueryFacets(const CAaBox* query, CWorldFacetResult* result, uint32_t, int32_t* status) {
  if (status) *status = 0;
  const CAaBox& box = *query;
  TSGrowableArray<CFacet>* facets = &result->facets;
  facets->SetCount(0);
  for (CMapBaseObj* obj = CMap::s_chunkList.Head(); obj; obj = CMap::s_chunkList.Next(obj)) {
    const CMapChunk* chunk = static_cast<const CMapChunk*>(obj);
    if (!BoxesMeet(chunk->m_terrainBounds, box)) continue;
    uint16_t holes = chunk->Holes();
    const C3Vector& o = chunk->m_chunkPosition;
    auto at = [&](uint32_t i) { return o + chunk->m_vertices[i]; };
    for (uint32_t y = 0; y < 8; ++y)
      for (uint32_t x = 0; x < 8; ++x) {
        // One bit covers 2 by 2 cells: x = 5, y = 3 tests bit 2 + 4 * 1 = 6.
        if ((holes >> ((x / 2) + 4 * (y / 2))) & 1) continue;
        // Vertices run in rows of 17: 9 corners, then 8 cell centers. Cell x = 2, y = 1 has its
        // center at 28 and its corners at 19, 20, 36 and 37.
        C3Vector c = at(17 * y + 9 + x);
        C3Vector a = at(17 * y + x), b = at(17 * y + x + 1);
        C3Vector d = at(17 * (y + 1) + x), e = at(17 * (y + 1) + x + 1);
        AddFacet(c, a, d, box, facets);
        AddFacet(c, b, a, box, facets);
        AddFacet(c, d, e, box, facets);
        AddFacet(c, e, b, box, facets);
      }
  }
  result->owners.SetCount(0);
  result->owners.SetCount(facets->Count());
  return true;
}
