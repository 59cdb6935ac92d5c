/*
 * Drives one weapon trail draw by draw and checks the ribbon it builds and how it fades. The
 * fixture makes a model without geometry and a trail on it; the tests start the trail and call the
 * draw callback directly with chosen placements. The first draw after a start only records the
 * placement, so segments appear from the second draw on. A draw ends with a fade, so the alphas
 * read back are already one step below the emitted ones.
 */
#include "WeaponTrails.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ConsoleVar.h"
#include "Model/Render/ModelRender.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"
#include "TestConsole.h"
#include "TestGxDevice.h"
#include "WeaponTrailsInternal.h"

using NQuorrel::C3Vector;
using NQuorrel::C44Matrix;
using NQuorrel::CImVector;

namespace {

const bool s_console = (ConsoleTestDestroyAtExit(), true);

// The translation is written into the d row after the rotation, so the rotation does not turn it.
C44Matrix Turned(float angle, const C3Vector& at = C3Vector()) {
  C44Matrix m;
  m.Rotate(angle, C3Vector(0, 0, 1), true);
  m.d0 = at.x, m.d1 = at.y, m.d2 = at.z;
  return m;
}

class WeaponTrailsTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    ConsoleTestPrefPath();
    AsyncFileReadStart();
    TextureInitialize();
    SysMsgInitialize();
    ModelInitialize();
    WeaponTrailsEnterWorld();
    m_model = ModelCreateFromGeometry("", 0, nullptr, nullptr, nullptr, 3, nullptr, 0, nullptr, 0, 0, nullptr, 0);
    m_trail = WeaponTrailCreate(m_model);
    ASSERT_NE(m_trail, nullptr);
    // Fixed points replace any taken from the model's box, so the expected positions are known.
    m_trail->basePoint = C3Vector(1, 0, 0);
    m_trail->tipPoint = C3Vector(2, 0, 0);
  }
  // The trail goes before WeaponTrailsLeaveWorld, which frees the memory it lives in, and the
  // model reference is released before ModelShutdown.
  void TearDown() override {
    if (m_trail) WeaponTrailDestroy(m_trail);
    WeaponTrailsLeaveWorld();
    if (m_model) HandleRelease(m_model);
    ModelShutdown();
    AsyncFileReadWaitAll();
    TextureDestroy();
    AsyncFileReadStop();
    GxDeviceFixture::TearDown();
  }
  void Start(uint8_t alpha, int32_t fade = -1) {
    const CImVector color(0x10, 0x20, 0x30, alpha);
    WeaponTrailStart(m_trail, &color, fade, 1000);
  }
  void Draw(const C44Matrix& m) { WeaponTrailRender(m_model, &m, m_trail); }
  // Counts the newest swing alone, so each Start brings the result back to 0.
  uint32_t Vertices() const {
    SWING* swing = m_trail->swings.Head();
    return swing ? swing->vertices.Count() : 0;
  }
  HMODEL m_model = nullptr;
  WTOBJECT* m_trail = nullptr;
};

TEST_F(WeaponTrailsTest, SegmentsFromThePreviousPlacement) {
  Start(200);
  Draw(Turned(1.0f, C3Vector(5, 6, 7)));
  EXPECT_EQ(Vertices(), 0u);
  Draw(Turned(1.0f, C3Vector(5, 6, 7)));
  ASSERT_EQ(Vertices(), 2u);
  const SWING* swing = m_trail->swings.Head();
  // Base and tip at the earlier placement; the base at half the alpha (then one fade).
  const C3Vector base = C3Vector(1, 0, 0) * Turned(1.0f, C3Vector(5, 6, 7));
  const C3Vector tip = C3Vector(2, 0, 0) * Turned(1.0f, C3Vector(5, 6, 7));
  EXPECT_NEAR(swing->vertices[0].position.x, base.x, 1e-4f);
  EXPECT_NEAR(swing->vertices[0].position.y, base.y, 1e-4f);
  EXPECT_NEAR(swing->vertices[1].position.x, tip.x, 1e-4f);
  EXPECT_NEAR(swing->vertices[1].position.z, tip.z, 1e-4f);
  // The base was emitted at 200 >> 1 = 100 and the tip at 200; one fade of 1 leaves 99 and 199.
  EXPECT_EQ(swing->vertices[0].color.a, 99);
  EXPECT_EQ(swing->vertices[1].color.a, 199);
  // CImVector takes blue first, so the third argument in Start, 0x30, is the red.
  EXPECT_EQ(swing->vertices[1].color.r, 0x30);
}

// The slice count is 32 * (1 - cos(angle / 2)) cut to an integer, at least 1: a quarter turn gives
// 32 * 0.293 = 9.37, so 9 pairs.
TEST_F(WeaponTrailsTest, RotationsAreSliced) {
  struct Case {
    float angle;
    uint32_t pairs;
  } cases[] = {{0.01f, 1}, {3.1415927f, 32}, {1.5707964f, 9}};
  for (const Case& c : cases) {
    Start(200);
    Draw(Turned(0.0f));
    Draw(Turned(c.angle));
    EXPECT_EQ(Vertices(), 2 * c.pairs) << c.angle;
  }
}

TEST_F(WeaponTrailsTest, SwitchedOffTrailsOnlyFade) {
  Start(200);
  Draw(Turned(0.0f));
  Draw(Turned(0.5f));
  const uint32_t before = Vertices();
  ASSERT_GT(before, 0u);
  CVar_Set(CVar_Lookup("weapontrails"), "0", true, false, false);
  const uint8_t alpha = m_trail->swings.Head()->vertices[1].color.a;
  Draw(Turned(1.0f));
  EXPECT_EQ(Vertices(), before);
  EXPECT_EQ(m_trail->swings.Head()->vertices[1].color.a, alpha - 1);
  // The switch is a static that outlives this test, so it is turned on again for the others.
  CVar_Set(CVar_Lookup("weapontrails"), "1", true, false, false);
}

// A rate of 0 fades by one a frame; a swing whose last alpha reached 0 lives that frame.
TEST_F(WeaponTrailsTest, FadeOutFreesFadedSwings) {
  Start(4, 3);
  EXPECT_EQ(m_trail->fadeOutRate, -3);
  Start(4, 0);
  EXPECT_EQ(m_trail->fadeOutRate, -1);
  Draw(Turned(0.0f));
  Draw(Turned(0.0f));
  // Without the stop, each later draw would append a fresh pair and the swing would never fade
  // out.
  WeaponTrailStop(m_trail);
  ASSERT_EQ(Vertices(), 2u);
  SWING* faded = m_trail->swings.Head();
  for (int32_t alpha : {2, 1, 0}) {
    Draw(Turned(0.0f));
    ASSERT_EQ(m_trail->swings.Head(), faded);
    EXPECT_EQ(faded->vertices[1].color.a, alpha);
  }
  Draw(Turned(0.0f));
  // The faded swing is freed; the earlier start's swing, never given vertices, stays.
  ASSERT_NE(m_trail->swings.Head(), nullptr);
  EXPECT_EQ(Vertices(), 0u);
  EXPECT_EQ(m_trail->swings.Next(m_trail->swings.Head()), nullptr);
}

TEST_F(WeaponTrailsTest, DiscontinuingLowersTheAlphaThenStops) {
  Start(30);
  // Sets the flag the timer handler would set, so the test need not wait for the timer. The alpha
  // then goes from 30 to 6, and 6 is below the step of 24, so the next draw stops the trail.
  m_trail->flags |= WEAPON_TRAIL_DISCONTINUING;
  Draw(Turned(0.0f));
  EXPECT_EQ(m_trail->sourceAlpha, 6);
  EXPECT_TRUE(m_trail->flags & WEAPON_TRAIL_EMITTING);
  Draw(Turned(0.0f));
  EXPECT_FALSE(m_trail->flags & (WEAPON_TRAIL_EMITTING | WEAPON_TRAIL_DISCONTINUING));
}

TEST_F(WeaponTrailsTest, ALongSwingGoesOnInANewOne) {
  Start(200);
  Draw(Turned(0.0f));
  SWING* first = m_trail->swings.Head();
  // One below the limit leaves no room for a whole pair: 16383 + 2 exceeds 16384. The opaque
  // vertices keep this swing from being freed by the fade.
  first->vertices.SetCount(WEAPON_SWING_MAX_VERTICES - 1);
  for (uint32_t i = 0; i < first->vertices.Count(); ++i)
    first->vertices[i] = WTVERTEX{C3Vector(), CImVector(0, 0, 0, 255)};
  Draw(Turned(0.0f));
  SWING* second = m_trail->swings.Head();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->vertices.Count(), 2u);
  EXPECT_EQ(first->vertices.Count(), WEAPON_SWING_MAX_VERTICES - 1);
}

TEST_F(WeaponTrailsTest, DrawsSwingsOfThreeVerticesOrMore) {
  Start(200);
  Draw(Turned(0.0f));
  m_device->ClearEvents();
  Draw(Turned(0.0f));
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 0u);
  // The second pair makes four vertices, enough for a triangle strip.
  Draw(Turned(0.0f));
  EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 1u);
}

}  // namespace
