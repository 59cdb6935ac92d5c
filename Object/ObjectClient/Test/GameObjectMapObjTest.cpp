/*
 * Drives lifts, ships and a fixed map object through update messages, with a world double that
 * logs placements instead of making them. The fixture's Create dispatches the create block and
 * then attaches the record by hand, so the object's behaviour gets its data without a query. Tick
 * moves the shared test clock and runs MovementIdle, which carries registered transports and their
 * passengers along. Results are read back from the object, from s_world and from the connection
 * log. The recorder state is file-wide and is reset in SetUp, so the tests do not depend on their
 * order.
 */
#include "GameObjectMapObj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CGGameObject_C.h"
#include "ClntMovement.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "GameObjectDefs.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "TransportTestTables.h"
#include "WorldDouble.h"

using namespace testupdate;

namespace {

const uint64_t kLift = 0xF110000000000700ull;
const uint64_t kShip = 0xF120000000000800ull;
const uint64_t kRider = 0xF130000000000900ull;
const uint32_t kLiftEntry = TEST_LIFT_ENTRY, kBareLiftEntry = TEST_LIFT_ENTRY + 1;
const uint32_t kPath = TEST_SHIP_PATH, kOtherMapPath = TEST_SHIP_PATH_OTHER_MAP, kMissingPath = 3;

// The world's placements are counted, not made: each game object gets a token.
struct WorldRecord {
  std::vector<std::string> calls;
  bool loaded = false;
  // A value that no test expects to be set: as long as it reads 99, SetSequence has not been
  // called.
  uint32_t sequence = 99;
  NQuorrel::C3Vector moved;
} s_world;
// Its address is the token handed out for each placement; nothing is stored in it.
int s_placement;

// Logs the number of sequence names and the second of them: a lift passes none and gives "add 0",
// a ship gives "add 4 ShipStart".
void* AddObject(const char*, const NQuorrel::C3Vector&, float, const char* const* names, uint32_t count, uint64_t) {
  s_world.calls.push_back("add " + std::to_string(count) + (count ? std::string(" ") + names[1] : ""));
  return &s_placement;
}
void MoveObject(void*, const NQuorrel::C3Vector& p, float) { s_world.moved = p; }
bool IsLoaded(void*) { return s_world.loaded; }
void SetSequence(void*, uint32_t sequence) { s_world.sequence = sequence; }
void HookSequences(void*) { s_world.calls.push_back("hook"); }
void Release(void*) { s_world.calls.push_back("release"); }
// Height alone decides, whichever object is asked about: below z 2 is inside.
bool PointIn(void*, const NQuorrel::C3Vector& p) { return p.z < 2.0f; }
uint64_t s_cameraTarget, s_cameraTransport;
uint64_t CameraTarget() { return s_cameraTarget; }
void CameraSetTransport(uint64_t transport) { s_cameraTransport = transport; }
// Goes into the same log as the placements, so a test that compares the whole list also shows that
// no crossing began.
void CrossingBegin(uint32_t entry, uint32_t leg) {
  s_world.calls.push_back("crossing " + std::to_string(entry) + " " + std::to_string(leg));
}

class GameObjectMapObjTest : public ::testing::Test {
protected:
  void SetUp() override {
    TransportTestLoadTables();
    s_world = WorldRecord();
    objtest::EnterWorld(&m_client);
    // The mark is taken after the world is entered, so lines logged on the way in do not count as
    // new.
    m_logLines = objtest::ConnectionLog().size();
    OBJECTWORLDDOUBLE world = {};
    world.worldAddObject = AddObject;
    world.worldMoveObject = MoveObject;
    world.worldIsObjectLoaded = IsLoaded;
    world.worldSetObjectSequence = SetSequence;
    world.worldHookTransportSequences = HookSequences;
    world.worldReleaseObject = Release;
    world.worldIsPointInObject = PointIn;
    ObjectWorldDoubleInstall(&world);
    TRANSPORTCLIENTHOOKS transports = {};
    transports.crossingBegin = CrossingBegin;
    transports.cameraTarget = CameraTarget;
    transports.cameraSetTransport = CameraSetTransport;
    TransportClientSetHooks(&transports);
    s_cameraTarget = s_cameraTransport = 0;
  }
  // Leaving the world comes first, so that the objects still release their placements through the
  // double.
  void TearDown() override {
    objtest::LeaveWorld();
    ObjectWorldDoubleInstall(nullptr);
    TransportClientSetHooks(nullptr);
  }
  // Returns the lines added since the last call and moves the mark to the end: with the mark at 5
  // and 7 lines logged, it gives the last two. The min keeps the start inside the vector should
  // the log have become shorter than the mark.
  std::vector<std::string> NewLogLines() {
    std::vector<std::string> all = objtest::ConnectionLog();
    std::vector<std::string> fresh(all.begin() + long(std::min(all.size(), m_logLines)), all.end());
    m_logLines = all.size();
    return fresh;
  }
  // A game object of a type at (10, 20, 1) whose create block gives the synced
  // time 1234 at the message's time; its record (when given) arrives at once.
  CGGameObject_C* Create(uint64_t guid, uint32_t type, uint32_t entry, const std::vector<uint32_t>& record = {}) {
    Move at;
    at.x = 10;
    at.y = 20;
    at.z = 1;
    // The namespace has to be spelled out, because inside the fixture the member Create hides the
    // block builder of the same name.
    objtest::DispatchUpdate(&m_client, {testupdate::Create(guid, 5, at,
                                                           {{OBJECT_FIELD_ENTRY, entry},
                                                            {6 + GAMEOBJECT_WORD_FLAGS, GO_FLAG_TRANSPORT},
                                                            {6 + GAMEOBJECT_WORD_ROTATION + 3, FloatBits(1.0f)},
                                                            {6 + GAMEOBJECT_WORD_TYPE_ID, type}},
                                                           0x2)});
    auto* object = static_cast<CGGameObject_C*>(ClntObjMgrFindObject(guid));
    if (!object) return nullptr;
    // There is one record for the whole fixture and objects keep a pointer to it. A second Create
    // therefore overwrites the record that an earlier object points at.
    m_stats = GameObjectStats_C();
    m_stats.m_type = type;
    // At most ten values are copied; those the caller leaves out stay zero.
    for (uint32_t i = 0; i < record.size() && i < 10; ++i) m_stats.m_data[i] = record[i];
    object->m_stats = &m_stats;
    // The record must be attached before this call, as the behaviour may read its properties from
    // it here.
    object->m_baseObj->OnStatsReady();
    return object;
  }
  // The ship's record: the path, speed 10 and acceleration 2.
  std::vector<uint32_t> ShipRecord(uint32_t path) {
    std::vector<uint32_t> data(10, 0);
    // The place of a property in the record depends on the object type, so the definitions are
    // asked for each index instead of fixing it here.
    data[uint32_t(GameObjectDefsGetPropertyIndex(GAMEOBJECT_TYPE_MO_TRANSPORT, PROP_TAXI_PATH_ID))] = path;
    data[uint32_t(GameObjectDefsGetPropertyIndex(GAMEOBJECT_TYPE_MO_TRANSPORT, PROP_MOVE_SPEED))] = 10;
    data[uint32_t(GameObjectDefsGetPropertyIndex(GAMEOBJECT_TYPE_MO_TRANSPORT, PROP_ACCEL_RATE))] = 2;
    return data;
  }
  CGUnit_C* Rider() {
    // The same place as Create uses, so the rider starts where the transport was placed.
    Move at;
    at.x = 10;
    at.y = 20;
    at.z = 1;
    objtest::DispatchUpdate(&m_client, {testupdate::Create(kRider, 3, at, {})});
    return static_cast<CGUnit_C*>(ClntObjMgrFindObject(kRider));
  }
  // The clock moves before the idle pass, so the pass sees the new time and all of ms as elapsed.
  void Tick(uint32_t ms) {
    objtest::g_now += ms;
    MovementIdle();
  }
  NetClient m_client;
  size_t m_logLines = 0;
  GameObjectStats_C m_stats = {};
};

}  // namespace

TEST_F(GameObjectMapObjTest, LiftRunsItsKeyFramesAtTheSyncedTime) {
  CGGameObject_C* lift = Create(kLift, GAMEOBJECT_TYPE_TRANSPORT, kLiftEntry);
  ASSERT_NE(lift, nullptr);
  EXPECT_TRUE(lift->m_transportLink.IsLinked());
  EXPECT_EQ(s_world.calls, std::vector<std::string>({"add 0"}));
  EXPECT_FALSE(lift->m_baseObj->IsSelectable());
  // The synced time runs 1234 ms ahead of the tick count of the message.
  const uint32_t created = objtest::g_now;
  struct Case {
    uint32_t synced;
    float z;
  } cases[] = {{2500, 4.0f}, {5000, 8.0f}, {7500, 4.0f}, {12500, 4.0f}, {20000, 0.0f}};
  for (const Case& c : cases) {
    // Synced time is the clock minus created plus 1234. For 2500 the clock is set to created +
    // 1265, and the tick of 1 ms makes it 1266, which is 2500 synced. The expected heights fit a
    // cycle of 10 s: 12500 falls at 2500, half-way up, and 20000 at the bottom again.
    objtest::g_now = created + c.synced - 1234 - 1;
    Tick(1);
    // The key frames are offsets from the place of creation, hence the 1.0 added to each. The
    // world's placement must have been moved to the same height as the object.
    EXPECT_NEAR(lift->GetPosition().z, 1.0f + c.z, 1e-3f) << c.synced;
    EXPECT_NEAR(s_world.moved.z, 1.0f + c.z, 1e-3f) << c.synced;
    EXPECT_FLOAT_EQ(lift->GetPosition().x, 10.0f);
  }
  // Rising 8 units in 5 s.
  objtest::g_now = created + 20900 - 1234;
  // Ends at 21000 synced, one second into a rise, where the speed is 8 / 5 = 1.6.
  Tick(100);
  EXPECT_NEAR(lift->GetVelocity().z, 1.6f, 1e-2f);
}

TEST_F(GameObjectMapObjTest, LiftWithoutKeyFramesStaysUnregisteredAndLogs) {
  CGGameObject_C* lift = Create(kLift, GAMEOBJECT_TYPE_TRANSPORT, kBareLiftEntry);
  ASSERT_NE(lift, nullptr);
  EXPECT_FALSE(lift->m_transportLink.IsLinked());
  std::vector<std::string> log = NewLogLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("transport entry 2005: no key frames"), std::string::npos) << log[0];
  Tick(250);
  // An unregistered lift is not moved by the idle pass and keeps the height it was created at.
  EXPECT_FLOAT_EQ(lift->GetPosition().z, 1.0f);
}

TEST_F(GameObjectMapObjTest, PassengersBoardAwaitTheModelAndFallOffWhenTheLiftGoes) {
  CGGameObject_C* lift = Create(kLift, GAMEOBJECT_TYPE_TRANSPORT, kLiftEntry);
  CGUnit_C* rider = Rider();
  ASSERT_NE(rider, nullptr);
  ASSERT_EQ(MovementSetTransport(rider->m_move, kLift), 1);
  auto* behaviour = static_cast<CGGameObject_C_Type_Transport*>(lift->m_baseObj);
  // The list links the rider's own movement state, not a copy, so its head is that very address.
  EXPECT_EQ(behaviour->m_passengers.Head(), &rider->m_move);
  EXPECT_TRUE(rider->m_move.m_flags & MOVEFLAG_AWAITING_TRANSPORT);  // the lift's model is not loaded
  s_world.loaded = true;
  // The waiting flag is not cleared by the load itself but by the next idle pass that finds the
  // model loaded.
  Tick(100);
  EXPECT_FALSE(rider->m_move.m_flags & MOVEFLAG_AWAITING_TRANSPORT);
  // Rides it up: the rider's world place follows the lift.
  float before = rider->GetPosition().z;
  // The synced time started at 1234, so this half second still lies in the lift's first five
  // seconds of rising and the height must grow.
  Tick(500);
  EXPECT_GT(rider->GetPosition().z, before);
  // Disabling a lift has to let its riders go and unlink it before the placement is released,
  // which is the last call logged; otherwise a rider would keep a transport that is no longer
  // there.
  lift->m_baseObj->OnDisable();
  EXPECT_EQ(rider->m_move.m_transportGUID, 0u);
  EXPECT_TRUE(behaviour->m_passengers.IsEmpty());
  EXPECT_FALSE(lift->m_transportLink.IsLinked());
  EXPECT_EQ(s_world.calls.back(), "release");
}

TEST_F(GameObjectMapObjTest, ShipFollowsItsPathAndPlaysItsSequencesOnceLoaded) {
  CGGameObject_C* ship = Create(kShip, GAMEOBJECT_TYPE_MO_TRANSPORT, 3000, ShipRecord(kPath));
  ASSERT_NE(ship, nullptr);
  EXPECT_TRUE(ship->m_transportLink.IsLinked());
  EXPECT_EQ(s_world.calls, std::vector<std::string>({"add 4 ShipStart"}));
  // 100 units at 10 a second: synced time t is at x = t / 100 (mod 10 s).
  const uint32_t created = objtest::g_now;
  // Synced 12500 is 2500 into the second round, so x is 25.
  objtest::g_now = created + 10000 + 2500 - 1234 - 1;
  Tick(1);
  EXPECT_NEAR(ship->GetPosition().x, 25.0f, 0.05f);
  // The y comes from the path: the ship was created at y 20.
  EXPECT_FLOAT_EQ(ship->GetPosition().y, 50.0f);
  EXPECT_NEAR(ship->GetFacing(), -3.1415927f, 1e-5f);
  EXPECT_EQ(s_world.sequence, 99u);  // not before the world object has loaded
  s_world.loaded = true;
  Tick(100);
  // "hook" is the last entry although the sequence is set as well, because SetSequence stores its
  // value and logs nothing.
  EXPECT_EQ(s_world.calls.back(), "hook");
  EXPECT_EQ(s_world.sequence, uint32_t(SHIPMOTION_CRUISING));
  CGUnit_C* rider = Rider();
  ASSERT_EQ(MovementSetTransport(rider->m_move, kShip), 1);
  // Unlike on a lift that is still loading, a rider who boards after the load does not have to
  // wait.
  EXPECT_FALSE(rider->m_move.m_flags & MOVEFLAG_AWAITING_TRANSPORT);
}

TEST_F(GameObjectMapObjTest, ShipsOffThisMapOrWithoutAPathStayWherePlaced) {
  struct Case {
    uint32_t path;
    bool registered;
    // A path on another map is valid, so the ship is registered without a log line but does not
    // move here. A missing path leaves it unregistered and logs one line.
    size_t logLines;
  } cases[] = {{kOtherMapPath, true, 0}, {kMissingPath, false, 1}};
  uint64_t guid = kShip;
  for (const Case& c : cases) {
    // Each ship gets a guid of its own, as the earlier one is still in the world.
    CGGameObject_C* ship = Create(++guid, GAMEOBJECT_TYPE_MO_TRANSPORT, 3000, ShipRecord(c.path));
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->m_transportLink.IsLinked(), c.registered) << c.path;
    // Reading the new lines moves the mark, so each case is charged only with its own.
    EXPECT_EQ(NewLogLines().size(), c.logLines) << c.path;
    Tick(2000);
    EXPECT_FLOAT_EQ(ship->GetPosition().x, 10.0f) << c.path;
  }
}

TEST_F(GameObjectMapObjTest, SequencesFollowOnAndMapObjectsStandStill) {
  // Pairs of a sequence and the one after it: 1 leads to 2, 2 repeats, 3 returns to 0, and 0
  // stays.
  const uint32_t next[][2] = {{0, 0}, {1, 2}, {2, 2}, {3, 0}};
  for (auto& n : next) EXPECT_EQ(TransportNextSequence(n[0]), n[1]) << n[0];
  CGGameObject_C* object = Create(kLift, GAMEOBJECT_TYPE_MAP_OBJECT, 1);
  // A map object gets a placement like the transports do, but is never linked as one and cannot be
  // used.
  ASSERT_NE(object, nullptr);
  EXPECT_FALSE(object->m_transportLink.IsLinked());
  EXPECT_FALSE(object->m_baseObj->CanUse());
  EXPECT_EQ(object->m_baseObj->GetWorldObject(), &s_placement);
  EXPECT_FLOAT_EQ(object->GetPosition().y, 20.0f);
}

TEST_F(GameObjectMapObjTest, MovementHooksAskTheWorldObjectAndMoveTheCamera) {
  Create(kLift, GAMEOBJECT_TYPE_TRANSPORT, kLiftEntry);
  const MOVEMENTHOOKS& hooks = MovementHooks();
  struct Case {
    uint64_t transport;
    float z;
    // The third point is low enough for PointIn, but kRider is no transport, so the hook must say
    // no without relying on the height.
    bool inside;
  } cases[] = {{kLift, 1.0f, true}, {kLift, 3.0f, false}, {kRider, 1.0f, false}};
  for (const Case& c : cases)
    EXPECT_EQ(hooks.pointInsideTransport(c.transport, NQuorrel::C3Vector(0, 0, c.z)), c.inside) << c.z;
  CGUnit_C* rider = Rider();
  // The camera target is still 0 here, so boarding must not touch the camera.
  MovementSetTransport(rider->m_move, kLift);
  EXPECT_EQ(s_cameraTransport, 0u);  // the camera follows somebody else
  s_cameraTarget = kRider;
  // The hook acts when the transport changes, so the rider has to leave and board again after
  // becoming the camera's target.
  MovementSetTransport(rider->m_move, 0);
  MovementSetTransport(rider->m_move, kLift);
  EXPECT_EQ(s_cameraTransport, kLift);
  MovementSetTransport(rider->m_move, 0);
  // Leaving passes transport 0 on, which frees the camera from the lift.
  EXPECT_EQ(s_cameraTransport, 0u);
}
