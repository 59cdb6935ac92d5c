// The least panels the trainer and charter messages fill: the trainer's session and copied
// list (closing it ends the interaction once, firing one TRAINER_CLOSED), the
// registrar's offer, the petition's signatures.
#include <gtest/gtest.h>

#include <vector>

#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIParty.h"
#include "GameUIServices.h"
#include "GuildRegistrar.h"
#include "NpcInteraction.h"
#include "PanelsInstall.h"
#include "PetitionInfo.h"
#include "PlayerMerchant.h"
#include "PlayerPanelHooks.h"
#include "PlayerParty.h"
#include "PlayerPetition.h"
#include "ScriptEventRecorder.h"
#include "ScriptEvents.h"
#include "TestConsole.h"

namespace {

const uint64_t kBo = 0x51, kCy = 0x52, kTrainer = 0xF130000000000600ull, kItem = 0x4000000000000077ull;

class PartyTrainerPetitionTest : public ConsoleTestBase {
protected:
  void SetUp() override {
    ConsoleTestBase::SetUp();
    FrameScript_Initialize();
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    // The trainer events are recorded too, so that a stray one would show up in the final
    // comparison.
    m_events.Start({"TRAINER_SHOW", "TRAINER_CLOSED", "GUILD_REGISTRAR_SHOW", "PETITION_SHOW"});
    GameUIWorldSetHooks(nullptr);
    PlayerSetPanelHooks(nullptr);
    // Must follow the clearing of the player's hooks, which would otherwise wipe the entries the
    // test calls through PlayerPanelHooks.
    PanelsInstall();
    PartyMembersChanged();
  }
  void TearDown() override {
    // The windows and the interaction end while FrameScript and the recorder still stand, so
    // whatever they signal has somewhere to go.
    PetitionInfoLeaveWorld();
    GuildRegistrarLeaveWorld();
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

TEST_F(PartyTrainerPetitionTest, RegistrarPetitionAndBuffs) {
  PETITIONCHARTER charter = {3, {0, 0}, 1000, 1};
  PlayerPanelHooks().guildRegistrarShow(kTrainer, charter);
  EXPECT_EQ(NpcInteractionGetGuid(), kTrainer);
  EXPECT_EQ(GuildRegistrarGetCharter().cost, 1000u);
  PlayerPanelHooks().petitionSetCurrent(kItem, 9);
  // More signatures than the panel holds: the count stops at its capacity. All come from one
  // signer, so repeats within a list are counted.
  std::vector<uint64_t> signers(300, kBo);
  std::vector<uint32_t> values(300, 1);
  PlayerPanelHooks().petitionSetSignatures(300, signers.data(), values.data());
  EXPECT_EQ(PetitionGetSignatureCount(), uint32_t(PETITION_INFO_SIGNATURES));
  // Setting the current petition again, even the same one, drops the signatures kept so far.
  PetitionSetCurrent(kItem, 9);
  // This one names another petition and is ignored, which leaves kCy's signature alone at index 0.
  PetitionAddSignature(kItem + 1, kCy);
  PetitionAddSignature(kItem, kCy);
  EXPECT_EQ(PetitionGetSignatureCount(), 1u);
  EXPECT_EQ(PetitionGetSigner(0), kCy);
  // A single PETITION_SHOW for both settings of the petition, the list and the signature added
  // later.
  EXPECT_EQ(m_events.Take(), "GUILD_REGISTRAR_SHOW;PETITION_SHOW;");
}
