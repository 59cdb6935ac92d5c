// The unit's life beyond movement: display records and the low-health state, units
// created dead, the spell fizzle timer, death and restore, the loot sparkle, the
// name colour and name display rule, the hooks of leaving sight and destruction,
// sounds, weapon display records and spell values.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DBClient.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestScript.h"
#include "ObjectTestUtil.h"
#include "UnitClientHooks.h"
#include "UnitMovement.h"
#include "UnitTestTables.h"
#include "UnitTimerDouble.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kUnit = 0xF130000000000100ull;

std::vector<std::string> s_calls;
uint64_t s_uiTarget;
const uint64_t kOther = 0x0000000000000009ull;
int32_t s_standing;  // the active player's with every faction
bool s_party;

struct Timer {
  uint32_t delay;
  UNITTIMERFUNC handler;
  uint64_t guid;
};
std::map<uint32_t, Timer> s_timers;
uint32_t s_nextTimer;

UNITCLIENTHOOKS RecordingHooks() {
  UNITCLIENTHOOKS h = {};
  h.gameUIGetTarget = [] { return s_uiTarget; };
  h.gameUISetTarget = [](uint64_t guid) { s_calls.push_back("ui target " + std::to_string(guid)); };
  h.gameUIClearTargetIfGuid = [](uint64_t) { s_calls.push_back("ui clear target"); };
  h.scriptEventsWatchUnit = [](uint64_t, bool on) { s_calls.push_back(on ? "watch" : "unwatch"); };
  h.partyIsMemberOrSelf = [](uint64_t) { return s_party; };
  h.triggerTutorial = [](uint32_t t) { s_calls.push_back("tutorial " + std::to_string(t)); };
  h.playUnitSound = [](uint64_t, const CreatureSoundDataRec* rec, uint32_t type, uint32_t, uint32_t) {
    s_calls.push_back("sound " + std::to_string(type) + (rec ? " record" : " none"));
  };
  h.stopSounds = [](uint64_t) { s_calls.push_back("stop sounds"); };
  h.restartSounds = [](uint64_t) { s_calls.push_back("restart sounds"); };
  h.reputationGetStanding = [](uint32_t) { return s_standing; };
  h.activeMoverCleared = [] {
    UnitClearActiveMover();
    s_calls.push_back("mover cleared");
  };
  return h;
}

const UNITTIMERDOUBLE kTimers = {
    [](uint32_t delay, UNITTIMERFUNC handler, uint64_t guid) {
      s_timers[++s_nextTimer] = {delay, handler, guid};
      return s_nextTimer;
    },
    [](uint32_t id) { s_timers.erase(id); },
    [](uint32_t) { return 0.25f; },
};

Move Here() {
  Move m;
  m.z = 1;
  return m;
}

class UnitLifeTest : public ::testing::Test {
protected:
  void SetUp() override {
    UnitTestLoadTables();
    UnitTestLoadFactions();
    m_script.Start([](const std::string& line) { s_calls.push_back(line); });
    objtest::EnterWorld(&m_client);
    static const UNITCLIENTHOOKS hooks = RecordingHooks();
    UnitClientSetHooks(&hooks);
    UnitTimerDoubleSet(&kTimers);
    s_calls.clear();
    s_timers.clear();
    UnitClearActiveMover();
    s_uiTarget = 0;
    s_standing = 0;
    s_party = false;
  }
  void TearDown() override {
    objtest::LeaveWorld();
    m_script.Stop();
    UnitClientSetHooks(nullptr);
    UnitTimerDoubleSet(nullptr);
  }
  CGUnit_C* Make(uint64_t guid, uint8_t type, Fields fields, uint32_t createFlags = 0) {
    fields.emplace(UNIT_FIELD_DISPLAYID, TEST_DISPLAY);
    objtest::DispatchUpdate(&m_client, {Create(guid, type, Here(), fields, createFlags)});
    return static_cast<CGUnit_C*>(ClntObjMgrFindObject(guid));
  }
  NetClient m_client;
  objtest::ScriptEvents m_script;
};

}  // namespace

TEST_F(UnitLifeTest, DisplayRecordsAndTheLowHealthState) {
  struct Case {
    uint32_t health, maxHealth;
    bool low;
  };
  // Exactly a fifth lies below the single-precision 0.2; the dead never bleed.
  const Case cases[] = {{20, 100, true}, {21, 100, false}, {1, 3, false}, {1, 6, true}, {0, 100, false}, {5, 0, false}};
  CGUnit_C* unit = Make(kUnit, 3, {{UNIT_FIELD_HEALTH, 20}, {UNIT_FIELD_MAXHEALTH, 100}, {UNIT_FIELD_BYTES_0, 1}});
  ASSERT_NE(unit->m_displayInfo, nullptr);
  EXPECT_EQ(unit->m_modelData->m_ID, TEST_MODEL_DATA);
  EXPECT_EQ(unit->m_soundData->m_ID, 30);
  EXPECT_EQ(unit->m_bloodRec->m_ID, 40);
  EXPECT_EQ(unit->m_raceValue, TEST_RACE_VALUE);
  EXPECT_TRUE(unit->m_unitFlags & UNITFLAG_LOW_HEALTH);  // already at creation
  EXPECT_STREQ(unit->GetModelFileName(), TEST_MODEL_FILE);
  for (const Case& c : cases) {
    unit->m_obj[UNIT_FIELD_HEALTH] = c.health;
    unit->m_obj[UNIT_FIELD_MAXHEALTH] = c.maxHealth;
    unit->UpdateLowHealth();
    EXPECT_EQ(bool(unit->m_unitFlags & UNITFLAG_LOW_HEALTH), c.low) << c.health << "/" << c.maxHealth;
  }
  unit->m_obj[UNIT_FIELD_HEALTH] = 20;
  unit->m_bloodRec = nullptr;
  unit->UpdateLowHealth();
  EXPECT_FALSE(unit->m_unitFlags & UNITFLAG_LOW_HEALTH);
  // An unknown display is shown by the table's first record, with a message.
  CGUnit_C* other = Make(kUnit + 1, 3, {{UNIT_FIELD_DISPLAYID, 4242}, {UNIT_FIELD_HEALTH, 1}});
  EXPECT_EQ(other->m_displayInfo->m_ID, int32_t(TEST_DISPLAY));
  EXPECT_NE(std::find(objtest::g_sysMsgs.begin(), objtest::g_sysMsgs.end(), "NOUNITDISPLAYID|4242|Unknown Being"),
            objtest::g_sysMsgs.end());
}

TEST_F(UnitLifeTest, AUnitCreatedDeadHasItsDeathShown) {
  CGUnit_C* unit = Make(kUnit, 3, {{UNIT_FIELD_HEALTH, 0}, {UNIT_DYNAMIC_FLAGS, 1}});
  EXPECT_EQ(unit->m_unitStateFlags & (UNITSTATE_DEATH_ANIM_PLAYED | UNITSTATE_DEATH_ANIM_FINISHED), 0x48u);
  EXPECT_EQ(unit->m_deathTime, objtest::g_now);
  EXPECT_TRUE(unit->IsLootable(objtest::g_now));
  uint32_t color = 0;
  for (uint32_t factionTemplate : {2u, 3u, 5u}) {  // a dead creature is grey whatever its reaction
    unit->m_obj[UNIT_FIELD_FACTIONTEMPLATE] = factionTemplate;
    Make(kPlayer, 4, {{UNIT_FIELD_HEALTH, 5}, {UNIT_FIELD_FACTIONTEMPLATE, 1}}, 0x1);
    EXPECT_TRUE(unit->GetNameColor(&color));
    EXPECT_EQ(color, 0xFF7F7F7Fu);
  }
  // Health back above 0: restored; for the active player the game UI hears of it.
  unit->m_obj[UNIT_FIELD_HEALTH] = 5;
  unit->RestoreUnit();
  EXPECT_EQ(unit->m_unitStateFlags & 0x48u, 0u);
  EXPECT_FALSE(unit->IsLootable(objtest::g_now));
  CGUnit_C* player = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kPlayer));
  player->RestoreUnit();
  EXPECT_EQ(s_calls, std::vector<std::string>{"event PLAYER_ALIVE"});
}

TEST_F(UnitLifeTest, TheFizzleTimerEndsTheCast) {
  CGUnit_C* unit = Make(kUnit, 3, {{UNIT_FIELD_HEALTH, 10}});
  unit->StartCastTimer(TEST_SPELL, 1500);
  ASSERT_EQ(s_timers.size(), 1u);
  EXPECT_EQ(s_timers.begin()->second.delay, 1500u);
  EXPECT_EQ(unit->m_currentSpell, TEST_SPELL);
  unit->EndCastTimer(TEST_SPELL_KEPT, 1);  // another spell: nothing
  EXPECT_EQ(unit->m_currentSpell, TEST_SPELL);
  unit->DelayCastTimer(500);  // 500 ms more than the 250 it still had
  ASSERT_EQ(s_timers.size(), 1u);
  EXPECT_EQ(s_timers.begin()->second.delay, 750u);
  Timer fired = s_timers.begin()->second;
  s_timers.clear();
  fired.handler(fired.guid);
  EXPECT_EQ(unit->m_currentSpell, 0u);
  EXPECT_EQ(unit->m_fizzleTimer, 0u);

  // Starting a cast ends the current one; death ends it too, and drops the unit
  // as the interface's target.
  unit->StartCastTimer(TEST_SPELL, 1000);
  unit->StartCastTimer(TEST_SPELL_KEPT, 1000);
  EXPECT_EQ(s_timers.size(), 1u);
  s_uiTarget = kUnit;
  unit->OnDeath();
  EXPECT_EQ(unit->m_currentSpell, 0u);
  EXPECT_TRUE(s_timers.empty());
  EXPECT_EQ(s_calls, std::vector<std::string>{"ui target 0"});
  // Leaving sight kills a pending timer.
  unit->StartCastTimer(TEST_SPELL, 1000);
  objtest::DispatchUpdate(&m_client, {GuidList(3, {kUnit})});
  EXPECT_TRUE(s_timers.empty());
}

TEST_F(UnitLifeTest, LeavingSightReenteringAndDestruction) {
  CGUnit_C* unit = Make(kUnit, 3, {{UNIT_FIELD_HEALTH, 10}});
  unit->m_uiWatchCount = 1;
  UnitSetActiveMover(kUnit);
  s_calls.clear();
  objtest::DispatchUpdate(&m_client, {GuidList(3, {kUnit})});
  EXPECT_EQ(s_calls, (std::vector<std::string>{"stop sounds", "ui clear target", "mover cleared", "unwatch"}));
  s_calls.clear();
  s_party = true;  // party members stay the interface's target
  Make(kUnit, 3, {{UNIT_FIELD_HEALTH, 10}});
  EXPECT_EQ(s_calls, (std::vector<std::string>{"restart sounds", "watch"}));
  s_calls.clear();
  objtest::DispatchUpdate(&m_client, {GuidList(3, {kUnit})});
  EXPECT_EQ(s_calls, (std::vector<std::string>{"stop sounds", "unwatch"}));
  // A destroy message takes the unit out of sight first; freeing it on leaving the
  // world forgets the active mover without a message.
  Make(kUnit, 3, {{UNIT_FIELD_HEALTH, 10}});
  UnitSetActiveMover(kUnit);
  s_calls.clear();
  objtest::Dispatch(&m_client, Message(170, Bytes().u64(kUnit)));
  EXPECT_EQ(s_calls, (std::vector<std::string>{"stop sounds", "mover cleared", "unwatch", "stop sounds"}));
  Make(kUnit, 3, {{UNIT_FIELD_HEALTH, 10}});
  UnitSetActiveMover(kUnit);
  s_calls.clear();
  objtest::LeaveWorld();
  EXPECT_EQ(s_calls, (std::vector<std::string>{"stop sounds", "mover cleared"}));
  objtest::EnterWorld(&m_client);
}

TEST_F(UnitLifeTest, NameColoursByControlReactionAndLife) {
  CGUnit_C* player = Make(kPlayer, 4, {{UNIT_FIELD_HEALTH, 5}, {UNIT_FIELD_FACTIONTEMPLATE, 1}}, 0x1);
  // A creature of a faction with reputation (template 5): by the player's standing.
  CGUnit_C* unit = Make(kUnit, 3, {{UNIT_FIELD_HEALTH, 10}, {UNIT_FIELD_FACTIONTEMPLATE, 5}});
  const struct {
    int32_t standing;
    uint32_t color;
  } standings[] = {
      {-1000, 0xFFFF0000u}, {-100, 0xFFFF8000u}, {0, 0xFFFFFF00u}, {1000, 0xFF00FF00u}, {3000, 0xFF00FF00u}};
  for (const auto& c : standings) {
    s_standing = c.standing;
    uint32_t color = 0;
    EXPECT_TRUE(unit->GetNameColor(&color));
    EXPECT_EQ(color, c.color) << c.standing;
  }
  // Another player, both under player control: among enemies (template 2) each may
  // attack the other when the other is flagged for PvP; friends (template 1, the
  // player's side at a friendly standing) attack nothing.
  CGUnit_C* other = Make(kOther, 4, {{UNIT_FIELD_HEALTH, 10}});
  struct Case {
    uint32_t otherTemplate;
    bool otherPvP, playerPvP, party;
    uint32_t color;
  };
  const Case cases[] = {
      {2, true, true, false, 0xFFFF0000u},  {2, false, true, false, 0xFF6060FFu}, {2, true, false, false, 0xFFFFFF00u},
      {1, true, false, false, 0xFF00FF00u}, {1, false, false, true, 0xFFAAAAFFu}, {1, false, false, false, 0xFF6060FFu},
  };
  s_standing = 1000;
  for (const Case& c : cases) {
    other->m_obj[UNIT_FIELD_FACTIONTEMPLATE] = c.otherTemplate;
    other->m_obj[UNIT_FIELD_FLAGS] = 0x8 | (c.otherPvP ? 0x1000u : 0u);
    player->m_obj[UNIT_FIELD_FLAGS] = 0x8 | (c.playerPvP ? 0x1000u : 0u);
    s_party = c.party;
    uint32_t color = 0;
    EXPECT_TRUE(other->GetNameColor(&color));
    EXPECT_EQ(color, c.color) << "template " << c.otherTemplate << " pvp " << c.otherPvP << c.playerPvP << " party "
                              << c.party;
  }
  unit->m_unitFlags |= UNITFLAG_HIGHLIGHTED;
  uint32_t color = 0;
  unit->GetNameColor(&color);
  EXPECT_EQ(color, 0xFFFF0000u);
}

TEST_F(UnitLifeTest, NameDisplayModesAndTheLootSparkle) {
  CGUnit_C* unit = Make(kUnit, 3, {{UNIT_FIELD_HEALTH, 10}});
  EXPECT_FALSE(unit->IsSelectableFor(0));
  EXPECT_FALSE(unit->IsSelectableFor(1));
  EXPECT_TRUE(unit->IsSelectableFor(3));
  s_uiTarget = kUnit;
  EXPECT_TRUE(unit->IsSelectableFor(2));
  unit->m_obj[UNIT_FIELD_BYTES_1] = 0x2u << 24;  // stealthed: only while it is the target
  EXPECT_TRUE(unit->IsSelectableFor(3));
  s_uiTarget = 0;
  EXPECT_FALSE(unit->IsSelectableFor(3));
  unit->m_obj[UNIT_FIELD_BYTES_1] = 0;
  unit->m_obj[UNIT_FIELD_FLAGS] = 0x2000000;  // not selectable at all
  EXPECT_FALSE(unit->IsSelectableFor(3));

  unit->m_obj[UNIT_DYNAMIC_FLAGS] = 1;
  unit->UpdateLootSparkle(0);
  EXPECT_TRUE(unit->m_unitFlags & UNITFLAG_LOOT_SPARKLE);
  EXPECT_EQ(s_calls, std::vector<std::string>{"tutorial 6"});
  unit->UpdateLootSparkle(1);  // no change
  EXPECT_EQ(s_calls.size(), 1u);
  unit->m_obj[UNIT_DYNAMIC_FLAGS] = 0;
  unit->UpdateLootSparkle(1);
  EXPECT_FALSE(unit->m_unitFlags & UNITFLAG_LOOT_SPARKLE);
}

TEST_F(UnitLifeTest, SoundsWeaponDisplaysAndSpellValues) {
  CGUnit_C* unit = Make(
      kUnit, 3, {{UNIT_FIELD_HEALTH, 10}, {UNIT_FIELD_LEVEL, 8}, {UNIT_VIRTUAL_ITEM_SLOT_DISPLAY, TEST_ITEM_DISPLAY}});
  unit->PlayUnitSound(8, 0, 0);  // never plays
  unit->PlayUnitSound(9, 0, 0);
  EXPECT_EQ(s_calls, std::vector<std::string>{"sound 9 record"});
  EXPECT_EQ(unit->GetSoundMaterial(), 0u);
  ASSERT_NE(unit->GetWeaponDisplayRecord(0), nullptr);
  EXPECT_EQ(unit->GetWeaponDisplayRecord(0)->m_ID, int32_t(TEST_ITEM_DISPLAY));
  EXPECT_EQ(unit->GetWeaponDisplayRecord(1), nullptr);
  EXPECT_EQ(unit->GetWeaponDisplayRecord(3), nullptr);

  struct Case {
    uint32_t level, spell, castSpeed;
    int32_t skill, duration;
  };
  const Case cases[] = {
      {8, TEST_SPELL, 0, 40, 1800},    // 1000 + 100 per step of 5 skill
      {12, TEST_SPELL, 0, 50, 2000},   // skill capped at 5 x the maximum level 10
      {12, TEST_SPELL, 50, 50, 3000},  // the cast-speed modifier lengthens it
      {8, TEST_SPELL_FOREVER, 0, 40, 0x7FFFFFFF},
      {8, TEST_SPELL_KEPT, 0, 40, 0},         // no duration record
      {8, 999, 0, 0, 0},                      // no spell record
      {0xFFFFFFF0u, TEST_SPELL, 0, 0, 1000},  // a negative level gives no skill
  };
  for (const Case& c : cases) {
    unit->m_obj[UNIT_FIELD_LEVEL] = c.level;
    unit->m_obj[UNIT_MOD_CAST_SPEED] = c.castSpeed;
    EXPECT_EQ(unit->GetSpellSkillValue(c.spell), c.skill) << c.spell << " at " << c.level;
    EXPECT_EQ(unit->GetSpellDuration(c.spell), c.duration) << c.spell << " at " << c.level;
  }
}
