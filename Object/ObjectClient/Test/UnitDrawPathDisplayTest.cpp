// On the OpenGL device under a private X server: a walker's path shows a green box
// at its start and red boxes at its points, a flyer's path white spheres, read back
// from the window (a yard is 100 pixels, the camera at the origin).
#include <vector>

#include "Model/Render/ModelRender.h"
#include "Movement.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "TestGlDevice.h"
#include "UnitClientHooks.h"
#include "UnitMovement.h"
#include "UnitTestTables.h"
#include "UnitTimerDouble.h"

using namespace testupdate;
using NQuorrel::C3Vector;

namespace {

const int kWidth = 640, kHeight = 480;
const uint64_t kUnit = 0xF130000000000100ull;

const UNITTIMERDOUBLE kTimers = {
    [](uint32_t, UNITTIMERFUNC, uint64_t) { return 1u; },
    [](uint32_t) {},
    [](uint32_t) { return 0.0f; },
};

class UnitDrawPathDisplay : public ::testing::Test {
protected:
  void SetUp() override {
    objtest::InitLogs();
    ASSERT_TRUE(gltest::CreateDevice(kWidth, kHeight));
    GxSceneSetClearColor(NQuorrel::CImVector(0, 0, 0, 0xFF));
    AsyncFileReadStart();
    TextureInitialize();
    ModelInitialize();
    UnitTestLoadTables();
    UnitTimerDoubleSet(&kTimers);
    NETCLIENTDOUBLE net = {};
    net.send = [](const CDataStore*) {};
    NetClientDoubleSet(&net);
    objtest::EnterWorld(&m_client);
    UnitMovementReset();
    UnitMovementRegisterHandlers(&m_client);
    Move m;
    m.x = 1.5f;
    m.y = 1.5f;
    objtest::DispatchUpdate(
        &m_client,
        {Create(kUnit, 3, m,
                {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_MAXHEALTH, 100}, {UNIT_FIELD_HEALTH, 100}})});
    m_unit = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kUnit));
    ASSERT_NE(m_unit, nullptr);
  }
  void TearDown() override {
    UnitMovementUnregisterHandlers(&m_client);
    UnitClearActiveMover();
    objtest::LeaveWorld();
    NetClientDoubleSet(nullptr);
    UnitTimerDoubleSet(nullptr);
    ModelShutdown();
    TextureDestroy();
    AsyncFileReadStop();
    GxDevDestroy(g_theGxDevicePtr);
  }
  // The path drawn alone: pixels for world x and y, a thin slab of depth.
  void Draw() {
    gltest::PixelProjection(float(kWidth), float(kHeight));
    NQuorrel::C44Matrix view;
    view.a0 = view.b1 = 100.0f;
    view.c2 = 0.1f;
    GxXformSetView(view);
    GxSceneClear(3);
    m_unit->DrawPath();
  }
  NetClient m_client;
  CGUnit_C* m_unit = nullptr;
};

bool Bright(gltest::Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }

}  // namespace

TEST_F(UnitDrawPathDisplay, AWalkersPathShowsAGreenStartAndRedPoints) {
  m_unit->m_monsterMoveStart = C3Vector(1.5f, 1.5f, 0.0f);
  m_unit->m_pathPoints.SetCount(1);
  m_unit->m_pathPoints[0] = C3Vector(4.5f, 1.5f, 0.0f);
  Draw();
  EXPECT_TRUE(gltest::Near(gltest::Pixel(150, 150), {0, 255, 0}, 8));
  EXPECT_TRUE(gltest::Near(gltest::Pixel(450, 150), {255, 0, 0}, 8));
  EXPECT_TRUE(gltest::Near(gltest::Pixel(300, 150), {0, 0, 0}, 8));
}

// A path starts where the walker stands, its first point: the start's green box
// shows there around that point's red one.
TEST_F(UnitDrawPathDisplay, TheStartShowsOverTheFirstPoint) {
  m_unit->m_monsterMoveStart = C3Vector(3.0f, 1.5f, 0.0f);
  m_unit->m_pathPoints.SetCount(1);
  m_unit->m_pathPoints[0] = m_unit->m_monsterMoveStart;
  Draw();
  EXPECT_TRUE(gltest::Near(gltest::Pixel(300, 150), {0, 255, 0}, 8));
  EXPECT_TRUE(gltest::Near(gltest::Pixel(375, 150), {0, 255, 0}, 8));
  EXPECT_TRUE(gltest::Near(gltest::Pixel(450, 150), {0, 0, 0}, 8));
}

TEST_F(UnitDrawPathDisplay, AFlyersPathShowsWhiteSpheresAlongIt) {
  // A flight from (1.5, 1.5) to (4.5, 1.5): spheres a yard across along it.
  Bytes body = Bytes().u64(kUnit).f32(1.5f).f32(1.5f).f32(0).u32(7).u8(0).u32(0x200).u32(1000).u32(1);
  objtest::Dispatch(&m_client, Message(221, body.f32(4.5f).f32(1.5f).f32(0)));
  ASSERT_TRUE(m_unit->m_move.IsSplineFlyer());
  Draw();
  // The spheres a third of a yard off the line, and nothing a yard and a half off.
  EXPECT_TRUE(Bright(gltest::Pixel(300, 180)));
  EXPECT_TRUE(Bright(gltest::Pixel(200, 120)));
  EXPECT_TRUE(gltest::Near(gltest::Pixel(300, 300), {0, 0, 0}, 8));
}
