// The sample map read back through its layout: the areas it lists, the plateau at the
// shared spawn, no hole, the one pond and the layers; the spawn file's reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "MapTerrainWriter.h"
#include "SampleHut.h"
#include "SampleMap.h"
#include "SampleWorld.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t U32(const Bytes& b, size_t at) {
  uint32_t v = 0;
  if (at + 4 <= b.size()) std::memcpy(&v, &b[at], 4);
  return v;
}

float F32(const Bytes& b, size_t at) {
  uint32_t bits = U32(b, at);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

// The offset of an MCNK header's sub-chunk data.
size_t Sub(const Bytes& tile, size_t mcnk, size_t field) { return mcnk + U32(tile, mcnk + 8 + field) + 8; }

size_t ChunkAt(const Bytes& tile, int cx, int cy) {
  size_t mcin = 20 + U32(tile, 24);
  return U32(tile, mcin + 8 + 16 * size_t(cy * 16 + cx));
}

class SampleMapTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(MapSampleReadSpawn(KEL_SAMPLE_SPAWN, &s_spawn));
    s_files = new std::vector<MapFile>(MapSampleFiles(s_spawn));
  }
  static void TearDownTestSuite() {
    delete s_files;
    s_files = nullptr;
  }
  static const Bytes& File(const std::string& name) {
    for (const MapFile& f : *s_files)
      if (f.name == std::string(kMapSampleDir) + "\\" + name) return f.bytes;
    ADD_FAILURE() << name;
    static const Bytes none;
    return none;
  }
  static MapSampleSpawn s_spawn;
  static std::vector<MapFile>* s_files;
};

MapSampleSpawn SampleMapTest::s_spawn;
std::vector<MapFile>* SampleMapTest::s_files;

TEST_F(SampleMapTest, SpawnIsTheCentreOfArea32x32) {
  EXPECT_EQ(s_spawn.map, 0u);
  float x, y;
  MapChunkCorner(32, 32, 8, 8, &x, &y);
  EXPECT_NEAR(s_spawn.x, x, 0.01f);
  EXPECT_NEAR(s_spawn.y, y, 0.01f);
  EXPECT_NEAR(s_spawn.x, -266.67f, 0.01f);
  EXPECT_FLOAT_EQ(MapSampleHeight(s_spawn, s_spawn.x + 20, s_spawn.y - 20), s_spawn.z);
}

TEST_F(SampleMapTest, WorldTableListsTheNineAreasAndFarHillsAroundThem) {
  ASSERT_EQ(s_files->size(), 11u);
  const Bytes& wdt = File("Sample.wdt");
  for (int index = 0; index < 4096; ++index) {
    int ax = index % 64, ay = index / 64;
    bool inside = ax >= 31 && ax <= 33 && ay >= 31 && ay <= 33;
    ASSERT_EQ(U32(wdt, 60 + 8 * size_t(index)), inside ? 1u : 0u) << ax << ", " << ay;
  }
  // The far terrain's heights surround the streamed tiles.
  const Bytes& wdl = File("Sample.wdl");
  for (int index = 0; index < 4096; ++index) {
    int ax = index % 64, ay = index / 64;
    bool inside = ax >= 28 && ax <= 36 && ay >= 28 && ay <= 36;
    ASSERT_EQ(U32(wdl, 20 + 4 * size_t(index)) != 0, inside) << ax << ", " << ay;
  }
  for (int ay = 31; ay <= 33; ++ay)
    for (int ax = 31; ax <= 33; ++ax) EXPECT_GT(File(MapTileName("", "Sample", ax, ay).substr(1)).size(), 256u * 8);
}

TEST_F(SampleMapTest, PlateauHoleAndPond) {
  const Bytes& tile = File("Sample_32_32.adt");
  // The four chunks meeting at the spawn are flat at its height.
  for (int c = 0; c < 4; ++c) {
    size_t mcnk = ChunkAt(tile, 7 + c % 2, 7 + c / 2);
    size_t mcvt = Sub(tile, mcnk, 0x14);
    for (int i = 0; i < 145; ++i)
      ASSERT_FLOAT_EQ(F32(tile, mcnk + 8 + 0x70) + F32(tile, mcvt + 4 * size_t(i)), s_spawn.z) << c << ": " << i;
  }
  // Exactly one chunk of the map has liquid: water, under the level, over a bowl.
  int liquids = 0, holes = 0;
  for (const MapFile& f : *s_files) {
    if (f.name.find(".adt") == std::string::npos) continue;
    for (int i = 0; i < 256; ++i) {
      size_t mcnk = ChunkAt(f.bytes, i % 16, i / 16);
      uint32_t flags = U32(f.bytes, mcnk + 8);
      if (flags & 0x3C) {
        ++liquids;
        EXPECT_EQ(flags & 0x3C, 0x4u) << f.name << " " << i;
        EXPECT_EQ(f.name, std::string(kMapSampleDir) + "\\Sample_32_32.adt");
        EXPECT_EQ(i, kMapSamplePond.cy * 16 + kMapSamplePond.cx);
      }
      if (U32(f.bytes, mcnk + 8 + 0x3C) & 0xFFFF) ++holes;
      EXPECT_EQ(U32(f.bytes, mcnk + 8 + 0x0C), 2u);
      EXPECT_EQ(U32(f.bytes, Sub(f.bytes, mcnk, 0x1C) + 16 + 4), 0x100u);  // rock has an alpha map
    }
  }
  EXPECT_EQ(liquids, 1);
  // No hole: a player would fall through it into nothing.
  EXPECT_EQ(holes, 0);
  size_t pond = ChunkAt(tile, kMapSamplePond.cx, kMapSamplePond.cy);
  size_t mclq = Sub(tile, pond, 0x60);
  EXPECT_EQ(U32(tile, pond + 8 + 0x64), 804u);
  float level = MapSampleWaterLevel(s_spawn);
  EXPECT_FLOAT_EQ(F32(tile, mclq), level);
  // The centre tile is water (type 4) and deep; the corners of the chunk are dry.
  const size_t tiles = mclq + 8 + 81 * 8;
  EXPECT_EQ(tile[tiles + 3 * 8 + 3], 4);
  EXPECT_EQ(tile[tiles + 0], 15);
  EXPECT_GT(tile[mclq + 8 + 8 * (4 * 9 + 4)], 20);
  EXPECT_GT(level - (F32(tile, pond + 8 + 0x70) + F32(tile, Sub(tile, pond, 0x14) + 4 * (4 * 17 + 4))), 3.0f);
}

TEST_F(SampleMapTest, HillsHaveShadowsAndRock) {
  int shadowed = 0, rocky = 0;
  for (const MapFile& f : *s_files) {
    if (f.name.find(".adt") == std::string::npos) continue;
    for (int i = 0; i < 256; ++i) {
      size_t mcnk = ChunkAt(f.bytes, i % 16, i / 16);
      EXPECT_EQ(U32(f.bytes, mcnk + 8) & 1, 1u);
      size_t mcsh = Sub(f.bytes, mcnk, 0x2C), mcal = Sub(f.bytes, mcnk, 0x24);
      for (size_t n = 0; n < 512; ++n) shadowed += f.bytes[mcsh + n] != 0;
      for (size_t n = 0; n < 2048; ++n) rocky += f.bytes[mcal + n] != 0;
    }
  }
  EXPECT_GT(shadowed, 100);
  EXPECT_GT(rocky, 1000);
}

TEST(SampleSpawnFile, RefusesWhatDoesNotRead) {
  const struct {
    const char* text;
    bool good;
  } cases[] = {
      {"map 0\nx 1\ny 2\nz 3\nfacing 0\n", true},
      {"# comment\n\nmap 1\nx 1\ny 2\nz 3\nfacing 0.5\n", true},
      {"map 0\nx 1\ny 2\nz 3\n", false},
      {"map 0\nx 1\ny 2\nz 3\nfacing\n", false},
      {"map 0\nx 1\ny 2\nz 3\nfacing 0\nheight 4\n", false},
      {"", false},
  };
  std::string path = testing::TempDir() + "MapWriterTest-spawn.txt";
  for (const auto& c : cases) {
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs(c.text, f);
    fclose(f);
    MapSampleSpawn spawn;
    EXPECT_EQ(MapSampleReadSpawn(path.c_str(), &spawn), c.good) << c.text;
    if (c.good) {
      EXPECT_FLOAT_EQ(spawn.y, 2.0f);
    }
  }
  std::remove(path.c_str());
  MapSampleSpawn spawn;
  EXPECT_FALSE(MapSampleReadSpawn(path.c_str(), &spawn));
}

TEST_F(SampleMapTest, TheHutStandsBesideTheSpawnInItsOwnZone) {
  const Bytes& tile = File("Sample_32_32.adt");
  const size_t data = 20;
  size_t modf = data + U32(tile, data + 4 + 4 * 7), mddf = data + U32(tile, data + 4 + 4 * 6);
  ASSERT_EQ(U32(tile, modf + 4), 64u);
  // The hut's three doodads, then the torch (name 2), ahead of the spawn and to its right.
  EXPECT_EQ(U32(tile, mddf + 4), 4u * 36);
  const float h = MapFormat::kHalfMapSize;
  const size_t torch = mddf + 8 + 3 * 36;
  EXPECT_EQ(U32(tile, torch), 2u);
  EXPECT_FLOAT_EQ(F32(tile, torch + 8), h - (s_spawn.y - SAMPLE_TORCH_RIGHT));
  EXPECT_FLOAT_EQ(F32(tile, torch + 16), h - (s_spawn.x + SAMPLE_TORCH_AHEAD));
  // File space: position (H - y, z, H - x).
  EXPECT_FLOAT_EQ(F32(tile, modf + 8 + 8), h - (s_spawn.y + kMapSampleHutOffsetY));
  EXPECT_FLOAT_EQ(F32(tile, modf + 8 + 12), s_spawn.z);
  EXPECT_FLOAT_EQ(F32(tile, modf + 8 + 16), h - (s_spawn.x + kMapSampleHutOffsetX));
  const float distance = std::hypot(kMapSampleHutOffsetX, kMapSampleHutOffsetY);
  EXPECT_NEAR(distance, 40.0f, 2.0f);
  // The ground under the hut is the plateau's.
  const MapSampleBox box = MapSampleHutBox(s_spawn);
  for (int c = 0; c < 4; ++c)
    EXPECT_FLOAT_EQ(MapSampleHeight(s_spawn, c % 2 ? box.min[0] : box.max[0], c / 2 ? box.min[1] : box.max[1]),
                    s_spawn.z);
  // Zone 13 on the chunks under the hut, which hold its placement, 15 on the pond's,
  // 12 elsewhere; the four chunks at the spawn stay in zone 12.
  int hutChunks = 0, doodadRefs = 0;
  for (int i = 0; i < 256; ++i) {
    size_t mcnk = ChunkAt(tile, i % 16, i / 16);
    uint32_t area = U32(tile, mcnk + 8 + 0x34), objects = U32(tile, mcnk + 8 + 0x38);
    const bool pond = i % 16 == kMapSamplePond.cx && i / 16 == kMapSamplePond.cy;
    EXPECT_EQ(area, objects ? kMapSampleHutAreaId : pond ? kMapSamplePondAreaId : kMapSampleValeAreaId) << i;
    hutChunks += objects ? 1 : 0;
    doodadRefs += int(U32(tile, mcnk + 8 + 0x10));
    if (i % 16 >= 7 && i % 16 <= 8 && i / 16 >= 7 && i / 16 <= 8) {
      EXPECT_EQ(area, kMapSampleValeAreaId) << i;
    }
  }
  EXPECT_GE(hutChunks, 1);
  EXPECT_EQ(doodadRefs, 4);
  EXPECT_EQ(U32(File("Sample_31_31.adt"), ChunkAt(File("Sample_31_31.adt"), 0, 0) + 8 + 0x34), kMapSampleValeAreaId);
}

TEST(SampleHut, ShellAndRoom) {
  std::vector<MapFile> files = MapSampleHutFiles();
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].name, "World\\wmo\\Sample\\Hut.wmo");
  EXPECT_EQ(files[1].name, "World\\wmo\\Sample\\Hut_000.wmo");
  EXPECT_EQ(files[2].name, "World\\wmo\\Sample\\Hut_001.wmo");
  // The shell is exterior with its BSP (its walls collide); the room has its BSP,
  // colours, light references and basin.
  EXPECT_EQ(U32(files[1].bytes, 28), 0x8u | 0x1u);
  EXPECT_EQ(U32(files[2].bytes, 28), 0x1u | 0x4u | 0x200u | 0x1000u);
  EXPECT_EQ(U32(files[1].bytes, 76), kMapSampleHutShellGroupId);
  EXPECT_EQ(U32(files[2].bytes, 76), kMapSampleHutRoomGroupId);
}

TEST(SampleWmo, RootAndTwoGroups) {
  std::vector<MapFile> files = MapSampleWmoFiles("World\\Sample\\Hut.wmo");
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[1].name, "World\\Sample\\Hut_000.wmo");
  EXPECT_EQ(files[2].name, "World\\Sample\\Hut_001.wmo");
  for (int g = 1; g <= 2; ++g)
    EXPECT_EQ(std::string(files[size_t(g)].bytes.begin() + 12, files[size_t(g)].bytes.begin() + 16), "PGOM");
  // The roof carries liquid and strips besides its exterior bit; the hall its colours,
  // BSP, light and doodad references.
  EXPECT_EQ(U32(files[2].bytes, 28), 0x8u | 0x1000u | 0x20000u);
  EXPECT_EQ(U32(files[1].bytes, 28), 0x1u | 0x4u | 0x200u | 0x800u);
}

}  // namespace
