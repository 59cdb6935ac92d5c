// The start-up joins the units' spell visuals and checks to the modules above them:
// an aura gained or lost becomes a combat-log line, an aura's camera effect reaches
// the world frame's camera, a kit's chain over its proc impacts is a lightning chain,
// and the death code asks the spell code which unit targeting mode waits on.
#include <gtest/gtest.h>

#include <string>

#include "Camera/Camera.h"
#include "ClientHooks.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "Lightning.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "ScriptEventRecorder.h"
#include "ScriptEvents.h"
#include "SpellCast.h"
#include "TableRows.h"
#include "UnitClientHooks.h"
#include "UnitCombatLog.h"
#include "UnitMovement.h"
#include "UnitSpellHooks.h"
#include "UnitTestTables.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 7;
const uint32_t kShield = 301;  // an aura, named "Shield"

void LoadSpells() {
  if (g_spellDB.IsLoaded()) return;
  dbtest::KdbcWriter spells(SpellRec::kColumnKinds);
  // Columns: 56.. effects, 74.. implicit target A, 111 the name.
  tablerows::Row(spells, {{0, int32_t(kShield)}, {56, 6}, {74, 1}}, {{111, "Shield"}});
  tablerows::Load(&g_spellDB, spells);
}

class ClientUnitSpellJoinsTest : public ::testing::Test {
protected:
  void SetUp() override {
    LoadSpells();
    UnitTestLoadTables();
    objtest::EnterWorld(&m_client);
    ASSERT_TRUE(FrameScript_Initialize());
    ScriptEventNames();
    FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
    ASSERT_TRUE(FrameScript_ExecuteText("AURAADDEDSELFHELPFUL = 'You gain %s.' AURAREMOVEDSELF = '%s fades from you.'",
                                        "strings"));
    CombatLogInitialize();
    Fields fields = {
        {UNIT_FIELD_DISPLAYID, 1}, {UNIT_FIELD_HEALTH, 100}, {UNIT_FIELD_MAXHEALTH, 100}, {UNIT_FIELD_BYTES_0, 1}};
    objtest::DispatchUpdate(&m_client, {Create(kPlayer, 4, Move(), fields, 0x1)});
    ASSERT_EQ(ClntObjMgrGetActivePlayer(), kPlayer);
    UnitSetActiveMover(kPlayer);
    ClientHooksInstall();
    m_events.Start();
  }
  void TearDown() override {
    m_events.Stop();
    ClientHooksRemove();
    CombatLogShutdown();
    UnitClearActiveMover();
    objtest::LeaveWorld();
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
  }

  NetClient m_client;
  ScriptEventRecorder m_events;
};

TEST_F(ClientUnitSpellJoinsTest, AnAuraGainedOrLostIsACombatLogLine) {
  const UNITSPELLHOOKS& spells = UnitSpellHooks();
  ASSERT_NE(spells.auraNotice, nullptr);
  spells.auraNotice(kPlayer, kShield, true, 0);
  EXPECT_EQ(m_events.Take(), "CHAT_MSG_SPELL_SELF_BUFF:You gain Shield.;");
  spells.auraNotice(kPlayer, kShield, false, 0);
  EXPECT_NE(m_events.Take().find(":Shield fades from you.;"), std::string::npos);
  // No unit of that GUID: no line.
  spells.auraNotice(0x1234, kShield, true, 0);
  EXPECT_EQ(m_events.Take(), "");
}

TEST_F(ClientUnitSpellJoinsTest, TheCameraEffectTheChainAndTheTargetingUnitHaveTheirProviders) {
  EXPECT_EQ(UnitSpellHooks().setCameraEffect, &CameraActiveSetFixedFieldOfView);
  EXPECT_EQ(UnitSpellHooks().procChainImpacts, &LightningChainProcImpacts);
  EXPECT_EQ(UnitClientHooks().spellGetTargetingUnit, &SpellGetTargetingUnit);
}

}  // namespace
