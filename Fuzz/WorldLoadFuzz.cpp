// libFuzzer harness of the world past the file readers: the sample's map (world
// table, low-detail heights, nine terrain tiles, the hut and its two groups) as
// loose files, one of them replaced by the input (its first byte picks which, the
// rest is the file). Each input loads the whole map around the damaged tile (the
// spawn for the other files), which places the tiles' map objects and streams
// their chunks; then a few frames (update, fog and render) with the camera outside,
// inside the hut and under the pond, and the liquid and fog queries around them,
// before the map is unloaded again. Any crash, sanitizer report or fatal assertion
// is a fault: a damaged file fails its part of the load with a log line.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "FuzzInterface.h"
#include "Map.h"
#include "MapEntity.h"
#include "MapGrid.h"
#include "MapObjFile.h"
#include "MapStream.h"
#include "SampleHut.h"
#include "SampleMap.h"
#include "World.h"
#include "WorldScene.h"

namespace {

struct File {
  std::string path;  // in the scratch installation
  std::vector<uint8_t> bytes;
  NQuorrel::C3Vector centre;  // where the load starts when this file is the damaged one
};

std::vector<File> s_files;
MapSampleSpawn s_spawn;

NQuorrel::C3Vector Spawn() { return NQuorrel::C3Vector(s_spawn.x, s_spawn.y, s_spawn.z); }

bool Write(const std::string& path, const uint8_t* data, size_t size) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  return FuzzWriteFile(path, data, size);
}

void AddFiles(const std::string& dir, std::vector<MapFile> files) {
  for (MapFile& f : files) {
    int ax = 0, ay = 0;
    NQuorrel::C3Vector centre = Spawn();
    // A terrain tile's load starts in its middle, so that it is the one streamed.
    size_t name = f.name.rfind('\\');
    if (f.name.size() > 4 && f.name.compare(f.name.size() - 4, 4, ".adt") == 0 &&
        sscanf(f.name.c_str() + name + 1, "Sample_%d_%d.adt", &ax, &ay) == 2) {
      float x, y;
      MapAreaCorner(ax, ay, &x, &y);
      centre = NQuorrel::C3Vector(x - MAP_AREA_EDGE / 2, y - MAP_AREA_EDGE / 2, s_spawn.z);
    }
    std::replace(f.name.begin(), f.name.end(), '\\', '/');
    s_files.push_back({dir + "/Data/" + f.name, f.bytes, centre});
  }
}

void Frame(uint32_t* now, const NQuorrel::C3Vector& eye, const NQuorrel::C3Vector& target) {
  AsyncFileReadWaitAll();
  *now += 33;
  CWorld::SetFrameTime(0.033f, *now);
  CWorld::UpdateDayNight(int32_t(*now), &eye);
  CWorld::Update(&eye, &target, &target);
  CWorld::ApplyFog();
  CWorld::Render();
  MOFOGSETTING fogs[2];
  float factor = 0.0f;
  QueryCameraMapObjFog(fogs, &factor);
}

// The liquid queries on a grid around the point, from below the ground to above it.
void Queries(const NQuorrel::C3Vector& at) {
  for (float dx = -30.0f; dx <= 30.0f; dx += 15.0f) {
    for (float dy = -30.0f; dy <= 30.0f; dy += 15.0f) {
      for (float dz : {-5.0f, 0.5f, 5.0f}) {
        NQuorrel::C3Vector p(at.x + dx, at.y + dy, at.z + dz);
        uint32_t kind = 0, flag = 0;
        float level = 0.0f;
        NQuorrel::C3Vector current;
        CMap::QueryLiquidAt(p, &kind, &level, &current, &flag);
        CWorld::GetLiquidAtPoint(&p, &kind, &level, &current);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string& dir = FuzzStartInterface("WorldLoadFuzz");
  if (!MapSampleReadSpawn(KEL_SAMPLE_SPAWN, &s_spawn)) abort();
  AddFiles(dir, MapSampleFiles(s_spawn));
  AddFiles(dir, MapSampleHutFiles());
  for (const File& f : s_files) Write(f.path, f.bytes.data(), f.bytes.size());
  SFileEnableFileMap(0);
  // A clock that never moves: streaming never runs out of its budget, so the whole
  // map around the camera is made within the load and each frame.
  MapStreamSetClock([]() { return 0u; });
  CWorld::SetFarClip(177.0f);
  CWorld::SetHorizonFarClip(2112.0f);
  CWorld::Initialize();
  atexit([] {
    CWorld::Destroy();
    AsyncFileReadStop();
    // A loaded map registered the sky's console commands and variable.
    CVar_Destroy();
    ConsoleCommandDestroy();
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const File& damaged = s_files[data[0] % s_files.size()];
  Write(damaged.path, data + 1, size - 1);
  const NQuorrel::C3Vector spawn = Spawn();
  if (CWorld::LoadMap("Sample", &damaged.centre, int32_t(s_spawn.map))) {
    uint32_t now = 0;
    const NQuorrel::C3Vector at = damaged.centre;
    Frame(&now, NQuorrel::C3Vector(at.x - 8.0f, at.y, at.z + 3.0f), at);
    const NQuorrel::C3Vector hut(spawn.x + kMapSampleHutOffsetX, spawn.y + kMapSampleHutOffsetY, spawn.z + 1.5f);
    Frame(&now, hut, NQuorrel::C3Vector(hut.x + 3.0f, hut.y, hut.z));
    float px, py;
    MapChunkCorner(kMapSamplePond.ax * 16 + kMapSamplePond.cx, kMapSamplePond.ay * 16 + kMapSamplePond.cy, &px, &py);
    const NQuorrel::C3Vector pond(px - MAP_CHUNK_EDGE / 2, py - MAP_CHUNK_EDGE / 2,
                                  MapSampleWaterLevel(s_spawn) - 1.0f);
    Frame(&now, pond, NQuorrel::C3Vector(pond.x + 3.0f, pond.y, pond.z));
    Queries(at);
    Queries(hut);
    Queries(pond);
    CWorld::UnloadMap();
  }
  Write(damaged.path, damaged.bytes.data(), damaged.bytes.size());
  return 0;
}
