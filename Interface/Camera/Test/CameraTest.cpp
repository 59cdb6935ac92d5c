// The game camera over a world of chosen facets and hits, a fake clock and a real
// unit of the object mirror with a stand-in model: view changes along the cosine
// curve, collision with the segment and the near-plane volume, the 2-second swing
// back out, shakes by distance, first person, the short way round, transports.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CGGameObject_C.h"
#include "Camera/Camera.h"
#include "Camera/CameraWorld.h"
#include "Camera/CameraWorldFrameHooks.h"
#include "CameraWorldDouble.h"
#include "DBClient.h"
#include "GameObjectDefs.h"
#include "ModelDouble.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Sound/SoundInterface.h"
#include "TableRows.h"
#include "WorldQuery.h"

using NQuorrel::C3Vector;
using namespace testupdate;

namespace {

const uint64_t kUnit = 0xF130000000000100ull;
const uint32_t kShakeRow = 7;
const float kEye = 1.98f;  // 0.99 of the stand-in model's 2 yards

uint32_t s_now;
float s_hit;  // fraction of the collision segment hit; below 0 nothing is hit
std::vector<NQuorrel::CFacet> s_facets;
std::vector<uint8_t> s_alpha;
CGCamera* s_active;
uint32_t s_liquid;

bool Intersect(const C3Vector&, const C3Vector&, float* t, uint32_t) {
  if (s_hit < 0.0f) return false;
  *t = s_hit;
  return true;
}

bool Facets(const CWorldQueryHull&, CWorldFacetResult* result, uint32_t) {
  result->facets.SetCount(0);
  for (const NQuorrel::CFacet& f : s_facets) *result->facets.New() = f;
  return true;
}

const CAMERAWORLDDOUBLE kWorld = {Intersect, Facets, [](const C3Vector&) { return s_liquid; }, [] { return s_now; }};

void LoadShakes() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  dbtest::KdbcWriter rows(CameraShakesRec::kColumnKinds);
  // Vertical, one yard (36 thirty-sixths), a quarter cycle a second for 10 seconds.
  tablerows::Row(rows, {{0, int32_t(kShakeRow)},
                        {1, 0},
                        {2, 2},
                        {3, tablerows::FloatBits(36.0f)},
                        {4, tablerows::FloatBits(0.25f)},
                        {5, tablerows::FloatBits(10.0f)}});
  // A row of no number for its amplitude.
  tablerows::Row(rows, {{0, int32_t(kShakeRow + 1)},
                        {2, 2},
                        {3, tablerows::FloatBits(std::nanf(""))},
                        {5, tablerows::FloatBits(10.0f)}});
  tablerows::Load(&g_cameraShakesDB, rows);
  // A spell effect's shakes: the row twice and none.
  dbtest::KdbcWriter effects(SpellEffectCameraShakesRec::kColumnKinds);
  tablerows::Row(effects, {{0, 3}, {1, int32_t(kShakeRow)}, {2, 0}, {3, int32_t(kShakeRow)}});
  tablerows::Load(&g_spellEffectCameraShakesDB, effects);
}

class CameraTest : public ::testing::Test {
protected:
  void SetUp() override {
    LoadShakes();
    s_now = 1000;
    s_hit = -1.0f;
    s_facets.clear();
    s_alpha.clear();
    s_liquid = CAMERA_NO_LIQUID;
    CameraWorldDoubleSet(&kWorld);
    CAMERAWORLDFRAMEHOOKS frame = {};
    frame.setCameraAlpha = [](uint8_t a) { s_alpha.push_back(a); };
    frame.activeCamera = [] { return s_active; };
    CameraSetWorldFrameHooks(&frame);
    MODELDOUBLE models = {};
    models.modelIsLoaded = [](HMODEL, int32_t) { return true; };
    ModelDoubleInstall(&models);
    CGCamera::s_cameraClip = 1;
    objtest::EnterWorld(&m_client);
    objtest::DispatchUpdate(&m_client, {Create(kUnit, 3, Move(), {})});
    m_unit = static_cast<CGUnit_C*>(ClntObjMgrObjectPtr(kUnit, __FILE__, __LINE__));
    ASSERT_NE(m_unit, nullptr);
    m_unit->m_model = reinterpret_cast<HMODEL>(uintptr_t(0x100));
    m_unit->m_modelHeight = 2.0f;
    m_camera = s_active = new CGCamera;
    m_camera->SetTarget(m_unit);
  }
  void TearDown() override {
    delete m_camera;
    m_unit->m_model = nullptr;
    objtest::LeaveWorld();
    ModelDoubleInstall(nullptr);
    CameraSetWorldFrameHooks(nullptr);
    CameraWorldDoubleSet(nullptr);
  }
  void At(uint32_t ms) {
    s_now = ms;
    m_camera->Update();
  }
  // How far the camera stands from the point it looks at.
  float Distance() const { return (m_camera->GetPosition() - C3Vector(0.0f, 0.0f, kEye)).Mag(); }

  NetClient m_client;
  CGUnit_C* m_unit = nullptr;
  CGCamera* m_camera = nullptr;
};

TEST_F(CameraTest, ViewChangesEaseAlongTheCosineAndBackInTheTimeLeft) {
  EXPECT_NEAR(Distance(), 5.55f, 1e-4f);
  m_camera->SetView(3);
  At(1250);
  EXPECT_NEAR(m_camera->m_distance, 9.715f, 1e-3f);
  m_camera->SetView(1);
  EXPECT_NEAR(m_camera->m_distanceEase.duration, 0.25f, 1e-4f);
  At(1375);
  EXPECT_NEAR(m_camera->m_distance, (9.715f + 5.55f) * 0.5f, 1e-3f);
  At(1500);
  EXPECT_FLOAT_EQ(m_camera->m_distance, 5.55f);
  EXPECT_EQ(m_camera->m_distanceEase.start, 0u);
}

TEST_F(CameraTest, SelectingTheCurrentViewFinishesItsChange) {
  m_camera->SetView(3);
  At(1100);
  m_camera->SetView(3);
  At(1101);
  EXPECT_NEAR(Distance(), 13.88f, 1e-4f);
  EXPECT_NEAR(m_camera->m_pitch, 30.0f * 0.017453292f, 1e-5f);
}

TEST_F(CameraTest, TheSegmentHitPullsTheCameraInUnlessCollisionIsOff) {
  struct Case {
    const char* clip;
    float expected;
  } cases[] = {{"0", 5.55f}, {"1", 5.55f * 0.5f - 0.11111111f}};
  for (const Case& c : cases) {
    CGCamera::CameraClipCommand("cameraClip", c.clip);
    m_camera->m_distance = 5.55f;
    s_hit = 0.5f;
    At(s_now + 1);
    EXPECT_NEAR(Distance(), c.expected, 1e-4f) << "cameraClip " << c.clip;
  }
  CGCamera::CameraClipCommand("cameraClip", "");
  EXPECT_EQ(CGCamera::s_cameraClip, 0);
}

TEST_F(CameraTest, WithCollisionOffTheLargerOfDistanceAndTargetIsUsed) {
  CGCamera::CameraClipCommand("cameraClip", "0");
  m_camera->SetView(3);
  At(1250);
  EXPECT_NEAR(Distance(), 13.88f, 1e-4f);
}

// A plane through the volume the near plane sweeps, x = x0 + slope * y (the camera
// looks along +x from behind the target), as one large triangle.
NQuorrel::CFacet Wall(float x0, float slope) {
  NQuorrel::CFacet f;
  auto at = [&](float y, float z) { return C3Vector(x0 + slope * y, y, kEye + z); };
  f.Set(at(-1.0f, -1.0f), at(1.0f, -1.0f), at(0.0f, 2.0f));
  return f;
}

TEST_F(CameraTest, TheNearPlaneStopsShortOfASlantedWallAndEasesBackOutOverTwoSeconds) {
  // The square near plane's half side (the projection's field of view is the
  // diagonal one): the wall's side nearest the target lies that much nearer than
  // 5.4 yards. The wall cuts the near plane: the camera stands at that edge, then
  // 0.111 nearer.
  float halfSide = 0.1111111f * std::tan(1.5707964f / std::sqrt(2.0f) * 0.5f);
  float nearest = 5.4f - halfSide;
  s_facets = {Wall(-5.4f, 1.0f)};
  At(2000);
  EXPECT_NEAR(Distance(), nearest - 0.11111111f, 2e-3f);
  EXPECT_NEAR(m_camera->m_distance, nearest, 2e-3f);
  s_facets.clear();
  At(3000);
  EXPECT_NEAR(Distance(), nearest + (5.55f - nearest) * 0.5f, 2e-3f);
  At(4000);
  EXPECT_NEAR(Distance(), 5.55f, 1e-4f);
}

TEST_F(CameraTest, AFacetFacingTheCameraRemovesNothing) {
  s_facets = {Wall(-3.0f, 0.0f)};
  At(2000);
  EXPECT_NEAR(Distance(), 5.55f, 1e-4f);
}

TEST_F(CameraTest, ShakesWeakenBeyondNineYardsAndStopPastEighty) {
  struct Case {
    float away;
    float factor;
  } cases[] = {{5.0f, 1.0f}, {18.0f, 0.7f}, {80.5f, 0.0f}};
  for (const Case& c : cases) {
    At(s_now + 10000);  // earlier shakes are over
    C3Vector still = m_camera->GetPosition();
    m_camera->AddShake(kShakeRow, still + C3Vector(0.0f, c.away, 0.0f));
    // A quarter cycle in: the full amplitude, straight up.
    At(s_now + 1000);
    EXPECT_NEAR(m_camera->GetPosition().z - still.z, c.factor, 1e-3f) << c.away << " yards";
  }
  At(s_now + 10000);
  for (uint32_t row : {kShakeRow + 1, kShakeRow + 2}) {
    m_camera->AddShake(row, m_camera->GetPosition());
    EXPECT_EQ(m_camera->m_shakes.Head(), nullptr) << "row " << row << ": no shake";
  }
}

TEST_F(CameraTest, ASpellEffectsRowShakesTheWorldFramesCameraOncePerId) {
  CameraActivePlayEffectShakes(3, m_camera->GetPosition());
  CameraActivePlayEffectShakes(4, m_camera->GetPosition());
  uint32_t count = 0;
  for (CameraShake* n = m_camera->m_shakes.Head(); n; n = m_camera->m_shakes.Next(n)) ++count;
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(CameraActiveTarget(), kUnit);
}

// An aura's camera effect fixes the world frame's camera in first person at its
// angle, which no view change undoes; 0 gives back the view and the angle.
TEST_F(CameraTest, AnAurasCameraEffectFixesTheFieldOfViewUntilItIsReset) {
  CameraActiveSetFixedFieldOfView(30);
  EXPECT_EQ(m_camera->GetView(), 0u);
  EXPECT_NEAR(m_camera->m_fov, 30.0f * 0.017453292f, 1e-6f);
  m_camera->SetView(2);
  EXPECT_EQ(m_camera->GetView(), 0u);
  CameraActiveSetFixedFieldOfView(0);
  EXPECT_EQ(m_camera->GetView(), 1u);
  EXPECT_NEAR(m_camera->m_fov, 1.5707964f, 1e-6f);
  m_camera->SetView(2);
  EXPECT_EQ(m_camera->GetView(), 2u);
}

TEST_F(CameraTest, ClosingInBelowAThirtySixthOfAYardTurnsToFirstPerson) {
  m_camera->SetView(0);
  At(1250);
  EXPECT_GT(m_camera->m_distance, 0.027777778f);
  EXPECT_NE(s_alpha.back(), 0);
  At(1500);
  EXPECT_EQ(m_camera->m_distance, 0.0f);
  EXPECT_EQ(s_alpha.back(), 0);
  EXPECT_NEAR(Distance(), 0.0f, 1e-5f);
}

TEST_F(CameraTest, AYawTargetMoreThanHalfATurnAwayGoesTheShortWay) {
  m_camera->m_yawOffset = 0.1f;
  m_camera->SetYawTarget(6.0f, 0.0f, s_now);
  EXPECT_NEAR(m_camera->m_yawEase.target, 6.0f - 6.2831853f, 1e-5f);
  m_camera->m_yawOffset = 6.0f;
  m_camera->SetYawTarget(0.1f, 0.0f, s_now);
  EXPECT_NEAR(m_camera->m_yawEase.target, 0.1f + 6.2831853f, 1e-5f);
}

TEST_F(CameraTest, BoardingAndLeavingATransportKeepsTheWorldOrientation) {
  const uint64_t kLift = 0xF110000000000200ull;
  Move at;
  at.facing = 1.0f;
  objtest::DispatchUpdate(&m_client, {Create(kLift, 5, at,
                                             {{6 + GAMEOBJECT_WORD_FLAGS, GO_FLAG_TRANSPORT},
                                              {6 + GAMEOBJECT_WORD_ROTATION + 3, FloatBits(1.0f)},
                                              {6 + GAMEOBJECT_WORD_TYPE_ID, GAMEOBJECT_TYPE_GENERIC}},
                                             0x2)});
  CGObject_C* lift = ClntObjMgrFindObject(kLift);
  ASSERT_NE(lift, nullptr);
  float facing = lift->GetFacing();
  ASSERT_GT(facing, 0.1f);
  m_camera->m_yaw = 2.0f;
  m_camera->SetFacing(2.0f, 0.0f, 0.0f);
  C3Vector before = m_camera->GetForward();
  m_camera->SetTransport(kLift);
  EXPECT_EQ(m_camera->m_relativeTo, kLift);
  EXPECT_NEAR(m_camera->m_yaw, 2.0f - facing, 1e-5f);
  EXPECT_NEAR((m_camera->GetForward() - before).Mag(), 0.0f, 1e-5f);
  m_camera->SetTransport(0);
  EXPECT_NEAR(m_camera->m_yaw, 2.0f, 1e-5f);
  EXPECT_NEAR((m_camera->GetForward() - before).Mag(), 0.0f, 1e-5f);
}

TEST_F(CameraTest, ATransportThatIsNoTransportIsIgnored) {
  m_camera->SetTransport(0xF110000000000999ull);
  EXPECT_EQ(m_camera->m_relativeTo, 0u);
  m_camera->SetTransport(kUnit);
  EXPECT_EQ(m_camera->m_relativeTo, 0u);
  At(s_now + 1);
  EXPECT_NEAR(Distance(), 5.55f, 1e-4f);
}

TEST_F(CameraTest, TheSoundLayerHearsWhenTheCameraGoesUnderALiquid) {
  EXPECT_EQ(SoundInterfaceGetUnderwater(), 0);
  s_liquid = 2;
  At(s_now + 1);
  EXPECT_EQ(SoundInterfaceGetUnderwater(), 1);
  s_liquid = CAMERA_NO_LIQUID;
  At(s_now + 1);
  EXPECT_EQ(SoundInterfaceGetUnderwater(), 0);
}

}  // namespace
