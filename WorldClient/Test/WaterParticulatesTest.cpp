/*
 * Checks a cloud of specks kept in a box around the camera: how it is scattered, moved, switched
 * by liquid type and turned into textured quads. The fixture builds one seeded cloud per test, and
 * the tests write its fields directly to set up exact positions before calling Update, BuildQuads
 * or Render. Update works from the camera position stored by the previous call, so a test sets
 * that first when the cloud's shift matters. Drawing is checked through the events and vertex
 * positions that the recording device keeps.
 */
#include "WaterParticulates.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Gx/GxApi/GxApi.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "TestGxDevice.h"
#include "TestTextureFiles.h"

namespace {

using NQuorrel::C3Vector;

// Edge length of the box. Coordinates are relative to its centre, so they run from -15 to 15.
constexpr float BOX = 30.0f;
// Width of one atlas cell in texture coordinates: 51 texels of 256, so five cells take 255 and
// leave one texel over.
constexpr float CELL = 51.0f / 256.0f;

// The world's particulates over a recording device; the texture file is missing, so
// the default texture stands in.
class WaterParticulatesTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    AsyncFileReadStart();
    TextureInitialize();
    // The fixed seed makes the scatter the same on each run, and it must be set before Initialize
    // receives the generator.
    m_random.SetSeed(120u);
    m_p = std::make_unique<CWaterParticulates>();
    m_p->Initialize(1.0f / 36.0f, BOX, "Textures\\WaterPoop02.qep", &m_random);
  }
  void TearDown() override {
    // The cloud goes first, while the texture and file services it was set up with are still
    // running; those then stop in the reverse of their starting order.
    m_p->Destroy();
    AsyncFileReadWaitAll();
    TextureDestroy();
    AsyncFileReadStop();
    GxDeviceFixture::TearDown();
  }

  // Every particle in use at position, of size 0.1.
  void PlaceAll(const C3Vector& position) {
    for (uint32_t i = 0; i < m_p->m_count; ++i) {
      m_p->m_particles[i].position = position;
      m_p->m_particles[i].size = 0.1f;
    }
  }

  TestInstall m_install;
  // Declared before m_p, so it is destroyed after the cloud that was given its address.
  NQuorrel::CRandom m_random;
  std::unique_ptr<CWaterParticulates> m_p;
};

TEST_F(WaterParticulatesTest, StartsDisabledWithEveryParticleInsideTheBox) {
  EXPECT_FALSE(m_p->m_enabled);
  EXPECT_EQ(m_p->m_count, 4000u);
  EXPECT_EQ(m_p->m_mode, 1u);
  EXPECT_NE(m_p->m_texture, nullptr);
  for (const CWaterParticulates::PARTICLE& p : m_p->m_particles) {
    for (float v : {p.position.x, p.position.y, p.position.z}) {
      ASSERT_GE(v, -BOX / 2);
      ASSERT_LT(v, BOX / 2);
    }
    // Sizes spread from half to one and a half times the base size of 1/36.
    ASSERT_GE(p.size, 0.5f / 36);
    ASSERT_LT(p.size, 1.5f / 36);
  }
  // The current always rises.
  EXPECT_GT(m_p->m_currentDir.z, 0.0f);
  EXPECT_NEAR(m_p->m_currentDir.Mag(), 1.0f, 1e-5f);
  EXPECT_GE(m_p->m_currentFreq, 0.0125f);
  EXPECT_LT(m_p->m_currentAmp, 0.01f);
}

TEST_F(WaterParticulatesTest, DensityIsAShareOfTheParticles) {
  m_p->SetDensity(0.5f);
  EXPECT_EQ(m_p->m_count, 2000u);
  m_p->SetDensity(0.0f);
  EXPECT_EQ(m_p->m_count, 0u);
  // The death test matches the assertion's text, so rewording that condition breaks it.
  EXPECT_DEATH(m_p->SetDensity(1.0001f), "percent >= 0.0f && percent <= 1.0f");
}

TEST_F(WaterParticulatesTest, ParticlesWrapAtTheBoxFaces) {
  m_p->m_enabled = true;
  m_p->m_mode = 3;  // slime: no drift
  // 15 + 0.1 passes the face, and taking off the edge of 30 gives -14.9.
  m_p->m_particles[0].position = C3Vector(BOX / 2, 0, 0);
  // Wraps on two axes at once: x goes 14.95 to 15.05 to -14.95, and z goes -15 to -15.01 to 14.99.
  m_p->m_particles[1].position = C3Vector(BOX / 2 - 0.05f, 0, -BOX / 2);
  m_p->m_lastCamera = C3Vector(100, 100, 0);
  m_p->Update(C3Vector(99.9f, 100, 0.01f), 0.1f);  // the cloud moves +0.1 in x, -0.01 in z
  EXPECT_NEAR(m_p->m_particles[0].position.x, -BOX / 2 + 0.1f, 1e-5f);
  EXPECT_NEAR(m_p->m_particles[1].position.x, BOX / 2 + 0.05f - BOX, 1e-5f);
  EXPECT_NEAR(m_p->m_particles[1].position.z, BOX / 2 - 0.01f, 1e-5f);
  m_p->m_particles[2].position = C3Vector(BOX / 2, 0, 0);
  // The camera is where the last Update left it, so the cloud's shift is zero and only the face
  // test itself can move the particle.
  m_p->Update(C3Vector(99.9f, 100, 0.01f), 0.1f);
  EXPECT_EQ(m_p->m_particles[2].position.x, BOX / 2);  // exactly on the face: stays
}

TEST_F(WaterParticulatesTest, MagmaSinksAndWaterSwaysAlongTheCurrent) {
  m_p->m_enabled = true;
  m_p->Randomize(2);
  // Placed after Randomize so that the known start position stands.
  PlaceAll(C3Vector(0, 0, 0));
  m_p->Update(C3Vector(0, 0, 0), 1.0f);
  EXPECT_NEAR(m_p->m_particles[7].position.z, -0.02f, 1e-6f);
  EXPECT_EQ(m_p->m_particles[7].position.x, 0.0f);

  m_p->Randomize(0);
  PlaceAll(C3Vector(0, 0, 0));
  // Phase and frequency are pinned because the result depends on both: 0.0125 * 20 s is a quarter
  // cycle, where the sine is 1 and the offset equals the full amplitude.
  m_p->m_currentPhase = 0.0f;
  m_p->m_currentFreq = 0.0125f;
  m_p->Update(C3Vector(0, 0, 0), 20.0f);  // b = 0.25: the sway's crest
  C3Vector want = m_p->m_currentDir * m_p->m_currentAmp;
  EXPECT_NEAR(m_p->m_particles[3].position.x, want.x, 1e-6f);
  EXPECT_NEAR(m_p->m_particles[3].position.z, want.z, 1e-6f);
}

TEST_F(WaterParticulatesTest, ACameraJumpScattersTheCloudAgain) {
  m_p->m_enabled = true;
  PlaceAll(C3Vector(1, 1, 1));
  m_p->m_lastCamera = C3Vector(0, 0, 0);
  // The camera moves by a whole box edge in x. Zero elapsed time rules out drift as the cause of
  // the change.
  m_p->Update(C3Vector(BOX, 1, 0), 0.0f);
  EXPECT_NE(m_p->m_particles[0].position, C3Vector(1, 1, 1));
  EXPECT_LE(std::fabs(m_p->m_particles[0].position.x), BOX / 2);
  // The jump must also store the new camera position, or the next Update would see the same jump
  // again.
  EXPECT_EQ(m_p->m_lastCamera, C3Vector(BOX, 1, 0));
}

TEST_F(WaterParticulatesTest, TheCameraLiquidSwitchesTheCloud) {
  // The steps run in order on one cloud, and some expectations are what an earlier step left: 15
  // keeps water's state, and slime keeps magma's mode and size while disabled.
  struct STEP {
    uint32_t liquid;
    bool enabled;
    uint32_t mode;
    float size;
  } steps[] = {
      {4, true, 0, 1.0f / 36},                            // water: fine specks
      {15, true, 0, 1.0f / 36},                           // out of liquid: left as it is
      {2, true, 2, 1.0f / 9},                             // magma: coarse specks
      {3, false, 2, 1.0f / 9},                            // slime: off
      {3, false, 2, 1.0f / 9},  {1, true, 1, 1.0f / 36},  // ocean
  };
  for (const STEP& s : steps) {
    m_p->SelectLiquid(s.liquid);
    EXPECT_EQ(m_p->m_enabled, s.enabled) << s.liquid;
    EXPECT_EQ(m_p->m_mode, s.mode) << s.liquid;
    EXPECT_EQ(m_p->m_size, s.size) << s.liquid;
  }
  // The same liquid again does not scatter the cloud a second time.
  C3Vector before = m_p->m_particles[0].position;
  m_p->SelectLiquid(1);
  EXPECT_EQ(m_p->m_particles[0].position, before);
}

TEST(WaterParticleCell, ModesPickTheirCellsAndParticleZeroAlwaysShowsCellEight) {
  for (uint32_t mode = 0; mode < 4; ++mode) {
    EXPECT_EQ(WaterParticleCell(mode, 0), 8u) << mode;
  }
  // Past index 0 the cells cycle: modes 0 and 1 through 0 to 7, so index 9 is back at 0, and mode
  // 2 through 9 to 12, so index 5 is back at 9.
  struct CASE {
    uint32_t mode, index, cell;
  } cases[] = {{0, 1, 0}, {0, 8, 7}, {1, 9, 0}, {1, 5, 4}, {2, 1, 9}, {2, 4, 12}, {2, 5, 9}, {3, 6, 0}};
  for (const CASE& c : cases) {
    EXPECT_EQ(WaterParticleCell(c.mode, c.index), c.cell) << c.mode << " " << c.index;
  }
}

TEST_F(WaterParticulatesTest, QuadsFaceTheCameraAndStopAt666) {
  PlaceAll(C3Vector(0, 0, 5));
  for (uint32_t i = 0; i < m_p->m_count; ++i) {
    m_p->m_particles[i].position.x = float(i) * 0.001f;  // tells the quads apart
  }
  m_p->m_particles[1].position = C3Vector(0, 0, -5);  // behind the camera
  m_p->m_particles[2].position = C3Vector(6, 0, 5);   // outside the cone
  // Sized for exactly 666 quads, so the builder must stop there or it writes past both buffers.
  std::vector<CWaterParticulates::VERTEX> vertices(666 * 4);
  std::vector<uint16_t> indices(666 * 6);
  uint32_t quads = m_p->BuildQuads(NQuorrel::C44Matrix(), vertices.data(), indices.data());
  ASSERT_EQ(quads, 666u);
  // Quad 0 is particle 0 in atlas cell 8 (column 4, row 0).
  EXPECT_EQ(vertices[0].position, C3Vector(-0.05f, 0.05f, 5));
  EXPECT_EQ(vertices[3].position, C3Vector(0.05f, -0.05f, 5));
  EXPECT_EQ(vertices[0].texCoord.x, 4 * CELL);
  EXPECT_EQ(vertices[3].texCoord.x, 5 * CELL);
  EXPECT_EQ(vertices[3].texCoord.y, CELL);
  EXPECT_EQ(vertices[0].color, 0xFFFFFFFFu);
  // Quad 1 is particle 3; the last is particle 667.
  EXPECT_NEAR(vertices[4].position.x, 0.003f - 0.05f, 1e-6f);
  // Particles 1 and 2 are skipped without using up a quad, so from quad 1 on, quad q shows
  // particle q + 2, and 665 + 2 = 667.
  EXPECT_NEAR(vertices[665 * 4].position.x, 0.667f - 0.05f, 1e-6f);
  // Indices are offset by four per quad; the two triangles share the edge between vertices 5 and
  // 6.
  const uint16_t second[6] = {4, 5, 6, 7, 6, 5};
  for (uint32_t k = 0; k < 6; ++k) {
    EXPECT_EQ(indices[6 + k], second[k]);
  }
}

TEST_F(WaterParticulatesTest, RenderDrawsOneBatchInViewSpaceAndRestoresTheView) {
  PlaceAll(C3Vector(0, 0, 5));
  NQuorrel::C44Matrix view;
  view.d0 = 7.0f;  // a translation, which the camera-relative quads ignore
  GxXformSetView(view);
  m_p->Render();
  // Events add up over the test, so this zero lets the later count of one be credited to the
  // enabled Render.
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 0u);  // disabled

  m_p->m_enabled = true;
  m_p->Render();
  ASSERT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 1u);
  for (const CGxDeviceRecording::Event& e : m_device->m_events) {
    if (e.kind == CGxDeviceRecording::Rec_Draw) {
      EXPECT_EQ(e.batch.m_count, 666u * 6);
      // The highest index is inclusive: 2664 vertices end at 2663.
      EXPECT_EQ(e.batch.m_maxIndex, 666u * 4 - 1);
    }
  }
  ASSERT_EQ(m_device->m_drawPositions.size(), 1u);
  // With the translation of 7 applied, x would not be -0.05.
  EXPECT_EQ(m_device->m_drawPositions[0][0], C3Vector(-0.05f, 0.05f, 5));
  NQuorrel::C44Matrix after;
  GxXformView(&after);
  EXPECT_EQ(after.d0, 7.0f);
}

}  // namespace
