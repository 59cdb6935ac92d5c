// The world update's own steps: the movement hint after 90 s without moving and
// the world's focus on the camera target's map entity.
#include <gtest/gtest.h>

#include "Base/CDataStore.h"
#include "CGObject_C.h"
#include "Camera/InputControl.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "ScriptEventRecorder.h"
#include "TestConsole.h"
#include "Tutorials.h"
#include "UnitTestTables.h"
#include "World.h"
#include "WorldFrameInternal.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kUnit = 0xF130000000000100ull;
const uint32_t kMovementTutorial = 1;

class WorldFrameStepsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ConsoleTestPrefPath();
    ConsoleTestDestroyAtExit();
    UnitTestLoadTables();
    objtest::EnterWorld(&m_client);
    FrameScript_Initialize();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    m_events.Start({"TUTORIAL_TRIGGER"});
    TutorialsForget();
    InputControlInitialize();
    m_start = objtest::g_now;
  }
  void TearDown() override {
    InputControlShutdown();
    TutorialsForget();
    m_events.Stop();
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
    objtest::LeaveWorld();
    CWorld::s_playerEntity = nullptr;
  }
  // The server's seen set: one word of bits.
  void Flags(uint32_t bits) {
    CDataStore msg;
    msg.Put32(bits);
    msg.Finalize();
    TutorialOnTutorialFlags(nullptr, SMSG_TUTORIAL_FLAGS, 0, &msg);
  }

  NetClient m_client;
  ScriptEventRecorder m_events;
  uint32_t m_start = 0;
};

}  // namespace

TEST_F(WorldFrameStepsTest, TheMovementHintComesAfterNinetySecondsWithoutMoving) {
  struct Case {
    bool bits;         // the seen set has arrived
    uint32_t flags;    // its first word
    uint32_t resetAt;  // ms after the start the world was entered again (0: not)
    uint32_t now;      // ms after the start
    const char* events;
  };
  const Case cases[] = {
      {true, 0, 0, 89999, ""},
      {true, 0, 0, 90000, "TUTORIAL_TRIGGER:2;"},
      {true, 0, 50000, 90000, ""},  // entering the world starts the wait again
      {true, 0, 50000, 140000, "TUTORIAL_TRIGGER:2;"},
      {true, 1u << kMovementTutorial, 0, 500000, ""},  // seen
      {false, 0, 0, 500000, ""},                       // no set yet
  };
  for (const Case& c : cases) {
    TutorialsForget();
    if (c.bits) Flags(c.flags);
    CGInputControl::GetActive()->m_referenceTime = m_start;
    if (c.resetAt) {
      objtest::g_now = m_start + c.resetAt;
      CGInputControl::GetActive()->Reset();
    }
    WorldFrameMovementTutorial(m_start + c.now);
    EXPECT_EQ(m_events.Take(), c.events) << c.now << " reset " << c.resetAt;
  }
}

// Every later frame still finds the player unmoved, but the hint comes once; after the
// player moved (the hint is flagged seen) it never comes.
TEST_F(WorldFrameStepsTest, TheMovementHintComesOnceAndNeverOnceSeen) {
  Flags(0);
  for (uint32_t now : {90000u, 90001u, 600000u}) WorldFrameMovementTutorial(m_start + now);
  EXPECT_EQ(m_events.Take(), "TUTORIAL_TRIGGER:2;");
  TutorialSendReset();
  TutorialFlagAndSend(kMovementTutorial);
  for (uint32_t now : {90000u, 600000u}) WorldFrameMovementTutorial(m_start + now);
  EXPECT_EQ(m_events.Take(), "");
}

TEST_F(WorldFrameStepsTest, TheWorldFocusesOnTheTargetsMapEntity) {
  Move at;
  objtest::DispatchUpdate(&m_client, {Create(kPlayer, 4, at, {{UNIT_FIELD_HEALTH, 10}}, 0x1),
                                      Create(kUnit, 3, at, {{UNIT_FIELD_HEALTH, 10}})});
  CGObject_C* player = ClntObjMgrFindObject(kPlayer);
  CGObject_C* unit = ClntObjMgrFindObject(kUnit);
  ASSERT_NE(player, nullptr);
  ASSERT_NE(unit, nullptr);
  int playerEntity = 0, unitEntity = 0;
  player->m_worldEntity = &playerEntity;
  unit->m_worldEntity = &unitEntity;
  WorldFrameSetFocusEntity(unit);
  EXPECT_EQ(static_cast<void*>(CWorld::s_playerEntity), &unitEntity);
  WorldFrameSetFocusEntity(player);
  EXPECT_EQ(static_cast<void*>(CWorld::s_playerEntity), &playerEntity);
  // A target without a place in the scene leaves no focus (the last may be gone).
  unit->m_worldEntity = nullptr;
  WorldFrameSetFocusEntity(unit);
  EXPECT_EQ(CWorld::s_playerEntity, nullptr);
  player->m_worldEntity = nullptr;
}
