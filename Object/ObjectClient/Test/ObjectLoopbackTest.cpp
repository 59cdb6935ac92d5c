// The pre-game path of the client services on 127.0.0.1, carried on into the world:
// after the character list the client logs a character in, the test world server
// sends create blocks for the player, two units and three game objects and moves one
// unit, and the object mirror holds them with their fields and positions; using the
// door sends the use, and the server's answer opens and closes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "CGGameObject_C.h"
#include "ClientServices/ClientServices.h"
#include "ClntMovement.h"
#include "DBCacheInstances.h"
#include "DBCacheNet.h"
#include "GameObjectClientHooks.h"
#include "GameObjectDefs.h"
#include "GameObjectMapObj.h"
#include "KelConnectionNet.h"
#include "Linux/TestLoginServer.h"
#include "Model/ModelHooks.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "TestClientServices.h"
#include "TestConnection.h"
#include "TransportTestTables.h"
#include "UnitMovement.h"

namespace {

const bool s_signalsBlocked = (NetBlockReadinessSignals(), true);
const uint64_t kCharacter = 0x100000001ull;
const uint64_t kUnitA = 0xF130000000000101ull;
const uint64_t kUnitB = 0xF130000000000102ull;
const uint64_t kLift = 0xF110000000000201ull;
const uint64_t kRider = 0xF130000000000201ull;

bool PollUntil(const std::function<bool()>& pred) {
  return NetTestWait(
      pred, [] { ClientServices_PollNet(); }, 10000);
}
bool Complete() { return ClientServices_GetConnection()->m_statusComplete == 1; }

CGUnit_C* Unit(uint64_t guid) { return static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid)); }

class ObjectLoopback : public ::testing::Test {
protected:
  void SetUp() override {
    ClientTestInitializeFiles();
    ClientTestInstallHooks();
    // The real clock: the mirror tests before may have left their injected one.
    MovementSetClock(nullptr);
    MovementSetHooks(ClntMovementHooks());
  }
  void TearDown() override {
    GameObjectShutdown();
    DBCache_UnregisterHandlers();
    ClntObjectsLeaveWorld();
    g_gameObjectCache.Clear();
    DBCacheSetHooks(nullptr);
    GameObjectClientSetHooks(nullptr);
    ModelSetHooks(nullptr);
    MovementSetHooks(nullptr);
    ClientServices_Destroy();
    ClientServicesSetHooks(nullptr);
    LoginTestServerStop(&server);
  }
  LoginTestServer server;
};

}  // namespace

namespace {

const uint64_t kDoor = 0xF110000000000A01ull;
HMODEL const kModel = reinterpret_cast<HMODEL>(0x1000);
ModelSequenceDone s_sequenceDone;
std::vector<uint32_t> s_doorStates;

CGGameObject_C* Door() { return static_cast<CGGameObject_C*>(ClntObjMgrFindObject(kDoor)); }
uint32_t DoorAnimState() { return static_cast<CGGameObject_C_TypeAnimated*>(Door()->m_baseObj)->m_animState; }

// The door near the spawn, used: its record comes from the server's answer to the
// client's query, the use goes out as CMSG_GAMEOBJ_USE, and the server opens the
// door (state 0) and closes it again (state 1): the machine runs 2, 3, then 4 and
// rests in 1.
void UseTheDoor() {
  ASSERT_TRUE(PollUntil([] { return Door() && Door()->HasStats(); }));
  EXPECT_STREQ(Door()->GetName(), "Sample Door");
  EXPECT_STREQ(Door()->GetTypeName(), "door");
  ASSERT_TRUE(Door()->CheckModelLoaded());
  EXPECT_EQ(DoorAnimState(), 1u);
  EXPECT_TRUE(Door()->CanUseNow());
  Door()->Use();
  s_doorStates.clear();
  ASSERT_TRUE(PollUntil([] {
    uint32_t state = DoorAnimState();
    if (s_doorStates.empty() || s_doorStates.back() != state) s_doorStates.push_back(state);
    if (state != 1 && s_sequenceDone) s_sequenceDone(kModel, Door());
    return s_doorStates.size() > 1 && state == 1;
  }));
  EXPECT_EQ(s_doorStates.back(), 1u);
  EXPECT_NE(std::find(s_doorStates.begin(), s_doorStates.end(), 4u), s_doorStates.end());
  EXPECT_EQ(Door()->GetState(), 1u);
  EXPECT_EQ(Door()->m_collidable, 1u);
}

// Models that have every animation and end their sequences when the test says.
void InstallRecordingModels() {
  static MODELHOOKS models = {};
  models.objectCreateModel = [](const char*, uint32_t typeMask, uint32_t) {
    return typeMask == 0x21u ? kModel : nullptr;
  };
  models.modelIsLoaded = [](HMODEL, int32_t) { return true; };
  models.modelSetSequenceDoneCallback = [](HMODEL, ModelSequenceDone done, void*) { s_sequenceDone = done; };
  ModelSetHooks(&models);
  static GAMEOBJECTCLIENTHOOKS hooks = {};
  hooks.modelHasAnimation = [](HMODEL, uint32_t) { return true; };
  GameObjectClientSetHooks(&hooks);
}

}  // namespace

TEST_F(ObjectLoopback, LoggedInCharacterSeesTheServersObjects) {
  TransportTestLoadTables();
  InstallRecordingModels();
  // KEL_LOOPBACK_MODE names another world mode of the same world (bad_moves: refused
  // movement messages first).
  const char* mode = getenv("KEL_LOOPBACK_MODE");
  ASSERT_TRUE(LoginTestServerStart(mode ? mode : "world", "ALICE", "PASSWORD", &server));
  ClientServices_Initialize(nullptr);
  std::string address = "127.0.0.1:" + std::to_string(server.port);
  ClientServices_SetRealmListAddress(address.c_str());
  ClientServices_SetRealmName("test realm");
  ClientServices_Login("alice", "password");
  ASSERT_TRUE(PollUntil([] { return ClientServices_GetAccountName() != nullptr; }));
  ClientServices_Connect();
  ASSERT_TRUE(PollUntil(Complete));
  ClientServices_Authenticate("alice", "password");
  ASSERT_TRUE(PollUntil(Complete));
  ClientServices_GetConnection()->GetCharacters();
  ASSERT_TRUE(PollUntil(Complete));
  ASSERT_EQ(ClientServices_GetNumCharacters(), 2u);
  const DBCACHEHOOKS caches = {ClientServices_SendMessage, ClientServices_SetMessageHandler,
                               ClientServices_ClearMessageHandler};
  DBCacheSetHooks(&caches);
  DBCache_RegisterHandlers();

  // Entering the world: the object manager on the world connection with its
  // handlers, then the movement globals.
  ClntObjectsEnterWorld(ClientServices_GetConnection(), 0);
  GameObjectInitialize();
  ClntMovementInitialize("");
  UnitMovementReset();
  UnitMovementRegisterHandlers(ClientServices_GetConnection());
  ClientServices_LoginCharacter(kCharacter);
  ASSERT_TRUE(PollUntil([] { return Unit(kUnitA) && Unit(kUnitA)->GetPosition().x == 11.0f; }));

  EXPECT_EQ(ClntObjMgrGetActivePlayer(), kCharacter);
  CGObject_C* player = ClntObjMgrFindObject(kCharacter);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetTypeMask(), 0x19u);
  EXPECT_EQ(player->m_obj[UNIT_FIELD_HEALTH], 100u);
  EXPECT_FLOAT_EQ(player->GetPosition().z, 3.0f);
  EXPECT_EQ(Unit(kUnitA)->m_obj[UNIT_FIELD_HEALTH], 40u);
  EXPECT_FLOAT_EQ(Unit(kUnitA)->GetPosition().y, 21.0f);
  EXPECT_FLOAT_EQ(Unit(kUnitA)->GetPosition().z, 0.5f);
  ASSERT_NE(Unit(kUnitB), nullptr);
  EXPECT_EQ(Unit(kUnitB)->m_obj[UNIT_FIELD_HEALTH], 50u);
  EXPECT_TRUE(Unit(kUnitB)->m_move.m_flags & MOVEFLAG_FORWARD);
  // The walking unit advances in the idle pass.
  ASSERT_TRUE(NetTestWait([] {
    ClntMovementIdleEvent(nullptr, nullptr);
    return Unit(kUnitB)->GetPosition().x > 30.5f;
  }));
  // A target chosen on the client reaches the server as CMSG_SET_TARGET with the
  // 64-bit GUID, and comes back as the player's target field.
  CGUnit_C* self = Unit(kCharacter);
  self->SetTarget(kUnitA);
  ASSERT_TRUE(PollUntil([self] {
    return (uint64_t(self->m_obj[UNIT_FIELD_TARGET + 1]) << 32 | self->m_obj[UNIT_FIELD_TARGET]) == kUnitA;
  }));
  uint32_t active, visible, waiting;
  ClntObjMgrGetCounts(&active, &visible, &waiting);
  // With the walker, the creature on paths, the lift and its rider, the door, chest
  // and sign, the five creatures beside them, the corpse, the area effect, the
  // player's five items and bag; mode bad_moves adds its three bad transports.
  bool badMoves = mode && std::string(mode) == "bad_moves";
  EXPECT_EQ(active, badMoves ? 26u : 23u);

  // The server's movers and forced states: the root is acknowledged (the server
  // lifts it only after the acknowledgement), the walker stands where the server
  // stopped it, the creature on paths stands at one of its path's ends.
  const uint64_t kWalker = 0xF130000000000103ull;
  const uint64_t kPather = 0xF130000000000104ull;
  const float kSpawn = -266.66666f;
  auto until = [](const std::function<bool()>& pred) {
    return NetTestWait(
        pred,
        [] {
          ClientServices_PollNet();
          ClntMovementIdleEvent(nullptr, nullptr);
        },
        10000);
  };
  auto near = [](const NQuorrel::C3Vector& p, float x, float y) {
    return std::fabs(p.x - x) < 0.05f && std::fabs(p.y - y) < 0.05f;
  };
  ASSERT_TRUE(Unit(kWalker) && Unit(kPather));
  ASSERT_TRUE(until([] { return (Unit(kCharacter)->m_move.m_flags & MOVEFLAG_ROOTED) != 0; }));
  ASSERT_TRUE(until([] { return (Unit(kCharacter)->m_move.m_flags & MOVEFLAG_ROOTED) == 0; }));
  // Legs of 2.5 yards a second for 2 s, from 4 yards east of the spawn, turning left.
  ASSERT_TRUE(until([&] {
    CGUnit_C* w = Unit(kWalker);
    NQuorrel::C3Vector p = w->GetPosition();
    return !(w->m_move.m_flags & MOVEFLAG_FORWARD) &&
           (near(p, kSpawn + 9.0f, kSpawn) || near(p, kSpawn + 9.0f, kSpawn + 5.0f) ||
            near(p, kSpawn + 4.0f, kSpawn + 5.0f));
  }));
  // Paths of 3 s between 2 yards north and south, 16 yards east of the spawn: one
  // seen running, then its end reached.
  bool pathSeen = false;
  ASSERT_TRUE(until([&] {
    CGUnit_C* c = Unit(kPather);
    NQuorrel::C3Vector p = c->GetPosition();
    if (c->m_move.IsSplineMover()) pathSeen = true;
    return pathSeen && !c->m_move.IsSplineMover() &&
           (near(p, kSpawn + 16.0f, kSpawn - 2.0f) || near(p, kSpawn + 16.0f, kSpawn + 2.0f));
  }));
  // The lift beside the spawn runs on the server's clock from its create block;
  // its rider boarded it from its movement block.
  ASSERT_NE(Unit(kRider), nullptr);
  auto* lift = static_cast<CGGameObject_C*>(ClntObjMgrFindObject(kLift));
  ASSERT_NE(lift, nullptr);
  EXPECT_EQ(lift->GetObjectType(), uint32_t(GAMEOBJECT_TYPE_TRANSPORT));
  auto* behaviour = static_cast<CGGameObject_C_Type_Transport*>(lift->m_baseObj);
  EXPECT_EQ(behaviour->m_keys.m_numKeys, 3u);
  EXPECT_EQ(Unit(kRider)->m_move.m_transportGUID, kLift);
  EXPECT_EQ(behaviour->m_passengers.Head(), &Unit(kRider)->m_move);
  // Its record, the server's answer to the client's query, starts it; each movement
  // pass puts it where the key frames say for the synced time.
  ASSERT_TRUE(PollUntil([lift] { return lift->m_transportLink.IsLinked(); }));
  const NQuorrel::C3Vector placed(lift->WordFloat(GAMEOBJECT_WORD_POS_X), lift->WordFloat(GAMEOBJECT_WORD_POS_X + 1),
                                  lift->WordFloat(GAMEOBJECT_WORD_POS_X + 2));
  EXPECT_NEAR(placed.x, -256.66666f, 1e-3f);
  const float identity[4] = {0, 0, 0, 1};
  TransportKeys keys = behaviour->m_keys;
  for (int pass = 0; pass < 3; ++pass) {
    NetTestWait([] { return false; }, [] {}, 300);  // a pass needs time to pass
    ClntMovementIdleEvent(nullptr, nullptr);
    uint32_t synced = MovementGetLastUpdateTime() + lift->m_timeOffset;
    EXPECT_NEAR(lift->GetPosition().z, placed.z + TransportKeysOffsetAt(keys, synced, identity).z, 1e-3f) << synced;
    EXPECT_NEAR(Unit(kRider)->GetPosition().z, lift->GetPosition().z + 0.5f, 1e-3f);
  }
  UseTheDoor();
  UnitMovementUnregisterHandlers(ClientServices_GetConnection());
}
