// The world's queries over one area of 16 x 16 rolling chunks placed in the area table:
// CWorld::IntersectSegment (0x111) along a 2- and a 350-unit segment against a plain
// loop of RayTriangleIntersect over the same cells' triangles; CWorld::QueryFacets with
// a unit box against the same box test over a flat array of the chunk's triangles; and
// the same query on the floor of MapWriter's two-room building, without (0) and with
// (1) the BSP node cache, against the box test over a flat array of its faces.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchCompare.h"
#include "Map.h"
#include "MapGeometry.h"
#include "MapObjBsp.h"
#include "MapObjDef.h"
#include "MapObjGroupQuery.h"
#include "MapObjQueryFixture.h"
#include "World.h"
#include "WorldQuery.h"
#include "WorldQueryFixture.h"

using NQuorrel::C3Vector;
using NQuorrel::CAaBox;

namespace {

constexpr int32_t kAx = 32, kAy = 32;

float Rolling(float x, float y) { return 3.0f * std::sin(x * 0.11f) + 2.0f * std::cos(y * 0.07f); }

struct Area {
  WorldQueryTerrain terrain;
  Area() {
    for (int32_t cy = 0; cy < 16; ++cy)
      for (int32_t cx = 0; cx < 16; ++cx) terrain.AddChunk(kAx * 16 + cx, kAy * 16 + cy, 10.0f, Rolling);
  }
};

Area& TheArea() {
  static Area s_area;
  return s_area;
}

C3Vector AreaPoint(float fx, float fy, float z) {
  float cx, cy;
  MapAreaCorner(kAx, kAy, &cx, &cy);
  return C3Vector(cx - fx * MAP_AREA_EDGE, cy - fy * MAP_AREA_EDGE, z);
}

// From above the ground down through it (2 units), or across the area (350 units).
void Segment(int64_t length, C3Vector* p0, C3Vector* p1) {
  if (length <= 2) {
    *p0 = AreaPoint(0.5f, 0.5f, 16.0f);
    *p1 = AreaPoint(0.5f, 0.5f, 14.0f);
    return;
  }
  *p0 = AreaPoint(0.2f, 0.2f, 40.0f);
  C3Vector dir(-0.8f, -0.6f, 0.0f);
  *p1 = *p0 + dir * static_cast<float>(length);
  p1->z = 4.0f;
}

void BM_IntersectSegment(benchmark::State& state) {
  TheArea();
  C3Vector p0, p1, hit;
  Segment(state.range(0), &p0, &p1);
  for (auto _ : state) {
    float t = 1.0f;
    benchmark::DoNotOptimize(CWorld::IntersectSegment(&p0, &p1, &hit, &t, 0x111));
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_IntersectSegment)->Arg(2)->Arg(350);

void BM_ReferenceRayTriangleLoop(benchmark::State& state) {
  TheArea();
  C3Vector p0, p1;
  Segment(state.range(0), &p0, &p1);
  CMap::BuildSegmentCells(p0, p1);
  // The same cells' four triangles, in world space.
  std::vector<C3Vector> tris;
  for (uint32_t i = 0; i + 1 < CMap::s_segmentCellCount; i += 2) {
    uint32_t x = CMap::s_segmentCells[i], y = CMap::s_segmentCells[i + 1];
    CMapChunk* chunk = MapChunkAtCell(x, y);
    if (!chunk) continue;
    uint32_t v = (x & 7) + (y & 7) * 17;
    const uint32_t offsets[4][3] = {{9, 0, 17}, {9, 1, 0}, {9, 17, 18}, {9, 18, 1}};
    for (const uint32_t* o : offsets)
      for (uint32_t k = 0; k < 3; ++k) tris.push_back(chunk->m_chunkPosition + chunk->m_vertices[v + o[k]]);
  }
  C3Vector dir = p1 - p0;
  for (auto _ : state) {
    float best = 1.0f;
    for (size_t i = 0; i < tris.size(); i += 3) {
      float t;
      if (RayTriangleIntersect(p0, dir, tris[i], tris[i + 1], tris[i + 2], &t) && t >= 0.0f && t < best) best = t;
    }
    benchmark::DoNotOptimize(best);
  }
}
BENCHMARK(BM_ReferenceRayTriangleLoop)->Arg(2)->Arg(350);

BENCH_COMPARE(BM_IntersectSegment, BM_ReferenceRayTriangleLoop);

CAaBox UnitBox() {
  C3Vector c = AreaPoint(0.5f, 0.5f, 0.0f);
  c.z = 10.0f + Rolling(-0.5f * MAP_CHUNK_EDGE, -0.5f * MAP_CHUNK_EDGE);
  return CAaBox(c - C3Vector(0.5f, 0.5f, 0.5f), c + C3Vector(0.5f, 0.5f, 0.5f));
}

void BM_QueryFacetsUnitBox(benchmark::State& state) {
  TheArea();
  const CAaBox box = UnitBox();
  CWorldFacetResult result;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CWorld::QueryFacets(&box, &result, 0x111, nullptr));
    benchmark::DoNotOptimize(result.facets.Count());
  }
}
BENCHMARK(BM_QueryFacetsUnitBox);

void BM_ReferenceFlatFaceBoxTest(benchmark::State& state) {
  TheArea();
  // Every triangle of the chunk holding the box, as a flat array.
  const CAaBox box = UnitBox();
  CMapChunk* chunk = CMap::ChunkAt((box.min + box.max) * 0.5f);
  std::vector<C3Vector> tris;
  const uint32_t offsets[4][3] = {{17, 9, 0}, {9, 1, 0}, {9, 17, 18}, {9, 18, 1}};
  for (uint32_t cy = 0; chunk && cy < 8; ++cy)
    for (uint32_t cx = 0; cx < 8; ++cx)
      for (const uint32_t* o : offsets)
        for (uint32_t k = 0; k < 3; ++k)
          tris.push_back(chunk->m_chunkPosition + chunk->m_vertices[cx + cy * 17 + o[k]]);
  std::vector<NQuorrel::CFacet> out;
  out.reserve(tris.size() / 3);
  for (auto _ : state) {
    out.clear();
    for (size_t i = 0; i < tris.size(); i += 3) {
      if (box.TriangleOutside(tris[i], tris[i + 1], tris[i + 2])) continue;
      NQuorrel::CFacet f;
      if (f.Set(tris[i], tris[i + 1], tris[i + 2])) out.push_back(f);
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ReferenceFlatFaceBoxTest);

BENCH_COMPARE(BM_QueryFacetsUnitBox, BM_ReferenceFlatFaceBoxTest);

// The two-room building placed at the origin, the only geometry while it is queried
// (the map then counts as a single global map object). Kept for the program's run.
struct Building {
  CMapObj* mapObj = new CMapObj;
  CMapObjDef* def = new CMapObjDef;
  CMapObjDefGroup* groups[2] = {new CMapObjDefGroup, new CMapObjDefGroup};
  bool ready = false;
  Building() {
    if (!MapObjTestReadTwoRooms(mapObj)) return;
    def->m_mapObj = mapObj;
    def->m_bounds = CAaBox(C3Vector(-10, -5, 0), C3Vector(10, 5, 4));
    for (int32_t i = 0; i < 2; ++i) {
      groups[i]->m_groupIndex = i;
      groups[i]->m_parent = def;
      def->m_groupLinkList.LinkNode(groups[i], BTPL_LINK_BEFORE);
    }
    ready = true;
  }
};

Building& TheBuilding() {
  static Building s_building;
  return s_building;
}

const CAaBox kFloorBox(C3Vector(-5.5f, -0.5f, -0.5f), C3Vector(-4.5f, 0.5f, 0.5f));

void BM_QueryFacetsBuilding(benchmark::State& state) {
  Building& b = TheBuilding();
  if (!b.ready) {
    state.SkipWithError("the two-room building was refused");
    return;
  }
  if (state.range(0))
    BspNodeCacheCreate();
  else if (BspNodeCacheExists())
    BspNodeCacheDestroy();
  CMap::s_mapObjDefHash.LinkNode(b.def, BTPL_LINK_BEFORE);
  int32_t globalMapObj = CMap::s_bGlobalMapObj;
  CMap::s_bGlobalMapObj = 1;
  CWorldFacetResult result;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CWorld::QueryFacets(&kFloorBox, &result, 0x111, nullptr));
    benchmark::DoNotOptimize(result.facets.Count());
  }
  state.counters["facets"] = static_cast<double>(result.facets.Count());
  CMap::s_bGlobalMapObj = globalMapObj;
  CMap::s_mapObjDefHash.UnlinkNode(b.def);
  if (BspNodeCacheExists()) BspNodeCacheDestroy();
}
BENCHMARK(BM_QueryFacetsBuilding)->Arg(0)->Arg(1);

void BM_ReferenceFlatBuildingFaces(benchmark::State& state) {
  Building& b = TheBuilding();
  std::vector<C3Vector> tris;
  for (uint32_t g = 0; b.ready && g < 2; ++g) {
    const CMapObjGroup* group = b.mapObj->GetGroup(g);
    if (!group) continue;
    const C3Vector* v = reinterpret_cast<const C3Vector*>(group->m_vertexList);
    for (uint32_t i = 0; i + 2 < group->m_indexCount; i += 3)
      for (uint32_t k = 0; k < 3; ++k) tris.push_back(v[group->m_indexList[i + k].value]);
  }
  std::vector<NQuorrel::CFacet> out;
  out.reserve(tris.size() / 3);
  for (auto _ : state) {
    out.clear();
    for (size_t i = 0; i < tris.size(); i += 3) {
      if (kFloorBox.TriangleOutside(tris[i], tris[i + 1], tris[i + 2])) continue;
      NQuorrel::CFacet f;
      if (f.Set(tris[i], tris[i + 1], tris[i + 2])) out.push_back(f);
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ReferenceFlatBuildingFaces)->Arg(0)->Arg(1);

BENCH_COMPARE(BM_QueryFacetsBuilding, BM_ReferenceFlatBuildingFaces);

}  // namespace
