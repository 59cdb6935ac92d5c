// The pre-game path of the client services on 127.0.0.1, carried on into the world:
// after the character list the client logs a character in, the test world server
// sends create blocks for the player and two units and moves one of them, and the
// object mirror holds them with their fields and positions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "ClientServices/ClientServices.h"
#include "ClntMovement.h"
#include "KelConnectionNet.h"
#include "Linux/TestLoginServer.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "TestClientServices.h"
#include "TestConnection.h"
#include "UnitMovement.h"

namespace {

const bool s_signalsBlocked = (NetBlockReadinessSignals(), true);
const uint64_t kCharacter = 0x100000001ull;
const uint64_t kUnitA = 0xF130000000000101ull;
const uint64_t kUnitB = 0xF130000000000102ull;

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
    MovementSetHooks(ClntMovementHooks());
  }
  void TearDown() override {
    ClntObjectsLeaveWorld();
    MovementSetHooks(nullptr);
    ClientServices_Destroy();
    ClientServicesSetHooks(nullptr);
    LoginTestServerStop(&server);
  }
  LoginTestServer server;
};

}  // namespace

TEST_F(ObjectLoopback, LoggedInCharacterSeesTheServersObjects) {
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

  // Entering the world: the object manager on the world connection with its
  // handlers, then the movement globals.
  ClntObjectsEnterWorld(ClientServices_GetConnection(), 0);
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
  EXPECT_EQ(active, 5u);  // with the walker and the creature on paths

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
  // Paths of 3 s between 2 yards north and south, 4 yards west of the spawn: one
  // seen running, then its end reached.
  bool pathSeen = false;
  ASSERT_TRUE(until([&] {
    CGUnit_C* c = Unit(kPather);
    NQuorrel::C3Vector p = c->GetPosition();
    if (c->m_move.IsSplineMover()) pathSeen = true;
    return pathSeen && !c->m_move.IsSplineMover() &&
           (near(p, kSpawn - 4.0f, kSpawn - 2.0f) || near(p, kSpawn - 4.0f, kSpawn + 2.0f));
  }));
  UnitMovementUnregisterHandlers(ClientServices_GetConnection());
}
