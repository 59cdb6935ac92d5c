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

#include "CGCorpse_C.h"
#include "CGGameObject_C.h"
#include "CGItem_C.h"
#include "ClientServices/ClientServices.h"
#include "ClntMovement.h"
#include "DBCacheInstances.h"
#include "DBCacheNet.h"
#include "GameObjectClientHooks.h"
#include "GameObjectDefs.h"
#include "GameObjectMapObj.h"
#include "KelConnectionNet.h"
#include "Linux/TestLoginServer.h"
#include "ModelDouble.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "RecordingModel.h"
#include "SampleTestTables.h"
#include "SampleUnits.h"
#include "Services/SysMsg/SysMsg.h"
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
    SysMsgSetCallback(nullptr);
    ModelDoubleInstall(nullptr);
    MovementSetHooks(nullptr);
    ClientServices_Destroy();
    ClientServices_ClearAccountName();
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
  // The server swings the door on its own every 6 s: on a slow run wait until it rests shut.
  ASSERT_TRUE(PollUntil([] {
    if (DoorAnimState() != 1 && s_sequenceDone) s_sequenceDone(kModel, Door());
    return DoorAnimState() == 1 && Door()->GetState() == 1;
  }));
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
  static MODELDOUBLE models = {};
  models.objectCreateModel = [](const char*, uint32_t typeMask, uint32_t) {
    return typeMask == 0x21u ? kModel : nullptr;
  };
  models.modelIsLoaded = [](HMODEL, int32_t) { return true; };
  models.modelSetSequenceDoneCallback = [](HMODEL, ModelSequenceDone done, void*) { s_sequenceDone = done; };
  models.modelHasAnimation = [](HMODEL, uint32_t) { return int32_t(1); };
  ModelDoubleInstall(&models);
  static GAMEOBJECTCLIENTHOOKS hooks = {};
  GameObjectClientSetHooks(&hooks);
}

// The mode of the test server's world: KEL_LOOPBACK_MODE names another world mode of
// the same world (bad_moves: refused movement messages first; bad_units: bad unit,
// item, corpse and area-effect values after the login).
const char* LoopbackMode() {
  const char* mode = getenv("KEL_LOOPBACK_MODE");
  return mode ? mode : "world";
}
bool InMode(const char* name) { return std::string(LoopbackMode()) == name; }

// Through the login, the realm and the character list into the world: the object
// manager on the world connection with its handlers, then the movement globals,
// then the character's login.
void EnterTheWorld(LoginTestServer* server) {
  SampleTestLoadRaceTable();
  ASSERT_TRUE(LoginTestServerStart(LoopbackMode(), "ALICE", "PASSWORD", server));
  ClientServices_Initialize(nullptr);
  std::string address = "127.0.0.1:" + std::to_string(server->port);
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
  static const DBCACHEHOOKS caches = {ClientServices_SendMessage, ClientServices_SetMessageHandler,
                                      ClientServices_ClearMessageHandler};
  DBCacheSetHooks(&caches);
  DBCache_RegisterHandlers();
  ClntObjectsEnterWorld(ClientServices_GetConnection(), 0);
  GameObjectInitialize();
  ClntMovementInitialize("");
  UnitMovementReset();
  UnitMovementRegisterHandlers(ClientServices_GetConnection());
  ClientServices_LoginCharacter(kCharacter);
}

}  // namespace

TEST_F(ObjectLoopback, LoggedInCharacterSeesTheServersObjects) {
  TransportTestLoadTables();
  // The rest from the sample: the player's race and display, which its object needs.
  SampleTestLoadTables();
  InstallRecordingModels();
  ASSERT_NO_FATAL_FAILURE(EnterTheWorld(&server));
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
  // player's six items (with the shirt) and bag, the boar ahead of the spawn, the
  // merchant and the mirror player beside it, the steward ahead and to the right;
  // mode bad_moves adds its three bad transports, mode bad_units its six creatures,
  // bag, corpse and area effect.
  uint32_t panelObjects = 0;
  // ---- Trade skills and crafts: the profession's two reagent stacks in the backpack.
  panelObjects += 2;
  // ---- The mail: the mailbox ahead and to the left.
  panelObjects += 1;
  // ---- Skills, talents, the pet and the stable: the player's pet far behind.
  panelObjects += 1;
  // ---- The bags, bank, merchant and trade: the sword in the backpack.
  panelObjects += 1;
  // ---- The auction house and the item text: the book ahead and to the right.
  panelObjects += 1;
  EXPECT_EQ(active, (InMode("bad_moves") ? 31u : InMode("bad_units") ? 37u : 28u) + panelObjects);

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

// The test world's units (Tools/TestServer/test_world_units.py) on the sample's
// client tables and the recording model: the drawing step's frames fade them in, the
// sitter sits and stands, the rider arrives on its horse and dismounts after 8 s, the
// hound dies at health 0 and revives, and the player's bag counts the bread of the
// backpack and of the bag in its first bag slot.
namespace {

const uint64_t kSitter = 0xF130000000000D01ull;
const uint64_t kHorseRider = 0xF130000000000D03ull;
const uint64_t kHound = 0xF130000000000D05ull;
const uint64_t kCorpse = 0xF101000000000D20ull;
const uint64_t kAreaEffect = 0xF100000000000D21ull;
const uint64_t kBadCreatures[] = {0xF130000000000E01ull, 0xF130000000000E02ull, 0xF130000000000E03ull,
                                  0xF130000000000E04ull, 0xF130000000000E05ull, 0xF130000000000E06ull};
const uint64_t kBadContainer = 0x4000000000000E07ull;
const uint64_t kBadCorpse = 0xF101000000000E08ull;
const uint64_t kBadAreaEffect = 0xF100000000000E09ull;

// The sequences the recorder started on a model, in order, from the index'th on
// ("setSequence m3 96 2" is 96 on model 3).
std::vector<uint32_t> Sequences(HMODEL model, size_t from = 0) {
  std::string prefix = "setSequence m" + std::to_string(recmodel::Recorder::Number(model)) + " ";
  std::vector<uint32_t> ids;
  for (const std::string& c : recmodel::Rec().Calls(prefix))
    ids.push_back(uint32_t(std::stoul(c.substr(prefix.size()))));
  ids.erase(ids.begin(), ids.begin() + long(std::min(from, ids.size())));
  return ids;
}
// Whether the ids hold a, then later b.
bool InOrder(const std::vector<uint32_t>& ids, uint32_t a, uint32_t b) {
  auto first = std::find(ids.begin(), ids.end(), a);
  return first != ids.end() && std::find(first + 1, ids.end(), b) != ids.end();
}

// The character's own model: the rider's while it rides.
HMODEL BodyModel(CGUnit_C* unit) { return unit->IsRiding() ? unit->m_tempCharModel : unit->m_model; }

// The one-shot sequences of the sample's models: sitting down, standing up, dying.
bool OneShot(uint32_t animation) { return animation == 96 || animation == 98 || animation == 1; }

// One drawn frame of the test world's creatures as the world view's drawing step
// takes them; a one-shot sequence a model plays ends at once.
void DrawUnits() {
  for (uint32_t i = 0; i < 32; ++i) {
    CGUnit_C* unit = Unit(kSitter + i);
    if (!unit || unit->IsDisabled() || !unit->m_model) continue;
    unit->CheckModelLoaded();
    unit->UpdateFrame();
    HMODEL body = BodyModel(unit);
    recmodel::Model* model = recmodel::Rec().Of(body);
    if (model && OneShot(model->animation)) recmodel::Rec().EndAnimation(body, model->animation);
  }
}

bool Frames(const std::function<bool()>& pred, int timeoutMs) {
  return NetTestWait(
      pred,
      [] {
        ClientServices_PollNet();
        ClntMovementIdleEvent(nullptr, nullptr);
        DrawUnits();
      },
      timeoutMs);
}

std::vector<std::string> s_sysMsgs;

// Whether a line of "connection.log" or a system message holds the text.
bool Logged(const char* text) {
  std::vector<std::string> lines = objtest::ConnectionLog();
  lines.insert(lines.end(), s_sysMsgs.begin(), s_sysMsgs.end());
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST_F(ObjectLoopback, UnitsOfTheTestWorldFollowTheServer) {
  SampleTestLoadTables();
  recmodel::Recorder& rec = recmodel::Install();
  rec.answers.nonLooping = {1, 96, 98};
  SysMsgSetCallback([](const char* text, uint32_t) { s_sysMsgs.push_back(text); });
  ItemInitialize();
  CorpseInitialize();
  ASSERT_NO_FATAL_FAILURE(EnterTheWorld(&server));
  ASSERT_TRUE(Frames([] { return Unit(kSitter) && Unit(kHorseRider) && Unit(kHound); }, 10000));

  // Fading in over 2 s from creation.
  ASSERT_TRUE(Frames([] { return Unit(kSitter)->m_model && Unit(kSitter)->m_alpha == 255; }, 5000));
  std::vector<std::string> alphas = rec.Calls("setAlpha m" + std::to_string(rec.Number(Unit(kSitter)->m_model)) + " ");
  ASSERT_GE(alphas.size(), 3u);
  EXPECT_LT(std::stoul(alphas.front().substr(alphas.front().rfind(' ') + 1)), 128u);
  EXPECT_EQ(alphas.back().substr(alphas.back().rfind(' ') + 1), "255");

  // Created mounted: the villager sits at the horse's attachment point 0.
  CGUnit_C* rider = Unit(kHorseRider);
  ASSERT_TRUE(rider->IsRiding());
  ASSERT_NE(rider->m_model, nullptr);
  EXPECT_NE(rec.Of(rider->m_model)->file.find("Horse"), std::string::npos) << rec.Of(rider->m_model)->file;
  HMODEL villager = rider->m_tempCharModel;
  ASSERT_NE(villager, nullptr);
  EXPECT_EQ(rec.Count("attach m" + std::to_string(rec.Number(rider->m_model)) + " 0 m" +
                      std::to_string(rec.Number(villager)) + " "),
            1u);

  // The sitter: down at 2 s (96, then the loop 97), up at 6 s (98).
  ASSERT_TRUE(Frames([] { return InOrder(Sequences(BodyModel(Unit(kSitter))), 96, 97); }, 5000));
  ASSERT_TRUE(Frames([] { return InOrder(Sequences(BodyModel(Unit(kSitter))), 97, 98); }, 6000));

  // The hound dies at health 0 (4 s): Death, then the held Dead pose.
  ASSERT_TRUE(Frames([] { return InOrder(Sequences(BodyModel(Unit(kHound))), 1, 6); }, 6000));
  EXPECT_EQ(Unit(kHound)->m_obj[UNIT_FIELD_HEALTH], 0u);
  EXPECT_TRUE(Unit(kHound)->IsDeadOrGhost());
  size_t dead = Sequences(BodyModel(Unit(kHound))).size();

  // Dismounted at 8 s: the villager's own model is the unit's again, off the horse.
  ASSERT_TRUE(Frames([rider] { return !rider->IsRiding(); }, 6000));
  EXPECT_EQ(rider->m_model, villager);
  EXPECT_EQ(rec.Count("detachAllAt m"), 1u);

  // Revived 4 s after its death: standing again.
  ASSERT_TRUE(Frames(
      [dead] {
        return Unit(kHound)->m_obj[UNIT_FIELD_HEALTH] > 0 &&
               InOrder(Sequences(BodyModel(Unit(kHound)), dead - 1), 6, 0);
      },
      6000));
  EXPECT_FALSE(Unit(kHound)->IsDeadOrGhost());

  // The bread: 5 and 3 in the backpack, 2 in the bag.
  CGObject_C* player = ClntObjMgrFindObject(kCharacter);
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(
      Frames([player] { return player->GetBag()->CountItems(int32_t(SAMPLE_ITEM_ENTRY_BREAD), 0) == 10; }, 5000))
      << player->GetBag()->CountItems(int32_t(SAMPLE_ITEM_ENTRY_BREAD), 0);
  EXPECT_NE(ClntObjMgrFindObject(kCorpse), nullptr);
  EXPECT_NE(ClntObjMgrFindObject(kAreaEffect), nullptr);

  // The bad values: logged (a line of "connection.log" or a system message) and left
  // without the visual they would have had.
  const char* const kBadLines[] = {
      "NOUNITDISPLAYID|65535",     "mount display 65534 not shown",     "mount display 65533 not shown",
      "NOSPELLIDFOUND|16777215",   "shapeshift form 250 has no record", "stand state 200 is none of the nine",
      "4294967295 slots, 20 kept", "claim flag cleared, ignored"};
  for (const char* line : kBadLines) EXPECT_EQ(Logged(line), InMode("bad_units")) << line;
  if (InMode("bad_units")) {
    for (uint64_t guid : kBadCreatures) EXPECT_NE(Unit(guid), nullptr) << std::hex << guid;
    EXPECT_FALSE(Unit(kBadCreatures[2])->IsRiding());
    // The self-holding bag of 0xFFFFFFFF slots: the 20 its fields hold, walked one
    // level deep, so no more bread.
    CGObject_C* container = ClntObjMgrFindObject(kBadContainer);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetBag()->NumSlots(), 20u);
    EXPECT_EQ(player->GetBag()->CountItems(int32_t(SAMPLE_ITEM_ENTRY_BREAD), 0), 10u);
    // A claimed corpse whose claim flag the server clears again.
    CGObject_C* corpse = ClntObjMgrFindObject(kBadCorpse);
    ASSERT_NE(corpse, nullptr);
    EXPECT_FALSE(static_cast<CGCorpse_C*>(corpse)->IsClaimed());
    EXPECT_NE(ClntObjMgrFindObject(kBadAreaEffect), nullptr);
  }
  CorpseShutdown();
  ItemShutdown();
  UnitMovementUnregisterHandlers(ClientServices_GetConnection());
}
