#include <cstring>
#include <string>
#include <vector>

#include "Base/CDataStore.h"

#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "GameUI.h"
#include "GameUIHubInstall.h"
#include "GameUIScriptTable.h"
#include "GameUIServices.h"
#include "GameUITarget.h"
#include "GameUITestSupport.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "ScriptEvents.h"
#include "TestClientDB.h"
#include "Tutorials.h"
#include "UnitClientHooks.h"
#include "UnitOverlayHooks.h"
#include "UnitTestTables.h"
#include "UnitTracking.h"

namespace {

const uint64_t kPlayer = 0x10;
const uint64_t kBoar = 0x21;
const uint64_t kWolf = 0x22;
const uint64_t kBear = 0x23;
// The unit tables' faction templates: the player's side and its enemies.
const uint32_t kOwnSide = 1;
const uint32_t kEnemySide = 2;
// Words of the unit block.
const uint32_t kHealth = 14;
const uint32_t kMaxHealth = 20;
const uint32_t kLevel = 26;
const uint32_t kFlags = 38;
const uint32_t kMount = 129;  // the mount's display id
// UNIT_FIELD_FLAGS: a unit a player controls, a player flagged for PvP.
const uint32_t kPlayerControlled = 0x8;
const uint32_t kPvP = 0x1000;
// A creature whose creature type is never picked (CreatureType's flag 0x1).
const int32_t kUnpickedEntry = 300;
const int32_t kUnpickedType = 7;
// The named creatures' records (the entry plus the GUID) and the named game object's.
const int32_t kNamedEntry = 400;

void LoadCreatureTypes() {
  if (g_creatureTypeDB.IsLoaded()) return;
  dbtest::KdbcWriter w(CreatureTypeRec::kColumnKinds);
  w.Row();
  for (size_t c = 0; c < w.Kinds().size(); ++c) {
    if (w.Kinds()[c] == 's')
      w.Str("");
    else
      w.U32(c == 0 ? kUnpickedType : c == 9 ? 0x1 : 0);
  }
  dbtest::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), uint32_t(bytes.size()));
  ASSERT_TRUE(g_creatureTypeDB.LoadFrom(&file));
}

uint32_t s_tick = 0;
std::vector<std::string> s_calls;
bool s_attacking = false;

// The units' own interface watches, as the unit code reports their first and last.
UNITCLIENTHOOKS Watches() {
  UNITCLIENTHOOKS units = {};
  units.scriptEventsWatchUnit = [](uint64_t guid, bool on) {
    s_calls.push_back((on ? "watch " : "unwatch ") + std::to_string(guid));
  };
  return units;
}

// The target highlight (kind 0) of the mirror's object.
bool Highlighted(uint64_t guid) { return (ClntObjMgrFindObject(guid)->m_highlightBits & 0x1) != 0; }

// A creature record of the creature cache with its name.
char s_goblinName[] = "Goblin";

class GameUITargetTest : public UiTest {
protected:
  void SetUp() override {
    objtest::InitLogs();
    UiTest::SetUp();
    UnitTestLoadFactions();
    objtest::EnterWorld(&m_client);
    GameUIHubInstall();
    s_tick = 1000;
    s_calls.clear();
    s_attacking = false;
    GameUISetTickProbe([] { return s_tick; });
    GameUITargetReset();
    GAMEUIWORLDHOOKS hooks = GameUIWorld();
    hooks.targetGuid = GameUIGetTarget;
    hooks.playerIsAttacking = [] { return s_attacking; };
    hooks.playerStartAttack = [](uint64_t guid) { s_calls.push_back("attack " + std::to_string(guid)); };
    hooks.playerStopAttack = [] { s_calls.push_back("stop"); };
    hooks.playerAttackTarget = [] { s_calls.push_back("AttackTarget"); };
    GameUIWorldSetHooks(&hooks);
    const UNITCLIENTHOOKS units = Watches();
    UnitClientSetHooks(&units);
    Put(kPlayer, 0x19);
    AddCreature(kBoar, 3.0f);
    AddCreature(kWolf, 10.0f);
    AddCreature(kBear, 6.0f);
  }
  void TearDown() override {
    GameUITargetReset();
    GameUISetTickProbe(nullptr);
    UnitClientSetHooks(nullptr);
    objtest::LeaveWorld();
    g_creatureCache.RemoveRecord(kUnpickedEntry);
    for (uint64_t guid : {kBoar, kWolf, kBear, uint64_t(0x28)})
      g_creatureCache.RemoveRecord(kNamedEntry + int32_t(guid));
    g_gameObjectCache.RemoveRecord(kNamedEntry);
    UiTest::TearDown();
  }
  // An object of the object manager, whose objects the searches walk and whose units'
  // sides and flags decide who may attack whom: the player is a living
  // player-controlled unit on its own side, a unit by default of its enemies.
  void Put(uint64_t guid, uint32_t typeMask, testupdate::Fields fields = {{UNIT_FIELD_FACTIONTEMPLATE, kEnemySide}},
           float x = 0.0f) {
    uint8_t type = (typeMask & 0x10) ? 4 : (typeMask & 0x8) ? 3 : 5;
    if (type == 5) fields.clear();
    if (guid == kPlayer)
      fields = {
          {UNIT_FIELD_FACTIONTEMPLATE, kOwnSide}, {UNIT_FIELD_FLAGS, kPlayerControlled}, {UNIT_FIELD_HEALTH, 100}};
    testupdate::Move at;
    at.x = x;
    objtest::DispatchUpdate(&m_client, {testupdate::Create(guid, type, at, fields, guid == kPlayer)});
    ASSERT_TRUE(ClntObjMgrFindObject(guid));
  }
  void AddCreature(uint64_t guid, float x, int32_t entry = 0) {
    Put(guid, 0x9,
        {{UNIT_FIELD_FACTIONTEMPLATE, kEnemySide},
         {OBJECT_FIELD_ENTRY, uint32_t(entry)},
         {OBJECT_FIELD_WORDS + kHealth, 50},
         {OBJECT_FIELD_WORDS + kMaxHealth, 80},
         {OBJECT_FIELD_WORDS + kLevel, 4}},
        x);
  }
  // The selections sent, as GUIDs.
  std::vector<uint64_t> Selections() {
    std::vector<uint64_t> out;
    for (size_t i = 0; i < g_world.sent.size(); ++i) {
      EXPECT_EQ(SentOpcode(i), uint32_t(CMSG_SET_SELECTION));
      std::vector<uint8_t> body = SentBody(i);
      EXPECT_EQ(body.size(), 8u);
      uint64_t guid = 0;
      for (size_t b = 0; b < body.size() && b < 8; ++b) guid |= uint64_t(body[b]) << (8 * b);
      out.push_back(guid);
    }
    g_world.sent.clear();
    return out;
  }
  NetClient m_client;
};

}  // namespace

TEST_F(GameUITargetTest, ANewTargetIsSentWatchedAndAnnounced) {
  GameUISetTarget(kBoar, false);
  EXPECT_EQ(GameUIGetTarget(), kBoar);
  EXPECT_EQ(GameUIGetLastEnemy(), kBoar);
  EXPECT_EQ(Selections(), std::vector<uint64_t>{kBoar});
  EXPECT_EQ(Events(), "PLAYER_TARGET_CHANGED;");
  EXPECT_TRUE(Highlighted(kBoar));
  // Choosing it again changes nothing.
  GameUISetTarget(kBoar, false);
  EXPECT_TRUE(Selections().empty());
  EXPECT_EQ(Events(), "");
  // Another target: the old one is let go first (one event each), then the new one sent.
  GameUISetTarget(kWolf, false);
  EXPECT_EQ(Selections(), std::vector<uint64_t>{kWolf});
  EXPECT_EQ(Events(), "PLAYER_TARGET_CHANGED;PLAYER_TARGET_CHANGED;");
  EXPECT_FALSE(Highlighted(kBoar));
  EXPECT_TRUE(Highlighted(kWolf));
  GameUISetTarget(0, false);
  EXPECT_EQ(GameUIGetTarget(), 0u);
  EXPECT_EQ(Selections(), std::vector<uint64_t>{0});
  EXPECT_FALSE(Highlighted(kWolf));
  EXPECT_EQ(s_calls, (std::vector<std::string>{"watch 33", "unwatch 33", "stop", "watch 34", "unwatch 34", "stop"}));
}

TEST_F(GameUITargetTest, OnlySelectableUnitsOrUnknownGuidsBecomeTargets) {
  Put(0x40, 0x21);  // a game object
  UiTestSetUnitFields(kWolf, {{kFlags, 0x2000000}});
  GameUISetTarget(0x40, false);
  GameUISetTarget(kWolf, false);
  EXPECT_EQ(GameUIGetTarget(), 0u);
  EXPECT_TRUE(Selections().empty());
  // A GUID not in view is taken (its object may arrive later) with the select sound.
  GameUISetTarget(0x99, false);
  EXPECT_EQ(GameUIGetTarget(), 0x99u);
  EXPECT_EQ(g_world.sounds, std::vector<std::string>{"igCharacterSelect"});
}

// The attack moves to the new target only from a living enemy, on foot.
TEST_F(GameUITargetTest, AnAutoAttackCarriesOverToTheNewTarget) {
  struct {
    const char* name;
    uint32_t oldHealth;
    uint32_t mount;
    bool carried;
  } cases[] = {
      {"from a living enemy", 50, 0, true},
      {"from a dead one", 0, 0, false},
      {"mounted", 50, 1234, false},
  };
  for (const auto& c : cases) {
    GameUITargetReset();
    s_attacking = false;
    GameUISetTarget(kBoar, false);
    UiTestSetUnitFields(kBoar, {{kHealth, c.oldHealth}});
    UiTestSetUnitFields(kPlayer, {{kMount, c.mount}});
    s_attacking = true;
    s_calls.clear();
    GameUISetTarget(kWolf, false);
    bool attacked = !s_calls.empty() && s_calls.back() == "attack 34";
    EXPECT_EQ(attacked, c.carried) << c.name;
  }
}

// A spell waiting for its target takes the unit instead; the target stays.
TEST_F(GameUITargetTest, AWaitingSpellIsCastAtTheChosenUnit) {
  static bool s_waits = false;
  GAMEUIWORLDHOOKS hooks = GameUIWorld();
  hooks.spellIsTargetingActive = [] { return s_waits; };
  hooks.spellCastAtUnit = [](uint64_t guid) { s_calls.push_back("cast at " + std::to_string(guid)); };
  GameUIWorldSetHooks(&hooks);
  GameUISetTarget(kBoar, false);
  s_waits = true;
  s_calls.clear();
  Selections();
  GameUISetTarget(kWolf, false);
  s_waits = false;
  EXPECT_EQ(GameUIGetTarget(), kBoar);
  EXPECT_EQ(s_calls, std::vector<std::string>{"cast at 34"});
  EXPECT_TRUE(Selections().empty());
}

TEST_F(GameUITargetTest, NearestEnemyCyclesNearestFirstWithinThreeSeconds) {
  Put(0x24, 0x9, {{UNIT_FIELD_FACTIONTEMPLATE, kEnemySide}}, 1.0f);  // dead
  AddCreature(0x25, 1.5f);
  UiTestSetUnitFields(0x25, {{kFlags, 0x4000}});  // not attackable
  LoadCreatureTypes();
  CreatureStats_C unpicked;
  memset(static_cast<void*>(&unpicked), 0, sizeof(unpicked));
  unpicked.m_creatureType = kUnpickedType;
  g_creatureCache.AddRecord(&unpicked, kUnpickedEntry);
  AddCreature(0x26, 2.0f, kUnpickedEntry);
  AddCreature(0x27, 25.0f);  // beyond 20 yards
  GameUITargetNearestEnemy(false);
  EXPECT_EQ(GameUIGetTarget(), kBoar);
  s_tick += 500;
  GameUITargetNearestEnemy(false);
  EXPECT_EQ(GameUIGetTarget(), kBear);
  s_tick += 500;
  GameUITargetNearestEnemy(false);
  EXPECT_EQ(GameUIGetTarget(), kWolf);
  s_tick += 500;
  GameUITargetNearestEnemy(true);
  EXPECT_EQ(GameUIGetTarget(), kBear);
  // A press after a pause starts afresh from the nearest.
  s_tick += 3000;
  GameUITargetNearestEnemy(false);
  EXPECT_EQ(GameUIGetTarget(), kBoar);
  // A candidate that died meanwhile is stepped over.
  UiTestSetUnitFields(kBear, {{kHealth, 0}});
  s_tick += 100;
  GameUITargetNearestEnemy(false);
  EXPECT_EQ(GameUIGetTarget(), kWolf);
}

TEST_F(GameUITargetTest, NearestEnemyNeedsAPlayerAndACandidate) {
  UiTestSetUnitFields(kPlayer, {{kMount, 1234}});
  GameUITargetNearestEnemy(false);
  EXPECT_EQ(GameUIGetTarget(), 0u);
  UiTestRemoveObject(kPlayer);
  GameUITargetNearestEnemy(false);
  EXPECT_EQ(GameUIGetTarget(), 0u);
  EXPECT_TRUE(Selections().empty());
}

TEST_F(GameUITargetTest, ANameChangeReachesEveryTokenOfTheUnit) {
  GameUISetTarget(kPlayer, false);
  Events();
  GameUIUnitNameChanged(kPlayer);
  EXPECT_EQ(Events(), "UNIT_NAME_UPDATE:player;UNIT_NAME_UPDATE:target;");
  GameUIUnitNameChanged(0x999);
  EXPECT_EQ(Events(), "");
}

TEST_F(GameUITargetTest, PlayerActionScriptsTargetAttackAndShowPlates) {
  GameUIScriptTableRegister();
  ASSERT_TRUE(Run("TargetNearestEnemy()"));
  EXPECT_EQ(GameUIGetTarget(), kBoar);
  s_tick += 100;
  ASSERT_TRUE(Run("TargetNearestEnemy()"));
  s_tick += 100;
  ASSERT_TRUE(Run("TargetNearestEnemy('1')"));  // reverse
  EXPECT_EQ(GameUIGetTarget(), kBoar);
  s_calls.clear();
  ASSERT_TRUE(Run("AttackTarget()"));
  EXPECT_EQ(s_calls, std::vector<std::string>{"AttackTarget"});
  // The plates are the units' shared flag.
  ASSERT_TRUE(Run("ShowNameplates()"));
  EXPECT_EQ(UnitGlobalsGetFlags() & 0x1, 0x1u);
  ASSERT_TRUE(Run("HideNameplates()"));
  EXPECT_EQ(UnitGlobalsGetFlags() & 0x1, 0u);
  ASSERT_TRUE(Run("ShowNameplates(1)"));
  EXPECT_EQ(UnitGlobalsGetFlags() & 0x1, 0x1u);
  UnitGlobalsSetFlagBit0(false);
  GameUIScriptTableUnregister();
  EXPECT_FALSE(Run("AttackTarget()"));
}

// The hint a new unit target gives: a player first (unless its hint was seen),
// then a friend (from level 5), a mutual enemy, something the player may attack.
TEST_F(GameUITargetTest, ANewUnitTargetGivesItsHint) {
  const uint64_t kAlly = 0x30, kFriendlyBeast = 0x31, kRival = 0x32;
  // A player of the player's side; a creature of it; a player of the other side
  // flagged for PvP, whom the player (unflagged) may attack but who may not attack back.
  Put(kAlly, 0x19, {{UNIT_FIELD_FACTIONTEMPLATE, kOwnSide}, {UNIT_FIELD_FLAGS, kPlayerControlled}});
  Put(kFriendlyBeast, 0x9, {{UNIT_FIELD_FACTIONTEMPLATE, kOwnSide}});
  Put(kRival, 0x19, {{UNIT_FIELD_FACTIONTEMPLATE, kEnemySide}, {UNIT_FIELD_FLAGS, kPlayerControlled | kPvP}});
  struct {
    uint64_t target;
    uint32_t level;
    bool seenPlayerHint;
    const char* events;
  } cases[] = {
      {kAlly, 10, false, "TUTORIAL_TRIGGER:19;"},          {kAlly, 10, true, "TUTORIAL_TRIGGER:18;"},
      {kFriendlyBeast, 10, false, "TUTORIAL_TRIGGER:18;"}, {kFriendlyBeast, 4, false, ""},
      {kBoar, 10, false, "TUTORIAL_TRIGGER:4;"},           {kRival, 10, true, "TUTORIAL_TRIGGER:5;"},
  };
  for (const auto& c : cases) {
    GameUITargetReset();
    TutorialsForget();
    std::vector<uint8_t> flags(32, 0);
    if (c.seenPlayerHint) flags[18 / 8] |= 1 << (18 % 8);
    CDataStore msg;
    msg.PutData(flags.data(), uint32_t(flags.size()));
    msg.Finalize();
    TutorialOnTutorialFlags(nullptr, SMSG_TUTORIAL_FLAGS, 0, &msg);
    UiTestSetUnitFields(kPlayer, {{kLevel, c.level}});
    Events();
    GameUISetTarget(c.target, false);
    EXPECT_EQ(Events(), std::string(c.events) + "PLAYER_TARGET_CHANGED;") << c.target << " " << c.level;
  }
  TutorialsForget();
}

// Names: an exact name (in any case) at once, else the longest common prefix, the
// nearer of equals; nothing found is a game error.
TEST_F(GameUITargetTest, NamesFindTheBestMatchingUnit) {
  // The creatures' names are their records' in the creature cache, the game
  // object's its own record's.
  static char s_gnoll[] = "Gnoll", s_guard[] = "Goblin Guard", s_bear[] = "Bear";
  const struct {
    uint64_t guid;
    char* name;
  } creatures[] = {{kBoar, s_gnoll}, {kWolf, s_guard}, {kBear, s_goblinName}, {0x28, s_goblinName}};
  AddCreature(0x28, 4.0f);
  for (const auto& c : creatures) {
    CreatureStats_C record;
    memset(static_cast<void*>(&record), 0, sizeof(record));
    record.m_name[0] = c.name;
    g_creatureCache.AddRecord(&record, kNamedEntry + int32_t(c.guid));
    UiTestSetLevelFields(c.guid, LEVEL_OBJECT, {{OBJECT_FIELD_ENTRY, uint32_t(kNamedEntry + c.guid)}});
  }
  GameObjectStats_C sign{};
  sign.m_name[0] = s_bear;
  g_gameObjectCache.AddRecord(&sign, kNamedEntry);
  objtest::DispatchUpdate(  // a game object called Bear
      &m_client, {testupdate::Create(0x29, 5, testupdate::Move(), {{OBJECT_FIELD_ENTRY, uint32_t(kNamedEntry)}})});
  struct {
    const char* text;
    uint32_t mask;
    uint64_t found;
  } cases[] = {
      {"gob", 8, 0x28}, {"gobl", 8, 0x28}, {"GOBLIN GUARD", 8, kWolf}, {"gn", 8, kBoar}, {"Goblin", 8, kBear},
      {"x", 8, 0},      {"bear", 8, 0},    {"Gnoll", 16, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GameUIFindObjectByName(c.text, c.mask), c.found) << c.text;
  Run("ERR_UNIT_NOT_FOUND = 'not found' ERR_GENERIC_NO_TARGET = 'no target'");
  Events();
  GameUITargetByName("Gnoll");
  EXPECT_EQ(GameUIGetTarget(), kBoar);
  GameUITargetByName("zz");
  EXPECT_EQ(GameUIGetTarget(), kBoar);
  GameUITargetByName("");
  EXPECT_EQ(Events(), "PLAYER_TARGET_CHANGED;UI_ERROR_MESSAGE:not found;UI_ERROR_MESSAGE:no target;");
}

TEST_F(GameUITargetTest, AssistTakesTheUnitsTargetAndFollowNeedsAFriendlyPlayer) {
  static int32_t s_standing = 0;
  // The player's standing with the traders' faction (template 5) sets their reaction.
  UNITCLIENTHOOKS units = {};
  units.reputationGetStanding = [](uint32_t) { return s_standing; };
  UnitClientSetHooks(&units);
  Run("ERR_INVALID_FOLLOW_TARGET = 'bad follow' ERR_GENERIC_NO_TARGET = 'no target'");
  GameUIAssistByName("");
  EXPECT_EQ(Events(), "UI_ERROR_MESSAGE:no target;");
  GameUISetTarget(kBoar, false);
  GameUIAssistByName("");
  EXPECT_EQ(GameUIGetTarget(), kBoar);
  static_cast<CGUnit_C*>(ClntObjMgrFindObject(kBoar))->SetTarget(kWolf);  // the boar's own
  GameUIAssistByName("");
  EXPECT_EQ(GameUIGetTarget(), kWolf);
  // Following: only a player friendly enough, whom the active player then tracks.
  UnitTrackingReset();
  Events();
  GameUIFollowByName("");
  EXPECT_EQ(Events(), "UI_ERROR_MESSAGE:bad follow;");
  const uint64_t kTraveller = 0x2A;  // a player of the traders
  Put(kTraveller, 0x19, {{UNIT_FIELD_FACTIONTEMPLATE, 5}, {UNIT_FIELD_HEALTH, 100}});
  GameUISetTarget(kTraveller, false);
  Events();
  s_standing = UnitTestStandingForReaction(3);
  GameUIFollowByName("");
  EXPECT_EQ(Events(), "UI_ERROR_MESSAGE:bad follow;");
  EXPECT_EQ(UnitGetAutoMoveKind(), TRACKTYPE_NONE);
  s_standing = UnitTestStandingForReaction(4);
  GameUIFollowByName("");
  EXPECT_EQ(UnitGetAutoMoveKind(), 2u);  // following
  UnitTrackingReset();
}

TEST_F(GameUITargetTest, DroppingTheLootedTargetReleasesTheLoot) {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  ASSERT_TRUE(player);
  player->m_lootGUID = kBoar;
  GameUISetTarget(kWolf, false);
  GameUIClearTargetIfGuid(kWolf, true);
  EXPECT_EQ(player->m_lootGUID, kBoar);
  GameUISetTarget(kBoar, false);
  GameUIClearTargetIfGuid(0, true);
  EXPECT_EQ(player->m_lootGUID, 0u);
  EXPECT_EQ(Selections(), (std::vector<uint64_t>{kWolf, 0, kBoar, 0}));
}

// The floating name of a unit becoming or ceasing to be the target is rebuilt: the
// unit code marks its name record.
TEST_F(GameUITargetTest, ANewTargetsFloatingNameIsRebuilt) {
  static int s_record = 0;
  static std::vector<void*> s_dirty;
  s_dirty.clear();
  UNITOVERLAYHOOKS overlay = {};
  overlay.nameRecordSetTextDirty = [](void* record) { s_dirty.push_back(record); };
  UnitOverlaySetHooks(&overlay);
  auto* boar = static_cast<CGUnit_C*>(ClntObjMgrFindObject(kBoar));
  boar->m_nameRecord = &s_record;
  GameUISetTarget(kBoar, false);
  GameUISetTarget(kWolf, false);  // a unit without a floating name
  boar->m_nameRecord = nullptr;
  UnitOverlaySetHooks(nullptr);
  EXPECT_EQ(s_dirty, (std::vector<void*>{&s_record, &s_record}));
}
