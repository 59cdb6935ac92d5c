// Far sight and possessed units: the switch to the watched object and back, the
// CMSG_FAR_SIGHT reports, the active mover, SMSG_CLEAR_FAR_SIGHT_IMMEDIATE.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "ClientServices/ClientConnection.h"
#include "ClientServices/ClientServices.h"
#include "GameUIServices.h"
#include "GameUIWorldViewHooks.h"
#include "Net/NetClient.h"
#include "Net/Opcodes.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Player.h"
#include "PlayerFarSight.h"
#include "PlayerFields.h"
#include "PlayerWords.h"
#include "UnitMovement.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 0x42;
// The GUIDs of the watched objects have bits in both halves, so a switch that used one word of the
// field would miss them.
const uint64_t kPossessed = 0xF130000000000010ull;
// Carries the same unit flag as kPossessed but no charmer, which is the one difference that keeps
// the player from steering it.
const uint64_t kStranger = 0xF130000000000011ull;
const uint64_t kEye = 0xF100000000000012ull;  // a game object: watched, never steered

std::vector<std::string> s_sent;  // "far <n>", "mover <guid>"
uint64_t s_camera = 0;

// Turns a word of the player block into an index in the whole object: the level's base comes in
// bytes, so it is divided by 4.
uint32_t PlayerWord(uint32_t word) { return ObjectLevelByteBase(LEVEL_PLAYER) / 4 + word; }

// Reads the raw message: the opcode in the first 4 bytes, then one byte for far sight or an 8-byte
// GUID for the mover. Other opcodes are ignored, so the expected lists hold these two kinds alone.
void Record(const CDataStore* msg) {
  uint32_t opcode = 0;
  std::memcpy(&opcode, msg->m_data, 4);
  if (opcode == CMSG_FAR_SIGHT) s_sent.push_back("far " + std::to_string(msg->m_data[4]));
  if (opcode == CMSG_SET_ACTIVE_MOVER) {
    uint64_t guid = 0;
    std::memcpy(&guid, msg->m_data + 4, 8);
    s_sent.push_back("mover " + std::to_string(guid));
  }
}

// Watch changes the player's far sight field through an object update, and the handlers registered
// in SetUp turn that change into a switch. The results are seen in two places: the messages in
// s_sent and the camera target in s_camera.
class PlayerFarSight : public ::testing::Test {
protected:
  void SetUp() override {
    objtest::EnterWorld(&m_client);
    ClientServices_Initialize(nullptr);
    PlayerInitialize();
    static const NETCLIENTDOUBLE net = {Record};
    NetClientDoubleSet(&net);
    GAMEUIWORLDVIEWHOOKS view = {};
    // The camera is one GUID that the code under test both sets and reads back, so it sees its own
    // last switch.
    view.setCameraTarget = [](uint64_t guid) { s_camera = guid; };
    view.cameraTarget = [] { return s_camera; };
    GameUIWorldViewSetHooks(&view);
    GAMEUIWORLDHOOKS world = {};
    GameUIWorldSetHooks(&world);
    // The low word is enough for the charmer, because kPlayer fits in 32 bits.
    Fields possessed = {{UNIT_FIELD_FLAGS, 0x01000000}, {UNIT_FIELD_CHARMEDBY, uint32_t(kPlayer)}};
    Fields stranger = {{UNIT_FIELD_FLAGS, 0x01000000}};
    objtest::DispatchUpdate(&m_client, {Create(kPlayer, 4, Move(), {}, 0x1), Create(kPossessed, 3, Move(), possessed),
                                        Create(kStranger, 3, Move(), stranger), Create(kEye, 5, Move(), {})});
    m_player = static_cast<CGPlayer_C*>(ClntObjMgrFindObject(kPlayer));
    ASSERT_NE(m_player, nullptr);
    // Needs the created player, so it comes after the update. Without these handlers Watch would
    // change the field and no switch would follow.
    PlayerRegisterActiveFieldHandlers(m_player);
    // The view starts on the player, and messages sent during set-up are dropped.
    s_camera = kPlayer;
    s_sent.clear();
  }
  void TearDown() override {
    // Done while the player object still exists, since LeaveWorld comes last.
    PlayerUnregisterActiveFieldHandlers(m_player);
    GameUIWorldSetHooks(nullptr);
    GameUIWorldViewSetHooks(nullptr);
    NetClientDoubleSet(nullptr);
    PlayerShutdown();
    ClientServices_Destroy();
    objtest::LeaveWorld();
  }
  // The GUID takes two words, low half first: kPossessed is written as 0x00000010 and 0xF1300000.
  void Watch(uint64_t guid) {
    objtest::DispatchUpdate(&m_client, {Values(kPlayer, {{PlayerWord(PLAYER_FARSIGHT), uint32_t(guid)},
                                                         {PlayerWord(PLAYER_FARSIGHT + 1), uint32_t(guid >> 32)}})});
  }
  // Empties the list, so an expectation covers just what was sent since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> sent;
    sent.swap(s_sent);
    return sent;
  }
  void ClearFarSight() {
    // Taken from the connection's table, which also proves that the handler was registered.
    MESSAGE_HANDLER handler = g_clientConnection->m_handlers[SMSG_CLEAR_FAR_SIGHT_IMMEDIATE];
    ASSERT_NE(handler, nullptr);
    CDataStore msg;
    msg.Finalize();
    handler(nullptr, SMSG_CLEAR_FAR_SIGHT_IMMEDIATE, 0, &msg);
  }
  using Sent = std::vector<std::string>;
  NetClient m_client;
  CGPlayer_C* m_player = nullptr;
};

TEST_F(PlayerFarSight, APossessedUnitBecomesTheMoverAndTheSwitchIsReportedOnce) {
  Watch(kPossessed);
  // The order is part of the check: the mover goes before "far 1" on the way out, and after "far
  // 0" on the way back.
  EXPECT_EQ(Take(), (Sent{"mover " + std::to_string(kPossessed), "far 1"}));
  EXPECT_EQ(s_camera, kPossessed);
  EXPECT_EQ(PlayerGetControlledUnit(m_player), ClntObjMgrFindObject(kPossessed));
  // Already switched: a repeated update changes nothing.
  PlayerMaybeUpdateControlledUnit(m_player);
  EXPECT_EQ(Take(), Sent{});
  // The field cleared: back to the player.
  Watch(0);
  EXPECT_EQ(Take(), (Sent{"far 0", "mover " + std::to_string(kPlayer)}));
  EXPECT_EQ(s_camera, kPlayer);
  EXPECT_EQ(PlayerGetControlledUnit(m_player), nullptr);
}

TEST_F(PlayerFarSight, AWatchedObjectLeavesNoMoverAndAnotherPlayersUnitIsNotSteered) {
  struct Case {
    uint64_t watched;
  } cases[] = {{kEye}, {kStranger}};
  for (const Case& c : cases) {
    Watch(c.watched);
    // Mover 0 means nobody is steered while the view is away. Being flagged as controlled is not
    // enough, as kStranger shows.
    EXPECT_EQ(Take(), (Sent{"mover 0", "far 1"})) << c.watched;
    EXPECT_EQ(PlayerGetControlledUnit(m_player), nullptr);
    // Returns to the player, so the next case starts unswitched, and the messages of the return
    // are thrown away.
    Watch(0);
    Take();
  }
}

TEST_F(PlayerFarSight, ClearFarSightReturnsTheViewEvenWhileTheFieldStillNamesTheObject) {
  ClearFarSight();  // not switched: nothing
  EXPECT_EQ(Take(), Sent{});
  Watch(kEye);
  Take();
  ClearFarSight();
  // The field still holds kEye here, so the return comes from the message and not from a field
  // change.
  EXPECT_EQ(Take(), (Sent{"far 0", "mover " + std::to_string(kPlayer)}));
  EXPECT_EQ(s_camera, kPlayer);
  EXPECT_FALSE(m_player->m_playerFlags & PLAYERFLAG_CONTROLS_UNIT);
}

}  // namespace
