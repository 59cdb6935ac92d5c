// The pre-game path of the client services on 127.0.0.1, carried on into the world:
// after the character list the client logs a character in, the test world server
// sends create blocks for the player and two units and moves one of them, and the
// object mirror holds them with their fields and positions.
#include <gtest/gtest.h>

#include "ClientServices/ClientServices.h"
#include "ClntMovement.h"
#include "KelConnectionNet.h"
#include "Linux/TestLoginServer.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "TestClientServices.h"
#include "TestConnection.h"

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
  ASSERT_TRUE(LoginTestServerStart("world", "ALICE", "PASSWORD", &server));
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
  EXPECT_EQ(active, 3u);
}
