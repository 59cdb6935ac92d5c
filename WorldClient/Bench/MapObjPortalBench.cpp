// The portal walk of a 50-group map object seen from outside (its exterior group and 49
// rooms behind doors facing the camera) on the recording device, against 50
// oriented-box frustum tests of the same group boxes, in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "BenchCompare.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "Gx/Gxu.h"
#include "MapObj.h"
#include "MapObjGroup.h"
#include "MapObjRead.h"
#include "MapObjWalk.h"
#include "MapObjWriter.h"
#include "MapSceneObjs.h"
#include "SMem.h"
#include "TestGxDevice.h"
#include "World.h"
#include "WorldFrustum.h"
#include "WorldScene.h"
#include "WorldSceneInternal.h"

using NQuorrel::C3Vector;

namespace {

constexpr uint32_t kRooms = 49;
const C3Vector kCamera(-60.0f, 0.0f, 0.0f);
const C3Vector kTarget(0.0f, 0.0f, 0.0f);

// The reader keeps a pointer into the image instead of taking the vector, and the vectors here are
// locals of the constructor, so the bytes go into an SMemAlloc block that outlives them.
uint8_t* CopyImage(const std::vector<uint8_t>& bytes) {
  auto* image = static_cast<uint8_t*>(SMemAlloc(uint32_t(bytes.size()), __FILE__, __LINE__));
  memcpy(image, bytes.data(), bytes.size());
  return image;
}

// Tally shared by the group callback and the timed loop. The loop zeroes it before each walk, so
// what remains at the end is the count of one walk, not a sum over iterations.
uint32_t s_reported = 0;
void Count(uint32_t, CMapObjDef*, uint32_t) { ++s_reported; }

struct PortalBench {
  CMapObj mapObj;
  CMapObjDef def;

  PortalBench() {
    // The factory has to be set before GxDevCreate, since the cast on the next line relies on the
    // device being the recording one.
    GxDevSetFactory(GxDeviceRecordingCreate);
    auto* device = static_cast<CGxDeviceRecording*>(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
    device->m_caps = GxTestCaps();
    CWorld::s_enables = CWorld::Enable_Initial;
    CWorld::s_farClip = 350.0f;
    WorldSceneInitialize();

    // Rooms 10 yards deep in a 7 x 7 wall at x = 20, each with an 8 x 8 door toward -x.
    WmoRootRec root;
    root.box = {{0, -35, -35}, {30, 35, 35}};
    root.materials.resize(1);
    root.groups.push_back({MOGP_EXTERIOR, {{0, -35, -35}, {20, 35, 35}}, "Yard"});
    std::vector<WmoGroupRec> groups(kRooms + 1);
    for (uint32_t i = 0; i < kRooms; ++i) {
      // Seven rooms to a row: room 9 has column 2 and row 1, so it starts at y = -15, z = -25.
      // Room 48 starts at 25, 25 and ends at the wall's edge, 35.
      float y = -35.0f + 10.0f * float(i % 7), z = -35.0f + 10.0f * float(i / 7);
      root.groups.push_back({0, {{20, y, z}, {30, y + 10, z + 10}}, "Room" + std::to_string(i)});
      root.portalVertices.insert(root.portalVertices.end(),
                                 {{20, y + 1, z + 1}, {20, y + 9, z + 1}, {20, y + 9, z + 9}, {20, y + 1, z + 9}});
      // Four corners per door, so portal i starts at vertex 4 * i. The plane is x - 20 = 0, which
      // puts the camera at -60 - 20 = -80, on the negative side.
      root.portals.push_back({uint16_t(i * 4), 4, {{1, 0, 0}, -20}});
      root.portalRefs.push_back({uint16_t(i), uint16_t(i + 1), -1});
    }
    // The references back to the yard follow the 49 that lead out of it, so the list holds 98.
    // Side is 1 here and -1 there because each pair looks at the same plane from opposite sides.
    for (uint32_t i = 0; i < kRooms; ++i) root.portalRefs.push_back({uint16_t(i), 0, 1});
    for (uint32_t g = 0; g <= kRooms; ++g) {
      WmoGroupRec& group = groups[g];
      group.nameOffset = MapWmoGroupNameOffset(root, g);
      group.flags = root.groups[g].flags;
      group.box = root.groups[g].box;
      // The yard owns references 0 to 48 and each room owns one: room group 1 takes 49 + 1 - 1 =
      // 49, group 49 takes 97. This must match the order in which the two loops above filled the
      // list.
      group.firstPortalRef = uint16_t(g == 0 ? 0 : kRooms + g - 1);
      group.portalRefCount = uint16_t(g == 0 ? kRooms : 1);
    }
    std::vector<uint8_t> image = MapWriteWmoRoot(root);
    mapObj.m_image = CopyImage(image);
    mapObj.m_imageSize = uint32_t(image.size());
    if (!ReadMapObjRoot(&mapObj, nullptr)) abort();
    // The root must be read first, as the groups are fetched from the map object by index.
    for (uint32_t g = 0; g <= kRooms; ++g) {
      CMapObjGroup* group = mapObj.GetGroup(g, true);
      std::vector<uint8_t> bytes = MapWriteWmoGroup(groups[g]);
      group->m_image = CopyImage(bytes);
      group->m_imageSize = uint32_t(bytes.size());
      if (!ReadMapObjGroup(group, {false, false}, nullptr)) abort();
    }
    def.m_mapObj = &mapObj;

    NQuorrel::C44Matrix view, projection;
    // The view has its eye at the origin and keeps only the direction. The camera's position
    // enters through WorldSceneRelative in the world transform below.
    GxuXformCreateLookAt(C3Vector(0.0f, 0.0f, 0.0f), kTarget - kCamera, C3Vector(0.0f, 0.0f, 1.0f), &view);
    GxuXformCreateProjection(1.5707964f, 4.0f / 3.0f, 0.5f, 350.0f, &projection);
    GxXformSetView(view);
    GxXformSetProjection(projection);
    WorldSceneUpdateCamera(&kCamera, &kTarget);
    WorldSceneSetFrustumCorners(WorldSceneGetCamera().corners);
    GxXformSet(GxXform_World, WorldSceneRelative(def.m_mat));
    // The camera can be given in the object's own space unchanged because the placement is the
    // identity.
    g_mapObjScene.localCamera = kCamera;
    CMapObj::SetGroupCallback(Count, &def);
    g_mapObjScene.currentDef = &def;
  }
};

PortalBench& Bench() {
  // Built on first use, before either benchmark's timed loop, and shared by both. It is never
  // deleted, so nothing is torn down at exit.
  static PortalBench* s_bench = new PortalBench();
  return *s_bench;
}

void BM_PortalWalk50Groups(benchmark::State& state) {
  PortalBench& bench = Bench();
  NQuorrel::CRect screen;
  // Only the far corner is set; the near one stays as the constructor leaves it.
  screen.maxx = screen.maxy = 1.0f;
  for (auto _ : state) {
    s_reported = 0;
    bench.mapObj.CullPortalsOutside(bench.def.m_mat, screen);
    benchmark::DoNotOptimize(s_reported);
  }
  state.counters["groupsReported"] = double(s_reported);
}
BENCHMARK(BM_PortalWalk50Groups)->Unit(benchmark::kMicrosecond);

// The same 50 MOGI boxes, each placed by the identity, against the camera frustum.
void BM_OrientedBoxTests50(benchmark::State& state) {
  PortalBench& bench = Bench();
  const NQuorrel::C33Matrix rotation;
  const C3Vector translation;
  for (auto _ : state) {
    uint32_t inside = 0;
    for (uint32_t g = 0; g < bench.mapObj.m_groupInfoCount; ++g) {
      const MOBOX& b = bench.mapObj.m_groupInfoList[g].bbox;
      NQuorrel::CAaBox box(C3Vector(b.min.x, b.min.y, b.min.z), C3Vector(b.max.x, b.max.y, b.max.z));
      // The cull answers true for a box outside the frustum, so the negation counts those kept.
      inside += !WorldSceneCullOrientedBox(box, rotation, translation);
    }
    benchmark::DoNotOptimize(inside);
  }
}
BENCHMARK(BM_OrientedBoxTests50)->Unit(benchmark::kMicrosecond);

BENCH_COMPARE(BM_PortalWalk50Groups, BM_OrientedBoxTests50);

}  // namespace
