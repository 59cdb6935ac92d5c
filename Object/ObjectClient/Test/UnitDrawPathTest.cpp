// A unit's debug path as the device receives it: a walker's boxes at the path's
// start and around each point, a flyer's sphere at each sampled point and a line
// strip through them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Model/Render/ModelBounds.h"
#include "Model/Render/ModelRender.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/Texture/Texture.h"
#include "TestGxDevice.h"
#include "UnitClientHooks.h"
#include "UnitMovement.h"
#include "UnitTestTables.h"
#include "UnitTimerDouble.h"
#include "WorldFrameHooks.h"

using namespace testupdate;
using NQuorrel::C3Vector;

namespace {

const uint64_t kUnit = 0xF130000000000100ull;
// The tests expect drawn positions at kStart and at the path points themselves, with no kCamera
// offset in them. With the camera this far from the path, a shift by its position would show at
// once.
const C3Vector kStart(3, 4, 1);
const C3Vector kCamera(100, 200, 10);

const UNITTIMERDOUBLE kTimers = {
    [](uint32_t, UNITTIMERFUNC, uint64_t) { return 1u; },
    [](uint32_t) {},
    [](uint32_t) { return 0.0f; },
};

const C3Vector* Camera() { return &kCamera; }

// Each test sends the unit a monster move through the registered handlers, clears what the device
// recorded, calls DrawPath and compares the new draws with m_pathPoints.
class UnitDrawPathTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    AsyncFileReadStart();
    TextureInitialize();
    ModelInitialize();
    WORLDFRAMEHOOKS frame = {};
    frame.getCameraPosition = Camera;
    WorldFrameSetHooks(&frame);
    UnitTestLoadTables();
    UnitTimerDoubleSet(&kTimers);
    NETCLIENTDOUBLE net = {};
    net.send = [](const CDataStore*) {};
    NetClientDoubleSet(&net);
    objtest::EnterWorld(&m_client);
    UnitMovementReset();
    UnitMovementRegisterHandlers(&m_client);
    Move m;
    // This puts the unit at the height of kStart and of the points the tests send.
    m.z = 1;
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
    // The world must be left while the model and texture services are still up, so this comes
    // before ModelShutdown and TextureDestroy.
    objtest::LeaveWorld();  // releases the path's sphere
    NetClientDoubleSet(nullptr);
    UnitTimerDoubleSet(nullptr);
    WorldFrameSetHooks(nullptr);
    ModelShutdown();
    TextureDestroy();
    AsyncFileReadStop();
    GxDeviceFixture::TearDown();
  }
  // A monster move from kStart along full points (flags 0x200) or packed ones.
  void MonsterMove(uint32_t flags, const Bytes& points, uint32_t count) {
    // The caller keeps count in step with points, since nothing here checks it. With flags 0 and
    // count 2, the bytes are one full point of three floats and then one packed 32-bit word; with
    // 0x200, each point is three floats.
    Bytes body = Bytes().u64(kUnit).f32(kStart.x).f32(kStart.y).f32(kStart.z).u32(7).u8(0).u32(flags).u32(1000);
    objtest::Dispatch(&m_client, Message(221, body.u32(count).add(points)));
  }
  // The draws since the events were cleared, with their positions.
  std::vector<CGxBatch> Draws() const {
    // Event order is kept, so draw i here pairs with m_drawPositions[i] when both were cleared
    // together.
    std::vector<CGxBatch> out;
    for (const CGxDeviceRecording::Event& e : m_device->m_events)
      if (e.kind == CGxDeviceRecording::Rec_Draw) out.push_back(e.batch);
    return out;
  }
  NetClient m_client;
  CGUnit_C* m_unit = nullptr;
};

// half is the reach in x and y, and the reach in z is twice that. For kStart with half 1, x starts
// at 2, y ends at 5, and z runs from -1 to 3.
void ExpectBoxAround(const std::vector<C3Vector>& corners, const C3Vector& centre, float half) {
  // A failed size check returns from this helper only, before corners[0] is read, and the calling
  // test goes on.
  ASSERT_EQ(corners.size(), size_t(MODEL_BOX_VERTICES));
  C3Vector lo = corners[0], hi = corners[0];
  for (const C3Vector& c : corners) {
    lo = C3Vector(std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z));
    hi = C3Vector(std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z));
  }
  EXPECT_FLOAT_EQ(lo.x, centre.x - half);
  EXPECT_FLOAT_EQ(hi.y, centre.y + half);
  EXPECT_FLOAT_EQ(lo.z, centre.z - 2.0f * half);
  EXPECT_FLOAT_EQ(hi.z, centre.z + 2.0f * half);
}

}  // namespace

TEST_F(UnitDrawPathTest, AWalkersPathIsABoxAtItsStartAndOneAroundEachPoint) {
  MonsterMove(0, Bytes().f32(10).f32(0).f32(1).u32(0xFFFFFFFFu), 2);
  // The two points sent become five path points. Fixing that number first makes the six draws
  // below one for the start and five for the points.
  ASSERT_EQ(m_unit->m_pathPoints.Count(), 5u);
  m_device->ClearEvents();
  m_device->m_drawPositions.clear();
  m_unit->DrawPath();
  std::vector<CGxBatch> draws = Draws();
  ASSERT_EQ(draws.size(), 1u + 5u);
  for (const CGxBatch& b : draws) EXPECT_EQ(b.m_primType, uint32_t(GxPrim_Triangles));
  // The start's box twice the points' size, so that it shows around the first point's.
  ExpectBoxAround(m_device->m_drawPositions[0], kStart, 1.0f);
  // Index 0 holds the start's box, so point i is at 1 + i.
  for (uint32_t i = 0; i < 5; ++i) ExpectBoxAround(m_device->m_drawPositions[1 + i], m_unit->m_pathPoints[i], 0.5f);
}

TEST_F(UnitDrawPathTest, AFlyersPathIsASphereAtEachPointAndAWhiteLineThroughThem) {
  MonsterMove(0x200, Bytes().f32(5).f32(0).f32(1), 1);
  uint32_t count = m_unit->m_pathPoints.Count();
  // One point was sent, so a count above five shows that the flight was sampled along its way.
  ASSERT_GT(count, 5u);
  m_device->ClearEvents();
  m_device->m_drawPositions.clear();
  m_unit->DrawPath();
  std::vector<CGxBatch> draws = Draws();
  ASSERT_EQ(draws.size(), size_t(count) + 1u);
  for (uint32_t i = 0; i < count; ++i) {
    EXPECT_EQ(draws[i].m_primType, uint32_t(GxPrim_Triangles)) << i;
    EXPECT_EQ(m_device->m_drawPositions[i].size(), size_t(MODEL_SPHERE_VERTICES)) << i;
  }
  EXPECT_EQ(draws.back().m_primType, uint32_t(GxPrim_LineStrip));
  EXPECT_EQ(draws.back().m_count, count);
  // The strip is drawn after the spheres, so its positions are the last entry, at index count.
  const std::vector<C3Vector>& strip = m_device->m_drawPositions.back();
  ASSERT_EQ(strip.size(), size_t(count));
  for (uint32_t i = 0; i < count; ++i) EXPECT_FLOAT_EQ(strip[i].x, m_unit->m_pathPoints[i].x) << i;
}
