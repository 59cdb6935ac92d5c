// The world frame's per-frame update over the object mirror, the recording model
// and the recording device: the idle logout with the services' sends captured, the
// paint of a frame without area, the floating texts of the units it draws, the
// map entities it steps and the game objects' behaviours it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Base/CDataStore.h"
#include "CGGameObject_C.h"
#include "CGObject_C.h"
#include "CSimpleTop.h"
#include "ClientServices/ClientConnection.h"
#include "ClientServices/ClientServices.h"
#include "ConsoleVar.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameObjectClientHooks.h"
#include "GameObjectDefs.h"
#include "GameObjectTypes.h"
#include "Map.h"
#include "Net/Opcodes.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerNameDouble.h"
#include "PlayerNameInternal.h"
#include "RecordingModel.h"
#include "ScriptEventRecorder.h"
#include "ScriptEvents.h"
#include "TestGxDevice.h"
#include "TestGxuFont.h"
#include "UnitTestTables.h"
#include "World.h"
#include "WorldDouble.h"
#include "WorldFrame.h"
#include "WorldFrameHooks.h"
#include "WorldFrameInternal.h"
#include "WorldTextInternal.h"
#include "WorldView.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kUnit = 0xF130000000000100ull;

std::vector<uint32_t> s_sent;  // the opcodes the services sent

class WorldFrameUpdateTest : public GxDeviceFixture {
protected:
  void SetUp() override {
    GxDeviceFixture::SetUp();
    UnitTestLoadTables();
    recmodel::Install();
    objtest::EnterWorld(&m_client);
    FrameScript_Initialize();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    m_events.Start({"CHAT_MSG_SYSTEM"});
    ClientServices_Initialize(nullptr);
    ClientServices_SetInWorld(1);
    NETCLIENTDOUBLE net = {};
    net.send = [](const CDataStore* msg) {
      uint32_t opcode = 0;
      std::memcpy(&opcode, msg->m_data, sizeof(opcode));
      s_sent.push_back(opcode);
    };
    NetClientDoubleSet(&net);
    s_sent.clear();
    m_top = new CSimpleTop;
    // The world asks the frame's camera through the table the program installs at start-up.
    WorldFrameSetHooks(WorldViewFrameHooks());
    m_frame = new CGWorldFrame(nullptr);
    Move at;
    at.x = 11.0f;
    at.y = 22.0f;
    at.z = 33.0f;
    objtest::DispatchUpdate(
        &m_client, {Create(kPlayer, 4, at, {{UNIT_FIELD_HEALTH, 10}}, 0x1),
                    Create(kUnit, 3, at,
                           {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 10}, {UNIT_FIELD_FLAGS, 0x2}})});
    recmodel::Rec().calls.clear();
  }
  void TearDown() override {
    delete m_frame;
    WorldFrameSetHooks(nullptr);
    delete m_top;
    NetClientDoubleSet(nullptr);
    ClientServices_Destroy();
    m_events.Stop();
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
    objtest::LeaveWorld();
    recmodel::Uninstall();
    GxDeviceFixture::TearDown();
  }
  // The logout requests sent (sitting down after 5 idle minutes sends too).
  static uint32_t Logouts() {
    uint32_t n = 0;
    for (uint32_t opcode : s_sent) n += opcode == CMSG_LOGOUT_REQUEST;
    return n;
  }
  // The calls that draw a model.
  static uint32_t ModelDraws() {
    uint32_t n = 0;
    for (const std::string& call : recmodel::Rec().calls) n += call.compare(0, 10, "addToScene") == 0;
    return n;
  }

  NetClient m_client;
  ScriptEventRecorder m_events;
  CSimpleTop* m_top = nullptr;
  CGWorldFrame* m_frame = nullptr;
};

}  // namespace

// From 30 idle minutes on the idle message goes to the chat and a logout is asked
// for, once: every later frame finds the logout pending. A cancelled logout is asked
// for again by the next idle frame.
TEST_F(WorldFrameUpdateTest, ThirtyIdleMinutesShowTheMessageAndAskForOneLogout) {
  FrameScript_ExecuteText("IDLE_MESSAGE = 'You have been idle.'", "test");
  const std::string message = "CHAT_MSG_SYSTEM:You have been idle.;";
  struct Step {
    uint32_t idleMs;
    const char* events;
    uint32_t logouts;
  };
  const Step steps[] = {
      {1799999, "", 0},
      {1800000, message.c_str(), 1},
      {1800016, "", 0},
      {3600000, "", 0},
  };
  m_top->m_lastInputTick = objtest::g_now;
  for (const Step& step : steps) {
    s_sent.clear();
    WorldFrameIdleCheck(objtest::g_now + step.idleMs);
    EXPECT_EQ(m_events.Take(), step.events) << step.idleMs;
    EXPECT_EQ(Logouts(), step.logouts) << step.idleMs;
    EXPECT_EQ(ClientServices_IsLogoutPending(), step.idleMs >= 1800000) << step.idleMs;
  }

  ClientServices_GetConnection()->m_logoutPending = 0;
  s_sent.clear();
  WorldFrameIdleCheck(objtest::g_now + 3600016);
  EXPECT_EQ(m_events.Take(), message);
  EXPECT_EQ(Logouts(), 1u);
}

// A frame without width or height draws nothing (not even the fading models), yet
// its world is updated all the same: the world's frame count and time advance.
TEST_F(WorldFrameUpdateTest, AFrameWithoutAreaDrawsNothingButUpdatesTheWorld) {
  CGWorldFrame::AddFadeOutObject(ClntObjMgrFindObject(kUnit), 255);
  struct Case {
    float width, height;
    bool draws;
  };
  const Case cases[] = {
      {0.0f, 0.3f, false},
      {0.4f, 0.0f, false},
      {0.0f, 0.0f, false},
      {0.4f, 0.3f, true},
  };
  CMap::s_bActive = 1;
  for (const Case& c : cases) {
    m_frame->SetWidth(c.width);
    m_frame->SetHeight(c.height);
    m_frame->SetPoint(FRAMEPOINT_BOTTOMLEFT, m_top, FRAMEPOINT_BOTTOMLEFT, 0.0f, 0.0f, true);
    CSimpleTop::LayoutUntilSettled();
    objtest::g_now += 16;
    m_top->m_lastInputTick = objtest::g_now;
    const uint32_t frames = CWorld::s_frameCounter;
    recmodel::Rec().calls.clear();
    m_device->ClearEvents();
    CGWorldFrame::RenderCallback(m_frame);
    EXPECT_EQ(CWorld::s_frameCounter, frames + 1) << c.width << "x" << c.height;
    EXPECT_EQ(CWorld::s_curTimeMs, objtest::g_now) << c.width << "x" << c.height;
    EXPECT_EQ(m_frame->m_frameTime, objtest::g_now) << c.width << "x" << c.height;
    // The camera keeps its last aspect: the cached view-projection stays finite.
    float m[16];
    std::memcpy(m, &m_frame->m_viewProjection, sizeof(m));
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(m[i])) << c.width << "x" << c.height << " " << i;
    EXPECT_EQ(ModelDraws() != 0, c.draws) << c.width << "x" << c.height;
    if (!c.draws) {
      EXPECT_EQ(m_device->Count(CGxDeviceRecording::Rec_Draw), 0u) << c.width << "x" << c.height;
    }
  }
  CMap::s_bActive = 0;
}

namespace {

// The unit's floating name as the model renderer would draw it: while s_drawName is
// set, drawing the unit's model runs the name's callback at its camera-relative point.
// (The unit's model is drawn as a fading model here: the test's world has no scene
// objects of its own.)
HPLAYERNAME s_name = nullptr;
bool s_drawName = false;
uint32_t s_tick = 1000;
std::vector<void*> s_entityUpdates;

const PLAYERNAMEDOUBLE kNameCalls = {
    [](CGUnit_C* unit) { return unit->m_model; },
    [](CGUnit_C*) { return 0u; },
    [](HMODEL, uint32_t, NQuorrel::C3Vector*) { return false; },
    [](HMODEL, const NQuorrel::C3Vector*, void*, uint32_t* id) { *id = 0; },
    [](HMODEL, uint32_t, const NQuorrel::C3Vector*) {},
    [](HMODEL, uint32_t) {},
    [](HMODEL) {},
    [](CGUnit_C*, uint32_t) { return false; },
    [](CGUnit_C*, bool) {},
    [](CGUnit_C*, uint32_t*) { return false; },
    [](CGUnit_C*, uint32_t, uint32_t, char* buffer, uint32_t) {
      buffer[0] = '\0';
      return 0u;
    },
    WorldFrameViewProjection,
    []() { return s_tick; },
    []() { return uintptr_t(0); },
};

class WorldFramePassTest : public WorldFrameUpdateTest {
protected:
  void SetUp() override {
    WorldFrameUpdateTest::SetUp();
    GxuFontInitialize();
    const std::string script = std::string("DAMAGE_TEXT_FONT = \"") + DEJAVU_SANS + "\"";
    FrameScript_ExecuteText(script.c_str(), "WorldFramePassTest");
    WorldTextInitialize();
    CVar_Register("UnitNameRenderMode", "", 0, "2", nullptr, 1, false, 0);
    PlayerNameInitialize();
    PlayerNameDoubleSet(&kNameCalls);
    static MODELDOUBLE s_models;
    s_models = recmodel::detail::Table();
    s_models.modelAddToScene = [](HMODEL model, uint32_t flags) {
      recmodel::detail::Log("addToScene " + recmodel::detail::Name(model) + " " + recmodel::detail::U(flags));
      auto* unit = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kUnit));
      if (!s_drawName || !unit || model != unit->m_model) return;
      NQuorrel::C44Matrix world;
      world.Translate(unit->GetPosition() - WorldFrameCameraPosition());
      PlayerNameModelCallback(model, &world, reinterpret_cast<void*>(s_name));
    };
    ModelDoubleInstall(&s_models);
    OBJECTWORLDDOUBLE world = {};
    world.worldUpdateEntity = [](void* entity) { s_entityUpdates.push_back(entity); };
    ObjectWorldDoubleInstall(&world);
    s_entityUpdates.clear();
    m_frame->SetWidth(0.4f);
    m_frame->SetHeight(0.3f);
    m_frame->SetPoint(FRAMEPOINT_BOTTOMLEFT, m_top, FRAMEPOINT_BOTTOMLEFT, 0.0f, 0.0f, true);
    CSimpleTop::LayoutUntilSettled();
    CMap::s_bActive = 1;
  }
  void TearDown() override {
    CMap::s_bActive = 0;
    if (s_name) HandleRelease(s_name);
    s_name = nullptr;
    s_drawName = false;
    GameObjectClientSetHooks(nullptr);
    ObjectWorldDoubleInstall(nullptr);
    PlayerNameDoubleSet(nullptr);
    PlayerNameShutdown();
    WorldTextReleaseFonts();
    GxuFontDestroy();
    WorldFrameUpdateTest::TearDown();
  }
  // One paint 16 ms later; the device's draw calls it made.
  uint32_t Paint() {
    objtest::g_now += 16;
    s_tick += 16;
    m_top->m_lastInputTick = objtest::g_now;
    m_device->ClearEvents();
    CGWorldFrame::RenderCallback(m_frame);
    return m_device->Count(CGxDeviceRecording::Rec_Draw);
  }
};

}  // namespace

// A damage number over a unit drawn this frame is placed through the frame's
// view-projection and drawn by the frame's pass; once the unit is no longer drawn the
// pass hides it, and the frame draws one thing less.
TEST_F(WorldFramePassTest, TheFloatingTextsOfDrawnUnitsAreDrawnAndHiddenWhenTheUnitIsNot) {
  CGUnit_C* unit = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kUnit));
  ASSERT_NE(unit, nullptr);
  ASSERT_NE(unit->m_model, nullptr);
  s_name = PlayerNameCreate(unit);
  ASSERT_NE(s_name, nullptr);
  CGWorldFrame::AddFadeOutObject(unit, 255);
  PlayerNameAddWorldText(s_name, 0, "12", nullptr);
  PLAYERNAMEDESC* record = reinterpret_cast<PLAYERNAMEDESC*>(s_name);
  const WORLDTEXTSTRING* text = WorldTextObject(record->texts[0]);

  s_drawName = true;
  const uint32_t drawn = Paint();
  ASSERT_NE(text->string, nullptr);
  EXPECT_FALSE(text->hidden);
  // The text centres where the frame's matrix puts the name point.
  const NQuorrel::C3Vector p = unit->GetPosition() - WorldFrameCameraPosition();
  const NQuorrel::C44Matrix& m = m_frame->m_viewProjection;
  const float cx = p.x * m.a0 + p.y * m.b0 + p.z * m.c0 + m.d0;
  const float cw = p.x * m.a3 + p.y * m.b3 + p.z * m.c3 + m.d3;
  ASSERT_GT(cw, 0.0f);
  EXPECT_NEAR(text->string->m_position.x + text->width * 0.5f, (cx / cw + 1.0f) * 0.5f, 1e-3f);

  s_drawName = false;
  const uint32_t undrawn = Paint();
  EXPECT_TRUE(text->hidden);
  EXPECT_TRUE(record->flags & NAME_TEXTS_HIDDEN);
  EXPECT_GT(drawn, undrawn);

  s_drawName = true;
  EXPECT_EQ(Paint(), drawn);
  EXPECT_FALSE(text->hidden);
}

// Each paint steps the map entities of the units and game objects once: their
// lighting follows where they stand.
TEST_F(WorldFramePassTest, EachPaintStepsTheEntitiesOfUnitsAndGameObjects) {
  const uint64_t kObject = 0xF110000000000200ull;
  objtest::DispatchUpdate(&m_client, {Create(kObject, 5, Move(), {})});
  CGObject_C* object = ClntObjMgrFindObject(kObject);
  CGObject_C* unit = ClntObjMgrFindObject(kUnit);
  ASSERT_NE(object, nullptr);
  ASSERT_NE(unit, nullptr);
  int objectEntity = 0, unitEntity = 0;
  object->m_worldEntity = &objectEntity;
  unit->m_worldEntity = &unitEntity;
  for (int paint = 1; paint <= 2; ++paint) {
    s_entityUpdates.clear();
    Paint();
    std::sort(s_entityUpdates.begin(), s_entityUpdates.end());
    std::vector<void*> expected = {&objectEntity, &unitEntity};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(s_entityUpdates, expected) << paint;
  }
  object->m_worldEntity = nullptr;
  unit->m_worldEntity = nullptr;
}

namespace {

std::vector<std::pair<uint32_t, NQuorrel::C3Vector>> s_emitterMoves;

uint32_t FloatWord(float f) {
  uint32_t w;
  std::memcpy(&w, &f, sizeof(w));
  return w;
}

}  // namespace

// Each paint runs the game objects' behaviours: a door's looping sound follows the
// door wherever it stands now.
TEST_F(WorldFramePassTest, EachPaintMovesAnAnimatedObjectsLoopingSoundWithIt) {
  const uint64_t kObject = 0xF110000000000200ull;
  const uint32_t kPosX = 6u + GAMEOBJECT_WORD_POS_X;  // the game object's words follow the object's 6
  GAMEOBJECTCLIENTHOOKS hooks = {};
  hooks.soundEntryGetLooping = [](uint32_t, bool* looping) {
    *looping = true;
    return true;
  };
  hooks.soundAddEmitter = [](uint32_t sound, const NQuorrel::C3Vector&) { return sound + 1000; };
  hooks.soundMoveEmitter = [](uint32_t emitter, const NQuorrel::C3Vector& at) {
    s_emitterMoves.push_back({emitter, at});
  };
  GameObjectClientSetHooks(&hooks);
  objtest::DispatchUpdate(&m_client,
                          {Create(kObject, 5, Move(), {{6u + GAMEOBJECT_WORD_TYPE_ID, GAMEOBJECT_TYPE_DOOR}})});
  CGObject_C* object = ClntObjMgrFindObject(kObject);
  ASSERT_NE(object, nullptr);
  auto* door = static_cast<CGGameObject_C*>(object);
  door->m_baseObj->OnModelEvent("$DSL12", NQuorrel::C3Vector(0, 0, 0));
  ASSERT_EQ(static_cast<CGGameObject_C_TypeAnimated*>(door->m_baseObj)->m_soundEmitter, 1012u);
  const float places[][3] = {{1.0f, 2.0f, 3.0f}, {-40.0f, 5.5f, 0.25f}};
  for (const auto& at : places) {
    objtest::DispatchUpdate(
        &m_client,
        {Values(kObject, {{kPosX, FloatWord(at[0])}, {kPosX + 1, FloatWord(at[1])}, {kPosX + 2, FloatWord(at[2])}})});
    s_emitterMoves.clear();
    Paint();
    ASSERT_EQ(s_emitterMoves.size(), 1u) << at[0];
    EXPECT_EQ(s_emitterMoves[0].first, 1012u);
    EXPECT_EQ(s_emitterMoves[0].second.x, at[0]);
    EXPECT_EQ(s_emitterMoves[0].second.y, at[1]);
    EXPECT_EQ(s_emitterMoves[0].second.z, at[2]);
  }
}
