// The least panels the trainer and charter messages fill: the trainer's session and copied
// list (closing it ends the interaction once, firing one TRAINER_CLOSED), the
// registrar's offer, the petition's signatures.
#include <gtest/gtest.h>

#include <vector>

#include "ClassTrainerFrame.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIParty.h"
#include "GameUIServices.h"
#include "NpcInteraction.h"
#include "PanelsInstall.h"
#include "PlayerMerchant.h"
#include "PlayerPanelHooks.h"
#include "PlayerParty.h"
#include "ScriptEventRecorder.h"
#include "ScriptEvents.h"
#include "TestConsole.h"

namespace {

const uint64_t kTrainer = 0xF130000000000600ull;

class PartyTrainerPetitionTest : public ConsoleTestBase {
protected:
  void SetUp() override {
    ConsoleTestBase::SetUp();
    FrameScript_Initialize();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    m_events.Start({"TRAINER_SHOW", "TRAINER_CLOSED", "GUILD_REGISTRAR_SHOW", "PETITION_SHOW"});
    GameUIWorldSetHooks(nullptr);
    PlayerSetPanelHooks(nullptr);
    PanelsInstall();
    PartyMembersChanged();
  }
  void TearDown() override {
    ClassTrainerFrameLeaveWorld();
    NpcInteractionEnd();
    PartyMembersChanged();
    PlayerSetPanelHooks(nullptr);
    GameUIWorldSetHooks(nullptr);
    m_events.Stop();
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
    ConsoleTestBase::TearDown();
  }
  ScriptEventRecorder m_events;
};

}  // namespace

TEST_F(PartyTrainerPetitionTest, TrainerSessionAndList) {
  PlayerPanelHooks().classTrainerSetNpc(kTrainer, 2);
  EXPECT_EQ(NpcInteractionGetGuid(), kTrainer);
  std::vector<uint32_t> spells = {133, 134}, money = {10, 20}, zeros = {0, 0}, abilities = {0, 7};
  std::vector<uint8_t> levels = {4, 10}, states = {0, 2};
  TRAINERSERVICES services = {2,
                              spells.data(),
                              money.data(),
                              zeros.data(),
                              zeros.data(),
                              levels.data(),
                              zeros.data(),
                              zeros.data(),
                              zeros.data(),
                              {zeros.data(), zeros.data(), abilities.data()},
                              states.data(),
                              "Hail"};
  PlayerPanelHooks().classTrainerSetServices(services);
  spells[1] = 999;  // the window keeps its own copy
  ASSERT_EQ(ClassTrainerGetServiceCount(), 2u);
  const TRAINERSERVICE* second = ClassTrainerGetService(1);
  EXPECT_EQ(second->spell, 134u);
  EXPECT_EQ(second->state, 2u);
  EXPECT_EQ(second->level, 10u);
  EXPECT_EQ(second->abilities[2], 7u);
  EXPECT_EQ(ClassTrainerGetService(2), nullptr);
  EXPECT_STREQ(ClassTrainerGetGreeting(), "Hail");
  EXPECT_EQ(ClassTrainerGetType(), 2u);
  // Closing ends the interaction, whose window close finds the session already shut.
  ClassTrainerSetNpc(0, 0);
  EXPECT_EQ(NpcInteractionGetGuid(), 0u);
  EXPECT_EQ(ClassTrainerGetServiceCount(), 0u);
  EXPECT_EQ(m_events.Take(), "TRAINER_SHOW;TRAINER_CLOSED;");
  // The interaction ending closes the session.
  ClassTrainerSetNpc(kTrainer, 2);
  NpcInteractionEnd();
  EXPECT_EQ(ClassTrainerGetNpc(), 0u);
  EXPECT_EQ(m_events.Take(), "TRAINER_CLOSED;");
}
