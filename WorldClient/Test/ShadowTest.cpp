/*
 * Checks the shadow code from its arithmetic up to its draw calls. The first tests need no device:
 * they push known points and colours through the matrix, colour and placement functions and
 * compare with hand-worked numbers. The later ones run on a recording device through a fixture
 * that also captures console lines, and inspect texture bytes, command results and recorded
 * vertices. The placement test feeds its box and extra turn into the matrix function, so those two
 * are checked together as well as apart.
 */
#include "Shadow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ConsoleOutput.h"
#include "TestConsole.h"
#include "TestGxDevice.h"
#include "World.h"
#include "WorldQuery.h"
#include "WorldQueryFixture.h"
#include "WorldScene.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CAaBox;
using NQuorrel::CImVector;

namespace {

// The comma expression runs the call during static initialisation, before any test starts; the
// constant itself only carries the value true.
const bool s_console = (ConsoleTestDestroyAtExit(), true);

// The point is a row vector on the left, so a matrix's translation sits in d0, d1 and d2.
C3Vector At(const C3Vector& p, const C44Matrix& m) { return p * m; }

CAaBox Box(const C3Vector& centre, float half, float halfHeight) {
  return CAaBox(C3Vector(centre.x - half, centre.y - half, centre.z - halfHeight),
                C3Vector(centre.x + half, centre.y + half, centre.z + halfHeight));
}

// The box is 2 wide and 4 high, and its centre maps to 0.5 on each axis. One unit along y is half
// the width, so s goes from 0.5 to 1.0. Four units up is one whole height, so u goes from 0.5 to
// 1.5: points outside the box are extrapolated, not clamped.
TEST(ShadowTest, BoxProjection) {
  const C3Vector c(10.0f, -4.0f, 3.0f);
  const CAaBox box = Box(c, 1.0f, 2.0f);
  C44Matrix m0, m1;
  ShadowComputeTexMatrices(&m0, &m1, box, nullptr, 0.5f, 1);
  struct Case {
    C3Vector point;
    float s, t, u;
  } cases[] = {
      {c, 0.5f, 0.5f, 0.5f},
      {C3Vector(c.x, c.y, c.z + 4.0f), 0.5f, 0.5f, 1.5f},
      {C3Vector(c.x, c.y, c.z - 4.0f), 0.5f, 0.5f, -0.5f},
      // The -90 degree turn: +x of the box runs along -t, +y along +s.
      {C3Vector(c.x + 1.0f, c.y, c.z), 0.5f, 0.0f, 0.5f},
      {C3Vector(c.x, c.y + 1.0f, c.z), 1.0f, 0.5f, 0.5f},
  };
  for (const Case& k : cases) {
    const C3Vector st = At(k.point, m0), uv = At(k.point, m1);
    EXPECT_NEAR(st.x, k.s, 1e-5f);
    EXPECT_NEAR(st.y, k.t, 1e-5f);
    EXPECT_NEAR(uv.x, k.u, 1e-5f);
    EXPECT_NEAR(uv.y, 0.5f, 1e-5f);
  }
  // A box under 0.001 across leaves the matrices as they were.
  C44Matrix a, b;
  // A value that neither a fresh matrix nor a computed one is likely to hold, so an unwanted write
  // to the first output shows.
  a.d0 = 7.0f;
  ShadowComputeTexMatrices(&a, &b, CAaBox(C3Vector(0, 0, 0), C3Vector(0.0005f, 1, 1)), nullptr, 0.5f, 1);
  EXPECT_EQ(a.d0, 7.0f);
  EXPECT_EQ(b.d0, 0.0f);
}

// With all three channels above 0x40 the result is black at alpha 0x55, whatever the incoming
// alpha. Otherwise the expected channels are about 0.65 of the input, rounded down (0x80 is 128,
// giving 83 or 0x53), and alpha is one and a half times the input, capped: 0x40 gives 0x60, 0xC0
// gives 0xFF.
TEST(ShadowTest, ModelColour) {
  struct Case {
    CImVector shadow;
    CImVector blob;
  } cases[] = {
      {CImVector(0x80, 0x80, 0x80, 0x30), CImVector(0, 0, 0, 0x55)},
      {CImVector(0x41, 0x41, 0x41, 0xFF), CImVector(0, 0, 0, 0x55)},
      {CImVector(0x80, 0x40, 0x80, 0x40), CImVector(0x53, 0x29, 0x53, 0x60)},
      {CImVector(0x10, 0x20, 0x30, 0xC0), CImVector(0x0A, 0x14, 0x1F, 0xFF)},
  };
  for (const Case& c : cases) {
    const CImVector got = ShadowModelColor(c.shadow);
    EXPECT_EQ(got.b, c.blob.b);
    EXPECT_EQ(got.g, c.blob.g);
    EXPECT_EQ(got.r, c.blob.r);
    EXPECT_EQ(got.a, c.blob.a);
  }
}

// The blob box follows the model's scale; with the extra turn the model's own base
// corners land on the blob texture's corners whatever its facing.
TEST(ShadowTest, ModelPlacement) {
  // The model stands at 5 from the camera, so its world origin is (105, 205, 15). At scale 1 the x
  // range is 105 plus or minus 2, and z runs from 2.5 below the origin to 1.5 above; scale 2
  // doubles these offsets. A quarter turn swaps the x and y half sizes.
  const CAaBox bounds(C3Vector(-2, -1, 0), C3Vector(2, 1, 3));
  const C3Vector camera(100, 200, 10);
  struct Case {
    float scale;
    float angle;
    CAaBox box;
  } cases[] = {
      {1.0f, 0.0f, CAaBox(C3Vector(103, 204, 12.5f), C3Vector(107, 206, 16.5f))},
      {2.0f, 0.0f, CAaBox(C3Vector(101, 203, 10.0f), C3Vector(109, 207, 18.0f))},
      {1.0f, 1.5707964f, CAaBox(C3Vector(104, 203, 12.5f), C3Vector(106, 207, 16.5f))},
  };
  for (const Case& c : cases) {
    C44Matrix m;
    m.Rotate(c.angle, C3Vector(0, 0, 1), true);
    m.Scale(c.scale);
    // Assigned after the turn and scale, so neither alters the offset.
    m.d0 = 5.0f, m.d1 = 5.0f, m.d2 = 5.0f;
    CAaBox box;
    C44Matrix extra;
    ShadowModelPlacement(bounds, m, camera, &box, &extra);
    EXPECT_NEAR(box.min.x, c.box.min.x, 1e-4f) << c.scale << " " << c.angle;
    EXPECT_NEAR(box.min.y, c.box.min.y, 1e-4f);
    EXPECT_NEAR(box.min.z, c.box.min.z, 1e-4f);
    EXPECT_NEAR(box.max.x, c.box.max.x, 1e-4f);
    EXPECT_NEAR(box.max.y, c.box.max.y, 1e-4f);
    EXPECT_NEAR(box.max.z, c.box.max.z, 1e-4f);
    C44Matrix m0, m1;
    ShadowComputeTexMatrices(&m0, &m1, box, &extra, 0.5f, 1);
    // The model matrix is relative to the camera, while the box and texture matrices work in world
    // coordinates, so the camera is added back.
    const C3Vector origin(m.d0 + camera.x, m.d1 + camera.y, 0.0f);
    for (const C3Vector& corner : {C3Vector(2, 1, 0), C3Vector(-2, 1, 0), C3Vector(2, -1, 0), C3Vector(-2, -1, 0)}) {
      C44Matrix placed = m;
      placed.d0 = placed.d1 = placed.d2 = 0.0f;
      const C3Vector p = At(corner, placed);
      const C3Vector st = At(C3Vector(origin.x + p.x, origin.y + p.y, 0.0f), m0);
      // Being 0.5 away from the middle means the coordinate is 0 or 1, an edge of the texture.
      for (float v : {st.x, st.y}) EXPECT_NEAR(std::fabs(v - 0.5f), 0.5f, 1e-4f) << c.angle;
    }
  }
}

class ShadowDeviceTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    // The blob texture is read through the OS file layer.
    ConsoleTestPrefPath();
    // The lambda captures nothing, which is why the collected text is a static member. Each write
    // gets its own line end, so a test also sees how many writes were made.
    ConsoleSetWriteHandler([](const char* text, uint32_t) { s_lines += std::string(text) + "\n"; });
    s_lines.clear();
  }
  void TearDown() override {
    ConsoleSetWriteHandler(nullptr);
    // Runs before the base fixture's teardown, while the device set up for the test is still
    // there.
    ShadowShutdown();
    GxDeviceFixture::TearDown();
  }
  static std::string s_lines;
};
std::string ShadowDeviceTest::s_lines;

TEST_F(ShadowDeviceTest, FadeTexture) {
  CGxTex* fade = ShadowGetFadeTexture();
  ASSERT_NE(fade, nullptr);
  m_device->TexFlush(fade);
  const auto* levels = m_device->TexLevels(fade);
  ASSERT_NE(levels, nullptr);
  const std::vector<uint8_t>& pixels = levels->front();
  ASSERT_EQ(pixels.size(), 64u * 8u * 4u);
  // The columns pair up as x and 63 - x (5 with 58, 11 with 52), so the ramp must be the same at
  // both ends.
  struct Case {
    uint32_t x;
    uint8_t alpha;
  } cases[] = {{0, 0}, {5, 121}, {11, 255}, {32, 255}, {52, 255}, {58, 121}, {63, 0}};
  for (uint32_t row : {0u, 7u})
    for (const Case& c : cases) {
      // Four bytes a pixel, 64 pixels a row: column 5 of row 7 starts at byte (448 + 5) * 4 =
      // 1812.
      const uint8_t* p = &pixels[(row * 64 + c.x) * 4];
      EXPECT_EQ(p[3], c.alpha) << c.x;
      EXPECT_EQ(p[0] & p[1] & p[2], 0xFF);
    }
}

TEST_F(ShadowDeviceTest, LodCommand) {
  ShadowInitialize();
  // The order matters: a refused argument must keep the value set before it, so "2" leaves 0 and
  // "-1" and "abc" leave 1.
  struct Case {
    const char* argument;
    int32_t result;
    int32_t lod;
    const char* line;
  } cases[] = {
      {"0", 1, 0, "Shadow LOD set\n"},
      {"2", 0, 0, "Shadow LOD must be in the range (0, 1)\n"},
      {"1", 1, 1, "Shadow LOD set\n"},
      {"-1", 0, 1, "Shadow LOD must be in the range (0, 1)\n"},
      {"abc", 0, 1, "Shadow LOD must be in the range (0, 1)\n"},
  };
  for (const Case& c : cases) {
    s_lines.clear();
    EXPECT_EQ(ShadowLODCommand("shadowLOD", c.argument), c.result) << c.argument;
    EXPECT_EQ(ShadowGetLOD(), c.lod) << c.argument;
    EXPECT_EQ(s_lines, c.line) << c.argument;
  }
  // Off, a model casts nothing.
  ShadowLODCommand("shadowLOD", "0");
  m_device->ClearEvents();
  // The handle is non-null but no model, so this relies on the LOD check returning before the
  // model is touched.
  ShadowRenderModel(reinterpret_cast<HMODEL>(this), C44Matrix());
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 0u);
  ShadowLODCommand("shadowLOD", "1");
}

// The ground inside the box is drawn again, one vertex per index, in the caller's
// colour (red and blue exchanged for a device of the other colour order).
TEST_F(ShadowDeviceTest, BlobDrawsTheGroundInTheBox) {
  WorldQueryTerrain terrain;
  const int32_t gx = 512, gy = 512;
  terrain.AddChunk(gx, gy, 2.0f, WorldQueryTerrain::Flat);
  float cx, cy;
  MapChunkCorner(gx, gy, &cx, &cy);
  // The middle of a cell, so the small box stays clear of the cell's edges.
  const C3Vector c(cx - 5.5f * MAP_CELL_EDGE, cy - 5.5f * MAP_CELL_EDGE, 2.0f);
  struct Case {
    float z;
    int32_t lighting;
    uint32_t draws;
    uint8_t blue;
  } cases[] = {{2.0f, 0, 1, 0x30}, {2.0f, 1, 1, 0x10}, {20.0f, 0, 0, 0x10}};
  // The ground is at height 2. A box centred there spans 1 to 3 and meets it; one centred at 20
  // spans 19 to 21 and draws nothing.
  for (const Case& k : cases) {
    m_device->ClearEvents();
    m_device->m_drawPositions.clear();
    GxRsPush();
    GxRsSet(GxRs_Lighting, k.lighting);
    CImVector color(0x10, 0x20, 0x30, 0x40);
    ShadowRenderBlob(Box(C3Vector(c.x, c.y, k.z), 0.25f, 1.0f), &color, nullptr, 0.5f, 0x100);
    GxRsPop();
    ASSERT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), k.draws) << k.z;
    if (!k.draws) continue;
    // With lighting the colour is the material's; without, the vertices' own.
    EXPECT_EQ(color.b, k.blue) << k.lighting;
    ASSERT_EQ(m_device->m_drawPositions.size(), 1u);
    EXPECT_EQ(m_device->m_drawPositions[0].size(), 12u);
    // Ground at height 2 is recorded at z 0, so the drawn positions are relative, not world
    // heights.
    for (const C3Vector& p : m_device->m_drawPositions[0]) EXPECT_NEAR(p.z, 0.0f, 1e-4f);
  }
}

}  // namespace
