// The start-up joins the units' right-click use and the area effects' model events
// to the modules above: the pet's order reaches the pet bar and the server, a corpse
// is skinned with the spell the spell book knows at the least points of its effect,
// and an area effect's "$SND" plays through the unit effects' event sound.
#include <gtest/gtest.h>

#include <vector>

#include "Base/CDataStore.h"
#include "ClientHooks.h"
#include "DBClient.h"
#include "DynamicObjectClientHooks.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "GameUIServicesDouble.h"
#include "Net/Opcodes.h"
#include "PetInfo.h"
#include "ScriptEvents.h"
#include "SpellBookFrame.h"
#include "SpellMessageTestSupport.h"
#include "TestHome.h"
#include "UnitEffects.h"
#include "UnitOverlayHooks.h"

namespace {

const uint32_t kSkinning = 910;
const uint64_t kPet = 0x50, kTarget = 0x99;
const uint32_t kPetAttack = 0x7000002;

// Spell 910: effect 0 skins (kind 95) with 49 + 1 points, effect 1 opens a lock
// (kind 33) with 9 + 1.
void LoadSpells() {
  spelltest::LoadSpells({{int32_t(kSkinning), {{56, 95}, {57, 33}, {62, 1}, {63, 1}, {71, 49}, {72, 9}}, ""}});
}

std::vector<std::vector<uint8_t>> s_sent;

class ClientUnitOverlayJoinsTest : public ::testing::Test {
protected:
  // An absent pet is written to the connection log.
  static void SetUpTestSuite() { TestStartPrivateHomeUntilExit("ClientUnitOverlayJoinsTest"); }
  void SetUp() override {
    // The pet bar and the spell book fire their game events.
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    ClientHooksInstall();
    s_sent.clear();
    GAMEUINETDOUBLE net = {};
    net.send = [](CDataStore* msg) {
      s_sent.emplace_back(msg->m_data, msg->m_data + msg->m_size);
      return int32_t(1);
    };
    GameUINetDoubleSet(&net);
  }
  void TearDown() override {
    PetSetPet(0, 0);
    GameUINetDoubleSet(nullptr);
    ClientHooksRemove();
    FrameScript_SetEventNames(nullptr, 0);
  }
};

std::vector<uint8_t> PetAction(uint64_t pet, uint32_t word, uint64_t target) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_PET_ACTION)).Put64(pet).Put32(word).Put64(target);
  return std::vector<uint8_t>(msg.m_data, msg.m_data + msg.m_size);
}

TEST_F(ClientUnitOverlayJoinsTest, TheRightClicksAttackOrderGoesToThePet) {
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  ASSERT_NE(hooks.petAction, nullptr);
  // Without a pet on the bar there is nobody to order.
  hooks.petAction(kPetAttack, kTarget);
  EXPECT_TRUE(s_sent.empty());
  PetSetPet(kPet, 0);
  hooks.petAction(kPetAttack, kTarget);
  ASSERT_EQ(s_sent.size(), 1u);
  EXPECT_EQ(s_sent[0], PetAction(kPet, kPetAttack, kTarget));
}

TEST_F(ClientUnitOverlayJoinsTest, ACorpseIsSkinnedWithTheBooksSpellAtItsEffectsLeastPoints) {
  LoadSpells();
  SpellBookFrameInitialize();
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  ASSERT_NE(hooks.skinningSpell, nullptr);
  ASSERT_NE(hooks.spellEffectPointsMin, nullptr);
  EXPECT_EQ(hooks.skinningSpell(), 0u) << "an empty book knows no skinning";
  SpellBookAddSpell(kSkinning, 1, false, 0);
  EXPECT_EQ(hooks.skinningSpell(), kSkinning);
  struct Case {
    uint32_t spell, effectType;
    int32_t points;
  };
  const Case cases[] = {
      {kSkinning, 95, 50},     // effect 0
      {kSkinning, 33, 10},     // the first effect of the kind, here effect 1
      {kSkinning, 24, 0},      // no effect of the kind
      {kSkinning + 1, 95, 0},  // no Spell row
  };
  for (const Case& c : cases)
    EXPECT_EQ(hooks.spellEffectPointsMin(c.spell, c.effectType), c.points) << c.spell << " " << c.effectType;
  SpellBookFrameShutdown();
}

TEST_F(ClientUnitOverlayJoinsTest, AnAreaEffectsModelEventSoundIsTheUnitEffectsEventSound) {
  EXPECT_EQ(DynamicObjectClientHooks().playSoundByName, &UnitEffectPlayEventSound);
}

}  // namespace
